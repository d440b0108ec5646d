// The report grid engine over fixture reports and a stand-in order data store, on a real column
// grid offscreen: pages in both modes, scrolling across pages, resizes, the single-line joins,
// the price marks, header clicks and the sort cycle (a deleted row never comes back), the
// comparator's alignment and tie-break, and the cell colours. A coloured two-line page is saved
// as build/tests/reportgrid.png.
#include "modules/bulkticket/shared/tests/reportgridfixture.h"

#include "platform/core/textcodec.h"

#include <QtWidgets/QHeaderView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace reportgrid_test {

namespace {

using reportgridfixture::EntryColor;
using reportgridfixture::TFixtureReport;

std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

class ReportGrid : public reportgridfixture::ReportGridTest {
protected:
    // An engine hooked, activated and showing board 5 with the given columns.
    std::unique_ptr<CReportGrid> Engine(const std::vector<int>& kinds, bool singleLine, int rowsPerPage = 10)
    {
        auto engine = std::make_unique<CReportGrid>(grid_.get(), nullptr, singleLine);
        engine->HookGridEvents();
        engine->Activate();
        engine->SetColors(&store_.colors);
        engine->SetGridFont(&boardFont_);
        engine->SetColumns(Board(5, kinds));
        engine->SetBoard(5);
        FitRows(rowsPerPage, engine->RowHeightForLines(singleLine ? 1 : 2));
        return engine;
    }
    std::vector<std::string> Column(int col, int rows)
    {
        std::vector<std::string> texts;
        for (int r = 1; r <= rows; ++r)
            texts.push_back(grid_->Cells(col, r));
        return texts;
    }
};

TEST_F(ReportGrid, TwoLinePagesAndScrolling)
{
    auto engine = Engine({9, 45}, false);
    const auto reports = Reports(25);
    for (std::size_t i = 0; i < reports.size(); ++i)
        Value(&reports[i]->entry, 9, "R" + std::to_string(i));
    TList rows = RowList(reports);
    engine->SetTotal(25);
    engine->SetData(&rows, 4, 0, true);
    ASSERT_EQ(10, engine->RowsPerPage());
    EXPECT_EQ(3, engine->PageCount());
    EXPECT_EQ(11, grid_->RowCount());
    EXPECT_EQ(engine->RowHeightForLines(2), grid_->DefaultRowHeight());
    EXPECT_EQ(grid_->DefaultRowHeight(), grid_->FixedRowHeight());
    EXPECT_EQ(int(grid_->TextHeight("中") * 2.2 + 4), engine->RowHeightForLines(2));
    EXPECT_EQ("欄9", grid_->Cells(0, 0));

    // The last page shows 5 rows and clears the other 5.
    engine->LastPage();
    EXPECT_EQ(3, engine->CurrentPage());
    EXPECT_EQ("R20", grid_->Cells(0, 1));
    EXPECT_EQ("R24", grid_->Cells(0, 5));
    for (int r = 6; r <= 10; ++r) {
        EXPECT_EQ("", grid_->Cells(0, r)) << r;
        EXPECT_EQ(nullptr, grid_->Objects(0, r)) << r;
    }
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "", "", "", "", ""}), Column(1, 10));

    // Up from the first row of page 2 shows page 1 with its last row selected.
    engine->FirstPage();
    engine->NextPage();
    EXPECT_EQ(2, engine->CurrentPage());
    grid_->SetRow(1);
    engine->ScrollBy(-1);
    EXPECT_EQ(1, engine->CurrentPage());
    EXPECT_EQ(10, grid_->Row());
    EXPECT_EQ("R9", grid_->Cells(0, 10));
    // Down from the last row of the last page stays there.
    engine->LastPage();
    grid_->SetRow(10);
    engine->ScrollBy(1);
    EXPECT_EQ(3, engine->CurrentPage());
    EXPECT_EQ(10, grid_->Row());
    // Within the page only the selection moves.
    grid_->SetRow(3);
    engine->ScrollUp(1);
    EXPECT_EQ(2, grid_->Row());
    EXPECT_EQ(3, engine->CurrentPage());
}

