// The quote grid as a real widget on the offscreen platform: the cell store and its tables,
// painting (stock format, the refresh highlight on the driven clock, batch updates over old
// text), the mouse and the keyboard as a user drives them, and a component stream round trip.
// The board's look is saved as build/tests/stockgrid.png.
#include "components/controls/stockgrid.h"

#include "platform/core/streams.h"
#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stockgrid_test {

using plat::test::DrivenClock;
using plat::test::PumpEvents;
using plat::test::PumpUntil;

namespace {

// The result is compared with QImage::pixel, so the colour must become an opaque QRgb first. A
// TColor holds blue in its high byte: 0x7A4A10 is red 0x10, green 0x4A, blue 0x7A.
QRgb Rgb(TColor c)
{
    return plat::ToQColor(ColorToRGB(c)).rgb();
}

// Delivering one event can post another, as an update request leads to a paint, so a single pass
// may leave work behind. A fixed five rounds also ends when something keeps posting.
void Drain()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        PumpEvents();
    }
}

// Needs a live QCoreApplication. The picture lands beside the test binary, whatever the working
// directory is.
std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// Counts paint events from its construction on, so create it only after earlier paints have been
// drained.
class GridPaintCounter : public QObject {
public:
    explicit GridPaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // False passes the event on; with true the widget would never paint itself.
        return false;
    }
};

// ---- the cell store, without a window ----

