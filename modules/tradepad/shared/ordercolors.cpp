/*
 * Fills a colour record slot by slot from the order data library's named colours and paints a
 * form's controls from it. Loading a form always refills the record first, then applies the
 * form-wide colours, the entry colours and the final repaints in that order. The side colours read
 * the same record of the order configuration but do not fill it, so they show what the last load
 * wrote there. Without a configuration record, painting falls back on a static record, while the
 * side colours turn black.
 */
#include "modules/tradepad/shared/ordercolors.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/wincontrol.h"

#include <QtWidgets/QLineEdit>

#include <algorithm>
#include "platform/ui/updown.h"

namespace ordercolors {

// The same number can mean opposite sides: side 1 sells when fourWay is false and buys when it is
// true, so callers must pass the flag that fits their numbering.
bool SideColor(const KMWCOLOR* colors, int side, bool fourWay, TColor& color)
{
    // These two must agree with the "Buy" and "Sell" back colour rows of ColorSlots, which fill
    // the slots read here.
    constexpr int kBuySlot = 5;
    constexpr int kSellSlot = 7;
    const bool buy = fourWay ? (side == 0 || side == 1) : side == 0;
    const bool sell = fourWay ? (side == 2 || side == 3) : side == 1;
    if (!buy && !sell)
        return false;
    color = colors ? static_cast<TColor>(colors->Slots[buy ? kBuySlot : kSellSlot]) : clBlack;
    return true;
}

namespace {

// One row of the fill list. A null Name marks the copy step, whose Slot of -1 is never used as an
// index.
struct TColorSlot {
    int Slot;
    const char* Name;
    char Kind; // 'B' back colour, 'F' fore colour
};

// In the order the colours are asked for. Slots 14 and 61 are never written; 31 copies 33.
const TColorSlot ColorSlots[] = {
    {0, "Window", 'B'},
    {5, "Buy", 'B'},
    {7, "Sell", 'B'},
    {9, "Fixed", 'B'},
    {11, "Bits", 'B'},
    {13, "RTBits", 'B'},
    {15, "Call", 'B'},
    {17, "Put", 'B'},
    {19, "Ceil", 'B'},
    {21, "Floor", 'B'},
    {23, "Market", 'B'},
    {1, "Window", 'F'},
    {6, "Buy", 'F'},
    {8, "Sell", 'F'},
    {10, "Fixed", 'F'},
    {12, "Bits", 'F'},
    {16, "Call", 'F'},
    {18, "Put", 'F'},
    {20, "Ceil", 'F'},
    {22, "Floor", 'F'},
    {24, "Market", 'F'},
    {25, "Positive", 'F'},
    {26, "Negative", 'F'},
    {27, "Zero", 'F'},
    {28, "Other", 'F'},
    {39, "OrdWaitToSend", 'F'},
    {40, "TruWaitToSend", 'F'},
    {41, "BehindTimeNoBack", 'F'},
    {42, "TruError", 'F'},
    {43, "TruErrorWaitToCheck", 'F'},
    {44, "TruWaitForBack", 'F'},
    {45, "TruSuccess", 'F'},
    {46, "MatchPart", 'F'},
    {47, "MatchAll", 'F'},
    {48, "TruDelError", 'F'},
    {49, "TruDelErrorWaitToCheck", 'F'},
    {50, "TruDelWaitForBack", 'F'},
    {51, "TruDelSuccess", 'F'},
    {52, "DeleteSuccess", 'F'},
    {53, "FOKCancel", 'F'},
    {54, "IOCCancel", 'F'},
    {55, "TruModError", 'F'},
    {56, "TruModErrorWaitToCheck", 'F'},
    {57, "TruModWaitForBack", 'F'},
    {58, "TruModSuccess", 'F'},
    {59, "ModSuccess", 'F'},
    {60, "UnknownStatus", 'F'},
    {3, "ComboBoxEdit", 'B'},
    {4, "ComboBoxEdit", 'F'},
    {2, "FuncButton", 'F'},
    {29, "GridFixedRow", 'B'},
    {30, "GridFixedRow", 'F'},
    {32, "GridFreeRowOdd", 'B'},
    {33, "GridFreeRowEven", 'B'},
    {-1, nullptr, 0}, // slot 31 = slot 33
    {34, "GridButtonDelMod", 'B'},
    {35, "ActiveTabSheet", 'B'},
    {36, "ActiveTabSheet", 'F'},
    {37, "DeactiveTabSheet", 'B'},
    {38, "DeactiveTabSheet", 'F'},
};

void RepaintWindow(QWidget* widget)
{
    if (widget)
        widget->repaint();
}

} // namespace

void FillColorRecord(KMWCOLOR& record, TBookKeepInterface* bookKeep)
{
    for (const TColorSlot& entry : ColorSlots) {
        if (!entry.Name) {
            // Copies what has already been written, so the row without a name must stay after the
            // row of slot 33; placed earlier it would copy the value of the previous fill.
            record.Slots[31] = record.Slots[33];
            continue;
        }
        // Without the order data library's colours every slot is unknown (-1).
        record.Slots[entry.Slot] =
            bookKeep && bookkeep::GetSystemColor ? bookKeep->GetSystemColor(entry.Name, entry.Kind) : -1;
    }
}

// The static record is shared by all callers that lack a configuration record and is overwritten
// on each such call. The reference stays valid after the return, but a caller must not count on
// its values outlasting the next fill.
KMWCOLOR& FilledColorRecord(TOrderConfigInterface* config, TBookKeepInterface* bookKeep)
{
    static KMWCOLOR fallback{};
    KMWCOLOR* record = config ? config->GetKMWCOLORPtr() : nullptr;
    if (!record)
        record = &fallback;
    FillColorRecord(*record, bookKeep);
    return *record;
}

// Reads colors[3] and colors[4], so the array needs at least five entries. The first matching type
// in the chain decides, and a component that is no widget matches no branch.
void ApplyEntryColors(TForm* form, const TColor* colors)
{
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        if (auto* combo = dynamic_cast<TComboBox*>(component)) {
            combo->SetColor(colors[3]);
            combo->SetFontColor(colors[4]);
            RepaintWindow(combo);
        } else if (auto* radio = dynamic_cast<TRadioButton*>(component)) {
            radio->SetColor(colors[3]);
            radio->SetFontColor(colors[4]);
            RepaintWindow(radio);
        } else if (auto* edit = dynamic_cast<TEdit*>(component)) {
            edit->SetColor(colors[3]);
            edit->SetFontColor(colors[4]);
            RepaintWindow(edit);
            edit->Invalidate();
            edit->Repaint();
        } else if (dynamic_cast<TCheckBox*>(component) || dynamic_cast<TBitBtn*>(component) ||
                   dynamic_cast<TUpDown*>(component) || dynamic_cast<TPanel*>(component)) {
            // Casts sideways from the component to its widget part; RepaintWindow accepts the null
            // that a failed cast gives.
            RepaintWindow(dynamic_cast<QWidget*>(component));
        } else if (auto* widget = dynamic_cast<QWidget*>(component)) {
            // Qt's update only schedules a paint, whereas the repaint used in the branches above
            // paints at once.
            widget->update();
        }
    }
}