TEST_F(ReportGrid, SingleLinePagesByRow)
{
    auto engine = Engine({9}, true);
    const auto reports = Reports(25);
    for (std::size_t i = 0; i < reports.size(); ++i)
        Value(&reports[i]->entry, 9, "R" + std::to_string(i));
    TList rows = RowList(reports);
    engine->SetData(&rows, 0, 0, true);
    ASSERT_EQ(10, engine->RowsPerPage());
    EXPECT_EQ(3, engine->PageCount());
    engine->NextPage();
    EXPECT_EQ(2, engine->CurrentPage());
    EXPECT_EQ("R10", grid_->Cells(0, 1));
    grid_->SetRow(1);
    engine->ScrollBy(-1);
    EXPECT_EQ(1, engine->CurrentPage());
    EXPECT_EQ(10, grid_->Row());

    // Lists that fit on one page, the empty one among them, are one page.
    for (int n : {0, 1, 10}) {
        TList few = RowList(Reports(n));
        engine->SetData(&few, 0, 0, true);
        EXPECT_EQ(1, engine->PageCount()) << n;
        EXPECT_EQ(1, engine->CurrentPage()) << n;
    }
}

// A grid with no room for a row yet (a window placed before it is laid out, or squeezed) still
// shows its empty list as one page: the windows print "current/count", and "1/0頁" was shown.
TEST_F(ReportGrid, NoRoomForARowIsStillOnePage)
{
    for (bool singleLine : {false, true}) {
        auto engine = Engine({9}, singleLine, 0);
        TList none = RowList(Reports(0));
        engine->SetData(&none, 0, 0, true);
        ASSERT_EQ(0, engine->RowsPerPage()) << singleLine;
        EXPECT_EQ(1, engine->CurrentPage()) << singleLine;
        EXPECT_EQ(1, engine->PageCount()) << singleLine;
    }
}

TEST_F(ReportGrid, OnlyAChangedHeightRedraws)
{
    auto engine = Engine({9}, false);
    TList rows = RowList(Reports(25));
    engine->SetTotal(25);
    engine->SetData(&rows, 4, 0, true);
    const int rowHeight = grid_->DefaultRowHeight();
    grid_->resize(640, 12 * rowHeight);
    plat::test::PumpEvents();
    engine->LastPage();
    ASSERT_EQ(3, engine->CurrentPage());

    store_.formatted = 0;
    grid_->resize(700, grid_->height());
    plat::test::PumpEvents();
    EXPECT_EQ(0, store_.formatted);
    EXPECT_EQ(3, engine->CurrentPage());

    grid_->resize(700, grid_->height() + 2 * rowHeight);
    plat::test::PumpEvents();
    EXPECT_GT(store_.formatted, 0);
    EXPECT_EQ(1, engine->CurrentPage());

    // Inactive, the resize goes to the handler the grid had before.
    int before = 0;
    engine.reset();
    grid_->OnResize = [&](TAdvStringGrid*) { ++before; };
    auto second = std::make_unique<CReportGrid>(grid_.get(), nullptr, false);
    second->HookGridEvents();
    grid_->resize(640, 200);
    plat::test::PumpEvents();
    EXPECT_EQ(1, before);
}

TEST_F(ReportGrid, SingleLineJoinsByKind)
{
    auto engine = Engine({8, 10, 11, 16, 20}, true);
    auto reports = Reports(2);
    static records::SymbolRecord* const secondLeg = reinterpret_cast<records::SymbolRecord*>(0x10);
    reports[0]->entry.SecondSymbolRecord = secondLeg;
    for (TFixtureReport* r : reports)
        for (int kind : {8, 10, 11, 16, 20})
            Value(&r->entry, kind, "甲\r乙");
    TList rows = RowList(reports);
    engine->SetData(&rows, 0, 0, false);
    EXPECT_EQ("甲-乙", grid_->Cells(0, 1));
    EXPECT_EQ("甲/乙", grid_->Cells(1, 1));
    EXPECT_EQ("甲/乙", grid_->Cells(2, 1));
    EXPECT_EQ("甲/乙", grid_->Cells(3, 1));
    EXPECT_EQ("甲乙", grid_->Cells(4, 1));
    EXPECT_EQ("甲乙", grid_->Cells(1, 2)); // no second leg
    EXPECT_EQ("甲乙", grid_->Cells(2, 2));
    EXPECT_EQ("甲/乙", grid_->Cells(3, 2));
    reports[0]->entry.SecondSymbolRecord = nullptr;
}

