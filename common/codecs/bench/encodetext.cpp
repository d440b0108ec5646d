// The text scrambler on order-body-like text of several lengths, both directions, the
// std::string form on a quote log-in text, and several threads scrambling at once (they share
// the tables in force).
#include "common/codecs/encodetext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// tag=value pairs as an order body carries them: most bytes are in alphabet 0, the separators
// ';' are not, '=' is.
std::string OrderLikeText(std::size_t length)
{
    static const char* const values[] = {"9999",   "0000001", "S",   "2330", "B",
                                         "575.00", "1000",    "ROD", "LMT",  "20231103"};
    std::string s;
    for (int tag = 1; s.size() < length; ++tag)
        s += std::to_string(tag) + "=" + values[tag % 10] + ";";
    s.resize(length);
    return s;
}

void BM_EncodeTextInPlace(benchmark::State& state)
{
    std::string text = OrderLikeText(static_cast<std::size_t>(state.range(0)));
    const int direction = static_cast<int>(state.range(1));
    for (auto _ : state) {
        EncodeText(text.data(), 0, direction, 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncodeTextInPlace)->ArgsProduct({{16, 64, 330, 1024, 4096}, {0, 1}});

void BM_EncodeTextLoginString(benchmark::State& state)
{
    const std::string text = "user01,secret,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=6,rlot=1,";
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeText(text, 1, 0, 1596899));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EncodeTextLoginString);

// An order body scrambled by several threads at once.
void BM_EncodeTextThreads(benchmark::State& state)
{
    std::string text = OrderLikeText(330);
    for (auto _ : state) {
        EncodeText(text.data(), 0, 0, 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeTextThreads)->Threads(1)->Threads(4)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
