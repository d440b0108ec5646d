// Prices and Greeks for a full option chain, as a quote board recomputes them on every tick of
// the underlying: 5 months x 100 strikes x call and put = 1000 options.

#include "common/options/option.h"
#include "common/options/optionchain.h"
#include "common/options/optionpricing.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "testsupport/numpyreference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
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
// optionchain_reference.py (numpy/scipy, the same rows) by BM_ChainBesideNumpy.
struct KernelPass {
    static constexpr double S = 17000, r = 0.015, q = 0, sigma = 0.3;
    const std::vector<ChainOption> chain = MakeChain(S);

    std::size_t Options() const { return chain.size(); }
    void operator()() const
    {
        double sum = 0;
        for (std::size_t i = 0; i + 1 < chain.size(); i += 2) { // call, then the put of the same row
            const ChainOption& o = chain[i];
            const TBlackScholesCallPut row = BlackScholesCallPut(S, o.K, o.T, r, q, sigma);
            for (const TBlackScholesFigures& f : {row.call, row.put})
                sum += f.price + f.delta + f.gamma + f.theta + f.vega + f.rho;
        }
        benchmark::DoNotOptimize(sum);
    }
};

void BM_ChainPricesAndGreeks(benchmark::State& state)
{
    const KernelPass pass;
    for (auto _ : state)
        pass();
    SetChainCounters(state, pass.Options());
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

// The same chain as the quote store holds it: a record per option, its strike and side as
// texts, its expiry as dates, the underlying named by the product's relation record.
struct RecordChain {
    records::TTickBeatEntry tick{};
    records::TRelInfoRecord relation{};
    std::deque<records::TSymbolRelation> blocks;
    std::deque<records::TQuoteSymbolRecord> quotes;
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
                }
    }
};

// What the board calls when it refreshes its option boards, over the whole chain: each month's
// T board (its calls, then its puts, priced as one chain; then the six model cells of each
// option, one option after the other), then each strike's strike board (the months' calls and
// puts priced together; then each column's six cells). The underlying ticks before every pass,
// as the board's chain moves with it: figures kept from the pass before may not stand in for
// the work. Every option is refreshed twice a pass, once on each kind of board. texts: the cells
// ask for their texts (as the board's cells do), else for the figures (what numpy gives).
struct BoardRefreshes {
    RecordChain chain;
    TOptionChain options;
    std::vector<std::vector<records::TQuoteSymbolRecord*>> boards;
    std::size_t refreshed = 0;
    bool texts = false;
    bool up = false;

    explicit BoardRefreshes(bool withTexts) : texts(withTexts)
    {
        // The chain's options are month by month, strike by strike, the call before the put.
        constexpr std::size_t kMonths = 5, kStrikes = 100;
        auto at = [&](std::size_t month, std::size_t strike, int side) {
            return &chain.quotes[1 + (month * kStrikes + strike) * 2 + std::size_t(side)];
        };
        for (std::size_t m = 0; m < kMonths; ++m) {
            std::vector<records::TQuoteSymbolRecord*> board;
            for (int side : {0, 1})
                for (std::size_t k = 0; k < kStrikes; ++k)
                    board.push_back(at(m, k, side));
            boards.push_back(board);
        }
        for (std::size_t k = 0; k < kStrikes; ++k) {
            std::vector<records::TQuoteSymbolRecord*> board;
            for (int side : {0, 1})
                for (std::size_t m = 0; m < kMonths; ++m)
                    board.push_back(at(m, k, side));
            boards.push_back(board);
        }
        for (const auto& board : boards)
            refreshed += board.size();
    }
    std::size_t Options() const { return refreshed; }
    void operator()()
    {
        up = !up;
        chain.underlying->LAST = up ? 17001 : 17000;
        for (const auto& board : boards) {
            const TOptionChain::Refresh refresh(options, board.data(), board.size());
            for (records::TQuoteSymbolRecord* option : board)
                for (int id = kFieldBlackScholes; id <= kFieldRho; ++id) {
                    // Each figure kept apart, as the cells take each: no chain of additions to wait on.
                    if (texts)
                        benchmark::DoNotOptimize(options.GetText(option, id));
                    else
                        benchmark::DoNotOptimize(options.GetValue(option, id));
                }
        }
    }
};

