/*
 * Checks the values a tick-size wrapper reads from its entry, and that its sync object is one lock
 * for the whole process. The lock tests wait with a timeout of 0, so a taken lock shows as
 * WAIT_TIMEOUT instead of blocking. A successful wait takes the lock and SetEvent frees it through
 * whichever handle is used. Each lock test ends with the lock set again.
 */
#include "common/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/library.h"
#include "platform/core/namedobjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using LockProc = HANDLE (*)();
using ReleaseProc = void (*)();

std::string TestLibrary(const char* name)
{
    // Without the variable the libraries are looked for in the current folder.
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : ".") + "/" + name;
}

TEST(TickBeat, DecimalsAndDisplayScaling)
{
    records::TTickBeatEntry entry{};
    entry.DecimalPoint = 2;
    entry.DisplayDP = 0;
    TTickBeat t(&entry);
    EXPECT_EQ(t.GetDecimalPoint(), 2);
    EXPECT_FALSE(t.IsDisplayScalingActive()); // display shift 0: inactive although enabled
    entry.DisplayDP = 2;
    // Attaching the same entry again is needed: the scaling flag is worked out on Attach, not when
    // DisplayDP changes.
    t.Attach(&entry);
    EXPECT_TRUE(t.IsDisplayScalingActive());
    t.Attach(nullptr);
    EXPECT_EQ(t.GetDecimalPoint(), 0);
    EXPECT_FALSE(t.IsDisplayScalingActive());
    EXPECT_EQ(t.EmptyText, "--");
}

TEST(TickBeat, TwoWrappersInOneModuleShareOneAutoResetLock)
{
    TTickBeat first, second;
    ASSERT_NE(first.SyncObject(), 0u);
    ASSERT_NE(second.SyncObject(), 0u);
    EXPECT_EQ(WaitForSingleObject(first.SyncObject(), 0), WAIT_OBJECT_0); // created free
    EXPECT_EQ(WaitForSingleObject(second.SyncObject(), 0), WAIT_TIMEOUT); // taken through the first
    // Freed through the other wrapper than the one that took it: the lock belongs to no particular
    // handle.
    SetEvent(second.SyncObject());
    EXPECT_EQ(WaitForSingleObject(first.SyncObject(), 0), WAIT_OBJECT_0);
    SetEvent(first.SyncObject());
    EXPECT_NE(TickBeatLockName().find("_KVRTQ_TickBeatSyncObject"), std::string::npos);
}

TEST(TickBeat, WrappersInTwoLibrariesShareOneLock)
{
    const HMODULE a = LoadLibrary(TestLibrary("tickbeat_lib_a.so").c_str());
    const HMODULE b = LoadLibrary(TestLibrary("tickbeat_lib_b.so").c_str());
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    auto lockA = reinterpret_cast<LockProc>(GetProcAddress(a, "TickBeatLock_a"));
    auto lockB = reinterpret_cast<LockProc>(GetProcAddress(b, "TickBeatLock_b"));
    ASSERT_TRUE(lockA && lockB);
    const HANDLE ha = lockA();
    const HANDLE hb = lockB();
    ASSERT_NE(ha, 0u);
    ASSERT_NE(hb, 0u);

    // Library a takes the lock; library b finds it taken until a sets it again.
    EXPECT_EQ(WaitForSingleObject(ha, 0), WAIT_OBJECT_0);
    // The two handles come from separate libraries, so a timeout here means that both name the
    // same event.
    EXPECT_EQ(WaitForSingleObject(hb, 0), WAIT_TIMEOUT);
    SetEvent(ha);
    EXPECT_EQ(WaitForSingleObject(hb, 0), WAIT_OBJECT_0);
    // And this program's own wrapper is the same lock too.
    TTickBeat mine;
    // Library b holds the lock at this point, so the timeout also shows that constructing a
    // wrapper opens the existing event without setting it free.
    EXPECT_EQ(WaitForSingleObject(mine.SyncObject(), 0), WAIT_TIMEOUT);
    SetEvent(hb);
    EXPECT_EQ(WaitForSingleObject(mine.SyncObject(), 0), WAIT_OBJECT_0);
    SetEvent(mine.SyncObject());

    // The release functions are code inside the libraries, so they have to run before FreeLibrary.
    reinterpret_cast<ReleaseProc>(GetProcAddress(a, "TickBeatRelease_a"))();
    reinterpret_cast<ReleaseProc>(GetProcAddress(b, "TickBeatRelease_b"))();
    FreeLibrary(a);
    FreeLibrary(b);
}

} // namespace
