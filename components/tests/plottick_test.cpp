// The tick chart on a real paint box (offscreen): what it shows pixel by pixel, the cross-hair
// driven by mouse, keys and the test clock, full and incremental passes, the price axis and the
// bottom lines, and how drawing faults reach the user.
#include "components/plottick.h"

#include "components/tests/tickchartkit.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace plottick_test {

namespace {

using tickkit::ChartOnForm;
using tickkit::CountColor;
using tickkit::Instrument;
using tickkit::IsColor;

void MoveMouse(TPaintBoxEx* box, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    const QPoint global = box->mapToGlobal(at);
    QCursor::setPos(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
}

QRect MapArea(const Tplot_tick& chart)
{
    const TRect& m = chart.MapRect();
    return QRect(QPoint(m.Left, m.Top), QPoint(m.Right, m.Bottom));
}

int CrossPixels(const QImage& image)
{
    return CountColor(image, image.rect(), 216, 222, 254);
}

// A stock charted alone, with a fixed session day.
struct StockDay {
    Instrument stock{dexTX, "2330", "台積電", 600, 1, 1};
    StockDay()
    {
        stock.rec.category = 24;
        stock.rec.pivotHigh = 612;
        stock.rec.pivotLow = 590;
        tickkit::FillDay(stock, 120, 600, 8, 200);
    }
};

TEST(PlotTickWidget, BackgroundBarsAndCrossHairThatTheTimerWipes)
{
    plat::test::DrivenClock clock;
    StockDay day;
    ChartOnForm view(700, 420);
    Tplot_tick& chart = *view.chart;
    chart.Draw(day.stock.ptr());
    QImage shown = view.Shown();
    ASSERT_EQ(shown.size(), QSize(700, 420));
    EXPECT_TRUE(IsColor(shown, 1, shown.height() / 2, 0, 0, 0)); // background
    EXPECT_GT(CountColor(shown, shown.rect(), 0, 0, 0), shown.width() * shown.height() / 2);
    // A volume bar stands on the map's floor at 09:30.
    const int column = chart.get_map_addressX_by_time(930);
    ASSERT_GT(column, 0);
    EXPECT_TRUE(IsColor(shown, column, chart.MapRect().Bottom - 1, 255, 255, 15));
    EXPECT_EQ(CrossPixels(shown), 0);

    // The mouse over the map draws the cross-hair on the paint box, not in the bitmap.
    const QRect map = MapArea(chart);
    MoveMouse(view.box, map.center());
    EXPECT_TRUE(chart.CursorShown());
    shown = view.Shown();
    EXPECT_GT(CrossPixels(shown), map.width() / 2);
    EXPECT_EQ(CountColor(chart.Bitmap().Image(), shown.rect(), 216, 222, 254), 0);
    const int crossColumn = chart.get_map_addressX_by_time(chart.ExchangeTime().get_time_by_count(
        static_cast<int>((map.center().x() - map.left()) / chart.PixelsPerMinute()) + 1));
    EXPECT_TRUE(IsColor(shown, crossColumn, chart.CrossTop() + 1, 216, 222, 254));

    // The pointer still inside: the tick keeps it; once outside, the next tick wipes it.
    clock.Advance(500);
    EXPECT_GT(CrossPixels(view.Shown()), 0);
    QCursor::setPos(view.box->mapToGlobal(QPoint(map.right() + 5, map.bottom() + 5)));
    clock.Advance(499);
    EXPECT_GT(CrossPixels(view.Shown()), 0);
    clock.Advance(1);
    EXPECT_FALSE(chart.CursorShown());
    EXPECT_EQ(CrossPixels(view.Shown()), 0);

    // Outside the map the mouse moves nothing.
    MoveMouse(view.box, QPoint(2, 2));
    EXPECT_FALSE(chart.CursorShown());
    // With MouseMoveWithKey only a held left button moves it.
    chart.SetMouseMoveWithKey(true);
    MoveMouse(view.box, map.center());
    EXPECT_FALSE(chart.CursorShown());
    MoveMouse(view.box, map.center(), Qt::LeftButton);
    EXPECT_TRUE(chart.CursorShown());
}

TEST(PlotTickWidget, KeysWalkTheCrossHair)
{
    StockDay day;
    ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    EXPECT_FALSE(chart.keyMove(VK_HOME)); // nothing drawn yet: no scale
    chart.Draw(day.stock.ptr());
    const TRect map = chart.MapRect();
    EXPECT_TRUE(chart.keyMove(VK_HOME));
    EXPECT_EQ(chart.CursorColumn(), map.Left);
    EXPECT_TRUE(chart.CursorShown());
    // Left at the left edge keeps the column, draws the cross-hair there and is handled.
    EXPECT_TRUE(chart.keyMove(VK_LEFT));
    EXPECT_EQ(chart.CursorColumn(), map.Left);
    EXPECT_GT(CrossPixels(view.Shown()), 0);
    EXPECT_TRUE(chart.keyMove(VK_RIGHT));
    EXPECT_EQ(chart.CursorColumn(), map.Left + 1);
    EXPECT_TRUE(chart.keyMove(VK_END));
    EXPECT_EQ(chart.CursorColumn(), map.Right);
    EXPECT_TRUE(chart.keyMove(VK_RIGHT));
    EXPECT_EQ(chart.CursorColumn(), map.Right);
    EXPECT_FALSE(chart.keyMove(VK_UP));
    TWMKey key{WM_KEYDOWN, VK_HOME, 0, 0};
    bool handled = false;
    chart.FormShortCut(key, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(chart.CursorColumn(), map.Left);
}

TEST(PlotTickWidget, MaximumAtTheDaysHighIsInverted)
{
    auto redShare = [](bool atHigh) {
        StockDay day;
        if (!atHigh)
            day.stock.rec.high = 0; // the axis then ends a tick above the highest trade
        ChartOnForm view;
        view.chart->Draw(day.stock.ptr());
        const QImage shown = view.Shown();
        const TRect label = view.chart->LabelRect();
        const int top = view.chart->MapRect().Top;
        const QRect band(QPoint(label.Left, top - 2), QPoint(label.Right, top + 2));
        return CountColor(shown, band, 255, 0, 0) / static_cast<double>(band.width() * band.height());
    };
    const double inverted = redShare(true);
    const double plain = redShare(false);
    // Black on red against red on black.
    EXPECT_GT(inverted, 0.45);
    EXPECT_LT(plain, 0.35);
}

TEST(PlotTickWidget, OpeningBurstKeepsOtherBarsAtThreeQuarters)
{
    Instrument stock(dexTX, "2330", "台積電", 600, 1, 1);
    stock.Trade(90000, 600, 5000);
    for (int m = 1; m < 60; ++m)
        stock.Trade((900 + m) * 100 + 10, 600 + (m % 7) * 0.5f, 500);
    ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    chart.Draw(stock.ptr());
    const QImage shown = view.Shown();
    auto barHeight = [&](int hhmm, int r, int g, int b) {
        const int column = chart.get_map_addressX_by_time(hhmm);
        int height = 0;
        for (int y = chart.MapRect().Bottom - 1; y > chart.PriceAreaBottom() && IsColor(shown, column, y, r, g, b); --y)
            ++height;
        return height;
    };
    const int volumeArea = chart.MapRect().Bottom - chart.PriceAreaBottom();
    const int ordinary = barHeight(930, 255, 255, 15);
    EXPECT_GE(ordinary, volumeArea * 0.68);
    EXPECT_LE(ordinary, volumeArea * 0.76);
    const int opening = barHeight(900, 255, 181, 181); // the head bar in its own colour
    EXPECT_GT(opening, ordinary);
}

TEST(PlotTickWidget, CrossingSlaveLeavesTheMasterAndTheAverageLineShows)
{
    Instrument index(dexTX, "0000", "加權指數", 17000, 1, 2);
    Instrument futures(dexTX, "TXF", "台指期", 17000, 2, 0);
    for (int m = 0; m < 90; ++m) {
        const int t = (900 + (m / 60) * 100 + m % 60) * 100;
        index.Trade(t, 17000 + static_cast<float>(std::sin(m / 9.0) * 60), 1000);
        futures.Trade(t + 5, 17000 + static_cast<float>(std::cos(m / 9.0) * 50), 300);
    }
    auto draw = [&](ChartOnForm& view, bool slave) {
        view.chart->SetShowSlave(slave);
        view.chart->Draw(index.ptr(), futures.ptr());
        return view.Shown();
    };
    ChartOnForm alone;
    ChartOnForm both;
    const QImage masterOnly = draw(alone, false);
    const QImage crossed = draw(both, true);
    ASSERT_EQ(alone.chart->PriceMax(), both.chart->PriceMax());
    int masterPixels = 0;
    for (int y = 0; y < masterOnly.height(); ++y)
        for (int x = 0; x < masterOnly.width(); ++x)
            if (IsColor(masterOnly, x, y, 132, 255, 255)) {
                ++masterPixels;
                EXPECT_TRUE(IsColor(crossed, x, y, 132, 255, 255)) << x << "," << y;
            }
    EXPECT_GT(masterPixels, 100);
    EXPECT_GT(CountColor(crossed, crossed.rect(), 98, 98, 255), 100);

    // The average-price line is drawn in its own colour, purple, not black on black.
    EXPECT_EQ(both.chart->AvgPriceColor(), clPurple);
    both.chart->SetAgvPrice(true);
    both.chart->DrawAll();
    EXPECT_GT(CountColor(both.Shown(), crossed.rect(), 128, 0, 128), 50);
}

TEST(PlotTickWidget, PlaceholdersAndAnEmptyAxis)
{
    plat::test::TempAppRoot root;
    root.Write("cfg/exTime.DAT", "TX,0,\n");
    Instrument stock(dexTX, "2330", "台積電", 600, 1, 1);
    tickkit::FillDay(stock, 30, 600, 5, 100);
    ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    // No sessions for TX: every minute is the map's left edge, and the cross-hair goes there.
    chart.Draw(stock.ptr());
    EXPECT_EQ(chart.PixelsPerMinute(), 0.0);
    EXPECT_EQ(chart.get_map_addressX_by_time(930), chart.MapRect().Left);
    MoveMouse(view.box, MapArea(chart).center());
    EXPECT_TRUE(chart.CursorShown());
    EXPECT_TRUE(IsColor(view.Shown(), chart.MapRect().Left, chart.CrossTop() + 2, 216, 222, 254));

    // A record not ready to chart, as master or as slave: the no-data text.
    Instrument notReady(dexNone, "X", "X", 10);
    for (auto [master, slave] : {std::pair{notReady.ptr(), stock.ptr()}, std::pair{stock.ptr(), notReady.ptr()}}) {
        chart.Draw(master, slave);
        EXPECT_GT(CountColor(view.Shown(), QRect(0, 0, 640, 400), 0, 255, 255), 100);
        EXPECT_EQ(CountColor(view.Shown(), QRect(0, 0, 640, 400), 255, 255, 15), 0);
    }
}

TEST(PlotTickPasses, IncrementalUntilTheScaleMoves)
{
    StockDay day;
    ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    chart.Draw(day.stock.ptr());
    chart.Redraw();
    const int full = chart.FullPassCount();
    // A trade inside the range in a new minute: drawn incrementally.
    day.stock.Trade(110005, 600, 100);
    chart.Redraw();
    EXPECT_EQ(chart.FullPassCount(), full);
    EXPECT_EQ(chart.MasterMinutes().back().minute, 1100);
    // A new high moves the maximum: a full pass.
    const double before = chart.PriceMax();
    day.stock.Trade(110105, 640, 100);
    chart.Redraw();
    EXPECT_GT(chart.FullPassCount(), full);
    EXPECT_GT(chart.PriceMax(), before);

    // Refresh draws for the master's code only.
    Instrument other(dexTX, "2330", "x", 1);
    Instrument slave(dexTX, "2317", "鴻海", 100);
    tickkit::FillDay(slave, 10, 100, 1, 10);
    chart.Draw(day.stock.ptr(), slave.ptr());
    const int afterDraw = chart.FullPassCount();
    chart.Refresh(slave.ptr());
    EXPECT_EQ(chart.FullPassCount(), afterDraw);
    chart.Refresh(other.ptr()); // same code as the master
    EXPECT_GT(chart.FullPassCount(), afterDraw);
    chart.Refresh(nullptr);

    // A master with three decimals charts alone; its slave stays set.
    Instrument warrant(dexTX, "030001", "權證", 1.5f, 1, 3);
    tickkit::FillDay(warrant, 20, 1.5, 0.05, 10);
    chart.Draw(warrant.ptr(), slave.ptr());
    EXPECT_EQ(chart.Slave(), slave.ptr());
    EXPECT_TRUE(chart.SlaveMinutes().empty());
}

TEST(PlotTickScale, PriceRoundingAndAxisModes)
{
    ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    EXPECT_NEAR(chart.IdvlPhasePrice(60.23), 60.2, 1e-9);
    EXPECT_NEAR(chart.IdvlPhasePrice(123.26), 123.5, 1e-9);
    EXPECT_NEAR(chart.IdvlPhasePrice(0.004), 0.01, 1e-9);
    EXPECT_EQ(chart.IdvlPhasePrice(0), 0);
    chart.SetUseNewPriceUnit(false);
    EXPECT_NEAR(chart.IdvlPhasePrice(60.23), 60.0, 1e-9);
    EXPECT_NEAR(chart.IdvlPhasePrice(123.26), 123.5, 1e-9);
    chart.SetUseNewPriceUnit(true);
    chart.OnFormatPhaseValue = [](TRectMgr*, SymbolPointer, double& value, bool& handled) {
        value = 1;
        handled = true;
    };
    EXPECT_EQ(chart.IdvlPhasePrice(60.23), 1);
    chart.OnFormatPhaseValue = nullptr;

    // Category 702 is never rounded; its tick is 0.05 from 50 and 0.01 below.
    Instrument bond(dexTX, "B702", "債", 60, 1, 2);
    bond.rec.category = 702;
    tickkit::FillDay(bond, 5, 60, 0.2, 10);
    chart.Draw(bond.ptr());
    EXPECT_NEAR(chart.IdvlPhasePrice(60.23), 60.23, 1e-9);
    EXPECT_EQ(chart.getRangePrice(bond.ptr(), 60), 0.05);
    EXPECT_EQ(chart.getRangePrice(bond.ptr(), 49.9), 0.01);

    // Mode 3: symmetric around the reference before the one-tick widening.
    Instrument stock(dexTX, "2330", "x", 100, 1, 2);
    for (float p : {98.f, 100.f, 103.f, 101.f})
        stock.Trade(90000 + static_cast<int>(p) * 100, p, 10);
    std::vector<double> widened;
    chart.OnFormatNearPrice = [&](TRectMgr*, SymbolPointer, double& price, int, bool&) { widened.push_back(price); };
    chart.setPriceMode(3);
    chart.Draw(stock.ptr());
    ASSERT_GE(widened.size(), 2u);
    EXPECT_EQ(widened[0], 103);
    EXPECT_EQ(widened[1], 97);
    EXPECT_EQ(chart.PriceMiddle(), 100);
    chart.OnFormatNearPrice = nullptr;

    // Mode 2 with a day range over 9000 acts as mode 1 and still reads 2.
    Instrument wide(dexTX, "IX", "x", 15000, 1, 0);
    tickkit::FillDay(wide, 30, 15000, 20, 10);
    wide.rec.high = 19500;
    wide.rec.low = 10000;
    chart.setPriceMode(2);
    chart.Draw(wide.ptr());
    EXPECT_EQ(chart.PriceMode(), 2);
    EXPECT_LT(chart.PriceMax(), 15100);
    wide.rec.high = 15500;
    wide.rec.low = 14500;
    chart.DrawAll();
    EXPECT_EQ(chart.PriceMax(), 15500); // mode 2 proper: the day's range

    chart.setPriceMode(7);
    EXPECT_EQ(chart.PriceMode(), 1);

    // No trades yet, or a slave without a reference price: the axis keeps to real prices.
    Instrument quiet(dexTX, "2330", "x", 600, 1, 1);
    chart.Draw(quiet.ptr());
    EXPECT_GE(chart.PriceMin(), 590);
    EXPECT_LE(chart.PriceMax(), 610);
    Instrument unpriced(dexTX, "TXF", "x", 0, 2, 0);
    unpriced.Trade(90000, 17000, 1);
    tickkit::FillDay(quiet, 10, 600, 2, 10);
    quiet.rec.high = quiet.rec.low = 0; // no day range to clamp the axis to
    chart.Draw(quiet.ptr(), unpriced.ptr());
    EXPECT_GT(chart.PriceMin(), 590);
}

TEST(PlotTickBottomLines, ModesSwapsAndAlignment)
{
    ChartOnForm view;
    Tplot_tick& chart = *view.chart;
    auto field = [&](int line, EStringField kind) {
        for (const recStringData& f : chart.ShownLines()[static_cast<std::size_t>(line)])
            if (f.kind == kind)
                return f.text;
        return std::string("<none>");
    };

    // Mode 3 with a lone stock: the one-instrument line.
    Instrument stock(dexTX, "2330", "台積電", 1200, 1, 1);
    stock.Trade(90000, 1234.5f, 10);
    chart.setBottomLineMode(3);
    chart.Draw(stock.ptr());
    ASSERT_EQ(chart.ShownLines().size(), 1u);
    EXPECT_EQ(chart.ShownLines()[0][0].text, "成交");
    EXPECT_EQ(field(0, sfValueDiff), "<none>");
    EXPECT_EQ(field(0, sfLast1), "1234.5");
    EXPECT_EQ(field(0, sfTime), " 9:00");

    // Mode 2, futures master and spot slave: the spot on line 1, futures - spot as spread.
    Instrument futures(dexTX, "TXF", "台指期", 17000, 2, 0);
    Instrument spot(dexTX, "0000", "加權指數", 17000, 1, 0);
    futures.Trade(90000, 17050, 10);
    spot.Trade(90000, 17000, 10);
    chart.setBottomLineMode(2);
    chart.Draw(futures.ptr(), spot.ptr());
    ASSERT_EQ(chart.ShownLines().size(), 2u);
    EXPECT_EQ(chart.ShownLines()[0][0].text, "現貨");
    EXPECT_EQ(field(0, sfLast1), "17000");
    EXPECT_EQ(field(1, sfLast2), "17050");
    EXPECT_EQ(field(1, sfValueDiff), "▲50.00");
    EXPECT_EQ(field(1, sfUnit2), "口");
    // Mode 3 with that pair: the spread line, with a plain sign.
    chart.setBottomLineMode(3);
    chart.DrawAll();
    EXPECT_EQ(field(0, sfValueDiff), "+50.00");

    // Prices align right to one width, changes left.
    stock.rec.refPrice = 1233;
    Instrument small(dexTX, "2317", "鴻海", 110.75f, 1, 2);
    small.Trade(90000, 98.75f, 10);
    chart.setBottomLineMode(2);
    chart.Draw(stock.ptr(), small.ptr());
    EXPECT_EQ(field(0, sfLast1), "1234.5");
    EXPECT_EQ(field(1, sfLast2), " 98.75");
    EXPECT_EQ(field(0, sfUpDown1), "▲1.5");
    EXPECT_EQ(field(1, sfUpDown2), "▼12 ");
}

// Fails the drawing of chosen minutes, as a fault inside the drawing would.
class FailingChart : public Tplot_tick {
public:
    std::vector<int> failAt;

protected:
    void drawLineMinute(LineDraw& pen, const TMinuteRecord& minute) override
    {
        for (int m : failAt)
            if (m == minute.minute)
                throw std::runtime_error("pixel out of reach");
        Tplot_tick::drawLineMinute(pen, minute);
    }
};

TEST(PlotTickFaults, OneBoxAPassAfterPaintingAndMergeFaultsOnce)
{
    StockDay day;
    ChartOnForm view;
    FailingChart chart;
    chart.SetLocalHourSource([] { return 9; });
    chart.SetPaintBox(view.box);
    std::vector<std::string> reported;
    chart.SetDrawErrorReporter([&](const std::string& message) {
        // Reported after the pass is on the paint box.
        EXPECT_FALSE(view.box->Picture().isNull());
        reported.push_back(message);
    });
    chart.failAt = {930, 1015};
    plat::test::DebugCapture trace;
    chart.Draw(day.stock.ptr());
    EXPECT_EQ(reported, std::vector<std::string>{"drawAll except 1219.."});
    int traced = 0;
    for (const std::string& line : trace.Lines())
        traced += line.find("drawAll except 1219..") != std::string::npos ? 1 : 0;
    EXPECT_GE(traced, 2); // every failing minute is traced
    // The rest of the line is drawn.
    EXPECT_GT(CountColor(view.Shown(), view.Shown().rect(), 132, 255, 255), 100);
    chart.SetPaintBox(nullptr);

    // A session table with a bad time: one report, an empty axis, no retry for the same records.
    plat::test::TempAppRoot root;
    root.Write("cfg/exTime.DAT", "TX,1,09x000,133359,\n");
    ChartOnForm bad;
    reported.clear();
    bad.chart->SetDrawErrorReporter([&](const std::string& message) { reported.push_back(message); });
    bad.chart->Draw(day.stock.ptr());
    bad.chart->Redraw();
    bad.chart->Draw(day.stock.ptr());
    EXPECT_EQ(reported, std::vector<std::string>{"MergeTime except"});
    EXPECT_TRUE(bad.chart->ExchangeTime().Ranges().empty());
    EXPECT_EQ(bad.chart->PixelsPerMinute(), 0.0);
}

TEST(PlotTickFaults, DefaultReporterShowsAMessageBox)
{
    StockDay day;
    ChartOnForm view;
    FailingChart chart;
    chart.SetPaintBox(view.box);
    chart.failAt = {905, 906, 907};
    plat::test::MessageBoxRecorder boxes;
    chart.Draw(day.stock.ptr());
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Saw("drawAll except 1219.."));
    chart.SetPaintBox(nullptr);
}

} // namespace

} // namespace plottick_test
