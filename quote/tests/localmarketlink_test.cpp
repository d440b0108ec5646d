// The quote client's own kernel logged in to the local market as the demonstration user: every
// reference-data download it starts completes (as the reference-data list follows them), the
// store gets the market's symbols with their names, tick sizes and relations, subscribed symbols
// get their reference prices and updates while the others get none, and a history request gets
// the day's ticks and minute bars the walk has made.
#include "testsupport/localmarket/localmarket.h"

#include "common/contracts/quotenotices.h"
#include "common/quotes/symbol.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/namedlock.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "quote/quotekernel.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace localmarketlink_test {

using namespace ::localmarket;
namespace {

using plat::test::PumpUntil;
using records::TQuoteSymbolRecord;

constexpr std::uint32_t kTradeDate = 20261217;

std::uint32_t Bit(WPARAM exchange)
{
    return 1u << (static_cast<std::uint32_t>(exchange) & 31u);
}

// A window that follows the downloads the way the reference-data list does: a status notice
// starts a kind for an exchange, the kind's completion notice ends it.
class DownloadList {
public:
    DownloadList()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            const int kind = static_cast<int>(l & 0xFFFF);
            if (m == WM_QUOTEREQSTAT) {
                started_.insert(kind);
                pending_[kind] |= Bit(w);
            } else if (m == WM_QUOTEUPDATE) {
                pending_[kind] &= ~Bit(w);
                ++completions_[kind];
            }
            return 0;
        });
    }
    ~DownloadList() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    bool Started(int format, int subtype) const { return started_.count(format | subtype << 8) > 0; }
    int Completions(int format, int subtype) const
    {
        const auto it = completions_.find(format | subtype << 8);
        return it == completions_.end() ? 0 : it->second;
    }
    bool AnyPending() const
    {
        for (const auto& [kind, bits] : pending_)
            if (bits)
                return true;
        return false;
    }

private:
    HWND hwnd_ = 0;
    std::set<int> started_;
    std::map<int, std::uint32_t> pending_;
    std::map<int, int> completions_;
};

// A window that counts the quote notices it gets by format and subtype.
class Counter {
public:
    Counter()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE)
                ++got_[static_cast<int>(l & 0xFFFF)];
            return 0;
        });
    }
    ~Counter() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    int Count(int format, int subtype) const
    {
        const auto it = got_.find(format | subtype << 8);
        return it == got_.end() ? 0 : it->second;
    }

private:
    HWND hwnd_ = 0;
    std::map<int, int> got_;
};

struct LocalMarketLinkFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<LocalMarket> market;
    DownloadList downloads;
    Counter account;
    Counter utility;
    std::unique_ptr<TQuoteKernel> kernel;
    // The lock the link's frame thread writes a record's fields under, by its name.
    const TNamedLock fieldsLock{"KVRTQ_SymbolRecordFields"};

    LocalMarketLinkFixture()
    {
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        // The shipped data, and one category of every stock: a board longer than one message.
        std::ifstream shipped(LOCALMARKET_DATA, std::ios::binary);
        std::stringstream text;
        text << shipped.rdbuf();
        std::string all = "\n99=全部,";
        for (const char* code : {"2330", "2317", "2454", "2308", "2382", "2412", "2881", "2882", "2891", "2886", "2884",
                                 "2892", "2303", "2002", "1301", "1303", "1216", "2603", "2609", "2615", "3711", "2357",
                                 "2379", "3008", "2207", "6505", "2344", "2409", "3481", "2888", "2498", "1101"})
            all += std::string(code) + " ";
        Options o;
        o.data = root.Write("localmarket.ini", text.str() + all + "\n");
        o.tradeDate = kTradeDate;
        o.startTime = 93000;
        o.rate = 400;
        market = std::make_unique<LocalMarket>(o);
        EXPECT_TRUE(market->Ok()) << market->Error();
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->Execute();
        kernel->RegisterWindow(TQuoteKernel::wkRequestStatus, downloads.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkRelation, downloads.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkAcctInfo, account.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkUtility, utility.Handle());
    }
    ~LocalMarketLinkFixture() override
    {
        kernel.reset();
        market.reset();
        unsetenv("XDG_CONFIG_HOME");
    }

    // Connects, logs the demonstration user in and waits until every download it started has
    // completed.
    void LogIn()
    {
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(market->QuotePort()));
        ASSERT_TRUE(market->Quotes().WaitForClient(1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "demo");
        std::strcpy(login.Password, "demo1234");
        std::strcpy(login.Software, "VANTORO");
        ASSERT_EQ(kernel->LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 25) > 0; }));
        ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 3) > 0 && !downloads.AnyPending(); }, 10000))
            << "a download of the reference-data list never completed";
    }
    TQuoteSymbolRecord* Symbol(int exchange, const char* code)
    {
        return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(static_cast<std::uint16_t>(exchange), 0xFFFF), code);
    }
    std::size_t Index(const char* code) { return *market->TheMarket().Find(code); }
};

