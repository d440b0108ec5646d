// A 2,000-symbol list board, every record registered, fed 20,000 updates a second by the loopback
// test quote server through the real PriceLink: how busy the GUI thread is (its CPU time over
// wall time), the cells written per update, the latency from the server's send to the cell's
// new text (p50 and p99), and what a page change of a board above the registration limit costs.
// Then the easy board, 12 tiles and a 25-row list of symbols fed at the same rate: the GUI
// thread's load, the repaints asked and the cells painted per update, and send-to-paint p50/p99.
// Each update is stamped with its scheduled send time, so a feeder that runs late shows in the
// latency. Then an OPTION T board over a 101-strike chain, its calls and puts fed at the same
// rate: the same figures beside the list board's, and what a one-strike scroll costs (the new
// window registered before the old is released). Figures of every run, then their median. Not
// part of the test run.
//
//   bench/bench_tickerwall_boardfeed [seconds per run, default 3] [runs, default 3] [--json PREFIX]
//
// --json writes each run's figures to PREFIX.run<N>.json (Google Benchmark's layout) for
// scripts/run-benchmarks.sh. PriceLink is loaded from VANTORO_APP_ROOT, else from the build's
// application root.
#include "modules/tickerwall/bench/benchquotelink.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/shared/formeasyboard.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/qtapplication.h"
#include "testsupport/loopbackfloor.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using plat::test::QuoteServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSymbols = 2000;
constexpr int kRate = 20000; // updates a second
constexpr int kFeedTickMs = 1;

// Five digits for every index below kSymbols, 10000 to 11999, so an index names the same symbol in
// the frames, the lookup and the feeders.
std::string Code(int i)
{
    return std::to_string(10000 + i);
}

// CPU time of the calling thread alone; the feeder's work does not count. It has to be read on the
// GUI thread before and after the measured stretch, and the difference is the figure.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Works on a copy, so the caller's order survives the sort. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3. No values give 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sorts the caller's samples in place, so they lose their order of arrival. 1,000 samples with p =
// 0.99 give the one at index 990; no samples give 0.
double Percentile(std::vector<double>& v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The cap keeps p = 1 on the last sample instead of one past it.
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// The figures of one run, whichever board was fed. The cells are those written on the list and T
// boards and those painted on the easy board; the latencies count from the scheduled send.
struct RunFigures {
    double busy = 0; // GUI thread CPU over wall
    double cellsPerUpdate = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double rate = 0;
};

// busy is a fraction and goes out in percent: 0.125 is written as 12.500. The rate is the one
// reached in the run, which can differ from kRate.
void WriteRunJson(const std::string& path, const RunFigures& f)
{
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        std::fprintf(out,
                     "{\"benchmarks\": [{\"name\": \"BoardFeed\", \"run_type\": \"iteration\", "
                     "\"updates_per_sec\": %.1f, \"gui_busy_pct\": %.3f, \"cells_per_update\": %.4f, "
                     "\"p50_ms\": %.4f, \"p99_ms\": %.4f}]}\n",
                     f.rate, f.busy * 100, f.cellsPerUpdate, f.p50Ms, f.p99Ms);
        std::fclose(out);
    }
}

} // namespace

