// The two clears of the active product tab: after an order (order set-up item 8) and by the
// clear button (item 14). Each reads a bit mask per product family (the bits differ between them)
// and hands it to the active tab (orderpanels::TProductTab::Clear), which resets its own items
// with the routines kept here.
#include "modules/tradepad/panelclear.h"

#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/orderwindowlinks.h"
#include "modules/tradepad/shared/producttab.h"
#include "modules/tradepad/coderow.h"
#include "modules/tradepad/orderformcombos.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/updown.h"

#include <string>
#include <utility>
#include <variant>

namespace {

// Runs a clear of the active tab inside a frame of shared state: FClearing goes up, the BookKeep
// binding is ensured, the mask is read under the page's product key, the tab clears itself and
// both flags drop again. ClearAfterOrder walks these steps itself, while ButtonLinks hands them to
// the shared clear button as callbacks. Combo resets made on the way can raise FKeepQuantityOnce,
// which tells the next default quantity to leave the edit alone.
constexpr BYTE ItemDefLot = 0;
constexpr BYTE ItemClearAfterOrder = 8;
constexpr BYTE ItemClearButton = 14;
constexpr BYTE FieldEnabled = 4;

// The product key of a tab page in the order set-up; odd shares and emerging stock go with stock.
const char* ProductKey(int page)
{
    switch (page) {
    case 2:
        return "FUTURE";
    case 3:
        return "OPTION";
    case 4:
    case 5:
        return "INTFUT";
    default:
        return "STOCK";
    }
}

int SetupInt(const TSetupValue& value)
{
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i;
    if (const bool* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    // A double loses its fraction, so 8.9 gives mask 8; text that is no number gives 0, which
    // callers treat as no mask.
    if (const double* d = std::get_if<double>(&value))
        return static_cast<int>(*d);
    if (const std::string* s = std::get_if<std::string>(&value))
        return StrToIntDef(Trim(*s), 0);
    return 0;
}

bool SetupOn(const TSetupValue& value)
{
    // Text is judged before SetupInt sees it, because a word such as "Y" would convert to 0 there
    // and count as off.
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return SetupInt(value) != 0;
}

} // namespace

// Button is declared before links_ and so is built first: ButtonLinks may capture this but must
// not read links_ while it runs. The captured pointer also ties the callbacks to this object's
// address.
TPanelClear::TPanelClear(TPanelClearLinks links) : Button(ButtonLinks()), links_(std::move(links)) { }

const char* TPanelClear::RowName(const TOpenCloseRow* row)
{
    return row ? row->Name : nullptr;
}

void TPanelClear::PutClearQuantity(TEdit* edit, TUpDown* upDown, const char* lotKey)
{
    const int quantity = lotKey ? StrToIntDef(Trim(links_.OrderSetupValue(ItemDefLot, lotKey)), 0) : 0;
    // The up-down is set before the edit, so the edit's own text is written last and a quantity of
    // 0 ends as an empty edit.
    if (upDown)
        upDown->SetPosition(static_cast<std::int16_t>(quantity));
    if (edit)
        edit->SetText(quantity == 0 ? std::string() : std::to_string(quantity));
}

void TPanelClear::ResetComboToText(TComboBox* combo, const char* text, bool keep)
{
    if (!combo)
        return;
    // Raised before the reset, so that a change handler running during it already finds the flag.
    // A null combo has returned by now and leaves no flag behind. A null text selects index -1, no
    // entry.
    if (keep)
        FKeepQuantityOnce = true;
    links_.Combos.ResetComboSelection(combo, text ? combo->IndexOf(text) : -1);
}

void TPanelClear::ResetComboToFirst(TComboBox* combo, bool keep)
{
    if (keep)
        FKeepQuantityOnce = true;
    links_.Combos.ResetComboSelection(combo, 0);
}

void TPanelClear::ReselectCombo(TComboBox* combo)
{
    // The selection stays the same, but the reset still goes through the shared routine; combo
    // must not be null.
    FKeepQuantityOnce = true;
    links_.Combos.ResetComboSelection(combo, combo->ItemIndex());
}

void TPanelClear::SelectMiddleEntry(TComboBox* combo)
{
    // Integer division picks the upper middle of an even count: 5 entries give index 2, and so do
    // 4. An empty list keeps its index.
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(combo->ItemCount() / 2);
}

void TPanelClear::ClearAfterOrder()
{
    FClearing = true;
    links_.Bindings.EnsureBookKeep();
    const int page = links_.ActivePage();
    int mask = links_.Bindings.BookKeepLink
        ? SetupInt(links_.Bindings.BookKeepLink->GetOrderSetupParamData(ItemClearAfterOrder, ProductKey(page)))
        : 0;
    if (mask == 0) {
        links_.RefuseNoMask();
    } else {
        // Bit 256 stands for the whole set: 256 or 257 both become 255, the eight low bits, before
        // the tab sees the mask.
        if (mask & 256)
            mask = 255;
        if (orderpanels::TProductTab* tab = links_.ActiveTab())
            tab->Clear(orderpanels::TProductTab::TClearCause::AfterOrder, mask);
        // The trace says which mask the panel was cleared by, as the set-up gave it.
        ::OutputDebugString(
            ("[TTAccountForm] cleared after an order: tab " + std::to_string(page) + ", mask " + std::to_string(mask))
                .c_str());
    }
    // A keep that no handler used up must not outlive the clear, or it would suppress the next
    // ordinary default quantity.
    FKeepQuantityOnce = false;
    FClearing = false;
}

orderpanels::TClearButtonLinks TPanelClear::ButtonLinks()
{
    return {
        // The order form clears off line too.
        .RefusedOffLine = {},
        .Starting =
            [this] {
                FClearing = true;
                links_.Bindings.EnsureBookKeep();
            },
        .ActivePage = [this] { return links_.ActivePage(); },
        .Mask =
            [this](int page) {
                TBookKeepInterface* bookKeep = links_.Bindings.BookKeepLink.get();
                // No binding, or item 14 switched off, reads as mask 0, the same as a mask with no
                // bits set.
                if (!bookKeep || !SetupOn(bookKeep->GetOrderSetupData(ItemClearButton, FieldEnabled)))
                    return 0;
                return SetupInt(bookKeep->GetOrderSetupParamData(ItemClearButton, ProductKey(page)));
            },
        .IsClearButton = [this](const TComponent* sender) { return sender == links_.ClearButton; },
        .RefuseNoMask = [this] { links_.RefuseNoMask(); },
        .Tab = [this](int) { return links_.ActiveTab(); },
        .Finished =
            [this] {
                // Both flags drop before the side buttons are placed, so nothing that placing them
                // sets off is taken for part of the clear.
                FKeepQuantityOnce = false;
                FClearing = false;
                links_.PlaceSideButtons();
            },
    };
}
