// The desk after restarts, end to end on a virtual display with the run command's start script:
// the shipped desk started, ended and started again three times comes back each time where it
// was, the frame neither lower nor smaller. Pictures: build/tests/restarts-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace restarts_e2e_test {

namespace {

using e2e::ReadText;
using plat::test::XWindow;

class RestartsEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-restarts"; }

    void SetUp() override
    {
        e2e::DeskRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
    }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile(std::string(ShotName()) + "-" + std::to_string(step) + "-" + name + ".png"));
    }
    virtual const char* ShotName() const { return "restarts"; }

    // The frame once it stands still.
    XWindow Settled()
    {
        XWindow now = frame;
        AtRest(now);
        return now;
    }

    // Three ends and starts: the frame where the first start put it, from the first restart on
    // of the size the last run had (the first start may still have been fitting itself into the
    // work area).
    void ThreeRestarts()
    {
        ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
        ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();
        const XWindow first = Settled();
        EXPECT_TRUE(StepShot(0, "first"));
        XWindow last = first;
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            ASSERT_TRUE(StopTerminal()) << Diagnostics();
            const std::string frames = ReadText(root + "MultiFrame/FrameInfo.ini");
            ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain());
            output.clear();
            ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; }))
                << Diagnostics();
            const XWindow now = Settled();
            EXPECT_EQ(now.x, first.x) << frames;
            EXPECT_EQ(now.y, first.y) << frames;
            if (run > 1) {
                EXPECT_EQ(now.width, last.width) << frames;
                EXPECT_EQ(now.height, last.height) << frames;
            }
            last = now;
            EXPECT_TRUE(StepShot(run, "restarted"));
        }
        ASSERT_TRUE(StopTerminal()) << Diagnostics();
    }
};

TEST_F(RestartsEndToEnd, TheFrameComesBackWhereItWasAfterThreeRestarts)
{
    ThreeRestarts();
}

// The frame the user moved off the screen's corner and made smaller.
class MovedFrameRestartsEndToEnd : public RestartsEndToEnd {
protected:
    const char* ShotName() const override { return "restarts-moved"; }

    void SetUp() override
    {
        RestartsEndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(root + "MultiFrame/FrameInfo.ini")
            << "[Common]\nWorkAreaWidth=1280\nWorkAreaHeight=1004\n[Vantoro]\nClassName=TVantoro\nLeft=60\n"
               "Top=100\nWidth=1100\nHeight=800\nShowCaption=1\nShowBand=1\n";
    }
};

TEST_F(MovedFrameRestartsEndToEnd, TheFrameComesBackWhereItWasAfterThreeRestarts)
{
    ThreeRestarts();
}

// The industry tab's category box after a restart, before the quote log-in: its names read
// whole from the first paint.
TEST_F(RestartsEndToEnd, TheCategoryBoxReadsItsNamesBeforeTheQuoteLogIn)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] { return Output().find("><FormCateView>") != std::string::npos; })) << Diagnostics();
    const QImage futures = Screen();
    ASSERT_EQ(Click(frame.x + 150, frame.y + 38), 0);
    ASSERT_TRUE(WaitFor([&] { return e2e::Differs(futures, Screen(), QRect(frame.x, frame.y + 70, 600, 200)); }));
    // The two category boxes once the market's index came.
    const QRect boxes(frame.x + 4, frame.y + 54, 270, 14);
    EXPECT_TRUE(StepShot(1, "industry"));
    const QImage named = Screen();
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
    ASSERT_TRUE(StartTerminal());
    XWindow login;
    ASSERT_TRUE(WaitForWindow("報價登入", login)) << Diagnostics();
    ASSERT_TRUE(AtRest(login));
    EXPECT_TRUE(StepShot(2, "before-login"));
    // The same names, from the store's files, as before the end.
    EXPECT_FALSE(e2e::Differs(named, Screen(), boxes));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace restarts_e2e_test
