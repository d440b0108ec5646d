// TWarrantBoardForm's grid: the three views' layout and rendering, paging, sorting, colours,
// alignment, hints and clicks.
#include "modules/kinprices/warrantboardform.h"

#include "modules/kinprices/stockwarrant.h"
#include "modules/tickerwall/shared/basicboardobj.h"
#include "modules/tickerwall/shared/boardsort.h"
#include "modules/tickerwall/shared/pagemanager.h"

#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/message.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/panel.h"

#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int fNAME = 0, fLAST = 4, fPREV = 5, fBID = 6, fASK = 7, fVOLUME = 8, fSIZE = 10, fMATCHTYPE = 38, fCEIL = 43,
              fFLOOR = 44, fSYMBOL = 331, fTRADEUNITNAME = 375, fLEASTUNITNAME = 376;
// PriceColor gives kRed to a rise, kGreen to a fall and kLightGrey to no change or a missing
// value. The size column picks from the same three, and kYellow marks the volume column.
constexpr TColor kLightGrey = 12763842, kRed = 219, kGreen = 51200, kYellow = 53970;
// Indexed by grid column in views 1 and 3. Column 0 is the name and has no price field, so its
// entry is a filler and callers pass columns 1 to 3 only.
const int kPriceFields[4] = {0, fBID, fASK, fLAST};
// Indexed by the column double-clicked in view 1, so the order must match the headers that
// RenderWarrantTitle writes.
const int kSortFields[6] = {fNAME, fBID, fASK, fLAST, fSIZE, fVOLUME};

// The price code takes NaN as "no value". Zero is a real value here and is shown as "0", not "--".
bool Missing(double v)
{
    return std::isnan(v);
}

// Used for the trace lines, where a window without a record still needs a readable code.
std::string CodeText(const records::TQuoteSymbolRecord* record)
{
    return record ? records::FieldString(record->Key.sno) : std::string("-");
}

} // namespace

std::string TWarrantBoardForm::VolumeText(double value)
{
    // No value: -1, or its unsigned image as an unsigned field reports it.
    if (value == -1 || value == 4294967295.0)
        return "--";
    return FormatThousands(value);
}

// ---- views --------------------------------------------------------------------------------------

void TWarrantBoardForm::ClearGrid()
{
    // Walks the rows and columns the grid has now, so it must run before Layout changes those
    // counts.
    for (int r = 0; r < AdvColumnGrid1->RowCount(); ++r)
        for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c) {
            AdvColumnGrid1->SetCells(c, r, "");
            // Column 0 carries the row's record pointer. Dropping it with the text keeps clicks,
            // hints and colours from acting on a row that is no longer shown.
            AdvColumnGrid1->SetObjects(c, r, nullptr);
            // View 3 merges its title over five columns of row 0. Without this reset the span
            // would still cover the separate title and page cells of view 1.
            if (AdvColumnGrid1->CellSpan(c, r) != std::pair<int, int>{1, 1})
                AdvColumnGrid1->MergeCells(c, r, 1, 1);
        }
}

void TWarrantBoardForm::N1Click()
{
    N1->setChecked(true);
    N2->setChecked(false);
    // Set before the calls below, since Layout sizes the grid by FView and RenderWarrants returns
    // at once in another view.
    FView = 1;
    ClearGrid();
    AdvColumnGrid1->setToolTipDuration(-1);
    // ClearGrid has just emptied the header, so FitColumns finds nothing to measure and FWidths
    // stays zero. With zero widths, the first CheckColumns call that finds text wider than nothing
    // does the fitting.
    Layout();
    RenderWarrants();
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: black; background-color: black; }");
}

void TWarrantBoardForm::N2Click()
{
    N1->setChecked(false);
    N2->setChecked(true);
    FView = 2;
    ClearGrid();
    Layout();
    RenderLines();
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: white; background-color: black; }");
}

