// What the machine itself allows a latency benchmark, measured in the same run beside it: one
// loopback TCP send to a thread blocked in recv that then wakes a second thread, with plain
// sockets and a condition variable and nothing of ours in between. Benchmarks report their own
// percentiles as ratios to this floor's, since a shared machine moves absolute figures by tens
// of percent from one minute to the next.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::test {

// Steady-clock nanoseconds.
inline std::int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A fixed-rate schedule: item n is due at Begin + n / perSecond. A paced sender asks Due() for
// how many items should have left by now and sends those not yet sent in one write; each
// item's latency is counted from its due time, so a sender that runs late shows its delay.
class Pacer {
public:
    explicit Pacer(double perSecond, std::int64_t beginNs = SteadyNowNs())
        : perSecond_(perSecond), beginNs_(beginNs) { }
    std::int64_t BeginNs() const { return beginNs_; }
    // Items due by now (item 0 is due at once).
    std::uint64_t Due() const
    {
        return static_cast<std::uint64_t>(static_cast<double>(SteadyNowNs() - beginNs_) * perSecond_ / 1e9) + 1;
    }
    std::int64_t DueNs(std::uint64_t item) const
    {
        return beginNs_ + static_cast<std::int64_t>(static_cast<double>(item) * 1e9 / perSecond_);
    }
    // How long a paced sender sleeps when nothing is due.
    static constexpr std::chrono::microseconds Idle{50};

private:
    double perSecond_;
    std::int64_t beginNs_;
};

struct LatencyFigures {
    std::size_t samples = 0;
    double p50Us = 0;
    double p99Us = 0;
    double p999Us = 0;
    double maxUs = 0;
};

// Percentiles of latencies in nanoseconds (sorts them).
LatencyFigures Percentiles(std::vector<std::int64_t>& ns);

// Items of itemBytes each, paced at perSecond for seconds as a paced sender sends them, stamped
// at their due time and counted when the second thread wakes to them. The first warmUpSeconds
// are left out of the figures, as the benchmarks leave theirs out.
LatencyFigures LoopbackFloorPaced(double perSecond, double seconds, std::size_t itemBytes = 40,
                                  double warmUpSeconds = 0.5);
// The same, adding each item's latency in nanoseconds to samples, so that a benchmark can take
// the floor in slices between slices of its own measure (both then see the same moods of a
// shared machine).
void LoopbackFloorPaced(double perSecond, double seconds, std::size_t itemBytes, double warmUpSeconds,
                        std::vector<std::int64_t>& samples);

// One item at a time: the caller's thread stamps and sends, waits (yielding) until the second
// thread has it, and sends the next.
LatencyFigures LoopbackFloorOneByOne(int samples, std::size_t itemBytes = 400);
void LoopbackFloorOneByOne(int count, std::size_t itemBytes, std::vector<std::int64_t>& samples);

} // namespace plat::test
