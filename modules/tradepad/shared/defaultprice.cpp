/*
 * Turns the order set-up's default-price choice for a side into price text, with empty text
 * meaning no default. The chosen source is read from the live quote, or for the last price from
 * the order symbol when there is no quote, and is then formatted with the decimals of wherever it
 * came from.
 */
#include "modules/tradepad/shared/defaultprice.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace orderpanels {

namespace {

// Default-price sources of the order set-up (category 2).
constexpr int kLastPrice = 14;
constexpr int kBidPrice = 18;
constexpr int kAskPrice = 19;

// Fixed decimals with trailing zeros kept: 12.5 with 2 decimals gives "12.50".
std::string FormatPrice(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

TDefaultOrderPrice::TDefaultOrderPrice(TBookKeep bookKeep, TQuoteLookup findQuote, TDefaultPriceStyle style)
    : bookKeep_(std::move(bookKeep)), findQuote_(std::move(findQuote)), style_(style)
{
}

std::string TDefaultOrderPrice::GetDefaultOrderPrice(records::SymbolRecord* symbol, char side)
{
    if (!symbol)
        return std::string();
    TBookKeepInterface* bookKeep = bookKeep_();
    const std::string setting = bookKeep ? bookKeep->GetOrderSetupValues(2, std::string(1, side).c_str()) : "";
    // A setting that is not a number becomes 0, which matches no source, so the value stays NaN
    // and no price results.
    const int kind = StrToIntDef(Trim(setting), 0);
    records::TQuoteSymbolRecord* quote = nullptr;
    // The lookup may succeed and still leave quote null, hence the quote tests below.
    if (!findQuote_(*symbol, quote))
        return std::string();
    const TOrdSym orderSymbol(symbol);
    TSymbol quoteSymbol(quote);
    // A bid or ask without a quote has no value: a pressed side never carries a price of 0.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (kind == kLastPrice)
        value = quote ? quoteSymbol.GetValue(fields::LAST) : orderSymbol.GetLastPrice();
    else if (kind == kBidPrice && quote)
        value = quoteSymbol.GetValue(fields::BID);
    else if (kind == kAskPrice && quote)
        value = quoteSymbol.GetValue(fields::ASK);
    // NaN needs its own test: without PositiveOnly it would otherwise be printed as text.
    if (std::isnan(value) || (style_.PositiveOnly && !(value > 0)))
        return std::string();
    if (quote)
        return FormatPrice(value, quoteSymbol.GetDecimalPoint());
    // Only a last price without a quote gets here, so its decimals come from the symbol's tick
    // table.
    records::TTickBeatEntry* entry = brokerlink::FindTickBeat
        ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc), orderSymbol.GetTickTableId(),
                                   static_cast<std::int32_t>(orderSymbol.GetPriceDate()))
        : nullptr;
    if (!entry)
        return std::string();
    return FormatPrice(value, TTickBeat(entry).GetDecimalPoint());
}

} // namespace orderpanels