TEST(StockGridCells, TrendSymbols)
{
    struct Case {
        float price, reference, ceiling, floor;
        bool showFlat;
        int expected;
    };
    // A limit symbol needs the price to equal exactly one of the two limits. Where ceiling and
    // floor are the same number, as in the rows with 11 and 9, the result is the plain rise (3) or
    // fall (4). An unchanged price gives 5 or 0 depending on showFlat. The limit prices used here
    // are exact in binary, so float equality holds.
    const Case cases[] = {
        {10.5f, 10, 10.5f, 9.5f, false, 1},
        {10, 10, 11, 9, true, 5},
        {10, 10, 11, 9, false, 0},
        {11, 10, 11, 11, false, 3},
        {9.5f, 10, 10.5f, 9.5f, false, 2},
        {9.6f, 10, 10.5f, 9.5f, false, 4},
        {9, 10, 9, 9, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStockGrid::GetTrendSymbol(c.price, c.reference, c.ceiling, c.floor, c.showFlat), c.expected)
            << c.price << " against " << c.reference;
}

TEST(StockGridCells, StoreTextsAndBounds)
{
    TStockGrid grid;
    grid.resize(600, 100);
    // "0" is the answer for a cell that does not exist, while an existing cell without text reads
    // as an empty string. The checks below rely on that difference.
    EXPECT_EQ(grid.GetString(0, 0), "0") << "no store yet";
    // A column count of zero is not taken: the grid still has two columns, so valid columns are 0
    // and 1 until the next SetCol.
    grid.SetCol(0);
    EXPECT_EQ(grid.GridCol(), 2);
    grid.SetString(1, 1, "台積電");
    EXPECT_EQ(grid.GetString(1, 1), "台積電");
    EXPECT_EQ(grid.GetString(2, 0), "0");
    EXPECT_EQ(grid.GetString(-1, 0), "0");
    // A write outside the store must be dropped without touching memory; there is no result to
    // check.
    grid.SetString(5, 5, "x");

    // The grid hands back the very pointer it was given, so the address of a local is enough for
    // the comparison.
    int marker = 0;
    grid.SetObject(0, 1, &marker);
    EXPECT_EQ(grid.GetObjectA(0, 1), &marker);
    EXPECT_EQ(grid.GetObjectA(3, 1), nullptr);

    grid.SetCol(5);
    EXPECT_EQ(grid.GridCol(), 5);
    EXPECT_EQ(grid.GetString(1, 1), "0") << "a new column count drops every text";
    // Storing a text brings the store back at the new size. Cell (1, 1) now exists but is empty,
    // hence "" where the line before read "0", and the object pointers are gone as well.
    grid.SetString(4, 1, "x");
    EXPECT_EQ(grid.GetString(1, 1), "");
    EXPECT_EQ(grid.GetObjectA(0, 1), nullptr);

    // Each BeginUpdate starts a new comparison. The first batch turns an empty cell into "12.5"
    // and counts as a change; the second stores the same text and does not.
    grid.BeginUpdate();
    grid.SetString(2, 0, "12.5");
    EXPECT_TRUE(grid.CellChanged(2, 0));
    grid.BeginUpdate();
    grid.SetString(2, 0, "12.5");
    EXPECT_FALSE(grid.CellChanged(2, 0)) << "the same text again is no change";

    // The trend strings have indexes 0 to 7. Index 8 reads as "0" and a write to it is ignored,
    // while 6 can be replaced.
    EXPECT_EQ(grid.GetTrendString(1), "▲");
    EXPECT_EQ(grid.GetTrendString(8), "0");
    grid.SetTrendString(8, "x");
    grid.SetTrendString(6, "+");
    EXPECT_EQ(grid.GetTrendString(6), "+");
    EXPECT_FALSE(grid.GetDrawColRightLine(9));
    grid.SetDrawRowBottomLine(1, true);
    EXPECT_TRUE(grid.GetDrawRowBottomLine(1));
    EXPECT_FALSE(grid.GetDrawRowBottomLine(2));

    // With five columns a fixed count of 6 is refused and the old value 1 stays, but 5, every
    // column, is allowed. The focus is an index, so 4 is its highest value and 7 leaves it at 0.
    grid.SetFixedCol(6);
    EXPECT_EQ(grid.FixedCol(), 1);
    grid.SetFixedCol(5);
    EXPECT_EQ(grid.FixedCol(), 5);
    grid.SetFocusCol(7);
    EXPECT_EQ(grid.FocusCol(), 0);
    grid.SetFocusCol(4);
    EXPECT_EQ(grid.FocusCol(), 4);
}

TEST(StockGridCells, ColumnWidths)
{
    TStockGrid grid;
    grid.resize(600, 100);
    grid.SetCol(4);
    // No text is set in this test, so the store that holds the widths is created explicitly. 600
    // pixels over 4 columns give 150 each.
    grid.CellsCreate();
    EXPECT_EQ(grid.GetColWidth(0), 150);
    EXPECT_EQ(grid.GetColWidth(4), 0);
    grid.SetColWidth(3, 50);
    EXPECT_EQ(grid.GetColWidth(3), 150) << "the last column fills the rest";
    grid.SetColWidth(0, 100);
    EXPECT_EQ(grid.GetColWidth(0), 100);
    // A width is cut to what the columns before it leave: 600 - 100 = 500. That uses up the whole
    // grid, so column 2 gets 0 instead of the 10 asked for.
    grid.SetColWidth(1, 1000);
    EXPECT_EQ(grid.GetColWidth(1), 500);
    grid.SetColWidth(2, 10);
    EXPECT_EQ(grid.GetColWidth(2), 0) << "nothing is left after the first two";
    // An index past the last column changes nothing; column 3 still reads its 150.
    grid.SetColWidth(9, 10);
    EXPECT_EQ(grid.GetColWidth(3), 150);
}

// The drawing calls must cope with a canvas that has no image yet. CellRefresh still stores its
// text, so nothing is lost when data arrives before the grid is shown.
TEST(StockGridCells, PaintingBeforeTheWindowExistsDoesNothing)
{
    TStockGrid grid;
    grid.resize(300, 100);
    grid.SetCol(3);
    grid.PlotGrid(true);
    grid.EndUpdate();
    grid.CellRefresh(0, 0, "1");
    grid.UndoCell(0);
    EXPECT_TRUE(grid.DisplayCanvas().image.Image().isNull());
    EXPECT_EQ(grid.GetString(0, 0), "1");
}

// ---- a shown board ----

const char* const kNames[] = {"台積電", "鴻海", "聯發科", "台達電", "中華電", "富邦金", "國泰金",
                              "台塑",   "南亞", "中鋼",   "統一",   "大立光", "日月光", "聯電",
                              "廣達",   "華碩", "兆豐金", "玉山金", "長榮"};

// Belongs to one grid row below the titles: quotes[row - 1] describes row.
struct Quote {
    float last, reference, ceiling, floor;
};

// A 600 by 500 grid with 6 columns and 20 rows, so each cell is 100 by 25 pixels and cell (col,
// row) starts at (col * 100, row * 25). The pixel positions in the tests are worked out from this;
// changing the geometry or the counts here moves them all.
class StockGridBoard : public ::testing::Test {
protected:
    static constexpr TColor kHighlight = 0x7A4A10; // a dark steel blue

    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->resize(620, 520);
        // The form owns the grid, and the fixture keeps only a plain pointer that is valid until
        // TearDown.
        grid = new TStockGrid(form.get(), form.get());
        grid->setGeometry(10, 10, 600, 500);
        grid->SetCol(6);
        grid->SetRow(20);
        TFont font;
        font.SetName("細明體");
        font.SetCharset(CHINESEBIG5_CHARSET);
        font.SetColor(clSilver);
        grid->SetFont(font);
        grid->RefreshCell()->SetColor(kHighlight);
        grid->RefreshCell()->SetStyle(fsRow);
        grid->RefreshCell()->SetInterval(1000);
        // Cells that match neither branch, the numbers below the titles, keep the alignment passed
        // in.
        grid->OnGetCellAlign = [](TStockGrid*, int col, int row, TAlignment& a, TTextLayout&) {
            if (col == 0 && row > 0)
                a = taLeftJustify;
            else if (row == 0)
                a = taCenter;
        };
        // Titles, names and the total volume stay ordinary text. The four price columns use the
        // stock format, but only column 1 gets a trend symbol. The size check keeps the handler
        // within quotes if a row is painted that has no quote.
        grid->OnGetStockFormat = [this](TStockGrid*, int col, int row, bool& stock, TTrendSymbol& trend) {
            if (row == 0 || col == 0 || col == 5)
                return;
            stock = true;
            if (col == 1 && row - 1 < static_cast<int>(quotes.size())) {
                const Quote& q = quotes[static_cast<std::size_t>(row - 1)];
                trend = TStockGrid::GetTrendSymbol(q.last, q.reference, q.ceiling, q.floor, true);
            }
        };
        // Only the title row changes its brush. The other cells keep the grid's black background,
        // which the tests take as the colour of a row without highlight. Prices are red above the
        // reference, lime below it and white when equal.
        grid->OnGetCellColor = [this](TStockGrid*, int col, int row, TBrush& brush, TFont& font) {
            if (row == 0) {
                brush.SetColor(0x303030);
                font.SetColor(clWhite);
                return;
            }
            if (col == 0 || row - 1 >= static_cast<int>(quotes.size())) {
                font.SetColor(clYellow);
                return;
            }
            const Quote& q = quotes[static_cast<std::size_t>(row - 1)];
            font.SetColor(q.last > q.reference ? clRed : q.last < q.reference ? clLime : clWhite);
        };
        Fill();
        form->show();
        // windowHandle is null until the native window exists, so it is tested first. Painting
        // counts only once the window is exposed.
        ASSERT_TRUE(PumpUntil([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        Drain();
    }

    // Destroys the grid while quotes still exists, since the handlers read it through this. Left
    // to the member destructors, quotes would go first.
    void TearDown() override { form.reset(); }

    // Every value comes from the row number alone, so each run paints the same board. It covers
    // all five trends: row 3 sits at its ceiling, row 8 at its floor, rows 7 and 18 are unchanged,
    // and the rest rise or fall.
    void Fill()
    {
        const char* const titles[] = {"商品", "成交", "漲跌", "買進", "賣出", "總量"};
        for (int c = 0; c < 6; ++c)
            grid->SetString(c, 0, titles[c]);
        quotes.clear();
        for (int r = 1; r < 20; ++r) {
            // Row 1 gives a reference of 20 + 37 = 57, a step of 0.05 and an offset of 7 % 11 - 5
            // = 2 steps, so its last price shows as 57.10. Row 3 has the reference 131 and
            // therefore the larger step.
            const float reference = 20.0f + static_cast<float>(r * 37 % 900);
            const float step = reference >= 100 ? 0.5f : 0.05f;
            const float ceiling = reference * 1.1f;
            const float floor = reference * 0.9f;
            float last = reference + step * static_cast<float>((r * 7) % 11 - 5);
            // The limit is copied rather than calculated again, so that the equality test in
            // GetTrendSymbol matches exactly.
            if (r == 3)
                last = ceiling;
            if (r == 8)
                last = floor;
            quotes.push_back({last, reference, ceiling, floor});
            char text[32];
            grid->SetString(0, r, kNames[r - 1]);
            std::snprintf(text, sizeof text, "%.2f", last);
            grid->SetString(1, r, text);
            std::snprintf(text, sizeof text, "%.2f", last - reference);
            grid->SetString(2, r, text);
            std::snprintf(text, sizeof text, "%.2f", last - step);
            grid->SetString(3, r, text);
            std::snprintf(text, sizeof text, "%.2f", last + step);
            grid->SetString(4, r, text);
            // The remainder is taken before 1200 is added: row 13 gives 9503 % 9000 + 1200 = 1703.
            grid->SetString(5, r, std::to_string(1200 + r * 731 % 9000));
        }
    }

    // Waits for the pending refreshes, lets the paints through and then grabs the widget. The
    // RGB32 format makes each pixel opaque, as Rgb() returns it.
    QImage Shown()
    {
        // Refreshed cells are drawn on the grid's next refresh tick.
        EXPECT_TRUE(PumpUntil([&] { return !grid->RefreshPending(); }));
        Drain();
        return grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Points just under the top edge of a row, in every column, away from any text.
    std::vector<QPoint> RowProbes(int row) const
    {
        // Row 4 is probed at y = 102 and x = 50, 150 up to 550. This holds only while the columns
        // are equally wide or the probed row has one colour throughout.
        std::vector<QPoint> out;
        for (int c = 0; c < 6; ++c)
            out.emplace_back(c * 100 + 50, row * 25 + 2);
        return out;
    }

    // True needs all six probes to match, so a false result means only that at least one column
    // differs.
    bool RowIs(const QImage& img, int row, QRgb color) const
    {
        for (const QPoint& p : RowProbes(row))
            if (img.pixel(p) != color)
                return false;
        return true;
    }

    // Declared first, so the clock is in place before SetUp builds the grid and outlives the form.
    DrivenClock clock;
    std::unique_ptr<TForm> form;
    TStockGrid* grid = nullptr;
    std::vector<Quote> quotes;
};

TEST_F(StockGridBoard, TheHighlightLastsItsIntervalOnTheDrivenClock)
{
    const QRgb black = Rgb(clBlack);
    ASSERT_TRUE(RowIs(Shown(), 4, black));
    grid->CellRefresh(1, 4, "123.50");
    EXPECT_TRUE(RowIs(Shown(), 4, Rgb(kHighlight)));
    EXPECT_TRUE(RowIs(Shown(), 5, black));
    // The two steps add up to 1001 ms. They check either side of the 1000 ms interval and leave
    // the exact moment open.
    clock.Advance(999);
    EXPECT_TRUE(RowIs(Shown(), 4, Rgb(kHighlight))) << "still there at 999 ms";
    clock.Advance(2);
    EXPECT_TRUE(RowIs(Shown(), 4, black)) << "gone at 1001 ms";
    EXPECT_EQ(grid->GetString(1, 4), "123.50");
}

// Twenty refreshes of one cell and one of another must cost two cell draws. The colour handler
// serves as the counter, because it is asked whenever a cell is drawn.
TEST_F(StockGridBoard, RefreshesWithinAFrameDrawEachCellOnceOnTheTick)
{
    grid->RefreshCell()->SetStyle(fsRowBottom); // a line: the highlight draws no cell
    std::map<std::pair<int, int>, int> draws;
    grid->OnGetCellColor = [&](TStockGrid*, int col, int row, TBrush&, TFont&) { ++draws[{col, row}]; };
    for (int i = 0; i < 20; ++i)
        grid->CellRefresh(1, 4, std::to_string(100 + i) + ".50");
    grid->CellRefresh(2, 6, "1.00");
    EXPECT_TRUE(draws.empty()) << "drawn before the tick";
    EXPECT_EQ(grid->GetString(1, 4), "119.50") << "the text is stored at once";
    const QImage img = Shown();
    // Comparing whole maps also rules out draws of other cells, not just repeated draws of these
    // two.
    EXPECT_EQ((std::map<std::pair<int, int>, int>{{{1, 4}, 1}, {{2, 6}, 1}}), draws);
    // The bottom pixel line of row 6 is y = 7 * 25 - 1 = 174, and that of row 4 is y = 124. Row 4
    // was refreshed first, so its line has already given way.
    EXPECT_EQ(img.pixel(300, 7 * 25 - 1), Rgb(kHighlight)) << "the last refresh's highlight shows";
    EXPECT_NE(img.pixel(300, 5 * 25 - 1), Rgb(kHighlight)) << "as if each had been drawn at once";
}

TEST_F(StockGridBoard, ARefreshElsewhereRemovesAPendingHighlightAtOnce)
{
    grid->OnGetCellColor.Clear(); // the title row's own fill would cover its highlight
    grid->CellRefresh(2, 3, "1.00");
    ASSERT_TRUE(RowIs(Shown(), 3, Rgb(kHighlight)));
    // Row 3 was lit at 0 ms and would run to 1000; row 0 is lit at 400 and runs to 1400. The later
    // steps reach 1100, past the first timer only, and then 1400.
    clock.Advance(400);
    grid->CellRefresh(1, 0, "成交價");
    QImage img = Shown();
    EXPECT_TRUE(RowIs(img, 3, Rgb(clBlack)));
    EXPECT_TRUE(RowIs(img, 0, Rgb(kHighlight)));
    // Row 3's timer later restores a row that is already clean; row 0 keeps its own time.
    clock.Advance(700);
    img = Shown();
    EXPECT_TRUE(RowIs(img, 3, Rgb(clBlack)));
    EXPECT_TRUE(RowIs(img, 0, Rgb(kHighlight)));
    clock.Advance(300);
    EXPECT_FALSE(RowIs(Shown(), 0, Rgb(kHighlight)));
}

TEST_F(StockGridBoard, WithoutAnIntervalTheHighlightStaysUntilTheNextRefresh)
{
    // Zero means no timer at all, so even a minute on the clock leaves the highlight standing
    // until GridRefresh redraws the board.
    grid->RefreshCell()->SetInterval(0);
    grid->CellRefresh(3, 6, "9.99");
    clock.Advance(60000);
    EXPECT_TRUE(RowIs(Shown(), 6, Rgb(kHighlight)));
    grid->GridRefresh();
    EXPECT_TRUE(RowIs(Shown(), 6, Rgb(clBlack)));
}

TEST_F(StockGridBoard, ATopLineHighlightGoesWithItsTimerToo)
{
    grid->RefreshCell()->SetStyle(fsRowTop);
    grid->CellRefresh(3, 6, "9.99");
    // Row 6 begins at y = 150, and the line highlight lies on exactly that first pixel line.
    const int y = 6 * 25;
    EXPECT_EQ(Shown().pixel(300, y), Rgb(kHighlight));
    clock.Advance(1001);
    EXPECT_EQ(Shown().pixel(300, y), Rgb(clBlack));
}

TEST_F(StockGridBoard, ACellHighlightCoversAUniformCellEvenWhenColumnsDiffer)
{
    // The cell highlight is placed by the uniform width, 600 / 6 = 100, so for column 1 it starts
    // at x = 100. The column itself now starts at 40: x = 60 is inside it but stays black, while x
    // = 150 is lit.
    grid->SetColWidth(0, 40);
    grid->RefreshCell()->SetStyle(fsCell);
    grid->CellRefresh(1, 2, "1");
    const QImage img = Shown();
    EXPECT_EQ(img.pixel(150, 2 * 25 + 2), Rgb(kHighlight));
    EXPECT_EQ(img.pixel(60, 2 * 25 + 2), Rgb(clBlack)) << "the real column 1 starts at 40";
}

TEST_F(StockGridBoard, ABatchUpdateDrawsTheNewTextOnACleanCell)
{
    // The inside of cell (1, 2), one pixel in from each edge, so that border lines do not enter
    // the comparison.
    const QRect cell(101, 2 * 25 + 1, 98, 23);
    grid->BeginUpdate();
    grid->SetString(1, 2, "1");
    // A full redraw with the short text gives the reference picture for the batch drawing that
    // follows.
    grid->GridRefresh();
    const QImage alone = grid->CleanCanvas().image.Image().copy(cell);

    grid->BeginUpdate();
    grid->SetString(1, 2, "88888.88");
    grid->EndUpdate();
    // Proves that the long text really reached the canvas. Without this the last comparisons would
    // also pass if batches drew nothing.
    ASSERT_NE(grid->CleanCanvas().image.Image().copy(cell), alone);
    grid->BeginUpdate();
    grid->SetString(1, 2, "1");
    grid->EndUpdate();
    EXPECT_EQ(grid->CleanCanvas().image.Image().copy(cell), alone) << "no trace of the old text";
    // The screen must match as well, so a batch leaves no highlight over the cell.
    EXPECT_EQ(Shown().copy(cell), alone);
}

// Columns of a picture region that hold ink (pixels brighter than the background), grouped
// into runs of adjacent columns.
struct Cluster {
    int left = 0, right = 0, top = 1 << 30, bottom = -1;
    std::vector<int> rowInk; // ink pixels per row, from the region's top
};

// Walks the region column by column: a column with ink opens a run or extends the current one, and
// an empty column closes it. Glyphs that touch, or that an underline joins, therefore come out as
// one cluster. Faint edge pixels with a grey value of 100 or less do not count. The bounds are
// image coordinates, whereas rowInk counts from the region's top.
std::vector<Cluster> InkClusters(const QImage& img, const QRect& r)
{
    std::vector<Cluster> out;
    bool inside = false;
    for (int x = r.left(); x <= r.right(); ++x) {
        bool any = false;
        for (int y = r.top(); y <= r.bottom(); ++y)
            any |= qGray(img.pixel(x, y)) > 100;
        if (any && !inside) {
            // top starts very high and bottom at -1, so the first ink pixel sets both.
            out.push_back(Cluster{x, x, 1 << 30, -1, std::vector<int>(static_cast<std::size_t>(r.height()), 0)});
            inside = true;
        }
        if (!any) {
            inside = false;
            continue;
        }
        Cluster& c = out.back();
        c.right = x;
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(img.pixel(x, y)) > 100) {
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
                ++c.rowInk[static_cast<std::size_t>(y - r.top())];
            }
    }
    return out;
}

TEST_F(StockGridBoard, StockFormatDrawsTheMarkAndIntegerFullSizeAndTheDecimalsSmallerAndUnderlined)
{
    // With the colour handler gone the white font applies, well above the ink threshold. The
    // rectangle lines are switched off so that they cannot be taken for ink.
    grid->OnGetCellColor.Clear();
    grid->SetDrawRectangleLine(false);
    grid->OnGetStockFormat = [](TStockGrid*, int col, int row, bool& stock, TTrendSymbol& trend) {
        if (col == 1 && row == 1) {
            stock = true;
            trend = 1;
        }
    };
    TFont white = grid->Font();
    white.SetColor(clWhite);
    grid->SetFont(white);
    grid->SetString(1, 1, "12.35");
    grid->GridRefresh();
    const QImage img = grid->CleanCanvas().image.Image();
    const std::vector<Cluster> clusters = InkClusters(img, QRect(101, 26, 98, 23));
    // At least the mark, the integer digits and the decimals; the checks below take the first, the
    // last and the one before the last.
    ASSERT_GE(clusters.size(), 3u);

    // "▲": wider at its foot than at its tip.
    const Cluster& mark = clusters.front();
    const int markRows = mark.bottom - mark.top + 1;
    ASSERT_GT(markRows, 4);
    // 26 is the region's top, which turns an image row into a rowInk index. The foot must be at
    // least four pixels wider than the tip.
    EXPECT_GT(mark.rowInk[static_cast<std::size_t>(mark.bottom - 26)],
              mark.rowInk[static_cast<std::size_t>(mark.top - 26)] + 3);

    // "35": one run joined by the underline, which spans it, under smaller digits.
    const Cluster& decimals = clusters.back();
    const int width = decimals.right - decimals.left + 1;
    // Searches upwards from the bottom for a row that is inked over nine tenths of the width; at a
    // width of 12 that means 10 pixels. Digits leave gaps, so such a row is the underline.
    int underlineRow = -1;
    for (int y = decimals.bottom; y >= decimals.top; --y)
        if (decimals.rowInk[static_cast<std::size_t>(y - 26)] >= width * 9 / 10) {
            underlineRow = y;
            break;
        }
    ASSERT_GE(underlineRow, 0) << "the decimals are underlined";
    // The underline must not count as part of the digits' height. The first loop climbs over blank
    // rows above it, the second over any further full rows, and both stop at the top of the
    // cluster.
    int digitsBottom = underlineRow - 1;
    while (digitsBottom > decimals.top && decimals.rowInk[static_cast<std::size_t>(digitsBottom - 26)] == 0)
        --digitsBottom;
    while (digitsBottom > decimals.top &&
           decimals.rowInk[static_cast<std::size_t>(digitsBottom - 26)] >= width * 9 / 10)
        --digitsBottom;
    const int decimalHeight = digitsBottom - decimals.top + 1;
    // The run just left of the decimals is taken as the "2", which gives the full digit height to
    // compare with.
    const Cluster& two = clusters[clusters.size() - 2];
    const int integerHeight = two.bottom - two.top + 1;
    EXPECT_LT(decimalHeight, integerHeight) << "the decimals are drawn smaller";
    EXPECT_GT(decimals.left, two.right);
}

TEST_F(StockGridBoard, ATrendSymbolOutsideTheEightStringsDrawsNoMark)
{
    // The handler reads this variable by reference, so changing it to 200 takes effect at the next
    // GridRefresh. An index beyond the table must give the same picture as symbol 0.
    int trend = 0;
    grid->OnGetStockFormat = [&](TStockGrid*, int, int, bool& stock, TTrendSymbol& symbol) {
        stock = true;
        symbol = static_cast<TTrendSymbol>(trend);
    };
    const QRect cell(101, 2 * 25 + 1, 98, 23);
    grid->GridRefresh();
    const QImage plain = grid->CleanCanvas().image.Image().copy(cell);
    trend = 200;
    grid->GridRefresh();
    EXPECT_EQ(grid->CleanCanvas().image.Image().copy(cell), plain);
}

TEST_F(StockGridBoard, AButtonPicksTheCellAndRaisesTheCellEvents)
{
    std::vector<std::string> events;
    // Builds one handler per event name. The name is captured by value because the parameter is
    // gone once record returns; events is captured by reference and outlives the clicks.
    const auto record = [&](const char* what) {
        return [&events, what](TStockGrid*, int col, int row, TMouseButton b, TShiftState shift) {
            EXPECT_TRUE(shift.Empty());
            events.push_back(std::string(what) + " " + std::to_string(col) + "," + std::to_string(row) + " " +
                             std::to_string(static_cast<int>(b)));
        };
    };
    grid->OnCellMouseDown = record("down");
    grid->OnCellMouseUp = record("up");
    grid->OnCellClick = record("click");
    grid->OnCellDblClick = record("double");
    // 250 / 100 is column 2 and 130 / 25 is row 5. The right click below hits the last pixel of
    // the grid, which still belongs to cell (5, 19).
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(250, 130));
    EXPECT_EQ(grid->FocusCol(), 2);
    EXPECT_EQ(grid->FocusRow(), 5);
    QTest::mouseClick(grid, Qt::RightButton, {}, QPoint(599, 499));
    QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_GE(events.size(), 7u);
    EXPECT_EQ(events[0], "down 2,5 0");
    EXPECT_EQ(events[1], "up 2,5 0");
    EXPECT_EQ(events[2], "click 2,5 0");
    EXPECT_EQ(events[3], "down 5,19 1");
    EXPECT_EQ(events[5], "click 5,19 1");
    // A double click also raises ordinary button events, so the entry is searched for rather than
    // expected at a fixed place.
    EXPECT_NE(std::find(events.begin(), events.end(), "double 0,0 0"), events.end());
}

TEST_F(StockGridBoard, APressOnAGridNarrowerThanItsColumnsIsIgnored)
{
    auto* narrow = new TStockGrid(form.get(), form.get());
    // Four pixels shared by six columns leave less than one pixel for each, so there is no cell to
    // pick. The press must raise no event and leave the focus alone.
    narrow->setGeometry(0, 0, 4, 40);
    narrow->SetCol(6);
    narrow->show();
    Drain();
    int downs = 0;
    narrow->OnCellMouseDown = [&](TStockGrid*, int, int, TMouseButton, TShiftState) { ++downs; };
    QTest::mousePress(narrow, Qt::LeftButton, {}, QPoint(3, 30));
    QTest::mouseRelease(narrow, Qt::LeftButton, {}, QPoint(3, 30));
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(narrow->FocusCol(), 0);
}

TEST_F(StockGridBoard, MouseMovesReportTheCellUnderThePointer)
{
    grid->SetColWidth(0, 40);
    std::vector<std::pair<int, int>> cells;
    grid->OnMouseMove = [&](TStockGrid*, int col, int row, TShiftState, int, int) { cells.emplace_back(col, row); };
    // With column 0 at 40 pixels, x = 45 is already column 1, and y = 60 is row 2. The columns end
    // at 40 + 5 * 100 = 540, so x = 580 lies beyond them.
    QTest::mouseMove(grid, QPoint(45, 60));
    QTest::mouseMove(grid, QPoint(580, 499));
    Drain();
    // Only the last two entries are compared, as the window system may deliver other moves before
    // them.
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells[cells.size() - 2], std::make_pair(1, 2));
    EXPECT_EQ(cells.back(), std::make_pair(5, 19)) << "right of the last column: the last column";
}

TEST_F(StockGridBoard, ArrowKeysThroughTheShortCutHandlerMoveTheFocusFrame)
{
    grid->SetDrawFocusRectangle(true);
    grid->SetFocusRectangleColor(clAqua);
    bool chainedHandles = false;
    int chained = 0;
    grid->ChainedShortCut = [&](TWMKey&, bool& handled) {
        ++chained;
        handled = chainedHandles;
    };
    // The path of a key: the form's shortcut event wraps it in a control key-down message, and
    // NewShortCut asks the chained handler first. Only if that one leaves it unhandled do
    // OnCellKeyDown and the focus move follow.
    form->OnShortCut = [this](WORD key, TShiftState, bool& handled) {
        TWMKey message{TStockGrid::kControlKeyDown, key, 0, 0};
        grid->NewShortCut(message, handled);
    };
    std::vector<std::pair<int, int>> keyed;
    grid->OnCellKeyDown = [&](TStockGrid*, int col, int row, WORD& key, TShiftState) {
        EXPECT_TRUE(key == VK_RIGHT || key == VK_DOWN || key == VK_F5) << key;
        keyed.emplace_back(col, row);
    };
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form.get(), Qt::Key_Right);
    QTest::keyClick(form.get(), Qt::Key_Down);
    EXPECT_EQ(grid->FocusCol(), 5);
    EXPECT_EQ(grid->FocusRow(), 1);
    // Cell (5, 1) starts at (500, 25), so this point is on the left side of the frame, one pixel
    // in.
    EXPECT_EQ(Shown().pixel(5 * 100 + 1, 25 + 10), Rgb(clAqua)) << "the frame sits on the focus cell";

    // Created after Shown() has drained the earlier paints, so what it counts comes from the next
    // key alone.
    GridPaintCounter paints(grid);
    QTest::keyClick(form.get(), Qt::Key_Right);
    Drain();
    EXPECT_EQ(grid->FocusCol(), 5) << "the last column keeps the focus";
    EXPECT_GT(paints.count, 0) << "and the frame is shown again";
    EXPECT_EQ(keyed.size(), 7u);
    EXPECT_EQ(keyed.back(), std::make_pair(5, 1));

    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(keyed.size(), 8u) << "other keys still reach the event";
    chainedHandles = true;
    QTest::keyClick(form.get(), Qt::Key_Left);
    EXPECT_EQ(grid->FocusCol(), 5) << "a key the chained handler took goes no further";
    // Five Right, one Down, another Right, F5 and Left make nine calls. The chained handler sees
    // each key, including the Left it keeps for itself.
    EXPECT_EQ(chained, 9);

    // The chained handler is set to let keys through again, so an unmoved focus can only be due to
    // the kind of message.
    TWMKey plain{WM_KEYDOWN, VK_LEFT, 0, 0};
    bool handled = false;
    chainedHandles = false;
    grid->NewShortCut(plain, handled);
    EXPECT_EQ(grid->FocusCol(), 5) << "only the control key-down notification moves the focus";
}

