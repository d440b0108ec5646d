// DeskHost on a real X server (Xvfb) with a window manager that has a system tray (fluxbox), as a
// user meets it: twenty clicks on the tray icon each open the menu and run nothing; no window
// title carries the program's name twice; the exit item asks once and the program ends; and when
// the X server goes away the program ends without a crash. Skipped only where the X tools are not
// installed.
#include "host/tests/hostprocess.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace desktop_test {

using hosttest::HostProcess;
using hosttest::Occurrences;
using hosttest::ProgramRoot;
using plat::test::XWindow;
using Desktop = plat::test::VirtualDesktop;

namespace {

std::string ShotFile(const char* name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

template <typename Which>
std::vector<XWindow> Only(const std::vector<XWindow>& windows, Which which)
{
    std::vector<XWindow> found;
    for (const XWindow& w : windows)
        if (which(w))
            found.push_back(w);
    return found;
}
std::vector<XWindow> Menus(const std::vector<XWindow>& windows)
{
    return Only(windows, [](const XWindow& w) { return w.Menu(); });
}
std::vector<XWindow> Dialogs(const std::vector<XWindow>& windows)
{
    return Only(windows, [](const XWindow& w) { return w.Dialog(); });
}

class DeskHostDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!Desktop::Available(&why))
            GTEST_SKIP() << why;
        ASSERT_TRUE(FileExists(hosttest::DeskHostProgram()));
    }

    QProcessEnvironment HostEnvironment(const Desktop& desktop, const ProgramRoot& root) const
    {
        QProcessEnvironment environment = desktop.Environment();
        const QProcessEnvironment own = HostProcess::Environment(root);
        for (const char* key : {"VANTORO_APP_ROOT", "FRAMESAMPLE_E2E", "FRAMESAMPLE_STAY"})
            environment.insert(key, own.value(key));
        environment.insert("VANTORO_DEBUG", "1"); // the traces name every menu shown and item run
        return environment;
    }
};

TEST_F(DeskHostDesktop, TrayClicksOpenTheMenuAndRunNothingAndTheExitItemAsksOnce)
{
    ProgramRoot root("tray");
    Desktop desktop;
    ASSERT_TRUE(desktop.Start(root.Path(), true));
    HostProcess run;
    ASSERT_TRUE(run.Start(root.Path(), HostEnvironment(desktop, root)));
    ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }))
        << run.Errors();
    ASSERT_TRUE(run.Running()) << run.Errors();

    // The icon: DeskHost's small window inside the tray.
    XWindow icon;
    ASSERT_TRUE(run.WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                icon = w;
        return icon.id != 0;
    }));
    const std::string popup = "<TrayIcon><Popup><Left>";
    for (int click = 1; click <= 20; ++click) {
        SCOPED_TRACE(click);
        ASSERT_EQ(
            desktop.Run({"mousemove", QString::number(icon.CentreX()), QString::number(icon.CentreY()), "click", "1"}),
            0);
        ASSERT_TRUE(run.WaitFor([&] {
            return Occurrences(run.Errors(), popup) >= click && !Menus(desktop.Windows()).empty();
        })) << run.Errors();
    }
    const std::vector<XWindow> windows = desktop.Windows();
    ASSERT_EQ(Menus(windows).size(), 1u);
    const XWindow menu = Menus(windows).front();
    // Beside the icon, never over it.
    EXPECT_TRUE(menu.y + menu.height <= icon.y || menu.y >= icon.y + icon.height);
    EXPECT_TRUE(desktop.Shot(ShotFile("host-tray-menu.png")));
    EXPECT_EQ(Occurrences(run.Errors(), "<MenuItemClick>"), 0) << run.Errors(); // nothing was run
    EXPECT_EQ(root.Report(), "import:hello\nrunning\n"); // and no second window opened

    // Every window's title carries the program's name at most once.
    for (const XWindow& w : windows)
        EXPECT_LE(Occurrences(w.title, "Vantoro"), 1) << w.title;
    // The one frame, a new one: with the window manager's frame it fits the work area, above
    // the panel that holds the tray.
    const auto frames = Only(windows, [](const XWindow& w) { return !w.popup && !w.Small(); });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_LE(frames.front().y + frames.front().height, icon.y) << frames.front().height;
    EXPECT_GT(frames.front().y, 0); // below the window manager's title bar

    // The exit item (the menu's last): one question, and Yes ends the program.
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(menu.CentreX()), QString::number(menu.y + menu.height - 12),
                           "click", "1"}),
              0);
    XWindow question;
    ASSERT_TRUE(run.WaitFor([&] {
        const auto dialogs = Dialogs(desktop.Windows());
        if (!dialogs.empty())
            question = dialogs.front();
        return question.id != 0;
    })) << run.Errors();
    EXPECT_TRUE(desktop.Shot(ShotFile("host-exit-question.png")));
    // Yes is the question's default button.
    EXPECT_EQ(desktop.Run({"windowactivate", "--sync", QString::number(question.id), "key", "Return"}), 0);
    int questions = 1;
    ASSERT_TRUE(run.WaitFor([&] {
        for (const XWindow& w : Dialogs(desktop.Windows()))
            if (w.id != question.id)
                ++questions;
        return !run.Running();
    })) << run.Errors();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(run.Crashed());
    EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
    EXPECT_TRUE(run.Clean()) << run.Errors();
    EXPECT_NE(root.HostLogText().find("The program closes."), std::string::npos);
}

