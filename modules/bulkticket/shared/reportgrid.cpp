/*
 * Pages a list of order report rows through a grid and draws its header, cells, buttons and check
 * boxes. SetData takes the list, lays out the columns, works out the last page, draws the header
 * and calls ShowPage, which fills the visible rows through FillRow; the scrolling methods move
 * currentPage_ or the selection and show the page again. currentPage_ and lastPage_ count pages in
 * two-line mode but row indexes in single-line mode, a difference the paging code has to respect.
 * HookGridEvents puts the engine's handlers on the grid, and the destructor gives the old ones
 * back. Columns must be set before data.
 */
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/orderlayoutcover.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/colors.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Cell margin the engine lays its rows out with.
constexpr int kCellMargin = 2;
// Extra width per column when the page is auto-sized.
constexpr int kColumnPadding = 14;
// The margin the grid keeps each side of a cell's text, which its auto-size counts as well.
constexpr int kTextMargin = 2;
// The order set-up item of the price marks and its Enabled field.
constexpr BYTE kPriceMarkItem = 12;
constexpr BYTE kEnabledField = 4;

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The store breaks two-line texts with a carriage return; the grid draws a line feed.
std::string ForDisplay(std::string text)
{
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

} // namespace

// ---- the order data store and the order-server client ----

TReportBoard& ReportBoardAt(int board)
{
    auto* pool =
        bookkeep::GetReportBoardPoolPtr ? static_cast<TReportBoardPool*>(bookkeep::GetReportBoardPoolPtr()) : nullptr;
    // A missing pool, a negative index and one past the end all raise the same exception, which
    // the engine's resize and click handlers catch.
    if (!pool || board < 0 || board >= static_cast<int>(pool->size()))
        throw std::out_of_range("vector");
    return (*pool)[std::size_t(board)];
}

std::string ColumnValueA(int kind, int mode, void* data)
{
    char buffer[256] = {};
    if (bookkeep::vGetColumnValueA)
        bookkeep::vGetColumnValueA(BYTE(kind), BYTE(mode), data, buffer);
    return records::FieldString(buffer);
}

bool CanModify(records::ReportEntry* entry)
{
    return brokerlink::CanModifyOrder && brokerlink::CanModifyOrder(entry);
}

int SecondStockOf(records::ReportEntry* entry)
{
    return bookkeep::HasSecondStockforHORDRPT && bookkeep::HasSecondStockforHORDRPT(entry) ? 1 : 0;
}

// Returns the character after the second underscore: "A_B_S" gives 'S'. Fewer than two
// underscores, or nothing after the second, give 0.
char SecondLegSide(const std::string& secondLeg)
{
    std::size_t at = 0;
    for (int field = 0; field < 2; ++field) {
        at = secondLeg.find('_', at);
        if (at == std::string::npos)
            return 0;
        ++at;
    }
    return at < secondLeg.size() ? secondLeg[at] : 0;
}

// Measured in code page 950, where a Chinese character takes two bytes and an ASCII letter one, so
// the count stands for the text's width in half-width units.
int ByteLength(const std::string& utf8)
{
    return static_cast<int>(plat::Utf8ToCp950(utf8).size());
}

void HeaderButtonOrText(TAdvColumnGrid* grid, int col, const std::string& caption)
{
    if (!grid->HasButton(col, 0))
        grid->SetCells(col, 0, caption);
}

std::string RecordColumnText(records::ReportEntry*)
{
    return {};
}

// ---- construction and set-up ----

CReportGrid::CReportGrid(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, bool singleLine)
    : grid_(grid), bookKeep_(bookKeep), savedOrder_(std::make_unique<TList>()), singleLine_(singleLine)
{
    if (grid_) {
        const QFont f = grid_->font();
        font_.SetName(f.family().toStdString());
        // Qt reports -1 for a font sized in pixels; font_ then keeps its default size.
        if (f.pointSize() > 0)
            font_.SetSize(f.pointSize());
    }
    CreateCovers();
}

CReportGrid::~CReportGrid()
{
    // The grid outlives its engine: give it back the handlers it had, or it would call a
    // destroyed engine on its next resize, click or paint.
    if (hooked_ && grid_) {
        // Only an engine that hooked the grid may restore: otherwise the saved handlers are empty
        // and would wipe the grid's own. Engines hooked on the same grid one after another must be
        // destroyed in reverse order, since a later one has saved the handlers of the earlier.
        grid_->OnResize = savedResize_;
        grid_->OnClickCell = savedClick_;
        grid_->OnGetCellColor = savedColor_;
        grid_->OnDrawCell = savedDraw_;
    }
}

