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
        body = "1=1;2=2;4=9A95;5=" + account + ";48=F;13=" + symbol + ";12=F;51=2;52=2;10=S" +
            std::to_string(order) + ";36=F" + std::to_string(i) + ";38=1;70=10.5;39=90000;";
    } else {
        const bool first = i < orders;
        body = "1=1;2=1;4=9A95;5=" + account + ";48=F;13=" + symbol + ";12=F;51=2;52=2;6=I;24=" +
            (first ? "W" : "Y") + ";9=A" + std::to_string(order) + ";10=S" + std::to_string(order) +
            ";14=10;16=100;195=K" + std::to_string(order) + ";19=20240102;20=90000.123;21=20240102;";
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
// start.
ReplayFigures ReplayOnce(int count)
{
    plat::test::TempAppRoot root;
    auto kernel = std::make_unique<TOrderKernel>();
    kernel->StartKernel();
    for (int a = 0; a < 10; ++a) {
        auto* account = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(account->BranchCode, "9A95");
        std::strcpy(account->AccountNo, std::to_string(1000000 + a).c_str());
        account->AccountType = 'F';
        kernel->Lists().Append(TOrderListKind::OrderAccounts, account);
    }
    // The reports come in chunks of 10 k, each made just before it is replayed (outside the
    // measure), as a transfer's reports arrive in the receive buffer: a million made at once
    // would be 200 MB of input read from memory, which a replay of 10 k would not pay. One
    // buffer holds every chunk in turn, so that making a chunk takes no memory the replay then
    // finds already touched.
    constexpr int kChunk = 10000;
    std::chrono::nanoseconds spent{0};
    std::int64_t cpuSpent = 0;
    long faults = 0;
    std::size_t allocations = 0;
    std::string buffer;
    buffer.reserve(std::size_t{kChunk} * 256);
    std::vector<std::size_t> starts;
    starts.reserve(kChunk + 1);
    char start[] = "1=1;2=1;59=-1;"; // the day's transfer: reports post no notices
    for (int from = -kChunk; from < count; from += kChunk) {
        buffer.clear();
        starts.assign(1, 0);
        for (int i = std::max(from, 0); i < std::min(count, from + kChunk); ++i) {
            AppendReport(buffer, i, count);
            starts.push_back(buffer.size());
        }
        const long faults0 = MinorFaults();
        const std::size_t allocations0 = g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        const std::int64_t cpu0 = ThreadCpuNs();
        if (from < 0)
            kernel->ParseData(start, static_cast<int>(std::strlen(start)));
        for (std::size_t k = 0; k + 1 < starts.size(); ++k)
            kernel->ParseData(buffer.data() + starts[k], static_cast<int>(starts[k + 1] - starts[k] - 1));
        spent += std::chrono::steady_clock::now() - t0;
        cpuSpent += ThreadCpuNs() - cpu0;
        faults += MinorFaults() - faults0;
        allocations += g_allocations.load() - allocations0;
        plat::PumpMessages(); // the fills' notices, outside the measure
    }
    ReplayFigures f;
    f.faultsPerReport = static_cast<double>(faults) / count;
    f.allocsPerReport = static_cast<double>(allocations) / count;
    if (kernel->Lists().Count(TOrderListKind::OrderEntries) == static_cast<std::size_t>(count / 10))
        f.usPerReport = static_cast<double>(spent.count()) / 1000.0 / count;
    f.cpuUsPerReport = static_cast<double>(cpuSpent) / 1000.0 / count;
    kernel->StopKernel();
    return f;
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
