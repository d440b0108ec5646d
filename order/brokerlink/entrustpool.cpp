#include "order/brokerlink/entrustpool.h"

#include "common/records/orderrecords.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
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
constexpr std::size_t kPage = 4096;
// Index blocks: 64 bytes to half the largest slab, in powers of two.
constexpr std::size_t kSmallestBlock = 64;
constexpr std::size_t kLargestBlock = kLargestSlab / 2;

std::size_t BlockSize(std::size_t bytes, std::size_t alignment)
{
    return std::bit_ceil(std::max({bytes, alignment, kSmallestBlock}));
}

std::size_t BlockClass(std::size_t size)
{
    return static_cast<std::size_t>(std::countr_zero(size / kSmallestBlock));
}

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

char* TEntrustPool::MapSlabLocked(std::size_t& bytes)
{
    if (!kUseSlabs || noSlabs_)
        return nullptr;
    bytes = std::max((bytes + kHugePage - 1) / kHugePage * kHugePage, kHugePage);
    // One huge page more, so that the slab can start on a huge page's boundary.
    const std::size_t mapped = bytes + kHugePage;
    void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        noSlabs_ = true;
        return nullptr;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    char* begin = reinterpret_cast<char*>((address + kHugePage - 1) / kHugePage * kHugePage);
    // Both are advice: without huge pages or populating, the slab still works, one fault a page.
    ::madvise(begin, bytes, MADV_HUGEPAGE);
    ::madvise(begin, bytes, MADV_POPULATE_WRITE);
    const Slab slab{begin, begin + bytes};
    slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), slab,
                                   [](const Slab& a, const Slab& b) { return a.begin < b.begin; }),
                  slab);
    return begin;
}

bool TEntrustPool::AddSlabLocked()
{
    std::size_t bytes = std::min(capacity_ * SlotBytes, kLargestSlab);
    char* begin = MapSlabLocked(bytes);
    if (!begin)
        return false;
    const std::size_t slotCount = bytes / SlotBytes;
    next_ = begin;
    limit_ = begin + slotCount * SlotBytes;
    capacity_ += slotCount;
    return true;
}

std::pmr::memory_resource* TEntrustPool::IndexMemory()
{
    if (!kUseSlabs)
        return std::pmr::new_delete_resource(); // the sanitizers see every block
    return &blockMemory_;
}

std::size_t TEntrustPool::BlockSlabBytes() const
{
    std::lock_guard lock(mutex_);
    return blockSlabBytes_;
}

void* TEntrustPool::TakeBlockLocked(std::size_t size)
{
    void*& free = freeBlocks_[BlockClass(size)];
    if (void* block = free) {
        free = *static_cast<void**>(block);
        return block;
    }
    // A block is aligned to its size up to a page, so that a released block serves any later
    // request of its size (whose alignment is at most the size, and at most a page).
    const std::size_t align = std::min(size, kPage);
    auto aligned = [&] {
        const auto at = reinterpret_cast<std::uintptr_t>(blockNext_);
        return reinterpret_cast<char*>((at + align - 1) / align * align);
    };
    if (!blockNext_ || aligned() + size > blockLimit_) {
        // What is left of the slab before is not used.
        std::size_t bytes = std::clamp(blockSlabBytes_, size + align, kLargestSlab);
        char* begin = MapSlabLocked(bytes);
        if (!begin)
            return nullptr;
        blockNext_ = begin;
        blockLimit_ = begin + bytes;
        blockSlabBytes_ += bytes;
    }
    char* block = aligned();
    blockNext_ = block + size;
    return block;
}

void* TEntrustPool::BlockMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    const std::size_t size = BlockSize(bytes, alignment);
    if (size <= kLargestBlock && alignment <= kPage) {
        std::lock_guard lock(pool_.mutex_);
        if (void* block = pool_.TakeBlockLocked(size))
            return block;
    }
    return ::operator new(bytes, std::align_val_t(alignment));
}

void TEntrustPool::BlockMemory::do_deallocate(void* p, std::size_t bytes, std::size_t alignment)
{
    {
        std::lock_guard lock(pool_.mutex_);
        if (pool_.OwnsLocked(p)) {
            void*& free = pool_.freeBlocks_[BlockClass(BlockSize(bytes, alignment))];
            *static_cast<void**>(p) = free;
            free = p;
            return;
        }
    }
    ::operator delete(p, bytes, std::align_val_t(alignment));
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
