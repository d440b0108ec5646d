// The principals the user acts for, end to end on a virtual display with the run command's start
// script: after the order log-in both principals log in from "委任帳號管理" with their passwords
// (kept with 儲存密碼), her stock order and his futures order go out from the order form with
// their accounts and the local market fills them; the market is killed, and the run command,
// run again while the terminal runs, brings it back with what it kept and leaves it running;
// once the links are back both principals log in again by themselves, without the
// appointed-accounts window or the messages' centre coming back, and the terminal's end stops
// that market. Pictures: build/tests/e2e-<n>-principals-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>

namespace principals_e2e_test {

namespace {

using e2e::Differs;
using e2e::Occurrences;
using plat::test::PumpUntil;
using plat::test::XWindow;

class PrincipalOrdersEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-principals"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The market's principals, which this test is about, and its messages, whose centre must
        // not open again when the market comes back.
        marketArgs.clear();
        SavedDesk(e2e::BoardAboveOrderForm());
        // The futures products and months listed.
        AddOrderSettings("\n[VenderProperty]\nFutPanelShowMode=2\n");
    }

    void TearDown() override
    {
        e2e::TerminalRun::TearDown();
        market.Stop();
    }

    bool PrincipalShot(int step, const std::string& name) { return Shot(step, "principals-" + name); }

    bool Open(const std::string& title)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.title.rfind(title, 0) == 0)
                return true;
        return false;
    }

    // The dialog's grid: below a 64-pixel top panel, a header row and rows of 24 pixels; the
    // columns 登入狀態 70, 帳號 200, 密碼 50, the "輸入" column 45.
    static QRect Cell(const XWindow& w, int col, int row)
    {
        static const int lefts[] = {0, 70, 270, 320, 365};
        return QRect(w.x + lefts[col] + 4, w.y + 64 + 24 * row + 4, lefts[col + 1] - lefts[col] - 8, 16);
    }

    // The principal of this row of the dialog logged in with the password typed after its "輸入".
    void LogInPrincipal(const XWindow& dialog, int row, const std::string& password, const std::string& account)
    {
        const int before = Occurrences(MarketLog(), "order log-in of principal " + account);
        ASSERT_EQ(Activate(dialog), 0);
        ASSERT_EQ(Click(Cell(dialog, 3, row).center().x(), Cell(dialog, 3, row).center().y()), 0);
        XWindow prompt;
        ASSERT_TRUE(WaitForWindow("輸入密碼", prompt)) << Diagnostics();
        ASSERT_TRUE(Focus(prompt)) << Diagnostics();
        ASSERT_EQ(Type(password), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "order log-in of principal " + account) > before; }))
            << Diagnostics();
    }

    // The order form's account of this row (0 the first) clicked in its drop-down list, which
    // opens with the current row over the box; the list's picture, when named, is
    // e2e-4-principals-<name>.png.
    void PickAccount(int row, int current, const std::string& shot = {})
    {
        const QPoint box = AccountBox().center();
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            ASSERT_EQ(Click(box.x(), box.y()), 0);
            shown = PumpUntil([&] { return ListShown(); }, 10000);
        }
        ASSERT_TRUE(shown) << Diagnostics();
        if (!shot.empty())
            PrincipalShot(4, shot);
        ASSERT_EQ(Click(box.x(), box.y() + 22 * (row - current)), 0);
        ASSERT_TRUE(WaitFor([&] { return !ListShown(); })) << Diagnostics();
    }

    e2e::MarketRelaunch market{root};
};

} // namespace

