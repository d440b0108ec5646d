// The tick chart's companions: minute lists (repeats, averages), the volume scale's opening and
// closing outliers, both probes, the decimal difference, volume units and the tick list itself.
#include "components/stockkind.h"
#include "components/tickminutes.h"
#include "components/tickprobes.h"
#include "components/ticktext.h"
#include "components/volumeheadmiddletail.h"

#include "components/tests/tickchartkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tickminutes_test {

namespace {

using tickkit::Instrument;

rec_tick Tick(int time, float price, int volume, int total)
{
    rec_tick t;
    t.time = time;
    t.price = price;
    t.volume = volume;
    t.totalVolume = total;
    return t;
}

TEST(TickMinuteLists, RepeatsAddNothingAndASilentLastMinuteGoes)
{
    Instrument s(dexTX, "2330", "台積電", 100);
    s.list.Add(Tick(90005, 100, 10, 10));
    s.list.Add(Tick(90020, 101, 5, 15));
    s.list.Add(Tick(90040, 102, 5, 15)); // repeats the total: nothing
    s.list.Add(Tick(90102, 99, 3, 18));
    TMinuteList minutes;
    ASSERT_TRUE(BuildMinuteVolumes(s.ptr(), &minutes));
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0].minute, 900);
    EXPECT_EQ(minutes[0].volume, 15);
    EXPECT_EQ(minutes[0].close, 101);
    EXPECT_EQ(minutes[0].high, 101);
    EXPECT_EQ(minutes[0].low, 100);
    EXPECT_EQ(minutes[1].minute, 901);
    EXPECT_EQ(minutes[1].volume, 3);

    // A last minute whose only trade repeats the total is dropped (unless it is the only one).
    s.list.Add(Tick(90205, 98, 7, 18));
    ASSERT_TRUE(BuildMinuteVolumes(s.ptr(), &minutes));
    EXPECT_EQ(minutes.size(), 2u);
    Instrument lone(dexTX, "x", "x", 10);
    lone.list.Add(Tick(90000, 10, 0, 0));
    ASSERT_TRUE(BuildMinuteVolumes(lone.ptr(), &minutes));
    EXPECT_EQ(minutes.size(), 1u);

    rec_symbol0 noTicks;
    EXPECT_FALSE(BuildMinuteVolumes(&noTicks, &minutes));
    EXPECT_FALSE(BuildMinuteVolumes(nullptr, &minutes));
    EXPECT_FALSE(BuildMinuteVolumes(s.ptr(), nullptr));
}

TEST(TickMinuteLists, AverageIsVolumeWeighted)
{
    Instrument s(dexTX, "2330", "x", 100);
    s.list.Add(Tick(90005, 100, 10, 10));
    s.list.Add(Tick(90030, 110, 30, 40));
    s.list.Add(Tick(90110, 120, 0, 40)); // a repeat that opens a minute: counted in no sum
    s.list.Add(Tick(90150, 90, 20, 60));
    TMinuteList average;
    ASSERT_TRUE(BuildAverageMinutes(s.ptr(), &average));
    ASSERT_EQ(average.size(), 2u);
    EXPECT_DOUBLE_EQ(average[0].close, (100.0 * 10 + 110.0 * 30) / 40);
    EXPECT_EQ(average[0].close, average[0].high);
    EXPECT_EQ(average[0].volume, 40);
    EXPECT_DOUBLE_EQ(average[1].close, (100.0 * 10 + 110.0 * 30 + 90.0 * 20) / 60);
    EXPECT_EQ(average[1].cumVolume, 60);
    EXPECT_EQ(average[1].volume, 20);
}

