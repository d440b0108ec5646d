// The watch engine on a driven clock, over a quote record with its tick history and a BrokerLink
// stood in by the test that records every order it is given: the levels and trigger states of
// a long and a short part, the halves, the timed close-out, the working closes a rebuild must
// not sell twice, refused closes, a lost order link and the log.
#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/flushquote.h"
#include "modules/intradaybook/flushreserve.h"
#include "modules/intradaybook/stopparam.h"

#include "common/base/routinelog.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/contracts/ordernotices.h"
#include "common/records/storerecords.h"
#include "platform/core/datetime.h"
#include "platform/core/messages.h"
#include "platform/core/namedlock.h"
#include "platform/core/textcodec.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace flushreserve_test {

namespace {

using plat::test::TempAppRoot;

// Copies of the order's fields, taken at the moment of sending, so a test can check them after the
// engine is done with its order record.
struct Sent {
    std::string symbol;
    char side;
    std::string price;
    std::uint32_t qty;
    char tradeType;
    std::string kind;
};

// What BrokerLink holds for the test: the orders sent, the reports of them, the reserves.
struct Broker {
    std::vector<Sent> sent;
    // A report points to its main record and back with bare pointers, so both are owned here and
    // have to be cleared together.
    std::vector<std::unique_ptr<records::EntrustRecord>> mains;
    std::vector<std::unique_ptr<records::ReportEntry>> reports;
    // The open quantity of the report at the same index; the two lists grow together, and LeftOf
    // relies on it.
    std::vector<std::int32_t> left;
    std::vector<records::ReserveRecord*> reserves;
    std::vector<records::AccountRecord*> accounts;
    // Any value but 0 makes OpenNewOrder refuse the order with that code.
    std::int32_t answer = 0;
    // When off, an order is accepted but no report of it appears, as in the time between sending
    // and the first report.
    bool reportSends = true;
    bool online = true;
    records::ExchangeInfoRecord exchange{};
} g;

// VntrPath hands out a pointer into this string, so it has to outlive the call.
std::string g_config;
std::string g_quote;

std::int32_t OpenNewOrder(const records::AccountHeader*, records::TOrderRecord* order, records::ReportEntry** entry)
{
    if (entry)
        *entry = nullptr;
    // A refused order returns before it is recorded, so sent holds accepted orders only.
    if (g.answer != 0)
        return g.answer;
    g.sent.push_back({order->Symbol, order->Side, order->Price, order->OrderQty, static_cast<char>(order->TradeType),
                      records::FieldString(order->OrderKind, 4)});
    if (g.reportSends) {
        auto main = std::make_unique<records::EntrustRecord>();
        std::memset(main.get(), 0, sizeof *main);
        main->FunctionCode = 'I';
        main->Status = 'Y';
        main->Side = order->Side;
        main->TradeType = static_cast<char>(order->TradeType);
        std::strcpy(main->Symbol, order->Symbol);
        // Branch and account equal those of the Reserve helper, so that a report can be matched
        // with the part it closes.
        std::strcpy(main->BranchCode, "9A95");
        std::strcpy(main->AccountNo, "0123456");
        std::memcpy(main->OrderKindCode, order->OrderKind, 2);
        auto report = std::make_unique<records::ReportEntry>();
        std::memset(report.get(), 0, sizeof *report);
        report->Main = main.get();
        main->Owner = report.get();
        // A new order has nothing filled yet, so its whole quantity is open and counts as a
        // working close until a test changes it.
        g.left.push_back(static_cast<std::int32_t>(order->OrderQty));
        g.mains.push_back(std::move(main));
        g.reports.push_back(std::move(report));
    }
    return 0;
}

bool ListOrderReport(TItemCallback callback, void* data)
{
    for (const auto& r : g.reports)
        callback(r.get(), data);
    return true;
}

std::int32_t LeftOf(records::ReportEntry* entry)
{
    // Finds the report by address; an entry not in the list has nothing left.
    for (std::size_t i = 0; i < g.reports.size(); ++i)
        if (g.reports[i].get() == entry)
            return g.left[i];
    return 0;
}

bool ListHoldLedger(TItemCallback callback, records::AccountRecord*, void* data)
{
    // The account is ignored, so a test must put only reserves of the wanted account into the
    // list.
    for (records::ReserveRecord* r : g.reserves)
        callback(r, data);
    return true;
}

bool ListOrderAccount(TItemCallback callback, void* data)
{
    for (records::AccountRecord* a : g.accounts)
        callback(a, data);
    return true;
}

bool OnLine()
{
    return g.online;
}

records::ExchangeInfoRecord* ExchangeInfo(const void*)
{
    return &g.exchange;
}

const char* VntrPath(std::int32_t index)
{
    return index == 3 ? g_config.c_str() : nullptr;
}

char* QuotePath(WORD, char* buffer, std::int32_t size)
{
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", g_quote.c_str());
    return buffer;
}

// One margin reserve of a stock: the previous balance and today's figures by detail item.
struct Reserve {
    records::ReserveRecord record{};
    std::vector<records::PositionDetail> details;

