// The named locks of PriceLink: auto-reset events, created signalled under "%08X_%s" of the
// program's instance handle and the lock's name, so every copy of the library in the process
// shares one set. Taking a lock waits without time-out; a wait that fails skips the guarded
// work (TLockGuard::Held is false).
#pragma once

#include "platform/core/wintypes.h"

#include <string>

class TNamedLock {
public:
    explicit TNamedLock(const char* name);
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

    bool Acquire() const;
    void Release() const;
    HANDLE Handle() const { return handle_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    HANDLE handle_ = 0;
};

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
