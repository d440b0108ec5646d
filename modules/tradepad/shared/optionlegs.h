// An option leg's quote record as the order windows' option panels read it (code, settlement
// month and strike texts), and a strategy's price as their price edits take it.
#pragma once

#include <string>

namespace optionlegs {

struct LegText {
    std::string code;
    std::string month; // field 333, UTF-8
    std::string strike; // the strike text, else the strike value, UTF-8
};

// record is a quote symbol record; null gives empty texts.
LegText ReadLeg(void* record);

// The price by the leg's decimal places ("%.*f"); with byFraction and a non-zero fraction byte f
// of the leg's tick entry, the price times 10^f with |decimals - f| places. No price (NaN) or no
// record gives an empty text.
std::string StrategyPriceText(float price, void* record, bool byFraction);

} // namespace optionlegs