    Reserve()
    {
        std::strcpy(record.BranchCode, "9A95");
        std::strcpy(record.AccountNo, "0123456");
        record.AccountType = 'T';
        record.Exchange = 1;
        record.SubExchange = 0xFFFF;
        record.Market = 1;
        std::strcpy(record.Symbol, "2330");
        record.Details = records::NewRecordList();
    }
    ~Reserve() { records::FreeRecordList(record.Details); }
    Reserve& Add(char method, char side, std::int32_t item, double value, double amount = 0)
    {
        // Details are only collected here. Their addresses go into the record in Done, because the
        // vector may move its elements while it grows; call Done once, after the last Add.
        details.push_back(records::PositionDetail{1, method, side, item, value, amount, 0, 1});
        return *this;
    }
    records::ReserveRecord* Done()
    {
        for (auto& d : details)
            records::RecordListAppend(record.Details, &d);
        return &record;
    }
};

class Engine : public ::testing::Test {
protected:
    Engine()
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&quote);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote.Key.exc = 1;
        quote.Key.sexc = 0xFFFF;
        std::strcpy(quote.Key.sno, "2330");
        quote.unit = 1000;
        quote.VOLUME = 100;
        quote.LAST = 100;
        relation.QuoteSubscribed = 1;
        relation.HistData = &history;
        quote.Relation = &relation;
        history.Entries = records::NewRecordList();
        // Drops the orders, reports and switches a previous test left in the global.
        g = Broker{};
        g.exchange.SessionState = 1;
        g_config = root.Path() + "Config";
        g_quote = root.Path() + "Quote";
        // Writing a file creates the folder, so Config and Quote exist before the engine wants to
        // read and write there.
        root.Write("Config/.keep", "");
        root.Write("Quote/.keep", "");
        brokerlink::OpenNewOrder = OpenNewOrder;
        brokerlink::ListOrderReport = ListOrderReport;
        brokerlink::GetLeftQuantity = LeftOf;
        brokerlink::ListHoldLedger = ListHoldLedger;
        brokerlink::ListOrderAccount = ListOrderAccount;
        brokerlink::OnLine = OnLine;
        brokerlink::OrderExchangeInfo = ExchangeInfo;
        s_quote = &quote;
        pricelink::FindSymbol = [](const records::TSymbolKey*) { return s_quote; };
        deskapi::GetVNTRPath = VntrPath;
        pricelink::GetQuotePath = QuotePath;
        pricelink::OpenHistData = OpenHistory;
        // The clock is fixed at 09:05:07, well before the close-out time, so a test that wants the
        // timed close-out has to move it.
        plat::SetFixedNow(EncodeDateTime(2026, 12, 21, 9, 5, 7, 0));
        // Built last, because its construction already writes to the log and so needs the folders,
        // the order link and the clock.
        engine = std::make_unique<TFlushReserve>();
    }
    ~Engine() override
    {
        // Goes first, because its end is logged too and it may still use the links and the history
        // cleared below.
        engine.reset();
        brokerlink::OpenNewOrder = nullptr;
        brokerlink::ListOrderReport = nullptr;
        brokerlink::GetLeftQuantity = nullptr;
        brokerlink::ListHoldLedger = nullptr;
        brokerlink::ListOrderAccount = nullptr;
        brokerlink::OnLine = nullptr;
        brokerlink::OrderExchangeInfo = nullptr;
        pricelink::OpenHistData = nullptr;
        pricelink::FindSymbol = nullptr;
        pricelink::GetQuotePath = nullptr;
        deskapi::GetVNTRPath = nullptr;
        plat::ClearFixedNow();
        records::FreeRecordList(history.Entries);
        // Takes out messages still queued, so that they do not reach the next test.
        plat::PumpMessages();
    }

    static records::THistRecord* OpenHistory(HWND, const records::THistRequest*) { return s_history; }

    // A part of the reserve with its prices and quantity, as the book leaves it.
    TStopEntry* Part(char side, std::uint32_t qty, double cost, std::uint8_t today = 1)
    {
        // Side and today are part of the key, so two parts of the reserve that differ in one of
        // them are separate entries, while the same pair returns the entry already there.
        TStopEntry* e = engine->Settings().FindOrAdd(TStopKey{&reserve.record, side, 0, today});
        e->Quantity = qty;
        e->Remaining = qty;
        (side == 'B' ? e->BuyPrice : e->SellPrice) = cost;
        e->QuoteRecord = &quote;
        e->SymbolKey = quote.Key;
        e->Unit = 1000;
        e->Decimals = 2;
        // Has to follow the price, since the levels are worked out from it; with both watches off
        // all four levels are filled.
        e->ComputeLevels(engine->Param().Percents());
        return e;
    }

    // Ticks of one notice, then the notice, then the sending pass it posted.
    void Notice(std::initializer_list<double> prices)
    {
        for (double p : prices) {
            auto t = std::make_unique<records::TTickEntry>();
            std::memset(t.get(), 0, sizeof *t);
            t->Last = p;
            t->Size = 1;
            t->Volume = ++volume;
            {
                // Held only for the append and released before the notice below, which makes the
                // engine read the same list.
                TLockGuard guard(historyLock);
                records::RecordListAppend(history.Entries, t.get());
            }
            ticks.push_back(std::move(t));
            quote.LAST = p;
            quote.VOLUME = volume;
        }
        // All prices are in the history by now, so they count as one notice. The engine only posts
        // the sending pass; without the pump after it no order would show up in g.sent.
        engine->Quote().OnQuote(&quote);
        plat::PumpMessages();
    }

    std::string Log() const { return root.Read(LogName()); }
    std::string LogName() const
    {
        const std::string full = engine->LogFile()->FileName();
        // The temporary folder reads files by a path relative to itself, so its own part is cut
        // off the front.
        return full.substr(root.Path().size());
    }

    TempAppRoot root;
    records::TQuoteSymbolRecord quote{};
    records::TSymbolRelation relation{};
    records::THistRecord history{};
    TNamedLock historyLock{"KVRTQ_HistoryDataSyncObject"};
    std::vector<std::unique_ptr<records::TTickEntry>> ticks;
    std::uint32_t volume = 100;
    Reserve reserve;
    std::unique_ptr<TFlushReserve> engine;
    static inline records::THistRecord* s_history = nullptr;
    static inline records::TQuoteSymbolRecord* s_quote = nullptr;

    // OpenHistory is static and finds the history of the running fixture through this pointer.
    void SetUp() override { s_history = &history; }
};

