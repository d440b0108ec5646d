// The board's two pop-ups as real widgets under the offscreen platform: the content list (four
// symbols a row, the hovered cell red, a double click posting the symbol to the owner and
// closing) and the category table (captions merged over a category's rows, a layout that follows
// the width, a click on an item choosing it). Screenshots go beside the test programs
// (build/tests/board-content-list.png, build/tests/board-category-table.png).
#include "modules/tickerwall/shared/bdcontentform.h"
#include "modules/tickerwall/shared/boardtableitem.h"
#include "modules/tickerwall/shared/formboardtable.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "common/records/quoterecords.h"
#include "platform/ui/advstringgrid.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace boardforms_test {

namespace fs = std::filesystem;
using plat::test::PumpUntil;

namespace {

// The screenshots go to the parent of the folder named by the variable. Without it, the parent of
// plain "libs" is an empty path, which means the working directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// CellRect is in the grid's coordinates while mouse events go to its viewport, so the centre is
// mapped across.
QPoint CellCenter(TAdvStringGrid* grid, int col, int row)
{
    const TRect r = grid->CellRect(col, row);
    return grid->viewport()->mapFrom(grid, QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
}

// A user's double click: the first click, then the second that the system reports as a double
// click (the test library's double click alone brings no press before it).
void DoubleClick(TAdvStringGrid* grid, const QPoint& at)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// An owner form that keeps what it is posted.
struct OwnerForm : TForm {
    // The second value is the WPARAM, which carries the address of the chosen record.
    std::vector<std::pair<UINT, WPARAM>> got;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Only the pick message is recorded, and it still goes on to TForm, so the form behaves as
        // usual and other messages do not disturb the test.
        if (msg == WM_BOARDCONTENTPICK)
            got.emplace_back(msg, wParam);
        return TForm::WndProc(msg, wParam, lParam);
    }
};

// Owns the records whose addresses go to the pop-up. The vector gets its full size at construction
// and does not grow, so the pointers from List stay valid as long as this object lives.
struct Symbols {
    std::vector<records::TQuoteSymbolRecord> records;
    explicit Symbols(const std::vector<std::pair<const char*, const char*>>& codes) : records(codes.size())
    {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            boardtest::InitSymbol(records[i], 1, codes[i].first);
            // Copied without a length check, so the test names must fit the record's name field.
            std::strcpy(records[i].name, codes[i].second);
        }
    }
    std::vector<records::TQuoteSymbolRecord*> List()
    {
        std::vector<records::TQuoteSymbolRecord*> list;
        for (auto& r : records)
            list.push_back(&r);
        return list;
    }
};

} // namespace

