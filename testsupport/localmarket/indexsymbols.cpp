#include "testsupport/localmarket/indexsymbols.h"

#include "testsupport/quoteserver.h"

#include <algorithm>

namespace localmarket {

namespace {

bool Listed(const Instrument& in)
{
    return in.kind == 'S' && in.exchange == 1 && in.subExchange == 0 && in.underlying.empty();
}

} // namespace

bool HasListedStocks(const Market& market)
{
    for (std::size_t i = 0; i < market.Count(); ++i)
        if (Listed(market.Get(i)))
            return true;
    return false;
}

std::optional<std::string> NearFuturesCode(const Market& market)
{
    // The data file's futures come in product order, the near month first.
    for (std::size_t i = 0; i < market.Count(); ++i) {
        const Instrument in = market.Get(i);
        if (in.kind == 'F')
            return in.code;
    }
    return std::nullopt;
}

std::string WeightedIndexQuote(const Market& market)
{
    std::int64_t last = 0;
    std::int64_t reference = 0;
    std::int64_t volume = 0;
    std::int64_t turnover = 0; // price units x lots: thousands of dollars in hundredths
    for (std::size_t i = 0; i < market.Count(); ++i) {
        const Instrument in = market.Get(i);
        if (!Listed(in))
            continue;
        last += in.last;
        reference += in.reference;
        volume += in.volume;
        turnover += in.last * in.volume;
    }
    if (reference <= 0)
        return {};
    const std::int64_t value = kWeightedIndexBase * last / reference;
    using plat::test::QuoteServer;
    auto field = [](int id, std::int64_t v) {
        return QuoteServer::Field(id, static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFFll)));
    };
    const std::string fields = field(15, market.Clock()) + field(4, value) + field(5, kWeightedIndexBase) +
        field(8, volume) + field(54, turnover);
    return QuoteServer::RealTimeFrame(1, kWeightedIndex, 2, fields);
}

} // namespace localmarket
