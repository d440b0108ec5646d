/*
 * Checks timers and the delivery of WM_TIMER, mostly under a clock that moves only when the test
 * advances it. Moving the clock makes a timer due, but the tick arrives only once the owning
 * thread takes messages, so the tests advance first and then pump, peek or run the Qt event loop.
 * The last two tests start on the system clock, and one of them installs a manual clock while a
 * timer is running.
 */
#include "platform/core/clock.h"
#include "platform/core/lasterror.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace timers_test {

namespace {

using namespace std::chrono_literals;

// Real time, measured apart from the manual clock. It bounds the waits, so a tick that never comes
// fails the test instead of blocking it.
constexpr auto kDeadline = 20s;

// A GUI-thread window that records the ids of its WM_TIMER messages, under a manual clock.
class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == WM_TIMER)
                ticks.push_back(w);
            return 0;
        });
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, as DeadWindowsHaveNoTimers does.
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }

    // Ticks delivered by a pump after moving the clock.
    std::vector<UINT_PTR> AdvanceAndPump(std::int64_t ms)
    {
        // Dropping earlier ticks makes the result hold this step's deliveries alone.
        ticks.clear();
        clock.Advance(ms);
        plat::PumpMessages();
        return ticks;
    }

    // The clock must be declared before the object that installs it: members are destroyed in
    // reverse order, so the clock is uninstalled while it still exists.
    plat::ManualClock clock{50000};
    plat::ScopedClock installed{clock};
    HWND hwnd = 0;
    std::vector<UINT_PTR> ticks;
};

using Ticks = std::vector<UINT_PTR>;

} // namespace

TEST_F(TimersTest, FireWhenTheClockHasMoved)
{
    ASSERT_NE(SetTimer(hwnd, 1, 100), 0u);
    ASSERT_NE(SetTimer(hwnd, 2, 30), 0u);
    struct Step {
        std::int64_t advance;
        Ticks expected;
    };
    // Timer 1 is due at multiples of 100 and timer 2 at multiples of 30. The step from 100 to 350
    // passes 200 and 300 for timer 1 and 120 to 330 for timer 2, yet each ticks once. The next due
    // times stay on the grid, at 400 and 360, so t=399 brings only timer 2.
    const Step steps[] = {
        {0, {}},       {29, {}}, {1, {2}}, // t=30
        {30, {2}}, // t=60
        {39, {2}}, // t=99: 2 was due at 90, 1 is due at 100
        {1, {1}}, // t=100
        {250, {1, 2}}, // t=350: missed ticks collapse into one each
        {49, {2}}, // t=399: 2 keeps its phase (due at 360)
    };
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(AdvanceAndPump(s.advance), s.expected) << "step " << n;
        ++n;
    }
    EXPECT_TRUE(KillTimer(hwnd, 2));
    EXPECT_EQ(AdvanceAndPump(1000), Ticks{1});
    EXPECT_FALSE(KillTimer(hwnd, 2)) << "already gone";
    // The tick count follows the installed clock: 50000 + 399 from the steps + 1000 = 51399.
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(clock.NowMs()));
}

TEST_F(TimersTest, SettingAgainRestarts)
{
    SetTimer(hwnd, 7, 100);
    EXPECT_EQ(AdvanceAndPump(60), Ticks{});
    // Setting the same id replaces the timer: due at 160 instead of 100, so t=120 brings nothing
    // and t=160 the tick.
    SetTimer(hwnd, 7, 100);
    EXPECT_EQ(AdvanceAndPump(60), Ticks{}) << "restarted at t=60";
    EXPECT_EQ(AdvanceAndPump(40), Ticks{7});
    SetTimer(hwnd, 7, 500);
    EXPECT_EQ(AdvanceAndPump(100), Ticks{}) << "the new interval counts";
    EXPECT_EQ(AdvanceAndPump(400), Ticks{7});
}

