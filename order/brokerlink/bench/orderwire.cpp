// Order link figures: envelopes built and parsed per second (a 30-tag body), heap allocations on
// the parse path, and the latency from SendCommand to the bytes at the loopback test server.
#include "order/brokerlink/envelope.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/parsedbody.h"

#include "common/connectmanager.h"
#include "common/encodetext.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<std::size_t> g_allocations{0};

std::string ThirtyTagBody()
{
    std::string body = "1=1;2=1;";
    const char* values[] = {"9999", "0000001", "S", "2330", "B", "575.00", "1000", "ROD", "LMT", "20231103"};
    for (int tag = 3; tag < 31; ++tag)
        body += std::to_string(tag + 10) + "=" + values[tag % 10] + ";";
    return body;
}

void BM_BuildEnvelope30Tags(benchmark::State& state)
{
    const std::string body = ThirtyTagBody();
    std::string out;
    out.reserve(1024);
    for (auto _ : state) {
        orderwire::BuildEnvelope(out, body, orderwire::kScrambledBodyId, "093015");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_BuildEnvelope30Tags);

void BM_ParseBody30Tags(benchmark::State& state)
{
    const std::string body = ThirtyTagBody();
    std::vector<char> buffer(body.size() + 1);
    auto area = std::make_unique<TParsedBody>();
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        std::memcpy(buffer.data(), body.data(), body.size() + 1);
        benchmark::DoNotOptimize(SplitBody(*area, buffer.data(), body.size()));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_item"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParseBody30Tags);

// The share of the shared body scrambler in building (and, restoring, in scanning).
void BM_ScrambleBody30Tags(benchmark::State& state)
{
    std::string body = ThirtyTagBody() + orderwire::kSourceMark;
    for (auto _ : state) {
        EncodeText(body.data(), 0, 0, 0);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrambleBody30Tags);

// Scanning whole envelopes (restoring the scrambled body) and splitting each body.
void BM_ScanAndParseEnvelope(benchmark::State& state)
{
    std::string envelope;
    orderwire::BuildEnvelope(envelope, ThirtyTagBody(), orderwire::kScrambledBodyId, "093015");
    auto area = std::make_unique<TParsedBody>();
    auto scanner = std::make_unique<orderwire::TParseFix>();
    scanner->SetBodyCallback(
        [](void* context, orderwire::TParseFix*, char* body, int length) {
            SplitBody(*static_cast<TParsedBody*>(context), body, static_cast<std::size_t>(length));
        },
        area.get());
    const std::size_t before = g_allocations.load();
    for (auto _ : state)
        scanner->TakeOutFIX(envelope.data(), envelope.size());
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_item"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScanAndParseEnvelope);

// From the SendCommand call on this thread to the envelope read by the server's thread.
void BM_SendToServerLatency(benchmark::State& state)
{
    plat::test::TempAppRoot root;
    plat::test::OrderServer server;
    auto kernel = std::make_unique<TOrderKernel>();
    kernel->StartKernel();
    kernel->MutableSettings().BreakAfterSend = false; // measure the path, not the pause
    kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    if (!kernel->OnLine()) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string body = ThirtyTagBody();
    std::vector<double> samples;
    for (auto _ : state) {
        const std::size_t count = server.ReceivedCount();
        const auto start = std::chrono::steady_clock::now();
        kernel->SendCommand(body.c_str(), nullptr, false);
        while (server.ReceivedCount() == count)
            std::this_thread::yield();
        const std::int64_t arrived = server.LastArrivalNs();
        const std::int64_t sent =
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        samples.push_back(static_cast<double>(arrived - sent) / 1000.0);
        plat::PumpMessages();
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    }
    kernel->StopKernel();
}
BENCHMARK(BM_SendToServerLatency)->Iterations(2000)->UseRealTime();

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

BENCHMARK_MAIN();
