// Default order quantities and quantity limits, and the small handlers every quantity edit
// shares (double click, up-down click, select once, the futures and option caps).
#include "modules/tradepad/quantityedits.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

// Fills quantity edits with default lots and sets the up-downs' maxima, both read as text from the
// order set-up by item and market key. The active page or the selected code row chooses the key.
// SetDefaultQuantity obeys the panel clears' keep-once flag, which KeepQuantityWhileClearing
// raises while a clear runs. The mouse and exit handlers share one marker per edit, so that a
// first click selects the whole text and later clicks do not.
constexpr BYTE ItemDefLot = 0;
constexpr BYTE ItemMaxLot = 1;
constexpr BYTE FieldEnabled = 4;

// The largest single stock orders the form offers, whole-share units and odd shares.
constexpr int StockLotCap = 499;
constexpr int OddShareCap = 999;

bool SetupFlag(const TSetupValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    // Other types, a double among them, count as off.
    return false;
}

// The code of the selected item's code-table row, 0 without one.
char SelectedCode(const TComboBox* combo)
{
    // No combo, no selection and an item without a row all give 0, which matches no case in the
    // callers' switches and leaves their defaults standing.
    if (!combo || combo->ItemIndex() < 0)
        return 0;
    const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject());
    return row ? row->Code[0] : 0;
}

// A stock limit: the set-up value as the 16-bit number the up-down holds; 0, a negative value or
// one above the cap gives the cap.
int StockCap(const std::string& text, int cap)
{
    // With a cap of 499, "300" gives 300 and "500" gives 499; "40000" wraps to -25536 in 16 bits
    // and gives 499 as well.
    const auto value = static_cast<std::int16_t>(StrToIntDef(Trim(text), 0));
    return value <= 0 || value > cap ? cap : value;
}

} // namespace

TQuantityEdits::TQuantityEdits(TQuantityEditLinks links)
    : Caps(links.Bindings, links.CapControls), links_(std::move(links))
{
}

bool TQuantityEdits::DefaultLotEnabled()
{
    // The link is tested only after this call, since it may still be null without the library.
    links_.Bindings.EnsureBookKeep();
    return links_.Bindings.BookKeepLink &&
        SetupFlag(links_.Bindings.BookKeepLink->GetOrderSetupData(ItemDefLot, FieldEnabled));
}

std::string TQuantityEdits::OrderSetupValue(BYTE item, const char* key)
{
    links_.Bindings.EnsureBookKeep();
    return links_.Bindings.BookKeepLink ? links_.Bindings.BookKeepLink->GetOrderSetupValues(item, key) : std::string();
}

void TQuantityEdits::SetDefaultQuantity(TEdit* edit)
{
    // Checked ahead of everything else, so the flag is used up by the very next call, even one
    // that would have written nothing because defaults are off.
    if (links_.KeepQuantityOnce()) {
        links_.KeepQuantityOnce() = false;
        return;
    }
    if (!edit || !DefaultLotEnabled())
        return;
    // The tab decides the market, not the edit.
    const int page = links_.ActivePage();
    if (page < 0 || page > 6)
        return;
    // These pages write the set-up's text as it stands, so a missing value empties the edit. Pages
    // 4 and 5 keep the key "S". On page 1 any index but 0, no selection included, reads the
    // odd-share key "D".
    if (page >= 1 && page <= 5) {
        const char* key = "S";
        if (page == 1)
            key = links_.EmergingShare->ItemIndex() == 0 ? "C" : "D";
        else if (page == 2)
            key = "T";
        else if (page == 3)
            key = "O";
        edit->SetText(OrderSetupValue(ItemDefLot, key));
        return;
    }
    // Pages 0 and 6 go by the trade type's code instead and write a number: a missing value or a
    // code not listed here shows "0", not an empty edit.
    int quantity = 0;
    switch (SelectedCode(links_.StockTradeType)) {
    case 'C':
        quantity = StrToIntDef(Trim(OrderSetupValue(ItemDefLot, "C")), 0);
        break;
    case 'F':
        quantity = StrToIntDef(Trim(OrderSetupValue(ItemDefLot, "F")), 0);
        break;
    case 'D':
    case 'L':
        quantity = StrToIntDef(Trim(OrderSetupValue(ItemDefLot, "D")), 0);
        break;
    default:
        break;
    }
    edit->SetText(std::to_string(quantity));
}

void TQuantityEdits::KeepQuantityWhileClearing()
{
    // Outside a clear this does nothing, so a change made by the user still brings the default
    // quantity.
    if (links_.Clearing())
        links_.KeepQuantityOnce() = true;
}

