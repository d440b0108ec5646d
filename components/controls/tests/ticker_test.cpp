// The ticker as a real widget on the offscreen platform: its symbol interface, its scale and
// layout, and its picture (pixel probes and the screenshots build/tests/ticker-default.png and
// build/tests/ticker-twoday.png).
#include "components/controls/tests/tickerkit.h"

#include "platform/core/streams.h"
#include "platform/core/timers.h"

#include <QtGui/QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ticker_test {

using namespace tickerkit;

namespace {

// The two dates follow each other within one month, so subtracting 1 from either gives a valid
// calendar date for the evening before.
constexpr unsigned kDay1 = 20240103;
constexpr unsigned kDay2 = 20240104;

// A morning of one-minute ticks from 09:00: price(i) and volume(i) for minute i.
void Morning(TickerHost& host, const std::string& symbol, unsigned date, int minutes,
             const std::function<double(int)>& price, const std::function<unsigned(int)>& volume)
{
    // The old list is cleared, so a second call for the same symbol replaces its morning.
    std::vector<Tick>& ticks = host.Of(symbol).ticks;
    ticks.clear();
    for (int i = 0; i < minutes; ++i) {
        // Minute 75 gives (9 + 1) * 10000 + 15 * 100 = 101500.
        const unsigned time = (9 + i / 60) * 10000 + (i % 60) * 100;
        ticks.push_back(Tick{date, date, time, price(i), volume(i)});
    }
}

// ---- the symbol interface ----

class TickerControl : public TickerRig {
protected:
    // The two symbols differ on purpose in bar count, 60 against 30, and in sections, one against
    // two, so a test can tell which of them the chart is using.
    void SetUp() override
    {
        Build(600, 400);
        host.Define("TXF", {{90000, 95900}});
        host.Define("2330", {{84500, 134500}, {150000, 235900, true}});
        Morning(
            host, "TXF", kDay1, 60, [](int i) { return 17000.0 + i; }, [](int) { return 5u; });
        Morning(
            host, "2330", kDay1, 30, [](int i) { return 600.0 + i; }, [](int) { return 2u; });
        txf = MakeItem("TXF", "台指期", 17000, kDay1);
        tsmc = MakeItem("2330", "台積電", 600, kDay1);
        // Drawing the title stands for one full redraw, so the tests count redraws here and note
        // which item was the main one.
        ticker->OnOwnerDrawTitle = [this](TTicker*, TSymbolItem* item, QPainter&, const TRect&, bool&) {
            ++titles;
            titled = item;
        };
    }

    // These are the host's items. The chart works on copies, so a test must fetch the chart's item
    // through GetSymbolsItem before it checks bars or changes settings.
    std::unique_ptr<TSymbolItem> txf;
    std::unique_ptr<TSymbolItem> tsmc;
    int titles = 0;
    TSymbolItem* titled = nullptr;
};

TEST_F(TickerControl, AddingAnItemCopiesItOnceAndAListedItemComesBackVisible)
{
    EXPECT_EQ(ticker->GetSymbolsItem(0), nullptr) << "an empty chart has no item 0";
    EXPECT_EQ(ticker->AddSymbolItem(nullptr), nullptr);
    TSymbolItem* main = ticker->AddSymbolItem(txf.get());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main, txf.get()) << "the chart keeps a copy";
    EXPECT_EQ(main->Symbol(), "TXF");
    EXPECT_EQ(main->BarCount(), 60) << "the copy asked for its ticks";
    EXPECT_EQ(txf->BarCount(), 0) << "the host's item is left untouched";
    EXPECT_FALSE(txf->OnRequestTick);
    EXPECT_TRUE(main->OnRequestTick) << "the copy carries the chart's events";

    // Adding an item that the chart already owns makes no second copy; it returns the same pointer
    // and only turns the overlay visible again.
    main->Overlap()->SetVisible(false);
    EXPECT_EQ(ticker->AddSymbolItem(main), main);
    EXPECT_TRUE(main->Overlap()->Visible());
    EXPECT_EQ(ticker->GetSymbolsCount(), 1);

    TSymbolItem* overlay = ticker->AddSymbolItem(tsmc.get());
    EXPECT_EQ(ticker->FindSymbolItem(0, "2330"), overlay);
    // The symbol must match in full, so a leading part finds nothing. The first argument must
    // match as well: with 1 the listed symbol is not found.
    EXPECT_EQ(ticker->FindSymbolItem(0, "233"), nullptr);
    EXPECT_EQ(ticker->FindSymbolItem(1, "2330"), nullptr);
    EXPECT_TRUE(ticker->IsMainSymbol(main));
    EXPECT_FALSE(ticker->IsMainSymbol(overlay));
    std::vector<TSymbolItem*> seen;
    // The value given to EnumSymbols reaches the handler unchanged, and the main symbol comes
    // first.
    ticker->OnEnumSymbols = [&](TTicker*, TSymbolItem* item, LPARAM l) {
        EXPECT_EQ(l, 42);
        seen.push_back(item);
    };
    ticker->EnumSymbols(42);
    EXPECT_EQ(seen, (std::vector<TSymbolItem*>{main, overlay}));

    ticker->RemoveSymbol(tsmc.get()); // not the chart's own: left alone
    EXPECT_EQ(ticker->GetSymbolsCount(), 2);
    ticker->RemoveSymbol(overlay);
    EXPECT_EQ(ticker->GetSymbolsCount(), 1);
    ticker->ClearSymbols();
    EXPECT_EQ(ticker->GetSymbolsCount(), 0);
}

