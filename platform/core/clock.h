// The time source of timers and time-driven behaviour. Code reads CurrentClock(); tests install
// a ManualClock and drive time with Advance, so nothing waits on the wall clock.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <atomic>
#include <cstdint>

namespace plat {

class PLAT_API Clock {
public:
    virtual ~Clock();
    // Milliseconds on a monotonic scale (not wall-clock time).
    virtual std::int64_t NowMs() const = 0;
};

// The installed clock, or the monotonic system clock when none is installed.
PLAT_API const Clock& CurrentClock();
// Installs a clock (not owned; it must outlive its use). nullptr restores the system clock.
// Running timers keep the time they had left.
PLAT_API void SetClock(const Clock* clock);

// A clock that moves only when told to. Advance wakes every message queue with timers, so
// timers that became due fire at the next pump or event-loop turn.
class PLAT_API ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 1000);
    std::int64_t NowMs() const override;
    void Advance(std::int64_t ms);
    void Set(std::int64_t nowMs);

private:
    std::atomic<std::int64_t> m_now;
};

// Installs a clock for the lifetime of the object and restores the previous one.
class PLAT_API ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* m_previous;
};

} // namespace plat

// Milliseconds of CurrentClock(), wrapping at 2^32 as on Windows.
PLAT_API DWORD GetTickCount();
// Blocks the calling thread (wall clock, whatever clock is installed). Sleep(0) yields.
PLAT_API void Sleep(DWORD ms);