void TQuantityEdits::SetQuantityLimits()
{
    // Without a trade type the whole routine stops, and the futures, option and foreign maxima
    // also stay as they were.
    if (links_.StockTradeType->ItemIndex() < 0)
        return;
    int stock = StockLotCap;
    switch (SelectedCode(links_.StockTradeType)) {
    case 'C':
        stock = StockCap(OrderSetupValue(ItemMaxLot, "C"), StockLotCap);
        break;
    case 'F':
        stock = StockCap(OrderSetupValue(ItemMaxLot, "F"), StockLotCap);
        break;
    case 'D':
    case 'L':
        stock = StockCap(OrderSetupValue(ItemMaxLot, "D"), OddShareCap);
        break;
    default:
        break;
    }
    links_.StockUpDown->SetMax(stock);
    // The emerging limit starts as the stock one and is replaced only for code C or D: with stock
    // at 999 for odd shares and no emerging selection, it is 999 too.
    int emerging = stock;
    if (links_.EmergingShare->ItemIndex() >= 0) {
        const char code = SelectedCode(links_.EmergingShare);
        if (code == 'C')
            emerging = StockCap(OrderSetupValue(ItemMaxLot, "C"), StockLotCap);
        else if (code == 'D')
            emerging = StockCap(OrderSetupValue(ItemMaxLot, "D"), OddShareCap);
    }
    links_.EmergingUpDown->SetMax(emerging);
    const auto limit = [this](const char* key, int fallback) {
        // The fallback serves only text that is no number; "0" is taken as a limit of 0, unlike in
        // StockCap.
        return StrToIntDef(Trim(OrderSetupValue(ItemMaxLot, key)), fallback);
    };
    const int futures = limit("T", links_.Bindings.CfgCover->GetFMaxSize());
    links_.CapControls.FuturesUpDownA->SetMax(futures);
    links_.CapControls.FuturesUpDownB->SetMax(futures);
    const int options = limit("O", links_.Bindings.CfgCover->GetOMaxSize());
    links_.CapControls.ComplexUpDown->SetMax(options);
    links_.CapControls.OptionUpDown->SetMax(options);
    // Foreign products have their own key but fall back to the futures maximum.
    const int foreign = limit("S", links_.Bindings.CfgCover->GetFMaxSize());
    // The array holds the addresses of the window's pointers, so each is read now, not when the
    // links were made.
    for (TUpDown* const* upDown : links_.ForeignUpDowns)
        (*upDown)->SetMax(foreign);
}

void TQuantityEdits::Edit001DblClick(TComponent*)
{
    orderpanels::PickQuantity(this, links_.StockQuantity);
}

void TQuantityEdits::edtUnit1DblClick(TComponent*)
{
    orderpanels::PickQuantity(this, links_.EmergingQuantity);
}

void TQuantityEdits::Edit101DblClick(TComponent* sender)
{
    // The picker goes to whichever edit was double-clicked, so one handler can serve several
    // edits; the stock, emerging and foreign handlers ignore the sender and name their edit.
    orderpanels::PickQuantity(this, sender);
}

void TQuantityEdits::Edit501DblClick(TComponent* sender)
{
    Edit101DblClick(sender);
}

void TQuantityEdits::Edit301DblClick(TComponent*)
{
    orderpanels::ShowQuantityPicker(this, links_.ForeignQuantity);
}

void TQuantityEdits::UpDownClickEx(TComponent* sender, int)
{
    auto* upDown = dynamic_cast<TUpDown*>(sender);
    // A sender that is no up-down, or one without an edit, is passed over.
    QLineEdit* edit = upDown ? upDown->Associate() : nullptr;
    if (edit && edit->isEnabled())
        edit->setFocus();
}

// ---- select once ----

std::int32_t* TQuantityEdits::SelectOnceMarker(TEdit* edit)
{
    if (edit == links_.StockQuantity)
        return &links_.StockSelectOnce();
    if (edit == links_.EmergingQuantity)
        return &FEmgQtySelLen;
    // Other edits have no marker, and the shared select routines receive null for them.
    return nullptr;
}

void TQuantityEdits::QuantityMouseUp(TComponent* sender, TMouseButton, TShiftState, int, int)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    orderpanels::SelectAllOnce(edit, edit ? SelectOnceMarker(edit) : nullptr);
}

void TQuantityEdits::QuantityExit(TComponent* sender)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    // Works on the same marker as the mouse-up, so that the next visit to the edit can select its
    // text again.
    orderpanels::ClearSelectMark(edit, edit ? SelectOnceMarker(edit) : nullptr);
}

void TQuantityEdits::Edit001MouseDown(TComponent*, TMouseButton, TShiftState, int, int)
{
    // Entered afresh, so that the mouse-up selects the whole text.
    if (links_.StockSelectOnce() != 0)
        return;
    // Setting the focus on an edit that already has it changes nothing, so the focus goes to the
    // panel first and then back.
    if (links_.StockPanel->isVisible() && links_.StockPanel->isEnabled())
        links_.StockPanel->setFocus();
    if (links_.StockQuantity->isVisible() && links_.StockQuantity->isEnabled())
        links_.StockQuantity->setFocus();
}

// ---- per-order caps of the futures and option quantities ----
