// The ticker's time space: the section table's mapping between times and space, the section
// pass over the main symbol's and the overlays' sections, the two-day count and the window.
#include "components/controls/tickslots.h"

#include "components/controls/symbolitem.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace tickslots_test {

namespace {

TEST(SwapInfoTable, OneSectionMapsItsTimesToSlots)
{
    TSwapInfo t;
    ASSERT_TRUE(t.AddSection(845, 1345, false));
    // The closing minute has a slot of its own: 8:45 to 13:45 is 300 minutes apart and so takes
    // 301 slots, 0 to 300.
    EXPECT_EQ(t.TotalMinutes(), 301);
    EXPECT_EQ(t.TimeToIndex(84500), 0);
    EXPECT_EQ(t.TimeToIndex(84559), 0);
    EXPECT_EQ(t.TimeToIndex(134500), 300);
    EXPECT_EQ(t.IndexToTime(0), 84500u);
    // Slot 15 is fifteen minutes after 8:45. Slot 301 below is one past the last and answers 0.
    EXPECT_EQ(t.IndexToTime(15), 90000u);
    EXPECT_EQ(t.IndexToTime(300), 134500u);
    EXPECT_EQ(t.IndexToTime(301), 0u);
}

TEST(SwapInfoTable, TwoSectionsWithAGap)
{
    TSwapInfo t;
    t.AddSection(900, 1130, false);
    t.AddSection(1300, 1500, true);
    ASSERT_EQ(t.TotalMinutes(), 151 + 121);
    // A value no section can have, so the checks show that the call wrote the index.
    int section = -9;
    EXPECT_EQ(t.TimeToIndex(120000, &section), 151) << "the gap maps to the next section's first slot";
    // Inside the gap the slot already belongs to the afternoon while the section index still names
    // the morning, so the two answers must not be taken as a pair.
    EXPECT_EQ(section, 0);
    EXPECT_EQ(t.TimeToIndex(130100, &section), 152);
    EXPECT_EQ(section, 1);
    // The total, 272, is one past the last slot 271 and so marks a time outside the table. Times
    // before the open and after the close both give it.
    EXPECT_EQ(t.TimeToIndex(84500, &section), 272) << "before the first section: the total";
    EXPECT_EQ(t.TimeToIndex(153000), 272);
    EXPECT_EQ(t.IndexToTime(150), 113000u);
    EXPECT_EQ(t.IndexToTime(151), 130000u);

    std::uint32_t open = 0, close = 0;
    EXPECT_TRUE(t.SectionBounds(1, open, close));
    EXPECT_EQ(open, 130000u);
    EXPECT_EQ(close, 150000u);
    EXPECT_TRUE(t.SessionBounds(open, close));
    EXPECT_EQ(open, 90000u);
    EXPECT_EQ(close, 150000u);
    EXPECT_FALSE(t.FirstSectionIsT1());
    EXPECT_EQ(t.SectionMinutes(1), 121);
}

TEST(SwapInfoTable, BadIndicesAndAMissingTableAnswerZeroOrFalse)
{
    TSwapInfo t;
    std::uint32_t open = 7, close = 7;
    EXPECT_FALSE(t.SessionBounds(open, close));
    EXPECT_FALSE(t.SectionBounds(0, open, close));
    EXPECT_EQ(t.SectionMinutes(-1), 0);
    EXPECT_EQ(t.TimeToIndex(90000), 0) << "an empty table maps every time to slot 0";
    EXPECT_EQ(t.IndexToTime(0), 0u);
    EXPECT_FALSE(t.FirstSectionIsT1());
    t.AddSection(900, 1000, false);
    t.Clear();
    EXPECT_EQ(t.TotalMinutes(), 0);
    EXPECT_EQ(t.SectionCount(), 0);
    t.FreeTable();
    // Clear empties the table, but after FreeTable there is none to add to, so the section is
    // refused and the total stays at 0.
    EXPECT_FALSE(t.AddSection(900, 1000, false));
    EXPECT_EQ(t.TotalMinutes(), 0);
}

// A control's worth of symbols whose sections the host gives by symbol code.
class TickSlotsSections : public ::testing::Test {
protected:
    // The callbacks stand in for a control: they give the number of symbols, the symbol at an
    // index and the plot's width, and they count the redraws. They read the members at each call,
    // so a test may add symbols at any time.
    TickSlotsSections()
        : space(TTickSlots::THost{[this] { return static_cast<int>(items.size()); },
                                  [this](int i) { return items[static_cast<std::size_t>(i)].get(); },
                                  [this] { return plotWidth; }, [this] { ++redraws; }})
    {
        space.OnSectionCount = [this](TSymbolItem* item, int& n) {
            n = static_cast<int>(sections[item->Symbol()].size());
        };
        space.OnTradeSection = [this](TSymbolItem* item, int i, unsigned& open, unsigned& close, bool& t1) {
            const TTickSlots::TMainSection& s = sections[item->Symbol()][static_cast<std::size_t>(i)];
            open = s.Open;
            close = s.Close;
            t1 = s.IsT1;
        };
    }

