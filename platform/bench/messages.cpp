// How many posted messages per second one worker thread gets through to the GUI thread, with
// a QCoreApplication event loop draining them (msgs_per_sec), and how many times the GUI thread
// was woken for them (wakes_per_1k); the same for a paced feed. Beside it, the same hand-off with
// nothing of ours: a vector under a std::mutex that the consumer swaps out whole, woken through a
// condition variable only when it sleeps, the notice given after the lock is let go.
#include "platform/core/messages.h"
#include "platform/core/postwake.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Counts the posted events of the user range that Qt hands to any object: the message layer's
// wake-ups are the only ones in this program.
class WakeCounter : public QObject {
public:
    WakeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~WakeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() >= QEvent::User && e->type() <= QEvent::MaxUser)
            ++count;
        return false;
    }
    std::int64_t count = 0;
};

void PostFromWorkerToGui(benchmark::State& state)
{
    const std::int64_t perIteration = state.range(0);
    std::int64_t received = 0;
    QEventLoop* loop = nullptr;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        if (++received == perIteration)
            loop->quit();
        return 0;
    });
    WakeCounter wakes;
    for (auto _ : state) {
        received = 0;
        QEventLoop eventLoop;
        loop = &eventLoop;
        // The handle and the count by value: read through references, they would share a cache
        // line with `received`, which the GUI thread writes for every message, and every post
        // would wait for that line.
        std::thread worker([hwnd, perIteration] {
            for (std::int64_t i = 0; i < perIteration; ++i)
                PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
        });
        eventLoop.exec();
        worker.join();
    }
    DestroyWindow(hwnd);
    const auto total = static_cast<double>(state.iterations() * perIteration);
    state.counters["msgs_per_sec"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["wakes_per_1k"] = static_cast<double>(wakes.count) * 1000.0 / total;
}
BENCHMARK(PostFromWorkerToGui)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

// A feed at a steady rate (20,000 messages a second) from a worker to the GUI thread, which is
// idle between them: wakes per thousand messages and the GUI thread's CPU time per message, with
// the posts waking it at once (0) and allowed to wait 10 ms for their wake (as quote notices are).
void PacedPostsToGui(benchmark::State& state)
{
    constexpr std::int64_t kMessages = 20000;
    constexpr auto kInterval = std::chrono::microseconds(50);
    const int delayMs = static_cast<int>(state.range(0));
    std::int64_t received = 0;
    QEventLoop* loop = nullptr;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        if (++received == kMessages)
            loop->quit();
        return 0;
    });
    WakeCounter wakes;
    double guiSeconds = 0;
    for (auto _ : state) {
        received = 0;
        QEventLoop eventLoop;
        loop = &eventLoop;
        std::thread feed([&] {
            plat::SetPostWakeDelay(delayMs);
            const auto start = std::chrono::steady_clock::now();
            for (std::int64_t i = 0; i < kMessages; ++i) {
                std::this_thread::sleep_until(start + i * kInterval);
                PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
            }
        });
        const double before = ThreadCpuSeconds();
        eventLoop.exec();
        guiSeconds += ThreadCpuSeconds() - before;
        feed.join();
    }
    DestroyWindow(hwnd);
    const auto total = static_cast<double>(state.iterations() * kMessages);
    state.counters["wakes_per_1k"] = static_cast<double>(wakes.count) * 1000.0 / total;
    state.counters["gui_us_per_msg"] = guiSeconds * 1e6 / total;
}
BENCHMARK(PacedPostsToGui)->Arg(0)->Arg(10)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

