/*
 * Builds a black pop-up grid of symbols and hands the double-clicked one back to the owner form.
 * ShowContents writes the texts and stores the record pointer as each cell's object; GridDblClick
 * reads that object back and posts it. GridMouseMove keeps the hover cell in two fields that the
 * cell colour callback reads whenever a cell is painted. ShowContents relies on the reader and the
 * column count set by FormCreate, which the constructor runs last.
 */
#include "modules/tickerwall/shared/bdcontentform.h"

#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/shared/basicboardobj.h"
#include "platform/core/messages.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/screen.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QVBoxLayout>

// Not an owning pointer: the constructor points it at the newest form.
TBdContentForm* BdContentForm = nullptr;

namespace {

// Both the column count and the index arithmetic in ShowContents use this, so the two stay in
// step.
constexpr int kColumns = 4;
constexpr int kFieldName = 0;
constexpr int kFieldSymbol = 331;
constexpr int kColumnPadding = 15;
constexpr int kRowPadding = 10;

} // namespace

TBdContentForm::TBdContentForm(TForm* owner) : TForm(owner), FOwnerForm(owner)
{
    BdContentForm = this;
    AdvColumnGrid1 = new TAdvColumnGrid(this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AdvColumnGrid1);
    AdvColumnGrid1->SetFixedRows(0);
    AdvColumnGrid1->SetColCount(1);
    AdvColumnGrid1->SetRowCount(1);
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->setGridStyle(Qt::SolidLine);
    AdvColumnGrid1->setStyleSheet("QTableView { background-color: black; gridline-color: black; }");
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    AdvColumnGrid1->setFocusPolicy(Qt::NoFocus);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid*, int ARow, int ACol, TGridDrawState, TCellBrush& brush,
                                            TCellFont& font) {
        brush.Color = clBlack;
        font.Name = "細明體";
        font.Size = 16;
        font.Bold = true;
        // The hover fields are read at paint time, so moving the highlight takes a field change
        // and a repaint, with no cell data touched.
        font.Color = ACol == FHoverCol && ARow == FHoverRow ? clRed : clAqua;
    };
    AdvColumnGrid1->OnMouseMove = [this](TAdvStringGrid*, int x, int y) { GridMouseMove(x, y); };
    AdvColumnGrid1->OnDblClickCell = [this](TAdvStringGrid*, int ARow, int ACol) { GridDblClick(ACol, ARow); };
    OnDeactivate = [this] { Close(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    FormCreate();
}

TBdContentForm::~TBdContentForm()
{
    // A newer form may have taken over the pointer; the test keeps an older form's end from
    // clearing it.
    if (BdContentForm == this)
        BdContentForm = nullptr;
}

void TBdContentForm::FormCreate()
{
    FReader = std::make_unique<TSymbol>();
    AdvColumnGrid1->SetRowCount(1);
    AdvColumnGrid1->SetColCount(kColumns);
    SetCaption("有發行期貨的標的商品");
    for (int col = 0; col < kColumns; ++col)
        AdvColumnGrid1->SetColumnBorder(col, true, clBlack);
    // The highlight starts on the first cell, which is painted red until the mouse moves
    // elsewhere.
    FHoverCol = 0;
    FHoverRow = 0;
}

void TBdContentForm::ShowContents(const std::vector<records::TQuoteSymbolRecord*>& list)
{
    if (list.empty()) {
        Close();
        return;
    }
    // Rounds up so that a part-filled last row counts: 9 symbols give (9 + 3) / 4 = 3 rows.
    const int rows = static_cast<int>((list.size() + kColumns - 1) / kColumns);
    AdvColumnGrid1->ClearCells();
    AdvColumnGrid1->SetRowCount(rows);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Fills row by row: the symbol at index 5 lands in column 1, row 1.
        const int col = static_cast<int>(i % kColumns);
        const int row = static_cast<int>(i / kColumns);
        FReader->Attach(list[i]);
        AdvColumnGrid1->SetCells(
            col, row, ShownText(FReader->GetText(kFieldSymbol)) + " " + ShownText(FReader->GetText(kFieldName)));
        AdvColumnGrid1->SetObjects(col, row, list[i]);
    }
    AdvColumnGrid1->AutoSizeColumns(true, kColumnPadding);
    AdvColumnGrid1->AutoSizeRows(true, kRowPadding);
    const TMonitor monitor = Screen->MonitorFromWindow(this);
    SetBounds((monitor.BoundsRect.Width() - FormWidth) / 2, (monitor.BoundsRect.Height() - FormHeight) / 2, FormWidth,
              FormHeight);
}

void TBdContentForm::resizeEvent(QResizeEvent* event)
{
    // The resize below raises another event, which then carries the fixed size, fails the test and
    // ends the recursion.
    TForm::resizeEvent(event);
    // The pop-up keeps its size whatever asks it to change.
    if (event->size() != QSize(FormWidth, FormHeight))
        resize(FormWidth, FormHeight);
}

void TBdContentForm::GridMouseMove(int x, int y)
{
    const int oldCol = FHoverCol;
    const int oldRow = FHoverRow;
    int col = -1;
    int row = -1;
    if (!AdvColumnGrid1->MouseToCell(x, y, col, row)) {
        // With -1 in both fields no cell matches the hover test, so leaving the cells removes the
        // highlight.
        col = -1;
        row = -1;
    }
    if (col == oldCol && row == oldRow)
        return;
    // Set before the repaints, because the colour callback compares against these fields.
    FHoverCol = col;
    FHoverRow = row;
    const bool oldValid = oldCol >= 0 && oldRow >= 0;
    const bool newValid = col >= 0 && row >= 0;
    // A move between two cells repaints just those two; entering or leaving the cells repaints the
    // whole view.
    if (oldValid && newValid) {
        AdvColumnGrid1->RepaintCell(oldCol, oldRow);
        AdvColumnGrid1->RepaintCell(col, row);
    } else {
        AdvColumnGrid1->viewport()->update();
    }
}

void TBdContentForm::GridDblClick(int col, int row)
{
    // A cell without a record object is ignored and the pop-up stays open.
    void* record = AdvColumnGrid1->Objects(col, row);
    if (!record)
        return;
    if (FOwnerForm)
        PostMessage(FOwnerForm->Handle(), WM_BOARDCONTENTPICK, reinterpret_cast<WPARAM>(record), 0);
    Close();
}
