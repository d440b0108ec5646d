// The issuer search's filters over 20,000 warrant codes and terms: the type rule by code letters,
// the remaining-days and exercise-ratio bands. The quote store's reads of each warrant's terms
// are PriceLink's and are not in this figure. The aim is well under 20 ms a search, so typing
// stays smooth.
#include "modules/derivsheet/derivsheetform.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct TWarrantRow {
    std::string code;
    double days;
    double ratio;
};

const std::vector<TWarrantRow>& Rows()
{
    static const std::vector<TWarrantRow> rows = [] {
        std::vector<TWarrantRow> out;
        const char* tails[] = {"", "P", "C", "B", "X", "Y", "Q"};
        for (int i = 0; i < 20000; ++i)
            out.push_back({std::to_string(30000 + i) + tails[i % 7], static_cast<double>(i % 400), (i % 100) / 50.0});
        return out;
    }();
    return rows;
}

void BM_IssuerFilterOver20000Warrants(benchmark::State& state)
{
    const std::vector<TWarrantRow>& rows = Rows();
    for (auto _ : state) {
        int kept = 0;
        for (const TWarrantRow& row : rows)
            kept += TDerivSheetForm::TypeAccepts(1, row.code) && TDerivSheetForm::DaysAccept(3, row.days, true) &&
                TDerivSheetForm::RatioAccepts(4, row.ratio);
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_IssuerFilterOver20000Warrants)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
