// Order link figures: envelopes built and parsed per second (a 30-tag body), heap allocations on
// the parse path, the latency from SendCommand to the bytes at the loopback test server beside
// the loopback floor, and the commands a second that the default pause after each send allows.
#include "order/brokerlink/envelope.h"
#include "order/brokerlink/linkconfig.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/parsedbody.h"

#include "common/codecs/encodetext.h"
#include "common/net/connectmanager.h"
#include "testsupport/loopbackfloor.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// A kernel connected to the loopback test order server, with the pause after each send as given.
struct ConnectedKernel {
    plat::test::TempAppRoot root;
    plat::test::OrderServer server;
    std::unique_ptr<TOrderKernel> kernel = std::make_unique<TOrderKernel>();

    explicit ConnectedKernel(bool breakAfterSend)
    {
        kernel->StartKernel();
        kernel->MutableSettings().BreakAfterSend = breakAfterSend;
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    }
    ~ConnectedKernel() { kernel->StopKernel(); }
};

// Bytes in the routine send log's files (under the application root).
std::uintmax_t SendLogBytes(const std::string& root)
{
    std::string folder = orderfolders::SendLog;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::error_code error;
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(root + folder, error))
        bytes += file.file_size(error);
    return bytes;
}

// From the SendCommand call on this thread to the envelope read by the server's thread, with the
// pause after each send off and the command logged as every caller logs it; beside it, in the
// same run, the loopback floor one item at a time on one connection kept for all its samples,
// taken in slices between ours so that both see the same moods of the machine. Both paths are
// warmed by one unmeasured slice first.
void BM_SendToServerLatency(benchmark::State& state)
{
    constexpr int kSlices = 4;
    constexpr int kPerSlice = 500;
    const std::string body = ThirtyTagBody();
    std::string envelope;
    orderwire::BuildEnvelope(envelope, body, orderwire::kScrambledBodyId, "093015");

    ConnectedKernel link(false); // measure the path, not the pause
    if (!link.kernel->OnLine()) {
        state.SkipWithError("no connection");
        return;
    }
    plat::test::LoopbackFloor floor(envelope.size());
    if (!floor.Ok()) {
        state.SkipWithError("no loopback floor");
        return;
    }
    std::vector<std::int64_t> samples;
    std::vector<std::int64_t> floorSamples;
    auto ourSlice = [&](std::vector<std::int64_t>& into) {
        for (int i = 0; i < kPerSlice; ++i) {
            const std::size_t count = link.server.ReceivedCount();
            const std::int64_t start = plat::test::SteadyNowNs();
            link.kernel->SendCommand(body.c_str());
            while (link.server.ReceivedCount() == count)
                std::this_thread::yield();
            into.push_back(link.server.LastArrivalNs() - start);
            plat::PumpMessages();
        }
    };
    std::vector<std::int64_t> warmUp;
    floor.OneByOne(kPerSlice, warmUp);
    ourSlice(warmUp);
    const std::uintmax_t logBefore = SendLogBytes(link.root.Path());
    for (auto _ : state) {
        for (int slice = 0; slice < kSlices; ++slice) {
            floor.OneByOne(kPerSlice, floorSamples);
            ourSlice(samples);
        }
    }
    // The log takes every command: a figure without it would measure less than callers pay.
    state.counters["log_bytes_per_command"] = static_cast<double>(SendLogBytes(link.root.Path()) - logBefore) /
        static_cast<double>(std::max<std::size_t>(1, samples.size()));
    const plat::test::LatencyFigures ours = plat::test::Percentiles(samples);
    const plat::test::LatencyFigures floorFigures = plat::test::Percentiles(floorSamples);
    state.counters["samples"] = static_cast<double>(samples.size());
    state.counters["p50_us"] = ours.p50Us;
    state.counters["p99_us"] = ours.p99Us;
    state.counters["min_us"] = samples.empty() ? 0.0 : static_cast<double>(samples.front()) / 1000.0;
    state.counters["max_us"] = ours.maxUs;
    state.counters["floor_max_us"] = floorFigures.maxUs;
    state.counters["floor_p50_us"] = floorFigures.p50Us;
    state.counters["floor_p99_us"] = floorFigures.p99Us;
    state.counters["p50_ratio"] = floorFigures.p50Us > 0 ? ours.p50Us / floorFigures.p50Us : 0;
    state.counters["p99_ratio"] = floorFigures.p99Us > 0 ? ours.p99Us / floorFigures.p99Us : 0;
}
BENCHMARK(BM_SendToServerLatency)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// With the setting's default pause after every send: commands queued at once leave one pause
// apart; commands a second, and whether they reached the server in the order they were queued.
void BM_PausedSendThroughput(benchmark::State& state)
{
    constexpr int kCommands = 50;
    ConnectedKernel link(true);
    if (!link.kernel->OnLine()) {
        state.SkipWithError("no connection");
        return;
    }
    double perSecond = 0;
    int outOfOrder = 0;
    for (auto _ : state) {
        const std::size_t before = link.server.ReceivedCount();
        const std::int64_t start = plat::test::SteadyNowNs();
        for (int i = 0; i < kCommands; ++i)
            link.kernel->SendCommand(("1=2;2=9;30=" + std::to_string(i) + ";").c_str(), nullptr, false);
        while (link.server.ReceivedCount() < before + kCommands)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The first command leaves at once, each later one a pause after the one before.
        const std::int64_t last = link.server.LastArrivalNs();
        perSecond = (kCommands - 1) / (static_cast<double>(last - start) / 1e9);
        const std::vector<plat::test::OrderServer::Inbound> got = link.server.Received();
        for (int i = 0; i < kCommands; ++i)
            if (got[before + static_cast<std::size_t>(i)].body.find("30=" + std::to_string(i) + ";") ==
                std::string::npos)
                ++outOfOrder;
        plat::PumpMessages();
    }
    state.counters["commands_per_sec"] = perSecond;
    state.counters["out_of_order"] = outOfOrder;
}
BENCHMARK(BM_PausedSendThroughput)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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
