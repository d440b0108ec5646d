// The panels' own keys: Enter and the arrows walk the fields and send the order from the last
// one, Up and Down open the price tables, Backspace empties a fully selected product, M sends a
// market order and the numeric-pad digits pick rows of the small choice boxes. Each key is a
// table of actions keyed by the control's name; the stock side buttons' and the stock price's
// own short cuts come first, from the form's short-cut event.
#include "modules/tradepad/orderformkeys.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/vkeys.h"
#include "modules/tradepad/shared/stocktab.h"

#include <QtWidgets/QLineEdit>

#include <functional>
#include <map>
#include <string>

namespace {

using TKeyAction = std::function<void(TOrderFormKeyLinks&, TComponent* sender)>;
using TKeyTable = std::map<std::string, TKeyAction>;

constexpr WORD VK_M = 77;

bool Usable(const QWidget* control)
{
    return control && !control->isHidden() && control->isEnabled();
}

// An edit made read-only for one step and given its state back however the step ends.
class TReadOnlyScope {
public:
    explicit TReadOnlyScope(TEdit* edit) : edit_(edit), previous_(edit && edit->isReadOnly())
    {
        if (edit_)
            edit_->SetReadOnly(true);
    }
    ~TReadOnlyScope()
    {
        if (edit_)
            edit_->SetReadOnly(previous_);
    }
    TReadOnlyScope(const TReadOnlyScope&) = delete;
    TReadOnlyScope& operator=(const TReadOnlyScope&) = delete;

private:
    TEdit* edit_;
    bool previous_;
};

} // namespace

void TOrderFormKeys::NextControl(bool forward)
{
    form_.focusNextPrevChild(forward);
}

void TOrderFormKeys::DerivativeQuantityStep(TEdit* edit, char market)
{
    std::string text;
    if (!form_.CheckDerivativeQuantity(edit, market, text))
        return;
    NextControl(true);
    if (form_.OrderConfig)
        form_.OrderConfig->SetValueChanged(true);
}

void TOrderFormKeys::StockPriceEnter(TComponent* sender)
{
    if (Usable(form_.ComboBox005) && form_.OrderSetup.CondMode2On) {
        if (form_.OrderSetup.CondMode2MouseOnly)
            form_.BtnOrderClick(sender);
        else
            NextControl(true);
        return;
    }
    form_.BtnOrderClick(sender);
}

