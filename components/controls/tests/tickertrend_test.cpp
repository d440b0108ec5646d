// The ticker's trend lines: drawing them with two clicks, the beam through both ends, erasing the
// nearest one, keeping them on their bars across reloads, and handing them to the host and back.
#include "components/controls/tests/tickerkit.h"

#include <QtGui/QMouseEvent>

#include <cmath>
#include <cstring>
#include <optional>

namespace tickertrend_test {

using namespace tickerkit;

namespace {

// Trade dates as yyyymmdd numbers, one day apart. The reload test swaps one for the other, so a
// stored line loses its bars and later gets them back.
constexpr unsigned kDay1 = 20240103;
constexpr unsigned kDay2 = 20240104;

TEST(TickerLineDistance, MatchesThePointToLineDistance)
{
    struct Case {
        double x1, y1, x2, y2, x, y;
        double expected; // numpy: |cross(p2 - p1, p1 - p0)| / |p2 - p1|
    };
    // The last row by hand: the cross product is 2 * (0 - 3) - (0 - 1) * 1 = -5, the line's length
    // is sqrt(5), and 5 / sqrt(5) gives 2.236. The rows also cover a vertical line, a horizontal
    // one and a point on the line.
    const Case cases[] = {
        {0, 0, 10, 10, 5, 5, 0.0},
        {0, 0, 10, 10, 5, 6, 0.7071067811865475},
        {10, 40, 110, 15, 60, 30, 2.42535625036333},
        {3.5, 7.25, 91.75, 55.5, 40, 20, 6.322769384202703},
        {50, 10, 50, 90, 53, 40, 3.0},
        {10, 25.5, 90, 25.5, 40, 27, 1.5},
        {120.25, 33.0, 480.75, 210.5, 300, 100, 19.29210207831368},
        {0, 0, 2, 1, 1, 3, 2.23606797749979},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TrendLineDistance(c.x1, c.y1, c.x2, c.y2, c.x, c.y), c.expected, 1e-9)
            << "(" << c.x << ", " << c.y << ")";
    // With equal points both the cross product and the length are zero, so the quotient is not a
    // number. A check such as distance <= 2 is false for it, so a line without length cannot pass
    // as near.
    EXPECT_TRUE(std::isnan(TrendLineDistance(4, 4, 4, 4, 1, 1))) << "two equal points make no line";
}

// The same distance as the reference takes it, for choosing mouse points.
double ReferenceDistance(double x1, double y1, double x2, double y2, double x, double y)
{
    // The size of the cross product is the area of the parallelogram on the line's two points and
    // the mouse point. Divided by the base it leaves the height, which is the perpendicular
    // distance. The sign only tells the side, so it is dropped. The two line points must differ.
    const double cross = (x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1);
    return std::abs(cross) / std::hypot(x2 - x1, y2 - y1);
}

// One symbol with sixty rising one-minute bars: bar i starts i minutes after 9:00 at price 17000 +
// 2i, so a test can work out the expected time and price from the index alone.
class TickerTrendLines : public TickerRig {
protected:
    void SetUp() override
    {
        Build(600, 400);
        host.Define("TXF", {{90000, 95900}});
        Fill(kDay1);
        item = MakeItem("TXF", "台指期", 17000, kDay1);
        // Loading reads the sections and ticks through the host's events, so both must be in its
        // book by now. The chart gets a raw pointer; the fixture keeps the item.
        Load({item.get()});
        // In mode 1 a left click sets a line's end; the tests that erase switch to 2.
        ticker->TrendLineMode = 1;
    }

    // Each minute opens at 17000 + 2i, reaches 3 above and 2 below, and closes where it opened.
    void Fill(unsigned date)
    {
        // The old ticks are dropped, so a second call replaces the day instead of adding one. The
        // chart shows the change only after the next SetTickData.
        std::vector<Tick>& ticks = host.Of("TXF").ticks;
        ticks.clear();
        for (int i = 0; i < 60; ++i) {
            const unsigned t = 90000 + (i / 60) * 10000 + (i % 60) * 100;
            const double p = 17000 + 2 * i;
            // Minute 25, for example, gets 17050, 17053, 17048 and 17050 at seconds 0, 20, 40 and
            // 50, so its high and low differ from its open and close. The seconds rise to keep the
            // ticks in time order.
            for (auto [s, d] : {std::pair{0, 0.0}, {20, 3.0}, {40, -2.0}, {50, 0.0}})
                ticks.push_back(Tick{date, date, t + s, p + d, 1});
        }
    }

