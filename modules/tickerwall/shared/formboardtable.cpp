/*
 * Shows categories and their items in a grid, one block of rows a category, and reports the
 * clicked item. ShowTable copies the caller's items into FItems and ArrangeGrid fills the cells,
 * storing pointers to those copies as the cell objects. Painting and clicking find their item
 * through these pointers, so the copies must live as long as the cells use them. Sorting and
 * resizing lead back to ArrangeGrid.
 */
#include "modules/tickerwall/shared/formboardtable.h"

#include "common/records/codepagetext.h"

#include "modules/tickerwall/shared/boardtableitem.h"
#include "platform/ui/advstringgrid.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <cstring>

__attribute__((weak)) TFormBoardTable* FormBoardTable = nullptr;

namespace {

constexpr int kFontPixels = 19;
constexpr int kPanelHeight = 39;
constexpr TColor kGradientLight = 0xC0C0C0;
constexpr TColor kGradientDark = 0x808080;

std::string CodeOf(const TBoardTableItem& item)
{
    return records::FieldString(item.Key.sno);
}

} // namespace

TFormBoardTable::TFormBoardTable(TComponent* application) : TForm(application)
{
    FormBoardTable = this;
    SetCaption("看盤分類表");
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelTop = new QWidget(this);
    PanelTop->setFixedHeight(kPanelHeight);
    auto* panelLayout = new QHBoxLayout(PanelTop);
    RBtnSortBySymbol = new QRadioButton(QString::fromUtf8("依標的商品代碼排序"), PanelTop);
    RBtnSortByName = new QRadioButton(QString::fromUtf8("依標的商品名稱排序"), PanelTop);
    RBtnSortBySymbol->setChecked(true);
    panelLayout->addWidget(RBtnSortBySymbol);
    panelLayout->addWidget(RBtnSortByName);
    panelLayout->addStretch();
    layout->addWidget(PanelTop);
    BoardGrid = new TAdvColumnGrid(this, this);
    layout->addWidget(BoardGrid);
    QFont font(QString::fromUtf8("細明體"));
    font.setPixelSize(kFontPixels);
    font.setBold(true);
    BoardGrid->setFont(font);
    BoardGrid->SetFixedRows(0);
    BoardGrid->SetFixedCols(1);
    BoardGrid->SetDefaultColWidth(CellWidth);
    BoardGrid->SetDefaultRowHeight(CellHeight);
    BoardGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BoardGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BoardGrid->setSelectionMode(QAbstractItemView::NoSelection);
    BoardGrid->setFocusPolicy(Qt::NoFocus);
    BoardGrid->setMinimumSize(CellWidth + 360, 2 * CellHeight);
    BoardGrid->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& h, TVAlignment& v) {
        h = taCenter;
        v = vtaCenter;
    };
    BoardGrid->OnGetCellColor = [this](TAdvStringGrid* grid, int ARow, int ACol, TGridDrawState, TCellBrush& brush,
                                       TCellFont& font) {
        font.Bold = true;
        // Column 0 returns early, as captions take neither the hover nor the current-record
        // colour. Their font is 19 * 3 / 2 = 28 pixels high.
        if (ACol == 0) {
            font.Size = 0;
            font.PixelSize = kFontPixels * 3 / 2;
            return;
        }
        const auto* item = static_cast<const TBoardTableItem*>(grid->Objects(ACol, ARow));
        if (ACol == FHoverCol && ARow == FHoverRow)
            brush.Color = clMoneyGreen;
        else if (item && FCurrentRecord && item->Record == FCurrentRecord)
            brush.Color = clSkyBlue;
        else
            brush.Color = clWindow;
    };
    BoardGrid->OnMouseMove = [this](TAdvStringGrid*, int x, int y) { GridMouseMove(x, y); };
    BoardGrid->OnMouseUp = [this](TAdvStringGrid*, int x, int y) { GridMouseUp(x, y); };
    QObject::connect(RBtnSortBySymbol, &QRadioButton::clicked, this, [this] { SortBy(1); });
    QObject::connect(RBtnSortByName, &QRadioButton::clicked, this, [this] { SortBy(2); });
    OnDeactivate = [this] { Close(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    PanelTop->setVisible(false);
}

TFormBoardTable::~TFormBoardTable()
{
    // A newer table may already have taken the pointer, so only the table it still names clears
    // it.
    if (FormBoardTable == this)
        FormBoardTable = nullptr;
}

void TFormBoardTable::ShowTable(void*, void* currentRecord, int, bool showCodes, const std::string& caption,
                                const std::vector<TBoardTableItem*>& items, int left, int top)
{
    SetCaption(caption.empty() ? "看盤分類表" : caption);
    FCurrentRecord = currentRecord;
    FShowCodes = showCodes;
    FSortMode = 0;
    PanelTop->setVisible(false);
    // From here until ArrangeGrid clears the cells, the grid still holds pointers to the old
    // copies, so nothing may read cell objects in between.
    FItems.clear();
    for (const TBoardTableItem* item : items) {
        auto copy = std::make_unique<TBoardTableItem>();
        copy->Assign(item);
        FItems.push_back(std::move(copy));
    }
    ArrangeGrid(true);
    // Moves the window left by half the width its frame and margins add: a 560-pixel window around
    // a 540-pixel grid starts 10 pixels left of the given position.
    SetLeft(left - (Width() - BoardGrid->width()) / 2);
    SetTop(top);
    Show();
}

// Sorts within each category; the categories keep their order. The refill is forced because
// sorting leaves the column and row counts as they were, which ArrangeGrid would otherwise take as
// nothing to do.
void TFormBoardTable::SortBy(int mode)
{
    FSortMode = mode;
    for (const auto& category : FItems) {
        if (mode == 1)
            category->SortChildrenByCode();
        else if (mode == 2)
            category->SortChildrenByName();
    }
    ArrangeGrid(true);
}

// With codes shown, a second line holds code and name, the name first in mode 2: code 12 and name
// B give "(12 B)" or "(B 12)". In mode 0 an item without a code shows its caption alone.
std::string TFormBoardTable::CellText(const TBoardTableItem& item) const
{
    if (!FShowCodes)
        return item.Caption;
    const std::string code = CodeOf(item);
    if (FSortMode == 0 && code.empty())
        return item.Caption;
    return item.Caption + "\n(" + (FSortMode == 2 ? item.Name + " " + code : code + " " + item.Name) + ")";
}

void TFormBoardTable::ArrangeGrid(bool force)
{
    const int fixedWidth = BoardGrid->ColWidths(0) > 0 ? BoardGrid->ColWidths(0) : CellWidth;
    // At least one item column, so that a narrow table still divides its items into rows.
    const int columns = std::max(2, (BoardGrid->width() - fixedWidth) / CellWidth);
    const int perRow = columns - 1;
    int rows = 0;
    // Rounds up: 7 items at 3 a row take (7 + 2) / 3 = 3 rows, and a category without items still
    // takes one for its caption.
    for (const auto& category : FItems)
        rows += std::max(1, (category->GetChildCount() + perRow - 1) / perRow);
    if (!force && columns == BoardGrid->ColCount() && rows == BoardGrid->RowCount())
        return;
    ++FArrangeCount;
    BoardGrid->setUpdatesEnabled(false);
    BoardGrid->ClearCells();
    BoardGrid->SetColCount(columns);
    BoardGrid->SetRowCount(std::max(rows, 1));
    BoardGrid->SetFixedCols(1);
    BoardGrid->SetColWidths(0, fixedWidth);
    BoardGrid->SetFixedGradient(kGradientLight, kGradientDark, kGradientDark, kGradientLight);
    int currentRow = -1;
    int r0 = 0;
    for (const auto& category : FItems) {
        const int count = category->GetChildCount();
        const int span = std::max(1, (count + perRow - 1) / perRow);
        BoardGrid->SetCells(0, r0, CellText(*category));
        BoardGrid->SetObjects(0, r0, category.get());
        for (int i = 0; i < count; ++i) {
            // Items start one column past the captions: with 3 a row, index 4 lands in the block's
            // second row, column 4 % 3 + 1 = 2.
            TBoardTableItem* child = category->GetChild(i);
            const int row = r0 + i / perRow;
            BoardGrid->SetCells(i % perRow + 1, row, CellText(*child));
            BoardGrid->SetObjects(i % perRow + 1, row, child);
            if (FCurrentRecord && child->Record == FCurrentRecord)
                currentRow = row;
        }
        if (span > 1)
            BoardGrid->MergeCells(0, r0, 1, span);
        r0 += span;
    }
    BoardGrid->setUpdatesEnabled(true);
    if (currentRow >= 0)
        BoardGrid->ScrollInView(0, currentRow);
}

void TFormBoardTable::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    ArrangeGrid(false);
}

