// The day's positions end to end on a virtual display with the run command's start script: two
// lots of 2330 bought on margin (融資) from the order form, filled by the local market, show in
// the quote board's 庫存 tab (its row painted on the screen), in the order desk's 庫存 tab, in the
// fast day-trade window's position cells and in the day-trade position watch "庫存洗價下單" with
// the same quantity, and in the last three with the same average price, the fill's (the watch's
// sell price of an open long part is the real-time price); the watch's stop-loss, switched on
// below the market, fires when the market's price (steered through its control file) falls
// through it, and the market fills the closing short sale. Pictures:
// build/tests/positions-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace positions_e2e_test {

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;
using plat::test::XWindow;

class PositionsEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-positions"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The user's saved desk: the quote board and the fast day-trade window side by side above
        // an order form; the order desk lies under the board.
        SavedDesk({{"TTReportForm", {0, 0, 880, 560}},
                   {"TFormCateView", {0, 0, 880, 560}},
                   {"TFormFastTrader", {890, 0, 370, 560}},
                   {"TTAccountForm", {0, 570, 1260, 300}}});
        // The watch's stop levels: stop-loss 1 and 2 at 1 % and 2 % below the cost.
        fs::create_directories(root + "Config");
        std::ofstream(root + "Config/DayTradeProfit.ini")
            << "[Property]\nTradeFee=0.001425\n[StopLimite]\nProfit1=3\nProfit2=5\nExecute=1\nLoss1=1\nLoss2=2\n";
        LadderOpenedToday();
    }

    bool PosShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("positions-" + std::to_string(step) + "-" + name + ".png"));
    }

    void OrderLogIn() { ASSERT_NO_FATAL_FAILURE(OrderLogInPastTheStateWindow()); }
};

// Reads "a,b" into two numbers.
bool TwoNumbers(const std::string& text, int& a, int& b)
{
    return std::sscanf(text.c_str(), "%d,%d", &a, &b) == 2;
}

