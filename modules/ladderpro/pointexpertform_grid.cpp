// The ladder grid's events: column sizes and row count, alignment, colours, the drawing over the
// cells, the hints, and what a click or a wheel notch hands to the window's other half.
#include "modules/ladderpro/pointexpertform.h"

#include "common/forms/stalebanner.h"

#include "modules/ladderpro/shared/laddergrid.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/quoteinterface.h"
#include "components/colorbutton.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/wincontrol.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdio>
#include <cstdint>

namespace {

// Red goes in the low byte and blue in the third, so Rgb(166, 202, 240) is 0xF0CAA6.
// GridQuoteDrawCell takes the bytes apart in the same order for QColor.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r | g << 8 | b << 16);
}

// Column numbers are written out as literals all over this file: 0 to 4 are the buy side, 5 the
// price, 6 to 10 the sell side mirrored. Adding or moving a column means changing every one of
// them.
constexpr int kColumns = 11;
constexpr TColor kSkyBlue = Rgb(166, 202, 240);

struct TLadderColumn {
    const char* Header;
    TAlignment Alignment;
    TColor Color;
};
const TLadderColumn Columns[kColumns] = {
    {"刪", taCenter, Rgb(255, 192, 192)},
    {"策略模式", taRightJustify, Rgb(255, 192, 192)},
    {"刪", taCenter, clWindow},
    {"委買", taRightJustify, clWindow},
    {"買量", taRightJustify, Rgb(255, 128, 128)},
    {"價格", taCenter, Rgb(255, 255, 128)},
    {"賣量", taRightJustify, Rgb(205, 255, 155)},
    {"委賣", taRightJustify, clWindow},
    {"刪", taCenter, clWindow},
    {"策略模式", taRightJustify, Rgb(236, 255, 232)},
    {"刪", taCenter, Rgb(236, 255, 232)},
};

// The price cell's object slot carries a packed number, not a pointer, and must never be
// dereferenced. Bits 4 to 7 hold a row mark, bits 8 to 11 the price's state; an empty slot reads
// as 0.
std::uintptr_t Flags(const TAdvStringGrid* grid, int row)
{
    return reinterpret_cast<std::uintptr_t>(grid->Objects(5, row));
}

} // namespace

int GridRowHeight(const TAdvStringGrid& grid, double factor)
{
    // The grid draws flat lines one pixel apart.
    const int spacing = 1;
    const int h = QFontMetrics(grid.font()).height();
    // With a font 16 pixels high and factor 1 this is 16 * 1.1 + 1 = 18.6, cut to 18.
    return static_cast<int>(std::trunc(h * (factor + 0.1) + spacing));
}

int TPointExpertForm::GridRowHeight(double factor) const
{
    return ::GridRowHeight(*GridQuote, factor);
}

void TPointExpertForm::SetupGrid()
{
    // Made once, so a second setup keeps the same banner. The lambda copies the grid pointer and
    // asks for the header height whenever it is called, not just now.
    if (!StaleMark)
        StaleMark = new TStaleBanner(GridQuote, [grid = GridQuote] { return grid->FixedRowHeight(); });
    std::vector<TGridColumnItem> columns(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        columns[c].Header = Columns[c].Header;
        columns[c].Alignment = Columns[c].Alignment;
        columns[c].Color = Columns[c].Color;
        columns[c].Width = 22;
    }
    ladder::ShapeLadderGrid(GridQuote, columns, 3, true);
    // The header's joined cells: the mode name over the two strategy columns of each side, the
    // order columns over their delete columns.
    // The header row cannot join cells, so each joined pair shows its text in its wide cell.
    GridQuote->SetCells(0, 0, "");
    // SetStrategyMode rewrites this cell and cell 9 on each switch, and BuildStrategyHint reads
    // header cells 1, 3 and 7 back as text, so these captions also end up in the hints.
    GridQuote->SetCells(1, 0, ModeName(0));
    GridQuote->SetCells(9, 0, ModeName(0));
    GridQuote->SetCells(10, 0, "");
    GridQuote->SetCells(2, 0, "");
    GridQuote->SetCells(3, 0, "委買");
    GridQuote->SetCells(7, 0, "委賣");
    GridQuote->SetCells(8, 0, "");
    // The ladder takes what the bars above and below it leave of the window.
    plat::SetAlignOf(GridQuote, alClient);
    // The grid's own font is bold: the header needs nothing more.
    ladder::BindLadderGrid(
        this, GridQuote, pointerOnRows_, [this] { FillLadder(); }, false);
    // The grid hands over row before column here, while GridQuoteDrawCell takes column before row.
    GridQuote->OnGridHint = [this](TAdvStringGrid*, int row, int col, std::string& hint) {
        hint = GridQuoteGridHint(row, col);
    };
}

