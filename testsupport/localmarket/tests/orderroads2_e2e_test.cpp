// Order roads end to end on a virtual display with the run command's start script: the expert
// ladder (策略搶價) under its shipped settings, whose account check lists only accounts with the
// strategy-ladder authority, offers the local market's demonstration accounts, the stock account
// on 2330 and the futures account on the near TXF contract; the fast day-trade window (快速當沖)
// orders at market from its 市價 row and deletes every working order from its 全刪 header, clicked
// with the mouse. Pictures:
// build/tests/orderroads2-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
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
        SavedDesk({{"TPointExpertForm", {0, 0, 640, 480}, 0, e2e::LadderState("TPointExpertForm", 0x00000001, "2330")},
                   {"TPointExpertForm",
                    {0, 490, 640, 480},
                    0,
                    e2e::LadderState("TPointExpertForm", 0x00000002, e2e::NearTxfCode())},
                   {"TFormFastTrader", {890, 0, 370, 560}}});
        LadderOpenedToday();
    }

    bool RoadShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("orderroads2-" + std::to_string(step) + "-" + name + ".png"));
    }

    void OrderLogIn() { ASSERT_NO_FATAL_FAILURE(OrderLogInPastTheStateWindow()); }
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

// 2330 in the fast day-trade window: a click on the top 市價 row's 市場買 sends a market buy once
// its ticket is confirmed; a limit buy below the market rests, and a click on the 全刪 header
// deletes it.
TEST_F(OrderRoadsEndToEnd2, TheFastDayTradeWindowsMarketRowAndAllDeleteHeaderAct)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    // The first click on the symbol box brings the window forward among the desk's, the second
    // puts the focus in the box.
    ASSERT_NO_FATAL_FAILURE(FastTraderSymbol("2330", 2));
    // Where the ladder's first row is on the screen, and its cells' size.
    int gx = 0, gy = 0, cw = 0, ch = 0;
    ASSERT_TRUE(WaitFor([&] {
        const std::string line = LastLine("[TFormFastTrader] rows ");
        const std::size_t at = line.find(" grid ");
        return at != std::string::npos &&
            std::sscanf(line.c_str() + at, " grid %d,%d cell %dx%d", &gx, &gy, &cw, &ch) == 4 && cw > 0 && ch > 0;
    })) << Diagnostics();
    const auto cell = [&](int col, int row) { return QPoint(gx + cw * col + cw / 2, gy + ch * (row - 1) + ch / 2); };
    // Waits for done, answering the confirmation ticket (F12) or the delete question (Enter on
    // 是) whenever one shows.
    const auto answeringUntil = [&](const std::function<bool()>& done) {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows()) {
                const bool ticket = w.title.find("委託確認") != std::string::npos;
                const bool question = w.title == "快速當沖";
                if (ticket || question) {
                    Activate(w);
                    Key(ticket ? "F12" : "Return");
                    break;
                }
            }
            return done();
        });
    };
    const auto received = [&](const char* side, const char* type) {
        const std::string log = MarketLog();
        for (std::size_t r = log.find("received: class "); r != std::string::npos;
             r = log.find("received: class ", r + 1)) {
            const std::string line = log.substr(r, log.find('\n', r) - r);
            if (line.find(std::string(" 2330 ") + side + " ") != std::string::npos &&
                line.find(type) != std::string::npos)
                return true;
        }
        return false;
    };

    // 1. The top 市價 row, 市場買 (column 1).
    QPoint at = cell(1, 1);
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    EXPECT_TRUE(answeringUntil([&] { return received("B", "] MKT"); })) << "no market buy reached the market\n"
                                                                        << Diagnostics();
    EXPECT_TRUE(RoadShot(2, "quickflip-market-buy"));

    // 2. A buy two rows below the last price's rests.
    int lastRow = 0;
    ASSERT_TRUE(WaitFor([&] {
        lastRow = std::atoi(LastLine("[TFormFastTrader] last row ").c_str());
        return lastRow > 0;
    })) << Diagnostics();
    at = cell(1, lastRow + 2);
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    ASSERT_TRUE(answeringUntil([&] { return LastLine("[TFormFastTrader] orders ").rfind("1/", 0) == 0; }))
        << LastLine("[TFormFastTrader] orders ") << Diagnostics();

    // 3. The 全刪 header, the row above the first.
    at = cell(2, 0);
    ASSERT_EQ(Click(at.x(), at.y()), 0);
    EXPECT_TRUE(answeringUntil([&] { return MarketLog().find("deleted: 2330 B") != std::string::npos; }))
        << "全刪 deleted nothing\n"
        << Diagnostics();
    EXPECT_TRUE(RoadShot(3, "quickflip-all-deleted"));
}

} // namespace

} // namespace orderroads2_e2e_test
