// The market's symbols that are no instrument of the walk: the exchange's weighted index
// "999999" (加權指數, exchange 1), built from the listed stocks' prices, and the continuous
// futures code "FITX" (exchange 2), which stands for the first futures product's near month.
#pragma once

#include "testsupport/localmarket/market.h"

#include <optional>
#include <string>

namespace localmarket {

inline constexpr const char* kWeightedIndex = "999999";
inline constexpr const char* kContinuousFutures = "FITX";
// The index's previous close, in hundredths of a point.
inline constexpr std::int64_t kWeightedIndexBase = 2200000;

// The index's quote (format 1): the base moved as the listed stocks' prices moved together from
// their references, with their volume and turnover; nothing when the market lists no stock.
std::string WeightedIndexQuote(const Market& market);
bool HasListedStocks(const Market& market);
// The code of the first futures product's near month; nothing without futures.
std::optional<std::string> NearFuturesCode(const Market& market);

} // namespace localmarket
