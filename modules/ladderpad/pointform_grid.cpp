// The price grid: its columns, rows and geometry, the rows' prices around the centre with the
// book's sizes and the own orders and fills, the footer's totals, colours and the last-price line,
// the mouse and wheel, the centre's check boxes, switching symbol and the quote notices.
#include "modules/ladderpad/pointform.h"

#include "common/forms/stalebanner.h"

#include "modules/ladderpad/ladderrules.h"
#include "modules/ladderpro/shared/laddergrid.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/orders/orderexch.h"
#include "components/colorbutton.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/wincontrol.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdint>

namespace {

// Red sits in the lowest byte and blue in the third, so Rgb(255, 185, 185) gives 0xB9B9FF. QColor
// takes its parts in the plain order and does not go through this.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r | g << 8 | b << 16);
}

constexpr int kColumns = 5;

// The place in this table is the column's number everywhere else: FillLadder writes own buys to 0,
// bid sizes to 1, prices to 2, ask sizes to 3 and own sells to 4, and GridQuoteMouseDown decides
// by the same numbers. Moving an entry means changing both.
struct TLadderColumn {
    const char* Header;
    TAlignment Alignment;
    TColor Color;
};
const TLadderColumn Columns[kColumns] = {
    {"委買", taRightJustify, clWindow},     {"買量", taRightJustify, Rgb(255, 185, 185)},
    {"價格", taCenter, Rgb(255, 255, 128)}, {"賣量", taRightJustify, Rgb(205, 255, 155)},
    {"委賣", taRightJustify, clWindow},
};

// The object of a price cell on the last price's row.
void* const kLastPriceMark = reinterpret_cast<void*>(std::uintptr_t(1));

// Book level n (0 to 9): its bid and ask price fields and their size fields.
int BidPriceField(int n)
{
    // The ids come in two blocks, levels 0 to 4 from BID1 and 5 to 9 from BID6, so level 7 is BID6
    // + 2.
    return n < 5 ? fields::BID1 + n : fields::BID6 + (n - 5);
}
int BidSizeField(int n)
{
    // Inside each block the ids run in fives: bid prices, bid sizes, ask prices, ask sizes. Level
    // 0 thus reads BID1, BID1 + 5, BID1 + 10 and BID1 + 15, and the same steps hold from BID6.
    return BidPriceField(n) + 5;
}
int AskPriceField(int n)
{
    return BidPriceField(n) + 10;
}
int AskSizeField(int n)
{
    return BidPriceField(n) + 15;
}

} // namespace

void TPointForm::SetupGrid()
{
    // Made only once, so a second call of SetupGrid keeps the banner. The lambda holds the grid's
    // pointer and not the form.
    if (!StaleMark)
        StaleMark = new TStaleBanner(GridQuote, [grid = GridQuote] { return grid->FixedRowHeight(); });
    std::vector<TGridColumnItem> columns(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        columns[c].Header = Columns[c].Header;
        columns[c].Alignment = Columns[c].Alignment;
        columns[c].Color = Columns[c].Color;
        columns[c].Width = 64;
    }
    ladder::ShapeLadderGrid(GridQuote, columns, 3, false);
    for (int c = 0; c < kColumns; ++c)
        GridQuote->SetCells(c, 0, Columns[c].Header);
    // The grid fills what the top and bottom panels leave as the window grows.
    plat::SetAlignOf(GridQuote, alClient);
    // Clicks are worked out from coordinates in GridQuoteMouseDown, so the grid needs no selection
    // of its own.
    GridQuote->setSelectionMode(QAbstractItemView::NoSelection);
    ladder::BindLadderGrid(
        this, GridQuote, pointerOnRows_, [this] { FillLadder(); }, true);
}

int TPointForm::RowHeight() const
{
    // The grid draws one-pixel lines: the "中" height and a tenth, and the line.
    const int h = QFontMetrics(GridQuote->font()).boundingRect(QStringLiteral("中")).height();
    // A glyph box 16 pixels high gives 16 * 1.2 + 2 = 21.2, cut to 21.
    return static_cast<int>(std::trunc(h * 1.2 + 2 * 1));
}

