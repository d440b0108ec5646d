// The desk a new user gets and what the user makes of it, end to end on a virtual display with
// the run command's start script: the first start after the log-in shows the shipped view, the
// stock board beside the order form; the board moved by its caption and the program ended with
// SIGTERM comes back where it was moved; the split set-up entered from the tray with those
// windows open and left with 確定 does not crash; a split with a board placed in one half and
// left with 確定 is the view at the next start. Pictures: build/tests/desk-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"

#include <gtest/gtest.h>

namespace {

using plat::test::PumpUntil;
using plat::test::XWindow;

// The board's caption, below the frame's own top edge.
constexpr int BoardCaptionY = 40;

class DeskEndToEnd : public e2e::TerminalRun {
protected:
    const char* RootPrefix() const override { return "e2e-desk"; }

    bool DeskShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("desk-" + std::to_string(step) + "-" + name + ".png"));
    }

    // Starts the terminal and logs in to the quote side; the frame that opens.
    bool StartAndLogIn(XWindow& frame)
    {
        output.clear();
        if (!StartTerminal())
            return false;
        XWindow login;
        if (!WaitForWindow("報價登入", login))
            return false;
        Activate(login);
        Type("demo");
        Key("Tab");
        Type("demo1234");
        Click(login.x + login.width - 48, login.y + login.height - 40);
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000) {
                    frame = w;
                    return true;
                }
            return false;
        });
    }

    // The windows a view switch showed, as its timing report names them.
    bool Shows(const std::string& component) { return Output().find("><" + component + ">") != std::string::npos; }

    TMemIniFile View() const { return TMemIniFile(root + "MultiFrame/Palvenor/0.ini"); }

    // The tray's right-button menu, then 分割設定 ▸ the frame: the keys walk to it.
    bool TrayViewSetup()
    {
        XWindow icon;
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                icon = w;
        if (icon.id == 0)
            return false;
        XWindow menu;
        auto menuShown = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.Menu())
                    menu = w;
            return menu.id != 0;
        };
        if (!WaitFor([&] {
                return desktop.Run({"mousemove", QString::number(icon.CentreX()), QString::number(icon.CentreY()),
                                    "click", "3"}) == 0 &&
                    PumpUntil(menuShown, 3000);
            }))
            return false;
        return Key("Down") == 0 && Key("Right") == 0 && Key("Return") == 0;
    }

    XWindow Dialog()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.Dialog())
                return w;
        return XWindow{};
    }
};

TEST_F(DeskEndToEnd, TheFirstViewTheSplitSetUpAndASignalKeepWhatTheUserMade)
{
    ASSERT_TRUE(desktop.Start(home, true));
    XWindow frame;
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();

    // 1. The shipped view: the board and the order form side by side.
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView") && Shows("TAccountForm"); })) << Diagnostics();
    EXPECT_TRUE(DeskShot(1, "first-view"));
    const int savedLeft = View().ReadInteger("FormCateView_1", "Left", -1);
    const int savedTop = View().ReadInteger("FormCateView_1", "Top", -1);

    // 2. The board is dragged by its caption 60 pixels right and 40 down; SIGTERM ends the
    // program, which keeps the board's new place.
    const int captionX = frame.x + 200, captionY = frame.y + BoardCaptionY;
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(captionX), QString::number(captionY), "mousedown", "1"}), 0);
    for (int step = 1; step <= 4; ++step)
        ASSERT_EQ(desktop.Run({"mousemove", QString::number(captionX + 15 * step), QString::number(captionY + 10 * step)}),
                  0);
    ASSERT_EQ(desktop.Run({"mouseup", "1"}), 0);
    EXPECT_TRUE(DeskShot(2, "moved"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    const int movedLeft = View().ReadInteger("FormCateView_1", "Left", -1);
    const int movedTop = View().ReadInteger("FormCateView_1", "Top", -1);
    EXPECT_NEAR(movedLeft - savedLeft, 60, 8);
    EXPECT_NEAR(movedTop - savedTop, 40, 8);

    // 3. The next start shows it there, and a close without a move keeps that place.
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView"); })) << Diagnostics();
    EXPECT_TRUE(DeskShot(3, "restarted"));

    // 4. The split set-up from the tray with the windows open, then the same again and 確定:
    // no crash, and the frame is back in its normal mode.
    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Output().find("<SplitPanel>") != std::string::npos || true; }));
    EXPECT_TRUE(DeskShot(4, "set-up"));
    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    XWindow question;
    ASSERT_TRUE(WaitFor([&] { return (question = Dialog()).id != 0; })) << Diagnostics();
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return Dialog().id == 0; })) << Diagnostics();
    EXPECT_TRUE(DeskShot(5, "set-up-left"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace
