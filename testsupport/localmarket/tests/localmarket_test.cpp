// The local market: its walk stays on the exchange's ticks inside the day's limits and is the
// same for the same seed; its order desk answers orders, changes and deletes over the order
// wire; its log-ins and subscriptions over the quote wire; a port in use is named.
#include "testsupport/localmarket/approot.h"
#include "testsupport/localmarket/indexsymbols.h"
#include "testsupport/localmarket/quotefeed.h"
#include "testsupport/localmarket/quotereference.h"
#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarket/marketmessages.h"
#include "testsupport/localmarket/orderdesk.h"
#include "testsupport/localmarket/orderreference.h"
#include "testsupport/orderserver.h"

#include "common/codecs/encodetext.h"
#include "platform/core/textcodec.h"
#include "platform/core/meminifile.h"
#include "platform/net/socket.h"
#include "testsupport/connectionhub.h"
#include "testsupport/ownfolders.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <stdlib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <csignal>
#include <unistd.h>

namespace localmarket_test {

using namespace ::localmarket;
using plat::test::PumpUntil;
namespace {

constexpr std::uint32_t kTradeDate = 20261217; // the day after December's contracts expired

MarketData TestData()
{
    std::string error;
    std::optional<MarketData> data = LoadMarketData(LOCALMARKET_DATA, kTradeDate, error);
    EXPECT_TRUE(data) << error;
    return data ? *data : MarketData{};
}

// One quote frame read back: exchange, code, format and the packed fields by id (the last
// value of an id wins).
struct QuoteFrame {
    int exchange = 0;
    std::string code;
    int format = 0;
    int decimals = 0;
    std::map<int, std::uint32_t> fields;
};

// Cuts a stream of server frames (FF, length of the whole frame, exchange, code, format,
// payload, FE) into frames; false on a malformed one.
bool ReadFrames(const std::string& bytes, std::vector<QuoteFrame>& out, std::size_t* consumed = nullptr)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 2)
            break;
        const std::size_t length = static_cast<unsigned char>(bytes[at + 1]);
        if (bytes.size() - at < length)
            break;
        if (static_cast<unsigned char>(bytes[at]) != 0xFF || length < 5 ||
            static_cast<unsigned char>(bytes[at + length - 1]) != 0xFE)
            return false;
        QuoteFrame f;
        f.exchange = static_cast<unsigned char>(bytes[at + 2]);
        std::size_t p = at + 3;
        while (p < at + length - 1 && bytes[p] >= 0x20 && bytes[p] <= 0x7E)
            f.code += bytes[p++];
        f.format = static_cast<unsigned char>(bytes[p++]);
        if (f.format == 1 || f.format == 5) {
            f.decimals = static_cast<unsigned char>(bytes[p++]);
            while (p < at + length - 1) {
                const int tag = static_cast<unsigned char>(bytes[p]);
                const int n = (tag & 3) + 1;
                if (p + 1 + n > at + length - 1)
                    return false;
                std::uint32_t v = 0;
                for (int i = 0; i < n; ++i)
                    v = v << 8 | static_cast<unsigned char>(bytes[p + 1 + i]);
                f.fields[tag >> 2] = v;
                p += 1 + n;
            }
        }
        out.push_back(std::move(f));
        at += length;
    }
    if (consumed)
        *consumed = at;
    return true;
}

TEST(LocalMarketTicks, BandsLimitsAndRounding)
{
    struct Case {
        std::int64_t price, up, down;
    };
    // Stock prices in hundredths, across the band edges.
    for (const Case& c : {Case{999, 1, 1}, Case{1000, 5, 1}, Case{4995, 5, 5}, Case{5000, 10, 5}, Case{9990, 10, 10},
                          Case{10000, 50, 10}, Case{50000, 100, 50}, Case{100000, 500, 100}, Case{250000, 500, 500}}) {
        EXPECT_EQ(TickAbove(StockTicks(), c.price), c.up) << c.price;
        EXPECT_EQ(TickBelow(StockTicks(), c.price), c.down) << c.price;
    }
    EXPECT_EQ(RoundDownToTick(StockTicks(), 10846), 10800);
    EXPECT_EQ(RoundUpToTick(StockTicks(), 9990), 9990);
    EXPECT_EQ(RoundUpToTick(StockTicks(), 9998), 10000);
    EXPECT_EQ(RoundUpToTick(StockTicks(), 10001), 10050);
    EXPECT_EQ(RoundUpToTick(StockTicks(), 99951), 100000);
    EXPECT_FALSE(OnTick(StockTicks(), 10001));

    const MarketData data = TestData();
    auto find = [&](const std::string& code) {
        for (const Instrument& in : data.instruments)
            if (in.code == code)
                return in;
        ADD_FAILURE() << code << " is missing";
        return Instrument{};
    };
    struct Limits {
        const char* code;
        std::int64_t reference, ceiling, floor;
    };
    for (const Limits& l : {Limits{"2888", 986, 1080, 888}, Limits{"2330", 106000, 116500, 95400},
                            Limits{"2317", 20850, 22900, 18800}, Limits{"3008", 234500, 257500, 211500},
                            Limits{"TXFA7", 22800, 25080, 20520}, Limits{"MXFB7", 22800, 25080, 20520}}) {
        const Instrument in = find(l.code);
        EXPECT_EQ(in.reference, l.reference) << l.code;
        EXPECT_EQ(in.ceiling, l.ceiling) << l.code;
        EXPECT_EQ(in.floor, l.floor) << l.code;
    }
    // December's contracts expired on the 16th: January is the near month, calls A and puts M.
    EXPECT_EQ(find("TXO22800A7").kind, 'O');
    EXPECT_EQ(find("TXO22300M7").kind, 'O');
    // The month after for the time spreads, with more time value at the money.
    EXPECT_EQ(find("TXO22800B7").kind, 'O');
    EXPECT_GT(find("TXO22800B7").reference, find("TXO22800A7").reference);
    std::string error;
    const std::optional<MarketData> before = LoadMarketData(LOCALMARKET_DATA, 20261216, error);
    ASSERT_TRUE(before);
    EXPECT_TRUE(std::any_of(before->instruments.begin(), before->instruments.end(),
                            [](const Instrument& in) { return in.code == "TXFL6"; }));
}

TEST(LocalMarketData, BadFilesAreNamed)
{
    std::string error;
    EXPECT_FALSE(ParseMarketData("[Market]\nUser=a\n", kTradeDate, error));
    EXPECT_NE(error.find("Password"), std::string::npos);
    const std::string market = "[Market]\nUser=a\nPassword=b\nBranch=c\nStockAccount=d\nFuturesAccount=e\n";
    EXPECT_FALSE(ParseMarketData(market + "[Stocks]\n2330=X,abc\n", kTradeDate, error));
    EXPECT_NE(error.find("line 8"), std::string::npos) << error;
    // A principal needs its type letter, holder and password.
    EXPECT_FALSE(ParseMarketData(market + "[Principals]\n0054321=T,Lin\n", kTradeDate, error));
    EXPECT_NE(error.find("line 8: a principal"), std::string::npos) << error;
    // A warrant is written on a listed stock and has every term.
    EXPECT_FALSE(ParseMarketData(market + "[Stocks]\n2330=X,100\n[Warrants]\n030101=W,2317,I,C,100,100,5,1\n",
                                 kTradeDate, error));
    EXPECT_NE(error.find("line 10: the warrant's underlying \"2317\""), std::string::npos) << error;
    EXPECT_FALSE(ParseMarketData(market + "[Stocks]\n2330=X,100\n[Warrants]\n030101=W,2330,I,C\n", kTradeDate, error));
    EXPECT_NE(error.find("line 10: a warrant needs"), std::string::npos) << error;
    EXPECT_FALSE(LoadMarketData("/nonexistent/market.ini", kTradeDate, error));
    EXPECT_NE(error.find("/nonexistent/market.ini"), std::string::npos);
}

TEST(LocalMarketWalk, StaysOnTicksInsideLimitsOverALongRun)
{
    MarketData data = TestData();
    std::map<std::string, Instrument> byCode;
    for (const Instrument& in : data.instruments)
        byCode[in.code] = in;
    Market market(std::move(data), 42, 1000, 90000);
    std::map<std::string, int> moves;
    std::uint32_t lastTime = 0;
    for (std::uint64_t n = 0; n < 200000; ++n) {
        Trade trade;
        std::vector<QuoteFrame> frames;
        ASSERT_TRUE(ReadFrames(market.Next(n, &trade), frames)) << n;
        ASSERT_EQ(frames.size(), 2u);
        const Instrument& in = byCode.at(frames[0].code);
        auto check = [&](std::int64_t price, const char* what) {
            ASSERT_TRUE(OnTick(*in.ticks, price)) << in.code << " " << what << " " << price << " at update " << n;
            ASSERT_GE(price, in.floor) << in.code << " " << what;
            ASSERT_LE(price, in.ceiling) << in.code << " " << what;
        };
        const QuoteFrame& q = frames[0];
        ASSERT_EQ(q.format, 1);
        ASSERT_EQ(q.decimals, in.decimals);
        for (int id : {1, 2, 3, 4, 6, 7})
            if (q.fields.count(id))
                check(q.fields.at(id), "quote field");
        ASSERT_EQ(q.fields.at(4), static_cast<std::uint32_t>(trade.price));
        ASSERT_GE(q.fields.at(15), lastTime);
        lastTime = q.fields.at(15);
        const QuoteFrame& book = frames[1];
        ASSERT_EQ(book.format, 5);
        ASSERT_EQ(book.code, in.code);
        for (const auto& [id, value] : book.fields)
            if ((id >= 1 && id <= 5) || (id >= 11 && id <= 15))
                check(value, "book level");
        ASSERT_TRUE(book.fields.count(1)) << "the best bid is always there";
        if (q.fields.at(4) != static_cast<std::uint32_t>(in.reference))
            ++moves[in.code];
    }
    // Every instrument was moved by the walk, and the clock ran at the rate: 200 seconds.
    EXPECT_EQ(moves.size(), byCode.size());
    EXPECT_EQ(lastTime, 90319u);
}

TEST(LocalMarketData, ExtraStocksFillOneCategoryBoard)
{
    std::string error;
    const std::string text = WithExtraStocks(ReadWholeFile(LOCALMARKET_DATA), 4500);
    const std::optional<MarketData> data = ParseMarketData(text, kTradeDate, error);
    ASSERT_TRUE(data) << error;
    const MarketData base = TestData();
    ASSERT_EQ(data->instruments.size(), base.instruments.size() + 4500);
    std::set<std::string> codes;
    for (const Instrument& in : data->instruments) {
        EXPECT_TRUE(codes.insert(in.code).second) << "a code twice: " << in.code;
        if (in.code.rfind("8", 0) == 0 && in.code.size() == 5) {
            EXPECT_TRUE(OnTick(*in.ticks, in.reference)) << in.code;
            EXPECT_GT(in.ceiling, in.reference) << in.code;
        }
    }
    std::map<int, std::size_t> sizes;
    for (const Category& c : ParseCategories(text))
        if (c.number >= 90)
            sizes[c.number] = c.codes.size();
    EXPECT_EQ((std::map<int, std::size_t>{{90, 4500}}), sizes);
    EXPECT_EQ(WithExtraStocks("x", 0), "x");
}

// The futures boards carry the set the symbol selector filters on beside the quote board's; the
// option chain has a board of its own, listed after them, with the chain's codes.
TEST(LocalMarketBoards, FuturesAndOptionBoardsForTheSymbolSelector)
{
    const MarketData data = TestData();
    Market market(data, 3, 1000, 90000);
    const std::string text = ReadWholeFile(LOCALMARKET_DATA);
    const QuoteReference reference(market, ParseCategories(text), kTradeDate, text);
    const std::string index = reference.BoardIndex(2);
    const std::size_t futures = index.find("grptp=2,sgrp=1,grpid=1,qtetp=1,seq=2,sset=TAIFEX_FUT|TWFX_FUT|,");
    const std::size_t options = index.find("grptp=2,sgrp=2,grpid=1,");
    ASSERT_NE(futures, std::string::npos) << index;
    ASSERT_NE(options, std::string::npos) << index;
    EXPECT_LT(futures, options);
    EXPECT_NE(index.find("sgrp=2,grpid=-1,qtetp=1,", futures), std::string::npos);
    EXPECT_NE(index.find("sset=TWFX_OPT|,", options), std::string::npos);
    EXPECT_NE(index.find("sgrp=1,grpid=-1,qtetp=1,seq=1,sset=TAIFEX_FUT|TWFX_FUT|,"), std::string::npos);

    const std::string chain = reference.BoardContents(2, "grptp=2,sgrp=2,grpid=1,");
    const std::string futs = reference.BoardContents(2, "grptp=2,sgrp=1,grpid=1,");
    std::size_t calls = 0;
    // The options under their sub-exchange 3, the futures under none.
    for (std::size_t at = chain.find("2:3:TXO"); at != std::string::npos; at = chain.find("2:3:TXO", at + 1))
        ++calls;
    EXPECT_EQ(calls, 44u); // five strikes each side and the middle one, calls and puts, two months
    EXPECT_EQ(chain.find("2:65535:"), std::string::npos);
    EXPECT_EQ(chain.find("2:3:TXF"), std::string::npos);
    EXPECT_NE(futs.find("2:65535:TXF"), std::string::npos);
    EXPECT_EQ(futs.find("TXO"), std::string::npos);
    // The exchange's list names each symbol's sub-exchange (options 3, index futures 2), and
    // each product's relation stands under its contracts' sub-exchange.
    const std::string info = reference.SymbolInfo(2);
    EXPECT_NE(info.find(",exc=2,sno=TXO22800A7,sexc=3,flag=1,"), std::string::npos) << info;
    EXPECT_NE(info.find(",exc=2,sno=TXFA7,sexc=2,flag=1,"), std::string::npos) << info;
    const std::string relations = reference.Relations();
    EXPECT_NE(relations.find("2,3,TXO,"), std::string::npos) << relations;
    EXPECT_NE(relations.find("2,2,TXF,"), std::string::npos) << relations;

    // The quote board's futures board: every future under "JN640_TWFX|", products in order and
    // each one's months nearest first.
    EXPECT_NE(index.find("grptp=2,sgrp=3,grpid=1,qtetp=1,"), std::string::npos) << index;
    EXPECT_NE(index.find("sset=JN640_TWFX|,"), std::string::npos) << index;
    const std::string all = reference.BoardContents(2, "grptp=2,sgrp=3,grpid=1,");
    const std::size_t txfNear = all.find("2:65535:TXFA7"), txfNext = all.find("2:65535:TXFB7");
    const std::size_t mxfNear = all.find("2:65535:MXFA7"), mxfNext = all.find("2:65535:MXFB7");
    ASSERT_TRUE(txfNear != std::string::npos && txfNext != std::string::npos && mxfNear != std::string::npos &&
                mxfNext != std::string::npos)
        << all;
    EXPECT_LT(txfNear, txfNext);
    EXPECT_LT(txfNext, mxfNear);
    EXPECT_LT(mxfNear, mxfNext);
    EXPECT_EQ(all.find("TXO"), std::string::npos);
}