void TPointExpertForm::GridQuoteResize()
{
    const int w = GridQuote->viewport()->width();
    // 88 is the four delete columns at 22 pixels each; the other seven share the rest. A viewport
    // 500 wide gives (500 - 88) / 7 = 58 each, and the 6 pixels left over stay unused.
    const int c = (w - 88) / 7;
    for (int col = 0; col < kColumns; ++col)
        GridQuote->SetColWidths(col, col == 0 || col == 2 || col == 8 || col == 10 ? 22 : c);
    const int h = GridRowHeight(1);
    // At least three rows remain: header, one price row and footer. The inner max keeps a zero row
    // height from dividing by zero. 400 pixels at 18 per row give 22 rows.
    const int r = std::max(3, GridQuote->ClientHeight() / std::max(h, 1));
    // With the same number of rows the contents still fit, so only the column widths change.
    if (r == GridQuote->RowCount())
        return;
    // Cells are emptied while the old row count still holds. Their objects carry flags, marks and
    // order rows that belong to the old price of each row, and a click or hint would read them at
    // the wrong price. Row 0 keeps its captions.
    for (int row = 1; row < GridQuote->RowCount(); ++row)
        for (int col = 0; col < kColumns; ++col) {
            GridQuote->SetCells(col, row, "");
            GridQuote->SetObjects(col, row, nullptr);
        }
    GridQuote->SetRowCount(r);
    GridQuote->SetDefaultRowHeight(h);
    GridQuote->SetFixedRows(1);
    GridQuote->SetFixedFooters(1);
    RefillAfterResize();
}

void TPointExpertForm::GridQuoteGetAlignment(int row, int, int& hAlign)
{
    // Only the footer overrides the alignment; other rows keep what their column was set up with.
    if (row == GridQuote->RowCount() - 1)
        hAlign = taRightJustify;
}

void TPointExpertForm::GridQuoteGetCellColor(int row, int col, std::int32_t& brush, std::int32_t& font)
{
    const int last = GridQuote->RowCount() - 1;
    if (row == 0) {
        // Header cells are coloured in groups, each from one source column: 0-1 from 0, 2-4 from
        // 4, 5 from itself, 6-8 from 6, 9-10 from 10. So the header of column 3 takes the tint of
        // column 4 although its own rows are clWindow.
        const int source = col <= 1 ? 0 : col <= 4 ? 4 : col == 5 ? 5 : col <= 8 ? 6 : col <= 10 ? 10 : -1;
        if (source >= 0)
            brush = Columns[source].Color;
        return;
    }
    if (row == last) {
        // The footer cells under columns 4 and 6 follow the two market buttons, so recolouring a
        // button recolours its cell.
        brush = col == 4 ? CBBtnMarketBuy->BackColor() : col == 6 ? CBBtnMarketSell->BackColor() : clWindow;
        return;
    }
    // An object in a strategy cell marks it as occupied. This is tested before the mode colours,
    // so the highlight wins in every mode.
    if ((col == 1 || col == 9) && GridQuote->Objects(col, row)) {
        brush = Rgb(192, 192, 0);
        font = clRed;
        return;
    }
    if (col == 0 || col == 1 || col == 9 || col == 10) {
        // In mode 0 no strategy is chosen, and all four strategy columns turn grey.
        brush = strategyMode_ == 0 ? clSilver : Columns[col].Color;
        // The lots of a strategy read dark on the pale strategy colours.
        if (col == 1 || col == 9)
            font = clBlack;
        return;
    }
    if (col == 5) {
        const std::uintptr_t flags = Flags(GridQuote, row);
        if (!flags)
            return;
        // The state is tested before the mark: flags 0x110 (state 1, mark 1) paint the buy
        // button's colour, while 0x010 reaches the default branch and gets the yellow mark.
        // GridQuoteDrawCell draws the red line for both.
        switch ((flags >> 8) & 0xF) {
        case 1:
            brush = CBBtnMarketBuy->BackColor();
            font = clWhite;
            break;
        case 2:
            brush = CBBtnMarketSell->BackColor();
            font = clWhite;
            break;
        case 3:
            // State 3 has two looks, maroon in the first price row and dark green elsewhere.
            // GridQuoteMouseDown ignores clicks on rows in this state.
            brush = row == 1 ? clMaroon : Rgb(0, 64, 0);
            font = clWhite;
            break;
        case 15:
            brush = clGray;
            font = clSilver;
            break;
        default:
            if (((flags >> 4) & 0xF) == 1) {
                brush = Rgb(192, 192, 0);
                font = clRed;
            }
            break;
        }
    }
}

