// The option boards' own refresh beside the numpy/scipy reference of the option chain
// (common/options/bench/optionchain_reference.py), in short turns one after the other in one
// process: a real OPTION T board and a strike board (TFormCateData, offscreen) over the real
// PriceLink's quote store, filled by the loopback test quote server with a futures month and two
// months of 101 strikes of calls and puts. Three figures per option shown, against numpy's per
// option (premium and five Greeks):
//   cells    the board's cell texts of the premium and the five Greeks (GetCellText) of every
//            option the T board shows, under one chain refresh, as the board's cells read them;
//   refresh  the T board's whole refresh (FillOptionChain): the shown options resolved, priced,
//            the cells of both sides written (a quote cell whose record did not change is kept),
//            the registrations replaced;
//   strike   one strike board column refreshed (FillStrikeBoardColumn), every column in turn.
// The underlying ticks before every pass, so no figure of the pass before stands in for the work,
// and one shown option's quote moves, as the quote whose notice brings a refresh on the feed.
// Each run's ratios are the medians of its turns' ratios. Not part of the test run.
//
//   bench/bench_tickerwall_optionboard [runs, default 3] [--beside-numpy PYTHON SCRIPT] [--json PREFIX]
//                                      [--only cells|refresh|strike SECONDS]
//
// --only runs one of the passes alone for that long and prints its rate (for a profiler).
// --json writes each run's figures to PREFIX.run<N>.json (Google Benchmark's layout) for
// scripts/run-benchmarks.sh. PriceLink is loaded from VANTORO_APP_ROOT, else from the build's
// application root.
#include "modules/tickerwall/bench/benchquotelink.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "testsupport/numpyreference.h"
#include "common/options/optionchain.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/namedlock.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtapplication.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using plat::test::QuoteServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStrikes = 101;
constexpr int kTurns = 15;
constexpr double kTurnSeconds = 0.04;

// The premium and the five Greeks on both sides, then the quote fields a trader reads beside them.
const char* kOptionColumns =
    "YItemCount=10\nYItem000=BLACKSCHOLES\nYItem001=DELTA\nYItem002=GAMMA\nYItem003=THETA\n"
    "YItem004=VEGA\nYItem005=RHO\nYItem006=BID\nYItem007=ASK\nYItem008=LAST\nYItem009=VOLUME\n";

