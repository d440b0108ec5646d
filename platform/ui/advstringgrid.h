// TAdvStringGrid: the string grid of the lists and boards, over Qt's table view. Cells are
// addressed as the class library addresses them, column first (Cells(ACol, ARow)); each cell
// holds a text and an object pointer the grid never owns. Row 0 is the header row when FixedRows
// is at least 1: it stays in place while the rows below scroll. A cell may carry a button, drawn
// in the cell and reported by OnButtonClick. How a cell is aligned and coloured is asked of
// OnGetAlignment and OnGetCellColor each time it is painted.
//
// Fixed columns (FixedCols) are drawn as fixed cells; fixed cells may take a two-part gradient.
// Blocks of cells merge into their top-left cell; columns and rows size themselves to their
// texts; a column may draw a border round each of its cells; OnMouseMove and OnMouseUp report
// the pointer in the grid's coordinates (MouseToCell finds the cell there).
//
// Flashed cells: SetFlashedCell marks a cell that has just changed; the mark is drawn in
// FlashColor by the flash style (under the cell or its whole row, or a frame round the cell or
// the row) for FlashTime milliseconds of plat::CurrentClock(), so a test clock drives it. Only
// the cells whose mark comes or goes are repainted.
//
// A refresh that writes many cells brackets them in BeginUpdate/EndUpdate (or an UpdateScope):
// the changed cells are then repainted together at the end, as a few strips of the view, and the
// flash marks of the bracket take one reading of the clock.
//
// TAdvColumnGrid is the column form: each column has an item (header, width, alignment, colours) that gives the defaults the two events may then change.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <QtWidgets/QTableView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TAsciiGlyphs;

class TAdvGridModel;
class QFontMetrics;
class QPainter;

enum TVAlignment { vtaTop, vtaCenter, vtaBottom };

// The state of a cell being painted, as a set of flags.
using TGridDrawState = unsigned;
inline constexpr TGridDrawState gdSelected = 1u << 0;
inline constexpr TGridDrawState gdFocused = 1u << 1;
inline constexpr TGridDrawState gdFixed = 1u << 2;

// What OnGetCellColor may change for one cell: the ground and the text's look. Size 0 keeps the
// grid's font size; an empty Name its family.
struct TCellBrush {
    TColor Color = clWindow;
};
struct TCellFont {
    TColor Color = clWindowText;
    std::string Name;
    int Size = 0;
    int PixelSize = 0; // when set, the height in pixels (Size is then ignored)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// A block of cells, column first, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

class PLAT_API TAdvStringGrid : public QTableView, public TComponent {
public:
    explicit TAdvStringGrid(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TAdvStringGrid() override;

    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    // Rows from the top drawn as fixed (header look). The first of them is the header row that
    // stays in place; further fixed rows scroll with the data.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    // Rows at the bottom drawn as fixed cells (a footer of totals); they scroll with the data
    // rows, so a grid that keeps its footer in view sizes its rows to its height.
    int FixedFooters() const { return fixedFooters_; }
    void SetFixedFooters(int count);
    // Columns from the left drawn as fixed cells.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);

    // Texts and objects by column and row; out of range reads give "" and null, writes are
    // ignored. A write of the text a cell already holds repaints nothing; SetCells says whether
    // the text changed.
    std::string Cells(int ACol, int ARow) const;
    bool SetCells(int ACol, int ARow, const std::string& text);
    // Told after every SetCells call in range (changed text or not), for measuring what a board
    // writes.
    std::function<void(TAdvStringGrid* Sender, int ACol, int ARow)> OnCellWrite;
    void* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, void* object);
    // A check box in a cell, drawn before its text; a click on the box ticks or clears it.
    void AddCheckBox(int ACol, int ARow, bool State);
    void RemoveCheckBox(int ACol, int ARow);
    // True when the cell has a check box, whose state goes into State.
    bool GetCheckBoxState(int ACol, int ARow, bool& State) const;
    // False (nothing changes) when the cell has no check box.
    bool SetCheckBoxState(int ACol, int ARow, bool State);
    // Moves on whenever any cell's object may have changed (a new object, a change of the
    // counts, ClearCells), so that an owner can keep an index of the objects and know when to
    // build it again.
    std::uint64_t ObjectsGeneration() const { return objectsGeneration_; }
    // Empties every cell (texts, objects, buttons, check boxes); the sizes stay.
    void ClearCells();

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Every row takes the new height, as in the class library.
    void SetDefaultRowHeight(int height);
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int height);

