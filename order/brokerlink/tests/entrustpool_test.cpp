#include "order/brokerlink/entrustpool.h"

#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace entrustpool_test {

namespace {

bool AllZero(const records::EntrustRecord* r)
{
    const auto* b = reinterpret_cast<const unsigned char*>(r);
    return std::all_of(b, b + sizeof *r, [](unsigned char c) { return c == 0; });
}

// Records come zero-filled whether fresh or reused, over more than one slab; released slots are
// handed out again; a record from the heap is freed to the heap.
TEST(EntrustPool, HandsOutZeroFilledRecordsAndTakesThemBack)
{
    TEntrustPool& pool = TEntrustPool::Instance();
    const std::size_t inUse = pool.InUse();
    const std::size_t perSlab = (std::size_t{2} << 20) / TEntrustPool::SlotBytes;

    std::vector<records::EntrustRecord*> records;
    std::set<records::EntrustRecord*> distinct;
    for (std::size_t i = 0; i < 2 * perSlab + 10; ++i) {
        records::EntrustRecord* r = pool.Allocate();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(AllZero(r)) << i;
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(r) % alignof(records::EntrustRecord), 0u);
        std::memset(r, 0x5A, sizeof *r); // a record as the kernel fills it
        records.push_back(r);
        distinct.insert(r);
    }
    EXPECT_EQ(distinct.size(), records.size());
    const bool slabs = pool.Capacity() > 0; // sanitizer builds take every record from the heap
    if (slabs) {
        EXPECT_GE(pool.Capacity(), records.size());
        EXPECT_EQ(pool.InUse(), inUse + records.size());
    }
    for (records::EntrustRecord* r : records)
        pool.Release(r);
    EXPECT_EQ(pool.InUse(), inUse);

    // Reused slots are zero-filled again, and are slots the pool had.
    for (int i = 0; i < 100; ++i) {
        records::EntrustRecord* r = pool.Allocate();
        EXPECT_TRUE(AllZero(r));
        if (slabs) {
            EXPECT_TRUE(distinct.count(r)) << i;
        }
        records[static_cast<std::size_t>(i)] = r;
    }
    for (int i = 0; i < 100; ++i)
        pool.Release(records[static_cast<std::size_t>(i)]);

    auto* heap = static_cast<records::EntrustRecord*>(std::calloc(1, sizeof(records::EntrustRecord)));
    pool.Release(heap); // freed to the heap: a leak or a bad free shows under the sanitizers
    pool.Release(nullptr);
    EXPECT_EQ(pool.InUse(), inUse);
}

} // namespace

} // namespace entrustpool_test
