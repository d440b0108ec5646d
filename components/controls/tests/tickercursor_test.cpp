// The ticker's cursor, look-up and mouse, driven with QTest on a shown widget: clicking and
// dragging, the scroll buttons and their animation on the driven clock, moving the cursor by
// program, and what the look-up hands the host.
#include "components/controls/tests/tickerkit.h"

#include <QtGui/QMouseEvent>

namespace tickercursor_test {

using namespace tickerkit;

namespace {

constexpr unsigned kDay1 = 20240103;
constexpr unsigned kDay2 = 20240104;

// Three half-hour sections (slots 0-29, 30-59 and 60-89), traded every minute.
const std::vector<Section> kThreeSections = {{90000, 92900}, {100000, 102900}, {110000, 112900}};

// The host must already have the symbol defined, because the loop runs over that book's own
// minutes. Prices are base + (i * 7) % 23, so they stay within base to base + 22 and neighbouring
// minutes never share a close. Volumes cycle from 1 to 5.
void EveryMinute(TickerHost& host, const std::string& symbol, unsigned date, double base, unsigned from = 0)
{
    TickerHost::Book& b = host.Of(symbol);
    for (int i = 0; i < b.minutes.TotalMinutes(); ++i) {
        const unsigned time = b.minutes.IndexToTime(i);
        // Skipped minutes still count in i, so a late start keeps each slot's price: with base 600
        // and from 91000 the first tick is slot 10 at 600 + 70 % 23 = 601.
        if (time >= from)
            b.ticks.push_back(Tick{date, date, time, base + (i * 7) % 23, 1u + i % 5});
    }
}

// A mouse move with no button held, which QTest cannot send to a widget on this platform.
void Hover(QWidget* w, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack and the caller can check the result at once.
    QCoreApplication::sendEvent(w, &e);
}

// One symbol over 90 slots with 30 of them in view, so the first visible slot can run from 0 to
// 60.
class TickerMouse : public TickerRig {
protected:
    void SetUp() override
    {
        Build(600, 400);
        // The sections come before the ticks, since EveryMinute reads its minutes from them.
        host.Define("TXF", kThreeSections);
        EveryMinute(host, "TXF", kDay1, 17000);
        item = MakeItem("TXF", "台指期", 17010, kDay1);
        Load({item.get()});
        ticker->SetPlotSize(-60); // 30 slots across the plot
        // The pixel positions and scroll targets in the tests rest on these two conditions; a
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(ticker->Slots().VisibleSlots(), 30);
        ASSERT_GT(ticker->Slots().PixelsPerSlot(), 10);
    }

    // The window's first slot after scrolling there from wherever it is.
    void ScrollTo(int first)
    {
        // SetPlotPos takes an offset, not a position: going from slot 60 to slot 40 passes -20.
        ticker->SetPlotPos(first - ticker->Slots().FirstVisibleSlot());
        ASSERT_EQ(ticker->Slots().FirstVisibleSlot(), first);
    }

    // Columns count from the window's left edge, as CursorSlot does. With the window at slot 20,
    // column 12 is slot 32.
    QPoint InPlot(int column, int y) const { return QPoint(XInSlot(ticker->Slots().FirstVisibleSlot() + column), y); }
    QPoint OnStrip(int column) const
    {
        return QPoint(XAtSlot(ticker->Slots().FirstVisibleSlot() + column), ticker->PlotBottom() + 8);
    }
    // Aims at the middle of the button, which ends at the plot's right edge and sits just above
    // the plot. The width is 0 when there is nothing earlier, so the point means something only
    // while the button shows.
    QPoint ScrollBackButton() const
    {
        return QPoint(ticker->PlotRight() - ticker->ScrollBackButtonWidth() / 2,
                      ticker->PlotTop() - ticker->ScrollButtonHeight() / 2);
    }
    QPoint ScrollForwardButton() const
    {
        // The forward button lies left of the back button, and its own width is used to step over
        // that one: at width 20 the point is 20 + 10 + 2 = 32 pixels in from the right edge.
        const int w = ticker->ScrollForwardButtonWidth();
        return QPoint(ticker->PlotRight() - w - w / 2 - 2, ticker->PlotTop() - ticker->ScrollButtonHeight() / 2);
    }