TEST_F(TickerControl, MakingTheSecondItemMainSwapsRebuildsTheSectionsAndRedraws)
{
    Load({txf.get(), tsmc.get()});
    TSymbolItem* main = ticker->GetSymbolsItem(0);
    TSymbolItem* second = ticker->GetSymbolsItem(1);
    EXPECT_EQ(ticker->SetMainSymbol(main), nullptr) << "already the main symbol";
    // Loading has already drawn the title, so the count starts again just before the swap.
    titles = 0;
    EXPECT_EQ(ticker->SetMainSymbol(second), second);
    EXPECT_EQ(ticker->GetSymbolsItem(0), second);
    EXPECT_EQ(ticker->GetSymbolsItem(1), main);
    ASSERT_EQ(ticker->Slots().MainSections().size(), 2u) << "the sections are the new main symbol's";
    EXPECT_EQ(ticker->Slots().MainSections()[1].Open, 150000u);
    EXPECT_TRUE(second->IsT1() == false) << "its first section is a day session";
    EXPECT_GT(titles, 0);
    EXPECT_EQ(titled, second) << "the title was drawn again for the new main symbol";

    // This is the host's object, not the chart's copy of it. The chart goes by the object and not
    // by the symbol, so it adds a second TXF copy and makes that one the main symbol.
    TSymbolItem* fresh = ticker->SetMainSymbol(txf.get());
    EXPECT_NE(fresh, txf.get());
    EXPECT_EQ(ticker->GetSymbolsCount(), 3);
    EXPECT_EQ(fresh->BarCount(), 60);
}

TEST_F(TickerControl, ASplitLineColourRedrawsTheChartAndTheBlinkColourDoesNot)
{
    Load({txf.get()});
    // The count is cleared after loading, so it holds just the redraws that the two colour changes
    // cause.
    titles = 0;
    ticker->DrawOption()->Color()->SetclHeartBeat(clAqua);
    EXPECT_EQ(titles, 0) << "no redraw for the blink colour";
    ticker->DrawOption()->Color()->SetclSplitLine(0x00C0FF);
    EXPECT_EQ(titles, 1) << "one full redraw";
    // The picture itself has the new colour on its plot rectangle.
    QImage picture(ticker->width(), ticker->height(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    ticker->Metafile().Draw(p, 0, 0);
    p.end();
    // The probe lies on the right border of the plot, a little below its top corner. TColor keeps
    // red in its low byte, so Rgb has to convert it before the comparison, and the mask removes
    // the alpha byte.
    EXPECT_EQ(picture.pixel(ticker->PlotRight() - 1, ticker->PlotTop() + 3) & 0xFFFFFF, Rgb(0x00C0FF) & 0xFFFFFF);
}

TEST_F(TickerControl, VersionIsFixedAndPropertiesRoundTripThroughAStream)
{
    // The setter leaves the version as it is, so neither a host nor a stored stream can change it.
    ticker->SetVersion("1.0");
    EXPECT_EQ(ticker->Version(), "3.2022.420.1");
    ticker->SetName("Chart");
    ticker->SetShiftButton(false);
    ticker->SetTrendPoint(tpHigh);
    ticker->DrawOption()->SetCDP(cmBoth);
    const std::string text = StreamObjectToText(WriteComponentTree(ticker, ticker));
    EXPECT_NE(text.find("Version = '3.2022.420.1'"), std::string::npos) << text;
    EXPECT_NE(text.find("ShiftButton = False"), std::string::npos) << text;
    EXPECT_NE(text.find("TrendPoint = tpHigh"), std::string::npos) << text;
    EXPECT_NE(text.find("DrawOption.CDP = cmBoth"), std::string::npos) << text;

    TReader reader;
    // The reader hands back a new root component that the test must own. A root of another class
    // makes the cast give null, which the assertion below catches.
    std::unique_ptr<TTicker> back(
        dynamic_cast<TTicker*>(reader.ReadRootComponent(StreamObjectFromText(text), nullptr, nullptr, nullptr)));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->ShiftButton());
    EXPECT_EQ(back->TrendPoint(), tpHigh);
    EXPECT_EQ(back->DrawOption()->CDP(), cmBoth);
    EXPECT_EQ(back->Version(), "3.2022.420.1");
}

TEST_F(TickerControl, NewTicksAreAppendedAndTheLookUpFollowsTheLastBar)
{
    Load({txf.get()});
    TSymbolItem* main = ticker->GetSymbolsItem(0);
    std::vector<DRAWTICK> looked;
    // The records are copied inside the call, so the test does not depend on how long the chart
    // keeps its array.
    ticker->OnLookUpTicker = [&](TTicker*, const DRAWTICK* records, int count) {
        looked.assign(records, records + count);
    };
    // 09:59:30 falls in the minute of the last bar, so that bar takes the tick and the count stays
    // at 60. Its volume becomes 5 + 9 = 14, which also shows that the earlier ticks were not
    // folded a second time.
    host.Of("TXF").ticks.push_back(Tick{kDay1, kDay1, 95930, 17100, 9});
    ticker->AddTickData(nullptr);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !ticker->DrawPending(); })) << "the redraw waits for the draw tick";
    EXPECT_EQ(main->BarCount(), 60) << "the last minute took the tick";
    ASSERT_EQ(looked.size(), 1u);
    EXPECT_EQ(looked[0].Item, main);
    EXPECT_EQ(looked[0].ClosePrice, 17100) << "without a cursor the look-up reads the last bar";
    EXPECT_EQ(looked[0].BarVolume, 14u);
}

// ---- scale and layout ----

class TickerScale : public TickerRig {
protected:
    // The item is made but not loaded, because the chart copies it: a test that needs other prices
    // on it sets them between Start and Load. Volumes rise from 10 by one a minute. A tick size of
    // 0 gives a host without tick steps.
    void Start(double tickSize, double prev, std::vector<double> prices, int decimals = 2)
    {
        host.tickSize = tickSize;
        Build(600, 400);
        host.Define("2330", {{90000, 95900}});
        Morning(
            host, "2330", kDay1, static_cast<int>(prices.size()),
            [prices](int i) { return prices[static_cast<std::size_t>(i)]; }, [](int i) { return 10u + i; });
        item = MakeItem("2330", "台積電", prev, kDay1, decimals);
    }

    std::unique_ptr<TSymbolItem> item;
};

