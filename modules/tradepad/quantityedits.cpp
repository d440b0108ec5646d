// Default order quantities and quantity limits, and the small handlers every quantity edit
// shares (double click, up-down click, select once, the futures and option caps).
#include "modules/tradepad/quantityedits.h"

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
#include "modules/tradepad/stocktab.h"
#include "modules/tradepad/panelclear.h"

#include <cstdint>
#include <string>

namespace {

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
    const auto value = static_cast<std::int16_t>(StrToIntDef(Trim(text), 0));
    return value <= 0 || value > cap ? cap : value;
}

} // namespace

TQuantityEdits::TQuantityEdits(TTAccountForm& form)
    : Caps(form,
           {form.ComboBox102, form.ComboBox102B, form.ComboBox200, form.ComboBox500, form.FutQtyEdit, form.Edit201,
            form.Edit501, form.UpDown101A, form.UpDown101B, form.UpDown201, form.UpDown501}),
      form_(form)
{
}

bool TQuantityEdits::DefaultLotEnabled()
{
    form_.EnsureBookKeep();
    return form_.BookKeepLink && SetupFlag(form_.BookKeepLink->GetOrderSetupData(ItemDefLot, FieldEnabled));
}

std::string TQuantityEdits::OrderSetupValue(BYTE item, const char* key)
{
    form_.EnsureBookKeep();
    return form_.BookKeepLink ? form_.BookKeepLink->GetOrderSetupValues(item, key) : std::string();
}

void TQuantityEdits::SetDefaultQuantity(TEdit* edit)
{
    if (form_.FPanelClear->FKeepQuantityOnce) {
        form_.FPanelClear->FKeepQuantityOnce = false;
        return;
    }
    if (!edit || !DefaultLotEnabled())
        return;
    // The tab decides the market, not the edit.
    const int page = form_.ActivePageNumber();
    if (page < 0 || page > 6)
        return;
    if (page >= 1 && page <= 5) {
        const char* key = "S";
        if (page == 1)
            key = form_.cbbShare1->ItemIndex() == 0 ? "C" : "D";
        else if (page == 2)
            key = "T";
        else if (page == 3)
            key = "O";
        edit->SetText(OrderSetupValue(ItemDefLot, key));
        return;
    }
    int quantity = 0;
    switch (SelectedCode(form_.ComboBox002)) {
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
    if (form_.FPanelClear->FClearing)
        form_.FPanelClear->FKeepQuantityOnce = true;
}

void TQuantityEdits::SetQuantityLimits()
{
    if (form_.ComboBox002->ItemIndex() < 0)
        return;
    int stock = StockLotCap;
    switch (SelectedCode(form_.ComboBox002)) {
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
    form_.UpDown001->SetMax(stock);
    int emerging = stock;
    if (form_.cbbShare1->ItemIndex() >= 0) {
        const char code = SelectedCode(form_.cbbShare1);
        if (code == 'C')
            emerging = StockCap(OrderSetupValue(ItemMaxLot, "C"), StockLotCap);
        else if (code == 'D')
            emerging = StockCap(OrderSetupValue(ItemMaxLot, "D"), OddShareCap);
    }
    form_.udNtcQty->SetMax(emerging);
    const auto limit = [this](const char* key, int fallback) {
        return StrToIntDef(Trim(OrderSetupValue(ItemMaxLot, key)), fallback);
    };
    const int futures = limit("T", form_.CfgCover->GetFMaxSize());
    form_.UpDown101A->SetMax(futures);
    form_.UpDown101B->SetMax(futures);
    const int options = limit("O", form_.CfgCover->GetOMaxSize());
    form_.UpDown501->SetMax(options);
    form_.UpDown201->SetMax(options);
    const int foreign = limit("S", form_.CfgCover->GetFMaxSize());
    for (TUpDown* upDown : {form_.UpDown301, form_.UpDown601, form_.UpDown1})
        upDown->SetMax(foreign);
}

void TQuantityEdits::Edit001DblClick(TComponent*)
{
    orderpanels::PickQuantity(this, form_.Edit001);
}

void TQuantityEdits::edtUnit1DblClick(TComponent*)
{
    orderpanels::PickQuantity(this, form_.edtUnit1);
}

void TQuantityEdits::Edit101DblClick(TComponent* sender)
{
    orderpanels::PickQuantity(this, sender);
}

void TQuantityEdits::Edit501DblClick(TComponent* sender)
{
    Edit101DblClick(sender);
}

void TQuantityEdits::Edit301DblClick(TComponent*)
{
    orderpanels::ShowQuantityPicker(this, form_.Edit301);
}

void TQuantityEdits::UpDownClickEx(TComponent* sender, int)
{
    auto* upDown = dynamic_cast<TUpDown*>(sender);
    QLineEdit* edit = upDown ? upDown->Associate() : nullptr;
    if (edit && edit->isEnabled())
        edit->setFocus();
}

// ---- select once ----

std::int32_t* TQuantityEdits::SelectOnceMarker(TEdit* edit)
{
    if (edit == form_.Edit001)
        return &form_.FStockTab->QuantitySelectionLength;
    if (edit == form_.edtUnit1)
        return &FEmgQtySelLen;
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
    orderpanels::ClearSelectMark(edit, edit ? SelectOnceMarker(edit) : nullptr);
}

void TQuantityEdits::Edit001MouseDown(TComponent*, TMouseButton, TShiftState, int, int)
{
    // Entered afresh, so that the mouse-up selects the whole text.
    if (form_.FStockTab->QuantitySelectionLength != 0)
        return;
    if (form_.PanelStock->isVisible() && form_.PanelStock->isEnabled())
        form_.PanelStock->setFocus();
    if (form_.Edit001->isVisible() && form_.Edit001->isEnabled())
        form_.Edit001->setFocus();
}

// ---- per-order caps of the futures and option quantities ----

void TQuantityEdits::Edit102Change(TComponent*)
{
    form_.FCombos->ForceIocForMarketPrice(form_.FutPriceEdit, form_.FutConditionBox);
}