void TWarrantBoardForm::N3Click()
{
    // Views 1 and 3 share one pager, so a page reached in the warrant list must not carry over to
    // the futures list.
    FPager->SetPage(0);
    FView = 3;
    ClearGrid();
    Layout();
    RenderFuturesTitle();
    RenderFuturesRows();
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: black; background-color: black; }");
}

void TWarrantBoardForm::MDIChildResize()
{
    // A resize that comes before the grid and the pager exist is ignored.
    if (!AdvColumnGrid1 || !FPager)
        return;
    // Layout comes first because the window's height decides the row count and the page size, and
    // its width the font, all of which the renderers then use.
    Layout();
    if (FView == 1) {
        RenderWarrants();
    } else if (FView == 3) {
        RenderFuturesTitle();
        RenderFuturesRows();
    } else if (FView == 2) {
        RenderLines();
    }
}

void TWarrantBoardForm::Layout()
{
    const int width = std::max(1, this->width());
    const int height = std::max(1, this->height());
    if (FView == 2) {
        Panel1->hide();
        AdvColumnGrid1->setGeometry(0, 0, width, height);
        AdvColumnGrid1->setShowGrid(true);
        AdvColumnGrid1->SetRowCount(4);
        AdvColumnGrid1->SetColCount(1);
        const int client = AdvColumnGrid1->viewport()->height() > 0 ? height - 2 : height;
        AdvColumnGrid1->SetColWidths(0, width - 2);
        // The text page splits by share of height: 15% for the unit line, 15% for the state, 30%
        // for the information and the rest for the properties. A height of 400 gives rows 0 to 3
        // of 60, 160, 120 and 60 pixels.
        const int edge = client * 15 / 100;
        AdvColumnGrid1->SetRowHeights(0, edge);
        AdvColumnGrid1->SetRowHeights(3, edge);
        AdvColumnGrid1->SetRowHeights(2, edge * 2);
        AdvColumnGrid1->SetRowHeights(1, std::max(0, client - edge * 4));
        // LineText measures with this same pixel size, so it must be set before RenderLines breaks
        // the lines.
        FFontPixels = std::max(6, edge / 2);
        QFont font(QString::fromStdString(FFontName));
        font.setPixelSize(FFontPixels);
        AdvColumnGrid1->setFont(font);
        setFont(font);
        return;
    }
    const int bar = 25;
    Panel1->show();
    Panel1->setGeometry(0, height - bar, width, bar);
    Panel2->setGeometry(width - 144, 0, 144, bar);
    AdvColumnGrid1->setShowGrid(false);
    AdvColumnGrid1->setGeometry(0, 0, width, height - bar);
    const int cols = FView == 1 ? 6 : 5;
    AdvColumnGrid1->SetColCount(cols);
    const int clientW = width;
    const int clientH = height - bar;
    // A character height of a 23rd of the width, at most 16 points.
    int pixels = clientW / 23;
    // In whole numbers the cap is 21 pixels: a width of 460 gives 20, while 600 would give 26 and
    // is held at 21.
    pixels = std::min(pixels, 16 * 96 / 72);
    FFontPixels = std::max(6, pixels);
    QFont font(QString::fromStdString(FFontName));
    font.setPixelSize(FFontPixels);
    AdvColumnGrid1->setFont(font);
    const int rowH = FFontPixels * 14 / 10;
    if (rowH == 0)
        return;
    // As many rows as fit, then the height is shared out among them. With a 20-pixel font a row
    // needs 28 pixels, so a height of 475 holds 16 rows of 29 each.
    const int n = std::max(1, clientH / rowH);
    const int h = clientH / n;
    AdvColumnGrid1->SetRowCount(n);
    // Rows 0 and 1 are the title and the headers, so 16 rows page through 14 items. The page size
    // is never below 1, even in a very low window.
    FPager->SetPageSize(std::max(1, n - 2));
    for (int r = 1; r < n; ++r)
        AdvColumnGrid1->SetRowHeights(r, h);
    // The title row takes what the division leaves over, so the rows fill the grid exactly: 475 -
    // 29 * 15 = 40 pixels.
    AdvColumnGrid1->SetRowHeights(0, clientH - h * (n - 1));
    if (FView == 1) {
        // Widths measured with the old font or window size no longer count. If there is no text to
        // measure yet, the zeros stay until a later fit.
        FWidths.fill(0);
        FitColumns();
    } else {
        const int a = static_cast<int>(clientW * 0.33);
        const int b = static_cast<int>(clientW * 0.16);
        AdvColumnGrid1->SetColWidths(0, a);
        for (int c = 1; c <= 3; ++c)
            AdvColumnGrid1->SetColWidths(c, b);
        // The last column takes the remainder, so rounding leaves no gap: a width of 500 gives
        // 165, three times 80, and 95.
        AdvColumnGrid1->SetColWidths(4, clientW - a - 3 * b);
    }
}