TEST_F(ReportGrid, PriceMarksAndTheirColours)
{
    auto engine = Engine({4, 12, 10}, false);
    struct Case {
        const char* value;
        char mark;
        int brush;
        int font;
    };
    // "定盤價" (the fixing price of a class 'F' order) is no mark: it shows in the side's colour.
    const Case cases[] = {{"漲停", 'C', 19, 20}, {"跌停", 'F', 21, 22},  {"市價", 'M', 23, 24},
                          {"+0", 'C', 19, 20},   {"-0", 'F', 21, 22},    {" 0", 'M', 23, 24},
                          {"S0", 'M', 23, 24},   {"定盤價", 'N', 32, 6}, {"101.5", 'N', 32, 6}};
    const int n = int(std::size(cases));
    auto reports = Reports(n);
    for (int i = 0; i < n; ++i) {
        reports[std::size_t(i)]->order.Side = 'B';
        Value(&reports[std::size_t(i)]->entry, 12, cases[i].value);
    }
    TList rows = RowList(reports);
    store_.priceMarks = true;
    engine->SetData(&rows, 4, 0, false);
    for (int i = 0; i < n; ++i) {
        const int row = i + 1;
        EXPECT_EQ(cases[i].mark, char(reinterpret_cast<std::intptr_t>(grid_->Objects(1, row)))) << cases[i].value;
        const auto [brush, font] = Colors(1, row);
        EXPECT_EQ(EntryColor(cases[i].brush == 32 && row % 2 == 0 ? 33 : cases[i].brush), brush) << cases[i].value;
        EXPECT_EQ(EntryColor(cases[i].font), font) << cases[i].value;
    }
    // Switched off, nothing is marked.
    store_.priceMarks = false;
    engine->Refresh(false);
    EXPECT_EQ('N', char(reinterpret_cast<std::intptr_t>(grid_->Objects(1, 1))));
}

// The limits reported with the order mark its price first; an odd-lot order is compared with
// the odd-lot session's limits of its symbol, a board lot with the regular ones.
TEST_F(ReportGrid, PriceMarksOfTheOrdersOwnAndTheOddLotLimits)
{
    auto engine = Engine({4, 12, 10}, false);
    records::SymbolRecord symbol{};
    symbol.LimitUp = 660;
    symbol.LimitDown = 540;
    symbol.Price128 = 655; // the odd-lot limits
    symbol.Price136 = 545;
    struct Case {
        char productClass;
        const char* value;
        const char* reportedUp; // the limits reported with the order; null: none
        const char* reportedDown;
        bool withSymbol;
        char mark;
    } const cases[] = {
        {'C', "600", "600", "500", false, 'C'},    {'C', "500.00", "600", "500", false, 'F'},
        {'C', "600", "610", "500", false, 'N'},    {'C', "660", nullptr, nullptr, true, 'C'},
        {'C', "655", nullptr, nullptr, true, 'N'}, {'D', "655", nullptr, nullptr, true, 'C'},
        {'L', "545", nullptr, nullptr, true, 'F'}, {'D', "660", nullptr, nullptr, true, 'N'},
        {'D', "540", "640", "540", true, 'F'},
    };
    const int n = int(std::size(cases));
    auto reports = Reports(n);
    for (int i = 0; i < n; ++i) {
        TFixtureReport* r = reports[std::size_t(i)];
        const Case& c = cases[i];
        r->order.ProductClass = c.productClass;
        std::snprintf(r->order.Price, sizeof r->order.Price, "%s", c.value);
        if (c.reportedUp) {
            std::snprintf(r->order.Text43, sizeof r->order.Text43, "%s", c.reportedUp);
            std::snprintf(r->order.Text45, sizeof r->order.Text45, "%s", c.reportedDown);
        }
        r->entry.SymbolRecord = c.withSymbol ? &symbol : nullptr;
        Value(&r->entry, 12, c.value);
    }
    TList rows = RowList(reports);
    store_.priceMarks = true;
    engine->SetData(&rows, 4, 0, false);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(cases[i].mark, char(reinterpret_cast<std::intptr_t>(grid_->Objects(1, i + 1))))
            << cases[i].productClass << " " << cases[i].value;
    for (TFixtureReport* r : reports)
        r->entry.SymbolRecord = nullptr;
}