TEST_F(Engine, LongPartMovesThroughItsStatesAndClosesHalfThenTheRest)
{
    // Follows one part through both profit stages: four lots at 100, with levels 101 and 102 and a
    // pull-back of 1 percent.
    TStopEntry* e = Part('B', 4000, 100);
    EXPECT_DOUBLE_EQ(e->ProfitLevel1, 101);
    EXPECT_DOUBLE_EQ(e->ProfitLevel2, 102);
    EXPECT_DOUBLE_EQ(e->LossLevel1, 99);
    engine->SetProfitWatch(0, e, true);
    ASSERT_NE(e->Primary, nullptr);
    EXPECT_EQ(e->Status, ssRunning);

    // The price passes level 1, so the level moves up to 101.5 and the execute price becomes 101.5
    // * 0.99 = 100.485. The primary condition now waits for level 2 at 102 while the secondary one
    // is there for the pull-back; nothing is sold yet.
    Notice({101.5});
    EXPECT_DOUBLE_EQ(e->ProfitLevel1, 101.5);
    EXPECT_NEAR(e->ExecutePrice, 100.485, 1e-9);
    ASSERT_NE(e->Primary, nullptr);
    EXPECT_DOUBLE_EQ(e->Primary->Condition.Threshold, 102);
    ASSERT_NE(e->Secondary, nullptr);
    EXPECT_TRUE(g.sent.empty());

    // 100.4 is below the execute price of 100.485, so half of the four lots goes out and 2000
    // remain under watch.
    Notice({100.4});
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].qty, 2000u);
    EXPECT_EQ(g.sent[0].side, 'S');
    EXPECT_EQ(g.sent[0].price, "-0");
    EXPECT_EQ(g.sent[0].kind, "R0");
    EXPECT_EQ(g.sent[0].tradeType, '2'); // today's long part: a short sale
    EXPECT_EQ(e->Status, ssTouched);
    EXPECT_EQ(e->Remaining, 2000u);

    // Reaching level 2 gives a new execute price of 102 * 0.99 = 100.98. The next tick of 101 is
    // still above it and sells nothing.
    Notice({102});
    EXPECT_DOUBLE_EQ(e->ProfitLevel2, 102);
    EXPECT_NEAR(e->ExecutePrice, 100.98, 1e-9);
    Notice({101});
    EXPECT_EQ(g.sent.size(), 1u);
    // A price equal to the execute price is enough. The rest is sold, the watch ends and its
    // conditions leave the quote engine, so no symbol remains.
    Notice({100.98});
    ASSERT_EQ(g.sent.size(), 2u);
    EXPECT_EQ(g.sent[1].qty, 2000u);
    EXPECT_EQ(e->ProfitWatch, 0);
    EXPECT_EQ(e->Status, ssDone);
    EXPECT_TRUE(engine->Quote().Symbols().empty());
    const std::string log = Log();
    EXPECT_NE(log.find("<觸價><停利價 1><StopSet><1=(T)9A95-0123456,2=2330,3=今,4=多,5=未了結,6=100.000,"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("<觸價價格(101.50)介於停利價 1 與 2 之間"), std::string::npos);
    EXPECT_NE(log.find("<觸價><執行價 2>"), std::string::npos);
}

