// TOrderCfgSetup, page 0 ("回報欄位"): the columns of BookKeep's report grids (two lists and
// their buttons, the grid's default columns) and the grid fonts through TypeFace's form.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/setuppages.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/fontnotices.h"
#include "common/contracts/ordernotices.h"
#include "common/records/gridrecords.h"
#include "components/controls/canvastools.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/panel.h"

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>

#include <algorithm>
#include <functional>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// BookKeep's column block: the field number first; BookKeep allocates and frees them with new
// and delete, and so do we for the blocks we hand it.
struct TColumnBlock {
    // The number that ties a block to a list row: the rows of ListBox2 and ListBox3 carry it as
    // their object, and ColumnCaption turns it into text.
    std::uint8_t FieldId;
    // Nothing here reads it; ApplyReportColumns writes 0 for the blocks it builds.
    std::uint8_t Alignment;
};
// Blocks cross to BookKeep as untyped pointers in a TList, so no compiler check would notice a
// changed layout; the size has to stay two bytes.
static_assert(sizeof(TColumnBlock) == 2);

// Inclusive upper bound of the loop in FillAvailableFields: 0 to 55 gives 56 numbers, less the
// four that FieldLeftOut refuses for every grid, so at most 52 are offered.
constexpr int LastField = 55;

bool FieldLeftOut(int field, int grid)
{
    // Field 0 is refused for grid 20 alone, the other four for every grid. This filters only what
    // is offered: ComboBox1Change still shows such a column when the grid's record already holds
    // it.
    return field == 39 || field == 48 || field == 51 || field == 52 || (field == 0 && grid == 20);
}

// Only these grids may gain columns; the others can only lose or reorder theirs.
bool OffersFields(int grid)
{
    // For example grid 2 offers fields, while grids 3 to 15 start with an empty ListBox2. Negative
    // numbers would pass the first test, so callers rule out -1 beforehand.
    return grid < 3 || grid == 16 || grid == 19 || grid == 20;
}

std::string ColumnCaption(int field)
{
    // The zeroed buffer makes the result an empty string when BookKeep's function is not bound,
    // and FillAvailableFields skips fields with an empty caption.
    char buffer[256] = {};
    if (bookkeep::vGetColumnValueA)
        bookkeep::vGetColumnValueA(static_cast<BYTE>(field), 1, nullptr, buffer);
    return buffer;
}

// Finds a grid's record in BookKeep's own pool, or gives nullptr when the pool is not there or the
// number lies outside it. The pointer leads into the vector's storage and would dangle once the
// vector grows, so callers look it up anew each time instead of keeping it. Columns and FontObj
// inside the record may still be null and are tested separately.
records::TAG_CGRIDCFG* PoolGrid(int grid)
{
    if (!bookkeep::GetReportBoardPoolPtr || grid < 0 || grid > 30)
        return nullptr;
    auto* pool = static_cast<std::vector<records::TAG_CGRIDCFG>*>(bookkeep::GetReportBoardPoolPtr());
    return pool && grid < static_cast<int>(pool->size()) ? &(*pool)[static_cast<std::size_t>(grid)] : nullptr;
}

int FieldOf(const TListBox* list, int row)
{
    // Reverses AsObject: the object slot of a row holds a plain number and must never be
    // dereferenced.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(list->ItemObject(row)));
}

// Compares captions, not field numbers, so two fields with the same caption count as one column
// when the lists are checked for duplicates.
bool Holds(const TListBox* list, const std::string& caption)
{
    for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i) == caption)
            return true;
    return false;
}

void* AsObject(int field)
{
    // Field 0 becomes a null pointer here, so a null object on a row is a valid field and can't be
    // used to mean "none".
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(field));
}

int GridOf(const TComboBox* combo)
{
    // Grid 0 is stored as a null object as well, so the missing choice is recognised by the index
    // and reported as -1. Callers must test for it before using the number.
    return combo->ItemIndex() < 0 ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(combo->SelectedObject()));
}

