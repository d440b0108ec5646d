// The quote board's load on the GUI thread, and the ticker's tick folding.
//
// Board: 2,000 symbols x 8 columns as 50 grids of 40 rows, one shown (1,200 x 800 offscreen).
// A worker posts 20,000 quote updates a second for the run (10 s; STOCKGRID_BENCH_SECONDS
// changes it) as window messages, every one landing on the shown grid (the worst case). The
// GUI thread draws them either with CellRefresh per update (which draws the refreshed cells on
// the grid's own refresh tick), or with SetString per update and one EndUpdate/BeginUpdate per
// 50-ms frame. The figure is the GUI thread's busy share: its
// thread CPU time over the wall time of the run, median of 5 runs. Updates a path could not
// keep up with stay queued; their count is printed as the backlog.
//
// Folding: ticks folded per second by AssignTick, a day of 1,000,000 trades over 270 minutes.
//
// Run: build/bench/bench_components_stockgrid (offscreen; it takes about two minutes).
#include "components/controls/stockgrid.h"
#include "components/controls/symbolitem.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/form.h"
#include "platform/ui/qtapplication.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kGrids = 50;
constexpr int kRows = 40;
constexpr int kCols = 8;
constexpr int kUpdatesPerSecond = 20000;
constexpr UINT kQuoteMessage = WM_USER + 1;

// Unset, non-numeric, zero and negative settings all give 10, because atoi returns 0 for text it
// cannot read and only values above 0 are taken.
int RunSeconds()
{
    const char* s = std::getenv("STOCKGRID_BENCH_SECONDS");
    const int n = s ? std::atoi(s) : 0;
    return n > 0 ? n : 10;
}

// Reads the calling thread's own CPU clock, so both readings of a run must be taken on the GUI
// thread. The worker's posting cost then stays out of the busy share.
double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Splits an integer so no floating-point rounding enters: 10005 gives "100.05", the %02d keeping
// the zero. Expects a value of 0 or more, as the remainder of a negative one would carry its own
// sign.
void Format(char* out, std::size_t size, int hundredths)
{
    std::snprintf(out, size, "%d.%02d", hundredths / 100, hundredths % 100);
}

// Colours and stock format as a board would ask for them.
void Dress(TStockGrid* grid)
{
    TFont font;
    font.SetName("細明體");
    font.SetCharset(CHINESEBIG5_CHARSET);
    font.SetColor(clSilver);
    grid->SetFont(font);
    grid->SetCol(kCols);
    grid->SetRow(kRows);
    grid->RefreshCell()->SetStyle(fsCell);
    grid->RefreshCell()->SetColor(0x7A4A10);
    grid->RefreshCell()->SetInterval(1000);
    grid->SetDrawVerticalLine(true);
    grid->SetVerticalLineColor(0x404040);
    grid->OnGetStockFormat = [](TStockGrid*, int col, int, bool& stock, TTrendSymbol& trend) {
        // The first and last columns leave both outputs as the grid passed them in.
        if (col == 0 || col == kCols - 1)
            return;
        stock = true;
        trend = col == 1 ? 3 : 0;
    };
    grid->OnGetCellColor = [](TStockGrid*, int col, int row, TBrush&, TFont& f) {
        // The row takes part in the choice, so colours alternate down a column as well as across:
        // in row 0, column 3 is lime and column 1 red, while in row 2 column 1 is lime.
        f.SetColor(col == 0 ? clYellow : ((row + col) % 3 == 0 ? clLime : clRed));
    };
    grid->OnGetCellAlign = [](TStockGrid*, int col, int, TAlignment& a, TTextLayout&) {
        if (col == 0)
            a = taLeftJustify;
    };
    char text[32];
    for (int r = 0; r < kRows; ++r) {
        grid->SetString(0, r, std::to_string(1101 + r));
        for (int c = 1; c < kCols; ++c) {
            // Gives neighbouring cells different texts: row 2, column 3 is 10000 + 74 + 3 = 10077,
            // shown as "100.77".
            Format(text, sizeof text, 10000 + r * 37 + c);
            grid->SetString(c, r, text);
        }
    }
}

struct Board {
    TForm form;
    TStockGrid* shown = nullptr;
    std::vector<TStockGrid*> hidden;