// The warrants: a board for each underlying naming it, one for each issuer, their terms in
// 9/17 and the option class in their symbol information.
TEST(LocalMarketBoards, WarrantsByUnderlyingAndByIssuerWithTheirTerms)
{
    const MarketData data = TestData();
    Market market(data, 3, 1000, 90000);
    const std::string text = ReadWholeFile(LOCALMARKET_DATA);
    const QuoteReference reference(market, ParseCategories(text), kTradeDate, text);
    const std::string index = reference.BoardIndex(1);
    EXPECT_NE(index.find("grptp=1,sgrp=8,grpid=1,qtetp=1,"), std::string::npos) << index;
    EXPECT_NE(index.find("sset=TWSOPT_BYSTK|,cn=" + plat::Utf8ToCp950("台積電") + ",udlystk=:2330:,"),
              std::string::npos);
    EXPECT_NE(index.find("sset=TWSOPT_BYSTK|,cn=" + plat::Utf8ToCp950("聯發科") + ",udlystk=:2454:,"),
              std::string::npos);
    EXPECT_NE(index.find("grptp=1,sgrp=9,grpid=1,qtetp=1,"), std::string::npos);
    EXPECT_NE(index.find("sset=TWSOPT_BYAPLY|,cn=" + plat::Utf8ToCp950("元大") + ","), std::string::npos);
    EXPECT_NE(index.find("grptp=1,sgrp=9,grpid=3,"), std::string::npos);
    EXPECT_EQ(index.find("grptp=1,sgrp=9,grpid=4,"), std::string::npos);

    const std::string tsmc = reference.BoardContents(1, "grptp=1,sgrp=8,grpid=1,");
    for (const char* code : {"030101", "030102", "03011P", "03012P"})
        EXPECT_NE(tsmc.find(std::string("1:65535:") + code), std::string::npos) << code;
    EXPECT_EQ(tsmc.find("1:65535:030201"), std::string::npos);
    const std::string yuanta = reference.BoardContents(1, "grptp=1,sgrp=9,grpid=1,");
    for (const char* code : {"030101", "03012P", "03021P", "030302"})
        EXPECT_NE(yuanta.find(std::string("1:65535:") + code), std::string::npos) << code;
    EXPECT_EQ(yuanta.find("1:65535:030102"), std::string::npos);

    const std::string terms = reference.AdvancedInfo();
    EXPECT_NE(terms.find("sno=030101,issue=8000,eprc=1100,eratio=100,rsno=2330,"), std::string::npos) << terms;
    EXPECT_NE(terms.find("cnt=-1,exc=1,xtime="), std::string::npos);
    const std::string info = reference.SymbolInfo(1);
    const std::size_t put = info.find("sno=03011P,flag=1,");
    ASSERT_NE(put, std::string::npos);
    EXPECT_NE(info.find("deri=OPTS,eprc=1000,poc=P,", put), std::string::npos);
    const std::optional<std::size_t> w = market.Find("030301");
    ASSERT_TRUE(w);
    EXPECT_EQ(market.Get(*w).underlying, "2454");
    EXPECT_EQ(market.Get(*w).reference, 290);
}

// What the related-quote window shows of a stock: its stock futures, listed by underlying under
// the stock-futures set and related to the stock, priced on the stocks' ticks; its information
// and property texts in 9/17, which replace what the client holds; its state in its 9/16.
TEST(LocalMarketBoards, StockFuturesByUnderlyingAndTheStocksTexts)
{
    const MarketData data = TestData();
    Market market(data, 3, 1000, 90000);
    const std::string text = ReadWholeFile(LOCALMARKET_DATA);
    const QuoteReference reference(market, ParseCategories(text), kTradeDate, text);
    const std::optional<std::size_t> near = market.Find("CDFA7"), next = market.Find("CDFB7");
    ASSERT_TRUE(near && next);
    const Instrument cdf = market.Get(*near);
    EXPECT_EQ(cdf.exchange, 2);
    EXPECT_EQ(cdf.underlying, "2330");
    EXPECT_EQ(cdf.reference, 106000);
    EXPECT_EQ(cdf.decimals, 2);

    const std::string index = reference.BoardIndex(2);
    EXPECT_NE(index.find("grptp=2,sgrp=4,grpid=-1,qtetp=1,"), std::string::npos) << index;
    EXPECT_NE(index.find("sgrp=4,grpid=1,qtetp=1,"), std::string::npos) << index;
    EXPECT_NE(index.find("sset=TWFX_SHFUT|,cn=" + plat::Utf8ToCp950("台積電") + ",rsno=1:65535:2330,"),
              std::string::npos)
        << index;
    EXPECT_NE(index.find("sset=TWFX_SHFUT|,cn=" + plat::Utf8ToCp950("鴻海") + ",rsno=1:65535:2317,"),
              std::string::npos);
    const std::string tsmc = reference.BoardContents(2, "grptp=2,sgrp=4,grpid=1,");
    EXPECT_LT(tsmc.find("2:65535:CDFA7"), tsmc.find("2:65535:CDFB7")) << tsmc;
    EXPECT_EQ(tsmc.find("DHF"), std::string::npos);
    // The index futures' boards stay the index futures'.
    for (const char* board : {"grptp=2,sgrp=3,grpid=1,", "grptp=2,sgrp=1,grpid=1,", "grptp=2,sgrp=1,grpid=2,"})
        EXPECT_EQ(reference.BoardContents(2, board).find("CDF"), std::string::npos) << board;
    const std::string relations = reference.Relations();
    const std::size_t relation = relations.find("2,6,CDF,");
    ASSERT_NE(relation, std::string::npos) << relations;
    EXPECT_NE(relations.find("2:65535:CDFA7:0;2:65535:CDFB7:0;", relation), std::string::npos);
    EXPECT_NE(relations.find("bet=2000,udlystk=1:65535:2330:1060,", relation), std::string::npos);
    EXPECT_NE(reference.TickSizes(2).find("prctp=3,dp=2,"), std::string::npos);
    EXPECT_NE(
        reference.SymbolInfo(2).find("sno=CDFB7,sexc=6,flag=1,name=" + plat::Utf8ToCp950("台積電期貨02") + ",prctp=3,"),
        std::string::npos);

    const std::string advanced = reference.AdvancedInfo();
    EXPECT_NE(advanced.find(",exc=1,sno=2330,sinf=##:" + plat::Utf8ToCp950("董事長魏哲家:資本額2593億") + ":" +
                            plat::Utf8ToCp950("成立1987/02/21")),
              std::string::npos)
        << advanced;
    EXPECT_NE(advanced.find(",scgp=##:" + plat::Utf8ToCp950("上市股票:半導體業")), std::string::npos);
    EXPECT_NE(advanced.find(",exc=1,sno=2317,sinf=##:"), std::string::npos);
    EXPECT_LT(advanced.find("sno=2330,sinf="), advanced.find("cnt=-1,exc=1,xtime="));
    const std::string info = reference.SymbolInfo(1);
    const std::size_t stock = info.find("sno=2330,flag=1,");
    ASSERT_NE(stock, std::string::npos);
    EXPECT_LT(info.find("rsts=" + plat::Utf8ToCp950("正常交易") + ",", stock), info.find("sno=2317,"));

    // A text that cannot ride a frame's comma-separated text, or names no stock, is refused.
    std::string error;
    const std::string base = "[Market]\nUser=a\nPassword=b\nBranch=c\nStockAccount=d\nFuturesAccount=e\n"
                             "[Stocks]\n2330=X,100\n";
    EXPECT_FALSE(ParseMarketData(base + "[StockTexts]\n2330.sinf=a,b\n", kTradeDate, error));
    EXPECT_NE(error.find("line 10: a stock text holds no comma"), std::string::npos) << error;
    EXPECT_FALSE(ParseMarketData(base + "[StockTexts]\n2330.sinf=" + std::string(121, 'x') + "\n", kTradeDate, error));
    EXPECT_NE(error.find("line 10:"), std::string::npos) << error;
    EXPECT_FALSE(ParseMarketData(base + "[StockTexts]\n2317.rsts=x\n", kTradeDate, error));
    EXPECT_NE(error.find("\"2317\" is no listed stock"), std::string::npos) << error;
    EXPECT_FALSE(ParseMarketData(base + "[StockTexts]\n2330.name=x\n", kTradeDate, error));
    EXPECT_FALSE(ParseMarketData(base + "[StockFutures]\nDHF=F,2317,2000\n", kTradeDate, error));
    EXPECT_NE(error.find("line 10: the stock future's underlying \"2317\""), std::string::npos) << error;
    EXPECT_TRUE(ParseMarketData(base + "[StockFutures]\nCDF=F,2330\n[StockTexts]\n2330.rsts=ok\n", kTradeDate, error))
        << error;
}

// The weighted index 999999 and the continuous futures code FITX: listed with the symbols, the
// index worked out from the stocks, and FITX answered and moved as the near TXF month renamed.
TEST(LocalMarketBoards, TheWeightedIndexAndTheContinuousFuturesCode)
{
    const MarketData data = TestData();
    Market market(data, 3, 1000, 90000);
    const std::string text = ReadWholeFile(LOCALMARKET_DATA);
    const QuoteReference reference(market, ParseCategories(text), kTradeDate, text);
    EXPECT_NE(reference.SymbolInfo(1).find("exc=1,sno=999999,flag=1,"), std::string::npos);
    EXPECT_NE(reference.SymbolInfo(2).find("exc=2,sno=FITX,flag=1,"), std::string::npos);

    std::vector<QuoteFrame> frames;
    ASSERT_TRUE(ReadFrames(WeightedIndexQuote(market), frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].code, "999999");
    EXPECT_EQ(frames[0].fields.at(5), static_cast<std::uint32_t>(kWeightedIndexBase));
    EXPECT_EQ(frames[0].fields.at(4), static_cast<std::uint32_t>(kWeightedIndexBase)) << "before any trade";

    const std::optional<std::string> near = NearFuturesCode(market);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->substr(0, 3), "TXF");
    QuoteFeed feed(market);
    feed.Alias(kContinuousFutures, *near);
    plat::test::QuoteSubscription sub;
    sub.exchange = 2;
    sub.code = kContinuousFutures;
    sub.kind = 1;
    frames.clear();
    ASSERT_TRUE(ReadFrames(feed.Subscribe(sub, 1), frames));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].code, "FITX");
    const std::optional<std::size_t> index = market.Find(*near);
    ASSERT_TRUE(index);
    ASSERT_EQ(feed.Watched()->size(), 1u);
    EXPECT_EQ(feed.Watched()->front(), *index);
    // The near month's update reaches the client under the continuous code only.
    const std::vector<std::size_t> watched{*index};
    WalkStep step;
    step.among = &watched;
    frames.clear();
    ASSERT_TRUE(ReadFrames(feed.Filter(market.Next(1, nullptr, step), 1), frames));
    ASSERT_FALSE(frames.empty());
    for (const QuoteFrame& f : frames)
        EXPECT_EQ(f.code, "FITX");
}

TEST(LocalMarketWalk, AStepMovesOnlyTheWatchedAndCarriesTheStampInTheSize)
{
    const MarketData data = TestData();
    Market market(data, 3, 1000, 90000);
    const std::vector<std::size_t> watched{2, 5};
    std::set<std::string> moved;
    for (std::uint64_t n = 0; n < 200; ++n) {
        WalkStep step;
        step.among = &watched;
        step.sizeStamp = 9000000 + static_cast<std::uint32_t>(n);
        std::vector<QuoteFrame> frames;
        ASSERT_TRUE(ReadFrames(market.Next(n, nullptr, step), frames));
        ASSERT_FALSE(frames.empty());
        moved.insert(frames[0].code);
        EXPECT_EQ(frames[0].fields.at(10), 9000000 + n) << "the size field carries the stamp";
    }
    EXPECT_EQ((std::set<std::string>{data.instruments[2].code, data.instruments[5].code}), moved);
    // An empty list leaves the whole market to the walk.
    const std::vector<std::size_t> none;
    WalkStep all;
    all.among = &none;
    for (std::uint64_t n = 200; n < 2000; ++n) {
        std::vector<QuoteFrame> frames;
        ASSERT_TRUE(ReadFrames(market.Next(n, nullptr, all), frames));
        moved.insert(frames[0].code);
    }
    EXPECT_GT(moved.size(), 2u);
}

TEST(LocalMarketSender, StopsAtOnceWhileItSleepsUntilAFarUpdate)
{
    // One update at once, the next due in a hundred seconds: the sender sleeps until then,
    // and a stop wakes it.
    plat::test::QuoteServer server(0);
    server.StartUpdates(
        0.01, [](std::uint64_t) { return std::string(); }, 0, true);
    server.WaitForUpdatesSent(1, 30000);
    ASSERT_EQ(server.UpdatesSent(), 1u);
    const auto stop = std::chrono::steady_clock::now();
    server.StopUpdates();
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(10));
    EXPECT_EQ(server.UpdatesSent(), 1u);
}

