// Order roads end to end on a virtual display with the run command's start script: the expert
// ladder (策略搶價) under its shipped settings, whose account check lists only accounts with the
// strategy-ladder authority, offers the local market's demonstration accounts, the stock account
// on 2330 and the futures account on the near TXF contract. Pictures:
// build/tests/orderroads2-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace orderroads2_e2e_test {

namespace {

using plat::test::XWindow;

class OrderRoadsEndToEnd2 : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-orderroads2"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two expert ladders, on a stock and on a futures contract; the note of the day was seen.
        SavedDesk({{"TPointExpertForm", {0, 0, 640, 560}, 0, e2e::LadderState("TPointExpertForm", 0x00000001, "2330")},
                   {"TPointExpertForm",
                    {650, 0, 640, 560},
                    0,
                    e2e::LadderState("TPointExpertForm", 0x00000002, e2e::NearTxfCode())}});
        LadderOpenedToday();
    }

    bool RoadShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("orderroads2-" + std::to_string(step) + "-" + name + ".png"));
    }

    // The order log-in from the tray, up to the market's state window gone; the appointed-accounts
    // dialog the log-in opens is closed.
    void OrderLogIn()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow status;
        EXPECT_TRUE(WaitForWindow("股市狀態", status)) << Diagnostics();
        XWindow appointed;
        if (WaitForWindow("委任帳號管理", appointed)) {
            ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        }
        ASSERT_TRUE(StatusGone()) << Diagnostics();
    }
};

// Both ladders list their market's account of the demonstration user (and no "沒有可使用策略搶價功能
// 的帳號！") once the order side is logged in.
TEST_F(OrderRoadsEndToEnd2, TheExpertLadderListsTheDemonstrationAccountsAsShipped)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    const auto listed = [&](const std::string& account) {
        const std::string out = Output();
        for (std::size_t at = out.find("[TPointExpertForm] "); at != std::string::npos;
             at = out.find("[TPointExpertForm] ", at + 1)) {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.find(" accounts ") != std::string::npos && line.find(account) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return listed("9A95-0012345"); })) << "the stock account on 2330\n" << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return listed("9A95-0098765"); })) << "the futures account on TXF\n" << Diagnostics();
    EXPECT_TRUE(RoadShot(1, "ladders-with-accounts"));
    EXPECT_EQ(LastLine(" accounts ").find("沒有可使用策略搶價功能的帳號"), std::string::npos) << Diagnostics();
}

} // namespace

} // namespace orderroads2_e2e_test