    // The first symbol added is the main one and later ones are overlays. The returned pointer
    // stays valid as the list grows, because the list holds owning pointers and not the items.
    TSymbolItem* Add(const std::string& symbol, std::vector<TTickSlots::TMainSection> list)
    {
        auto item = std::make_unique<TSymbolItem>();
        item->SetSymbol(symbol);
        // The item counts minutes from midnight over a whole day, apart from the section table.
        // 84600, for example, becomes 8 * 60 + 46 = 526.
        item->OnTotalMinutes = [](TSymbolItem*, unsigned& total) { total = 1440; };
        item->OnTimeToMinutes = [](TSymbolItem*, unsigned t, unsigned& m) { m = t / 10000 * 60 + t / 100 % 100; };
        item->OnMinutesToTime = [](TSymbolItem*, unsigned& t, unsigned m) { t = (m / 60 % 24) * 10000 + m % 60 * 100; };
        sections[symbol] = std::move(list);
        items.push_back(std::move(item));
        return items.back().get();
    }

    // Hands the item one tick per (trade date, calendar date, time).
    static void Feed(TSymbolItem* item, std::vector<std::array<unsigned, 3>> ticks)
    {
        // The ticks are captured by value because the event outlives this call. Price and volume
        // are fixed, as only dates and times matter here.
        item->OnRequestTick = [ticks](TSymbolItem*, TAssignTick assign, LPARAM lParam) {
            for (const auto& t : ticks)
                assign(t[0], t[1], t[2], 100, 1, lParam);
        };
        item->ResetTicks();
    }

    // The table keeps its bounds as hhmm, while the sections given by the host are hhmmss: 80000
    // goes in and 800 comes out.
    std::vector<std::pair<unsigned, unsigned>> Table() const
    {
        std::vector<std::pair<unsigned, unsigned>> out;
        for (int i = 0; i < space.SwapInfo().SectionCount(); ++i)
            out.emplace_back(space.SwapInfo().Section(i)->Open, space.SwapInfo().Section(i)->Close);
        return out;
    }

