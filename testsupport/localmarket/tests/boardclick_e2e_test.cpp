// A board double click into the linked order form, end to end on a virtual display with the run
// command's start script: the board and the order form of the saved desk share link group 1 and
// 買賣別轉換 is on, as the order settings dialog stores it; a double click on 2330's ask on the
// semiconductor board puts 2330, the sell side and the ask price into the order form; 下單 and F12
// on the ticket send the sell, which the local market receives as typed. Pictures:
// build/tests/boardclick-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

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

class BoardClickEndToEnd : public e2e::TerminalRun {
protected:
    const char* RootPrefix() const override { return "e2e-boardclick"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The saved desk: a quote board above an order form, both in link group 1.
        fs::create_directories(root + "MultiFrame/Palvenor");
        std::ofstream(root + "MultiFrame/ViewsGroup.ini") << "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n";
        std::ofstream(root + "MultiFrame/Palvenor/0.ini")
            << "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=960\n"
               "[Children.Property]\nBorderStyle=2\nGroupCount=1\n"
               "[FormCateView_1]\nClassName=TFormCateView\nLeft=0\nTop=0\nWidth=1260\nHeight=560\n"
               "GroupIndex=1\nActionType=3\n"
               "[TAccountForm_1]\nClassName=TTAccountForm\nLeft=0\nTop=570\nWidth=1260\nHeight=300\n"
               "GroupIndex=1\nActionType=3\n";
        // 買賣別轉換 on, as the order settings dialog stores it.
        const std::string list = root + "CommonLib/OrderInitialSetup/OrderSetupList_d.ini";
        std::string setup = e2e::ReadText(list);
        const std::size_t section = setup.find("[BSConvert]");
        ASSERT_NE(section, std::string::npos);
        const std::size_t enabled = setup.find("Enabled=0", section);
        ASSERT_NE(enabled, std::string::npos);
        setup.replace(enabled, 9, "Enabled=1");
        fs::remove(list); // the shipped file may be the build's own
        std::ofstream(list) << setup;
    }

    bool BoardShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("boardclick-" + std::to_string(step) + "-" + name + ".png"));
    }

    // The start script started and the demonstration user logged in on the quote side, up to the
    // frame with the saved desk.
    void QuoteLogIn()
    {
        ASSERT_TRUE(desktop.Start(home, true));
        ASSERT_TRUE(StartTerminal());
        XWindow login;
        ASSERT_TRUE(WaitForWindow("報價登入", login)) << Diagnostics();
        ASSERT_EQ(Activate(login), 0);
        ASSERT_EQ(Type("demo"), 0);
        ASSERT_EQ(Key("Tab"), 0);
        ASSERT_EQ(Type("demo1234"), 0);
        ASSERT_EQ(Click(login.x + login.width - 48, login.y + login.height - 40), 0);
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000 && w.height > 200) {
                    frame = w;
                    return true;
                }
            return false;
        })) << Diagnostics();
    }

    // The tray menu opened and its item of this number (1 the first) clicked.
    void ClickTrayItem(int item)
    {
        TStringList entries;
        TMemIniFile(root + "System/TrayIconMenu.ini").ReadSectionValues("MainMenu", &entries);
        const int count = std::max(1, entries.Count());
        XWindow icon;
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                icon = w;
        ASSERT_NE(icon.id, 0u);
        XWindow menu;
        auto menuShown = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.Menu())
                    menu = w;
            return menu.id != 0;
        };
        ASSERT_TRUE(WaitFor([&] { return Click(icon.CentreX(), icon.CentreY()) == 0 && PumpUntil(menuShown, 3000); }))
            << Diagnostics();
        ASSERT_EQ(Click(menu.CentreX(), menu.y + menu.height * (2 * item - 1) / (2 * count)), 0);
    }

    // The same user logged in on the order side from the tray menu, up to the order form listing
    // its account; the appointed-accounts dialog the log-in opens is closed.
    void OrderLogIn()
    {
        ASSERT_NO_FATAL_FAILURE(ClickTrayItem(3));
        XWindow orderLogin;
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && w.id != frame.id)
                    orderLogin = w;
            return orderLogin.id != 0;
        })) << Diagnostics();
        const QRect accountBox(frame.x + 6, frame.y + 636, 232, 22);
        const QImage noAccount = Screen();
        bool loggedIn = false;
        for (int attempt = 0; attempt < 3 && !loggedIn; ++attempt) {
            for (const XWindow& w : desktop.Windows())
                if (w.id == orderLogin.id)
                    orderLogin = w;
            ASSERT_EQ(Activate(orderLogin), 0);
            ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 83), 0);
            ASSERT_EQ(Key("ctrl+a"), 0);
            ASSERT_EQ(Type("demo"), 0);
            ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 110), 0);
            ASSERT_EQ(Key("ctrl+a"), 0);
            ASSERT_EQ(Type("demo1234"), 0);
            ASSERT_EQ(Click(orderLogin.x + orderLogin.width - 49, orderLogin.y + orderLogin.height - 47), 0);
            loggedIn = PumpUntil([&] { return MarketLog().find("order log-in") != std::string::npos; }, 10000);
        }
        ASSERT_TRUE(loggedIn) << Diagnostics();
        EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), accountBox); })) << Diagnostics();
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        const auto open = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == appointed.id)
                    return true;
            return false;
        };
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            ASSERT_EQ(Click(appointed.x + appointed.width * 69 / 100, appointed.y + appointed.height - 18), 0);
            closed = PumpUntil([&] { return !open(); }, 5000);
        }
        EXPECT_TRUE(closed) << Diagnostics();
        // The market's state window goes after its few seconds.
        EXPECT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.rfind("股市狀態", 0) == 0)
                    return false;
            return true;
        })) << Diagnostics();
    }

    XWindow frame;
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
    const std::string applied = "[TTAccountForm] linked symbol 1/65535 2330 applied side 2 price ";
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
