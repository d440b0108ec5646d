// The report grid engine: lays the columns of a report board over a column grid, writes the
// header and the rows of the current page, pages and scrolls, sorts by a clicked header and
// colours the cells by product, side, order status and price limits. The engine owns no data:
// the row list, the column list, the colour table, the font and the grid belong to its owner,
// and every text comes from the order data store by column kind.
#pragma once

#include "common/orders/orderreport.h"
#include "common/records/gridrecords.h"
#include "components/controls/canvastools.h"
#include "platform/ui/advstringgrid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBookKeepInterface;
class TOrderConfigInterface;
class COrderCfgTypeCover;
class COrderLayoutCover;
class TList;
struct KMWCOLOR;

namespace records {
struct ReportEntry;
}

// One entry of the order data store's report board pool (GetReportBoardPoolPtr); the pool is a
// std::vector of these indexed by board number.
using TReportBoardFont = records::TGridFontBlock;
using TReportBoard = records::TAG_CGRIDCFG;
using TReportBoardPool = std::vector<TReportBoard>;

// A report row: the order report it wraps and the row's own check flag. The windows that own
// report grids hand their row wrappers over as they are.
using TReportRow = TOrdRptExt;

// Holds a grid's painting off for a block of grid work, then gives back only the grid's own
// switch: painting that an ancestor switched off meanwhile (a frame laying out its desk) must
// not stay off on the grid once the ancestor switches it on again.
class TGridUpdatesOff {
public:
    explicit TGridUpdatesOff(QWidget* grid) : grid_(grid), heldOff_(grid->testAttribute(Qt::WA_ForceUpdatesDisabled))
    {
        grid_->setUpdatesEnabled(false);
    }
    ~TGridUpdatesOff()
    {
        if (!heldOff_)
            grid_->setUpdatesEnabled(true);
    }
    TGridUpdatesOff(const TGridUpdatesOff&) = delete;
    TGridUpdatesOff& operator=(const TGridUpdatesOff&) = delete;

private:
    QWidget* grid_;
    bool heldOff_;
};

// The board pool of the order data store; raises std::out_of_range("vector") for a board
// outside it (an empty pool without the store).
TReportBoard& ReportBoardAt(int board);
// The kind byte of a column descriptor.
inline int ColumnKind(const void* descriptor)
{
    return descriptor ? *static_cast<const std::uint8_t*>(descriptor) : -1;
}

// Column kinds the engine treats itself.
namespace column_kind {
inline constexpr int Check = 0;
inline constexpr int Delete = 1;
inline constexpr int Change = 2;
inline constexpr int Spare = 3;
inline constexpr int Status = 4;
inline constexpr int Details = 5;
inline constexpr int Account = 8;
inline constexpr int SecondKey = 9;
inline constexpr int Symbol = 10;
inline constexpr int SymbolName = 11;
inline constexpr int Price = 12;
inline constexpr int Quantity = 16;
inline constexpr int FirstKey = 32;
inline constexpr int RowNumber = 45;
inline constexpr int LivePrice = 51;
inline constexpr int RecordText = 52;
inline constexpr int Send = 53;
inline constexpr int TimeInForce = 22;
inline constexpr int NoSort = 57;
} // namespace column_kind

// The abstract face of a report grid; each operation is the engine's of the same name.
class CBaseGrid {
public:
    virtual ~CBaseGrid() = default;
    virtual void SetBoard(int board) = 0;
    virtual void SetColors(KMWCOLOR* colors) = 0;
    virtual void SetGridFont(TFont* font) = 0;
    virtual void SetColumns(TList* columns) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void SetData(TList* rows, int kind, int page, bool keepCopy) = 0;
    virtual void Refresh(bool sortFirst) = 0;
    virtual void ScrollUp(int n) = 0;
    virtual void ScrollBy(int n) = 0;
    virtual void PriorPage() = 0;
    virtual void NextPage() = 0;
    virtual void FirstPage() = 0;
    virtual void LastPage() = 0;
    virtual int CurrentPage() = 0;
    virtual int PageCount() = 0;
    virtual void UpdateData(TList* rows, int kind) = 0;
    virtual void HookGridEvents() = 0;
};

class CReportGrid : public virtual CBaseGrid {
public:
    CReportGrid(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, bool singleLine);
    ~CReportGrid() override;
    CReportGrid(const CReportGrid&) = delete;
    CReportGrid& operator=(const CReportGrid&) = delete;

    virtual void ShowPage(bool sortFirst);
    virtual void GridResized(TAdvStringGrid* sender);
    virtual void GridClickCell(TAdvStringGrid* sender, int row, int col);
    virtual void GridGetCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                  TCellFont& font);
    virtual void SortRows(TList* rows);

    void HookGridEvents() override;
    void SetBoard(int board) override { board_ = board; }
    void SetColors(KMWCOLOR* colors) override;
    void SetGridFont(TFont* font) override;
    void SetColumns(TList* columns) override;
    void Activate() override { active_ = true; }
    void Deactivate() override { active_ = false; }
    void Refresh(bool sortFirst) override;
    void ScrollUp(int n) override { ScrollBy(-n); }
    void ScrollBy(int n) override;
    void SetData(TList* rows, int kind, int page, bool keepCopy) override;
    void PriorPage() override;
    void NextPage() override;
    void FirstPage() override;
    void LastPage() override;
    int CurrentPage() override;
    int PageCount() override;
    virtual void DrawHeader();
    virtual void FillRow(void* item, int board, int gridRow);
    void UpdateData(TList* rows, int kind) override;
    virtual void SetTotal(int total) { total_ = total; }
    virtual int StatusColor(const void* entrustRecord, const KMWCOLOR* colors) const;
    virtual void SetSingleLine(bool on) { singleLine_ = on; }
    virtual int GetSortColumn() const { return sortColumn_; }
    virtual int GetSortOrder() const { return sortOrder_; }

    // Read-outs for owners and tests.
    int RowsPerPage() const { return rowsPerPage_; }
    int CurrentIndex() const { return currentPage_; }
    int LastPageIndex() const { return lastPage_; }
    bool SingleLine() const { return singleLine_; }
    bool Active() const { return active_; }
    int Board() const { return board_; }
    TAdvColumnGrid* Grid() const { return grid_; }
    TList* Data() const { return data_; }
    TList* Columns() const { return columns_; }
    const TFont& Font() const { return font_; }
    // The row height of lines of text in the grid's font with the grid's cell margin.
    int RowHeightForLines(int lines) const;
    // The last page (two-line mode) or last row (single-line mode) for n rows.
    int LastIndex(int n) const;