    void Click(int slot, int y) { QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, QPoint(XInSlot(slot), y)); }

    // Left unrounded so that slopes and distances keep their fractions; a caller that needs a
    // pixel column rounds it.
    double LineX(int index) const { return ticker->SlotX(index); }

    // A line through two bars, by the host's node.
    void AddLine(int first, double firstPrice, int second, double secondPrice)
    {
        const TSymbolItem* main = ticker->GetSymbolsItem(0);
        // The node names each end by trade date and bar time, not by index, which is what lets a
        // line find its bars again after a reload. Tests that look at indices or pixels call
        // TrendLineTrans afterwards.
        ticker->AssignTrendLine(tagLineNode{main->Bars(first)->TradeDate, main->Bars(first)->BarTime, firstPrice,
                                            main->Bars(second)->TradeDate, main->Bars(second)->BarTime, secondPrice});
    }

    double Distance(const tagTrendLine& l, QPoint p) const
    {
        // The ends are taken from the bar indices, so the line must be on loaded bars; an index of
        // -1 has no place on the chart.
        return ReferenceDistance(LineX(l.FirstIndex), ticker->PriceY(l.Node.FirstPrice), LineX(l.SecondIndex),
                                 ticker->PriceY(l.Node.SecondPrice), p.x(), p.y());
    }

    // The first pixel over the price area whose distances to the lines satisfy want.
    std::optional<QPoint> FindPoint(const std::function<bool(const std::vector<double>&)>& want) const
    {
        // The margins keep the point off the borders of the plot, where a click or a highlight
        // could be cut off.
        for (int x = ticker->PlotLeft() + 60; x < ticker->PlotRight() - 60; ++x)
            for (int y = ticker->PlotTop() + 5; y < ticker->PlotTop() + ticker->PriceAreaHeight() - 5; ++y) {
                // The distances stand in the order of TrendLines(), so d[0] belongs to the first
                // line. After a line is erased the later ones move down by one.
                std::vector<double> d;
                for (const tagTrendLine& l : ticker->TrendLines())
                    d.push_back(Distance(l, QPoint(x, y)));
                if (want(d))
                    return QPoint(x, y);
            }
        // Callers must assert the result before using it, since the geometry may offer no such
        // pixel.
        return std::nullopt;
    }

    int LimeIn(const QImage& img, const QRect& r) const
    {
        return CountColor(img, r, Rgb(ticker->DrawOption()->Color()->clTrendLine()));
    }

