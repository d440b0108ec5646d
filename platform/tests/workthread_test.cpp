// Worker threads (the platform's core form): the start handshake, the three events, both stop methods, and the ways a
// worker must not hang its owner (never started, queue that never answers, event that throws).
// Every blocking call runs under a deadline: a hang ends the program with a failure instead of
// stalling the run.
#include "platform/core/workthread.h"

#include "platform/core/messages.h"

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
constexpr UINT kProbe = WM_APP + 7;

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

// An OnExecute that runs its own message loop until WM_QUIT and records the probes it gets.
void MessageLoop(Trace& trace)
{
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0) > 0) {
        if (msg.message == kProbe)
            trace.Add("probe " + std::to_string(msg.wParam));
    }
    trace.Add("quit");
}

} // namespace

TEST(HandleThread, StartWaitsForTheQueueAndPostsReachTheExecuteLoop)
{
    Trace trace;
    THandleThread thread;
    EXPECT_NE(thread.ThreadID(), 0u);
    EXPECT_FALSE(thread.Started());
    thread.OnBegin = [&](void* sender) { trace.Add(sender == &thread ? "begin" : "begin?"); };
    thread.OnExecute = [&](void*) { MessageLoop(trace); };
    thread.OnEnd = [&](void*) { trace.Add("end"); };

    // A quit posted before the handshake is taken by the handshake loop, not by OnExecute.
    ASSERT_TRUE(PostThreadMessage(thread.ThreadID(), WM_QUIT, 0, 0));
    ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); }));
    EXPECT_TRUE(thread.Started());
    EXPECT_TRUE(thread.QueueReady());

    ASSERT_TRUE(PostThreadMessage(thread.ThreadID(), kProbe, 1, 0));
    ASSERT_TRUE(PostThreadMessage(thread.ThreadID(), kProbe, 2, 0));
    WithinDeadline("StopBy(0)", [&] {
        thread.StopBy(stmQuitMessage);
        return 0;
    });

    EXPECT_TRUE(thread.Done());
    EXPECT_TRUE(thread.Terminated());
    EXPECT_EQ(trace.Events(), (std::vector<std::string>{"begin", "probe 1", "probe 2", "quit", "end"}));
    EXPECT_NE(trace.thread, std::this_thread::get_id());
}

TEST(HandleThread, TerminateFlagStopsAnExecuteThatPollsIt)
{
    std::atomic<int> turns{0};
    std::atomic<bool> ended{false};
    THandleThread thread;
    thread.OnExecute = [&](void* sender) {
        auto* self = static_cast<THandleThread*>(sender);
        while (!self->Terminated()) {
            ++turns;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    thread.OnEnd = [&](void*) { ended = true; };
    ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); }));
    WithinDeadline("StopBy(1)", [&] {
        thread.StopBy(stmTerminate);
        return 0;
    });
    EXPECT_TRUE(thread.Finished());
    EXPECT_TRUE(ended);
}

TEST(HandleThread, SelfSuspendedWorkerIsResumedAndStopped)
{
    std::atomic<int> wakes{0};
    THandleThread thread;
    thread.OnExecute = [&](void* sender) {
        auto* self = static_cast<THandleThread*>(sender);
        while (!self->Terminated()) {
            self->Suspend();
            ++wakes;
        }
    };
    ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); }));
    ASSERT_TRUE(WithinDeadline("suspend", [&] {
        // The worker's state has no notification: looked at every millisecond, leaving the core
        // to the worker.
        while (!thread.Suspended())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }));
    thread.Suspend(); // from another thread: no effect
    thread.Resume();
    WithinDeadline("second suspend", [&] {
        while (wakes.load() < 1 || !thread.Suspended())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    });
    WithinDeadline("StopBy(1) of a suspended worker", [&] {
        thread.StopBy(stmTerminate);
        return 0;
    });
    EXPECT_TRUE(thread.Finished());
}

