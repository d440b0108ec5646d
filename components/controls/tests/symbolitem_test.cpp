// Ticker symbol items: folding the host's ticks into one-minute bars (same minute, filler bars,
// midnight, trade dates, day numbers, the open/high/low bars), Assign, dropped ticks, and the
// price texts of fraction symbols.
#include "components/controls/symbolitem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace symbolitem_test {

namespace {

// The fields stand in the order in which assign takes them. Dates are yyyymmdd and times hhmmss,
// both written as plain numbers, so 90005 is 09:00:05.
struct Tick {
    unsigned tradeDate;
    unsigned calendarDate;
    unsigned time;
    double price;
    unsigned volume;
};

// An item whose host hands it the ticks of `ticks`, with clock minutes (a day of 1440).
class SymbolItemFolding : public ::testing::Test {
protected:
    void SetUp() override { Wire(item); }

    // Assign copies no events, so a second item needs its own call before it can fold ticks.
    void Wire(TSymbolItem& it)
    {
        it.OnTotalMinutes = [](TSymbolItem*, unsigned& total) { total = 1440; };
        // Seconds are cut off: 90215 gives 9 * 60 + 902 % 100 = 542.
        it.OnTimeToMinutes = [](TSymbolItem*, unsigned t, unsigned& m) { m = t / 10000 * 60 + t / 100 % 100; };
        // The hour wraps at 24, so minute 541 becomes 90100 and minute 1440, the first after
        // midnight, becomes 0.
        it.OnMinutesToTime = [](TSymbolItem*, unsigned& t, unsigned m) { t = (m / 60 % 24) * 10000 + m % 60 * 100; };
        // The list is read when the item asks, so a test may swap `ticks` between requests. lParam
        // must go back unchanged, because the item drops a tick that arrives with another value.
        it.OnRequestTick = [this](TSymbolItem* sender, TAssignTick assign, LPARAM lParam) {
            ++requests;
            EXPECT_EQ(assign.Object(), sender);
            for (const Tick& t : ticks)
                assign(t.tradeDate, t.calendarDate, t.time, t.price, t.volume, lParam);
        };
        // An append hands over the whole list again, so a test first replaces `ticks` with the new
        // ticks alone.
        it.OnAppendTick = it.OnRequestTick;
    }

    // ResetTicks drops the item's earlier bars before it asks for ticks, so a test can fold twice,
    // each time from nothing.
    void Fold(std::vector<Tick> list)
    {
        ticks = std::move(list);
        item.ResetTicks();
    }

