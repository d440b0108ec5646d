// The window-sync records the order form sends its linked windows: the symbol record, the account
// record and the account reset.
#include "modules/tradepad/orderformsync.h"

#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/ordersync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderexch.h"
#include "platform/core/messages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformaccounts.h"

#include <cstring>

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

void TOrderFormSync::SymbolChanged()
{
    form_.UpdateCurrentExchange();
    if (SyncDepth > 0)
        return;
    BroadcastSymbolSync();
}

// Embedded, the record goes to the container through BookKeep's item and a synchronous message
// (the record lives on this stack only for the call); free-standing, through the sync controller.
void TOrderFormSync::SendSyncRecord(std::int32_t id, tagSyncOrderData& data)
{
    if (form_.ChildStatus == 4) {
        form_.EnsureBookKeep();
        ordersync::SendToContainer(&form_, id, data);
        return;
    }
    if (!SyncIn)
        return;
    SyncIn->AddData(id, sizeof data, &data);
    SyncIn->Broadcast();
}

void TOrderFormSync::PostAccountNotice()
{
    form_.EnsureBookKeep();
    ordersync::PostAccountNotice(form_.ComboBox1->Tag());
}

void TOrderFormSync::BroadcastSymbolSync()
{
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    if (form_.ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    data.OrderKind = 3;
    data.Exchange = form_.CurrentExchange;
    data.OrderSymbol =
        form_.CurrentOrdSym ? static_cast<records::SymbolRecord*>(form_.CurrentOrdSym->Record()) : nullptr;
    const int tab = form_.ActivePageNumber();
    if (tab == 0 || tab == 6)
        data.MarketLetter = form_.CurrentExchange ? TOrderExch(form_.CurrentExchange).GetExchangeCode() : 'C';
    else
        data.MarketLetter = DerivativeLetter(tab);
    SendSyncRecord(VNTR_SYNCSYMBOLRECORD, data);
    PostAccountNotice();
}

void TOrderFormSync::BroadcastOrderData(bool flag)
{
    if (form_.FAccounts->AccountsReloading)
        return;
    const std::intptr_t account = form_.ComboBox1->Tag();
    if (account == 0)
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    data.OrderKind = flag ? 7 : 4;
    data.Group = form_.ComboBox2->Tag();
    data.AccountSlot = account;
    const int tab = form_.ActivePageNumber();
    data.TabIndex = tab;
    data.Exchange = form_.CurrentExchange;
    data.OrderSymbol =
        form_.CurrentOrdSym ? static_cast<records::SymbolRecord*>(form_.CurrentOrdSym->Record()) : nullptr;
    if (form_.ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    if (tab == 0 || tab == 6) {
        const auto* row = static_cast<const TCodeRow*>(form_.ComboBox002->SelectedObject());
        data.MarketLetter = row ? row->Code[0] : 0;
    } else {
        data.MarketLetter = DerivativeLetter(tab);
    }
    if (form_.ChildStatus == 4)
        data.SingleAccount = form_.FAccounts->SingleAcctApplying ? 1 : 0;
    SendSyncRecord(VNTR_SYNCACCOUNTRECORD, data);
    PostAccountNotice();
}

void TOrderFormSync::BroadcastOrderState()
{
    if (form_.FAccounts->AccountsReloading)
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    if (form_.ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    data.OrderKind = 5;
    SendSyncRecord(VNTR_SYNCACCOUNTRECORD, data);
}