// Measures the boards one after another over a single quote link. The symbol records, the stamps
// and the sequence number carry on from one board to the next, and the T board's summary prints
// the list board's medians again, so the order of the sections matters. Wrong arguments return 2;
// a missing file, link, subscription or column returns 1.
int main(int argc, char** argv)
{
    // Set before the application object is made, because Qt chooses its platform plugin then. A
    // value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    double seconds = 3.0;
    int runs = 3;
    std::string jsonPrefix;
    // The plain arguments are counted apart from the option, so "2 --json out 5" means 2 seconds,
    // 5 runs and the prefix "out". A --json with nothing after it is read as a number, gives 0 and
    // ends in the usage text.
    for (int i = 1, plain = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc)
            jsonPrefix = argv[++i];
        else if (plain++ == 0)
            seconds = std::atof(argv[i]);
        else
            runs = std::atoi(argv[i]);
    }
    // Written as a negated comparison so that a NaN, which atof accepts as "nan", is refused as
    // well.
    if (!(seconds > 0) || runs < 1) {
        std::fprintf(stderr, "usage: %s [seconds per run] [runs] [--json PREFIX]\n", argv[0]);
        return 2;
    }
    plat::QtApplication app(argc, argv);
    plat::test::InitTestKit();
    // The temporary root below copies from the build's root, which it finds in the environment.
    const std::string appRoot = benchquotelink::AppRoot();
    setenv("VANTORO_APP_ROOT", appRoot.c_str(), 1);
    plat::test::TempAppRoot root;
    // The shipped column sets: without them the board has no columns, every update is dropped
    // and the figures would say a board costs nothing.
    if (!root.CopyFromBuildRoot("CustomLib/FieldDefine.ini")) {
        std::fprintf(stderr, "no CustomLib/FieldDefine.ini under %s (build the app_root target)\n", appRoot.c_str());
        return 1;
    }
    plat::test::MessageBoxRecorder boxes;

    // Declared before the link, so it is destroyed after it.
    QuoteServer server;
    benchquotelink::LoggedInQuoteLink quote(appRoot);
    if (!quote.Found())
        return 1;
    // Exchange 1 carries the 2,000 listed symbols, exchange 2 the futures and the option chain
    // sent later. The trade date is the day the xtime fields of the frames give.
    quote.LogIn(server, {1, 2}, 20260310);

    std::string frames;
    for (int i = 0; i < kSymbols; ++i)
        frames += QuoteServer::TextFrame(1, "0", 9, 16,
                                         "cnt=1,exc=1,sexc=1,sno=" + Code(i) + ",flag=1,name=S" + Code(i) + ",");
    frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
    server.Send(frames);
    std::vector<records::TQuoteSymbolRecord*> records(kSymbols, nullptr);
    // The key's two numbers match exc=1 and sexc=1 of the frames above; the result stays null
    // until the link has taken the symbol in.
    auto find = [&](int i) {
        records::TSymbolKey key{1, 1, {}};
        std::strcpy(key.sno, Code(i).c_str());
        return pricelink::FindSymbol(&key);
    };
    // The last symbol is sent last, so once it can be found the ones before it are there too.
    plat::test::PumpUntil([&] { return find(kSymbols - 1) != nullptr; }, 20000);
    for (int i = 0; i < kSymbols; ++i)
        records[std::size_t(i)] = find(i);

    // The board: every record a row (the scrolling layout), all registered.
    auto frame = std::make_unique<TForm>();
    frame->resize(900, 700);
    auto* form = new TFormCateData(frame.get());
    form->SetParent(frame.get());
    form->SetBounds(0, 0, 900, 700);
    form->MDIChildCreate();
    frame->show();
    // The list takes this title's address, so the title stands in main's own scope and outlives
    // the form.
    TBoardTitle title{};
    std::strcpy(title.BoardName, "INDUSTRY");
    std::strcpy(title.cWhichKind, "INDUSTRY");
    title.Kind = boardkind::INDUSTRY;
    TList titles;
    titles.Add(&title);
    form->SetUserColumnSets(&titles);
    form->AdvColumnGrid1->SetTag(title.Kind);
    form->BuildBoard(&title);
    // With the limit equal to the number of rows, the whole list is registered and not just the
    // shown page. It has to be set before RefreshRows, which lays out the rows.
    form->MaxRegSymCount = kSymbols;
    form->N16.Tag = 1;
    form->RowItems = records;
    form->RefreshRows();
    // Timing waits for the full set of subscriptions; a board still subscribing would spend GUI
    // time on that and show too few cells per update.
    if (!server.WaitUntil([&] { return server.Subscriptions().size() >= std::size_t(kSymbols); }, 20000)) {
        std::fprintf(stderr, "the board subscribed %zu of %d symbols\n", server.Subscriptions().size(), kSymbols);
        return 1;
    }
    const int lastColumn = 1; // NAME, LAST, ... in the shipped INDUSTRY column set
    if (form->AdvColumnGrid1->ColCount() <= lastColumn) {
        std::fprintf(stderr, "the INDUSTRY board has %d columns: no LAST column to time\n",
                     form->AdvColumnGrid1->ColCount());
        return 1;
    }

    // Each update's LAST is its sequence number (hundredths), so the cell names its update; the
    // feeder publishes the update's scheduled send time (steady-clock ns) before sending it.
    // Stamps for the list board's runs and the easy board's two cases.
    const std::size_t stampCount = std::size_t(kRate * (seconds + 2) * (4 * runs + 1) + 10);
    // A slot for each sequence number, used once. With the defaults there are 20,000 * 5 * 13 + 10
    // = 1,300,010 slots, while the twelve runs of 3 seconds send about 720,000 updates. A slot
    // still at 0 has no stamp.
    const auto dueNs = std::make_unique<std::atomic<std::int64_t>[]>(stampCount);
    // Starts at 1 because an empty cell reads as 0. It needs no atomic: a feeder is joined before
    // the next one starts, and the GUI thread does not read it.
    std::uint32_t sequence = 1; // the feeder's
    std::vector<double> latencies;
    long long cellWrites = 0;
    // Every written cell is counted, but only the LAST column gives a latency, so an update that
    // changes several cells is timed once.
    form->AdvColumnGrid1->OnCellWrite = [&](TAdvStringGrid* grid, int c, int r) {
        ++cellWrites;
        if (c != lastColumn)
            return;
        const double value = std::atof(grid->Cells(c, r).c_str());
        // Turns the price back into the number: a cell showing 12.34 gives 1234. The added half
        // keeps a product such as 1233.9999 from being cut down to 1233.
        const auto seq = static_cast<std::size_t>(value * 100 + 0.5);
        // Drops blank cells and prices that are no feeder's number, which would otherwise index
        // outside the stamps.
        if (seq == 0 || seq >= stampCount)
            return;
        // Pairs with the feeder's release store, which is made before the update is sent.
        const std::int64_t due = dueNs[seq].load(std::memory_order_acquire);
        if (due > 0)
            latencies.push_back(double(plat::test::SteadyNowNs() - due) / 1e6);
    };

    std::vector<RunFigures> figures;
    for (int run = 0; run < runs; ++run) {
        std::atomic<bool> stop{false};
        std::atomic<long long> sent{0};
        std::thread feeder([&] {
            // On the schedule: whatever is due leaves in one write, then the feeder sleeps a
            // millisecond (about 20 updates); each update is stamped with its due time.
            const plat::test::Pacer pacer(kRate);
            // Counts this run's updates from 0, because the run's pacer starts its schedule anew,
            // while sequence goes on counting across the runs.
            std::uint64_t queued = 0;
            int symbol = 0;
            std::string batch;
            while (!stop) {
                // The number of updates the schedule calls for so far. If the feeder was held up
                // for 5 ms, the next pass sends about 100 at once, each with its own earlier due
                // time, so the delay is not hidden.
                const std::uint64_t due = pacer.Due();
                batch.clear();
                long long count = 0;
                // The second condition keeps the index inside the stamps: once they are used up,
                // the feeder sends nothing more.
                for (; queued < due && sequence < stampCount; ++queued, ++count) {
                    const std::uint32_t seq = sequence++;
                    dueNs[seq].store(pacer.DueNs(queued), std::memory_order_release);
                    batch += QuoteServer::RealTimeFrame(1, Code(symbol), 2, QuoteServer::Field(4, seq, 4));
                    // Goes round the whole list, so each symbol gets about ten updates a second.
                    symbol = (symbol + 1) % kSymbols;
                }
                if (count > 0) {
                    server.Send(batch);
                    sent += count;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(kFeedTickMs));
            }
        });
        // Clearing after the feeder has started loses nothing: the cells are written while this
        // thread handles events, and the event loop has not begun yet.
        latencies.clear();
        cellWrites = 0;
        // What the feeder sent before the clock started is taken off again, so the rate covers the
        // timed stretch.
        const long long sentBefore = sent;
        const auto wallStart = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        // The GUI thread runs its event loop as the host's does: it sleeps while nothing comes.
        QEventLoop loop;
        // Ends the loop from inside its own thread after the run's length; 2.5 seconds gives 2500
        // ms.
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        // Wall and CPU time are both read before the feeder is stopped, so neither the join nor
        // the pumping below counts towards the load.
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        const double cpu = ThreadCpuSeconds() - cpuStart;
        stop = true;
        // The join makes the count in sent final and hands sequence over to the next run's feeder.
        feeder.join();
        // The condition is never true, so this handles events for the full 300 ms. Updates still
        // on their way reach their cells and count in this run's latencies instead of the next
        // one's.
        plat::test::PumpUntil([&] { return false; }, 300);
        RunFigures f;
        // 0.6 seconds of CPU time in a run of 3 seconds is 0.2, printed as 20 %.
        f.busy = cpu / wall;
        const double updates = double(sent - sentBefore);
        f.rate = updates / wall;
        f.cellsPerUpdate = updates > 0 ? double(cellWrites) / updates : 0;
        f.p50Ms = Percentile(latencies, 0.5);
        f.p99Ms = Percentile(latencies, 0.99);
        if (latencies.empty()) {
            // A run whose updates never reached a cell measured nothing: no figures, so the
            // benchmark table counts the run as missed instead of showing a free board.
            std::fprintf(stderr, "run %d: %.0f updates sent, none reached a LAST cell (%lld cell writes)\n", run + 1,
                         updates, cellWrites);
            return 1;
        }
        figures.push_back(f);
        std::printf(
            "run %d: %.0f updates/s, GUI thread %.1f %% busy, %.2f cells/update, latency p50 %.2f ms p99 %.2f ms\n",
            run + 1, f.rate, f.busy * 100, f.cellsPerUpdate, f.p50Ms, f.p99Ms);
        // Puts a finished run on the output at once, so it is there even if a later run ends the
        // program.
        std::fflush(stdout);
        if (!jsonPrefix.empty())
            WriteRunJson(jsonPrefix + ".run" + std::to_string(run + 1) + ".json", f);
    }
    // Takes the median of each figure by itself, so the numbers on the summary line can come from
    // different runs.
    auto med = [&](double RunFigures::*m) {
        std::vector<double> v;
        for (const RunFigures& f : figures)
            v.push_back(f.*m);
        return Median(v);
    };
    std::printf("median: %.0f updates/s, GUI thread %.1f %% busy, %.2f cells written/update, send-to-cell p50 %.2f ms, "
                "p99 %.2f ms\n",
                med(&RunFigures::rate), med(&RunFigures::busy) * 100, med(&RunFigures::cellsPerUpdate),
                med(&RunFigures::p50Ms), med(&RunFigures::p99Ms));

    // A page change of the same board above the registration limit (the shown page only).
    form->N16.Tag = 0;
    // 2,000 rows are now far above the limit, so the registration follows the shown page and a
    // page change has to swap it.
    form->MaxRegSymCount = 250;
    form->RefreshRows();
    // Lets the frames of this changeover go by, so they are not counted with the first page
    // change.
    plat::test::PumpUntil([&] { return false; }, 500);
    const int pageSize = form->ScrollHelper.PageSize;
    std::vector<double> pageMs;
    std::vector<double> pageFrames;
    for (int page = 1; page <= 20; ++page) {
        // Emptied before each change, so the count below belongs to this page alone.
        server.ClearFrames();
        const auto t0 = Clock::now();
        form->ScrollHelper.SetPage(page);
        form->LayoutRows(true);
        // Taken before the wait for the server: the figure is what the GUI thread spends, not the
        // time the frames travel.
        pageMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // One frame for each row of the new page and one for each row of the old: a page of 30
        // rows would give 60. When the wait runs out, the number seen so far is recorded.
        server.WaitUntil([&] { return server.Subscriptions().size() >= std::size_t(2 * pageSize); }, 2000);
        pageFrames.push_back(double(server.Subscriptions().size()));
    }
    std::printf("page change above the limit (page of %d rows): median %.2f ms on the GUI thread, %.0f "
                "subscription frames (new page subscribed before the old is released)\n",
                pageSize, Median(pageMs), Median(pageFrames));

    // The form is deleted while the frame it was made with still exists; the frame goes after it.
    delete form;
    frame.reset();

    // The easy board: 12 tiles on a page, then a 25-row list page, their symbols fed at kRate.
    // A notice window hands each quote update to the board as the grid form does.
    for (const bool list : {false, true}) {
        const int count = list ? 25 : 12;
        auto board = std::make_unique<TFormEasyBoard>(nullptr);
        QFont font(QString::fromUtf8("微軟正黑體"));
        font.setPointSize(list ? 12 : 10);
        font.setBold(true);
        // The window is sized from the measured text height, so the page fits whichever font the
        // machine supplies. The tiles stand four across and three down, each 10 by 8 text heights:
        // a height of 20 makes the window 804 wide.
        const int h = QFontMetrics(font).height();
        if (list)
            board->resize(1100, board->PanelBoardSetup->height() + 2 * h + 25 * 4 * h + 2);
        else
            board->resize(4 * 10 * h + 4, 3 * 8 * h + 4 + board->PanelBoardSetup->height());
        const std::vector<records::TQuoteSymbolRecord*> shown(records.begin(), records.begin() + count);
        board->LoadSymbols(0, shown);
        if (list)
            board->ShowListMode(3, 1);
        else
            board->ShowTileMode(1);
        board->show();
        std::vector<double> paintLatencies;
        board->OnSymbolPainted = [&](records::TQuoteSymbolRecord* record) {
            // Reads the record as it is at the paint. If several updates came in since the last
            // one, only the newest gives a sample; those it replaced give none.
            const auto seq = static_cast<std::size_t>(record->LAST * 100 + 0.5);
            if (seq == 0 || seq >= stampCount)
                return;
            const std::int64_t due = dueNs[seq].load(std::memory_order_acquire);
            if (due > 0)
                paintLatencies.push_back(double(plat::test::SteadyNowNs() - due) / 1e6);
        };
        // A plain pointer is enough for the window's handler, because the window is destroyed
        // below while the board still exists.
        TFormEasyBoard* target = board.get();
        HWND notices = plat::CreateMessageTarget([target](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // The notice carries the record's address in w. Notices whose low byte of l is not 1
            // are ignored.
            if (m == WM_QUOTEUPDATE && (l & 0xFF) == 1)
                target->SymbolUpdated(reinterpret_cast<records::TQuoteSymbolRecord*>(w));
            return 0;
        });
        for (records::TQuoteSymbolRecord* r : shown)
            pricelink::RegisterSymbol(notices, r);
        // Gives the registrations and the first paint time to finish before anything is measured.
        plat::test::PumpUntil([&] { return false; }, 300);

        std::vector<RunFigures> easy;
        std::vector<double> requestsPerUpdate;
        for (int run = 0; run < runs; ++run) {
            std::atomic<bool> stop{false};
            std::atomic<long long> sent{0};
            std::thread feeder([&] {
                const plat::test::Pacer pacer(kRate);
                std::uint64_t queued = 0;
                int symbol = 0;
                std::string batch;
                while (!stop) {
                    const std::uint64_t due = pacer.Due();
                    batch.clear();
                    long long n = 0;
                    for (; queued < due && sequence < stampCount; ++queued, ++n) {
                        const std::uint32_t seq = sequence++;
                        dueNs[seq].store(pacer.DueNs(queued), std::memory_order_release);
                        // Every tenth update trades (a volume change): those flash.
                        std::string fields = QuoteServer::Field(4, seq, 4);
                        // The volume sent is seq / 10, so each trade carries a larger one than the
                        // trade before: 50 sends 5, 60 sends 6.
                        if (seq % 10 == 0)
                            fields += QuoteServer::Field(8, seq / 10, 4);
                        batch += QuoteServer::RealTimeFrame(1, Code(symbol), 2, fields);
                        // The full rate falls on the few symbols shown: about 1,667 updates a
                        // second for each of 12 tiles, 800 for each of 25 rows.
                        symbol = (symbol + 1) % count;
                    }
                    if (n > 0) {
                        server.Send(batch);
                        sent += n;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(kFeedTickMs));
                }
            });
            paintLatencies.clear();
            // The board's two counters run on from run to run, so each run takes the difference
            // from here.
            const std::uint64_t requestsBefore = board->RepaintRequests();
            const std::uint64_t paintedBefore = board->PaintedCells();
            const long long sentBefore = sent;
            const auto wallStart = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            QEventLoop loop;
            QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
            loop.exec();
            const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
            const double cpu = ThreadCpuSeconds() - cpuStart;
            stop = true;
            feeder.join();
            plat::test::PumpUntil([&] { return false; }, 300);
            RunFigures f;
            f.busy = cpu / wall;
            const double updates = double(sent - sentBefore);
            f.rate = updates / wall;
            // One paint can cover several updates, so this can fall below one cell per update.
            f.cellsPerUpdate = updates > 0 ? double(board->PaintedCells() - paintedBefore) / updates : 0;
            requestsPerUpdate.push_back(updates > 0 ? double(board->RepaintRequests() - requestsBefore) / updates : 0);
            f.p50Ms = Percentile(paintLatencies, 0.5);
            f.p99Ms = Percentile(paintLatencies, 0.99);
            easy.push_back(f);
            std::printf("easy board %s run %d: %.0f updates/s, GUI thread %.1f %% busy, %.3f repaints asked and %.3f "
                        "cells painted/update, send-to-paint p50 %.2f ms p99 %.2f ms\n",
                        list ? "list" : "tiles", run + 1, f.rate, f.busy * 100, requestsPerUpdate.back(),
                        f.cellsPerUpdate, f.p50Ms, f.p99Ms);
            std::fflush(stdout);
        }
        auto easyMedian = [&](double RunFigures::*m) {
            std::vector<double> v;
            for (const RunFigures& f : easy)
                v.push_back(f.*m);
            return Median(v);
        };
        std::printf("easy board %s median: %.0f updates/s, GUI thread %.1f %% busy, %.3f repaints asked and %.3f cells "
                    "painted/update, send-to-paint p50 %.2f ms, p99 %.2f ms\n",
                    list ? "list (25 rows)" : "tiles (12)", easyMedian(&RunFigures::rate),
                    easyMedian(&RunFigures::busy) * 100, Median(requestsPerUpdate),
                    easyMedian(&RunFigures::cellsPerUpdate), easyMedian(&RunFigures::p50Ms),
                    easyMedian(&RunFigures::p99Ms));
        // The symbols are released before their window is destroyed, so no notice is addressed to
        // a window that is gone.
        for (records::TQuoteSymbolRecord* r : shown)
            pricelink::CloseSymbol(notices, r);
        DestroyWindow(notices);
        // The hook writes into paintLatencies, which is declared after the board and so destroyed
        // before it. A paint while the board goes down would otherwise reach a dead vector.
        board->OnSymbolPainted = nullptr;
    }
    // The T board: a near futures month and 101 strikes of calls and puts, the option relation
    // naming the futures as the underlying.
    {
        constexpr int kStrikes = 101;
        // The strikes run from 15000 to 20000 in steps of 50. Index 10 gives the call TXO15500A6
        // and the put TXO15500M6.
        auto optionCode = [](int i, bool call) {
            return "TXO" + std::to_string(15000 + 50 * i) + (call ? "A6" : "M6");
        };
        std::string chain;
        int n = 0;
        // Numbers the frames as it appends them: the futures is 1 and the 202 options are 2 to
        // 203.
        auto add = [&](const std::string& text) {
            chain += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=" + std::to_string(++n) + ",exc=2," + text);
        };
        add("sexc=0,sno=TXFA6,flag=1,name=TXF,unit=1,comn=TXF,ldate=20260321,setm=202603,");
        // The call comes before the put at each strike, so the put at 20000 ends the chain; the
        // wait below looks for that one.
        for (int i = 0; i < kStrikes; ++i)
            for (bool call : {true, false})
                add("sexc=3,sno=" + optionCode(i, call) +
                    ",flag=1,name=TXO,grp=2,unit=1,comn=TXO,ldate=20260321,"
                    "setm=202603,eprc=" +
                    std::to_string(15000 + 50 * i) + ",poc=" + (call ? "C" : "P") + ",");
        chain += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        chain += QuoteServer::TextFrame(2, "0", 9, 8,
                                        "2,3,TXO,TXO,0,0,2,20260310,,3,0,seq=1,bet=50,udlystk=2:65535:TXFA6:17500,");
        // The futures gets a price of its own, between the strikes 17500 and 17550, before the
        // board is built.
        chain += QuoteServer::RealTimeFrame(2, "TXFA6", 0, QuoteServer::Field(4, 17510));
        server.Send(chain);
        auto findOption = [&](const std::string& code) {
            // Matches exc=2 and sexc=3 of the option frames; the futures, sent with sexc=0, would
            // not be found with this key.
            records::TSymbolKey key{2, 3, {}};
            std::strcpy(key.sno, code.c_str());
            return pricelink::FindSymbol(&key);
        };
        plat::test::PumpUntil([&] { return findOption(optionCode(kStrikes - 1, false)) != nullptr; }, 20000);
        auto tframe = std::make_unique<TForm>();
        tframe->resize(1200, 700);
        auto* tform = new TFormCateData(tframe.get());
        tform->SetParent(tframe.get());
        tform->SetBounds(0, 0, 1200, 700);
        tform->MDIChildCreate();
        tframe->show();
        TBoardTitle option{};
        std::strcpy(option.BoardName, "OPTION");
        std::strcpy(option.cWhichKind, "OPTION");
        option.Kind = boardkind::OPTION;
        TList optionTitles;
        optionTitles.Add(&option);
        tform->SetUserColumnSets(&optionTitles);
        tform->AdvColumnGrid1->SetTag(option.Kind);
        tform->BuildBoard(&option);
        // The strikes come in while events are handled, so the columns and the number of strikes
        // are read after this wait.
        plat::test::PumpUntil([&] { return tform->StrikeTexts2.size() > 4; }, 20000);
        int callLast = -1;
        // The column is looked up by its key instead of being assumed. Columns without a
        // definition are passed over, and if several carry the key the rightmost is kept.
        for (int c = 0; c < tform->ColumnCount; ++c)
            if (auto* def = static_cast<TBoardColumn*>(tform->AdvColumnGrid1->Objects(c, 0));
                def && std::string(def->FieldKey) == "LAST")
                callLast = c;
        if (tform->StrikeTexts2.empty() || callLast < 0) {
            std::fprintf(stderr, "the T board shows %zu strikes and %s LAST column\n", tform->StrikeTexts2.size(),
                         callLast < 0 ? "no" : "a");
            return 1;
        }
        long long tWrites = 0;
        std::vector<double> tLatencies;
        // Writes to the other columns count as cells but give no latency, so the T board's
        // percentiles rest on this one column.
        tform->AdvColumnGrid1->OnCellWrite = [&](TAdvStringGrid* grid, int c, int r) {
            ++tWrites;
            if (c != callLast)
                return;
            const auto seq = static_cast<std::size_t>(std::atof(grid->Cells(c, r).c_str()) * 100 + 0.5);
            if (seq == 0 || seq >= stampCount)
                return;
            const std::int64_t due = dueNs[seq].load(std::memory_order_acquire);
            if (due > 0)
                tLatencies.push_back(double(plat::test::SteadyNowNs() - due) / 1e6);
        };
        std::vector<RunFigures> tFigures;
        for (int run = 0; run < runs; ++run) {
            std::atomic<bool> stop{false};
            std::atomic<long long> sent{0};
            std::thread feeder([&] {
                const plat::test::Pacer pacer(kRate);
                std::uint64_t queued = 0;
                // Runs over 202 options: k / 2 is the strike, an even k the call and an odd one
                // the put. 21 is the put of strike index 10, TXO15500M6.
                int k = 0;
                std::string batch;
                while (!stop) {
                    const std::uint64_t due = pacer.Due();
                    batch.clear();
                    long long count = 0;
                    for (; queued < due && sequence < stampCount; ++queued, ++count) {
                        const std::uint32_t seq = sequence++;
                        dueNs[seq].store(pacer.DueNs(queued), std::memory_order_release);
                        batch += QuoteServer::RealTimeFrame(2, optionCode(k / 2, k % 2 == 0), 2,
                                                            QuoteServer::Field(4, seq, 4));
                        k = (k + 1) % (2 * kStrikes);
                    }
                    if (count > 0) {
                        server.Send(batch);
                        sent += count;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(kFeedTickMs));
                }
            });
            tLatencies.clear();
            tWrites = 0;
            const long long sentBefore = sent;
            const auto wallStart = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            QEventLoop loop;
            QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
            loop.exec();
            const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
            const double cpu = ThreadCpuSeconds() - cpuStart;
            stop = true;
            feeder.join();
            plat::test::PumpUntil([&] { return false; }, 300);
            RunFigures f;
            f.busy = cpu / wall;
            const double updates = double(sent - sentBefore);
            f.rate = updates / wall;
            // The feeder updates all 101 strikes, shown or not, and each update counts here, so
            // strikes outside the window bring the figure down.
            f.cellsPerUpdate = updates > 0 ? double(tWrites) / updates : 0;
            f.p50Ms = Percentile(tLatencies, 0.5);
            f.p99Ms = Percentile(tLatencies, 0.99);
            tFigures.push_back(f);
            std::printf("T board run %d: %.0f updates/s over %d strikes (%zu shown), GUI thread %.1f %% busy, %.2f "
                        "cells/update, latency p50 %.2f ms p99 %.2f ms\n",
                        run + 1, f.rate, kStrikes, tform->StrikeTexts2.size(), f.busy * 100, f.cellsPerUpdate, f.p50Ms,
                        f.p99Ms);
            std::fflush(stdout);
        }
        auto tMedian = [&](double RunFigures::*m) {
            std::vector<double> v;
            for (const RunFigures& f : tFigures)
                v.push_back(f.*m);
            return Median(v);
        };
        std::printf("T board median: %.0f updates/s, GUI thread %.1f %% busy, %.2f cells written/update, send-to-cell "
                    "p50 %.2f ms, p99 %.2f ms (list board: %.1f %%, %.2f, %.2f ms, %.2f ms)\n",
                    tMedian(&RunFigures::rate), tMedian(&RunFigures::busy) * 100, tMedian(&RunFigures::cellsPerUpdate),
                    tMedian(&RunFigures::p50Ms), tMedian(&RunFigures::p99Ms), med(&RunFigures::busy) * 100,
                    med(&RunFigures::cellsPerUpdate), med(&RunFigures::p50Ms), med(&RunFigures::p99Ms));
        // One strike down, twenty times: the GUI thread's time and the subscription frames.
        std::vector<double> scrollMs;
        std::vector<double> scrollFrames;
        // If the whole chain fits on the board there is nothing to scroll: the loop is skipped and
        // both medians print as 0.
        for (int step = 1; step <= 20 && tform->ScrollBar1Max > 0; ++step) {
            server.ClearFrames();
            const auto t0 = Clock::now();
            // Wraps to the top after the last position: with a maximum of 3 it goes 0, 1, 2, 3, 0.
            // That jump moves more than one strike, but the median keeps it from setting the
            // figure.
            tform->ScrollBar1Position = (tform->ScrollBar1Position + 1) % (tform->ScrollBar1Max + 1);
            tform->ScrollBar1Change();
            scrollMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            // Four frames make a step: the call and the put of the strike coming in, and the two
            // of the strike going out.
            server.WaitUntil([&] { return server.Subscriptions().size() >= 4; }, 2000);
            scrollFrames.push_back(double(server.Subscriptions().size()));
        }
        std::printf("T board scroll by one strike: median %.2f ms on the GUI thread, %.0f subscription frames (the "
                    "new strike subscribed before the leaving one is released)\n",
                    Median(scrollMs), Median(scrollFrames));
        // The form goes before its frame, and while the counters its write hook refers to are
        // still alive.
        delete tform;
        tframe.reset();
    }
    // The link is closed while the server it is connected to still exists, and before the test kit
    // is shut down.
    quote.Close();
    plat::test::ShutdownTestKit();
    return 0;
}
