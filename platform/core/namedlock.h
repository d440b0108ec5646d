// The per-process named locks that service libraries and modules share: auto-reset events named
// "%08X_%s" from the main program's instance handle (the same in every library of the process)
// and the lock's name, so every library that asks for a name gets the same event. An auto-reset
// event used as a lock is a binary semaphore: another thread may release it. Taking a lock waits
// without time-out; a wait that fails skips the guarded work.
//
// The links take their locks on every frame and command, so taking and giving a lock that
// nobody waits for is one atomic operation on the event's state word each, inline, without the
// registry's lock or a heap block; only a wait or a release with waiters goes through the
// registry. Waits through the event's handles (WaitForSingleObject and the like) see the same
// state.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat::detail {
struct NamedObject;
}

// "%08X_%s" with the main program's instance handle and name.
PLAT_API std::string ModuleLockName(const char* name);
// The same into buffer (cut to size); returns buffer.
PLAT_API char* ModuleLockName(const char* name, char* buffer, std::size_t size);
// An auto-reset event, initially signalled, under the module lock name; an event of that name
// that exists already is opened instead. 0 on failure.
PLAT_API HANDLE CreateModuleEvent(const char* name);
// Opens the existing event of the module lock name with full access, else creates it as
// CreateModuleEvent does. 0 on failure.
PLAT_API HANDLE OpenOrCreateModuleEvent(const char* name);

// One named lock: its event, open for the object's lifetime.
class PLAT_API TNamedLock {
public:
    explicit TNamedLock(const char* name);
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

    // Waits without time-out; false when the wait failed (the caller skips the guarded work).
    bool Acquire() const
    {
        // Signalled and nobody waiting: one compare-and-swap takes it.
        std::uint32_t free = 1u;
        if (state_ && state_->compare_exchange_strong(free, 0u, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
        return AcquireSlow();
    }
    void Release() const
    {
        // Held and nobody waiting: one add signals it again. Anything else (waiters, or a
        // release of a lock that is not held) is settled by the slow path.
        if (!state_) {
            ReleaseSlow(0u);
            return;
        }
        const std::uint32_t before = state_->fetch_add(1u, std::memory_order_acq_rel);
        if (before != 0u)
            ReleaseSlow(before);
    }
    HANDLE Handle() const { return handle_; }
    // The full name, "%08X_%s".
    const std::string& Name() const { return name_; }

private:
    bool AcquireSlow() const;
    // before: the state word before the fast path's add (unused without a state word).
    void ReleaseSlow(std::uint32_t before) const;

    std::string name_;
    HANDLE handle_ = 0;
    // The event itself, for as long as the lock lives; state_ points into it (null when the name
    // is held by an event that is not auto-reset: every access then goes through the handle).
    std::shared_ptr<plat::detail::NamedObject> event_;
    std::atomic<std::uint32_t>* state_ = nullptr;
};

// Holds a named lock for a scope. Held() is false when the wait failed; the caller then skips the
// access. The lock is released on every way out, exceptions included.
class TLockGuard {
public:
    explicit TLockGuard(const TNamedLock& lock) : lock_(lock), held_(lock.Acquire()) { }
    ~TLockGuard()
    {
        if (held_)
            lock_.Release();
    }
    TLockGuard(const TLockGuard&) = delete;
    TLockGuard& operator=(const TLockGuard&) = delete;
    bool Held() const { return held_; }
    explicit operator bool() const { return held_; }

private:
    const TNamedLock& lock_;
    bool held_;
};
