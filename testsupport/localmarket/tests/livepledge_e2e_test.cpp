// The real-time equity window 即時權益 as shipped, end to end on a virtual display with the run
// command's start script, run by whoever runs the tests (root included, where the terminal
// switches the browser engine's sandbox off itself): the window alone on a saved desk; after the
// order log-in it lists the futures account and shows that account's equity page, which the
// local market serves on its cloud port (the run command names it in System/LivePledge.ini).
// Picture: build/tests/livepledge-1-equity-page.png. Skipped only where the X tools are not
// installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"

#include <gtest/gtest.h>

#include <string>

namespace livepledge_e2e_test {

namespace {

using plat::test::XWindow;

class LivePledgeEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-livepledge"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk({{"TFormCommitment", {0, 0, 900, 600}}});
    }
};

TEST_F(LivePledgeEndToEnd, TheFuturesAccountsEquityPageShowsFromTheLocalMarket)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    // The run command pointed the window's futures page at the market.
    const TMemIniFile settings(root + "System/LivePledge.ini");
    EXPECT_EQ(settings.ReadString("Future", "url", ""), "http://127.0.0.1:" + std::to_string(cloudPort) + "/equity");
    XWindow orderLogin;
    ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
    ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TFormCommitment] accounts (期貨)9A95-0098765") != std::string::npos;
    })) << Diagnostics();
    // The market served the account's page, and the window's web view (not its stand-in that
    // offers the address to a browser) loaded it.
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("equity page 9A95-0098765") != std::string::npos; }))
        << Diagnostics();
    const std::string loaded = "[TWebView] page http://127.0.0.1:" + std::to_string(cloudPort) + "/equity loaded";
    ASSERT_TRUE(WaitFor([&] { return Output().find(loaded) != std::string::npos; })) << Diagnostics();
    EXPECT_EQ(MarketLog().find("equity page 9A95-0098765: none"), std::string::npos);
    // The log-in's own windows, when they come, are closed before the picture.
    XWindow appointed;
    const auto shown = [&](const char* title, XWindow& found) {
        return plat::test::PumpUntil(
            [&] {
                for (const XWindow& w : desktop.Windows())
                    if (w.title.rfind(title, 0) == 0) {
                        found = w;
                        return true;
                    }
                return false;
            },
            10000);
    };
    if (shown("委任帳號管理", appointed)) {
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
    }
    StatusGone();
    EXPECT_TRUE(desktop.Shot(e2e::ShotFile("livepledge-1-equity-page.png")));
}

} // namespace

} // namespace livepledge_e2e_test
