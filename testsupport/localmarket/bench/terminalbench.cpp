// The whole terminal's cost of a live board, as a user meets it: DeskHost started by the run
// command's start script on a virtual display (Xvfb), against the local market with 2,000 more
// stocks (--stocks: one category board holds them all), logged in as the demonstration user, with that
// board on the page. The market moves only what the terminal watches at the given rate, and
// stamps each trade's size with the time it was due to leave; the board's paint probe
// (VANTORO_PAINT_PROBE) turns each newly painted size cell into a latency, taken once the painted
// frame has gone to the X server. The board's registration limit is raised for the run, so that
// all its rows are registered and watched.
//
// After a warm-up, for the given seconds: the GUI thread's and the whole process's CPU time over
// the wall time (from /proc), the latency from the market's send stamp to the painted cell
// (p50, p99, max), DeskHost's resident size, and the number of cells the probe saw. One line:
//   rate=20000 seconds=20 gui=12.3% process=30.1% p50_ms=9.1 p99_ms=31.0 max_ms=52.3 rss_mb=210 painted=12345
//   wakeups_per_k=40.1 threads=DeskHost(1234):12.3%/20,pl-frame(1240):3.1%/8,...
// (wakeups_per_k: the process's voluntary switches, each the end of a sleep, per thousand updates
// sent; threads: each busy thread's name(id):CPU share/its wake-ups per thousand updates)
// Exit code 0 when the run was measured, 1 when a step failed (its reason on the error output).
//
// Run: scripts/bench-terminal.sh (builds nothing; it runs this program for each rate and run).
//   terminalbench [--rate R] [--seconds S] [--warmup S] [--stocks N] [--batch-us N] [--shots FOLDER]
// (--stocks: the board's rows, 10,000 at most: one category of the market's holds them; more is refused)
// (--warmup: 5 s by default, and a second more for each 400 rows past 2,000: a board of thousands
// of rows takes that long to register and fill them all before its figures mean its steady state)
// (--batch-us: the market's write batching, vantoro-localmarket --batch-us; default its own)
// With --market 1 it measures the local market alone instead, in this process, without a client:
//   market rate=20 seconds=10 process=0.05% served=20/s
// With --startup 1 it measures the start instead, on a virtual display with its window manager:
// DeskHost started from its application root until its quote log-in window shows, beside a bare
// Qt dialog program (BareDialog) started the same way until its dialog shows; both once unmeasured
// first (the files in the page cache), then each started nine times, taking turns, and timed from
// its start to the window seen, with its resident size at that moment (the medians of the nine),
// on a desktop with a session bus as a user's has:
//   startup deskhost_ms=180 dialog_ms=60 ratio=3.00 deskhost_rss_mb=80 dialog_rss_mb=30 rss_ratio=2.67 probe_ms=4
// (--maps FILE: the shared libraries DeskHost has mapped when its log-in window shows, a path a
// line, for tools/layering.py --start-maps)
// (probe_ms: the longest look of the desktop probe at the windows; it looks as the window manager
// maps a window, and a start is timed to the arrival of the map that showed the window, so the
// look's own length, which grows with what the server is busy with, is not in the figures)
#include "platform/core/meminifile.h"
#include "testsupport/localmarket/approot.h"
#include "testsupport/localmarket/localmarket.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;
using plat::test::VirtualDesktop;
using plat::test::XWindow;

constexpr int kStepMs = 240000; // a loaded machine may take long to start the terminal

struct Settings {
    double rate = 20000;
    double seconds = 20;
    double warmup = -1; // -1: by the rows (see the head of this file)
    int stocks = 2000;
    int batchUs = -1; // the market's write batching (-1: its default)
    std::string shots; // where the screen pictures go ("" none)
    bool marketOnly = false;
    bool startup = false;
    std::string maps; // with --startup: where the libraries DeskHost has mapped at its log-in go
};

int FreePort()
{
    plat::test::TcpListener listener;
    return listener.Port();
}

