#include "platform/core/lasterror.h"
#include "platform/core/messages.h"
#include "platform/core/postwake.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace messages_test {

namespace {

using namespace std::chrono_literals;

// Only reached when delivery is broken.
constexpr auto kDeadline = 20s;

enum class Delivery { QtEventLoop, Pump };

// Runs the GUI thread's queue the given way until done() or the deadline.
bool RunGuiUntil(Delivery how, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (how == Delivery::QtEventLoop)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else if (plat::PumpMessages() == 0)
            std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Counts the posted events Qt hands to any object (the message layer's wake-ups among them).
class UserEventCounter : public QObject {
public:
    UserEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~UserEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
#if defined(__SANITIZE_THREAD__)
        // The wake-ups come from the posting threads through Qt's own locks, which the sanitizer
        // cannot see; the message layer marks the post on its receiver, and this is its delivery.
        __tsan_acquire(receiver);
#endif
        if (e->type() >= QEvent::User && e->type() <= QEvent::MaxUser)
            ++count;
        return false;
    }
    int count = 0;
};

// A count that other threads wait on asleep: a waiter spinning on yield would starve the thread
// that moves it when cores are few and busy.
class Count {
public:
    int Load() const
    {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Add(int n = 1)
    {
        {
            std::lock_guard lock(mutex_);
            value_ += n;
        }
        changed_.notify_all();
    }
    void Store(int value)
    {
        {
            std::lock_guard lock(mutex_);
            value_ = value;
        }
        changed_.notify_all();
    }
    // False when the deadline passed first.
    bool AwaitAtLeast(int value) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_until(lock, std::chrono::steady_clock::now() + kDeadline, [&] { return value_ >= value; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int value_ = 0;
};

// Runs the GUI thread's event loop, asleep while it has nothing to do, until done() or the
// deadline; done() may only change in what the loop runs.
bool RunGuiAsleepUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    QTimer late; // wakes the loop at the deadline
    late.setSingleShot(true);
    late.start(std::chrono::duration_cast<std::chrono::milliseconds>(kDeadline));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace

class MessagesDelivery : public ::testing::TestWithParam<Delivery> { };

TEST_P(MessagesDelivery, EightThreadsReachOneWindowInOrderWithNoneLost)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 20000;
    std::vector<std::vector<LPARAM>> seen(kThreads);
    int received = 0;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_USER + 1) {
            seen.at(w).push_back(l);
            ++received;
        }
        return 0;
    });

    std::atomic<int> failures{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                if (!PostMessage(hwnd, WM_USER + 1, t, i))
                    ++failures;
        });
    const bool done = RunGuiUntil(GetParam(), [&] { return received == kThreads * kPerThread; });
    for (auto& p : posters)
        p.join();
    ASSERT_TRUE(done) << received;
    EXPECT_EQ(failures, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    DestroyWindow(hwnd);
}

INSTANTIATE_TEST_SUITE_P(, MessagesDelivery, ::testing::Values(Delivery::QtEventLoop, Delivery::Pump),
                         [](const auto& info) { return info.param == Delivery::Pump ? "Pump" : "QtEventLoop"; });

// Posters that come and go, in bursts with pauses between (the worker falls asleep in them),
// each reach a worker thread's queue with every message in its order; what a poster posts as its
// thread ends is still delivered.
TEST(Messages, PostersThatComeAndGoReachASleepingWorkerInOrder)
{
    constexpr int kRounds = 3;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 3000; // several of a lane's segments
    std::promise<DWORD> started;
    std::vector<std::vector<LPARAM>> seen(kRounds * kThreads);
    std::vector<Count> taken(kRounds * kThreads);
    Count received;
    std::thread worker([&] {
        started.set_value(GetCurrentThreadId());
        MSG msg{};
        while (GetMessage(&msg, 0, 0, 0) > 0)
            if (msg.message == WM_USER + 2) {
                seen.at(msg.wParam).push_back(msg.lParam);
                taken.at(msg.wParam).Add();
                received.Add();
            }
    });
    const DWORD workerId = started.get_future().get();
    std::atomic<int> failures{0};
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> posters;
        for (int t = 0; t < kThreads; ++t)
            posters.emplace_back([&, slot = round * kThreads + t] {
                for (int i = 0; i < kPerThread; ++i) {
                    if (!PostThreadMessage(workerId, WM_USER + 2, static_cast<WPARAM>(slot), i))
                        ++failures;
                    // A pause: the worker takes all this poster sent and falls asleep.
                    if (i % 100 == 99 && !taken[std::size_t(slot)].AwaitAtLeast(i + 1))
                        ++failures;
                }
            });
        for (auto& p : posters)
            p.join(); // each lane's poster has ended: what it holds is still taken
    }
    received.AwaitAtLeast(kRounds * kThreads * kPerThread);
    PostThreadMessage(workerId, WM_QUIT, 0, 0);
    worker.join();
    EXPECT_EQ(failures, 0);
    for (std::size_t slot = 0; slot < seen.size(); ++slot) {
        ASSERT_EQ(seen[slot].size(), static_cast<std::size_t>(kPerThread)) << "poster " << slot;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[slot][std::size_t(i)], i) << "poster " << slot;
    }
}