// Column 0 and points outside the cells count as no hover, stored as -1, -1. Both the old and the
// new cell are repainted, since OnGetCellColor reads these fields only while painting.
void TFormBoardTable::GridMouseMove(int x, int y)
{
    int col = -1;
    int row = -1;
    const bool inCell = BoardGrid->MouseToCell(x, y, col, row);
    const int oldCol = FHoverCol;
    const int oldRow = FHoverRow;
    if (!inCell || col == 0) {
        FHoverCol = FHoverRow = -1;
    } else {
        FHoverCol = col;
        FHoverRow = row;
    }
    if (oldCol == FHoverCol && oldRow == FHoverRow)
        return;
    if (oldCol >= 0 && oldRow >= 0)
        BoardGrid->RepaintCell(oldCol, oldRow);
    if (FHoverCol >= 0)
        BoardGrid->RepaintCell(FHoverCol, FHoverRow);
}

void TFormBoardTable::GridMouseUp(int x, int y)
{
    int col = -1;
    int row = -1;
    if (!BoardGrid->MouseToCell(x, y, col, row) || col == 0)
        return;
    auto* item = static_cast<TBoardTableItem*>(BoardGrid->Objects(col, row));
    if (!item)
        return;
    // Only the first row of a category's block holds the category object, so the search walks up
    // column 0 to the nearest one.
    TBoardTableItem* category = nullptr;
    for (int r = row; r >= 0 && !category; --r)
        category = static_cast<TBoardTableItem*>(BoardGrid->Objects(0, r));
    // The callback runs before Close, because closing frees the table and with it the two items
    // passed here.
    if (OnSelect)
        OnSelect(category, item);
    Close();
}