void TPointExpertForm::GridQuoteDrawCell(int col, int row, const TRect& rect, QPainter* canvas)
{
    if (row <= 0 || row >= GridQuote->RowCount() - 1 || !canvas)
        return;
    const QRect r(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    // Each cell of a marked row draws its own piece, and the pieces join into one line across the
    // ladder. QRect::right() is left + width - 1, hence the extra pixel.
    if (((Flags(GridQuote, row) >> 4) & 0xF) == 1) {
        canvas->setPen(QPen(QColor(255, 0, 0), 1));
        canvas->drawLine(r.left(), r.bottom(), r.right() + 1, r.bottom());
    }
    const bool deleteColumn = col == 0 || col == 10;
    if (!deleteColumn && col != 2 && col != 8)
        return;
    // Columns 2 and 8 delete orders rather than strategies, so they stay blue in mode 0 while
    // columns 0 and 10 go grey.
    const TColor fill = deleteColumn && strategyMode_ == 0 ? clSilver : kSkyBlue;
    canvas->setPen(QPen(QColor(128, 128, 128), 1));
    canvas->setBrush(QColor(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF));
    // Qt's one-pixel outline falls just outside the right and bottom of the rectangle; the smaller
    // box keeps it inside the cell.
    const QRect box(r.left(), r.top(), r.width() - 1, r.height() - 1);
    canvas->drawRoundedRect(box, r.width() / 3.0 / 2, r.height() / 3.0 / 2);
    canvas->setPen(QColor(128, 128, 128));
    canvas->drawText(r, Qt::AlignCenter, deleteColumn ? QStringLiteral("刪") : QStringLiteral("x"));
}

// Brings the cell's text to the symbol's decimals, so "12.5" at two decimals becomes "12.50", the
// form SetStrategyAtPrice stores as the trigger text. Text that is no number, or a symbol without
// decimals, comes back unchanged.
std::string TPointExpertForm::PriceOfRow(int row) const
{
    std::string p = GridQuote->Cells(5, row);
    if (symbol_ && symbol_->Decimals > 0) {
        double value = 0;
        if (TryStrToFloat(p, value)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(symbol_->Decimals), value);
            p = text;
        }
    }
    return p;
}

std::string TPointExpertForm::GridQuoteGridHint(int row, int col)
{
    if (row >= GridQuote->RowCount() - 1 || !symbol_ || !symbol_->HasBothRecords())
        return {};
    if (row == 0) {
        switch (col) {
        case 1:
        case 9:
            return "目前執行策略模式";
        case 3:
            return "買進已委託數量與(成交數量)";
        case 4:
            return "市場委掛買進量";
        case 6:
            return "市場委掛賣出量";
        case 7:
            return "賣出已委託數量與(成交數量)";
        default:
            return {};
        }
    }
    const std::string p = PriceOfRow(row);
    // Columns 0 and 10 hold a character code in the object slot, 'B' or 'S', when that side has a
    // strategy at the row's price.
    const bool buyMark = reinterpret_cast<std::uintptr_t>(GridQuote->Objects(0, row)) == 'B';
    const bool sellMark = reinterpret_cast<std::uintptr_t>(GridQuote->Objects(10, row)) == 'S';
    switch (col) {
    case 0:
        return buyMark && engine_ ? engine_->DeleteHint(strategyMode_, 'B', p) : std::string();
    case 10:
        return sellMark && engine_ ? engine_->DeleteHint(strategyMode_, 'S', p) : std::string();
    case 1:
        // Without a strategy at this price the cell explains how to set one; the delete columns
        // above stay silent instead.
        return buyMark && engine_ ? engine_->StrategyHint(strategyMode_, 'B', p) : BuildStrategyHint();
    case 9:
        return sellMark && engine_ ? engine_->StrategyHint(strategyMode_, 'S', p) : BuildStrategyHint();
    case 2:
        // The cancel cell has no data of its own, so it passes the order row object of the column
        // beside it, 3 for buys and 7 for sells.
        return BuildCancelHint(p, 'B', GridQuote->Objects(3, row));
    case 8:
        return BuildCancelHint(p, 'S', GridQuote->Objects(7, row));
    case 4:
    case 6:
        // A click on column 4 or 6 arms this flag and the next hint uses it up. Merely hovering
        // over the volumes shows nothing.
        if (!hintPending_)
            return {};
        hintPending_ = false;
        return col == 4 ? BuildOrderHint(p, 'B', GridQuote->Objects(4, row), GridQuote->Objects(3, row))
                        : BuildOrderHint(p, 'S', GridQuote->Objects(6, row), GridQuote->Objects(7, row));
    default:
        return {};
    }
}

bool TPointExpertForm::TradingNow() const
{
    // A negative override means none is set; 0 forces closed and any positive value forces open.
    if (TradingOverride >= 0)
        return TradingOverride != 0;
    return pricelink::OnLine && pricelink::OnLine();
}