TEST_F(TickerScale, TheRangeModesWithoutTickStepsAddTheDecimalPad)
{
    // The margin is 5% of the range, and the pad is added to it. For udrMaxMin that makes 108 +
    // 0.4 + 0.05 = 108.45 and 100 - 0.4 - 0.05 = 99.55. For the limits the range is 21, so the top
    // is 115.5 + 1.05 + 0.05 = 116.6.
    struct Case {
        TUpDownRange mode;
        double ceil, floor;
        double top, bottom;
        const char* what;
    };
    const double nan = std::nan("");
    // Trades 100 to 108 around a previous close of 105; dcPoint 2 pads 0.05 each side.
    const Case cases[] = {
        {udrMaxMin, 115.5, 94.5, 108.45, 99.55, "range 8, margin 0.4"},
        {udrSymmetry, 115.5, 94.5, 110.55, 99.45, "5 either side of 105, margin 0.5"},
        {udrCeilFloor, 115.5, 94.5, 116.6, 93.4, "the limits widen it, margin 1.05"},
        {udrCeilFloor, 115.5, 0, 110.55, 99.45, "without a floor: as udrSymmetry"},
        {udrCeilFloor, 115.5, nan, 110.55, 99.45, "a floor without value: as udrSymmetry"},
    };
    Start(0, 105, {100, 102, 104, 106, 108});
    Load({item.get()});
    // The limits are changed on the chart's copy, since the host's item no longer has any effect
    // on the chart once it is loaded.
    TSymbolItem* main = ticker->GetSymbolsItem(0);
    for (const Case& c : cases) {
        main->SetCeil(c.ceil);
        main->SetFloor(c.floor);
        ticker->DrawOption()->SetUpDownRange(c.mode);
        // The last three cases keep the same mode and differ only in the floor, so the redraw is
        // asked for here to have the scale worked out again.
        ticker->DrawTick();
        EXPECT_NEAR(ticker->TopPrice(), c.top, 1e-9) << c.what;
        EXPECT_NEAR(ticker->BottomPrice(), c.bottom, 1e-9) << c.what;
    }
}

TEST_F(TickerScale, APreviousCloseAboveEveryTradeStaysInside)
{
    Start(0.5, 120, {100, 102, 104, 106, 108});
    Load({item.get()});
    for (TUpDownRange mode : {udrMaxMin, udrSymmetry, udrCeilFloor}) {
        ticker->DrawOption()->SetUpDownRange(mode);
        EXPECT_GT(ticker->TopPrice(), 120) << mode;
        EXPECT_LT(ticker->BottomPrice(), 100) << mode;
        // Y grows downwards from the top of the widget, so a price inside the scale lies strictly
        // between the top and the bottom of the price area.
        const double y = ticker->PriceY(120);
        EXPECT_GT(y, ticker->PlotTop()) << mode;
        EXPECT_LT(y, ticker->PlotTop() + ticker->PriceAreaHeight()) << mode;
    }
    ticker->DrawOption()->SetUpDownRange(udrMaxMin);
    // The scale starts a tick either side of the previous close, takes in the trades, and
    // moves out by one more tick.
    EXPECT_DOUBLE_EQ(ticker->TopPrice(), 121);
    // The start is 119.5 to 120.5, the trades widen it to 100 to 120.5, and one more tick of 0.5
    // on each side gives 99.5 to 121.
    EXPECT_DOUBLE_EQ(ticker->BottomPrice(), 99.5);
}

TEST_F(TickerScale, CDPLevelsFollowThePivotFormulas)
{
    Start(1, 105, {104, 105, 106}, 0);
    item->SetpHigh(110);
    item->SetpLow(100);
    ticker->DrawOption()->SetCDP(cmBoth);
    Load({item.get()});
    // The pivot is (110 + 100 + 2 * 105) / 4 = 105. The others are 105 + 10, 2 * 105 - 100, 2 *
    // 105 - 110 and 105 - 10, where 10 is the range of the previous day.
    const double expected[5] = {105, 115, 110, 100, 95};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(ticker->CDPValue(i), expected[i]) << i;
    ticker->DrawOption()->SetCDP(cmNone);
    // With CDP turned off the levels are set to zero, so old values do not stay behind.
    ticker->SetCDPPrice();
    EXPECT_EQ(ticker->CDPValue(0), 0);
}

TEST_F(TickerScale, APreviousCloseOnTheScalesEdgeStillGetsTheVolumeLabelAndSolidCDPLines)
{
    // A host whose tick steps do not move the price leaves the previous close on the top of the
    // scale, and a price area lower than two labels has no room for the grid.
    Start(0, 17000, {16700, 16800, 16900, 16990}, 0);
    // Both handlers give the price back unchanged, so the step that widens the scale adds nothing
    // above 17000.
    ticker->OnGetNextPrice = [](TTicker*, TSymbolItem*, double& p, double& next) { next = p; };
    ticker->OnGetBerorePrice = [](TTicker*, TSymbolItem*, double& p, double& before) { before = p; };
    // These prices give a pivot of 17000 and a lower level of 2 * 17000 - 17170 = 16830. That
    // level lies between the lowest trade and the top of the scale, so its line can be looked for.
    item->SetpHigh(17170);
    item->SetpLow(16830);
    TDrawOption* o = ticker->DrawOption();
    o->Param()->SetrtHeightPrice(0.05);
    o->SetCDP(cmLine);
    Load({item.get()});
    // This assertion and the next check the setup itself: without both conditions the probes below
    // would pass without touching the case they are meant for.
    ASSERT_EQ(ticker->TopPrice(), 17000) << "the previous close is not inside the scale";
    const int lh = std::abs(o->Font()->Split().Height());
    ASSERT_LT(ticker->PriceAreaHeight(), 2 * lh) << "no room for two grid rows";
    const QImage shown = Shown();
    const int y = Y(ticker->CDPValue(3)); // NL 16830
    ASSERT_GT(y, ticker->PlotTop());
    ASSERT_LT(y, ticker->PlotTop() + ticker->PriceAreaHeight());
    const int width = ticker->PlotRight() - ticker->PlotLeft();
    // A dotted line would colour far fewer pixels of the row. A tenth is left free because other
    // lines may cross it.
    EXPECT_GT(CountColor(shown, QRect(ticker->PlotLeft(), y, width, 1), Rgb(o->Color()->clCDPLine())), width * 9 / 10)
        << "a solid CDP line";
    // The label is looked for to the left of the plot, in a strip that starts where the price area
    // ends and is three text lines high.
    const QRect label(0, ticker->PlotTop() + ticker->PriceAreaHeight(), ticker->PlotLeft() - 2, 3 * lh);
    EXPECT_GT(CountColor(shown, label, Rgb(o->Font()->Volume().Color())), 5) << "the volume label";
}

