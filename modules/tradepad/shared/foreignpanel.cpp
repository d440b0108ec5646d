#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace orderpanels {

namespace {

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

TForeignFuturesPanel::TForeignFuturesPanel(const TForeignFuturesControls& controls, TForeignFuturesPanelStyle style)
    : controls_(controls), style_(style)
{
}

TForeignFuturesDraft TForeignFuturesPanel::Draft() const
{
    TForeignFuturesDraft draft;
    draft.Method = SelectedListCode(controls_.Method, style_.CodesFromText);
    draft.OrderType = SelectedListCode(controls_.OrderType, style_.CodesFromText);
    if (draft.OrderType.empty() && style_.CodesFromText && controls_.OrderType)
        draft.OrderType = controls_.OrderType->Text();
    draft.StopType = SelectedListCode(controls_.StopType, style_.CodesFromText);
    if (controls_.Contract)
        draft.Contract = reinterpret_cast<records::SymbolRecord*>(controls_.Contract->Tag());
    return draft;
}

bool TForeignFuturesPanel::OrderPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange,
                                      TOrderPrice& price) const
{
    return ForeignPrice(draft.Contract, exchange, controls_.Price, controls_.PriceNumerator, price);
}

bool TForeignFuturesPanel::StopPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange,
                                     TOrderPrice& price) const
{
    return ForeignPrice(draft.Contract, exchange, controls_.StopPrice, controls_.StopNumerator, price);
}

bool TForeignFuturesPanel::Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs,
                                 records::TOrderInfoRecord& r) const
{
    std::string side;
    std::string quantity;
    if (!PutDerivativeHead(window, inputs, false, r, side, quantity) ||
        !Put(window, r.QuantityCopy, quantity, kFieldQuantity))
        return false;
    const TForeignFuturesDraft entries = Draft();
    if (!Put(window, r.TradeType, entries.Method, kFieldTradeType) ||
        !Put(window, r.TimeInForce, entries.OrderType, kFieldTimeInForce))
        return false;
    Put(window, r.ProductClass, "S", kFieldMarket);

    auto* symbol = entries.Contract;
    records::ExchangeInfoRecord* exchange =
        bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx('S', symbol) : nullptr;
    TOrderPrice price;
    if (!OrderPrice(entries, exchange, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        !Put(window, r.PriceType, price.PriceType, kFieldPriceType))
        return false;
    r.OrderSymbol = symbol;

    if (entries.CarriesStopPrice()) {
        const bool stopLimit = entries.StopLimit();
        if (stopLimit && (!controls_.StopType || controls_.StopType->ItemIndex() < 0))
            return false;
        TOrderPrice stop;
        if (!StopPrice(entries, exchange, stop) || !Put(window, r.StopPrice, TrimBlanks(stop.Code), kFieldStopPrice))
            return false;
        if (stopLimit && style_.StopLimitPriceType &&
            !Put(window, r.PriceType, TrimBlanks(stop.PriceType), kFieldPriceType))
            return false;
        if (stopLimit && !Put(window, r.StopType, entries.StopType, kFieldStopType))
            return false;
    }
    return Put(window, r.Attribute, entries.Attribute(), kFieldAttribute);
}

TForeignFuturesPanelStyle AlertFormForeignFuturesStyle()
{
    TForeignFuturesPanelStyle style;
    style.CodesFromText = false;
    style.StopLimitPriceType = false;
    return style;
}

} // namespace orderpanels