TEST_F(ReportGrid, CellsByKind)
{
    auto engine = Engine({0, 1, 2, 3, 4, 45, 52}, true);
    auto reports = Reports(3);
    for (TFixtureReport* r : reports) {
        Value(&r->entry, 1, "刪");
        Value(&r->entry, 2, "改");
        Value(&r->entry, 3, "x");
        Value(&r->entry, 52, "y");
    }
    Value(&reports[0]->entry, 4, "委託成功");
    store_.modifiable = {&reports[0]->entry, &reports[2]->entry};
    reports[2]->row->Check = 1;
    TList rows = RowList(reports);
    engine->SetData(&rows, 0, 0, false);
    bool state = false;
    EXPECT_TRUE(grid_->GetCheckBoxState(0, 1, state));
    EXPECT_FALSE(state);
    EXPECT_FALSE(grid_->GetCheckBoxState(0, 2, state)); // not modifiable
    EXPECT_TRUE(grid_->GetCheckBoxState(0, 3, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid_->HasButton(1, 1));
    EXPECT_FALSE(grid_->HasButton(1, 2));
    EXPECT_TRUE(grid_->HasButton(2, 3));
    EXPECT_EQ("", grid_->Cells(3, 1)); // kind 3 stays empty
    EXPECT_TRUE(grid_->HasButton(4, 1));
    EXPECT_FALSE(grid_->HasButton(4, 2)); // no status text, no button
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Column(5, 3));
    EXPECT_EQ("", grid_->Cells(6, 1)); // nothing supplies kind 52's text

    // Board 2 shows no check boxes.
    engine->SetBoard(2);
    Board(2, {0, 1, 2, 3, 4, 45, 52});
    engine->Refresh(false);
    EXPECT_FALSE(grid_->GetCheckBoxState(0, 1, state));

    // A board outside the pool is the out-of-range error, and a header click stops there.
    engine->SetBoard(40);
    EXPECT_THROW(engine->Refresh(false), std::out_of_range);
    EXPECT_NO_THROW(grid_->OnClickCell(grid_.get(), 0, 5));
}

// ---- sorting ----

class ReportSort : public ReportGrid {
protected:
    void SetUp() override
    {
        ReportGrid::SetUp();
        engine_ = Engine({9, 12, 20, 2}, true);
        reports_ = Reports(4);
        const char* prices[] = {"10", "1.5", "9.75", "2"};
        for (int i = 0; i < 4; ++i) {
            Value(&reports_[std::size_t(i)]->entry, 9, "N" + std::to_string(i));
            Value(&reports_[std::size_t(i)]->entry, 12, prices[i]);
            Value(&reports_[std::size_t(i)]->entry, 20, std::string(1, char('a' + i)));
        }
        rows_ = RowList(reports_);
        engine_->SetData(&rows_, 0, 0, true);
    }
    void TearDown() override
    {
        engine_.reset(); // before the grid it hooks
        ReportGrid::TearDown();
    }
    void Click(int col) { grid_->OnClickCell(grid_.get(), 0, col); }
    std::vector<std::string> Shown() { return Column(0, 4); }

    std::unique_ptr<CReportGrid> engine_;
    std::vector<TFixtureReport*> reports_;
    TList rows_;
};

TEST_F(ReportSort, ClicksCycleAscendingDescendingAndHandedOverOrder)
{
    EXPECT_EQ(57, engine_->GetSortColumn());
    EXPECT_EQ(1, engine_->GetSortOrder());
    const std::vector<std::string> original{"N0", "N1", "N2", "N3"};
    EXPECT_EQ(original, Shown());

    Click(1);
    EXPECT_EQ(12, engine_->GetSortColumn());
    EXPECT_EQ((std::vector<std::string>{"N1", "N3", "N2", "N0"}), Shown()); // 1.5, 2, 9.75, 10
    // The sorted header shows the header colours swapped, the others do not.
    EXPECT_EQ(std::make_pair(EntryColor(30), EntryColor(29)), Colors(1, 0));
    EXPECT_EQ(std::make_pair(EntryColor(29), EntryColor(30)), Colors(0, 0));
    Click(1);
    EXPECT_EQ((std::vector<std::string>{"N0", "N2", "N3", "N1"}), Shown());
    // Another header keeps the descending order.
    Click(2);
    EXPECT_EQ(20, engine_->GetSortColumn());
    EXPECT_EQ(2, engine_->GetSortOrder());
    EXPECT_EQ((std::vector<std::string>{"N3", "N2", "N1", "N0"}), Shown());
    Click(2);
    EXPECT_EQ(0, engine_->GetSortOrder());
    EXPECT_EQ(original, Shown());
    EXPECT_EQ(std::make_pair(EntryColor(29), EntryColor(30)), Colors(2, 0));
    // From order 0 a new header starts ascending.
    Click(1);
    EXPECT_EQ(1, engine_->GetSortOrder());
}