namespace {

// A queue's owner for the order tests: a window on the GUI thread, run through Qt's event loop,
// or on a worker thread of its own, run by its GetMessage loop. The procedure runs on the
// owner's thread.
class OrderOwner {
public:
    enum Kind { Gui, Worker };

    OrderOwner(Kind kind, plat::MessageProc proc) : kind_(kind)
    {
        if (kind_ == Gui) {
            hwnd_ = plat::CreateMessageTarget(std::move(proc));
            return;
        }
        std::promise<HWND> made;
        thread_ = std::thread([&made, proc = std::move(proc)]() mutable {
            made.set_value(plat::CreateMessageTarget([proc = std::move(proc)](HWND h, UINT m, WPARAM w, LPARAM l) {
                if (m == WM_CLOSE) {
                    DestroyWindow(h);
                    PostQuitMessage(0);
                    return LRESULT{0};
                }
                return proc(h, m, w, l);
            }));
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0) > 0)
                DispatchMessage(&msg);
        });
        hwnd_ = made.get_future().get();
    }
    ~OrderOwner()
    {
        if (kind_ == Gui) {
            DestroyWindow(hwnd_);
            return;
        }
        PostMessage(hwnd_, WM_CLOSE, 0, 0);
        thread_.join();
    }

    HWND Hwnd() const { return hwnd_; }

    // Runs the queue (the GUI thread's) or waits for the worker until the owner's procedure
    // moved count to value, or the deadline.
    bool RunUntil(const Count& count, int value)
    {
        if (kind_ == Gui)
            return RunGuiAsleepUntil([&] { return count.Load() >= value; });
        return count.AwaitAtLeast(value);
    }

private:
    Kind kind_;
    HWND hwnd_ = 0;
    std::thread thread_;
};

// A thread that posts one message to a window each time it is asked to.
class AskedPoster {
public:
    AskedPoster(HWND hwnd, UINT message)
        : thread_([this, hwnd, message] {
              for (int n = 0;; ++n) {
                  if (!asked_.AwaitAtLeast(n + 1) || stop_.load())
                      return;
                  PostMessage(hwnd, message, 0, value_.load(std::memory_order_relaxed));
                  posted_.Store(n + 1);
              }
          })
    {
    }
    ~AskedPoster()
    {
        stop_ = true;
        asked_.Add();
        thread_.join();
    }

    // Posts value and returns once its post has returned (false: it did not in time).
    bool Post(LPARAM value)
    {
        value_.store(value, std::memory_order_relaxed);
        asked_.Add();
        return posted_.AwaitAtLeast(++asks_);
    }

private:
    Count asked_;
    Count posted_;
    int asks_ = 0; // the asking thread's own
    std::atomic<LPARAM> value_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

const char* OwnerName(const ::testing::TestParamInfo<OrderOwner::Kind>& info)
{
    return info.param == OrderOwner::Gui ? "GuiThread" : "WorkerThread";
}

} // namespace

// Posted messages come out in the one order they were posted in, whoever posted them: what a
// thread posted before it let another post comes first, whatever the order in which the queue
// came to know its posters.
class MessagesOrder : public ::testing::TestWithParam<OrderOwner::Kind> { };

