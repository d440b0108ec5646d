// Real-time quotes: frames decoded and applied to the store per second on one core, and the
// latency from the loopback server's send to the window's notice at 100,000 updates a second.
#include "platform/core/messages.h"
#include "quote/frameassembler.h"
#include "quote/quotekernel.h"
#include "quote/quotemanager.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using plat::test::QuoteServer;

namespace {

constexpr int kSymbols = 1000;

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
BENCHMARK(BM_DecodeAndApply)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeApplyAndPostNotices(benchmark::State& state)
{
    RunDecodeAndApply(state, true);
}
BENCHMARK(BM_DecodeApplyAndPostNotices)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the server's send to the window procedure's notice (format 1, the second notice of each
// update), at a fixed rate, through the kernel's three threads. The window lives on a thread of
// its own running a message loop.
void BM_SendToNoticeLatency(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    const std::uint64_t count = static_cast<std::uint64_t>(rate * 3); // three seconds
    plat::test::TempAppRoot root;
    QuoteServer server;
    TQuoteKernel kernel(0, root.Path());
    kernel.Execute();
    for (int i = 0; i < kSymbols; ++i)
        kernel.Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), Code(i).c_str());

    std::vector<std::int64_t> latencies;
    latencies.reserve(count);
    std::atomic<HWND> window{0};
    std::atomic<std::uint64_t> seen{0};
    std::thread windowThread([&] {
        HWND w = plat::CreateMessageTarget([&](HWND, UINT m, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (m == WM_QUOTEUPDATE && (lParam & 0xFF) == 1) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                const auto* r = reinterpret_cast<const records::TQuoteSymbolRecord*>(wParam);
                const std::int64_t sent = server.SendTimeNs(r->VOLUME);
                if (sent)
                    latencies.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() - sent);
                ++seen;
            }
            return 0;
        });
        window = w;
        MSG msg{};
        while (GetMessage(&msg, 0, 0, 0) > 0)
            DispatchMessage(&msg);
        DestroyWindow(w);
    });
    while (!window.load())
        std::this_thread::yield();
    for (records::TQuoteSymbolRecord* r : kernel.Store().CollectSymbols(1))
        kernel.RegisterSymbol(window.load(), r);

    kernel.Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    server.WaitForClient();
    while (!kernel.HeartbeatTimerRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    for (auto _ : state) {
        server.StartUpdates(rate, Update, count);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (seen.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.StopUpdates();
    }
    kernel.Disconnect(-1);
    PostThreadMessage(plat::WindowThreadId(window.load()), WM_QUIT, 0, 0);
    windowThread.join();

    // The first half second warms up.
    const std::size_t skip = std::min<std::size_t>(latencies.size(), static_cast<std::size_t>(rate / 2));
    std::vector<std::int64_t> steady(latencies.begin() + static_cast<std::ptrdiff_t>(skip), latencies.end());
    std::sort(steady.begin(), steady.end());
    auto pct = [&](double p) {
        return steady.empty()
            ? 0.0
            : static_cast<double>(steady[std::min(steady.size() - 1, static_cast<std::size_t>(p * steady.size()))]) /
                1000.0;
    };
    state.counters["notices"] = static_cast<double>(seen.load());
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["p999_us"] = pct(0.999);
    state.counters["max_us"] = steady.empty() ? 0.0 : static_cast<double>(steady.back()) / 1000.0;
}
BENCHMARK(BM_SendToNoticeLatency)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
