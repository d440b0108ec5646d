// The price pick-up beside the alert form's price boxes ("▼" and the arrow keys): the panel's
// order symbol composed and checked, then the order tickets library's price table or its
// reference-price window; and the option legs' symbols.
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/stocktab.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The order set-up category whose key "0" tells the table how many price levels to show.
constexpr BYTE kSetupPriceLevels = 3;

int IntegerOr0(const std::string& text)
{
    const std::string t = triggerpad::TrimBlanks(text);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(value) : 0;
}

double NumberOr0(const std::string& text)
{
    const std::string t = triggerpad::TrimBlanks(text);
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    return !t.empty() && end && *end == '\0' && value == value ? value : 0;
}

TCustomEdit* AsCustomEdit(TEdit* edit)
{
    return reinterpret_cast<TCustomEdit*>(edit);
}

} // namespace

namespace triggerpad {

void TAlertPrices::ShowPriceTable(int kind, bool show, bool referenceOnly)
{
    if (!OrderLinkOnLine())
        return;
    form_.EnsureBookKeep();
    char letter = 0;
    char side = 0;
    TEdit* priceEdit = nullptr;
    TEdit* secondEdit = nullptr;
    records::SymbolRecord* symbol = nullptr;
    records::SymbolRecord* secondLeg = nullptr;
    std::int32_t priceMode = 0;
    bool complexOption = false;
    std::string code;
    switch (kind) {
    case 0: {
        const std::string session = TOrderAlertForm::SelectedRowCode(form_.ComboBox002);
        letter = session.empty() ? 0 : session[0];
        // The fixed-price session has no table of prices.
        if (letter == 'F')
            return;
        priceEdit = form_.Edit002;
        if (!form_.FStockPanel->ResolveStockSymbol(form_.ComboBox004, letter, code))
            return;
        symbol = TagSymbol(form_.ComboBox004);
        side = form_.FStockPanel->Side == 1 ? 'S' : 'B';
        if (letter == 'C' && form_.CfgCover && form_.CfgCover->GetEnableStockFunction20200323())
            priceMode = 2;
        break;
    }
    case 1: {
        letter = 'T';
        priceEdit = form_.FutPriceEdit;
        if (form_.FutLayoutB()) {
            if (form_.ComboBox102B->ItemIndex() < 0 && form_.ComboBox102B->ItemCount() > 0)
                form_.ComboBox102B->SetItemIndex(0);
            if (!form_.FFuturesPanel->ComposeFuturesSymbol(1, code))
                return;
            symbol = TagSymbol(form_.ComboBox102B);
        } else {
            if (!form_.FSymbols->ResolveContractSymbol(form_.ComboBox102, code))
                return;
            symbol = TagSymbol(form_.ComboBox102);
        }
        break;
    }
    case 3:
    case 4: {
        auto* chosen = static_cast<records::SymbolRecord*>(form_.ComboBox303->SelectedObject());
        if (!chosen && form_.ComboBox303->ItemIndex() < 0)
            chosen = TagSymbol(form_.ComboBox303);
        if (!chosen)
            return;
        letter = 'S';
        priceEdit = kind == 3 ? form_.Edit303 : form_.Edit304;
        secondEdit = kind == 3 ? form_.Edit305 : form_.Edit306;
        if (!form_.FSymbols->ResolveContractSymbol(form_.ComboBox303, code))
            return;
        symbol = TagSymbol(form_.ComboBox303);
        priceMode = ForeignPriceMode;
        break;
    }
    case 2:
    case 5: {
        letter = 'O';
        if (form_.RadioButtonSimple->Checked()) {
            priceEdit = form_.Edit202;
            if (!form_.FSymbols->ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, false, code,
                                                     form_.FOptionPanel->Side, form_.ComboBox213))
                return;
            symbol = TagSymbol(form_.ComboBox212);
            break;
        }
        complexOption = true;
        priceEdit = form_.Edit502;
        if (!form_.FSymbols->ComposeOptionLegSymbol(form_.ComboBox500, form_.ComboBox512, false, code,
                                                    form_.ComboBox514, form_.ComboBox513))
            return;
        symbol = TagSymbol(form_.ComboBox512);
        std::string strategy = TOrderAlertForm::SelectedRowCode(form_.ComboBox501);
        if (!form_.ComboBox501->SelectedObject())
            strategy = TOrderAlertForm::SelectedRowCode(form_.ComboBox504);
        form_.ComboBox522->SetTag(0);
        orderpanels::TLegLists legs;
        if (!orderpanels::SecondLegLists(strategy.empty() ? ' ' : strategy[0],
                                         {form_.ComboBox512, form_.ComboBox514, form_.ComboBox513},
                                         {form_.ComboBox522, form_.ComboBox524, form_.ComboBox523}, legs))
            return; // a strategy without a second-leg rule opens nothing
        std::string secondCode;
        if (!symbol ||
            !form_.FSymbols->ComposeOptionLegSymbol(form_.ComboBox500, legs.Month, false, secondCode, legs.CallPut,
                                                    legs.Strike))
            return;
        records::TSymbolKey key = symbol->Key;
        std::memset(key.sno, 0, sizeof key.sno);
        std::strncpy(key.sno, secondCode.c_str(), sizeof key.sno - 1);
        secondLeg = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        break;
    }
    default:
        return;
    }

