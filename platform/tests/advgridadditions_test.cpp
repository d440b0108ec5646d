// The grid's additions for the quote board's pop-ups, on a real widget under the offscreen
// platform: merged blocks, fixed columns with the two-part gradient, column borders, sizes that
// follow the texts with padding, and the pointer reported over the cells. The picture goes to
// build/tests/advgrid-additions.png.
#include "platform/ui/advstringgrid.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

#include <QtGui/QHelpEvent>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace advgridadditions_test {

namespace {

// The folder above the one the variable names: "build/tests/libs" gives "build/tests". Without the
// variable the path is empty, so the picture lands in the working directory.
std::filesystem::path AdditionsTestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

// CellRect answers in the grid's own coordinates, while the simulated mouse events go to the
// viewport, which may start further in; hence the mapping.
QPoint CenterInViewport(TAdvStringGrid& grid, int col, int row)
{
    const TRect r = grid.CellRect(col, row);
    return grid.viewport()->mapFrom(&grid, QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
}

} // namespace

// One grid is taken through all the additions in turn, so the order matters: the pixel checks rely
// on the widths and heights set at the start, and the auto-sizing that changes them comes after
// the last picture.
TEST(AdvGridAdditions, MergedFixedGradientBordersAndSizes)
{
    TAdvColumnGrid grid;
    grid.resize(560, 260);
    // Without fixed rows, row 0 is an ordinary row that can take part in a merge.
    grid.SetFixedRows(0);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetFixedCols(1);
    grid.SetDefaultColWidth(150);
    grid.SetDefaultRowHeight(40);
    grid.SetCells(0, 0, "Category");
    grid.SetCells(1, 0, "short");
    grid.SetCells(2, 0, "a much longer cell text");
    grid.SetCells(1, 1, "two\nlines");
    grid.SetCells(0, 3, "Alone");
    // The arguments are column, row, columns across and rows down: this block covers rows 0 to 2
    // of column 0.
    grid.MergeCells(0, 0, 1, 3);
    grid.MergeCells(0, 3, 1, 1); // a 1 x 1 block is no merge
    // From column 2 of 3 and row 2 of 4 there is room for 1 column and 2 rows, so 5 x 5 becomes 1
    // x 2.
    grid.MergeCells(2, 2, 5, 5); // cut to the grid
    EXPECT_EQ((std::pair<int, int>{1, 3}), grid.CellSpan(0, 0));
    EXPECT_EQ((std::pair<int, int>{1, 1}), grid.CellSpan(0, 3));
    EXPECT_EQ((std::pair<int, int>{1, 2}), grid.CellSpan(2, 2));
    // Two halves: light grey to dark in the first, dark back to light in the second, which puts
    // the darkest pixels at mid-height.
    grid.SetFixedGradient(0xC0C0C0, 0x808080, 0x808080, 0xC0C0C0);
    grid.SetColumnBorder(2, true, clRed);
    grid.SetColumnBorder(9, true, clRed); // no such column
    EXPECT_TRUE(grid.HasColumnBorder(2));
    EXPECT_FALSE(grid.HasColumnBorder(1));
    grid.show();
    // The pixel checks need a shown widget, so the test stops here if it never appears.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return grid.isVisible(); }));

    const QImage picture = grid.grab().toImage();
    const TRect fixed = grid.CellRect(0, 0);
    const QColor top = picture.pixelColor(fixed.Left + 20, fixed.Top + 2);
    const QColor middle = picture.pixelColor(fixed.Left + 20, fixed.Top + fixed.Height() / 2);
    EXPECT_GT(top.red(), middle.red()) << "light at the edge, dark in the middle";
    const TRect bordered = grid.CellRect(2, 0);
    // The border colour is looked for on the cell's leftmost pixel column, at mid-height.
    EXPECT_EQ(QColor(Qt::red), picture.pixelColor(bordered.Left, bordered.Top + bordered.Height() / 2));
    // A cell the border event leaves out has no border; the others of the column keep theirs.
    grid.OnCellBorder = [](TAdvStringGrid*, int col, int row) { return !(col == 2 && row == 0); };
    const QImage without = grid.grab().toImage();
    EXPECT_NE(QColor(Qt::red), without.pixelColor(bordered.Left, bordered.Top + bordered.Height() / 2));
    // Cell (2, 2) heads the cut block, so this also shows that a merged cell keeps its border.
    const TRect below = grid.CellRect(2, 2);
    EXPECT_EQ(QColor(Qt::red), without.pixelColor(below.Left, below.Top + below.Height() / 2));
    grid.OnCellBorder = nullptr;
    EXPECT_TRUE(grid.grab().save(QString::fromStdString((AdditionsTestsFolder() / "advgrid-additions.png").string())));

    const QFontMetrics metrics(grid.font());
    // The first argument says whether fixed columns are sized too, the second is the padding in
    // pixels added to the widest text.
    grid.AutoSizeColumns(false, 15);
    EXPECT_EQ(150, grid.ColWidths(0)) << "fixed columns keep their width without fixedToo";
    EXPECT_GE(grid.ColWidths(2), metrics.horizontalAdvance("a much longer cell text") + 15);
    // Column 1 holds only "short" and "two\nlines", so it ends up narrower than column 2 although
    // both started at 150.
    EXPECT_LT(grid.ColWidths(1), grid.ColWidths(2));
    grid.AutoSizeColumns(true, 15);
    EXPECT_GE(grid.ColWidths(0), metrics.horizontalAdvance("Category") + 15);
    grid.AutoSizeRows(true, 10);
    // The row's texts have one line each, so its height is one line plus the padding of 10, down
    // from the 40 set before.
    EXPECT_EQ(metrics.height() + 10, grid.RowHeights(0));
    EXPECT_EQ(2 * metrics.height() + 10, grid.RowHeights(1)) << "a two-line text";

    grid.SetColCount(4);
    EXPECT_EQ((std::pair<int, int>{1, 1}), grid.CellSpan(0, 0)) << "a change of the counts undoes the merges";
    // A fresh merge is needed here, because the change of the column count has just dropped the
    // earlier ones; ClearCells has to undo this one as well.
    grid.MergeCells(1, 1, 2, 1);
    grid.ClearCells();
    EXPECT_EQ((std::pair<int, int>{1, 1}), grid.CellSpan(1, 1));
}

// Both handlers turn the reported point back into a cell with MouseToCell, so the test covers the
// coordinates the events pass as well as the fact that they fire.
TEST(AdvGridAdditions, ThePointerIsReportedOverTheCells)
{
    TAdvStringGrid grid;
    grid.resize(400, 200);
    grid.SetFixedRows(0);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.show();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return grid.isVisible(); }));
    std::vector<std::pair<int, int>> moves;
    std::vector<std::pair<int, int>> ups;
    grid.OnMouseMove = [&](TAdvStringGrid* sender, int x, int y) {
        int col = -1, row = -1;
        // Points that hit no cell are left out, so the lists hold real cells only.
        if (sender->MouseToCell(x, y, col, row))
            moves.emplace_back(col, row);
    };
    grid.OnMouseUp = [&](TAdvStringGrid* sender, int x, int y) {
        int col = -1, row = -1;
        if (sender->MouseToCell(x, y, col, row))
            ups.emplace_back(col, row);
    };
    QTest::mouseMove(grid.viewport(), CenterInViewport(grid, 2, 1));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !moves.empty(); })) << "moves without a button held";
    // More than one move may have been reported by now, so the last one is compared.
    EXPECT_EQ((std::pair<int, int>{2, 1}), moves.back());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CenterInViewport(grid, 1, 2));
    // One click must give exactly one release; the assertion also guards the access to the first
    // element.
    ASSERT_EQ(1u, ups.size());
    EXPECT_EQ((std::pair<int, int>{1, 2}), ups[0]);
}