TEST_F(ReportSort, ADeletedRowNeverComesBack)
{
    Click(1);
    // The owner deletes a row (freed for good) and adds one.
    TFixtureReport* added = Reports(1)[0];
    Value(&added->entry, 9, "N4");
    Value(&added->entry, 12, "0.5");
    TReportRow* deleted = reports_[1]->row.get();
    rows_.Remove(deleted);
    reports_[1]->row.reset();
    rows_.Add(added->row.get());
    engine_->Refresh(true);
    EXPECT_EQ((std::vector<std::string>{"N4", "N3", "N2", "N0"}), Shown());
    Click(1);
    Click(1);
    EXPECT_EQ(0, engine_->GetSortOrder());
    EXPECT_EQ((std::vector<std::string>{"N0", "N2", "N3", "N4"}), Shown());
    EXPECT_EQ(4, rows_.Count());
}

TEST_F(ReportSort, ButtonColumnSortsDescendingWithUnmodifiableRowsEmpty)
{
    const char* texts[] = {"b", "d", "a", "c"};
    for (int i = 0; i < 4; ++i)
        Value(&reports_[std::size_t(i)]->entry, 2, texts[i]);
    store_.modifiable = {&reports_[0]->entry, &reports_[2]->entry, &reports_[3]->entry};
    Click(3);
    EXPECT_EQ(1, engine_->GetSortOrder());
    EXPECT_EQ((std::vector<std::string>{"N3", "N0", "N2", "N1"}), Shown()); // c, b, a, then "d" as empty
}

TEST(ReportSortKeys, DecimalsRightEdgesAndTies)
{
    std::string a = "1.5";
    std::string b = "10";
    AlignDecimals(a, b);
    EXPECT_EQ(" 1.5", a);
    EXPECT_EQ("10. ", b);
    EXPECT_LT(a, b);
    std::string zero = "abc";
    std::string whole = "7";
    AlignDecimals(zero, whole);
    EXPECT_EQ("0", zero);
    EXPECT_EQ("7", whole);
    std::string left = "5";
    std::string right = "123";
    AlignRight(left, right);
    EXPECT_EQ("  5", left);

    // Equal texts fall back to "%7s%5s" of kinds 32 and 9, in the same direction.
    const TReportSortKey nine{"x", "      9    1"};
    const TReportSortKey twelve{"x", "     12    1"};
    EXPECT_LT(CompareReportRows(nine, twelve, 12, 1), 0);
    EXPECT_GT(CompareReportRows(nine, twelve, 12, 2), 0);
    // Kinds 1 and 2 are descending whatever the order.
    EXPECT_GT(CompareReportRows({"a", ""}, {"b", ""}, 2, 1), 0);
}

TEST_F(ReportSort, TiesByFirstAndSecondKey)
{
    Value(&reports_[0]->entry, 12, "5");
    Value(&reports_[1]->entry, 12, "5");
    Value(&reports_[0]->entry, 32, "12");
    Value(&reports_[1]->entry, 32, "9");
    const auto keys = ReportSortKeys(rows_, 12);
    EXPECT_LT(CompareReportRows(keys[1], keys[0], 12, 1), 0); // "      9" before "     12"
}

// ---- colours ----

