// The grid as a widget offscreen: cells and objects through resizes, the header row that stays
// in place, widths and heights where the view puts them, the button cell's click (and the
// presses that are no click), and the alignment and colour events as the painted pixels show
// them. The picture goes to build/tests/advstringgrid.png.
#include "platform/ui/advstringgrid.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace advstringgrid_test {

namespace {

namespace fs = std::filesystem;

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

QPoint Centre(const TRect& r)
{
    return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

// Clicks, presses or releases at a point of the grid's own coordinates.
QPoint InViewport(TAdvStringGrid& grid, const QPoint& p)
{
    return grid.viewport()->mapFrom(&grid, p);
}

// The leftmost and rightmost columns of a rectangle of the image holding a dark pixel.
std::pair<int, int> DarkSpan(const QImage& image, const TRect& r)
{
    int first = -1;
    int last = -1;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The in-place editor the grid shows, or null.
QWidget* OpenEditor(TAdvStringGrid& grid)
{
    for (QLineEdit* edit : grid.findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

class AdvGridWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid_ = std::make_unique<TAdvColumnGrid>();
        grid_->SetColCount(3);
        grid_->SetRowCount(5);
        grid_->SetFixedRows(1);
        grid_->SetDefaultRowHeight(21);
        const char* headers[3] = {"動作", "更新項目", "狀態"};
        const int widths[3] = {64, 155, 150};
        for (int c = 0; c < 3; ++c) {
            TGridColumnItem item = grid_->Columns(c);
            item.Header = headers[c];
            item.Width = widths[c];
            grid_->SetColumn(c, item);
        }
        for (int r = 1; r < 5; ++r) {
            grid_->AddButton(0, r, (21 - 2) * 3, 21 - 2, "更新");
            grid_->SetCells(1, r, "Row " + std::to_string(r));
            grid_->SetCells(2, r, "WWW");
        }
        grid_->resize(400, 140);
        grid_->show();
        plat::test::PumpEvents();
    }

    QImage Shot()
    {
        plat::test::PumpEvents();
        return grid_->grab().toImage();
    }

    std::unique_ptr<TAdvColumnGrid> grid_;
};

TEST(AdvStringGridCells, TextsAndObjectsFollowResizes)
{
    TAdvStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    int a = 0;
    int b = 0;
    grid.SetCells(2, 2, "corner");
    grid.SetCells(0, 0, "head");
    grid.SetObjects(1, 2, &a);
    grid.SetObjects(2, 1, &b);
    EXPECT_EQ("corner", grid.Cells(2, 2));
    EXPECT_EQ(&a, grid.Objects(1, 2));

    // Growing keeps every cell where it was.
    grid.SetColCount(6);
    grid.SetRowCount(8);
    EXPECT_EQ("corner", grid.Cells(2, 2));
    EXPECT_EQ("head", grid.Cells(0, 0));
    EXPECT_EQ(&a, grid.Objects(1, 2));
    EXPECT_EQ(&b, grid.Objects(2, 1));
    EXPECT_EQ("", grid.Cells(5, 7));

    // Shrinking drops what falls outside; out-of-range access reads nothing and writes nothing.
    grid.SetColCount(2);
    EXPECT_EQ("", grid.Cells(2, 2));
    EXPECT_EQ(nullptr, grid.Objects(2, 1));
    EXPECT_EQ(&a, grid.Objects(1, 2));
    const std::vector<std::pair<int, int>> outside = {{-1, 0}, {0, -1}, {2, 0}, {0, 8}};
    for (const auto& [c, r] : outside) {
        grid.SetCells(c, r, "x");
        grid.SetObjects(c, r, &a);
        EXPECT_EQ("", grid.Cells(c, r)) << c << "," << r;
        EXPECT_EQ(nullptr, grid.Objects(c, r)) << c << "," << r;
    }

    // Fewer rows than fixed rows: the fixed count follows.
    grid.SetFixedRows(1);
    grid.SetRowCount(0);
    EXPECT_EQ(0, grid.FixedRows());

    grid.SetRowCount(3);
    grid.SetCells(1, 1, "y");
    grid.AddButton(1, 1, 10, 10, "b");
    grid.ClearCells();
    EXPECT_EQ("", grid.Cells(1, 1));
    EXPECT_EQ(nullptr, grid.Objects(1, 2));
    EXPECT_FALSE(grid.HasButton(1, 1));
    EXPECT_EQ(3, grid.RowCount());
}

TEST_F(AdvGridWidget, HeaderRowWidthsAndHeightsLieWhereTheGridSays)
{
    EXPECT_EQ("狀態", grid_->Cells(2, 0));
    EXPECT_EQ(155, grid_->ColWidths(1));
    EXPECT_EQ(155, grid_->Columns(1).Width);

    const TRect head0 = grid_->CellRect(0, 0);
    const TRect head1 = grid_->CellRect(1, 0);
    const TRect row1 = grid_->CellRect(1, 1);
    const TRect row2 = grid_->CellRect(1, 2);
    EXPECT_EQ(64, head0.Width());
    EXPECT_EQ(155, head1.Width());
    EXPECT_EQ(head0.Right, head1.Left);
    EXPECT_EQ(21, head1.Height());
    EXPECT_EQ(head1.Left, row1.Left);
    EXPECT_EQ(head1.Bottom, row1.Top);
    EXPECT_EQ(21, row1.Height());
    EXPECT_EQ(row1.Bottom, row2.Top);

    int col = -1;
    int row = -1;
    ASSERT_TRUE(grid_->MouseToCell(Centre(row2).x(), Centre(row2).y(), col, row));
    EXPECT_EQ(1, col);
    EXPECT_EQ(2, row);
    ASSERT_TRUE(grid_->MouseToCell(Centre(head0).x(), Centre(head0).y(), col, row));
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);

    // More rows than fit: scrolling moves the data rows and leaves the header row in place.
    grid_->SetRowCount(30);
    plat::test::PumpEvents();
    grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
    plat::test::PumpEvents();
    EXPECT_EQ(head1, grid_->CellRect(1, 0));
    EXPECT_EQ(TRect{}, grid_->CellRect(1, 1)) << "scrolled out of view";
    EXPECT_NE(TRect{}, grid_->CellRect(1, 29));

    // A new default height applies to every row; a row may then differ.
    grid_->SetDefaultRowHeight(25);
    grid_->SetRowHeights(3, 40);
    grid_->verticalScrollBar()->setValue(0);
    plat::test::PumpEvents();
    EXPECT_EQ(25, grid_->CellRect(1, 0).Height());
    EXPECT_EQ(25, grid_->CellRect(1, 2).Height());
    EXPECT_EQ(40, grid_->CellRect(1, 3).Height());
}

TEST_F(AdvGridWidget, ButtonCellClicksOnlyOnItsButton)
{
    std::vector<std::pair<int, int>> clicks;
    std::vector<std::pair<int, int>> cellClicks;
    grid_->OnButtonClick = [&](TAdvStringGrid* sender, int col, int row) {
        EXPECT_EQ(grid_.get(), sender);
        clicks.push_back({col, row});
    };
    grid_->OnClickCell = [&](TAdvStringGrid*, int row, int col) { cellClicks.push_back({col, row}); };

    const TRect cell = grid_->CellRect(0, 2);
    const TRect button = grid_->ButtonRect(0, 2);
    // (row height - 2) * 3 wide, row height - 2 high, centred in the cell.
    EXPECT_EQ(57, button.Width());
    EXPECT_EQ(19, button.Height());
    EXPECT_TRUE(cell.Contains({button.Left, button.Top}) && cell.Contains({button.Right - 1, button.Bottom - 1}));
    EXPECT_LE(std::abs(Centre(cell).x() - Centre(button).x()), 1);
    EXPECT_LE(std::abs(Centre(cell).y() - Centre(button).y()), 1);
    EXPECT_EQ(TRect{}, grid_->ButtonRect(1, 2));

    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, InViewport(*grid_, Centre(button)));
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(std::make_pair(0, 2), clicks[0]);
    EXPECT_EQ(std::make_pair(0, 2), cellClicks.back());

    // In the cell but beside the button: a cell click, no button click.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                      InViewport(*grid_, QPoint(cell.Left + 1, Centre(cell).y())));
    EXPECT_EQ(1u, clicks.size());
    // Pressed on the button, released elsewhere: no click.
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, InViewport(*grid_, Centre(button)));
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, InViewport(*grid_, Centre(grid_->CellRect(2, 3))));
    EXPECT_EQ(1u, clicks.size());
    // The right button does not click it either.
    QTest::mouseClick(grid_->viewport(), Qt::RightButton, {}, InViewport(*grid_, Centre(button)));
    EXPECT_EQ(1u, clicks.size());

    // A removed button no longer clicks.
    grid_->RemoveButton(0, 2);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, InViewport(*grid_, Centre(button)));
    EXPECT_EQ(1u, clicks.size());
    const TRect other = grid_->ButtonRect(0, 4);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, InViewport(*grid_, Centre(other)));
    ASSERT_EQ(2u, clicks.size());
    EXPECT_EQ(std::make_pair(0, 4), clicks[1]);
}