// With 4 rows, one fixed at the top and one footer, row 3 is the footer and rows 1 and 2 are plain
// data.
TEST(AdvGridAdditions, FooterRowsDrawCallbackHintsAndButtonDowns)
{
    TAdvColumnGrid grid;
    grid.resize(400, 200);
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.SetFixedRows(1);
    grid.SetFixedFooters(1);
    TGridColumnItem item;
    // Column 0 gets a colour of its own so that the footer's fixed colour can be seen to win over
    // it.
    item.Color = clYellow;
    grid.SetColumn(0, item);
    grid.show();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return grid.isVisible(); }));
    // The last row looks fixed; the rows above it keep their column's colour.
    TCellBrush brush;
    TCellFont font;
    // The state passed is 0, without the fixed flag, so the grid has to recognise the footer by
    // its row number.
    grid.CellColors(0, 3, 0, brush, font);
    EXPECT_EQ(grid.FixedColor(), brush.Color);
    grid.CellColors(0, 2, 0, brush, font);
    EXPECT_EQ(clYellow, brush.Color);
    // The owner draws after each cell below the header, on the cell's rectangle.
    std::vector<std::pair<int, int>> drawn;
    grid.OnDrawCell = [&](TAdvStringGrid*, int col, int row, const TRect& r, QPainter* canvas) {
        if (canvas && r.Right > r.Left)
            drawn.emplace_back(col, row);
    };
    // Rendering into an image paints the cells at once, without waiting for a paint event. The
    // pixels are not looked at; only the callbacks count.
    QImage image(grid.size(), QImage::Format_ARGB32);
    grid.render(&image);
    // A cell may be painted more than once and in any order, so the test looks for membership: (1,
    // 2) is a data cell and (0, 3) a footer cell.
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), std::make_pair(1, 2)));
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), std::make_pair(0, 3)));
    // A hint is asked for the cell under the pointer.
    std::pair<int, int> asked{-1, -1};
    // This event passes the row before the column, unlike OnDrawCell; the pair is stored column
    // first to match the other checks.
    grid.OnGridHint = [&](TAdvStringGrid*, int row, int col, std::string& hint) {
        asked = {col, row};
        hint = "hint";
    };
    const QPoint at = CenterInViewport(grid, 1, 2);
    // Sending the help event directly asks for the hint at once, without the delay of a resting
    // pointer.
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_EQ((std::pair<int, int>{1, 2}), asked);
    // Both buttons are reported as they go down.
    std::vector<TMouseButton> downs;
    grid.OnMouseDown = [&](TAdvStringGrid*, TMouseButton button, int, int) { downs.push_back(button); };
    // The right button goes first, and the expected list below keeps that order.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ((std::vector<TMouseButton>{mbRight, mbLeft}), downs);
}

