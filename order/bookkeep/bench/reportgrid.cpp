// Cell texts of a report grid: a repaint of 50 orders by 25 columns asks vGetColumnValueA's cell
// mode once per cell. Prints the cells per second; the aim is a whole 50 x 25 grid in under 3 ms
// on one core. Run with --benchmark_repetitions=9 for the median.
#include "order/bookkeep/gridconfig.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/bookkeeptext.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/records/orderrecords.h"
#include "testsupport/testkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The order list's default columns and ten more of the commonly shown ones.
constexpr int Columns[] = {0,  1,  2,  8,  4,  9,  10, 11, 12, 13, 17, 15, 21,
                           29, 28, 14, 16, 19, 22, 26, 30, 33, 43, 44, 47};
constexpr int Rows = 50;

struct TOrders {
    std::vector<records::EntrustRecord> mains, requests;
    std::vector<records::ReportEntry> entries;
    std::vector<records::TRecordList*> lists;

    TOrders()
    {
        mains.resize(Rows);
        requests.resize(Rows);
        entries.resize(Rows);
        for (int i = 0; i < Rows; ++i) {
            records::EntrustRecord& m = mains[static_cast<std::size_t>(i)];
            std::strcpy(m.BranchCode, "9A95");
            std::strcpy(m.AccountNo, "1111111");
            std::snprintf(m.OrderNo, sizeof m.OrderNo, "A%04d", i);
            std::strcpy(m.SheetNo, "S1");
            std::strcpy(m.Symbol, "TXFA4");
            std::strcpy(m.Price, "17500");
            std::strcpy(m.PriceType, "LMT");
            std::strcpy(m.TimeInForce, "ROD");
            m.ProductClass = 'F';
            m.TradeType = '0';
            m.Side = i % 2 ? 'S' : 'B';
            m.FunctionCode = 'I';
            m.Status = "YIEM"[i % 4];
            m.OrderQty = 5 + i;
            m.MatchedQty = i % 5;
            m.OrderDate = 20240102;
            m.TradeDate = 20240102;
            m.OrderTime = 90000123;
            m.ExchangeTime = 90001500;
            m.Amount1 = 12.5 * i;
            records::EntrustRecord& r = requests[static_cast<std::size_t>(i)];
            r = m;
            r.FunctionCode = 'C';
            r.Status = 'Y';
            r.CancelQty = 2;
            records::ReportEntry& e = entries[static_cast<std::size_t>(i)];
            e.Main = &m;
            e.Requests = records::NewRecordList();
            e.Fills = records::NewRecordList();
            e.Errors = records::NewRecordList();
            records::RecordListInsert(e.Requests, -1, &r);
            m.Owner = &e;
            r.Owner = &e;
            lists.insert(lists.end(), {e.Requests, e.Fills, e.Errors});
        }
    }
    ~TOrders()
    {
        for (records::TRecordList* list : lists)
            records::FreeRecordList(list);
    }
};

void BM_ReportGridCells(benchmark::State& state)
{
    plat::test::TempAppRoot root;
    // Every language text is there, as with the language library loaded.
    tonguebox::GetString = [](std::int32_t, std::int32_t) -> const char* { return "委託%s成功"; };
    TOrderMsgReceiver receiver(nullptr);
    TOrders orders;
    char out[BookKeepTextCapacity];
    std::int64_t cells = 0;
    for (auto _ : state) {
        for (records::ReportEntry& entry : orders.entries)
            for (const int id : Columns) {
                receiver.vGetColumnValueA(static_cast<BYTE>(id), 3, &entry, out);
                benchmark::DoNotOptimize(out[0]);
                ++cells;
            }
    }
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportGridCells)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
