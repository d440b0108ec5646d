/*
 * Draws batch rows into a grid and keeps their prices current, on top of the paging engine, which
 * calls DrawHeader and then FillRow for the rows of a page. The methods share notes left in the
 * grid's object slots: row 0 holds the column descriptors and a data row holds its row item in
 * slot 0. The batch form's grid adds the quote record in slot 1 and the live price column in slot
 * 2. The colour rules read the descriptors and slot 0, and UpdatePrice finds its cells through
 * slots 1 and 2, so both depend on rows filled beforehand.
 */
#include "modules/bulkticket/shared/batchgrids.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "platform/core/list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Quote fields of the price column in order of preference: settlement, last, reference.
constexpr int kPriceFields[] = {53, 4, 5};
constexpr const char* kNoPrice = "--";

records::TAG_BULKTICKETDATA* BatchRow(void* item)
{
    return static_cast<records::TAG_BULKTICKETDATA*>(item);
}

bool IsButtonKind(int kind)
{
    return kind == column_kind::Delete || kind == column_kind::Change || kind == column_kind::Send;
}

} // namespace

// Takes the first field that is not NaN, so a price of zero counts as a value. With field 53 NaN
// and field 4 at 12.5 the text comes from field 4 and field 5 is not read.
std::string BatchPriceText(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return kNoPrice;
    TFractionSymbol quote(symbol);
    for (int field : kPriceFields)
        if (!std::isnan(quote.GetValue(field)))
            return quote.GetText(field).bytes;
    return kNoPrice;
}

// ---- shared by both ----

void CBatchGridBase::SortRows(TList*)
{
    // The rows keep the order of their box.
}

std::string CBatchGridBase::ValueB(void* data, int kind, int mode) const
{
    char buffer[256] = {};
    if (bookkeep::vGetColumnValueB)
        bookkeep::vGetColumnValueB(data, BYTE(kind), BYTE(mode), buffer);
    return records::FieldString(buffer);
}

// In two-line mode each carriage return becomes the line feed the grid draws. In single-line mode
// "A\rB" gives "A-B" for an account and "AB" for every other kind.
std::string CBatchGridBase::OneLineB(int kind, std::string value) const
{
    if (!singleLine_) {
        std::replace(value.begin(), value.end(), '\r', '\n');
        return value;
    }
    std::string out;
    for (char c : value) {
        if (c != '\r')
            out += c;
        else if (kind == column_kind::Account)
            out += '-';
    }
    return out;
}

void CBatchGridBase::BatchCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                    TCellFont& font, bool noItemKeeps)
{
    // The common rules come first; when they report the cell as dealt with, nothing below may
    // repaint it.
    if (CommonCellColor(sender, row, col, state, brush, font, false))
        return;
    const TColor rowGround = Entry(row % 2 ? 32 : 33);
    auto* item = BatchRow(grid_->Objects(0, row));
    TOrderForm* ticket = item ? item->Ticket : nullptr;
    if (!ticket) {
        // With noItemKeeps false, a row without item is painted plain and an item without ticket
        // is left alone; with true it is the other way round. Painting the text in the ground
        // colour hides whatever the cell still holds.
        if (noItemKeeps != (item == nullptr)) {
            brush.Color = rowGround;
            font.Color = rowGround;
        }
        return;
    }
    const char productClass = ticket->ProductClass;
    brush.Color = productClass == 'D' || productClass == 'L' ? Entry(11) : productClass == 'F' ? Entry(9) : rowGround;
    const int kind = ColumnKind(grid_->Objects(col, 0));
    char buffer[256] = {};
    if ((kind >= 1 && kind <= 3) || kind == column_kind::Send) {
        font.Color = Entry(34);
    } else if (bookkeep::HasSecondStockB && bookkeep::HasSecondStockB(ticket, buffer) == 1) {
        // A two-leg ticket is coloured by the side of its second leg, the character after the
        // second underscore of SecondLeg; neither B nor S gives entry 28.
        const char side = SecondLegSide(ticket->SecondLeg.bytes);
        font.Color = Entry(side == 'B' ? 6 : side == 'S' ? 8 : 28);
    } else {
        font.Color = Entry(ticket->Side == 'B' ? 6 : 8);
    }
}

// ---- the batch form's grid ----

TBatchRptGrid::TBatchRptGrid(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, bool singleLine)
    : CBatchGridBase(grid, bookKeep, singleLine)
{
}

TBatchRptGrid::~TBatchRptGrid() = default;

void TBatchRptGrid::HookGridEvents()
{
    CReportGrid::HookGridEvents();
}

