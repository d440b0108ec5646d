// Default order quantities and quantity limits, and the small handlers every quantity edit
// shares (double click, up-down click, select once, the futures and option caps).
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/shared/orderpanels.h"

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

namespace {

// Fills quantity edits with the set-up's default lots and sets the up-downs' maxima from its
// largest lots, both read as text through the book-keeping link. The active tab, or the code of
// the selected trade type, picks the key under which a value is read. A one-shot flag, raised
// while the form is being cleared, makes the next default fill leave the quantity alone. The
// remaining handlers open the quantity picker, move the focus, select a text once per entry, or
// pass the product of a combo on to the shared capping routine.
constexpr BYTE ItemDefLot = 0;
constexpr BYTE ItemMaxLot = 1;
constexpr BYTE FieldEnabled = 4;

// The largest single stock orders the form offers, whole-share units and odd shares.
constexpr int StockLotCap = 499;
constexpr int OddShareCap = 999;

// A set-up value may arrive as a bool, a number or a text. A text counts as set unless it is empty
// or exactly "0", and a value of another kind counts as not set.
bool SetupFlag(const TSetupValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return false;
}

// The code of the selected item's code-table row, 0 without one.
char SelectedCode(const TComboBox* combo)
{
    if (!combo || combo->ItemIndex() < 0)
        return 0;
    const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject());
    return row ? row->Code[0] : 0;
}

// A stock limit: the set-up value as the 16-bit number the up-down holds; 0, a negative value or
// one above the cap gives the cap.
int StockCap(const std::string& text, int cap)
{
    // With a cap of 499, "120" stays 120 and "600" gives 499. "40000" wraps to -25536 in 16 bits
    // and so gives 499 too.
    const auto value = static_cast<std::int16_t>(StrToIntDef(Trim(text), 0));
    return value <= 0 || value > cap ? cap : value;
}

} // namespace

bool TTAccountForm::DefaultLotEnabled()
{
    // The link must be set up before it is read. It is still tested afterwards, and without it
    // default lots count as switched off.
    EnsureBookKeep();
    return BookKeepLink && SetupFlag(BookKeepLink->GetOrderSetupData(ItemDefLot, FieldEnabled));
}

std::string TTAccountForm::OrderSetupValue(BYTE item, const char* key)
{
    // Without a link the result is an empty text, which the StrToIntDef calls turn into their
    // fallback.
    EnsureBookKeep();
    return BookKeepLink ? BookKeepLink->GetOrderSetupValues(item, key) : std::string();
}