void TWarrantBoardForm::RenderWarrantTitle()
{
    // Reads FSymbol as it stands, without attaching it. This relies on WarrantRow and FuturesRow
    // putting FRecord back after each row.
    const bool option = FSymbol && FRecord && FSymbol->GetClassCode().bytes == "OPTS";
    // The two-character title is split over columns 2 and 3, one character in each, so that it
    // stands in the middle of the six columns without a merge.
    AdvColumnGrid1->SetCells(2, 0, option ? "標" : "權");
    AdvColumnGrid1->SetCells(3, 0, option ? "的" : "證");
    const char* header[6] = {"商品", "買進", "賣出", "成交", "單量", "總量"};
    for (int c = 0; c < 6; ++c)
        AdvColumnGrid1->SetCells(c, 1, header[c]);
}

void TWarrantBoardForm::RenderWarrants()
{
    if (FView != 1)
        return;
    bool copied = false;
    // The list is copied only while FListCopied is false. Later renders reuse FWarrants, which is
    // what lets an order set by a header double-click survive paging and resizing.
    if (!FListCopied) {
        // The old list is closed before it is replaced, because afterwards nothing here would know
        // which records it had registered.
        CloseList(FWarrants);
        FWarrants = FStockWarrant->Related();
        RegisterList(FWarrants);
        FListCopied = true;
        copied = true;
    }
    if (copied || static_cast<int>(FWarrants.size()) != FPager->ItemCount)
        FPager->SetItemCount(static_cast<int>(FWarrants.size()));
    // There must be a title, a header and at least one item row, and all six columns, before any
    // cell is written. The list and the pager above are brought up to date even when the grid is
    // too small to draw.
    if (AdvColumnGrid1->RowCount() <= 2 || AdvColumnGrid1->ColCount() < 6) {
        AdvColumnGrid1->setToolTipDuration(0);
        return;
    }
    ClearGrid();
    AdvColumnGrid1->setToolTipDuration(-1);
    RenderWarrantTitle();
    // Row 2 shows the page's first item. With 14 items to a page, the second page starts at item
    // 14, and rows past the end of the list are blanked.
    int item = FPager->FirstItem;
    for (int row = 2; row < AdvColumnGrid1->RowCount(); ++row) {
        records::TQuoteSymbolRecord* record =
            item < static_cast<int>(FWarrants.size()) ? FWarrants[static_cast<std::size_t>(item)] : nullptr;
        ++item;
        if (record)
            WarrantRow(row, record);
        else
            EmptyRow(row, 6);
    }
    char page[32];
    // CurrentPage counts from 0, so the first of three pages reads "1 / 3".
    std::snprintf(page, sizeof page, "%d / %d", FPager->CurrentPage + 1, FPager->PageCount);
    AdvColumnGrid1->SetCells(5, 0, page);
}