TEST(LocalMarketSender, PacksTheUpdatesOfABatchWindowIntoOneWriteAndKeepsTheRate)
{
    // 20,000 one-byte updates a second, written at most every 10 ms: the client reads them in
    // runs of about two hundred, all of them, in order, at the full rate.
    plat::test::QuoteServer server(0);
    plat::TcpSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.Port(), 5000));
    ASSERT_TRUE(server.WaitForClient());
    server.SetUpdateBatchUs(10000);
    const std::uint64_t count = 4000;
    server.StartUpdates(
        20000, [](std::uint64_t n) { return std::string(1, char('a' + n % 26)); }, count);
    std::string got;
    int reads = 0;
    const auto begin = std::chrono::steady_clock::now();
    const auto deadline = begin + std::chrono::seconds(30);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        char buffer[8192];
        const int n = socket.Receive(buffer, sizeof buffer, 200);
        if (n > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
            ++reads;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_EQ(got.size(), count);
    for (std::size_t n = 0; n < got.size(); ++n)
        ASSERT_EQ(got[n], char('a' + n % 26)) << n;
    // 0.2 s of updates in 10-ms writes: about twenty (a late sender writes fewer, larger ones).
    EXPECT_LE(reads, 60);
    EXPECT_LT(seconds, 10.0);
    server.StopUpdates();
}

TEST(LocalMarketWalk, SameSeedSameBytes)
{
    auto run = [](std::uint64_t seed) {
        Market market(TestData(), seed, 50, 90000);
        std::string bytes;
        for (std::uint64_t n = 0; n < 5000; ++n)
            bytes += market.Next(n);
        return bytes;
    };
    const std::string a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

// ---- over the wire -----------------------------------------------------------------------------

// A client of the order wire: sends bodies in envelopes and reads the server's envelopes back
// (framed by tag 9, the body after tag 355 for tag 354's length, restored from "KVT0002").
class OrderWireClient {
public:
    explicit OrderWireClient(int port) { EXPECT_TRUE(socket_.Connect("127.0.0.1", port, 5000)); }
    void Send(const std::string& body) { ASSERT_TRUE(socket_.Send(plat::test::OrderServer::Envelope(body))); }
    // The next count bodies, or what arrived before the deadline.
    std::vector<std::string> Read(std::size_t count)
    {
        std::vector<std::string> bodies;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (bodies.size() < count) {
            while (bodies.size() < count && Take(bodies)) {
            }
            if (bodies.size() >= count || std::chrono::steady_clock::now() > deadline)
                break;
            char buffer[4096];
            const int got = socket_.Receive(buffer, sizeof buffer, 200);
            if (got > 0)
                pending_.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0)
                break;
        }
        return bodies;
    }

private:
    bool Take(std::vector<std::string>& bodies)
    {
        if (pending_.size() < 16)
            return false;
        const std::size_t total = std::strtoul(pending_.substr(11, 5).c_str(), nullptr, 10);
        if (pending_.size() < total)
            return false;
        const std::string env = pending_.substr(0, total);
        pending_.erase(0, total);
        const std::size_t lengthAt = env.find(",354=");
        const std::size_t bodyAt = env.find(",355=");
        std::string body = env.substr(bodyAt + 5, std::strtoul(env.c_str() + lengthAt + 5, nullptr, 10));
        EncodeText(body.data(), 0, 1, 0);
        bodies.push_back(body);
        return true;
    }

    plat::TcpSocket socket_;
    std::string pending_;
};

// A client of the quote wire: logs in as the demonstration user, subscribes, and reads the
// server's frames.
class QuoteWireClient {
public:
    explicit QuoteWireClient(int port) { EXPECT_TRUE(socket_.Connect("127.0.0.1", port, 5000)); }
    void LogIn()
    {
        const int stamp = 1234567;
        const std::string plain = "demo,demo1234,2.1,ANY,KVTR,dupfut=1,otc4=Y,bhno=9A95,pswdln=8,rlot=1,";
        char head[16];
        std::snprintf(head, sizeof head, "%c%c%c%08d", 0xFF, 6, 7, stamp);
        ASSERT_TRUE(socket_.Send(std::string(head, 11) + EncodeText(plain, 1, 0, stamp) + "\xEF\xFE"));
    }
    // The quotes (or, with book, the bid/ask) of a code of the exchange.
    void Subscribe(int exchange, const std::string& code, bool book = false)
    {
        ASSERT_TRUE(socket_.Send(std::string("\xFF\x01") + static_cast<char>(exchange) + code +
                                 ",0,ba5=" + (book ? "1" : "0") + ",gbg=" + (book ? "1" : "0") + "\xEF\xFE"));
    }
    // Reads what has arrived (waiting up to waitMs for the first bytes); false on a broken frame.
    bool Read(int waitMs = 200)
    {
        char buffer[4096];
        const int got = socket_.Receive(buffer, sizeof buffer, waitMs);
        if (got > 0)
            bytes_.append(buffer, static_cast<std::size_t>(got));
        std::size_t used = 0;
        const bool ok = ReadFrames(bytes_, frames, &used);
        bytes_.erase(0, used);
        return ok;
    }
    // The frames of a format (and code, unless empty) read so far.
    long Count(int format, const std::string& code = {}) const
    {
        return std::count_if(frames.begin(), frames.end(), [&](const QuoteFrame& f) {
            return f.format == format && (code.empty() || f.code == code);
        });
    }
    void Close() { socket_.Close(); }

    std::vector<QuoteFrame> frames;

private:
    plat::TcpSocket socket_;
    std::string bytes_;
};

std::string Tag(const std::string& body, int tag)
{
    for (const auto& [t, v] : plat::test::OrderServer::Split(body))
        if (t == tag)
            return v;
    return "(none)";
}

class LocalMarketWire : public ::testing::Test {
protected:
    LocalMarketWire()
    {
        Options o;
        o.data = LOCALMARKET_DATA;
        o.tradeDate = kTradeDate;
        o.startTime = 93000;
        o.rate = 200;
        market_ = std::make_unique<LocalMarket>(o);
        EXPECT_TRUE(market_->Ok()) << market_->Error();
    }
    static std::string StockOrder(const std::string& symbol, char side, const std::string& price, int qty,
                                  const std::string& key)
    {
        return "1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=C;13=" + symbol + ";14=" + std::to_string(qty) +
            ";16=" + price + ";17=" + side + ";181=LMT;101=ROD;195=" + key + ";94=AKVT;";
    }
    // Logs the demonstration user in and reads the account list, the day's reports and the
    // exchange information of stocks, futures and options.
    static void LogIn(OrderWireClient& client)
    {
        client.Send("1=9;2=1;48= ;28=demo;47=demo1234;");
        // The log-in's answers up to the five sessions' exchange information.
        ASSERT_EQ(client.Read(20).size(), 20u);
    }
    std::unique_ptr<LocalMarket> market_;
};

TEST_F(LocalMarketWire, OrderLogInListsTheTwoAccounts)
{
    // The server frames what it reads by tag 9, the whole envelope's length.
    const std::string envelope = plat::test::OrderServer::Envelope("1=9;2=1;48= ;28=demo;47=wrong;");
    EXPECT_EQ(std::stoul(envelope.substr(11, 5)), envelope.size());

    OrderWireClient client(market_->OrderPort());
    client.Send("1=9;2=1;48= ;28=demo;47=wrong;");
    std::vector<std::string> refusal = client.Read(1);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(Tag(refusal[0], 2), "2");
    // In the server's words and code page, as a real server refuses it.
    EXPECT_EQ(Tag(refusal[0], 26), plat::Utf8ToCp950("帳號或密碼錯誤，請重新輸入。"));
    client.Send("1=9;2=1;48= ;28=demo;47=demo1234;");
    const std::vector<std::string> list = client.Read(3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Tag(list[0], 5), "0012345");
    EXPECT_EQ(Tag(list[0], 48), "T"); // securities
    EXPECT_EQ(Tag(list[1], 5), "0098765");
    EXPECT_EQ(Tag(list[1], 48), "F");
    // Both in one group without a leader.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Tag(list[i], 77) + ":" + Tag(list[i], 75) + "-" + Tag(list[i], 76), "G1:-") << i;
    EXPECT_EQ(Tag(list[2], 59), "1");
    // The accounts the user acts for: the own ones with the holder's name of the data file, then
    // the two principals with theirs.
    const std::vector<std::string> items = client.Read(5);
    ASSERT_EQ(items.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tag(items[i], 2), "14");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Tag(items[i], 29), plat::Utf8ToCp950("王大明"));
    EXPECT_EQ(Tag(items[2], 4) + "-" + Tag(items[2], 5) + Tag(items[2], 48), "9A95-0054321T");
    EXPECT_EQ(Tag(items[2], 29), plat::Utf8ToCp950("林美玲"));
    EXPECT_EQ(Tag(items[3], 4) + "-" + Tag(items[3], 5) + Tag(items[3], 48), "9A95-0076543F");
    EXPECT_EQ(Tag(items[3], 29), plat::Utf8ToCp950("張志強"));
    EXPECT_EQ(Tag(items[4], 59), "1");
    // The holder's name of each own account in an account update, as the log-in list has none.
    const std::vector<std::string> holders = client.Read(3);
    ASSERT_EQ(holders.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Tag(holders[i], 1) + "-" + Tag(holders[i], 2), "2-1");
        EXPECT_EQ(Tag(holders[i], 5), i == 0 ? "0012345" : "0098765");
        EXPECT_EQ(Tag(holders[i], 29), plat::Utf8ToCp950("王大明"));
    }
    EXPECT_EQ(Tag(holders[2], 2) + Tag(holders[2], 59), "11");
    // Then the day's reports of the accounts: none yet, so both transfers opened, then closed.
    const std::vector<std::string> day = client.Read(4);
    ASSERT_EQ(day.size(), 4u);
    EXPECT_EQ(Tag(day[0], 5) + Tag(day[0], 59), "0012345-1");
    EXPECT_EQ(Tag(day[1], 5) + Tag(day[1], 59), "0098765-1");
    EXPECT_EQ(Tag(day[2], 5) + Tag(day[2], 59), "00123451");
    EXPECT_EQ(Tag(day[3], 5) + Tag(day[3], 59), "00987651");
}

