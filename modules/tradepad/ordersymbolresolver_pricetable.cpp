// The reference-price table and the price pick-up list of the order tickets library beside each
// price box ("▼" and the arrow keys): the panel's symbol, exchange record and tick-size entry.
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/coderow.h"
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

records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

// The same key on another exchange, as the order link knows it.
records::SymbolRecord* OnExchange(records::SymbolRecord* symbol, std::uint16_t exchange, std::uint16_t subExchange)
{
    if (!symbol || !brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key = symbol->Key;
    key.exc = exchange;
    key.sexc = subExchange;
    return brokerlink::FindOrderSymbol(&key);
}

} // namespace

bool TOrderSymbolResolver::PanelPriceSource(std::intptr_t kind, orderpanels::TPriceTableSource& source)
{
    char letter = 0;
    char side = 0;
    TEdit* priceEdit = nullptr;
    TEdit* secondEdit = nullptr;
    records::SymbolRecord* symbol = nullptr;
    records::SymbolRecord* secondLeg = nullptr;
    std::uint8_t strategy = 0;
    std::int32_t priceType = 0;
    bool complexOption = false;
    std::string code;
    switch (kind) {
    case 0: {
        side = form_.StockSide() == 0 ? 'B' : form_.StockSide() == 1 ? 'S' : 0;
        const std::string session = orderpanels::SelectedListCode(form_.ComboBox002, false);
        letter = session.empty() ? 0 : session[0];
        // The fixed-price session has no table of prices.
        if (letter != 'C' && letter != 'D' && letter != 'L')
            return false;
        priceEdit = form_.Edit002;
        if (!form_.ResolveStockSymbol(form_.ComboBox004, letter, code))
            return false;
        symbol = TagSymbol(form_.ComboBox004);
        // A code that also trades as an emerging stock is priced on the emerging tab.
        if (OnExchange(symbol, symbol ? symbol->Key.exc : 0, 4))
            return false;
        if (form_.CfgCover && form_.CfgCover->GetEnableStockFunction20200323())
            priceType = 2;
        break;
    }
    case 1:
    case 2:
    case 5: {
        if (kind == 1) {
            letter = 'T';
            priceEdit = form_.FutPriceEdit;
            if (form_.CfgCover && form_.CfgCover->GetFutPanelShowMode() != 0) {
                if (form_.ComboBox102B->ItemIndex() < 0 && form_.ComboBox102B->ItemCount() > 0)
                    form_.ComboBox102B->SetItemIndex(0);
                if (!form_.ComposeFuturesSymbol(1, code))
                    return false;
                symbol = TagSymbol(form_.ComboBox102B);
                strategy = form_.ComboBox105B->ItemIndex() > 0 ? 1 : 0;
            } else {
                if (form_.ComboBox102->ItemIndex() < 0 && form_.ComboBox102->ItemCount() > 0)
                    form_.ComboBox102->SetItemIndex(0);
                if (!ResolveFuturesProduct(form_.ComboBox102, code))
                    return false;
                symbol = TagSymbol(form_.ComboBox102);
                strategy = form_.ComboBox105->ItemIndex() > 0 ? 1 : 0;
            }
        } else {
            letter = 'O';
            if (form_.RadioButtonSimple->Checked()) {
                priceEdit = form_.Edit202;
                if (!ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, false, code, form_.OptionSide(),
                                         form_.ComboBox213))
                    return false;
                symbol = TagSymbol(form_.ComboBox212);
            } else {
                complexOption = true;
                priceEdit = form_.Edit502;
                if (!ComposeOptionLegSymbol(form_.ComboBox500, form_.ComboBox512, false, code, form_.ComboBox514,
                                            form_.ComboBox513))
                    return false;
                symbol = TagSymbol(form_.ComboBox512);
                strategy = 1;
                form_.ComboBox522->SetTag(0);
                std::string strategyCode = orderpanels::SelectedListCode(form_.ComboBox501, false);
                if (strategyCode.empty())
                    strategyCode = orderpanels::SelectedListCode(form_.ComboBox504, false);
                orderpanels::TLegLists legs;
                if (!orderpanels::SecondLegLists(strategyCode.empty() ? ' ' : strategyCode[0],
                                                 {form_.ComboBox512, form_.ComboBox514, form_.ComboBox513},
                                                 {form_.ComboBox522, form_.ComboBox524, form_.ComboBox523}, legs))
                    return false; // a single leg has no table of its own here
                std::string secondCode;
                if (!symbol ||
                    !ComposeOptionLegSymbol(form_.ComboBox500, legs.Month, false, secondCode, legs.CallPut,
                                            legs.Strike))
                    return false;
                records::TSymbolKey key = symbol->Key;
                std::memset(key.sno, 0, sizeof key.sno);
                std::strncpy(key.sno, secondCode.c_str(), sizeof key.sno - 1);
                secondLeg = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
                if (!secondLeg)
                    return false;
            }
        }
        if (form_.CfgCover && form_.CfgCover->GetEnabledMarketToLimit())
            priceType = 1;
        // Without the night session shown, a day contract priced while the night market trades
        // takes the night contract's prices.
        if (symbol && !(form_.CfgCover && form_.CfgCover->GetShowNightTrade()))
            symbol = orderpanels::ContinuousNightTwin(symbol, 7);
        break;
    }
    case 3:
    case 4: {
        letter = 'S';
        auto* chosen = static_cast<records::SymbolRecord*>(form_.ComboBox303->SelectedObject());
        if (!chosen && form_.ComboBox303->ItemIndex() < 0)
            chosen = TagSymbol(form_.ComboBox303);
        if (!chosen)
            return false;
        priceEdit = kind == 3 ? form_.Edit303 : form_.Edit304;
        secondEdit = kind == 3 ? form_.Edit305 : form_.Edit306;
        if (!ResolveFuturesProduct(form_.ComboBox303, code))
            return false;
        symbol = TagSymbol(form_.ComboBox303);
        if (form_.ForeignOrderTypes() && !form_.ForeignOrderTypes()->empty()) {
            const std::string mode =
                Trim(TTrustType(static_cast<records::TTrustTypeData*>(form_.ForeignOrderTypes()->front()))
                         .GetModeText()
                         .bytes);
            priceType = mode == "T0" ? 1 : (mode == "S0" || mode.empty()) ? 2 : 0;
        }
        break;
    }
    case 7: {
        side = form_.EmergingSide() == 1 ? 'S' : 'B';
        letter = 'E';
        priceEdit = form_.edtPrice1;
        if (!form_.ResolveEmergingSymbol(form_.cbbName1, letter, code))
            return false;
        symbol = TagSymbol(form_.cbbName1);
        if (!symbol || (symbol->Key.sexc != 4 && !OnExchange(symbol, symbol->Key.exc, 4)))
            return false;
        break;
    }
    case 8: {
        letter = 'S';
        priceEdit = form_.edt602;
        symbol = static_cast<records::SymbolRecord*>(form_.cbx613->SelectedObject());
        if (form_.cbx603->ItemIndex() >= 0 && form_.ForeignOrderTypes()) {
            const auto index = static_cast<std::size_t>(form_.cbx603->ItemIndex());
            if (index < form_.ForeignOrderTypes()->size()) {
                const std::string mode =
                    Trim(TTrustType(static_cast<records::TTrustTypeData*>((*form_.ForeignOrderTypes())[index]))
                             .GetModeText()
                             .bytes);
                priceType = mode == "T0" ? 1 : mode == "S0" ? 2 : 0;
            }
        }
        break;
    }
    default:
        return false;
    }
    source.Letter = letter;
    source.Side = side;
    source.PriceEdit = priceEdit;
    source.SecondEdit = secondEdit;
    source.Symbol = symbol;
    source.SecondLeg = secondLeg;
    source.Compound = strategy;
    source.MarketMode = priceType;
    source.ComplexOption = complexOption;
    return true;
}

