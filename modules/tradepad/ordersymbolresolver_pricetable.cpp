// The reference-price table and the price pick-up list of the order tickets library beside each
// price box ("▼" and the arrow keys): the panel's symbol, exchange record and tick-size entry.
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "common/records/tradeinforecords.h"
#include "common/quotes/symbol.h"
#include "platform/core/sysutils.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cstring>
#include <string>

namespace {

// The order set-up item that holds how many bid and ask levels the table shows.
constexpr BYTE ItemBestBA = 3;

} // namespace

bool TOrderSymbolResolver::PanelPriceSource(std::intptr_t kind, orderpanels::TPriceTableSource& source)
{
    // Each tab composes its own symbol; the source is written only once one is.
    orderpanels::TPriceTableSource panel;
    switch (kind) {
    case 0:
        if (!form_.FStockTab->PriceTableSource(panel))
            return false;
        if (form_.CfgCover && form_.CfgCover->GetEnableStockFunction20200323())
            panel.MarketMode = 2;
        break;
    case 1:
    case 2:
    case 5:
        if (!(kind == 1 ? form_.FFuturesTab->PriceTableSource(panel) : form_.FOptionTab->PriceTableSource(panel)))
            return false;
        if (form_.CfgCover && form_.CfgCover->GetEnabledMarketToLimit())
            panel.MarketMode = 1;
        // Without the night session shown, a day contract priced while the night market trades
        // takes the night contract's prices.
        if (panel.Symbol && !(form_.CfgCover && form_.CfgCover->GetShowNightTrade()))
            panel.Symbol = orderpanels::ContinuousNightTwin(panel.Symbol, 7);
        break;
    case 3:
    case 4:
        if (!form_.FForeignFuturesTab->PriceTableSource(
                kind, [this](TComboBox* contract, std::string& code) { return ResolveFuturesProduct(contract, code); },
                panel))
            return false;
        break;
    case 7:
        if (!form_.EmergingPriceSource(panel))
            return false;
        break;
    case 8:
        form_.ForeignOptionPriceSource(form_.ForeignOrderTypes(), panel);
        break;
    default:
        return false;
    }
    source = panel;
    return true;
}

orderpanels::TPriceTableLinks TOrderSymbolResolver::PriceTableLinks(TOrderSymbolResolver& self,
                                                                    const TOrderSymbolResolverLinks& links)
{
    orderpanels::TPriceTableLinks table = links.PriceTable;
    table.PanelSource = [&self](std::intptr_t kind, orderpanels::TPriceTableSource& source) {
        return self.PanelPriceSource(kind, source);
    };
    // After-hours odd lots price against the intraday odd-lot session while that one trades.
    table.ExchangeFor = [&self](char letter, records::SymbolRecord* symbol) {
        TOrderSymbolResolverLinks& f = self.form_;
        records::ExchangeInfoRecord* exchange = f.ExchangeForLetter(letter, symbol);
        if (letter == 'D' && !(f.CfgCover && f.CfgCover->GetStkTradeMode() == 1) &&
            (!exchange || exchange->SessionState != 1)) {
            records::ExchangeInfoRecord* intraday = f.ExchangeForLetter('L', symbol);
            if (intraday && intraday->SessionState == 1)
                exchange = intraday;
        }
        return exchange;
    };
    table.EnsureTicketKit = links.EnsureTicketKit;
    table.Owner = [&self]() -> TComponent* { return self.form_.Window; };
    table.RequestOwner = [&self] { return self.form_.Window; };
    table.ReturnDigital = [&self] { return self.form_.CfgCover && self.form_.CfgCover->GetReturnDigital(); };
    table.PriceLevels = [&self] { return StrToIntDef(Trim(self.form_.OrderSetupValue(ItemBestBA, "0")), 0); };
    table.ShownStrategy = [&self](std::uint8_t& type) {
        TOrderSymbolResolverLinks& f = self.form_;
        if (f.ActivePageNumber() != 3)
            return false;
        type = static_cast<std::uint8_t>(f.FOptionTab->TakeShownStrategy());
        return true;
    };
    // The typed price, else the last price of the quote (none yet: 0).
    table.ReferenceCentre = [](TEdit* priceEdit, records::SymbolRecord* symbol) {
        double price = 0;
        if (TryStrToFloat(Trim(priceEdit->Text()), price))
            return price;
        price = 0;
        records::TSymbolKey key = symbol->Key;
        // The quote library keys these exchange-16 codes with a leading "2".
        bool found = true;
        if (key.exc == 16 && key.sno[0] != '2') {
            const std::string prefixed = "2" + records::FieldString(key.sno);
            found = prefixed.size() < sizeof key.sno;
            if (found)
                std::strncpy(key.sno, prefixed.c_str(), sizeof key.sno - 1);
        }
        records::TQuoteSymbolRecord* quote = found && pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        if (quote) {
            TSymbol fields(quote);
            const double last = fields.GetValue(4);
            price = last == last ? last : 0; // no last price yet
        }
        return price;
    };
    return table;
}