void BM_ChainAsTheBoardRefreshes(benchmark::State& state)
{
    BoardRefreshes pass(state.range(0) != 0);
    for (auto _ : state)
        pass();
    state.counters["options/s"] =
        benchmark::Counter(static_cast<double>(pass.Options()) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["resolved"] = static_cast<double>(pass.options.Resolved());
}
BENCHMARK(BM_ChainAsTheBoardRefreshes)->ArgName("texts")->Arg(0)->Arg(1);

// Options/s of passes made for at least the given time.
template <class Pass>
double OptionsPerSecond(Pass& pass, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::size_t passes = 0;
    double spent = 0;
    do {
        for (int i = 0; i < 10; ++i)
            pass();
        passes += 10;
        spent = std::chrono::duration<double>(Clock::now() - start).count();
    } while (spent < seconds);
    return static_cast<double>(pass.Options() * passes) / spent;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Ours against numpy/scipy on the same chain, in short turns one after the other (the kernel,
// the board's pass, numpy; the next turn the other way round), each ratio taken between turns
// a few tens of milliseconds apart: the core this runs on is twice as fast one second as the
// next, and turns seconds apart (a process each) compared its moments as much as the code.
// The ratios are the medians of the turns' ratios; the rates, the medians of the turns' rates.
void BM_ChainBesideNumpy(benchmark::State& state, const std::string& python, const std::string& script)
{
    constexpr int kTurns = 25;
    constexpr double kTurnSeconds = 0.04;
    optionbench::NumpyReference numpy(python, script);
    KernelPass kernel;
    BoardRefreshes board(false);
    OptionsPerSecond(kernel, kTurnSeconds);
    OptionsPerSecond(board, kTurnSeconds);
    if (numpy.Turn(kTurnSeconds) <= 0) {
        state.SkipWithError("optionchain_reference.py --serve did not answer (numpy/scipy missing?)");
        return;
    }
    std::vector<double> ours, boards, numpys, ratios, boardRatios;
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            double k, b, n;
            if (turn % 2 == 0) {
                k = OptionsPerSecond(kernel, kTurnSeconds);
                b = OptionsPerSecond(board, kTurnSeconds);
                n = numpy.Turn(kTurnSeconds);
            } else {
                n = numpy.Turn(kTurnSeconds);
                b = OptionsPerSecond(board, kTurnSeconds);
                k = OptionsPerSecond(kernel, kTurnSeconds);
            }
            if (n <= 0) {
                state.SkipWithError("optionchain_reference.py stopped answering");
                return;
            }
            ours.push_back(k);
            boards.push_back(b);
            numpys.push_back(n);
            ratios.push_back(k / n);
            boardRatios.push_back(b / n);
        }
    }
    state.counters["options/s"] = Median(ours);
    state.counters["board_options/s"] = Median(boards);
    state.counters["numpy_options/s"] = Median(numpys);
    state.counters["ratio"] = Median(ratios);
    state.counters["board_ratio"] = Median(boardRatios);
    state.counters["turns"] = kTurns;
}

} // namespace

// --beside-numpy PYTHON SCRIPT adds BM_ChainBesideNumpy, which runs SCRIPT (optionchain_reference.py)
// with PYTHON beside our own passes.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--beside-numpy") == 0 && i + 2 < argc) {
            const std::string python = argv[i + 1], script = argv[i + 2];
            std::signal(SIGPIPE, SIG_IGN); // a reference that has ended is an answer missing, not our end
            benchmark::RegisterBenchmark("BM_ChainBesideNumpy", [python, script](benchmark::State& state) {
                BM_ChainBesideNumpy(state, python, script);
            })->Iterations(1);
            i += 2;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
