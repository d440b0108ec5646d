// What the machine itself allows a latency benchmark, measured in the same run beside it: one
// loopback TCP send to a thread blocked in recv that then wakes a second thread, with plain
// sockets and a condition variable and nothing of ours in between. Benchmarks report their own
// percentiles as ratios to this floor's, since a shared machine moves absolute figures by tens
// of percent from one minute to the next.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // For a sender that has sent items [0, sent), writes at most every batchNs (0: whenever an
    // item is due) and last wrote at lastWriteNs: 0 when it may write now, else when to look
    // again (the next item's due time or the batch's end, whichever is later).
    std::int64_t NextWriteNs(std::uint64_t sent, std::uint64_t due, std::int64_t nowNs, std::int64_t lastWriteNs,
                             std::int64_t batchNs) const
    {
        if (due > sent && (batchNs == 0 || nowNs >= lastWriteNs + batchNs))
            return 0;
        return std::max(due <= sent ? DueNs(sent) : nowNs, lastWriteNs + batchNs);
    }
    // How long a paced sender sleeps when nothing is due.
    static constexpr std::chrono::microseconds Idle{50};

private:
    double perSecond_;
    std::int64_t beginNs_;
};

// The paced sender of the quote server's update thread, and of the floor beside it, so that
// both send alike: items [0, count) (count 0: until stopped) at the pacer's rate, in one write of
// everything that fell due, at most every batchNs; between writes it sleeps on a condition
// variable until the next write may go (or Stop). write(from, to) sends items [from, to) and
// answers false when the link is gone (the sender then ends, unless it goes on regardless).
class PacedSender {
public:
    template <class Write>
    std::uint64_t Run(const Pacer& pacer, std::uint64_t count, std::int64_t batchNs, Write&& write,
                      bool regardless = false)
    {
        std::uint64_t sent = 0;
        std::int64_t lastWriteNs = 0;
        while (running_.load() && (count == 0 || sent < count)) {
            std::uint64_t due = pacer.Due();
            if (count)
                due = std::min(due, count);
            const std::int64_t nowNs = SteadyNowNs();
            if (const std::int64_t wakeNs = pacer.NextWriteNs(sent, due, nowNs, lastWriteNs, batchNs)) {
                // Nothing is due (or the last write was too recent): a slow feed costs nothing
                // between its updates.
                const std::chrono::steady_clock::time_point next{std::chrono::nanoseconds(wakeNs)};
                std::unique_lock lock(mutex_);
                wake_.wait_until(lock, next, [this] { return !running_.load(); });
                continue;
            }
            const std::uint64_t from = sent;
            sent = due;
            lastWriteNs = nowNs;
            if (!write(from, due) && !regardless)
                break;
            {
                std::lock_guard lock(mutex_);
                written_.store(sent);
            }
            progress_.notify_all();
        }
        return sent;
    }
    // Ready for a run (a new sender is).
    void Arm()
    {
        written_ = 0;
        running_ = true;
    }
    // Ends a run at once, asleep or not.
    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        wake_.notify_all();
    }
    bool Running() const { return running_.load(); }
    // Items written so far in the run.
    std::uint64_t Written() const { return written_.load(); }
    // Until at least count items are written; false when deadlineMs passes first.
    bool WaitWritten(std::uint64_t count, int deadlineMs)
    {
        std::unique_lock lock(mutex_);
        return progress_.wait_for(lock, std::chrono::milliseconds(deadlineMs),
                                  [&] { return written_.load() >= count; });
    }

private:
    std::atomic<bool> running_{true};
    std::atomic<std::uint64_t> written_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_; // written_ grew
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

// One loopback connection with its two receiving threads, kept warm for every sample a
// benchmark takes: the floor then pays for a connection and its threads' first wakes once, as
// the measured path does, and not once per slice. Items are itemBytes each. Not thread-safe:
// one caller at a time.
class LoopbackFloor {
public:
    explicit LoopbackFloor(std::size_t itemBytes);
    ~LoopbackFloor();
    LoopbackFloor(const LoopbackFloor&) = delete;
    LoopbackFloor& operator=(const LoopbackFloor&) = delete;

    // False when the machine refused the connection (every measure then adds nothing).
    bool Ok() const;
    // Paced at perSecond for seconds, each item stamped at its due time and counted when the
    // second thread wakes to it; the first warmUpSeconds are left out. Sent by the quote server's
    // own paced sender: with batchUs, writes come at most once every batchUs, as
    // QuoteServer::SetUpdateBatchUs packs its updates.
    void Paced(double perSecond, double seconds, double warmUpSeconds, std::vector<std::int64_t>& samples,
               int batchUs = 0);
    // count items one at a time: the caller's thread stamps and sends, waits (yielding) until the
    // second thread has it, and sends the next.
    void OneByOne(int count, std::vector<std::int64_t>& samples);

private:
    class Receiver;
    // Until every item sent has been handled; false when that did not come within a deadline.
    bool WaitHandled();
    int sender_ = -1;
    int receiver_ = -1;
    std::size_t itemBytes_;
    std::uint64_t sent_ = 0;
    std::unique_ptr<Receiver> threads_;
};

// One-shot forms of the same on a connection of their own (a first connection's costs
// included; benchmarks that take slices keep one LoopbackFloor instead).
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
