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

// The functions bind to the form's own members through the references in links, not to links
// itself, so they see later values and outlive the argument; the function objects are copied. sync
// is still under construction here, so its SyncIn may be read only once the constructor is done.
ordersync::TWindowSyncLinks WindowSyncLinks(TOrderFormSync& sync, const TOrderFormSyncLinks& links)
{
    return ordersync::TWindowSyncLinks{
        .Window = links.Window,
        .Embedded = [&status = links.ChildStatus] { return status == 4; },
        .Controller = [&sync] { return sync.SyncIn.get(); },
        .EnsureBookKeep = links.EnsureBookKeep,
        .Account = [&combo = links.AccountCombo] { return combo->Tag(); },
        .UpdateCurrentExchange = links.UpdateCurrentExchange,
        .CurrentExchange = [&exchange = links.CurrentExchange] { return exchange; },
        .Symbol =
            [&symbol = links.CurrentOrdSym] {
                return symbol ? static_cast<records::SymbolRecord*>(symbol->Record()) : nullptr;
            },
        // The stock tabs carry the exchange's market, 'C' without one.
        .SymbolMarketLetter =
            [&exchange = links.CurrentExchange, page = links.ActivePage] {
                const int tab = page();
                if (tab == 0 || tab == 6)
                    return exchange ? TOrderExch(exchange).GetExchangeCode() : 'C';
                return DerivativeLetter(tab);
            },
    };
}

} // namespace

// The base is initialised before links_, so links is still whole when WindowSyncLinks reads it;
// the move comes after.
TOrderFormSync::TOrderFormSync(TOrderFormSyncLinks links)
    : ordersync::TWindowSync(WindowSyncLinks(*this, links), {}), links_(std::move(links))
{
}

void TOrderFormSync::BroadcastOrderData(bool flag)
{
    if (links_.AccountsReloading())
        return;
    // A Tag of 0 means no account is chosen: neither the record nor the notice at the end goes
    // out.
    const std::intptr_t account = links_.AccountCombo->Tag();
    if (account == 0)
        return;
    tagSyncOrderData data;
    // Cleared whole, so a field not set below goes out as zero, such as SingleAccount outside a
    // container.
    std::memset(&data, 0, sizeof data);
    data.OrderKind = flag ? 7 : 4;
    data.Group = links_.GroupCombo->Tag();
    data.AccountSlot = account;
    const int tab = links_.ActivePage();
    data.TabIndex = tab;
    data.Exchange = links_.CurrentExchange;
    data.OrderSymbol =
        links_.CurrentOrdSym ? static_cast<records::SymbolRecord*>(links_.CurrentOrdSym->Record()) : nullptr;
    if (tab == 0 || tab == 6) {
        // Here the letter is the first character of the selected row's code, 0 without a row; the
        // symbol record takes the exchange's code instead.
        const auto* row = static_cast<const TCodeRow*>(links_.StockTradeType->SelectedObject());
        data.MarketLetter = row ? row->Code[0] : 0;
    } else {
        data.MarketLetter = DerivativeLetter(tab);
    }
    if (links_.ChildStatus == 4)
        data.SingleAccount = links_.SingleAccountApplying() ? 1 : 0;
    SendRecord(VNTR_SYNCACCOUNTRECORD, data);
    PostAccountNotice();
}

void TOrderFormSync::BroadcastOrderState()
{
    if (links_.AccountsReloading())
        return;
    // Only the kind is filled in. No account is looked up, so the reset goes out with none chosen
    // too, and no account notice follows.
    tagSyncOrderData data;
    std::memset(&data, 0, sizeof data);
    data.OrderKind = 5;
    SendRecord(VNTR_SYNCACCOUNTRECORD, data);
}
