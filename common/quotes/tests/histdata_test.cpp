// The history cursor over a tick list that another thread appends to under the history lock:
// each tick is delivered once and in order, re-attaching keeps or restarts the cursor, the
// updated last tick goes to the update callback, inserted ticks re-synchronise the count, and
// the bar walk decodes fraction prices.
#include "common/quotes/histdata.h"

#include "common/records/storerecords.h"
#include "platform/core/namedlock.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace histdata_test {

namespace {

// What a tick callback was handed, cut down to the three values the tests compare. A vector of
// these travels through the scan as the user pointer.
struct Seen {
    std::int32_t time;
    double last;
    std::uint32_t key;
};

// Fits both the scan callback and the update callback. It keeps the third time, the last price and
// the key and drops the rest; user must point at a std::vector<Seen>, as the cast is unchecked.
void CollectTick(std::int32_t, std::int32_t, std::int32_t third, double, std::int32_t, double, std::int32_t,
                 double price3, std::int32_t, std::uint32_t key, std::int32_t, void* user)
{
    static_cast<std::vector<Seen>*>(user)->push_back({third, price3, key});
}

// A history record whose ticks the fixture owns; Append and Insert take the history lock as
// the quote-server client's writer does.
struct History {
    records::THistRecord record{};
    std::vector<std::unique_ptr<records::TTickEntry>> ticks;
    TNamedLock lock{"KVRTQ_HistoryDataSyncObject"};

    History() { record.Entries = records::NewRecordList(); }
    // The body runs before the members are destroyed, so the list is gone before the ticks whose
    // addresses it holds.
    ~History() { records::FreeRecordList(record.Entries); }

    // Builds a tick without linking it to the record. The zero fill leaves Repeat at 0, which the
    // cursor takes as not updated in place. The returned address stays valid while the vector
    // grows, because growth moves the unique_ptrs and not the ticks.
    records::TTickEntry* Make(std::uint32_t time, double last, std::uint32_t volume)
    {
        auto tick = std::make_unique<records::TTickEntry>();
        std::memset(tick.get(), 0, sizeof(records::TTickEntry));
        tick->dtTime = time;
        tick->Last = last;
        tick->Volume = volume;
        ticks.push_back(std::move(tick));
        return ticks.back().get();
    }
    // The tick is filled before the lock is taken, so no reader meets a half-built entry and the
    // lock covers the list change alone.
    void Insert(int at, std::uint32_t time, double last, std::uint32_t volume)
    {
        records::TTickEntry* tick = Make(time, last, volume);
        TLockGuard guard(lock);
        records::RecordListInsert(record.Entries, at, tick);
    }
    // Position -1 links the tick at the end of the list.
    void Append(std::uint32_t time, double last, std::uint32_t volume) { Insert(-1, time, last, volume); }
};

} // namespace

TEST(HistDataCursor, DeliversEachNewTickOnceInOrder)
{
    History h;
    h.Append(90000, 100, 10);
    THistData cursor(&h.record);
    // Counts the tick already present as delivered; without this the first scan would hand it out.
    cursor.SkipToEnd();
    std::vector<Seen> seen;
    EXPECT_FALSE(cursor.ScanNewTicks(CollectTick, nullptr, &seen)) << "nothing new and no update callback";
    EXPECT_TRUE(seen.empty());

    h.Append(90001, 101, 11);
    h.Append(90002, 102, 12);
    h.Append(90003, 103, 13);
    EXPECT_TRUE(cursor.ScanNewTicks(CollectTick, nullptr, &seen));
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(90001, seen[0].time);
    EXPECT_EQ(90003, seen[2].time);
    // The key of a tick is its volume here, so 13 belongs to the last tick delivered.
    EXPECT_EQ(13u, cursor.LastKey());
    EXPECT_FALSE(cursor.ScanNewTicks(CollectTick, nullptr, &seen));
    EXPECT_EQ(3u, seen.size()) << "a second scan delivers nothing";

    // A scan without a callback answers false, and so does one on a cursor without a record.
    EXPECT_FALSE(cursor.ScanNewTicks(nullptr, nullptr, &seen));
    EXPECT_FALSE(THistData().ScanNewTicks(CollectTick, nullptr, &seen));
}