TComponent* GridArg(int grid)
{
    // BookKeep takes the grid's number in the place of a grid.
    return reinterpret_cast<TComponent*>(static_cast<std::intptr_t>(grid));
}

} // namespace

// Runs once, from FillReportColumnPage while ListBox2 is still null. PanelColumns, PanelFonts,
// ComboBox1 and ComboBox3 must exist by then, because this method only places them and hooks their
// events.
void TOrderCfgSetup::BuildColumnPage()
{
    // The two sub-page buttons over both sub-pages.
    auto* bar = new TPanel(this, TabSheet1);
    bar->SetBevelOuter(bvPanelNone);
    // The bar came after the sub-pages, so the page lays the three out itself: the bar on top,
    // the shown sub-page under it.
    plat::SetAlignOf(PanelColumns, alNone);
    plat::SetAlignOf(PanelFonts, alNone);
    auto* sheet = static_cast<QWidget*>(TabSheet1);
    // Both sub-pages get the same rectangle, so it doesn't matter which one is shown. A sheet 400
    // high gives them 364 below the 36 of the bar; a sheet lower than the bar gives 0 instead of a
    // negative height.
    auto layout = [sheet, bar, this] {
        bar->setGeometry(0, 0, sheet->width(), 36);
        PanelColumns->setGeometry(0, 36, sheet->width(), std::max(0, sheet->height() - 36));
        PanelFonts->setGeometry(0, 36, sheet->width(), std::max(0, sheet->height() - 36));
    };
    struct TResizeFilter : QObject {
        std::function<void()> Layout;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                Layout();
            // False lets the event go on to the sheet, which still has to handle its own resize.
            return false;
        }
    };
    auto* filter = new TResizeFilter;
    // The sheet becomes the owner, so the filter and the pointers captured in its layout function
    // go away together with the sheet.
    filter->setParent(sheet);
    filter->Layout = layout;
    sheet->installEventFilter(filter);
    // The filter acts only on later resizes, so the first placement has to be made by hand.
    layout();
    ButtonColumnView = new TBitBtn(this, bar);
    ButtonColumnView->SetCaption("回報欄位");
    ButtonColumnView->setGeometry(12, 6, 96, 26);
    ButtonColumnView->SetTag(0);
    ButtonFontView = new TBitBtn(this, bar);
    ButtonFontView->SetCaption("字型設定");
    ButtonFontView->setGeometry(116, 6, 96, 26);
    ButtonFontView->SetTag(1);
    ButtonColumnView->OnClick = [this](TComponent*) { OpenColumnView(); };
    ButtonFontView->OnClick = [this](TComponent*) {
        // Nothing to show before a grid is chosen on the column sub-page.
        if (ComboBox1->ItemIndex() < 0)
            return;
        // Clear drops the choice, so the index is saved first. The list is copied from ComboBox1
        // at each click because FillReportColumnPage may have refilled that one; an index that no
        // longer fits falls back to 0.
        const int kept = ComboBox3->ItemIndex();
        ComboBox3->Clear();
        for (int i = 0; i < ComboBox1->ItemCount(); ++i)
            ComboBox3->AddItem(ComboBox1->ItemText(i), ComboBox1->ItemObject(i));
        ComboBox3->SetItemIndex(kept >= 0 && kept < ComboBox3->ItemCount() ? kept : 0);
        OpenFontView();
        // Called directly so that the chosen grid's font is loaded on every visit. It comes after
        // OpenFontView because ComboBox3Change does nothing to the form while fontForm_ is null.
        ComboBox3Change(ComboBox3);
    };

    QWidget* panel = PanelColumns;
    Label1 = new TLabel(this, panel);
    Label1->SetCaption("回報看盤");
    Bevel3 = new QFrame(panel);
    Bevel3->setFrameShape(QFrame::HLine);
    Bevel3->setFrameShadow(QFrame::Sunken);
    Label2 = new TLabel(this, panel);
    Label3 = new TLabel(this, panel);
    ListBox2 = new TListBox(this, panel);
    ListBox3 = new TListBox(this, panel);
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto button = [this, panel](const char* caption, int width, std::function<void()> click) {
        auto* b = new TBitBtn(this, panel);
        b->SetCaption(caption);
        b->resize(width, 26);
        b->OnClick = [click](TComponent*) { click(); };
        return b;
    };
    SpeedButtonAdd = button(">>", 40, [this] { SpeedButtonAddClick(nullptr); });
    SpeedButtonDel = button("<<", 40, [this] { SpeedButtonDelClick(nullptr); });
    SpeedButtonUp = button("上移", 56, [this] { SpeedButtonUpClick(nullptr); });
    SpeedButtonDown = button("下移", 56, [this] { SpeedButtonDownClick(nullptr); });
    ButtonDefault = button("預設值", 72, [this] { ButtonDefaultClick(nullptr); });
    ComboBox1->OnChange = [this](TComponent* s) { ComboBox1Change(s); };
    ComboBox3->OnChange = [this](TComponent* s) { ComboBox3Change(s); };
    PanelColumns->OnResize = [this](TComponent*) { PanelListSelectResize(); };

    FontDefault = new TBitBtn(this, PanelFonts);
    FontDefault->SetCaption("預設值");
    FontDefault->setGeometry(224, 12, 72, 26);
    FontDefault->OnClick = [this](TComponent* s) { FontDefaultClick(s); };
    // The one font that ComboBox3Change, FontDefaultClick and ApplyReportFont pass between
    // BookKeep and the font form; all three give up while it is missing.
    workFont_ = std::make_unique<TFont>();
    PanelListSelectResize();
}