    // The window's first slot after each 50-ms tick of the animation.
    std::vector<int> Animate(int ticks)
    {
        // The clock moves one interval per reading so that no step is missed. Asking for more
        // ticks than the scroll needs shows the last position repeated, which proves it has
        // stopped.
        std::vector<int> out;
        for (int i = 0; i < ticks; ++i) {
            clock.Advance(TTicker::kScrollInterval);
            out.push_back(ticker->Slots().FirstVisibleSlot());
        }
        return out;
    }

    std::unique_ptr<TSymbolItem> item;
};

TEST_F(TickerMouse, ALeftPressSetsTheCursorAtOnce)
{
    const int y = ticker->PlotTop() + ticker->PriceAreaHeight() / 4;
    QTest::mousePress(ticker, Qt::LeftButton, Qt::NoModifier, InPlot(12, y));
    EXPECT_EQ(ticker->CursorSlot(), 12);
    const double range = ticker->TopPrice() - ticker->BottomPrice();
    // Price falls linearly from the top of the price area to its bottom, so a press a quarter of
    // the way down reads about a quarter of the range below TopPrice.
    EXPECT_DOUBLE_EQ(ticker->CursorPrice(),
                     ticker->TopPrice() - range * (y - ticker->PlotTop()) / ticker->PriceAreaHeight());
    // The vertical cursor line runs down the whole plot.
    const int x = static_cast<int>(ticker->PlotLeft() + 12 * ticker->Slots().PixelsPerSlot() + 0.5);
    const QImage& buffer = ticker->ScreenBuffer();
    const int rows = ticker->PlotBottom() - ticker->PlotTop();
    EXPECT_GT(CountColor(buffer, QRect(x, ticker->PlotTop(), 1, rows), Rgb(clWhite)), rows * 9 / 10);
    QTest::mouseRelease(ticker, Qt::LeftButton, Qt::NoModifier, InPlot(12, y));
    ASSERT_TRUE(Shown().save(QString::fromStdString(ShotPath("ticker-cursor.png"))));

    // Pressing below the price area holds the price at the bottom of that area.
    QTest::mousePress(ticker, Qt::LeftButton, Qt::NoModifier, InPlot(3, ticker->PlotBottom() - 2));
    EXPECT_EQ(ticker->CursorSlot(), 3);
    EXPECT_NEAR(ticker->CursorPrice(), ticker->BottomPrice(), 1e-9);
    QTest::mouseRelease(ticker, Qt::LeftButton, Qt::NoModifier, InPlot(3, ticker->PlotBottom() - 2));
}

TEST_F(TickerMouse, ARightPressOrAShiftedLeftPressNeitherMovesNorDrags)
{
    // Slot 20 leaves room on both sides, so an unwanted drag would show: columns 5 to 9 on the
    // strip would move the window to 16.
    ScrollTo(20);
    std::vector<TShiftState> downs;
    ticker->OnMouseDown = [&](TTicker*, TMouseButton, TShiftState shift, int, int) { downs.push_back(shift); };
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        TShiftState expected;
    };
    const Case cases[] = {{Qt::RightButton, Qt::NoModifier, TShiftState(ssRight)},
                          {Qt::LeftButton, Qt::ShiftModifier, ssShift | ssLeft}};
    for (const Case& c : cases) {
        const int y = ticker->PlotTop() + 40;
        QTest::mousePress(ticker, c.button, c.modifiers, InPlot(5, y));
        QTest::mouseEvent(QTest::MouseMove, ticker, Qt::NoButton, c.modifiers, InPlot(9, y));
        QTest::mouseRelease(ticker, c.button, c.modifiers, InPlot(9, y));
        EXPECT_EQ(ticker->CursorSlot(), -1);
        QTest::mousePress(ticker, c.button, c.modifiers, OnStrip(5));
        QTest::mouseEvent(QTest::MouseMove, ticker, Qt::NoButton, c.modifiers, OnStrip(9));
        QTest::mouseRelease(ticker, c.button, c.modifiers, OnStrip(9));
        EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 20);
    }
    // Each case presses twice, once in the plot and once on the strip, so entries 0 and 1 belong
    // to the right button and 2 and 3 to the shifted left one.
    ASSERT_EQ(downs.size(), 4u) << "the control's own mouse event still fires";
    EXPECT_EQ(downs[0], cases[0].expected);
    EXPECT_EQ(downs[2], cases[1].expected);
}