TEST(HistDataCursor, ReattachKeepsTheSameRecordAndRestartsAnother)
{
    History h, other;
    h.Append(90000, 100, 10);
    other.Append(80000, 1, 1);
    THistData cursor;
    cursor.Attach(&h.record);
    cursor.SkipToEnd();
    cursor.UpdateCallback = CollectTick;
    cursor.Attach(&h.record);
    EXPECT_EQ(1, cursor.DeliveredCount()) << "the same record keeps its place";
    EXPECT_EQ(nullptr, cursor.UpdateCallback) << "every attach clears the update callback";
    // The place in h is not remembered across another record: going back to h below starts at 0,
    // not at the earlier 1.
    cursor.Attach(&other.record);
    EXPECT_EQ(0, cursor.DeliveredCount());
    cursor.Attach(&h.record);
    EXPECT_EQ(0, cursor.DeliveredCount());
    cursor.SkipToEnd();
    cursor.Restart = true;
    cursor.Attach(&h.record);
    EXPECT_EQ(0, cursor.DeliveredCount()) << "with the restart flag even the same record starts again";
}

TEST(HistDataCursor, UpdatedLastTickGoesToTheUpdateCallback)
{
    History h;
    h.Append(90000, 100, 10);
    THistData cursor(&h.record);
    cursor.SkipToEnd();
    std::vector<Seen> updates;
    cursor.UpdateCallback = CollectTick;
    EXPECT_FALSE(cursor.ScanNewTicks(CollectTick, nullptr, &updates)) << "not updated in place";
    EXPECT_TRUE(updates.empty());
    // Repeat marks the last tick as changed in place. No entry is added, so the true result below
    // comes from the update callback alone.
    h.ticks.back()->Repeat = 1;
    h.ticks.back()->Last = 100.5;
    EXPECT_TRUE(cursor.ScanNewTicks(CollectTick, nullptr, &updates));
    ASSERT_EQ(1u, updates.size());
    EXPECT_EQ(100.5, updates[0].last);
}

TEST(HistDataCursor, InsertedTicksResynchroniseOnTheLastKey)
{
    History h;
    h.Append(90000, 100, 10);
    h.Append(90001, 101, 20);
    THistData cursor(&h.record);
    cursor.SkipToEnd(); // delivered 2, last key 20
    h.Insert(1, 90000, 100, 15); // now 10, 15, 20: the entry before the count has key 15 < 20
    h.Append(90002, 102, 30);
    std::vector<Seen> seen;
    // The list is now 10, 15, 20, 30 with a delivered count of 2. Going by the count alone would
    // start at index 2 and hand out key 20 a second time; looking for the last key 20 moves the
    // count to 3, which leaves only key 30.
    EXPECT_TRUE(cursor.ScanNewTicks(CollectTick, nullptr, &seen));
    ASSERT_EQ(1u, seen.size()) << "the count moved to just after key 20";
    EXPECT_EQ(30u, seen[0].key);
}

TEST(HistDataCursor, PriceScalesOfTheTable)
{
    struct Case {
        TPriceScale scale;
        double stored, shown;
    };
    // Row by row: 1.25 * 10^2 = 125; the decimals 16 read as 16/32, giving 98.5; 125 * 10^-1 =
    // 12.5; and with neither a denominator nor a shift the price stays as stored.
    const Case cases[] = {
        {{0, 0, 0, 2}, 1.25, 125},
        {{2, 0, 32, 0}, 98.16, 98.5},
        {{0, 0, 0, -1}, 125, 12.5},
        {{2, 0, 0, 0}, 98.16, 98.16},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.shown, ScaleHistoryPrice(c.stored, &c.scale), 1e-9) << c.stored;
    EXPECT_EQ(98.16, ScaleHistoryPrice(98.16, nullptr));

    History h;
    THistData cursor(&h.record);
    h.Append(90000, 1.25, 1);
    std::vector<Seen> seen;
    const TPriceScale shift{0, 0, 0, 2};
    // The cursor was attached to an empty list and never skipped ahead, so this tick is new to it.
    // The scale is applied before the callback sees the price.
    EXPECT_TRUE(cursor.ScanNewTicks(CollectTick, &shift, &seen));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(125.0, seen[0].last);
}

namespace {

// Keeps the closing price alone; user must point at a std::vector<double>.
void CollectClose(std::int32_t, std::int32_t, std::int32_t, double, double, double, double close, std::int32_t,
                  std::int32_t, double, double, double, void* user)
{
    static_cast<std::vector<double>*>(user)->push_back(close);
}

} // namespace

