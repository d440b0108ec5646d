// The frames' keys on the shipped root, end to end on a virtual display with the run command's
// start script: the board's F8 opens the stock-selection page (選股) from the local market,
// whose first screen becomes the board's selection; Ctrl+Shift+B takes the frame's border away
// and brings it back where the frame was, where it also stands after restarts, also when the
// window manager is late. Pictures: build/tests/hotkeys-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace hotkeys_e2e_test {

namespace {

using e2e::ReadText;
using plat::test::XWindow;

class HotKeysEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-hotkeys"; }

    void SetUp() override
    {
        e2e::DeskRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
    }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("hotkeys-" + std::to_string(step) + "-" + name + ".png"));
    }

    bool Gone(const std::string& title)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.title == title)
                return false;
        return true;
    }

    // Whether the area shows more than a few light pixels.
    bool Painted(const QRect& area)
    {
        const QImage now = Screen();
        int light = 0;
        for (int y = area.top(); y <= area.bottom() && y < now.height(); y += 2)
            for (int x = area.left(); x <= area.right() && x < now.width(); x += 2)
                light += now.pixelColor(x, y).lightness() > 180 ? 1 : 0;
        return light > 200;
    }

    // The frame window as it is now (the one frame of the desk; its window may be made anew
    // when its border changes).
    XWindow Frame()
    {
        const std::vector<XWindow> windows = desktop.Windows();
        for (const XWindow& w : windows)
            if (w.id == frame.id)
                return w;
        for (const XWindow& w : windows)
            if (!w.popup && w.title == frame.title) {
                frame.id = w.id;
                return w;
            }
        return XWindow{};
    }

    static std::string Place(const XWindow& w)
    {
        return std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" +
            std::to_string(w.height);
    }

    // A frame the user moved off the screen's corner, with or without its border.
    void MovedFrame(bool border)
    {
        std::ofstream(root + "MultiFrame/FrameInfo.ini")
            << "[Common]\nWorkAreaWidth=1280\nWorkAreaHeight=1004\n[Vantoro]\nClassName=TVantoro\nLeft=60\n"
               "Top=100\nWidth=1100\nHeight=800\nShowCaption="
            << (border ? 1 : 0) << "\nShowBand=1\n";
    }

    void LoggedIn()
    {
        ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();
    }

    // Ended and started again: the frame as it rests then.
    void Restarted(XWindow& again, std::string& frames)
    {
        ASSERT_TRUE(StopTerminal()) << Diagnostics();
        frames = ReadText(root + "MultiFrame/FrameInfo.ini");
        ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain());
        output.clear();
        ASSERT_NO_FATAL_FAILURE(LoggedIn());
        again = frame;
        ASSERT_TRUE(AtRest(again)) << Diagnostics();
    }

    bool CoversTheScreen()
    {
        const XWindow now = Frame();
        return now.id != 0 && now.x == 0 && now.y == 0 && now.width == 1280 && now.height == 1024;
    }

    // Where it was, with its border (the window manager may fit it into the work area above its
    // task bar).
    bool BackAt(const XWindow& before)
    {
        const XWindow now = Frame();
        return now.id != 0 && now.types.find("OVERRIDE") == std::string::npos && now.x == before.x &&
            now.y == before.y && now.width >= before.width - 4 && now.width <= before.width &&
            now.height >= before.height - 24 && now.height <= before.height;
    }

    // The window manager of the desktop (a child of this test), 0 when not found.
    static pid_t WindowManager()
    {
        pid_t found = 0;
        if (DIR* proc = ::opendir("/proc")) {
            while (const dirent* entry = ::readdir(proc)) {
                std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
                std::string pid, name, state;
                pid_t parent = 0;
                if (stat >> pid >> name >> state >> parent && parent == ::getpid() && name == "(fluxbox)")
                    found = static_cast<pid_t>(std::stoi(pid));
            }
            ::closedir(proc);
        }
        return found;
    }

    // Where the frame window's size hints ask for it to be placed ("" when unknown): DeskHost
    // sets them as it shows the window, just before it maps it.
    std::string AskedPlace()
    {
        QProcess xprop;
        xprop.setProcessEnvironment(desktop.Environment());
        xprop.start("xprop", {"-id", QString::number(frame.id), "WM_NORMAL_HINTS"});
        if (!xprop.waitForFinished(plat::test::VirtualDesktop::DeadlineMs))
            return std::string();
        const std::string hints = xprop.readAllStandardOutput().toStdString();
        const std::size_t at = hints.find("location:");
        return at == std::string::npos ? std::string() : hints.substr(at, hints.find('\n', at) - at);
    }

    // Presses the key with the window manager stopped until DeskHost has taken the frame window
    // down and asked for it to be shown again elsewhere: as when a loaded window manager takes in
    // the window taken down only after it was shown again.
    void KeyWithTheWindowManagerLate(const std::string& key)
    {
        const std::string place = AskedPlace();
        const pid_t manager = WindowManager();
        ASSERT_NE(0, manager);
        ASSERT_EQ(0, ::kill(manager, SIGSTOP));
        const int pressed = Key(key);
        std::string asked;
        const bool shown = pressed == 0 && WaitFor([&] {
                               if (Frame().id != 0)
                                   return false;
                               asked = AskedPlace();
                               return !asked.empty() && asked != place;
                           });
        ASSERT_EQ(0, ::kill(manager, SIGCONT));
        ASSERT_EQ(0, pressed);
        ASSERT_TRUE(shown) << place << " / " << asked << "\n" << Diagnostics();
    }
};