namespace {

// The rows Enter and Right share: a price box sends the order (the stock price and the foreign
// futures price by their own step), the condition box sends it in the conditional mode.
TKeyTable PriceRows()
{
    using F = TOrderFormKeyLinks;
    const TKeyAction order = [](F& f, TComponent* s) { f.BtnOrderClick(s); };
    return {
        {"Edit002", [](F& f, TComponent* s) { f.FKeys->StockPriceEnter(s); }},
        {"Edit102A", order},
        {"Edit102B", order},
        {"Edit202", order},
        {"Edit305", order},
        {"Edit502", order},
        {"edtPrice1", order},
        {"cbbHolder1", order},
        {"Edit303",
         [](F& f, TComponent* s) {
             if (f.Edit305->isHidden())
                 f.BtnOrderClick(s);
             else
                 f.FKeys->NextControl(true);
         }},
        {"ComboBox005",
         [](F& f, TComponent* s) {
             if (f.OrderSetup.CondMode2On)
                 f.BtnOrderClick(s);
             else
                 f.FKeys->NextControl(true);
         }},
    };
}

const TKeyTable& EnterTable()
{
    using F = TOrderFormKeyLinks;
    static const TKeyTable table = [] {
        TKeyTable rows = PriceRows();
        rows.insert({
            {"KVSpeedButton3", [](F& f, TComponent* s) { f.FStockTab->KVSpeedButton3Click(s); }},
            {"KVSpeedButton4", [](F& f, TComponent* s) { f.FStockTab->KVSpeedButton3Click(s); }},
            {"ComboBox3", [](F& f, TComponent*) { f.ComboBox1->SetFocus(); }},
            {"RadioButton9", [](F& f, TComponent*) { f.ComboBox300->SetFocus(); }},
            {"RadioButton10", [](F& f, TComponent*) { f.ComboBox300->SetFocus(); }},
            {"Edit001", [](F& f, TComponent*) { f.FKeys->QuantityStep.StockQuantityStep(); }},
            {"Edit101A", [](F& f, TComponent*) { f.FKeys->DerivativeQuantityStep(f.Edit101A, 'T'); }},
            {"Edit101B", [](F& f, TComponent*) { f.FKeys->DerivativeQuantityStep(f.Edit101B, 'T'); }},
            {"Edit201", [](F& f, TComponent*) { f.FKeys->DerivativeQuantityStep(f.Edit201, 'O'); }},
            {"Edit501", [](F& f, TComponent*) { f.FKeys->DerivativeQuantityStep(f.Edit501, 'O'); }},
            {"edt602", [](F& f, TComponent* s) { f.BtnOrderClick(s); }},
            {"RadioButtonSimple",
             [](F& f, TComponent*) {
                 f.FOptionTab->RadioButtonSimpleClick(f.RadioButtonSimple);
                 f.FKeys->NextControl(true);
             }},
            {"RadioButtonComplex",
             [](F& f, TComponent*) {
                 f.FOptionTab->RadioButtonSimpleClick(f.RadioButtonComplex);
                 f.FKeys->NextControl(true);
             }},
        });
        return rows;
    }();
    return table;
}

const TKeyTable& RightTable()
{
    using F = TOrderFormKeyLinks;
    static const TKeyTable table = [] {
        TKeyTable rows = PriceRows();
        rows.insert({
            {"ComboBox2", [](F& f, TComponent*) { f.ComboBox3->SetFocus(); }},
            {"ComboBox3", [](F& f, TComponent*) { f.ComboBox1->SetFocus(); }},
            {"Edit001",
             [](F& f, TComponent*) {
                 if (f.ComboBox004->Tag() != 0 && !f.ComboBox004->Text().empty())
                     f.FKeys->QuantityStep.StockQuantityStep();
                 else
                     f.FKeys->NextControl(true);
             }},
        });
        return rows;
    }();
    return table;
}

const TKeyTable& LeftTable()
{
    using F = TOrderFormKeyLinks;
    static const TKeyTable table = {
        {"ComboBox2", [](F&, TComponent*) {}},
        {"ComboBox1", [](F& f, TComponent*) { f.PageControl1->setFocus(Qt::OtherFocusReason); }},
        {"ComboBox3", [](F& f, TComponent*) { f.ComboBox2->SetFocus(); }},
        {"ComboBox200",
         [](F& f, TComponent*) {
             f.Edit202->SetFocus();
             f.FKeys->NextControl(true);
         }},
        {"ComboBox300",
         [](F& f, TComponent*) {
             if (!f.Edit305->isHidden())
                 f.Edit305->SetFocus();
             else if (!f.Edit303->isHidden())
                 f.Edit303->SetFocus();
             else {
                 f.FKeys->NextControl(false);
                 return;
             }
             f.FKeys->NextControl(true);
         }},
    };
    return table;
}

// The price box and condition box M writes the market word into and lets follow it.
struct TMarketTarget {
    TEdit* Price;
    TComboBox* Condition;
};

} // namespace

bool TOrderFormKeys::IsPriceBox(const TComponent* control) const
{
    for (const TComponent* box :
         std::initializer_list<const TComponent*>{form_.Edit002, form_.FutPriceEdit, form_.Edit102B, form_.Edit202,
                                                  form_.Edit303, form_.Edit304, form_.Edit502})
        if (box && box == control)
            return true;
    return false;
}