void TPointExpertForm::Message(const std::string& text) const
{
    Trace("message " + text);
    // The box is modal and pumps messages, so the window's state can change before this returns.
    MessageBox(Handle(), text.c_str(), captionBase_.c_str(), MB_OK | MB_TOPMOST);
}

void TPointExpertForm::GridQuoteMouseDown(TMouseButton button, int x, int y)
{
    if (!symbol_ || !symbol_->HasBothRecords())
        return;
    if (button == mbRight) {
        userScrolled_ = true;
        // With the last price kept in view the right click does not recentre. Otherwise the centre
        // is dropped to "--" before the refill.
        if (lastPriceInView_)
            return;
        symbol_->CenterPrice = "--";
        FillLadder();
        return;
    }
    if (button != mbLeft)
        return;
    int col = -1;
    int row = -1;
    // Header and footer are shut out here, so everything below can take column 5 of the row as a
    // price.
    if (!GridQuote->MouseToCell(x, y, col, row) || row <= 0 || row >= GridQuote->RowCount() - 1)
        return;
    // Column 5 has no action, so a click on it outside trading hours raises no message. Deleting
    // is refused then just like ordering.
    if (!TradingNow() && col != 5) {
        Message("非可交易時段，不開放搶價策略。");
        return;
    }
    if (((Flags(GridQuote, row) >> 8) & 0xF) == 3)
        return;
    const std::string p = GridQuote->Cells(5, row);
    const std::uint16_t market = symbol_->Key.exc;
    const bool stock = market == 1;
    const bool derivative = market == 2 || market == 12;
    const auto click = [&](char side) {
        const char* sideText = side == 'B' ? "買進" : "賣出";
        // Modes 1 and 2 set their triggers in columns 1 and 9; the order columns do nothing for
        // them.
        if (strategyMode_ == 1 || strategyMode_ == 2)
            return;
        if (strategyMode_ == 3 || strategyMode_ == 4) {
            if (stock) {
                const int type = GetStockOrderType();
                // Types 0 and 1 are accepted for buys only, 2 and 3 for sells only.
                if (side == 'B' && (type == 2 || type == 3)) {
                    Message("僅支援現股買進及融資買進。");
                    return;
                }
                if (side == 'S' && (type == 0 || type == 1)) {
                    Message("僅支援融券賣出及現沖賣出。");
                    return;
                }
            } else if (derivative && GetFuturesOrderType() == 2) {
                Message("本策略倉別不得為「平倉」。");
                return;
            }
            WriteLogLine("<策略下單><目前策略：" + ModeName(strategyMode_) + "><" + sideText + "><價格：" + p + ">");
            SendLadderOrder(strategyMode_, side, true, 0, 0, p, 0);
            return;
        }
        // In mode 0 a click sends an order only when free style is on.
        if (!freeStyle_)
            return;
        WriteLogLine("<搶價下單><目前策略：" + ModeName(strategyMode_) + "><" + sideText + "><價格：" + p + ">");
        SendLadderOrder(0, side, true, 0, 0, p, 0);
    };
    const auto workingRow = [&](int orderColumn, char side) -> void* {
        auto* rowObject = static_cast<TPriceWithReport*>(GridQuote->Objects(orderColumn, row));
        if (!rowObject)
            return nullptr;
        // Null when this side has no quantity in the row, so the confirmation is asked only where
        // there is something to delete.
        return (side == 'B' ? rowObject->BuyQty : rowObject->SellQty) > 0 ? rowObject : nullptr;
    };
    switch (col) {
    case 0:
        DeleteStrategyAtPrice('B', p);
        break;
    case 1:
        SetStrategyAtPrice('B', p);
        break;
    case 2:
        if (void* r = workingRow(3, 'B'); r && ConfirmDelete())
            DeleteOrdersAtPrice('B', r);
        break;
    case 3:
        click('B');
        break;
    case 4:
    case 6:
        hintPending_ = true;
        break;
    case 7:
        click('S');
        break;
    case 8:
        if (void* r = workingRow(7, 'S'); r && ConfirmDelete())
            DeleteOrdersAtPrice('S', r);
        break;
    case 9:
        SetStrategyAtPrice('S', p);
        break;
    case 10:
        DeleteStrategyAtPrice('S', p);
        break;
    default:
        break;
    }
}

void TPointExpertForm::GridQuoteMouseWheelUp()
{
    // Set before scrolling, so code that runs during the scroll already sees that the user moved
    // the ladder.
    userScrolled_ = true;
    ScrollLadder(+1);
}

void TPointExpertForm::GridQuoteMouseWheelDown()
{
    userScrolled_ = true;
    ScrollLadder(-1);
}
