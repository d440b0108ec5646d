// The worker thread as a component: it owns one core worker (tested with the platform) and
// republishes its events as their sender. Every blocking call runs under a deadline: a hang ends
// the program with a failure instead of stalling the run.
#include "components/workthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace workthread_test {

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);

// Runs fn on another thread; when it has not returned by the deadline the program fails at
// once (a hung worker cannot be recovered from inside the process).
template <typename Fn>
auto WithinDeadline(const char* what, Fn fn)
{
    auto future = std::async(std::launch::async, std::move(fn));
    if (future.wait_for(kDeadline) != std::future_status::ready) {
        std::fprintf(stderr, "HANG: %s did not return within the deadline\n", what);
        std::fflush(stderr);
        std::_Exit(3);
    }
    return future.get();
}

// What the events saw, in order, with the thread they ran on.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> events;
    std::thread::id thread;

    void Add(const std::string& e)
    {
        std::lock_guard lock(mutex);
        events.push_back(e);
        thread = std::this_thread::get_id();
    }
    std::vector<std::string> Events()
    {
        std::lock_guard lock(mutex);
        return events;
    }
};

} // namespace

TEST(WorkThread, RepublishesEventsWithTheComponentAsSender)
{
    Trace trace;
    TWorkThread work;
    work.OnBegin = [&](void* sender) { trace.Add(sender == &work ? "begin" : "begin?"); };
    work.OnExecute = [&](void* sender) { trace.Add(sender == &work ? "execute" : "execute?"); };
    work.OnEnd = [&](void* sender) { trace.Add(sender == &work ? "end" : "end?"); };
    EXPECT_EQ(work.Worker(), nullptr);
    ASSERT_TRUE(WithinDeadline("Start", [&] { return work.Start(); }));
    ASSERT_NE(work.Worker(), nullptr);
    WithinDeadline("StopBy(0)", [&] {
        work.StopBy(stmQuitMessage);
        return 0;
    });
    EXPECT_EQ(trace.Events(), (std::vector<std::string>{"begin", "execute", "end"}));
    EXPECT_NE(trace.thread, std::this_thread::get_id());

    // It runs once: a second Start finds the worker ended and does nothing.
    THandleThread* worker = work.Worker();
    WithinDeadline("second Start", [&] { return work.Start(); });
    EXPECT_EQ(work.Worker(), worker);
    EXPECT_EQ(trace.Events().size(), 3u);
}

TEST(WorkThread, StopWithoutWorkerAndFixedVersion)
{
    TWorkThread work;
    WithinDeadline("StopBy without worker", [&] {
        work.StopBy(stmQuitMessage);
        work.StopBy(stmTerminate);
        return 0;
    });
    EXPECT_EQ(work.Worker(), nullptr);
    work.SetVersion("1.0");
    EXPECT_EQ(work.Version(), "20060711");
}

} // namespace workthread_test