void TOrderFormKeys::TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState shift)
{
    if (!sender || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string name = sender->Name();
    const auto runTable = [&](const TKeyTable& table, const std::function<void()>& otherwise) {
        key = 0;
        const auto found = table.find(name);
        if (found != table.end())
            found->second(form_, sender);
        else
            otherwise();
    };
    auto* combo = dynamic_cast<TComboBox*>(sender);
    const bool choiceBox = sender == form_.ComboBox002 || sender == form_.ComboBox003 ||
        (sender == form_.ComboBox005 && !form_.OrderSetup.CondMode2MouseOnly);
    const auto pickRow = [&](int row) {
        static_cast<QComboBox*>(combo)->hidePopup();
        key = 0;
        combo->SetItemIndex(row);
        if (combo->OnChange)
            combo->OnChange(sender);
    };

    switch (key) {
    case VK_RETURN:
        runTable(EnterTable(), [this] { NextControl(true); });
        return;
    case VK_RIGHT:
        runTable(RightTable(), [this] { NextControl(true); });
        return;
    case VK_LEFT:
        runTable(LeftTable(), [this] { NextControl(false); });
        return;
    case VK_UP:
        if (IsPriceBox(sender)) {
            key = 0;
            if (form_.CfgCover->GetShowTickPriceRef())
                form_.ShowPriceTable(sender->Tag(), true, true);
        } else if (sender == form_.ComboBox005 && form_.OrderSetup.CondMode2MouseOnly) {
            key = 0;
        }
        return;
    case VK_DOWN:
        if (IsPriceBox(sender) || name == "edt602") {
            key = 0;
            form_.SpeedButton2Click(sender);
        } else if (sender == form_.ComboBox005 && form_.OrderSetup.CondMode2MouseOnly) {
            key = 0;
        } else if (sender == form_.ComboBox102 && form_.ComboBox102->Text().empty() &&
                   form_.ComboBox102->ItemCount() > 0) {
            form_.ComboBox102->SetItemIndex(-1);
            form_.ComboBox102->SetItemIndex(0);
            form_.FFuturesTab->ContractBox.ComboBox102Change(form_.ComboBox102);
        }
        return;
    case VK_BACK:
        if (combo && (sender == form_.ComboBox004 || sender == form_.ComboBox102B || sender == form_.ComboBox102)) {
            // Counted in characters, so a Chinese character counts once.
            const QLineEdit* line = combo->lineEdit();
            if (line && line->hasSelectedText() && line->selectedText().size() == line->text().size())
                combo->SetText(std::string());
        }
        return;
    case VK_M:
        if (shift.Contains(ssShift) || shift.Contains(ssAlt) || shift.Contains(ssCtrl) ||
            !form_.CfgCover->GetAllowHotKeyMarketOrder())
            return;
        HotKeyMarketOrder(sender, key);
        return;
    case VK_NUMPAD0:
        if (choiceBox && combo)
            pickRow(0);
        return;
    case VK_NUMPAD1:
        if (sender == form_.KVSpeedButton3 || sender == form_.KVSpeedButton4)
            NextControl(true);
        else if (choiceBox && combo)
            pickRow(1);
        return;
    case VK_NUMPAD2:
        if (choiceBox && combo)
            pickRow(combo->ItemCount() < 3 ? combo->ItemCount() - 1 : 2);
        return;
    case VK_NUMPAD3:
        if (sender == form_.KVSpeedButton3 || sender == form_.KVSpeedButton4)
            NextControl(true);
        else if ((sender == form_.ComboBox002 || sender == form_.ComboBox003) && combo->ItemCount() >= 4)
            pickRow(3);
        return;
    default:
        return;
    }
}

void TOrderFormKeys::HotKeyMarketOrder(TComponent* sender, WORD& key)
{
    const std::string name = sender->Name();
    TMarketTarget target{nullptr, nullptr};
    if (sender == form_.Edit001 || sender == form_.Edit002) {
        const std::string session = orderpanels::SelectedListCode(form_.ComboBox002, false);
        if (session != "F") {
            const TColor panel = form_.PanelStock->Color();
            if (panel == form_.GetSideColor(0, false))
                form_.Edit002->SetText("漲停");
            else if (panel == form_.GetSideColor(1, false))
                form_.Edit002->SetText("跌停");
            else
                return;
        }
    } else if (name == "Edit101A" || name == "Edit102A" || name == "ComboBox101A" || name == "ComboBox104A") {
        target = {form_.Edit102A, form_.ComboBox101A};
    } else if (name == "Edit101B" || name == "Edit102B" || name == "ComboBox101B" || name == "ComboBox104B") {
        target = {form_.Edit102B, form_.ComboBox101B};
    } else if (name == "Edit201" || name == "Edit202" || name == "ComboBox202" || name == "ComboBox203") {
        target = {form_.Edit202, form_.ComboBox203};
    } else if (name == "Edit501" || name == "Edit502" || name == "ComboBox503" || name == "ComboBox502") {
        target = {form_.Edit502, form_.ComboBox503};
    } else {
        return;
    }
    if (target.Price)
        target.Price->SetText("市價");
    // The letter must not be typed into the edit the order leaves from, however the order ends.
    TReadOnlyScope readOnly(dynamic_cast<TEdit*>(sender));
    key = 0;
    if (target.Price && target.Condition && (target.Price == form_.Edit102A || target.Price == form_.Edit102B))
        form_.FFuturesTab->Edit102Change(target.Price);
    form_.BtnOrderClick(sender);
}

void TOrderFormKeys::MDIChildShortCut(WORD key, TShiftState, bool& handled)
{
    QWidget* active = orderpanels::FocusedControl(*form_.Window);
    if (active == form_.KVSpeedButton3 && key == VK_RETURN) {
        form_.FStockTab->KVSpeedButton3Click(form_.KVSpeedButton3);
        form_.ComboBox002->SetFocus();
    } else if (active == form_.KVSpeedButton3 && key == VK_LEFT) {
        form_.ComboBox1->SetFocus();
    } else if (active == form_.KVSpeedButton4 && key == VK_RETURN) {
        form_.FStockTab->KVSpeedButton3Click(form_.KVSpeedButton4);
        form_.ComboBox002->SetFocus();
    } else if (active == form_.Edit002 && (key == VK_ADD || key == VK_SUBTRACT || key == VK_DIVIDE)) {
        handled = form_.ComboBox002->ItemIndex() != 1;
    }
}