TEST_F(Engine, FirstTickBeyondLevelTwoWatchesTheExecutePriceAlone)
{
    TStopEntry* e = Part('B', 2000, 100, 0);
    engine->SetProfitWatch(0, e, true);
    // The tick jumps over both levels. Level 2 follows to 102.5 and the execute price is 102.5 *
    // 0.99 = 101.475; no higher level is left to wait for, so there is no primary condition.
    Notice({102.5});
    EXPECT_DOUBLE_EQ(e->ProfitLevel2, 102.5);
    EXPECT_NEAR(e->ExecutePrice, 101.475, 1e-9);
    EXPECT_EQ(e->Primary, nullptr);
    Notice({101.475});
    ASSERT_EQ(g.sent.size(), 1u);
    // Beyond level 2 the whole part is closed and not a half, which would be 1000.
    EXPECT_EQ(g.sent[0].qty, 2000u);
    EXPECT_EQ(g.sent[0].tradeType, '1'); // a carried long part: a margin sale
}

TEST_F(Engine, ShortPartsAreMirrored)
{
    TStopEntry* e = Part('S', 2000, 100);
    EXPECT_DOUBLE_EQ(e->ProfitLevel1, 99);
    EXPECT_DOUBLE_EQ(e->LossLevel2, 102);
    engine->SetProfitWatch(0, e, true);
    // For a short part a falling price is the profit: level 1 follows down to 98.5 and the execute
    // price lies 1 percent above it, at 98.5 * 1.01 = 99.485.
    Notice({98.5});
    EXPECT_DOUBLE_EQ(e->ProfitLevel1, 98.5);
    EXPECT_NEAR(e->ExecutePrice, 99.485, 1e-9);
    // 99.5 has risen past the execute price, so half of the 2000 is bought back.
    Notice({99.5});
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].side, 'B');
    EXPECT_EQ(g.sent[0].price, "+0");
    EXPECT_EQ(g.sent[0].tradeType, '1'); // today's short part: a margin purchase
    EXPECT_EQ(g.sent[0].qty, 1000u);
}