void TOrderCfgSetup::PanelListSelectResize()
{
    // A resize may arrive before BuildColumnPage has made the controls placed below.
    if (!ListBox2)
        return;
    const int w = PanelColumns->width();
    const int h = PanelColumns->height();
    Label1->move(12, 12);
    ComboBox1->move(12, Label1->y() + Label1->height());
    Bevel3->setGeometry(12, ComboBox1->y() + ComboBox1->height() + 12, w - 24, 2);
    Label2->move(12, Bevel3->y() + 12);
    const int listTop = Label2->y() + Label2->height() + 12;
    // The lists share what the Add button and the gaps leave. With w = 600 and a button 40 wide,
    // each gets (600 - 40) / 2 - 34 = 246: ListBox2 spans 12 to 258, the button 280 to 320 and
    // ListBox3 342 to 588, which leaves 12 at the right edge.
    const int listWidth = (w - SpeedButtonAdd->width()) / 2 - 34;
    ListBox2->setGeometry(12, listTop, listWidth, h - listTop - 12);
    SpeedButtonAdd->move(ListBox2->x() + ListBox2->width() + 22, Bevel3->y() + (h - Bevel3->y()) / 5);
    SpeedButtonDel->move(SpeedButtonAdd->x(), SpeedButtonAdd->y() + SpeedButtonAdd->height() + 20);
    Label3->move(SpeedButtonAdd->x() + SpeedButtonAdd->width() + 22, Label2->y());
    // Shorter than ListBox2 by one button row and its gap, so the buttons below end level with
    // ListBox2. With a list height of 300 and buttons of 26, this one gets 262.
    ListBox3->setGeometry(Label3->x(), listTop, listWidth, ListBox2->height() - SpeedButtonUp->height() - 12);
    const int buttonsTop = ListBox3->y() + ListBox3->height() + 12;
    // The row is placed from right to left, each button measured from the one before, so this
    // order has to stay.
    ButtonDefault->move(ListBox3->x() + ListBox3->width() - ButtonDefault->width(), buttonsTop);
    SpeedButtonDown->move(ButtonDefault->x() - 24 - SpeedButtonDown->width(), buttonsTop);
    SpeedButtonUp->move(SpeedButtonDown->x() - 1 - SpeedButtonUp->width(), buttonsTop);
}