    if (kind == 1 || kind == 2 || kind == 5) {
        if (symbol)
            symbol = orderpanels::ContinuousNightTwin(symbol, kind == 1 ? 7 : 8);
        if (form_.CfgCover && form_.CfgCover->GetEnabledMarketToLimit())
            priceMode = 1;
    }
    if (!show || !symbol)
        return;

    records::ExchangeInfoRecord* exchange =
        bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx(letter, symbol) : nullptr;
    const TOrdSym order(symbol);
    records::TTickBeatEntry* tick = brokerlink::FindTickBeat
        ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc), order.GetTickTableId(),
                                   static_cast<std::int32_t>(order.GetPriceDate()))
        : nullptr;
    form_.EnsureTicketKit();
    TComponent* owner = form_.Owner() ? form_.Owner() : &form_;
    if (!referenceOnly) {
        records::TPriceTableRequest request{};
        request.OrderSymbol = symbol;
        request.Side = kind == 0 ? side : 0;
        request.PriceEdit = AsCustomEdit(priceEdit);
        request.Exchange = exchange;
        request.TickBeat = tick;
        request.Compound = complexOption ? 1 : 0;
        request.ReturnDigital = form_.CfgCover && form_.CfgCover->GetReturnDigital() ? 1 : 0;
        request.MarketMode = priceMode;
        request.Levels =
            form_.BookKeepLink ? IntegerOr0(form_.BookKeepLink->GetOrderSetupValues(kSetupPriceLevels, "0")) : 0;
        if (secondEdit && order.GetDenominator() != 0) {
            request.NumeratorEdit = AsCustomEdit(secondEdit);
        } else {
            request.SecondSymbol = secondLeg;
            if (complexOption && form_.PageControl1->ActivePageIndex() == 3) {
                StrategyCode =
                    static_cast<std::uint8_t>(reinterpret_cast<std::intptr_t>(form_.ComboBox504->SelectedObject()));
                request.StrategyType = StrategyCode;
            }
        }
        if (ticketkit::CreatePriceTable)
            ticketkit::CreatePriceTable(owner, &request);
        return;
    }
    if (complexOption)
        return;
    const double centre = NumberOr0(priceEdit->Text());
    if (ticketkit::CreatePriceRef)
        ticketkit::CreatePriceRef(owner, AsCustomEdit(priceEdit), AsCustomEdit(form_.Edit305), symbol, centre);
    if (priceEdit->Text().find("--") != std::string::npos)
        priceEdit->SetText(std::string());
}

} // namespace triggerpad