void TWarrantBoardForm::EmptyRow(int row, int cols)
{
    for (int c = 0; c < cols; ++c)
        AdvColumnGrid1->SetCells(c, row, "");
    // The cell handlers find a row's record through this pointer, and a null one makes them treat
    // the row as blank.
    AdvColumnGrid1->SetObjects(0, row, nullptr);
}

// Fills the columns views 1 and 3 have in common. It leaves FSymbol attached to the row's record
// so that the caller can read the volume and size from it; the caller must then attach FRecord
// again.
void TWarrantBoardForm::PriceCells(int row, records::TQuoteSymbolRecord* record)
{
    FSymbol->Attach(record);
    // The tick table belongs to the symbol just attached, so this has to follow the line above for
    // the price to be formatted by the row's own ticks.
    FTick->Attach(FSymbol->GetTickBeatEntry());
    AdvColumnGrid1->SetCells(0, row, ShownText(FSymbol->GetText(fNAME)));
    for (int c = 1; c <= 3; ++c) {
        const double v = FSymbol->GetValue(kPriceFields[c]);
        AdvColumnGrid1->SetCells(c, row, Missing(v) ? "--" : v == 0 ? "0" : FTick->FormatPrice(v, nullptr, false));
    }
    // Clicks, double-clicks, hints and colours all read the record back from column 0, whichever
    // column they are about.
    AdvColumnGrid1->SetObjects(0, row, record);
}

void TWarrantBoardForm::WarrantRow(int row, records::TQuoteSymbolRecord* record)
{
    PriceCells(row, record);
    AdvColumnGrid1->SetCells(4, row, ShownText(FSymbol->GetText(fSIZE)));
    AdvColumnGrid1->SetCells(5, row, VolumeText(FSymbol->GetValue(fVOLUME)));
    // FSymbol stands for the window's own symbol between rows. Left on the row's record, it would
    // make the next title test the class of the last warrant drawn.
    FSymbol->Attach(FRecord);
}

void TWarrantBoardForm::FuturesRow(int row, records::TQuoteSymbolRecord* record)
{
    PriceCells(row, record);
    // View 3 has no size column, so the volume moves from column 5 to column 4. The colour and
    // alignment handlers make the same shift.
    AdvColumnGrid1->SetCells(4, row, VolumeText(FSymbol->GetValue(fVOLUME)));
    FSymbol->Attach(FRecord);
}

void TWarrantBoardForm::RenderFuturesTitle()
{
    if (FView != 3 || AdvColumnGrid1->ColCount() < 5 || AdvColumnGrid1->RowCount() < 2)
        return;
    for (int c = 0; c < 5; ++c)
        AdvColumnGrid1->SetCells(c, 0, "");
    AdvColumnGrid1->SetCells(0, 0, "個股期貨");
    // The title spans all five columns. ClearGrid takes the span apart again when the view
    // changes.
    AdvColumnGrid1->MergeCells(0, 0, 5, 1);
    const char* header[5] = {"商品", "買進", "賣出", "成交", "總量"};
    for (int c = 0; c < 5; ++c)
        AdvColumnGrid1->SetCells(c, 1, header[c]);
}

void TWarrantBoardForm::RenderFuturesRows()
{
    if (FView != 3 || AdvColumnGrid1->ColCount() < 5)
        return;
    // Without an underlying the item rows are only blanked; the pager and the futures list stay as
    // they are.
    if (!FRecord) {
        for (int row = 2; row < AdvColumnGrid1->RowCount(); ++row)
            EmptyRow(row, 5);
        return;
    }
    // Selection comes before registration and paging, since both work from FFutures as it stands
    // after this call.
    SelectFutures(FRecord);
    RegisterList(FFutures);
    AdvColumnGrid1->setToolTipDuration(-1);
    if (static_cast<int>(FFutures.size()) != FPager->ItemCount || FPager->ItemCount <= 1)
        FPager->SetItemCount(static_cast<int>(FFutures.size()));
    std::string trace = "[TWarrantBoardForm] stock futures of " + CodeText(FRecord) + ":";
    for (records::TQuoteSymbolRecord* r : FFutures)
        trace += " " + CodeText(r);
    if (trace != FFuturesTrace)
        ::OutputDebugString(trace.c_str());
    FFuturesTrace = trace;
    int item = FPager->FirstItem;
    for (int row = 2; row < AdvColumnGrid1->RowCount(); ++row) {
        records::TQuoteSymbolRecord* record =
            item < static_cast<int>(FFutures.size()) ? FFutures[static_cast<std::size_t>(item)] : nullptr;
        ++item;
        if (record)
            FuturesRow(row, record);
        else
            EmptyRow(row, 5);
    }
}