// utime + stime of a /proc stat line, in clock ticks.
long long StatTicks(const std::string& stat)
{
    // The command name may hold spaces: the fields start after its closing parenthesis.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

long long RssKb(pid_t pid)
{
    std::istringstream in(localmarket::ReadWholeFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return 0;
}

struct CpuPoint {
    long long gui = 0;
    long long process = 0;
    std::chrono::steady_clock::time_point at;
};

CpuPoint ReadCpu(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    CpuPoint p;
    p.at = std::chrono::steady_clock::now();
    // The GUI thread is the process's first thread.
    p.gui = StatTicks(localmarket::ReadWholeFile(base + "/task/" + std::to_string(pid) + "/stat"));
    p.process = StatTicks(localmarket::ReadWholeFile(base + "/stat"));
    return p;
}

// Each thread's name, CPU ticks and wake-ups (voluntary switches: each sleep ends in one).
struct ThreadPoint {
    std::string name;
    long long ticks = 0;
    long long wakeups = 0;
};

std::map<long, ThreadPoint> ReadThreads(pid_t pid)
{
    std::map<long, ThreadPoint> out;
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        ThreadPoint t;
        const std::string stat = localmarket::ReadWholeFile(task.path() / "stat");
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        t.name = stat.substr(open + 1, close - open - 1);
        t.ticks = StatTicks(stat);
        std::istringstream in(localmarket::ReadWholeFile(task.path() / "status"));
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                t.wakeups = std::atoll(line.c_str() + 24);
        out[std::atol(task.path().filename().c_str())] = t;
    }
    return out;
}

std::vector<long long> ReadSamples(const fs::path& file)
{
    std::vector<long long> out;
    std::ifstream in(file);
    long long v = 0;
    while (in >> v)
        out.push_back(v);
    return out;
}

double Percentile(std::vector<long long> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return static_cast<double>(v[at]);
}

class TerminalRun {
public:
    TerminalRun(const Settings& s) : s_(s) { }
    ~TerminalRun()
    {
        if (terminal_.state() != QProcess::NotRunning && !Stop()) {
            terminal_.kill();
            terminal_.waitForFinished(10000);
        }
        if (!home_.empty() && ok_)
            fs::remove_all(home_);
    }

    bool Run()
    {
        std::string why;
        if (!VirtualDesktop::Available(&why))
            return Fail(why);
        if (!LayOut() || !desktop_.Start(home_, true))
            return Fail("the virtual display did not start");
        if (!Start())
            return Fail("the start script did not start");
        if (!LogIn())
            return false;
        // Warm-up: the board paints stamps, then the figures start. On a loaded machine the
        // frame may take the first clicks before its tabs are ready: the board is opened again.
        bool painting = false;
        for (int attempt = 0; attempt < 3 && !painting; ++attempt) {
            OpenBoard();
            painting =
                PumpUntil([&] { return !ReadSamples(probe_).empty() || terminal_.state() == QProcess::NotRunning; },
                          attempt < 2 ? 30000 : kStepMs) &&
                terminal_.state() != QProcess::NotRunning;
        }
        if (!painting)
            return Fail("no painted stamp reached the probe");
        PumpFor(s_.warmup >= 0 ? s_.warmup : 5 + std::max(0, s_.stocks - 2000) / 400.0);
        const pid_t pid = localmarket::HostPidOfRoot(root_);
        const std::size_t skip = ReadSamples(probe_).size();
        const CpuPoint a = ReadCpu(pid);
        const std::map<long, ThreadPoint> threadsBefore = ReadThreads(pid);
        PumpFor(s_.seconds);
        const CpuPoint b = ReadCpu(pid);
        const std::map<long, ThreadPoint> threadsAfter = ReadThreads(pid);
        const long long rss = RssKb(pid);
        Shot("board");
        if (!Stop())
            return Fail("DeskHost did not close");
        std::vector<long long> samples = ReadSamples(probe_); // the probe writes the rest on closing
        samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(std::min(skip, samples.size())));
        const double wall = std::chrono::duration<double>(b.at - a.at).count();
        const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
        // Per thread (the busy ones, by name): CPU share and wake-ups per thousand updates sent.
        const double thousands = s_.rate * wall / 1000;
        long long wakeups = 0;
        std::string threads;
        for (const auto& [tid, after] : threadsAfter) {
            const auto before = threadsBefore.find(tid);
            const ThreadPoint start = before == threadsBefore.end() ? ThreadPoint{} : before->second;
            const double cpu = 100.0 * static_cast<double>(after.ticks - start.ticks) / tick / wall;
            const long long woke = after.wakeups - start.wakeups;
            wakeups += woke;
            if (cpu >= 0.1 || woke / std::max(thousands, 1e-9) >= 1) {
                char part[160];
                std::snprintf(part, sizeof part, "%s%s(%ld):%.1f%%/%.0f", threads.empty() ? "" : ",",
                              after.name.c_str(), tid, cpu, static_cast<double>(woke) / std::max(thousands, 1e-9));
                threads += part;
            }
        }
        std::printf("rate=%.0f seconds=%.0f gui=%.1f%% process=%.1f%% p50_ms=%.1f p99_ms=%.1f max_ms=%.1f rss_mb=%lld "
                    "painted=%zu wakeups_per_k=%.1f threads=%s\n",
                    s_.rate, wall, 100.0 * static_cast<double>(b.gui - a.gui) / tick / wall,
                    100.0 * static_cast<double>(b.process - a.process) / tick / wall, Percentile(samples, 0.5) / 1000,
                    Percentile(samples, 0.99) / 1000, Percentile(samples, 1.0) / 1000, rss / 1024, samples.size(),
                    static_cast<double>(wakeups) / std::max(thousands, 1e-9), threads.c_str());
        std::fflush(stdout);
        ok_ = !samples.empty();
        return ok_ || Fail("no painted stamp in the measured time");
    }

private:
    bool Fail(const std::string& why)
    {
        std::fprintf(stderr, "terminalbench: %s\n", why.c_str());
        if (!home_.empty()) {
            desktop_.Shot(home_ + "failed.png");
            for (const XWindow& w : desktop_.Windows())
                std::fprintf(stderr, "  window %d,%d %dx%d %s %s\n", w.x, w.y, w.width, w.height, w.types.c_str(),
                             w.title.c_str());
            std::fprintf(stderr, "  terminal: %s\n", terminal_.readAll().toStdString().c_str());
            std::fprintf(stderr, "  screen: %sfailed.png\n  market: %s\n", home_.c_str(),
                         localmarket::ReadWholeFile(root_ + "Temp/localmarket.log").c_str());
        }
        return false;
    }

    bool LayOut()
    {
        const char* app = std::getenv("VANTORO_APP_ROOT");
        const fs::path build = app ? fs::path(app) : fs::path(BENCH_APP_ROOT);
        std::string folder = (fs::temp_directory_path() / "bench-terminal-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return false;
        home_ = folder + "/";
        root_ = home_ + "app/";
        localmarket::LayOutAppRoot(build, BENCH_SHIPPED_ROOT, root_);
        // An instance name of its own, so that a terminal the user runs is left alone; the desk
        // is one quote board as large as the screen allows.
        TMemIniFile ini(root_ + "System/System.ini");
        ini.WriteString("Application", "Mutex", "VantoroBench_" + std::to_string(::getpid()));
        ini.UpdateFile();
        // The board registers every row only when the whole board is within its limit (else the
        // page shown): raised above the generated stocks, so that the market's watched symbols
        // are all the board's rows and the updates spread over all of them.
        TMemIniFile board(root_ + "System/TickerWall.ini");
        board.WriteInteger("System", "MaxRegSymCount",
                           std::max(board.ReadInteger("System", "MaxRegSymCount", 250), s_.stocks + 100));
        board.UpdateFile();
        fs::create_directories(root_ + "MultiFrame/Bench");
        std::ofstream(root_ + "MultiFrame/ViewsGroup.ini") << "[Bench]\nCaption=Bench\nViewPath=Bench\n";
        std::ofstream(root_ + "MultiFrame/Bench/0.ini")
            << "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=960\n"
               "[Children.Property]\nBorderStyle=2\n"
               "[FormCateView_1]\nClassName=TFormCateView\nLeft=0\nTop=0\nWidth=1260\nHeight=900\n";
        probe_ = root_ + "Temp/paint-probe.txt";
        fs::create_directories(root_ + "Temp");
        return true;
    }

    bool Start()
    {
        QProcessEnvironment env = desktop_.Environment();
        env.insert("VANTORO_APP_ROOT", QString::fromStdString(root_));
        env.insert("VANTORO_BUILD_DIR", QStringLiteral(BENCH_BUILD_DIR));
        env.insert("VANTORO_LOCAL_MARKET_QUOTE_PORT", QString::number(FreePort()));
        env.insert("VANTORO_LOCAL_MARKET_ORDER_PORT", QString::number(FreePort()));
        env.insert("VANTORO_LOCAL_MARKET_CLOUD_PORT", QString::number(FreePort()));
        env.insert("VANTORO_LOCAL_MARKET_RATE", QString::number(s_.rate, 'f', 0));
        QString market = QString("--stocks %1 --watched-only --stamp --no-messages").arg(s_.stocks);
        if (s_.batchUs >= 0)
            market += QString(" --batch-us %1").arg(s_.batchUs);
        env.insert("VANTORO_LOCAL_MARKET_ARGS", market);
        env.insert("VANTORO_PAINT_PROBE", QString::fromStdString(probe_));
        env.remove("VANTORO_LOCAL_MARKET");
        terminal_.setProcessEnvironment(env);
        terminal_.setProcessChannelMode(QProcess::MergedChannels);
        terminal_.start("bash", {QStringLiteral(BENCH_SOURCE_ROOT "/scripts/start-terminal.sh")});
        return terminal_.waitForStarted(kStepMs);
    }

    bool LogIn()
    {
        // The quote log-in: its caption ends with "登入" (log-in).
        XWindow login;
        if (!WaitFor([&] {
                for (const XWindow& w : desktop_.Windows())
                    if (!w.Small() && !w.popup && w.title.size() >= 6 &&
                        w.title.compare(w.title.size() - 6, 6, "登入") == 0) {
                        login = w;
                        return true;
                    }
                return false;
            }))
            return Fail("the quote log-in did not show");
        // Typed keys go to the focused window: an activation the window manager has not carried
        // out yet on a loaded machine would leave the name and password half typed.
        const auto focused = [&] { return desktop_.Focused() == login.id; };
        if (!WaitFor([&] {
                return focused() ||
                    (desktop_.Run({"windowactivate", "--sync", QString::number(login.id)}) == 0 &&
                     PumpUntil(focused, 2000));
            }))
            return Fail("the quote log-in never took the focus");
        Type("demo");
        desktop_.Run({"key", "Tab"});
        Type("demo1234");
        Click(login.x + login.width - 48, login.y + login.height - 40);
        if (!WaitFor([&] {
                for (const XWindow& w : desktop_.Windows())
                    if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000) {
                        frame_ = w;
                        return true;
                    }
                return false;
            }))
            return Fail("the frame did not open after the log-in");
        return true;
    }

    void OpenBoard()
    {
        // The industry tab, then the last category (the generated stocks) in its second box.
        PumpFor(2);
        Click(frame_.x + 148, frame_.y + kMenuBandHeight + 40);
        PumpFor(2);
        Click(frame_.x + kCategoryBoxX, frame_.y + kMenuBandHeight + kCategoryBoxY);
        PumpFor(1);
        desktop_.Run({"key", "End"});
        desktop_.Run({"key", "Return"});
        Shot("opened");
    }

    bool Stop()
    {
        if (const pid_t pid = localmarket::HostPidOfRoot(root_))
            ::kill(pid, SIGTERM);
        return terminal_.waitForFinished(kStepMs);
    }

    bool WaitFor(const std::function<bool()>& condition)
    {
        return PumpUntil([&] { return condition() || terminal_.state() == QProcess::NotRunning; }, kStepMs) &&
            terminal_.state() != QProcess::NotRunning;
    }
    void PumpFor(double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        PumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, int(seconds * 1000) + 5000);
    }
    void Click(int x, int y) { desktop_.Run({"mousemove", QString::number(x), QString::number(y), "click", "1"}); }
    void Type(const std::string& text) { desktop_.Run({"type", "--delay", "30", QString::fromStdString(text)}); }
    void Shot(const std::string& name)
    {
        if (!s_.shots.empty())
            desktop_.Shot(s_.shots + "/terminal-" + std::to_string(int(s_.rate)) + "-" + name + ".png");
    }

    static constexpr int kCategoryBoxX = 213;
    static constexpr int kCategoryBoxY = 63;
    // The frame's menu band sits above the desk the board fills.
    static constexpr int kMenuBandHeight = 26;

    Settings s_;
    VirtualDesktop desktop_;
    QProcess terminal_;
    XWindow frame_;
    std::string home_;
    std::string root_;
    std::string probe_;
    bool ok_ = false;
};

