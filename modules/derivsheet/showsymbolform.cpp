/*
 * Lays a list of underlyings out in a five-column grid and turns a cell back into its list index.
 * The fill runs on create and on each show, so a list set while the form is hidden appears when it
 * is next shown. Each cell's object slot holds a small state number: the fill marks entries, mouse
 * moves switch the mark, and the colour callback and the click read it. Entries holds plain
 * pointers that the click dereferences again, so the items must outlive their use here.
 */
#include "modules/derivsheet/showsymbolform.h"

#include "modules/tickerwall/shared/contentobj.h"

#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"

#include <QtWidgets/QVBoxLayout>

#include <QtCore/QString>

#include <cstdint>

namespace {
constexpr int kColumns = 5;
constexpr UINT kUnderlyingPicked = 3056;
constexpr UINT kHidePicker = 4453;
// Cell objects: an empty cell, an underlying, the underlying under the mouse.
constexpr std::intptr_t kEmpty = 0, kEntry = 1, kHovered = 2;

// The slot's pointer type only carries a number and is never dereferenced. Column comes first
// here, while the colour and click callbacks pass row first.
std::intptr_t CellObject(TAdvStringGrid* grid, int col, int row)
{
    return reinterpret_cast<std::intptr_t>(grid->Objects(col, row));
}
} // namespace

TShowSymbolForm::TShowSymbolForm(TComponent* owner) : TForm(owner)
{
    SetName("ShowSymbolForm");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    resize(984, 606);
    AdvColumnGrid1 = new TAdvColumnGrid(this, this);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AdvColumnGrid1);
    AdvColumnGrid1->SetFixedRows(0);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->SetColCount(kColumns);
    AdvColumnGrid1->SetDefaultColWidth(56);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, Qt reports moves only while a button is held, and the hover colour would
    // not follow the mouse.
    AdvColumnGrid1->setMouseTracking(true);
    AdvColumnGrid1->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& h, TVAlignment& v) {
        h = taLeftJustify;
        v = vtaCenter;
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* grid, int row, int col, unsigned, TCellBrush& brush,
                                            TCellFont& font) {
        brush.Color = clBlack;
        font.Color = CellObject(grid, col, row) == kHovered ? HoverColor : NormalColor;
        font.Name = "Tahoma";
        font.Size = 16;
    };
    AdvColumnGrid1->OnMouseMove = [this](TAdvStringGrid*, int x, int y) { AdvColumnGrid1MouseMove(x, y); };
    AdvColumnGrid1->OnClickCell = [this](TAdvStringGrid*, int row, int col) { AdvColumnGrid1ClickCell(row, col); };
    AdvColumnGrid1->OnResize = [this](TAdvStringGrid*) {
        for (int c = 0; c < kColumns; ++c)
            AdvColumnGrid1->SetColWidths(c, AdvColumnGrid1->viewport()->width() / kColumns);
    };
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormCreate(); };
    // Hiding keeps the form and its list for the next show.
    OnClose = [](TCloseAction& action) { action = caHide; };
    OnDeactivate = [this] { Hide(); };
}

std::string TShowSymbolForm::CellText(const std::string& name)
{
    // A code part longer than five characters leaves only the name after the blank.
    const QString text = QString::fromStdString(name);
    // With no blank, indexOf gives -1 and the whole name stays. The blank counts towards the five:
    // "2330 台積電" gives 5 and stays whole, "123456 名稱" gives 7 and leaves "名稱".
    const int blank = static_cast<int>(text.indexOf(' '));
    if (blank + 1 > 5)
        return text.mid(blank + 1).toStdString();
    return name;
}

void TShowSymbolForm::FormCreate()
{
    SetCaption("有發行權證的標的個股");
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: black; background-color: black; }");
    // The colour callback reads both members, so a colour set from outside lasts only until the
    // next fill.
    HoverColor = clRed;
    NormalColor = clAqua;
    AdvColumnGrid1->ClearCells();
    if (Entries.empty()) {
        AdvColumnGrid1->SetRowCount(0);
        return;
    }
    const int count = static_cast<int>(Entries.size());
    // Seven entries give two rows; ten give three, the last one without entries.
    AdvColumnGrid1->SetRowCount(count / kColumns + 1);
    for (int c = 0; c < kColumns; ++c)
        AdvColumnGrid1->SetColumnReadOnly(c, true);
    for (int k = 0; k < count; ++k) {
        // CellText decodes UTF-8, so the CP950 name is converted first.
        const std::string name = plat::Cp950ToUtf8(Entries[static_cast<std::size_t>(k)]->Define.Name);
        // Entry 7 lands in column 2, row 1; the click reverses this as 2 + 5 * 1.
        AdvColumnGrid1->SetCells(k % kColumns, k / kColumns, CellText(name));
        AdvColumnGrid1->SetObjects(k % kColumns, k / kColumns, reinterpret_cast<void*>(kEntry));
    }
    AdvColumnGrid1->AutoSizeRows(false, 6);
    for (int c = 0; c < kColumns; ++c)
        AdvColumnGrid1->SetColWidths(c, std::max(56, AdvColumnGrid1->viewport()->width() / kColumns));
}

void TShowSymbolForm::AdvColumnGrid1MouseMove(int x, int y)
{
    int col = -1, row = -1;
    if (!AdvColumnGrid1->MouseToCell(x, y, col, row) || col < 0 || row < 0 || col >= AdvColumnGrid1->ColCount() ||
        row >= AdvColumnGrid1->RowCount())
        return;
    // Scanning the whole grid clears the old mark without remembering where it was, and only cells
    // whose mark changes are repainted.
    for (int r = 0; r < AdvColumnGrid1->RowCount(); ++r)
        for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c) {
            const std::intptr_t object = CellObject(AdvColumnGrid1, c, r);
            if (object == kEmpty)
                continue;
            const std::intptr_t wanted = (c == col && r == row) ? kHovered : kEntry;
            if (object != wanted) {
                AdvColumnGrid1->SetObjects(c, r, reinterpret_cast<void*>(wanted));
                AdvColumnGrid1->RepaintCell(c, r);
            }
        }
}

void TShowSymbolForm::AdvColumnGrid1ClickCell(int row, int col)
{
    // Both the plain and the hovered mark pass, so a click needs no mouse move before it.
    if (CellObject(AdvColumnGrid1, col, row) <= 0)
        return;
    const int k = col + kColumns * row;
    // SetList does not refill the grid, so a visible cell can lie beyond a newer, shorter list.
    if (k < 0 || k >= static_cast<int>(Entries.size()))
        return;
    SetCaption(plat::Cp950ToUtf8(Entries[static_cast<std::size_t>(k)]->Define.Name));
    // SendMessage returns only after the target has handled the pick.
    if (Target)
        SendMessage(Target, kUnderlyingPicked, static_cast<WPARAM>(k), static_cast<LPARAM>(k));
}

LRESULT TShowSymbolForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kHidePicker) {
        Hide();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}