// A row's text, item by item with two spaces after each; a line break where the next item would
// pass the grid's width. Strings throughout, so a long server text is shown whole. The grid
// breaks a cell's lines at a line feed, so that is the break.
std::string TWarrantBoardForm::LineText(const std::vector<std::string>& items) const
{
    QFont font(QString::fromStdString(FFontName));
    font.setPixelSize(FFontPixels);
    const QFontMetrics metrics(font);
    // Column 0 is the whole width of the text page, as set by Layout, which must therefore have
    // run first.
    const int client = AdvColumnGrid1->ColWidths(0);
    std::string text;
    int running = 0;
    for (const std::string& raw : items) {
        const std::string item = raw + "  ";
        const int w = metrics.horizontalAdvance(QString::fromStdString(item));
        // An item is never split, and one that is too wide on its own gets no break before it when
        // it comes first. With a width of 300, items of 120 and 150 share a line (270); a further
        // 90 would make 360, so it starts the next line.
        if (running + w > client && !text.empty()) {
            text += '\n';
            running = w;
        } else {
            running += w;
        }
        text += item;
    }
    return text;
}

// Builds the trading-unit line. A unit of 1000 with the names 張 and 股 reads "交易單位:張(1000股)", and a
// unit of 1 reads "交易單位:1股". No record or a unit of 0 gives an empty line.
std::string TWarrantBoardForm::UnitLine()
{
    if (!FRecord)
        return "";
    FSymbol->Attach(FRecord);
    const std::uint32_t unit = FSymbol->GetTradeUnit();
    if (unit == 0)
        return "";
    const std::string least = ShownText(FSymbol->GetText(fLEASTUNITNAME));
    if (unit == 1)
        return "交易單位:1" + least;
    return "交易單位:" + ShownText(FSymbol->GetText(fTRADEUNITNAME)) + "(" + std::to_string(unit) + least + ")";
}

void TWarrantBoardForm::RenderLines()
{
    if (FView != 2 || AdvColumnGrid1->RowCount() < 4)
        return;
    // Server texts in code page 950 become the widget's UTF-8 first.
    auto shown = [](const std::vector<std::string>& items) {
        std::vector<std::string> out;
        for (const std::string& i : items)
            out.push_back(ShownText(records::CodePageText{i}));
        return out;
    };
    // The rows are tied to Layout's heights and to the colour handler, which paints row 3, the
    // state line, red. Moving a text to another row means changing all three places.
    AdvColumnGrid1->SetCells(0, 1, LineText(shown(FProps)));
    AdvColumnGrid1->SetCells(0, 2, LineText(shown(FInfos)));
    AdvColumnGrid1->SetCells(0, 3, LineText(shown(FStates)));
    AdvColumnGrid1->SetCells(0, 0, UnitLine());
    const std::string trace = "[TWarrantBoardForm] related lines of " + CodeText(FRecord) + ": " +
        std::to_string(FProps.size()) + " properties, " + std::to_string(FInfos.size()) + " information, " +
        std::to_string(FStates.size()) + " state";
    if (trace != FLinesTrace)
        ::OutputDebugString(trace.c_str());
    FLinesTrace = trace;
}

// ---- column widths -------------------------------------------------------------------------------