using LocalMarketLink = LocalMarketLinkFixture;

TEST_F(LocalMarketLink, ReferenceDataCompletesAndFillsTheStoreFromTheMarketData)
{
    LogIn();
    // Every row of the list was started and finished: symbol information, dividends, futures
    // relations, exchange information, tick sizes, categories (group heads) and the board index.
    for (const auto& [format, subtype] :
         std::vector<std::pair<int, int>>{{9, 16}, {9, 2}, {9, 8}, {9, 11}, {9, 12}, {9, 13}, {9, 14}}) {
        EXPECT_TRUE(downloads.Started(format, subtype)) << format << "/" << subtype;
        EXPECT_GT(downloads.Completions(format, subtype), 0) << format << "/" << subtype;
    }
    EXPECT_TRUE(kernel->Store().HasSymbols());
    EXPECT_EQ(kernel->PendingSymbolExchanges(), 0u);
    // The 32 listed stocks, their 8 warrants, the emerging market's summary symbol (the emerging
    // stocks come only to a client that asks for the emerging market) and the weighted index.
    EXPECT_EQ(kernel->Store().CollectSymbols(1).size(), 32u + 8u + 1u + 1u);
    // Exchange 2: the 4 index futures, the 22 options of each of the two months, the two months of
    // each of the two stock futures and the continuous futures code.
    EXPECT_EQ(kernel->Store().CollectSymbols(2).size(), 4u + 2u * 22u + 2u * 2u + 1u);

    // Names in the wire's code page, as the data file has them.
    struct Named {
        int exchange;
        const char* code;
        const char* name;
    };
    for (const Named& n : {Named{1, "2330", "台積電"}, Named{1, "3711", "日月光投控"}, Named{2, "TXFA7", "台股期貨01"},
                           Named{2, "MXFB7", "小型台指02"}, Named{2, "TXO22300M7", "台指選擇權01P22300"}}) {
        const TQuoteSymbolRecord* r = Symbol(n.exchange, n.code);
        ASSERT_NE(r, nullptr) << n.code;
        EXPECT_EQ(std::string(r->name), plat::Utf8ToCp950(n.name)) << n.code;
    }
    const TQuoteSymbolRecord* stock = Symbol(1, "2330");
    EXPECT_EQ(stock->grp, 24u);
    // Listed and trading, so that boards show them.
    for (const char* code : {"2330", "TXFA7", "TXO22300M7"})
        EXPECT_EQ(TSymbol(Symbol(code[0] == 'T' ? 2 : 1, code)).GetListingState(), 0) << code;
    const TQuoteSymbolRecord* future = Symbol(2, "TXFA7");
    EXPECT_EQ(future->setm, 202701u);
    EXPECT_EQ(future->ldate, 20270120u);
    const TQuoteSymbolRecord* put = Symbol(2, "TXO22300M7");
    EXPECT_STREQ(put->eprc, "22300");
    EXPECT_STREQ(put->poc, "P");
    // A warrant: of the option class, with its terms and underlying from the second list.
    const TQuoteSymbolRecord* warrant = Symbol(1, "03011P");
    ASSERT_NE(warrant, nullptr);
    EXPECT_STREQ(warrant->deri, "OPTS");
    EXPECT_STREQ(warrant->eprc, "1000");
    // Under the warrant's own key (its market, no sub-exchange), where the warrant symbol looks.
    auto keyed = [&](TQuoteManager::TKeyedList list) { return kernel->Store().KeyedText(1, 0xFFFF, "03011P", list); };
    ASSERT_TRUE(PumpUntil([&] { return !keyed(TQuoteManager::klWarrants).empty(); }));
    EXPECT_EQ(keyed(TQuoteManager::klWarrants), "001.65535.03011P=2330");
    EXPECT_EQ(keyed(TQuoteManager::klWarrantInfo), "001.65535.03011P=5000:1000:100:");

    // The tick sizes the walk moves by, linked to each symbol by its price type.
    auto tick = [&](const TQuoteSymbolRecord* r) {
        return r && r->Relation ? static_cast<const records::TTickBeatEntry*>(r->Relation->TickSize) : nullptr;
    };
    ASSERT_NE(tick(stock), nullptr);
    EXPECT_EQ(tick(stock)->DecimalPoint, 2);
    ASSERT_NE(tick(future), nullptr);
    EXPECT_EQ(tick(future)->DecimalPoint, 0);
    ASSERT_NE(tick(put), nullptr);
    EXPECT_EQ(tick(put)->DecimalPoint, 1);
    struct Bands {
        const TQuoteSymbolRecord* symbol;
        const TickBands& walk;
        double unit;
    };
    for (const Bands& b : {Bands{stock, StockTicks(), 100}, Bands{put, OptionTicks(), 10}}) {
        const records::TRecordList* list = tick(b.symbol)->Bands;
        ASSERT_EQ(records::RecordListCount(list), static_cast<std::int32_t>(b.walk.size())) << b.symbol->Key.sno;
        for (std::int32_t i = 0; i < records::RecordListCount(list); ++i) {
            const auto* band = static_cast<const records::TTickBand*>(records::RecordListItem(list, i));
            EXPECT_DOUBLE_EQ(band->Tick, static_cast<double>(b.walk[std::size_t(i)].tick) / b.unit) << i;
            if (b.walk[std::size_t(i)].below != INT64_MAX) {
                EXPECT_DOUBLE_EQ(band->High, static_cast<double>(b.walk[std::size_t(i)].below) / b.unit) << i;
            }
        }
    }

    // The futures relations: the products with their kinds, multipliers and contract months.
    const records::TRelInfoRecord* txf = nullptr;
    const records::TRelInfoRecord* txo = nullptr;
    for (const records::TRelInfoRecord* r : kernel->Store().Relations()) {
        if (std::strcmp(r->Code, "TXF") == 0)
            txf = r;
        if (std::strcmp(r->Code, "TXO") == 0)
            txo = r;
    }
    ASSERT_NE(txf, nullptr);
    ASSERT_NE(txo, nullptr);
    EXPECT_EQ(txf->K4, 3); // the option windows list kinds 1 and 2 as option products
    EXPECT_EQ(txf->bet, 200);
    EXPECT_EQ(records::RecordListCount(txf->Members), 2);
    EXPECT_EQ(txo->K4, 2);
    EXPECT_STREQ(txo->UnderlyingCode, "TXFA7");
    // The options are keyed under sub-exchange 3, the index futures under 2, as their list and
    // relation name it, and each contract finds its product there.
    EXPECT_EQ(txo->SubExchange, 3);
    EXPECT_EQ(put->Key.sexc, 3);
    ASSERT_NE(put->Relation, nullptr);
    EXPECT_EQ(put->Relation->RelInfo, txo);
    EXPECT_EQ(kernel->Store().LookupSymbol(TQuoteManager::MakeKey(2, 3), "TXO22300M7"), put);
    EXPECT_EQ(future->Key.sexc, 2);
    EXPECT_EQ(future->Relation->RelInfo, txf);

    // The board index: the stocks by category under a heading, the futures by product; a
    // board's contents are its symbols.
    records::TBoardContents* semiconductors = nullptr;
    records::TBoardContents* txfBoard = nullptr;
    records::TBoardContents* every = nullptr;
    for (records::TBoardContents* c : kernel->Store().BoardContents()) {
        const records::TBoardIndexRecord& i = *c->Index;
        if (i.exc == 1 && i.grpid == 24)
            semiconductors = c;
        if (i.exc == 1 && i.grpid == 99)
            every = c;
        if (i.exc == 2 && std::string(i.Name) == plat::Utf8ToCp950("台股期貨"))
            txfBoard = c;
    }
    ASSERT_NE(semiconductors, nullptr);
    ASSERT_NE(txfBoard, nullptr);
    ASSERT_NE(every, nullptr);
    EXPECT_EQ(std::string(semiconductors->Index->Name), plat::Utf8ToCp950("半導體業"));
    EXPECT_STREQ(semiconductors->Index->SpecSet, "TWTGRP|MURZO_GRP|");
    Counter boardWindow;
    kernel->RegisterBoardContents(boardWindow.Handle(), semiconductors);
    kernel->RegisterBoardContents(boardWindow.Handle(), txfBoard);
    kernel->RequestBoardContents(semiconductors, false);
    kernel->RegisterBoardContents(boardWindow.Handle(), every);
    kernel->RequestBoardContents(txfBoard, false);
    kernel->RequestBoardContents(every, false);
    ASSERT_TRUE(PumpUntil([&] { return boardWindow.Count(12, 14) == 3; }));
    auto codes = [](const records::TBoardContents* c) {
        std::vector<std::string> out;
        for (const TQuoteSymbolRecord* r : c->Symbols)
            out.emplace_back(r->Key.sno);
        return out;
    };
    EXPECT_EQ(codes(semiconductors), (std::vector<std::string>{"2303", "2330", "2344", "2379", "2454", "3711"}));
    EXPECT_EQ(codes(txfBoard), (std::vector<std::string>{"TXFA7", "TXFB7"}));
    EXPECT_STREQ(semiconductors->UpdateTime, "20261217080000");
    ASSERT_EQ(every->Symbols.size(), 32u);
    EXPECT_STREQ(every->Symbols.front()->Key.sno, "2330");
    EXPECT_STREQ(every->Symbols.back()->Key.sno, "1101");
    EXPECT_STREQ(every->UpdateTime, "20261217080000") << "every symbol of the long board was found";

    // Subscribed, a stock and a future get their reference prices and limits from the walk's data.
    Counter board;
    kernel->RegisterSymbol(board.Handle(), Symbol(1, "2330"));
    kernel->RegisterSymbol(board.Handle(), Symbol(2, "TXFA7"));
    ASSERT_TRUE(PumpUntil([&] {
        TQuoteSymbolRecord* stock = Symbol(1, "2330");
        TQuoteSymbolRecord* future = Symbol(2, "TXFA7");
        // The frame thread writes the records' fields under the record fields' lock.
        TLockGuard held(fieldsLock);
        return !std::isnan(stock->PREV) && !std::isnan(future->PREV);
    }));
    EXPECT_DOUBLE_EQ(Symbol(1, "2330")->PREV, 1060);
    EXPECT_DOUBLE_EQ(Symbol(1, "2330")->CEIL, 1165);
    EXPECT_DOUBLE_EQ(Symbol(2, "TXFA7")->PREV, 22800);
    EXPECT_EQ(Symbol(2, "TXFA7")->PriceDecimals, 0);
}