struct Item {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

void PlainHandOff(benchmark::State& state)
{
    const std::int64_t perIteration = state.range(0);
    std::int64_t wakes = 0;
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable cv;
        std::vector<Item> incoming;
        bool sleeping = false;
        std::int64_t received = 0;
        std::thread consumer([&] {
            std::vector<Item> local;
            std::int64_t sum = 0;
            while (received < perIteration) {
                {
                    std::unique_lock lock(mutex);
                    while (incoming.empty()) {
                        sleeping = true;
                        cv.wait(lock);
                        sleeping = false;
                    }
                    local.swap(incoming);
                }
                for (const Item& item : local)
                    sum += item.lParam;
                received += static_cast<std::int64_t>(local.size());
                local.clear();
            }
            benchmark::DoNotOptimize(sum);
        });
        for (std::int64_t i = 0; i < perIteration; ++i) {
            bool notify = false;
            {
                std::lock_guard lock(mutex);
                incoming.push_back(Item{1, 0x400, static_cast<std::uintptr_t>(i), 0});
                if (sleeping) {
                    sleeping = false;
                    notify = true;
                }
            }
            // Told outside the lock, as a careful hand-off does: a sleeper woken under it would
            // at once block on the lock still held.
            if (notify) {
                ++wakes;
                cv.notify_one();
            }
        }
        consumer.join();
    }
    const auto total = static_cast<double>(state.iterations() * perIteration);
    state.counters["msgs_per_sec"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["wakes_per_1k"] = static_cast<double>(wakes) * 1000.0 / total;
}
BENCHMARK(PlainHandOff)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

// A ring for one producer and one consumer as the fast ones are written: each side's index on a
// line of its own, each side keeping its last look at the other's index and reading it again
// only when that look says full (the producer) or empty (the consumer), the consumer taking all
// it finds and publishing its index once for them.
template <typename T, std::size_t N>
class CachedRing {
    static_assert((N & (N - 1)) == 0, "a power of two");

public:
    bool push(const T& item)
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - headSeen_ == N) {
            headSeen_ = head_.load(std::memory_order_acquire);
            if (tail - headSeen_ == N)
                return false;
        }
        items_[tail & (N - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    template <typename F>
    std::size_t consume_all(F&& f)
    {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (tailSeen_ == head) {
            tailSeen_ = tail_.load(std::memory_order_acquire);
            if (tailSeen_ == head)
                return 0;
        }
        const std::size_t n = tailSeen_ - head;
        for (std::size_t i = 0; i < n; ++i)
            f(items_[(head + i) & (N - 1)]);
        head_.store(head + n, std::memory_order_release);
        return n;
    }
    // Whether anything is there, by a fresh look at the producer's index (the consumer's).
    bool read_available()
    {
        tailSeen_ = tail_.load(std::memory_order_acquire);
        return tailSeen_ != head_.load(std::memory_order_relaxed);
    }

private:
    alignas(64) std::atomic<std::size_t> head_{0}; // the consumer's
    std::size_t tailSeen_ = 0; // the consumer's look at tail_
    alignas(64) std::atomic<std::size_t> tail_{0}; // the producer's
    std::size_t headSeen_ = 0; // the producer's look at head_
    alignas(64) T items_[N];
};

// The same feed through that ring, gathered as our posts are gathered: a consumer that finds the ring empty looks a moment (kSpin) for more,
// lets more join (kGather) once one came, takes a flood at most every kFloodGather, and else
// sleeps on a condition variable that the producer notifies when it finds it asleep after a
// push (both fence, as our posts and their owner do). Each message is handed to a procedure of
// the same type as a window's. Nothing else of ours: no handles, no time stamps, no event loop.
void SpscRingHandOff(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kSpin = std::chrono::microseconds(8);
    constexpr auto kGather = std::chrono::microseconds(5);
    constexpr auto kFloodGather = std::chrono::microseconds(25);
    constexpr auto kFloodPace = std::chrono::microseconds(1);
    const std::int64_t perIteration = state.range(0);
    std::int64_t wakes = 0;
    auto pause = [] {
#if defined(__x86_64__) || defined(__i386__)
        for (int j = 0; j < 8; ++j)
            __builtin_ia32_pause();
#endif
    };
    for (auto _ : state) {
        const auto held = std::make_unique<CachedRing<Item, 1 << 16>>();
        CachedRing<Item, 1 << 16>& ring = *held;
        std::atomic<bool> sleeping{false};
        std::mutex mutex;
        std::condition_variable cv;
        std::int64_t received = 0;
        std::int64_t sum = 0;
        const plat::MessageProc proc = [&sum](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
            sum += static_cast<std::int64_t>(wParam);
            return 0;
        };
        std::thread consumer([&] {
            auto tookAt = Clock::now();
            bool flood = false;
            while (received < perIteration) {
                if (flood)
                    while (Clock::now() < tookAt + kFloodGather)
                        pause();
                const std::size_t taken = ring.consume_all(
                    [&](const Item& item) { proc(item.hwnd, item.message, item.wParam, item.lParam); });
                if (taken) {
                    received += static_cast<std::int64_t>(taken);
                    const auto now = Clock::now();
                    flood = now - tookAt <= kFloodPace * static_cast<long>(taken);
                    tookAt = now;
                    continue;
                }
                flood = false;
                bool came = false;
                for (const auto until = Clock::now() + kSpin; !came && Clock::now() < until;)
                    came = ring.read_available() || (pause(), false);
                if (came) {
                    for (const auto gathered = Clock::now() + kGather; Clock::now() < gathered;)
                        pause();
                    continue;
                }
                std::unique_lock lock(mutex);
                sleeping.store(true, std::memory_order_seq_cst);
                if (ring.read_available()) {
                    sleeping.store(false, std::memory_order_relaxed);
                    continue;
                }
                cv.wait(lock, [&] { return !sleeping.load(std::memory_order_relaxed); });
                tookAt = Clock::now();
            }
            benchmark::DoNotOptimize(sum);
        });
        for (std::int64_t i = 0; i < perIteration; ++i) {
            const Item item{1, WM_USER, static_cast<std::uintptr_t>(i), 0};
            while (!ring.push(item))
                pause();
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (sleeping.load(std::memory_order_relaxed)) {
                bool notify = false;
                {
                    std::lock_guard lock(mutex);
                    notify = sleeping.load(std::memory_order_relaxed);
                    sleeping.store(false, std::memory_order_relaxed);
                }
                if (notify) {
                    ++wakes;
                    cv.notify_one();
                }
            }
        }
        consumer.join();
    }
    const auto total = static_cast<double>(state.iterations() * perIteration);
    state.counters["msgs_per_sec"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["wakes_per_1k"] = static_cast<double>(wakes) * 1000.0 / total;
}
BENCHMARK(SpscRingHandOff)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // this thread is the GUI thread
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