void TWarrantBoardForm::FitColumns()
{
    // An empty first header means the grid has been cleared and not yet rendered, so there is
    // nothing to measure.
    if (AdvColumnGrid1->Cells(0, 1).empty())
        return;
    const int cols = AdvColumnGrid1->ColCount();
    const int client = width();
    int total = 0;
    std::array<int, 6> widest{};
    QFont font = AdvColumnGrid1->font();
    // The font steps down, to 6 points at the least, while the texts are wider than the window;
    // the widest widths seen at any size are kept.
    for (int pixels = font.pixelSize() > 0 ? font.pixelSize() : 12;; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        total = 0;
        for (int c = 0; c < cols && c < 6; ++c) {
            int w = 0;
            // Row 0 is left out: its title characters and page number should not widen a column.
            for (int r = 1; r < AdvColumnGrid1->RowCount(); ++r) {
                const std::string text = AdvColumnGrid1->Cells(c, r);
                if (!text.empty())
                    w = std::max(w, metrics.horizontalAdvance(QString::fromStdString(text)));
            }
            widest[static_cast<std::size_t>(c)] = std::max(widest[static_cast<std::size_t>(c)], w);
            total += w;
        }
        if (total <= client || pixels <= 8) // 8 pixels: 6 points
            break;
    }
    // The sum is taken again from the kept widths, which may come from a larger font than the last
    // one tried and so may exceed the window.
    total = 0;
    for (int c = 0; c < cols && c < 6; ++c)
        total += widest[static_cast<std::size_t>(c)];
    // Holds the bare text widths, without the share added below, because CheckColumns compares
    // text widths with them.
    FWidths = widest;
    for (int c = 0; c < cols; ++c) {
        // Spare width is shared equally, and a shortage is taken off equally. A width of 600 with
        // texts of 480 adds 20 to each of six columns; a width of 400 takes 13 from each. The last
        // column gives up 5 pixels more.
        int w = (client - total) / cols + FWidths[static_cast<std::size_t>(c)];
        if (c == cols - 1)
            w -= 5;
        AdvColumnGrid1->SetColWidths(c, std::max(0, w));
    }
}

// Refits only when some text has outgrown its column, so columns do not shift with every quote. A
// text that gets shorter does not narrow its column here.
void TWarrantBoardForm::CheckColumns()
{
    if (AdvColumnGrid1->Cells(0, 1).empty())
        return;
    const int cols = std::min(AdvColumnGrid1->ColCount(), 6);
    for (int c = 0; c < cols; ++c)
        for (int r = 1; r < AdvColumnGrid1->RowCount(); ++r) {
            const std::string text = AdvColumnGrid1->Cells(c, r);
            if (!text.empty() && AdvColumnGrid1->TextWidth(text) > FWidths[static_cast<std::size_t>(c)]) {
                FitColumns();
                // One fit measures all the columns, so there is no need to look further.
                return;
            }
        }
}

// ---- paging --------------------------------------------------------------------------------------

void TWarrantBoardForm::PageTo(int page)
{
    // The page is set before rendering, since the renderers start from the pager's first item. In
    // view 2 nothing is drawn again.
    FPager->SetPage(page);
    if (FView == 1) {
        RenderWarrants();
    } else if (FView == 3) {
        RenderFuturesTitle();
        RenderFuturesRows();
    }
}

void TWarrantBoardForm::Button1Click()
{
    PageTo(0);
}

void TWarrantBoardForm::Button2Click()
{
    PageTo(FPager->PageCount - 1);
}

void TWarrantBoardForm::Button4Click()
{
    // Before the first page comes the last.
    PageTo(FPager->CurrentPage <= 0 ? FPager->PageCount - 1 : FPager->CurrentPage - 1);
}

void TWarrantBoardForm::Button3Click()
{
    // After the last page comes the first: with three pages, page index 2 goes to 0.
    PageTo(FPager->CurrentPage + 1 >= FPager->PageCount ? 0 : FPager->CurrentPage + 1);
}

