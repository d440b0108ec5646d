#include "platform/core/library.h"
#include "platform/core/namedlock.h"
#include "platform/core/namedobjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace namedlock_test {

TEST(NamedLock, NamesCarryTheProgramsInstance)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08X_", static_cast<unsigned>(GetModuleHandle(nullptr) & 0xFFFFFFFFu));
    const std::string name = ModuleLockName("VADE_TESTLOCK");
    EXPECT_EQ(name, std::string(prefix) + "VADE_TESTLOCK");
    EXPECT_EQ(ModuleLockName(nullptr), prefix);
    char buffer[12];
    EXPECT_STREQ(ModuleLockName("VADE_TESTLOCK", buffer, sizeof buffer), name.substr(0, 11).c_str());
    EXPECT_EQ(ModuleLockName("X", nullptr, 4), nullptr);
    EXPECT_EQ(TNamedLock("VADE_TESTLOCK").Name(), name);
}

TEST(NamedLock, OneEventPerNameHowEverItIsOpened)
{
    HANDLE a = CreateModuleEvent("VADE_TESTLOCK");
    HANDLE b = CreateModuleEvent("VADE_TESTLOCK");
    HANDLE c = OpenOrCreateModuleEvent("VADE_TESTLOCK");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(c, 0u);
    {
        TNamedLock lock("VADE_TESTLOCK");
        TLockGuard guard(lock);
        ASSERT_TRUE(guard.Held());
        // The same event through every other handle: taken, so a short wait times out.
        for (HANDLE h : {a, b, c})
            EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    }
    // Released by the guard; auto-reset, so one wait takes it again.
    EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
    SetEvent(a);
    for (HANDLE h : {a, b, c})
        CloseHandle(h);

    // A name nobody holds yet is created signalled.
    HANDLE fresh = OpenOrCreateModuleEvent("VADE_FRESHLOCK");
    ASSERT_NE(fresh, 0u);
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
    CloseHandle(fresh);
}

TEST(NamedLock, AnotherThreadMayReleaseIt)
{
    // An auto-reset event is a binary semaphore: whoever holds it, anyone may set it again.
    TNamedLock lock("VADE_HANDOVER");
    ASSERT_TRUE(lock.Acquire());
    std::thread([&] { lock.Release(); }).join();
    TLockGuard guard(lock);
    EXPECT_TRUE(guard);
}

TEST(NamedLock, LocksOfOneNameExcludeEachOtherWhateverWayTheyAreTaken)
{
    // Libraries each hold their own lock object of one name; some code waits on the event's
    // handle instead. Every way of taking it excludes every other, waiters or not.
    constexpr int kThreads = 6;
    constexpr int kRounds = 20000;
    HANDLE handle = OpenOrCreateModuleEvent("VADE_CONTENDED");
    ASSERT_NE(handle, 0u);
    long counter = 0;
    int inside = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            TNamedLock lock("VADE_CONTENDED");
            for (int i = 0; i < kRounds; ++i) {
                const bool byHandle = t == 0 && i % 3 == 0;
                if (byHandle) {
                    ASSERT_EQ(WaitForSingleObject(handle, INFINITE), WAIT_OBJECT_0);
                } else {
                    ASSERT_TRUE(lock.Acquire());
                }
                if (++inside != 1)
                    overlapped = true;
                ++counter;
                if (i % 1000 == 0)
                    std::this_thread::yield(); // let the others pile up as waiters
                --inside;
                if (byHandle)
                    SetEvent(handle);
                else
                    lock.Release();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, static_cast<long>(kThreads) * kRounds);
    // Free again at the end, and only once.
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
    SetEvent(handle);
    CloseHandle(handle);
}

TEST(NamedLock, AReleaseWithoutAHoldLeavesItFreeOnce)
{
    TNamedLock lock("VADE_DOUBLERELEASE");
    HANDLE handle = OpenEvent(EVENT_ALL_ACCESS, FALSE, lock.Name().c_str());
    ASSERT_NE(handle, 0u);
    lock.Release(); // free already: stays free, nothing more
    lock.Release();
    ASSERT_TRUE(lock.Acquire());
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
    lock.Release();
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
    // A waiter on the handle is woken by the lock's release.
    std::thread waiter([&] { EXPECT_EQ(WaitForSingleObject(handle, INFINITE), WAIT_OBJECT_0); });
    lock.Release();
    waiter.join();
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
    lock.Release();
    CloseHandle(handle);
}

TEST(NamedLock, AManualResetEventOfTheNameIsTakenThroughItsHandle)
{
    // A name someone made a manual-reset event: the lock opens that event and keeps its rules
    // (taking it leaves it signalled).
    HANDLE manual = CreateEvent(nullptr, TRUE, TRUE, ModuleLockName("VADE_MANUAL").c_str());
    ASSERT_NE(manual, 0u);
    TNamedLock lock("VADE_MANUAL");
    ASSERT_TRUE(lock.Acquire());
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    lock.Release();
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    CloseHandle(manual);
}

} // namespace namedlock_test