// The futures account's real-time equity page on the cloud port, for the equity window: only
// while someone is logged in at the order side, and only for an account the market holds.
TEST_F(LocalMarketWire, TheEquityPageOfAnAccountIsServedWhileLoggedIn)
{
    auto get = [&](const std::string& target) {
        plat::TcpSocket socket;
        EXPECT_TRUE(socket.Connect("127.0.0.1", market_->CloudPort(), 5000));
        EXPECT_TRUE(socket.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        std::string answer;
        char chunk[4096];
        for (int n; (n = socket.Receive(chunk, sizeof chunk, 5000)) > 0;)
            answer.append(chunk, static_cast<std::size_t>(n));
        return answer;
    };
    const std::string page = "/equity?BranchNo=9A95&Account=0098765";
    EXPECT_EQ(0u, get(page).find("HTTP/1.1 404 Not Found\r\n"));
    OrderWireClient client(market_->OrderPort());
    LogIn(client);
    const std::string shown = get(page);
    EXPECT_EQ(0u, shown.find("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n")) << shown;
    EXPECT_NE(std::string::npos, shown.find("<h2>即時權益</h2>")) << shown;
    EXPECT_NE(std::string::npos, shown.find("帳號 9A95-0098765 王大明")) << shown;
    EXPECT_NE(std::string::npos, shown.find("今日無成交與部位")) << shown;
    EXPECT_EQ(0u, get("/equity?BranchNo=9A95&Account=0000000").find("HTTP/1.1 404"));
    EXPECT_EQ(0u, get("/equity?Account=0098765").find("HTTP/1.1 404"));
}

TEST_F(LocalMarketWire, APrincipalLogsInByItsNumberAndPassword)
{
    OrderWireClient client(market_->OrderPort());
    LogIn(client);
    // A wrong password is refused; the right one brings the principal's account record alone.
    client.Send("1=9;2=1;48=T;4=9A95;5=0054321;47=wrong;");
    std::vector<std::string> got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 2), "2");
    client.Send("1=9;2=1;48=T;4=9A95;5=0054321;47=lin5678;");
    got = client.Read(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(Tag(got[0], 2) + ":" + Tag(got[0], 5) + Tag(got[0], 48), "1:0054321T");
    EXPECT_EQ(Tag(got[1], 59), "1");
    // Not the whole day again: only her account's day of reports (none yet), then the answer to
    // the next request.
    EXPECT_EQ(Tag(got[2], 1) + Tag(got[2], 2) + ":" + Tag(got[2], 5) + Tag(got[2], 59), "11:0054321-1");
    EXPECT_EQ(Tag(got[3], 1) + Tag(got[3], 2) + ":" + Tag(got[3], 5) + Tag(got[3], 59), "11:00543211");
    client.Send("1=9;2=1;48=F;4=9A95;5=0076543;47=chang5678;");
    got = client.Read(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(Tag(got[0], 5) + Tag(got[0], 48), "0076543F");
    EXPECT_EQ(Tag(got[1], 2) + Tag(got[1], 59), "11");
    EXPECT_EQ(Tag(got[3], 5) + Tag(got[3], 59), "00765431");
    EXPECT_EQ(market_->Principals().size(), 2u);
}

// The principals' accounts take orders as the user's do: her stock order and his futures order
// are filled, each in its own account's kind only; their reports come after each one's own
// log-in again (as after a reconnect), never in the user's.
TEST_F(LocalMarketWire, APrincipalsOrdersAreTakenAndFilled)
{
    auto order = [](const std::string& account, char type, const std::string& symbol, const std::string& tail) {
        return "1=1;2=1;4=9A95;5=" + account + ";48=" + type + ";6=I;11=0;13=" + symbol + ";" + tail;
    };
    const std::string hers = order("0054321", 'T', "2330", "12=C;14=2;16=S1065;17=B;181=LMT;101=ROD;195=P1;");
    const std::string his = order("0076543", 'F', "TXFA7", "12=T;14=1;16=S0;17=S;181=MKT;101=IOC;195=P2;");
    {
        OrderWireClient client(market_->OrderPort());
        LogIn(client);
        client.Send("1=9;2=1;48=T;4=9A95;5=0054321;47=lin5678;");
        ASSERT_EQ(client.Read(4).size(), 4u);
        client.Send("1=9;2=1;48=F;4=9A95;5=0076543;47=chang5678;");
        ASSERT_EQ(client.Read(4).size(), 4u);
        for (const std::string& body : {hers, his}) {
            client.Send(body);
            const std::vector<std::string> got = client.Read(2);
            ASSERT_EQ(got.size(), 2u) << body;
            EXPECT_EQ(Tag(got[0], 24), "Y") << body;
            EXPECT_EQ(Tag(got[0], 5), Tag(body, 5)) << body;
            EXPECT_EQ(Tag(got[1], 1) + "-" + Tag(got[1], 2), "1-2") << body;
            EXPECT_EQ(Tag(got[1], 5), Tag(body, 5)) << body;
            EXPECT_EQ(Tag(got[1], 38), Tag(body, 14)) << body;
        }
        // Futures in her stock account, stocks in his futures account: the account is wrong.
        for (const std::string& body : {order("0054321", 'T', "TXFA7", "12=T;14=1;16=S0;17=B;181=MKT;101=IOC;"),
                                        order("0076543", 'F', "2330", "12=C;14=1;16=S1065;17=B;181=LMT;101=ROD;")}) {
            client.Send(body);
            const std::vector<std::string> got = client.Read(1);
            ASSERT_EQ(got.size(), 1u) << body;
            EXPECT_EQ(Tag(got[0], 24), "E") << body;
            EXPECT_EQ(Tag(got[0], 26), plat::Utf8ToCp950("帳號錯誤")) << body;
        }
    }
    // The next link: the user's log-in brings the user's day only (20 bodies, as on a fresh day);
    // her log-in brings her day inside her account's transfer: her order, its fill and the
    // refusal.
    OrderWireClient again(market_->OrderPort());
    LogIn(again);
    again.Send("1=9;2=1;48=T;4=9A95;5=0054321;47=lin5678;");
    const std::vector<std::string> got = again.Read(7);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(Tag(got[2], 5) + Tag(got[2], 59), "0054321-1");
    EXPECT_EQ(Tag(got[3], 1) + "-" + Tag(got[3], 2) + ":" + Tag(got[3], 195), "1-1:P1");
    EXPECT_EQ(Tag(got[4], 1) + "-" + Tag(got[4], 2) + ":" + Tag(got[4], 38), "1-2:2");
    EXPECT_EQ(Tag(got[5], 13) + Tag(got[5], 24), "TXFA7E");
    EXPECT_EQ(Tag(got[6], 5) + Tag(got[6], 59), "00543211");
}

TEST_F(LocalMarketWire, OrdersGetTheirReportsFillsAndRefusals)
{
    OrderWireClient client(market_->OrderPort());
    // Before the log-in, an order is refused.
    client.Send(StockOrder("2330", 'B', "S1065", 3, "K0"));
    std::vector<std::string> got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 24), "E");
    LogIn(client);
    // The walk is not running: 2330 stays at its reference price 1060.
    // A buy limit above the price crosses: its report, then its fill at the last price.
    client.Send(StockOrder("2330", 'B', "S1065", 3, "K1"));
    got = client.Read(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Tag(got[0], 1) + "-" + Tag(got[0], 2), "1-1");
    EXPECT_EQ(Tag(got[0], 24), "Y");
    EXPECT_EQ(Tag(got[0], 6), "I");
    EXPECT_EQ(Tag(got[0], 195), "K1");
    EXPECT_EQ(Tag(got[1], 1) + "-" + Tag(got[1], 2), "1-2");
    EXPECT_EQ(Tag(got[1], 9), Tag(got[0], 9));
    EXPECT_EQ(Tag(got[1], 38), "3");
    EXPECT_EQ(Tag(got[1], 16), "S1060");

    // A market order fills at once too.
    client.Send("1=1;2=1;4=9A95;5=0098765;48=F;6=I;11=0;12=T;13=TXFA7;14=2;16=S0;17=S;181=MKT;101=IOC;195=K2;");
    got = client.Read(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Tag(got[0], 24), "Y");
    EXPECT_EQ(Tag(got[1], 16), "S22800");

    // A buy below the price rests; a change of quantity and a delete get their reports.
    client.Send(StockOrder("2330", 'B', "S1000", 5, "K3"));
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    const std::string orderNo = Tag(got[0], 9);
    client.Send("1=1;2=20;4=9A95;5=0012345;48=S;6=C;9=" + orderNo + ";13=2330;15=2;192=N;");
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 6), "C");
    EXPECT_EQ(Tag(got[0], 24), "Y");
    EXPECT_EQ(Tag(got[0], 120), "3");
    client.Send("1=1;2=20;4=9A95;5=0012345;48=S;6=D;9=" + orderNo + ";13=2330;");
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 6), "D");
    EXPECT_EQ(Tag(got[0], 24), "Y");
    EXPECT_EQ(Tag(got[0], 15), "3");
    // Nothing is left to delete a second time.
    client.Send("1=1;2=20;4=9A95;5=0012345;48=S;6=D;9=" + orderNo + ";13=2330;");
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 24), "E");

    // Refusals: each an 'E' report with the server's text.
    struct Refused {
        std::string body;
        const char* why;
    };
    for (const Refused& r : {Refused{StockOrder("2330", 'B', "S1170", 1, "R1"), "above the limit up 1165"},
                             Refused{StockOrder("2330", 'S', "S950", 1, "R2"), "below the limit down 954"},
                             Refused{StockOrder("2330", 'B', "S1060.5", 1, "R3"), "off the tick of 5"},
                             Refused{StockOrder("9999", 'B', "S10", 1, "R4"), "an unknown symbol"},
                             Refused{StockOrder("TXFA7", 'B', "S22800", 1, "R5"), "futures in the stock account"},
                             Refused{StockOrder("2330", 'B', "S1060", 0, "R6"), "no quantity"}}) {
        client.Send(r.body);
        got = client.Read(1);
        ASSERT_EQ(got.size(), 1u) << r.why;
        EXPECT_EQ(Tag(got[0], 24), "E") << r.why;
        EXPECT_EQ(Tag(got[0], 195), Tag(r.body, 195)) << r.why;
        EXPECT_NE(Tag(got[0], 26), "(none)") << r.why;
    }
}

TEST_F(LocalMarketWire, MarketOrdersTakeTheBookAndEveryRefusalIsLoggedWithItsReason)
{
    std::vector<std::string> log;
    std::mutex logLock;
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.rate = 200;
    o.log = [&](const std::string& line) {
        std::lock_guard lock(logLock);
        log.push_back(line);
    };
    market_ = std::make_unique<LocalMarket>(o);
    ASSERT_TRUE(market_->Ok()) << market_->Error();
    const auto logged = [&](const std::string& line) {
        std::lock_guard lock(logLock);
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    OrderWireClient client(market_->OrderPort());
    // Refused before the log-in, and logged so.
    client.Send(StockOrder("2330", 'B', "S1065", 1000, "K0"));
    ASSERT_EQ(client.Read(1).size(), 1u);
    EXPECT_TRUE(logged("refused: 2330 B 1000 at 1065, account 9A95-0012345: 尚未登入"));
    LogIn(client);

    // The walk is not running: 2330 stays at 1060, the book's best bid there and its best ask a
    // tick above, each level as deep as the book frame shows it (lots of 1,000 shares).
    const std::size_t stock = *market_->TheMarket().Find("2330");
    const Market::Book book = market_->TheMarket().BookOf(stock);
    ASSERT_EQ(book.asks.size(), 5u);
    ASSERT_EQ(book.bids.size(), 5u);
    EXPECT_EQ(book.bids[0].price, 106000);
    EXPECT_EQ(book.asks[0].price, 106500);
    EXPECT_EQ(book.asks[1].price, 107000);
    const auto marketOrder = [](const std::string& symbol, char side, std::int64_t qty, const std::string& key) {
        const bool stockOrder = symbol == "2330";
        return std::string(stockOrder ? "1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=C;13="
                                      : "1=1;2=1;4=9A95;5=0098765;48=F;6=I;11=0;12=T;13=") +
            symbol + ";14=" + std::to_string(qty) + ";16=S0;17=" + side +
            ";181=MKT;101=" + (stockOrder ? "ROD" : "IOC") + ";195=" + key + ";";
    };
    struct Case {
        std::string symbol;
        char side;
        std::int64_t quantity;
        // The fills as quantity@price text, in order.
        std::vector<std::string> fills;
    };
    const std::size_t futures = *market_->TheMarket().Find("TXFA7");
    const Market::Book futuresBook = market_->TheMarket().BookOf(futures);
    const std::int64_t deep = book.asks[0].size * 1000 + 1000;
    const std::int64_t allBids = [&] {
        std::int64_t n = 0;
        for (const Market::Level& l : futuresBook.bids)
            n += l.size;
        return n;
    }();
    const std::vector<Case> cases{
        {"2330", 'B', 1000, {"1000@S1065"}},
        {"2330", 'S', 1000, {"1000@S1060"}},
        // More than the best ask holds: the rest at the next ask.
        {"2330", 'B', deep, {std::to_string(book.asks[0].size * 1000) + "@S1065", "1000@S1070"}},
        {"TXFA7", 'S', 1, {"1@S22800"}},
        {"TXFA7", 'B', 1, {"1@S22801"}},
    };
    int key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol + " " + c.side + " " + std::to_string(c.quantity));
        client.Send(marketOrder(c.symbol, c.side, c.quantity, "M" + std::to_string(key++)));
        const std::vector<std::string> got = client.Read(1 + c.fills.size());
        ASSERT_EQ(got.size(), 1 + c.fills.size());
        EXPECT_EQ(Tag(got[0], 24), "Y");
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            EXPECT_EQ(Tag(got[1 + i], 1) + "-" + Tag(got[1 + i], 2), "1-2");
            EXPECT_EQ(Tag(got[1 + i], 38) + "@" + Tag(got[1 + i], 16), c.fills[i]);
        }
    }
    EXPECT_TRUE(logged("filled: 2330 B 1000 at 1065, account 9A95-0012345"));
    EXPECT_TRUE(logged("filled: 2330 S 1000 at 1060, account 9A95-0012345"));

    // An IOC market sell deeper than every bid shown takes them all; the rest is cancelled.
    client.Send(marketOrder("TXFA7", 'S', allBids + 1, "M9"));
    const std::vector<std::string> swept = client.Read(2 + futuresBook.bids.size());
    ASSERT_EQ(swept.size(), 2 + futuresBook.bids.size());
    EXPECT_EQ(Tag(swept[futuresBook.bids.size()], 16), "S" + std::to_string(futuresBook.bids.back().price));
    EXPECT_EQ(Tag(swept.back(), 2) + Tag(swept.back(), 6) + ":" + Tag(swept.back(), 15), "1D:1");

    // Refusals with the server's text in the log.
    client.Send(StockOrder("2330", 'B', "S1170", 1000, "R1"));
    client.Send(StockOrder("9999", 'B', "S10", 1000, "R2"));
    client.Send("1=1;2=20;4=9A95;5=0012345;48=S;6=D;9=999999;13=2330;");
    ASSERT_EQ(client.Read(3).size(), 3u);
    EXPECT_TRUE(logged("refused: 2330 B 1000 at 1170, account 9A95-0012345: 委託價格超出漲跌停範圍"));
    EXPECT_TRUE(logged("refused: 9999 B 1000 at 10, account 9A95-0012345: 查無此商品"));
    EXPECT_TRUE(logged("refused delete: 2330, order 999999, account 9A95-0012345: 查無此委託"));
}

TEST_F(LocalMarketWire, ABatchDeleteCancelsTheWorkingOrdersOfItsAccountSymbolAndSide)
{
    OrderWireClient client(market_->OrderPort());
    LogIn(client);
    // Three resting futures orders: two buys and a sell, below and above the price 22800.
    const char* orders[] = {"6=I;11=0;12=T;13=TXFA7;14=2;16=S22700;17=B;181=LMT;101=ROD;195=B1;",
                            "6=I;11=0;12=T;13=TXFA7;14=1;16=S22750;17=B;181=LMT;101=ROD;195=B2;",
                            "6=I;11=0;12=T;13=TXFA7;14=3;16=S22900;17=S;181=LMT;101=ROD;195=S1;"};
    for (const char* order : orders) {
        client.Send(std::string("1=1;2=1;4=9A95;5=0098765;48=F;") + order);
        ASSERT_EQ(client.Read(1).size(), 1u);
    }
    // The buy side of the symbol: both buys, each with its delete report; the sell stays.
    client.Send("1=1;2=1;4=9A95;5=0098765;48=F;229=Y;6=D;12=T;13=TXFA7;51=2;52=2;17=B;");
    std::vector<std::string> got = client.Read(2);
    ASSERT_EQ(got.size(), 2u);
    for (const std::string& report : got) {
        EXPECT_EQ(Tag(report, 6), "D");
        EXPECT_EQ(Tag(report, 24), "Y");
        EXPECT_EQ(Tag(report, 17), "B");
    }
    EXPECT_EQ(Tag(got[0], 15) + Tag(got[1], 15), "21");
    // Another product class deletes nothing; then both sides take the sell.
    client.Send("1=1;2=1;4=9A95;5=0098765;48=F;229=Y;6=D;12=O;13=TXFA7;51=2;52=2;");
    client.Send("1=1;2=1;4=9A95;5=0098765;48=F;229=Y;6=D;12=T;13=TXFA7;51=2;52=2;");
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 17), "S");
    EXPECT_EQ(Tag(got[0], 15), "3");
}