TEST_F(TickerScale, AControlTooSmallForAPlotKeepsItsLayout)
{
    Start(0.5, 105, {100, 104, 108});
    Load({item.get()});
    const int left = ticker->PlotLeft();
    const int top = ticker->PlotTop();
    const int right = ticker->PlotRight();
    const int bottom = ticker->PlotBottom();
    ASSERT_GT(right - left, 300);
    // The first size leaves no width for a plot and the second no height. In both cases the last
    // usable layout stays as it was.
    for (QSize size : {QSize(60, 400), QSize(600, 40)}) {
        ticker->resize(size);
        Drain();
        EXPECT_EQ(ticker->PlotLeft(), left) << size.width() << "x" << size.height();
        EXPECT_EQ(ticker->PlotTop(), top);
        EXPECT_EQ(ticker->PlotRight(), right);
        EXPECT_EQ(ticker->PlotBottom(), bottom);
    }
    // The control is now 100 pixels wider than when the layout was first taken, and the plot's
    // right edge moves by the same amount, so the right margin is unchanged.
    ticker->resize(700, 420);
    Drain();
    EXPECT_EQ(ticker->PlotRight() - right, 100) << "a plot fits again";
}

TEST_F(TickerScale, HourLabelsCloserThanTheirWidthKeepTheLaterOne)
{
    host.tickSize = 1;
    Build(600, 400);
    // 10:00 closes one section and 11:00 opens the next, one slot apart.
    host.Define("TXF", {{90000, 100000}, {110000, 120000}});
    host.Of("TXF").ticks = {{kDay1, kDay1, 90000, 17000, 1}, {kDay1, kDay1, 113000, 17010, 1}};
    auto item = MakeItem("TXF", "台指期", 17000, kDay1);
    Load({item.get()});
    const QImage shown = Shown();
    // A label is centred on its column, so half the width of two digits tells how far it reaches
    // to either side.
    const int hw = QFontMetrics(TickerQFont(ticker->DrawOption()->Font()->Time())).horizontalAdvance("00") / 2;
    const int ten = ticker->SlotColumn(Slot(100000));
    const int eleven = ticker->SlotColumn(Slot(110000));
    const int nine = ticker->SlotColumn(Slot(90000));
    ASSERT_GT(eleven, ten);
    const QRect strip(0, ticker->PlotBottom() + 4, ticker->width(), ticker->height() - ticker->PlotBottom() - 4);
    const QRgb white = Rgb(clWhite);
    // The strip runs from the left edge of the "10" to just before the left edge of the "11". No
    // white there means that no part of the earlier label is left.
    EXPECT_EQ(CountColor(shown, QRect(ten - hw, strip.top(), eleven - ten, strip.height()), white), 0)
        << "\"10\" was wiped for \"11\"";
    EXPECT_GT(CountColor(shown, QRect(eleven - hw, strip.top(), 2 * hw, strip.height()), white), 0);
    EXPECT_GT(CountColor(shown, QRect(nine - hw, strip.top(), 2 * hw, strip.height()), white), 0);
}

// ---- the picture ----

class TickerPicture : public TickerRig {
protected:
    // The band colour must be unlike the others in the picture, because BandPixels finds a band by
    // counting its exact pixels.
    static constexpr TColor kNight = 0x3A2418; // a dark slate for the T+1 bands
    static constexpr TColor kOverlay = 0x00A5FF; // orange

    // A futures contract over two trade dates (night 15:00-05:00 counted to the next trade date,
    // day 08:45-13:45), with a cash index overlaid on the second day's morning at half its level.
    void TwoDays()
    {
        host.tickSize = 1;
        Build(960, 540);
        // This reference is still used after the next Define, so the host must not move a book
        // that it has already stored.
        TickerHost::Book& txf = host.Define("TXF", {{150000, 235900, true}, {0, 50000, true}, {84500, 134500}});
        TickerHost::Book& index = host.Define("TSE", {{90000, 133000}});
        const int m = txf.minutes.TotalMinutes();
        double close = 17000;
        double high = 0, low = 1e9, dayHigh = 0, dayLow = 1e9;
        for (unsigned day : {kDay1, kDay2}) {
            // Each date starts from the last price before it, so the second date goes on where the
            // first one closed.
            const double base = close;
            // The first date's close, high and low become the second date's previous prices. They
            // have to be taken before the two lines below start the extremes again.
            if (day == kDay2) {
                prev2 = close;
                high2 = dayHigh;
                low2 = dayLow;
            }
            dayHigh = 0;
            dayLow = 1e9;
            for (int i = 0; i < m; ++i) {
                const unsigned time = txf.minutes.IndexToTime(i);
                // The minutes of a trade date run from 15:00 over midnight to the day session.
                // Times from 15:00 on therefore come first and must not stop the loop, while
                // everything after 11:00 of the day session comes last and can be cut off with a
                // break.
                if (day == kDay2 && time > 110000 && time < 150000)
                    break; // the second day stands at 11:00
                // The evening belongs to the next trade date but has the calendar date before it:
                // 15:00 of trade date 20240104 is dated 20240103.
                const unsigned calendar = time >= 150000 ? day - 1 : day;
                double price = std::round(base + 45 * std::sin(i / 70.0) + 20 * std::sin(i / 13.0) +
                                          (day == kDay1 ? -0.04 : 0.05) * i);
                // A flat stretch gives the line a known height over twenty minutes, so a probe in
                // its middle does not depend on the slope or on a column that is one pixel off.
                if (day == kDay1 && time >= 100000 && time <= 102000)
                    price = flat1 = 16930;
                if (day == kDay2 && time >= 93000 && time <= 95000)
                    price = flat2 = base + 70;
                const unsigned volume = time >= 84500 && time <= 134500 ? 40 + (i * 37) % 160 : 5 + (i * 13) % 30;
                txf.ticks.push_back(Tick{day, calendar, time, price, volume});
                close = price;
                dayHigh = std::max(dayHigh, price);
                dayLow = std::min(dayLow, price);
                // Only the second date counts here, because High and Low of the loaded item are
                // those of its own trade date.
                if (day == kDay2) {
                    high = std::max(high, price);
                    low = std::min(low, price);
                }
            }
        }
        // The index has ticks from 09:00 to 11:00 of the second date only, so it ends at the same
        // minute as the futures.
        for (int i = 0; i <= 120; ++i) {
            const unsigned time = (9 + i / 60) * 10000 + (i % 60) * 100;
            // The index moves around half the futures' previous close. The chart scales an overlay
            // by the two previous closes, so its prices are drawn at twice their value.
            double price = std::round(prev2 / 2 + 18 * std::sin(i / 9.0) - 12);
            if (time >= 93000 && time <= 95000)
                price = overlayFlat = prev2 / 2 + 30;
            index.ticks.push_back(Tick{kDay2, kDay2, time, price, 100});
        }
        futures = MakeItem("TXF", "台指期", prev2, kDay2);
        futures->SetpHigh(high2);
        futures->SetpLow(low2);
        futures->SetHigh(high);
        futures->SetLow(low);
        futures->SetCeil(std::round(prev2 * 1.1));
        futures->SetFloor(std::round(prev2 * 0.9));
        cash = MakeItem("TSE", "加權指數", prev2 / 2, kDay2, 2);
        cash->Overlap()->SetColor(kOverlay);
        TDrawOption* o = ticker->DrawOption();
        o->Color()->SetclT1Background(kNight);
        o->Param()->SetShowHighLowPoint(true);
        o->Param()->SetShowAvgPrcLine(true);
        o->SetCDP(cmBoth);
        Load({futures.get(), cash.get()});
        // Both whole days across the plot.
        ticker->SetPlotSize(ticker->Slots().VisibleSlots());
        // SetPlotPos takes a step, not a position. A step back by the full length ends at slot 0,
        // however far the window had moved.
        ticker->SetPlotPos(-ticker->Slots().TotalSlots());
    }

