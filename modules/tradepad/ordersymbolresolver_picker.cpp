// The symbol picker of the order tickets library: the panels' list buttons open it, its choice
// comes back as a message, and a price outside the session that trades now is asked about first.
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/orderformsync.h"

#include <cstring>
#include <string>

namespace {

// The session state of an exchange for a quote's commodity; 0 when the order link knows none.
int SessionState(std::uint16_t exchange, std::uint16_t subExchange, const std::string& commodity)
{
    if (!brokerlink::OrderExchangeInfo)
        return 0;
    records::ExchangeInfoKey key{};
    key.Exchange = exchange;
    key.SubExchange = subExchange;
    key.MarketKind = subExchange == 3 ? 8 : 7;
    std::strncpy(key.Code, commodity.c_str(), sizeof key.Code - 1);
    const records::ExchangeInfoRecord* info = brokerlink::OrderExchangeInfo(&key);
    return info ? info->SessionState : 0;
}

} // namespace

void TOrderSymbolResolver::ShowSymbolPicker(TComponent* anchor, std::int32_t kind, std::intptr_t extra)
{
    // The picker answers with the symbol alone: the form keeps which box asked for it.
    pickForConditionBar_ = anchor && anchor == static_cast<TComponent*>(form_.SpeedButton601);
    orderpanels::OpenSymbolPicker(form_.Window, form_.TicketKitLink, anchor, form_.ChildStatus, kind, extra);
}

void TOrderSymbolResolver::KVSpeedButton10Click(TComponent* sender)
{
    ShowSymbolPicker(sender, 0, 0);
}

void TOrderSymbolResolver::KVSpeedButton9Click(TComponent* sender)
{
    ShowSymbolPicker(sender, 2, 0);
}

void TOrderSymbolResolver::KVSpeedButton15Click(TComponent* sender)
{
    ShowSymbolPicker(sender, 5, 0);
}

void TOrderSymbolResolver::KVSpeedButton20Click(TComponent* sender)
{
    pickForConditionBar_ = false;
    form_.FOptionTab->OpenProductPicker(form_.Window, form_.TicketKitLink, sender, form_.ChildStatus);
}

bool TOrderSymbolResolver::ConfirmOffSessionPrice(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return false;
    TSymbol quote(record);
    const records::TSymbolKey key = record->Key;
    records::TQuoteSymbolRecord* twin = nullptr;
    if (key.exc == 2 && pricelink::FindSymbol) {
        records::TSymbolKey night = key;
        night.exc = 12;
        twin = pricelink::FindSymbol(&night);
    } else if (key.exc == 12) {
        twin = record;
    }
    if (twin) {
        const std::string commodity = quote.GetCommodityCode().bytes;
        bool offSession = SessionState(key.exc, key.sexc, commodity) != 1;
        // A day quote is off its session only while the night market trades instead.
        if (key.exc == 2 && offSession)
            offSession = SessionState(12, key.sexc, commodity) == 1;
        if (offSession) {
            // Asked whatever the error-message state: the user decides on every such price.
            const HWND owner = Application ? Application->Handle() : HWND(0);
            const std::string text =
                "您點選的價格非現行交易時段，是否繼續下單委託？\r\n\r\n按\"確定\"繼續下單，按\"取消\"重新委託。";
            const std::string caption = form_.LanguageText(32484);
            if (MessageBox(owner, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_TOPMOST) != IDOK)
                return false;
        }
    }
    if (key.exc != 2 && key.exc != 12)
        return true;
    if (key.sexc == 3)
        return true;
    const char* row = key.sexc == 2 || key.sexc == 6 ? " " : "2";
    int index = -1;
    const bool accountFound = form_.FindAccountForExchange(static_cast<std::int16_t>(key.exc), index);
    if (form_.FFuturesTab->ListsKindRow(row))
        return true;
    const int product = key.sexc == 2 ? 3063 : key.sexc == 5 ? 3696 : key.sexc == 6 ? 30208 : 30209;
    form_.ShowOrderBox(
        orderpanels::FillText(form_.LanguageText(accountFound ? 20038 : 30210), {form_.LanguageText(product)}),
        form_.LanguageText(30211), MB_OK, true);
    return false;
}

void TOrderSymbolResolver::TakeQuoteSymbol(void* data)
{
    auto* record = static_cast<records::TQuoteSymbolRecord*>(data);
    if (!record || !ConfirmOffSessionPrice(record))
        return;
    form_.FStockTab->StockHintFlag = true;
    // A refusal tells the user itself; the symbol still goes to the linked windows.
    form_.ApplyQuoteSymbol(record, false, nullptr);
    const records::TSymbolKey key = record->Key;
    if (form_.FSync->SyncDepth == 0 && form_.FSync->SyncOut) {
        form_.FSync->SyncOut->ClearData();
        form_.FSync->SyncOut->AddData(0, sizeof key, &key);
        form_.FSync->SyncOut->Broadcast();
    }
    if (key.exc == 1) {
        form_.NotifyOwnerCaption(0);
        form_.PanelStock->SetFocus();
        form_.FStockTab->FocusQuantitySelected();
    } else if (key.exc == 2 || key.exc == 12) {
        form_.NotifyOwnerCaption(key.sexc == 3 ? 3 : 2);
    } else {
        form_.NotifyOwnerCaption(4);
    }
}

// A symbol picked for the condition bar goes into the bar's symbol box as the order link's
// contract; the product panels, the linked windows and the price check are not involved.
bool TOrderSymbolResolver::TakeConditionSymbol(void* data)
{
    if (!pickForConditionBar_)
        return false;
    pickForConditionBar_ = false;
    auto* record = static_cast<records::TQuoteSymbolRecord*>(data);
    if (!record)
        return true;
    records::TSymbolKey key = record->Key;
    records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    if (!symbol && key.exc == 12) {
        key.exc = 2;
        symbol = brokerlink::FindOrderSymbol(&key);
    }
    if (!symbol) {
        form_.ShowOrderBox(form_.LanguageText(30182), form_.LanguageText(30183), MB_OK | MB_ICONWARNING, false);
        return true;
    }
    form_.FillPanelFromOrderSymbol(symbol, 1);
    return true;
}
