#include "common/quotes/tickbeat.h"

#include "common/records/tradeinforecords.h"
#include "platform/core/library.h"
#include "platform/core/namedobjects.h"
#include "testsupport/testkit.h"
#include "testsupport/ticktable.h"

#include <gtest/gtest.h>

#include "common/base/fractionstring.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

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
    ASSERT_TRUE(t.FindBand(low, high, 0, tick, -1)); // below the table: the first band
    EXPECT_EQ(low, 0);
    ASSERT_TRUE(t.FindBand(low, high, 0, tick, 100000)); // above it: the last band
    EXPECT_EQ(low, 1000);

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

TEST(TickBeatBands, OffsetTicksAlignsAndMovesInItsBand)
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
        // moves, every tick of the band the move starts in
        {49.95, TTickBeat::AlignNearest, 1, 50.0},
        {50, TTickBeat::AlignNearest, 1, 50.1},
        {50, TTickBeat::AlignNearest, -1, 49.95},
        {9.99, TTickBeat::AlignNearest, 2, 10.01}, // both ticks of the start band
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

// Two bands [0, 10) by 0.01 and [10, 50) by 0.05, the ladder's every-day table in small.
TEST(TickBeatBands, OffsetsWalksAndBandsOfATwoBandTable)
{
    ticktest::TickTable table(2, {{0, 10, 0.01}, {10, 50, 0.05}});
    const TTickBeat t(&table.entry);
    enum Op { InBand, Across, BandLow };
    struct Case {
        Op op;
        double price;
        std::int32_t n;
        double expected;
    };
    const Case cases[] = {
        {InBand, 10.00, -1, 9.99}, // a boundary belongs to the lower band downward
        {InBand, 10.00, 1, 10.05}, // and to the upper band upward
        {InBand, 10.02, 0, 10.00},   {InBand, 10.03, 0, 10.05},
        {InBand, 10.0225, 0, 10.05}, // 0.45 of a tick already rounds outward
        {InBand, 9.98, 5, 10.03}, // all five ticks of the start band
        {Across, 9.98, 5, 10.15}, // two of 0.01 to 10, three of 0.05 after it
        {Across, 10.10, -3, 9.99},   {Across, 10.02, 0, 10.00},
        {Across, 0.02, -5, 0}, // the lowest band's low
        {Across, 49.90, 10, 50}, // the last band's high
        {Across, 0, -1, 0},          {BandLow, 60, 1, 10}, // above the table: the last band
        {BandLow, -5, -1, 0}, // below it: the first
        {BandLow, 10, -1, 0},        {BandLow, 10, 1, 10},
    };
    for (const Case& c : cases) {
        double low = -1, high = -1, tick = -1;
        const double got = c.op == InBand ? t.OffsetTicks(c.price, TTickBeat::AlignNearest, c.n)
            : c.op == Across              ? t.OffsetTicksAcrossBands(c.price, c.n)
                                          : (t.FindBand(low, high, c.n, tick, c.price) ? low : -1);
        EXPECT_DOUBLE_EQ(got, c.expected) << "op " << c.op << " price " << c.price << " n " << c.n;
    }
    EXPECT_TRUE(std::isnan(t.OffsetTicks(std::nan(""), TTickBeat::AlignNearest, 1)));
    EXPECT_TRUE(std::isnan(t.OffsetTicksAcrossBands(std::nan(""), 1)));
    EXPECT_EQ(t.FormatPrice(std::nan(""), nullptr, true), "--");
    TFractionString thirtySeconds;
    thirtySeconds.SetDenominator(32);
    EXPECT_EQ(t.FormatPrice(std::nan(""), &thirtySeconds, false), "--");
    EXPECT_EQ(t.FormatPrice(12.3, nullptr, false), "12.30");
    EXPECT_EQ(t.FormatPrice(12.3, nullptr, true), "12.30"); // a 0.05 tick needs both decimals
}

