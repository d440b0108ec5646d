// Prices and Greeks for a full option chain, as a quote board recomputes them on every tick of
// the underlying: 5 months x 100 strikes x call and put = 1000 options.

#include "common/optionpricing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// T is in years, and market is the price the implied volatility run has to work back from.
struct ChainOption {
  unsigned char flag;
  double K;
  double T;
  double market;
};

std::vector<ChainOption> MakeChain(double S) {
  std::vector<ChainOption> chain;
  const int days[] = {7, 30, 60, 90, 180};
  for (int d : days)
    for (int i = 0; i < 100; ++i) {
      // With S at 17000 the strikes run from 12000 to 21900 in steps of 100.
      const double K = S - 5000 + 100 * i;
      const double T = d / 365.0;
      for (unsigned char flag : {1, 2})
        chain.push_back({flag, K, T, BlackScholesPrice(flag, S, K, T, 0.015, 0, 0.22)});
    }
  return chain;
}

void BM_ChainPricesAndGreeks(benchmark::State& state) {
  const double S = 17000, r = 0.015, q = 0, sigma = 0.3;
  // The chain is built before the timed loop, so its own pricing is not measured.
  const std::vector<ChainOption> chain = MakeChain(S);
  for (auto _ : state) {
    double sum = 0;
    for (const ChainOption& o : chain) {
      sum += BlackScholesPrice(o.flag, S, o.K, o.T, r, q, sigma);
      sum += BlackScholesDelta(o.flag, S, o.K, o.T, r, q, sigma);
      // Gamma and vega take no flag, as they are equal for a call and a put.
      sum += BlackScholesGamma(S, o.K, o.T, r, q, sigma);
      sum += BlackScholesTheta(o.flag, S, o.K, o.T, r, q, sigma);
      sum += BlackScholesVega(S, o.K, o.T, r, q, sigma);
      sum += BlackScholesRho(o.flag, S, o.K, o.T, r, q, sigma);
    }
    // Keeps the compiler from dropping the calculations as unused.
    benchmark::DoNotOptimize(sum);
  }
  // Options priced over all iterations, which kIsRate divides by the elapsed time.
  state.counters["options/s"] =
      benchmark::Counter(static_cast<double>(chain.size()) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["chains/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainPricesAndGreeks);

void BM_ChainImpliedVolatility(benchmark::State& state) {
  const double S = 17000, r = 0.015, q = 0;
  const std::vector<ChainOption> chain = MakeChain(S);
  for (auto _ : state) {
    double sum = 0;
    for (const ChainOption& o : chain) sum += ImpliedVolatility(o.flag, S, o.K, o.T, r, q, o.market);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["options/s"] =
      benchmark::Counter(static_cast<double>(chain.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChainImpliedVolatility);

}  // namespace

// This defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