TEST_F(ReportGrid, RowColoursByClassSideAndStatus)
{
    auto engine = Engine({9, 4, 12, 10}, false);
    auto reports = Reports(4, 'F');
    reports[0]->order.Status = 'W';
    reports[1]->order.Status = 'X';
    reports[1]->order.TradeType = '7';
    reports[2]->order.ProductClass = 'D';
    reports[3]->order.ProductClass = 'S';
    reports[3]->order.Side = 'S';
    for (TFixtureReport* r : reports) {
        Value(&r->entry, 4, "狀態");
        Value(&r->entry, 12, "100");
    }
    Value(&reports[1]->entry, 12, "漲停");
    store_.priceMarks = true;
    TList rows = RowList(reports);
    engine->SetData(&rows, 4, 0, false);

    // Class 'F': entry 9 in every cell but the waiting status, the marked price, the day trade.
    EXPECT_EQ(EntryColor(9), Colors(0, 1).first);
    EXPECT_EQ(std::make_pair(TColor(RGB(255, 197, 170)), EntryColor(39)), Colors(1, 1));
    EXPECT_EQ(EntryColor(9), Colors(2, 1).first);
    EXPECT_EQ(EntryColor(9), Colors(3, 1).first);
    EXPECT_EQ(TColor(RGB(255, 197, 170)), Colors(1, 2).first);
    EXPECT_EQ(EntryColor(19), Colors(2, 2).first);
    EXPECT_EQ(TColor(RGB(128, 255, 128)), Colors(3, 2).first);
    EXPECT_EQ(EntryColor(11), Colors(0, 3).first);
    EXPECT_EQ(std::make_pair(EntryColor(33), EntryColor(8)), Colors(0, 4)); // even row, sell
    EXPECT_EQ(EntryColor(6), Colors(0, 1).second);
    // A row without report: the row colour on the row colour.
    EXPECT_EQ(std::make_pair(EntryColor(33), EntryColor(33)), Colors(0, 6));

    // A compound order takes the second leg's side.
    store_.secondStock = {&reports[3]->entry};
    std::strcpy(reports[3]->order.SecondLeg, "TXO_TXO12000_B");
    EXPECT_EQ(EntryColor(6), Colors(0, 4).second);
    std::strcpy(reports[3]->order.SecondLeg, "TXO_TXO12000");
    EXPECT_EQ(EntryColor(28), Colors(0, 4).second);
}

TEST_F(ReportGrid, ColouredTwoLinePagePicture)
{
    // A palette as the report window fills it from the system colours.
    auto set = [&](int n, TColor c) { store_.colors.Slots[n] = c; };
    for (int n = 39; n <= 60; ++n)
        set(n, RGB(0, 0, 160));
    set(6, RGB(200, 0, 0));
    set(8, RGB(0, 128, 0));
    set(9, RGB(255, 255, 200));
    set(11, RGB(220, 235, 255));
    set(19, RGB(255, 0, 0));
    set(20, RGB(255, 255, 255));
    set(21, RGB(0, 150, 0));
    set(22, RGB(255, 255, 255));
    set(23, RGB(255, 255, 0));
    set(24, RGB(0, 0, 0));
    set(29, RGB(90, 90, 90));
    set(30, RGB(255, 255, 255));
    set(32, RGB(255, 255, 255));
    set(33, RGB(238, 238, 238));
    set(34, RGB(0, 0, 0));
    set(39, RGB(128, 0, 128));
    auto engine = Engine({45, 8, 10, 4, 12, 16, 9}, false, 6);
    auto reports = Reports(6, 'S');
    reports[2]->order.ProductClass = 'F';
    reports[3]->order.ProductClass = 'D';
    reports[4]->order.TradeType = '7';
    reports[1]->order.Status = 'W';
    const char* prices[] = {"漲停", "582.00", "跌停", "市價", "101.5", "18.35"};
    for (int i = 0; i < 6; ++i) {
        TFixtureReport* r = reports[std::size_t(i)];
        Value(&r->entry, 8, "9A95\r111111" + std::to_string(i));
        Value(&r->entry, 10, "2330\r台積電");
        Value(&r->entry, 4, i == 1 ? "等待\r送出" : "委託\r成功");
        Value(&r->entry, 12, prices[i]);
        Value(&r->entry, 16, std::to_string(i + 1) + "\r0");
        Value(&r->entry, 9, "A00" + std::to_string(i));
    }
    store_.priceMarks = true;
    TList rows = RowList(reports);
    engine->SetData(&rows, 4, 0, true);
    grid_->OnClickCell(grid_.get(), 0, 4); // sorted by price: its header shows swapped
    const std::filesystem::path shot = TestsFolder() / "reportgrid.png";
    plat::test::PumpEvents();
    const QImage picture = grid_->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString(shot.string()))) << shot;

    // The lines between rows in the header text colour (entry 30, white here), none between
    // columns: a cell of a coloured row is its background up to its right edge and white along
    // its bottom.
    ASSERT_EQ(12, engine->GetSortColumn());
    const auto pixel = [&](int col, int row, int dx, int dy) {
        const TRect r = grid_->CellRect(col, row);
        const QPoint at = grid_->viewport()->mapTo(grid_.get(), QPoint(r.Left + dx, r.Top + dy));
        return TColor(RGB(qRed(picture.pixel(at)), qGreen(picture.pixel(at)), qBlue(picture.pixel(at))));
    };
    const TColor white = RGB(255, 255, 255);
    int checked = 0;
    for (int row = 1; row <= 6; ++row) {
        const TRect cell = grid_->CellRect(1, row);
        const int width = cell.Right - cell.Left, height = cell.Bottom - cell.Top;
        const TColor back = pixel(1, row, 3, 3);
        if (back == white)
            continue;
        ++checked;
        EXPECT_EQ(white, pixel(1, row, width / 2, height - 1)) << "the grid line of row " << row;
        EXPECT_EQ(back, pixel(1, row, width - 1, height / 2)) << "no line between columns, row " << row;
        EXPECT_EQ(back, pixel(1, row, width / 2, height - 2)) << "one pixel, row " << row;
    }
    EXPECT_GE(checked, 3);
}

