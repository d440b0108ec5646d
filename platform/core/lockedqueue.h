// TLockedQueue: a queue between threads guarded by a named lock, for the "lock, push, post /
// lock, pop, process" hand-offs of the worker threads. The producer pushes and then wakes the
// consumer its own way (a posted message); the consumer pops one item at a time, so the lock is
// never held while an item is processed. A lock that cannot be taken drops the pushed item and
// gives nothing to pop, as every guarded access of a named lock does.
#pragma once

#include "platform/core/namedlock.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

template <typename T>
class TLockedQueue {
public:
    // lockName: the named lock's name ("%08X_%s" is formed from it).
    explicit TLockedQueue(const char* lockName) : lock_(lockName) { }

    // Appends item; false (item dropped) when the lock could not be taken.
    bool Push(T item)
    {
        TLockGuard guard(lock_);
        if (!guard)
            return false;
        items_.push_back(std::move(item));
        return true;
    }

    // Takes the head; nothing when the queue is empty or the lock could not be taken. left, when
    // given, receives how many items stay queued.
    std::optional<T> Pop(std::size_t* left = nullptr)
    {
        TLockGuard guard(lock_);
        if (!guard || items_.empty())
            return std::nullopt;
        std::optional<T> item(std::move(items_.front()));
        items_.pop_front();
        if (left)
            *left = items_.size();
        return item;
    }

    // Removes the first item for which match is true; false when none matched.
    template <typename Match>
    bool RemoveFirst(Match match)
    {
        TLockGuard guard(lock_);
        if (!guard)
            return false;
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (match(*it)) {
                items_.erase(it);
                return true;
            }
        return false;
    }

    void Clear()
    {
        TLockGuard guard(lock_);
        if (guard)
            items_.clear();
    }

    // 0 when the lock could not be taken.
    std::size_t Size() const
    {
        TLockGuard guard(lock_);
        return guard ? items_.size() : 0;
    }

    const TNamedLock& Lock() const { return lock_; }

private:
    TNamedLock lock_;
    std::deque<T> items_;
};