protected:
    // Clears the grid and lays out the columns, row heights and fonts.
    void SetupColumns();
    // Colour table entry n (0 without a table).
    TColor Entry(int n) const;
    // The kind-12 price mark of a report for its price value ('C', 'F', 'M' or 'N').
    char PriceMark(records::ReportEntry* entry, const std::string& value) const;
    // Whether the order set-up item of the price marks is on.
    bool PriceMarksOn() const;
    // Rows per page and row count from the grid's client height.
    void LayOutRows();
    // A cell of a single-line grid holds no carriage return: joined with the kind's separator.
    std::string OneLine(int kind, const std::string& value, bool secondLeg) const;
    // Cell colours shared by both kinds of grid: the header row.
    void HeaderColors(int col, bool swapOnSort, TCellBrush& brush, TCellFont& font) const;
    // What every grid's colour handler does first: the saved handler while inactive, nothing
    // without a table, the header row. True when the cell is done.
    bool CommonCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                         TCellFont& font, bool swapOnSort);
    void RunSavedClick(TAdvStringGrid* sender, int row, int col);
    void RunSavedColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                       TCellFont& font);
    // Applies a font of the engine to the grid and its header.
    void ApplyFont();
    // Writes a text written after the page was sized (a live value) and widens its column when
    // the text would not fit, to the width sizing the page would give it; never narrows it.
    void SetCellFitting(int col, int row, const std::string& text);

    int currentPage_ = 0;
    int lastPage_ = 0;
    int rowsPerPage_ = 0;
    int lastClientHeight_ = 0;
    int board_ = 0;
    int total_ = 0;
    TAdvColumnGrid* grid_;
    TBookKeepInterface* bookKeep_;
    std::unique_ptr<TOrderConfigInterface> orderConfig_;
    std::unique_ptr<COrderCfgTypeCover> cfgCover_;
    std::unique_ptr<COrderLayoutCover> layoutCover_;
    TList* data_ = nullptr;
    TList* columns_ = nullptr;
    std::unique_ptr<TList> savedOrder_;
    bool hasSavedOrder_ = false;
    TFont font_;
    const KMWCOLOR* colors_ = nullptr;
    int kind_ = 0;
    bool singleLine_;
    bool active_ = false;
    std::int8_t sortColumn_ = column_kind::NoSort;
    std::uint8_t sortOrder_ = 1;

    decltype(TAdvStringGrid::OnResize) savedResize_;
    decltype(TAdvStringGrid::OnClickCell) savedClick_;
    decltype(TAdvStringGrid::OnGetCellColor) savedColor_;
    decltype(TAdvStringGrid::OnDrawCell) savedDraw_;
    bool hooked_ = false;

private:
    void CreateCovers();
    void FillReportRow(TReportRow* row, int board, int gridRow);
};

// The sort's keys, its comparator, its alignment helpers and the report status colour.
// The key of one row: its sort text and its tie-break text ("%7s%5s" of kinds 32 and 9), as
// code-page bytes, since rows compare as byte strings.
struct TReportSortKey {
    std::string Text;
    std::string Tie;
};
// Every row's key for a sort column, formatted once per sort; decimal and right-aligned columns
// are padded to the widest text of the list, which orders them as padding each compared pair
// would.
std::vector<TReportSortKey> ReportSortKeys(const TList& rows, int sortColumn);
// Compares two rows' keys: ascending for order 1, descending otherwise; kinds 1 and 2 always
// descending. Negative, zero or positive.
int CompareReportRows(const TReportSortKey& a, const TReportSortKey& b, int sortColumn, int sortOrder);
// Both texts padded so that their decimal points (or right edges) line up, at most 63 bytes.
void AlignDecimals(std::string& x, std::string& y);
void AlignRight(std::string& x, std::string& y);
// The colour table entry of the status column for an order record (60 without one).
int StatusColorEntry(const void* entrustRecord);
// The text of column kind 52 for a report: nothing supplies one, so it is empty.
std::string RecordColumnText(records::ReportEntry* entry);
// A column value of a report (mode 3) or a title (mode 1, data = descriptor) from the order
// data store, as UTF-8; empty without the store.
std::string ColumnValueA(int kind, int mode, void* data);
// Whether the order-server client lets the order be changed or deleted.
bool CanModify(records::ReportEntry* entry);
// HasSecondStockforHORDRPT of the order data store (0 without it).
int SecondStockOf(records::ReportEntry* entry);
// The letter of the second leg's side: the first letter of the third "_"-separated field of a
// second-leg text; 0 when the field is missing.
char SecondLegSide(const std::string& secondLeg);
// The platform grid draws no buttons in its header row: a header button the grid refuses shows
// its caption as the header text (clicks on these headers are ignored either way).
void HeaderButtonOrText(TAdvColumnGrid* grid, int col, const std::string& caption);
// The length of a UTF-8 text in code-page bytes (how the store measures titles and values).
int ByteLength(const std::string& utf8);