TEST_F(LocalMarketWire, ABatchIsAnsweredOrderByOrder)
{
    OrderWireClient client(market_->OrderPort());
    LogIn(client);
    // Two orders in one batch message: the head, then each body without tags 1 and 2, ended by
    // its routing tail. The crossing buy gets its report and its fill, the resting one its report.
    auto body = [](const std::string& symbol, const std::string& price, const std::string& key, const char* tail) {
        return "4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=" + symbol + ";14=2;16=" + price +
            ";17=B;181=LMT;101=ROD;195=" + key + ";124=093000;224=093000;" + tail;
    };
    client.Send("1=1;2=7;60=2;" + body("2330", "S1065", "B1", "189=-1;94=AKVT;") +
                body("2317", "S200", "B2", "94=APQT;"));
    const std::vector<std::string> got = client.Read(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(Tag(got[0], 2) + Tag(got[0], 24) + Tag(got[0], 195), "1YB1");
    EXPECT_EQ(Tag(got[1], 2) + Tag(got[1], 38), "22");
    EXPECT_EQ(Tag(got[2], 2) + Tag(got[2], 24) + Tag(got[2], 195), "1YB2");
    // A count larger than the bodies answers the bodies there are; a body cut before its tail
    // is not an order.
    client.Send("1=1;2=7;60=3;" + body("2317", "S200", "B3", "94=APQT;") + "4=9A95;5=0012345;13=2330;");
    client.Send(StockOrder("2317", 'B', "S200", 1, "K9"));
    const std::vector<std::string> next = client.Read(2);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(Tag(next[0], 195), "B3");
    EXPECT_EQ(Tag(next[1], 195), "K9");
}

// Conditions as the order server keeps them: accepted with their number, their order reported
// under it; refused for an unknown account or symbol; each message a line of the market's log.
TEST_F(LocalMarketWire, ConditionsAreNumberedOrRefusedAndLogged)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.log = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    };
    LocalMarket market(o);
    ASSERT_TRUE(market.Ok()) << market.Error();
    OrderWireClient client(market.OrderPort());
    LogIn(client);
    const std::string open = "1=12;2=1;4=9A95;5=0098765;48=F;213=0:;8=H0;94=HCND;";
    client.Send(open);
    client.Send("1=12;2=2;201=;202=*1#TXFA7*2#LAST;203=>=;204=*3#23000;94=HCND;");
    std::vector<std::string> got = client.Read(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Tag(got[0], 1) + "-" + Tag(got[0], 2), "12-1");
    EXPECT_EQ(Tag(got[0], 205), "1");
    EXPECT_EQ(Tag(got[0], 19), std::to_string(kTradeDate));
    EXPECT_EQ(Tag(got[0], 5), "0098765");
    EXPECT_EQ(Tag(got[1], 1) + "-" + Tag(got[1], 2), "12-2");
    EXPECT_EQ(Tag(got[1], 202), "*1#TXFA7*2#LAST");
    EXPECT_EQ(Tag(got[1], 203), ">=");
    EXPECT_EQ(Tag(got[1], 204), "*3#23000");
    client.Send("1=12;2=3;4=9A95;5=0098765;48=F;6=I;11=0;12=T;13=TXFA7;14=1;16=S22900;17=B;24=C;101=ROD;181=LMT;"
                "195=C1;189=-1;94=HCND;");
    client.Send("1=12;2=9;4=9A95;5=0098765;48=F;213=0:;8=H0;94=HCND;");
    got = client.Read(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Tag(got[0], 1) + "-" + Tag(got[0], 2), "12-3");
    EXPECT_EQ(Tag(got[0], 24), "Y");
    EXPECT_EQ(Tag(got[0], 205), "1");
    EXPECT_EQ(Tag(got[0], 195), "C1");
    EXPECT_EQ(Tag(got[1], 1) + "-" + Tag(got[1], 2) + ":" + Tag(got[1], 205), "12-1:1");
    // Refused: an account the market does not know, then a symbol it does not list.
    client.Send("1=12;2=1;4=9A95;5=1234567;48=F;213=0:;8=H0;94=HCND;");
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 209), "9");
    EXPECT_EQ(Tag(got[0], 26), plat::Utf8ToCp950("帳號錯誤"));
    client.Send(open);
    client.Send("1=12;2=2;201=;202=*1#ZZZ9*2#LAST;203=<;204=*3#1;94=HCND;");
    got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Tag(got[0], 209), "9");
    EXPECT_EQ(Tag(got[0], 26), plat::Utf8ToCp950("查無此商品"));
    std::lock_guard lock(mutex);
    const auto logged = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_TRUE(logged("condition opened for account 9A95-0098765 (conditional order)")) << all;
    EXPECT_TRUE(logged("condition 1 accepted: TXFA7 LAST >= 23000, account 9A95-0098765"));
    EXPECT_TRUE(logged("conditional order under condition 1: TXFA7 B 1 at S22900"));
    EXPECT_TRUE(logged("condition 1 closed"));
    EXPECT_TRUE(logged("condition refused: unknown account 9A95-1234567"));
    EXPECT_TRUE(logged("condition refused: unknown symbol ZZZ9, account 9A95-0098765"));
}

TEST_F(LocalMarketWire, RestingOrdersFillWhenTheWalkReachesThem)
{
    OrderWireClient client(market_->OrderPort());
    LogIn(client);
    client.Send(StockOrder("2330", 'S', "S1065", 4, "K9"));
    std::vector<std::string> got = client.Read(1);
    ASSERT_EQ(got.size(), 1u);
    const std::size_t index = *market_->TheMarket().Find("2330");
    // A trade below the limit leaves it; one at the limit fills it, once.
    EXPECT_TRUE(market_->Desk().OnTrade(Trade{index, 106400, 93001}).empty());
    const std::vector<std::string> fills = market_->Desk().OnTrade(Trade{index, 106500, 93002});
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(Tag(fills[0], 9), Tag(got[0], 9));
    EXPECT_EQ(Tag(fills[0], 38), "4");
    EXPECT_EQ(Tag(fills[0], 20), "093002");
    // The exchange time is in hundredths, so the terminal shows 09:30:02, not 00:09:30.
    EXPECT_EQ(Tag(fills[0], 39), "09300200");
    EXPECT_TRUE(market_->Desk().OnTrade(Trade{index, 106500, 93003}).empty());
}

TEST_F(LocalMarketWire, QuoteLogInSubscriptionAndUpdates)
{
    QuoteWireClient client(market_->QuotePort());
    client.LogIn();
    // Quotes of 2330, the book of TXFA7.
    client.Subscribe(1, "2330");
    client.Subscribe(2, "TXFA7", true);
    market_->Start();

    const std::vector<QuoteFrame>& frames = client.frames;
    auto count = [&](auto pred) { return std::count_if(frames.begin(), frames.end(), pred); };
    auto quotes = [](const QuoteFrame& f) { return f.format == 1 && f.code == "2330"; };
    auto books = [](const QuoteFrame& f) { return f.format == 5 && f.code == "TXFA7"; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && (count(quotes) < 4 || count(books) < 3))
        ASSERT_TRUE(client.Read());
    // The acceptance (format 14, subtype 25 is the payload's first byte: not read here), the
    // snapshot with the reference and limits, then the updates of what was subscribed only,
    // though the walk moves every instrument.
    EXPECT_GT(count([](const QuoteFrame& f) { return f.format == 14; }), 0);
    EXPECT_EQ(market_->Quotes().LoginsAccepted(), 1);
    ASSERT_TRUE(std::any_of(frames.begin(), frames.end(), [](const QuoteFrame& f) {
        return f.format == 1 && f.code == "2330" && f.fields.count(5) && f.fields.at(5) == 106000 &&
            f.fields.at(43) == 116500 && f.fields.at(44) == 95400;
    }));
    EXPECT_GE(count(quotes), 4);
    // A stock's trades carry its traded value so far (field 54, in tens of dollars): the day's
    // lots of 1000 shares at a price within the day's limits (954.00 to 1165.00).
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const QuoteFrame& f) {
        if (f.format != 1 || f.code != "2330" || !f.fields.count(54) || !f.fields.count(8))
            return false;
        const std::int64_t lots = f.fields.at(8), value = f.fields.at(54);
        return lots > 0 && value >= lots * 95400 && value <= lots * 116500;
    }));
    EXPECT_GE(count(books), 3);
    EXPECT_EQ(count([](const QuoteFrame& f) { return f.format == 1 || f.format == 5; }), count(quotes) + count(books));
    // The first subscription brought the day's messages.
    EXPECT_GE(count([](const QuoteFrame& f) { return f.format == 12; }), 4);
    EXPECT_GT(market_->TheMarket().Get(*market_->TheMarket().Find("2317")).volume +
                  market_->TheMarket().Get(*market_->TheMarket().Find("2454")).volume,
              0);
}

// Three terminals' quote links at once, beside one that stopped reading and one that never said
// anything: each logged-in client gets its own log-in, messages and updates of what it
// subscribed, and one that goes leaves the others fed.
TEST_F(LocalMarketWire, SeveralQuoteClientsAtOnceAreEachFedWhatTheySubscribed)
{
    plat::TcpSocket idle;
    ASSERT_TRUE(idle.Connect("127.0.0.1", market_->QuotePort(), 5000));
    QuoteWireClient stalled(market_->QuotePort());
    stalled.LogIn();
    stalled.Subscribe(1, "2330");
    const std::vector<std::vector<std::string>> subscribed = {{"2330"}, {"2317"}, {"2330", "2317"}};
    std::vector<std::unique_ptr<QuoteWireClient>> clients;
    for (const std::vector<std::string>& codes : subscribed) {
        clients.push_back(std::make_unique<QuoteWireClient>(market_->QuotePort()));
        clients.back()->LogIn();
        for (const std::string& code : codes)
            clients.back()->Subscribe(1, code);
    }
    market_->Start();
    // Each client's quotes of each of its codes, counted from the given numbers on.
    auto fed = [&](std::size_t from, const std::vector<std::vector<long>>& before) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            bool all = true;
            for (std::size_t i = from; i < clients.size(); ++i)
                for (std::size_t c = 0; c < subscribed[i].size(); ++c)
                    all = all && clients[i]->Count(1, subscribed[i][c]) >= before[i][c] + 3;
            if (all || std::chrono::steady_clock::now() > deadline)
                return all;
            for (std::size_t i = from; i < clients.size(); ++i)
                if (!clients[i]->Read(20))
                    return false;
        }
    };
    ASSERT_TRUE(fed(0, {{0}, {0}, {0, 0}}));
    EXPECT_EQ(market_->Quotes().LoginsAccepted(), 4);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        EXPECT_GT(clients[i]->Count(14), 0) << i; // its own log-in's answer
        EXPECT_GE(clients[i]->Count(12), 4) << i; // the day's messages
        const std::set<std::string> codes(subscribed[i].begin(), subscribed[i].end());
        for (const QuoteFrame& f : clients[i]->frames)
            if (f.format == 1 || f.format == 5) {
                EXPECT_TRUE(codes.count(f.code)) << i << ": " << f.code;
            }
    }
    // The first goes; the other two go on.
    clients[0]->Close();
    EXPECT_TRUE(
        fed(1, {{}, {clients[1]->Count(1, "2317")}, {clients[2]->Count(1, "2330"), clients[2]->Count(1, "2317")}}));
}

// Two terminals' order links at once, beside a connection that never says anything: each log-in
// is answered on its own connection, and so are its orders.
TEST_F(LocalMarketWire, SeveralOrderClientsAtOnceEachGetTheirOwnAnswers)
{
    plat::TcpSocket idle;
    ASSERT_TRUE(idle.Connect("127.0.0.1", market_->OrderPort(), 5000));
    OrderWireClient first(market_->OrderPort());
    OrderWireClient second(market_->OrderPort());
    LogIn(first);
    LogIn(second);
    first.Send(StockOrder("2330", 'B', "S1000", 1, "K1"));
    second.Send(StockOrder("2330", 'S', "S1100", 2, "K2"));
    const std::vector<std::string> a = first.Read(1), b = second.Read(1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(Tag(a[0], 13) + " " + Tag(a[0], 195), "2330 K1");
    EXPECT_EQ(Tag(b[0], 13) + " " + Tag(b[0], 195), "2330 K2");
    EXPECT_EQ(market_->Orders().LoginsAccepted(), 2);
}

// The hub under the market's ports: a client that stops reading is queued for, not waited on,
// and let go when it is owed more than the limit; the others are answered all the while.
TEST(ConnectionHub, AClientThatStopsReadingHoldsUpNoOne)
{
    plat::test::TcpListener listener;
    std::atomic<int> closed{0};
    std::unique_ptr<plat::test::ConnectionHub> hub;
    plat::test::ConnectionHub::Handlers echo;
    echo.received = [&](int id, std::string& pending) {
        hub->Send(id, pending);
        pending.clear();
    };
    echo.closed = [&](int) { ++closed; };
    constexpr std::size_t kLimit = 32u << 20;
    hub = std::make_unique<plat::test::ConnectionHub>(listener, echo, kLimit);
    hub->Start();
    plat::TcpSocket stalled, reader;
    ASSERT_TRUE(stalled.Connect("127.0.0.1", listener.Port(), 5000));
    ASSERT_TRUE(PumpUntil([&] { return hub->Count() == 1; }));
    const int stalledId = hub->Open().front();
    ASSERT_TRUE(reader.Connect("127.0.0.1", listener.Port(), 5000));
    // Far more than the sockets hold, each send returning at once.
    const std::string block(4u << 20, 'x');
    int queued = 0;
    while (hub->Send(stalledId, block))
        ++queued;
    EXPECT_GE(queued, 4);
    EXPECT_LE(queued, int(kLimit / block.size()) + 4);
    ASSERT_TRUE(reader.Send("ping"));
    std::string echoed;
    char buffer[16];
    while (echoed.size() < 4) {
        const int n = reader.Receive(buffer, sizeof buffer, 10000);
        ASSERT_GT(n, 0);
        echoed.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(echoed, "ping");
    // The stalled client was let go.
    EXPECT_TRUE(PumpUntil([&] { return closed.load() == 1 && hub->Count() == 1; }));
    EXPECT_FALSE(hub->Send(stalledId, "more"));
}

// Client after client connecting to each port and going again: the market takes every one and
// keeps no thread or memory of those gone, and still serves afterwards.
TEST_F(LocalMarketWire, ConnectionsThatComeAndGoCostNoThreadsOrMemory)
{
    const int ports[] = {market_->QuotePort(), market_->OrderPort(), market_->CloudPort()};
    const std::function<int()> taken[] = {[&] { return market_->Quotes().Connections(); },
                                          [&] { return market_->Orders().Connections(); },
                                          [&] { return market_->Cloud().Connections(); }};
    auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    auto residentKb = [] {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * (::sysconf(_SC_PAGESIZE) / 1024);
    };
    const plat::test::ConnectionHub* hubs[] = {market_->Quotes().Hub(), market_->Orders().Hub(),
                                               market_->Cloud().Hub()};
    for (const plat::test::ConnectionHub* hub : hubs)
        ASSERT_NE(hub, nullptr);
    int made[3] = {};
    // count connections to each port, a client thread a port.
    auto cycles = [&](int count) {
        std::vector<std::thread> clients;
        for (int p = 0; p < 3; ++p)
            clients.emplace_back([&, p] {
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                to.sin_port = htons(static_cast<std::uint16_t>(ports[p]));
                for (int i = 0; i < count; ++i) {
                    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
                        ADD_FAILURE() << "connection " << made[p] << " to port " << ports[p] << ": "
                                      << std::strerror(errno);
                        ::close(fd);
                        return;
                    }
                    // Closed with a reset, so that no port of ours waits out its time after the close.
                    const linger reset{1, 0};
                    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    ::close(fd);
                    ++made[p];
                    // The listener's queue holds a few: a client never runs far ahead of the market.
                    if (made[p] - taken[p]() > 8 && !hubs[p]->WaitAccepted(made[p] - 8, 30000)) {
                        ADD_FAILURE() << "the market took no connection on port " << ports[p] << " for 30 s";
                        return;
                    }
                }
            });
        for (std::thread& t : clients)
            t.join();
        ASSERT_TRUE(PumpUntil([&] { return taken[0]() == made[0] && taken[1]() == made[1] && taken[2]() == made[2]; }));
    };
    ASSERT_NO_FATAL_FAILURE(cycles(2000));
    const long threadsBefore = threads();
    // 100,000 connections; the memory is compared over the second 50,000, once the allocators'
    // caches have settled: what a connection left behind would grow with every one of them.
    ASSERT_NO_FATAL_FAILURE(cycles(50000 / 3 + 1));
    const long residentHalfway = residentKb();
    ASSERT_NO_FATAL_FAILURE(cycles(50000 / 3 + 1));
    EXPECT_EQ(threads(), threadsBefore);
#if !defined(__SANITIZE_THREAD__)
    // (ThreadSanitizer's own records of each connection's locks grow for some 110,000 connections
    // before they level off: under it the threads are counted, the memory is not.)
    EXPECT_LT(residentKb() - residentHalfway, 2048) << "kB more over the last 50,000 connections";
#endif
    // And a terminal still logs in on each side.
    OrderWireClient orders(market_->OrderPort());
    LogIn(orders);
    QuoteWireClient quotes(market_->QuotePort());
    quotes.LogIn();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (quotes.Count(14) == 0 && std::chrono::steady_clock::now() < deadline)
        ASSERT_TRUE(quotes.Read());
    EXPECT_GT(quotes.Count(14), 0);
}

TEST(LocalMarketPorts, APortInUseIsNamedWithItsOption)
{
    plat::test::TcpListener busy;
    ASSERT_TRUE(busy.Listening());
    Options o;
    o.data = LOCALMARKET_DATA;
    o.quotePort = busy.Port();
    LocalMarket market(o);
    EXPECT_FALSE(market.Ok());
    EXPECT_NE(market.Error().find("port " + std::to_string(busy.Port())), std::string::npos) << market.Error();
    EXPECT_NE(market.Error().find("--quote-port"), std::string::npos) << market.Error();

    // The program says it in one line and stops.
    const std::string command = std::string(LOCALMARKET_PROGRAM) + " --data " + LOCALMARKET_DATA +
        " --quote-port 0 --cloud-port 0 --order-port " + std::to_string(busy.Port()) + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("port " + std::to_string(busy.Port()) + " for the order server is in use"), std::string::npos)
        << output;
    EXPECT_NE(output.find("--order-port"), std::string::npos) << output;
}