// Follows one pop-up through its whole life: layout, hover colours, a double click on an empty
// cell and then on a filled one. The steps depend on each other, because the last one frees the
// form.
TEST(BoardContentList, FiveSymbolsTakeTwoRowsAndADoubleClickPostsTheSymbol)
{
    OwnerForm owner;
    // 台積電, 鴻海, 聯發科, 台達電, 中華電 in code page 950.
    Symbols symbols({{"2330", "\xA5\x78\xBF\x6E\xB9\x71"},
                     {"2317", "\xC2\x45\xAE\xFC"},
                     {"2454", "\xC1\x70\xB5\x6F\xAC\xEC"},
                     {"2308", "\xA5\x78\xB9\x46\xB9\x71"},
                     {"2412", "\xA4\xA4\xB5\xD8\xB9\x71"}});
    // Not held by a smart pointer, because the form frees itself on closing. BdContentForm points
    // to it meanwhile and becomes null afterwards, which is how the test sees the end.
    auto* list = new TBdContentForm(&owner);
    EXPECT_EQ(list, BdContentForm);
    list->ShowContents(symbols.List());
    list->Show();
    ASSERT_TRUE(PumpUntil([&] { return list->isVisible(); }));
    TAdvColumnGrid* grid = list->AdvColumnGrid1;
    EXPECT_EQ("有發行期貨的標的商品", list->Caption());
    EXPECT_EQ(4, grid->ColCount());
    // Four symbols to a row: the fifth, at index 4, goes to column 0 of row 1 and leaves three
    // empty cells.
    EXPECT_EQ(2, grid->RowCount());
    EXPECT_EQ("2330 台積電", grid->Cells(0, 0));
    EXPECT_EQ("2412 中華電", grid->Cells(0, 1));
    EXPECT_EQ("", grid->Cells(1, 1)) << "the second row has one filled cell";
    EXPECT_EQ(nullptr, grid->Objects(1, 1));
    EXPECT_EQ(880, list->Width());
    EXPECT_EQ(640, list->Height());
    EXPECT_TRUE(grid->HasColumnBorder(0) && grid->HasColumnBorder(3));
    // The column must be wider than the bare code by more than 15 pixels, so that the name has
    // room too.
    EXPECT_GT(grid->ColWidths(0), QFontMetrics(grid->font()).horizontalAdvance("2330") + 15);

    TCellBrush brush;
    TCellFont font;
    grid->CellColors(0, 0, 0, brush, font);
    EXPECT_EQ(clRed, font.Color) << "the first cell is red before the mouse moves";
    grid->CellColors(1, 0, 0, brush, font);
    EXPECT_EQ(clAqua, font.Color);

    // A resize request must have no effect.
    list->resize(500, 300);
    EXPECT_EQ(880, list->Width()) << "the pop-up keeps its size";

    // Moving to another cell has to do two things: turn the new cell red and give the first one
    // its normal colour back.
    QTest::mouseMove(grid->viewport(), CellCenter(grid, 2, 0));
    ASSERT_TRUE(PumpUntil([&] { return list->HoverCol() == 2 && list->HoverRow() == 0; }));
    grid->CellColors(2, 0, 0, brush, font);
    EXPECT_EQ(clRed, font.Color);
    grid->CellColors(0, 0, 0, brush, font);
    EXPECT_EQ(clAqua, font.Color);
    // Puts the hover back on the first cell, so that the screenshot shows a fixed state.
    QTest::mouseMove(grid->viewport(), CellCenter(grid, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return list->HoverCol() == 0; }));
    plat::test::PumpEvents();
    EXPECT_TRUE(list->grab().save(QString::fromStdString((TestsFolder() / "board-content-list.png").string())));

    DoubleClick(grid, CellCenter(grid, 1, 1));
    // Events are pumped before checking that nothing came, since the pick is posted and would
    // arrive only later.
    plat::test::PumpEvents();
    EXPECT_TRUE(owner.got.empty()) << "an empty cell chooses nothing";
    DoubleClick(grid, CellCenter(grid, 1, 0));
    ASSERT_TRUE(PumpUntil([&] { return !owner.got.empty(); })) << "posted to the owner";
    // From here on list and grid point to freed objects and must not be used.
    ASSERT_TRUE(PumpUntil([&] { return BdContentForm == nullptr; })) << "closed and freed";
    // Column 1 of row 0 is the second symbol, 2317, and the message carries the address of the
    // record itself, not a copy.
    EXPECT_EQ(reinterpret_cast<WPARAM>(&symbols.records[1]), owner.got[0].second);
}

// The form is already visible when it gets the empty list, so it has to close itself without any
// click.
TEST(BoardContentList, AnEmptyListClosesThePopUp)
{
    OwnerForm owner;
    auto* list = new TBdContentForm(&owner);
    list->Show();
    list->ShowContents({});
    ASSERT_TRUE(PumpUntil([&] { return BdContentForm == nullptr; })) << "closed and freed";
}

namespace {

// Builds a category whose codes and names run against the order of insertion: three children get
// Z00, Y01, X02 and n3, n2, n1. Either sort therefore has to turn the list round, which makes a
// missing sort visible.
std::unique_ptr<TBoardTableItem> Category(const std::string& caption, int children)
{
    auto item = std::make_unique<TBoardTableItem>();
    item->Caption = caption;
    for (int i = 0; i < children; ++i) {
        auto child = std::make_unique<TBoardTableItem>();
        child->Caption = caption + " " + std::to_string(i + 1);
        // Made-up addresses 100, 200, 300 and so on: distinct and not null, fit for comparing but
        // not for reading through.
        child->Record = reinterpret_cast<void*>(static_cast<std::intptr_t>(100 * (item->GetChildCount() + 1)));
        std::snprintf(child->Key.sno, sizeof child->Key.sno, "%c%02d", 'Z' - i, i);
        child->Name = "n" + std::to_string(children - i);
        item->AddChild(std::move(child));
    }
    return item;
}

} // namespace