void CReportGrid::CreateCovers()
{
    orderConfig_ = std::make_unique<TOrderConfigInterface>();
    cfgCover_ = std::make_unique<COrderCfgTypeCover>(1);
    layoutCover_ = std::make_unique<COrderLayoutCover>(0);
}

void CReportGrid::HookGridEvents()
{
    // To be called once per engine: a second call would save the engine's own handlers, and the
    // draw handler would then call itself without end.
    savedResize_ = grid_->OnResize;
    savedClick_ = grid_->OnClickCell;
    savedColor_ = grid_->OnGetCellColor;
    hooked_ = true;
    // A board outside the pool is the owner's mistake; it ends the event, not the program.
    grid_->OnResize = [this](TAdvStringGrid* sender) {
        try {
            GridResized(sender);
        } catch (const std::out_of_range&) {
        }
    };
    grid_->OnClickCell = [this](TAdvStringGrid* sender, int row, int col) {
        try {
            GridClickCell(sender, row, col);
        } catch (const std::out_of_range&) {
        }
    };
    grid_->OnGetCellColor = [this](TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                   TCellFont& font) { GridGetCellColor(sender, row, col, state, brush, font); };
    // The rows' grid lines: one pixel along each cell's bottom in the header text colour (entry
    // 30); there are no vertical lines.
    savedDraw_ = grid_->OnDrawCell;
    grid_->OnDrawCell = [this](TAdvStringGrid* sender, int col, int row, const TRect& rect, QPainter* canvas) {
        if (savedDraw_)
            savedDraw_(sender, col, row, rect, canvas);
        if (colors_ && canvas)
            canvas->fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Right - rect.Left, 1), plat::ToQColor(Entry(30)));
    };
}

TColor CReportGrid::Entry(int n) const
{
    return colors_ && n >= 0 && n < KMWCOLOR::SlotCount ? TColor(colors_->Slots[n]) : TColor(0);
}

void CReportGrid::SetColors(KMWCOLOR* colors)
{
    // Only the pointer is kept and the entries are read while painting, so the table must outlive
    // the engine's use of it.
    colors_ = colors;
    if (!colors_)
        return;
    grid_->SetFixedColor(Entry(29));
    grid_->setShowGrid(false);
}

void CReportGrid::ApplyFont()
{
    const QFont f = font_.ToQFont();
    grid_->setFont(f);
    grid_->horizontalHeader()->setFont(f);
}

void CReportGrid::SetCellFitting(int col, int row, const std::string& text)
{
    grid_->SetCells(col, row, text);
    // Measured only for a text that may not fit: live prices arrive many times a second.
    const int room = grid_->ColWidths(col) - 2 * kTextMargin - kColumnPadding;
    // Columns only grow here. A column 60 wide has room for 60 - 4 - 14 = 42; a text 50 wide makes
    // it 50 + 4 + 14 = 68.
    if (grid_->TextWiderThan(text, room))
        grid_->SetColWidths(col, grid_->TextWidth(text) + 2 * kTextMargin + kColumnPadding);
}

void CReportGrid::SetGridFont(TFont* font)
{
    if (font)
        font_ = *font;
    ApplyFont();
}

void CReportGrid::SetColumns(TList* columns)
{
    columns_ = columns;
    const int count = columns_ ? columns_->Count() : 0;
    if (grid_->ColCount() > count)
        grid_->ClearCells();
    grid_->SetColCount(count);
}

int CReportGrid::RowHeightForLines(int lines) const
{
    // With a text height of 16 and a margin of 2, one line gives 16 * 1.2 + 4 = 23 and two lines
    // give 16 * 2.2 + 4 = 39, both cut to whole pixels.
    const int h = grid_->TextHeight("中");
    const int margin = grid_->CellMargin() < 1 ? kCellMargin : grid_->CellMargin();
    return static_cast<int>(h * (lines + 0.2) + 2 * margin);
}

// With 10 rows per page, 20 rows fill pages 0 and 1 exactly, so q = 2 is taken back to 1; 21 rows
// give 2 and an empty list 0. In single-line mode 20 rows give 19, the index of the last row.
int CReportGrid::LastIndex(int n) const
{
    if (rowsPerPage_ <= 0)
        return 0;
    if (singleLine_)
        return n > 0 ? n - 1 : 0;
    const int q = n / rowsPerPage_;
    return (n % rowsPerPage_ == 0 && q > 0) ? q - 1 : q;
}

