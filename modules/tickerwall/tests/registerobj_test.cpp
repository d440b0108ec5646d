// The board window's registration list against the real PriceLink, loaded from the application
// root's CommonLib as a module loads it, and the loopback test quote server: one subscription
// per distinct record however often it is registered, page changes that keep a record on
// screen, odd-lot records and their base, the update calls and the trace lines.
#include "modules/tickerwall/shared/registerobj.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace registerobj_test {

using plat::test::PumpUntil;
using plat::test::QuoteServer;
using plat::test::QuoteSubscription;

namespace {

struct Update {
    records::TQuoteSymbolRecord* record;
    std::int32_t extra;
    std::uint32_t counter;
    void* owner;
};

// The build's application root, read before any fixture puts a temporary root in its place.
const std::string g_buildAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

void RecordUpdate(records::TQuoteSymbolRecord* record, std::int32_t extra, std::uint32_t counter, void* owner)
{
    static_cast<std::vector<Update>*>(owner)->push_back({record, extra, counter, owner});
}

// PriceLink logged in to the test quote server, with 2330, its odd lot _2330 and 2317 in the store.
struct RegisterObjLink : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;
    records::TQuoteSymbolRecord* stock = nullptr;
    records::TQuoteSymbolRecord* oddLot = nullptr;
    records::TQuoteSymbolRecord* other = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(g_buildAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        server.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_buildAppRoot, server));
        stock = Symbol("2330");
        oddLot = Symbol("_2330");
        other = Symbol("2317");
        ASSERT_TRUE(stock && oddLot && other);
        server.ClearFrames();
    }
    void TearDown() override
    {
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    // A real-time frame makes the store create the symbol (an odd lot after its board lot).
    records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        EXPECT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, code, 2, QuoteServer::Field(4, 10000, 4))));
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        records::TQuoteSymbolRecord* found = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return (found = pricelink::FindSymbol(&key)) != nullptr; })) << code;
        return found;
    }
    std::vector<std::string> Subscribed(int action) const
    {
        std::vector<std::string> codes;
        for (const QuoteSubscription& s : server.Subscriptions())
            if (s.action == action && s.kind == 1)
                codes.push_back(s.code);
        return codes;
    }
    // Sends a trade of code and pumps until an update for it reached the list, or two later
    // markers did (the marker symbol 2317 is registered by the caller). Two, because a notice of
    // a frame from before the marker's registration may still be on its way and count as one.
    bool TradeArrives(std::vector<Update>& updates, records::TQuoteSymbolRecord* record, const char* code, int price)
    {
        updates.clear();
        EXPECT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, code, 2, QuoteServer::Field(4, price, 4))));
        for (int marker = 0; marker < 2; ++marker)
            EXPECT_TRUE(
                server.Send(QuoteServer::RealTimeFrame(1, "2317", 2, QuoteServer::Field(4, price + marker, 4))));
        EXPECT_TRUE(PumpUntil([&] {
            int markers = 0;
            for (const Update& u : updates)
                markers += u.record == other;
            return markers >= 2;
        }));
        for (const Update& u : updates)
            if (u.record == record)
                return true;
        return false;
    }
};

} // namespace

TEST_F(RegisterObjLink, OneSubscriptionPerRecordAndTheLastReleaseUnsubscribes)
{
    std::vector<Update> updates;
    TRegisterObj list(&updates, RecordUpdate);
    list.Register(stock);
    list.Register(stock);
    list.Register(stock);
    list.Register(nullptr);
    EXPECT_EQ(3, list.UseCount(stock));
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(0).size() == 1; }));
    list.Register(other); // a later subscription shows that nothing else was sent before it
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(0).size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"2330", "2317"}), Subscribed(0));

    list.Release(stock);
    list.Release(stock);
    list.Release(nullptr);
    EXPECT_EQ(1, list.UseCount(stock));
    list.Release(stock);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(-1).size() == 1; }));
    EXPECT_EQ(std::vector<std::string>{"2330"}, Subscribed(-1));
    list.Release(stock); // no longer in the list
    EXPECT_EQ(0, list.UseCount(stock));
}

TEST_F(RegisterObjLink, ReplacingAPageKeepsASharedRecordWithoutAnyFrame)
{
    std::vector<Update> updates;
    TRegisterObj list(&updates, RecordUpdate);
    const std::vector<records::TQuoteSymbolRecord*> first{stock, nullptr};
    const std::vector<records::TQuoteSymbolRecord*> second{nullptr, stock, other};
    list.RegisterList(&first);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(0).size() == 1; }));
    list.ReplaceList(&first, &second);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(0).size() == 2; }));
    EXPECT_EQ(1, list.UseCount(stock));
    EXPECT_TRUE(Subscribed(-1).empty());
    EXPECT_EQ((std::vector<std::string>{"2330", "2317"}), Subscribed(0));
    list.ReplaceList(nullptr, &second); // nothing for a missing list
    EXPECT_EQ(1, list.UseCount(other));
}

TEST_F(RegisterObjLink, TheBaseRowKeepsItsUpdatesAfterItsOddLotIsReleased)
{
    std::vector<Update> updates;
    TRegisterObj list(&updates, RecordUpdate);
    list.Register(other);
    list.Register(stock);
    list.Register(oddLot);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(0).size() == 3; }));
    EXPECT_EQ((std::vector<std::string>{"2317", "2330", "_2330"}), Subscribed(0))
        << "the base is registered once, with its own entry";

    list.Release(oddLot);
    EXPECT_TRUE(TradeArrives(updates, stock, "2330", 10100)) << "the base stays open for its own row";
    // The release goes out on the link's send thread: wait until the server read it.
    EXPECT_TRUE(server.WaitUntil([&] { return Subscribed(-1) == std::vector<std::string>{"_2330"}; }))
        << ::testing::PrintToString(Subscribed(-1));

    list.Register(oddLot);
    list.Release(stock);
    EXPECT_TRUE(TradeArrives(updates, stock, "2330", 10200)) << "the odd lot's row still needs its base";
    list.Release(oddLot);
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed(-1).size() == 3; }));
    EXPECT_FALSE(TradeArrives(updates, stock, "2330", 10300)) << "nothing on the board needs it now";
}

