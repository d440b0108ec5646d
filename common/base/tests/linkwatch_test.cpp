// The links' heartbeat, silence and reconnect rules stepped with chosen times: no socket, thread
// or timer. Each row is one call; "actions" is what the watch asked of the kernel on that call
// (H a heartbeat, C-2 a close with code -2), ticks=n repeats a tick n times one period apart.
#include "common/base/linkwatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace linkwatch_test {

namespace {

class Recorder : public TLinkActions {
public:
    void SendHeartbeat() override { done += "H"; }
    void CloseLink(std::int32_t code) override { done += "C" + std::to_string(code); }
    std::string done;
};

struct TStep {
    char call; // S start, T tick, R received, X stop
    std::int64_t atMs;
    int ticks; // T: how many ticks, one period apart from atMs
    const char* actions;
    std::int64_t silenceMs; // after the call
};

void RunSteps(const TLinkRules& rules, const std::vector<TStep>& steps)
{
    Recorder kernel;
    TLinkWatch watch(rules, kernel);
    int row = 0;
    for (const TStep& s : steps) {
        ++row;
        kernel.done.clear();
        switch (s.call) {
        case 'S':
            watch.Start(s.atMs);
            break;
        case 'T':
            for (int i = 0; i < s.ticks; ++i)
                watch.Tick(s.atMs + i * static_cast<std::int64_t>(rules.TickMs));
            break;
        case 'R':
            watch.Received();
            break;
        case 'X':
            watch.Stop();
            break;
        }
        EXPECT_EQ(kernel.done, s.actions) << "row " << row;
        EXPECT_EQ(watch.SilenceMs(), s.silenceMs) << "row " << row;
    }
}

} // namespace

TEST(LinkWatch, QuoteHeartbeatsAndThirtySecondsOfSilence)
{
    // Every 5 s a heartbeat; the sixth tick without a frame closes with -2, and so does every
    // tick after it until the link is down.
    const TLinkRules quote{5000, 30000, -2, true, false};
    RunSteps(quote,
             {
                 {'S', 1000, 0, "", 0},
                 {'T', 6000, 5, "HHHHH", 25000},
                 {'T', 31000, 1, "C-2", 30000},
                 {'T', 36000, 1, "C-2", 35000},
                 {'X', 0, 0, "", 35000},
                 {'T', 41000, 3, "", 35000}, // stopped: the timer's last ticks do nothing
                 // A reconnection starts from nothing; a frame restarts the count.
                 {'S', 100000, 0, "", 0},
                 {'T', 105000, 4, "HHHH", 20000},
                 {'R', 0, 0, "", 0},
                 {'T', 125000, 5, "HHHHH", 25000},
                 {'T', 150000, 1, "C-2", 30000},
                 // Ticks the timer missed: the whole time counts at the next one.
                 {'S', 200000, 0, "", 0},
                 {'T', 201000, 1, "H", 1000},
                 {'T', 231000, 1, "C-2", 31000},
             });
}

TEST(LinkWatch, OrderSilenceOfSixtySecondsStartsAgainAfterTheClose)
{
    const TLinkRules order{1000, 60000, -2, false, true};
    RunSteps(order,
             {
                 {'S', 0, 0, "", 0},
                 {'T', 1000, 30, "", 30000},
                 {'R', 0, 0, "", 0}, // an envelope at 30 s
                 {'T', 31000, 59, "", 59000},
                 {'T', 90000, 1, "C-2", 0},
                 {'T', 91000, 59, "", 59000},
                 {'T', 150000, 1, "C-2", 0},
                 {'T', 150000, 1, "", 0}, // no time passed: no silence
                 {'T', 149000, 1, "", 0}, // a clock set back counts nothing
             });
}

} // namespace linkwatch_test