// Fits the row count to the window height: 410 pixels at 21 a row make 19 rows, which are the
// header, 17 prices and the footer. The rows are filled again only when that count changes.
void TPointForm::GridQuoteResize()
{
    const int w = GridQuote->viewport()->width();
    for (int c = 0; c < kColumns; ++c)
        GridQuote->SetColWidths(c, w / kColumns);
    // At least 1, because the next line divides by it.
    const int h = std::max(RowHeight(), 1);
    // Three rows are the least the ladder works with: header, one price and footer.
    const int rows = std::max(3, GridQuote->ClientHeight() / h);
    // Widths and row height are set before the early return, since they can change while the
    // number of rows stays the same.
    GridQuote->SetDefaultRowHeight(h);
    if (rows == GridQuote->RowCount() && rows == lastRowCount_)
        return;
    GridQuote->SetRowCount(rows);
    GridQuote->SetFixedRows(1);
    GridQuote->SetFixedFooters(1);
    for (int c = 0; c < kColumns; ++c)
        GridQuote->SetCells(c, 0, Columns[c].Header);
    // Stored before the refill, so the count is remembered whichever branch runs below.
    lastRowCount_ = rows;
    if (symbol_ && symbol_->HasBothRecords())
        RebuildReports();
    else
        ClearRows();
}

// Blanks the price rows and the footer but leaves the header. The objects go too, because they
// hold pointers to the own price rows and the last-price mark, which clicks and painting would
// otherwise still act on.
void TPointForm::ClearRows()
{
    for (int r = 1; r < GridQuote->RowCount(); ++r)
        for (int c = 0; c < kColumns; ++c) {
            GridQuote->SetCells(c, r, "");
            GridQuote->SetObjects(c, r, nullptr);
        }
}

bool TPointForm::PointerOnPriceRows() const
{
    return ladder::PointerOnPriceRows(GridQuote);
}

