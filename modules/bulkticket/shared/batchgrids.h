// The two grids over batch rows (records::TAG_BULKTICKETDATA) instead of order reports: the
// batch form's grid, with check boxes, action buttons and a live price column, and the
// confirmation list's grid of plain texts. Both keep the engine's paging, layout and header
// clicks but never reorder their rows: a batch keeps the order of its box.
#pragma once

#include "modules/bulkticket/shared/reportgrid.h"

namespace records {
struct TQuoteSymbolRecord;
}

// The colour rules both batch grids share.
class CBatchGridBase : public CReportGrid {
public:
    using CReportGrid::CReportGrid;
    void SortRows(TList* rows) override;

protected:
    // The cell colours of a batch grid; noItemKeeps: a data row without row item keeps the
    // grid's colours (else it is a plain odd or even row, and a row item without ticket is).
    void BatchCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                        TCellFont& font, bool noItemKeeps);
    // A value of the order data store for a ticket (mode 3) or a title (mode 1, data = descriptor).
    std::string ValueB(void* data, int kind, int mode) const;
    // A value on one line in single-line mode: "-" for kind 8, else the parts joined.
    std::string OneLineB(int kind, std::string value) const;
};

class TBatchRptGrid : public CBatchGridBase {
public:
    TBatchRptGrid(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, bool singleLine);
    ~TBatchRptGrid() override;

    void GridGetCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                          TCellFont& font) override;
    void HookGridEvents() override;
    void DrawHeader() override;
    void FillRow(void* item, int board, int gridRow) override;
    // Writes the price of a quote record into the live price cell of every row showing it.
    void UpdatePrice(records::TQuoteSymbolRecord* symbol);
};

class CBulkTicketGrid : public CBatchGridBase {
public:
    CBulkTicketGrid(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, bool singleLine = false);
    ~CBulkTicketGrid() override;

    void GridGetCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                          TCellFont& font) override;
    void HookGridEvents() override;
    void FillRow(void* item, int board, int gridRow) override;
};

// The price text of a quote record: quote field 53, else 4, else 5, with fraction prices in the
// symbol's fraction form; "--" without a value.
std::string BatchPriceText(records::TQuoteSymbolRecord* symbol);
