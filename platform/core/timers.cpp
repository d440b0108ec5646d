/*
 * Keeps each timer as a record in its thread's queue, with an absolute due time on
 * plat::CurrentClock(). SetTimer and KillTimer edit that list under the queue's mutex, and
 * SetTimer wakes the owner. RunDueTimers delivers due ticks itself, while TakeDueTimer hands out
 * one at a time as an MSG; both move the due time on through Reschedule. Functions ending in
 * Locked take no lock: the caller must hold q.mutex.
 */
#include "platform/core/timers.h"

#include "platform/core/clock.h"
#include "platform/core/lasterror.h"
#include "platform/core/msg_internal.h"

#include <algorithm>
#include <climits>

using namespace plat::detail;

namespace {

// Windows raises shorter intervals to this.
constexpr std::int64_t kMinimumIntervalMs = 10;

// Shared by all threads and started at 1, because 0 is SetTimer's failure value. Relaxed order is
// enough: only the uniqueness of the number matters.
std::atomic<UINT_PTR> g_nextThreadTimerId{1};

// A filter of -1 lets through thread timers only, 0 lets through every timer, and another handle
// just its own. A range of 0 to 0 means no range; 0x0100 to 0x0106 holds WM_TIMER (0x0113) back.
bool TimerPasses(const Timer& t, HWND hwndFilter, UINT min, UINT max)
{
    if (hwndFilter == static_cast<HWND>(-1)) {
        if (t.hwnd != 0)
            return false;
    } else if (hwndFilter != 0 && t.hwnd != hwndFilter) {
        return false;
    }
    return (min == 0 && max == 0) || (WM_TIMER >= min && WM_TIMER <= max);
}

// Missed intervals collapse into one tick; the timer keeps its phase.
void Reschedule(Timer& t, std::int64_t now)
{
    // Due 1000, interval 100, now 1250: (250 / 100 + 1) * 100 = 300, so the next tick is at 1300,
    // not 1350. The + 1 moves a timer due exactly now. The interval must not be 0, which
    // SetTimer's clamp ensures.
    t.dueMs += ((now - t.dueMs) / t.intervalMs + 1) * t.intervalMs;
}

// The queue whose thread a timer of hwnd runs on; null (and last error) for a dead handle.
std::shared_ptr<ThreadQueue> QueueFor(HWND hwnd)
{
    if (hwnd == 0)
        return CurrentQueueShared();
    std::shared_ptr<Target> t = FindTarget(hwnd);
    if (!t) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return t->route->queue;
}

} // namespace

namespace plat::detail {

std::int64_t NextTimerDueLocked(const ThreadQueue& q, HWND hwndFilter, UINT min, UINT max)
{
    // INT64_MAX stands for no matching timer; a result in the past means a tick is already owed.
    std::int64_t due = INT64_MAX;
    for (const Timer& t : q.timers)
        if (TimerPasses(t, hwndFilter, min, max))
            due = std::min(due, t.dueMs);
    return due;
}

int RunDueTimers(ThreadQueue& q)
{
    // Due timers are copied and delivered after the lock is released, because a timer procedure
    // may call SetTimer or KillTimer, which take the same mutex.
    std::vector<Timer> due;
    {
        std::lock_guard lock(q.mutex);
        if (q.timers.empty())
            return 0;
        const std::int64_t now = plat::CurrentClock().NowMs();
        for (Timer& t : q.timers) {
            if (t.dueMs <= now) {
                due.push_back(t);
                Reschedule(t, now);
            }
        }
    }
    int count = 0;
    for (const Timer& d : due) {
        {
            // An earlier tick's procedure may have killed this one.
            std::lock_guard lock(q.mutex);
            if (std::none_of(q.timers.begin(), q.timers.end(),
                             [&](const Timer& t) { return t.hwnd == d.hwnd && t.id == d.id; }))
                continue;
        }
        Deliver(q, MSG{d.hwnd, WM_TIMER, d.id, reinterpret_cast<LPARAM>(d.proc), GetTickCount()});
        ++count;
    }
    return count;
}

bool TakeDueTimer(ThreadQueue& q, HWND hwndFilter, UINT min, UINT max, bool remove, MSG* out)
{
    std::lock_guard lock(q.mutex);
    const std::int64_t now = plat::CurrentClock().NowMs();
    for (Timer& t : q.timers) {
        // The first due timer in list order wins, not the one longest overdue. out is written only
        // when true is returned.
        if (t.dueMs > now || !TimerPasses(t, hwndFilter, min, max))
            continue;
        *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now)};
        // Without remove the timer stays due, so the next call finds the same tick again.
        if (remove)
            Reschedule(t, now);
        return true;
    }
    return false;
}

void DropTimersLocked(ThreadQueue& q, HWND hwnd)
{
    std::erase_if(q.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void WakeTimerQueues()
{
    for (const std::shared_ptr<ThreadQueue>& q : AllQueues()) {
        std::lock_guard lock(q->mutex);
        if (!q->timers.empty())
            WakeLocked(*q);
    }
}

void ShiftTimers(std::int64_t shiftMs)
{
    for (const std::shared_ptr<ThreadQueue>& q : AllQueues()) {
        std::lock_guard lock(q->mutex);
        if (q->timers.empty())
            continue;
        // If the clock jumps by the same amount, the time left is unchanged: due 5000 at 4800
        // becomes due 8000 at 7800 after a shift of 3000.
        for (Timer& t : q->timers)
            t.dueMs += shiftMs;
        WakeLocked(*q);
    }
}

} // namespace plat::detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, void* timerProc)
{
    std::shared_ptr<ThreadQueue> q = QueueFor(hwnd);
    if (!q)
        return 0;
    if (q.get() == &CurrentQueue())
        EnsureGuiDispatcher(*q);
    // An elapseMs of 0 becomes 10 and 0xFFFFFFFF becomes INT_MAX; clamping in 64 bits keeps large
    // values from turning negative.
    const std::int64_t interval = std::clamp<std::int64_t>(elapseMs, kMinimumIntervalMs, INT_MAX);
    const std::int64_t due = plat::CurrentClock().NowMs() + interval;

    std::lock_guard lock(q->mutex);
    // QueueFor does not hold this mutex, so the queue may have died since the lookup.
    if (q->dead) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto existing =
        std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (hwnd == 0 && (id == 0 || existing == q->timers.end())) {
        // A thread timer gets an id of its own unless it names one of its thread's timers.
        id = g_nextThreadTimerId.fetch_add(1, std::memory_order_relaxed);
        existing = q->timers.end();
    }
    if (existing != q->timers.end()) {
        existing->intervalMs = interval;
        existing->dueMs = due;
        existing->proc = timerProc;
    } else {
        q->timers.push_back(Timer{hwnd, id, interval, due, timerProc});
    }
    // The owner recomputes its wait (and the GUI thread its Qt timer).
    WakeLocked(*q);
    // A window timer may be stored under id 0, but returning 0 would read as failure, so 1 is
    // returned. KillTimer still matches the stored 0.
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> q = QueueFor(hwnd);
    if (!q)
        return FALSE;
    std::lock_guard lock(q->mutex);
    const auto removed = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return removed ? TRUE : FALSE;
}
