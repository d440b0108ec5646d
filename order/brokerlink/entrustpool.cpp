#include "order/brokerlink/entrustpool.h"

#include "common/records/orderrecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define VANTORO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORO_LEAK_CHECKER 1
#endif
#endif
#ifndef VANTORO_LEAK_CHECKER
#define VANTORO_LEAK_CHECKER 0
#endif
#if VANTORO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// A slab is as large as what the pool holds already, between 2 and 32 MB: few slabs for a long
// day, and never more than 32 MB populated ahead of use.
constexpr std::size_t kLargestSlab = std::size_t{32} << 20;

// Sanitizer builds take every record from the heap, so that a record used after its release
// is still caught.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUseSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kUseSlabs = false;
#else
constexpr bool kUseSlabs = true;
#endif
#else
constexpr bool kUseSlabs = true;
#endif

} // namespace

const std::size_t TEntrustPool::SlotBytes = (sizeof(records::EntrustRecord) + 15) / 16 * 16;

TEntrustPool& TEntrustPool::Instance()
{
    // Never destroyed: records may be released while the process ends. The leak checker is told
    // so, since a library that is unloaded takes the only pointer to it along.
    static TEntrustPool* pool = [] {
        auto* made = new TEntrustPool;
#if VANTORO_LEAK_CHECKER
        __lsan_ignore_object(made);
#endif
        return made;
    }();
    return *pool;
}

records::EntrustRecord* TEntrustPool::Allocate()
{
    void* slot = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (free_) {
            slot = free_;
            free_ = *static_cast<void**>(free_);
        } else if (next_ != limit_ || AddSlabLocked()) {
            slot = next_;
            next_ += SlotBytes;
        }
        if (slot)
            ++inUse_;
    }
    if (!slot)
        return static_cast<records::EntrustRecord*>(std::calloc(1, sizeof(records::EntrustRecord)));
    std::memset(slot, 0, sizeof(records::EntrustRecord));
    return static_cast<records::EntrustRecord*>(slot);
}

void TEntrustPool::Release(records::EntrustRecord* record)
{
    if (!record)
        return;
    {
        std::lock_guard lock(mutex_);
        if (OwnsLocked(record)) {
            *reinterpret_cast<void**>(record) = free_;
            free_ = record;
            --inUse_;
            return;
        }
    }
    std::free(record);
}

std::size_t TEntrustPool::Capacity() const
{
    std::lock_guard lock(mutex_);
    return capacity_;
}

std::size_t TEntrustPool::InUse() const
{
    std::lock_guard lock(mutex_);
    return inUse_;
}

bool TEntrustPool::AddSlabLocked()
{
    if (!kUseSlabs || noSlabs_)
        return false;
    const std::size_t held = capacity_ * SlotBytes;
    const std::size_t bytes = std::clamp((held + kHugePage - 1) / kHugePage * kHugePage, kHugePage, kLargestSlab);
    // One huge page more, so that the slab can start on a huge page's boundary.
    const std::size_t mapped = bytes + kHugePage;
    void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        noSlabs_ = true;
        return false;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    char* begin = reinterpret_cast<char*>((address + kHugePage - 1) / kHugePage * kHugePage);
    // Both are advice: without huge pages or populating, the slab still works, one fault a page.
    ::madvise(begin, bytes, MADV_HUGEPAGE);
    ::madvise(begin, bytes, MADV_POPULATE_WRITE);
    const std::size_t slotCount = bytes / SlotBytes;
    const Slab slab{begin, begin + slotCount * SlotBytes};
    slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), slab,
                                   [](const Slab& a, const Slab& b) { return a.begin < b.begin; }),
                  slab);
    next_ = slab.begin;
    limit_ = slab.end;
    capacity_ += slotCount;
    return true;
}

bool TEntrustPool::OwnsLocked(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    auto after =
        std::upper_bound(slabs_.begin(), slabs_.end(), c, [](const char* x, const Slab& s) { return x < s.begin; });
    if (after == slabs_.begin())
        return false;
    --after;
    return c < after->end;
}
