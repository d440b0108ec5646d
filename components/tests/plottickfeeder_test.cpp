// A feeder thread appends trades while the chart draws on the GUI thread (run it under
// -DVANTORO_SANITIZE=thread to see that appends and the chart's reads do not race).
#include "components/plottick.h"

#include "components/tests/tickchartkit.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plottickfeeder_test {

namespace {

TEST(PlotTickFeeder, TradesArriveWhileThePassesRun)
{
    tickkit::Instrument index(dexTX, "0000", "加權指數", 17000, 1, 2);
    tickkit::Instrument futures(dexTX, "TXF", "台指期", 17010, 2, 0);
    index.Trade(90000, 17000, 100);
    futures.Trade(90000, 17010, 10);
    index.rec.high = 17100;
    index.rec.low = 16900;
    tickkit::ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    chart.SetAgvPrice(true);
    chart.Draw(index.ptr(), futures.ptr());

    constexpr int kTrades = 4000;
    constexpr int kBurst = 100;
    std::atomic<bool> done{false};
    // The feeder waits for a pass asleep: spinning, it would take the core the passes need.
    std::mutex passMutex;
    std::condition_variable passed;
    int passesDone = 0;
    std::thread feeder([&] {
        // Only the tick lists grow on this thread.
        int indexTotal = index.total;
        int futuresTotal = futures.total;
        for (int i = 1; i <= kTrades; ++i) {
            const int minute = i / 30;
            const int hhmm = (9 + minute / 60) * 100 + minute % 60;
            rec_tick t;
            t.time = hhmm * 100 + i % 60;
            t.price = 17000 + static_cast<float>(i % 90);
            t.volume = 5;
            t.totalVolume = indexTotal += 5;
            index.list.Add(t);
            t.price += 10;
            t.volume = 1;
            t.totalVolume = futuresTotal += 1;
            futures.list.Add(t);
            // Burst by burst, each while the chart draws: the next waits for another pass.
            if (i % kBurst == 0) {
                std::unique_lock lock(passMutex);
                passed.wait(lock, [&] { return passesDone > i / kBurst; });
            }
        }
        done = true;
    });
    int passes = 0;
    while (!done) {
        chart.Redraw();
        if (++passes % 8 == 0) {
            chart.DrawAll();
            chart.mouse_move(chart.MapRect().Left + 10, chart.MapRect().Top + 10);
        }
        {
            std::lock_guard lock(passMutex);
            ++passesDone;
        }
        passed.notify_one();
    }
    feeder.join();
    chart.Redraw();
    EXPECT_GE(passes, kTrades / kBurst);
    EXPECT_EQ(index.list.Count(), kTrades + 1);
    ASSERT_FALSE(chart.MasterMinutes().empty());
    EXPECT_EQ(chart.MasterMinutes().back().minute, (9 + (kTrades / 30) / 60) * 100 + (kTrades / 30) % 60);
    int volume = 0;
    for (const TMinuteRecord& m : chart.MasterMinutes())
        volume += m.volume;
    EXPECT_EQ(volume, 100 + 5 * kTrades);
}

} // namespace

} // namespace plottickfeeder_test
