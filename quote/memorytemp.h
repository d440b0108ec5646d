// TMemoryTemp: a fixed ring of slots. Each real-time update's list of changed fields is written
// into the next slot; the slot's position travels in the update's notice, and a window that
// reads the position later gets exactly that entry, or a failure once the ring has wrapped
// over it. Positions run over ten laps of the ring (slot + lap x slot count), so with 3000
// slots they fit in 16 bits.
#pragma once

#include "quote/smallcopy.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

class TMemoryTemp {
public:
    // Every slot starts with its writer's lap and the count of payload bytes written after it.
    static constexpr std::int32_t HeaderLength = 4;
    static constexpr std::uint16_t LapCount = 10;

    TMemoryTemp(std::int32_t payloadSize, std::int32_t slotCount);
    ~TMemoryTemp();
    TMemoryTemp(const TMemoryTemp&) = delete;
    TMemoryTemp& operator=(const TMemoryTemp&) = delete;

    // Nothing when both sizes are the current ones; else a new empty ring (the lap stays).
    void Resize(std::int32_t payloadSize, std::int32_t slotCount);
    // Writes payloadSize bytes into the next slot; the position, or -1 without payload or ring.
    // used: how many of them to copy (the rest read back as zeros), e.g. a list's filled part.
    std::int32_t Write(const void* payload, std::int32_t used = -1);
    // Copies the payload of the position's slot into destination; the position when the slot
    // still holds that write, else -1 (the destination then holds the slot's later payload).
    std::int32_t Read(std::int32_t position, void* destination);

    std::int32_t PayloadSize() const { return payloadSize_; }
    std::int32_t SlotCount() const { return slotCount_; }
    std::int32_t LastSlot() const;
    std::uint16_t Lap() const;

private:
    // The ring's own lock, held for a slot's copy at most: taken with one exchange and let go
    // with a store (the frame thread writes a slot for every update), and a caller that finds
    // it held waits the copy out.
    class SpinLock {
    public:
        void lock()
        {
            if (held_.exchange(true, std::memory_order_acquire)) [[unlikely]]
                Contended();
        }
        void unlock() { held_.store(false, std::memory_order_release); }

    private:
        // Waits until the lock is free and takes it; out of line, so that the frame thread's
        // writes keep their registers.
        void Contended();
        void Wait();
        std::atomic<bool> held_{false};
    };
    mutable SpinLock mutex_;
    std::uint16_t lap_ = 0;
    std::int32_t payloadSize_ = 0;
    std::int32_t slotCount_ = 0;
    std::int64_t ringSize_ = 0;
    std::int32_t lastSlot_ = -1;
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> ring_;
};

// Inline: the frame thread writes a slot for every real-time update.
inline __attribute__((always_inline)) std::int32_t TMemoryTemp::Write(const void* payload, std::int32_t used)
{
    if (!payload)
        return -1;
    std::lock_guard lock(mutex_);
    if (!ring_ || slotCount_ == 0)
        return -1;
    std::int32_t next = lastSlot_ + 1;
    if (next >= slotCount_) {
        lap_ = static_cast<std::uint16_t>(lap_ + 1 >= LapCount ? 0 : lap_ + 1);
        next = 0;
    }
    std::uint8_t* slot = ring_.get() + static_cast<std::int64_t>(next) * (payloadSize_ + HeaderLength);
    // The frame thread writes a slot for every update: only what it filled goes through memory.
    const auto length = static_cast<std::uint16_t>(used < 0 || used > payloadSize_ ? payloadSize_ : used);
    std::memcpy(slot, &lap_, sizeof lap_);
    std::memcpy(slot + sizeof lap_, &length, sizeof length);
    CopySmall(slot + HeaderLength, payload, length);
    lastSlot_ = next;
    return next + lap_ * slotCount_;
}
