#include "common/quotes/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/library.h"
#include "platform/core/namedobjects.h"
#include "testsupport/ticktable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tickbeat_test {

namespace {

using LockProc = HANDLE (*)();
using ReleaseProc = void (*)();

std::string TestLibrary(const char* name)
{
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
    EXPECT_EQ(WaitForSingleObject(hb, 0), WAIT_TIMEOUT);
    SetEvent(ha);
    EXPECT_EQ(WaitForSingleObject(hb, 0), WAIT_OBJECT_0);
    // And this program's own wrapper is the same lock too.
    TTickBeat mine;
    EXPECT_EQ(WaitForSingleObject(mine.SyncObject(), 0), WAIT_TIMEOUT);
    SetEvent(hb);
    EXPECT_EQ(WaitForSingleObject(mine.SyncObject(), 0), WAIT_OBJECT_0);
    SetEvent(mine.SyncObject());

    reinterpret_cast<ReleaseProc>(GetProcAddress(a, "TickBeatRelease_a"))();
    reinterpret_cast<ReleaseProc>(GetProcAddress(b, "TickBeatRelease_b"))();
    FreeLibrary(a);
    FreeLibrary(b);
}

} // namespace

// ---- band arithmetic ----

namespace {

TEST(TickBeatBands, FindBandByDirectionAndScale)
{
    ticktest::TickTable table(2);
    TTickBeat t(&table.entry);
    double low = 0, high = 0, tick = 0;
    ASSERT_TRUE(t.FindBand(low, high, 0, tick, 50));
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(tick, 0.1);
    ASSERT_TRUE(t.FindBand(low, high, -1, tick, 50)); // downward: low < price <= high
    EXPECT_EQ(low, 10);
    EXPECT_EQ(tick, 0.05);
    EXPECT_FALSE(t.FindBand(low, high, 0, tick, -1));
    EXPECT_FALSE(t.FindBand(low, high, 0, tick, 100000)); // the top band's high is outside it

    // A scaled symbol: bands kept in exchange units, asked and answered in display units.
    table.entry.DisplayDP = 2;
    t.Attach(&table.entry);
    ASSERT_TRUE(t.FindBand(low, high, 0, tick, 12345)); // 123.45
    EXPECT_DOUBLE_EQ(low, 10000);
    EXPECT_DOUBLE_EQ(high, 50000);
    EXPECT_DOUBLE_EQ(tick, 50);

    TTickBeat none;
    EXPECT_FALSE(none.FindBand(low, high, 0, tick, 50));
    EXPECT_EQ(none.OffsetTicks(12.34, TTickBeat::AlignNearest, 3), 12.34);
}

TEST(TickBeatBands, OffsetTicksAlignsAndMovesAcrossBands)
{
    ticktest::TickTable table(2);
    const TTickBeat t(&table.entry);
    struct Case {
        double price;
        std::int32_t mode;
        std::int32_t ticks;
        double expected;
    };
    const Case cases[] = {
        // alignment in a 0.5 band: the nearest rule goes up only above 0.444444444444444 of a tick
        {100.2, TTickBeat::AlignNearest, 0, 100.0},
        {100.222, TTickBeat::AlignNearest, 0, 100.0}, // 0.444 of a tick: not above
        {100.2223, TTickBeat::AlignNearest, 0, 100.5}, // 0.4446
        {100.23, TTickBeat::AlignNearest, 0, 100.5},
        {100.2, TTickBeat::AlignAway, 0, 100.5},
        {100.4, TTickBeat::AlignTruncate, 0, 100.0},
        {100 * 1.07, TTickBeat::AlignNearest, 0, 107.0}, // 107.00000000000001
        // binary noise never costs a tick: 1.15 / 0.01 is 114.99999999999999
        {1.15, TTickBeat::AlignTruncate, 0, 1.15},
        {4.35, TTickBeat::AlignAway, 0, 4.35},
        // moves, each step with the tick of the band it leaves
        {49.95, TTickBeat::AlignNearest, 1, 50.0},
        {50, TTickBeat::AlignNearest, 1, 50.1},
        {50, TTickBeat::AlignNearest, -1, 49.95},
        {9.99, TTickBeat::AlignNearest, 2, 10.05},
        {500, TTickBeat::AlignNearest, -3, 498.5},
        {10.02, TTickBeat::AlignNearest, 1, 10.05}, // aligned to 10.0 first
        // beyond the bands the nearest band's tick applies
        {100000, TTickBeat::AlignNearest, 1, 100005},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(t.OffsetTicks(c.price, c.mode, c.ticks), c.expected)
            << c.price << " mode " << c.mode << " ticks " << c.ticks;
}

TEST(TickBeatBands, OnTickAndScaledMoves)
{
    ticktest::TickTable table(2);
    TTickBeat t(&table.entry);
    EXPECT_TRUE(t.IsOnTick(1.15));
    EXPECT_TRUE(t.IsOnTick(107));
    EXPECT_FALSE(t.IsOnTick(107.3));
    EXPECT_FALSE(t.IsOnTick(10.03));
    EXPECT_TRUE(t.IsOnTick(50)); // a band edge is on both grids

    table.entry.DisplayDP = 2;
    t.Attach(&table.entry);
    EXPECT_DOUBLE_EQ(t.OffsetTicks(10000, TTickBeat::AlignNearest, 1), 10050); // 100.00 -> 100.50
    EXPECT_DOUBLE_EQ(t.OffsetTicks(10000, TTickBeat::AlignNearest, -1), 9990); // 100.00 -> 99.90
    EXPECT_TRUE(t.IsOnTick(10050));
    EXPECT_FALSE(t.IsOnTick(10020));
}

} // namespace

} // namespace tickbeat_test