TEST_F(Engine, StopLossClosesHalfBetweenTheLevelsAndTheRestBeyond)
{
    TStopEntry* e = Part('B', 3000, 100);
    engine->SetLossWatch(0, e, true);
    Notice({98.5}); // between 99 and 98
    ASSERT_EQ(g.sent.size(), 1u);
    // Three lots have no even half; the half is rounded up to two lots, which leaves one for level
    // 2.
    EXPECT_EQ(g.sent[0].qty, 2000u);
    ASSERT_NE(e->LossCondition, nullptr);
    EXPECT_DOUBLE_EQ(e->LossCondition->Condition.Threshold, 98);
    // The second level is met by an equal price. The remaining lot is sold, and the watch and its
    // condition are gone.
    Notice({98});
    ASSERT_EQ(g.sent.size(), 2u);
    EXPECT_EQ(g.sent[1].qty, 1000u);
    EXPECT_EQ(e->LossWatch, 0);
    EXPECT_EQ(e->LossCondition, nullptr);
}

TEST_F(Engine, SwitchingOffRestoresLevelsAndASameSwitchDoesNothing)
{
    TStopEntry* e = Part('B', 2000, 100);
    engine->SetProfitWatch(0, e, true);
    // The log is compared as a whole: switching on a watch that is on already must not write a
    // line.
    const std::string before = Log();
    engine->SetProfitWatch(0, e, true);
    EXPECT_EQ(Log(), before);
    Notice({101.5});
    // The tick had moved level 1 to 101.5 and set an execute price. Switching off brings back 101
    // and 0 from the cost of 100, which ComputeLevels does only when the switch is already 0.
    engine->SetProfitWatch(0, e, false);
    EXPECT_EQ(e->Primary, nullptr);
    EXPECT_EQ(e->Secondary, nullptr);
    EXPECT_DOUBLE_EQ(e->ProfitLevel1, 101);
    EXPECT_DOUBLE_EQ(e->ExecutePrice, 0);
    EXPECT_TRUE(engine->Quote().Symbols().empty());
}

TEST(CloseQuantity, HalvesInWholeLots)
{
    // The half counts whole lots and rounds up: 3000 is three lots and gives two, 2500 has two
    // whole lots and gives one, 500 has none and gives 0, and 5 with a unit of 1 gives 3.
    const struct {
        std::uint32_t remaining, unit, half;
    } cases[] = {{3000, 1000, 2000}, {1000, 1000, 1000}, {2500, 1000, 1000}, {500, 1000, 0}, {5, 1, 3}};
    for (const auto& c : cases) {
        TStopEntry e;
        e.Remaining = c.remaining;
        e.Unit = c.unit;
        EXPECT_EQ(TFlushReserve::CloseQuantity(e, false), c.half) << c.remaining << "/" << c.unit;
        // A full close takes everything that remains, with no rounding to lots, so 2500 stays
        // 2500.
        EXPECT_EQ(TFlushReserve::CloseQuantity(e, true), c.remaining);
    }
}

