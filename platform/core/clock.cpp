#include "platform/core/clock.h"

#include "platform/core/msg_internal.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

const SystemClock& TheSystemClock()
{
    static const SystemClock* clock = new SystemClock; // never destroyed: read during shutdown
    return *clock;
}

std::atomic<const Clock*> g_clock{nullptr};

} // namespace

Clock::~Clock() = default;

const Clock& CurrentClock()
{
    const Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : TheSystemClock();
}

void SetClock(const Clock* clock)
{
    const Clock& previous = CurrentClock();
    const Clock& next = clock ? *clock : TheSystemClock();
    const std::int64_t shift = next.NowMs() - previous.NowMs();
    g_clock.store(clock, std::memory_order_release);
    // Running timers keep the time they had left, on the new clock's scale.
    detail::ShiftTimers(shift);
}

namespace detail {
bool UsingSystemClock()
{
    return g_clock.load(std::memory_order_acquire) == nullptr;
}
} // namespace detail

ManualClock::ManualClock(std::int64_t startMs) : m_now(startMs) { }

std::int64_t ManualClock::NowMs() const
{
    return m_now.load(std::memory_order_acquire);
}

void ManualClock::Advance(std::int64_t ms)
{
    m_now.fetch_add(ms, std::memory_order_acq_rel);
    detail::WakeTimerQueues();
}

void ManualClock::Set(std::int64_t nowMs)
{
    m_now.store(nowMs, std::memory_order_release);
    detail::WakeTimerQueues();
}

ScopedClock::ScopedClock(const Clock& clock) : m_previous(g_clock.load(std::memory_order_acquire))
{
    SetClock(&clock);
}

ScopedClock::~ScopedClock()
{
    SetClock(m_previous);
}

} // namespace plat

DWORD GetTickCount()
{
    return static_cast<DWORD>(plat::CurrentClock().NowMs());
}

void Sleep(DWORD ms)
{
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
