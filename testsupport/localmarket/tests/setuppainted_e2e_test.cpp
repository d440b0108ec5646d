// The split set-up keeps the frame's windows painted, end to end on a virtual display with the
// run command's start script: on the desk of a board above an order form, the set-up entered
// from the tray and an operation (垂直分割) chosen from a panel's menu, the board still shows its
// black grid and rows while the pointer highlights its panel; leaving with 確定 brings the desk
// back. Pictures: build/tests/setuppainted-<n>-<step>.png. Skipped only where the X tools are
// not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace setuppainted_e2e_test {

namespace {

using plat::test::XWindow;

class SetUpPaintedEndToEnd : public e2e::SplitSetUpRun {
protected:
    const char* RootPrefix() const override { return "e2e-setuppainted"; }

    void SetUp() override
    {
        e2e::SplitSetUpRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        e2e::BoardAboveOrderForm().Write(root);
    }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("setuppainted-" + std::to_string(step) + "-" + name + ".png"));
    }

    // How much of the area is the board's black ground: a bare panel is the light face colour.
    double BlackShare(const QRect& area)
    {
        const QImage now = Screen();
        int black = 0, all = 0;
        for (int y = area.top(); y <= area.bottom() && y < now.height(); y += 4)
            for (int x = area.left(); x <= area.right() && x < now.width(); x += 4) {
                ++all;
                black += now.pixelColor(x, y).lightness() < 20 ? 1 : 0;
            }
        return all ? static_cast<double>(black) / all : 0;
    }

    XWindow frame;
};

TEST_F(SetUpPaintedEndToEnd, AChosenOperationLeavesTheWindowsPaintedUnderTheHighlightedPanel)
{
    ASSERT_TRUE(desktop.Start(home, true));
    ASSERT_TRUE(StartAndLogIn(frame)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();
    // The board's grid below its tabs.
    const QRect board(frame.x + 100, frame.y + 250, 900, 250);
    ASSERT_TRUE(WaitFor([&] { return BlackShare(board) > 0.8; })) << BlackShare(board) << Diagnostics();

    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id != 0; })) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return BlackShare(board) > 0.8; })) << BlackShare(board) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "entered"));

    // 垂直分割 from the board panel's menu: the panels wait for a click, the windows stay.
    const int x = frame.x + 600, y = frame.y + 300;
    ASSERT_TRUE(PopupChoose(x, y, {"Down", "Down", "Down", "Down", "Return"})) << Diagnostics();
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(x + 20), QString::number(y + 20)}), 0);
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(x), QString::number(y)}), 0);
    // The panel's red highlight over the board, the board still drawn under it.
    EXPECT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        for (int at = frame.y + 100; at < frame.y + 400; ++at)
            for (int dx = 0; dx < 12; ++dx)
                if (now.pixelColor(frame.x + dx, at) == QColor(Qt::red))
                    return true;
        return false;
    })) << Diagnostics();
    EXPECT_GT(BlackShare(board), 0.6) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "operation-chosen"));

    ASSERT_TRUE(LeaveSetUp()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return BlackShare(board) > 0.8; })) << BlackShare(board) << Diagnostics();
    EXPECT_TRUE(StepShot(3, "left"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

// The order form keeps the symbol the board gave it when the set-up makes the windows again,
// and after a restart.
class SetUpKeepsTheSymbolEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-setupsymbol"; }
    void SetUp() override
    {
        e2e::DeskRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm(1));
    }
    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("setupsymbol-" + std::to_string(step) + "-" + name + ".png"));
    }
    // Whether the light box shows text (dark pixels).
    bool Written(const QRect& box)
    {
        const QImage now = Screen();
        int dark = 0;
        for (int y = box.top(); y <= box.bottom() && y < now.height(); ++y)
            for (int x = box.left(); x <= box.right() && x < now.width(); ++x)
                dark += now.pixelColor(x, y).lightness() < 80 ? 1 : 0;
        return dark > 30;
    }
};

TEST_F(SetUpKeepsTheSymbolEndToEnd, TheOrderFormKeepsTheBoardsContractInTheSetUpAndAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    // The near TXF's ask double clicked on the linked board: the form's product box names it.
    const QRect product(frame.x + 459, frame.y + 615, 180, 16);
    ASSERT_FALSE(Written(product));
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(frame.x + 340), QString::number(frame.y + 107), "click",
                           "--repeat", "2", "--delay", "80", "1"}),
              0);
    ASSERT_TRUE(WaitFor([&] { return Written(product); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "linked"));
    // In the set-up the form, made again in its panel (without its caption), still names it.
    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id != 0; })) << Diagnostics();
    const QRect inPanel(frame.x + 470, frame.y + 578, 140, 16);
    EXPECT_TRUE(WaitFor([&] { return Written(inPanel); })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "set-up"));
    // Left with 確定, and the terminal started again: the form names it after both log-ins.
    ASSERT_TRUE(TrayViewSetup()) << Diagnostics();
    XWindow question;
    ASSERT_TRUE(WaitFor([&] { return (question = Dialog()).id != 0; })) << Diagnostics();
    ASSERT_EQ(Activate(question), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_TRUE(WaitFor([&] { return SetUpBar().id == 0; })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Written(product); })) << Diagnostics();
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());
    EXPECT_TRUE(WaitFor([&] { return Written(product); })) << Diagnostics();
    EXPECT_TRUE(StepShot(3, "restarted"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace setuppainted_e2e_test
