// TEntrustPool: the memory of the order link's report records (EntrustRecord). A log-in replays
// the day's reports, each leaving one or two record copies; taken from the heap, every fresh page
// of them is a page fault, and on a virtual machine a fault can cost tens of microseconds, so the
// first replay in a process cost two to three times a later one (which reuses the pages the heap
// already has). The pool takes its memory in slabs that are mapped and
// populated whole (huge pages where the system gives them), so a first replay writes to memory
// that is already there, as a warm one does.
//
// One pool a process; records go back to it when they are freed and its slabs are kept for the
// process's life, as the heap keeps its pages. Any thread may allocate and release.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace records {
struct EntrustRecord;
} // namespace records

class TEntrustPool {
public:
    static TEntrustPool& Instance();

    // A zero-filled record; null when neither a slab nor the heap has memory left.
    records::EntrustRecord* Allocate();
    // Back to the pool when it came from a slab, to the heap otherwise; null is ignored.
    void Release(records::EntrustRecord* record);

    // Records the slabs hold, and those handed out.
    std::size_t Capacity() const;
    std::size_t InUse() const;

    // One record's slot: the record rounded up to 16 bytes, as the heap aligns its blocks.
    static const std::size_t SlotBytes;

private:
    TEntrustPool() = default;
    struct Slab {
        char* begin;
        char* end;
    };
    bool AddSlabLocked();
    bool OwnsLocked(const void* p) const;

    mutable std::mutex mutex_;
    std::vector<Slab> slabs_; // by address
    void* free_ = nullptr; // released slots, each holding the next
    char* next_ = nullptr; // the newest slab's untouched part
    char* limit_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t inUse_ = 0;
    bool noSlabs_ = false; // the system refused a slab: the heap from then on
};
