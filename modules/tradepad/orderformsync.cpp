// The window-sync records the order form sends its linked windows: the symbol record, the account
// record and the account reset.
#include "modules/tradepad/orderformsync.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/ordersync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderexch.h"
#include "platform/core/messages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

#include <QtWidgets/QWidget>

#include <cstring>
#include <utility>

namespace {

// The market letter of a tab beside the stock tabs, 0 for the tabs that carry none.
char DerivativeLetter(int tab)
{
    switch (tab) {
    case 2:
        return 'T';
    case 3:
        return 'O';
    case 4:
        return 'S';
    default:
        return 0;
    }
}

} // namespace

TOrderFormSync::TOrderFormSync(TOrderFormSyncLinks links) : links_(std::move(links)) { }

void TOrderFormSync::SymbolChanged()
{
    links_.UpdateCurrentExchange();
    if (SyncDepth > 0)
        return;
    BroadcastSymbolSync();
}

// Embedded, the record goes to the container through BookKeep's item and a synchronous message
// (the record lives on this stack only for the call); free-standing, through the sync controller.
void TOrderFormSync::SendSyncRecord(std::int32_t id, tagSyncOrderData& data)
{
    if (links_.ChildStatus == 4) {
        links_.EnsureBookKeep();
        ordersync::SendToContainer(links_.Window, id, data);
        return;
    }
    if (!SyncIn)
        return;
    SyncIn->AddData(id, sizeof data, &data);
    SyncIn->Broadcast();
}

void TOrderFormSync::PostAccountNotice()
{
    links_.EnsureBookKeep();
    ordersync::PostAccountNotice(links_.AccountCombo->Tag());
}

void TOrderFormSync::BroadcastSymbolSync()
{
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    if (links_.ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    data.OrderKind = 3;
    data.Exchange = links_.CurrentExchange;
    data.OrderSymbol =
        links_.CurrentOrdSym ? static_cast<records::SymbolRecord*>(links_.CurrentOrdSym->Record()) : nullptr;
    const int tab = links_.ActivePage();
    if (tab == 0 || tab == 6)
        data.MarketLetter = links_.CurrentExchange ? TOrderExch(links_.CurrentExchange).GetExchangeCode() : 'C';
    else
        data.MarketLetter = DerivativeLetter(tab);
    SendSyncRecord(VNTR_SYNCSYMBOLRECORD, data);
    PostAccountNotice();
}

void TOrderFormSync::BroadcastOrderData(bool flag)
{
    if (links_.AccountsReloading())
        return;
    const std::intptr_t account = links_.AccountCombo->Tag();
    if (account == 0)
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    data.OrderKind = flag ? 7 : 4;
    data.Group = links_.GroupCombo->Tag();
    data.AccountSlot = account;
    const int tab = links_.ActivePage();
    data.TabIndex = tab;
    data.Exchange = links_.CurrentExchange;
    data.OrderSymbol =
        links_.CurrentOrdSym ? static_cast<records::SymbolRecord*>(links_.CurrentOrdSym->Record()) : nullptr;
    if (links_.ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    if (tab == 0 || tab == 6) {
        const auto* row = static_cast<const TCodeRow*>(links_.StockTradeType->SelectedObject());
        data.MarketLetter = row ? row->Code[0] : 0;
    } else {
        data.MarketLetter = DerivativeLetter(tab);
    }
    if (links_.ChildStatus == 4)
        data.SingleAccount = links_.SingleAccountApplying() ? 1 : 0;
    SendSyncRecord(VNTR_SYNCACCOUNTRECORD, data);
    PostAccountNotice();
}

void TOrderFormSync::BroadcastOrderState()
{
    if (links_.AccountsReloading())
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    if (links_.ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    data.OrderKind = 5;
    SendSyncRecord(VNTR_SYNCACCOUNTRECORD, data);
}
