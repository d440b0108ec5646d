// The quote store's load and save sequences over 30,000 symbols in three exchanges with their
// relation files (3,000 relations of four members, 3,000 dividend records, 300 categories and
// 300 properties). Aim: LoadStore under 300 ms.
#include "quote/quotemanager.h"
#include "testsupport/scratchfolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kExchanges = 3;
constexpr int kSymbolsPerExchange = 10000;
constexpr int kRelations = 3000;
// Dividend record i is fed under code 100000 + i, so this must not exceed kSymbolsPerExchange if
// each record is to name a code that Root has created.
constexpr int kDividends = 3000;
constexpr int kCategories = 300;
constexpr int kProperties = 300;

// Builds the body as one byte of value 9, one byte of subtype, then the text. The last argument is
// the index of the last byte, not the byte count: with empty text the body has 2 bytes and 1 is
// passed. The two leading bytes keep the subtraction from wrapping.
int Feed(TQuoteManager& store, int subtype, std::uint16_t exchange, const std::string& code, const std::string& text)
{
    const std::string body = std::string(1, 9) + static_cast<char>(subtype) + text;
    return store.ReferenceFormat(exchange, code.c_str(), reinterpret_cast<const std::uint8_t*>(body.data()),
                                 static_cast<std::uint32_t>(body.size() - 1));
}

// The last frame of each relation transfer again: every relation file counts as changed.
void MarkEverythingChanged(TQuoteManager& store)
{
    store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "ZZZZ");
    Feed(store, 2, 1, "1000", "x,1,1,1,1,1,1,20240301");
    Feed(store, 6, 1, "C0", "x,1,20240301,Name,1");
    Feed(store, 7, 1, "P0", "1,1,20240301,Name,1000,1001");
    Feed(store, 8, 2, "", "2,-1,R0,Name,0,3,1,20240301,2:65535:1000:1,3,0");
}

const std::string& Root()
{
    // Removed when the program ends.
    static const TScratchFolder folder("quote-store-bench-");
    // The lambda runs once, on the first call, and both benchmarks then share its result. The
    // folder is declared first because the lambda needs its path.
    static const std::string root = [] {
        const std::string path = folder.Path();
        TQuoteManager store(0, path);
        store.LoadStore();
        for (int e = 1; e <= kExchanges; ++e) {
            for (int i = 0; i < kSymbolsPerExchange; ++i)
                store.CreateSymbol(TQuoteManager::MakeKey(static_cast<std::uint16_t>(e), 0xFFFF),
                                   std::to_string(100000 + i).c_str());
            store.SetSymbolInfoVersion(e, -1, true, "20240115083000");
        }
        // Only the last record, i = 2999, ends in ",1". The category and property loops also set
        // their flag to 1 on the last item alone, while the relations count the other way: 999 on
        // the earlier ones and 0 on the last.
        for (int i = 0; i < kDividends; ++i)
            Feed(store, 2, 1, std::to_string(100000 + i),
                 "x,1,2,3,4,5,6" + std::string(i + 1 == kDividends ? ",1" : ""));
        for (int i = 0; i < kCategories; ++i)
            Feed(store, 6, 1, "C" + std::to_string(i),
                 "x," + std::to_string(i) + (i + 1 == kCategories ? ",1" : ",0") + ",Name,1");
        for (int i = 0; i < kProperties; ++i)
            Feed(store, 7, 1, "P" + std::to_string(i),
                 std::to_string(i) + ",1," + (i + 1 == kProperties ? "1" : "0") + ",Name,100001,100002,100003");
        for (int i = 0; i < kRelations; ++i) {
            std::string members;
            // Takes four consecutive codes and wraps at kSymbolsPerExchange: relation 2499 ends at
            // 109999, 2500 starts again at 100000 and 2999 takes 101996 to 101999.
            for (int m = 0; m < 4; ++m)
                members += "1:65535:" + std::to_string(100000 + (i * 4 + m) % kSymbolsPerExchange) + ":10;";
            Feed(store, 8, 1, "",
                 "1,-1,R" + std::to_string(i) + ",Name,0,3,1,20240301," + members + ",3," +
                     (i + 1 == kRelations ? "0" : "999") + ",seq=" + std::to_string(i));
        }
        store.SaveStore();
        return path;
    }();
    return root;
}

void BM_LoadStore(benchmark::State& state)
{
    // Fetched before the loop, so building the data on first use stays out of the timing.
    const std::string& root = Root();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TQuoteManager>(0, root);
        state.ResumeTiming();
        store->LoadStore();
        state.PauseTiming();
        // A load that comes up short would look fast, so it is reported as an error instead of a
        // time.
        if (store->CollectSymbols(1).size() < kSymbolsPerExchange || store->Relations().size() < kRelations)
            state.SkipWithError("the store did not load everything");
        store.reset();
        state.ResumeTiming();
    }
}
// Wall-clock time, because CPU time would leave out waits for the disk.
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveStore(benchmark::State& state)
{
    const std::string& root = Root();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TQuoteManager>(0, root);
        store->LoadStore();
        // Repeated on each fresh store while the clock is stopped, so that every timed save has
        // changes to write.
        MarkEverythingChanged(*store);
        state.ResumeTiming();
        store->SaveStore();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
