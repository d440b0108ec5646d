/*
 * Adds up the time between ticks as silence; each running tick then closes the link at the limit
 * or may send a heartbeat.
 */
#include "common/base/linkwatch.h"

void TLinkWatch::Start(std::int64_t nowMs)
{
    silenceMs_ = 0;
    lastTickMs_ = nowMs;
    running_ = true;
}

void TLinkWatch::Stop()
{
    running_ = false;
}

void TLinkWatch::Received()
{
    silenceMs_.store(0, std::memory_order_relaxed);
}

void TLinkWatch::Tick(std::int64_t nowMs)
{
    if (!running_.load())
        return;
    // The new time is stored even after a backward step, so the next tick measures from there.
    std::int64_t elapsed = nowMs - lastTickMs_.exchange(nowMs);
    if (elapsed < 0)
        elapsed = 0; // a clock set back counts nothing
    const std::int64_t silence = silenceMs_.fetch_add(elapsed) + elapsed;
    if (silence >= rules_.SilenceLimitMs) {
        if (rules_.RestartAfterClose)
            silenceMs_ = 0;
        actions_.CloseLink(rules_.SilenceCode);
    } else if (rules_.Heartbeat) {
        actions_.SendHeartbeat();
    }
}
