// The historical volatility end to end: the real PriceLink logged in to the loopback test quote
// server asks for the symbol's daily history when the calculator is pointed at it, and the
// calculator's closes follow the transfer once its end is announced.
#include "modules/tickerwall/shared/histvola.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace histvolalink_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

const std::string g_linkAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

struct HistVolaLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;

    void SetUp() override
    {
        ASSERT_FALSE(g_linkAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        QuoteLoginScript script;
        script.exchanges = {1};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_linkAppRoot, server));
        ASSERT_TRUE(server.Send(QuoteServer::SymbolInfoRun(1, {"2330", "2317"}, "20260310080000")));
        ASSERT_TRUE(PumpUntil([&] { return Symbol("2317") != nullptr; }));
    }
    void TearDown() override
    {
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    std::vector<std::string> HistoryRequests() const
    {
        std::vector<std::string> texts;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == 2)
                texts.push_back(f.text);
        return texts;
    }
};

} // namespace

using HistVolaLink = HistVolaLinkFixture;

TEST_F(HistVolaLink, TheDailyHistoryArrivesAndReloadsTheCloses)
{
    THistVola vola(Symbol("2330"));
    ASSERT_NE(nullptr, vola.Registration());
    // The request leaves through the link's notice thread, which may still be handing the symbol
    // notices to this thread's windows: the wait keeps them moving.
    ASSERT_TRUE(PumpUntil([&] { return HistoryRequests().size() == 1; }));
    EXPECT_EQ(0, vola.Calculate(1, 0)) << "nothing before the history has come";

    // Two days' bars, 100 then 110, and the transfer's end.
    auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
    std::string transfer = QuoteServer::HistoryStart(1, "2330", 255, 20260310, 6, 5);
    transfer += QuoteServer::HistoryData(1, "2330", 2, f(37, 20260306) + f(4, 10000) + f(8, 10));
    transfer += QuoteServer::HistoryData(1, "2330", 2, f(37, 20260309) + f(4, 11000) + f(8, 12));
    transfer += QuoteServer::HistoryEnd(1, "2330");
    transfer += QuoteServer::HistoryEnd(1, "2330");
    ASSERT_TRUE(server.Send(transfer));
    ASSERT_TRUE(PumpUntil([&] { return vola.Closes().Count() == 2; })) << "the end's notice reloads the closes";
    EXPECT_NEAR(std::log(1.1) * std::sqrt(250.0), vola.Calculate(1, 0), 1e-5);

    // Another symbol: the first registration is closed, the new history asked for.
    vola.SetSymbol(Symbol("2317"));
    ASSERT_TRUE(PumpUntil([&] { return HistoryRequests().size() == 2; }));
    EXPECT_NE(std::string::npos, HistoryRequests()[1].find("2317"));
}

} // namespace histvolalink_test