// The start, as a user meets it: the program's wall time until its log-in window shows.
class StartupRun {
public:
    explicit StartupRun(std::string maps) : maps_(std::move(maps)) { }
    ~StartupRun()
    {
        if (!home_.empty() && ok_)
            fs::remove_all(home_);
    }

    bool Run()
    {
        std::string why;
        if (!VirtualDesktop::Available(&why))
            return Fail(why);
        const char* app = std::getenv("VANTORO_APP_ROOT");
        const fs::path build = app ? fs::path(app) : fs::path(BENCH_APP_ROOT);
        std::string folder = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return Fail("no temporary folder");
        home_ = folder + "/";
        root_ = home_ + "app/";
        localmarket::LayOutAppRoot(build, BENCH_SHIPPED_ROOT, root_);
        TMemIniFile ini(root_ + "System/System.ini");
        ini.WriteString("Application", "Mutex", "VantoroBench_" + std::to_string(::getpid()));
        ini.UpdateFile();
        if (!desktop_.Start(home_, true))
            return Fail("the virtual display did not start");
        // A user's desktop session has its bus: without one, every Qt program (the bare dialog
        // too) forks at its start to look for one, and the fork's price grows with the process.
        if (std::string why; !desktop_.StartSessionBus(&why))
            std::fprintf(stderr, "terminalbench: the starts run without a session bus: %s\n", why.c_str());
        // The run command's ports, the same for every start: its host lists name them.
        quotePort_ = FreePort();
        orderPort_ = FreePort();
        cloudPort_ = FreePort();
        // Four ways to the window, each once unmeasured (what they read from disk is then in the
        // page cache for all): DeskHost alone, the bare dialog, and the run command's start
        // (scripts/start-terminal.sh, what run-terminal.sh runs once its build is done) with the
        // local market already running and with the market started by it.
        enum Way { kDialog, kHost, kRunMarketUp, kRunMarketStarted, kWays };
        const char* const classes[kWays] = {"BareDialog", "DeskHost", "DeskHost", "DeskHost"};
        auto timeWay = [&](int way, Figure& out) {
            switch (way) {
            case kDialog:
                return Time(Dialog(), classes[way], out);
            case kHost:
                return Time(Host(), classes[way], out);
            case kRunMarketUp:
                return StartMarket() && Time(RunCommand(), classes[way], out);
            default:
                return Time(RunCommand(), classes[way], out);
            }
        };
        std::vector<Figure> figures[kWays];
        for (int way = 0; way < kWays; ++way) {
            Figure unmeasured;
            if (!timeWay(way, unmeasured))
                return false;
        }
        // Then kStarts starts of each, taking turns (each round starts with the next way), and the
        // median of each: one start on a shared machine is at the mercy of its neighbours.
        for (int i = 0; i < kStarts; ++i)
            for (int k = 0; k < kWays; ++k) {
                const int way = (i + k) % kWays;
                Figure f;
                if (!timeWay(way, f))
                    return false;
                figures[way].push_back(f);
            }
        const Figure dialog = Median(figures[kDialog]), host = Median(figures[kHost]);
        const Figure up = Median(figures[kRunMarketUp]), started = Median(figures[kRunMarketStarted]);
        double probe = 0;
        for (const Figure& f : {dialog, host, up, started})
            probe = std::max(probe, f.probeMs);
        std::printf("startup deskhost_ms=%.0f dialog_ms=%.0f ratio=%.2f deskhost_rss_mb=%.0f dialog_rss_mb=%.0f "
                    "rss_ratio=%.2f run_ms=%.0f run_ratio=%.2f run_start_ms=%.0f run_start_ratio=%.2f probe_ms=%.0f\n",
                    host.ms, dialog.ms, host.ms / dialog.ms, host.rssKb / 1024.0, dialog.rssKb / 1024.0,
                    static_cast<double>(host.rssKb) / static_cast<double>(dialog.rssKb), up.ms, up.ms / dialog.ms,
                    started.ms, started.ms / dialog.ms, probe);
        std::fflush(stdout);
        ok_ = true;
        return true;
    }

private:
    struct Figure {
        double ms = 0;
        long long rssKb = 0;
        double probeMs = 0;
    };
    static constexpr int kStarts = 9;