TEST_F(LocalMarketLink, OnlySubscribedSymbolsMoveAndHistoriesHoldTheDaySoFar)
{
    LogIn();
    Counter board;
    TQuoteSymbolRecord* watched = Symbol(1, "2330");
    kernel->RegisterSymbol(board.Handle(), watched);
    ASSERT_TRUE(PumpUntil([&] {
        TLockGuard held(fieldsLock);
        return !std::isnan(watched->PREV);
    }));
    market->Start();
    // The walk moves every instrument; the client hears of 2330 only. Once a trade of 2330 made
    // after 2317's first one has reached the store, 2317's would have too, had it been sent.
    Market& walk = market->TheMarket();
    ASSERT_TRUE(PumpUntil([&] { return walk.Get(Index("2317")).volume > 0; }, 20000));
    const std::size_t after = walk.DayTicks(Index("2330")).size();
    ASSERT_TRUE(PumpUntil([&] { return walk.DayTicks(Index("2330")).size() > after; }, 20000));
    const auto target = static_cast<std::uint32_t>(walk.DayTicks(Index("2330"))[after].volume);
    ASSERT_TRUE(PumpUntil([&] {
        TLockGuard held(fieldsLock);
        return watched->VOLUME >= target;
    }));
    const TQuoteSymbolRecord* other = Symbol(1, "2317");
    {
        TLockGuard held(fieldsLock);
        EXPECT_TRUE(std::isnan(other->PREV));
        EXPECT_TRUE(std::isnan(other->LAST));
        EXPECT_EQ(other->UpdateCount, 0u);
    }

    // The day's ticks of 2330, then its one-minute bars.
    const std::vector<DayTick> before = walk.DayTicks(Index("2330"));
    Counter chart;
    records::THistRequest request{};
    request.Key.exc = 1;
    request.Key.sexc = 0xFFFF;
    std::strcpy(request.Key.sno, "2330");
    request.Kind = 0;
    records::THistRecord* ticks = kernel->OpenHistory(chart.Handle(), request);
    ASSERT_NE(ticks, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return chart.Count(7, 242) == 1; }));
    ASSERT_GE(records::RecordListCount(ticks->Entries), static_cast<std::int32_t>(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto* t = static_cast<const records::TTickEntry*>(
            records::RecordListItem(ticks->Entries, static_cast<std::int32_t>(i)));
        EXPECT_EQ(t->dtTime, before[i].time) << i;
        EXPECT_DOUBLE_EQ(t->Last, static_cast<double>(before[i].price) / 100) << i;
        EXPECT_EQ(t->Volume, static_cast<std::uint32_t>(before[i].volume)) << i;
        EXPECT_EQ(t->vdDate, kTradeDate);
    }
    request.Kind = 1;
    request.Period = 1;
    records::THistRecord* bars = kernel->OpenHistory(chart.Handle(), request);
    ASSERT_NE(bars, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return chart.Count(7, 242) == 2; }));
    ASSERT_GT(records::RecordListCount(bars->Entries), 0);
    const auto* first = static_cast<const records::TBarEntry*>(records::RecordListItem(bars->Entries, 0));
    EXPECT_EQ(first->Time, 93000u);
    EXPECT_DOUBLE_EQ(first->Open, static_cast<double>(before.front().price) / 100);
    EXPECT_LE(first->Low, first->High);
    kernel->CloseHistory(chart.Handle(), ticks);
    kernel->CloseHistory(chart.Handle(), bars);

    // Unsubscribed, 2330 stops moving in the store while the walk goes on. A later
    // subscription's answer marks what the server had sent by then.
    auto mark = [&](const char* code) {
        TQuoteSymbolRecord* marker = Symbol(1, code);
        kernel->RegisterSymbol(board.Handle(), marker);
        return PumpUntil([&] {
            TLockGuard held(fieldsLock);
            return !std::isnan(marker->PREV);
        });
    };
    kernel->UnregisterSymbol(board.Handle(), watched);
    ASSERT_TRUE(market->Quotes().WaitUntil([&] {
        for (const plat::test::QuoteSubscription& s : market->Quotes().Subscriptions())
            if (s.code == "2330" && s.action == -1)
                return true;
        return false;
    }));
    ASSERT_TRUE(mark("2454"));
    const std::int64_t volumeThen = walk.Get(Index("2330")).volume;
    const std::size_t walked = walk.DayTicks(Index("2330")).size();
    ASSERT_TRUE(PumpUntil([&] { return walk.DayTicks(Index("2330")).size() >= walked + 3; }, 20000));
    ASSERT_TRUE(mark("2308"));
    TLockGuard held(fieldsLock);
    EXPECT_LE(static_cast<std::int64_t>(watched->VOLUME), volumeThen);
    EXPECT_LT(static_cast<std::int64_t>(watched->VOLUME), walk.Get(Index("2330")).volume);
}

} // namespace

} // namespace localmarketlink_test