// The values in pressed are indexes into buttons, not side codes. With count 4 and pressed {0, 2},
// buttons 0 and 2 get SelectedSideFace while 1 and 3 get clBtnFace. An index of count or more
// matches nothing.
void AttachSideButtonHooks(const std::unique_ptr<CBITBTNCOLORHOOK>* hooks, TBitBtn* const* buttons, std::size_t count,
                           std::initializer_list<std::size_t> pressed)
{
    for (std::size_t i = 0; i < count; ++i)
        hooks[i]->Attach(buttons[i]);
    for (std::size_t i = 0; i < count; ++i) {
        const bool down = std::find(pressed.begin(), pressed.end(), i) != pressed.end();
        hooks[i]->SetColor(down ? SelectedSideFace : clBtnFace);
    }
}

void LoadFormColors(TForm* form, TOrderConfigInterface* config, TBookKeepInterface* bookKeep,
                    const std::vector<QWidget*>& repainted)
{
    // Points into the record itself, not a copy, so both passes below use the values just filled.
    const TColor* colors = FilledColorRecord(config, bookKeep).Slots;
    plat::ApplyControlColors(form, colors[0], clDefault, true);
    // Must follow the form-wide pass, so that slots 3 and 4 have the last word on combos, edits
    // and radio buttons.
    ApplyEntryColors(form, colors);
    for (QWidget* widget : repainted)
        if (widget)
            widget->repaint();
}