TEST_F(Engine, AZeroHalfSendsNothingAndSaysSo)
{
    // 500 shares are less than one lot of 1000, so the half at the first loss level is 0. No order
    // may go out with that quantity, and the log has to name the skipped one.
    TStopEntry* e = Part('B', 500, 100);
    engine->SetLossWatch(0, e, true);
    Notice({98.5});
    EXPECT_TRUE(g.sent.empty());
    EXPECT_NE(Log().find("<委託略過>"), std::string::npos);
}

TEST_F(Engine, TimedCloseOutRunsFromOneSecondPastThirteenTwentyFive)
{
    TStopEntry* a = Part('B', 2000, 100);
    TStopEntry* b = Part('S', 1000, 100);
    // Differs from the first part only in being carried, which makes it a separate entry; an order
    // over 3000 would show that the flag was ignored.
    Part('B', 3000, 100, 0); // not flagged
    engine->SetForcedClose(0, a, true);
    engine->SetForcedClose(0, b, true);
    // Exactly 13:25:00 is still too early; the close-out starts one second later.
    plat::SetFixedNow(EncodeDateTime(2026, 12, 21, 13, 25, 0, 0));
    engine->CloseOutTimer();
    plat::PumpMessages();
    EXPECT_TRUE(g.sent.empty());
    // The time has come but the order link is down. Nothing may be sent, and the flags must stay
    // set so that the next timer call after the link is back can close the parts.
    g.online = false;
    plat::SetFixedNow(EncodeDateTime(2026, 12, 21, 13, 25, 1, 0));
    engine->CloseOutTimer();
    plat::PumpMessages();
    EXPECT_TRUE(g.sent.empty());
    g.online = true;
    engine->CloseOutTimer();
    plat::PumpMessages();
    ASSERT_EQ(g.sent.size(), 2u);
    EXPECT_EQ(g.sent[0].qty, 2000u);
    EXPECT_EQ(g.sent[1].qty, 1000u);
    EXPECT_EQ(a->ForcedClose, 0);
    EXPECT_EQ(b->ForcedClose, 0);
    // The flags were cleared with the sending, so a further timer call finds nothing to close and
    // no order is doubled.
    engine->CloseOutTimer();
    plat::PumpMessages();
    EXPECT_EQ(g.sent.size(), 2u);
}

// A half close still working, then a reserve notice that resets the part, then a second trigger:
// what is sent never exceeds the part, whether the first close is already reported or not.
TEST_F(Engine, ARebuildDoesNotSellWorkingClosesTwice)
{
    for (bool reported : {true, false}) {
        SCOPED_TRACE(reported);
        // Both rounds share one engine, so orders, reports and entries of the first are cleared
        // before the second starts.
        g.sent.clear();
        g.reports.clear();
        g.mains.clear();
        g.left.clear();
        g.reportSends = reported;
        engine->DropAllEntries();
        Reserve r;
        r.Add('1', 'B', 2, 2000, 100).Add('1', 'B', 4, 2000).Add('1', 'B', 8, 100);
        g.reserves = {r.Done()};
        records::AccountRecord account{};
        std::strcpy(account.BranchCode, "9A95");
        std::strcpy(account.AccountNo, "0123456");
        account.AccountType = 'T';
        TDayTradeProfit* book = engine->GetBook(HWND(0));
        book->SetAccount(&account);
        ASSERT_EQ(book->OpenRows().size(), 1u);
        TStopEntry* e = book->OpenRows()[0]->Entry;
        EXPECT_EQ(e->Quantity, 2000u);
        engine->SetLossWatch(0, e, true);
        Notice({98.5}); // half: 1000
        ASSERT_EQ(g.sent.size(), 1u);
        // The rebuild sets the part up again from the reserve, which does not know of the order
        // yet. The 1000 still working have to be taken off, leaving 1000; in the second round no
        // report exists, so the engine must know its own sending.
        engine->OnReserve(&account); // the reserve still shows 2000
        // The rows are made anew by the notice, so the entry is fetched again from the new row.
        e = book->OpenRows()[0]->Entry;
        EXPECT_EQ(e->Remaining, 1000u);
        // 97 is beyond the second loss level of 98 and closes the rest. The watch was not switched
        // on again, so this also shows that it survived the rebuild.
        Notice({97});
        ASSERT_EQ(g.sent.size(), 2u);
        EXPECT_EQ(g.sent[0].qty + g.sent[1].qty, 2000u);
        // The account and the reserve are locals of this round, so the book has to let go of them
        // before the round ends.
        book->SetAccount(nullptr);
        engine->FreeBook(book);
    }
}