    // Pixels of the T+1 band colour down the plot at a slot (away from the hour lines).
    int BandPixels(const QImage& img, int slot)
    {
        const int x = ticker->SlotColumn(slot);
        // The count covers a single column. Grid, price and volume may cover part of it, so the
        // tests ask for more than half the height and not for all of it.
        return CountColor(img, QRect(x, ticker->PlotTop(), 1, ticker->PlotBottom() - ticker->PlotTop()), Rgb(kNight));
    }

    std::unique_ptr<TSymbolItem> futures;
    std::unique_ptr<TSymbolItem> cash;
    double prev2 = 0, high2 = 0, low2 = 0;
    double flat1 = 0, flat2 = 0, overlayFlat = 0;
};

TEST_F(TickerPicture, AnEmptyChartShowsTheSampleChart)
{
    // No symbol is loaded, so the chart draws its sample prices on a scale from 8000 down to 2000.
    Build(600, 400);
    ticker->DrawOption()->SetCDP(cmBoth);
    const QImage shown = Shown();
    ASSERT_TRUE(shown.save(QString::fromStdString(ShotPath("ticker-default.png"))));
    EXPECT_EQ(ticker->TopPrice(), 0) << "the sample scale is put back after drawing";
    // The sample's previous close 5000 sits midway between 8000 and 2000.
    const int y = static_cast<int>(3000.0 / 6000 * ticker->PriceAreaHeight() + ticker->PlotTop() + 0.5);
    const TDrawColor& col = *ticker->DrawOption()->Color();
    EXPECT_TRUE(ColorNear(shown, (ticker->PlotLeft() + ticker->PlotRight()) / 2, y, Rgb(col.clPrevLine())));
    EXPECT_GT(CountColor(shown, QRect(0, y - 8, ticker->PlotLeft() - 2, 16), Rgb(col.clPrevValue())), 4)
        << "\"5000\" in the previous-close colour";
    // 7000 lies 1000 below the top of the sample scale, a sixth of the way down the price area.
    // One of the sample's CDP lines is expected there.
    const int y7000 = static_cast<int>(1000.0 / 6000 * ticker->PriceAreaHeight() + ticker->PlotTop() + 0.5);
    EXPECT_TRUE(ColorNear(shown, ticker->PlotLeft() + 40, y7000, Rgb(col.clCDPLine())));
    EXPECT_GT(CountColor(shown,
                         QRect(ticker->PlotLeft(), ticker->PlotTop() + ticker->PriceAreaHeight(),
                               ticker->PlotRight() - ticker->PlotLeft(), ticker->VolumeAreaHeight()),
                         Rgb(col.clCDPText())),
              10)
        << "the CDP text";
    EXPECT_GT(CountColor(shown, QRect(0, 0, ticker->width(), ticker->PlotTop()), Rgb(clYellow)), 10) << "the caption";
    // The sample has nothing to scroll to, so neither button takes up any width.
    EXPECT_EQ(ticker->ScrollBackButtonWidth(), 0);
    EXPECT_EQ(ticker->ScrollForwardButtonWidth(), 0);
}

