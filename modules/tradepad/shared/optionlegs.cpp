/*
 * Reads an untyped quote record through a TOptSym to get an option leg's texts, and formats a
 * strategy price with that symbol's decimals and optional shift.
 */
#include "modules/tradepad/shared/optionlegs.h"

#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace optionlegs {

namespace {
constexpr int kSettlementMonthField = 333;
}

LegText ReadLeg(void* record)
{
    LegText leg;
    auto* quote = static_cast<records::TQuoteSymbolRecord*>(record);
    if (!quote)
        return leg;
    TOptSym symbol(quote);
    leg.code = records::FieldText(quote->Key.sno).bytes;
    leg.month = plat::Cp950ToUtf8(symbol.GetText(kSettlementMonthField).bytes);
    if (!symbol.GetStrikeText().empty()) {
        leg.strike = plat::Cp950ToUtf8(symbol.GetStrikeText().bytes);
    } else {
        // Without a strike text the number is printed with no trailing zeros: 18000.0 gives
        // "18000" and 17.5 gives "17.5".
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", symbol.GetStrike());
        leg.strike = text;
    }
    return leg;
}

std::string StrategyPriceText(float price, void* record, bool byFraction)
{
    if (std::isnan(price) || !record)
        return std::string();
    TOptSym symbol(static_cast<records::TQuoteSymbolRecord*>(record));
    // The cast keeps the byte's sign, so 0xFF counts as -1 and divides the price by ten. With
    // shift 2 and 4 decimals, 0.0125 becomes 1.25 and is written with |4 - 2| = 2 places.
    const int shift = byFraction ? static_cast<std::int8_t>(symbol.GetDisplayShift()) : 0;
    const int decimals = symbol.GetDecimalPoint();
    char text[64];
    // The single-precision price is written with the symbol's places, never its binary expansion.
    if (shift != 0)
        std::snprintf(text, sizeof text, "%.*f", std::abs(decimals - shift),
                      static_cast<double>(price) * std::pow(10.0, shift));
    else
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(price));
    return text;
}

} // namespace optionlegs