TEST_F(PrincipalOrdersEndToEnd, BothPrincipalsTradeAndLogInAgainAfterTheMarketComesBack)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn(true));
    // The day's messages open their centre, which the trader closes.
    XWindow centre;
    ASSERT_TRUE(WaitForWindow("Vantoro  即時訊息", centre)) << Diagnostics();
    ASSERT_TRUE(AtRest(centre)) << Diagnostics();
    EXPECT_TRUE(PrincipalShot(0, "messages"));
    ASSERT_TRUE(WaitFor([&] {
        return Focus(centre, 5000) && Key("alt+F4") == 0 && PumpUntil([&] { return !Open("Vantoro  即時訊息"); }, 5000);
    })) << Diagnostics();
    XWindow orderLogin;
    ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
    ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
    XWindow dialog;
    ASSERT_TRUE(WaitForWindow("委任帳號管理", dialog)) << Diagnostics();
    ASSERT_TRUE(StatusGone()) << Diagnostics();
    ASSERT_TRUE(WaitForWindow("委任帳號管理", dialog)) << Diagnostics();

    // Rows in account order: own 0012345, 林美玲 0054321, 張志強 0076543, own 0098765.
    ASSERT_NO_FATAL_FAILURE(LogInPrincipal(dialog, 2, "lin5678", "9A95-0054321"));
    ASSERT_NO_FATAL_FAILURE(LogInPrincipal(dialog, 3, "chang5678", "9A95-0076543"));
    // Both rows turn to "我要登出" once their accounts are in.
    const QImage loggedIn = Screen();
    EXPECT_TRUE(PrincipalShot(1, "logged-in"));
    // 儲存密碼 keeps both passwords; 關閉 hides the dialog.
    ASSERT_EQ(Click(dialog.x + 125, dialog.y + dialog.height - 18), 0);
    ASSERT_NO_FATAL_FAILURE(CloseAppointed(dialog));

    // The order form's accounts: the own two, then the principals'.
    const QPoint accountBox = AccountBox().center();
    ASSERT_EQ(Click(accountBox.x(), accountBox.y()), 0);
    EXPECT_TRUE(WaitFor([&] { return ListShown(); })) << Diagnostics();
    EXPECT_TRUE(PrincipalShot(2, "accounts"));
    ASSERT_EQ(Key("Escape"), 0);
    EXPECT_TRUE(WaitFor([&] { return !ListShown(); })) << Diagnostics();

    // Her account: one lot of 2330 bought at its limit up, which the market fills at its price.
    const QRect panelArea(frame.x + 250, frame.y + 610, 750, 40);
    QImage before = Screen();
    ASSERT_FALSE(before.isNull());
    buyColour = before.pixel(frame.x + 600, frame.y + 700);
    ASSERT_NO_FATAL_FAILURE(PickAccount(2, 0));
    ASSERT_NO_FATAL_FAILURE(WalkRoundLot("2330", "1", "1165"));
    std::string line = SendTicket("委託確認", 3, "principals-stock");
    EXPECT_NE(line.find("class C 2330 B 1000 at [S1165] LMT"), std::string::npos) << line;
    EXPECT_TRUE(WaitFor([&] {
        return MarketLog().find("filled: 2330 B 1000 at ") != std::string::npos &&
            MarketLog().find(", account 9A95-0054321") != std::string::npos;
    })) << Diagnostics();
    EXPECT_EQ(MarketLog().find("refused:"), std::string::npos) << MarketLog();
    EXPECT_TRUE(PrincipalShot(3, "stock-filled"));

    // His account: the futures tab (on the own futures account), his account picked, the near
    // month of 台股期貨, one lot sold at the market.
    before = Screen();
    ASSERT_EQ(Click(frame.x + 60, frame.y + 626), 0);
    Changes(before, panelArea);
    ASSERT_NO_FATAL_FAILURE(PickAccount(3, 1, "futures-accounts"));
    const QPoint product(frame.x + 564, frame.y + 623);
    const QPoint lots(frame.x + 836, frame.y + 623);
    const QPoint futuresSell(frame.x + 274, frame.y + 650);
    const QPoint futuresMarket(frame.x + 956, frame.y + 650);
    ASSERT_NO_FATAL_FAILURE(PickRow(product, 0));
    ASSERT_NO_FATAL_FAILURE(ChooseSide(futuresSell, true));
    ASSERT_EQ(Click(lots.x(), lots.y()), 0);
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(futuresMarket.x(), futuresMarket.y()), 0);
    const std::string near = e2e::NearTxfCode();
    line = SendTicket("期貨委託確認", 4, "principals-futures");
    EXPECT_NE(line.find("class T " + near + " S 1 at [S0] MKT IOC"), std::string::npos) << line;
    EXPECT_TRUE(WaitFor([&] {
        const std::string log = MarketLog();
        const std::size_t at = log.find("filled: " + near + " S 1 at ");
        return at != std::string::npos &&
            log.substr(at, log.find('\n', at) - at).find(", account 9A95-0076543") != std::string::npos;
    })) << Diagnostics();
    EXPECT_EQ(MarketLog().find("refused:"), std::string::npos) << MarketLog();
    EXPECT_TRUE(PrincipalShot(4, "futures-filled"));

    // The market is killed and started again: the order link comes back by itself, the user's
    // log-in first, then both principals' with their kept passwords; the appointed-accounts
    // window, closed, stays closed.
    ASSERT_NO_FATAL_FAILURE(market.End(SIGKILL));
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.title.find("下單連線") != std::string::npos)
                return true;
        return false;
    })) << Diagnostics();
    // The run command again, as the README says, while the terminal runs: it brings the market
    // back for the running terminal, says so, and ends, leaving the market running.
    const pid_t killed = market.Pid();
    QProcess again;
    again.setProcessEnvironment(terminal.processEnvironment());
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start("bash", QStringList{QStringLiteral(LOCALMARKET_SOURCE_ROOT "/scripts/start-terminal.sh")});
    ASSERT_TRUE(again.waitForStarted(e2e::kDeadlineMs));
    ASSERT_TRUE(again.waitForFinished(e2e::kDeadlineMs));
    const std::string said = again.readAll().toStdString();
    EXPECT_EQ(again.exitCode(), 0) << said;
    EXPECT_NE(said.find("The terminal is already running"), std::string::npos) << said;
    EXPECT_NE(said.find("the local market runs for it"), std::string::npos) << said;
    const pid_t restarted = market.Pid();
    ASSERT_GT(restarted, 0);
    EXPECT_NE(restarted, killed);
    EXPECT_EQ(::kill(restarted, 0), 0) << "the market the run command brought back has gone\n" << said;
    // Its log begins anew: it kept the holdings and the day's orders of the run that was killed.
    EXPECT_NE(MarketLog().find("positions kept from the last run: "), std::string::npos) << MarketLog();
    EXPECT_NE(MarketLog().find("orders and reports kept from the last run: "), std::string::npos) << MarketLog();
    ASSERT_TRUE(WaitFor([&] { return Occurrences(MarketLog(), "order log-in of demo") > 0; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] {
        return Occurrences(MarketLog(), "order log-in of principal 9A95-0054321") > 0 &&
            Occurrences(MarketLog(), "order log-in of principal 9A95-0076543") > 0;
    })) << Diagnostics();
    // The quote link is back too, and the market has sent it the day's messages again: neither
    // the messages' centre nor the appointed accounts open again.
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("quote messages pushed") != std::string::npos; }))
        << Diagnostics();
    EXPECT_FALSE(PumpUntil([&] { return Open("委任帳號管理") || Open("Vantoro  即時訊息"); }, 8000)) << Diagnostics();
    EXPECT_TRUE(PrincipalShot(5, "back"));

    // The terminal's end stops the market brought back for it too.
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_TRUE(PumpUntil(
        [&] {
            std::ifstream stat("/proc/" + std::to_string(restarted) + "/stat");
            std::string pidText, name, state;
            return !(stat >> pidText >> name >> state) || state == "Z";
        },
        e2e::kDeadlineMs))
        << Output();
    EXPECT_NE(Output().find("Stopping the local market started again for this terminal"), std::string::npos)
        << Output();
    (void)loggedIn;
}

} // namespace principals_e2e_test