TEST_F(DeskHostDesktop, WhenTheDisplayGoesAwayTheProgramEndsWithoutACrash)
{
    ProgramRoot root("lostdisplay");
    Desktop desktop;
    ASSERT_TRUE(desktop.Start(root.Path(), false));
    HostProcess run;
    ASSERT_TRUE(run.Start(root.Path(), HostEnvironment(desktop, root)));
    ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }))
        << run.Errors();
    ASSERT_TRUE(run.Running()) << run.Errors();
    desktop.StopServer();
    ASSERT_TRUE(run.WaitForEnd()) << run.Errors();
    EXPECT_FALSE(run.Crashed()) << run.Errors();
    EXPECT_EQ(run.ExitCode(), 1) << run.Errors(); // the window system's plug-in ends the program
    EXPECT_TRUE(run.Clean()) << run.Errors();
    EXPECT_NE(root.HostLogText().find("without its close"), std::string::npos);
}

// DeskHost from root on a virtual display, opening its saved view: waits until the frame is shown
// and the child's module (library) is loaded, then until the picture (saved as shot) changes no
// more between two looks, and leaves the program running.
void ShowSavedChild(const ProgramRoot& root, const char* library, const char* shot)
{
    Desktop desktop;
    ASSERT_TRUE(desktop.Start(root.Path(), false));
    HostProcess run;
    QProcessEnvironment environment = desktop.Environment();
    environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root.Path()));
    ASSERT_TRUE(run.Start(root.Path(), environment));
    const std::string maps = "/proc/" + std::to_string(run.Pid()) + "/maps";
    auto loaded = [&] {
        std::ifstream in(maps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find(library) != std::string::npos;
    };
    ASSERT_TRUE(run.WaitFor([&] {
        return (loaded() &&
                !Only(desktop.Windows(), [](const XWindow& w) { return !w.popup && !w.Small(); }).empty()) ||
            !run.Running();
    })) << run.Errors()
        << root.HostLogText();
    ASSERT_TRUE(run.Running()) << run.Errors();
    const std::string file = ShotFile(shot);
    QImage last;
    ASSERT_TRUE(run.WaitFor([&] {
        if (!desktop.Shot(file))
            return false;
        const QImage now(QString::fromStdString(file));
        const bool same = !last.isNull() && now == last;
        last = now;
        return same;
    }));
    EXPECT_EQ(last.width(), 1280);
    EXPECT_TRUE(run.Running()) << run.Errors();
    EXPECT_FALSE(run.Crashed()) << run.Errors();
}

// The order window as a user first meets it: DeskHost from a copy of the build's application root
// (its real order window module, BookKeep and settings) opens its saved view, whose one child is
// the order window, in a frame on the virtual display.
TEST_F(DeskHostDesktop, AFrameOpensWithTheOrderWindow)
{
    ProgramRoot root("tradepad");
    for (const char* part : {"ChildForms/TradePad.so", "ChildForms/Category.ini", "CommonLib/BookKeep.so",
                             "CommonLib/TicketPrefs.so", "CustomLib/TierFill.so", "Order", "Config"})
        ASSERT_TRUE(root.CopyFromBuildRoot(part)) << part;
    root.Write("ChildForms/ChildForms.ini",
               "[LibInfo.TradePad]\nClassName=TTAccountForm\nChildName=下單匣\nFileName=TradePad.dll\n"
               "Category=Order\n");
    root.Write("MultiFrame/Palvenor/0.ini",
               "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=1024\n"
               "[Children.Property]\nBorderStyle=2\n"
               "[TAccountForm_1]\nClassName=TTAccountForm\nLeft=0\nTop=0\nWidth=1260\nHeight=300\n");
    ShowSavedChild(root, "ChildForms/TradePad.so", "tradepad-form.png");
}

// The quote board as a user first meets it: DeskHost finds the board window's class in its
// catalogue, loads TickerWall from a copy of the build's application root and shows the board
// frame of its saved view, with one tab per board of the shipped board title file.
TEST_F(DeskHostDesktop, AFrameOpensWithTheQuoteBoardAndItsTabs)
{
    ProgramRoot root("tickerwall");
    for (const char* part :
         {"ChildForms/TickerWall.so", "ChildForms/TickerWall", "ChildForms/Category.ini", "Config", "Icons",
          "CustomLib/Alarm.so", "CustomLib/LayoutKit.so", "CustomLib/CellWright.so", "CustomLib/FieldDefine.ini"})
        ASSERT_TRUE(root.CopyFromBuildRoot(part)) << part;
    root.Write("ChildForms/ChildForms.ini",
               "[LibInfo.TickerWall]\nClassName=TFormCateView\nChildName=看盤\nFileName=TickerWall.dll\n"
               "Category=Quote\n");
    root.Write("MultiFrame/Palvenor/0.ini",
               "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=1024\n"
               "[Children.Property]\nBorderStyle=2\n"
               "[FormCateView_1]\nClassName=TFormCateView\nLeft=10\nTop=10\nWidth=900\nHeight=420\n");
    ShowSavedChild(root, "ChildForms/TickerWall.so", "tickerwall-frame.png");
}
} // namespace

} // namespace desktop_test