void TOrderCfgSetup::FillReportColumnPage()
{
    if (!ListBox2)
        BuildColumnPage();
    // Cleared before the page test: while another page is active no grid is chosen, GridOf gives
    // -1 and ApplyReportColumns refuses to write.
    ComboBox1->Clear();
    TCustomTabSheetes* active = PageControl1->ActivePage();
    if (!active || active->PageIndex() != ticketsetup::PageReportColumns)
        return;
    columnsStale_ = 1;
    Label2->SetCaption("所有欄位");
    Label3->SetCaption("欲顯示欄位");
    Label1->SetCaption("回報看盤");
    ButtonDefault->show();
    const int fontChoice = ComboBox3->ItemIndex();
    LoadFieldConfigGrids();
    // The font list keeps its choice between visits.
    if (fontChoice >= 0 && fontChoice < ComboBox3->ItemCount())
        ComboBox3->SetItemIndex(fontChoice);
    if (ComboBox1->ItemCount() > 0) {
        ComboBox1->SetItemIndex(0);
        ComboBox1Change(ComboBox1);
    }
}

// Offers the fields that ListBox3 does not show yet, in order of their numbers. ListBox3 must
// already hold the grid's columns, or shown fields would be offered a second time.
void TOrderCfgSetup::FillAvailableFields(int grid)
{
    ListBox2->Clear();
    if (!OffersFields(grid))
        return;
    for (int field = 0; field <= LastField; ++field) {
        if (FieldLeftOut(field, grid))
            continue;
        const std::string caption = ColumnCaption(field);
        if (!caption.empty() && !Holds(ListBox3, caption))
            ListBox2->AddItem(caption, AsObject(field));
    }
}

void TOrderCfgSetup::ComboBox1Change(TComponent*)
{
    // The lists hold one grid at a time and are read again from the pool at each change. Edits
    // reach the pool only through ApplyReportColumns, so those not applied are gone after
    // switching grids.
    ListBox2->Clear();
    ListBox3->Clear();
    const int grid = GridOf(ComboBox1);
    if (grid < 0)
        return;
    currentGrid_ = grid;
    if (records::TAG_CGRIDCFG* record = PoolGrid(grid)) {
        if (record->Columns)
            for (int i = 0; i < record->Columns->Count(); ++i)
                if (const auto* block = static_cast<const TColumnBlock*>(record->Columns->Items(i)))
                    ListBox3->AddItem(ColumnCaption(block->FieldId), AsObject(block->FieldId));
    }
    Label3->SetCaption(ComboBox1->ItemText(ComboBox1->ItemIndex()) + "欄位");
    FillAvailableFields(grid);
    if (ListBox3->Count() > 0)
        ListBox3->SetItemIndex(0);
}

void TOrderCfgSetup::SpeedButtonAddClick(TComponent*)
{
    if (ListBox2->selectedItems().isEmpty())
        return;
    // New columns go in after the current row of ListBox3. With p = 2, two fields land in rows 3
    // and 4, in their ListBox2 order; without a current row p stays negative and all are appended.
    int p = ListBox3->ItemIndex();
    std::vector<std::string> moved;
    for (int i = 0; i < ListBox2->Count(); ++i) {
        QListWidgetItem* row = ListBox2->item(i);
        if (!row->isSelected())
            continue;
        row->setSelected(false);
        const std::string caption = ListBox2->Item(i);
        if (Holds(ListBox3, caption))
            continue;
        if (p < 0) {
            ListBox3->AddItem(caption, ListBox2->ItemObject(i));
        } else {
            auto* added = new QListWidgetItem(QString::fromStdString(caption));
            // The field number travels on as the row's data, because ApplyReportColumns reads it
            // back from there through FieldOf.
            added->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(ListBox2->ItemObject(i))));
            ListBox3->insertItem(++p, added);
        }
        // Rows are removed only after the loop, since taking them out here would shift the indexes
        // still to be visited. Captions are kept rather than indexes for the same reason.
        moved.push_back(caption);
    }
    for (const std::string& caption : moved)
        for (int i = ListBox2->Count() - 1; i >= 0; --i)
            if (ListBox2->Item(i) == caption)
                delete ListBox2->takeItem(i);
    SetModified(true);
}