TEST_F(HotKeysEndToEnd, TheBoardsF8OpensTheMarketsSelectionPageWhoseScreenFillsTheSelectionBoard)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();
    // The shipped root names the market's page, on the port the run command gave it.
    EXPECT_NE(std::string::npos,
              ReadText(root + "System/TickerWall.ini")
                  .find("SelectionPage=http://127.0.0.1:" + std::to_string(cloudPort) + "/"));
    ASSERT_EQ(Click(frame.x + 600, frame.y + 300), 0);
    ASSERT_EQ(Key("F8"), 0);
    XWindow page;
    ASSERT_TRUE(WaitForWindow("選股", page)) << Diagnostics();
    // The page has drawn once its light ground shows.
    ASSERT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        return !now.isNull() &&
            now.pixelColor(page.x + page.width - 30, page.y + page.height - 30) == QColor(0xff, 0xf8, 0xe8);
    })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "selection-page"));
    // Its first screen, 紅K選股: the page closes and the selection board lists its stocks.
    ASSERT_EQ(Click(page.x + 200, page.y + 105), 0);
    ASSERT_TRUE(WaitFor([&] { return Gone("選股"); })) << Diagnostics();
    const std::string file = root + "ChildForms/TickerWall/AllBoard/SELECTION.ini";
    ASSERT_TRUE(WaitFor([&] { return ReadText(file).find(",2454") != std::string::npos; })) << ReadText(file);
    EXPECT_NE(std::string::npos, ReadText(file).find("選股:紅K")) << ReadText(file);
    EXPECT_TRUE(StepShot(2, "selection-board"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

TEST_F(HotKeysEndToEnd, CtrlShiftBTakesTheBorderAwayAndBringsItBack)
{
    MovedFrame(true);
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(LoggedIn());
    const XWindow before = frame;
    ASSERT_EQ(Click(frame.x + 600, frame.y + 300), 0);
    ASSERT_EQ(Key("ctrl+shift+b"), 0);
    // Without its border the frame takes the whole screen.
    ASSERT_TRUE(WaitFor([&] { return CoversTheScreen(); })) << Place(Frame()) << "\n" << Diagnostics();
    // Its windows come back in it: the board's light tabs over the black ground.
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(0, 0, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "borderless"));

    // The same key at once, with no click: the frame kept the keys.
    ASSERT_EQ(Key("ctrl+shift+b"), 0);
    ASSERT_TRUE(WaitFor([&] { return BackAt(before); })) << Place(Frame()) << " (was " << Place(before) << ")\n"
                                                         << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(before.x, before.y, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "border-back"));

    // Ended and started again, three times, the frame comes back where it stood each time (the
    // window system may not have told the frame the margins of the border it gave back).
    for (int restart = 1; restart <= 3; ++restart) {
        XWindow again;
        std::string frames;
        ASSERT_NO_FATAL_FAILURE(Restarted(again, frames));
        EXPECT_EQ(Place(again), Place(before)) << "restart " << restart << "\n" << frames;
    }
    EXPECT_TRUE(StepShot(3, "restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// A frame ended without its border comes back without it, covering the screen, after each of
// three restarts; the key then gives it its border.
TEST_F(HotKeysEndToEnd, AFrameEndedWithoutItsBorderComesBackCoveringTheScreen)
{
    MovedFrame(false);
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(LoggedIn());
    ASSERT_TRUE(WaitFor([&] { return CoversTheScreen(); })) << Place(Frame()) << "\n" << Diagnostics();
    for (int restart = 1; restart <= 3; ++restart) {
        XWindow again;
        std::string frames;
        ASSERT_NO_FATAL_FAILURE(Restarted(again, frames));
        EXPECT_TRUE(WaitFor([&] { return CoversTheScreen(); }))
            << "restart " << restart << ": " << Place(Frame()) << "\n"
            << frames;
    }
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(0, 0, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "borderless-restarted"));
    ASSERT_EQ(Click(frame.x + 600, frame.y + 300), 0);
    ASSERT_EQ(Key("ctrl+shift+b"), 0);
    ASSERT_TRUE(WaitFor([&] {
        const XWindow now = Frame();
        return now.id != 0 && now.types.find("OVERRIDE") == std::string::npos && now.y > 0 && now.y < 40 &&
            now.y + now.height <= 1004;
    })) << Place(Frame())
        << "\n"
        << Diagnostics();
    EXPECT_TRUE(StepShot(2, "border-given"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The window manager late with the frame taken down, as on a loaded machine: it takes the window
// in again after DeskHost showed it, forgets its full-screen state and frames it where the
// title bar it had puts it (20 px too high). The frame is placed again; the border comes back
// where it was, and the frame stands there after a restart.
TEST_F(HotKeysEndToEnd, CtrlShiftBPlacesTheFrameRightWhenTheWindowManagerIsLate)
{
    if (QStandardPaths::findExecutable("xprop").isEmpty())
        GTEST_SKIP() << "xprop is not installed";
    MovedFrame(true);
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(LoggedIn());
    const XWindow before = frame;
    ASSERT_EQ(Click(frame.x + 600, frame.y + 300), 0);
    ASSERT_NO_FATAL_FAILURE(KeyWithTheWindowManagerLate("ctrl+shift+b"));
    ASSERT_TRUE(WaitFor([&] { return CoversTheScreen(); })) << Place(Frame()) << "\n" << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(0, 0, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "late-borderless"));

    ASSERT_NO_FATAL_FAILURE(KeyWithTheWindowManagerLate("ctrl+shift+b"));
    ASSERT_TRUE(WaitFor([&] { return BackAt(before); })) << Place(Frame()) << " (was " << Place(before) << ")\n"
                                                         << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(before.x, before.y, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "late-border-back"));

    XWindow again;
    std::string frames;
    ASSERT_NO_FATAL_FAILURE(Restarted(again, frames));
    EXPECT_EQ(Place(again), Place(before)) << frames;
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace hotkeys_e2e_test
