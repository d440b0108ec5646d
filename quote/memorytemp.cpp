#include "quote/memorytemp.h"

#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

void TMemoryTemp::SpinLock::Wait()
{
    // Read until it looks free (reads leave the line shared with the holder); after a while the
    // holder may have been put off its processor: let it run.
    for (int i = 0; held_.load(std::memory_order_relaxed); ++i) {
        if (i < 128) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        } else {
            std::this_thread::yield();
        }
    }
}

__attribute__((noinline)) void TMemoryTemp::SpinLock::Contended()
{
    do
        Wait();
    while (held_.exchange(true, std::memory_order_acquire));
}

TMemoryTemp::TMemoryTemp(std::int32_t payloadSize, std::int32_t slotCount)
{
    Resize(payloadSize, slotCount);
}

TMemoryTemp::~TMemoryTemp() = default;

void TMemoryTemp::Resize(std::int32_t payloadSize, std::int32_t slotCount)
{
    std::lock_guard lock(mutex_);
    if (payloadSize == payloadSize_ && slotCount == slotCount_)
        return;
    ring_.reset();
    payloadSize_ = payloadSize > 0 ? payloadSize : 0;
    slotCount_ = slotCount > 0 ? slotCount : 0;
    ringSize_ = static_cast<std::int64_t>(payloadSize_ + HeaderLength) * slotCount_;
    lastSlot_ = -1;
    // Zeroed by the system, page by page as the ring first reaches it: a start that has not yet
    // had an update keeps none of its 600 kB resident.
    if (ringSize_ > 0)
        ring_.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(ringSize_), 1)));
}

std::int32_t TMemoryTemp::Read(std::int32_t position, void* destination)
{
    if (!destination || position < 0)
        return -1;
    std::uint16_t stored = 0;
    std::int32_t expected = 0;
    {
        std::lock_guard lock(mutex_);
        if (!ring_ || slotCount_ == 0)
            return -1;
        const std::int32_t slotIndex = position % slotCount_;
        expected = position / slotCount_;
        const std::uint8_t* slot = ring_.get() + static_cast<std::int64_t>(slotIndex) * (payloadSize_ + HeaderLength);
        std::uint16_t length = 0;
        std::memcpy(&stored, slot, sizeof stored);
        std::memcpy(&length, slot + sizeof stored, sizeof length);
        std::memcpy(destination, slot + HeaderLength, length);
        std::memset(static_cast<std::uint8_t*>(destination) + length, 0,
                    static_cast<std::size_t>(payloadSize_) - length);
    }
    if (stored == expected)
        return position;
    if (plat::DebugOutputEnabled()) {
        char line[160];
        std::snprintf(line, sizeof line, "%s<TMemoryTemp><Read(...)><LoopCount Changed><pos=%d><pcnt=%d><mcnt=%d>",
                      FormatDateTime("hh:nn:ss", Now()).c_str(), position, expected, stored);
        OutputDebugString(line);
    }
    return -1;
}

std::int32_t TMemoryTemp::LastSlot() const
{
    std::lock_guard lock(mutex_);
    return lastSlot_;
}

std::uint16_t TMemoryTemp::Lap() const
{
    std::lock_guard lock(mutex_);
    return lap_;
}
