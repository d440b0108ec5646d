// The named lock taken and released uncontended (as the links take theirs on every frame and
// command), beside a plain std::mutex in the same run, with the heap allocations per pair. A
// second thread lives while they run: the terminal always runs several, and in a process with
// one thread the C library takes and gives a mutex without atomic operations.
#include "platform/core/namedlock.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <new>
#include <thread>

namespace {

std::atomic<std::size_t> g_allocations{0};

void CountAllocations(benchmark::State& state, std::size_t before)
{
    state.counters["allocs_per_pair"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_NamedLockPair(benchmark::State& state)
{
    TNamedLock lock("BENCH_NAMEDLOCK");
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        TLockGuard guard(lock);
        benchmark::DoNotOptimize(guard.Held());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_NamedLockPair);

void BM_PlainMutexPair(benchmark::State& state)
{
    std::mutex mutex;
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        std::lock_guard guard(mutex);
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_PlainMutexPair);

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char** argv)
{
    std::promise<void> done;
    std::thread idle([finished = done.get_future()]() mutable { finished.wait(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    done.set_value();
    idle.join();
    return 0;
}