TEST_F(PositionsEndToEnd, FillsShowAlikeInTheBoardQuickFlipAndTheWatchWhoseStopLossCloses)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());

    // 1. 2330 in the fast day-trade window, before anything is bought: its account and a ladder.
    ASSERT_NO_FATAL_FAILURE(FastTraderSymbol("2330", 1));

    // 2. The board's 庫存 tab: the account's positions, none yet. The board traces the page's
    // rows before it paints them: the picture of the empty page is the first whose first row
    // shows nothing (the tab before showed its rows there).
    ASSERT_EQ(Click(frame.x + 198, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TickerWall] positions ") != std::string::npos; }))
        << Diagnostics();
    // The board's first row, below the column heading, in the frame's place on the screen.
    const QRect firstRow(frame.x + 20, frame.y + 99, 560, 12);
    // How many of the row's pixels differ from the background.
    const auto inkedOn = [&](const QImage& picture, QRgb background) {
        int n = 0;
        for (int y = firstRow.top(); y <= firstRow.bottom(); ++y)
            for (int x = firstRow.left(); x <= firstRow.right(); ++x)
                n += picture.pixel(x, y) != background;
        return n;
    };
    QImage empty;
    EXPECT_TRUE(WaitFor([&] {
        empty = Screen();
        return !empty.isNull() && inkedOn(empty, empty.pixel(firstRow.topLeft())) == 0;
    })) << "the first row's place still shows something"
        << Diagnostics();
    EXPECT_TRUE(PosShot(2, "board-empty"));

    // 3. Two lots of 2330 on margin at the limit up from the order form, which fills at once at
    // the last price.
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Click(frame.x + 422, frame.y + 623), 0); // the trade type: 融資 is the second
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("2"), 0);
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    const std::string filled = "filled: 2330 B 2000 at ";
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(filled) != std::string::npos; })) << Diagnostics();
    const std::string log = MarketLog();
    const double cost = std::atof(log.c_str() + log.find(filled) + filled.size());
    ASSERT_GT(cost, 0) << log;
    char costText[32];
    std::snprintf(costText, sizeof costText, "%.2f", cost);

    // 4. The board lists the margin purchase (資買成) of 台積電 with its two lots (張), as the fill
    // arrives.
    EXPECT_TRUE(WaitFor([&] {
        return LastLine("[TickerWall] positions ").find("| 台積電 資買成 2 張 ") != std::string::npos;
    })) << LastLine("[TickerWall] positions ")
        << Diagnostics();
    // ... and paints it: the first row's place, one colour on the empty board, shows the row's texts.
    ASSERT_FALSE(empty.isNull());
    const QRgb background = empty.pixel(firstRow.topLeft());
    const auto inked = [&](const QImage& picture) { return inkedOn(picture, background); };
    EXPECT_EQ(0, inked(empty));
    EXPECT_TRUE(WaitFor([&] { return inked(Screen()) > 100; })) << "the row's place shows nothing";
    // QuickFlip: 2 lots filled (成交) at the fill's price (均價, with one decimal more).
    const std::string quickflip = std::string(" 2 ") + costText + "0 ";
    EXPECT_TRUE(WaitFor([&] { return LastLine("[TFormFastTrader] position ").find(quickflip) != std::string::npos; }))
        << LastLine("[TFormFastTrader] position ") << " wanted" << quickflip << Diagnostics();
    EXPECT_TRUE(PosShot(4, "board-and-quickflip"));
    // The order desk's 庫存: the two lots on margin at the fill's price (one decimal more).
    const std::string desk = std::string(" 2330 融資 多 2 ") + costText + "0 ";
    EXPECT_TRUE(WaitFor([&] { return LastLine("[TTReportForm] positions ").find(desk) != std::string::npos; }))
        << LastLine("[TTReportForm] positions ") << " wanted" << desk << Diagnostics();

    // 5. The position watch from the tray menu: the part of 2,000 shares bought at that price.
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(12));
    XWindow watch;
    ASSERT_TRUE(WaitForWindow("庫存洗價下單", watch)) << Diagnostics();
    const std::string part = std::string("| 2330 B 2000 ") + costText;
    ASSERT_TRUE(WaitFor([&] { return LastLine("[IntradayBook] rows ").find(part) != std::string::npos; }))
        << LastLine("[IntradayBook] rows ") << Diagnostics();
    EXPECT_TRUE(PosShot(5, "watch"));
    // All the columns (A), the favourite ones again (F), and fresh positions from the server
    // (更新庫存): each shows the part again.
    const auto traces = [&] {
        int n = 0;
        const std::string out = Output();
        for (std::size_t at = out.find("[IntradayBook] rows "); at != std::string::npos;
             at = out.find("[IntradayBook] rows ", at + 1))
            ++n;
        return n;
    };
    ASSERT_EQ(Activate(watch), 0);
    for (const QPoint button : {QPoint(39, 48), QPoint(15, 48), QPoint(750, 18)}) {
        const int before = traces();
        ASSERT_EQ(Click(watch.x + button.x(), watch.y + button.y()), 0);
        ASSERT_TRUE(WaitFor([&] { return traces() > before; })) << button.x() << Diagnostics();
        EXPECT_NE(LastLine("[IntradayBook] rows ").find(part), std::string::npos) << LastLine("[IntradayBook] rows ");
        if (button.x() == 39) {
            // The part's buy price (買進成本) is the fill's; its sell price (賣出成本) is the
            // real-time price the open long part would close at, not its cost.
            EXPECT_NE(LastLine("[IntradayBook] rows ").find(std::string(" 買進成本=") + costText + " 賣出成本="),
                      std::string::npos)
                << LastLine("[IntradayBook] rows ") << " wanted the buy price " << costText;
            EXPECT_TRUE(PosShot(5, "watch-all-columns"));
        }
    }

    // 6. The stop-loss watch of the part on: the grid scrolled to its last column (a click on the
    // part's code, then End) shows the stop-loss column's header, whose switch turns the watch on
    // for every part. Stop-loss 2 lies 2 % below the cost.
    ASSERT_EQ(Activate(watch), 0);
    ASSERT_EQ(Click(watch.x + 50, watch.y + 96), 0);
    ASSERT_EQ(Key("End"), 0);
    int x = 0, y = 0;
    ASSERT_TRUE(WaitFor([&] { return TwoNumbers(LastLine("[IntradayBook] loss header "), x, y); })) << Diagnostics();
    ASSERT_EQ(Activate(watch), 0);
    ASSERT_EQ(Click(watch.x + x, watch.y + y), 0);
    ASSERT_TRUE(WaitFor([&] { return Output().find("[IntradayBook] loss watch on") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(PosShot(6, "loss-watch-on"));

    // 7. The market falls below stop-loss 2: the watch sells what remains, two lots, at the
    // limit down with the module's order kind, on its ticket (the shipped settings confirm every
    // order, F12 sends it), and the market fills the closing order.
    const auto tick = [](double p) { return p >= 1000 ? 5.0 : p >= 500 ? 1.0 : p >= 100 ? 0.5 : 0.1; };
    const double down = std::floor(cost * 0.97 / tick(cost)) * tick(cost);
    std::ofstream(root + "Temp/localmarket-control.txt") << "price 2330 " << down << "\n";
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(PosShot(7, "loss-ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] {
        const std::string now = MarketLog();
        const std::size_t at = now.find("filled: 2330 S 2000 at ");
        return at != std::string::npos && now.find(", kind R0", at) != std::string::npos;
    })) << Diagnostics();
    // The part closes: no open part is left, and the closed one shows below.
    EXPECT_TRUE(WaitFor([&] { return LastLine("[IntradayBook] rows ").rfind("0 open, 1 closed", 0) == 0; }))
        << LastLine("[IntradayBook] rows ") << Diagnostics();
    // QuickFlip counts the closing sale with the day's fills: 4 lots filled, nothing open.
    EXPECT_TRUE(WaitFor([&] { return LastLine("[TFormFastTrader] position ").find(" 4 -- ") != std::string::npos; }))
        << LastLine("[TFormFastTrader] position ") << Diagnostics();
    EXPECT_TRUE(PosShot(7, "closed"));
    std::string watchLog;
    std::error_code error;
    for (const auto& f : fs::directory_iterator(root + "Quote/Log/Routine/IntradayBook", error))
        watchLog += e2e::ReadText(f.path());
    EXPECT_NE(watchLog.find("<觸價><停損價"), std::string::npos) << watchLog;

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace positions_e2e_test