    // The grid's ground (clWindow by default) and the fixed rows' colour.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);

    // A button in the cell, width x height pixels, placed in the cell by the two alignments.
    // A second call on the same cell replaces the button.
    void AddButton(int ACol, int ARow, int width, int height, const std::string& caption, TAlignment hAlign = taCenter,
                   TVAlignment vAlign = vtaCenter);
    void RemoveButton(int ACol, int ARow);
    bool HasButton(int ACol, int ARow) const;

    // Where a cell (its row's and column's whole pitch, the grid line included) and its button
    // lie, in the grid's own coordinates; empty when the cell is out of range, scrolled out of
    // view or has no button.
    TRect CellRect(int ACol, int ARow) const;
    TRect ButtonRect(int ACol, int ARow) const;
    // The cell at a point of the grid's own coordinates; false outside every cell.
    bool MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // Repaints a cell, after something its events read has changed.
    void RepaintCell(int ACol, int ARow);
    // The bracket of one refresh (see above); brackets nest, and the outermost end repaints.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }
    class UpdateScope {
    public:
        explicit UpdateScope(TAdvStringGrid* grid) : grid_(grid) { grid_->BeginUpdate(); }
        ~UpdateScope() { grid_->EndUpdate(); }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        TAdvStringGrid* grid_;
    };
    // The cell under the mouse pointer now; false when the pointer is over none.
    bool CellUnderMouse(int& ACol, int& ARow) const;
    // Whether the mouse pointer is over one of the rows firstRow to lastRow of this grid, shown
    // and not covered by another window there: what the user is about to click.
    bool PointerOverRows(int firstRow, int lastRow) const;
    // Scrolls the rows so that the cell is in view.
    void ScrollInView(int ACol, int ARow);

    // Merges cols x rows cells from (ACol, ARow) into that cell, which holds the block's text and
    // object. Merges below the header row only; ClearCells and a change of the counts undo them.
    void MergeCells(int ACol, int ARow, int cols, int rows);
    // The size of the block a cell heads: 1 x 1 for a cell that is not merged.
    std::pair<int, int> CellSpan(int ACol, int ARow) const;

    // Each column (row) as wide (high) as its widest (highest) text plus padding pixels, measured
    // with the font the cell is painted with; fixedToo takes the fixed cells into account too.
    void AutoSizeColumns(bool fixedToo, int padding);
    void AutoSizeRows(bool fixedToo, int padding);

    // Fixed cells painted with a vertical gradient: from -> to over the upper half and
    // mirrorFrom -> mirrorTo over the lower half. NoGradient turns it off.
    void SetFixedGradient(TColor from, TColor to, TColor mirrorFrom, TColor mirrorTo);
    void NoGradient();
    bool HasFixedGradient() const { return gradient_.On; }
    // A border drawn in colour round every cell of the column (OnCellBorder may leave cells out).
    void SetColumnBorder(int ACol, bool on, TColor color = clBlack);
    bool HasColumnBorder(int ACol) const;

    // Width and height of a text in the grid's font (its canvas font).
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // TextWidth(text) > width, measured only when a quick look at the text's glyphs cannot tell:
    // a live grid asks it for every new text to see whether a column must grow.
    bool TextWiderThan(const std::string& text, int width) const;

