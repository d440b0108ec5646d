// TFormEasyBoard ("簡易看盤"): a second way of showing a board's symbols, page by page in large
// print: the tile view ("焦點看盤", one rounded tile per symbol with name, code, last price,
// change and change percent) and the list view ("微秒看盤", one row per symbol with the trade time
// down to the nanosecond, price, change, bid, ask, volumes, high and low, amplitude). A trade
// flashes its tile (or its row's price cell) for half a second on a window timer of its own.
// The board grid form creates it, hands it the symbols, forwards quote updates and page keys and
// learns clicks, page changes and overflows and style changes through its events; the easy board
// itself stores no setting. Cells are owner-drawn on the platform grid.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class QPainter;
class QRect;
class QTimer;
class TAdvStringGrid;
class TColorBitBtn;
class TLabel;
class TPanel;
class TSymbol;
namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TFormEasyBoard : public TForm {
public:
    explicit TFormEasyBoard(TComponent* owner);
    ~TFormEasyBoard() override;

    // ---- controls ----
    TPanel* PanelBoardSetup = nullptr;
    TLabel* LabelBoardStyle = nullptr;
    TLabel* LabelTimeStyle = nullptr;
    TLabel* LabelNoData = nullptr;
    TColorBitBtn* ButtonVenti = nullptr;
    TColorBitBtn* ButtonGrande = nullptr;
    TColorBitBtn* ButtonTall = nullptr;
    TColorBitBtn* ButtonShort = nullptr;
    TColorBitBtn* ButtonSecond = nullptr;
    TColorBitBtn* ButtonMilliSec = nullptr;
    TColorBitBtn* ButtonMicroSec = nullptr;
    TColorBitBtn* ButtonNanoSec = nullptr;
    TAdvStringGrid* BoardGrid = nullptr;
    TPanel* PanelBottom = nullptr;
    TLabel* LabelPager = nullptr;
    TColorBitBtn* BtnPageUp = nullptr;
    TColorBitBtn* BtnPageDown = nullptr;

    // ---- called by the board grid form ----
    void LoadSymbols(TColor background, const std::vector<records::TQuoteSymbolRecord*>& symbols);
    void SetGridPopupMenu(QMenu* menu);
    void ShowTileMode(int sizeChoice);
    void ShowListMode(int timeFormat, int sizeChoice);
    void ReloadSymbols(const std::vector<records::TQuoteSymbolRecord*>& symbols, bool toLastPage);
    void SymbolUpdated(records::TQuoteSymbolRecord* record);
    records::TQuoteSymbolRecord* GetSelectedSymbol() const;
    void PriorPage();
    void NextPage();

    // ---- events ----
    std::function<void(TFormEasyBoard* sender, bool sizeChanged, bool timeFormatChanged)> OnStyleChange;
    void (*OnPageChange)(void* ownerData, TFormEasyBoard* sender) = nullptr;
    void* PageChangeData = nullptr;
    // direction 0 before the first page, 1 after the last.
    std::function<void(TFormEasyBoard* sender, int direction)> OnPageOverflow;
    std::function<void(TFormEasyBoard* sender, records::TQuoteSymbolRecord* record, int fieldId)> OnSymbolClick;
    std::function<void(TFormEasyBoard* sender, records::TQuoteSymbolRecord* record, int fieldId)> OnSymbolDblClick;

    // ---- state ----
    static constexpr int kTileMode = 1, kListMode = 2;
    static constexpr unsigned kFlashMs = 500;
    // Marked tiles and rows are painted together this often (real time: it follows the display).
    static constexpr unsigned kRefreshTickMs = 33;
    // Paints what the updates have marked now, without waiting for the tick.
    void FlushRepaints();
    bool RepaintPending() const { return !dirtyCells_.empty(); }
    int Mode() const { return mode_; }
    const std::string& ModeText() const { return modeText_; }
    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return currentPage_; }
    int SizeChoice() const { return sizeChoice_; }
    int TimeFormat() const { return timeFormat_; }
    int TileColumns() const { return tileColumns_; }
    int TileRows() const { return tileRows_; }
    int TilesPerPage() const { return tilesPerPage_; }
    int RowsPerPage() const { return rowsPerPage_; }
    int TileSize() const { return tileSize_; }
    int ListSize() const { return listSize_; }
    const std::vector<records::TQuoteSymbolRecord*>& Symbols() const { return symbols_; }
    // The flash start of a symbol (tile view) or of a list row; 0 when it is not flashing.
    std::uint32_t SymbolFlashTick(int index) const;
    std::uint32_t RowFlashTick(int row) const;
    // How many tiles or rows the quote updates and flash ends have asked to repaint, and how
    // many cells have been painted.
    std::uint64_t RepaintRequests() const { return repaintRequests_; }
    std::uint64_t PaintedCells() const { return paintedCells_; }
    // Told of each tile and each list row's price cell painted with a symbol (the board feed
    // benchmark's probe); unset in the terminal.
    std::function<void(records::TQuoteSymbolRecord* record)> OnSymbolPainted;
    // The record at a cell: tile view by column and row, list view by row (row 0 the captions).
    records::TQuoteSymbolRecord* GetSymbolAt(int row, int column) const;
    // The field a click on a column hands on: list view LAST, BID, ASK in columns 1, 3, 4; 0 else.
    int GetColumnField(int column) const;

    // Painting of one cell (the grid's owner-drawn cells call it).
    void PaintCell(QPainter& painter, const QRect& rect, int column, int row);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FlashState {
        std::uint32_t Tick = 0;
        std::uint32_t Volume = 0;
    };

    void SetSymbolList(const std::vector<records::TQuoteSymbolRecord*>& symbols);
    void ArrangeView();
    void ArrangeTiles();
    void ArrangeList();
    void CountPages(bool toLast);
    void ShowPage();
    void EndFlash(int id);
    void DrawTile(QPainter& painter, int column, int row, const QRect& rect);
    void DrawListCell(QPainter& painter, int column, int row, const QRect& rect);
    void SizeButtonClick(TColorBitBtn* sender);
    void TimeButtonClick(TColorBitBtn* sender);
    void SelectSizeButton(int choice);
    void SelectTimeButton(int format);
    void RepaintTile(int position);
    void RepaintListRow(int row, bool priceOnly);
    void MarkDirty(int column, int row);
    void LayoutSetupPanel();
    std::uint32_t VolumeOf(records::TQuoteSymbolRecord* record) const;
    int IndexOf(records::TQuoteSymbolRecord* record) const;
    int FirstIndexOfPage() const;

    int mode_ = kTileMode;
    std::string modeText_ = "Focus";
    TColor background_ = 0;
    std::vector<records::TQuoteSymbolRecord*> symbols_;
    std::vector<FlashState> flashStates_; // one per symbol (tile view)
    std::vector<FlashState> rowFlash_; // rows per page + 1 (list view; row 0 the captions)
    int pageCount_ = 1;
    int currentPage_ = 0;
    bool focusFlag_ = true;
    std::unique_ptr<TSymbol> reader_;
    int tileBaseSize_ = 10;
    int tileSize_ = 10;
    int tileColumns_ = 1;
    int tileRows_ = 1;
    int tilesPerPage_ = 1;
    int sizeChoice_ = 1;
    int listBaseSize_ = 12;
    int listSize_ = 12;
    int rowsPerPage_ = 1;
    int timeFormat_ = 2;
    int shownColumns_ = 2;
    std::uint64_t repaintRequests_ = 0;
    std::uint64_t paintedCells_ = 0;
    std::set<std::pair<int, int>> dirtyCells_; // (column, row)
    QTimer* repaintTimer_ = nullptr;
    bool arranging_ = false;
};

// The trade time's sub-second part in the time format: "" (0), ".mmm" (1), ".mmm'uuu" (2),
// ".mmm'uuu'nnn" (3); "" for another format or without record.
std::string FormatSubSecond(records::TQuoteSymbolRecord* record, int timeFormat);
// "," before every group of three digits of the integer part, counted from its end, once the
// first digit 1 to 9 is reached; signs, arrows and leading zeros stay; texts of at most 3
// characters as they are.
std::string AddThousandsSeparators(const std::string& text);
// Index-like: type code 701, 710 or 999, 801 to 899, or class "Index" on exchange 1.
bool IsIndexSymbol(records::TQuoteSymbolRecord* record);
// The colour of a price by its change: rising red, unchanged white, falling (and no change
// value at all) green.
TColor EasyBoardChangeColor(double net);
// The change percent as shown: "%" appended, in the list view also to "--".
std::string EasyBoardPercentText(const std::string& netpct, bool listView);
// The trade time as the list view's name cell shows it: "hh:mm:ss" and the sub-second part.
std::string FormatTradeTime(records::TQuoteSymbolRecord* record, int timeFormat);
