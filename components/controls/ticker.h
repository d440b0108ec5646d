// TTicker, the intraday tick-and-volume chart: one main symbol and any number of overlaid
// symbols as step lines with each minute's high-low range, the main symbol's volume bars and
// average-price line, a price grid, the previous close and CDP levels, a cross-hair cursor with
// its read-out, two scroll buttons, and trend lines drawn by hand. The trend-line records
// tagTrendLine and tagLineNode (LNNDS) belong to it.
//
// The chart never reads quotes or knows a market's hours: it asks the host through its events
// for the trading sections, the ticks and the tick steps, and hands its symbol items the time
// conversions the host gives (see symbolitem.h and tickslots.h).
//
// It draws through two surfaces. Everything that changes only with data or layout is recorded
// into a metafile by DrawTick (frame, axes, grid, prices, volume, trend lines); the title, the
// scroll buttons, the cursor, the blinking last-price dot and a trend line being drawn go onto a
// screen buffer over a fresh copy of that picture, so that moving the cursor or blinking never
// draws the chart again. Painting the control copies the screen buffer.
//
// Members spread over five sources: ticker.cpp (construction, symbols, window messages, timers
// and stream registration), ticker_scale.cpp (layout, price scale, frame, axes, price grid, CDP
// and the sample chart), ticker_drawing.cpp (prices and volume, title and buttons, the blink),
// ticker_cursor.cpp (cursor, look-up, mouse and scroll animation) and ticker_trendlines.cpp
// (trend lines).
#pragma once

#include "components/componentstreams.h"
#include "components/controls/drawoption.h"
#include "components/controls/symbolitem.h"
#include "components/controls/tickercanvas.h"
#include "components/controls/tickslots.h"
#include "components/drawingsurfaces.h"
#include "components/message.h"
#include "platform/core/wintypes.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPainter;
class QTimer;
class TTicker;

enum TTrendPoint { tpNone, tpHigh, tpLow };

// The persistent part of a trend line: each end by the trade date and time of its bar and a
// price. An end is set when its date and time are both non-zero.
struct tagLineNode {
    std::uint32_t FirstDate;
    std::uint32_t FirstTime; // hhmmss
    double FirstPrice;
    std::uint32_t SecondDate;
    std::uint32_t SecondTime;
    double SecondPrice;
};
using LNNDS = tagLineNode;
static_assert(sizeof(tagLineNode) == 32);
static_assert(offsetof(tagLineNode, FirstPrice) == 8);
static_assert(offsetof(tagLineNode, SecondDate) == 16);
static_assert(offsetof(tagLineNode, SecondPrice) == 24);

struct tagTrendLine {
    std::int32_t FirstX; // mouse x of the two clicks
    std::int32_t SecondX;
    std::int32_t FirstY; // mouse y of the two clicks
    std::int32_t SecondY;
    std::int32_t FirstIndex; // index of each end's bar in the main item's bars; -1 when not found
    std::int32_t SecondIndex;
    tagLineNode Node;
};

// The closure the import event hands the host: appends a line made from a node to the control
// (its object) and answers the line's index.
class TAssignTrendLine {
public:
    TAssignTrendLine() = default;
    explicit TAssignTrendLine(TTicker* ticker) : ticker_(ticker) { }

    TTicker* Object() const { return ticker_; }
    explicit operator bool() const { return ticker_ != nullptr; }
    int operator()(const tagLineNode& node) const;

private:
    TTicker* ticker_ = nullptr;
};

// The mouse-key flags of a mouse message's word parameter.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

class TTicker : public QWidget, public TComponent {
public:
    // Either argument of SetCursorPos that means "no move on this axis".
    static constexpr int kNoMove = 0x7FFFFFFF;
    static constexpr UINT_PTR kBlinkTimer = 1;
    static constexpr UINT_PTR kScrollBackTimer = 2;
    static constexpr UINT_PTR kScrollForwardTimer = 3;
    static constexpr UINT kBlinkInterval = 500;
    static constexpr UINT kScrollInterval = 50;