orderpanels::TPriceTableLinks TOrderSymbolResolver::PriceTableLinks(TOrderSymbolResolver& self,
                                                                    const TOrderSymbolResolverLinks& links)
{
    return {
        .PanelSource = [&self](std::intptr_t kind,
                               orderpanels::TPriceTableSource& source) { return self.PanelPriceSource(kind, source); },
        // After-hours odd lots price against the intraday odd-lot session while that one trades.
        .ExchangeFor =
            [&self](char letter, records::SymbolRecord* symbol) {
                TOrderSymbolResolverLinks& f = self.form_;
                records::ExchangeInfoRecord* exchange = f.ExchangeForLetter(letter, symbol);
                if (letter == 'D' && !(f.CfgCover && f.CfgCover->GetStkTradeMode() == 1) &&
                    (!exchange || exchange->SessionState != 1)) {
                    records::ExchangeInfoRecord* intraday = f.ExchangeForLetter('L', symbol);
                    if (intraday && intraday->SessionState == 1)
                        exchange = intraday;
                }
                return exchange;
            },
        .EnsureTicketKit = links.EnsureTicketKit,
        .Owner = [&self]() -> TComponent* { return self.form_.Window; },
        .RequestOwner = [&self] { return self.form_.Window; },
        .ReturnDigital = [&self] { return self.form_.CfgCover && self.form_.CfgCover->GetReturnDigital(); },
        .PriceLevels = [&self] { return StrToIntDef(Trim(self.form_.OrderSetupValue(ItemBestBA, "0")), 0); },
        .ShownStrategy =
            [&self](std::uint8_t& type) {
                TOrderSymbolResolverLinks& f = self.form_;
                if (f.ActivePageNumber() != 3)
                    return false;
                const std::string strategyCode = orderpanels::SelectedListCode(f.ComboBox504, false);
                f.OptionStrategyCode() = strategyCode.empty() ? 0 : static_cast<unsigned char>(strategyCode[0]);
                type = static_cast<std::uint8_t>(f.OptionStrategyCode());
                return true;
            },
        // The typed price, else the last price of the quote (none yet: 0).
        .ReferenceCentre =
            [](TEdit* priceEdit, records::SymbolRecord* symbol) {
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
                records::TQuoteSymbolRecord* quote =
                    found && pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
                if (quote) {
                    TSymbol fields(quote);
                    const double last = fields.GetValue(4);
                    price = last == last ? last : 0; // no last price yet
                }
                return price;
            },
        .Edit305 = links.Edit305};
}