// A block of cells selected by program paints in the selection colour, and not at all while the
// selection is hidden or its colour is clNone; a hint's ground is the grid's hint colour.
TEST(AdvGridAdditions, RangeSelectionItsColourAndTheHintGround)
{
    TAdvColumnGrid grid;
    grid.resize(400, 200);
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.show();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return grid.isVisible(); }));
    // The rectangle reads left, top, right, bottom: columns 1 to 2 and rows 0 to 2. The top is
    // moved from 0 to 1, past the header row.
    grid.SetSelection({1, 0, 2, 2});
    EXPECT_EQ((TGridRect{1, 1, 2, 2}), grid.Selection()) << "the header row is not selected";
    grid.SetSelectionColor(clMaroon);
    TCellBrush brush;
    TCellFont font;
    // The selected state is passed in by hand, so the colour rule is tested without painting
    // anything.
    grid.CellColors(2, 2, gdSelected, brush, font);
    EXPECT_EQ(clMaroon, brush.Color);
    grid.SetSelectionColor(clNone);
    grid.CellColors(2, 2, gdSelected, brush, font);
    EXPECT_EQ(clWindow, brush.Color) << "a hidden selection keeps the cell's own ground";
    // The colour is set back first, so that the plain ground below can come only from the hidden
    // selection and not from clNone.
    grid.SetSelectionColor(clMaroon);
    grid.SetShowSelection(false);
    grid.CellColors(2, 2, gdSelected, brush, font);
    EXPECT_EQ(clWindow, brush.Color);
    // A hidden selection can still be moved; hiding affects how it is painted, not what Selection
    // returns.
    grid.SetSelection({3, 3, 3, 3});
    EXPECT_EQ((TGridRect{3, 3, 3, 3}), grid.Selection());

    grid.SetHintColor(clYellow);
    grid.OnGridHint = [](TAdvStringGrid*, int, int, std::string& hint) { hint = "hint"; };
    const QPoint at = CenterInViewport(grid, 1, 2);
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    // The tooltip palette belongs to the whole application, so it is read from QToolTip and not
    // from the grid.
    EXPECT_EQ(plat::ToQColor(clYellow), QToolTip::palette().color(QPalette::ToolTipBase));
    // Hidden so that the header's hint below does not meet one still showing.
    QToolTip::hideText();

    // The header row is the view's header: its hints and double clicks are row 0's.
    std::pair<int, int> asked{-1, -1}, doubled{-1, -1};
    grid.OnGridHint = [&](TAdvStringGrid*, int row, int col, std::string& hint) {
        asked = {col, row};
        hint = "sort";
    };
    // Like the hint event, this one passes the row first.
    grid.OnDblClickCell = [&](TAdvStringGrid*, int row, int col) { doubled = {col, row}; };
    QHeaderView* header = grid.horizontalHeader();
    // Five pixels into column 2's section, at half the header's height, in the coordinates of the
    // header's own viewport.
    const QPoint onHeader(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QHelpEvent headerHelp(QEvent::ToolTip, onHeader, header->viewport()->mapToGlobal(onHeader));
    // The event goes to the header's viewport, not the grid's, so the grid must pick it up there
    // and report it as row 0.
    QApplication::sendEvent(header->viewport(), &headerHelp);
    EXPECT_EQ((std::pair<int, int>{2, 0}), asked);
    QToolTip::hideText();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeader);
    EXPECT_EQ((std::pair<int, int>{2, 0}), doubled);
}

} // namespace advgridadditions_test