void CReportGrid::LayOutRows()
{
    const int height = grid_->DefaultRowHeight();
    // Only whole rows count: a client height of 400 with a header and rows of 39 gives 361 / 39 =
    // 9. A grid too low for one row gives 0, which has to be checked before dividing by
    // rowsPerPage_.
    rowsPerPage_ = height > 0 ? std::max(0, (grid_->ClientHeight() - grid_->FixedRowHeight()) / height) : 0;
    const int rows = grid_->FixedRows() + rowsPerPage_;
    if (grid_->RowCount() != rows)
        grid_->SetRowCount(rows);
}

void CReportGrid::SetupColumns()
{
    if (!columns_)
        return;
    grid_->ClearCells();
    grid_->SetColCount(columns_->Count());
    grid_->SetCellMargin(kCellMargin);
    ApplyFont();
    const int height = RowHeightForLines(singleLine_ ? 1 : 2);
    if (grid_->RowCount() < 1)
        grid_->SetRowCount(1);
    grid_->SetFixedRows(1);
    grid_->SetDefaultRowHeight(height);
    grid_->SetFixedRowHeight(height);
    for (int c = 0; c < grid_->ColCount(); ++c) {
        TGridColumnItem item = grid_->Columns(c);
        item.Alignment = taCenter;
        item.VAlignment = vtaCenter;
        grid_->SetColumn(c, item);
        grid_->SetColumnReadOnly(c, true);
    }
    // Rows per page follow from the new row height at once, so that the last index of the
    // data handed over next is counted in pages of this layout.
    LayOutRows();
}

// ---- data, pages and scrolling ----

void CReportGrid::SetData(TList* rows, int kind, int page, bool keepCopy)
{
    // The list is used in place, not copied, so it must stay alive as long as the engine shows it;
    // ShowPage also hands it to SortRows as it is.
    data_ = rows;
    kind_ = kind;
    // Keeps the order the rows were handed over in, before ShowPage may sort them. Only the
    // pointers are copied, not the rows.
    if (keepCopy && rows) {
        savedOrder_->Clear();
        for (void* item : rows->Items())
            savedOrder_->Add(item);
        hasSavedOrder_ = true;
    }
    SetupColumns();
    // Taken as given, without a check against the last page: a page past the end shows as blank
    // rows.
    currentPage_ = page;
    lastPage_ = data_ ? LastIndex(data_->Count()) : 0;
    DrawHeader();
    // keepCopy doubles as the sort switch: UpdateData has its rows copied and sorted, while the
    // call from GridResized does neither.
    ShowPage(keepCopy);
}

void CReportGrid::UpdateData(TList* rows, int kind)
{
    // Compares the list as it is now with the last page remembered from before. With 10 rows per
    // page, removing one of 11 rows while page 1 is shown changes the last index from 1 to 0, so
    // page 0 is shown instead of an empty one.
    if (data_ && currentPage_ == lastPage_ && LastIndex(data_->Count()) != lastPage_)
        currentPage_ = std::max(0, currentPage_ - 1);
    SetData(rows, kind, currentPage_, true);
}

void CReportGrid::Refresh(bool sortFirst)
{
    if (data_ && LastIndex(data_->Count()) != lastPage_) {
        grid_->ClearCells();
        DrawHeader();
    }
    ShowPage(sortFirst);
}

void CReportGrid::ShowPage(bool sortFirst)
{
    TGridUpdatesOff updatesOff(grid_);
    LayOutRows();
    if (sortFirst && sortOrder_ != 0 && data_)
        SortRows(data_);
    // currentPage_ is already a row index in single-line mode. With 10 rows per page, page 2
    // starts at row 20 in two-line mode, the same row a currentPage_ of 20 gives in single-line
    // mode.
    const int start = singleLine_ ? currentPage_ : currentPage_ * rowsPerPage_;
    int gridRow = 1;
    if (data_)
        for (int i = std::max(0, start); i < data_->Count() && gridRow < grid_->RowCount(); ++i, ++gridRow)
            FillRow(data_->Items(i), board_, gridRow);
    // Rows past the end of the list must lose their objects, buttons and check boxes as well as
    // their text, or a short last page would keep those of the page before.
    for (; gridRow < grid_->RowCount(); ++gridRow)
        for (int c = 0; c < grid_->ColCount(); ++c) {
            grid_->SetCells(c, gridRow, "");
            grid_->SetObjects(c, gridRow, nullptr);
            grid_->RemoveButton(c, gridRow);
            grid_->RemoveCheckBox(c, gridRow);
        }
    // An empty page keeps the widths it had: sized to no rows the columns would shrink under
    // their titles. The titles count too, or a column of check boxes cuts its 選取 to 選.
    if (data_ && data_->Count() > 0)
        grid_->AutoSizeColumns(true, kColumnPadding);
}

