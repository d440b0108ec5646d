// The watch engine through the real BrokerLink against the loopback order server: a tick that
// crosses the levels of a stock part sends its closing order, which the server receives as a
// new order at the limit down ("-0") with the module's order kind R0 and the closing trade type.
#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/flushquote.h"
#include "modules/intradaybook/flushreserve.h"

#include "common/base/routinelog.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "platform/core/datetime.h"
#include "platform/core/messages.h"
#include "platform/core/namedlock.h"
#include "platform/core/textcodec.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orderlink_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

// The deskapi and pricelink lambdas capture nothing and reach the config path and the tick history
// through these.
std::string g_config;
records::THistRecord* g_history = nullptr;

// Drives a TFlushReserve of its own through the loaded BrokerLink library, with quotes fed by hand
// through Notice. What the engine sends is read back from server_.
class WatchOrderLink : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenOrderWindowRoot({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BrokerLink.so"}));
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111"));
        ASSERT_NO_FATAL_FAILURE(Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}}}));
        auto* bytes = reinterpret_cast<unsigned char*>(&quote);
        // All-ones bytes are NaN in a double, so prices left unset count as missing. VOLUME is set
        // afterwards to 100, the value from which the volume member counts up.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote.Key.exc = 1;
        quote.Key.sexc = 0xFFFF;
        std::strcpy(quote.Key.sno, "2330");
        quote.VOLUME = 100;
        relation.QuoteSubscribed = 1;
        quote.Relation = &relation;
        history.Entries = records::NewRecordList();
        g_history = &history;
        g_config = Root.Path() + "Config";
        Root.Write("Config/.keep", "");
        Root.Write("Quote/.keep", "");
        deskapi::GetVNTRPath = [](std::int32_t i) -> const char* { return i == 3 ? g_config.c_str() : nullptr; };
        pricelink::OpenHistData = [](HWND, const records::THistRequest*) { return g_history; };
        pricelink::GetQuotePath = [](WORD, char* buffer, std::int32_t size) {
            std::snprintf(buffer, static_cast<std::size_t>(size), "%s/../Quote", g_config.c_str());
            return buffer;
        };
        std::strcpy(reserve.BranchCode, "9A95");
        std::strcpy(reserve.AccountNo, "1111111");
        reserve.AccountType = 'T';
        reserve.Exchange = 1;
        std::strcpy(reserve.Symbol, "2330");
        // The clock is pinned before the engine is built, so the time of day at which the test
        // runs has no effect.
        plat::SetFixedNow(EncodeDateTime(2024, 1, 2, 9, 30, 0, 0));
        engine = std::make_unique<TFlushReserve>();
    }
    void TearDown() override
    {
        // The engine goes first, while its bindings, the fixed clock and the history list are
        // still in place.
        engine.reset();
        deskapi::GetVNTRPath = nullptr;
        pricelink::OpenHistData = nullptr;
        pricelink::GetQuotePath = nullptr;
        plat::ClearFixedNow();
        records::FreeRecordList(history.Entries);
        CloseOrderWindowRoot();
    }

    // Plays one trade: the tick enters the history first, then the quote is reported with the same
    // volume, so the engine finds the matching tick already there. The first call raises the
    // volume from 100 to 101.
    void Notice(double price)
    {
        auto t = std::make_unique<records::TTickEntry>();
        std::memset(t.get(), 0, sizeof *t);
        t->Last = price;
        t->Volume = ++volume;
        {
            // The named lock covers just the append and is released before OnQuote runs.
            TLockGuard guard(lock);
            records::RecordListAppend(history.Entries, t.get());
        }
        // Moving the unique_ptr does not move the tick, so the address given to the history list
        // stays valid when this vector grows.
        ticks.push_back(std::move(t));
        quote.VOLUME = volume;
        engine->Quote().OnQuote(&quote);
        plat::PumpMessages();
    }

    records::TQuoteSymbolRecord quote{};
    records::TSymbolRelation relation{};
    records::THistRecord history{};
    records::ReserveRecord reserve{};
    TNamedLock lock{"KVRTQ_HistoryDataSyncObject"};
    std::vector<std::unique_ptr<records::TTickEntry>> ticks;
    std::uint32_t volume = 100;
    std::unique_ptr<TFlushReserve> engine;
};

TEST_F(WatchOrderLink, ACrossedLevelSendsTheClosingOrder)
{
    TStopEntry* e = engine->Settings().FindOrAdd(TStopKey{&reserve, 'B', 0, 1});
    e->Quantity = e->Remaining = 2000;
    e->BuyPrice = 100;
    e->QuoteRecord = &quote;
    e->SymbolKey = quote.Key;
    e->Unit = 1000;
    // Comes after BuyPrice, from which the levels are worked out, and before the watch is switched
    // on.
    e->ComputeLevels(TStopPercents{});
    engine->SetLossWatch(0, e, true);
    Notice(97); // beyond stop-loss 2: the rest
    // The order travels through the message queue and the server connection, hence the wait. On a
    // timeout the engine's log is printed; the root path is cut off because Root.Read takes a
    // relative name.
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }, 5000))
        << Root.Read(engine->LogFile()->FileName().substr(Root.Path().size()));
    const std::map<int, std::string> order = server_.NewOrders("2330")[0];
    EXPECT_EQ(order.at(16), "-0");
    // The part was bought, key side 'B', so its closing order is a sale.
    EXPECT_EQ(order.at(17), "S");
    EXPECT_EQ(order.at(11), "2");
    // One tick passed both loss levels, so the whole 2000 goes out in a single order and nothing
    // remains on the entry.
    EXPECT_EQ(order.at(14), "2000");
    EXPECT_EQ(order.at(188), "R0");
    EXPECT_EQ(order.at(5), "1111111");
    EXPECT_EQ(e->Remaining, 0u);
}

// 更新庫存 asks the server for the account's positions each time it is pressed, also right after
// a transfer of them, with no report of the account in between.
TEST_F(WatchOrderLink, UpdatingThePositionsAsksTheServerEachTime)
{
    std::vector<void*> accounts;
    brokerlink::ListOrderAccount(
        [](void* item, void* list) { static_cast<std::vector<void*>*>(list)->push_back(item); }, &accounts);
    ASSERT_FALSE(accounts.empty());
    auto* account = static_cast<records::AccountRecord*>(accounts[0]);
    const auto requests = [&] {
        int n = 0;
        // Counts the messages that begin with either position request. The closing semicolon is
        // part of the match, so function 6 is not confused with 60.
        for (const OrderServer::Inbound& in : server_.Received())
            n += in.body.rfind("1=2;2=34;", 0) == 0 || in.body.rfind("1=2;2=6;", 0) == 0;
        return n;
    };
    // The book borrows the engine's settings and parameters. It is local to the test and so is
    // gone before TearDown frees the engine.
    TDayTradeProfit book(0, &engine->Settings(), 0, &engine->Param());
    book.SetAccount(account);
    for (int press = 1; press <= 2; ++press) {
        book.RequestReserve();
        // The count must be 1 after the first press and 2 after the second; a second press that
        // sent nothing would stay at 1 and time out.
        ASSERT_TRUE(PumpUntil([&] { return requests() == press; }, 5000)) << press;
        const int function = account->AccountType == 'S' ? 34 : 6;
        // Answers with an empty position list under the function number that fits the account
        // type. The notice is awaited below, so the next press comes after a finished transfer.
        ASSERT_TRUE(server_.PushPositions(function, AccountOf('T', "1111111"), {}));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, function), -1) >= press; }, 5000));
    }
}

} // namespace

} // namespace orderlink_test
