// One evaluation of a compiled formula against a symbol, as the calculator window does at every
// quote update of its symbol (aim: well under a microsecond for "({HIGH}+{LOW}) / 2"), and one
// compilation of the same text, which happens only when the formula changes.
#include "modules/calculator/shared/quotecalculator.h"

#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct FixtureSymbol {
    records::TQuoteSymbolRecord record{};
    FixtureSymbol()
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 1;
        std::strcpy(record.Key.sno, "2330");
        record.HIGH = 612;
        record.LOW = 598;
    }
};

void EvaluateMidpoint(benchmark::State& state)
{
    FixtureSymbol fixture;
    TSymbol symbol(&fixture.record);
    TQuoteCalculator calc("({HIGH}+{LOW}) / 2", &fixture.record);
    std::uint8_t kind = 0;
    for (auto _ : state) {
        fixture.record.HIGH += 1;
        benchmark::DoNotOptimize(calc.Calculate(&symbol, &kind));
    }
}
BENCHMARK(EvaluateMidpoint)->Unit(benchmark::kNanosecond);

void CompileMidpoint(benchmark::State& state)
{
    TQuoteCalculator calc("0", nullptr);
    for (auto _ : state) {
        calc.SetFormula("({HIGH}+{LOW}) / 2");
        benchmark::DoNotOptimize(calc.Program().size());
    }
}
BENCHMARK(CompileMidpoint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