bool TWarrantBoardForm::MDIChildShortCut(int key)
{
    // The cases are Windows virtual-key codes: 36 Home, 38 Up, 40 Down and 35 End. They count as
    // taken in the text view too, where PageTo draws nothing.
    switch (key) {
    case 36:
        Button1Click();
        return true;
    case 38:
        Button4Click();
        return true;
    case 40:
        Button3Click();
        return true;
    case 35:
        Button2Click();
        return true;
    default:
        return false;
    }
}

void TWarrantBoardForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    const bool taken = MDIChildShortCut(key->CharCode);
    // Written for keys that are not ours as well, so the caller's flag is overwritten with false
    // then. A null key leaves it untouched.
    if (handled)
        *handled = taken;
}

// ---- cells ---------------------------------------------------------------------------------------

TColor TWarrantBoardForm::PriceColor(records::TQuoteSymbolRecord* record, int col)
{
    // Colours are asked for while the grid paints, so they use FHintSymbol. Attaching FSymbol here
    // would move it off the record that the titles and the unit line rely on.
    FHintSymbol->Attach(record);
    const double p = FHintSymbol->GetValue(kPriceFields[col]);
    const double prev = FHintSymbol->GetValue(fPREV);
    if (Missing(p) || Missing(prev))
        return kLightGrey;
    const double ceil = FHintSymbol->GetValue(fCEIL);
    const double floor = FHintSymbol->GetValue(fFLOOR);
    // A limit that is missing or 0 counts as no limit, so a price of 0 does not match an unset
    // one.
    if (!Missing(ceil) && ceil != 0 && p == ceil)
        return kRed;
    if (!Missing(floor) && floor != 0 && p == floor)
        return kGreen;
    // With a previous price of 50, a price of 50.5 is red, 49.5 green and 50 light grey.
    return p > prev ? kRed : p == prev ? kLightGrey : kGreen;
}

void TWarrantBoardForm::AdvColumnGrid1GetCellColor(TAdvStringGrid*, int row, int col, unsigned, TCellBrush& brush,
                                                   TCellFont& font)
{
    brush.Color = clBlack;
    font.Name = FFontName;
    font.PixelSize = FFontPixels;
    font.Color = kLightGrey;
    if (FView == 2) {
        font.Color = row == 3 ? kRed : kLightGrey;
        return;
    }
    if (row <= 1) {
        font.Color = clGray;
        return;
    }
    auto* record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(0, row));
    // The yellow volume column is the last one in either view. Testing it first means that the
    // column 4 branch below is reached only in view 1, where that column is the size.
    const int volumeCol = FView == 1 ? 5 : 4;
    if (col == 0)
        font.Color = kLightGrey;
    else if (col == volumeCol)
        font.Color = kYellow;
    else if (!record)
        font.Color = clBlack;
    else if (col == 4) {
        FHintSymbol->Attach(record);
        const double match = FHintSymbol->GetValue(fMATCHTYPE);
        if (Missing(match) || match == -1)
            font.Color = kLightGrey;
        else
            font.Color = (static_cast<long long>(match) % 2) ? kGreen : kRed;
    } else
        font.Color = PriceColor(record, col);
}

void TWarrantBoardForm::AdvColumnGrid1GetAlignment(TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment& v)
{
    v = vtaCenter;
    if (FView == 2) {
        if (row == 0) {
            // Only the unit line follows FUnitAlign: 1 is left, 2 is right and any other value is
            // centred. The rows below hold wrapped text and so start at the top left.
            h = FUnitAlign == 1 ? taLeftJustify : FUnitAlign == 2 ? taRightJustify : taCenter;
        } else {
            h = taLeftJustify;
            v = vtaTop;
        }
        return;
    }
    const int volumeCol = FView == 1 ? 5 : 4;
    if (row <= 1)
        h = taCenter;
    else if (col == 0)
        h = taLeftJustify;
    else if (col == volumeCol)
        h = taRightJustify;
    else
        h = taCenter;
}