// Checks layout, highlight, resizing, hover and clicks on one table. The middle category has no
// children, to show that it still takes a row.
TEST(BoardCategoryTable, CategoriesMergeOverTheirRowsAndAChildClickChooses)
{
    auto stocks = Category("股票期貨", 7);
    auto empty = Category("無項目", 0);
    auto index = Category("指數期貨", 3);
    // These are plain pointers; the three unique_ptrs above keep ownership for the whole test.
    const std::vector<TBoardTableItem*> items{stocks.get(), empty.get(), index.get()};

    auto* table = new TFormBoardTable(nullptr);
    EXPECT_EQ(table, FormBoardTable);
    // Sized before it is filled, because the column count is worked out from the width.
    table->resize(1000, 420);
    // Child 5 is the sixth item. With three items to a row it lies in the second row, in the last
    // column, which is cell (3, 1) checked below.
    void* current = stocks->GetChild(5)->Record;
    table->ShowTable(nullptr, current, 0, false, "", items, 300, 120);
    ASSERT_TRUE(PumpUntil([&] { return table->isVisible(); }));
    table->ArrangeGrid(true);
    TAdvColumnGrid* grid = table->BoardGrid;
    EXPECT_EQ("看盤分類表", table->Caption());
    ASSERT_EQ(4, grid->ColCount()) << "(1000 - 180) / 180 columns";
    EXPECT_EQ(5, grid->RowCount()) << "7 children in 3 a row take 3 rows; a childless category 1; 3 children 1";
    EXPECT_EQ((std::pair<int, int>{1, 3}), grid->CellSpan(0, 0)) << "the caption is merged over its rows";
    EXPECT_EQ((std::pair<int, int>{1, 1}), grid->CellSpan(0, 3));
    EXPECT_EQ("股票期貨", grid->Cells(0, 0));
    // The seventh child, index 6, opens the third row: 6 / 3 = 2, and the remainder 0 puts it in
    // the first column after the caption.
    EXPECT_EQ("股票期貨 7", grid->Cells(1, 2));
    EXPECT_EQ("無項目", grid->Cells(0, 3));
    EXPECT_EQ("指數期貨", grid->Cells(0, 4));
    EXPECT_EQ("指數期貨 3", grid->Cells(3, 4));
    EXPECT_TRUE(grid->HasFixedGradient());
    EXPECT_FALSE(table->PanelTop->isVisible());
    EXPECT_NE(stocks->GetChild(0), grid->Objects(1, 0)) << "the table keeps copies";

    TCellBrush brush;
    TCellFont font;
    grid->CellColors(3, 1, 0, brush, font);
    EXPECT_EQ(clSkyBlue, brush.Color) << "the current record's item";

    const int built = table->ArrangeCount();
    // (1060 - 180) / 180 is still 4 after rounding down; a fifth column would need a width of
    // 1080.
    table->resize(1060, 420);
    plat::test::PumpEvents();
    EXPECT_EQ(4, grid->ColCount());
    EXPECT_EQ(built, table->ArrangeCount()) << "a width that keeps the column count does not rebuild";
    // Back to the first width, so the cell positions used below match the layout already checked.
    table->resize(1000, 420);
    plat::test::PumpEvents();

    QTest::mouseMove(grid->viewport(), CellCenter(grid, 2, 0));
    ASSERT_TRUE(PumpUntil([&] { return table->HoverCol() == 2 && table->HoverRow() == 0; }));
    grid->CellColors(2, 0, 0, brush, font);
    EXPECT_EQ(clMoneyGreen, brush.Color);
    plat::test::PumpEvents();
    EXPECT_TRUE(table->grab().save(QString::fromStdString((TestsFolder() / "board-category-table.png").string())));

    std::vector<std::string> chosen;
    // The captions are copied into strings because the table frees its items when it closes, which
    // happens before the final comparison.
    table->OnSelect = [&](TBoardTableItem* category, TBoardTableItem* item) {
        chosen.push_back(category->Caption + "/" + item->Caption);
    };
    // The mouse moves onto the caption first, which has to clear the hover left on cell (2, 0).
    QTest::mouseMove(grid->viewport(), CellCenter(grid, 0, 1));
    ASSERT_TRUE(PumpUntil([&] { return table->HoverCol() == -1; })) << "column 0 clears the hover";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 0, 1));
    plat::test::PumpEvents();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(table, FormBoardTable) << "a click on a caption closes nothing";
    // Row 3 belongs to the category without children, so there is no item under this click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 2, 3));
    plat::test::PumpEvents();
    EXPECT_TRUE(chosen.empty()) << "an empty cell chooses nothing";

    // Column 2 of row 1 is index 3 + 1 = 4, the fifth child, hence the caption ending in 5.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 2, 1));
    ASSERT_TRUE(PumpUntil([&] { return FormBoardTable == nullptr; })) << "a choice closes and frees the table";
    EXPECT_EQ(std::vector<std::string>{"股票期貨/股票期貨 5"}, chosen);
}

