// Link items between the order form and its linked windows: the symbol record, the account record
// and the account reset.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/ordersync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderexch.h"
#include "platform/core/messages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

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

void TTAccountForm::SymbolChanged()
{
    UpdateCurrentExchange();
    if (SyncDepth > 0)
        return;
    BroadcastSymbolSync();
}

// Embedded, the record goes to the container through BookKeep's item and a synchronous message
// (the record lives on this stack only for the call); free-standing, through the sync controller.
void TTAccountForm::SendSyncRecord(std::int32_t id, tagSyncOrderData& data)
{
    if (ChildStatus == 4) {
        EnsureBookKeep();
        ordersync::SendToContainer(this, id, data);
        return;
    }
    if (!SyncIn)
        return;
    SyncIn->AddData(id, sizeof data, &data);
    SyncIn->Broadcast();
}

void TTAccountForm::PostAccountNotice()
{
    EnsureBookKeep();
    ordersync::PostAccountNotice(ComboBox1->Tag());
}

void TTAccountForm::BroadcastSymbolSync()
{
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    if (ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    data.OrderKind = 3;
    data.Exchange = CurrentExchange;
    data.OrderSymbol = CurrentOrdSym ? static_cast<records::SymbolRecord*>(CurrentOrdSym->Record()) : nullptr;
    const int tab = ActivePageNumber();
    if (tab == 0 || tab == 6)
        data.MarketLetter = CurrentExchange ? TOrderExch(CurrentExchange).GetExchangeCode() : 'C';
    else
        data.MarketLetter = DerivativeLetter(tab);
    SendSyncRecord(VNTR_SYNCSYMBOLRECORD, data);
    PostAccountNotice();
}

void TTAccountForm::BroadcastOrderData(bool flag)
{
    if (AccountsReloading)
        return;
    const std::intptr_t account = ComboBox1->Tag();
    if (account == 0)
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    data.OrderKind = flag ? 7 : 4;
    data.Group = ComboBox2->Tag();
    data.AccountSlot = account;
    const int tab = ActivePageNumber();
    data.TabIndex = tab;
    data.Exchange = CurrentExchange;
    data.OrderSymbol = CurrentOrdSym ? static_cast<records::SymbolRecord*>(CurrentOrdSym->Record()) : nullptr;
    if (ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    if (tab == 0 || tab == 6) {
        const auto* row = static_cast<const TCodeRow*>(ComboBox002->SelectedObject());
        data.MarketLetter = row ? row->Code[0] : 0;
    } else {
        data.MarketLetter = DerivativeLetter(tab);
    }
    if (ChildStatus == 4)
        data.SingleAccount = SingleAcctApplying ? 1 : 0;
    SendSyncRecord(VNTR_SYNCACCOUNTRECORD, data);
    PostAccountNotice();
}

void TTAccountForm::BroadcastOrderState()
{
    if (AccountsReloading)
        return;
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    if (ChildStatus != 4 && SyncIn)
        SyncIn->ClearData();
    data.OrderKind = 5;
    SendSyncRecord(VNTR_SYNCACCOUNTRECORD, data);
}