TEST_F(TimersTest, DeadWindowsHaveNoTimers)
{
    SetTimer(hwnd, 1, 10);
    DestroyWindow(hwnd);
    EXPECT_EQ(AdvanceAndPump(100), Ticks{});
    // Cleared first, so the error read below can only come from the failed SetTimer.
    SetLastError(0);
    EXPECT_EQ(SetTimer(hwnd, 1, 10), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

TEST_F(TimersTest, QtEventLoopDeliversAfterTheClockMoves)
{
    SetTimer(hwnd, 3, 100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticks.empty());
    clock.Advance(100);
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (ticks.empty() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, Ticks{3});
}

TEST_F(TimersTest, WorkerLoopGetsItsTimersFromTheClock)
{
    // The worker blocks in GetMessage; only moving the clock wakes it.
    std::promise<void> armed;
    std::vector<MSG> got;
    std::thread worker([&] {
        const HWND mine = plat::CreateMessageTarget([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == WM_TIMER)
                PostQuitMessage(0);
            return 0;
        });
        SetTimer(mine, 9, 1000);
        armed.set_value();
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) {
            got.push_back(msg);
            DispatchMessage(&msg);
        }
    });
    // The timer must be set before the clock moves. Set after the first advance, it would be due
    // at 1999 and the last millisecond would not reach it.
    armed.get_future().wait();
    clock.Advance(999);
    clock.Advance(1);
    auto joined = std::async(std::launch::async, [&] { worker.join(); });
    ASSERT_EQ(joined.wait_for(kDeadline), std::future_status::ready);
    // GetMessage returns 0 for the quit message, which ends the loop before it is recorded, so
    // only the timer message is in the list.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_TIMER);
    EXPECT_EQ(got[0].wParam, 9u);
}

namespace {
std::vector<UINT_PTR> g_procTicks;
void TimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD)
{
    if (hwnd == 0 && msg == WM_TIMER)
        g_procTicks.push_back(id);
}
} // namespace

TEST_F(TimersTest, ThreadTimerWithProcedure)
{
    // Without a window the id passed in is not used; the returned one identifies the timer from
    // here on.
    const UINT_PTR id = SetTimer(0, 0, 50, reinterpret_cast<void*>(&TimerProc));
    ASSERT_NE(id, 0u);
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    clock.Advance(50);
    // A window handle of -1 limits the peek to messages that belong to the thread and to no
    // window.
    ASSERT_TRUE(PeekMessage(&msg, static_cast<HWND>(-1), WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, id);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) << "taken, next one is 50 ms on";
    g_procTicks.clear();
    // Taking the message does not run the procedure; dispatching it does.
    DispatchMessage(&msg);
    EXPECT_EQ(g_procTicks, Ticks{id});
    EXPECT_TRUE(KillTimer(0, id));
}

TEST(Timers, SystemClockTimerFiresThroughQt)
{
    int ticks = 0;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_TIMER && ++ticks == 2)
            KillTimer(h, 1);
        return 0;
    });
    SetTimer(hwnd, 1, 10);
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (ticks < 2 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 2);
    DestroyWindow(hwnd);
}

TEST(Timers, InstallingAClockKeepsTheTimeLeft)
{
    int ticks = 0;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        ticks += msg == WM_TIMER;
        return 0;
    });
    SetTimer(hwnd, 1, 60000); // on the system clock
    {
        plat::ManualClock clock(5);
        plat::ScopedClock installed(clock);
        // The manual clock starts at 5, unrelated to system time, so the timer can only be carried
        // over by its time left, at most 60000. Stopping at 58000 leaves 2000 ms of room for real
        // time spent before the installation; the next 2000 make it due in either case.
        clock.Advance(58000);
        plat::PumpMessages();
        EXPECT_EQ(ticks, 0);
        clock.Advance(2000);
        plat::PumpMessages();
        EXPECT_EQ(ticks, 1);
    }
    DestroyWindow(hwnd);
}

} // namespace timers_test