void CReportGrid::ScrollBy(int n)
{
    if (rowsPerPage_ <= 0)
        return;
    const int step = singleLine_ ? 1 : rowsPerPage_;
    // With 25 rows in single-line mode and 10 per page, lastPage_ is 24 and the last page starts
    // at (24 / 10) * 10 = 20.
    const int lastStart = singleLine_ ? (lastPage_ / rowsPerPage_) * rowsPerPage_ : lastPage_;
    const int selected = std::max(1, grid_->Row());
    const int r = selected + n;
    if (r > 0 && r <= rowsPerPage_) {
        grid_->SetRow(r);
        return;
    }
    // The target's index in the whole list, from 0. In two-line mode on page 1, with 10 rows per
    // page and row 10 selected, one step down gives 10 + 10 + 1 - 1 = 20, which becomes page 2,
    // row 1; if page 1 is the last, 20 reaches (1 + 1) * 10 and the selection stays on row 10.
    const int p = selected + currentPage_ * step + n - 1;
    int target;
    if (p >= (lastStart + 1) * step) {
        currentPage_ = lastStart;
        target = rowsPerPage_;
    } else if (p < 0) {
        currentPage_ = 0;
        target = 1;
    } else {
        currentPage_ = singleLine_ ? (p / rowsPerPage_) * rowsPerPage_ : p / rowsPerPage_;
        target = p % rowsPerPage_ + 1;
    }
    grid_->SetRow(target);
    ShowPage(false);
}

void CReportGrid::PriorPage()
{
    // The selected row keeps its place: from page 1, row 3, with 10 rows per page, p is 2, which
    // is page 0, row 3. On page 0 the selection goes to row 1.
    ScrollBy(-rowsPerPage_);
    ShowPage(false);
}

void CReportGrid::NextPage()
{
    ScrollBy(rowsPerPage_);
    ShowPage(false);
}

void CReportGrid::FirstPage()
{
    currentPage_ = 0;
    ShowPage(false);
}

void CReportGrid::LastPage()
{
    currentPage_ = lastPage_;
    ShowPage(false);
}

int CReportGrid::CurrentPage()
{
    if (singleLine_ && lastPage_ > 0)
        return rowsPerPage_ > 0 ? currentPage_ / rowsPerPage_ + 1 : 1;
    return currentPage_ + 1;
}

int CReportGrid::PageCount()
{
    // A list that fits on one page (the last page starting at row 0) is one page, not none, and so
    // is a list in a grid with no room for a row yet: the windows print "current/count".
    if (singleLine_)
        return rowsPerPage_ > 0 ? lastPage_ / rowsPerPage_ + 1 : 1;
    LayOutRows();
    if (rowsPerPage_ <= 0)
        return 1;
    // Counts from total_, not from the list in hand, and stores the result in lastPage_, which
    // ScrollBy and LastPage then use in place of the value SetData worked out. With 10 rows per
    // page a total of 20 gives 2 pages, 21 gives 3 and 0 gives 1.
    const int q = total_ / rowsPerPage_;
    lastPage_ = (q > 0 && total_ % rowsPerPage_ == 0) ? q - 1 : q;
    return lastPage_ + 1;
}

void CReportGrid::GridResized(TAdvStringGrid* sender)
{
    if (!active_) {
        if (savedResize_)
            savedResize_(sender);
        return;
    }
    const int height = grid_->ClientHeight();
    // Only a new height changes the rows per page, so a change of width alone is ignored. The view
    // goes back to the first page, since the old page number would point at other rows.
    if (height != lastClientHeight_ && data_) {
        SetData(data_, kind_, 0, false);
        lastClientHeight_ = height;
    }
}

// ---- header and rows ----

