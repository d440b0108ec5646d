// TPostGate: keeps a thread that posts messages at most two batches ahead of the thread that
// handles them, so that a flood from a server becomes waiting (and, at the far end, the socket's
// own flow control) instead of a message queue that grows without end and keeps its size.
//
// The producer counts each post; after every batch the gate hands it a mark number, which it
// posts behind the batch as a message of its own, and before going on it waits until the handler
// has reached the mark before that one. Messages are handled in the order they were posted, so a
// reached mark means that everything posted before it has been handled. The handler works on one
// batch while the producer makes the next: waiting for the last mark instead would run the two
// threads in turns, each idle while the other works, and halve what the pair can carry.
//
//   producer:  post ...; if (auto mark = gate.Count()) post(mark); gate.Wait(stop);
//   handler:   on the mark message: gate.Reached(mark);
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class TPostGate {
public:
    explicit TPostGate(std::uint32_t batch) : batch_(batch ? batch : 1) { }
    TPostGate(const TPostGate&) = delete;
    TPostGate& operator=(const TPostGate&) = delete;

    // Producer: counts one post. Returns the number of the mark to post behind it now, or 0.
    // A mark that cannot be posted is given back with Reached.
    std::uint64_t Count();
    // Producer: waits while the handler has not reached the mark before the last one posted
    // (the handler is more than a batch behind). stop is asked
    // again every few milliseconds; when it holds the wait ends at once.
    void Wait(const std::function<bool()>& stop);
    // Handler: the mark was reached (marks are reached in order; an older one changes nothing).
    void Reached(std::uint64_t mark);
    // Forgets the marks posted so far (their handler's queue was lost with its thread).
    void Reset();

    std::uint64_t Posted() const { return posted_.load(); }
    std::uint64_t ReachedMark() const { return reached_.load(); }
    bool Behind() const { return posted_.load() > reached_.load(); }
    bool TooFarBehind() const { return posted_.load() > reached_.load() + 1; }

private:
    const std::uint32_t batch_;
    std::atomic<std::uint32_t> counted_{0};
    std::atomic<std::uint64_t> posted_{0};
    std::atomic<std::uint64_t> reached_{0};
    std::mutex mutex_;
    std::condition_variable reachedCv_;
};