TEST_F(TickerPicture, TwoTradeDatesWithNightSessionsAnOverlayAndATrendLine)
{
    TwoDays();
    TSymbolItem* main = ticker->GetSymbolsItem(0);
    ASSERT_TRUE(ticker->Slots().TwoDay());
    // The slots used below are counted from the start of the first date, so the window has to
    // begin there for both dates to be in view.
    ASSERT_EQ(ticker->Slots().FirstVisibleSlot(), 0);
    // A trend line over the second morning.
    tagLineNode node{kDay2, 90000, flat2 - 40, kDay2, 104000, flat2 + 10};
    ticker->AssignTrendLine(node);
    ticker->TrendLineTrans();
    ticker->DrawTick();
    const QImage shown = Shown();
    ASSERT_TRUE(shown.save(QString::fromStdString(ShotPath("ticker-twoday.png"))));

    const TDrawColor& col = *ticker->DrawOption()->Color();
    // The main line: green on the earlier trade date, white on its own.
    EXPECT_TRUE(ColorNear(shown, ticker->SlotColumn(Slot(101000, 0)), Y(flat1), Rgb(col.clPrevDay())));
    EXPECT_TRUE(ColorNear(shown, ticker->SlotColumn(Slot(94000, 1)), Y(flat2), Rgb(col.clThisDay())));
    // The overlay at twice its prices, in its own colour.
    EXPECT_DOUBLE_EQ(overlayFlat * 2, prev2 + 60);
    // The scale factor is prev2 / (prev2 / 2) = 2, so the overlay's flat price prev2 / 2 + 30 is
    // drawn at prev2 + 60 on the main scale.
    EXPECT_TRUE(ColorNear(shown, ticker->SlotColumn(Slot(94000, 1)), Y(overlayFlat * 2), Rgb(kOverlay)));
    // It starts from its previous close where its trade date starts (the second evening), not
    // across the first trade date, where it has no bars.
    const int secondDate = ticker->SlotColumn(Slot(150000, 1));
    // The area stops one pixel before the second date's first column, so the start of the overlay
    // line itself is not counted.
    EXPECT_EQ(CountColor(shown,
                         QRect(ticker->PlotLeft(), ticker->PlotTop(), secondDate - ticker->PlotLeft() - 1,
                               ticker->PriceAreaHeight()),
                         Rgb(kOverlay)),
              0);
    // At 20:30 the index has no ticks yet, so the line is still flat at its previous close, which
    // doubled is the main symbol's prev2.
    EXPECT_TRUE(ColorNear(shown, ticker->SlotColumn(Slot(203000, 1)), Y(prev2), Rgb(kOverlay)));
    // Both nights shaded, the day sessions not.
    const int height = ticker->PlotBottom() - ticker->PlotTop();
    EXPECT_GT(BandPixels(shown, Slot(203000, 0)), height / 2);
    EXPECT_GT(BandPixels(shown, Slot(203000, 1)), height / 2);
    EXPECT_GT(BandPixels(shown, Slot(33000, 1)), height / 2);
    EXPECT_EQ(BandPixels(shown, Slot(123000, 0)), 0);
    EXPECT_EQ(BandPixels(shown, Slot(103000, 1)), 0);
    // The average price of each trade date, from its own first minute.
    const DRAWTICK* last = main->Bars(main->BarCount() - 1);
    // Amount and VolumeSum start again with each trade date, so their quotient in the last bar is
    // the average price of the second date alone. The probe sits one column before the end of the
    // line and allows one pixel around it.
    EXPECT_TRUE(ColorNear(shown, ticker->SlotColumn(ticker->Slots().BarSlot(last)) - 1,
                          Y(last->Amount / last->VolumeSum), Rgb(col.clAvgPrc()), 1));
    // Volume bars, the high and low marks, the trend line.
    EXPECT_GT(CountColor(shown,
                         QRect(ticker->PlotLeft(), ticker->PlotBottom() - ticker->VolumeAreaHeight(),
                               ticker->PlotRight() - ticker->PlotLeft(), ticker->VolumeAreaHeight()),
                         Rgb(col.clVolume())),
              200);
    // The bars exist only if a tick of the item's trade date met the High and Low that were set,
    // so this is checked before the pointers are used.
    ASSERT_NE(main->HighBar(), nullptr);
    ASSERT_NE(main->LowBar(), nullptr);
    const int highX = ticker->SlotColumn(ticker->Slots().BarSlot(main->HighBar()));
    EXPECT_TRUE(ColorNear(shown, highX, Y(main->HighBar()->HighPrice), Rgb(col.clHighLowPoint()), 2));
    const int lowX = ticker->SlotColumn(ticker->Slots().BarSlot(main->LowBar()));
    EXPECT_TRUE(ColorNear(shown, lowX, Y(main->LowBar()->LowPrice), Rgb(col.clHighLowPoint()), 2));
    EXPECT_GT(CountColor(shown,
                         QRect(ticker->PlotLeft(), ticker->PlotTop(), ticker->PlotRight() - ticker->PlotLeft(),
                               ticker->PriceAreaHeight()),
                         Rgb(col.clTrendLine())),
              50);

    // The same bars seen from the evening before the second date: its own date white, the
    // later one aqua.
    main->SetdtDate(kDay1);
    // Putting only the calendar date back leaves the trade date where it is, because SetdtDate
    // never lowers it. The item then stands on the evening that already counts for the next trade
    // date.
    ticker->DrawTick();
    const QImage evening = Shown();
    EXPECT_TRUE(ColorNear(evening, ticker->SlotColumn(Slot(101000, 0)), Y(flat1), Rgb(col.clThisDay())));
    EXPECT_TRUE(ColorNear(evening, ticker->SlotColumn(Slot(94000, 1)), Y(flat2), Rgb(col.clNextDay())));
}

TEST_F(TickerPicture, NightBandsStayOnTheirHoursInANarrowerWindow)
{
    TwoDays();
    // The length of one trade date in slots, used to set a window of half that size.
    const int m = ticker->Slots().SwapInfo().TotalMinutes();
    // Half a day's window from 02:40 of the first night: the end of that night, the first day
    // session and the start of the second night.
    ticker->SetPlotSize(-(ticker->Slots().VisibleSlots() - m / 2));
    // The window starts at slot 0, so this step is equal to the target slot; the next line checks
    // that.
    ticker->SetPlotPos(Slot(24000, 0));
    ASSERT_EQ(ticker->Slots().FirstVisibleSlot(), Slot(24000, 0));
    const QImage shown = Shown();
    const int height = ticker->PlotBottom() - ticker->PlotTop();
    EXPECT_GT(BandPixels(shown, Slot(43000, 0)), height / 2) << "the first night's last hour";
    EXPECT_EQ(BandPixels(shown, Slot(133000, 0)), 0) << "the first day session's close";
    EXPECT_GT(BandPixels(shown, Slot(163000, 1)), height / 2) << "the second evening";

    // An hour across midnight: the night goes on without a gap where its two sessions meet.
    ticker->SetPlotSize(60 - ticker->Slots().VisibleSlots());
    // The window no longer starts at 0, so the step is the distance from its first slot to 23:30.
    ticker->SetPlotPos(Slot(233000, 1) - ticker->Slots().FirstVisibleSlot());
    const QImage midnight = Shown();
    // The join is halfway between the columns of 23:59 and 00:00, where the two night sections
    // meet. With 60 slots across the plot there are several pixels between them, enough for a gap
    // to show.
    const int join = (ticker->SlotColumn(Slot(235900, 1)) + ticker->SlotColumn(Slot(0, 1))) / 2;
    EXPECT_GT(CountColor(midnight, QRect(join, ticker->PlotTop(), 1, height), Rgb(kNight)), height / 2);
}