    std::vector<std::unique_ptr<TSymbolItem>> items;
    std::map<std::string, std::vector<TTickSlots::TMainSection>> sections;
    int plotWidth = 602;
    int redraws = 0;
    // Declared last, so the members its callbacks read are built before it and destroyed after it.
    TTickSlots space;
};

using Sections = std::vector<std::pair<unsigned, unsigned>>;

TEST_F(TickSlotsSections, OverlappingOverlaySectionsWidenTheMainOnes)
{
    TSymbolItem* main = Add("TXF", {{84500, 134500, false}});
    Add("2330", {{80000, 90000, false}, {130000, 140000, false}});
    space.SetTickInfo();
    // The first overlay section overlaps the open and pulls it back to 8:00; the second overlaps
    // the close and pushes it to 14:00. That is 360 minutes and the closing one, 361 slots.
    EXPECT_EQ(Table(), (Sections{{800, 1400}}));
    EXPECT_EQ(space.SwapInfo().TotalMinutes(), 361);
    EXPECT_EQ(main->SessionStart(), 80000u);
    ASSERT_EQ(space.MainSections().size(), 1u);
    EXPECT_EQ(space.MainSections()[0].Open, 84500u) << "the main list keeps the host's own sections";
}

TEST_F(TickSlotsSections, SectionsApartAreInsertedAndMergeWithWhatTheyReach)
{
    Add("TXF", {{90000, 113000, false}, {130000, 150000, false}});
    // The first overlay section lies in the gap; the second widens it into the afternoon.
    Add("EXF", {{120000, 123000, false}, {122500, 130500, false}});
    // One before everything goes first.
    Add("MXF", {{80000, 83000, false}});
    space.SetTickInfo();
    // 12:00 to 12:30 is first a section of its own. 12:25 to 13:05 then reaches both it and the
    // afternoon, and the three become 12:00 to 15:00. The morning is reached by none and stays as
    // it was.
    EXPECT_EQ(Table(), (Sections{{800, 830}, {900, 1130}, {1200, 1500}}));
    EXPECT_EQ(space.SwapInfo().TotalMinutes(), 31 + 151 + 181);
}

TEST_F(TickSlotsSections, TheMainSymbolsFirstSectionGivesItsT1FlagAndSessionStart)
{
    TSymbolItem* main = Add("TXFN", {{150000, 235900, true}, {0, 50000, true}});
    space.SetTickInfo();
    EXPECT_TRUE(main->IsT1());
    EXPECT_EQ(main->SessionStart(), 150000u);
    // 15:00 to 23:59 takes 540 slots and 0:00 to 5:00 takes 301. The night runs past midnight, so
    // the slots follow the order of the sections and not the clock: 0:01 comes after 23:59, at 540
    // + 1.
    EXPECT_EQ(space.SwapInfo().TotalMinutes(), 540 + 301);
    EXPECT_EQ(space.SwapInfo().TimeToIndex(100), 541);
}

TEST_F(TickSlotsSections, WithoutSectionEventsTheTableStaysEmpty)
{
    Add("TXF", {{84500, 134500, false}});
    // The section count is still answered, but without the bounds no section can be added.
    space.OnTradeSection = nullptr;
    space.SetTickInfo();
    EXPECT_EQ(space.SwapInfo().TotalMinutes(), 0);
    EXPECT_EQ(space.TotalSlots(), 0);
    EXPECT_EQ(space.VisibleSlots(), 0) << "the day count did not run";
}

TEST_F(TickSlotsSections, BarsOnTwoDatesSwitchToTheTwoDayViewAtTheSecondDay)
{
    TSymbolItem* main = Add("TXF", {{84500, 134500, false}});
    main->SetdtDate(20210407);
    space.SetTickInfo();
    Feed(main, {{20210406, 20210406, 133000}, {20210406, 20210406, 134500}, {20210407, 20210407, 84600}});
    space.DayCounter();
    EXPECT_TRUE(space.TwoDay());
    EXPECT_EQ(space.TotalSlots(), 602);
    EXPECT_EQ(space.VisibleSlots(), 301);
    // The window is one day wide and starts at the second day's first slot. 602 pixels over 301
    // slots give 2 pixels each.
    EXPECT_EQ(space.FirstVisibleSlot(), 301);
    EXPECT_DOUBLE_EQ(space.PixelsPerSlot(), 2.0);
    const DRAWTICK* yesterday = main->Bars(0);
    const DRAWTICK* today = main->Bars(main->BarCount() - 1);
    EXPECT_EQ(space.GetDayIndex(yesterday), 0);
    EXPECT_EQ(space.GetDayIndex(today), 1);
    // 13:30 is 285 minutes after 8:45. A bar of the second day has the 301 slots of the first
    // added to its own.
    EXPECT_EQ(space.BarSlot(yesterday), 285);
    EXPECT_EQ(space.BarSlot(today), 301 + 1);

    // The same total later leaves a scrolled window alone.
    space.SetPlotPos(-100);
    EXPECT_EQ(space.FirstVisibleSlot(), 201);
    space.DayCounter();
    EXPECT_EQ(space.FirstVisibleSlot(), 201);
    // One day alone: a single-day total, and no growth, so the window stays too.
    Feed(main, {{20210407, 20210407, 84600}});
    space.DayCounter();
    EXPECT_FALSE(space.TwoDay());
    EXPECT_EQ(space.TotalSlots(), 301);
    EXPECT_EQ(space.GetDayIndex(main->Bars(0)), 0);
}

TEST_F(TickSlotsSections, ACalendarDayBeforeTheSessionDoesNotMakeASecondDay)
{
    TSymbolItem* main = Add("TXF", {{84500, 134500, false}});
    space.SetTickInfo();
    // The last bar is on the chart's date but before its session opens.
    Feed(main, {{20210406, 20210406, 134000}, {20210406, 20210407, 80000}});
    space.DayCounter();
    EXPECT_FALSE(space.TwoDay());
    EXPECT_EQ(space.FirstVisibleSlot(), 0);
}

TEST_F(TickSlotsSections, UnderT1TradeDatesDecideTheDays)
{
    TSymbolItem* main = Add("TXFN", {{150000, 235900, true}, {0, 50000, true}, {84500, 134500, false}});
    main->SetdtDate(20210407);
    main->SetvdDate(20210408);
    TSymbolItem* overlay = Add("2330", {{90000, 133000, false}});
    space.SetTickInfo();
    // Both bars have the same calendar date and differ only in trade date, so the two days can
    // come from the trade dates alone. SetTickInfo has to run first, as it sets the main symbol's
    // T1 flag.
    Feed(main, {{20210408, 20210407, 150000}});
    Feed(overlay, {{20210407, 20210407, 90000}});
    space.DayCounter();
    EXPECT_TRUE(space.TwoDay()) << "the overlay's first bar is of another trade date";
    EXPECT_EQ(space.GetDayIndex(main->Bars(0)), 1);
    EXPECT_EQ(space.GetDayIndex(overlay->Bars(0)), 0);
}

TEST_F(TickSlotsSections, TheWindowClampsAtBothEndsAndRedraws)
{
    TSymbolItem* main = Add("TXF", {{84500, 134500, false}});
    space.SetTickInfo();
    Feed(main, {{20210406, 20210406, 133000}, {20210407, 20210407, 84600}});
    space.DayCounter();
    ASSERT_EQ(space.TotalSlots(), 602);
    // Loading has its own redraws; the count starts here so that only the window calls below are
    // in it.
    redraws = 0;
    space.SetPlotSize(-101);
    // The size changes by the given amount: 301 - 101 = 200. The last possible start is then 602 -
    // 200 = 402, where the next move is stopped.
    EXPECT_EQ(space.VisibleSlots(), 200);
    EXPECT_DOUBLE_EQ(space.PixelsPerSlot(), 602.0 / 200);
    space.SetPlotPos(1000);
    EXPECT_EQ(space.FirstVisibleSlot(), 402);
    space.SetPlotPos(-5000);
    EXPECT_EQ(space.FirstVisibleSlot(), 0);
    space.SetPlotSize(-200);
    EXPECT_EQ(space.VisibleSlots(), 200) << "an empty window is refused";
    // Four calls but three redraws: the refused one changes nothing and draws nothing.
    EXPECT_EQ(redraws, 3);
}

TEST_F(TickSlotsSections, AGrowingTotalResetsTheWindow)
{
    TSymbolItem* main = Add("TXF", {{84500, 134500, false}});
    space.SetTickInfo();
    space.SetPlotSize(-100);
    space.SetPlotPos(50);
    ASSERT_EQ(space.FirstVisibleSlot(), 50);
    Add("2330", {{80000, 84500, false}});
    space.SetTickInfo();
    // The overlay closes in the very minute the main section opens, so the two join into 8:00 to
    // 13:45. Kept apart they would count 8:45 twice and give 46 + 301 = 347.
    EXPECT_EQ(space.TotalSlots(), 346);
    EXPECT_EQ(space.VisibleSlots(), 346);
    EXPECT_EQ(space.FirstVisibleSlot(), 0);
    (void)main;
}

} // namespace

} // namespace tickslots_test
