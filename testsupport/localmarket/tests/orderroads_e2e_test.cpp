// The roads of an order between windows, end to end on a virtual display with the run command's
// start script: the order form's option month changed by hand with window sync on tells the linked
// windows the contract it now shows; after the option panel was in 複式, a call from the linked
// board still reaches the order form's options tab; holdings ticked on the order desk's 庫存 tab
// reach the batch window's 庫存 box as all their closing tickets, which close them at the market.
// Pictures: build/tests/e2e-<n>-roads-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

// Holdings from earlier days moved whole to the batch window: 2,250 shares of 2330 (two lots and
// 250 odd shares) and two lots of 2317 bought on margin, ticked on the order desk's 庫存 tab and
// moved with 庫存轉批次, arrive in the batch window's 庫存 box as their three closing tickets (the
// board lots, the odd lot, the margin sale); 庫存下單 sends them and the market's fills close the
// whole holding. This case lays its own desk: the order desk beside the batch window, under the
// broker's batch setting that gives the batch window its 追價 and 庫存 boxes.
TEST_F(OrderRoadsEndToEnd, HoldingsMovedWholeToTheBatchWindowCloseWhole)
{
    SavedDesk({{"TTReportForm", {0, 0, 750, 560}}, {"TBulkTicketForm", {760, 0, 500, 560}}});
    AddOrderSettings("\n[Property]\nPacketOrderType=24\n");
    const std::string data = home + "market.ini";
    std::string text = e2e::ReadText(LOCALMARKET_SOURCE_ROOT "/testsupport/localmarket/localmarket.ini");
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    std::ofstream(data) << text << "[Holdings]\n2330=0,2250,1000\n2317=1,2000,200\n";
    marketArgs += " --data " + data;

    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastTheStateWindow());
    // The desk's 庫存 tab (the third tab, whose place the desk traces).
    int tabX = 0, tabY = 0;
    ASSERT_TRUE(WaitFor([&] {
        const std::string line = LastLine("[TTReportForm] rows ");
        const std::size_t at = line.find(" tabs at ");
        int fx = 0, fy = 0;
        return at != std::string::npos &&
            std::sscanf(line.c_str() + at, " tabs at %d,%d %d,%d", &fx, &fy, &tabX, &tabY) == 4 && tabX > 0;
    })) << Diagnostics();
    ASSERT_EQ(Click(tabX, tabY), 0);
    // "<account> <symbol> <kind> ..." rows, then where the rows and 庫存轉批次 lie.
    const auto rowsShow = [&](const std::string& what) {
        return LastLine("[TTReportForm] positions ").find(what) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor([&] {
        return rowsShow(" 2330 現股 多 2,250股 ") && rowsShow(" 2317 融資 多 2 ") && !rowsShow(" hidden");
    })) << LastLine("[TTReportForm] positions ")
        << Diagnostics();
    int rowX = 0, rowY = 0, rowHeight = 0, buttonX = 0, buttonY = 0;
    const std::string positions = LastLine("[TTReportForm] positions ");
    const std::size_t where = positions.find(" rows at ");
    ASSERT_NE(where, std::string::npos) << positions;
    ASSERT_EQ(std::sscanf(positions.c_str() + where, " rows at %d,%d height %d to batch at %d,%d", &rowX, &rowY,
                          &rowHeight, &buttonX, &buttonY),
              5)
        << positions;
    ASSERT_EQ(positions.find(" hidden"), std::string::npos) << "庫存轉批次 is not offered: " << positions;
    EXPECT_TRUE(RoadsShot(21, "desk-holdings"));

    // Both rows' boxes ticked, then 庫存轉批次.
    for (int row = 0; row < 2; ++row)
        ASSERT_EQ(Click(rowX + 9, rowY + row * rowHeight + rowHeight / 2), 0);
    ASSERT_EQ(Click(buttonX + 48, buttonY + 13), 0);
    EXPECT_TRUE(WaitFor([&] { return Output().find("已將 2 筆庫存轉入批次下單匣") != std::string::npos; }))
        << Diagnostics();
    const std::string inBox = "inventory rows 3:";
    ASSERT_TRUE(WaitFor([&] { return LastLine("[TBulkTicketForm] box ").rfind(inBox, 0) == 0; }))
        << LastLine("[TBulkTicketForm] box ") << Diagnostics();
    EXPECT_TRUE(RoadsShot(22, "batch-inventory-box"));

    // 庫存下單 at the right of the batch window's bottom row, then 確認批次下單 on the list.
    ASSERT_EQ(Click(frame.x + 1160, frame.y + 549), 0);
    XWindow list;
    ASSERT_TRUE(WaitForWindow("下單委託清單", list)) << Diagnostics();
    EXPECT_TRUE(RoadsShot(23, "batch-list"));
    ASSERT_EQ(Click(list.x + 280, list.y + 404), 0);
    // The board lots and the margin sale in the regular session's class, the odd lot in the odd
    // lots' (L under the shipped trade mode), each filled.
    for (const char* order :
         {"received: class C 2330 S 2000 ", "received: class L 2330 S 250 ", "received: class C 2317 S 2000 "})
        EXPECT_TRUE(WaitFor([&] { return MarketLog().find(order) != std::string::npos; })) << order << "\n"
                                                                                           << MarketLog();
    for (const char* fill : {"filled: 2330 S 2000 at ", "filled: 2330 S 250 at ", "filled: 2317 S 2000 at "})
        EXPECT_TRUE(WaitFor([&] { return MarketLog().find(fill) != std::string::npos; })) << fill << "\n"
                                                                                          << MarketLog();
    // Nothing is held any more: the desk's rows of both holdings hold 0.
    EXPECT_TRUE(WaitFor([&] { return !rowsShow(" 2330 現股 多 ") && !rowsShow(" 2317 融資 多 "); }))
        << LastLine("[TTReportForm] positions ") << Diagnostics();
    EXPECT_TRUE(RoadsShot(24, "holdings-closed"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace orderroads_e2e_test