void CReportGrid::DrawHeader()
{
    if (!columns_)
        return;
    for (int c = 0; c < columns_->Count(); ++c) {
        void* d = columns_->Items(c);
        const int kind = ColumnKind(d);
        grid_->SetObjects(c, 0, d);
        std::string title = ColumnValueA(kind, 1, d);
        if (!singleLine_ && bookkeep::Insert13) {
            char buffer[256] = {};
            std::strncpy(buffer, title.c_str(), sizeof buffer - 1);
            title = bookkeep::Insert13(buffer);
        }
        const int length = ByteLength(title);
        const int fixedHeight = grid_->FixedRowHeight();
        if (kind == column_kind::Check) {
            const int width = static_cast<int>(font_.Size() * length * 0.55);
            grid_->SetColWidths(c, width);
            grid_->SetCells(c, 0, "");
            grid_->AddButton(c, 0, static_cast<int>(0.9 * width), static_cast<int>(0.9 * fixedHeight),
                             ForDisplay(title));
            HeaderButtonOrText(grid_, c, ForDisplay(title));
        } else if (kind == column_kind::Delete && board_ != 28) {
            if (cfgCover_ && cfgCover_->GetShowDeleteAll()) {
                int width = static_cast<int>((std::ceil(length / 2.0) + 0.1) * grid_->DefaultRowHeight());
                if (!singleLine_)
                    width /= 2;
                grid_->SetCells(c, 0, "");
                grid_->AddButton(c, 0, width, static_cast<int>(0.9 * fixedHeight), ForDisplay(title));
                HeaderButtonOrText(grid_, c, ForDisplay(title));
            } else {
                grid_->SetCells(c, 0, ForDisplay(title));
            }
        } else if (kind == column_kind::Delete) {
            grid_->SetCells(c, 0, "刪");
        } else {
            grid_->SetCells(c, 0, ForDisplay(title));
        }
    }
}

std::string CReportGrid::OneLine(int kind, const std::string& value, bool secondLeg) const
{
    // Two-line mode leaves the breaks to ForDisplay. On one line a quantity "3\r5" becomes "3/5"
    // and an account "A\rB" becomes "A-B"; symbols and their names get the slash only when the
    // order has a second leg, and other parts are joined without a sign.
    if (!singleLine_ || value.find('\r') == std::string::npos)
        return value;
    std::string joint;
    if (kind == column_kind::Account)
        joint = "-";
    else if (kind == column_kind::Quantity ||
             ((kind == column_kind::Symbol || kind == column_kind::SymbolName) && secondLeg))
        joint = "/";
    std::string out;
    for (char c : value) {
        if (c == '\r')
            out += joint;
        else
            out += c;
    }
    return out;
}

void CReportGrid::FillRow(void* item, int board, int gridRow)
{
    grid_->SetObjects(0, gridRow, item);
    if (!singleLine_ && grid_->RowCount() > 1 && grid_->Row() < 1)
        grid_->SetRow(1);
    FillReportRow(static_cast<TReportRow*>(item), board, gridRow);
}