TEST_F(Engine, ACancelledTicketSendsNothingAndTheNextTriggerSendsAgain)
{
    std::vector<std::string> tickets;
    int answer = 2;
    // The ticket is replaced by a callback that captures answer by reference, so changing the
    // variable later changes what the next ticket returns: 2 cancels and 1 confirms.
    engine->SetConfirm(true, [&](TOrderForm*) {
        tickets.push_back("ticket");
        return answer;
    });
    TStopEntry* e = Part('B', 2000, 100);
    engine->SetLossWatch(0, e, true);
    Notice({98.5}); // half, cancelled on the ticket
    EXPECT_EQ(tickets.size(), 1u);
    EXPECT_TRUE(g.sent.empty());
    // A cancelled order must give its quantity back; otherwise the next trigger would close only
    // 1000 of the 2000.
    EXPECT_EQ(e->Remaining, 2000u);
    EXPECT_NE(Log().find("<委託取消>"), std::string::npos);
    answer = 1;
    // 97 lies beyond the second loss level, so the full remaining 2000 goes out, including the
    // half cancelled before.
    Notice({97}); // the rest, confirmed
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].qty, 2000u);
}

TEST_F(Engine, ARefusedCloseIsLoggedAndTold)
{
    // A window that answers 0 to everything stands for an open form, so the engine has someone to
    // tell about the refusal.
    const HWND window = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) { return LRESULT(0); });
    engine->AddForm(window);
    TStopEntry* e = Part('B', 2000, 100);
    engine->SetLossWatch(0, e, true);
    // From here the link refuses each order with code 5, which has to turn up both in the log and
    // in the message kept for the user.
    g.answer = 5;
    Notice({97});
    EXPECT_TRUE(g.sent.empty());
    EXPECT_NE(Log().find("<委託失敗>"), std::string::npos);
    EXPECT_NE(Log().find("<Code=5>"), std::string::npos);
    EXPECT_NE(engine->LastCloseError().find("代碼 5"), std::string::npos);
    // Taken off the engine's list before it is destroyed, so that the engine does not hold a dead
    // window handle.
    engine->RemoveForm(window);
    DestroyWindow(window);
}

TEST_F(Engine, AClosingOrderTheServerRefusesIsLoggedAndTold)
{
    TStopEntry* e = Part('B', 2000, 100);
    engine->SetLossWatch(0, e, true);
    Notice({97});
    // The order was accepted at first; the refusal comes later, as a changed status in its report.
    ASSERT_EQ(g.reports.size(), 1u);
    records::EntrustRecord* main = g.mains[0].get();
    main->Status = 'E';
    const std::string note = plat::Utf8ToCp950("價格超過漲跌停");
    // At most one byte less than the field is copied, so the zero the record was filled with still
    // ends the text.
    std::memcpy(main->StatusName, note.data(), std::min(note.size(), sizeof main->StatusName - 1));
    // SendMessage returns only after the engine has handled the notice, so the checks need no
    // pump.
    SendMessage(engine->Window(), WM_ORDERNOTICE, NoticeKind(1, 1), reinterpret_cast<LPARAM>(g.reports[0].get()));
    EXPECT_NE(engine->LastCloseError().find("2330 平倉委託失敗"), std::string::npos) << engine->LastCloseError();
    EXPECT_NE(Log().find("<委託失敗>"), std::string::npos);
}

