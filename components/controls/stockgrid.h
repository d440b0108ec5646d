// TStockGrid, a light quote grid: a fixed matrix of text cells drawn into off-screen images, with
// stock-style price text (trend mark, integer part, smaller underlined decimals), per-cell
// colours and alignment chosen by events, and a short refresh highlight on a changed cell.
// TRefreshCell holds the highlight settings.
//
// The grid never draws cells straight onto the screen. The clean image holds the background,
// the cells and the grid lines; the display image is a copy of it plus at most one refresh
// highlight; painting the control copies the display image and draws the focus frame on top.
// Boards that change many cells redraw them in batches: BeginUpdate, SetString for each new
// text, EndUpdate once a frame. CellRefresh stores the text at once and redraws and highlights
// the cell on the next refresh tick, so a feed faster than the display costs one drawing of
// each changed cell a frame.
//
// Members spread over two sources: stockgrid.cpp (cells, properties, keyboard, mouse, window
// and stream registration) and stockgrid_painting.cpp (the images, painting and the highlight).
#pragma once

#include "components/componentstreams.h"
#include "components/controls/canvastools.h"
#include "components/controls/persistent.h"
#include "components/drawingsurfaces.h"
#include "components/message.h"
#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtGui/QFont>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QTimer;
class TStockGrid;

enum TRefreshStyle { fsNone, fsCell, fsCellTop, fsCellBottom, fsRow, fsRowTop, fsRowBottom };

// An index into the grid's eight trend strings (0 to 7).
using TTrendSymbol = std::uint8_t;

// The refresh highlight: how long it stays (milliseconds, 0 = until something else repaints the
// row), its colour and its shape. The setters only store.
class TRefreshCell : public TPersistent {
public:
    explicit TRefreshCell(TStockGrid* owner) : owner_(owner) { }

    TStockGrid* GetOwner() const { return owner_; }
    int Interval() const { return interval_; }
    void SetInterval(int ms) { interval_ = ms; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TRefreshStyle Style() const { return style_; }
    void SetStyle(TRefreshStyle style) { style_ = style; }

private:
    TStockGrid* owner_;
    int interval_ = 1000;
    TColor color_ = clWhite;
    TRefreshStyle style_ = fsNone;
};

class TStockGrid : public QWidget, public TComponent {
public:
    // The control key-down notification that NewShortCut acts on.
    static constexpr UINT kControlKeyDown = 0xBD00;