TEST_F(TickerMouse, DraggingTheTimeStripScrollsAgainstTheDrag)
{
    ScrollTo(20);
    QTest::mousePress(ticker, Qt::LeftButton, Qt::NoModifier, OnStrip(10));
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 20) << "pressing alone does not scroll";
    QTest::mouseEvent(QTest::MouseMove, ticker, Qt::NoButton, Qt::NoModifier, OnStrip(13));
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 17) << "3 slots right shows 3 slots earlier";
    QTest::mouseEvent(QTest::MouseMove, ticker, Qt::NoButton, Qt::NoModifier, OnStrip(11));
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 19);
    QTest::mouseRelease(ticker, Qt::LeftButton, Qt::NoModifier, OnStrip(11));
    EXPECT_EQ(ticker->CursorSlot(), -1) << "a drag leaves the cursor alone";

    // A drag that starts in the plot moves the cursor instead.
    const int y = ticker->PlotTop() + 30;
    QTest::mousePress(ticker, Qt::LeftButton, Qt::NoModifier, InPlot(10, y));
    QTest::mouseEvent(QTest::MouseMove, ticker, Qt::NoButton, Qt::NoModifier, InPlot(13, y));
    QTest::mouseRelease(ticker, Qt::LeftButton, Qt::NoModifier, InPlot(13, y));
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 19);
    EXPECT_EQ(ticker->CursorSlot(), 13);
}

TEST_F(TickerMouse, TheScrollButtonsGoToSectionOpensStepByStep)
{
    // The section opens around it are slot 30, 10 back, and slot 60, 20 ahead.
    ScrollTo(40); // 10:10, ten minutes into the second section
    ASSERT_GT(ticker->ScrollBackButtonWidth(), 0);
    ASSERT_GT(ticker->ScrollForwardButtonWidth(), 0);
    Hover(ticker, ScrollBackButton());
    EXPECT_EQ(ticker->cursor().shape(), Qt::PointingHandCursor);
    Hover(ticker, InPlot(5, ticker->PlotTop() + 20));
    EXPECT_EQ(ticker->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, ScrollBackButton());
    EXPECT_EQ(Animate(5), (std::vector<int>{37, 34, 31, 30, 30})) << "10 slots as 3, 3, 3 and 1";

    // At a section's open " >>" goes on to the open before it.
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, ScrollBackButton());
    // The steps fit a third of the whole distance, rounded down, with the last tick taking the
    // rest: 30 slots go as 10, 10, 10, while 20 slots go as 6, 6, 6 and 2.
    EXPECT_EQ(Animate(4), (std::vector<int>{20, 10, 0, 0}));
    EXPECT_EQ(ticker->ScrollBackButtonWidth(), 0) << "nothing earlier to show";

    ScrollTo(40);
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, ScrollForwardButton());
    EXPECT_EQ(Animate(4), (std::vector<int>{46, 52, 58, 60})) << "on to the next section's open";
    EXPECT_EQ(ticker->ScrollForwardButtonWidth(), 0) << "the last full window";
}

TEST_F(TickerMouse, TheCursorMovedByProgramScrollsAtTheEdgesAndStopsAtThePriceRange)
{
    ScrollTo(20);
    // The argument is a number of slots to move, and no cursor counts as -1, so 1 lands on column
    // 0.
    ticker->SetCursorVertPos(1);
    EXPECT_EQ(ticker->CursorSlot(), 0);
    EXPECT_GT(ticker->CursorPrice(), 0) << "the price of the bar under the cursor";
    ticker->SetCursorVertPos(-1);
    EXPECT_EQ(ticker->CursorSlot(), 0);
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 19) << "one slot back";
    EXPECT_EQ(ticker->CursorPrice(), ticker->GetSymbolsItem(0)->Bars(19)->ClosePrice);
    // The horizontal line shows at once at the close of the bar now under the cursor.
    const int width = ticker->PlotRight() - ticker->PlotLeft();
    const int y = static_cast<int>(ticker->PriceY(ticker->CursorPrice()) + 0.5);
    EXPECT_GT(CountColor(ticker->ScreenBuffer(), QRect(ticker->PlotLeft(), y, width, 1), Rgb(clWhite)), width * 9 / 10);
    // The window moves by the full 40, from 19 to 59, and the cursor is held at the last column;
    // the 29 columns it crosses are not taken off the scroll.
    ticker->SetCursorVertPos(40);
    EXPECT_EQ(ticker->CursorSlot(), 29);
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 59);

    // Both moves are far larger than the price range, so they test the limits: positive goes up,
    // negative down.
    ticker->SetCursorHorPos(1000);
    EXPECT_EQ(ticker->CursorPrice(), ticker->TopPrice());
    ticker->SetCursorHorPos(-100000);
    EXPECT_EQ(ticker->CursorPrice(), ticker->BottomPrice());
    ticker->HideCursorLine();
    EXPECT_EQ(ticker->CursorSlot(), -1);
    EXPECT_EQ(ticker->CursorPrice(), 0);
}