    // The chart points at this item without owning it. TearDown destroys the form and the ticker
    // on it before this member goes.
    std::unique_ptr<TSymbolItem> item;
};

// Both ends share one x, so the line has no finite slope and the beam must be drawn without
// dividing by the difference in x.
TEST_F(TickerTrendLines, TwoClicksOnOneBarMakeAVerticalLineOverThePriceArea)
{
    const int top = ticker->PlotTop();
    Click(20, top + 40);
    EXPECT_EQ(ticker->GetTrendLineCount(), 0);
    EXPECT_EQ(ticker->PendingTrendLine().FirstIndex, 20);
    Click(20, top + 120);
    ASSERT_EQ(ticker->GetTrendLineCount(), 1);
    const tagTrendLine& line = ticker->TrendLines()[0];
    EXPECT_EQ(line.FirstIndex, 20);
    EXPECT_EQ(line.SecondIndex, 20);
    EXPECT_EQ(line.Node.FirstTime, 92000u);
    EXPECT_EQ(line.Node.FirstDate, kDay1);
    // The first click was higher on the screen, and a smaller y means a higher price.
    EXPECT_GT(line.Node.FirstPrice, line.Node.SecondPrice);
    EXPECT_EQ(ticker->PendingTrendLine().Node.FirstDate, 0u) << "the pending line starts again";
    const int x = static_cast<int>(LineX(20) + 0.5);
    const int height = ticker->PriceAreaHeight();
    EXPECT_GE(LimeIn(Shown(), QRect(x, top, 1, height)), height - 2) << "from the top of the price area to its bottom";
}

TEST_F(TickerTrendLines, ClicksAtOneHeightMakeAHorizontalLineEdgeToEdge)
{
    const int y = ticker->PlotTop() + 70;
    Click(10, y);
    Click(40, y);
    ASSERT_EQ(ticker->GetTrendLineCount(), 1);
    const QImage shown = Shown();
    // The row comes from the stored price and not from the clicked y, because the line is drawn
    // from its price.
    const int yLine = static_cast<int>(ticker->PriceY(ticker->TrendLines()[0].Node.FirstPrice) + 0.5);
    EXPECT_TRUE(ColorNear(shown, ticker->PlotLeft() + 1, yLine, Rgb(clLime), 0));
    EXPECT_TRUE(ColorNear(shown, ticker->PlotRight() - 2, yLine, Rgb(clLime), 0));
}

TEST_F(TickerTrendLines, ALineRunsPastBothEndsToTheEdgesOfThePriceArea)
{
    AddLine(20, 17040, 30, 17080);
    ticker->TrendLineTrans();
    ticker->DrawTick();
    const QImage shown = Shown();
    const double x1 = LineX(20), y1 = ticker->PriceY(17040), x2 = LineX(30), y2 = ticker->PriceY(17080);
    // Extends the straight line through both ends, so the samples 40 pixels outside them show a
    // beam rather than a segment.
    const auto yAt = [&](double x) { return static_cast<int>(y1 + (y2 - y1) * (x - x1) / (x2 - x1) + 0.5); };
    for (double x : {x1 - 40, x2 + 40}) {
        const int y = yAt(x);
        // A sample above or below the price area would be clipped, and the colour check would then
        // fail for the wrong reason.
        ASSERT_GT(y, ticker->PlotTop());
        ASSERT_LT(y, ticker->PlotTop() + ticker->PriceAreaHeight());
        EXPECT_TRUE(ColorNear(shown, static_cast<int>(x), y, Rgb(clLime), 1)) << x;
    }
}

TEST_F(TickerTrendLines, AtTheHighAnEndSitsOnTheBarsHighWhereverTheMouseIs)
{
    ticker->SetTrendPoint(tpHigh);
    // The click is near the bottom of the price area, far from the bar's high, so a price taken
    // from the mouse would be clearly different.
    Click(25, ticker->PlotTop() + ticker->PriceAreaHeight() - 8);
    EXPECT_EQ(ticker->PendingTrendLine().Node.FirstPrice, 17053) << "bar 25 opened at 17050 and reached 3 above";
    // The setting is read at each click, so one line can start on a high and end on a low. Bar 30
    // opens at 17060 and falls 2 below, which gives 17058.
    ticker->SetTrendPoint(tpLow);
    Click(30, ticker->PlotTop() + 8);
    ASSERT_EQ(ticker->GetTrendLineCount(), 1);
    EXPECT_EQ(ticker->TrendLines()[0].Node.SecondPrice, 17058);
}

TEST_F(TickerTrendLines, ErasingFindsTheNearestLineWithinTwoPixels)
{
    // Two parallel lines three pixels apart, and a third far from both.
    AddLine(10, 17030, 40, 17090);
    ticker->TrendLineTrans();
    ticker->DrawTick();
    const double pps = ticker->Slots().PixelsPerSlot();
    const double perPrice = ticker->PriceAreaHeight() / (ticker->TopPrice() - ticker->BottomPrice());
    // The line climbs 60 in price over 30 slots; this turns that into pixels down per pixel
    // across.
    const double slope = 60 * perPrice / (30 * pps);
    // Moving a sloped line by v pixels vertically moves it only v / sqrt(1 + slope^2) across, so
    // the wanted 3 pixels are scaled up by that root before they become a price.
    const double shift = 3 * std::sqrt(1 + slope * slope) / perPrice; // 3 pixels across the lines
    AddLine(10, 17030 - shift, 40, 17090 - shift);
    AddLine(5, 17100, 15, 17100);
    ticker->TrendLineTrans();
    ticker->DrawTick();
    ticker->TrendLineMode = 2;
    ASSERT_EQ(ticker->GetTrendLineCount(), 3);
    const QRgb red = Rgb(ticker->DrawOption()->Color()->clHeartBeat());
    const QRect plot(ticker->PlotLeft(), ticker->PlotTop(), ticker->PlotRight() - ticker->PlotLeft(),
                     ticker->PriceAreaHeight());

    // Three pixels from the first line, on its far side: nothing is found.
    const auto far =
        FindPoint([](const std::vector<double>& d) { return d[0] > 2.8 && d[0] < 3.2 && d[1] > 5 && d[2] > 5; });
    ASSERT_TRUE(far);
    QMouseEvent hover(QEvent::MouseMove, QPointF(*far), ticker->mapToGlobal(QPointF(*far)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(ticker, &hover);
    EXPECT_EQ(CountColor(ticker->ScreenBuffer(), plot, red), 0) << "no highlight";
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, *far);
    EXPECT_EQ(ticker->GetTrendLineCount(), 3);

    // One pixel from the first and two from the second: the first goes.
    const auto between = FindPoint([](const std::vector<double>& d) {
        return std::abs(d[0] - 1) < 0.25 && std::abs(d[1] - 2) < 0.25 && d[2] > 5;
    });
    ASSERT_TRUE(between);
    // Copied before the click, because erasing changes the list it comes from.
    const tagLineNode second = ticker->TrendLines()[1].Node;
    QMouseEvent over(QEvent::MouseMove, QPointF(*between), ticker->mapToGlobal(QPointF(*between)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ticker, &over);
    EXPECT_GT(CountColor(ticker->ScreenBuffer(), plot, red), 20) << "the nearer line is highlighted";
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, *between);
    ASSERT_EQ(ticker->GetTrendLineCount(), 2);
    EXPECT_EQ(ticker->TrendLines()[0].Node.FirstPrice, second.FirstPrice) << "the second line stays";

    // Right on a line: found.
    const auto on = FindPoint([](const std::vector<double>& d) { return d[0] < 0.3 && d[1] > 5; });
    ASSERT_TRUE(on);
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier, *on);
    EXPECT_EQ(ticker->GetTrendLineCount(), 1);
}

TEST_F(TickerTrendLines, LinesStayOnTheirBarsAcrossReloadsAndWaitForTheirDate)
{
    AddLine(10, 17020, 40, 17080);
    ticker->TrendLineTrans();
    ticker->SetTickData(nullptr);
    ASSERT_EQ(ticker->TrendLines()[0].FirstIndex, 10) << "found again on the rebuilt bars";
    EXPECT_EQ(ticker->TrendLines()[0].SecondIndex, 40);
    const QRect area(ticker->PlotLeft(), ticker->PlotTop(), ticker->PlotRight() - ticker->PlotLeft(),
                     ticker->PriceAreaHeight());
    EXPECT_GT(LimeIn(Shown(), area), 50);

    Fill(kDay2);
    ticker->SetTickData(nullptr);
    EXPECT_EQ(ticker->TrendLines()[0].FirstIndex, -1);
    EXPECT_EQ(LimeIn(Shown(), area), 0) << "its date is not loaded";
    ticker->TrendLineMode = 2;
    // The line rises 2 per bar from 17020 at bar 10, so at bar 25 it would pass through 17050. The
    // click lands exactly where the line would be if it were shown.
    QTest::mouseClick(ticker, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(LineX(25)), static_cast<int>(ticker->PriceY(17050))));
    EXPECT_EQ(ticker->GetTrendLineCount(), 1) << "a line not shown cannot be erased";