TEST_P(MessagesOrder, APostThatLetAnotherPostComesFirst)
{
    // Posters take turns round a ring, each posting the next number and then letting the next
    // one post: every message is posted after the one before it. Their first posts go in the
    // ring's reverse order, so the queue knows them the other way round.
    constexpr int kPosters = 3;
    constexpr int kMessages = 30000;
    constexpr UINT kHello = WM_USER + 10;
    constexpr UINT kNumber = WM_USER + 11;
    std::vector<LPARAM> seen;
    seen.reserve(kMessages);
    Count received;
    OrderOwner owner(GetParam(), [&](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == kNumber) {
            seen.push_back(l);
            received.Add();
        }
        return 0;
    });
    const HWND hwnd = owner.Hwnd();
    // The turns are waited for asleep: posters spinning on yield would starve one another and
    // the owner when cores are few and busy.
    Count helloTurn;
    Count turn;
    std::atomic<bool> failed{false};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            if (!helloTurn.AwaitAtLeast(kPosters - 1 - p)) {
                failed = true;
                return;
            }
            PostMessage(hwnd, kHello, 0, 0);
            helloTurn.Add();
            for (int n = p; n < kMessages; n += kPosters) {
                if (!turn.AwaitAtLeast(n)) {
                    failed = true;
                    return;
                }
                PostMessage(hwnd, kNumber, 0, n);
                turn.Store(n + 1);
            }
        });
    const bool done = owner.RunUntil(received, kMessages);
    for (std::thread& t : posters)
        t.join();
    ASSERT_TRUE(done) << received.Load();
    ASSERT_FALSE(failed);
    for (int n = 0; n < kMessages; ++n)
        ASSERT_EQ(seen[std::size_t(n)], n) << "message " << n;
}

TEST_P(MessagesOrder, TheOwnersPostsToItselfKeepTheirPlaceBetweenOthers)
{
    // Each round the owner's procedure has one poster post, posts to itself, then has another
    // post, and only then returns: all three wait for one take. The queue came to know the last
    // poster first, then the owner itself, and the first poster last.
    constexpr int kRounds = 200;
    constexpr UINT kRound = WM_USER + 20;
    constexpr UINT kFirst = WM_USER + 21;
    constexpr UINT kOwn = WM_USER + 22;
    constexpr UINT kLast = WM_USER + 23;
    std::vector<std::pair<UINT, LPARAM>> seen;
    Count ownHello;
    Count rounds;
    std::atomic<bool> failed{false};
    std::unique_ptr<AskedPoster> first;
    std::unique_ptr<AskedPoster> last;
    OrderOwner owner(GetParam(), [&](HWND h, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m < kRound || m > kLast)
            return 0;
        seen.emplace_back(m, l);
        if (m == kRound && l < 0) {
            PostMessage(h, kOwn, 0, l);
            ownHello.Store(1);
        } else if (m == kRound && !(first->Post(l) && PostMessage(h, kOwn, 0, l) && last->Post(l))) {
            failed = true;
        }
        if (m == kLast && l >= 0) {
            rounds.Add();
            if (l + 1 < kRounds)
                PostMessage(h, kRound, 0, l + 1);
        }
        return 0;
    });
    const HWND hwnd = owner.Hwnd();
    last = std::make_unique<AskedPoster>(hwnd, kLast);
    first = std::make_unique<AskedPoster>(hwnd, kFirst);
    ASSERT_TRUE(last->Post(-1));
    ASSERT_TRUE(PostMessage(hwnd, kRound, 0, -1));
    ASSERT_TRUE(owner.RunUntil(ownHello, 1));
    ASSERT_TRUE(first->Post(-1));
    ASSERT_TRUE(PostMessage(hwnd, kRound, 0, 0));
    const bool done = owner.RunUntil(rounds, kRounds);
    first.reset();
    last.reset();
    ASSERT_TRUE(done) << rounds.Load();
    ASSERT_FALSE(failed);
    std::vector<std::pair<UINT, LPARAM>> expected{{kLast, -1}, {kRound, -1}, {kOwn, -1}, {kFirst, -1}};
    for (int r = 0; r < kRounds; ++r)
        for (const UINT m : {kRound, kFirst, kOwn, kLast})
            expected.emplace_back(m, r);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(, MessagesOrder, ::testing::Values(OrderOwner::Gui, OrderOwner::Worker), OwnerName);

