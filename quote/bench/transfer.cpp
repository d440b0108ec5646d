// The book and the history transfer: book frames (ten levels a side in one-byte tags) applied per
// second on one core (aim 3 million), and ticks appended through format 8 to a tick history that
// already holds 100,000 (aim 1 million a second).
#include "quote/quotemanager.h"
#include "testsupport/scratchfolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string Field(int id, std::uint32_t value)
{
    std::string f(1, static_cast<char>((id << 2) | 3));
    for (int i = 3; i >= 0; --i)
        f += static_cast<char>((value >> (8 * i)) & 0xFF);
    return f;
}

void BookFrames(benchmark::State& state)
{
    const TScratchFolder root("quote-transfer-bench-");
    TQuoteManager store(0, root.Path());
    // Level 1 to 5 bid, size, ask and size as the server sends a busy book.
    std::string body = "\x05\x02";
    for (int wire = 1; wire <= 20; ++wire)
        body += Field(wire, 1000 + static_cast<std::uint32_t>(wire));
    const auto* b = reinterpret_cast<const std::uint8_t*>(body.data());
    const auto n = static_cast<std::uint32_t>(body.size() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.BookFormat(1, "2330", b, n));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BookFrames);

void TickAppends(benchmark::State& state)
{
    const TScratchFolder root("quote-transfer-bench-");
    TQuoteManager store(0, root.Path());
    const std::string start =
        std::string("\x07\xFF\0\0", 4) + Field(37, 20240115) + std::string(1, 10) + std::string(1, 1);
    store.HistoryControl(1, "2330", reinterpret_cast<const std::uint8_t*>(start.data()),
                         static_cast<std::uint32_t>(start.size() - 1));
    std::uint32_t seconds = 0;
    auto tick = [&] {
        ++seconds;
        const std::uint32_t time = 90000 + seconds / 3600 * 10000 + seconds % 3600 / 60 * 100 + seconds % 60;
        const std::string body = std::string("\x08\x02") + Field(15, time) + Field(4, 1000 + seconds % 50) +
            Field(8, seconds) + Field(10, 1);
        store.HistoryData(1, "2330", reinterpret_cast<const std::uint8_t*>(body.data()),
                          static_cast<std::uint32_t>(body.size() - 1));
    };
    for (int i = 0; i < 100000; ++i)
        tick();
    for (auto _ : state)
        tick();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TickAppends);

} // namespace

BENCHMARK_MAIN();
