// The market goes away and comes back, end to end on a virtual display: the terminal's start
// script starts the local market and DeskHost from a fresh application root with a saved desk (a
// quote board above an order form); the demonstration user logs in on both links; the market is
// stopped and, once the board shows that its prices are not live, started again with the same
// command line (the same ports). Both links come back without a hand, without the first log-in's
// pop-ups: the board (its futures tab) is live and unmarked again, and a buy placed afterwards is
// filled. Pictures: build/tests/e2e-linkdrop-*.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtGui/QColor>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace linkdrop_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::Differs;
using e2e::Occurrences;
using plat::test::PumpUntil;
using plat::test::XWindow;

class LinkDropEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-linkdrop"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
    }

    void TearDown() override
    {
        e2e::TerminalRun::TearDown();
        market.Stop();
    }

    // Enter in the password logs in.
    void QuoteLogIn() { e2e::DeskRun::QuoteLogIn(true); }

    // The order log-in from the tray menu's third item, up to the order form listing the account.
    void OrderLogIn()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        const QImage noAccount = Screen();
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), AccountBox()); })) << Diagnostics();
        // The log-in's pop-ups: the market's state for a few seconds at the top left, and the
        // appointed accounts, which the trader closes (its 關閉).
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            ASSERT_EQ(Click(appointed.x + appointed.width * 69 / 100, appointed.y + appointed.height - 18), 0);
            closed = PumpUntil([&] { return !Open("委任帳號管理"); }, 5000);
        }
        ASSERT_TRUE(closed) << Diagnostics();
        ASSERT_TRUE(WaitFor([&] { return !Open("股市狀態"); })) << Diagnostics();
    }

    // The board's grid (the first rows under its heading) and the band over its heading.
    QRect BoardRows() const { return {frame.x + 4, frame.y + 100, 1200, 420}; }
    QRect BoardTop() const { return {frame.x + 4, frame.y + 40, 1240, 120}; }

    bool OpenContaining(const std::string& text)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.title.find(text) != std::string::npos)
                return true;
        return false;
    }

    bool Open(const std::string& title)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind(title, 0) == 0)
                return true;
        return false;
    }

    // The not-live band's colour covers a good part of the board's top.
    bool BoardMarked()
    {
        const QImage screen = Screen();
        const QRect area = BoardTop().intersected(screen.rect());
        int band = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 4) {
                const QColor c = screen.pixelColor(x, y);
                band += c.red() > 240 && c.green() > 195 && c.green() < 225 && c.blue() > 60 && c.blue() < 95;
            }
        return band > 100;
    }

    bool BoardMoves()
    {
        QImage before = Screen();
        return WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, BoardRows());
            before = now;
            return moved;
        });
    }

    // The market this root's start script started, ended; its command line kept.
    void StopMarket() { ASSERT_NO_FATAL_FAILURE(market.End(SIGTERM)); }
    // The same command line again.
    void StartMarketAgain()
    {
        ASSERT_TRUE(market.StartAgain([&](const std::function<bool()>& condition) { return WaitFor(condition); }))
            << Diagnostics();
    }

    e2e::MarketRelaunch market{root};
};

} // namespace

TEST_F(LinkDropEndToEnd, LinkDropRecoversBothLinksAndTheBoardWithoutAHand)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    // The board's futures tab: contracts that trade, registered before the drop, so that their
    // moving again afterwards shows the quote link found them again by itself.
    ASSERT_EQ(Click(frame.x + 31, frame.y + 40), 0);
    ASSERT_TRUE(BoardMoves()) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    ASSERT_TRUE(BoardMoves()) << Diagnostics();
    EXPECT_FALSE(BoardMarked());
    EXPECT_TRUE(Shot(1, "linkdrop-live"));

    // The market stops: the board says its prices are not live, and both links count down.
    const int orderLogIns = Occurrences(MarketLog(), "order log-in of ");
    ASSERT_NO_FATAL_FAILURE(StopMarket());
    ASSERT_TRUE(WaitFor([&] { return BoardMarked(); })) << Diagnostics();
    // The order link's count-down names its link and why it dropped.
    EXPECT_TRUE(WaitFor([&] { return OpenContaining("下單連線"); })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "linkdrop-drop"));
    // Not the quote log-in dialog: the link comes back by itself.
    EXPECT_FALSE(Open("報價登入"));
    EXPECT_TRUE(Shot(3, "linkdrop-stale"));

    // Back on the same ports: both links log in again by themselves, the board trades and the
    // band is gone.
    ASSERT_NO_FATAL_FAILURE(StartMarketAgain());
    ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "order log-in of ") > orderLogIns; })) << Diagnostics();
    // The first log-in's pop-ups do not come again.
    EXPECT_FALSE(PumpUntil([&] { return Open("委任帳號管理") || Open("股市狀態"); }, 8000)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return !BoardMarked(); })) << Diagnostics();
    ASSERT_TRUE(BoardMoves()) << Diagnostics();
    EXPECT_FALSE(Open("報價登入"));
    EXPECT_TRUE(Shot(4, "linkdrop-recovered"));

    // A buy of one lot of 2330 at its limit up, sent afterwards, is filled.
    const std::string before = MarketLog();
    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
    const QRect priceBox(frame.x + 937, frame.y + 613, 76, 18);
    const QImage noSymbol = Screen();
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(noSymbol, Screen(), unitLine); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 808, frame.y + 622), 0); // the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    const QImage noPrice = Screen();
    ASSERT_EQ(Click(frame.x + 851, frame.y + 622), 0); // 漲停
    EXPECT_TRUE(WaitFor([&] { return Differs(noPrice, Screen(), priceBox); })) << Diagnostics();
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order
    ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "filled: ") > Occurrences(before, "filled: "); }))
        << Diagnostics();
    EXPECT_TRUE(Shot(5, "linkdrop-filled"));

    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace linkdrop_e2e_test