TEST(Messages, GuiQueueWakesQtOncePerBatch)
{
    int received = 0;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ++received;
        return 0;
    });
    QCoreApplication::processEvents(); // nothing of ours pending before counting
    UserEventCounter wakes;
    std::thread([&] {
        for (int i = 0; i < 1000; ++i)
            PostMessage(hwnd, WM_USER, 0, i);
    }).join();
    ASSERT_TRUE(RunGuiUntil(Delivery::QtEventLoop, [&] { return received == 1000; }));
    EXPECT_EQ(wakes.count, 1);
    DestroyWindow(hwnd);
}

TEST(Messages, PostsWhileTheGuiThreadRunsWakeNothing)
{
    // The first message's procedure has a worker post a thousand more and waits for it: the
    // GUI thread is awake all along, so the one wake of the first post is the only one.
    int received = 0;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND h, UINT, WPARAM, LPARAM l) -> LRESULT {
        ++received;
        if (l == 0)
            std::thread([h] {
                for (int i = 1; i <= 1000; ++i)
                    PostMessage(h, WM_USER, 0, i);
            }).join();
        return 0;
    });
    QCoreApplication::processEvents(); // nothing of ours pending before counting
    UserEventCounter wakes;
    std::thread([&] { PostMessage(hwnd, WM_USER, 0, 0); }).join();
    ASSERT_TRUE(RunGuiUntil(Delivery::QtEventLoop, [&] { return received == 1001; }));
    EXPECT_EQ(wakes.count, 1);
    DestroyWindow(hwnd);
}

TEST(Messages, PostsThatMayWaitWakeTheGuiThreadOncePerDelay)
{
    // A feed thread posts one message at a time, with pauses in which the GUI thread empties its
    // queue, then a flood: woken at once, the GUI thread would wake for each paced message.
    constexpr int kPaced = 200;
    constexpr int kFlood = 50000;
    std::vector<LPARAM> seen;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
        seen.push_back(l);
        return 0;
    });
    QCoreApplication::processEvents(); // nothing of ours pending before counting
    UserEventCounter wakes;
    std::atomic<bool> failed{false};
    std::thread feed([&] {
        plat::SetPostWakeDelay(50);
        for (int i = 0; i < kPaced + kFlood; ++i) {
            if (!PostMessage(hwnd, WM_USER, 0, i))
                failed = true;
            if (i < kPaced)
                std::this_thread::sleep_for(100us); // the feed's pace, not a wait for the GUI thread
        }
    });
    const bool done = RunGuiUntil(Delivery::QtEventLoop, [&] { return seen.size() == kPaced + kFlood; });
    feed.join();
    ASSERT_TRUE(done) << seen.size();
    EXPECT_FALSE(failed);
    for (int i = 0; i < kPaced + kFlood; ++i)
        ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_LT(wakes.count, kPaced / 2);
    DestroyWindow(hwnd);
}

TEST(Messages, APostThatWakesAtOnceTakesTheWaitingOnesAlong)
{
    // The waiting post's delay is longer than the test may take: only the second post's own wake
    // delivers both, in the order they were posted.
    std::vector<LPARAM> seen;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
        seen.push_back(l);
        return 0;
    });
    std::thread([hwnd] {
        plat::SetPostWakeDelay(3600 * 1000);
        PostMessage(hwnd, WM_USER, 0, 1);
    }).join();
    std::thread([hwnd] { PostMessage(hwnd, WM_USER, 0, 2); }).join();
    ASSERT_TRUE(RunGuiUntil(Delivery::QtEventLoop, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<LPARAM>{1, 2}));
    DestroyWindow(hwnd);
}

// The sleeps that ended of the process's thread of the given name (-1: none such).
long long VoluntarySwitches(const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string got;
        if (!std::getline(comm, got) || got != name)
            continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::atoll(line.c_str() + 24);
    }
    return -1;
}

