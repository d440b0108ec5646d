/*
 * Shows a list of names in a black grid of seven columns and reports the clicked one to the Target
 * window by its position in the list. SetItems stores the names, and BuildGrid lays them out, ties
 * each cell to its list index and measures the content. The mouse handler depends on those
 * measurements and indexes, so it is useful only after a build.
 */
#include "modules/derivsheet/showbrokerform.h"

#include "platform/core/messages.h"
#include "platform/ui/advstringgrid.h"

#include <QtWidgets/QVBoxLayout>

#include <QtWidgets/QHeaderView>

#include <cstdint>

namespace {
constexpr int kColumns = 7;
constexpr UINT kIssuerPicked = 3054;
} // namespace

TShowBrokerForm::TShowBrokerForm(TComponent* owner) : TForm(owner)
{
    SetName("ShowBrokerForm");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    resize(299, 156);
    AdvColumnGrid1 = new TAdvColumnGrid(this, this);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AdvColumnGrid1);
    AdvColumnGrid1->SetFixedRows(0);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->SetDefaultRowHeight(21);
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    AdvColumnGrid1->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& h, TVAlignment& v) {
        h = taCenter;
        v = vtaCenter;
    };
    AdvColumnGrid1->OnGetCellColor = [](TAdvStringGrid*, int, int, unsigned, TCellBrush& brush, TCellFont& font) {
        brush.Color = clBlack;
        font.Color = clAqua;
        font.Name = "Tahoma";
        font.Size = 12;
    };
    AdvColumnGrid1->OnMouseDown = [this](TAdvStringGrid*, TMouseButton, int x, int y) {
        AdvColumnGrid1MouseDown(x, y);
    };
    AdvColumnGrid1->OnResize = [this](TAdvStringGrid*) {
        // Undoes a size given from outside, such as by the layout. ContentWidth is 0 until the
        // first build. Qt sends no resize event for an unchanged size, so this does not repeat
        // itself.
        if (ContentWidth > 0)
            AdvColumnGrid1->resize(ContentWidth, ContentHeight);
    };
    OnCreate = [this] { MDIChildCreate(); };
    OnShow = [this] { MDIChildCreate(); };
    // Closing only hides the form, so the grid and its items are still there at the next show.
    OnClose = [](TCloseAction& action) { action = caHide; };
    OnDeactivate = [this] { Hide(); };
}

void TShowBrokerForm::MDIChildCreate()
{
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: black; background-color: black; }");
    SetCaption("發行單位");
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TShowBrokerForm::SetItems(const std::vector<std::string>& list)
{
    Items = list;
    if (!Items.empty())
        BuildGrid();
}

void TShowBrokerForm::BuildGrid()
{
    const int count = static_cast<int>(Items.size());
    AdvColumnGrid1->SetColCount(kColumns);
    // Rounds up: 15 names need 15 / 7 = 2 full rows and one more for the last name.
    AdvColumnGrid1->SetRowCount(count / kColumns + (count % kColumns ? 1 : 0));
    AdvColumnGrid1->ClearCells();
    for (int c = 0; c < kColumns; ++c)
        AdvColumnGrid1->SetColumnReadOnly(c, true);
    for (int k = 0; k < count; ++k) {
        AdvColumnGrid1->SetCells(k % kColumns, k / kColumns, Items[static_cast<std::size_t>(k)]);
        // The object slot carries the list index itself as a pointer value and must never be
        // dereferenced. Index 8 goes to column 1, row 1.
        AdvColumnGrid1->SetObjects(k % kColumns, k / kColumns, reinterpret_cast<void*>(static_cast<std::intptr_t>(k)));
    }
    AdvColumnGrid1->AutoSizeRows(false, 4);
    AdvColumnGrid1->AutoSizeColumns(false, 8);
    // The 10 added here and to the height is the margin that the mouse handler subtracts again;
    // the two must agree.
    ContentWidth = 10;
    for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c)
        ContentWidth += AdvColumnGrid1->ColWidths(c);
    ContentHeight = 10;
    for (int r = 0; r < AdvColumnGrid1->RowCount(); ++r)
        ContentHeight += AdvColumnGrid1->RowHeights(r);
    resize(ContentWidth, ContentHeight);
    AdvColumnGrid1->resize(ContentWidth, ContentHeight);
}

void TShowBrokerForm::AdvColumnGrid1MouseDown(int x, int y)
{
    // A click on the margin picks the nearest cell.
    if (x > ContentWidth - 10)
        x = ContentWidth - 11;
    // With two rows of 21 the height is 52 and the cells end at 42, so a click at 47 is moved to
    // 41, inside the last row.
    if (y > ContentHeight - 10)
        y = ContentHeight - 11;
    int col = -1, row = -1;
    std::intptr_t n = 0;
    // An unfilled cell in the last row, or a point outside the cells, leaves n at 0, the index of
    // the first name.
    if (AdvColumnGrid1->MouseToCell(x, y, col, row) && col >= 0 && row >= 0 && !AdvColumnGrid1->Cells(col, row).empty())
        n = reinterpret_cast<std::intptr_t>(AdvColumnGrid1->Objects(col, row));
    if (n < 0)
        n = 0;
    if (Target)
        SendMessage(Target, kIssuerPicked, 0, static_cast<LPARAM>(n));
}
