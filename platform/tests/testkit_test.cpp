/*
 * Checks the test helpers themselves: a temporary application root, message pumping, a driven
 * clock, a message box recorder and a debug output capture. The root and the recorder each get an
 * inner scope, whose end must bring back what was in force before. Window handlers capture locals
 * by reference, so each test that makes a window destroys it before those locals go.
 */
#include "testsupport/testkit.h"

#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace testkit_test {

namespace fs = std::filesystem;
using namespace plat::test;

TEST(TestKit, TempAppRootIsTheRootWhileItLives)
{
    const std::string before = plat::AppRoot();
    std::string path;
    {
        TempAppRoot root;
        path = root.Path();
        EXPECT_EQ(plat::AppRoot(), path);
        EXPECT_EQ(std::string(std::getenv("VANTORO_APP_ROOT")), path);
        for (int n : {plat::kFolderSystem, plat::kFolderConfig, plat::kFolderCommonLib, plat::kFolderTemp})
            EXPECT_TRUE(fs::is_directory(plat::AppFolder(n))) << n;
        EXPECT_TRUE(fs::is_directory(path + "OrderInitialSetup"));
        const std::string file = root.Write("Config/Sub/a.ini", "[S]\nK=1\n");
        EXPECT_EQ(file, path + "Config/Sub/a.ini");
        EXPECT_EQ(root.Read("Config/Sub/a.ini"), "[S]\nK=1\n");
        // A missing file reads as empty text, so Read alone cannot tell it from an empty file.
        EXPECT_EQ(root.Read("missing"), "");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(plat::AppRoot(), before);
}

TEST(TestKit, PumpUntilSeesPostedMessagesAndWorkersAndGivesUpAtTheDeadline)
{
    int got = 0;
    HWND target = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM) {
        ++got;
        return 0;
    });
    // The worker only posts; the handler runs on the thread that made the window, while PumpUntil
    // pumps, so got needs no lock.
    std::thread worker([&] { PostMessage(target, WM_USER, 0, 0); });
    EXPECT_TRUE(PumpUntil([&] { return got == 1; }));
    worker.join();
    EXPECT_FALSE(PumpUntil([] { return false; }, 20));
    DestroyWindow(target);
}

TEST(TestKit, DrivenClockFiresTimersWithoutWaiting)
{
    DrivenClock clock;
    int ticks = 0;
    HWND target = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_TIMER)
            ++ticks;
        return 0;
    });
    ASSERT_NE(SetTimer(target, 1, 1000, nullptr), 0u);
    clock.Advance(999);
    EXPECT_EQ(ticks, 0);
    clock.Advance(1);
    EXPECT_EQ(ticks, 1);
    // Going from 1000 to 4000 in steps of 1000 meets the due times 2000, 3000 and 4000 one by one:
    // ticks goes from 1 to 4.
    clock.Advance(3000, 1000); // one tick per interval when stepped
    EXPECT_EQ(ticks, 4);
    clock.Advance(5000); // missed intervals collapse into one
    EXPECT_EQ(ticks, 5);
    KillTimer(target, 1);
    DestroyWindow(target);
}

TEST(TestKit, MessageBoxRecorderRestoresThePreviousAnswerer)
{
    MessageBoxRecorder outer(IDYES);
    {
        MessageBoxRecorder inner(IDNO);
        EXPECT_EQ(MessageBox(0, "t", "c", MB_YESNO), IDNO);
        // The innermost recorder alone takes the call; it is not passed on to the outer one.
        EXPECT_EQ(outer.Count(), 0);
    }
    EXPECT_EQ(MessageBox(0, "t", "c", MB_YESNO), IDYES);
    EXPECT_EQ(outer.Count(), 1);
}

TEST(TestKit, DebugCaptureCollectsLines)
{
    DebugCapture capture;
    OutputDebugString("<DeskHost><SyncCtrl><SourceName=x>");
    EXPECT_TRUE(capture.Contains("<SyncCtrl>"));
}

} // namespace testkit_test
