#include "platform/core/library.h"
#include "platform/core/namedlock.h"
#include "platform/core/namedobjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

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