TEST(VolumeHeadMiddleTail, OpeningBurstStaysApart)
{
    tVolumeHeadMiddleTail scale;
    scale.setTimeHeadTail(900, 1330);
    const int volumes[][2] = {{900, 300}, {901, 120}, {905, 900}, {906, 250}, {1000, 280}, {1325, 200}, {1330, 260}};
    for (const auto& v : volumes)
        scale.saveVolume(v[1], v[0]);
    EXPECT_EQ(scale.HeadMax(), 900);
    EXPECT_EQ(scale.getVolumeMiddle(), 300); // the displaced opening maximum joins the middle
    EXPECT_EQ(scale.TailMax(), 260);
    EXPECT_EQ(scale.getVolumeMax(), 900);
    EXPECT_TRUE(scale.isVolumeHeadTail(900));
    EXPECT_FALSE(scale.isVolumeHeadTail(300));
    EXPECT_TRUE(scale.useModeVolumeHeadTail());

    EXPECT_EQ(tVolumeHeadMiddleTail::incTime(900, -5), 855);
    EXPECT_EQ(tVolumeHeadMiddleTail::incTime(1358, 5), 1403);
    EXPECT_EQ(tVolumeHeadMiddleTail::incTime(3, -5), 2358);
    scale.clearData();
    EXPECT_EQ(scale.getVolumeMax(), 0);
    EXPECT_TRUE(scale.useModeVolumeHeadTail());
}

TEST(TickProbes, SnapshotsNoticeAReplacedOrRewrittenList)
{
    Instrument a(dexTX, "a", "a", 10);
    Instrument b(dexTX, "b", "b", 10);
    for (int i = 0; i < 5; ++i) {
        a.Trade(90000 + i * 100, 10, 1);
        b.Trade(90000 + i * 100, 10, 1);
    }
    ttkProbe probe;
    probe.takeDown(a.ptr(), b.ptr());
    a.Trade(90600, 11, 1); // only grew
    EXPECT_FALSE(probe.wantRedraw(a.ptr(), b.ptr()));

    // The second list replaced by a shorter one.
    TTickList shorter;
    shorter.Add(Tick(90000, 10, 1, 1));
    b.rec.ticks = &shorter;
    EXPECT_TRUE(probe.wantRedraw(a.ptr(), b.ptr()));
    EXPECT_FALSE(probe.wantRedraw(a.ptr(), b.ptr())); // snapshot taken

    // A record without ticks never asks for a redraw.
    TTickList empty;
    b.rec.ticks = &empty;
    EXPECT_FALSE(probe.wantRedraw(a.ptr(), b.ptr()));

    EXPECT_FALSE(probe.usedSymbol1TimeEndClose());
    probe.Setsymbol1TimeEndClose(12.5);
    EXPECT_TRUE(probe.usedSymbol1TimeEndClose());
    probe.clearSymbol1TimeEndClose();
    EXPECT_EQ(probe.Getsymbol1TimeEndClose(), -1);

    // ttkProbe2: a different trade at the place of the last one seen.
    b.rec.ticks = &b.list;
    ttkProbe2 probe2;
    probe2.setSymbols(a.ptr(), b.ptr());
    probe2.saveSymbolData();
    EXPECT_FALSE(probe2.wantRedraw());
    TTickList rewritten;
    for (int i = 0; i < 5; ++i)
        rewritten.Add(Tick(90000 + i * 100 + (i == 4 ? 1 : 0), 10, 1, i + 1));
    b.rec.ticks = &rewritten;
    EXPECT_TRUE(probe2.wantRedraw());
    int time = 0;
    int position = 0;
    EXPECT_FALSE(ttkProbe2::getTickDataByCount(b.ptr(), 5, time, position));
    EXPECT_TRUE(ttkProbe2::getTickDataByCount(b.ptr(), -1, time, position));
    EXPECT_EQ(position, 4);
    EXPECT_TRUE(probe2.xxdifferentLeftFontSize(10));
    EXPECT_FALSE(probe2.xxdifferentLeftFontSize(10));
}

