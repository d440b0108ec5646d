// A board double click into the linked order form, end to end on a virtual display with the run
// command's start script: the board and the order form of the saved desk share link group 1 and
// 買賣別轉換 is on, as the shipped order settings have it; a double click on 2330's ask on the
// semiconductor board puts 2330, the sell side and the ask price into the order form; 下單 and F12
// on the ticket send the sell, which the local market receives as typed. Pictures:
// build/tests/boardclick-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace boardclick_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using plat::test::PumpUntil;
using plat::test::XWindow;

class BoardClickEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-boardclick"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The saved desk: a quote board above an order form, both in link group 1.
        SavedDesk(e2e::BoardAboveOrderForm(1));
    }

    bool BoardShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("boardclick-" + std::to_string(step) + "-" + name + ".png"));
    }

    // The same user logged in on the order side from the tray menu, up to the order form listing
    // its account; the appointed-accounts dialog the log-in opens is closed.
    void OrderLogIn()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        const QImage noAccount = Screen();
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), AccountBox()); })) << Diagnostics();
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        // The market's state window goes after its few seconds.
        EXPECT_TRUE(StatusGone()) << Diagnostics();
    }
};

TEST_F(BoardClickEndToEnd, ADoubleClickOnTheAskOf2330SellsItInTheLinkedOrderForm)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    EXPECT_TRUE(BoardShot(1, "desk"));
    // The industry tab, then its ninth category, 半導體業: 2303, 2330, 2344, 2379, 2454, 3711.
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    const QRect bar(frame.x + 4, frame.y + 28, 600, 42);
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), rows); })) << Diagnostics();
    before = Screen();
    ASSERT_EQ(Click(frame.x + 210, frame.y + 66), 0);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), bar); })) << Diagnostics();
    // The semiconductor stocks show, 台積電 on the second row, and trade.
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        const bool moved = Differs(before, now, rows);
        before = now;
        return moved;
    })) << Diagnostics();
    EXPECT_TRUE(BoardShot(2, "semiconductor"));

    // 3. A double click on 2330's ask (賣出, the sixth column, on the second row): the order form
    // takes the symbol, presses 賣出 and writes the ask into the price box, the focus on the lots.
    const QRect symbolBox(frame.x + 495, frame.y + 623, 160, 20);
    const QImage noSymbol = Screen();
    const QPoint ask(frame.x + 329, frame.y + 121);
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(ask.x()), QString::number(ask.y()), "click", "--repeat", "2",
                           "--delay", "80", "1"}),
              0);
    const std::string applied = "[TTAccountForm] linked symbol 1/65535 2330 applied side 2 symbol 2330 台積電 price ";
    ASSERT_TRUE(WaitFor([&] { return Output().find(applied) != std::string::npos; })) << Diagnostics();
    const std::string out = Output();
    const std::size_t at = out.find(applied) + applied.size();
    const std::string price = out.substr(at, out.find_first_of("\r\n", at) - at);
    // The ask of a stock near 1060 lies on a tick of 5, written with the form's two decimals.
    char* end = nullptr;
    const double value = std::strtod(price.c_str(), &end);
    ASSERT_TRUE(end && *end == '\0' && value > 900 && value < 1200) << price;
    EXPECT_EQ(0, static_cast<long>(value * 100) % 500) << price;
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(BoardShot(3, "linked-order-form"));

    // 4. One lot typed where the focus is, 下單, and F12 on the ticket: the market receives the
    // sell of 1,000 shares at that price.
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0);
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(BoardShot(4, "ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    const std::string accepted = "accepted: 2330 S 1000 at " + price + ", account 9A95-0012345";
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(accepted) != std::string::npos; })) << accepted << "\n"
                                                                                          << Diagnostics();
    EXPECT_TRUE(BoardShot(5, "sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace boardclick_e2e_test