TEST_F(StockGridBoard, Screenshot)
{
    grid->SetDrawVerticalLine(true);
    grid->SetVerticalLineColor(0x404040);
    grid->SetDrawRowBottomLine(0, true);
    grid->SetHorizontalLineColor(0x606060);
    grid->SetRectLineColor(0x808080);
    grid->SetDrawFocusRectangle(true);
    grid->SetFocusRectangleColor(clAqua);
    grid->SetFocusCol(1);
    grid->SetFocusRow(7);
    grid->GridRefresh();
    grid->CellRefresh(1, 4, "115.50");
    const QImage img = Shown();
    // The row probes lie in the middle of each column and two pixels below the row's edge, clear
    // of the lines switched on above.
    EXPECT_TRUE(RowIs(img, 4, Rgb(kHighlight)));
    ASSERT_TRUE(img.save(QString::fromStdString(ShotPath("stockgrid.png"))));
}

// ---- streams ----

TEST(StockGridStream, SwitchesThatDifferFromANewGridAreWrittenAndReadBack)
{
    // The reader creates components by class name, so the class has to be registered before
    // anything is read back.
    RegisterStockGridClass();
    TForm form;
    auto* grid = new TStockGrid(&form, &form);
    grid->SetName("Board");
    // A property that still has its default value is left out of the stream. This must be checked
    // before the setters below change it.
    EXPECT_EQ(StreamObjectToText(WriteComponentTree(grid, &form)).find("DrawFocusRectangle"), std::string::npos);

    grid->setGeometry(5, 6, 300, 200);
    grid->SetCol(6);
    grid->SetRow(12);
    grid->SetFixedCol(2);
    grid->SetDrawFocusRectangle(true);
    grid->SetDrawVerticalLine(true);
    grid->SetAlignment(taLeftJustify);
    grid->SetGridBackGroundColor(clNavy);
    grid->RefreshCell()->SetStyle(fsRow);
    grid->RefreshCell()->SetInterval(500);
    grid->RefreshCell()->SetColor(clTeal);
    TFont font = grid->Font();
    font.SetName("細明體");
    font.SetSize(12);
    font.SetCharset(CHINESEBIG5_CHARSET);
    grid->SetFont(font);
    const TStreamObject tree = WriteComponentTree(grid, &form);
    const std::string text = StreamObjectToText(tree);
    EXPECT_NE(text.find("DrawFocusRectangle = True"), std::string::npos) << text;
    EXPECT_NE(text.find("Alignment = taLeftJustify"), std::string::npos) << text;
    EXPECT_NE(text.find("Version = '20060421'"), std::string::npos) << text;

    // The same tree goes through both stream forms: first as text, then as binary through a memory
    // stream, which has to be rewound before reading. Both must give the same grid.
    for (int form2 = 0; form2 < 2; ++form2) {
        TStreamObject read;
        if (form2 == 0) {
            read = StreamObjectFromText(text);
        } else {
            TMemoryStream stream;
            WriteStreamObject(&stream, tree);
            stream.SetPosition(0);
            read = ReadStreamObject(&stream);
        }
        TReader reader;
        // Read without an owner, so the unique_ptr is responsible for deleting the component.
        std::unique_ptr<TComponent> root(reader.ReadRootComponent(read, nullptr, nullptr, nullptr));
        auto* back = dynamic_cast<TStockGrid*>(root.get());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->DrawFocusRectangle());
        EXPECT_TRUE(back->DrawVerticalLine());
        // This switch was never set and is not expected in the stream, so the new grid's own
        // default must stand.
        EXPECT_FALSE(back->DrawHorizontalLine());
        EXPECT_EQ(back->Alignment(), taLeftJustify);
        EXPECT_EQ(back->GridCol(), 6);
        EXPECT_EQ(back->GridRow(), 12);
        EXPECT_EQ(back->FixedCol(), 2);
        EXPECT_EQ(back->GridBackGroundColor(), clNavy);
        EXPECT_EQ(back->RefreshCell()->Style(), fsRow);
        EXPECT_EQ(back->RefreshCell()->Interval(), 500);
        EXPECT_EQ(back->RefreshCell()->Color(), clTeal);
        EXPECT_EQ(back->Font(), font);
        EXPECT_EQ(back->geometry(), QRect(5, 6, 300, 200));
        EXPECT_TRUE(back->HasStore()) << "the store is built once the grid is read";
        // 300 pixels over 6 columns: the store was sized from the values read, not from the
        // defaults of a new grid.
        EXPECT_EQ(back->GetColWidth(0), 50);
    }
}

// A stream may name a property even when it holds the default, such as DrawFocusRectangle = False
// here, and it must still load. The Version text is accepted but does not replace the grid's own.
TEST(StockGridStream, StreamsThatHoldTheOldValuesLoadAsBefore)
{
    RegisterStockGridClass();
    TReader reader;
    std::unique_ptr<TComponent> root(reader.ReadRootComponent(
        StreamObjectFromText("object G: TStockGrid\n  DrawFocusRectangle = False\n  DrawVerticalLine = True\n"
                             "  Alignment = taLeftJustify\n  Version = 'older'\nend\n"),
        nullptr, nullptr, nullptr));
    auto* grid = dynamic_cast<TStockGrid*>(root.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->DrawFocusRectangle());
    EXPECT_TRUE(grid->DrawVerticalLine());
    EXPECT_EQ(grid->Alignment(), taLeftJustify);
    EXPECT_EQ(grid->Version(), "20060421");
}

} // namespace

} // namespace stockgrid_test