TEST(HistDataBars, FractionFormatDecodesEveryBar)
{
    records::THistRecord record{};
    record.Entries = records::NewRecordList();
    // Sized once and never grown, because the list is given the addresses of the elements.
    std::vector<records::TBarEntry> bars(3);
    const double closes[] = {101.16, 100.0, 99.08};
    for (int i = 0; i < 3; ++i) {
        std::memset(&bars[i], 0, sizeof(records::TBarEntry));
        bars[i].Close = closes[i];
        records::RecordListAppend(record.Entries, &bars[i]);
    }
    THistData history(&record);
    EXPECT_EQ(3, history.GetCount());
    std::vector<double> seen;
    const TPriceScale format{4, 2, 32, 0};
    // The result 1 tells that the walk ran; it is not the number of bars, which is 3.
    EXPECT_EQ(1, history.ForEachBar(CollectClose, &format, &seen));
    ASSERT_EQ(3u, seen.size());
    EXPECT_NEAR(101.5, seen[0], 1e-9);
    // The exact decimal values, decoded with Python's fractions: whole + fraction * 10^2 / 32.
    plat::test::TempAppRoot root;
    // The prices are passed as decimal texts, so Fraction holds them exactly and the expected
    // values do not come from the code under test. For example 99.08 gives 99 + 0.08 * 100 / 32 =
    // 99.25.
    const std::vector<std::string> exact = plat::test::RunPythonScript(root.Path(), R"(import sys
from fractions import Fraction
for text in sys.argv[1:]:
    value = Fraction(text)
    whole = int(value)
    print(repr(float(whole + (value - whole) * 100 / 32)))
)",
                                                                       {"101.16", "100.0", "99.08"});
    ASSERT_EQ(3u, exact.size());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(std::stod(exact[i]), seen[i], 1e-9) << exact[i];
    EXPECT_EQ(0, history.ForEachBar(nullptr, &format, &seen));
    EXPECT_EQ(0, THistData().ForEachBar(CollectClose, &format, &seen));
    EXPECT_EQ(0, THistData().GetCount());
    records::FreeRecordList(record.Entries);
}

TEST(HistDataCursor, AWriterThreadAppendingUnderTheLockLosesAndRepeatsNothing)
{
    History h;
    constexpr int kTicks = 3000;
    // Keys run from 1 upwards, so a key tells the tick's position. With all ticks built first, the
    // writer only reads the ticks vector and changes nothing but the list.
    for (int i = 0; i < kTicks; ++i)
        h.Make(static_cast<std::uint32_t>(i), i, static_cast<std::uint32_t>(i + 1)); // made up front
    THistData cursor(&h.record);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // The lock is taken anew for each tick, so that scans can fall between appends.
        for (int i = 0; i < kTicks; ++i) {
            TLockGuard guard(h.lock);
            records::RecordListInsert(h.record.Entries, -1, h.ticks[static_cast<std::size_t>(i)].get());
        }
        done = true;
    });
    std::vector<Seen> seen;
    while (!done)
        cursor.ScanNewTicks(CollectTick, nullptr, &seen);
    writer.join();
    // The writer may link its last ticks after a scan has ended and set done before the loop looks
    // again; this scan collects what was left.
    cursor.ScanNewTicks(CollectTick, nullptr, &seen);
    ASSERT_EQ(static_cast<std::size_t>(kTicks), seen.size());
    for (int i = 0; i < kTicks; ++i)
        ASSERT_EQ(static_cast<std::uint32_t>(i + 1), seen[static_cast<std::size_t>(i)].key) << i;
}

TEST(HistDataBars, WalksAndCountsWhileAWriterThreadAppendsUnderTheLock)
{
    records::THistRecord record{};
    record.Entries = records::NewRecordList();
    TNamedLock lock{"KVRTQ_HistoryDataSyncObject"};
    constexpr int kBars = 2000;
    std::vector<records::TBarEntry> bars(kBars);
    for (int i = 0; i < kBars; ++i) {
        std::memset(&bars[static_cast<std::size_t>(i)], 0, sizeof(records::TBarEntry));
        bars[static_cast<std::size_t>(i)].Close = i;
    }
    THistData history(&record);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < kBars; ++i) {
            TLockGuard guard(lock);
            records::RecordListAppend(record.Entries, &bars[static_cast<std::size_t>(i)]);
        }
        done = true;
    });
    // Each walk sees a whole prefix of the bars in order, never fewer than the walk before.
    std::size_t before = 0;
    bool inOrder = true;
    while (!done) {
        std::vector<double> seen;
        // Counted before the walk: bars are only ever added, so the walk must show at least this
        // many. Counting afterwards could include a bar the walk had not met.
        const std::int32_t counted = history.GetCount();
        history.ForEachBar(CollectClose, nullptr, &seen);
        // The outcome is gathered in a flag and checked after the join. An ASSERT here could leave
        // the test with the thread still joinable, and its destructor would end the program.
        inOrder = inOrder && seen.size() >= before && seen.size() >= static_cast<std::size_t>(counted);
        for (std::size_t i = 0; i < seen.size() && inOrder; ++i)
            inOrder = seen[i] == static_cast<double>(i);
        before = seen.size();
    }
    writer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(kBars, history.GetCount());
    // Freed only after the join, since the writer appends to this list.
    records::FreeRecordList(record.Entries);
}

} // namespace histdata_test