TEST(Messages, AWorkerOutOfWorkWakesWhatItsPostsLeftWaiting)
{
    // A worker with a message loop posts a batch that may wait an hour, then has nothing to do:
    // the GUI thread gets the batch with one wake, while it is still busy in the procedure of the
    // batch's first message, which waits for the worker to have posted everything and gone to
    // sleep (a post never waits for the thread that drains). A second batch right behind the first
    // waits for the waker, at the delay after the first's wake.
    constexpr int kBatch = 1000;
    constexpr auto kSpacing = 1000ms; // longer than the first batch takes to arrive, even on a busy machine
    std::vector<LPARAM> seen;
    Count posted;
    bool waitedForWorker = false;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
        if (l == 0)
            waitedForWorker = posted.AwaitAtLeast(1);
        seen.push_back(l);
        return 0;
    });
    QCoreApplication::processEvents(); // nothing of ours pending before counting
    std::promise<DWORD> id;
    std::thread worker([&] {
        plat::SetPostWakeDelay(3600 * 1000);
        id.set_value(GetCurrentThreadId());
        for (int i = 0; i < kBatch; ++i)
            PostMessage(hwnd, WM_USER, 0, i);
        posted.Store(1);
        MSG msg{};
        while (GetMessage(&msg, 0, 0, 0) > 0)
            if (msg.message == WM_USER + 1) {
                plat::SetPostWakeDelay(static_cast<int>(kSpacing.count()));
                for (int i = 0; i < kBatch; ++i)
                    PostMessage(hwnd, WM_USER, 0, kBatch + i);
            }
    });
    const DWORD workerId = id.get_future().get();
    {
        UserEventCounter wakes;
        ASSERT_TRUE(RunGuiAsleepUntil([&] { return seen.size() == kBatch; }));
        EXPECT_TRUE(waitedForWorker);
        EXPECT_EQ(wakes.count, 1);
    }
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(PostThreadMessage(workerId, WM_USER + 1, 0, 0));
    ASSERT_TRUE(RunGuiAsleepUntil([&] { return seen.size() == 2 * kBatch; }));
    // The first wake came before the second batch was asked for, so its wake is at least the delay
    // after its first post.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, kSpacing - 20ms);
    for (int i = 0; i < 2 * kBatch; ++i)
        ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
    PostThreadMessage(workerId, WM_QUIT, 0, 0);
    worker.join();
    DestroyWindow(hwnd);
}

TEST(Messages, TheWakerSleepsOnceForEachWakeItGives)
{
    // Posts that may wait, each batch waiting for the waker: it sleeps until the batch's due time
    // and wakes once for it, never for the post that set the time.
    constexpr int kRounds = 40;
    int received = 0;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ++received;
        return 0;
    });
    const auto round = [&] {
        std::thread([hwnd] {
            plat::SetPostWakeDelay(2);
            for (int i = 0; i < 10; ++i)
                PostMessage(hwnd, WM_USER, 0, i);
        }).join();
        const int want = received + 10;
        return RunGuiAsleepUntil([&] { return received == want; });
    };
    ASSERT_TRUE(round()); // the waker's thread is there from now on
    const long long before = VoluntarySwitches("msg-waker");
    ASSERT_GE(before, 0);
    for (int i = 0; i < kRounds; ++i)
        ASSERT_TRUE(round());
    const long long sleeps = VoluntarySwitches("msg-waker") - before;
    // A waker that spun would hardly sleep at all; on a busy machine a batch's due time can pass
    // before the waker looks, and that batch goes out without a sleep.
    EXPECT_GE(sleeps, kRounds / 2);
    EXPECT_LE(sleeps, kRounds + kRounds / 4); // room for a contended lock now and then
    DestroyWindow(hwnd);
}