    Fill(kDay1);
    ticker->SetTickData(nullptr);
    EXPECT_EQ(ticker->TrendLines()[0].FirstIndex, 10);
    EXPECT_GT(LimeIn(Shown(), area), 50) << "back with its bars";
}

TEST_F(TickerTrendLines, ExportedLinesImportBackWhole)
{
    AddLine(10, 17020, 40, 17080);
    // The fractions .5 and .25 are exact in binary, so the prices can be compared for equality.
    AddLine(5, 17100.5, 50, 17000.25);
    ticker->TrendLineTrans();
    std::vector<tagLineNode> stored;
    ticker->OnTrendLineExport = [&](TTicker*, LNNDS node, LPARAM l) {
        EXPECT_EQ(l, 7);
        stored.push_back(node);
    };
    ticker->TrendLineExport(7);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].SecondPrice, 17000.25);

    // Copied by value, since the import rebuilds the chart's own list.
    const std::vector<tagTrendLine> before = ticker->TrendLines();
    ticker->OnTrendLineImport = [&](TTicker*, TAssignTrendLine assign, LPARAM l) {
        EXPECT_EQ(l, 9);
        for (const tagLineNode& n : stored)
            EXPECT_GE(assign(n), 0);
    };
    ticker->TrendLineImport(9);
    // Two and not four: the import replaces the existing lines instead of adding to them.
    ASSERT_EQ(ticker->GetTrendLineCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const tagTrendLine& a = before[static_cast<std::size_t>(i)];
        const tagTrendLine& b = ticker->TrendLines()[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.FirstIndex, a.FirstIndex);
        EXPECT_EQ(b.SecondIndex, a.SecondIndex);
        EXPECT_EQ(std::memcmp(&a.Node, &b.Node, sizeof(tagLineNode)), 0);
    }
    ticker->OnTrendLineImport.Clear();
    ticker->TrendLineImport(0);
    EXPECT_EQ(ticker->GetTrendLineCount(), 0) << "an import without a host clears the lines";
}

} // namespace

} // namespace tickertrend_test