void TOrderCfgSetup::SpeedButtonDelClick(TComponent*)
{
    if (ListBox3->selectedItems().isEmpty())
        return;
    // The last column is never removed.
    for (int i = 0; i < ListBox3->Count() && ListBox3->Count() >= 2;) {
        if (!ListBox3->item(i)->isSelected()) {
            ++i;
            continue;
        }
        const std::string caption = ListBox3->Item(i);
        // The field returns to the end of ListBox2, even for a grid that OffersFields refuses, so
        // it can be put back until the lists are filled again.
        if (!Holds(ListBox2, caption))
            ListBox2->AddItem(caption, ListBox3->ItemObject(i));
        delete ListBox3->takeItem(i);
    }
    ListBox3->setCurrentRow(-1);
    SetModified(true);
}

void TOrderCfgSetup::SpeedButtonUpClick(TComponent*)
{
    if (ListBox3->selectedItems().isEmpty())
        return;
    // Row 0 has no place above it, so the loop starts at 1. Going downwards keeps neighbours
    // together: with B and C selected in A B C, the steps give B A C and then B C A.
    for (int i = 1; i < ListBox3->Count(); ++i)
        if (ListBox3->item(i)->isSelected()) {
            QListWidgetItem* row = ListBox3->takeItem(i);
            ListBox3->insertItem(i - 1, row);
            // Row i now holds the neighbour that was passed; it must not be selected, or the next
            // step would move it too.
            ListBox3->item(i)->setSelected(false);
            row->setSelected(true);
        }
    SetModified(true);
}

void TOrderCfgSetup::SpeedButtonDownClick(TComponent*)
{
    if (ListBox3->selectedItems().isEmpty())
        return;
    // Runs from the bottom up, starting above the last row. The other direction would meet the
    // moved row again at i + 1 and carry it to the end in one click.
    for (int i = ListBox3->Count() - 2; i >= 0; --i)
        if (ListBox3->item(i)->isSelected()) {
            QListWidgetItem* row = ListBox3->takeItem(i);
            ListBox3->insertItem(i + 1, row);
            ListBox3->item(i)->setSelected(false);
            row->setSelected(true);
        }
    SetModified(true);
}

void TOrderCfgSetup::ButtonDefaultClick(TComponent*)
{
    SetModified(true);
    const int grid = GridOf(ComboBox1);
    if (grid < 0)
        return;
    // BookKeep fills this list with blocks it allocated; the list holds bare pointers, so each
    // block is deleted below once its number has been read.
    TList defaults;
    const std::string path = PlatformFolder(12) + "/OrderInitialSetup/DEFGRIDFIELD.ini";
    // Without the default file (or without defaults for the grid) the user's columns stay: an
    // empty grid would be of no use to anyone.
    if (!bookkeep::bLoadGridField2List || !bookkeep::bLoadGridField2List(path.c_str(), &defaults, GridArg(grid)) ||
        defaults.Count() == 0)
        return;
    ListBox3->Clear();
    for (int i = 0; i < defaults.Count(); ++i) {
        auto* block = static_cast<TColumnBlock*>(defaults.Items(i));
        ListBox3->AddItem(ColumnCaption(block->FieldId), AsObject(block->FieldId));
        delete block;
    }
    // Must follow the refill of ListBox3, which decides what is still on offer. The defaults are
    // only in the lists so far; ApplyReportColumns writes them to the pool.
    FillAvailableFields(grid);
    currentGrid_ = grid;

    // Ask the report windows first; only when one answered is the grid set.
    TAG_MYCOPYDATA record{};
    record.Kind = TAG_MYCOPYDATA::KindQuery;
    const HWND target = bookKeep_ ? bookKeep_->GetHandle() : HWND(0);
    if (!target)
        return;
    // SendMessage returns after the window has handled the message, so the answer can be read from
    // the same local record. Two zero tests follow, and either one ends the exchange without a set
    // message.
    SendMessage(target, WM_BOOKKEEPSETUP, 0, reinterpret_cast<LPARAM>(&record));
    if (record.ValueType == 0 || record.Number == 0)
        return;
    record.ValueType = 3;
    record.Number = grid;
    record.Kind = TAG_MYCOPYDATA::KindSet;
    SendMessage(target, WM_BOOKKEEPSETUP, 0, reinterpret_cast<LPARAM>(&record));
}