TEST(Messages, AnEventLoopInsideAProcedureStillGetsWhatIsPosted)
{
    // A modal loop run by a procedure: what a worker posts meanwhile must reach it, although
    // the GUI thread never left the procedure that was running when the posts came.
    bool nestedGotIt = false;
    QEventLoop* nested = nullptr;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND h, UINT, WPARAM, LPARAM l) -> LRESULT {
        if (l == 0) {
            QEventLoop loop;
            nested = &loop;
            QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(kDeadline), &loop,
                               &QEventLoop::quit);
            std::thread worker([h] { PostMessage(h, WM_USER, 0, 1); });
            loop.exec();
            worker.join();
            nested = nullptr;
        } else if (nested) {
            nestedGotIt = true;
            nested->quit();
        }
        return 0;
    });
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
    ASSERT_TRUE(RunGuiUntil(Delivery::QtEventLoop, [&] { return nestedGotIt; }));
    DestroyWindow(hwnd);
}

TEST(Messages, AWindowOfAnUnloadedLibraryLeavesNothingBehind)
{
    // A plug-in's window is destroyed and the plug-in unloaded; what the message layer kept of
    // the window's procedure (code of that library) must be gone by then.
    const char* dir = std::getenv("VANTORO_TEST_LIBS");
    const std::string path = std::string(dir ? dir : ".") + "/msgwindow.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto create = reinterpret_cast<HWND (*)(int*)>(dlsym(library, "msgwindow_create"));
    ASSERT_NE(create, nullptr);
    int count = 0;
    const HWND plugin = create(&count);
    ASSERT_TRUE(PostMessage(plugin, WM_USER, 0, 0));
    std::thread([plugin] { PostMessage(plugin, WM_USER, 0, 0); }).join();
    ASSERT_TRUE(RunGuiUntil(Delivery::Pump, [&] { return count == 2; }));
    ASSERT_TRUE(DestroyWindow(plugin));
    ASSERT_EQ(dlclose(library), 0);

    int mine = 0;
    const HWND own = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        ++mine;
        return 0;
    });
    ASSERT_TRUE(PostMessage(own, WM_USER, 0, 0));
    EXPECT_FALSE(PostMessage(plugin, WM_USER, 0, 0));
    ASSERT_TRUE(RunGuiUntil(Delivery::Pump, [&] { return mine == 1; }));
    DestroyWindow(own);
}

namespace {

// Calls the message layer from a thread's own exit, after the thread's queue has gone (as a
// library's kernel does when it stops at the end of the process).
struct LateCaller {
    HWND window = 0;
    int* pumped = nullptr;
    BOOL* toWindow = nullptr;
    BOOL* toItself = nullptr;
    ~LateCaller()
    {
        if (!pumped)
            return;
        *pumped = plat::PumpMessages();
        *toWindow = PostMessage(window, WM_USER, 0, 99);
        *toItself = PostMessage(0, WM_USER, 0, 0);
    }
};

} // namespace

TEST(Messages, CallsAfterAThreadsQueueHasGoneFindNothingAndPostOnwards)
{
    std::vector<LPARAM> got;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
        got.push_back(l);
        return 0;
    });
    int pumped = -1;
    BOOL toWindow = FALSE;
    BOOL toItself = TRUE;
    std::thread([&] {
        // Made before the thread's queue, so it goes after it.
        static thread_local LateCaller late;
        late.window = hwnd;
        late.pumped = &pumped;
        late.toWindow = &toWindow;
        late.toItself = &toItself;
        PostMessage(hwnd, WM_USER, 0, 1);
        PostMessage(0, WM_USER, 0, 2); // queued for this thread, never taken
    }).join();
    EXPECT_EQ(pumped, 0);
    EXPECT_TRUE(toWindow);
    EXPECT_FALSE(toItself);
    ASSERT_TRUE(RunGuiUntil(Delivery::Pump, [&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<LPARAM>{1, 99}));
    DestroyWindow(hwnd);
}