    explicit TTicker(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TTicker() override;

    // ---- published properties ----
    bool ShiftButton() const { return shiftButton_; }
    // Stores and redraws.
    void SetShiftButton(bool on);
    std::string Version() const { return "3.2022.420.1"; }
    // Writing the version has no effect.
    void SetVersion(const std::string&) { }
    // Every change of the options lays the chart out again and redraws it.
    TDrawOption* DrawOption() const { return drawOption_.get(); }
    // Where a new trend-line end sits: at the mouse, at the bar's high, at the bar's low.
    TTrendPoint TrendPoint() const { return trendPoint_; }
    void SetTrendPoint(TTrendPoint point) { trendPoint_ = point; }
    // The menu shown on a right click (not owned); nullptr for none.
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    // 0 the mouse moves the cursor, 1 it draws trend lines, 2 it erases them. The host writes
    // it; the control never changes it.
    BYTE TrendLineMode = 0;

    // ---- published events ----
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, LPARAM LParam)> OnEnumSymbols;
    // The look-up array: one record per symbol, in list order, each with its item in DayNo's place.
    TEvent<void(TTicker* Sender, const DRAWTICK* TickDetail, int Count)> OnLookUpTicker;
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, QPainter& aCanvas, const TRect& aRect, bool& OwnerDrawn)>
        OnOwnerDrawTitle;
    TEvent<void(TTicker* Sender, DRAWTICK TickDetail, QPainter& aCanvas, const TRect& aRect, bool& OwnerDrawn)>
        OnOwnerDrawQuote;
    TEvent<void(TTicker* Sender, TAssignTrendLine AssignTrendLine, LPARAM LParam)> OnTrendLineImport;
    TEvent<void(TTicker* Sender, LNNDS nodes, LPARAM LParam)> OnTrendLineExport;
    // Rounds a grid or CDP price; when Handled stays false the control rounds to dcPoint decimals.
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, double& Price, bool& Handled)> OnFormatPrice;
    // Copied into every item the control makes.
    TEvent<void(TSymbolItem* Sender, TAssignTick AssignTick, LPARAM LParam)> OnRequestTick;
    TEvent<void(TSymbolItem* Sender, TAssignTick AssignTick, LPARAM LParam)> OnAppendTick;
    TEvent<void(TSymbolItem* Sender, unsigned& TotalMinutes)> OnTotalMinutes;
    TEvent<void(TSymbolItem* Sender, unsigned dtTime, unsigned& Minutes)> OnTimeToMinutes;
    TEvent<void(TSymbolItem* Sender, unsigned& dtTime, unsigned Minutes)> OnMinutesToTime;
    TEvent<bool(TSymbolItem* Sender, unsigned dtTime, unsigned& dtOpen, unsigned& dtClose, bool& IsT1)>
        OnTradeSectionByTime;
    // The trading sections of an item (hhmmss, open <= close, in trading order).
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, int& SectCount)> OnSectionCount;
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, int Index, unsigned& dtOpen, unsigned& dtClose, bool& IsT1)>
        OnTradeSection;
    // The price one tick below Price (OnGetBerorePrice) or above it (OnGetNextPrice); both answer
    // in their fourth argument.
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, double& Price, double& BeforePrice)> OnGetBerorePrice;
    TEvent<void(TTicker* Sender, TSymbolItem* sItem, double& Price, double& BeforePrice)> OnGetNextPrice;
    // The control's own mouse events, raised after the chart has handled the mouse.
    TEvent<void(TTicker* Sender)> OnClick;
    TEvent<void(TTicker* Sender)> OnDblClick;
    TEvent<void(TTicker* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> OnMouseDown;
    TEvent<void(TTicker* Sender, TShiftState Shift, int X, int Y)> OnMouseMove;
    TEvent<void(TTicker* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> OnMouseUp;

    // ---- symbols ----
    // A copy of item made visible and loaded with its ticks (the item itself when it is already
    // one of the control's); nullptr for nullptr. Neither rebuilds the sections nor redraws.
    TSymbolItem* AddSymbolItem(TSymbolItem* item);
    // Makes item (or a copy of a foreign item) the main symbol and redraws; nullptr when it
    // already is.
    TSymbolItem* SetMainSymbol(TSymbolItem* item);
    // Frees one of the control's items and redraws; other items are left alone.
    void RemoveSymbol(TSymbolItem* item);
    void ClearSymbols();
    bool IsMainSymbol(const TSymbolItem* item) const;
    void EnumSymbols(LPARAM LParam);
    TSymbolItem* FindSymbolItem(std::uint32_t exchange, const std::string& symbol) const;
    int GetSymbolsCount() const { return static_cast<int>(symbols_.size()); }
    // nullptr outside the list.
    TSymbolItem* GetSymbolsItem(int index) const;
    // Rebuilds the sections and reloads the ticks of item (every item for nullptr), then redraws.
    void SetTickData(TSymbolItem* item);
    void ResetTickInfo(TSymbolItem* item) { SetTickData(item); }
    // Appends the new ticks of item (every item for nullptr) at once; the redraw follows on the
    // next draw tick (kDrawTickMs, real time), once for every append until then, so a feed
    // faster than the display costs one redraw a frame.
    void AddTickData(TSymbolItem* item);
    void ReDrawTick(TSymbolItem* item) { AddTickData(item); }
    static constexpr int kDrawTickMs = 33;
    bool DrawPending() const;

    // ---- drawing ----
    // The full redraw: scale, the picture's passes, then title, buttons and cursor.
    void DrawTick();
    void StaticDrawTick() { DrawTick(); }
    // The layout pass, then DrawTick.
    void SetPlotInfo();
    // The passes that draw into the picture; each does nothing outside DrawTick.
    void DrawParamPreset();
    void DrawFrame();
    void DrawTime();
    void DrawSplit();
    void DrawDefault();
    void DrawPriceVolume();
    void DrawTrendLineList();
    // On the screen buffer: the picture, the title and the buttons; with paint, the cursor and
    // its look-up too and the control is repainted, else only the cursor lines.
    void DrawCommonInfo(bool paint);
    void DrawHeartBeat();
    void SetCDPPrice();
    // Stores the slave level (drawn at the next redraw).
    void DrawSlaveHLLine(int value) { slaveValue_ = value; }

    // ---- sections and the window ----
    void SetTickInfo();
    void DayCounter();
    int GetDayIndex(const DRAWTICK* bar) const { return slots_.GetDayIndex(bar); }
    void SetPlotPos(int delta) { slots_.SetPlotPos(delta); }
    void SetPlotSize(int delta) { slots_.SetPlotSize(delta); }
    const TTickSlots& Slots() const { return slots_; }

    // ---- cursor and look-up ----
    // Moves the cursor by dx slots and dy price units; kNoMove leaves that axis alone.
    void SetCursorPos(int dx, int dy);
    void SetCursorHorPos(int d) { SetCursorPos(kNoMove, d); }
    void SetCursorVertPos(int d) { SetCursorPos(d, kNoMove); }
    void HideCursorLine();
    void CursorMoved();
    void LookUpTicker();
    void TransMinuteToTick();
    void ClearTickDetail() { tickDetail_.clear(); }
    void ResetTickDetail();
    void DrawCursorLine();
    // The mouse as the window procedure hands it on (keys: MK_ flags).
    void DoMouseDown(WPARAM keys, int x, int y);
    void DoMouseMove(WPARAM keys, int x, int y);
    void DoMouseUp(WPARAM keys, int x, int y);

    // ---- trend lines ----
    bool TrendLineMadeUp(bool commit);
    bool TrendLineSelected(bool commit);
    void TrendLineAnchor(bool commit);
    void TrendLineClear(bool commit);
    void DrawTrendLine(const tagTrendLine& line);
    // Turns two points into the ends of the beam through them, clipped to the price area.
    void Change2BeamXY(double& x1, double& y1, double& x2, double& y2) const;
    void TrendLineTrans();
    int AssignTrendLine(const tagLineNode& node);
    void TrendLineImport(LPARAM LParam);
    void TrendLineExport(LPARAM LParam);
    int GetTrendLineCount() const { return static_cast<int>(trendLines_.size()); }
    const std::vector<tagTrendLine>& TrendLines() const { return trendLines_; }
    const tagTrendLine& PendingTrendLine() const { return pending_; }

    // ---- state, read-only ----
    int PlotLeft() const { return plotLeft_; }
    int PlotTop() const { return plotTop_; }
    int PlotRight() const { return plotRight_; }
    int PlotBottom() const { return plotBottom_; }
    int PriceAreaHeight() const { return priceHeight_; }
    int VolumeAreaHeight() const { return volumeHeight_; }
    double TopPrice() const { return topPrice_; }
    double BottomPrice() const { return bottomPrice_; }
    std::uint32_t LargestVolume() const { return largestVolume_; }
    double VolumeScaleTop() const { return volumeTop_; }
    // CDP, AH, NH, NL, AL.
    double CDPValue(int index) const { return index >= 0 && index < 5 ? cdp_[index] : 0; }
    int CursorSlot() const { return cursorSlot_; }
    double CursorPrice() const { return cursorPrice_; }
    // The look-up array; empty when none was made.
    const std::vector<DRAWTICK>& TickDetail() const { return tickDetail_; }
    // y of a price and x of a slot of the window, unrounded.
    double PriceY(double price) const;
    double SlotX(double slot) const;
    // The pixel column of a slot's bar (x + 0.5, truncated).
    int SlotColumn(int slot) const;
    // The metafile picture and the screen buffer as they were last drawn.
    const TMetaBitmap& Metafile() const { return meta_; }
    const QImage& ScreenBuffer() const { return buffer_.Image(); }
    int ScrollButtonHeight() const { return buttonHeight_; }
    // 0 while the button is hidden.
    int ScrollBackButtonWidth() const { return rightButtonWidth_; }
    int ScrollForwardButtonWidth() const { return leftButtonWidth_; }
    HWND Handle() const { return handle_; }
    bool HandleAllocated() const { return created_; }
    // Starts timer 1 (the blink) once; the first show does it.
    void CreateWnd();
    // Stops timer 1.
    void DestroyWnd();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class TAssignTrendLine;
    // Opens a painter on the screen buffer for the outermost of nested drawing steps.
    class TBufferScope {
    public:
        explicit TBufferScope(TTicker* ticker);
        ~TBufferScope();
        TBufferScope(const TBufferScope&) = delete;
        TBufferScope& operator=(const TBufferScope&) = delete;

    private:
        TTicker* ticker_;
        std::unique_ptr<QPainter> painter_;
    };

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The class library's own handling of a mouse message: the published mouse events.
    void InheritedMouse(UINT msg, WPARAM wParam, int x, int y);
    // The item's events from the control's, and its change handler.
    void WireItem(TSymbolItem* item);
    TSymbolItem* NewCopy(TSymbolItem* item);
    int IndexOf(const TSymbolItem* item) const;
    TSymbolItem* Main() const { return symbols_.empty() ? nullptr : symbols_.front().get(); }
    void TickChanged();
    bool HasPriceEvents() const { return OnGetBerorePrice && OnGetNextPrice; }
    double NextPrice(double price);
    double BeforePrice(double price);
    double FormatPrice(double price);
    double Ratio(const TSymbolItem* item) const;
    int BarSlot(const DRAWTICK* bar) const { return slots_.BarSlot(bar); }
    // The painting canvas of the picture while DrawTick runs, or nullptr.
    TTickerCanvas* MetaCanvas() { return metaCanvas_.Painter() ? &metaCanvas_ : nullptr; }
    // The screen buffer's canvas while a TBufferScope is open, or nullptr.
    TTickerCanvas* BufferCanvas() { return bufferCanvas_.Painter() ? &bufferCanvas_ : nullptr; }
    void Repaint();
    void StartScroll(UINT_PTR timer, unsigned distance);
    void ScrollTick(UINT_PTR timer);
    void DrawPlotLine(TTickerCanvas& c, int y) const;
    // The volume bars of the bars from..to - 1 of the main item.
    void DrawVolumeBars(TTickerCanvas& c, const TSymbolItem* item, int from, int to);
    // Trend-line geometry.
    double LineX(int index) const;
    int MainFirstSlot() const;
    bool LineSegment(const tagTrendLine& line, double& x1, double& y1, double& x2, double& y2, double& distance,
                     double mx, double my) const;

    // Properties.
    bool shiftButton_ = true;
    std::unique_ptr<TDrawOption> drawOption_;
    TTrendPoint trendPoint_ = tpNone;
    QMenu* popupMenu_ = nullptr;

    // Symbols, sections and the window.
    std::vector<std::unique_ptr<TSymbolItem>> symbols_;
    TTickSlots slots_;

    // Layout and scale.
    int width_ = 0;
    int height_ = 0;
    int plotLeft_ = 0;
    int plotTop_ = 0;
    int plotRight_ = 0;
    int plotBottom_ = 0;
    int priceHeight_ = 0;
    int volumeHeight_ = 0;
    double topPrice_ = 0;
    double bottomPrice_ = 0;
    std::uint32_t largestVolume_ = 0;
    double volumeTop_ = 0;
    double cdp_[5] = {0, 0, 0, 0, 0};
    int slaveValue_ = 0;

    // Cursor, look-up, mouse and scrolling.
    int cursorSlot_ = -1;
    double cursorPrice_ = 0;
    std::vector<DRAWTICK> tickDetail_;
    int dragColumn_ = -1;
    int buttonHeight_ = 0;
    int leftButtonWidth_ = 0;
    int rightButtonWidth_ = 0;
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    bool leftHover_ = false;
    bool rightHover_ = false;
    unsigned scrollDistance_ = 0;
    unsigned scrollStep_ = 0;
    unsigned scrollCounter_ = 0;
    bool clickArmed_ = false;

    // Trend lines.
    std::vector<tagTrendLine> trendLines_;
    tagTrendLine pending_{};
    TPoint mousePoint_{-1, -1};

    // Surfaces.
    bool blink_ = false;
    TMetaBitmap meta_;
    QImage metaImage_; // the picture played once onto a bitmap, which every copy starts from
    TEasyBitmap buffer_;
    TTickerCanvas metaCanvas_;
    TTickerCanvas bufferCanvas_;
    HWND handle_ = 0;
    bool created_ = false;
    bool drawing_ = false; // DrawTick is running
    QTimer* drawTimer_ = nullptr; // the draw tick, armed by AddTickData
};

// The distance of (x, y) from the trend line through (x1, y1) and (x2, y2), as erasing finds
// lines: across for a vertical line, up or down for a horizontal one, and |dx * dy| / sqrt(dx^2 +
// dy^2) otherwise (dx, dy: from the point to the line along each axis; 0 on the line). NaN when
// both points are one.
double TrendLineDistance(double x1, double y1, double x2, double y2, double x, double y);

// Registers TTicker with the component stream class registry (once; later calls do nothing).
// Constructing a ticker registers it too.
void RegisterTickerClass();