void TBatchRptGrid::GridGetCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                     TCellFont& font)
{
    BatchCellColor(sender, row, col, state, brush, font, false);
}

void TBatchRptGrid::DrawHeader()
{
    if (!columns_)
        return;
    const int f = font_.Size();
    for (int c = 0; c < columns_->Count(); ++c) {
        void* d = columns_->Items(c);
        const int kind = ColumnKind(d);
        // BatchCellColor asks this slot for the column's kind, so the descriptor must be in place
        // before the cells are painted.
        grid_->SetObjects(c, 0, d);
        TGridColumnItem item = grid_->Columns(c);
        item.Alignment = taCenter;
        item.Header = grid_->Cells(c, 0);
        grid_->SetColumn(c, item);
        // SetupColumns has just made each column read-only; the check column is opened again here.
        grid_->SetColumnReadOnly(c, kind != column_kind::Check);
        std::string title = ValueB(d, kind, 1);
        if (!singleLine_ && bookkeep::Insert13) {
            char buffer[256] = {};
            std::strncpy(buffer, title.c_str(), sizeof buffer - 1);
            title = bookkeep::Insert13(buffer);
        }
        std::replace(title.begin(), title.end(), '\r', '\n');
        if (kind != column_kind::Check) {
            grid_->SetCells(c, 0, title);
            continue;
        }
        grid_->SetCells(c, 0, "");
        // ByteLength counts code page bytes, two for a Chinese character. At font size 10 a title
        // of 4 bytes gives a button of 40 by 21 in single-line mode and 40 by 30 in two-line mode.
        const int width = singleLine_ ? static_cast<int>(f * 2 * std::max(1, ByteLength(title) / 2)) : 4 * f;
        const int height = singleLine_ ? static_cast<int>(f * 1.66 * 1.3) : 3 * f;
        grid_->AddButton(c, 0, width, height, title, taCenter, vtaCenter);
        HeaderButtonOrText(grid_, c, title);
    }
}

void TBatchRptGrid::FillRow(void* item, int board, int gridRow)
{
    auto* row = BatchRow(item);
    TOrderForm* ticket = row ? row->Ticket : nullptr;
    records::TQuoteSymbolRecord* symbol = nullptr;
    if (ticket && pricelink::FindSymbol) {
        records::TSymbolKey key{};
        key.exc = std::uint16_t(ticket->Exchange);
        key.sexc = std::uint16_t(ticket->SubExchange);
        std::strncpy(key.sno, ticket->Symbol.c_str(), sizeof key.sno - 1);
        symbol = pricelink::FindSymbol(&key);
        // The order side's sub-exchange need not be the quote store's: any board of the code.
        if (!symbol && key.sexc != 0xFFFF) {
            key.sexc = 0xFFFF;
            symbol = pricelink::FindSymbol(&key);
        }
        // Classes D and L show the price of their base symbol when there is one, else that of
        // their own record.
        if (symbol && (ticket->ProductClass == 'D' || ticket->ProductClass == 'L')) {
            const TSymbol quote(symbol);
            if (records::TQuoteSymbolRecord* base = quote.GetBaseSymbolRecord())
                symbol = base;
        }
    }
    const std::string price = symbol ? BatchPriceText(symbol) : kNoPrice;
    grid_->SetObjects(0, gridRow, item);
    grid_->SetObjects(1, gridRow, symbol);
    // -1 means no live price column. It is set anew on each fill because grid rows are reused from
    // page to page and the slot may hold the column of an earlier fill.
    grid_->SetObjects(2, gridRow, reinterpret_cast<void*>(std::intptr_t(-1)));
    TList* columns = ReportBoardAt(board).Columns;
    if (!columns)
        return;
    const int f = font_.Size();
    for (int c = 0; c < columns->Count() && c < grid_->ColCount(); ++c) {
        const int kind = ColumnKind(columns->Items(c));
        const std::string value = OneLineB(kind, ValueB(ticket, kind, 3));
        if (kind == column_kind::Check) {
            bool state = false;
            if (board != 2 && row) {
                // An existing check box only gets its state; AddCheckBox is for a cell that has
                // none. Board 2 and rows without an item lose theirs.
                if (grid_->GetCheckBoxState(c, gridRow, state))
                    grid_->SetCheckBoxState(c, gridRow, row->Flag != 0);
                else
                    grid_->AddCheckBox(c, gridRow, row->Flag != 0);
            } else {
                grid_->RemoveCheckBox(c, gridRow);
            }
        } else if (IsButtonKind(kind)) {
            grid_->SetCells(c, gridRow, "");
            const int side = static_cast<int>(f * 2.2);
            const int height = singleLine_ ? static_cast<int>(f * 1.66 * 1.2) : side;
            // As wide as the caption needs: a font size's square cut 改量 and 改單.
            const int width = std::max(side, grid_->TextWidth(value) + 8);
            grid_->AddButton(c, gridRow, width, height, value, taCenter, vtaCenter);
        } else if (kind == column_kind::Spare) {
        } else if (kind == column_kind::Status || kind == column_kind::Details) {
            // A grid row reused for a ticket without this text must lose the button of the ticket
            // before it.
            if (value.empty()) {
                grid_->RemoveButton(c, gridRow);
                continue;
            }
            grid_->SetCells(c, gridRow, "");
            // At font size 10 in two-line mode, 4 bytes give a button of 40 by 20 and 6 bytes one
            // of 40 by 32; in single-line mode 4 bytes give 40 by 19.
            const int length = ByteLength(value);
            int width;
            int height;
            if (singleLine_) {
                width = static_cast<int>(f * 2 * std::max(1, length / 2));
                height = static_cast<int>(f * 1.66 * 1.2);
            } else {
                width = 4 * f;
                height = length < 5 ? width / 2 : static_cast<int>(0.8 * width);
            }
            grid_->AddButton(c, gridRow, width, height, value, taCenter, vtaCenter);
        } else if (kind == column_kind::TimeInForce) {
            grid_->SetCells(c, gridRow, value);
            // Undoes the read-only mark DrawHeader put on this column.
            grid_->SetColumnReadOnly(c, false);
        } else if (kind == column_kind::RowNumber) {
            grid_->SetCells(c, gridRow, std::to_string(gridRow));
        } else if (kind == column_kind::LivePrice) {
            grid_->SetCells(c, gridRow, price);
            grid_->SetObjects(2, gridRow, reinterpret_cast<void*>(std::intptr_t(c)));
        } else {
            grid_->SetCells(c, gridRow, value);
        }
    }
}

