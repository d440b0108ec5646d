// The roads of an order between windows, end to end on a virtual display with the run command's
// start script: the order form's option month changed by hand with window sync on tells the linked
// windows the contract it now shows; after the option panel was in 複式, a call from the linked
// board still reaches the order form's options tab. Pictures: build/tests/e2e-<n>-roads-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orderroads_e2e_test {

namespace {

using e2e::Differs;
using plat::test::XWindow;

class OrderRoadsEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-roads"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A board above an order form, both in link group 1; the order form tells linked windows
        // its contract.
        SavedDesk(e2e::BoardAboveOrderForm(1));
        // The order form tells linked windows its contract; stocks may be day-traded, selling first.
        AddOrderSettings("\n[Property]\nSync=1\nStockDayTrade=1\n");
    }

    bool RoadsShot(int step, const std::string& name) { return Shot(step, "roads-" + name); }
};

TEST_F(OrderRoadsEndToEnd, TheLinkedMonthAndTheBoardAfterComplex)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInTillTheAccountShows());
    EXPECT_TRUE(RoadsShot(1, "desk"));
    const QRect panelArea(frame.x + 250, frame.y + 610, 750, 40);

    // The futures account, then the options tab.
    QImage before = Screen();
    ASSERT_NO_FATAL_FAILURE(PickRow(AccountBox().center(), 1));
    Changes(before, panelArea);
    before = Screen();
    ASSERT_EQ(Click(frame.x + 102, frame.y + 626), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    EXPECT_TRUE(RoadsShot(2, "option-tab"));
    // The tab strip with 選擇權 pressed and the 單式/複式 buttons with 單式 chosen, as they look now.
    const QRect tabsAndMode(frame.x + 4, frame.y + 612, 290, 50);
    const QImage simpleShown = Screen().copy(tabsAndMode);

    // 2. The second month picked by hand: the linked windows are told its contract at the strike
    // the panel now shows.
    const QPoint monthBox(frame.x + 653, frame.y + 625);
    const std::string told = "[TTAccountForm] linked contract ";
    const int toldBefore = e2e::Occurrences(Output(), told);
    ASSERT_NO_FATAL_FAILURE(PickRow(monthBox, 1));
    ASSERT_TRUE(WaitFor([&] { return e2e::Occurrences(Output(), told) > toldBefore; })) << Diagnostics();
    EXPECT_TRUE(RoadsShot(3, "second-month"));
    // "<month> <strike> <code>": the code is the call of the month shown (its letter A for
    // January) at the strike shown.
    const std::string line = LastLine(told);
    const std::size_t gap = line.find(' ');
    const std::size_t gap2 = line.find(' ', gap + 1);
    ASSERT_NE(gap2, std::string::npos) << line;
    const std::string month = line.substr(0, gap);
    const std::string strike = line.substr(gap + 1, gap2 - gap - 1);
    ASSERT_EQ(month.size(), 6u) << line;
    const int monthNumber = std::stoi(month.substr(4, 2));
    EXPECT_EQ(line.substr(gap2 + 1), "TXO" + strike + static_cast<char>('A' + monthNumber - 1) + month.substr(3, 1))
        << "the linked windows were told another contract than the one shown";

    // 3. 複式, then the board.
    before = Screen();
    ASSERT_EQ(Click(frame.x + 274, frame.y + 651), 0);
    EXPECT_TRUE(Changes(before, panelArea)) << Diagnostics();
    EXPECT_NE(simpleShown, Screen().copy(tabsAndMode)) << "複式 is chosen";
    EXPECT_TRUE(StatusGone()) << Diagnostics();
    EXPECT_TRUE(RoadsShot(4, "complex"));

    // 4. The board's 選擇權 tab: the T board of the options.
    const QRect rows(frame.x + 4, frame.y + 60, 1200, 480);
    before = Screen();
    ASSERT_EQ(Click(frame.x + 85, frame.y + 40), 0);
    EXPECT_TRUE(Changes(before, rows)) << Diagnostics();
    EXPECT_TRUE(RoadsShot(5, "tboard"));

    // 5. A double click on the calls' last price at 22800, then at 23000: each reaches the order
    // form's simple option panel with its contract, though the panel was left in 複式.
    const auto doubleClick = [&](int x, int y) {
        return desktop.Run(
            {"mousemove", QString::number(x), QString::number(y), "click", "--repeat", "2", "--delay", "80", "1"});
    };
    int step = 6;
    for (const auto& [strike, y] : {std::pair<int, int>{22800, 200}, std::pair<int, int>{23000, 238}}) {
        const std::string code = "TXO" + std::to_string(strike) + "A7";
        const std::string applied = "[TTAccountForm] linked symbol 2/3 " + code + " applied side 0 symbol 台指選擇權";
        before = Screen();
        ASSERT_EQ(doubleClick(frame.x + 499, frame.y + y), 0);
        EXPECT_TRUE(WaitFor([&] { return Output().find(applied) != std::string::npos; }))
            << applied << "\n"
            << LastLine("[TTAccountForm] linked symbol ") << "\n"
            << Diagnostics();
        EXPECT_TRUE(WaitFor([&] { return Screen().copy(tabsAndMode) == simpleShown; }))
            << "the options tab with 單式 never showed\n"
            << Diagnostics();
        EXPECT_TRUE(RoadsShot(step++, "call-" + std::to_string(strike)));
    }
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The alert-order form set from the tray's 警示下單 offers the trade methods the session and the
// account allow, as the order form does: the day trade "現沖賣" in the regular session, none in the
// fixed-price session, cash only for odd lots.
TEST_F(OrderRoadsEndToEnd, TheAlertFormsTradeMethodsFollowTheSession)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(13));
    XWindow desk;
    ASSERT_TRUE(WaitForWindow("警示下單", desk)) << Diagnostics();
    ASSERT_EQ(Activate(desk), 0);
    ASSERT_EQ(Click(desk.x + 130, desk.y + 23), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Click(desk.x + 450, desk.y + 23), 0);
    ASSERT_EQ(Type("1120"), 0);
    ASSERT_EQ(Click(desk.x + 550, desk.y + 23), 0);
    XWindow alert;
    ASSERT_TRUE(WaitForWindow("設定警示下單", alert)) << Diagnostics();
    const std::string methods = "[TOrderAlertForm] trade methods of ";
    const auto listed = [&](const std::string& expected) {
        return WaitFor([&] { return LastLine(methods) == expected; });
    };
    // "<session>: <the methods listed> | <the method chosen>"
    EXPECT_TRUE(listed("普通: 現股 融資 融券 現沖賣 | 現股")) << LastLine(methods) << "\n" << Diagnostics();
    EXPECT_TRUE(RoadsShot(11, "alert-form"));

    // 融券, then the fixed-price session: no day trade there, and 融券 stays chosen.
    const QPoint session(alert.x + 327, alert.y + 57);
    const QPoint method(alert.x + 403, alert.y + 57);
    ASSERT_EQ(Activate(alert), 0);
    ASSERT_NO_FATAL_FAILURE(PickRow(method, 2));
    ASSERT_NO_FATAL_FAILURE(PickRow(session, 1));
    EXPECT_TRUE(listed("定盤: 現股 融資 融券 | 融券")) << LastLine(methods) << "\n" << Diagnostics();
    EXPECT_TRUE(RoadsShot(12, "alert-fixed-price"));
    ASSERT_NO_FATAL_FAILURE(PickRow(session, 0));
    EXPECT_TRUE(listed("普通: 現股 融資 融券 現沖賣 | 融券")) << LastLine(methods) << "\n" << Diagnostics();

    // The odd-lot tab: cash only.
    const QImage before = Screen();
    ASSERT_EQ(Click(alert.x + 49, alert.y + 61), 0);
    EXPECT_TRUE(WaitFor([&] { return LastLine(methods).find("零股: 現股 | 現股") != std::string::npos; }))
        << LastLine(methods) << "\n"
        << Diagnostics();
    Changes(before, QRect(alert.x, alert.y + 40, alert.width, 50));
    EXPECT_TRUE(RoadsShot(13, "alert-odd-lots"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace orderroads_e2e_test
