// The frames' keys on the shipped root, end to end on a virtual display with the run command's
// start script: the board's F8 opens the stock-selection page (選股) from the local market,
// whose first screen becomes the board's selection; Ctrl+Shift+B takes the frame's border away
// and brings it back where the frame was. Pictures: build/tests/hotkeys-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>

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

    // The frame window as it is now (the one frame of the desk).
    XWindow Frame()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == frame.id)
                return w;
        return XWindow{};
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
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();
    const XWindow before = frame;
    ASSERT_EQ(Click(frame.x + 600, frame.y + 300), 0);
    ASSERT_EQ(Key("ctrl+shift+b"), 0);
    // Without its border the frame takes the whole screen.
    ASSERT_TRUE(WaitFor([&] {
        const XWindow now = Frame();
        return now.id != 0 && now.x == 0 && now.y == 0 && now.width == 1280 && now.height == 1024;
    })) << Diagnostics();
    // Its windows come back in it: the board's light tabs over the black ground.
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(0, 0, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "borderless"));

    // The same key at once, with no click: the frame kept the keys.
    ASSERT_EQ(Key("ctrl+shift+b"), 0);
    ASSERT_TRUE(WaitFor([&] {
        const XWindow now = Frame();
        // Where it was, with its border (the window manager may fit it into the work area
        // above its task bar now).
        return now.id != 0 && now.types.find("OVERRIDE") == std::string::npos && now.x == before.x &&
            now.y == before.y && now.width >= before.width - 4 && now.width <= before.width &&
            now.height >= before.height - 24 && now.height <= before.height;
    })) << Frame().x
        << "," << Frame().y << " " << Frame().width << "x" << Frame().height << " (was " << before.x << "," << before.y
        << " " << before.width << "x" << before.height << ")\n"
        << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Painted(QRect(before.x, before.y, 600, 60)); })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "border-back"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace hotkeys_e2e_test
