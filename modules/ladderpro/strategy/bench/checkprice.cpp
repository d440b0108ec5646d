// One quote notice of a busy symbol: 1,000 new ticks compared with 200 waiting settings (touch
// levels, OCO pairs and moving stops that none of the ticks reach), without a log.
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/namedlock.h"
#include "testsupport/ticktable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the benchmark, which fills and empties its Entries, and by OpenHistory, which returns
// it whatever window or request it is given.
records::THistRecord g_history{};

records::THistRecord* OpenHistory(HWND, const records::THistRequest*)
{
    return &g_history;
}

// Google Benchmark runs this body anew for each repetition, so the list, the hook and the settings
// are built and torn down inside it.
void CheckPrice(benchmark::State& state)
{
    ticktest::TickTable tick(1, {{0, 100, 0.1}, {100, 100000, 0.5}});
    records::TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    // All bytes 0xFF make a double NaN and a signed 32-bit integer -1, the marks that IsNoPrice
    // and IsNoValue test for. The fill comes before the assignments below so that it cannot
    // overwrite them.
    std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    record.Key.exc = 2;
    std::strcpy(record.Key.sno, "TXFA7");
    record.Relation = &relation;
    relation.TickSize = &tick.entry;
    record.VOLUME = 1;
    record.LAST = 500;
    g_history.Entries = records::NewRecordList();
    pricelink::OpenHistData = OpenHistory;

    TQuoteFlusher flusher(0, nullptr);
    flusher.SetSymbol(&record);
    flusher.OnTrigger = [](TFlushSetting&) { return true; };
    for (int i = 0; i < 200; ++i) {
        TFlushSetting s;
        // Runs 1, 2, 3 and round again: skTouch, skOco and skStopLimit.
        s.Kind = static_cast<std::int8_t>(1 + i % 3);
        s.Quantity = 1;
        s.ProductClass = 'T';
        s.Cond1.Operator = opGreaterEqual;
        // Upper triggers span 1000 to 1199 and the lower ones below fall from 100 to 80.1. The
        // ticks stay between 500 and 519.5, so the settings are still waiting in the next round.
        s.Cond1.TriggerPrice = 1000 + i;
        s.Cond1.TriggerPriceText = std::to_string(1000 + i) + ".0";
        s.Cond1.Side = 'S';
        if (s.Kind != skTouch) {
            s.Cond2.Operator = opLessEqual;
            s.Cond2.TriggerPrice = 100 - i * 0.1;
            s.Cond2.TriggerPriceText = std::to_string(100 - i * 0.1);
            s.Cond2.Side = 'S';
        }
        flusher.AddSetting(s);
    }
    std::vector<records::TTickEntry> ticks(1000);
    TNamedLock lock("KVRTQ_HistoryDataSyncObject");
    std::uint32_t volume = 10;
    for (auto _ : state) {
        // Filling and emptying the list happen with the clock stopped, which leaves CheckPrice as
        // the measured work.
        state.PauseTiming();
        {
            // The guard's block ends before the clock resumes, so this lock is not held here while
            // CheckPrice runs.
            TLockGuard guard(lock);
            for (records::TTickEntry& t : ticks) {
                std::memset(&t, 0, sizeof t);
                t.dtTime = 90000;
                t.Last = 500 + (volume % 40) * 0.5;
                // The counter is not reset between rounds, so ticks keep rising in volume. The
                // first tick has Last 505 (10 % 40 * 0.5 above 500) and Volume 11.
                t.Volume = ++volume;
                records::RecordListAppend(g_history.Entries, &t);
            }
        }
        state.ResumeTiming();
        flusher.CheckPrice(&record);
        state.PauseTiming();
        {
            TLockGuard guard(lock);
            while (records::RecordListCount(g_history.Entries) > 0)
                records::RecordListDelete(g_history.Entries, records::RecordListCount(g_history.Entries) - 1);
        }
        flusher.ResetSession(2); // the cursor back to the emptied list's end
        state.ResumeTiming();
    }
    flusher.ClearSettings();
    // Unhooked before the list is freed, so that the hook no longer leads to it.
    pricelink::OpenHistData = nullptr;
    records::FreeRecordList(g_history.Entries);
}
BENCHMARK(CheckPrice)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