// Keeps references to the window's two smart pointers, not the objects they hold. Either may be
// created or replaced later and the next Load sees it, but the pointers themselves must outlive
// this object.
TFormColors::TFormColors(TForm* form, const std::unique_ptr<TOrderConfigInterface>& config,
                         const std::unique_ptr<TBookKeepInterface>& bookKeep, TControls repainted)
    : form_(form), config_(config), bookKeep_(bookKeep), repainted_(std::move(repainted))
{
}

std::vector<QWidget*> ColorControls(const TColorControls& c)
{
    return {c.FutQtyEdit,
            c.FutPriceEdit,
            c.Edit303,
            c.Edit304,
            c.Edit305,
            c.Edit306,
            c.Edit301,
            c.Edit201,
            c.Edit202,
            c.Edit001,
            c.Edit002,
            c.Edit501,
            c.Edit502,
            c.RadioButtonSimple,
            c.RadioButtonComplex,
            c.PanelComplex,
            c.OrderPanel,
            c.PanelButton,
            c.Panel5,
            c.StopLostBefPanel,
            c.PanelCndOrder,
            c.PanelOptComplex,
            c.PanelOption,
            c.PanelIntFut,
            c.PanelStock,
            c.PanelNtcStk,
            c.FutPanel,
            c.Panel3,
            c.TopPanel,
            c.PageControl1,
            c.Form,
            c.SearchEdit};
}

void TFormColors::Load() const
{
    LoadFormColors(form_, config_.get(), bookKeep_.get(), ColorControls(repainted_()));
}

TSideColors::TSideColors(const std::unique_ptr<TOrderConfigInterface>& config, TTexts text, TBox box)
    : config_(config), text_(std::move(text)), box_(std::move(box))
{
}

// Black alone does not tell a refused side: a missing configuration or record also gives black,
// but without the message box.
TColor TSideColors::GetSideColor(std::int32_t side, bool fourWay)
{
    TColor color = clBlack;
    if (!SideColor(config_ ? config_->GetKMWCOLORPtr() : nullptr, side, fourWay, color)) {
        box_(text_(TText::SideUndefined), text_(TText::Caption));
        return clBlack;
    }
    return color;
}

TColor TSideColors::GetComboSideColor(TComboBox* combo)
{
    if (combo && combo->ItemIndex() >= 0 && combo->ItemCount() > 0) {
        const std::string text = combo->Text();
        // The choice rests on the displayed text, so the window's Buy and Sell words must equal
        // the list's items exactly. The sides are passed with fourWay false, where 1 means sell.
        if (text == text_(TText::Buy))
            return GetSideColor(0, false);
        if (text == text_(TText::Sell))
            return GetSideColor(1, false);
    }
    box_(text_(TText::SideUndefined), text_(TText::Caption));
    return clBlack;
}

void TSideColors::BuySellCorrect(TComponent* sender)
{
    auto* combo = dynamic_cast<TComboBox*>(sender);
    // Acts only on a combo with no row chosen; any other sender and a valid choice pass silently.
    if (!combo || combo->ItemIndex() >= 0)
        return;
    box_(text_(TText::LegSideWrong), text_(TText::Caption));
    // A combo that is not editable has no line edit, so it only gets the focus back.
    if (QLineEdit* edit = combo->lineEdit())
        edit->selectAll();
    combo->SetFocus();
}

} // namespace ordercolors