// Stopping a worker that never started returns at once, by either method, and runs no event.
TEST(HandleThread, NeverStartedStopsWithoutEvents)
{
    for (TStopThreadMethod method : {stmQuitMessage, stmTerminate, TStopThreadMethod(7)}) {
        std::atomic<int> events{0};
        THandleThread thread;
        thread.OnBegin = [&](void*) { ++events; };
        thread.OnExecute = [&](void*) { ++events; };
        thread.OnEnd = [&](void*) { ++events; };
        WithinDeadline("StopBy of a never-started worker", [&] {
            thread.StopBy(method);
            return 0;
        });
        EXPECT_TRUE(thread.Finished()) << int(method);
        EXPECT_EQ(events.load(), 0) << int(method);
        // A worker runs once: starting it afterwards does nothing.
        EXPECT_FALSE(WithinDeadline("Start after stop", [&] { return thread.Start(); })) << int(method);
        EXPECT_EQ(events.load(), 0) << int(method);
    }
}

TEST(HandleThread, DestroyingRunningOrIdleWorkersReturns)
{
    WithinDeadline("destroy never started", [] {
        THandleThread idle;
        return 0;
    });
    WithinDeadline("destroy a worker in its message loop", [] {
        Trace trace;
        auto thread = std::make_unique<THandleThread>();
        thread->OnExecute = [&](void*) { MessageLoop(trace); };
        thread->Start();
        thread.reset();
        return 0;
    });
}

// An exception escaping an event ends the body, not the process; both stop methods return.
TEST(HandleThread, ExceptionInAnEventEndsOnlyTheBody)
{
    for (TStopThreadMethod method : {stmQuitMessage, stmTerminate}) {
        std::atomic<int> later{0};
        THandleThread thread;
        thread.OnBegin = [](void*) { throw std::runtime_error("begin failed"); };
        thread.OnExecute = [&](void*) { ++later; };
        thread.OnEnd = [&](void*) { ++later; };
        ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); }));
        WithinDeadline("StopBy after an exception", [&] {
            thread.StopBy(method);
            return 0;
        });
        EXPECT_TRUE(thread.Done());
        EXPECT_EQ(later.load(), 0);
    }
    THandleThread odd;
    odd.OnExecute = [](void*) { throw 42; };
    ASSERT_TRUE(WithinDeadline("Start", [&] { return odd.Start(); }));
    WithinDeadline("StopBy after a non-standard exception", [&] {
        odd.StopBy(stmQuitMessage);
        return 0;
    });
    EXPECT_TRUE(odd.Finished());
}

namespace {

// A body that never reads its queue, as when the queue cannot be made: the handshake cannot
// complete.
class DeafThread : public THandleThread {
public:
    std::atomic<bool> release{false};

protected:
    void Execute() override
    {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

// A body whose message loop fails at once.
class BrokenQueueThread : public THandleThread {
protected:
    void Execute() override { }
};

} // namespace

TEST(HandleThread, HandshakeThatNeverAnswersTimesOut)
{
    DeafThread deaf;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(WithinDeadline("Start of a deaf worker", [&] { return deaf.Start(300); }));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(300));
    EXPECT_FALSE(deaf.Started());
    deaf.release = true;
    WithinDeadline("StopBy of a worker whose start failed", [&] {
        deaf.StopBy(stmTerminate);
        return 0;
    });
    EXPECT_TRUE(deaf.Finished());

    // A body that ends without a queue makes Start fail at once, not after the time-out.
    BrokenQueueThread broken;
    const auto begin2 = std::chrono::steady_clock::now();
    EXPECT_FALSE(WithinDeadline("Start of a broken worker", [&] { return broken.Start(15000); }));
    EXPECT_LT(std::chrono::steady_clock::now() - begin2, std::chrono::seconds(10));
    WithinDeadline("StopBy(0) of an ended worker", [&] {
        broken.StopBy(stmQuitMessage);
        return 0;
    });
}

// The two builds side by side on the three stops where they differ.
namespace {

const char* BuildName(THandleThreadBuild build)
{
    return build == THandleThreadBuild::thbServerLink ? "server-link" : "component";
}

// Pumps the calling thread until pred holds; only a failure reaches the deadline.
template <typename Pred>
bool PumpUntil(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WaitProcessingMessages(5);
    }
    return true;
}

} // namespace

