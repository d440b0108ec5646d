/*
 * Pushes, pops and removes items through a named queue, then holds the same lock by its name from
 * outside to show that the queue shares it. The first test uses a move-only item type, so Push and
 * Pop must work without copying.
 */
#include "platform/core/lockedqueue.h"
#include "platform/core/namedobjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lockedqueue_test {

TEST(LockedQueue, FirstInFirstOutWithWhatIsLeft)
{
    TLockedQueue<std::unique_ptr<std::string>> queue("VADE_QUEUETEST");
    for (const char* text : {"a", "b", "c"})
        ASSERT_TRUE(queue.Push(std::make_unique<std::string>(text)));
    EXPECT_EQ(queue.Size(), 3u);
    // No Pop here leaves 99, so the 2 below was written by the call: three pushed, one taken.
    std::size_t left = 99;
    auto first = queue.Pop(&left);
    ASSERT_TRUE(first);
    EXPECT_EQ(**first, "a");
    EXPECT_EQ(left, 2u);

    EXPECT_TRUE(queue.RemoveFirst([](const std::unique_ptr<std::string>& s) { return *s == "c"; }));
    EXPECT_FALSE(queue.RemoveFirst([](const std::unique_ptr<std::string>& s) { return *s == "c"; }));
    EXPECT_EQ(**queue.Pop(), "b");
    EXPECT_FALSE(queue.Pop(&left));
    EXPECT_EQ(left, 2u); // untouched when nothing was taken

    queue.Push(std::make_unique<std::string>("d"));
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(LockedQueue, SharesItsLockByName)
{
    // Queues of one name share one lock, as the copies of a library in one process do.
    TLockedQueue<int> queue("VADE_QUEUETEST");
    TNamedLock other("VADE_QUEUETEST");
    {
        TLockGuard held(other);
        ASSERT_TRUE(held);
        // The wait runs on the very thread that holds the lock through other, so the timeout also
        // shows that this thread cannot take it twice.
        EXPECT_EQ(WaitForSingleObject(queue.Lock().Handle(), 0), WAIT_TIMEOUT);
    }
    EXPECT_TRUE(queue.Push(7));
    EXPECT_EQ(queue.Pop().value_or(0), 7);
}

} // namespace lockedqueue_test