void TWarrantBoardForm::AdvColumnGrid1GridHint(TAdvStringGrid*, int row, int col, std::string& hint)
{
    hint.clear();
    if (FView == 2)
        return;
    if (row == 1) {
        // The sorting hint belongs to view 1 alone, as double-clicking the header sorts nothing in
        // view 3.
        if (FSortSwitch == 1 && FView == 1)
            hint = " 點兩下可排序";
        return;
    }
    if (row < 2 || AdvColumnGrid1->Cells(0, row).empty())
        return;
    auto* record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(0, row));
    switch (col) {
    case 0:
        FHintSymbol->Attach(record);
        hint = std::string(" 點一下可更換走勢圖\n代碼:") + (record ? ShownText(FHintSymbol->GetText(fSYMBOL)) : "");
        break;
    case 1:
        hint = "點兩下將買進價帶入下單";
        break;
    case 2:
        hint = "點兩下將賣出價帶入下單";
        break;
    case 3:
        hint = "點兩下將成交價帶入下單";
        break;
    default:
        hint = " 點一下可更換走勢圖";
    }
}

void TWarrantBoardForm::AdvColumnGrid1ClickCell(TAdvStringGrid*, int row, int col)
{
    // Columns 1 to 3 are left to the double-click, which sends a price. A single click on any
    // other column of an item row sends the row's symbol to the linked windows.
    if (FView == 2 || row < 2 || (col >= 1 && col <= 3))
        return;
    auto* record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(0, row));
    if (!record)
        return;
    // FSync also carries the linked prices of the double-click, so earlier data is cleared before
    // this key is added.
    FSync->ClearData();
    FSync->AddData(0, sizeof(records::TSymbolKey), &record->Key);
    FSync->Broadcast();
}

void TWarrantBoardForm::AdvColumnGrid1DblClickCell(TAdvStringGrid*, int row, int col)
{
    if (FView == 2)
        return;
    if (row == 1 && FView == 1) {
        if (col < 0 || col > 5)
            return;
        // The direction turns over at each header double-click, whichever column it is on. The
        // first sort is ascending, and a second on another column is descending.
        FSortMode = !FSortMode;
        FSortField = kSortFields[col];
        // Sorts the window's own copy in place. The render below keeps that order as long as
        // FListCopied is still set; a fresh copy brings back the order of Related().
        SortSymbolList(FWarrants, FSortField, FSortMode);
        RenderWarrants();
        return;
    }
    if (row < 2)
        return;
    auto* record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(0, row));
    if (!record)
        return;
    if (col >= 1 && col <= 3) {
        // Zeroed first, so a price text shorter than the field is followed by zero bytes.
        TSyncSymbolPrice item{};
        item.Key = record->Key;
        // The kinds do not follow the columns throughout: bid is 1, ask is 2 and the last price,
        // from column 3, is 0.
        item.PriceKind = static_cast<std::int16_t>(col == 1 ? 1 : col == 2 ? 2 : 0);
        item.PriceMode = -1;
        const std::string text = AdvColumnGrid1->Cells(col, row);
        // The price travels as the text shown in the cell, already formatted by the symbol's
        // ticks, and is cut to the size of the field.
        std::memcpy(item.Price, text.data(), std::min(text.size(), sizeof item.Price));
        FSync->ClearData();
        FSync->AddData(VNTR_SYNCSYMBOLPRICE, sizeof item, &item);
        const bool sent = FSync->Broadcast();
        ::OutputDebugString(("[TWarrantBoardForm] linked price " + std::to_string(item.PriceKind) + " " +
                             records::FieldString(item.Key.sno) + (sent ? " sent" : " not sent"))
                                .c_str());
    } else {
        // Outside the price columns, a double-click on an item row refreshes the window instead of
        // sending a price.
        Refresh();
    }
}
