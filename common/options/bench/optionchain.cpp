// Prices and Greeks for a full option chain, as a quote board recomputes them on every tick of
// the underlying: 5 months x 100 strikes x call and put = 1000 options.

#include "common/options/option.h"
#include "common/options/optionpricing.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

struct ChainOption {
    unsigned char flag;
    double K;
    double T;
    double market;
};

std::vector<ChainOption> MakeChain(double S)
{
    std::vector<ChainOption> chain;
    const int days[] = {7, 30, 60, 90, 180};
    for (int d : days)
        for (int i = 0; i < 100; ++i) {
            const double K = S - 5000 + 100 * i;
            const double T = d / 365.0;
            for (unsigned char flag : {1, 2})
                chain.push_back({flag, K, T, BlackScholesPrice(flag, S, K, T, 0.015, 0, 0.22)});
        }
    return chain;
}

void SetChainCounters(benchmark::State& state, std::size_t options)
{
    state.counters["options/s"] =
        benchmark::Counter(static_cast<double>(options) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["chains/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A board's chain row: the call and the put of one strike priced in one pass. Measured beside
// optionchain_reference.py (numpy/scipy, the same rows) by scripts/run-benchmarks.sh.
void BM_ChainPricesAndGreeks(benchmark::State& state)
{
    const double S = 17000, r = 0.015, q = 0, sigma = 0.3;
    const std::vector<ChainOption> chain = MakeChain(S);
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i + 1 < chain.size(); i += 2) { // call, then the put of the same row
            const ChainOption& o = chain[i];
            const TBlackScholesCallPut row = BlackScholesCallPut(S, o.K, o.T, r, q, sigma);
            for (const TBlackScholesFigures& f : {row.call, row.put})
                sum += f.price + f.delta + f.gamma + f.theta + f.vega + f.rho;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetChainCounters(state, chain.size());
}
BENCHMARK(BM_ChainPricesAndGreeks);

// One pass per option, call and put apart.
void BM_ChainPricesAndGreeksPerOption(benchmark::State& state)
{
    const double S = 17000, r = 0.015, q = 0, sigma = 0.3;
    const std::vector<ChainOption> chain = MakeChain(S);
    for (auto _ : state) {
        double sum = 0;
        for (const ChainOption& o : chain) {
            const TBlackScholesFigures f = BlackScholesFigures(o.flag, S, o.K, o.T, r, q, sigma);
            sum += f.price + f.delta + f.gamma + f.theta + f.vega + f.rho;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetChainCounters(state, chain.size());
}
BENCHMARK(BM_ChainPricesAndGreeksPerOption);

// Field by field, as a board asks a TOption: each Greek computes its terms again.
void BM_ChainPricesAndGreeksFieldByField(benchmark::State& state)
{
    const double S = 17000, r = 0.015, q = 0, sigma = 0.3;
    const std::vector<ChainOption> chain = MakeChain(S);
    for (auto _ : state) {
        double sum = 0;
        for (const ChainOption& o : chain) {
            sum += BlackScholesPrice(o.flag, S, o.K, o.T, r, q, sigma);
            sum += BlackScholesDelta(o.flag, S, o.K, o.T, r, q, sigma);
            sum += BlackScholesGamma(S, o.K, o.T, r, q, sigma);
            sum += BlackScholesTheta(o.flag, S, o.K, o.T, r, q, sigma);
            sum += BlackScholesVega(S, o.K, o.T, r, q, sigma);
            sum += BlackScholesRho(o.flag, S, o.K, o.T, r, q, sigma);
        }
        benchmark::DoNotOptimize(sum);
    }
    SetChainCounters(state, chain.size());
}
BENCHMARK(BM_ChainPricesAndGreeksFieldByField);

void BM_ChainImpliedVolatility(benchmark::State& state)
{
    const double S = 17000, r = 0.015, q = 0;
    const std::vector<ChainOption> chain = MakeChain(S);
    for (auto _ : state) {
        double sum = 0;
        for (const ChainOption& o : chain)
            sum += ImpliedVolatility(o.flag, S, o.K, o.T, r, q, o.market);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["options/s"] =
        benchmark::Counter(static_cast<double>(chain.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainImpliedVolatility);

// The same chain read the way a quote board reads it: one TOption per row, the premium and
// the five Greeks asked for by field id, the underlying found through the relation record.
// Measured beside optionchain_reference.py as well: this is what a board pays.
struct RecordChain {
    records::TTickBeatEntry tick{};
    records::TRelInfoRecord relation{};
    std::deque<records::TSymbolRelation> blocks;
    std::deque<records::TQuoteSymbolRecord> quotes;
    std::vector<std::unique_ptr<TOption>> options;
    records::TQuoteSymbolRecord* underlying = nullptr;

    records::TQuoteSymbolRecord& NewQuote(const char* code)
    {
        records::TQuoteSymbolRecord& r = quotes.emplace_back();
        std::memset(&r, 0, sizeof r);
        std::memset(reinterpret_cast<char*>(&r) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key.exc = 2;
        r.Key.sexc = 3;
        std::snprintf(r.Key.sno, sizeof r.Key.sno, "%s", code);
        records::TSymbolRelation& block = blocks.emplace_back();
        block = records::TSymbolRelation{};
        block.TickSize = &tick;
        block.RelInfo = &relation;
        r.Relation = &block;
        return r;
    }

    RecordChain()
    {
        tick.DecimalPoint = 1;
        relation.Exchange = 7;
        std::memcpy(relation.Code, "TXO", 3);
        relation.K4 = 1;
        records::TQuoteSymbolRecord& index = NewQuote("TXF");
        index.LAST = 17000;
        underlying = &index;
        relation.UnderlyingKey = 0x00030002u;
        relation.Underlying = &index;
        const std::uint32_t lastDays[] = {20240108, 20240131, 20240301, 20240331, 20240628};
        for (std::uint32_t ldate : lastDays)
            for (int i = 0; i < 100; ++i)
                for (char side : {'C', 'P'}) {
                    records::TQuoteSymbolRecord& r = NewQuote("TXO");
                    std::snprintf(r.eprc, sizeof r.eprc, "%d", 12000 + 100 * i);
                    r.poc[0] = side;
                    r.PDATE = 20240102;
                    r.ldate = ldate;
                    options.push_back(std::make_unique<TOption>(&r));
                }
    }
};

// The board's chain pass: the whole chain priced in one pass from its records (the underlying
// read once, the call and the put of a strike together), the premium and the five Greeks of
// every option handed back.
void BM_ChainThroughOptionRecords(benchmark::State& state)
{
    RecordChain chain;
    std::vector<TOption*> options;
    for (const auto& o : chain.options)
        options.push_back(o.get());
    std::vector<TBlackScholesFigures> figures(options.size());
    bool up = false;
    for (auto _ : state) {
        // A tick of the underlying before every pass, as the board recomputes the chain on each:
        // figures kept from the pass before may not stand in for the work.
        up = !up;
        chain.underlying->LAST = up ? 17001 : 17000;
        PriceOptionChain(options.data(), options.size(), figures.data());
        double sum = 0;
        for (const TBlackScholesFigures& f : figures)
            sum += f.price + f.delta + f.gamma + f.theta + f.vega + f.rho;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["options/s"] =
        benchmark::Counter(static_cast<double>(chain.options.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainThroughOptionRecords);

// The same chain asked field by field after the chain pass, as the board's cells read it: each
// of the six fields finds the figures the pass kept.
void BM_ChainCellsThroughOptionRecords(benchmark::State& state)
{
    RecordChain chain;
    std::vector<TOption*> options;
    for (const auto& o : chain.options)
        options.push_back(o.get());
    bool up = false;
    for (auto _ : state) {
        up = !up;
        chain.underlying->LAST = up ? 17001 : 17000;
        PriceOptionChain(options.data(), options.size());
        double sum = 0;
        for (TOption* o : options)
            for (int id = kFieldBlackScholes; id <= kFieldRho; ++id)
                sum += o->GetValue(id);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["options/s"] =
        benchmark::Counter(static_cast<double>(chain.options.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainCellsThroughOptionRecords);

} // namespace

BENCHMARK_MAIN();