void TOrderCfgSetup::ComboBox3Change(TComponent*)
{
    const int grid = GridOf(ComboBox3);
    if (grid < 0)
        return;
    currentGrid_ = grid;
    if (!fontForm_ || grid > 30 || !workFont_)
        return;
    // Loads the pool's font into the working copy, so changes in the form leave the grid's font
    // alone until ApplyReportFont.
    if (records::TAG_CGRIDCFG* record = PoolGrid(grid); record && record->FontObj)
        workFont_->Assign(*record->FontObj);
    if (auto show =
            reinterpret_cast<typeface::TAssignFont2MFontDlg>(::GetProcAddress(typeFace_, "AssignFont2MFontDlg"));
        !show || !show(fontForm_, workFont_.get()))
        ShowTypeFaceFailure();
}

void TOrderCfgSetup::FontDefaultClick(TComponent*)
{
    const int grid = GridOf(ComboBox3);
    if (grid < 0 || grid > 30 || !workFont_)
        return;
    // Only the working font and the form are updated by this method; the pool's FontObj is
    // assigned in ApplyReportFont.
    if (bookkeep::RestoreFontSet2MyFont)
        bookkeep::RestoreFontSet2MyFont(GridArg(grid), workFont_.get());
    if (fontForm_)
        if (auto show =
                reinterpret_cast<typeface::TAssignFont2MFontDlg>(::GetProcAddress(typeFace_, "AssignFont2MFontDlg")))
            show(fontForm_, workFont_.get());
    SetModified(true);
}

// Replaces the chosen grid's columns with the rows of ListBox3, in their shown order, then has
// BookKeep save them. Returns false with nothing changed when no grid is chosen or its record has
// no column list.
bool TOrderCfgSetup::ApplyReportColumns()
{
    const int grid = GridOf(ComboBox1);
    if (grid < 0 || !ListBox3)
        return false;
    currentGrid_ = grid;
    records::TAG_CGRIDCFG* record = PoolGrid(grid);
    if (!record || !record->Columns)
        return false;
    TList* columns = record->Columns;
    // The list does not free what its pointers lead to, so the blocks are deleted before Clear
    // forgets them. The new ones made below pass to BookKeep with the list.
    for (int i = 0; i < columns->Count(); ++i)
        delete static_cast<TColumnBlock*>(columns->Items(i));
    columns->Clear();
    for (int i = 0; i < ListBox3->Count(); ++i)
        columns->Add(new TColumnBlock{static_cast<std::uint8_t>(FieldOf(ListBox3, i)), 0});
    if (bookkeep::SaveGridField2File)
        bookkeep::SaveGridField2File(grid, columns, ",");
    return true;
}

bool TOrderCfgSetup::ApplyReportFont()
{
    const int grid = GridOf(ComboBox3);
    if (grid < 0 || grid > 30 || !fontForm_ || !workFont_)
        return false;
    // The way back from ComboBox3Change: form to working font, then to the pool and to BookKeep.
    // On failure the method ends before the pool is touched.
    auto copy = reinterpret_cast<typeface::TAssignFontCfg>(::GetProcAddress(typeFace_, "AssignFontCfg"));
    if (!copy || !copy(fontForm_, workFont_.get())) {
        ShowTypeFaceFailure();
        return false;
    }
    currentGrid_ = grid;
    if (records::TAG_CGRIDCFG* record = PoolGrid(grid); record && record->FontObj)
        record->FontObj->Assign(*workFont_);
    if (bookkeep::AssignFont2Node)
        bookkeep::AssignFont2Node(GridArg(grid), workFont_.get(), false);
    return true;
}