// A process that ended (a zombie left to its new parent counts as ended).
bool Gone(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return ::kill(pid, 0) != 0 || !(stat >> pidText >> name >> state) || state == "Z";
}

// The run command's part: the market starts when no other host is named, writes the host
// lists on first start only, stops when asked, and a port in use stops it with its line.
TEST(LocalMarketRunCommand, StartsWritesHostsOnceAndStops)
{
    const plat::test::OwnFolder folder(std::filesystem::temp_directory_path().string(), "localmarket-run");
    ASSERT_FALSE(folder.Path().empty());
    const std::string app = folder.Path();
    // Every port of the market chosen free: a terminal's market may hold the default ones.
    int quotePort = 0, orderPort = 0, cloudPort = 0;
    {
        plat::test::TcpListener a, b, c;
        quotePort = a.Port();
        orderPort = b.Port();
        cloudPort = c.Port();
    }
    auto run = [&](const std::string& steps) {
        const std::string script = "set -eu; . '" + std::string(LOCALMARKET_SCRIPT) +
            "'; local_market_quote_port=" + std::to_string(quotePort) +
            "; local_market_order_port=" + std::to_string(orderPort) +
            "; local_market_cloud_port=" + std::to_string(cloudPort) + "; app='" + app + "'; program='" +
            LOCALMARKET_PROGRAM + "'; " + steps;
        std::ofstream(app + "/steps.sh") << script << "\n";
        const std::string command = "bash '" + app + "/steps.sh' 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        if (pipe)
            ::pclose(pipe);
        return output;
    };
    const std::string first =
        run("local_market_other_hosts $app && echo other; local_market_start $app $program $app/lm.log && echo "
            "started; local_market_stop; echo stopped");
    EXPECT_EQ(first, "started\nstopped\n");
    std::ifstream quoteHosts(app + "/Quote/Config/HostInfo.ini");
    std::stringstream text;
    text << quoteHosts.rdbuf();
    EXPECT_NE(text.str().find("[127.0.0.1:" + std::to_string(quotePort) + "]"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Item00=127.0.0.1"), std::string::npos);
    // The order link takes its symbols from the market and numbers its orders.
    std::ifstream orderSettings(app + "/Order/Config/System.ini");
    std::stringstream settings;
    settings << orderSettings.rdbuf();
    EXPECT_NE(settings.str().find("UseOrderSymbols=1"), std::string::npos) << settings.str();
    EXPECT_NE(settings.str().find("SerialNumberEnabled=1"), std::string::npos) << settings.str();
    // The cloud watch-list window is pointed at the market's service on its port.
    std::ifstream cloudSettings(app + "/CustomLib/SkyMirror.ini");
    std::stringstream cloud;
    cloud << cloudSettings.rdbuf();
    EXPECT_NE(cloud.str().find("http://127.0.0.1:" + std::to_string(cloudPort) + "/"), std::string::npos)
        << cloud.str();
    // So is the equity window's page of the futures accounts, with the account's branch and number.
    TMemIniFile equity(app + "/System/LivePledge.ini");
    EXPECT_EQ(equity.ReadString("Future", "url", ""), "http://127.0.0.1:" + std::to_string(cloudPort) + "/equity");
    EXPECT_EQ(equity.ReadString("Future", "BranchNo", ""), "$4");
    EXPECT_EQ(equity.ReadString("Future", "Account", ""), "$5");

    // A second start keeps what the user may have changed in the lists.
    std::ofstream(app + "/Order/Config/HostInfo.ini")
        << "[127.0.0.1:" << orderPort << "]\nName=Mine\nCount=1\nItem00=127.0.0.1\n";
    EXPECT_EQ(run("local_market_start $app $program $app/lm.log && echo started; local_market_stop"), "started\n");
    std::ifstream orderHosts(app + "/Order/Config/HostInfo.ini");
    std::stringstream order;
    order << orderHosts.rdbuf();
    EXPECT_NE(order.str().find("Name=Mine"), std::string::npos);

    // A port in use: the market's one line, what holds the port and how to stop it, and no start.
    {
        plat::test::TcpListener busy(quotePort);
        ASSERT_TRUE(busy.Listening());
        const std::string out = run("local_market_start $app $program $app/lm.log || echo refused");
        EXPECT_NE(out.find("port " + std::to_string(quotePort) + " for the quote server is in use"), std::string::npos)
            << out;
        EXPECT_NE(out.find("Port " + std::to_string(quotePort) + " is held by"), std::string::npos) << out;
        EXPECT_NE(out.find("(pid " + std::to_string(::getpid()) + "): stop it with 'kill " +
                           std::to_string(::getpid()) + "'"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("refused"), std::string::npos) << out;
    }

    // A market an earlier run left running (its terminal was killed before it could stop it) is
    // used again rather than refused for its ports; stopping it then ends it and its pid file.
    const std::string left = run("local_market_start $app $program $app/lm.log && echo $local_market_pid");
    const int earlier = std::atoi(left.c_str());
    ASSERT_GT(earlier, 0) << left;
    ASSERT_EQ(::kill(earlier, 0), 0);
    const std::string again = run("local_market_start $app $program $app/lm.log && echo \"started $local_market_pid\"; "
                                  "local_market_stop $app; test -f $(local_market_pid_file $app) || echo forgotten");
    EXPECT_NE(again.find("Using the local market started earlier (pid " + std::to_string(earlier)), std::string::npos)
        << again;
    EXPECT_NE(again.find("started " + std::to_string(earlier) + "\n"), std::string::npos) << again;
    EXPECT_NE(again.find("forgotten"), std::string::npos) << again;
    EXPECT_TRUE(plat::test::PumpUntil([&] { return Gone(earlier); }, 10000));

    // Host lists that name another server keep the market off.
    std::ofstream(app + "/Quote/Config/HostInfo.ini", std::ios::app) << "[quotes.example:7000]\n";
    EXPECT_EQ(run("local_market_other_hosts $app && echo other"), "other\n");
}

// The run command while the terminal of its root runs and its market was killed: it starts the
// market alone, says so, leaves it running and ends; the terminal's own run, ending, stops it.
// The terminal is a stand-in of DeskHost's name running in the root.
TEST(LocalMarketRunCommand, BringsAKilledMarketBackForTheRunningTerminal)
{
    const plat::test::OwnFolder folder(std::filesystem::temp_directory_path().string(), "localmarket-again");
    ASSERT_FALSE(folder.Path().empty());
    const std::string app = folder.Path();
    int quotePort = 0, orderPort = 0, cloudPort = 0;
    {
        plat::test::TcpListener a, b, c;
        quotePort = a.Port();
        orderPort = b.Port();
        cloudPort = c.Port();
    }
    std::ofstream(app + "/DeskHost") << "#!/bin/sh\n[ \"${1:-}\" = hold ] && while :; do sleep 0.2; done\n"
                                        "echo \"DeskHost: the terminal is already running\"\nexit 1\n";
    std::filesystem::permissions(app + "/DeskHost", std::filesystem::perms::owner_all);
    const auto shell = [](const std::string& command) {
        std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        std::string output;
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        if (pipe)
            ::pclose(pipe);
        return output;
    };
    const int terminal =
        std::atoi(shell("cd '" + app + "' && { ./DeskHost hold > /dev/null 2>&1 & echo $!; }").c_str());
    ASSERT_GT(terminal, 0);
    int market = 0;
    // Nothing outlives the test, whatever step fails.
    struct Ender {
        const int& terminal;
        const int& market;
        ~Ender()
        {
            ::kill(terminal, SIGKILL);
            if (market > 0)
                ::kill(market, SIGKILL);
        }
    } ender{terminal, market};
    const std::string environment = "VANTORO_APP_ROOT='" + app + "' VANTORO_BUILD_DIR='" +
        std::filesystem::path(LOCALMARKET_PROGRAM).parent_path().parent_path().string() +
        "' VANTORO_LOCAL_MARKET_QUOTE_PORT=" + std::to_string(quotePort) +
        " VANTORO_LOCAL_MARKET_ORDER_PORT=" + std::to_string(orderPort) +
        " VANTORO_LOCAL_MARKET_CLOUD_PORT=" + std::to_string(cloudPort) + " DISPLAY=${DISPLAY:-:99} ";
    const std::string said =
        shell(environment + "bash '" LOCALMARKET_SOURCE_ROOT "/scripts/start-terminal.sh' 2>&1; echo \"exit $?\"");
    EXPECT_NE(said.find("The terminal is already running (pid "), std::string::npos) << said;
    EXPECT_NE(said.find("): the local market runs for it (pid "), std::string::npos) << said;
    EXPECT_NE(said.find("DeskHost: the terminal is already running"), std::string::npos) << said;
    EXPECT_NE(said.find("exit 0"), std::string::npos) << said;
    std::ifstream(app + "/Temp/localmarket.pid") >> market;
    ASSERT_GT(market, 0) << said;
    EXPECT_EQ(::kill(market, 0), 0) << "the market did not outlive the run command\n" << said;
    EXPECT_NE(shell("cat '" + app + "/Temp/localmarket.log'").find("quotes on"), std::string::npos);

    // The terminal's own run ends: its market had gone; the one brought back goes too.
    std::ofstream(app + "/stop.sh") << "set -eu; . '" << LOCALMARKET_SCRIPT
                                    << "'; local_market_quote_port=" << quotePort
                                    << "; local_market_order_port=" << orderPort
                                    << "; local_market_cloud_port=" << cloudPort
                                    << "; local_market_pid=1999999999; local_market_child=1; local_market_program='"
                                    << LOCALMARKET_PROGRAM << "'; local_market_stop '" << app << "'; echo done\n";
    const std::string stopped = shell("bash '" + app + "/stop.sh'");
    EXPECT_NE(stopped.find("Stopping the local market started again for this terminal (pid " + std::to_string(market)),
              std::string::npos)
        << stopped;
    EXPECT_TRUE(plat::test::PumpUntil([&] { return Gone(market); }, 10000));
    if (Gone(market))
        market = 0; // its number may be another's by now
    EXPECT_FALSE(std::filesystem::exists(app + "/Temp/localmarket.pid"));
}

// The fills' positions outlast the run: written to the state file when the market ends, read
// when it starts again, and answered in the reserves; a line this market cannot place is left out.
TEST(LocalMarketState, PositionsAreKeptFromOneRunToTheNext)
{
    plat::test::TempAppRoot root;
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.state = root.Path() + "localmarket-positions.txt";
    {
        LocalMarket market(o);
        ASSERT_TRUE(market.Ok()) << market.Error();
        const std::vector<std::string> answers = market.Desk().Handle(
            "1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=C;13=2330;14=3;16=S1065;17=B;181=LMT;101=ROD;195=K0;94=AKVT;");
        ASSERT_FALSE(market.Desk().Holdings().empty()) << answers.size();
    }
    const std::string file = root.Read("localmarket-positions.txt");
    ASSERT_EQ(0u, file.rfind("localmarket state 2\n0012345 2330 ", 0)) << file;
    const std::string kept = file.substr(file.find('\n') + 1, file.find('\n', file.find('\n') + 1) - file.find('\n'));
    // A file as earlier runs wrote it (its lines without records), with lines this market lacks.
    root.Write("localmarket-positions.txt", kept + "0012345 NOSUCH 1 0 1 0\n0012345 2317 x\n0099999 2317 1 0 1 0\n");

    LocalMarket again(o);
    ASSERT_TRUE(again.Ok()) << again.Error();
    const std::vector<OrderDesk::Holding> holdings = again.Desk().Holdings();
    ASSERT_EQ(1u, holdings.size());
    EXPECT_EQ(kept, again.Desk().HoldingsText());
    bool listed = false;
    for (const std::string& body : again.Desk().Handle("1=2;2=34;4=9A95;5=0012345;48=T;"))
        listed = listed || Tag(body, 13) == "2330";
    EXPECT_TRUE(listed) << "the stock reserves answer the kept position";

    // Without a state file nothing is kept.
    Options none = o;
    none.state.clear();
    LocalMarket plain(none);
    EXPECT_TRUE(plain.Desk().Holdings().empty());
}

// The day's orders and fills outlast a restart of the market too: a terminal that logs in again
// gets the working order and the filled one back in the day's reports, and the day's fill; a
// change of the kept working order is taken; new orders are numbered after the kept ones. A
// line this market cannot place is left out, and the orders of another trade day are not taken.
TEST(LocalMarketState, TheDaysOrdersAndFillsAreKeptFromOneRunToTheNext)
{
    plat::test::TempAppRoot root;
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.state = root.Path() + "localmarket-state.txt";
    std::string restingNo, filledNo;
    {
        LocalMarket market(o);
        ASSERT_TRUE(market.Ok()) << market.Error();
        // One buy at the limit up fills at once, one at the limit down rests.
        const std::vector<std::string> filled = market.Desk().Handle(
            "1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=C;13=2330;14=2;16=+0;17=B;181=LMT;101=ROD;195=K1;94=AKVT;");
        ASSERT_EQ(2u, filled.size());
        filledNo = Tag(filled[0], 9);
        const std::vector<std::string> resting = market.Desk().Handle(
            "1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=C;13=2330;14=3;16=-0;17=B;181=LMT;101=ROD;195=K2;94=AKVT;");
        ASSERT_EQ(1u, resting.size());
        restingNo = Tag(resting[0], 9);
        ASSERT_NE("(none)", restingNo);
    }
    const std::string file = root.Read("localmarket-state.txt");
    ASSERT_NE(file.find("day " + std::to_string(kTradeDate) + "\n"), std::string::npos) << file;
    root.Write("localmarket-state.txt",
               file + "order 0012345 T NOSUCH 000099 L0099 % B 0 C 0 1 % LMT ROD % 1 0 0 0\n" +
                   "order 0012345 T 2330 broken\nfill 0099999 T 1=1;2=2;\n");

    LocalMarket again(o);
    ASSERT_TRUE(again.Ok()) << again.Error();
    std::vector<std::string> reports;
    for (const std::string& body : again.Desk().DayReports())
        if (Tag(body, 4) == "9A95" && Tag(body, 5) == "0012345")
            reports.push_back(body);
    int orders = 0, fills = 0;
    for (const std::string& body : reports) {
        if (body.rfind("1=1;2=1;", 0) == 0 && Tag(body, 13) != "(none)") {
            ++orders;
            EXPECT_EQ("2330", Tag(body, 13));
        }
        if (body.rfind("1=1;2=2;", 0) == 0) {
            ++fills;
            EXPECT_EQ(filledNo, Tag(body, 9));
            EXPECT_EQ("2", Tag(body, 38));
        }
    }
    EXPECT_EQ(2, orders) << "the working and the filled order";
    EXPECT_EQ(1, fills) << "the day's fill";
    // The kept working order can be cancelled.
    const std::vector<std::string> deleted = again.Desk().Handle("1=1;2=20;4=9A95;5=0012345;48=S;6=D;9=" + restingNo +
                                                                 ";11=0;12=C;13=2330;15=3;17=B;94=AKVT;");
    ASSERT_FALSE(deleted.empty());
    EXPECT_EQ("deleted: 2330 B 3, account 9A95-0012345", OrderDesk::ReportLine(deleted[0])) << deleted[0];
    const std::vector<std::string> next = again.Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=C;13=2330;14=1;16=-0;17=B;181=LMT;101=ROD;195=K3;94=AKVT;");
    ASSERT_FALSE(next.empty());
    EXPECT_GT(std::atoi(Tag(next[0], 9).c_str()), std::atoi(restingNo.c_str()));

    // Another trade day takes the positions but not the orders.
    Options tomorrow = o;
    tomorrow.tradeDate = kTradeDate + 1;
    root.Write("localmarket-state.txt", file);
    LocalMarket later(tomorrow);
    ASSERT_TRUE(later.Ok()) << later.Error();
    for (const std::string& body : later.Desk().DayReports())
        EXPECT_TRUE(Tag(body, 13) == "(none)" && body.rfind("1=1;2=2;", 0) != 0) << body;
}

// Earlier days' margin holdings from the data file, today's margin purchase closed by a short
// sale as a day trade (closed today, with both prices), the order kind echoed and logged, and a
// price moved on demand through the control file.
TEST(LocalMarketState, HoldingsDayTradesAndSteeredPrices)
{
    plat::test::TempAppRoot root;
    std::string data = localmarket::ReadWholeFile(LOCALMARKET_DATA);
    data += "\n[Holdings]\n2317=1,3000,200\n";
    Options o;
    o.data = root.Write("market.ini", data);
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.control = root.Path() + "control.txt";
    std::vector<std::string> log;
    std::mutex logLock;
    o.log = [&](const std::string& line) {
        std::lock_guard lock(logLock);
        log.push_back(line);
    };
    LocalMarket market(o);
    ASSERT_TRUE(market.Ok()) << market.Error();
    const auto reserve = [&](const char* code) {
        std::vector<std::pair<int, std::string>> details;
        for (const std::string& body : market.Desk().Handle("1=2;2=34;4=9A95;5=0012345;48=T;")) {
            if (Tag(body, 13) != code)
                continue;
            const auto pairs = plat::test::OrderServer::Split(body);
            for (std::size_t i = 0; i + 2 < pairs.size(); ++i)
                if (pairs[i].first == 64)
                    details.emplace_back(std::atoi(pairs[i].second.c_str()) * 10 + (pairs[i + 1].second == "S"),
                                         pairs[i + 2].second + "/" + pairs[i + 3].second);
        }
        return details;
    };
    using D = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(reserve("2317"), (D{{0, "3000/0"}, {70, "200/0"}, {40, "3000/0"}}));

    // Bought on margin at the limit up, which fills at once at the last price.
    market.Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=I;11=1;12=C;13=2330;14=2000;16=M0;17=B;181=LMT;101=ROD;195=K1;94=AKVT;");
    const std::vector<std::string> sold =
        market.Desk().Handle("1=1;2=20;4=9A95;5=0012345;48=T;6=I;11=2;12=C;13=2330;14=1000;16=-0;17=S;181=LMT;101=ROD;"
                             "195=K2;188=R0;94=AKVT;");
    ASSERT_EQ(sold.size(), 2u);
    EXPECT_EQ(Tag(sold[0], 188), "R0");
    EXPECT_NE(OrderDesk::FillLine(sold[1]).find(", kind R0"), std::string::npos) << OrderDesk::FillLine(sold[1]);
    const D day = reserve("2330");
    std::string shown;
    for (const auto& [k, v] : day)
        shown += std::to_string(k) + "=" + v + " ";
    // The short sale's reserve first (its order, its fill, nothing short held, its price), then
    // the margin purchase's (its order, its fill, what is still held, its price and the day trade
    // closed today with both prices).
    EXPECT_EQ(day,
              (D{{11, "1000/0"},
                 {21, "1000/1060000"},
                 {41, "0/0"},
                 {81, "1060/0"},
                 {10, "2000/0"},
                 {20, "2000/2120000"},
                 {40, "1000/0"},
                 {80, "1060/0"},
                 {100, "1000/1060"},
                 {101, "1000/1060"}}))
        << shown;

    // A cash day trade (現沖, trade type 7) counts with the cash holding: today's orders, buys
    // and sells, what is held now and its average price.
    market.Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=I;11=7;12=C;13=2412;14=2000;16=M0;17=B;181=LMT;101=ROD;195=K3;94=AKVT;");
    market.Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=I;11=7;12=C;13=2412;14=1000;16=-0;17=S;181=LMT;101=ROD;195=K4;94=AKVT;");
    std::string cashType;
    for (const std::string& body : market.Desk().Handle("1=2;2=34;4=9A95;5=0012345;48=T;"))
        if (Tag(body, 13) == "2412")
            cashType = Tag(body, 11);
    EXPECT_EQ(cashType, "0");
    EXPECT_EQ(
        reserve("2412"),
        (D{{10, "2000/0"}, {11, "1000/0"}, {20, "2000/259000"}, {21, "1000/129500"}, {40, "1000/0"}, {50, "129.5/0"}}));

    // The control file moves 2330 at the next update and is removed.
    root.Write("control.txt", "price 2330 1100\nnonsense\nprice NOSUCH 5\n");
    market.Start();
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return market.Desk().Holdings().size() > 0 && !std::filesystem::exists(o.control); }));
    ASSERT_TRUE(plat::test::PumpUntil([&] {
        const std::optional<std::size_t> index = market.TheMarket().Find("2330");
        return index && market.TheMarket().Get(*index).last == 110000;
    }));
    {
        std::lock_guard lock(logLock);
        EXPECT_NE(std::find(log.begin(), log.end(), "price of 2330 moved to 1100"), log.end());
    }
    // A file whose writer is not done yet (its line not ended) stays through the updates that
    // find it, and moves the price once its line ends.
    root.Write("control.txt", "price 2330 12");
    const auto volume = [&] {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < market.TheMarket().Count(); ++i)
            sum += market.TheMarket().Get(i).volume;
        return sum;
    };
    const std::int64_t before = volume();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return volume() >= before + 3; }));
    EXPECT_TRUE(std::filesystem::exists(o.control));
    root.Write("control.txt", "price 2330 1110\n");
    ASSERT_TRUE(plat::test::PumpUntil([&] {
        const std::optional<std::size_t> index = market.TheMarket().Find("2330");
        return index && market.TheMarket().Get(*index).last == 111000 && !std::filesystem::exists(o.control);
    }));
    std::lock_guard lock(logLock);
    EXPECT_EQ(std::find(log.begin(), log.end(), "price of 2330 moved to 12"), log.end());
}

