// The emerging stocks of the local market (exchange 1, sub-exchange 4): their recommending
// brokers (format 9 subtype 18), each broker's bid and ask around the walk's last price (format
// 19 subtype 11) and the emerging market's summary, the index symbol "IXOTC4" (format 1), built
// from the wire's description with the test server's frame builders.
#pragma once

#include "testsupport/localmarket/market.h"

#include <cstdint>
#include <string>

namespace localmarket {

inline constexpr const char* kEmergingIndex = "IXOTC4";

// The brokers' recommendation lines of every emerging stock, then the list's end with the stamp.
std::string Recommendations(const Market& market, const std::string& stamp);
// The brokers' quotes of an emerging stock: broker i asks i + 1 ticks above the last price and
// bids i + 1 ticks below it (within the day's limits), the quantities moving with the sequence.
std::string BrokerQuotes(const Market& market, const Instrument& in, std::uint64_t sequence);
// The summary of the emerging market: turnover (SVAL, thousands with two decimals), volume,
// trades, and the brokers' bid and ask quantities and counts.
std::string EmergingSummary(const Market& market, std::uint64_t trades);
// Whether the market holds any emerging stock.
bool HasEmerging(const Market& market);

} // namespace localmarket
