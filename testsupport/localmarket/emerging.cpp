#include "testsupport/localmarket/emerging.h"

#include "platform/core/textcodec.h"
#include "testsupport/quoteserver.h"

#include <algorithm>
#include <cstdio>

namespace localmarket {

namespace {

using plat::test::QuoteServer;

std::string Big5(const std::string& utf8, std::size_t width)
{
    return plat::Cp950CutToWidth(plat::Utf8ToCp950(utf8), width);
}

std::int64_t BrokerVolume(std::size_t broker, std::uint64_t sequence)
{
    return static_cast<std::int64_t>(1000 * (broker + 1) + (sequence * 7 + broker * 13) % 5 * 1000);
}

} // namespace

bool HasEmerging(const Market& market)
{
    for (std::size_t i = 0; i < market.Count(); ++i)
        if (market.Get(i).subExchange == 4)
            return true;
    return false;
}

std::string Recommendations(const Market& market, const std::string& stamp)
{
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < market.Count(); ++i) {
        const Instrument in = market.Get(i);
        if (in.subExchange != 4)
            continue;
        for (const Broker& b : market.Brokers())
            out += QuoteServer::TextFrame(1, "0", 9, 18,
                                          "cnt=" + std::to_string(++count) + ",exc=1,sexc=4,sno=" + in.code + ",qsid=" +
                                              b.id + ",idna=" + Big5(b.name, 20) + ",trdppl=" + Big5(b.contact, 20) +
                                              ",trdtel=" + b.phone + ",udate=20260101,");
    }
    out += QuoteServer::TextFrame(1, "0", 9, 18, "cnt=-1,xtime=" + stamp + ",");
    return out;
}

std::string BrokerQuotes(const Market& market, const Instrument& in, std::uint64_t sequence)
{
    const std::uint32_t time = market.Clock();
    std::string asks = "bs=ask,tt=" + std::to_string(time) + ",";
    std::string bids = "bs=bid,tt=" + std::to_string(time) + ",";
    std::int64_t ask = in.last;
    std::int64_t bid = in.last;
    for (std::size_t i = 0; i < market.Brokers().size(); ++i) {
        const std::string& id = market.Brokers()[i].id;
        ask = std::min(in.ceiling, ask + TickAbove(*in.ticks, ask));
        bid = std::max(in.floor, bid - TickBelow(*in.ticks, bid));
        asks += "prc=" + PriceText(ask, in.decimals) + ",vol=" + std::to_string(BrokerVolume(i, sequence)) +
            ",sid=" + id + ",";
        bids += "prc=" + PriceText(bid, in.decimals) + ",vol=" + std::to_string(BrokerVolume(i, sequence + 3)) +
            ",sid=" + id + ",";
    }
    // One frame a side: a frame's length must fit its one byte.
    return QuoteServer::BrokerQuoteFrame(1, in.code, asks) + QuoteServer::BrokerQuoteFrame(1, in.code, bids);
}

std::string EmergingSummary(const Market& market, std::uint64_t trades)
{
    std::int64_t turnover = 0; // thousands of dollars in hundredths: price units x lots
    std::int64_t volume = 0;
    std::int64_t stocks = 0;
    for (std::size_t i = 0; i < market.Count(); ++i) {
        const Instrument in = market.Get(i);
        if (in.subExchange != 4)
            continue;
        ++stocks;
        turnover += in.last * in.volume;
        volume += in.volume;
    }
    std::int64_t brokerVolume = 0;
    for (std::size_t b = 0; b < market.Brokers().size(); ++b)
        brokerVolume += BrokerVolume(b, trades) / 1000;
    const std::int64_t quotes = stocks * static_cast<std::int64_t>(market.Brokers().size());
    auto field = [](int id, std::int64_t v) {
        return QuoteServer::Field(id, static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFFll)));
    };
    const std::string fields = field(15, market.Clock()) + field(54, turnover) + field(8, volume) +
        field(30, static_cast<std::int64_t>(trades)) + field(55, brokerVolume * stocks) +
        field(56, brokerVolume * stocks + stocks) + field(31, quotes) + field(32, quotes);
    return QuoteServer::RealTimeFrame(1, kEmergingIndex, 2, fields);
}

} // namespace localmarket
