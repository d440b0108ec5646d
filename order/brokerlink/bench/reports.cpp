// Replaying order reports through the kernel's dispatch: 1k to 1M reports (a tenth of
// them fills) over a tenth as many orders in ten accounts, during the day's report transfer.
// Each report finds its order through the entry index, so the time per report should stay flat
// as the order list grows (a scan of every entry would grow with it).
#include "order/brokerlink/orderkernel.h"

#include "common/records/orderrecords.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

// Heap allocations of the whole process (every thread's), counted by the operators below.
std::atomic<std::size_t> g_allocations{0};

// Appends report i of a day of count reports to buffer, NUL-terminated.
void AppendReport(std::string& buffer, int i, int count)
{
    const int orders = count / 10;
    const int order = i % orders;
    const std::string account = std::to_string(1000000 + order % 10);
    const std::string symbol = "TXF" + std::to_string(order % 97);
    std::string body;
    if (i % 10 == 9) {
        body = "1=1;2=2;4=9A95;5=" + account + ";48=F;13=" + symbol + ";12=F;51=2;52=2;10=S" + std::to_string(order) +
            ";36=F" + std::to_string(i) + ";38=1;70=10.5;39=90000;";
    } else {
        const bool first = i < orders;
        body = "1=1;2=1;4=9A95;5=" + account + ";48=F;13=" + symbol + ";12=F;51=2;52=2;6=I;24=" + (first ? "W" : "Y") +
            ";9=A" + std::to_string(order) + ";10=S" + std::to_string(order) + ";14=10;16=100;195=K" +
            std::to_string(order) + ";19=20240102;20=90000.123;21=20240102;";
    }
    buffer += body;
    buffer += '\0';
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// This thread's CPU time (user and system, page faults included) in nanoseconds: unlike wall
// time it does not grow while other builds on a shared machine hold the core.
std::int64_t ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

struct ReplayFigures {
    double usPerReport = -1; // negative when orders went missing
    double cpuUsPerReport = 0;
    double faultsPerReport = 0; // the process's page faults during the replay
    double allocsPerReport = 0; // the process's heap allocations during the replay
};

// One replay of count reports into a new kernel, as a log-in does, timed from the transfer's
// start. The reports come in chunks of 10 k, each made just before it is replayed (outside the
// measure), as a transfer's reports arrive in the receive buffer: a million made at once would
// be 200 MB of input read from memory, which a replay of 10 k would not pay. One buffer holds
// every chunk in turn, so that making a chunk takes no memory the replay then finds already
// touched. Step() replays the next chunk, so that another replay may run between two chunks.
class TReplay {
public:
    static constexpr int kChunk = 10000;

    explicit TReplay(int count) : count_(count), kernel_(std::make_unique<TOrderKernel>())
    {
        kernel_->StartKernel();
        for (int a = 0; a < 10; ++a) {
            auto* account = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
            std::strcpy(account->BranchCode, "9A95");
            std::strcpy(account->AccountNo, std::to_string(1000000 + a).c_str());
            account->AccountType = 'F';
            kernel_->Lists().Append(TOrderListKind::OrderAccounts, account);
        }
        buffer_.reserve(std::size_t{kChunk} * 256);
        starts_.reserve(kChunk + 1);
    }
    ~TReplay() { kernel_->StopKernel(); }
    TReplay(const TReplay&) = delete;
    TReplay& operator=(const TReplay&) = delete;

    // Replays the next chunk (the first also opens the day's transfer); false once every
    // report has been replayed.
    bool Step()
    {
        if (from_ >= count_)
            return false;
        buffer_.clear();
        starts_.assign(1, 0);
        for (int i = from_; i < std::min(count_, from_ + kChunk); ++i) {
            AppendReport(buffer_, i, count_);
            starts_.push_back(buffer_.size());
        }
        char start[] = "1=1;2=1;59=-1;"; // the day's transfer: reports post no notices
        const long faults0 = MinorFaults();
        const std::size_t allocations0 = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        const std::int64_t cpu0 = ThreadCpuNs();
        if (from_ == 0)
            kernel_->ParseData(start, static_cast<int>(std::strlen(start)));
        for (std::size_t k = 0; k + 1 < starts_.size(); ++k)
            kernel_->ParseData(buffer_.data() + starts_[k], static_cast<int>(starts_[k + 1] - starts_[k] - 1));
        spent_ += std::chrono::steady_clock::now() - t0;
        cpuSpent_ += ThreadCpuNs() - cpu0;
        faults_ += MinorFaults() - faults0;
        allocations_ += g_allocations.load() - allocations0;
        plat::PumpMessages(); // the fills' notices, outside the measure
        from_ += kChunk;
        return true;
    }

    ReplayFigures Figures() const
    {
        ReplayFigures f;
        f.faultsPerReport = static_cast<double>(faults_) / count_;
        f.allocsPerReport = static_cast<double>(allocations_) / count_;
        if (kernel_->Lists().Count(TOrderListKind::OrderEntries) == static_cast<std::size_t>(count_ / 10))
            f.usPerReport = static_cast<double>(spent_.count()) / 1000.0 / count_;
        f.cpuUsPerReport = static_cast<double>(cpuSpent_) / 1000.0 / count_;
        return f;
    }

private:
    int count_;
    plat::test::TempAppRoot root_;
    std::unique_ptr<TOrderKernel> kernel_;
    int from_ = 0;
    std::chrono::nanoseconds spent_{0};
    std::int64_t cpuSpent_ = 0;
    long faults_ = 0;
    std::size_t allocations_ = 0;
    std::string buffer_;
    std::vector<std::size_t> starts_;
};

ReplayFigures ReplayOnce(int count)
{
    TReplay replay(count);
    while (replay.Step()) {
    }
    return replay.Figures();
}

// The median of several replays (three of a million, five of fewer): one replay on a shared
// machine is as much the machine's moment as the replay's cost.
void BM_ReplayReports(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int replays = count >= 1000000 ? 3 : 5;
    double perReport = 0;
    double cpuPerReport = 0;
    double faults = 0;
    for (auto _ : state) {
        std::vector<ReplayFigures> runs;
        for (int i = 0; i < replays; ++i) {
            runs.push_back(ReplayOnce(count));
            if (runs.back().usPerReport < 0) {
                state.SkipWithError("orders missing");
                return;
            }
        }
        std::sort(runs.begin(), runs.end(),
                  [](const ReplayFigures& a, const ReplayFigures& b) { return a.usPerReport < b.usPerReport; });
        perReport = runs[runs.size() / 2].usPerReport;
        faults = runs[runs.size() / 2].faultsPerReport;
        std::sort(runs.begin(), runs.end(),
                  [](const ReplayFigures& a, const ReplayFigures& b) { return a.cpuUsPerReport < b.cpuUsPerReport; });
        cpuPerReport = runs[runs.size() / 2].cpuUsPerReport;
        state.SetIterationTime(perReport * count / 1e6);
    }
    state.counters["reports"] = count;
    state.counters["replays"] = replays;
    state.counters["us_per_report"] = perReport;
    // The replaying thread's CPU time (the median), which the machine's other work moves less.
    state.counters["cpu_us_per_report"] = cpuPerReport;
    state.counters["faults_per_report"] = faults;
}
BENCHMARK(BM_ReplayReports)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A million reports against ten thousand, the 10 k replays taken beside the million's chunks:
// after each of its hundred chunks of 10 k reports, a whole day of 10 k is replayed twice, each
// time into a kernel of its own, and the second replay is timed. The two sizes then share every
// moment of the machine (whose speed moves by half from one second to the next), and the 10 k
// replay timed finds its memory warm, as the median of a run of 10 k replays does (the first
// finds it among the million's lines).
void BM_ReplayScaling(benchmark::State& state)
{
    constexpr int kMillion = 1000000;
    ReplayFigures big;
    double small = 0;
    double smallCpu = 0;
    for (auto _ : state) {
        TReplay million(kMillion);
        std::int64_t smallNs = 0;
        double smallCpuUs = 0;
        int smallReports = 0;
        while (million.Step()) {
            ReplayOnce(TReplay::kChunk); // brings the 10 k day's memory back into the cache
            const ReplayFigures f = ReplayOnce(TReplay::kChunk);
            if (f.usPerReport < 0) {
                state.SkipWithError("orders missing");
                return;
            }
            smallNs += static_cast<std::int64_t>(f.usPerReport * 1000.0 * TReplay::kChunk);
            smallCpuUs += f.cpuUsPerReport * TReplay::kChunk;
            smallReports += TReplay::kChunk;
        }
        big = million.Figures();
        if (big.usPerReport < 0) {
            state.SkipWithError("orders missing");
            return;
        }
        small = static_cast<double>(smallNs) / 1000.0 / smallReports;
        smallCpu = smallCpuUs / smallReports;
        state.SetIterationTime(big.usPerReport * kMillion / 1e6);
    }
    state.counters["us_per_report"] = big.usPerReport;
    state.counters["cpu_us_per_report"] = big.cpuUsPerReport;
    state.counters["faults_per_report"] = big.faultsPerReport;
    state.counters["small_us_per_report"] = small;
    state.counters["small_cpu_us_per_report"] = smallCpu;
    state.counters["ratio"] = small > 0 ? big.usPerReport / small : 0;
    state.counters["cpu_ratio"] = smallCpu > 0 ? big.cpuUsPerReport / smallCpu : 0;
}
BENCHMARK(BM_ReplayScaling)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The replay a log-in does, the first in the process, against warm replays of the same day
// after it (the median of three), in wall time and in the replaying thread's CPU time. Meaningful
// only as the process's first benchmark: run it alone (--benchmark_filter=BM_ReplayColdThenWarm),
// as scripts/run-benchmarks.sh does.
void BM_ReplayColdThenWarm(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ReplayFigures cold;
    double warm = 0;
    double warmCpu = 0;
    double warmAllocs = 0;
    for (auto _ : state) {
        cold = ReplayOnce(count);
        std::vector<double> warmRuns;
        std::vector<double> warmCpuRuns;
        for (int i = 0; i < 3; ++i) {
            const ReplayFigures f = ReplayOnce(count);
            warmRuns.push_back(f.usPerReport);
            warmCpuRuns.push_back(f.cpuUsPerReport);
            warmAllocs = f.allocsPerReport;
        }
        std::sort(warmRuns.begin(), warmRuns.end());
        std::sort(warmCpuRuns.begin(), warmCpuRuns.end());
        warm = warmRuns[1];
        warmCpu = warmCpuRuns[1];
        if (cold.usPerReport < 0 || warmRuns.front() < 0) {
            state.SkipWithError("orders missing");
            return;
        }
        state.SetIterationTime(cold.usPerReport * count / 1e6);
    }
    state.counters["reports"] = count;
    state.counters["cold_us_per_report"] = cold.usPerReport;
    state.counters["cold_faults_per_report"] = cold.faultsPerReport;
    // What the first replay allocates beyond a warm one is what a pool or a reserve could
    // still take from it.
    state.counters["cold_allocs_per_report"] = cold.allocsPerReport;
    state.counters["warm_allocs_per_report"] = warmAllocs;
    state.counters["warm_us_per_report"] = warm;
    state.counters["cold_ratio"] = warm > 0 ? cold.usPerReport / warm : 0;
    state.counters["cold_cpu_us_per_report"] = cold.cpuUsPerReport;
    state.counters["warm_cpu_us_per_report"] = warmCpu;
    state.counters["cold_cpu_ratio"] = warmCpu > 0 ? cold.cpuUsPerReport / warmCpu : 0;
}
BENCHMARK(BM_ReplayColdThenWarm)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK_MAIN();
