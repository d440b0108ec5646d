// The report adapters and the batch grids over fixture batch rows and a stand-in order data
// store: line modes by kind, boards shown only for their own number and while the order link
// is up, board fonts scaled or kept, batch rows that never reorder, check boxes, the price
// column's index and the confirmation list's texts.
#include "modules/bulkticket/shared/tests/reportgridfixture.h"

#include <deque>

namespace apreport_test {

namespace {

using reportgridfixture::EntryColor;
using reportgridfixture::TFixtureBatchRow;

// The base adapter with the plain engine, on a screen of a chosen density.
class TPlainAdapter : public CApReportRoot {
public:
    TPlainAdapter(TAdvColumnGrid* grid, int kind, int ppi) : CApReportRoot(grid, nullptr, kind), ppi_(ppi) { }
    ~TPlainAdapter() override { engine_ = nullptr; }
    void CreateGrid() override
    {
        own_ = std::make_unique<CReportGrid>(grid_, nullptr, singleLine_);
        engine_ = own_.get();
        engine_->HookGridEvents();
        engine_->Activate();
    }

protected:
    int PixelsPerInch() const override { return ppi_; }

private:
    int ppi_;
    std::unique_ptr<CReportGrid> own_;
};

class Adapters : public reportgridfixture::ReportGridTest {
protected:
    std::vector<TFixtureBatchRow*> BatchRows(int n)
    {
        std::vector<TFixtureBatchRow*> made;
        for (int i = 0; i < n; ++i) {
            TFixtureBatchRow& r = batch_.emplace_back();
            r.ticket.Side = i % 2 ? 'S' : 'B';
            r.ticket.ProductClass = 'S';
            Value(&r.ticket, 9, "B" + std::to_string(i));
            made.push_back(&r);
        }
        return made;
    }
    static TList BatchList(const std::vector<TFixtureBatchRow*>& rows)
    {
        TList list;
        for (TFixtureBatchRow* r : rows)
            list.Add(&r->row);
        return list;
    }
    std::deque<TFixtureBatchRow> batch_;
};

TEST_F(Adapters, LineModeByKind)
{
    for (int kind : {0, 3, 4, 5}) {
        TPlainAdapter adapter(grid_.get(), kind, 96);
        adapter.CreateGrid();
        EXPECT_EQ(kind != 4, adapter.SingleLine()) << kind;
        EXPECT_EQ(kind != 4, adapter.Engine()->SingleLine()) << kind;
        adapter.SetKind(4);
        EXPECT_FALSE(adapter.SingleLine());
        adapter.SetSingleLine(true);
        EXPECT_TRUE(adapter.Engine()->SingleLine());
    }
}

TEST_F(Adapters, BoardFontScaledByTheScreenOnlyInTheBase)
{
    Board(0, {9});
    Board(16, {9, 51});
    Board(19, {9});
    TFont sixteen = boardFont_;
    sixteen.SetSize(12);
    store_.pool[16].FontObj = &sixteen;

    TPlainAdapter plain(grid_.get(), 0, 120);
    plain.CreateGrid();
    plain.SelectBoard(0);
    EXPECT_EQ(9, plain.Font().Size());
    EXPECT_EQ(9, plain.Engine()->Font().Size());
    EXPECT_EQ(12, boardFont_.Size()); // the board's own font is left alone

    TAdvColumnGrid other;
    TApBatchReport batch(&other, nullptr, 0);
    batch.SelectBoard(16);
    EXPECT_EQ(12, batch.Engine()->Font().Size());
    TAdvColumnGrid third;
    TApBulkTicketReport confirm(&third, nullptr, 4);
    confirm.CreateGrid();
    confirm.SelectBoard(19);
    EXPECT_EQ(12, confirm.Engine()->Font().Size());

    EXPECT_THROW(plain.SelectBoard(31), std::out_of_range);
}

TEST_F(Adapters, ShowBoardSelectsOnlyItsOwnBoardWhileOnLine)
{
    Board(16, {0, 9});
    TApBatchReport batch(grid_.get(), nullptr, 0);
    batch.CreateGrid();
    EXPECT_EQ(16, grid_->Tag());
    TTabStyleHead tab{};
    std::strcpy(tab.Name, "一般");

    batch.ShowBoard(16, &tab); // no tab text: nothing
    EXPECT_EQ(nullptr, batch.Engine()->Columns());
    std::strcpy(tab.TabCode, "TSE");
    batch.ShowBoard(17, &tab);
    EXPECT_EQ(17, grid_->Tag());
    EXPECT_EQ(nullptr, batch.Engine()->Columns());
    store_.online = false;
    batch.ShowBoard(16, &tab);
    EXPECT_EQ(17, grid_->Tag());
    store_.online = true;
    batch.ShowBoard(16, &tab);
    EXPECT_EQ(16, grid_->Tag());
    EXPECT_EQ(store_.pool[16].Columns, batch.Engine()->Columns());

    TAdvColumnGrid other;
    TApBulkTicketReport confirm(&other, nullptr, 0);
    confirm.CreateGrid();
    EXPECT_EQ(19, other.Tag());
    EXPECT_FALSE(confirm.Engine()->Active());
    Board(19, {9});
    confirm.ShowBoard(19);
    EXPECT_TRUE(confirm.Engine()->Active());
    EXPECT_EQ(store_.pool[19].Columns, confirm.Engine()->Columns());
}

TEST_F(Adapters, BatchRowsNeverReorderAndBoardTwoHasNoCheckBoxes)
{
    Board(16, {0, 9, 1, 45});
    TApBatchReport batch(grid_.get(), nullptr, 0);
    batch.CreateGrid();
    batch.SelectBoard(16);
    FitRows(10, batch.Engine()->RowHeightForLines(1));
    auto rows = BatchRows(3);
    rows[1]->row.Flag = 1;
    Value(&rows[0]->ticket, 9, "Z");
    TList list = BatchList(rows);
    batch.SetData(&list, 0, true);
    EXPECT_EQ("Z", grid_->Cells(1, 1));
    bool state = false;
    EXPECT_TRUE(grid_->GetCheckBoxState(0, 2, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid_->HasButton(2, 1));
    EXPECT_EQ("", grid_->Cells(2, 1));
    EXPECT_EQ("3", grid_->Cells(3, 3));
    EXPECT_EQ("欄0", grid_->Cells(0, 0)); // the select column's header button shows as its text
    EXPECT_FALSE(grid_->ColumnReadOnly(0));
    EXPECT_TRUE(grid_->ColumnReadOnly(1));
    // No live price column: cell (2, row) keeps -1.
    EXPECT_EQ(-1, reinterpret_cast<std::intptr_t>(grid_->Objects(2, 1)));

    // A header click recolours the header but keeps the box's order, three times round.
    for (int click = 0; click < 3; ++click) {
        grid_->OnClickCell(grid_.get(), 0, 1);
        EXPECT_EQ((std::vector<std::string>{"Z", "B1", "B2"}),
                  (std::vector<std::string>{grid_->Cells(1, 1), grid_->Cells(1, 2), grid_->Cells(1, 3)}));
    }
    grid_->OnClickCell(grid_.get(), 0, 1);
    EXPECT_EQ(std::make_pair(EntryColor(30), EntryColor(29)), Colors(1, 0));
    EXPECT_EQ(std::make_pair(EntryColor(32), EntryColor(6)), Colors(1, 1));
    EXPECT_EQ(std::make_pair(EntryColor(33), EntryColor(34)), Colors(2, 2));
    EXPECT_EQ(std::make_pair(EntryColor(32), EntryColor(32)), Colors(1, 5)); // no row

    Board(2, {0, 9, 1, 45});
    batch.SelectBoard(2);
    batch.SetData(&list, 0, true);
    EXPECT_FALSE(grid_->GetCheckBoxState(0, 2, state));
}

TEST_F(Adapters, ConfirmationListShowsDashesAsZeroAndLeavesButtonColumnsEmpty)
{
    Board(0, {9});
    Board(19, {0, 4, 53, 9, 16, 45, 22});
    TApBulkTicketReport confirm(grid_.get(), nullptr, 0);
    confirm.CreateGrid();
    store_.online = true;
    confirm.ShowBoard(19);
    FitRows(6, confirm.Engine()->RowHeightForLines(2));
    auto rows = BatchRows(2);
    for (TFixtureBatchRow* r : rows)
        for (int kind : {0, 4, 53})
            Value(&r->ticket, kind, "X");
    Value(&rows[0]->ticket, 16, "--");
    Value(&rows[1]->ticket, 16, "5");
    Value(&rows[1]->ticket, 9, "甲\r乙");
    rows[1]->row.Ticket = nullptr;
    TList list = BatchList(rows);
    confirm.SetData(&list, 0, false);
    for (int col : {0, 1, 2})
        EXPECT_EQ("", grid_->Cells(col, 1)) << col;
    EXPECT_EQ("0", grid_->Cells(4, 1));
    EXPECT_EQ("1", grid_->Cells(5, 1));
    EXPECT_EQ("2", grid_->Cells(5, 2));
    EXPECT_FALSE(grid_->ColumnReadOnly(6));
    EXPECT_TRUE(grid_->ColumnReadOnly(3));
    // A row without ticket is a plain row; a grid row without row item keeps the grid's colours.
    EXPECT_EQ(std::make_pair(EntryColor(33), EntryColor(33)), Colors(3, 2));
    TCellBrush brush;
    TCellFont font;
    grid_->OnGetCellColor(grid_.get(), 4, 3, 0, brush, font);
    EXPECT_EQ(TCellBrush().Color, brush.Color);
    rows[1]->row.Ticket = &rows[1]->ticket;
}

} // namespace

} // namespace apreport_test