    Board()
    {
        form.resize(1200, 800);
        // All grids fill the same rectangle, and only the first stays visible. The others are
        // dressed in full before they are hidden, so they carry the same contents.
        for (int g = 0; g < kGrids; ++g) {
            auto* grid = new TStockGrid(&form, &form);
            grid->setGeometry(0, 0, 1200, 800);
            Dress(grid);
            if (g == 0)
                shown = grid;
            else {
                grid->hide();
                hidden.push_back(grid);
            }
        }
        form.Show();
        // Runs the event loop for 200 ms so that events raised by showing the form are handled
        // here and not charged to the first measured run.
        QEventLoop loop;
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// Built on first use, so the first call must come after the application object exists. Every run
// of both paths shares this one board.
Board& TheBoard()
{
    static Board* board = new Board; // kept to the end of the program, with Qt
    return *board;
}

enum class Path { CellRefreshPerUpdate, BatchPerFrame };

struct RunFigures {
    double busy = 0; // share of one core
    double wall = 0; // seconds the run took
    // Both counts are read when the timed loop ends, so posted minus drawn is what was still
    // queued. An update counts as drawn once it has been handed to the grid, not when it is
    // painted.
    long long posted = 0;
    long long drawn = 0;
};

// Report adds one busy share per run, and main takes the medians after the benchmarks have
// finished.
std::vector<double> g_refreshBusy;
std::vector<double> g_batchBusy;

// Runs one path for the set time on the GUI thread: the message handler feeds the grid while a
// worker posts quotes and a local event loop dispatches them. The handler and the worker capture
// locals by reference, so both must be finished before this returns.
RunFigures RunBoard(Path path)
{
    Board& board = TheBoard();
    TStockGrid* grid = board.shown;
    // Atomic because the worker adds to it while the GUI thread reads it. The drawn count and the
    // discard flag are plain, being touched only on the GUI thread.
    std::atomic<long long> posted{0};
    long long drawn = 0;
    bool discard = false;
    char text[32];
    HWND target = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == kQuoteMessage) {
            if (discard)
                return 0;
            // Undoes the worker's packing, column in the low byte and row above it: column 3, row
            // 5 travels as 3 + 5 * 256 = 1283. A column above 255 would spill into the row.
            const int col = static_cast<int>(wParam & 0xFF);
            const int row = static_cast<int>(wParam >> 8);
            Format(text, sizeof text, static_cast<int>(lParam));
            if (path == Path::CellRefreshPerUpdate)
                grid->CellRefresh(col, row, text);
            else
                grid->SetString(col, row, text);
            ++drawn;
        } else if (msg == WM_TIMER && !discard) {
            // Closes the frame's batch and opens the next at once, so later SetString calls are
            // again held back until the next tick. Only the batch path starts the timer that leads
            // here.
            grid->EndUpdate();
            grid->BeginUpdate();
        }
        return 0;
    });
    grid->GridRefresh();
    grid->BeginUpdate();
    if (path == Path::BatchPerFrame)
        SetTimer(target, 1, 50);

    const int seconds = RunSeconds();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        // 20 updates each millisecond, to cells all over the shown grid.
        auto next = std::chrono::steady_clock::now();
        // The fixed seed makes each run post the same sequence of cells and prices, which keeps
        // the two paths comparable. The arithmetic is unsigned, so its overflow wraps in a defined
        // way.
        unsigned seed = 12345;
        while (!stop.load(std::memory_order_relaxed)) {
            for (int i = 0; i < kUpdatesPerSecond / 1000; ++i) {
                seed = seed * 1103515245u + 12345u;
                // The remainder is 0 to 6, so columns 1 to 7 are hit and the symbol column never
                // is. Rows come out as 0 to 39 and prices as 10000 to 14999, that is "100.00" to
                // "149.99".
                const int col = 1 + static_cast<int>((seed >> 8) % (kCols - 1));
                const int row = static_cast<int>((seed >> 16) % kRows);
                const int price = 10000 + static_cast<int>((seed >> 4) % 5000);
                PostMessage(target, kQuoteMessage, static_cast<WPARAM>(col | row << 8), price);
                posted.fetch_add(1, std::memory_order_relaxed);
            }
            // Advances from the planned time, not from the present one, so a late wake-up is made
            // good: after 5 ms lost, the next sleeps return at once until the schedule is met
            // again, and the average rate holds.
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });

    const double cpu0 = ThreadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // Both counts are taken before the worker is stopped, so what it posts during the shutdown
    // does not enter the backlog.
    const long long drawnInRun = drawn;
    const long long postedInRun = posted.load();

    // The worker must be joined before the queue is drained and the window destroyed. Otherwise it
    // could still post behind the drain or to a window that is gone.
    stop = true;
    worker.join();
    if (path == Path::BatchPerFrame)
        KillTimer(target, 1);
    // Let what is still queued go without drawing it.
    discard = true;
    // Ends only after three passes in a row in which PumpMessages returned 0; any other result
    // starts the count again. This keeps one run's leftovers out of the next.
    for (int idle = 0; idle < 3;) {
        QCoreApplication::processEvents();
        idle = plat::PumpMessages() == 0 ? idle + 1 : 0;
    }
    DestroyWindow(target);
    // CPU seconds over wall seconds: 2.5 s of CPU in a 10 s run gives 0.25, which the reports show
    // as 25 percent.
    return RunFigures{cpu / wall, wall, postedInRun, drawnInRun};
}

void Report(benchmark::State& state, const RunFigures& f, std::vector<double>& keep)
{
    keep.push_back(f.busy);
    state.counters["busy_pct"] = f.busy * 100;
    state.counters["posted"] = static_cast<double>(f.posted);
    // Divides by the measured wall time, since the loop may end a little later than the seconds
    // asked for.
    state.counters["posted_per_s"] = static_cast<double>(f.posted) / f.wall;
    state.counters["drawn"] = static_cast<double>(f.drawn);
    state.counters["backlog"] = static_cast<double>(f.posted - f.drawn);
}

void BoardCellRefreshPerUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        const RunFigures f = RunBoard(Path::CellRefreshPerUpdate);
        // Reports the run's own wall time, so building the board and draining the queue are not
        // counted.
        state.SetIterationTime(f.wall);
        Report(state, f, g_refreshBusy);
    }
}
// One iteration for each of five repetitions leaves five figures for the median. Left to choose,
// the library could repeat the long run to calibrate itself and add further figures.
BENCHMARK(BoardCellRefreshPerUpdate)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->ReportAggregatesOnly(true);

void BoardBatchPer50msFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const RunFigures f = RunBoard(Path::BatchPerFrame);
        state.SetIterationTime(f.wall);
        Report(state, f, g_batchBusy);
    }
}
BENCHMARK(BoardBatchPer50msFrame)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->ReportAggregatesOnly(true);

// A trading day of one symbol: 1,000,000 trades from 09:00 to 13:30.
struct TradingDay {
    // Parallel arrays: the same index in all three is one trade, so they must grow together.
    std::vector<unsigned> times;
    std::vector<double> prices;
    std::vector<unsigned> volumes;

    TradingDay()
    {
        const int n = 1000000;
        times.reserve(n);
        prices.reserve(n);
        volumes.reserve(n);
        unsigned seed = 7;
        for (int i = 0; i < n; ++i) {
            // Spreads the trades evenly over 16,200 seconds, about 62 to a second. The product
            // reaches some 16 billion, hence the long long.
            const int second = static_cast<int>(static_cast<long long>(i) * 270 * 60 / n);
            const int minute = 9 * 60 + second / 60;
            // Packs the time as HHMMSS: trade 500,000 falls on second 8100, minute 675, giving
            // 111500. The last trade gets 132959.
            times.push_back(static_cast<unsigned>((minute / 60) * 10000 + (minute % 60) * 100 + second % 60));
            seed = seed * 1103515245u + 12345u;
            // Prices run from 16900 to 17099, the same bounds the fold benchmark sets as the
            // item's low and high.
            prices.push_back(17000 + static_cast<int>((seed >> 8) % 200) - 100);
            volumes.push_back(1 + (seed >> 20) % 9);
        }
    }
};

void AssignTickFoldsADay(benchmark::State& state)
{
    // Static, so the million trades are generated once, outside the timed loop, and the callback
    // below can use them without a capture.
    static const TradingDay day;
    TSymbolItem item;
    item.SetdcPoint(0);
    item.SetHigh(17099);
    item.SetLow(16900);
    item.SetOpen(17000);
    item.OnTotalMinutes = [](TSymbolItem*, unsigned& total) { total = 1440; };
    // Minutes count from midnight: 132959 becomes 13 * 60 + 29 = 809. The inverse below turns 809
    // into 132900, losing the seconds, and wraps 1440 to 0.
    item.OnTimeToMinutes = [](TSymbolItem*, unsigned t, unsigned& m) { m = t / 10000 * 60 + t / 100 % 100; };
    item.OnMinutesToTime = [](TSymbolItem*, unsigned& t, unsigned m) { t = (m / 60 % 24) * 10000 + m % 60 * 100; };
    item.OnRequestTick = [](TSymbolItem* sender, TAssignTick assign, LPARAM lParam) {
        const unsigned date = sender->vdDate();
        for (std::size_t i = 0; i < day.times.size(); ++i)
            assign(date, date, day.times[i], day.prices[i], day.volumes[i], lParam);
    };
    for (auto _ : state) {
        item.ResetTicks();
        benchmark::DoNotOptimize(item.BarCount());
    }
    state.counters["bars"] = item.BarCount();
    // The library multiplies the count by the iterations and divides by the time, so the figure is
    // for one day's trades per iteration: 10 iterations in 0.5 s would show 20 million a second.
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(day.times.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(AssignTickFoldsADay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Takes a copy, so sorting leaves the caller's order alone. An empty list gives 0, and an even
// count gives the upper of the two middle values.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, because Qt picks its platform plugin
    // then. A value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter can leave out one path or both. With neither run there is no summary;
    // with one, the other prints as 0 and no verdict follows. A tie goes to the batch path.
    if (!g_refreshBusy.empty() || !g_batchBusy.empty()) {
        const double refresh = Median(g_refreshBusy);
        const double batch = Median(g_batchBusy);
        std::printf("\nGUI thread busy, %d updates/s on the shown grid for %d s (median of %zu runs; aim < 30%%):\n",
                    kUpdatesPerSecond, RunSeconds(), std::max(g_refreshBusy.size(), g_batchBusy.size()));
        std::printf("  CellRefresh per update:              %5.1f %%\n", refresh * 100);
        std::printf("  SetString, EndUpdate per 50-ms frame: %5.1f %%\n", batch * 100);
        if (!g_refreshBusy.empty() && !g_batchBusy.empty())
            std::printf("Boards must use %s.\n",
                        batch <= refresh ? "BeginUpdate/SetString/EndUpdate once a frame" : "CellRefresh per update");
    }
    return 0;
}
