// The run command end to end on a virtual display, as a new user meets it: the terminal's start
// script starts the local market and DeskHost from a fresh application root laid out from the
// build's (binaries linked, settings as shipped) with a saved view holding a quote board and an
// order form; the quote log-in module asks for the user and password and the demonstration user
// logs in; the frame opens with the board, whose rows move with the market; the order log-in
// from the tray menu logs the same user in to the order side, and the order form lists its
// account; a buy typed into the order form is confirmed on its ticket with F12, the market fills
// it and the fill's report reaches the terminal; DeskHost then closes in order (exit code 0).
// A picture of the screen is saved at each step
// (build/tests/e2e-<n>-<step>.png). Skipped only where the X tools are not installed.
#include "platform/core/meminifile.h"
#include "testsupport/localmarket/approot.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace endtoend_test {

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;
using plat::test::VirtualDesktop;
using plat::test::XWindow;

constexpr int kDeadlineMs = 90000;

std::string ShotFile(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

std::string ReadText(const fs::path& file)
{
    return localmarket::ReadWholeFile(file);
}

int FreePort()
{
    plat::test::TcpListener listener;
    return listener.Port();
}

// Whether the two pictures differ inside the rectangle.
bool Differs(const QImage& a, const QImage& b, const QRect& area)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.copy(area) != b.copy(area);
}

class RunCommandEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!VirtualDesktop::Available(&why))
            GTEST_SKIP() << why;
        const char* app = std::getenv("VANTORO_APP_ROOT");
        ASSERT_NE(app, nullptr);
        // Beside the build, so that its programs can be linked rather than copied.
        std::string folder = ShotFile("e2e-run-XXXXXX");
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        home = folder + "/";
        root = home + "app/";
        localmarket::LayOutAppRoot(app, LOCALMARKET_SHIPPED_ROOT, root);
        // An instance name of its own, so that a terminal the user runs is left alone.
        TMemIniFile ini(root + "System/System.ini");
        ini.WriteString("Application", "Mutex", "VantoroEndToEnd_" + std::to_string(::getpid()));
        ini.UpdateFile();
        // The user's saved desk: a quote board above an order form.
        fs::create_directories(root + "MultiFrame/Palvenor");
        std::ofstream(root + "MultiFrame/ViewsGroup.ini") << "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n";
        std::ofstream(root + "MultiFrame/Palvenor/0.ini")
            << "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=960\n"
               "[Children.Property]\nBorderStyle=2\n"
               "[FormCateView_1]\nClassName=TFormCateView\nLeft=0\nTop=0\nWidth=1260\nHeight=560\n"
               "[TAccountForm_1]\nClassName=TTAccountForm\nLeft=0\nTop=570\nWidth=1260\nHeight=300\n";
        quotePort = FreePort();
        orderPort = FreePort();
    }

    void TearDown() override
    {
        if (terminal.state() != QProcess::NotRunning && !StopTerminal()) {
            terminal.kill();
            terminal.waitForFinished(10000);
        }
        if (!home.empty() && !HasFailure())
            fs::remove_all(home);
    }

    // Starts the run command's start script on the desktop.
    bool StartTerminal()
    {
        QProcessEnvironment environment = desktop.Environment();
        environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root));
        environment.insert("VANTORO_BUILD_DIR",
                           QString::fromStdString(fs::path(LOCALMARKET_PROGRAM).parent_path().parent_path()));
        environment.insert("VANTORO_LOCAL_MARKET_QUOTE_PORT", QString::number(quotePort));
        environment.insert("VANTORO_LOCAL_MARKET_ORDER_PORT", QString::number(orderPort));
        environment.insert("VANTORO_LOCAL_MARKET_RATE", "40");
        environment.remove("VANTORO_LOCAL_MARKET");
        environment.insert("VANTORO_DEBUG", "1"); // what went wrong, should a step fail
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        const QString script = QStringLiteral(LOCALMARKET_SOURCE_ROOT "/scripts/start-terminal.sh");
        terminal.start("bash", {script});
        return terminal.waitForStarted(kDeadlineMs);
    }

    // DeskHost of this root (the start script waits for it), or 0.
    pid_t HostPid() const { return localmarket::HostPidOfRoot(root); }
    // Ends DeskHost with SIGTERM (it closes in order, without the exit question); the start
    // script then stops the market and ends.
    bool StopTerminal()
    {
        if (const pid_t pid = HostPid())
            ::kill(pid, SIGTERM);
        return terminal.waitForFinished(kDeadlineMs);
    }

    std::string Output() { return output += terminal.readAll().toStdString(); }
    std::string Diagnostics()
    {
        desktop.Shot(ShotFile("e2e-failed.png"));
        std::string windows;
        for (const XWindow& w : desktop.Windows())
            windows += std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" +
                std::to_string(w.height) + " " + w.types + " " + w.title + "\n";
        return "windows:\n" + windows + "terminal: " + Output() +
            "\nmarket: " + ReadText(root + "Temp/localmarket.log") + "\nhost log: " + HostLog();
    }
    std::string MarketLog() const { return ReadText(root + "Temp/localmarket.log"); }
    std::string OrderLinkReceived() const
    {
        std::string text;
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(root + "Order/Log/Routine/Recv", error))
            text += ReadText(e.path());
        return text;
    }
    std::string HostLog() const
    {
        std::string text;
        if (fs::exists(root + "Log/Routine/DeskHost"))
            for (const fs::directory_entry& e : fs::directory_iterator(root + "Log/Routine/DeskHost"))
                text += ReadText(e.path());
        return text;
    }

    bool WaitFor(const std::function<bool()>& condition)
    {
        return PumpUntil([&] { return condition() || terminal.state() == QProcess::NotRunning; }, kDeadlineMs) &&
            terminal.state() != QProcess::NotRunning;
    }

    // The first window of DeskHost whose title begins with this text, waited for.
    bool WaitForWindow(const std::string& title, XWindow& found)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.rfind(title, 0) == 0) {
                    found = w;
                    return true;
                }
            return false;
        });
    }

    int Click(int x, int y) { return desktop.Run({"mousemove", QString::number(x), QString::number(y), "click", "1"}); }
    int Type(const std::string& text) { return desktop.Run({"type", "--delay", "30", QString::fromStdString(text)}); }
    int Key(const std::string& key) { return desktop.Run({"key", QString::fromStdString(key)}); }
    int Activate(const XWindow& w) { return desktop.Run({"windowactivate", "--sync", QString::number(w.id)}); }

    bool Shot(int step, const std::string& name)
    {
        const std::string file = ShotFile("e2e-" + std::to_string(step) + "-" + name + ".png");
        return desktop.Shot(file);
    }
    QImage Screen()
    {
        const std::string file = home + "screen.png";
        return desktop.Shot(file) ? QImage(QString::fromStdString(file)) : QImage();
    }

    VirtualDesktop desktop;
    QProcess terminal;
    std::string output;
    std::string home;
    std::string root;
    int quotePort = 0;
    int orderPort = 0;
};