void TTAccountForm::SetDefaultQuantity(TEdit* edit)
{
    // Tested first, so the flag is spent by the next call even if the edit is null or default lots
    // are switched off.
    if (FKeepQuantityOnce) {
        FKeepQuantityOnce = false;
        return;
    }
    if (!edit || !DefaultLotEnabled())
        return;
    // The tab decides the market, not the edit.
    const int page = ActivePageNumber();
    if (page < 0 || page > 6)
        return;
    if (page >= 1 && page <= 5) {
        // "S" stands for pages 4 and 5. On page 1 the first item of cbbShare1 reads "C" and
        // anything else, no selection included, reads "D".
        const char* key = "S";
        if (page == 1)
            key = cbbShare1->ItemIndex() == 0 ? "C" : "D";
        else if (page == 2)
            key = "T";
        else if (page == 3)
            key = "O";
        // The text goes in unchanged, so an empty setting clears the edit here, while on pages 0
        // and 6 it ends up as "0".
        edit->SetText(OrderSetupValue(ItemDefLot, key));
        return;
    }
    int quantity = 0;
    // 'D' and 'L' share the key "D". Any other code, or no selected row, leaves the quantity at 0.
    switch (SelectedCode(ComboBox002)) {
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

void TTAccountForm::KeepQuantityWhileClearing()
{
    // Outside a clearing the flag is not touched, so one raised earlier stays until
    // SetDefaultQuantity spends it.
    if (FClearing)
        FKeepQuantityOnce = true;
}

void TTAccountForm::SetQuantityLimits()
{
    // Without a selected trade type none of the maxima below change, those for futures and options
    // included.
    if (ComboBox002->ItemIndex() < 0)
        return;
    int stock = StockLotCap;
    switch (SelectedCode(ComboBox002)) {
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
    UpDown001->SetMax(stock);
    // The limit of ComboBox002 carries over unless cbbShare1 has a 'C' or 'D' row selected. With
    // 'L' and a setting of "800" both maxima are 800; if cbbShare1 is then on 'C' with "600",
    // udNtcQty gets 499 instead.
    int emerging = stock;
    if (cbbShare1->ItemIndex() >= 0) {
        const char code = SelectedCode(cbbShare1);
        if (code == 'C')
            emerging = StockCap(OrderSetupValue(ItemMaxLot, "C"), StockLotCap);
        else if (code == 'D')
            emerging = StockCap(OrderSetupValue(ItemMaxLot, "D"), OddShareCap);
    }
    udNtcQty->SetMax(emerging);
    // Unlike StockCap this has no upper bound. The configured size is used when the text is no
    // number.
    const auto limit = [this](const char* key, int fallback) {
        return StrToIntDef(Trim(OrderSetupValue(ItemMaxLot, key)), fallback);
    };
    const int futures = limit("T", CfgCover->GetFMaxSize());
    UpDown101A->SetMax(futures);
    UpDown101B->SetMax(futures);
    const int options = limit("O", CfgCover->GetOMaxSize());
    UpDown501->SetMax(options);
    UpDown201->SetMax(options);
    const int foreign = limit("S", CfgCover->GetFMaxSize());
    for (TUpDown* upDown : {UpDown301, UpDown601, UpDown1})
        upDown->SetMax(foreign);
}

void TTAccountForm::Edit001DblClick(TComponent*)
{
    // The text is selected only once the picker has been shown; VolumnEditClick returns false
    // while offline.
    if (VolumnEditClick(Edit001))
        Edit001->SelectAll();
}

void TTAccountForm::edtUnit1DblClick(TComponent*)
{
    if (VolumnEditClick(edtUnit1))
        edtUnit1->SelectAll();
}

void TTAccountForm::Edit101DblClick(TComponent* sender)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (edit && VolumnEditClick(edit))
        edit->SelectAll();
}

void TTAccountForm::Edit501DblClick(TComponent* sender)
{
    Edit101DblClick(sender);
}

void TTAccountForm::Edit301DblClick(TComponent*)
{
    VolumnEditClick(Edit301);
}

void TTAccountForm::UpDownClickEx(TComponent* sender, int)
{
    // The sender may be something other than an up-down, or one without an edit; both end up as a
    // null edit and are ignored.
    auto* upDown = dynamic_cast<TUpDown*>(sender);
    QLineEdit* edit = upDown ? upDown->Associate() : nullptr;
    if (edit && edit->isEnabled())
        edit->setFocus();
}

// ---- select once ----

std::int32_t* TTAccountForm::SelectOnceMarker(TEdit* edit)
{
    // The pointer leads into the form's own fields, one mark per edit, so the shared routines can
    // change it. Other edits have no mark and get null.
    if (edit == Edit001)
        return &QuantitySelectionLength;
    if (edit == edtUnit1)
        return &FEmgQtySelLen;
    return nullptr;
}

void TTAccountForm::QuantityMouseUp(TComponent* sender, TMouseButton, TShiftState, int, int)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    orderpanels::SelectAllOnce(edit, edit ? SelectOnceMarker(edit) : nullptr);
}

void TTAccountForm::QuantityExit(TComponent* sender)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    orderpanels::ClearSelectMark(edit, edit ? SelectOnceMarker(edit) : nullptr);
}

void TTAccountForm::Edit001MouseDown(TComponent*, TMouseButton, TShiftState, int, int)
{
    // Entered afresh, so that the mouse-up selects the whole text.
    if (QuantitySelectionLength != 0)
        return;
    // The focus goes to the panel first, because setting it on an edit that already has it would
    // change nothing.
    if (PanelStock->isVisible() && PanelStock->isEnabled())
        PanelStock->setFocus();
    if (Edit001->isVisible() && Edit001->isEnabled())
        Edit001->setFocus();
}

// ---- per-order caps of the futures and option quantities ----

void TTAccountForm::CapQuantity(records::ProductRecord* product, bool option, TEdit* edit, TUpDown* upDown)
{
    // The capping routine gets a plain pointer to the link, which the form goes on owning.
    EnsureBookKeep();
    orderpanels::CapQuantity(BookKeepLink.get(), product, option, edit, upDown);
}

void TTAccountForm::Edit101AChange(TComponent*)
{
    // Runs in show mode 0. ComboBox102 holds contracts, so the product is reached through the
    // contract, whereas the items of ComboBox102B are cast to product records directly. Both
    // handlers cap the same FutQtyEdit, each with its own up-down.
    if (CfgCover->GetFutPanelShowMode() != 0)
        return;
    auto* contract = static_cast<records::SymbolRecord*>(ComboBox102->SelectedObject());
    if (ComboBox102->ItemIndex() < 0 || !contract)
        return;
    CapQuantity(TOrdSym(contract).GetAdvSymInfoRecord(), false, FutQtyEdit, UpDown101A);
}

void TTAccountForm::Edit101BChange(TComponent*)
{
    CapQuantity(static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject()), false, FutQtyEdit, UpDown101B);
}

void TTAccountForm::Edit201Change(TComponent*)
{
    CapQuantity(static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()), true, Edit201, UpDown201);
}

void TTAccountForm::Edit501Change(TComponent*)
{
    CapQuantity(static_cast<records::ProductRecord*>(ComboBox500->SelectedObject()), true, Edit501, UpDown501);
}

void TTAccountForm::Edit102Change(TComponent*)
{
    FCombos->ForceIocForMarketPrice(FutPriceEdit, FutConditionBox);
}