TEST_F(TickerMouse, AnOverlayBeforeItsFirstBarLooksUpOnlyItsDateAndPreviousClose)
{
    host.Define("2330", kThreeSections);
    EveryMinute(host, "2330", kDay1, 600, 91000);
    auto tsmc = MakeItem("2330", "台積電", 598, kDay1);
    TSymbolItem* overlay = ticker->AddSymbolItem(tsmc.get());
    ticker->SetTickData(nullptr);
    // With the window at slot 0, cursor columns and slot numbers are the same.
    ScrollTo(0);
    std::vector<DRAWTICK> looked;
    ticker->OnLookUpTicker = [&](TTicker*, const DRAWTICK* records, int count) {
        // The records are copied out to be checked after the callback returns, and assign replaces
        // the old ones, so looked holds just the latest look-up.
        looked.assign(records, records + count);
    };
    ticker->SetCursorVertPos(6); // from no cursor to slot 5, 09:05
    ASSERT_EQ(looked.size(), 2u);
    EXPECT_EQ(looked[0].Item, ticker->GetSymbolsItem(0));
    EXPECT_EQ(looked[0].BarTime, 90500u);
    EXPECT_EQ(looked[1].Item, overlay);
    EXPECT_EQ(looked[1].CalendarDate, kDay1);
    // 598 is the previous close given to MakeItem; the zero time and high below mark that there is
    // no bar yet.
    EXPECT_EQ(looked[1].ClosePrice, 598);
    EXPECT_EQ(looked[1].BarTime, 0u);
    EXPECT_EQ(looked[1].HighPrice, 0);

    ticker->SetCursorVertPos(10); // 09:15, inside the overlay's bars
    ASSERT_EQ(looked.size(), 2u);
    EXPECT_EQ(looked[1].BarTime, 91500u);
    // Slot 15 was given 600 + 105 % 23 = 613, so a value above 599 cannot be the previous close of
    // 598.
    EXPECT_GT(looked[1].ClosePrice, 599);
}

// ---- two calendar dates of day sessions ----

class TickerMouseTwoDays : public TickerRig {
protected:
    void SetUp() override
    {
        Build(600, 400);
        // Two sections make 60 slots a day, so the second day opens at slot 60 and its second
        // section at 90.
        host.Define("TXF", {{90000, 92900}, {100000, 102900}});
        EveryMinute(host, "TXF", kDay1, 17000);
        EveryMinute(host, "TXF", kDay2, 17050);
        item = MakeItem("TXF", "台指期", 17010, kDay2);
        Load({item.get()});
    }
    std::unique_ptr<TSymbolItem> item;
};

TEST_F(TickerMouseTwoDays, ScrollingBackInsideTheSecondDayStopsAtThatDaysOpen)
{
    ASSERT_TRUE(ticker->Slots().TwoDay());
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 60) << "the new view starts at the second day";
    // A narrower window makes room to scroll right of slot 60, which the offset of 10 below needs.
    ticker->SetPlotSize(-30);
    ticker->SetPlotPos(10); // 09:10 of the second day
    ASSERT_EQ(ticker->Slots().FirstVisibleSlot(), 70);
    const QPoint back(ticker->PlotRight() - ticker->ScrollBackButtonWidth() / 2,
                      ticker->PlotTop() - ticker->ScrollButtonHeight() / 2);
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, back);
    // Six ticks are more than either scroll needs, so the window has come to rest before it is
    // checked.
    for (int i = 0; i < 6; ++i)
        clock.Advance(TTicker::kScrollInterval);
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 60);
    // From that open, on to the first day's last section.
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, back);
    for (int i = 0; i < 6; ++i)
        clock.Advance(TTicker::kScrollInterval);
    // Slot 30 is the first day's 10:00 open, one section before slot 60.
    EXPECT_EQ(ticker->Slots().FirstVisibleSlot(), 30);
}

} // namespace

} // namespace tickercursor_test