void CReportGrid::FillReportRow(TReportRow* row, int board, int gridRow)
{
    TList* columns = ReportBoardAt(board).Columns;
    if (!columns || !row)
        return;
    auto* entry = static_cast<records::ReportEntry*>(row->Record());
    const bool secondLeg = entry && entry->SecondSymbolRecord;
    const bool modifiable = CanModify(entry);
    for (int c = 0; c < columns->Count() && c < grid_->ColCount(); ++c) {
        const int kind = ColumnKind(columns->Items(c));
        grid_->SetCells(c, gridRow, "");
        const std::string value = ForDisplay(OneLine(kind, ColumnValueA(kind, 3, entry), secondLeg));
        switch (kind) {
        case column_kind::Check: {
            bool state = false;
            if (modifiable && board != 2) {
                if (grid_->GetCheckBoxState(c, gridRow, state))
                    grid_->SetCheckBoxState(c, gridRow, row->Check != 0);
                else
                    grid_->AddCheckBox(c, gridRow, row->Check != 0);
            } else {
                grid_->RemoveCheckBox(c, gridRow);
            }
            break;
        }
        case column_kind::Delete:
        case column_kind::Change:
            // The change button also needs a modify mark other than 'D'; the order records
            // this client keeps carry none, so every modifiable order gets it.
            if (modifiable) {
                const int side = static_cast<int>(RowHeightForLines(1) * 1.1);
                const int height = singleLine_ ? grid_->RowHeights(gridRow) : side;
                grid_->AddButton(c, gridRow, side, height, value, taCenter, vtaCenter);
            } else {
                grid_->RemoveButton(c, gridRow);
            }
            break;
        case column_kind::Spare:
            break;
        case column_kind::Status:
        case column_kind::Details:
            if (!value.empty()) {
                const int height = RowHeightForLines(singleLine_ ? 1 : 2);
                // At font size 10 a text of 6 bytes gives 66 in single-line mode and 33 in
                // two-line mode, where the factor is half as large.
                const int width = static_cast<int>(font_.Size() * ByteLength(value) * (singleLine_ ? 1.1 : 0.55));
                grid_->SetColWidths(c, width);
                grid_->AddButton(c, gridRow, static_cast<int>(0.9 * width), height, value, taCenter, vtaCenter);
            } else {
                grid_->RemoveButton(c, gridRow);
            }
            break;
        case column_kind::Account: {
            TOrderAcct account(entry ? entry->Account : nullptr);
            grid_->SetCells(c, gridRow, account.Record() && account.HasStarMark() ? "*" + value : value);
            break;
        }
        case column_kind::Price:
            // Slot 1 carries the mark as a plain number, not a pointer, and must not be followed;
            // in the batch form's grid the same slot holds a quote record.
            grid_->SetObjects(1, gridRow, reinterpret_cast<void*>(std::intptr_t(PriceMark(entry, value))));
            grid_->SetCells(c, gridRow, value);
            break;
        case column_kind::RowNumber:
            grid_->SetCells(c, gridRow, std::to_string(gridRow));
            break;
        case column_kind::RecordText:
            grid_->SetCells(c, gridRow, RecordColumnText(entry));
            break;
        default:
            grid_->SetCells(c, gridRow, value);
            break;
        }
    }
}

bool CReportGrid::PriceMarksOn() const
{
    if (!bookkeep::GetOrderSetupData)
        return false;
    TSetupValue value;
    bookkeep::GetOrderSetupData(&value, kPriceMarkItem, kEnabledField);
    // The setting may come back as a bool or as a 32-bit number, where any value but 0 means on;
    // another type means off.
    if (const bool* on = std::get_if<bool>(&value))
        return *on;
    if (const std::int32_t* on = std::get_if<std::int32_t>(&value))
        return *on != 0;
    return false;
}

// Decides in steps, the first answer winning: the setting, the order's own limit mark, the fixed
// texts of the store, then a comparison with the symbol's limits. C stands for the ceiling, F for
// the floor, M for a market price and N for none.
char CReportGrid::PriceMark(records::ReportEntry* entry, const std::string& value) const
{
    if (!PriceMarksOn())
        return 'N';
    // The limits reported with the order decide first.
    const TEntrust order(entry ? entry->Main : nullptr);
    const char own = order.GetLimitMark();
    if (own == 'C' || own == 'F')
        return own;
    if (value.size() == 2) {
        if (value == "+0")
            return 'C';
        if (value == "-0")
            return 'F';
        if (value == " 0" || value == "S0")
            return 'M';
    }
    if (value == "漲停")
        return 'C';
    if (value == "跌停")
        return 'F';
    if (value == "市價")
        return 'M';
    if (!entry || !entry->SymbolRecord)
        return 'N';
    TOrdSym symbol(entry->SymbolRecord);
    TTickBeat tick(symbol.GetTickBeatRecord());
    const int decimals = tick.GetDecimalPoint();
    char ceiling[64];
    char floor[64];
    // Odd-lot orders trade within the odd-lot session's limits.
    const char cls = order.GetProductClass();
    const bool oddLot = cls == 'D' || cls == 'L';
    std::snprintf(ceiling, sizeof ceiling, "%.*f", decimals, oddLot ? symbol.GetAltCeiling() : symbol.GetCeiling());
    std::snprintf(floor, sizeof floor, "%.*f", decimals, oddLot ? symbol.GetAltFloor() : symbol.GetFloor());
    // The store trims a limit price's trailing zeros ("660" for 660.00): compare at the
    // symbol's decimals.
    std::string price = Trim(value);
    char* end = nullptr;
    const double number = price.empty() ? 0 : std::strtod(price.c_str(), &end);
    // Only a text that is a number to its last character is printed again: "660" at 2 decimals
    // becomes "660.00" and matches a ceiling of 660. An empty text leaves end null and stays
    // empty.
    if (end && *end == 0) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.*f", decimals, number);
        price = printed;
    }
    if (price == Trim(ceiling))
        return 'C';
    if (price == Trim(floor))
        return 'F';
    return 'N';
}
