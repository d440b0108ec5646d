// Real-time quotes: frames decoded and applied to the store per second on one core (alone, and
// with the notices posted and drained), and the latency from the loopback server's schedule to
// the window's notice at 100,000 and 500,000 updates a second, each beside the loopback floor.
#include "platform/core/messages.h"
#include "quote/frameassembler.h"
#include "quote/quotekernel.h"
#include "quote/quotemanager.h"
#include "testsupport/loopbackfloor.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <memory>
#include <vector>

using plat::test::QuoteServer;

namespace {

constexpr int kSymbols = 1000;
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string Code(int i)
{
    return std::to_string(1000 + i);
}

// One update: LAST, VOLUME (the sequence number), SIZE, TTIME, BID, ASK.
std::string Update(std::uint64_t seq)
{
    const int i = static_cast<int>(seq % kSymbols);
    const std::uint32_t price = 10000 + static_cast<std::uint32_t>(seq % 500);
    return QuoteServer::RealTimeFrame(
        1, Code(i), 2,
        QuoteServer::Field(4, price, 4) + QuoteServer::Field(8, static_cast<std::uint32_t>(seq), 4) +
            QuoteServer::Field(10, 1) + QuoteServer::Field(15, 93000 + static_cast<std::uint32_t>(seq % 60)) +
            QuoteServer::Field(6, price - 5, 4) + QuoteServer::Field(7, price + 5, 4));
}

int StoreHandler(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    return static_cast<TQuoteManager*>(context)->RealTimeQuote(exchange, code, body, n);
}

// Assembler, router, decoder, record update and ring entry: the frame thread's whole work for a
// real-time frame, on one core. withNotices also posts the two notices to a thread that drains
// them.
void RunDecodeAndApply(benchmark::State& state, bool withNotices)
{
    plat::test::TempAppRoot root;
    TQuoteManager store(0, root.Path());
    std::atomic<bool> stop{false};
    std::atomic<DWORD> drainId{0};
    std::thread drain;
    if (withNotices) {
        drain = std::thread([&] {
            drainId = GetCurrentThreadId();
            MSG msg{};
            while (GetMessage(&msg, 0, 0, 0) > 0) {
            }
        });
        while (!drainId.load())
            std::this_thread::yield();
        store.SetNoticeThread(drainId.load());
    }
    for (int i = 0; i < kSymbols; ++i)
        store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), Code(i).c_str());
    // 256-byte reads of a long stream of updates, as the receive thread queues them.
    std::string stream;
    for (std::uint64_t s = 0; s < 20000; ++s)
        stream += Update(s);
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < stream.size(); at += 256)
        blocks.push_back(stream.substr(at, 256));
    TFrameRouter router;
    router.Handlers[1] = {&StoreHandler, &store};
    TFrameAssembler assembler{};
    for (auto _ : state) {
        for (const std::string& b : blocks)
            FeedBlock(assembler, reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<std::uint32_t>(b.size()),
                      router);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
    state.counters["frame_bytes"] = static_cast<double>(stream.size()) / 20000;
    if (withNotices) {
        PostThreadMessage(drainId.load(), WM_QUIT, 0, 0);
        drain.join();
    }
}

