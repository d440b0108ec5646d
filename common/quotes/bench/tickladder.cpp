// One refresh of a 41-row price ladder: from the centre price, twenty rows up and twenty down,
// each row one tick across the stock bands, and each row's price text with its tick's decimals.
// Centred on 49.90, so the rows cross the 50 boundary.
#include "common/quotes/tickbeat.h"

#include "testsupport/ticktable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void LadderRows(benchmark::State& state)
{
    ticktest::TickTable table(2);
    const TTickBeat tick(&table.entry);
    std::string texts[41];
    for (auto _ : state) {
        const double centre = tick.OffsetTicks(49.9, TTickBeat::AlignNearest, 0);
        for (int row = -20; row <= 20; ++row) {
            const double price = tick.OffsetTicksAcrossBands(centre, row);
            texts[row + 20] = tick.FormatPrice(price, nullptr, true);
        }
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(LadderRows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