    explicit TStockGrid(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TStockGrid() override;

    // ---- properties ----
    std::string Version() const { return "20060421"; }
    // Writing the version has no effect.
    void SetVersion(const std::string&) { }
    int GridCol() const { return gridCol_; }
    // Ignores n <= 0; otherwise drops every cell and rebuilds an empty store on the next use.
    void SetCol(int n);
    int GridRow() const { return gridRow_; }
    void SetRow(int n);
    // Kept only; drawing does not use them.
    int FixedCol() const { return fixedCol_; }
    void SetFixedCol(int n);
    int FixedRow() const { return fixedRow_; }
    void SetFixedRow(int n);
    bool DrawFocusRectangle() const { return drawFocusRectangle_; }
    // Stores and shows the display image again.
    void SetDrawFocusRectangle(bool on);
    bool DrawRectangleLine() const { return drawRectangleLine_; }
    void SetDrawRectangleLine(bool on) { drawRectangleLine_ = on; }
    bool DrawVerticalLine() const { return drawVerticalLine_; }
    void SetDrawVerticalLine(bool on) { drawVerticalLine_ = on; }
    bool DrawHorizontalLine() const { return drawHorizontalLine_; }
    void SetDrawHorizontalLine(bool on) { drawHorizontalLine_ = on; }
    bool FontAutoResize() const { return fontAutoResize_; }
    void SetFontAutoResize(bool on) { fontAutoResize_ = on; }
    bool GridAutoResize() const { return gridAutoResize_; }
    void SetGridAutoResize(bool on) { gridAutoResize_ = on; }
    TColor GridBackGroundColor() const { return gridBackGroundColor_; }
    void SetGridBackGroundColor(TColor c) { gridBackGroundColor_ = c; }
    TColor RectLineColor() const { return rectLineColor_; }
    void SetRectLineColor(TColor c) { rectLineColor_ = c; }
    TColor FocusRectangleColor() const { return focusRectangleColor_; }
    void SetFocusRectangleColor(TColor c) { focusRectangleColor_ = c; }
    TColor VerticalLineColor() const { return verticalLineColor_; }
    void SetVerticalLineColor(TColor c) { verticalLineColor_ = c; }
    TColor HorizontalLineColor() const { return horizontalLineColor_; }
    void SetHorizontalLineColor(TColor c) { horizontalLineColor_ = c; }
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout) { layout_ = layout; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    TRefreshCell* RefreshCell() const { return refreshCell_.get(); }
    // The base font of every cell.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }

    // ---- events (the shift state passed is always empty) ----
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TBrush& ABrush, TFont& AFont)> OnGetCellColor;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TAlignment& Alignment, TTextLayout& Layout)> OnGetCellAlign;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, bool& StockFormat, TTrendSymbol& TrendSymbol)> OnGetStockFormat;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, WORD& Key, TShiftState Shift)> OnCellKeyDown;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TShiftState Shift, int X, int Y)> OnMouseMove;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TMouseButton Button, TShiftState Shift)> OnCellMouseDown;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TMouseButton Button, TShiftState Shift)> OnCellMouseUp;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TMouseButton Button, TShiftState Shift)> OnCellClick;
    TEvent<void(TStockGrid* Sender, int ACol, int ARow, TMouseButton Button, TShiftState Shift)> OnCellDblClick;

    // ---- cell store ----
    // Builds an empty store for GridCol x GridRow with equal column widths.
    void CellsCreate();
    // Releases the whole store; until the next CellsCreate the grid has none.
    void CellsClear();
    bool HasStore() const { return !texts_.empty(); }
    // "0" without a store or outside the grid.
    std::string GetString(int col, int row) const;
    // Stores a text that differs from the cell's and marks the cell changed.
    void SetString(int col, int row, const std::string& text);
    // Whether the cell changed since the last BeginUpdate.
    bool CellChanged(int col, int row) const;
    // The cell's object (not owned); nullptr outside the grid or without a store.
    void* GetObjectA(int col, int row) const;
    void SetObject(int col, int row, void* object);
    // 0 <= i <= 7; reading outside gives "0", writing outside is ignored.
    std::string GetTrendString(int i) const;
    void SetTrendString(int i, const std::string& text);
    // 0 outside the grid.
    int GetColWidth(int col) const;
    // The column's width (the last column always fills the rest of the control).
    void SetColWidth(int col, int width);
    bool GetDrawColRightLine(int col) const;
    void SetDrawColRightLine(int col, bool on);
    bool GetDrawRowBottomLine(int row) const;
    void SetDrawRowBottomLine(int row, bool on);
    // 1 limit up, 2 limit down, 3 up, 4 down, 5 unchanged (when showFlat), else 0.
    static TTrendSymbol GetTrendSymbol(float price, float reference, float ceiling, float floor, bool showFlat);
    int FocusCol() const { return focusCol_; }
    int FocusRow() const { return focusRow_; }
    // A new focus inside the grid that differs from the current one.
    void SetFocusCol(int n);
    void SetFocusRow(int n);

    // ---- painting ----
    // A drawing surface with the state of its canvas.
    struct TGridCanvas {
        TEasyBitmap image;
        TBrush brush;
        TColor penColor = clBlack;
        TFont font;
    };
    // Read the images freely; draw on them only through the operations below, which keep track
    // of where the display image differs from the clean one.
    TGridCanvas& CleanCanvas() { return clean_; }
    const TGridCanvas& CleanCanvas() const { return clean_; }
    TGridCanvas& DisplayCanvas() { return display_; }
    const TGridCanvas& DisplayCanvas() const { return display_; }

    // Clears the changed mark of every cell.
    void BeginUpdate();
    // Redraws the changed cells and shows the grid.
    void EndUpdate();
    // Redraws every cell and shows the grid.
    void GridRefresh();
    // Redraws everything when a full redraw is due, then shows the grid.
    void GridPaint();
    // Stores the text; the cell is redrawn and highlighted on the next refresh tick (of
    // kRefreshTickMs, real time), together with every other cell refreshed until then. The
    // display then shows the highlight of the last of them, as if each had been drawn at once.
    void CellRefresh(int col, int row, const std::string& text);
    static constexpr int kRefreshTickMs = 33;
    bool RefreshPending() const { return !pendingRefresh_.empty(); }
    // Draws the cells refreshed since the last tick now.
    void FlushRefresh();
    void PlotGrid(bool full);
    void PlotCell(TGridCanvas& image, int col, int row);
    void PlotGridLine();
    void Initialize();
    // Draws the refresh highlight of a cell on the display image and starts its row's timer.
    void PlotMap1(int col, int row);
    // Shows the display image and the focus frame.
    void PlotMap2();
    // Copies the row's strip from the clean image back to the display image.
    void UndoCell(int row);

    // ---- window and keyboard ----
    // Builds the store after the grid was read from a stream.
    void Loaded();
    // Takes the base font and base brush and sizes both images; the first show does it.
    void CreateWnd();
    bool HandleAllocated() const { return created_; }
    // The handle the row timers run on.
    HWND Handle() const { return handle_; }
    // Has the form of the application's short-cut event: the chained handler first, then the
    // arrow keys of a control key-down notification move the focus and OnCellKeyDown follows.
    void NewShortCut(TWMKey& message, bool& handled);
    // The handler that was installed before NewShortCut, for the installer to keep; the grid
    // never sets it.
    std::function<void(TWMKey& message, bool& handled)> ChainedShortCut;
    // Moves the focus by an arrow key and shows the focus frame again.
    void MyKeyEvent(WORD key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    bool InGrid(int col, int row) const { return col >= 0 && col < gridCol_ && row >= 0 && row < gridRow_; }
    void EnsureStore();
    std::size_t Index(int col, int row) const
    {
        return static_cast<std::size_t>(col) * static_cast<std::size_t>(gridRow_) + static_cast<std::size_t>(row);
    }
    // Column start as the running single-precision sum of the widths before col.
    float ColumnStart(int col) const;
    float RowHeight(const TGridCanvas& image) const;
    void PlotCellOn(QPainter& painter, TGridCanvas& image, int col, int row);
    void PlotGridLineOn(QPainter& painter);
    // Marks a part of the display image as differing from the clean image.
    void MarkStale(const QRect& rect);
    // Repaints a part of the control at the next paint (the whole control for a null rect).
    void MarkPaint(const QRect& rect);
    QRect RowStrip(const TGridCanvas& image, int row) const;
    QRect FocusFrame() const;
    const QFont& QFontOf(const TFont& font);

    // Properties.
    int gridCol_ = 2;
    int gridRow_ = 2;
    int fixedCol_ = 1;
    int fixedRow_ = 1;
    bool drawFocusRectangle_ = false;
    bool drawRectangleLine_ = true;
    bool drawVerticalLine_ = false;
    bool drawHorizontalLine_ = false;
    bool fontAutoResize_ = true;
    bool gridAutoResize_ = true;
    TColor gridBackGroundColor_ = clBlack;
    TColor rectLineColor_ = clWhite;
    TColor focusRectangleColor_ = clWhite;
    TColor verticalLineColor_ = clWhite;
    TColor horizontalLineColor_ = clWhite;
    TTextLayout layout_ = tlCenter;
    TAlignment alignment_ = taRightJustify;
    std::unique_ptr<TRefreshCell> refreshCell_;
    TFont font_;

    // Focus and store.
    int focusCol_ = 0;
    int focusRow_ = 0;
    std::vector<int> widths_;
    std::vector<float> ratios_;
    std::vector<std::uint8_t> colRightLine_;
    std::vector<std::uint8_t> rowBottomLine_;
    std::vector<std::string> texts_; // column first: col * GridRow + row
    std::vector<void*> objects_; // not owned
    std::vector<std::uint8_t> changed_;
    std::string trendStrings_[8];
    bool fullRedraw_ = false;
    bool storeRebuild_ = true;

    // Drawing.
    TFont workFont_;
    TBrush workBrush_;
    TGridCanvas clean_;
    TGridCanvas display_;
    // The base brush is the clean canvas's brush and the base font the control's font, both
    // taken when the window is made.
    TBrush* baseBrush_ = nullptr;
    TFont* baseFont_ = nullptr;
    bool created_ = false;
    HWND handle_ = 0;
    std::vector<QRect> stale_; // where the display image differs from the clean image
    bool staleAll_ = false;
    QRegion paintPending_;
    bool paintAll_ = false;
    QPainter* controlCanvas_ = nullptr; // open while the control paints
    // Cells refreshed since the last tick (each once, flagged by store index) and the last.
    std::vector<std::pair<int, int>> pendingRefresh_;
    std::vector<std::uint8_t> refreshFlag_;
    std::pair<int, int> lastRefresh_{-1, -1};
    QTimer* refreshTimer_ = nullptr;
    TFont cachedFontKey_;
    QFont cachedFont_;
    bool cachedFontValid_ = false;
};

// Registers TStockGrid with the component stream class registry (once; later calls do nothing).
// Constructing a grid registers it too.
void RegisterStockGridClass();