// Sorting works inside each category: the children change places while the captions stay where
// they were.
TEST(BoardCategoryTable, SortingOrdersOnlyTheChildren)
{
    auto first = Category("A", 3);
    auto second = Category("B", 2);
    auto* table = new TFormBoardTable(nullptr);
    table->resize(1000, 300);
    // A caption that is not empty replaces the default one seen in the test above.
    table->ShowTable(nullptr, nullptr, 0, false, "分類", {first.get(), second.get()}, 0, 0);
    EXPECT_EQ("分類", table->Caption());
    table->SortBy(1);
    EXPECT_EQ("A 3", table->BoardGrid->Cells(1, 0)) << "by code: X02 < Y01 < Z00";
    EXPECT_EQ("A", table->BoardGrid->Cells(0, 0));
    table->SortBy(2);
    EXPECT_EQ("A 3", table->BoardGrid->Cells(1, 0)) << "by name: n1 < n2 < n3";
    // The row of B is searched for and not assumed, because it depends on how many columns the
    // width gives. The start value -1 makes the check below fail when B is missing.
    int rowOfB = -1;
    for (int r = 0; r < table->BoardGrid->RowCount(); ++r)
        if (table->BoardGrid->Cells(0, r) == "B")
            rowOfB = r;
    ASSERT_GT(rowOfB, 0) << "categories keep their order";
    // B's second child has both the lower code, Y01, and the lower name, n1, so it comes first.
    EXPECT_EQ("B 2", table->BoardGrid->Cells(1, rowOfB));
    table->Close();
    // Waits until the form is freed, so that the next test does not find the global pointer still
    // set.
    ASSERT_TRUE(PumpUntil([&] { return FormBoardTable == nullptr; }));
}

TEST(BoardTableItems, DeepCopiesAndChildAccess)
{
    auto source = Category("src", 2);
    // A grandchild, so that the copy has to go deeper than one level.
    source->GetChild(0)->AddChild(std::make_unique<TBoardTableItem>());
    TBoardTableItem copy;
    copy.Assign(source.get());
    EXPECT_EQ("src", copy.Caption);
    ASSERT_EQ(2, copy.GetChildCount());
    // Different addresses show that the children were copied and not shared.
    EXPECT_NE(source->GetChild(0), copy.GetChild(0));
    EXPECT_EQ(1, copy.GetChild(0)->GetChildCount());
    // Two children have the indexes 0 and 1; one past the end and a negative index both give null
    // instead of failing.
    EXPECT_EQ(nullptr, copy.GetChild(2));
    EXPECT_EQ(nullptr, copy.GetChild(-1));
    // Assigning the item to itself or from null must leave it alone; clearing the children first
    // would lose them, as the count below would show.
    copy.Assign(&copy);
    copy.Assign(nullptr);
    EXPECT_EQ(2, copy.GetChildCount());
    EXPECT_FALSE(TBoardTableItem().HasChildren());
    EXPECT_EQ(nullptr, TBoardTableItem().GetChild(0));
}

} // namespace boardforms_test