// The details of a reserve transfer's messages of one symbol, one line a message: its market
// kind, then "item side value/amount" for each detail.
std::vector<std::string> ReserveLines(const std::vector<std::string>& bodies, const std::string& code)
{
    std::vector<std::string> lines;
    for (const std::string& body : bodies) {
        if (Tag(body, 13) != code || Tag(body, 60) == "(none)")
            continue;
        const auto pairs = plat::test::OrderServer::Split(body);
        std::string line = "m" + Tag(body, 32);
        for (std::size_t i = 0; i + 2 < pairs.size(); ++i)
            if (pairs[i].first == 64)
                line += " " + pairs[i].second + pairs[i + 1].second + " " + pairs[i + 2].second +
                    (i + 3 < pairs.size() && pairs[i + 3].first == 66 ? "/" + pairs[i + 3].second : "");
        lines.push_back(line);
    }
    return lines;
}

// Option combinations at the reference premiums (near calls 22800 at 260 and 22900 at 227, the
// near put 22800 at 260, February's call 22800 at 380): both legs fill together at their prices
// when the net is the order's price or better, each leg its own fill with its leg number and
// the one fill number of both; an immediate combination that cannot fill is cancelled whole, a
// working one fills when a leg's trade brings its net to the price; the log names both legs,
// and the positions follow both.
TEST(LocalMarketCombinations, BothLegsFillTogetherAtTheirPricesOrNeither)
{
    plat::test::TempAppRoot root;
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.state = root.Path() + "localmarket-state.txt";
    auto kept = std::make_unique<LocalMarket>(o);
    LocalMarket& market = *kept;
    ASSERT_TRUE(market.Ok()) << market.Error();
    const auto combo = [&](const std::string& first, char side, const std::string& price, const std::string& leg,
                           char legSide, const char* force) {
        return market.Desk().Handle("1=1;2=1;4=9A95;5=0098765;48=F;6=I;11=0;12=O;13=" + first + ";14=1;16=" + price +
                                    ";17=" + side + ";181=LMT;101=" + force + ";102=INPSS0101S;103=O_" + leg + "_" +
                                    legSide + "_1;195=C1;94=AKVT;");
    };
    struct Case {
        const char* what;
        std::string first;
        char side;
        std::string price;
        std::string leg;
        char legSide;
        // The leg fills' "symbol side price", or empty when the combination is cancelled.
        std::vector<std::string> fills;
    };
    const Case cases[] = {
        {"a bull call spread paying 33 for at most 40",
         "TXO22900A7",
         'S',
         "S40",
         "TXO22800A7",
         'B',
         {"TXO22900A7 S S227", "TXO22800A7 B S260"}},
        {"the same spread for at most 30", "TXO22900A7", 'S', "S30", "TXO22800A7", 'B', {}},
        {"a bought straddle paying 520 for at most 520",
         "TXO22800A7",
         'B',
         "S520",
         "TXO22800M7",
         'B',
         {"TXO22800A7 B S260", "TXO22800M7 B S260"}},
        {"a sold straddle receiving 520 for at least 530", "TXO22800A7", 'S', "S530", "TXO22800M7", 'S', {}},
        {"a calendar spread paying 120 for at most 130",
         "TXO22800A7",
         'S',
         "S130",
         "TXO22800B7",
         'B',
         {"TXO22800A7 S S260", "TXO22800B7 B S380"}},
        {"a bear call spread receiving 33 for at least -10",
         "TXO23000A7",
         'B',
         "-10",
         "TXO22900A7",
         'S',
         {"TXO23000A7 B S194", "TXO22900A7 S S227"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> got = combo(c.first, c.side, c.price, c.leg, c.legSide, "IOC");
        ASSERT_FALSE(got.empty());
        // The order's report carries both legs.
        EXPECT_EQ(Tag(got[0], 103), "O_" + c.leg + "_" + c.legSide + "_1");
        EXPECT_EQ(Tag(got[0], 102), "INPSS0101S");
        EXPECT_EQ(OrderDesk::ReportLine(got[0]),
                  "accepted: " + c.first + " " + c.side + " 1 at " + c.price.substr(c.price[0] == 'S') +
                      ", account 9A95-0098765, leg " + c.leg + " " + c.legSide);
        if (c.fills.empty()) {
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(Tag(got[1], 6) + Tag(got[1], 15), "D1") << "cancelled whole";
            continue;
        }
        ASSERT_EQ(got.size(), 3u);
        for (int leg = 1; leg <= 2; ++leg) {
            const std::string& fill = got[static_cast<std::size_t>(leg)];
            EXPECT_EQ(Tag(fill, 13) + " " + Tag(fill, 17) + " " + Tag(fill, 16), c.fills[leg - 1]);
            EXPECT_EQ(Tag(fill, 34), std::to_string(leg));
            EXPECT_EQ(Tag(fill, 36), Tag(got[1], 36));
            EXPECT_EQ(Tag(fill, 9), Tag(got[0], 9));
            EXPECT_EQ(Tag(fill, 38), "1");
            EXPECT_EQ(Tag(fill, 103), "(none)");
            EXPECT_NE(OrderDesk::FillLine(fill).find(", leg " + std::to_string(leg)), std::string::npos);
        }
    }
    // Unknown or malformed second legs are refused.
    for (const std::string& leg : {std::string("TXO99900A7"), std::string("TXO22900A7")}) {
        const std::vector<std::string> got = combo("TXO22900A7", 'S', "S40", leg, 'B', "IOC");
        ASSERT_EQ(got.size(), 1u) << leg;
        EXPECT_EQ(Tag(got[0], 24), "E") << leg;
    }

    // A working spread for at most 30 fills when its bought leg trades down to 257.
    const std::vector<std::string> resting = combo("TXO22900A7", 'S', "S30", "TXO22800A7", 'B', "ROD");
    ASSERT_EQ(resting.size(), 1u);
    const std::optional<std::size_t> bought = market.TheMarket().Find("TXO22800A7");
    ASSERT_TRUE(bought);
    WalkStep step;
    step.steer = std::make_pair(*bought, std::int64_t{2580});
    Trade trade;
    market.TheMarket().Next(1, &trade, step);
    EXPECT_TRUE(market.Desk().OnTrade(trade).empty()) << "a net of 31 is not yet 30";
    step.steer = std::make_pair(*bought, std::int64_t{2570});
    market.TheMarket().Next(2, &trade, step);
    const std::vector<std::string> filled = market.Desk().OnTrade(trade);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(Tag(filled[0], 13) + " " + Tag(filled[0], 16) + " " + Tag(filled[1], 13) + " " + Tag(filled[1], 16),
              "TXO22900A7 S227 TXO22800A7 S257");

    // The positions: each leg's contracts, bought and sold, in the futures account.
    const std::vector<std::string> reserves = market.Desk().Handle("1=2;2=6;4=9A95;5=0098765;48=F;");
    EXPECT_EQ(ReserveLines(reserves, "TXO22900A7"), (std::vector<std::string>{"m8 2S 3/34050 5S 227"}));
    EXPECT_EQ(ReserveLines(reserves, "TXO22800M7"), (std::vector<std::string>{"m8 2B 1/13000 5B 260"}));

    // A restarted market reports the day's combinations with their second legs again.
    kept.reset();
    LocalMarket again(o);
    ASSERT_TRUE(again.Ok()) << again.Error();
    // (Every report of an order goes out again as it went out: counted by order.)
    std::set<std::string> combinations;
    for (const std::string& body : again.Desk().DayReports())
        if (body.rfind("1=1;2=1;", 0) == 0 && Tag(body, 13) == "TXO22900A7" && Tag(body, 103) == "O_TXO22800A7_B_1")
            combinations.insert(Tag(body, 9));
    EXPECT_EQ(combinations.size(), 3u) << "the two spreads filled and the one cancelled";
}

// Odd lots in both sessions on top of round lots bought and sold: the reserve tells the whole
// lots and their day under market kind 1 and the odd shares with the odd-lot sessions' day
// under market kind 3, both at the one average price of what was bought; after an odd-lot sale
// the whole lot is gone and the odd shares are what is left.
TEST(LocalMarketOddLots, TheReserveTellsWholeLotsAndOddSharesApart)
{
    plat::test::TempAppRoot root;
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.state = root.Path() + "localmarket-state.txt";
    std::string kept;
    {
        LocalMarket market(o);
        ASSERT_TRUE(market.Ok()) << market.Error();
        const auto order = [&](char cls, char side, int quantity) {
            const std::vector<std::string> got = market.Desk().Handle(
                std::string("1=1;2=20;4=9A95;5=0012345;48=S;6=I;11=0;12=") + cls +
                ";13=2330;14=" + std::to_string(quantity) + ";16=" + (side == 'B' ? "S1065" : "S1055") + ";17=" + side +
                ";181=LMT;101=ROD;195=K;94=AKVT;");
            ASSERT_EQ(got.size(), 2u) << cls << side << quantity;
        };
        order('C', 'B', 1000);
        order('C', 'S', 1000);
        order('L', 'B', 50);
        order('D', 'B', 999);
        const auto reserve = [&] {
            return ReserveLines(market.Desk().Handle("1=2;2=34;4=9A95;5=0012345;48=T;"), "2330");
        };
        EXPECT_EQ(
            reserve(),
            (std::vector<std::string>{"m1 1B 1000/0 1S 1000/0 2B 1000/1060000 2S 1000/1060000 4B 1000/0 5B 1060/0",
                                      "m3 1B 1049/0 2B 1049/1111940 4B 49/0 5B 1060/0"}));
        order('L', 'S', 500);
        EXPECT_EQ(reserve(),
                  (std::vector<std::string>{"m1 1B 1000/0 1S 1000/0 2B 1000/1060000 2S 1000/1060000 4B 0/0 5B 1060/0",
                                            "m3 1B 1049/0 1S 500/0 2B 1049/1111940 2S 500/530000 4B 549/0 5B 1060/0"}));
        kept = reserve().back();
    }
    // The odd-lot part of the day outlasts a restart.
    LocalMarket again(o);
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_EQ(ReserveLines(again.Desk().Handle("1=2;2=34;4=9A95;5=0012345;48=T;"), "2330").back(), kept);
}

} // namespace

// The day's messages: pushed once a connection after its log-in, each body answered once a
// connection and id, whatever the client asks again.
TEST(LocalMarketMessages, PushedOnceALogInAndEachBodyAnsweredOnce)
{
    MarketMessages messages(20261217);
    const std::string pushed = messages.AfterLogin(1);
    EXPECT_NE(pushed.find(std::string("msgid=") + MarketMessages::BulletinId + ",msgtp=1,"), std::string::npos);
    EXPECT_NE(pushed.find(std::string("msgid=") + MarketMessages::BoardId + ",msgtp=3,"), std::string::npos);
    EXPECT_NE(pushed.find("sno=1:65535:2330|1:65535:2317|"), std::string::npos);
    EXPECT_NE(pushed.find("sndd=20261217 083000,"), std::string::npos);
    EXPECT_EQ(messages.AfterLogin(1), "");
    EXPECT_EQ(messages.AfterLogin(2), pushed);
    // Due at a connection's second heartbeat (or its first subscription).
    plat::test::QuoteClientFrame heartbeat;
    heartbeat.kind = plat::test::QuoteClientFrame::Heartbeat;
    EXPECT_EQ(messages.Due(heartbeat, 4), "");
    EXPECT_EQ(messages.Due(heartbeat, 4), pushed);
    EXPECT_EQ(messages.Due(heartbeat, 4), "");

    plat::test::QuoteClientFrame request;
    request.kind = plat::test::QuoteClientFrame::Request;
    request.format = 12;
    request.subtype = 13;
    request.text = std::string("msgid=") + MarketMessages::BoardId + ",";
    EXPECT_TRUE(MarketMessages::IsBodyRequest(request));
    const std::string body = messages.Answer(request, 2);
    EXPECT_NE(body.find("sno=1:65535:2330|1:65535:2317|"), std::string::npos);
    EXPECT_EQ(messages.Answer(request, 2), "");
    EXPECT_EQ(messages.Answer(request, 3), body);
    request.text = "msgid=NOSUCH,";
    EXPECT_EQ(messages.Answer(request, 2), "");
    request.subtype = 12;
    EXPECT_FALSE(MarketMessages::IsBodyRequest(request));
}

// A stock's day-trade code is the third column of [Stocks] (none by default); the market's log
// names each accepted order, change and delete, and nothing for a refusal.
TEST(LocalMarketData, DayTradeCodesAndTheLinesOfOrderReports)
{
    std::string error;
    const std::string market = "[Market]\nUser=a\nPassword=b\nBranch=c\nStockAccount=d\nFuturesAccount=e\n";
    const std::optional<MarketData> data =
        ParseMarketData(market + "[Stocks]\n2330=X,1060,3\n2317=Y,208.5\n", kTradeDate, error);
    ASSERT_TRUE(data) << error;
    const auto code = [&](const char* symbol) {
        for (const Instrument& in : data->instruments)
            if (in.code == symbol)
                return in.dayTrade;
        return '?';
    };
    EXPECT_EQ('3', code("2330"));
    EXPECT_EQ('0', code("2317"));
    EXPECT_FALSE(ParseMarketData(market + "[Stocks]\n2330=X,1060,7\n", kTradeDate, error));
    EXPECT_NE(error.find("day-trade code"), std::string::npos) << error;

    struct Case {
        std::string body;
        std::string line;
    };
    const Case cases[] = {
        {"1=1;2=1;4=9A95;5=0012345;6=I;13=2330;17=B;16=S1050;14=1000;24=Y;",
         "accepted: 2330 B 1000 at 1050, account 9A95-0012345"},
        {"1=1;2=1;4=9A95;5=0012345;6=D;13=2330;17=B;16=S1050;15=1000;24=Y;",
         "deleted: 2330 B 1000, account 9A95-0012345"},
        {"1=1;2=1;4=9A95;5=0012345;6=C;13=2330;17=S;16=S1055;192=Y;15=0;24=Y;",
         "changed: 2330 S price 1055, account 9A95-0012345"},
        {"1=1;2=1;4=9A95;5=0012345;6=C;13=2330;17=S;16=S1055;192=N;15=2;24=Y;",
         "changed: 2330 S 2 fewer, account 9A95-0012345"},
        // A refusal, with the server's reason.
        {"1=1;2=1;4=9A95;5=0012345;6=I;13=2330;17=B;16=S1170;14=1000;24=E;26=" +
             plat::Utf8ToCp950("委託價格超出漲跌停範圍") + ";",
         "refused: 2330 B 1000 at 1170, account 9A95-0012345: 委託價格超出漲跌停範圍"},
        {"1=1;2=2;4=9A95;5=0012345;6=I;13=2330;17=B;16=S1050;38=1000;24=Y;", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, OrderDesk::ReportLine(c.body)) << c.body;
}

// The order client's risk-text request (2-18) of list 1 gets the two alarm terms with a user
// threshold, the other lists only their end; every product of the futures exchange carries its
// variant number (tag 56), which the order settings' untradable products page filters on.
TEST(LocalMarketReference, RiskTermsAndProductVariants)
{
    Market market(TestData(), 3, 1000, 90000);
    const OrderReference reference(market, {}, kTradeDate, {});
    using plat::test::OrderServer;
    const std::vector<std::string> terms = reference.Answer("1=2;2=18;500=1;");
    ASSERT_EQ(3u, terms.size());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i + 1 < terms.size(); ++i)
        for (const auto& [tag, value] : OrderServer::Split(terms[i]))
            if (tag == 488)
                lines.push_back(plat::Cp950ToUtf8(value));
    EXPECT_EQ(
        (std::vector<std::string>{"482@融資委託超過設定張數|1:999:5:>=:X|融資張數警示|融資委託張數超過設定張數時提示",
                                  "483@融券委託超過設定張數|1:999:6:>=:X|融券張數警示|融券委託張數超過設定張數時提示"}),
        lines);
    const OrderServer::Pairs end = OrderServer::Split(terms.back());
    EXPECT_NE(end.end(), std::find(end.begin(), end.end(), std::make_pair(59, std::string("1"))));
    EXPECT_NE(end.end(), std::find(end.begin(), end.end(), std::make_pair(500, std::string("1"))));
    EXPECT_EQ(1u, reference.Answer("1=2;2=18;500=4;").size());

    std::vector<std::string> products;
    for (const std::string& body : reference.Answer("1=2;2=4;51=2;")) {
        std::string code, variant, point;
        for (const auto& [tag, value] : OrderServer::Split(body)) {
            if (tag == 13)
                code = value;
            if (tag == 56)
                variant = value;
            if (tag == 72)
                point = value;
        }
        if (!code.empty())
            products.push_back(code + ":" + variant + ":" + point);
    }
    // Each product with its point value: the money one point of its price moves.
    for (const char* product : {"TXF:1:200", "MXF:1:50", "TXO:1:50"})
        EXPECT_NE(products.end(), std::find(products.begin(), products.end(), product)) << product;
}

// With --group-leader the stock account leads the group of both accounts.
TEST(LocalMarketGroupLeader, TheStockAccountLeadsTheGroup)
{
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.groupLeader = true;
    LocalMarket market(o);
    ASSERT_TRUE(market.Ok()) << market.Error();
    OrderWireClient client(market.OrderPort());
    client.Send("1=9;2=1;48= ;28=demo;47=demo1234;");
    const std::vector<std::string> list = client.Read(3);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Tag(list[i], 77) + ":" + Tag(list[i], 75) + "-" + Tag(list[i], 76), "G1:9A95-0012345") << i;
}

// With --own-group as well both accounts come in the log-in's own group, which has no id.
TEST(LocalMarketGroupLeader, TheOwnGroupHasNoId)
{
    Options o;
    o.data = LOCALMARKET_DATA;
    o.tradeDate = kTradeDate;
    o.startTime = 93000;
    o.groupLeader = true;
    o.ownGroup = true;
    LocalMarket market(o);
    ASSERT_TRUE(market.Ok()) << market.Error();
    OrderWireClient client(market.OrderPort());
    client.Send("1=9;2=1;48= ;28=demo;47=demo1234;");
    const std::vector<std::string> list = client.Read(3);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ("", Tag(list[i], 77)) << list[i];
        EXPECT_EQ(Tag(list[i], 75) + "-" + Tag(list[i], 76), "9A95-0012345") << i;
    }
}

} // namespace localmarket_test
