// The desk a new user gets and what the user makes of it, end to end on a virtual display with
// the run command's start script: the first start after the log-in shows the shipped view, the
// stock board beside the order form; the board moved by its caption and the program ended with
// SIGTERM comes back where it was moved; the split set-up entered from the tray with those
// windows open shows them in its panels and left with 確定 does not crash; the board's panel split
// in two, a board placed in its left half and left with 確定 is the view at the next start, the
// order form kept below. Pictures: build/tests/desk-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

namespace desk_e2e_test {

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using plat::test::PumpUntil;
using plat::test::XWindow;

// The board's caption, below the top of the frame's inside.
constexpr int BoardCaptionY = 13;

class DeskEndToEnd : public e2e::SplitSetUpRun {
protected:
    const char* RootPrefix() const override { return "e2e-desk"; }

    bool DeskShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("desk-" + std::to_string(step) + "-" + name + ".png"));
    }

    // The windows a view switch showed, as its timing report names them.
    bool Shows(const std::string& component) { return Output().find("><" + component + ">") != std::string::npos; }

    TMemIniFile View() const { return TMemIniFile(root + "MultiFrame/Palvenor/0.ini"); }
};

TEST_F(DeskEndToEnd, TheFirstViewTheSplitSetUpAndASignalKeepWhatTheUserMade)
{
    ASSERT_TRUE(desktop.Start(home, true));
    XWindow frame;
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();

    // 1. The shipped view: the board and the order form.
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView") && Shows("TAccountForm"); })) << Diagnostics();
    EXPECT_TRUE(DeskShot(1, "first-view"));
    const int savedTop = View().ReadInteger("FormCateView_1", "Top", -1);

    // 2. The board is dragged by its caption 40 pixels down; SIGTERM ends the program, which
    // keeps the board's new place.
    const int captionX = frame.x + 300, captionY = frame.y + BoardCaptionY;
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(captionX), QString::number(captionY), "mousedown", "1"}), 0);
    for (int step = 1; step <= 4; ++step)
        ASSERT_EQ(desktop.Run({"mousemove", QString::number(captionX), QString::number(captionY + 10 * step)}), 0);
    ASSERT_EQ(desktop.Run({"mouseup", "1"}), 0);
    EXPECT_TRUE(DeskShot(2, "moved"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
    const int movedTop = View().ReadInteger("FormCateView_1", "Top", -1);
    EXPECT_NEAR(movedTop - savedTop, 40, 6);

    // 3. The next start shows it there: closed again without a move, the place stays.
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView"); })) << Diagnostics();
    EXPECT_TRUE(DeskShot(3, "restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(View().ReadInteger("FormCateView_1", "Top", -1), movedTop);

    // 4. The split set-up from the tray with the windows open, then the same again and 確定:
    // no crash, and the frame is back in its normal mode with its view as it was.
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView"); })) << Diagnostics();
    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id != 0; })) << Diagnostics();
    EXPECT_TRUE(DeskShot(4, "set-up"));
    // The set-up tool bar leaves the top of the client (the windows' tab rows) free.
    EXPECT_GT(SetUpBar().y, frame.y + 100);
    ASSERT_TRUE(LeaveSetUp()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id == 0; })) << Diagnostics();
    EXPECT_TRUE(DeskShot(5, "set-up-left"));
    EXPECT_EQ(View().ReadInteger("FormCateView_1", "Top", -1), movedTop);

    // 5. Again: split the board's panel vertically (the board stays in its left half) and place
    // a board in the left half, from the panel's pop-up menu (垂直分割; then 報價 ▸ 看盤), and
    // leave with 確定.
    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id != 0; })) << Diagnostics();
    const int middleY = frame.y + frame.height / 2;
    ASSERT_TRUE(PopupChoose(frame.x + frame.width / 2, middleY, {"Down", "Down", "Down", "Down", "Return"}))
        << Diagnostics();
    QImage before = Screen();
    ASSERT_EQ(Click(frame.x + frame.width / 2, middleY), 0);
    const QRect client(frame.x, frame.y + 40, frame.width, frame.height - 80);
    ASSERT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), client); })) << Diagnostics();
    const int leftX = frame.x + frame.width / 4;
    ASSERT_TRUE(
        PopupChoose(leftX, middleY, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Return"}))
        << Diagnostics();
    before = Screen();
    ASSERT_EQ(Click(leftX, middleY), 0);
    ASSERT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), client); })) << Diagnostics();
    EXPECT_TRUE(DeskShot(6, "split-built"));
    ASSERT_TRUE(LeaveSetUp()) << Diagnostics();
    TMemIniFile built = View();
    EXPECT_EQ(built.ReadInteger("Children.Property", "Pattern", 0), 1);
    TStringList sections;
    built.ReadSections(&sections);
    int boards = 0, orderForms = 0, blanks = 0;
    for (int i = 0; i < sections.Count(); ++i) {
        boards += built.ReadString(sections[i], "ClassName", "") == "TFormCateView" ? 1 : 0;
        orderForms += built.ReadString(sections[i], "ClassName", "") == "TTAccountForm" ? 1 : 0;
        blanks += built.ReadString(sections[i], "ClassName", "") == "TMDIChild" ? 1 : 0;
    }
    EXPECT_EQ(boards, 1) << ReadText(root + "MultiFrame/Palvenor/0.ini");
    EXPECT_EQ(orderForms, 1);
    EXPECT_EQ(blanks, 1) << "the right half left empty";
    EXPECT_TRUE(fs::exists(root + "MultiFrame/Palvenor/0.tcr"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();

    // 6. The next start shows the layout built: the board and the order form.
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView") && Shows("TAccountForm"); })) << Diagnostics();
    EXPECT_TRUE(DeskShot(7, "split-restored"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace desk_e2e_test