// Redraws the whole ladder from the centre price, the quote's book, working_ and fills_. A row
// finds its sizes and own orders by comparing price texts, not numbers, so every key must have the
// form that FormatPrice gives. Whatever changes the centre, the orders or the fills has to end in
// a call of this.
void TPointForm::FillLadder()
{
    if (!GridQuote || !symbol_)
        return;
    TSymbol* quote = symbol_->QuoteWrapper();
    const bool quoted = quote && symbol_->QuoteRecord;
    // "--" is the text of a field without a value, and it stands for every field while there is no
    // quote.
    const auto text = [&](int id) { return quoted ? quote->GetText(id).bytes : std::string("--"); };
    // Kept as text, because the last-price mark is set by comparing it with each row's formatted
    // price. With the check box off, a centre once chosen stays until the wheel moves it or
    // something sets it back to "--".
    const std::string last = text(fields::LAST);
    // The rows hold still under the pointer: a click orders at the price the user saw there.
    if (symbol_->CenterPrice == "--" || (lastPriceInView_ && !PointerOnPriceRows()))
        symbol_->CenterPrice = ladderpad::ChooseCentre(last, text(fields::BID), text(fields::ASK), text(fields::PREV));
    double centre = 0;
    // Without a numeric centre no row has a price, so all is blanked. While CenterPrice is still
    // "--", the next call tries to choose one again.
    if (!TryStrToFloat(symbol_->CenterPrice, centre)) {
        LabelQuoteTime->SetCaption("--:--:--");
        ClearRows();
        return;
    }
    const int rows = GridQuote->RowCount();
    const int footer = rows - 1;
    const int c = ladderpad::CentreRow(rows);
    TTickBeat ticks(static_cast<records::TTickBeatEntry*>(quote->GetTickBeatEntry()));
    // The book once: ten levels of bid and ask prices as texts with their sizes.
    std::string bidPrices[10], askPrices[10], bidSizes[10], askSizes[10];
    double bidTotal = 0, askTotal = 0;
    // Read before the rows are drawn, so the 40 texts are fetched once per fill and not once per
    // row.
    for (int n = 0; n < 10; ++n) {
        bidPrices[n] = text(BidPriceField(n));
        askPrices[n] = text(AskPriceField(n));
        bidSizes[n] = text(BidSizeField(n));
        askSizes[n] = text(AskSizeField(n));
        // A size counts only when it has a value (its text is not the no-value mark).
        if (bidSizes[n] != "--")
            bidTotal += quote->GetValue(BidSizeField(n));
        if (askSizes[n] != "--")
            askTotal += quote->GetValue(AskSizeField(n));
    }
    // The centre is put on a tick first, so that all the other rows are counted from a valid
    // price.
    const double aligned = ticks.OffsetTicks(centre, TTickBeat::AlignNearest, 0);
    for (int r = 1; r < footer; ++r) {
        // Prices fall from top to bottom. With the centre in row 10, row 8 is two ticks above it
        // and row 13 three ticks below. The offset is counted across price bands, where the tick
        // size may change on the way.
        const double price = r == c ? aligned : ticks.OffsetTicksAcrossBands(aligned, c - r);
        const std::string p = ticks.FormatPrice(price, nullptr, false);
        GridQuote->SetCells(2, r, p);
        // The mark colours the price cell and underlines every cell of its row: a row that gains
        // or loses it is drawn again whole, so no line stays where the price was.
        void* const mark = p == last ? kLastPriceMark : nullptr;
        if (GridQuote->Objects(2, r) != mark) {
            GridQuote->SetObjects(2, r, mark);
            for (int col = 0; col < kColumns; ++col)
                GridQuote->RepaintCell(col, r);
        }
        std::string bidSize, askSize;
        // The first level with this price wins and the bid is tested before the ask, so a row
        // shows a size on one side at most.
        for (int n = 0; n < 10; ++n) {
            if (p == bidPrices[n]) {
                bidSize = bidSizes[n];
                break;
            }
            if (p == askPrices[n]) {
                askSize = askSizes[n];
                break;
            }
        }
        std::int32_t b = 0, s = 0, bf = 0, sf = 0;
        void* buyRow = nullptr;
        void* sellRow = nullptr;
        void* boughtRow = nullptr;
        void* soldRow = nullptr;
        // ApplyReport files working orders under the same formatted text. Market orders lie under
        // "S0", which is no row's price, so they show only in the footer's totals.
        if (const auto it = working_.find(p); it != working_.end()) {
            b = it->second->BuyQty;
            s = it->second->SellQty;
            // The cell gets the price row only when that side has a quantity, so a click on an
            // empty own cell finds nothing to delete.
            buyRow = b != 0 ? it->second.get() : nullptr;
            sellRow = s != 0 ? it->second.get() : nullptr;
        }
        // With the box off the fills stay in fills_ and are merely not drawn, so ticking it again
        // needs no new reading of the reports.
        if (showMatchQty_)
            if (const auto it = fills_.find(p); it != fills_.end()) {
                bf = it->second->BuyQty;
                sf = it->second->SellQty;
                boughtRow = bf != 0 ? it->second.get() : nullptr;
                soldRow = sf != 0 ? it->second.get() : nullptr;
            }
        GridQuote->SetCells(0, r, ladderpad::OwnCellText(b, bf, showMatchQty_));
        GridQuote->SetCells(1, r, bidSize);
        GridQuote->SetCells(3, r, askSize);
        GridQuote->SetCells(4, r, ladderpad::OwnCellText(s, sf, showMatchQty_));
        // These pointers are borrowed: working_ and fills_ own the rows. After an entry is erased
        // or the maps are cleared, the grid has to be filled again before its objects are used.
        GridQuote->SetObjects(0, r, buyRow);
        GridQuote->SetObjects(1, r, boughtRow);
        GridQuote->SetObjects(3, r, soldRow);
        GridQuote->SetObjects(4, r, sellRow);
    }
    // Totals over every own price, shown or not.
    const std::int32_t buyTotal = WorkingBuyTotal();
    const std::int32_t sellTotal = WorkingSellTotal();
    std::int32_t boughtTotal = 0, soldTotal = 0;
    if (showMatchQty_)
        for (const auto& [price, row] : fills_) {
            boughtTotal += row->BuyQty;
            soldTotal += row->SellQty;
        }
    // A total of zero leaves the cell empty instead of showing "0".
    const auto whole = [](double v) { return v != 0 ? FormatFloat("0", v) : std::string(); };
    GridQuote->SetCells(0, footer, ladderpad::OwnTotalText(buyTotal, boughtTotal, showMatchQty_));
    GridQuote->SetCells(1, footer, whole(bidTotal));
    GridQuote->SetCells(2, footer, "");
    GridQuote->SetCells(3, footer, whole(askTotal));
    GridQuote->SetCells(4, footer, ladderpad::OwnTotalText(sellTotal, soldTotal, showMatchQty_));
    // The footer's objects are plain numbers in pointer form, not addresses. They must not be
    // dereferenced; GridQuoteMouseDown turns the footer row away before it casts an object.
    GridQuote->SetObjects(0, footer, reinterpret_cast<void*>(static_cast<std::intptr_t>(buyTotal)));
    GridQuote->SetObjects(4, footer, reinterpret_cast<void*>(static_cast<std::intptr_t>(sellTotal)));
    LabelQuoteTime->SetCaption(quoted ? quote->GetTimeText(fields::TTIME, 0).bytes : std::string("--:--:--"));
    // For those who follow the terminal's trace: the rows, the own totals and where the grid and
    // the buttons are on the screen.
    const auto centreOf = [](QWidget* w) {
        const QPoint p = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
        return std::to_string(p.x()) + "," + std::to_string(p.y());
    };
    const TRect first = GridQuote->CellRect(0, 1);
    const QPoint grid = GridQuote->mapToGlobal(QPoint((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2));
    const std::string rowsTrace = "rows " + GridQuote->Cells(2, 1) + " .. " + GridQuote->Cells(2, footer - 1) +
        " centre " + symbol_->CenterPrice + " own " + GridQuote->Cells(0, footer) + " " + GridQuote->Cells(4, footer) +
        " first-cell " + std::to_string(grid.x()) + "," + std::to_string(grid.y()) + " cell " +
        std::to_string(first.Right - first.Left) + "x" + std::to_string(first.Bottom - first.Top) + " close " +
        centreOf(ButtonClosePos) + " delete-all " + centreOf(ButtonDelAllOrder) + " centre-box " +
        centreOf(CheckBoxLastPriceInView);
    // This runs on every price notice, so the line is traced only when it differs from the last
    // one.
    if (rowsTrace != lastRowsTrace_) {
        lastRowsTrace_ = rowsTrace;
        Trace(rowsTrace);
    }
}

// Counts the market orders under "S0" too. The delete buttons ask this total whether there is
// anything to delete, so an order outside the visible rows still counts.
std::int32_t TPointForm::WorkingBuyTotal() const
{
    std::int32_t total = 0;
    for (const auto& [price, row] : working_)
        total += row->BuyQty;
    return total;
}

std::int32_t TPointForm::WorkingSellTotal() const
{
    std::int32_t total = 0;
    for (const auto& [price, row] : working_)
        total += row->SellQty;
    return total;
}

// Moves the centre by n ticks, up for a positive n, and stores it as text again. While the last
// price is kept in view, the move lasts only as long as the pointer is on the price rows;
// otherwise FillLadder chooses the centre anew.
void TPointForm::ScrollLadder(int n)
{
    if (!symbol_ || !symbol_->HasBothRecords())
        return;
    double centre = 0;
    // A centre still at "--" gives no price to count from, so the wheel does nothing.
    if (!TryStrToFloat(symbol_->CenterPrice, centre))
        return;
    TTickBeat ticks(symbol_->OrderWrapper()->GetTickBeatRecord());
    symbol_->CenterPrice = ticks.FormatPrice(
        ticks.OffsetTicksAcrossBands(ticks.OffsetTicks(centre, TTickBeat::AlignNearest, 0), n), nullptr, false);
    FillLadder();
}

// brush and font come in with the grid's own values, and a path that does not set one leaves it as
// it was.
void TPointForm::GridQuoteGetCellColor(int row, int col, std::int32_t& brush, std::int32_t& font)
{
    if (col < 0 || col >= kColumns)
        return;
    const int footer = GridQuote->RowCount() - 1;
    if (row == 0) {
        // Each pair of outer columns shares one header colour: columns 0 and 1 take that of the
        // bid sizes, 3 and 4 that of the ask sizes.
        brush = Columns[col <= 1 ? 1 : col == 2 ? 2 : 3].Color;
        return;
    }
    if (row == footer) {
        // The totals under the sizes wear the colours of the two market buttons, read at each
        // call, so a changed button colour shows at the next painting.
        brush = col == 1 ? CBBtnMarketBuy->BackColor() : col == 3 ? CBBtnMarketSell->BackColor() : clWindow;
        if (col == 1 || col == 3)
            font = clWhite;
        return;
    }
    if (col == 2 && GridQuote->Objects(2, row) == kLastPriceMark) {
        brush = Rgb(192, 192, 0);
        font = clRed;
        return;
    }
    brush = Columns[col].Color;
}

// Called cell by cell: each cell of the marked row draws its own piece at its bottom edge, one
// pixel past the right side, so the pieces join into one line.
void TPointForm::GridQuoteDrawCell(int, int row, const TRect& rect, QPainter* canvas)
{
    if (!canvas || row <= 0 || row >= GridQuote->RowCount() - 1 || GridQuote->Objects(2, row) != kLastPriceMark)
        return;
    canvas->setPen(QPen(QColor(255, 0, 0), 1));
    canvas->drawLine(rect.Left, rect.Bottom - 1, rect.Right + 1, rect.Bottom - 1);
}

void TPointForm::GridQuoteMouseDown(TMouseButton button, int x, int y)
{
    if (!symbol_ || !symbol_->HasBothRecords())
        return;
    if (button == mbRight) {
        if (lastPriceInView_)
            return;
        // "--" makes FillLadder choose the centre again even though the pointer is on the rows at
        // this moment.
        symbol_->CenterPrice = "--";
        FillLadder();
        return;
    }
    if (button != mbLeft)
        return;
    int col = -1, row = -1;
    if (!GridQuote->MouseToCell(x, y, col, row) || row <= 0 || row >= GridQuote->RowCount() - 1)
        return;
    // The price is taken from the cell as it is shown, so the order goes out at the text the user
    // clicked.
    const std::string price = GridQuote->Cells(2, row);
    switch (col) {
    case 0:
    case 4: {
        auto* priceRow = static_cast<TPriceWithReport*>(GridQuote->Objects(col, row));
        const char side = col == 0 ? 'B' : 'S';
        if (priceRow && (side == 'B' ? priceRow->BuyQty : priceRow->SellQty) != 0 && ConfirmDelete())
            DeleteAtPrice(side, priceRow);
        break;
    }
    case 1:
        // A quantity of 0 tells SendOrder to read the lots from the quantity box.
        SendOrder('B', false, 0, price);
        break;
    case 3:
        SendOrder('S', false, 0, price);
        break;
    default:
        break;
    }
}

void TPointForm::GridQuoteMouseWheelUp()
{
    ScrollLadder(+1);
}

void TPointForm::GridQuoteMouseWheelDown()
{
    ScrollLadder(-1);
}

void TPointForm::CheckBoxLastPriceInViewClick(TComponent*)
{
    lastPriceInView_ = CheckBoxLastPriceInView->Checked();
    // Recalling the last price has no use while it is followed. Switching the box off does not
    // redraw: the centre stays where it is.
    ButtonRecallLastPrice->setEnabled(!lastPriceInView_);
    if (lastPriceInView_)
        FillLadder();
}

void TPointForm::CheckBoxShowMatchQtyClick(TComponent*)
{
    showMatchQty_ = CheckBoxShowMatchQty->Checked();
    FillLadder();
}

void TPointForm::ButtonRecallLastPriceClick(TComponent*)
{
    if (symbol_)
        symbol_->CenterPrice = "--";
    FillLadder();
}

// Does nothing when the order symbol stays the same, so the centre and the typed price survive a
// repeated choice of one symbol.
void TPointForm::SwitchSymbol(const TPointerSymbol& next)
{
    if (!symbol_ || next.OrderSymbolRecord == symbol_->OrderSymbolRecord)
        return;
    // A typed price belongs to the old symbol and is cleared. It stays only when the form had no
    // order symbol before and now gets its first one.
    if (symbol_->OrderSymbolRecord || !next.OrderSymbolRecord)
        EditOrderPrc->Clear();
    // Must come before the steps below, which all read *symbol_ for the position, the labels and
    // the reports.
    ladder::SwitchSymbolQuotes(noticeHandle_, *symbol_, next);
    FindPosition();
    ShowPosition();
    if (symbol_->HasBothRecords())
        RebuildReports();
    else
        ClearRows();
}

// The record in wParam is only compared as a pointer, so a notice for another symbol, or one that
// comes late for the previous symbol, is dropped without reading it.
void TPointForm::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    if (!symbol_ || !symbol_->QuoteRecord ||
        reinterpret_cast<records::TQuoteSymbolRecord*>(wParam) != symbol_->QuoteRecord)
        return;
    // The low byte is the format and the next one the subtype: 0x0113 is format 19 with subtype 1
    // and is handled like format 1 below.
    const int format = static_cast<int>(lParam & 0xFF);
    const int subtype = static_cast<int>((lParam >> 8) & 0xFF);
    if (StaleMark && (format == 1 || format == 5 || format == 19))
        StaleMark->Fresh();
    if (format == 1 || (format == 19 && subtype == 1)) {
        FillLadder();
        // The profit is worked out again only on this branch; the other one redraws the ladder
        // alone.
        ShowFloatingProfit();
    } else if (format == 5 || (format == 19 && subtype == 5)) {
        FillLadder();
    }
}