void TBatchRptGrid::UpdatePrice(records::TQuoteSymbolRecord* symbol)
{
    // Blanked rows hold null in slot 1, so a null symbol would match them and write into column 0,
    // as their null slot 2 reads as 0.
    if (!symbol)
        return;
    const std::string price = BatchPriceText(symbol);
    for (int r = 1; r < grid_->RowCount(); ++r) {
        // Matched by address: the caller must pass the very record FillRow stored, which for
        // classes D and L may be the base symbol's. Row 0 is left out because its slots hold
        // descriptors.
        if (grid_->Objects(1, r) != symbol)
            continue;
        const auto col = reinterpret_cast<std::intptr_t>(grid_->Objects(2, r));
        if (col >= 0)
            SetCellFitting(int(col), r, price);
    }
}

// ---- the confirmation list's grid ----

CBulkTicketGrid::CBulkTicketGrid(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, bool singleLine)
    : CBatchGridBase(grid, bookKeep, singleLine)
{
}

CBulkTicketGrid::~CBulkTicketGrid() = default;

void CBulkTicketGrid::HookGridEvents()
{
    CReportGrid::HookGridEvents();
}

void CBulkTicketGrid::GridGetCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state,
                                       TCellBrush& brush, TCellFont& font)
{
    BatchCellColor(sender, row, col, state, brush, font, true);
}

void CBulkTicketGrid::FillRow(void* item, int board, int gridRow)
{
    grid_->SetObjects(0, gridRow, item);
    auto* row = BatchRow(item);
    TList* columns = ReportBoardAt(board).Columns;
    if (!columns)
        return;
    for (int c = 0; c < columns->Count() && c < grid_->ColCount(); ++c) {
        const int kind = ColumnKind(columns->Items(c));
        // These columns get no text here and keep what the cell has.
        if ((kind >= 0 && kind <= 5) || kind == column_kind::Send)
            continue;
        if (kind == column_kind::TimeInForce) {
            // Only opened for editing; the value itself is not written.
            grid_->SetColumnReadOnly(c, false);
            continue;
        }
        if (kind == column_kind::RowNumber) {
            if (gridRow > 0)
                grid_->SetCells(c, gridRow, std::to_string(gridRow));
            continue;
        }
        std::string value = OneLineB(kind, ValueB(row ? row->Ticket : nullptr, kind, 3));
        // A missing value, "--", is shown as 0 in this list.
        grid_->SetCells(c, gridRow, value == kNoPrice ? "0" : value);
    }
}