TEST_F(AdvGridWidget, AlignmentAndColourEventsShowInThePaintedCells)
{
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    int alignmentAsks = 0;
    grid_->OnGetAlignment = [&](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
        ++alignmentAsks;
        if (row == 0 || col == 0)
            h = taCenter;
        else if (col == 2 && row == 2)
            h = taRightJustify;
    };
    grid_->OnGetCellColor = [](TAdvStringGrid*, int row, int col, TGridDrawState state, TCellBrush& brush,
                               TCellFont& font) {
        EXPECT_EQ(row == 0, (state & gdFixed) != 0);
        if (col == 2 && row == 3)
            brush.Color = clRed;
        if (col == 2 && row == 4)
            font.Color = clRed;
    };
    const QImage image = Shot();
    EXPECT_GT(alignmentAsks, 0);

    // Column 2: row 1 left-aligned (the default), row 2 right-aligned.
    const TRect left = grid_->CellRect(2, 1);
    const TRect right = grid_->CellRect(2, 2);
    const auto [l0, l1] = DarkSpan(image, left);
    const auto [r0, r1] = DarkSpan(image, right);
    ASSERT_GE(l0, 0);
    ASSERT_GE(r0, 0);
    EXPECT_LT(l1, Centre(left).x());
    EXPECT_GT(r0, Centre(right).x());

    // Row 3's ground is red; row 4's text is red on the window's ground.
    const TRect red = grid_->CellRect(2, 3);
    EXPECT_EQ(QColor(Qt::red), QColor(image.pixel(red.Right - 3, red.Top + 3)));
    const TRect redText = grid_->CellRect(2, 4);
    bool redPixel = false;
    for (int x = redText.Left; x < redText.Right && !redPixel; ++x)
        for (int y = redText.Top; y < redText.Bottom && !redPixel; ++y) {
            const QColor c(image.pixel(x, y));
            redPixel = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_TRUE(redPixel);
    EXPECT_EQ(QColor(Qt::white), QColor(image.pixel(redText.Right - 3, redText.Top + 3)));

    // The column grid's own defaults apply before the events: a right-aligned column with a
    // coloured ground.
    TGridColumnItem item = grid_->Columns(1);
    item.Alignment = taRightJustify;
    item.Color = clYellow;
    grid_->SetColumn(1, item);
    grid_->OnGetAlignment = nullptr;
    grid_->OnGetCellColor = nullptr;
    const QImage second = Shot();
    const TRect yellow = grid_->CellRect(1, 1);
    EXPECT_EQ(QColor(Qt::yellow), QColor(second.pixel(yellow.Left + 3, yellow.Top + 3)));
    EXPECT_GT(DarkSpan(second, yellow).first, Centre(yellow).x());
    EXPECT_EQ(taRightJustify, grid_->CellAlignment(1, 1).first);
    EXPECT_EQ(taLeftJustify, grid_->CellAlignment(1, 0).first) << "the header row keeps its own alignment";
}

TEST_F(AdvGridWidget, CellFontsFollowTheEventsAndTheGridsFont)
{
    // The painter keeps one font a style: a cell's own size, a change of the event's answer and
    // a change of the grid's font all show in the painted width of the same text.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    int bigRow = 1;
    grid_->OnGetCellColor = [&](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush&, TCellFont& font) {
        if (col == 2 && row == bigRow)
            font.PixelSize = 24;
    };
    auto width = [](const QImage& image, const TRect& r) {
        const auto [first, last] = DarkSpan(image, r);
        return first < 0 ? 0 : last - first;
    };
    const TRect one = grid_->CellRect(2, 1);
    const TRect two = grid_->CellRect(2, 2);
    QImage image = Shot();
    EXPECT_GT(width(image, one), width(image, two) * 3 / 2);

    bigRow = 2;
    grid_->viewport()->update();
    image = Shot();
    EXPECT_GT(width(image, two), width(image, one) * 3 / 2);

    // Cells without a size of their own follow the grid's font.
    const int before = width(image, one);
    QFont font = grid_->font();
    font.setPixelSize(24);
    grid_->setFont(font);
    image = Shot();
    EXPECT_GT(width(image, one), before * 3 / 2);
}

// The box of a rectangle's dark pixels (empty when there is none).
QRect InkBox(const QImage& image, const QRect& r)
{
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(AdvGridWidget, QuickTextsPaintAndMeasureAsTheGeneralTextPath)
{
    // Digits, signs and Latin letters are drawn from a glyph table, every other text by the
    // general text path: both put the same text in the same place, and the column-growth
    // question answers as the exact measure does.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->SetColWidths(2, 150);
    struct Case {
        const char* text;
        TAlignment h;
    } cases[] = {{"3,167,293", taRightJustify}, {"+0.45", taCenter},           {"-1.19%", taLeftJustify},
                 {"13:00:51", taRightJustify},  {"1,111,117", taRightJustify}, {"Row WA", taCenter},
                 {"模擬80001", taRightJustify}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid_->SetCells(2, 1, c.text);
        grid_->OnGetAlignment = [&](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
            if (row == 1 && col == 2)
                h = c.h;
        };
        const QImage painted = Shot();
        const TRect cell = grid_->CellRect(2, 1);
        const QRect rect(cell.Left, cell.Top, cell.Width(), cell.Height());
        QImage reference(painted.size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        {
            QPainter p(&reference);
            p.setFont(grid_->font());
            p.setPen(Qt::black);
            const int h = c.h == taRightJustify ? Qt::AlignRight : c.h == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(rect.adjusted(grid_->CellMargin(), 0, -grid_->CellMargin(), 0),
                       h | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromUtf8(c.text));
        }
        const QRect ours = InkBox(painted, rect.adjusted(1, 1, -1, -1));
        const QRect theirs = InkBox(reference, rect.adjusted(1, 1, -1, -1));
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_LE(std::abs(ours.left() - theirs.left()), 1);
        EXPECT_LE(std::abs(ours.right() - theirs.right()), 1);
        EXPECT_LE(std::abs(ours.top() - theirs.top()), 1);
        EXPECT_LE(std::abs(ours.bottom() - theirs.bottom()), 1);

        const int exact = grid_->TextWidth(c.text);
        for (int width : {0, exact - 4, exact - 1, exact, exact + 1, exact + 4, exact * 2})
            EXPECT_EQ(exact > width, grid_->TextWiderThan(c.text, width)) << width;
    }
    // A text wider than its cell is cut at the cell's edge, as before.
    grid_->SetColWidths(2, 30);
    grid_->SetCells(2, 1, "123456789012345");
    const QImage cut = Shot();
    const TRect narrow = grid_->CellRect(2, 1);
    EXPECT_TRUE(InkBox(cut, QRect(narrow.Right + 1, narrow.Top, 20, narrow.Height())).isEmpty());
}

TEST_F(AdvGridWidget, FlashMarksAndBordersCoverThePixelsAOnePixelPenDraws)
{
    // Each mark style and the column border, against the same shapes drawn with a one-pixel pen
    // in a picture of their own: the same red pixels in the cell.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->SetFlashColor(clRed);
    // The painted part of the cell: its rectangle less the grid line right and below.
    const TRect cell = grid_->CellRect(1, 2);
    const QRect rect(cell.Left, cell.Top, cell.Width() - 1, cell.Height() - 1);
    auto reds = [&](const QImage& image) {
        std::vector<QPoint> out;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    out.push_back(QPoint(x, y));
            }
        return out;
    };
    for (int style = 2; style <= 6; ++style) {
        SCOPED_TRACE(style);
        QImage reference(grid_->size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter p(&reference);
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::NoBrush);
        const QRect r = rect.adjusted(0, 0, -1, -1);
        if (style == 6) {
            grid_->SetFlashStyle(1);
            grid_->SetColumnBorder(1, true, clRed);
            p.drawRect(r);
        } else {
            grid_->SetFlashStyle(style);
            grid_->SetFlashedCell(1, 2, 1);
            if (style == 4)
                p.drawRect(r);
            else if (style == 5)
                p.drawLine(r.topLeft(), r.topRight());
            if (style != 4)
                p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        p.end();
        const std::vector<QPoint> want = reds(reference);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(want, reds(Shot()));
        grid_->SetFlashedCell(1, 2, 0);
    }
}

TEST_F(AdvGridWidget, ARowMarkRepaintsItsRowOnly)
{
    // A row mark changes the row's look, not its data: the cells of that row are painted again,
    // and no other.
    grid_->SetFlashStyle(3);
    std::set<std::pair<int, int>> painted;
    grid_->OnGetCellColor = [&](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush&, TCellFont&) {
        painted.insert({col, row});
    };
    plat::test::PumpEvents();
    painted.clear();
    grid_->SetFlashedCell(1, 2, 1);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !painted.empty(); }, 5000));
    plat::test::PumpEvents();
    for (const auto& [col, row] : painted)
        EXPECT_EQ(row, 2) << col;
    EXPECT_EQ(painted.size(), 3u);
}