TEST(Messages, DeadHandles)
{
    std::vector<UINT> calls;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        calls.push_back(msg);
        return 7;
    });
    ASSERT_TRUE(IsWindow(hwnd));
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(std::async(std::launch::async, [&] { return DestroyWindow(hwnd); }).get(), FALSE)
        << "only the owning thread destroys";
    EXPECT_TRUE(DestroyWindow(hwnd));
    plat::PumpMessages();
    EXPECT_EQ(calls, std::vector<UINT>{WM_DESTROY}) << "queued messages die with the handle";

    const HWND next = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_NE(next, hwnd) << "handles are never reused";
    DestroyWindow(next);

    for (const HWND dead : {hwnd, HWND{0xBAD0BAD}}) {
        SCOPED_TRACE(dead);
        EXPECT_FALSE(IsWindow(dead));
        SetLastError(0);
        EXPECT_FALSE(PostMessage(dead, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        SetLastError(0);
        EXPECT_EQ(SendMessage(dead, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(DestroyWindow(dead));
        // The same from another thread, where the last error is that thread's own.
        EXPECT_EQ(std::async(std::launch::async,
                             [&] {
                                 PostMessage(dead, WM_USER, 0, 0);
                                 return GetLastError();
                             })
                      .get(),
                  ERROR_INVALID_WINDOW_HANDLE);
    }
}

TEST(Messages, SendMessageRunsOnTheTargetsThreadAndReturnsItsResult)
{
    const auto gui = std::this_thread::get_id();
    std::thread::id ranOn;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        ranOn = std::this_thread::get_id();
        return msg == WM_USER ? static_cast<LRESULT>(w) * l : -1;
    });

    EXPECT_EQ(SendMessage(hwnd, WM_USER, 6, 7), 42) << "same thread: at once";

    for (const Delivery how : {Delivery::QtEventLoop, Delivery::Pump}) {
        ranOn = {};
        auto result = std::async(std::launch::async, [&] { return SendMessage(hwnd, WM_USER, 20, -3); });
        ASSERT_TRUE(RunGuiUntil(how, [&] { return result.wait_for(0s) == std::future_status::ready; }));
        EXPECT_EQ(result.get(), -60);
        EXPECT_EQ(ranOn, gui);
    }
    DestroyWindow(hwnd);
}

TEST(Messages, SendMessageBetweenTwoWaitingThreadsDoesNotDeadlock)
{
    // The GUI window, asked by the worker, asks the worker's window back while the worker waits.
    std::promise<HWND> workerWindow;
    HWND worker = 0;
    const HWND gui = plat::CreateMessageTarget(
        [&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT { return SendMessage(worker, WM_USER, w + 1, 0) * 10; });
    auto thread = std::async(std::launch::async, [&] {
        const HWND mine = plat::CreateMessageTarget(
            [](HWND, UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) + 100; });
        workerWindow.set_value(mine);
        return SendMessage(gui, WM_USER, 1, 0);
    });
    worker = workerWindow.get_future().get();
    ASSERT_TRUE(RunGuiUntil(Delivery::QtEventLoop, [&] { return thread.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(thread.get(), 1020);
    DestroyWindow(gui);
}

TEST(Messages, SendMessageToAThreadThatEndsReturnsZero)
{
    std::promise<HWND> made;
    std::promise<void> release;
    std::thread owner([&] {
        made.set_value(plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 5; }));
        release.get_future().wait(); // never pumps
    });
    const HWND hwnd = made.get_future().get();
    auto result = std::async(std::launch::async, [&] { return SendMessage(hwnd, WM_USER, 0, 0); });
    release.set_value();
    owner.join();
    ASSERT_EQ(result.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_FALSE(IsWindow(hwnd)) << "the handle ended with its thread";
}

TEST(Messages, ThreadQueueWithQuit)
{
    struct Case {
        const char* name;
        bool quitByPost; // PostThreadMessage(WM_QUIT) from outside, or PostQuitMessage inside
    };
    for (const Case c : {Case{"posted WM_QUIT", true}, Case{"PostQuitMessage", false}}) {
        SCOPED_TRACE(c.name);
        std::promise<DWORD> id;
        std::promise<void> posted;
        std::vector<MSG> got;
        BOOL last = -2;
        std::thread worker([&] {
            id.set_value(GetCurrentThreadId());
            posted.get_future().wait();
            if (!c.quitByPost)
                PostQuitMessage(3);
            MSG msg;
            while ((last = GetMessage(&msg, 0, 0, 0)) > 0)
                got.push_back(msg);
            got.push_back(msg);
        });
        const DWORD tid = id.get_future().get();
        EXPECT_NE(tid, GetCurrentThreadId());
        for (WPARAM i = 0; i < 3; ++i) {
            EXPECT_TRUE(PostThreadMessage(tid, WM_USER + 5, i, 0));
        }
        if (c.quitByPost) {
            EXPECT_TRUE(PostThreadMessage(tid, WM_QUIT, 3, 0));
        }
        posted.set_value();
        worker.join();
        EXPECT_EQ(last, FALSE);
        ASSERT_EQ(got.size(), 4u) << "the queued messages come before WM_QUIT";
        for (WPARAM i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].message, WM_USER + 5u);
            EXPECT_EQ(got[i].wParam, i);
            EXPECT_EQ(got[i].hwnd, 0u);
        }
        EXPECT_EQ(got[3].message, WM_QUIT);
        EXPECT_EQ(got[3].wParam, 3u);

        SetLastError(0);
        EXPECT_FALSE(PostThreadMessage(tid, WM_USER, 0, 0)) << "the queue ended with its thread";
        EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    }
}

TEST(Messages, WorkerWindowsRunOnTheWorkersLoop)
{
    std::promise<HWND> made;
    std::vector<std::pair<UINT, std::thread::id>> calls;
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        made.set_value(plat::CreateMessageTarget([&](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
            calls.emplace_back(msg, std::this_thread::get_id());
            if (msg == WM_CLOSE)
                DestroyWindow(h);
            if (msg == WM_DESTROY)
                PostQuitMessage(0);
            return 0;
        }));
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0))
            DispatchMessage(&msg);
    });
    const HWND hwnd = made.get_future().get();
    EXPECT_NE(plat::WindowThreadId(hwnd), 0u);
    PostMessage(hwnd, WM_USER, 0, 0);
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    worker.join();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, WM_USER);
    EXPECT_EQ(calls[1].first, WM_CLOSE);
    EXPECT_EQ(calls[2].first, WM_DESTROY);
    for (auto& [msg, on] : calls)
        EXPECT_EQ(on, workerId);
}