std::string OptionCode(int i, bool call, int month)
{
    static const char* const letters[2][2] = {{"A6", "M6"}, {"B6", "N6"}};
    return "TXO" + std::to_string(15000 + 50 * i) + letters[month][call ? 0 : 1];
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Options/s of passes made for at least the given time.
double OptionsPerSecond(const std::function<std::size_t()>& pass, double seconds)
{
    const Clock::time_point start = Clock::now();
    std::size_t options = 0;
    double spent = 0;
    do {
        for (int i = 0; i < 10; ++i)
            options += pass();
        spent = std::chrono::duration<double>(Clock::now() - start).count();
    } while (spent < seconds);
    return double(options) / spent;
}

TFormCateData* NewBoard(TForm& frame, TBoardTitle& title, TList& titles, const char* name, int kind)
{
    auto* form = new TFormCateData(&frame);
    form->SetParent(&frame);
    form->SetBounds(0, 0, frame.width(), frame.height());
    form->MDIChildCreate();
    frame.show();
    title = TBoardTitle{};
    std::strcpy(title.BoardName, name);
    std::strcpy(title.cWhichKind, name);
    title.Kind = kind;
    titles.Add(&title);
    form->SetUserColumnSets(&titles);
    form->AdvColumnGrid1->SetTag(title.Kind);
    form->BuildBoard(&title);
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int runs = 3;
    std::string jsonPrefix, python, script, only;
    double onlySeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc) {
            jsonPrefix = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 2 < argc) {
            only = argv[i + 1];
            onlySeconds = std::atof(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "--beside-numpy") == 0 && i + 2 < argc) {
            python = argv[i + 1];
            script = argv[i + 2];
            i += 2;
        } else {
            runs = std::atoi(argv[i]);
        }
    }
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs] [--beside-numpy PYTHON SCRIPT] [--json PREFIX]\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a reference that has ended is an answer missing, not our end
    plat::QtApplication app(argc, argv);
    plat::test::InitTestKit();
    const std::string appRoot = benchquotelink::AppRoot();
    setenv("VANTORO_APP_ROOT", appRoot.c_str(), 1);
    plat::test::TempAppRoot root;
    root.Write("CustomLib/FieldDefine.ini",
               std::string("[OPTION]\n") + kOptionColumns + "[OPTIONCHANGE1]\n" + kOptionColumns);
    plat::test::MessageBoxRecorder boxes;

    QuoteServer server;
    benchquotelink::LoggedInQuoteLink quote(appRoot);
    if (!quote.Found())
        return 1;
    quote.LogIn(server, {2, 12}, 20260310);

    // The futures month, two months of the chain, the option relation naming the futures as the
    // underlying, and a price for the futures and a quote for every option.
    std::string chain;
    int n = 0;
    auto add = [&](const std::string& text) {
        chain += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=" + std::to_string(++n) + ",exc=2," + text);
    };
    add("sexc=0,sno=TXFA6,flag=1,name=TXF,unit=1,comn=TXF,ldate=20260321,setm=202603,");
    for (int month = 0; month < 2; ++month)
        for (int i = 0; i < kStrikes; ++i)
            for (bool call : {true, false})
                add("sexc=3,sno=" + OptionCode(i, call, month) + ",flag=1,name=TXO,grp=2,unit=1,comn=TXO,ldate=" +
                    (month == 0 ? "20260321,setm=202603" : "20260418,setm=202604") +
                    ",eprc=" + std::to_string(15000 + 50 * i) + ",poc=" + (call ? "C" : "P") + ",");
    chain += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
    chain += QuoteServer::TextFrame(2, "0", 9, 8,
                                    "2,3,TXO,TXO,0,0,2,20260310,,3,0,seq=1,bet=50,udlystk=2:65535:TXFA6:17500,");
    chain += QuoteServer::RealTimeFrame(2, "TXFA6", 0, QuoteServer::Field(4, 17510));
    for (int month = 0; month < 2; ++month)
        for (int i = 0; i < kStrikes; ++i)
            for (bool call : {true, false})
                chain += QuoteServer::RealTimeFrame(2, OptionCode(i, call, month), 0,
                                                    QuoteServer::Field(4, std::uint32_t(100 + i)) +
                                                        QuoteServer::Field(6, std::uint32_t(99 + i)) +
                                                        QuoteServer::Field(7, std::uint32_t(101 + i)));
    server.Send(chain);
    auto find = [&](const std::string& code, int sexc) {
        records::TSymbolKey key{2, std::uint16_t(sexc), {}};
        std::strcpy(key.sno, code.c_str());
        return pricelink::FindSymbol(&key);
    };
    records::TQuoteSymbolRecord* last = nullptr;
    plat::test::PumpUntil(
        [&] {
            last = find(OptionCode(kStrikes - 1, false, 1), 3);
            TLockGuard fields(SymbolRecordFieldsLock());
            return last && last->Relation && last->Relation->RelInfo && last->LAST > 0;
        },
        20000);
    records::TQuoteSymbolRecord* underlying = find("TXFA6", 0);
    if (!last || !underlying || !(underlying->LAST > 0)) {
        std::fprintf(stderr, "the chain did not reach the quote store\n");
        return 1;
    }

    // The T board, wide enough for its ten columns a side; the strike board beside it.
    TForm tframe;
    tframe.resize(2400, 700);
    TBoardTitle ttitle;
    TList ttitles;
    TFormCateData* tboard = NewBoard(tframe, ttitle, ttitles, "OPTION", boardkind::OPTION);
    TForm sframe;
    sframe.resize(1200, 400);
    TBoardTitle stitle;
    TList stitles;
    TFormCateData* sboard = NewBoard(sframe, stitle, stitles, "OPTIONCHANGE1", boardkind::OPTIONCHANGE1);
    plat::test::PumpUntil([&] { return tboard->StrikeTexts2.size() > 4 && sboard->AdvColumnGrid1->ColCount() >= 5; },
                          20000);
    std::vector<records::TQuoteSymbolRecord*> shown;
    TAdvStringGrid* tgrid = tboard->AdvColumnGrid1;
    for (int r = 1; r < tgrid->RowCount(); ++r)
        for (int c : {0, tboard->ColumnCount + 1})
            if (auto* record = static_cast<records::TQuoteSymbolRecord*>(tgrid->Objects(c, r)))
                shown.push_back(record);
    std::vector<int> columns;
    TAdvStringGrid* sgrid = sboard->AdvColumnGrid1;
    for (int c = 0; c < sgrid->ColCount(); ++c)
        if (sgrid->Objects(c, 1) && c != int(sboard->RowStamps[10000]))
            columns.push_back(c);
    if (shown.size() < 8 || tboard->SideColumnCount < 10 || columns.size() < 4) {
        std::fprintf(stderr, "the T board shows %zu options and %d columns a side, the strike board %zu months\n",
                     shown.size(), tboard->SideColumnCount, columns.size());
        return 1;
    }
    std::printf("T board: %zu options shown of %d strikes, %d columns a side; strike board: %zu columns\n",
                shown.size(), kStrikes, tboard->SideColumnCount, columns.size());

    // The underlying ticks between passes, as the feed moves it, and one shown option's quote,
    // each in turn.
    bool up = false;
    const double base = underlying->LAST;
    std::size_t quoted = 0;
    auto tick = [&] {
        up = !up;
        TLockGuard fields(SymbolRecordFieldsLock());
        underlying->LAST = up ? base + 10 : base;
        records::TQuoteSymbolRecord* option = shown[quoted++ % shown.size()];
        option->BID += 1;
        ++option->UpdateCount;
    };
    std::size_t sink = 0;
    auto cells = [&] {
        tick();
        const TOptionChain::Refresh refresh(*tboard->OptionChain, shown.data(), shown.size());
        for (records::TQuoteSymbolRecord* option : shown)
            for (int id = 481; id <= 486; ++id)
                sink += tboard->GetCellText(option, id).size();
        return shown.size();
    };
    auto refresh = [&] {
        tick();
        tboard->FillOptionChain();
        return shown.size();
    };
    auto strike = [&] {
        tick();
        for (int c : columns)
            sboard->FillStrikeBoardColumn(c);
        return columns.size();
    };

    if (!only.empty()) {
        const std::function<std::size_t()> pass = only == "cells" ? std::function<std::size_t()>(cells)
            : only == "refresh"                                   ? std::function<std::size_t()>(refresh)
                                                                  : std::function<std::size_t()>(strike);
        std::printf("%s alone: %.3g options/s\n", only.c_str(), OptionsPerSecond(pass, onlySeconds));
        runs = 0;
    }
    std::unique_ptr<optionbench::NumpyReference> numpy;
    if (!python.empty()) {
        numpy = std::make_unique<optionbench::NumpyReference>(python, script);
        if (numpy->Turn(kTurnSeconds) <= 0) {
            std::fprintf(stderr, "%s --serve did not answer (numpy/scipy missing?)\n", script.c_str());
            numpy.reset();
        }
    }
    OptionsPerSecond(cells, kTurnSeconds);
    OptionsPerSecond(refresh, kTurnSeconds);
    OptionsPerSecond(strike, kTurnSeconds);
    const char* names[] = {"cells", "refresh", "strike"};
    std::vector<std::vector<double>> runRates(4), runRatios(3);
    for (int run = 0; run < runs; ++run) {
        std::vector<double> rates[4], ratios[3];
        for (int turn = 0; turn < kTurns; ++turn) {
            double figure[4] = {};
            auto ours = [&] {
                figure[0] = OptionsPerSecond(cells, kTurnSeconds);
                figure[1] = OptionsPerSecond(refresh, kTurnSeconds);
                figure[2] = OptionsPerSecond(strike, kTurnSeconds);
            };
            if (turn % 2 == 0)
                ours();
            figure[3] = numpy ? numpy->Turn(kTurnSeconds) : 0;
            if (turn % 2 != 0)
                ours();
            for (int k = 0; k < 4; ++k)
                rates[k].push_back(figure[k]);
            for (int k = 0; k < 3; ++k)
                ratios[k].push_back(figure[3] > 0 ? figure[k] / figure[3] : 0);
        }
        double rate[4], ratio[3];
        for (int k = 0; k < 4; ++k)
            runRates[std::size_t(k)].push_back(rate[k] = Median(rates[k]));
        for (int k = 0; k < 3; ++k)
            runRatios[std::size_t(k)].push_back(ratio[k] = Median(ratios[k]));
        std::printf("run %d: numpy %.3g options/s;", run + 1, rate[3]);
        for (int k = 0; k < 3; ++k)
            std::printf(" %s %.3g options/s (%.3fx numpy)%s", names[k], rate[k], ratio[k], k < 2 ? "," : "\n");
        std::fflush(stdout);
        if (!jsonPrefix.empty())
            if (FILE* out = std::fopen((jsonPrefix + ".run" + std::to_string(run + 1) + ".json").c_str(), "w")) {
                std::fprintf(out,
                             "{\"benchmarks\": [{\"name\": \"OptionBoardBesideNumpy\", \"run_type\": \"iteration\", "
                             "\"numpy_options/s\": %.1f, \"cells_options/s\": %.1f, \"refresh_options/s\": %.1f, "
                             "\"strike_options/s\": %.1f, \"cells_ratio\": %.5f, \"refresh_ratio\": %.5f, "
                             "\"strike_ratio\": %.5f, \"turns\": %d}]}\n",
                             rate[3], rate[0], rate[1], rate[2], ratio[0], ratio[1], ratio[2], kTurns);
                std::fclose(out);
            }
    }
    if (runs > 0) {
        std::printf("median of %d runs: numpy %.3g options/s;", runs, Median(runRates[3]));
        for (int k = 0; k < 3; ++k)
            std::printf(" %s %.3g options/s (%.3fx numpy)%s", names[k], Median(runRates[std::size_t(k)]),
                        Median(runRatios[std::size_t(k)]), k < 2 ? "," : "\n");
    }
    if (sink == 0)
        std::printf("(no cell text)\n");
    delete sboard;
    delete tboard;
    quote.Close();
    plat::test::ShutdownTestKit();
    return 0;
}
