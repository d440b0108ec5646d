// The post gate between a thread that posts and the thread that handles: marks every batch, the
// producer held back while the handler has not reached the mark before the last, and let go when
// told to stop.
#include "common/base/postgate.h"

#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace postgate_test {

namespace {

TEST(PostGate, MarksEveryBatchAndWaitsForTheOneBeforeTheLast)
{
    TPostGate gate(3);
    std::uint64_t marks[7] = {};
    for (std::uint64_t& m : marks)
        m = gate.Count();
    EXPECT_EQ(marks[0], 0u);
    EXPECT_EQ(marks[1], 0u);
    EXPECT_EQ(marks[2], 1u);
    EXPECT_EQ(marks[5], 2u);
    EXPECT_EQ(marks[6], 0u);
    EXPECT_TRUE(gate.Behind());
    EXPECT_TRUE(gate.TooFarBehind());
    gate.Reached(1);
    EXPECT_TRUE(gate.Behind());
    EXPECT_FALSE(gate.TooFarBehind());
    gate.Wait(nullptr); // the handler is on the last batch: the producer makes the next
    gate.Reached(2);
    EXPECT_FALSE(gate.Behind());
    gate.Reached(1); // an older mark changes nothing
    EXPECT_EQ(gate.ReachedMark(), 2u);
    gate.Wait(nullptr); // not behind: returns at once
}

TEST(PostGate, AProducerStaysAtMostTwoBatchesAheadOfItsHandler)
{
    // A real pair of threads: the producer floods, the handler is slow; the handler's queue never
    // holds more than two batches and their marks.
    constexpr std::uint32_t kBatch = 16;
    constexpr UINT kWork = WM_USER + 1;
    constexpr UINT kMark = WM_USER + 2;
    TPostGate gate(kBatch);
    std::promise<DWORD> started;
    std::atomic<int> handled{0};
    std::atomic<int> posted{0};
    std::atomic<int> mostAhead{0};
    std::thread handler([&] {
        MSG msg{};
        PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE); // the queue exists from here on
        started.set_value(GetCurrentThreadId());
        while (GetMessage(&msg, 0, 0, 0) > 0) {
            if (msg.message == kMark)
                gate.Reached(static_cast<std::uint64_t>(msg.lParam));
            else if (msg.message == kWork)
                ++handled;
        }
    });
    const DWORD handlerId = started.get_future().get();
    bool posting = true;
    for (int i = 0; i < 2000 && posting; ++i) {
        posting = PostThreadMessage(handlerId, kWork, 0, 0) != FALSE;
        ++posted;
        const int ahead = posted.load() - handled.load();
        if (ahead > mostAhead.load())
            mostAhead = ahead;
        if (const std::uint64_t mark = gate.Count())
            posting = posting && PostThreadMessage(handlerId, kMark, 0, static_cast<LPARAM>(mark)) != FALSE;
        gate.Wait([] { return false; });
    }
    EXPECT_TRUE(posting);
    PostThreadMessage(handlerId, WM_QUIT, 0, 0);
    handler.join();
    EXPECT_EQ(handled.load(), 2000);
    EXPECT_LE(mostAhead.load(), 2 * static_cast<int>(kBatch) + 1);
}

TEST(PostGate, StopAndResetLetTheProducerGo)
{
    TPostGate gate(1);
    ASSERT_EQ(gate.Count(), 1u); // marks nobody will reach
    ASSERT_EQ(gate.Count(), 2u);
    std::atomic<bool> stop{false};
    std::thread producer([&] { gate.Wait([&] { return stop.load(); }); });
    stop = true;
    producer.join();
    EXPECT_TRUE(gate.Behind());
    gate.Reset(); // the handler's queue went with its thread
    EXPECT_FALSE(gate.Behind());
}

} // namespace

} // namespace postgate_test