void BM_DecodeAndApply(benchmark::State& state)
{
    RunDecodeAndApply(state, false);
}
// Fifteen repetitions of 0.2 s, reported as their median and spread: the core's speed moves by
// half from one second to the next on a shared machine, and one long run is the mean of that.
BENCHMARK(BM_DecodeAndApply)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_DecodeApplyAndPostNotices(benchmark::State& state)
{
    RunDecodeAndApply(state, true);
}
BENCHMARK(BM_DecodeApplyAndPostNotices)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the update's due time at the server to the window procedure's notice (format 1, the second
// notice of each update), at a fixed rate, through the kernel's three threads; the window lives
// on a thread of its own running a message loop. Every update goes to the next symbol in turn,
// so the window's k-th format-1 notice of a slice belongs to update k: it reads nothing of the
// record the frame thread is writing, and a notice for another record than update k's counts as
// out of order. The loopback floor at the same rate is measured in slices between ours, so that
// both see the same moods of the machine; each slice leaves out its first tenth of a second.
void BM_SendToNoticeLatency(benchmark::State& state)
{
    // The server and the floor both write what is due at most every 100 us, as a feed packs a
    // moment's updates into a packet (50 of them at 500,000 a second). A sender that wrote each
    // update as it fell due would be a busy loop of small writes taking a core of its own: the
    // floor's figure then showed the scheduler's moods (46 us to 4.3 ms on two cores), not the
    // machine's.
    constexpr int kBatchUs = 100;
    const double rate = static_cast<double>(state.range(0));
    constexpr int kSlices = 3;
    constexpr double kSliceSeconds = 1;
    constexpr double kSliceWarmUp = 0.1;
    const std::uint64_t perSlice = static_cast<std::uint64_t>(rate * kSliceSeconds);

    plat::test::TempAppRoot root;
    QuoteServer server;
    server.SetUpdateBatchUs(kBatchUs);
    // The kernel lives on the window thread, as in the terminal, where the GUI thread owns both
    // the kernel's timer window (which paces the notice thread) and the windows.
    std::unique_ptr<TQuoteKernel> kernelHolder;
    std::vector<records::TQuoteSymbolRecord*> symbols;

    std::vector<std::int64_t> latencies; // the window thread's until it is joined
    latencies.reserve(perSlice * kSlices);
    std::atomic<HWND> window{0};
    std::atomic<std::uint64_t> seen{0}; // format-1 notices so far
    std::atomic<std::uint64_t> sliceBase{0}; // notices before the running slice
    std::atomic<bool> measuring{false};
    std::uint64_t outOfOrder = 0; // the window thread's until it is joined
    const auto warmUp = static_cast<std::uint64_t>(rate * kSliceWarmUp);
    std::thread windowThread([&] {
        kernelHolder = std::make_unique<TQuoteKernel>(0, root.Path());
        kernelHolder->Execute();
        for (int i = 0; i < kSymbols; ++i)
            symbols.push_back(kernelHolder->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), Code(i).c_str()));
        HWND w = plat::CreateMessageTarget([&](HWND, UINT m, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (m == WM_QUOTEUPDATE && (lParam & 0xFF) == 1) {
                const std::int64_t now = plat::test::SteadyNowNs();
                const std::uint64_t n = seen.load(std::memory_order_relaxed);
                const std::uint64_t k = n - sliceBase.load(std::memory_order_acquire);
                if (wParam != reinterpret_cast<WPARAM>(symbols[k % kSymbols]))
                    ++outOfOrder;
                if (k >= warmUp && measuring.load(std::memory_order_relaxed))
                    latencies.push_back(now - server.SendTimeNs(k));
                seen.store(n + 1, std::memory_order_release);
            }
            return 0;
        });
        for (records::TQuoteSymbolRecord* r : symbols)
            kernelHolder->RegisterSymbol(w, r);
        window = w;
        MSG msg{};
        while (GetMessage(&msg, 0, 0, 0) > 0)
            DispatchMessage(&msg);
        DestroyWindow(w);
        kernelHolder.reset();
    });
    while (!window.load())
        std::this_thread::yield();
    TQuoteKernel& kernel = *kernelHolder;

    kernel.Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    server.WaitForClient();
    while (!kernel.HeartbeatTimerRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // Every slice sends the same updates, made before the clock runs.
    const auto prepared = QuoteServer::PreparedUpdates::Make(Update, perSlice);
    // One slice of updates; false when they did not all arrive.
    auto slice = [&](std::uint64_t count) {
        const std::uint64_t target = seen.load() + count;
        sliceBase.store(seen.load(), std::memory_order_release);
        server.StartUpdates(rate, prepared, count);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (seen.load() < target && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        server.StopUpdates();
        return seen.load() >= target;
    };

    // The floor keeps one connection for all its slices, warmed as our path is by its first slice.
    plat::test::LoopbackFloor warmFloor(Update(0).size());
    std::vector<std::int64_t> floorSamples;
    warmFloor.Paced(rate, kSliceSeconds, kSliceSeconds, floorSamples, kBatchUs); // warm-up: every item left out
    std::uint64_t expected = 0;
    double cpuSeconds = 0;
    bool complete = slice(perSlice / 2); // warms the whole path up, unmeasured
    expected += perSlice / 2;
    for (auto _ : state) {
        for (int i = 0; i < kSlices && complete; ++i) {
            warmFloor.Paced(rate, kSliceSeconds, kSliceWarmUp, floorSamples, kBatchUs);
            measuring = true;
            const double cpuBefore = ProcessCpuSeconds();
            complete = slice(perSlice);
            cpuSeconds += ProcessCpuSeconds() - cpuBefore;
            measuring = false;
            expected += perSlice;
        }
    }
    kernel.Disconnect(-1);
    PostThreadMessage(plat::WindowThreadId(window.load()), WM_QUIT, 0, 0);
    windowThread.join();

    const plat::test::LatencyFigures ours = plat::test::Percentiles(latencies);
    const plat::test::LatencyFigures floor = plat::test::Percentiles(floorSamples);
    const std::uint64_t measured = perSlice * kSlices;
    state.counters["notices"] = static_cast<double>(seen.load());
    state.counters["lost"] = static_cast<double>(expected - std::min(expected, seen.load()));
    state.counters["out_of_order"] = static_cast<double>(outOfOrder);
    state.counters["p50_us"] = ours.p50Us;
    state.counters["p99_us"] = ours.p99Us;
    state.counters["p999_us"] = ours.p999Us;
    state.counters["max_us"] = ours.maxUs;
    state.counters["floor_p50_us"] = floor.p50Us;
    state.counters["floor_p99_us"] = floor.p99Us;
    state.counters["p50_ratio"] = floor.p50Us > 0 ? ours.p50Us / floor.p50Us : 0;
    state.counters["p99_ratio"] = floor.p99Us > 0 ? ours.p99Us / floor.p99Us : 0;
    // The whole process: the server's sender and reader threads are in it too.
    state.counters["cpu_us_per_update"] = cpuSeconds * 1e6 / static_cast<double>(measured);
}
BENCHMARK(BM_SendToNoticeLatency)
    ->Arg(100000)
    ->Arg(500000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
