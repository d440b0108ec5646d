#include "platform/core/namedlock.h"

#include "platform/core/library.h"
#include "platform/core/namedobject_internal.h"
#include "platform/core/namedobjects.h"

#include <cstring>

std::string ModuleLockName(const char* name)
{
    // The program's handle is the same in every library of the process, so every library names
    // the same event.
    return plat::NamedLockName(GetModuleHandle(nullptr), name ? name : "");
}

char* ModuleLockName(const char* name, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return buffer;
    const std::string text = ModuleLockName(name);
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

HANDLE CreateModuleEvent(const char* name)
{
    return CreateEvent(nullptr, FALSE, TRUE, ModuleLockName(name).c_str());
}

HANDLE OpenOrCreateModuleEvent(const char* name)
{
    const std::string full = ModuleLockName(name);
    if (HANDLE event = OpenEvent(EVENT_ALL_ACCESS, FALSE, full.c_str()))
        return event;
    return CreateEvent(nullptr, FALSE, TRUE, full.c_str());
}

TNamedLock::TNamedLock(const char* name)
    : name_(ModuleLockName(name)), handle_(CreateEvent(nullptr, FALSE, TRUE, name_.c_str()))
{
    if (handle_)
        event_ = plat::detail::EventOf(handle_, &state_);
}

TNamedLock::~TNamedLock()
{
    if (handle_)
        CloseHandle(handle_);
}

bool TNamedLock::AcquireSlow() const
{
    if (state_) {
        // Signalled with waiters: take it past them (an auto-reset event promises no order).
        std::uint32_t s = state_->load(std::memory_order_relaxed);
        while (s & 1u) {
            if (state_->compare_exchange_weak(s, s & ~1u, std::memory_order_acquire, std::memory_order_relaxed))
                return true;
        }
        return plat::detail::WaitEvent(*event_);
    }
    return handle_ && WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
}

void TNamedLock::ReleaseSlow(std::uint32_t before) const
{
    if (!state_) {
        if (handle_)
            SetEvent(handle_);
        return;
    }
    if (before & 1u) {
        // Released while signalled already (a release without a hold): the add cleared the
        // signal and carried one phantom waiter into the count. Take the waiter back and signal
        // again, whatever happened to the word meanwhile.
        std::uint32_t now = state_->load(std::memory_order_relaxed);
        std::uint32_t fixed;
        do {
            fixed = (now & 1u) ? now - 2u : now - 1u;
        } while (!state_->compare_exchange_weak(now, fixed, std::memory_order_acq_rel, std::memory_order_relaxed));
        if ((fixed >> 1) == 0)
            return;
    }
    // Signalled with waiters: wake them.
    plat::detail::NotifyEventWaiters(*event_);
}