TEST(ReportStatusColor, EveryStatusAndFunction)
{
    struct Case {
        char status;
        char function;
        const char* tif;
        const char* secondLeg;
        std::int32_t matched;
        char side;
        int entry;
    };
    const Case cases[] = {
        {'E', 'C', "", "", 0, 'B', 55},         {'E', 'D', "", "", 0, 'B', 48},
        {'E', 'I', "", "", 0, 'B', 42},         {'E', 'Z', "", "", 0, 'B', 42},
        {'I', 'C', "", "", 0, 'B', 57},         {'I', 'D', "", "", 0, 'B', 50},
        {'I', 'I', "", "", 0, 'B', 44},         {'M', 'C', "", "", 0, 'B', 56},
        {'M', 'D', "", "", 0, 'B', 49},         {'M', 'I', "", "", 0, 'B', 43},
        {'X', 'C', "", "", 0, 'B', 58},         {'X', 'D', "", "", 0, 'B', 51},
        {'X', 'I', "", "", 0, 'B', 45},         {'T', 'C', "", "", 0, 'B', 41},
        {'U', 'D', "", "", 0, 'B', 40},         {'W', 'I', "", "", 0, 'B', 39},
        {'Y', 'C', "", "", 0, 'B', 59},         {'Y', 'D', "FOK", "", 0, 'B', 52},
        {'Y', 'D', "FOK", "a_b_S", 0, 'B', 53}, {'Y', 'D', "IOC", "a_b_S", 0, 'B', 54},
        {'Y', 'D', "ROD", "a_b_S", 0, 'B', 52}, {'Y', 'I', "", "", 0, 'B', 45},
        {'Y', 'I', "", "", 3, 'B', 46},         {'Y', 'I', "", "", 10, 'B', 47},
        {'Y', 'Z', "", "", 0, 'B', 6},          {'Y', 'Z', "", "", 0, 'S', 8},
        {'Y', 'Z', "", "", 0, 'Q', 45},         {'#', 'I', "", "", 0, 'B', 60},
    };
    for (const Case& c : cases) {
        records::EntrustRecord order{};
        order.Status = c.status;
        order.FunctionCode = c.function;
        std::strcpy(order.TimeInForce, c.tif);
        std::strcpy(order.SecondLeg, c.secondLeg);
        order.MatchedQty = c.matched;
        order.OrderQty = 10;
        order.Side = c.side;
        EXPECT_EQ(c.entry, StatusColorEntry(&order)) << c.status << c.function << c.tif << c.secondLeg << c.matched;
    }
    EXPECT_EQ(60, StatusColorEntry(nullptr));
}

} // namespace

} // namespace reportgrid_test
