// The tick chart's hot paths: building the minute lists from a day of 100,000 trades, and one
// incremental pass (a new trade, then Redraw) on a 1000 x 600 paint box with two instruments.
// Run: build/bench/bench_components_tickchart (offscreen; figures are medians of repetitions).
#include "components/paintboxex.h"
#include "components/plottick.h"
#include "components/tickminutes.h"
#include "platform/ui/form.h"
#include "platform/ui/qtapplication.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// One instrument's record together with the ticks it points to. rec.ticks holds the address of the
// member beside it, so a Day has to stay where it was built: a copy would still point at the first
// one's list.
struct Day {
    rec_symbol0 rec;
    TTickList ticks;
    int total = 0;
    int index = 0;

    Day(DEXCH exchange, const char* code, float refPrice, int market)
    {
        rec.exchange = exchange;
        rec.market = market;
        rec.decimals = 2;
        rec.refPrice = refPrice;
        SetFieldText(rec.code, code);
        SetFieldText(rec.name, code);
        rec.ticks = &ticks;
    }
    // Trades spread over 09:00-13:30, a few hundred a minute.
    void Add(int count)
    {
        for (int i = 0; i < count; ++i, ++index) {
            // Maps 100,000 trades onto the 16,200 seconds of the session: index 50000 gives second
            // 8100, which is minute 135. Trades past the 100,000th all stay on the last second,
            // 13:29:59.
            const int second = std::min(index * 270 * 60 / 100000, 270 * 60 - 1);
            const int minute = second / 60;
            rec_tick t;
            // Packs the clock as HHMMSS digits: minute 135, second 0 gives (9 + 2) * 100 + 15 =
            // 1115, then 111500.
            t.time = ((9 + minute / 60) * 100 + minute % 60) * 100 + second % 60;
            t.price = rec.refPrice + static_cast<float>(std::sin(index / 3000.0) * 40 + (index % 7));
            t.volume = 1 + index % 9;
            t.totalVolume = total += t.volume;
            ticks.Add(t);
            rec.high = std::max(rec.high, t.price);
            // A low of 0 means no trade has been added yet, so the first price replaces it; a
            // plain minimum would stay at 0.
            rec.low = rec.low == 0 ? t.price : std::min(rec.low, t.price);
            rec.quoteTime = t.time;
        }
    }
};

void MinuteListsFrom100kTicks(benchmark::State& state)
{
    Day day(dexTX, "0000", 17000, 1);
    day.Add(100000);
    TMinuteList minutes;
    TMinuteList average;
    for (auto _ : state) {
        BuildMinuteVolumes(&day.rec, &minutes);
        BuildAverageMinutes(&day.rec, &average);
        benchmark::DoNotOptimize(minutes.data());
        benchmark::DoNotOptimize(average.data());
    }
    state.counters["minutes"] = static_cast<double>(minutes.size());
}
BENCHMARK(MinuteListsFrom100kTicks)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void IncrementalPass1000x600(benchmark::State& state)
{
    const int ticks = static_cast<int>(state.range(0));
    Day master(dexTX, "0000", 17000, 1);
    Day slave(dexTX, "TXF", 17010, 2);
    // The day so far, leaving room for the trades the passes add.
    master.Add(ticks * 9 / 10);
    slave.Add(ticks * 9 / 10);
    TForm form;
    form.resize(1000, 600);
    auto* box = new TPaintBoxEx(&form, &form);
    box->setGeometry(0, 0, 1000, 600);
    form.Show();
    Tplot_tick chart;
    chart.SetPaintBox(box);
    chart.SetAgvPrice(true);
    chart.Draw(&master.rec, &slave.rec);
    // The first drawing happens before the timed loop, so its cost stays out of the figures.
    chart.Redraw();
    for (auto _ : state) {
        master.Add(1);
        slave.Add(1);
        chart.Redraw();
    }
    // Shows next to the time how many full passes the chart made, as those would hide the cost of
    // an incremental one.
    state.counters["full_passes"] = chart.FullPassCount();
}
BENCHMARK(IncrementalPass1000x600)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which reads the variable when it is constructed.
    // A platform already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