TEST_F(TickerPicture, AdjacentMinutesMakeASolidVolumeBlock)
{
    Build(600, 400);
    // Twenty minutes fill the whole plot, which makes each slot several pixels wide; the block can
    // then be checked column by column.
    host.Define("TXF", {{90000, 91900}});
    Morning(
        host, "TXF", kDay1, 20, [](int i) { return 17000.0 + i % 3; },
        [](int i) { return i == 5 ? 400u
                        : i == 6  ? 100u
                                  : 20u; });
    auto item = MakeItem("TXF", "台指期", 17000, kDay1);
    Load({item.get()});
    const QImage shown = Shown();
    const int x5 = ticker->SlotColumn(5);
    const int x6 = ticker->SlotColumn(6);
    ASSERT_GE(x6 - x5, 5);
    const QRgb yellow = Rgb(ticker->DrawOption()->Color()->clVolume());
    // The scan runs downwards, so it finds the top of the volume bar in that column. It gives -1
    // when the column has no volume colour.
    const auto topOf = [&](int x) {
        for (int y = ticker->PlotBottom() - ticker->VolumeAreaHeight(); y < ticker->PlotBottom(); ++y)
            if ((shown.pixel(x, y) & 0xFFFFFF) == (yellow & 0xFFFFFF))
                return y;
        return -1;
    };
    const int first = topOf(x5);
    ASSERT_GT(first, 0);
    // Each column from minute 5 up to minute 6 must reach the same height. A gap would give -1 or
    // a lower top.
    for (int x = x5; x < x6; ++x)
        EXPECT_EQ(topOf(x), first) << "column " << x;
    // Y grows downwards, so a larger value means a shorter bar: 100 against 400.
    EXPECT_GT(topOf(x6), first) << "the second minute at its own, lower height";
}

TEST_F(TickerPicture, LimitPricesSitOnBoxesOfTheirColours)
{
    Build(600, 400);
    host.Define("TXF", {{90000, 95900}});
    Morning(
        host, "TXF", kDay1, 60, [](int i) { return 16990.0 + i % 20; }, [](int) { return 5u; });
    auto item = MakeItem("TXF", "台指期", 17000, kDay1);
    item->SetCeil(17100);
    item->SetFloor(16900);
    // The trades run only from 16990 to 17009, so the scale must be opened to the limits for their
    // labels to be drawn.
    ticker->DrawOption()->SetUpDownRange(udrCeilFloor);
    Load({item.get()});
    const QImage shown = Shown();
    const TDrawColor& col = *ticker->DrawOption()->Color();
    const int lh = std::abs(ticker->DrawOption()->Font()->Split().Height());
    for (const auto& [price, box] : {std::pair{17100.0, col.clAbove()}, std::pair{16900.0, col.clBelow()}}) {
        const int y = Y(price);
        // The text covers part of the box, so the test asks for ten pixels of box colour for each
        // row of a label's height and not for a full box.
        EXPECT_GT(CountColor(shown, QRect(0, y - lh / 2, ticker->PlotLeft() - 2, lh), Rgb(box)), lh * 10) << price;
        EXPECT_TRUE(ColorNear(shown, (ticker->PlotLeft() + ticker->PlotRight()) / 2, y, Rgb(col.clSplitLine())))
            << "a line across the plot at " << price;
    }
}

TEST_F(TickerPicture, HighAndLowMarksStayInsideThePlot)
{
    struct Case {
        const char* what;
        double step; // price change a minute
        int highLabel; // where the high label lies from its dot: +1 right, -1 left, 0 none
        bool lowEndsAtTheEdge;
    };
    const Case cases[] = {
        {"rising: the high label at the right edge flips left of its dot", 1, -1, false},
        {"falling: the low label at the right edge ends there", -1, 1, true},
        {"flat: a high equal to the low marks neither", 0, 0, false},
    };
    Build(600, 400);
    host.Define("TXF", {{90000, 95900}});
    ticker->DrawOption()->Param()->SetShowHighLowPoint(true);
    // The volume is turned off so that the price marks are looked for without volume bars in the
    // picture.
    ticker->DrawOption()->Param()->SetShowVolume(false);
    const QRgb mark = Rgb(ticker->DrawOption()->Color()->clHighLowPoint());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Morning(
            host, "TXF", kDay1, 60, [&](int i) { return 17000.0 + c.step * i; }, [](int) { return 5u; });
        auto item = MakeItem("TXF", "台指期", 17000, kDay1);
        // Sixty ticks make 59 steps, so a rising price ends at 17059 and a falling one at 16941.
        // In the flat case the high and the low are both 17000.
        item->SetHigh(17000 + std::max(0.0, 59 * c.step));
        item->SetLow(17000 + std::min(0.0, 59 * c.step));
        // Without this the new item would join as an overlay and the item of the previous case
        // would stay the main symbol.
        ticker->ClearSymbols();
        Load({item.get()});
        const TSymbolItem* main = ticker->GetSymbolsItem(0);
        const QImage shown = Shown();
        const QRect plot(ticker->PlotLeft(), ticker->PlotTop(), ticker->PlotRight() - ticker->PlotLeft(),
                         ticker->PriceAreaHeight());
        // The flat case has no dot to measure from, so an empty plot is all there is to check.
        if (c.highLabel == 0) {
            EXPECT_EQ(CountColor(shown, plot, mark), 0);
            continue;
        }
        ASSERT_NE(main->HighBar(), nullptr);
        ASSERT_NE(main->LowBar(), nullptr);
        const int hx = ticker->SlotColumn(ticker->Slots().BarSlot(main->HighBar()));
        const int hy = Y(main->HighBar()->HighPrice);
        // The strip starts five pixels from the dot, which keeps the dot out of the count, and
        // lies above the price, where the high label is. The next strip is its mirror image on the
        // left.
        const int right = CountColor(shown, QRect(hx + 5, hy - 20, 70, 20), mark);
        const int left = CountColor(shown, QRect(hx - 75, hy - 20, 70, 20), mark);
        EXPECT_GT(c.highLabel > 0 ? right : left, 5);
        EXPECT_EQ(c.highLabel > 0 ? left : right, 0);
        // The low label lies below its price, so its strips start at ly and go down.
        const int lx = ticker->SlotColumn(ticker->Slots().BarSlot(main->LowBar()));
        const int ly = Y(main->LowBar()->LowPrice);
        EXPECT_EQ(CountColor(shown, QRect(ticker->PlotRight(), ly, 40, 20), mark), 0) << "nothing past the edge";
        if (c.lowEndsAtTheEdge)
            EXPECT_GT(CountColor(shown, QRect(ticker->PlotRight() - 12, ly, 12, 20), mark), 0);
        else
            EXPECT_GT(CountColor(shown, QRect(lx + 5, ly, 70, 20), mark), 5);
    }
}

