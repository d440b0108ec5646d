// Windows of a split layout shown in the frame's normal mode, each in its tile of the client,
// end to end on a virtual display with the run command's start script. Pictures:
// build/tests/tiled-<n>-<step>.png. Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace tiledwindows_e2e_test {

namespace {

namespace fs = std::filesystem;
using plat::test::XWindow;

class TiledWindowsEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-tiled"; }

    bool Shot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("tiled-" + std::to_string(step) + "-" + name + ".png"));
    }

    bool Shows(const std::string& component) { return Output().find("><" + component + ">") != std::string::npos; }

    // A split layout: the board across the top, BulkTicket and the order form side by side below.
    void TiledDesk()
    {
        e2e::Desk{{"TFormCateView", {0, 0, 1280, 560}},
                  {"TBulkTicketForm", {0, 560, 640, 400}},
                  {"TTAccountForm", {640, 560, 640, 400}}}
            .Tiled()
            .Write(root);
    }
};

TEST_F(TiledWindowsEndToEnd, BulkTicketInItsTileReachesItsBottomRow)
{
    ASSERT_TRUE(desktop.Start(home, true));
    TiledDesk();
    XWindow shown;
    ASSERT_TRUE(StartAndLogIn(shown)) << Diagnostics();
    frame = shown;
    ASSERT_TRUE(WaitFor([&] { return Shows("FormCateView") && Shows("BulkTicketForm") && Shows("TAccountForm"); }))
        << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        const QImage screen = Screen();
        return !screen.isNull() && screen.pixelColor(frame.x + 300, frame.y + 38) != QColor(Qt::black);
    })) << Diagnostics();
    EXPECT_TRUE(Shot(1, "bulkticket-tile"));

    // The order form is wider than its half of the client: its tile scrolls it across, and a click
    // in the bar's trough right of the handle brings the order buttons (下單) into the tile.
    const QRect orderButtons(frame.x + 1000, frame.y + 585, 270, 60);
    // The bar: the first row near the tile's foot that is not the form's background.
    int barY = -1;
    EXPECT_TRUE(WaitFor([&] {
        const QImage now = Screen();
        if (now.isNull())
            return false;
        const QColor background = now.pixelColor(frame.x + 1100, frame.y + 800);
        for (int y = frame.y + 880; y < std::min(now.height(), frame.y + 1000); ++y)
            if (now.pixelColor(frame.x + 1100, y) != background) {
                barY = y + 6;
                return true;
            }
        return false;
    })) << "no scroll bar at the tile's foot; "
        << Diagnostics();
    ASSERT_GE(barY, 0);
    std::cout << "order form's scroll bar at " << barY - frame.y << std::endl;
    const QImage before = Screen();
    ASSERT_EQ(Click(frame.x + 1150, barY), 0);
    ASSERT_EQ(Click(frame.x + 1150, barY), 0);
    EXPECT_TRUE(WaitFor([&] { return e2e::Differs(before, Screen(), orderButtons); })) << Diagnostics();
    EXPECT_TRUE(Shot(2, "orderform-scrolled"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    EXPECT_EQ(terminal.exitCode(), 0) << Output();
}

} // namespace

} // namespace tiledwindows_e2e_test