TEST(Messages, PeekMessageFiltersAndRemoval)
{
    const HWND a = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    const HWND b = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(b, WM_USER + 2, 2, 0);
    PostMessage(0, WM_USER + 3, 3, 0); // a thread message of this thread

    struct Case {
        HWND hwnd;
        UINT min, max, flags;
        WPARAM expected; // 0: none
    };
    const Case cases[] = {
        {0, 0, 0, PM_NOREMOVE, 1}, // oldest first, left in place
        {b, 0, 0, PM_NOREMOVE, 2}, // by window
        {static_cast<HWND>(-1), 0, 0, PM_NOREMOVE, 3}, // thread messages only
        {0, WM_USER + 2, WM_USER + 3, PM_REMOVE, 2}, // by number, taken out of the middle
        {0, WM_USER + 2, WM_USER + 2, PM_NOREMOVE, 0}, // gone
        {0, 0, 0, PM_REMOVE, 1},
        {0, 0, 0, PM_REMOVE, 3},
        {0, 0, 0, PM_NOREMOVE, 0},
    };
    for (const Case& c : cases) {
        MSG msg{};
        const BOOL found = PeekMessage(&msg, c.hwnd, c.min, c.max, c.flags);
        EXPECT_EQ(found, c.expected ? TRUE : FALSE) << "expected " << c.expected;
        if (found) {
            EXPECT_EQ(msg.wParam, c.expected);
        }
    }
    DestroyWindow(a);
    DestroyWindow(b);
    MSG msg;
    SetLastError(0);
    EXPECT_EQ(GetMessage(&msg, a, 0, 0), -1) << "a dead window to wait for";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Messages, RegisterWindowMessage)
{
    const UINT a = RegisterWindowMessage("Vantoro.QuoteNotice");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("VANTORO.quotenotice"), a);
    EXPECT_EQ(std::async(std::launch::async, [] { return RegisterWindowMessage("vantoro.QuoteNotice"); }).get(), a);
    const UINT b = RegisterWindowMessage("Vantoro.OrderNotice");
    EXPECT_NE(b, a);
    EXPECT_GE(b, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

} // namespace messages_test