    // The median time and the median resident size (each on its own), and the longest look.
    static Figure Median(std::vector<Figure> figures)
    {
        Figure out;
        const std::size_t middle = figures.size() / 2;
        for (const Figure& f : figures)
            out.probeMs = std::max(out.probeMs, f.probeMs);
        std::nth_element(figures.begin(), figures.begin() + middle, figures.end(),
                         [](const Figure& a, const Figure& b) { return a.ms < b.ms; });
        out.ms = figures[middle].ms;
        std::nth_element(figures.begin(), figures.begin() + middle, figures.end(),
                         [](const Figure& a, const Figure& b) { return a.rssKb < b.rssKb; });
        out.rssKb = figures[middle].rssKb;
        return out;
    }
    struct Program {
        QString path;
        QString folder;
        QProcessEnvironment env;
        QStringList arguments = {};
        bool session = false; // stopped as its whole session (a script and its children)
    };

    Program Host() const
    {
        QProcessEnvironment env = desktop_.Environment();
        env.insert("VANTORO_APP_ROOT", QString::fromStdString(root_));
        env.insert("VANTORO_BUILD_DIR", QStringLiteral(BENCH_BUILD_DIR));
        // Nothing answers: the log-in window shows all the same, and no market is started.
        env.insert("VANTORO_LOCAL_MARKET_QUOTE_PORT", QString::number(FreePort()));
        env.insert("VANTORO_LOCAL_MARKET_ORDER_PORT", QString::number(FreePort()));
        return {QString::fromStdString(root_ + "DeskHost"), QString::fromStdString(root_), env};
    }
    Program Dialog() const
    {
        return {QStringLiteral(BENCH_BARE_DIALOG), QString::fromStdString(home_), desktop_.Environment()};
    }
    // The run command's start, in a session of its own: the script, the market it may start and
    // DeskHost are stopped together.
    Program RunCommand() const
    {
        QProcessEnvironment env = desktop_.Environment();
        env.insert("VANTORO_APP_ROOT", QString::fromStdString(root_));
        env.insert("VANTORO_BUILD_DIR", QStringLiteral(BENCH_BUILD_DIR));
        env.insert("VANTORO_LOCAL_MARKET_QUOTE_PORT", QString::number(quotePort_));
        env.insert("VANTORO_LOCAL_MARKET_ORDER_PORT", QString::number(orderPort_));
        env.insert("VANTORO_LOCAL_MARKET_CLOUD_PORT", QString::number(cloudPort_));
        return {QStringLiteral("setsid"),
                QString::fromStdString(root_),
                env,
                {QStringLiteral(BENCH_SOURCE_ROOT "/scripts/start-terminal.sh")},
                true};
    }
    // A local market left running as an earlier run of the command leaves it (its pid file in
    // the application root's Temp folder), for the next start to use; that start's end stops it.
    bool StartMarket()
    {
        const std::string program = std::string(BENCH_BUILD_DIR) + "/bin/vantoro-localmarket";
        const std::string log = root_ + "Temp/localmarket.log";
        fs::create_directories(root_ + "Temp");
        fs::remove(log);
        QProcess market;
        market.setProgram(QString::fromStdString(program));
        market.setArguments({"--quote-port", QString::number(quotePort_), "--order-port", QString::number(orderPort_),
                             "--cloud-port", QString::number(cloudPort_), "--rate", "20", "--state",
                             QString::fromStdString(root_ + "Temp/localmarket-positions.txt"), "--control",
                             QString::fromStdString(root_ + "Temp/localmarket-control.txt")});
        market.setWorkingDirectory(QString::fromStdString(root_));
        market.setStandardOutputFile(QString::fromStdString(log));
        market.setStandardErrorFile(QString::fromStdString(log), QIODevice::Append);
        qint64 pid = 0;
        if (!market.startDetached(&pid))
            return Fail("the local market did not start");
        if (!PumpUntil([&] { return localmarket::ReadWholeFile(log).find("quotes on") != std::string::npos; }, kStepMs))
            return Fail("the local market did not get ready");
        std::ofstream(root_ + "Temp/localmarket.pid")
            << pid << " " << quotePort_ << " " << orderPort_ << " " << cloudPort_ << " " << program << "\n";
        return true;
    }