TEST(TickTextValueDiff, DigitByDigit)
{
    struct Case {
        std::string a, b, diff;
    };
    const Case cases[] = {
        {"10.5", "3.25", "7.25"}, {"3", "5.5", "2.5"},  {"5", "5", "0"},        {"0.5", "0.25", "0.25"},
        {"100", "99.99", "0.01"}, {"1000", "1", "999"}, {"12.30", "2.3", "10"},
    };
    for (const Case& c : cases) {
        std::string result = "unchanged";
        EXPECT_TRUE(ticktext::ValueDiff(c.a, c.b, result)) << c.a << " " << c.b;
        EXPECT_EQ(result, c.diff) << c.a << " " << c.b;
    }
    for (const auto& bad : {std::pair<std::string, std::string>{"", "1"}, {"1", ""}, {"1.2.3", "1"}, {"-1", "2"}}) {
        std::string result = "unchanged";
        EXPECT_FALSE(ticktext::ValueDiff(bad.first, bad.second, result));
        EXPECT_EQ(result, "unchanged");
    }
    EXPECT_EQ(ticktext::PadLeft("98.75", 7), "  98.75");
    EXPECT_EQ(ticktext::PadRight("▲1.5", 6), "▲1.5 "); // the arrow takes two places
    EXPECT_EQ(ticktext::PadRight("123456", 3), "123");
    EXPECT_EQ(ticktext::Width("▼12"), 4);
    EXPECT_EQ(ticktext::TrimDecimalZeros("12.500"), "12.5");
    EXPECT_EQ(ticktext::TrimDecimalZeros("3.0"), "3");
    EXPECT_EQ(ticktext::TrimDecimalZeros("300"), "300");
}

TEST(StockKindUnits, FromMarketCategoryAndCode)
{
    struct Case {
        int market, subMarket, category;
        std::string code, unitText, unit;
    };
    const Case cases[] = {
        {1, 0, 24, "2330", "", "張"}, {1, 0, 900, "2901", "", "億"},  {1, 0, 900, "2900", "", "張"},
        {1, 4, 24, "2330", "", "股"}, {2, 2, 0, "TXF", "", "口"},     {3, 0, 0, "TXO", "", "口"},
        {16, 0, 0, "STW", "", "張"},  {1, 0, 24, "2330", "元", "元"},
    };
    TStockKind kind;
    for (const Case& c : cases) {
        rec_symbol0 r;
        r.market = c.market;
        r.subMarket = c.subMarket;
        r.category = c.category;
        SetFieldText(r.code, c.code);
        SetFieldText(r.unitText, c.unitText);
        EXPECT_EQ(kind.getSymbolUnit(&r), c.unit) << c.code << " " << c.category;
    }
    EXPECT_EQ(kind.getSymbolUnit(nullptr), "");
    rec_symbol0 index;
    index.market = 1;
    index.category = 900;
    SetFieldText(index.code, "0001");
    EXPECT_EQ(kind.getSymbolVolumeString(&index, 12345678), "123.46");
    index.category = 24;
    EXPECT_EQ(kind.getSymbolVolumeString(&index, 12345678), "12345678");
    index.subMarket = 1;
    index.category = 150;
    EXPECT_TRUE(kind.isGeneralStock(&index));
    index.category = 100;
    EXPECT_FALSE(kind.isGeneralStock(&index));
}

TEST(TickListStorage, EntriesStayWhereTheyWere)
{
    auto list = std::make_unique<TTickList>();
    const rec_tick* first = nullptr;
    for (int i = 0; i < 3 * TTickList::kBlockSize + 5; ++i) {
        ASSERT_TRUE(list->Add(Tick(90000, static_cast<float>(i), 1, i)));
        if (i == 0)
            first = &(*list)[0];
    }
    EXPECT_EQ(list->Count(), 3 * TTickList::kBlockSize + 5);
    EXPECT_EQ(first, &(*list)[0]);
    EXPECT_EQ((*list)[2 * TTickList::kBlockSize + 7].price, 2 * TTickList::kBlockSize + 7);
    char field[4];
    SetFieldText(field, "台積電");
    EXPECT_EQ(std::string(field), "台"); // cut on a character boundary
}

} // namespace

} // namespace tickminutes_test