TEST_F(AdvGridWidget, ARefreshRepaintsEveryCellItChangedAndNoOther)
{
    // Changes gathered between BeginUpdate and EndUpdate are repainted together: every changed
    // cell (texts in scattered rows and columns, the row of a row mark) is painted again, and a
    // row the refresh did not touch is not.
    grid_->SetFlashStyle(3);
    grid_->SetFlashTime(600000); // no mark ends (and repaints its row) while the test looks
    std::set<std::pair<int, int>> painted;
    grid_->OnGetCellColor = [&](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush&, TCellFont&) {
        painted.insert({col, row});
    };
    int notices = 0;
    QObject::connect(grid_->model(), &QAbstractItemModel::dataChanged, [&] { ++notices; });
    plat::test::PumpEvents();
    painted.clear();
    {
        const TAdvStringGrid::UpdateScope refresh(grid_.get());
        EXPECT_TRUE(grid_->SetCells(1, 1, "changed 1"));
        EXPECT_TRUE(grid_->SetCells(2, 1, "changed 2"));
        EXPECT_TRUE(grid_->SetCells(2, 3, "changed 3"));
        EXPECT_FALSE(grid_->SetCells(1, 3, "Row 3"));
        grid_->SetFlashedCell(1, 4, 1);
        grid_->BeginUpdate(); // nested: the outermost end repaints
        EXPECT_TRUE(grid_->SetCells(2, 4, "changed 4"));
        grid_->EndUpdate();
        EXPECT_TRUE(grid_->Updating());
        EXPECT_TRUE(grid_->IsFlashed(2, 4));
    }
    EXPECT_FALSE(grid_->Updating());
    const std::set<std::pair<int, int>> want = {{1, 1}, {2, 1}, {2, 3}, {0, 4}, {1, 4}, {2, 4}};
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return std::includes(painted.begin(), painted.end(), want.begin(), want.end()); }, 5000))
        << painted.size() << " cells painted";
    plat::test::PumpEvents();
    for (const auto& [col, row] : painted)
        EXPECT_NE(row, 2) << col;
    EXPECT_EQ(grid_->Cells(2, 3), "changed 3");
    // The texts were written; the cells were told by repainting, not one notice each.
    EXPECT_EQ(notices, 0);

    // A refresh that writes the texts the cells hold sends nothing and repaints nothing.
    grid_->SetFlashStyle(1);
    plat::test::PumpEvents();
    painted.clear();
    {
        const TAdvStringGrid::UpdateScope refresh(grid_.get());
        for (int r = 1; r < 5; ++r)
            for (int c = 1; c < 3; ++c)
                EXPECT_FALSE(grid_->SetCells(c, r, grid_->Cells(c, r)));
    }
    plat::test::PumpEvents();
    EXPECT_TRUE(painted.empty()) << painted.size();
    EXPECT_EQ(notices, 0);
}