    // Starts the program with a desktop probe watching the screen, until a window of the class
    // whose caption ends with "登入" shows: the time is when the window manager's mapping of the
    // window's frame reached the probe, which then found the window there (the probe's clock is
    // the monotonic one, as steady_clock's).
    bool Time(const Program& program, const std::string& windowClass, Figure& out)
    {
        QProcess watch;
        watch.setProcessEnvironment(desktop_.Environment());
        watch.start(QString::fromLocal8Bit(std::getenv("VANTORO_DESKTOP_PROBE")),
                    {QStringLiteral("watch"), QString::fromStdString(windowClass), QStringLiteral("登入")});
        std::string said;
        const auto ReadLine = [&](const std::chrono::steady_clock::time_point until) {
            while (said.find('\n') == std::string::npos && watch.state() != QProcess::NotRunning &&
                   std::chrono::steady_clock::now() < until) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
                watch.waitForReadyRead(static_cast<int>(std::clamp<long long>(left.count(), 1, 100)));
                said += watch.readAllStandardOutput().toStdString();
            }
            said += watch.readAllStandardOutput().toStdString();
            const std::size_t end = said.find('\n');
            if (end == std::string::npos)
                return std::string();
            std::string line = said.substr(0, end);
            said.erase(0, end + 1);
            return line;
        };
        if (!watch.waitForStarted(kStepMs) ||
            ReadLine(std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMs)) != "ready")
            return Fail("the desktop probe did not start watching");
        QProcess process;
        process.setProcessEnvironment(program.env);
        process.setWorkingDirectory(program.folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        const auto start = std::chrono::steady_clock::now();
        process.start(program.path, program.arguments);
        if (!process.waitForStarted(kStepMs))
            return Fail(program.path.toStdString() + " did not start");
        const std::string seen = ReadLine(start + std::chrono::milliseconds(kStepMs));
        long long seenNs = 0, probeUs = 0;
        const bool ok = std::sscanf(seen.c_str(), "seen %lld %lld", &seenNs, &probeUs) == 2;
        if (ok) {
            out.rssKb = RssKb(static_cast<pid_t>(process.processId()));
            if (windowClass == "DeskHost")
                WriteMaps(static_cast<pid_t>(process.processId()));
            const auto startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
            out.ms = static_cast<double>(seenNs - startNs) / 1e6;
        }
        out.probeMs = static_cast<double>(probeUs) / 1000.0;
        if (watch.state() != QProcess::NotRunning) {
            watch.kill();
            watch.waitForFinished(kStepMs);
        }
        if (process.state() != QProcess::NotRunning) {
            const auto pid = static_cast<pid_t>(process.processId());
            ::kill(program.session ? -pid : pid, SIGTERM);
            if (!process.waitForFinished(kStepMs)) {
                process.kill();
                process.waitForFinished(10000);
            }
        }
        if (!ok)
            return Fail(program.path.toStdString() + ": its log-in window did not show\n" +
                        process.readAll().toStdString());
        return true;
    }

    bool Fail(const std::string& why)
    {
        std::fprintf(stderr, "terminalbench: %s\n", why.c_str());
        return false;
    }

    // The shared libraries the process has mapped, one path a line, sorted, to maps_ (once).
    void WriteMaps(pid_t pid)
    {
        if (maps_.empty() || mapsWritten_)
            return;
        std::istringstream in(localmarket::ReadWholeFile("/proc/" + std::to_string(pid) + "/maps"));
        std::vector<std::string> libraries;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t path = line.find('/');
            if (path != std::string::npos && line.find(".so", path) != std::string::npos)
                libraries.push_back(line.substr(path));
        }
        std::sort(libraries.begin(), libraries.end());
        libraries.erase(std::unique(libraries.begin(), libraries.end()), libraries.end());
        std::ofstream out(maps_);
        for (const std::string& library : libraries)
            out << library << "\n";
        mapsWritten_ = true;
    }

    VirtualDesktop desktop_;
    std::string home_;
    std::string root_;
    std::string maps_;
    bool mapsWritten_ = false;
    int quotePort_ = 0, orderPort_ = 0, cloudPort_ = 0;
    bool ok_ = false;
};

} // namespace

