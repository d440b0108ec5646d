// TLinkWatch: the heartbeat, silence and reconnect rules of a server link as plain code. The
// kernel that owns the link calls it from its own timer and threads with the time of its clock;
// the watch sends and closes through TLinkActions. So a test steps the rules with times of its
// choosing, without a socket, a thread or a timer.
//
//   Start    a new connection: the silence count starts from nothing and ticks count again
//   Tick     the kernel's timer: the time since the last tick (or Start) is silence; at the limit
//            the link is closed with the silence code, else a heartbeat goes out (when the link
//            has one)
//   Received something came from the server: the silence count starts again
//   Stop     the link is down: ticks do nothing until the next Start
//
// Start, Stop and Tick may run on one thread and Received on another.
#pragma once

#include <atomic>
#include <cstdint>

// What the rules ask of the kernel.
class TLinkActions {
public:
    virtual void SendHeartbeat() = 0;
    virtual void CloseLink(std::int32_t code) = 0;

protected:
    ~TLinkActions() = default;
};

struct TLinkRules {
    std::uint32_t TickMs; // the period of the kernel's watch timer
    std::int64_t SilenceLimitMs; // this long without anything received closes the link
    std::int32_t SilenceCode; // the close code of a silent link
    bool Heartbeat; // every tick that does not close the link sends a heartbeat
    // After a close the count starts again (else it grows on until the link is down and the
    // watch stopped).
    bool RestartAfterClose;
};

class TLinkWatch {
public:
    TLinkWatch(const TLinkRules& rules, TLinkActions& actions) : rules_(rules), actions_(actions) { }
    TLinkWatch(const TLinkWatch&) = delete;
    TLinkWatch& operator=(const TLinkWatch&) = delete;

    void Start(std::int64_t nowMs);
    void Stop();
    void Received();
    void Tick(std::int64_t nowMs);

    bool Running() const { return running_.load(); }
    std::int64_t SilenceMs() const { return silenceMs_.load(); }
    const TLinkRules& Rules() const { return rules_; }

private:
    const TLinkRules rules_;
    TLinkActions& actions_;
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> lastTickMs_{0};
    std::atomic<std::int64_t> silenceMs_{0};
};