TEST_F(TickerPicture, TheCDPTextKeepsADecimalSymbolsDecimals)
{
    host.tickSize = 0.05;
    Build(600, 400);
    host.Define("2330", {{90000, 95900}});
    Morning(
        host, "2330", kDay1, 60, [](int i) { return 105.5 + (i % 5) * 0.5; }, [](int) { return 3u; });
    // The pivot is (110.4 + 100.2 + 211) / 4 = 105.4 and the range 10.2. That gives 115.6, 110.6,
    // 100.4 and 95.2, none of them a whole number, so lost decimals would show in the text.
    auto item = MakeItem("2330", "台積電", 105.5, kDay1, 2);
    item->SetpHigh(110.4);
    item->SetpLow(100.2);
    ticker->DrawOption()->SetCDP(cmText);
    ticker->DrawOption()->Param()->SetShowVolume(false);
    Load({item.get()});
    EXPECT_NEAR(ticker->CDPValue(1), 115.6, 1e-9);
    const QImage buffer = ticker->ScreenBuffer();
    const TFont& font = ticker->DrawOption()->Font()->Split();
    const QFontMetrics& fm = TickerFontMetrics(font);
    const QRgb purple = Rgb(ticker->DrawOption()->Color()->clCDPText());
    // The text's exact-colour pixels against the same text drawn alone.
    const auto mask = [&](const std::string& text) {
        // The picture has the size of the buffer, so the same coordinates mean the same place in
        // both.
        QImage alone(buffer.size(), QImage::Format_RGB32);
        alone.fill(Qt::black);
        QPainter p(&alone);
        p.setFont(TickerQFont(font));
        p.setPen(QColor::fromRgb(purple));
        const int top = ticker->PlotBottom() - ticker->VolumeAreaHeight() + 2;
        // drawText takes the baseline, so the ascent is added to the top of the text.
        p.drawText(ticker->PlotLeft() + 2, top + fm.ascent(), QString::fromStdString(text));
        return alone;
    };
    const QRect area(ticker->PlotLeft() + 2, ticker->PlotBottom() - ticker->VolumeAreaHeight(), 400, 30);
    // A pixel has to be the exact text colour in both pictures or in neither. Smoothed edge pixels
    // mix with what lies behind them and count as not coloured.
    const auto same = [&](const QImage& reference) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (((buffer.pixel(x, y) & 0xFFFFFF) == (purple & 0xFFFFFF)) !=
                    ((reference.pixel(x, y) & 0xFFFFFF) == (purple & 0xFFFFFF)))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(mask("(CDP : 115.60;  110.60;  100.40;  95.20)")));
    // The rounded values must not match; this shows that the comparison can tell the two texts
    // apart.
    EXPECT_FALSE(same(mask("(CDP : 116.00;  111.00;  100.00;  95.00)")));
}

TEST_F(TickerPicture, TheLastPriceBlinksOnlyWhileItsBarIsInView)
{
    Build(600, 400);
    host.Define("TXF", {{90000, 95900}});
    Morning(
        host, "TXF", kDay1, 60, [](int i) { return 17000.0 + i; }, [](int) { return 5u; });
    auto item = MakeItem("TXF", "台指期", 17000, kDay1);
    Load({item.get()});
    const QRgb red = Rgb(ticker->DrawOption()->Color()->clHeartBeat());
    const QRect plot(ticker->PlotLeft(), ticker->PlotTop(), ticker->PlotRight() - ticker->PlotLeft(),
                     ticker->PlotBottom() - ticker->PlotTop());
    // The sixtieth tick is in slot 59 at price 17000 + 59, which is where the dot belongs.
    const int x = ticker->SlotColumn(59);
    const int y = Y(17059);
    int shownDots = 0;
    for (int beat = 0; beat < 2; ++beat) {
        // The test clock moves by one interval, so a beat passes without waiting. Two beats cover
        // both states of the blink, whichever comes first.
        clock.Advance(TTicker::kBlinkInterval);
        if (ColorNear(ticker->ScreenBuffer(), x, y, red, 1))
            ++shownDots;
    }
    EXPECT_EQ(shownDots, 1) << "every other beat";

    ticker->SetPlotSize(-30); // the last 30 minutes leave the window
    for (int beat = 0; beat < 2; ++beat) {
        clock.Advance(TTicker::kBlinkInterval);
        EXPECT_EQ(CountColor(ticker->ScreenBuffer(), plot, red), 0) << "beat " << beat;
    }

    ticker->DestroyWnd();
    // KillTimer returns false when no timer with this number is running, so the window must have
    // stopped it already.
    EXPECT_FALSE(KillTimer(ticker->Handle(), TTicker::kBlinkTimer)) << "the blink stops with the window";
}

} // namespace

} // namespace ticker_test