// The local market alone, in this process: its CPU share and the updates a second it served,
// with no client (updates are made and dropped, as with nobody watching).
int MarketOnly(const Settings& s)
{
    localmarket::Options options;
    options.rate = s.rate;
    options.data = BENCH_MARKET_DATA;
    if (s.batchUs >= 0)
        options.batchUs = s.batchUs;
    localmarket::LocalMarket market(options);
    if (!market.Ok()) {
        std::fprintf(stderr, "terminalbench: %s\n", market.Error().c_str());
        return 1;
    }
    market.Start();
    const pid_t pid = ::getpid();
    const CpuPoint a = ReadCpu(pid);
    const std::uint64_t sentBefore = market.Quotes().UpdatesSent();
    std::this_thread::sleep_for(std::chrono::duration<double>(s.seconds)); // the measure itself
    const CpuPoint b = ReadCpu(pid);
    const std::uint64_t sent = market.Quotes().UpdatesSent() - sentBefore;
    const double wall = std::chrono::duration<double>(b.at - a.at).count();
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::printf("market rate=%.0f seconds=%.0f process=%.2f%% served=%.0f/s\n", s.rate, wall,
                100.0 * static_cast<double>(b.process - a.process) / tick / wall, static_cast<double>(sent) / wall);
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--rate")
            s.rate = std::atof(value);
        else if (arg == "--seconds")
            s.seconds = std::atof(value);
        else if (arg == "--warmup")
            s.warmup = std::atof(value);
        else if (arg == "--stocks")
            s.stocks = std::atoi(value);
        else if (arg == "--batch-us")
            s.batchUs = std::atoi(value);
        else if (arg == "--shots")
            s.shots = value;
        else if (arg == "--market")
            s.marketOnly = std::string(value) == "1";
        else if (arg == "--startup")
            s.startup = std::string(value) == "1";
        else if (arg == "--maps")
            s.maps = value;
        else {
            std::fprintf(stderr, "terminalbench: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (s.rate <= 0 || s.seconds <= 0) {
        std::fprintf(stderr, "terminalbench: the rate and the seconds must be above 0\n");
        return 2;
    }
    // The board shown is one category of generated stocks, which holds at most this many: more
    // would be generated but never watched, and the run would measure fewer rows than it says.
    if (!s.marketOnly && (s.stocks < 1 || s.stocks > localmarket::kStocksPerExtraCategory)) {
        std::fprintf(stderr,
                     "terminalbench: --stocks %d: the board holds 1 to %d stocks (one category of the market's)\n",
                     s.stocks, localmarket::kStocksPerExtraCategory);
        return 2;
    }
    if (s.marketOnly)
        return MarketOnly(s);
    // Under a virtual display of its own: DISPLAY of the caller is not used.
    ::setenv("VANTORO_DESKTOP_PROBE", BENCH_DESKTOP_PROBE, 0);
    if (s.startup)
        return StartupRun(s.maps).Run() ? 0 : 1;
    return TerminalRun(s).Run() ? 0 : 1;
}
