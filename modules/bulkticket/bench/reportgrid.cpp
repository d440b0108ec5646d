// The report grid engine over 10,000 reports: drawing one page of 30 single-line rows, and one
// sort of every row by a price column. Column texts come from a stand-in store that formats
// them on each call, as the order data store does, so the figures include that work.
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/ui/qtapplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kReports = 10000;
constexpr int kPageRows = 30;
const std::vector<int> kKinds = {45, 8, 10, 4, 12, 16, 9, 32, 20, 21};

// The pointers run inside one element: row is built on entry, and entry.Main points at order. An
// element must therefore stay at its address once linked.
struct TBenchReport {
    records::EntrustRecord order{};
    records::ReportEntry entry{};
    std::unique_ptr<TReportRow> row;
    int number = 0;
};
std::vector<TBenchReport> g_reports;
TReportBoardPool g_pool(31);

// Mode 1 asks for a column's title, any other mode for a cell's text. In the second case data is a
// ReportEntry, and its order quantity doubles as the row number, so each text can be worked out
// from n alone.
void FormatColumn(BYTE kind, BYTE mode, void* data, char* buffer)
{
    if (mode == 1) {
        std::snprintf(buffer, 256, "欄位%d", kind);
        return;
    }
    const auto* entry = static_cast<const records::ReportEntry*>(data);
    const int n = int(entry->Main->OrderQty);
    switch (kind) {
    case 12:
        // Spreads the prices so that the rows do not start out sorted: n = 1 gives 10 + 7919 % 990
        // = 999 and 31, so "999.31", while n = 2 gives "998.62".
        std::snprintf(buffer, 256, "%d.%02d", 10 + (n * 7919) % 990, (n * 31) % 100);
        break;
    case 16:
        // A two-line cell, split at the carriage return: n = 60 gives 11 over 4.
        std::snprintf(buffer, 256, "%d\r%d", n % 50 + 1, n % 7);
        break;
    default:
        std::snprintf(buffer, 256, "%c%06d-%d", 'A' + kind % 26, n, kind);
        break;
    }
}
void* Pool()
{
    return &g_pool;
}

// Opens the engine's sort fields to the benchmark. SortBy just sets them; the work is done by the
// SortRows call that follows.
class TBenchGrid : public CReportGrid {
public:
    using CReportGrid::CReportGrid;
    void SortBy(int kind, int order)
    {
        sortColumn_ = std::int8_t(kind);
        sortOrder_ = std::uint8_t(order);
    }
};

struct TBenchSetup {
    TAdvColumnGrid grid;
    TList columns;
    std::vector<std::uint8_t> kinds{kKinds.begin(), kKinds.end()};
    TList rows;
    std::unique_ptr<TBenchGrid> engine;
    TFont font;

    TBenchSetup()
    {
        bookkeep::vGetColumnValueA = FormatColumn;
        bookkeep::GetReportBoardPoolPtr = Pool;
        // Sized once before the loop takes addresses into the elements; growing the vector later
        // would leave entry, row and the list pointing at freed memory.
        g_reports.resize(kReports);
        for (int i = 0; i < kReports; ++i) {
            TBenchReport& r = g_reports[std::size_t(i)];
            r.order.OrderQty = i;
            r.order.Side = i % 2 ? 'S' : 'B';
            r.entry.Main = &r.order;
            r.row = std::make_unique<TReportRow>(&r.entry);
            rows.Add(r.row.get());
        }
        for (std::uint8_t& k : kinds)
            columns.Add(&k);
        g_pool[3].Columns = &columns;
        font.SetName("Noto Sans CJK TC");
        font.SetSize(10);
        engine = std::make_unique<TBenchGrid>(&grid, nullptr, true);
        engine->HookGridEvents();
        engine->Activate();
        engine->SetGridFont(&font);
        engine->SetColumns(&columns);
        engine->SetBoard(3);
        grid.setFrameShape(QFrame::NoFrame);
        const int height = engine->RowHeightForLines(1);
        // Room for the title row, 30 data rows and half a row to spare: at a row height of 20 that
        // is 31 * 20 + 10 = 630. The frame is off so that it takes none of this.
        grid.resize(1000, (kPageRows + 1) * height + height / 2);
        engine->SetData(&rows, 0, 0, true);
    }
};

TBenchSetup& Setup()
{
    // Built on the first call, which comes from a running benchmark, so the application object in
    // main already exists when the grid widget is made.
    static TBenchSetup setup;
    return setup;
}

void ShowPageOf30Over10000(benchmark::State& state)
{
    TBenchSetup& s = Setup();
    int page = 0;
    for (auto _ : state) {
        s.engine->NextPage(); // a page further on each time, so every draw writes new texts
        // After 300 steps the grid goes back to the first page with the clock stopped, so the jump
        // is not counted as a page draw.
        if (++page == 300) {
            state.PauseTiming();
            s.engine->FirstPage();
            page = 0;
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = s.engine->RowsPerPage();
}
BENCHMARK(ShowPageOf30Over10000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void Sort10000ByPrice(benchmark::State& state)
{
    TBenchSetup& s = Setup();
    std::mt19937 random(7);
    std::vector<void*> items = s.rows.Items();
    s.engine->SortBy(12, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(items.begin(), items.end(), random);
        // The list is refilled in shuffled order before each sort, outside the timing; otherwise
        // later rounds would sort rows already in order.
        s.rows.Clear();
        for (void* item : items)
            s.rows.Add(item);
        state.ResumeTiming();
        s.engine->SortRows(&s.rows);
    }
}
BENCHMARK(Sort10000ByPrice)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