TEST_F(RegisterObjLink, UpdatesCarryTheCounterAndOnlyUpdatesCount)
{
    std::vector<Update> updates;
    TRegisterObj list(&updates, RecordUpdate);
    list.Register(other);
    list.Register(stock);
    ASSERT_TRUE(TradeArrives(updates, stock, "2330", 10500));
    // The counter is the record's when the update is handed on: the last one's is the record's
    // now (an earlier one may stem from a frame sent before the registration).
    const Update* last = nullptr;
    for (const Update& u : updates)
        if (u.record == stock) {
            EXPECT_EQ(&updates, u.owner);
            last = &u;
        }
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(stock->UpdateCount, last->counter);

    updates.clear();
    const WPARAM record = reinterpret_cast<WPARAM>(stock);
    SendMessage(list.NoticeWindow(), WM_QUOTEUPDATE, record, QuoteNotice(19, 1, 77));
    SendMessage(list.NoticeWindow(), WM_QUOTEUPDATE, record, QuoteNotice(19, 5));
    SendMessage(list.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(1, 0));
    SendMessage(list.NoticeWindow(), WM_QUOTEUPDATE, record, QuoteNotice(9, 1));
    SendMessage(list.NoticeWindow(), WM_USER, record, QuoteNotice(1, 0));
    ASSERT_EQ(1u, updates.size());
    EXPECT_EQ(77, updates[0].extra);
    EXPECT_EQ(stock->UpdateCount, updates[0].counter);
}

TEST_F(RegisterObjLink, TheWatchFlagTracesFirstRegistrationsAndFinalReleases)
{
    std::vector<Update> updates;
    plat::DebugCapture capture;
    {
        TRegisterObj list(&updates, RecordUpdate);
        list.Register(stock);
        EXPECT_TRUE(capture.Lines().empty()) << "the flag is off";
        list.Release(stock);
        list.Watch = 1;
        list.OwnerHandle = 4242;
        list.Register(stock);
        list.Register(stock);
        list.Register(oddLot);
        list.Release(stock);
        list.Release(stock);
        list.Release(oddLot);
    }
    std::vector<std::string> lines;
    for (const std::string& line : capture.Lines())
        if (line.find("<<TRegisterObj>>") == 0)
            lines.push_back(line);
    ASSERT_EQ(4u, lines.size()) << "one line per first registration and final release";
    EXPECT_EQ(0u, lines[0].find("<<TRegisterObj>>RegisterSymbol<OwnerHandle = 4242>< 2330 "));
    EXPECT_EQ(0u, lines[1].find("<<TRegisterObj>>RegisterSymbol<OwnerHandle = 4242>< _2330 "));
    EXPECT_EQ(0u, lines[2].find("<<TRegisterObj>>CloseSymbol   <OwnerHandle = 4242>< _2330 "));
    EXPECT_EQ(0u, lines[3].find("<<TRegisterObj>>CloseSymbol   <OwnerHandle = 4242>< 2330 "));
}

// Construction and destruction order with a recording stand-in for the three registrations.
namespace {
std::vector<std::string> g_order;
}

TEST(RegisterObjLifetime, ItsNoticeRegistrationsOpenAndCloseInOrder)
{
    pricelink::OpenExchInfo = [](HWND) { g_order.push_back("OpenExchInfo"); };
    pricelink::OpenRelation = [](HWND) { g_order.push_back("OpenRelation"); };
    pricelink::OpenAcctInfo = [](HWND) { g_order.push_back("OpenAcctInfo"); };
    pricelink::CloseExchInfo = [](HWND) { g_order.push_back("CloseExchInfo"); };
    pricelink::CloseRelation = [](HWND) { g_order.push_back("CloseRelation"); };
    pricelink::CloseAcctInfo = [](HWND) { g_order.push_back("CloseAcctInfo"); };
    pricelink::CloseSymbol = [](HWND window, records::TQuoteSymbolRecord*) {
        g_order.push_back(IsWindow(window) ? "CloseSymbol" : "CloseSymbol after the window");
    };
    pricelink::RegisterSymbol = [](HWND, records::TQuoteSymbolRecord*) { g_order.push_back("RegisterSymbol"); };
    records::TQuoteSymbolRecord record{};
    std::strcpy(record.Key.sno, "2330");
    HWND window = 0;
    {
        TRegisterObj list(nullptr, RecordUpdate);
        window = list.NoticeWindow();
        list.Register(&record);
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ((std::vector<std::string>{"OpenExchInfo", "OpenRelation", "OpenAcctInfo", "RegisterSymbol",
                                        "CloseExchInfo", "CloseRelation", "CloseAcctInfo", "CloseSymbol"}),
              g_order);
    pricelink::OpenExchInfo = nullptr;
    pricelink::OpenRelation = nullptr;
    pricelink::OpenAcctInfo = nullptr;
    pricelink::CloseExchInfo = nullptr;
    pricelink::CloseRelation = nullptr;
    pricelink::CloseAcctInfo = nullptr;
    pricelink::CloseSymbol = nullptr;
    pricelink::RegisterSymbol = nullptr;
}

} // namespace registerobj_test