TEST(TickBeatBands, GapsZeroTicksAndBrokenEntries)
{
    ticktest::TickTable table(2, {{0, 10, 0.01}, {20, 50, 0.05}, {50, 60, 0}});
    TTickBeat t(&table.entry);
    double low = 0, high = 0, tick = 0;
    EXPECT_FALSE(t.FindBand(low, high, 1, tick, 15)); // in the gap
    EXPECT_FALSE(t.FindBand(low, high, -1, tick, 15));
    EXPECT_FALSE(t.FindBand(low, high, 1, tick, 55)); // a tick of 0 is never found
    EXPECT_EQ(t.OffsetTicks(15.003, TTickBeat::AlignNearest, 1), 15.003);
    EXPECT_EQ(t.OffsetTicksAcrossBands(15.003, 1), 15.003);

    // Shifts the power tables do not reach make the entry count as none.
    struct Broken {
        std::uint8_t displayDP;
        std::int16_t decimals;
        std::uint8_t numeratorDP;
    };
    for (const Broken b :
         {Broken{11, 2, 0}, Broken{static_cast<std::uint8_t>(-11), 2, 0}, Broken{0, 11, 0}, Broken{0, 1, 3}}) {
        table.entry.DisplayDP = b.displayDP;
        table.entry.DecimalPoint = b.decimals;
        table.entry.NumeratorDP = b.numeratorDP;
        t.Attach(&table.entry);
        EXPECT_FALSE(t.FindBand(low, high, 1, tick, 5));
        EXPECT_EQ(t.OffsetTicks(5.003, TTickBeat::AlignNearest, 1), 5.003);
        EXPECT_EQ(t.OffsetTicksAcrossBands(5.003, -2), 5.003);
        EXPECT_EQ(t.GetDecimalPoint(), 0);
        EXPECT_FALSE(t.IsDisplayScalingActive());
    }

    const TTickBeat none;
    EXPECT_EQ(none.OffsetTicksAcrossBands(12.34, -3), 12.34);
    EXPECT_EQ(none.FormatPrice(12.34, nullptr, true), "12"); // no entry: 0 decimals
    EXPECT_EQ(none.GetTickDecimals(12.34), 0);
}

TEST(TickBeatBands, FractionsScalingAndTickDecimals)
{
    // 32nds coded in two decimals: 112.16 is 112 16/32.
    ticktest::TickTable bond(2, {{0, 1000, 1}});
    bond.entry.Denominator = 32;
    const TTickBeat b(&bond.entry);
    EXPECT_DOUBLE_EQ(b.OffsetTicks(112.31, TTickBeat::AlignNearest, 1), 113.00);
    EXPECT_DOUBLE_EQ(b.OffsetTicks(112.00, TTickBeat::AlignNearest, -1), 111.31);
    EXPECT_DOUBLE_EQ(b.OffsetTicksAcrossBands(112.30, 3), 113.01);
    EXPECT_DOUBLE_EQ(b.OffsetTicksAcrossBands(112.05, -3), 112.02);

    ticktest::TickTable scaled(2, {{1, 2, 0.01}});
    scaled.entry.DisplayDP = 2;
    const TTickBeat s(&scaled.entry);
    double low = 0, high = 0, tick = 0;
    ASSERT_TRUE(s.FindBand(low, high, 1, tick, 150));
    EXPECT_DOUBLE_EQ(low, 100);
    EXPECT_DOUBLE_EQ(high, 200);
    EXPECT_DOUBLE_EQ(tick, 1);
    EXPECT_DOUBLE_EQ(s.OffsetTicks(150, TTickBeat::AlignNearest, 3), 153);
    EXPECT_EQ(s.GetTickDecimals(150), 0); // 2 decimals less the shift of 2

    ticktest::TickTable stock(2);
    const TTickBeat t(&stock.entry);
    const struct {
        double price;
        std::uint8_t decimals;
        const char* trimmed;
    } ticks[] = {{5, 2, "5.00"}, {20, 2, "20.00"}, {60, 1, "60.0"}, {150, 1, "150.5"}, {600, 0, "600"}};
    for (const auto& c : ticks) {
        EXPECT_EQ(t.GetTickDecimals(c.price), c.decimals) << c.price;
        EXPECT_EQ(t.FormatPrice(c.price == 150 ? 150.5 : c.price, nullptr, true), c.trimmed);
    }
    EXPECT_EQ(t.FormatPrice(600, nullptr, false), "600.00");
}

// The price texts are printf's "%.*f" to the digit, ties, negative zero and long numbers alike.
TEST(TickBeatBands, PriceTextsAreFixedNotation)
{
    ticktest::TickTable table(0, {{-1e308, 1e308, 0.01}});
    const double prices[] = {0.0, -0.0,     0.125,         2.675,      1.005, -1.5,
                             2.5, 9999.995, 123456789.125, 1e15 + 0.5, 1e300, 5e-7};
    for (int decimals = 0; decimals <= 10; ++decimals) { // more is no entry
        table.entry.DecimalPoint = static_cast<std::int16_t>(decimals);
        const TTickBeat t(&table.entry);
        for (const double price : prices) {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, price);
            EXPECT_EQ(t.FormatPrice(price, nullptr, false), expected) << decimals;
        }
    }
}