    // The flash marks (see above). Styles: 1 none, 2 line under the cell, 3 line under the row,
    // 4 frame round the cell, 5 frame round the row. A value of 0 clears the cell's mark.
    void SetFlashedCell(int ACol, int ARow, int value);
    // The cell's mark is being drawn now (for the row styles: any mark of its row).
    bool IsFlashed(int ACol, int ARow) const;
    int FlashStyle() const { return flashStyle_; }
    void SetFlashStyle(int style);
    TColor FlashColor() const { return flashColor_; }
    void SetFlashColor(TColor color);
    int FlashTime() const { return flashTime_; }
    void SetFlashTime(int ms) { flashTime_ = ms < 0 ? 0 : ms; }
    // Drops the marks whose time has passed and repaints their cells (the grid's timer runs it).
    void ExpireFlashes();

    // The alignment and colours a cell is painted with (the defaults, then the events).
    std::pair<TAlignment, TVAlignment> CellAlignment(int ACol, int ARow) const;
    void CellColors(int ACol, int ARow, TGridDrawState state, TCellBrush& brush, TCellFont& font) const;

    std::function<void(TAdvStringGrid* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign)>
        OnGetAlignment;
    std::function<void(TAdvStringGrid* Sender, int ARow, int ACol, TGridDrawState State, TCellBrush& ABrush,
                       TCellFont& AFont)>
        OnGetCellColor;
    // Whether a cell of a bordered column gets its border (every cell when unset).
    std::function<bool(TAdvStringGrid* Sender, int ACol, int ARow)> OnCellBorder;
    std::function<void(TAdvStringGrid* Sender, int ACol, int ARow)> OnButtonClick;
    std::function<void(TAdvStringGrid* Sender, int ARow, int ACol)> OnClickCell;
    std::function<void(TAdvStringGrid* Sender, int ARow, int ACol)> OnDblClickCell;
    // The pointer moved (with or without a button), or a button went up; X, Y in the grid's
    // own coordinates.
    std::function<void(TAdvStringGrid* Sender, int X, int Y)> OnMouseMove;
    std::function<void(TAdvStringGrid* Sender, int X, int Y)> OnMouseUp;
    // The pointer left the cells.
    std::function<void(TAdvStringGrid* Sender)> OnMouseLeave;

    // The height inside the frame, the header row included (what the rows are laid out in).
    int ClientHeight() const;
    // Pixels between a cell's edge and its text, left and right (2 by default).
    int CellMargin() const { return cellMargin_; }
    void SetCellMargin(int margin);
    // The height of the fixed rows apart from the data rows; SetDefaultRowHeight sets both.
    int FixedRowHeight() const { return fixedRows_ > 0 ? RowHeights(0) : 0; }
    void SetFixedRowHeight(int height);
    // The selected row (-1 when none is selected); SetRow keeps the selected column.
    int Row() const;
    void SetRow(int ARow);
    // The selected block of cells below the header (the current cell when one cell is
    // selected; all -1 without a selection). SetSelection selects the block (its header part
    // dropped) and makes its top left cell the current one.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& block);
    // How the selection is painted: in SelectionColor (clHighlight by default), or not at all
    // while ShowSelection is off or the colour is clNone (the cells keep their own colours).
    TColor SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(TColor color);
    bool ShowSelection() const { return showSelection_; }
    void SetShowSelection(bool on);
    // The ground of the cell hints (OnGridHint), clInfoBk by default.
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor color) { hintColor_ = color; }
    // Every column is read-only until made editable: its cells below the fixed rows then open
    // an editor on a double click or a typed key, and OnCellEdited tells the stored text.
    bool ColumnReadOnly(int ACol) const { return editableColumns_.count(ACol) == 0; }
    void SetColumnReadOnly(int ACol, bool readOnly);
    // Opens the editor of an editable cell; false for a read-only or fixed cell.
    bool EditCell(int ACol, int ARow);
    std::function<void(TAdvStringGrid* Sender, int ACol, int ARow, const std::string& Value)> OnCellEdited;
    // The grid's size changed.
    std::function<void(TAdvStringGrid* Sender)> OnResize;
    // A mouse button went down over the grid (X, Y in the grid's own coordinates), before the
    // view moves its selection.
    std::function<void(TAdvStringGrid* Sender, TMouseButton Button, int X, int Y)> OnMouseDown;
    // After a cell below the header is painted, on the same painter (its rectangle in the
    // viewport's coordinates), so an owner can draw over it.
    std::function<void(TAdvStringGrid* Sender, int ACol, int ARow, const TRect& Rect, QPainter* Canvas)> OnDrawCell;
    // The hint of the cell under the pointer: the handler fills Hint, an empty one shows none.
    std::function<void(TAdvStringGrid* Sender, int ARow, int ACol, std::string& Hint)> OnGridHint;
    // The wheel turned (delta in eighths of a degree, up positive); a handler that sets Handled
    // keeps the grid from scrolling itself.
    std::function<void(TAdvStringGrid* Sender, int Delta, bool& Handled)> OnMouseWheel;

