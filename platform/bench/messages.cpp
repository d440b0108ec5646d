// How many posted messages per second one worker thread gets through to the GUI thread, with
// a QCoreApplication event loop draining them (msgs_per_sec).
#include "platform/core/messages.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

#include <thread>

namespace {

void PostFromWorkerToGui(benchmark::State& state)
{
    const std::int64_t perIteration = state.range(0);
    std::int64_t received = 0;
    QEventLoop* loop = nullptr;
    const HWND hwnd = plat::CreateMessageTarget([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        if (++received == perIteration)
            loop->quit();
        return 0;
    });
    for (auto _ : state) {
        received = 0;
        QEventLoop eventLoop;
        loop = &eventLoop;
        std::thread worker([&] {
            for (std::int64_t i = 0; i < perIteration; ++i)
                PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
        });
        eventLoop.exec();
        worker.join();
    }
    DestroyWindow(hwnd);
    const auto total = static_cast<double>(state.iterations() * perIteration);
    state.counters["msgs_per_sec"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}

BENCHMARK(PostFromWorkerToGui)->Arg(1 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // this thread is the GUI thread
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