TEST(TickBeatBands, GridAndCountHelpers)
{
    const struct {
        double value, tick;
        std::int32_t mode, n;
        double expected;
    } grid[] = {
        {-0.3, 1, TTickBeat::AlignNearest, 0, 0},
        {-0.5, 1, TTickBeat::AlignNearest, 0, -1},
        {0.5, 1, TTickBeat::AlignNearest, 0, 1},
        {2.2, 1, TTickBeat::AlignAway, 0, 3},
        {-2.2, 1, TTickBeat::AlignAway, 0, -3},
        {2.9, 1, TTickBeat::AlignTruncate, 1, 3},
        {7.46, 1, 9, 0, 8}, // any other mode is the nearest rule
        {0, 1, TTickBeat::AlignNearest, -2, -2},
    };
    for (const auto& c : grid)
        EXPECT_DOUBLE_EQ(RoundToTickGrid(c.value, c.tick, c.mode, c.n), c.expected) << c.value << " " << c.mode;
    EXPECT_EQ(CountTicksFrom(10.1, 10, 0.05, 0), 2);
    EXPECT_EQ(CountTicksFrom(10.0225, 10, 0.05, 1), 2);
    EXPECT_EQ(CountTicksFrom(9.97, 10, 0.01, 0), -2); // a negative count never gains
}

// The stock schedule walked tick by tick in exact decimals, from every band boundary and one tick
// either side of it, 1 to 20 ticks each way.
const char* const kStockWalkScript = R"py(
from decimal import Decimal as D
bands = [(D(0), D(10), D('0.01')), (D(10), D(50), D('0.05')), (D(50), D(100), D('0.1')),
         (D(100), D(500), D('0.5')), (D(500), D(1000), D(1)), (D(1000), D(100000), D(5))]
def up(p):
    for lo, hi, t in bands:
        if lo <= p < hi:
            return min(p + t, bands[-1][1])
    return p
def down(p):
    for lo, hi, t in bands:
        if lo < p <= hi:
            return max(p - t, D(0))
    return p
starts = set()
for lo, hi, t in bands[1:]:
    starts |= {lo, down(lo), up(lo)}
starts |= {D('0.01'), D(99995)}
for s in sorted(starts):
    for n in range(1, 21):
        for step, sign in ((up, 1), (down, -1)):
            p = s
            for _ in range(n):
                p = step(p)
            print(s, sign * n, p)
)py";

TEST(TickBeatBands, WalkAcrossBandsMatchesADecimalWalk)
{
    ticktest::TickTable table(2);
    const TTickBeat t(&table.entry);
    const auto lines = plat::test::RunPythonScript("", kStockWalkScript, {});
    ASSERT_GT(lines.size(), 600u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string start, expected;
        std::int32_t n = 0;
        in >> start >> n >> expected;
        EXPECT_DOUBLE_EQ(t.OffsetTicksAcrossBands(std::stod(start), n), std::stod(expected)) << line;
    }
}

// Readers walk the bands while another thread rewrites them under the same lock: every answer is
// one of the two tables', never a mix.
TEST(TickBeatBands, BandWalksHoldTheLockAgainstAWriter)
{
    ticktest::TickTable table(2, {{0, 10, 0.01}, {10, 50, 0.05}});
    const TTickBeat reader(&table.entry);
    std::atomic<bool> done{false};
    std::atomic<int> rewrites{0};
    std::thread writer([&] {
        TTickBeat mine;
        auto* band = static_cast<records::TTickBand*>(records::RecordListItem(table.entry.Bands, 1));
        for (int i = 0; !done.load(); ++i) {
            ASSERT_EQ(WaitForSingleObject(mine.SyncObject(), INFINITE), WAIT_OBJECT_0);
            band->Tick = i % 2 ? 0.1 : 0.05;
            SetEvent(mine.SyncObject());
            rewrites.fetch_add(1);
        }
    });
    for (int i = 0; i < 20000 || (rewrites.load() < 100 && i < 20000000); ++i) {
        const double p = reader.OffsetTicks(10.00, TTickBeat::AlignNearest, 1);
        ASSERT_TRUE(p == 10.05 || p == 10.1) << p;
    }
    done = true;
    writer.join();
    EXPECT_GE(rewrites.load(), 100);
}

} // namespace

} // namespace tickbeat_test