    TSymbolItem item;
    std::vector<Tick> ticks;
    int requests = 0;
};

constexpr unsigned kDay = 20210407;

TEST_F(SymbolItemFolding, TheFirstTickMakesOneBarAndTheSameMinuteOnlyUpdatesIt)
{
    // All three ticks lie in minute 540, so they share one bar. The bar keeps the first tick's
    // time and open, and its amount is the sum of price times volume, 1003.5.
    Fold({{kDay, kDay, 90005, 100.0, 5}, {kDay, kDay, 90030, 101.5, 3}, {kDay, kDay, 90059, 99.5, 2}});
    ASSERT_EQ(requests, 1);
    ASSERT_EQ(item.BarCount(), 1);
    const DRAWTICK* b = item.Bars(0);
    EXPECT_EQ(b->BarTime, 90005u);
    EXPECT_EQ(b->FirstTick, 0);
    EXPECT_EQ(b->LastTick, 2);
    EXPECT_EQ(b->OpenPrice, 100.0);
    EXPECT_EQ(b->HighPrice, 101.5);
    EXPECT_EQ(b->LowPrice, 99.5);
    EXPECT_EQ(b->ClosePrice, 99.5);
    EXPECT_EQ(b->BarVolume, 10u);
    EXPECT_DOUBLE_EQ(b->Amount, 500 + 304.5 + 199);
    EXPECT_EQ(b->VolumeSum, 10.0);
    // Ticks are numbered from 0, so after ticks 0 to 2 the counter stands at 3.
    EXPECT_EQ(item.TickState().TickNo, 3);
    EXPECT_EQ(item.TickState().LastTime, 90005u) << "a tick of the same minute keeps the minute's start";
}

TEST_F(SymbolItemFolding, TwoMinutesLaterAFillerBarComesBeforeTheTicksOwn)
{
    // The ticks are in minutes 540 and 542, so minute 541 is filled in between.
    Fold({{kDay, kDay, 90010, 100.0, 5}, {kDay, kDay, 90215, 102.0, 1}});
    ASSERT_EQ(item.BarCount(), 3);
    const DRAWTICK* filler = item.Bars(1);
    EXPECT_EQ(filler->BarTime, 90100u);
    // A filler holds no tick and uses up no number: the bar after it starts at tick 1.
    EXPECT_EQ(filler->FirstTick, -1);
    EXPECT_EQ(filler->LastTick, -1);
    EXPECT_EQ(filler->BarVolume, 0u);
    EXPECT_EQ(filler->TradeDate, kDay);
    EXPECT_EQ(filler->CalendarDate, kDay);
    for (double p : {filler->OpenPrice, filler->HighPrice, filler->LowPrice, filler->ClosePrice})
        EXPECT_EQ(p, 100.0);
    // The running sums pass through a filler unchanged, 5 * 100 = 500, and the next tick adds 1 *
    // 102 to make 602.
    EXPECT_EQ(filler->Amount, 500.0);
    EXPECT_EQ(filler->VolumeSum, 5.0);
    const DRAWTICK* own = item.Bars(2);
    EXPECT_EQ(own->BarTime, 90215u);
    EXPECT_EQ(own->FirstTick, 1);
    EXPECT_EQ(own->OpenPrice, 102.0);
    EXPECT_EQ(own->BarVolume, 1u);
    EXPECT_EQ(own->Amount, 602.0);
    EXPECT_EQ(own->VolumeSum, 6.0);
}

TEST_F(SymbolItemFolding, AfterMidnightTheDaysMinutesAreAddedBeforeTheFillers)
{
    item.SetIsT1(true);
    // Both ticks carry the same trade date, and only the calendar date changes between them.
    Fold({{kDay + 1, kDay, 235930, 50.0, 1}, {kDay + 1, kDay + 1, 110, 51.0, 2}});
    // 23:59 is minute 1439; 00:01 is minute 1 + 1440: one filler (00:00) and the tick's bar.
    ASSERT_EQ(item.BarCount(), 3);
    EXPECT_EQ(item.Bars(1)->BarTime, 0u);
    EXPECT_EQ(item.Bars(1)->ClosePrice, 50.0);
    EXPECT_EQ(item.Bars(2)->BarTime, 110u);
    EXPECT_EQ(item.Bars(2)->CalendarDate, kDay + 1);
    EXPECT_EQ(item.Bars(2)->FirstTick, 1);
}

TEST_F(SymbolItemFolding, ANewTradeDateRestartsTheRunningSums)
{
    // The number of fillers between the two dates is left open, so the last bar is found from the
    // end. Its sum is 3 * 20 = 60; carried over from the day before, it would be 100.
    Fold({{kDay - 1, kDay - 1, 134400, 10.0, 4}, {kDay, kDay, 134500, 20.0, 3}});
    ASSERT_GE(item.BarCount(), 2);
    const DRAWTICK* last = item.Bars(item.BarCount() - 1);
    EXPECT_EQ(last->Amount, 60.0);
    EXPECT_EQ(last->VolumeSum, 3.0);
    EXPECT_EQ(item.Bars(0)->Amount, 40.0);
}

TEST_F(SymbolItemFolding, DayNumbersCountChangesOfTheDayKeyFromTheSessionStart)
{
    item.SetSessionStart(84500);
    // A calendar day starts with its session: the 08:00 tick of the next day stays on day 0.
    Fold({{kDay, kDay, 130000, 10, 1}, {kDay + 1, kDay + 1, 80000, 11, 1}, {kDay + 1, kDay + 1, 84600, 12, 1}});
    // The 08:00 tick already has the later trade and calendar dates but comes before 08:45. Only
    // the 08:46 tick changes the day key, so the count rises once.
    const DRAWTICK* last = item.Bars(item.BarCount() - 1);
    EXPECT_EQ(item.Bars(0)->DayNo, 0);
    EXPECT_EQ(last->DayNo, 1);
    EXPECT_EQ(item.TickState().DayNo, 1);
    EXPECT_EQ(item.TickState().DayKey, kDay + 1);
}

TEST_F(SymbolItemFolding, SettingHighForgetsTheHighBarUntilATickTradesAtItAgain)
{
    item.SetdcPoint(2);
    item.SetOpen(100);
    item.SetHigh(105);
    item.SetLow(99);
    // At two decimals 105.004 becomes 105.00 and matches the high that was set. The open, high and
    // low bars are pointers to the item's own bars, so they are compared by address.
    Fold({{kDay, kDay, 90000, 100.0, 1}, {kDay, kDay, 90100, 105.004, 1}, {kDay, kDay, 90200, 99.0, 1}});
    EXPECT_EQ(item.OpenBar(), item.Bars(0));
    EXPECT_EQ(item.HighBar(), item.Bars(1)) << "105.004 rounds to the high at 2 decimals";
    EXPECT_EQ(item.LowBar(), item.Bars(2));

    // The value is the same as before, yet setting it still clears the bar that was found.
    item.SetHigh(105);
    EXPECT_EQ(item.HighBar(), nullptr);
    // A tick of another trade date does not count; the next one of the chart's date does.
    ticks = {{kDay - 1, kDay, 90300, 105.0, 1}, {kDay, kDay, 90400, 104.0, 1}, {kDay, kDay, 90500, 105.0, 1}};
    // The bars stay and three ticks are added. 09:03 trades at 105 under the earlier trade date,
    // 09:04 misses the price, and so 09:05 becomes the high bar.
    item.AppendTicks();
    EXPECT_EQ(item.HighBar(), item.Bars(item.BarCount() - 1));
    EXPECT_EQ(item.HighBar()->BarTime, 90500u);
}

TEST_F(SymbolItemFolding, AssignLeavesBothItemsTheirOwnBars)
{
    Fold({{kDay, kDay, 90000, 100.0, 1}, {kDay, kDay, 90100, 101.0, 1}});
    TSymbolItem other;
    Wire(other);
    other.ResetTicks();
    ticks = {{kDay, kDay, 100000, 7.0, 1}};
    // The receiver gets a bar of its own at 10:00, so that Assign has something to discard.
    other.ResetTicks();
    ASSERT_EQ(other.BarCount(), 1);

    int changes = 0;
    // The handler checks that each notice comes from the overlay settings, so the plain fields
    // that Assign copies raise none here.
    other.SetOnChanged([&](TPersistent* sender) {
        EXPECT_EQ(sender, other.Overlap());
        ++changes;
    });
    item.SetSymbol("2330");
    item.SetExchange(3);
    item.SetdcPoint(1);
    item.SetSessionStart(90000);
    item.Overlap()->SetColor(clAqua);
    item.Overlap()->SetMode(omOriginal);
    item.SetHigh(101);
    other.Assign(&item);

    EXPECT_EQ(changes, 3) << "the overlay settings are copied through their setters";
    EXPECT_EQ(other.BarCount(), 0);
    EXPECT_EQ(item.BarCount(), 2);
    EXPECT_EQ(other.Symbol(), "2330");
    EXPECT_EQ(other.Exchange(), 3u);
    EXPECT_EQ(other.dcPoint(), 1);
    EXPECT_EQ(other.SessionStart(), 90000u);
    EXPECT_EQ(other.High(), 101.0);
    EXPECT_EQ(other.Overlap()->Color(), clAqua);
    EXPECT_EQ(other.Overlap()->Mode(), omOriginal);
    EXPECT_TRUE(static_cast<bool>(other.OnTimeToMinutes)) << "events are the receiver's own";

    // The receiver folds from nothing again: its old current bar is gone with its bars.
    ticks = {{kDay, kDay, 100000, 8.0, 1}};
    // AppendTicks is used because a reset would clear the state anyway. The tick falls in the same
    // minute, 10:00, as the discarded bar, so a leftover current bar would take it and no new bar
    // would appear.
    other.AppendTicks();
    ASSERT_EQ(other.BarCount(), 1);
    EXPECT_EQ(other.Bars(0)->ClosePrice, 8.0);
    EXPECT_EQ(item.Bars(1)->ClosePrice, 101.0);

    other.Assign(nullptr);
    EXPECT_EQ(other.BarCount(), 1);
}

TEST_F(SymbolItemFolding, TicksWithoutTheirStateOrTimeEventsAreDropped)
{
    Fold({{kDay, kDay, 90000, 100.0, 1}});
    ASSERT_EQ(item.BarCount(), 1);
    // The item accepts a tick only with the address of its own tick state as lParam. Zero and the
    // state of another item are both refused.
    const LPARAM state = reinterpret_cast<LPARAM>(&item.TickState());
    item.AssignTick(kDay, kDay, 90100, 1, 1, 0);
    TSymbolItem stranger;
    item.AssignTick(kDay, kDay, 90100, 1, 1, reinterpret_cast<LPARAM>(&stranger.TickState()));
    EXPECT_EQ(item.BarCount(), 1);

    // With the right state but without this event the tick is dropped whole, and the tick counter
    // does not move either.
    item.OnMinutesToTime = nullptr;
    item.AssignTick(kDay, kDay, 90100, 1, 1, state);
    EXPECT_EQ(item.BarCount(), 1);
    EXPECT_EQ(item.TickState().TickNo, 1);
}

TEST_F(SymbolItemFolding, ATickThatDoesNotMoveForwardMergesUnlessItsSectionTakesIt)
{
    // A host whose minute numbers count ten minutes: 09:03 and 09:05 share one.
    item.OnTimeToMinutes = [](TSymbolItem*, unsigned t, unsigned& m) { m = t / 1000; };
    // 90300 / 1000 and 90500 / 1000 both give 90, so the second tick merges. LastTime still moves
    // to 90500, unlike for a tick of the same clock minute, which leaves it alone.
    Fold({{kDay, kDay, 90300, 100.0, 1}, {kDay, kDay, 90500, 90.0, 2}});
    ASSERT_EQ(item.BarCount(), 1);
    EXPECT_EQ(item.Bars(0)->LowPrice, 90.0);
    EXPECT_EQ(item.Bars(0)->BarVolume, 3u);
    EXPECT_EQ(item.TickState().LastTime, 90500u);

    // The handler reports the section that holds the time and returns true when there is one. That
    // is enough to give 09:05 a bar of its own although its minute number has not grown.
    item.OnTradeSectionByTime = [](TSymbolItem*, unsigned time, unsigned& open, unsigned& close, bool&) {
        open = 90000;
        close = 133000;
        return time >= open && time <= close;
    };
    Fold({{kDay, kDay, 90300, 100.0, 1}, {kDay, kDay, 90500, 90.0, 2}});
    ASSERT_EQ(item.BarCount(), 2);
    EXPECT_EQ(item.Bars(1)->BarTime, 90500u);
    EXPECT_EQ(item.Bars(1)->OpenPrice, 90.0);
}

TEST_F(SymbolItemFolding, ATimeThatJumpsMoreThanADayIsDropped)
{
    item.OnTimeToMinutes = [](TSymbolItem*, unsigned t, unsigned& m) {
        m = t > 235959 ? 0xFFFFFFF0u : t / 10000 * 60 + t / 100 % 100;
    };
    // The middle tick jumps from minute 540 to over four billion. If it were folded, a filler
    // would be due for each minute between. It leaves no trace, so 09:01 follows 09:00 directly.
    Fold({{kDay, kDay, 90000, 100.0, 1}, {kDay, kDay, 999999, 1.0, 1}, {kDay, kDay, 90100, 101.0, 1}});
    ASSERT_EQ(item.BarCount(), 2);
    EXPECT_EQ(item.Bars(1)->ClosePrice, 101.0);
}

TEST(SymbolItemProperties, InitialValuesAndTheirSetters)
{
    TSymbolItem item;
    EXPECT_EQ(item.Symbol(), "Drovak");
    EXPECT_EQ(item.Name().size(), 6u) << "two characters of three bytes";
    EXPECT_EQ(item.dtDate(), 20210407u);
    EXPECT_EQ(item.dcPoint(), 3);
    EXPECT_EQ(item.Prev(), 5000.0);
    EXPECT_EQ(item.Ceil(), 5350.0);
    EXPECT_EQ(item.Floor(), 4650.0);
    // NaN stands for a price that has no value yet. It never equals itself, so isnan has to test
    // for it.
    EXPECT_TRUE(std::isnan(item.Open()));
    EXPECT_TRUE(std::isnan(item.High()));
    EXPECT_TRUE(std::isnan(item.Low()));
    EXPECT_EQ(item.Overlap()->Color(), clGray);
    EXPECT_EQ(item.Overlap()->Mode(), omCoordinated);
    EXPECT_TRUE(item.Overlap()->Visible());

    item.SetdtDate(20210410);
    EXPECT_EQ(item.vdDate(), 20210410u) << "the trade date rises with the calendar date";
    item.SetvdDate(20210412);
    item.SetdtDate(20210411);
    EXPECT_EQ(item.vdDate(), 20210412u) << "but never falls";

    int changes = 0;
    // The item's handler also hears changes of its overlay settings, while its own price and
    // symbol setters stay silent.
    item.SetOnChanged([&](TPersistent*) { ++changes; });
    item.SetPrev(1);
    item.SetSymbol("x");
    EXPECT_EQ(changes, 0);
    item.Overlap()->SetVisible(false);
    EXPECT_EQ(changes, 1);
}

TEST(SymbolItemPriceText, FractionAndDecimalTexts)
{
    // With a denominator the text is the whole price, a space and the numerator: 0.515625 * 32 =
    // 16.5. The numerator's whole part is padded to dcPoint minus NumeratorDP digits, so 3 becomes
    // 03. Denominator 0 means plain decimals.
    struct Case {
        unsigned denominator;
        unsigned decimals;
        unsigned numeratorDP;
        double price;
        const char* text;
    };
    const Case cases[] = {
        {32, 3, 1, 100.515625, "100 16.5"}, {32, 2, 0, 100.5, "100 16"}, {0, 2, 0, 12.5, "12.50"},
        {0, 0, 0, 17234, "17234"},          {4, 2, 0, 99.75, "99 03"},
    };
    for (const Case& c : cases) {
        TSymbolItem item;
        item.SetDenominator(static_cast<std::uint8_t>(c.denominator));
        item.SetdcPoint(static_cast<std::uint16_t>(c.decimals));
        item.SetNumeratorDP(static_cast<std::uint8_t>(c.numeratorDP));
        EXPECT_EQ(FormatTickPrice(&item, c.price), c.text) << c.price;
    }
    TSymbolItem item;
    item.SetDenominator(32);
    item.SetdcPoint(3);
    item.SetNumeratorDP(1);
    // The numerator 16.5 is divided by 10^(3 - 1) = 100 and added to the whole price.
    EXPECT_NEAR(FractionValue(&item, 100.515625), 100.165, 1e-9);
}

TEST(SymbolItemPriceText, PowersBeyondTheTableAndBelowZeroAreComputed)
{
    TSymbolItem item;
    // More numerator decimals than price decimals: the divisor is 10^-2.
    item.SetDenominator(4);
    item.SetdcPoint(0);
    item.SetNumeratorDP(2);
    // 0.25 * 4 = 1, and 1 / 0.01 = 100, which is added to the whole price 100.
    EXPECT_NEAR(FractionValue(&item, 100.25), 200.0, 1e-9);
    // Twelve decimals reach past the table of 10^0 to 10^10.
    item.SetDenominator(2);
    item.SetdcPoint(12);
    item.SetNumeratorDP(0);
    EXPECT_NEAR(FractionValue(&item, 1.5), 1.000000000001, 1e-15);
    // The open/high/low match at a decimal count past the table.
    item.SetDenominator(0);
    item.SetdcPoint(14);
    item.SetHigh(1.25);
    item.OnTotalMinutes = [](TSymbolItem*, unsigned& total) { total = 1440; };
    item.OnTimeToMinutes = [](TSymbolItem*, unsigned t, unsigned& m) { m = t / 100; };
    item.OnMinutesToTime = [](TSymbolItem*, unsigned& t, unsigned m) { t = m * 100; };
    // The tick takes the item's own dates, since a tick of another trade date would not count for
    // the high bar.
    item.OnRequestTick = [](TSymbolItem* sender, TAssignTick assign, LPARAM lParam) {
        assign(sender->vdDate(), sender->dtDate(), 90000, 1.25, 1, lParam);
    };
    item.ResetTicks();
    EXPECT_EQ(item.HighBar(), item.Bars(0));
}

TEST(SymbolItemPriceText, RoundPrice)
{
    EXPECT_EQ(RoundPrice(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundPrice(1.25, 1), 1.3);
    // Halves go up, not away from zero: -12.5 becomes -12.
    EXPECT_DOUBLE_EQ(RoundPrice(-1.25, 1), -1.2);
    EXPECT_DOUBLE_EQ(RoundPrice(17234.56789, 3), 17234.568);
    EXPECT_EQ(RoundPrice(7.4, -2), 7.0) << "no multiplication for a count below one";
}

} // namespace

} // namespace symbolitem_test