TEST_F(RunCommandEndToEnd, LogInWatchTheBoardAndHaveAnOrderFilled)
{
    ASSERT_TRUE(desktop.Start(home, true));
    ASSERT_TRUE(StartTerminal());

    // 1. The quote log-in asks for the user.
    XWindow login;
    ASSERT_TRUE(WaitForWindow("報價登入", login)) << Diagnostics();
    EXPECT_TRUE(Shot(1, "quote-login"));
    ASSERT_EQ(Activate(login), 0);
    ASSERT_EQ(Type("demo"), 0);
    ASSERT_EQ(Key("Tab"), 0);
    ASSERT_EQ(Type("demo1234"), 0);
    // The log-in button: the dialog's bottom right.
    ASSERT_EQ(Click(login.x + login.width - 48, login.y + login.height - 40), 0);

    // 2. The frame opens with the saved board and order form; the board's rows move.
    XWindow frame;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000) {
                frame = w;
                return true;
            }
        return false;
    })) << Diagnostics();
    // The board's industry tab: the stocks of a category, whose rows change as the market trades.
    ASSERT_EQ(Click(frame.x + 148, frame.y + 40), 0);
    const QRect rows(frame.x + 4, frame.y + 100, 1200, 420);
    QImage before = Screen();
    for (int change = 0; change < 3; ++change)
        ASSERT_TRUE(WaitFor([&] {
            const QImage now = Screen();
            const bool moved = Differs(before, now, rows);
            before = now;
            return moved;
        })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "board"));

    // 3. The order log-in, from the tray menu's third item.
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
    // A click while the host is still busy with the frame's start can go unanswered: again until
    // the menu shows.
    ASSERT_TRUE(WaitFor([&] { return Click(icon.CentreX(), icon.CentreY()) == 0 && PumpUntil(menuShown, 3000); }))
        << Diagnostics();
    ASSERT_EQ(Click(menu.CentreX(), menu.y + menu.height * 5 / 8), 0);
    // Its caption is empty while the order link takes its symbols from the server: the one new
    // window beside the frame.
    XWindow orderLogin;
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && w.id != frame.id)
                orderLogin = w;
        return orderLogin.id != 0;
    })) << Diagnostics();
    EXPECT_TRUE(Shot(3, "order-login"));
    ASSERT_EQ(Activate(orderLogin), 0);
    ASSERT_EQ(Type("demo"), 0); // the identity, which has the focus
    ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 110), 0); // the password
    ASSERT_EQ(Type("demo1234"), 0);
    const QRect accounts(frame.x + 6, frame.y + 636, 232, 22); // the order form's account box
    const QImage noAccount = Screen();
    ASSERT_EQ(Click(orderLogin.x + orderLogin.width - 49, orderLogin.y + orderLogin.height - 47), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("order log-in") != std::string::npos; })) << Diagnostics();

    // The order form lists the account the log-in brought.
    EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), accounts); })) << Diagnostics();
    EXPECT_TRUE(Shot(4, "order-form"));

    // 5. A buy of one lot of 2330 at 1100, above the market, placed from the order form.
    ASSERT_EQ(Click(frame.x + 574, frame.y + 623), 0); // the symbol box
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Key("Tab"), 0); // on to the lots
    ASSERT_EQ(Key("ctrl+a"), 0);
    ASSERT_EQ(Type("1"), 0);
    ASSERT_EQ(Click(frame.x + 875, frame.y + 622), 0); // the price
    ASSERT_EQ(Type("1100"), 0);
    EXPECT_TRUE(Shot(5, "order"));
    ASSERT_EQ(Click(frame.x + 1074, frame.y + 624), 0); // place the order

    // 6. The confirmation ticket shows the order; F12 confirms it, and the market fills it.
    XWindow ticket;
    ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
    EXPECT_TRUE(Shot(6, "ticket"));
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("filled: ") != std::string::npos; })) << Diagnostics();
    // The fill's report reaches the terminal: the order link logs what it receives.
    EXPECT_TRUE(WaitFor([&] { return OrderLinkReceived().find("1=1;2=2;") != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(Shot(7, "filled"));

    // 8. The terminal closes in order: DeskHost ends with 0, and the start script with it.
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace endtoend_test
