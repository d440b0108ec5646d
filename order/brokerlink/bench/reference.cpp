// Reference data figures: FindOrderSymbol over 60,000 symbols of one exchange (exact keys and
// keys of any sub-exchange), a 60,000-symbol download applied by the kernel's handler (symbols
// arriving in order and shuffled), and the exchange file of 60,000 symbols written and read.
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/referencedata.h"

#include "common/records/orderrecords.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSymbols = 60000;

// Zero padding makes text order equal number order: 42 gives "Q00042", which sorts before
// "Q00100". Five digits are enough for the highest index, 59999.
std::string Code(int i)
{
    char code[16];
    std::snprintf(code, sizeof code, "Q%05d", i);
    return code;
}

// Adds the symbols in ascending code order, spread over sub-exchanges 5 to 8; symbol 6, for
// example, goes to 6 % 4 + 5 = 7.
void Fill(TReferenceData& data)
{
    std::vector<int> order(kSymbols);
    for (int i = 0; i < kSymbols; ++i)
        order[static_cast<std::size_t>(i)] = i;
    for (int i : order)
        data.FindOrCreateSymbol(2, i % 4 + 5, Code(i).c_str(), 20231201);
}

void BM_FindOrderSymbol60k(benchmark::State& state)
{
    plat::test::TempAppRoot root;
    TReferenceData data(root.Path() + "Order/Symbols");
    Fill(data);
    const bool anySub = state.range(0) != 0;
    std::vector<records::TSymbolKey> keys;
    // The fixed seed draws the same keys on every run, so figures can be compared.
    std::mt19937 random(7);
    for (int k = 0; k < 4096; ++k) {
        const int i = static_cast<int>(random() % kSymbols);
        // The exact form must repeat the sub-exchange formula of Fill, or the lookup would ask for
        // a symbol that was not added. 0xFFFF is the key for any sub-exchange.
        records::TSymbolKey key{2, static_cast<std::uint16_t>(anySub ? 0xFFFF : i % 4 + 5), {}};
        // Copies the code without its terminator; the empty braces above have already zeroed the
        // rest of the field.
        std::memcpy(key.sno, Code(i).c_str(), Code(i).size());
        keys.push_back(key);
    }
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        // The mask wraps the counter because 4096 is a power of two: lookup 4096 uses key 0 again.
        records::SymbolRecord* s = data.FindOrderSymbol(keys[next++ & 4095]);
        found += s != nullptr;
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
    // The share of lookups that found a symbol; 1 means that every key hit.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindOrderSymbol60k)->Arg(0)->Arg(1);

// The bodies of a 60,000-symbol download of exchange 2 as the server sends them.
std::vector<std::string> DownloadBodies(bool shuffled)
{
    std::vector<plat::test::OrderServer::Pairs> symbols;
    for (int i = 0; i < kSymbols; ++i)
        symbols.push_back({{13, Code(i)},
                           {53, "name" + std::to_string(i)},
                           {109, "TXF"},
                           {43, "135.75"},
                           {44, "123.45"},
                           {45, "111.15"},
                           {168, "5"},
                           {46, "202312"},
                           {89, "20231220"},
                           {282, "SRV" + Code(i)}});
    // Seeded as well, so the shuffled download has the same order on each run.
    if (shuffled)
        std::shuffle(symbols.begin(), symbols.end(), std::mt19937(11));
    return plat::test::OrderServer::SymbolDownloadBodies(2, 5, 20231201, symbols, 10, "20231201083000");
}

// Each iteration feeds the whole download to a new kernel, so symbols are created rather than
// found from an earlier round. Making the kernel and the message copies is kept out of the time.
void BM_SymbolDownloadApplied60k(benchmark::State& state)
{
    const std::vector<std::string> bodies = DownloadBodies(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        plat::test::TempAppRoot root;
        // Written before the kernel is constructed, so the setting is on disk whenever the kernel
        // reads it.
        root.Write("Order/Config/System.ini", "[Property]\nUseOrderSymbols=1\n");
        auto kernel = std::make_unique<TOrderKernel>();
        std::vector<std::vector<char>> copies;
        // ParseData takes a writable buffer, so every iteration gets fresh copies and the original
        // bodies stay intact for the next.
        for (const std::string& body : bodies) {
            copies.emplace_back(body.begin(), body.end());
            copies.back().push_back('\0');
        }
        state.ResumeTiming();
        // The length leaves out the added terminator: a body of 100 bytes is held in 101 and
        // passed as 100.
        for (std::vector<char>& body : copies)
            kernel->ParseData(body.data(), static_cast<int>(body.size() - 1));
        state.PauseTiming();
        // Guards the figure: a download that lost symbols would look faster than it is.
        if (kernel->Reference().SymbolCount(2) != static_cast<std::size_t>(kSymbols))
            state.SkipWithError("symbols missing");
        kernel.reset();
        state.ResumeTiming();
    }
    state.counters["messages"] = static_cast<double>(bodies.size());
    state.counters["symbols"] = kSymbols;
}
BENCHMARK(BM_SymbolDownloadApplied60k)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Times a save and a load together. The load goes into a new, empty object, so it cannot profit
// from symbols already held.
void BM_SymbolFile60k(benchmark::State& state)
{
    plat::test::TempAppRoot root;
    const std::string folder = root.Path() + "Order/Symbols";
    root.Write("Order/Symbols/.keep", "");
    TReferenceData data(folder);
    Fill(data);
    const std::string file = folder + "/Exchange02.dat";
    for (auto _ : state) {
        data.SaveSymbolFile(2, file);
        TReferenceData again(folder);
        again.LoadSymbolFile(2, file, 0);
        benchmark::DoNotOptimize(again.SymbolCount(2));
    }
    // Computed from the symbol count, 60,000 * 264 = 15,840,000, and not measured from the file
    // written.
    state.counters["bytes"] = static_cast<double>(kSymbols) * 264.0;
}
BENCHMARK(BM_SymbolFile60k)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