TEST(HandleThreadBuilds, TerminateStopOfANeverStartedWorker)
{
    for (auto build : {THandleThreadBuild::thbComponent, THandleThreadBuild::thbServerLink}) {
        Trace trace;
        THandleThread thread(build);
        thread.OnBegin = [&](void*) { trace.Add("begin"); };
        thread.OnExecute = [&](void*) { trace.Add("execute"); };
        thread.OnEnd = [&](void*) { trace.Add("end"); };
        WithinDeadline("StopBy(1) of a never-started worker", [&] {
            thread.StopBy(stmTerminate);
            return 0;
        });
        ASSERT_TRUE(PumpUntil([&] { return thread.Finished(); })) << BuildName(build);
        const std::vector<std::string> expected = build == THandleThreadBuild::thbServerLink
            ? std::vector<std::string>{"begin", "end"}
            : std::vector<std::string>{};
        EXPECT_EQ(trace.Events(), expected) << BuildName(build);
    }
}

TEST(HandleThreadBuilds, QuitStopKeepsPostingUntilAnExecuteThatIgnoresQuitEnds)
{
    for (auto build : {THandleThreadBuild::thbComponent, THandleThreadBuild::thbServerLink}) {
        std::atomic<int> quits{0};
        THandleThread thread(build);
        // Ignores the quit messages it gets and ends only after the third.
        thread.OnExecute = [&](void*) {
            MSG msg{};
            while (quits < 3) {
                if (GetMessage(&msg, 0, 0, 0) == 0 || msg.message == WM_QUIT)
                    ++quits;
            }
        };
        ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); })) << BuildName(build);
        WithinDeadline("StopBy(0) of a worker that ignores quit", [&] {
            thread.StopBy(stmQuitMessage);
            return 0;
        });
        EXPECT_GE(quits.load(), 3) << BuildName(build);
        EXPECT_TRUE(thread.Terminated()) << BuildName(build);
    }
}

TEST(HandleThreadBuilds, StopModeTwo)
{
    for (auto build : {THandleThreadBuild::thbComponent, THandleThreadBuild::thbServerLink}) {
        std::atomic<bool> release{false};
        THandleThread thread(build);
        thread.OnExecute = [&](void* sender) {
            auto* self = static_cast<THandleThread*>(sender);
            while (!release && !self->Terminated())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); })) << BuildName(build);
        WithinDeadline("StopBy(2)", [&] {
            thread.StopBy(TStopThreadMethod(2));
            return 0;
        });
        if (build == THandleThreadBuild::thbServerLink) {
            // Nothing happened: the worker still runs.
            EXPECT_FALSE(thread.Terminated());
            EXPECT_FALSE(thread.Finished());
        } else {
            // Acts as the terminate stop.
            EXPECT_TRUE(thread.Terminated());
            EXPECT_TRUE(thread.Finished());
        }
        release = true;
        ASSERT_TRUE(PumpUntil([&] { return thread.Finished(); })) << BuildName(build);
    }
}

TEST(HandleThreadBuilds, ServerLinkTerminateStopOfARunningWorker)
{
    // Suspends itself again after each resume until terminated: the stop keeps at it.
    Trace trace;
    THandleThread thread(THandleThreadBuild::thbServerLink);
    thread.OnExecute = [&](void* sender) {
        auto* self = static_cast<THandleThread*>(sender);
        while (!self->Terminated())
            self->Suspend();
        trace.Add("execute");
    };
    thread.OnEnd = [&](void*) { trace.Add("end"); };
    ASSERT_TRUE(WithinDeadline("Start", [&] { return thread.Start(); }));
    WithinDeadline("StopBy(1)", [&] {
        thread.StopBy(stmTerminate);
        return 0;
    });
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(trace.Events(), (std::vector<std::string>{"execute", "end"}));
}

} // namespace workthread_test
