/*
 * Counts posts into numbered batches and holds the producer back until the handler catches up or
 * stop ends the wait.
 */
#include "common/base/postgate.h"

#include <chrono>

std::uint64_t TPostGate::Count()
{
    if (counted_.fetch_add(1) + 1 < batch_)
        return 0;
    counted_ = 0;
    return posted_.fetch_add(1) + 1;
}

void TPostGate::Wait(const std::function<bool()>& stop)
{
    if (!TooFarBehind())
        return;
    std::unique_lock lock(mutex_);
    while (TooFarBehind() && !(stop && stop()))
        reachedCv_.wait_for(lock, std::chrono::milliseconds(5));
}

void TPostGate::Reached(std::uint64_t mark)
{
    std::uint64_t seen = reached_.load();
    while (mark > seen && !reached_.compare_exchange_weak(seen, mark)) {
    }
    // Taking the lock keeps the notify from falling between a waiter's check and its wait.
    std::lock_guard lock(mutex_);
    reachedCv_.notify_all();
}

void TPostGate::Reset()
{
    Reached(posted_.load());
}