TEST_F(AdvGridWidget, LooksLikeAList)
{
    grid_->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
        if (row == 0 || col == 0)
            h = taCenter;
    };
    grid_->OnGetCellColor = [](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush&, TCellFont& font) {
        if (row == 2 && col == 2)
            font.Color = clRed;
    };
    grid_->SetCells(2, 2, "下載中 (0x00000020)");
    grid_->SetCells(2, 1, "完成 (下午 03:12:40)");
    const fs::path shot = TestsFolder() / "advstringgrid.png";
    EXPECT_TRUE(Shot().save(QString::fromStdString(shot.string()))) << shot;
}

TEST_F(AdvGridWidget, ResizeAndWheelReachTheirEvents)
{
    int resizes = 0;
    grid_->OnResize = [&](TAdvStringGrid*) { ++resizes; };
    grid_->resize(400, 200);
    plat::test::PumpEvents();
    EXPECT_EQ(1, resizes);
    EXPECT_EQ(200 - 2 * grid_->frameWidth(), grid_->ClientHeight());

    // A handled turn keeps the view where it is; an unhandled one still reaches the view.
    std::vector<int> deltas;
    bool handle = true;
    grid_->OnMouseWheel = [&](TAdvStringGrid*, int delta, bool& handled) {
        deltas.push_back(delta);
        handled = handle;
    };
    grid_->SetRowCount(40);
    grid_->resize(400, 140);
    plat::test::PumpEvents();
    const QPoint at = grid_->viewport()->rect().center();
    auto turn = [&](int delta) {
        QWheelEvent wheel(at, grid_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid_->viewport(), &wheel);
    };
    turn(-120);
    EXPECT_EQ(0, grid_->verticalScrollBar()->value());
    handle = false;
    turn(-120);
    EXPECT_GT(grid_->verticalScrollBar()->value(), 0);
    EXPECT_EQ((std::vector<int>{-120, -120}), deltas);
}

