// Reference data over the wire: after the log-in the client asks for the symbol lists, the
// server's 9/16 runs fill the store, 90/3 comes once, and the next kernel on the same root has
// the symbols without a server; the server's clock, new day and trading status reach the store;
// OpenHistData sends its request and registers the window, and a new day asks again for bar
// histories only.
#include "quote/quotekernel.h"

#include "platform/core/messages.h"
#include "quote/histrequest.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace referencelink_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;
using records::TQuoteSymbolRecord;

namespace {

// A window that counts the quote notices it gets.
class Listener {
public:
    Listener()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE)
                got_.push_back({w, l});
            return 0;
        });
    }
    ~Listener() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    int Count(int format, int subtype) const
    {
        return static_cast<int>(std::count_if(got_.begin(), got_.end(), [&](const auto& s) {
            return (s.second & 0xFF) == format && ((s.second >> 8) & 0xFF) == subtype;
        }));
    }

private:
    HWND hwnd_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> got_;
};

struct ReferenceLinkFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    QuoteServer server;
    Listener utility;
    Listener account;
    Listener exchInfo;
    std::unique_ptr<TQuoteKernel> kernel;

    ReferenceLinkFixture()
    {
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        Start();
    }
    ~ReferenceLinkFixture() override
    {
        kernel.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    void Start()
    {
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->Execute();
        kernel->RegisterWindow(TQuoteKernel::wkUtility, utility.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkAcctInfo, account.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkExchInfo, exchInfo.Handle());
    }
    void ConnectAndLogIn()
    {
        const int before = server.Connections();
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        ASSERT_TRUE(server.WaitForClient(before + 1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        ASSERT_EQ(kernel->LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 25) > 0; }));
    }
    std::vector<QuoteClientFrame> HistoryRequests() const
    {
        std::vector<QuoteClientFrame> out;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == 2)
                out.push_back(f);
        return out;
    }
};

} // namespace

using QuoteReferenceLink = ReferenceLinkFixture;

TEST_F(QuoteReferenceLink, SymbolListsFillTheStoreAndTheNextStartHasThem)
{
    QuoteLoginScript script;
    script.exchanges = {1, 2};
    server.ServeLogins(script);
    // The server answers each exchange's symbol-list request with its run of 9/16 frames.
    server.SetResponder([](const QuoteClientFrame& f) -> std::string {
        if (f.kind != QuoteClientFrame::Request || f.format != 9 || f.subtype != 16)
            return {};
        if (f.group == 1)
            return QuoteServer::SymbolInfoRun(1, {"2330", "1101"}, "20240115083000");
        if (f.group == 2)
            return QuoteServer::SymbolInfoRun(2, {"TXF"}, "20240115083001");
        return {};
    });
    ConnectAndLogIn();
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 3) == 1; }));
    TQuoteManager& store = kernel->Store();
    ASSERT_NE(store.LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330"), nullptr);
    EXPECT_STREQ(store.LookupSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF")->name, "NTXF");
    EXPECT_EQ(store.SymbolInfoVersion(1, -1), "20240115083000");
    EXPECT_EQ(kernel->PendingSymbolExchanges(), 0u);

    // The server's clock, a new day and a trading status over the wire.
    TQuoteSymbolRecord* txf = store.LookupSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF");
    txf->LAST = 17000;
    const int newDays = exchInfo.Count(10, 1); // the class information at log-in started the day too
    ASSERT_TRUE(server.Send(QuoteServer::ClockFrame(93000, 20240116) +
                            QuoteServer::DayFrame(2, 10, 1, "20240116,20240115,") +
                            QuoteServer::TextFrame(2, "0", 19, 13, "exc=2,sts=3,tm6=93000,")));
    ASSERT_TRUE(PumpUntil([&] { return exchInfo.Count(19, 13) == 1 && utility.Count(16, 255) == 1; }));
    EXPECT_EQ(exchInfo.Count(10, 1), newDays + 1);
    EXPECT_EQ(store.ServerDate(), 20240116u);
    EXPECT_DOUBLE_EQ(txf->PREV, 17000);
    EXPECT_TRUE(std::isnan(txf->LAST));
    EXPECT_EQ(txf->FUTTRDSTAT, 3);
    EXPECT_EQ(utility.Count(90, 3), 1); // once

    // The next start on the same root has the symbols without a server.
    kernel.reset();
    Start();
    ASSERT_NE(kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "1101"), nullptr);
    EXPECT_EQ(kernel->Store().CollectSymbols(1).size(), 2u);
    EXPECT_EQ(kernel->Stamps().SymbolInfoVersion(2, -1), "20240115083001");
    // Exchange 1's symbol information also carries the dividend, category and property tables,
    // of which the server sent none: it is asked for again.
    EXPECT_EQ(kernel->Stamps().SymbolInfoVersion(1, -1), "0");
}

TEST_F(QuoteReferenceLink, HistoryOpensRegistersAndANewDayAsksForBarsAgain)
{
    server.ServeLogins(QuoteLoginScript{});
    ConnectAndLogIn();
    kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    Listener chart;
    Listener ticks;
    records::THistRequest bars{};
    bars.Key.exc = 1;
    bars.Key.sexc = 0xFFFF;
    std::strcpy(bars.Key.sno, "2330");
    bars.Kind = 2;
    bars.Period = 1;
    records::THistRequest tickRequest = bars;
    tickRequest.Kind = 0;
    server.ClearFrames();
    records::THistRecord* dayBars = kernel->OpenHistory(chart.Handle(), bars);
    records::THistRecord* tickHistory = kernel->OpenHistory(ticks.Handle(), tickRequest);
    ASSERT_NE(dayBars, nullptr);
    ASSERT_NE(tickHistory, nullptr);
    ASSERT_TRUE(server.WaitUntil([&] { return HistoryRequests().size() == 2; }));
    EXPECT_EQ(kernel->HistoryWindows(dayBars), std::vector<HWND>{chart.Handle()});
    EXPECT_TRUE(dayBars->Flags & HistRequested);
    // A new trading day asks again for the bar histories only.
    server.ClearFrames();
    ASSERT_TRUE(server.Send(QuoteServer::DayFrame(1, 10, 1, "20240116,20240115,")));
    ASSERT_TRUE(PumpUntil([&] { return exchInfo.Count(10, 1) == 1; }));
    ASSERT_TRUE(server.WaitUntil([&] { return HistoryRequests().size() >= 1; }));
    const auto again = HistoryRequests();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].text.find("2330"), std::string::npos);
    kernel->CloseHistory(chart.Handle(), dayBars);
    EXPECT_TRUE(kernel->HistoryWindows(dayBars).empty());
}

} // namespace referencelink_test