TEST_F(Engine, ALostOrderLinkDropsEntriesQueueAndRows)
{
    Reserve r;
    r.Add('1', 'B', 2, 2000, 100).Add('1', 'B', 4, 2000).Add('1', 'B', 8, 100);
    g.reserves = {r.Done()};
    records::AccountRecord account{};
    account.AccountType = 'T';
    TDayTradeProfit* book = engine->GetBook(HWND(0));
    book->SetAccount(&account);
    ASSERT_EQ(book->OpenRows().size(), 1u);
    TStopEntry* e = book->OpenRows()[0]->Entry;
    engine->SetProfitWatch(0, e, true);
    // The close stays in the queue because its sending pass is not run yet; the lost link has to
    // empty the queue before that happens.
    engine->QueueClose(e, 7, 1);
    EXPECT_EQ(engine->CloseQueue().size(), 1u);
    // The notice frees all entries, so the pointer e must not be used after this line.
    SendMessage(engine->Window(), WM_ORDERNOTICE, NoticeKind(1001, 2), 0);
    EXPECT_TRUE(engine->CloseQueue().empty());
    EXPECT_TRUE(book->OpenRows().empty());
    EXPECT_TRUE(engine->Settings().Entries().empty());
    EXPECT_TRUE(engine->Quote().Symbols().empty());
    // Runs whatever sending pass is still posted; it must find an empty queue and send nothing.
    plat::PumpMessages();
    EXPECT_TRUE(g.sent.empty());
    // The account is a local of the test while the engine lives until the fixture ends, so the
    // book must drop it here.
    book->SetAccount(nullptr);
}

// The confirmation setting reads as in every order window: item 4 on means no ticket before
// sending; off (the shipped default) means a ticket; a setting BookKeep does not answer sends
// without one.
TEST_F(Engine, OrdersAreConfirmedWhileNoEntrustPromptIsOff)
{
    static TSetupValue s_noPrompt;
    bookkeep::GetOrderSetupData = [](TSetupValue* result, BYTE kind, BYTE field) {
        *result = kind == 4 && field == 4 ? s_noPrompt : TSetupValue();
    };
    struct TCase {
        TSetupValue noPrompt;
        bool confirm;
    } const cases[] = {{TSetupValue(true), false},
                       {TSetupValue(false), true},
                       {TSetupValue(std::int32_t(0)), true},
                       {TSetupValue(), false}};
    // An integer 0 has to count as off just like false, while the empty value is the unanswered
    // setting.
    for (const TCase& c : cases) {
        s_noPrompt = c.noPrompt;
        // The setting is taken at construction, so each case needs a new engine. The old one is
        // destroyed first; a plain assignment would build the new one while the old still lives.
        engine.reset();
        engine = std::make_unique<TFlushReserve>();
        EXPECT_EQ(c.confirm, engine->ConfirmOrders()) << "setting index " << c.noPrompt.index();
    }
    // The fixture does not clear this link, so the test does it itself.
    bookkeep::GetOrderSetupData = nullptr;
}

TEST_F(Engine, TheLogHeaderIsWrittenOnceADay)
{
    // The fixture has started the engine once. This ends it and starts it again on the same day,
    // so the log holds two BEGIN and one END.
    engine.reset();
    engine = std::make_unique<TFlushReserve>();
    const std::string log = Log();
    auto count = [&log](const std::string& s) {
        std::size_t n = 0;
        for (std::size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1))
            ++n;
        return n;
    };
    // The second start finds the day 20261221 already kept in the settings file as LogFileDate and
    // leaves the header out, while the lines of each start are written both times.
    EXPECT_EQ(count("== This file is written by .\\CustomLib\\IntradayBook.dll (Class TFlushReserve). =="), 1u);
    EXPECT_EQ(count("Version=20120803"), 1u);
    EXPECT_EQ(count("FileDate=20261221"), 1u);
    EXPECT_EQ(count("BEGIN"), 2u);
    EXPECT_EQ(count("END"), 1u);
    EXPECT_EQ(count("<OrderKernelConnectStatus=OnLine>"), 2u);
    EXPECT_NE(root.Read("Config/DayTradeProfit.ini").find("LogFileDate=20261221"), std::string::npos);
}

} // namespace

} // namespace flushreserve_test