protected:
    // The defaults before the events run: left and centred, the grid's colours (fixed rows in the
    // fixed colour). The column grid takes them from its columns.
    virtual void DefaultAlignment(int ACol, int ARow, TAlignment& hAlign, TVAlignment& vAlign) const;
    virtual void DefaultCellColors(int ACol, int ARow, TGridDrawState state, TCellBrush& brush, TCellFont& font) const;

    // The header row is the view's header and every other row a model row.
    int HeaderRows() const { return fixedRows_ > 0 ? 1 : 0; }
    // Told after ColCount changed.
    virtual void ColCountChanged() { }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // The header's hints.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TAdvGridModel;
    friend class TAdvGridDelegate;

    struct TButton {
        int Width = 0;
        int Height = 0;
        std::string Caption;
        TAlignment HAlign = taCenter;
        TVAlignment VAlign = vtaCenter;
    };
    struct TCell {
        std::string Text;
        void* Object = nullptr;
        signed char Check = -1; // -1 no check box, else its state
    };

    bool InRange(int ACol, int ARow) const { return ACol >= 0 && ACol < colCount_ && ARow >= 0 && ARow < rowCount_; }
    TCell& CellAt(int ACol, int ARow) { return cells_[std::size_t(ARow) * std::size_t(colCount_) + std::size_t(ACol)]; }
    const TCell& CellAt(int ACol, int ARow) const
    {
        return cells_[std::size_t(ARow) * std::size_t(colCount_) + std::size_t(ACol)];
    }
    void Resize(int cols, int rows);
    void ApplySizes();
    TRect ButtonRectIn(const TRect& cell, const TButton& button) const;
    bool ButtonAt(const QPoint& pos, int& ACol, int& ARow) const;
    // The box of a cell's check box within the cell's rectangle.
    QRect CheckBoxRectIn(const QRect& cell) const;
    bool CheckBoxAt(const QPoint& pos, int& ACol, int& ARow) const;
    void ShowCellHint(const QPoint& globalPos, const std::string& hint, QWidget* over);
    void CellChanged(int ACol, int ARow);
    // Inside a bracket: the cell (or with wholeRow its row's strip) joins what EndUpdate repaints.
    void MarkDirty(int ACol, int ARow, bool wholeRow);
    void RepaintDirty();
    void DropDirty();
    // The clock's time in ms: read once per bracket.
    std::int64_t NowMs() const;
    bool FlashedAt(int ACol, int ARow, std::int64_t now) const;
    void RepaintFlash(int ACol, int ARow);
    void ArmFlashTimer();
    bool RowStyle() const { return flashStyle_ == 3 || flashStyle_ == 5; }

    TAdvGridModel* model_ = nullptr;
    int colCount_ = 0;
    int rowCount_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int fixedFooters_ = 0;
    struct TGradient {
        bool On = false;
        TColor From = clBtnFace;
        TColor To = clBtnFace;
        TColor MirrorFrom = clBtnFace;
        TColor MirrorTo = clBtnFace;
    } gradient_;
    std::map<int, TColor> columnBorders_; // by column
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;
    std::vector<TCell> cells_; // row by row
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::map<std::pair<int, int>, TButton> buttons_; // by (column, row)
    // The button under a press, until the release: (column, row), or -1.
    std::pair<int, int> pressedButton_{-1, -1};
    // Flash marks: the end time of each cell's mark (row by row, 0 = none) and of each row's;
    // pending lists the marked cells in order of marking for the expiry.
    struct TFlash {
        int Col;
        int Row;
        std::int64_t Until;
    };
    std::vector<std::int64_t> cellFlashUntil_;
    // Whether the cell has an entry in pendingFlashes_ (a cell marked again keeps its one entry).
    std::vector<std::uint8_t> cellFlashPending_;
    std::vector<std::int64_t> rowFlashUntil_;
    std::vector<TFlash> pendingFlashes_;
    int flashStyle_ = 3;
    TColor flashColor_ = 0xAAAAAA;
    int flashTime_ = 1000;
    HWND flashTimer_ = 0;
    std::uint64_t objectsGeneration_ = 0;
    mutable std::unique_ptr<QFontMetrics> metrics_; // of font(), dropped when the font changes
    mutable std::unique_ptr<TAsciiGlyphs> glyphs_; // of font() too
    mutable std::unordered_map<std::string, int> shapeWidths_; // TextWiderThan's measures of number shapes
    // The same for shapes of 16 characters at most, packed into two words (no byte of a text
    // the glyph table measures is 0), in slots by a hash: a live grid asks for every new text.
    struct TShapeSlot {
        std::uint64_t Low = 0;
        std::uint64_t High = 0;
        int Width = -1;
    };
    mutable std::vector<TShapeSlot> shapeSlots_;
    bool flashTimerArmed_ = false;
    // The bracket: its depth, its clock reading, and the changed cells gathered for its end, as
    // each grid row's span of columns (first > last: none; last kWholeRow: the row's strip).
    int updateDepth_ = 0;
    mutable bool updateNowRead_ = false;
    mutable std::int64_t updateNow_ = 0;
    struct TDirtySpan {
        int First = 1;
        int Last = 0;
    };
    static constexpr int kWholeRow = 1 << 30;
    std::vector<TDirtySpan> dirtySpans_; // by grid row
    std::vector<int> dirtyRows_; // the rows with a span, in order of their first change
    TDirtySpan dirtyHeader_;
    bool hasSpans_ = false; // MergeCells made a block: a changed cell may paint past itself
    int cellMargin_ = 2;
    std::map<int, bool> editableColumns_; // the columns made editable
    TColor selectionColor_ = clHighlight;
    bool showSelection_ = true;
    TColor hintColor_ = clInfoBk;
};

// One column of the column grid (its cells are read-only, as the whole grid's are).
struct TGridColumnItem {
    std::string Header; // the text of row 0
    int Width = 64;
    TAlignment Alignment = taLeftJustify;
    TVAlignment VAlignment = vtaCenter;
    TColor Color = clWindow; // ground of the data cells
    TColor FontColor = clWindowText;
};

class PLAT_API TAdvColumnGrid : public TAdvStringGrid {
public:
    explicit TAdvColumnGrid(TComponent* owner = nullptr, QWidget* parent = nullptr);

    // The column items follow ColCount. Change one through SetColumn, which writes its header
    // into row 0 and its width into the grid.
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const TGridColumnItem& Columns(int ACol) const;
    void SetColumn(int ACol, const TGridColumnItem& item);

protected:
    void DefaultAlignment(int ACol, int ARow, TAlignment& hAlign, TVAlignment& vAlign) const override;
    void DefaultCellColors(int ACol, int ARow, TGridDrawState state, TCellBrush& brush, TCellFont& font) const override;

    void ColCountChanged() override;

private:
    std::vector<TGridColumnItem> columns_;
};
