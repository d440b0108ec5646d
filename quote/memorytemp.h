// TMemoryTemp: a fixed ring of slots. Each real-time update's list of changed fields is written
// into the next slot; the slot's position travels in the update's notice, and a window that
// reads the position later gets exactly that entry, or a failure once the ring has wrapped
// over it. Positions run over ten laps of the ring (slot + lap x slot count), so with 3000
// slots they fit in 16 bits.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

class TMemoryTemp {
public:
    static constexpr std::int32_t HeaderLength = 2; // every slot starts with its writer's lap
    static constexpr std::uint16_t LapCount = 10;

    TMemoryTemp(std::int32_t payloadSize, std::int32_t slotCount);
    ~TMemoryTemp();
    TMemoryTemp(const TMemoryTemp&) = delete;
    TMemoryTemp& operator=(const TMemoryTemp&) = delete;

    // Nothing when both sizes are the current ones; else a new empty ring (the lap stays).
    void Resize(std::int32_t payloadSize, std::int32_t slotCount);
    // Writes payloadSize bytes into the next slot; the position, or -1 without payload or ring.
    std::int32_t Write(const void* payload);
    // Copies the payload of the position's slot into destination; the position when the slot
    // still holds that write, else -1 (the destination then holds the slot's later payload).
    std::int32_t Read(std::int32_t position, void* destination);

    std::int32_t PayloadSize() const { return payloadSize_; }
    std::int32_t SlotCount() const { return slotCount_; }
    std::int32_t LastSlot() const;
    std::uint16_t Lap() const;

private:
    // The lock is this ring's own: no other library or copy of this one uses it.
    mutable std::mutex mutex_;
    std::uint16_t lap_ = 0;
    std::int32_t payloadSize_ = 0;
    std::int32_t slotCount_ = 0;
    std::int64_t ringSize_ = 0;
    std::int32_t lastSlot_ = -1;
    std::unique_ptr<std::uint8_t[]> ring_;
};