TEST_F(AdvGridWidget, MarginFixedRowHeightAndSelection)
{
    grid_->SetDefaultRowHeight(30);
    grid_->SetFixedRowHeight(18);
    EXPECT_EQ(18, grid_->FixedRowHeight());
    EXPECT_EQ(30, grid_->RowHeights(1));
    EXPECT_EQ(18, grid_->horizontalHeader()->height());
    grid_->SetDefaultRowHeight(25); // both again
    EXPECT_EQ(25, grid_->FixedRowHeight());

    grid_->SetCellMargin(12);
    EXPECT_EQ(12, grid_->CellMargin());
    grid_->SetCellMargin(-3);
    EXPECT_EQ(0, grid_->CellMargin());

    grid_->SetRow(3);
    EXPECT_EQ(3, grid_->Row());
    grid_->SetRow(0); // the header row is never selected
    grid_->SetRow(9);
    EXPECT_EQ(3, grid_->Row());
}

TEST_F(AdvGridWidget, OnlyEditableColumnsEditInPlace)
{
    std::vector<std::string> edits;
    grid_->OnCellEdited = [&](TAdvStringGrid*, int col, int row, const std::string& value) {
        edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value);
    };
    EXPECT_TRUE(grid_->ColumnReadOnly(2));
    EXPECT_FALSE(grid_->EditCell(2, 1));
    grid_->SetColumnReadOnly(2, false);
    EXPECT_FALSE(grid_->EditCell(2, 0)); // the header stays fixed
    auto at = [&](int col, int row) { return InViewport(*grid_, Centre(grid_->CellRect(col, row))); };

    // F2 on the selected cell opens the editor; Escape keeps the text.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
    QTest::keyClick(grid_->viewport(), Qt::Key_F2);
    plat::test::PumpEvents();
    ASSERT_NE(nullptr, OpenEditor(*grid_));
    QTest::keyClick(OpenEditor(*grid_), Qt::Key_Escape);
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, OpenEditor(*grid_));
    EXPECT_EQ("WWW", grid_->Cells(2, 3));

    // Typing on a selected editable cell replaces its text; Return stores it.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 2));
    QTest::keyClicks(grid_->viewport(), "I");
    plat::test::PumpEvents();
    QWidget* editor = OpenEditor(*grid_);
    ASSERT_NE(nullptr, editor);
    QTest::keyClicks(editor, "OC");
    QTest::keyClick(editor, Qt::Key_Return);
    plat::test::PumpEvents();
    EXPECT_EQ("IOC", grid_->Cells(2, 2));
    EXPECT_EQ((std::vector<std::string>{"2,2=IOC"}), edits);

    // Keys on a read-only column open nothing.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 2));
    QTest::keyClicks(grid_->viewport(), "X");
    plat::test::PumpEvents();
    EXPECT_EQ(nullptr, OpenEditor(*grid_));
    EXPECT_EQ("Row 2", grid_->Cells(1, 2));
    grid_->SetColumnReadOnly(2, true);
    EXPECT_FALSE(grid_->EditCell(2, 1));
}

} // namespace

} // namespace advstringgrid_test
