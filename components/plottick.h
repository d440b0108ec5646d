// Tplot_tick, the intraday chart of one instrument (the master) or of two at once (a slave,
// typically the futures contract on the master index, drawn on the same price axis at its own
// prices or scaled to the master's level): price lines with minute volume bars, an optional
// running average-price line, pivot levels, the reference price and grid, a time axis built from
// the exchanges' sessions, one or two information lines at the bottom, a cross-hair that follows
// the mouse or the keys, and a blinking marker on the latest point.
//
// The chart draws into its own bitmap and copies it onto a paint box that the caller supplies;
// it takes over that paint box's paint and mouse-move events. Its own timer (500 ms, started by
// Draw) wipes the cross-hair once the pointer has left the chart.
//
// The members are spread over several sources: plottick.cpp (passes, cross-hair, keys, timer,
// properties), plottick_scale.cpp (price axis and mapping), plottick_bottomlines.cpp (filling
// and drawing the bottom lines) and plottick_drawing.cpp (the drawing steps of a pass).
#pragma once

#include "components/paintboxex.h"
#include "components/redpoint.h"
#include "components/rectmgr.h"
#include "components/tickminutes.h"
#include "components/tickprobes.h"
#include "platform/core/winmessages.h"

#include <QtCore/QPointer>
#include <QtGui/QRgb>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class TPaintBoxEx;
struct TWMKey;

class Tplot_tick : public TRectMgr {
public:
    // Receives the first drawing fault of a pass, once, after the pass is on the screen.
    using TDrawErrorReporter = std::function<void(const std::string& message)>;

    static constexpr unsigned kTimerInterval = 500;

    explicit Tplot_tick(TComponent* owner = nullptr);
    ~Tplot_tick() override;

    // ---- Properties ----
    TPaintBoxEx* PaintBox() const { return paintBox_; }
    void SetPaintBox(TPaintBoxEx* paintBox);
    int PriceMode() const { return priceMode_; }
    // 1..3; anything else gives 1.
    void setPriceMode(int mode) { priceMode_ = mode >= 1 && mode <= 3 ? mode : 1; }
    bool ShowSlave() const { return showSlave_; }
    void SetShowSlave(bool on) { showSlave_ = on; }
    bool SlaveRatio() const { return slaveRatio_; }
    void SetSlaveRatio(bool on) { slaveRatio_ = on; }
    bool AgvPrice() const { return agvPrice_; }
    void SetAgvPrice(bool on) { agvPrice_ = on; }
    TColor AvgPriceColor() const { return avgPriceColor_; }
    // A different colour redraws everything.
    void SetAvgPriceColor(TColor color);
    bool ShowCDP() const { return showCDP_; }
    void SetShowCDP(bool on) { showCDP_ = on; }
    bool ShowStrCDP() const { return showStrCDP_; }
    void SetShowStrCDP(bool on) { showStrCDP_ = on; }
    bool ShowHGrid() const { return showHGrid_; }
    void SetShowHGrid(bool on) { showHGrid_ = on; }
    bool ShowVGrid() const { return showVGrid_; }
    void SetShowVGrid(bool on) { showVGrid_ = on; }
    bool ShowRainbowColor() const { return showRainbowColor_; }
    void SetShowRainbowColor(bool on) { showRainbowColor_ = on; }
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int width) { lineWidth_ = width; }
    bool MouseMoveWithKey() const { return mouseMoveWithKey_; }
    void SetMouseMoveWithKey(bool on) { mouseMoveWithKey_ = on; }
    bool FixStringLength() const { return fixStringLength_; }
    void SetFixStringLength(bool on) { fixStringLength_ = on; }
    bool ShowExchName() const { return showExchName_; }
    void SetShowExchName(bool on) { showExchName_ = on; }
    const std::string& CommType() const { return GetType(); }
    void SetCommType(const std::string& key) { SetType(key); }

    // ---- Feeding and drawing ----
    void Draw(SymbolPointer master, SymbolPointer slave = nullptr);
    void DrawAll();
    void Redraw();
    // The caller's notice that a record changed.
    void Refresh(SymbolPointer symbol);
    void RedrawOld(int time);
    void drawBaseMap(bool full);

    // ---- Cross-hair, keys, paint box and timer handlers ----
    void mouse_move(int x, int y);
    bool keyMove(WORD key);
    void FormShortCut(TWMKey& message, bool& handled);
    void OnMouseMove(TPaintBoxEx* sender, TShiftState shift, int x, int y);
    void OnPaint(TPaintBoxEx* sender);
    void TimerIn();

    void ShowRedPoint(bool show, TColor color, int width);
    void set_font_size(int titleSize, int bottomSize);
    void setLTypeLineWidth(int width) { penWidth_ = width; }
    bool LoadFileExTime(const std::string& relativePath) { return exchangeTime_.read_file_extreme(relativePath); }
    bool getMinuteData(SymbolPointer symbol, int& time, int& volume, double& price, double& change) const;
    bool isPaintboxSizeChange();

    // ---- Price axis and mapping (plottick_scale.cpp) ----
    double getSlavePrice(double price) const;
    bool getPriceMaxMin(SymbolPointer symbol, double& maximum, double& minimum) const;
    void getLeftThreePrice();
    // Row of a line's price on the price area; prices off the axis are mirrored back in.
    int lineRow(double price) const;
    TColor getRainboColor(int row) const;

    // ---- Bottom lines (plottick_bottomlines.cpp) ----
    // time: hhmm, or -1 for the latest data.
    void fillBottomLinesData(int time);
    bool drawBottomLines(bool draw) override;

    // ---- Minute lists ----
    bool makeListMinuteVolume(SymbolPointer symbol, TMinuteList* list) const;
    bool makeListLastAveLine(SymbolPointer symbol, TMinuteList* list) const;
    static void clearListMinuteVolume(TMinuteList* list);
    void makeMaxVolumeHeadMiddleTail(const TMinuteList& list);
    // False without a record and for the instruments that carry no volumes.
    bool showVolumeData(SymbolPointer symbol) const;
    bool getStringValueDiff(const std::string& a, const std::string& b, std::string& result) const;

    // ---- Drawing steps (plottick_drawing.cpp) ----
    void clearBaseMap();
    int get_text_height(int size) const;
    int get_text_height() const { return get_text_height(bottomFontSize_); }
    TColor getColorOld(int line) const;

    // ---- Faults and seams ----
    // Default: a message box. The debug trace gets every fault whatever the reporter.
    void SetDrawErrorReporter(TDrawErrorReporter reporter) { reporter_ = std::move(reporter); }
    // The hour of the local time of day (the end-of-session marks start after 9 o'clock).
    void SetLocalHourSource(std::function<int()> source) { localHour_ = std::move(source); }
    // Design time shows a placeholder only.
    void SetDesigning(bool on) { designing_ = on; }

    // ---- State for the caller ----
    SymbolPointer Master() const { return fprcSymbol1; }
    SymbolPointer Slave() const { return fprcSymbol2; }
    int CursorColumn() const { return cursorColumn_; }
    bool CursorShown() const { return cursorShown_; }
    int CrossTop() const { return crossTop_; }
    int CrossBottom() const { return crossBottom_; }
    const TMinuteList& MasterMinutes() const { return masterMinutes_; }
    const TMinuteList& SlaveMinutes() const { return slaveMinutes_; }
    const TMinuteList& AverageMinutes() const { return averageMinutes_; }
    int FullPassCount() const { return fullPasses_; }
    const tRedPoint& RedPoint() const { return *redPoint_; }
    const ttkProbe& Probe() const { return probe_; }

protected:
    // Where a price line stands after its last drawn minute.
    struct LineEnd {
        bool valid = false;
        int column = 0;
        int row = 0;
        QRgb color = 0;
    };
    // One price line being drawn: its pen, how it sets pixels, and the bitmap it sets them in.
    struct LineDraw {
        int line = 0;
        QRgb color = 0;
        bool overwrite = true;
        bool rainbow = false;
        int penX = 0;
        int penY = 0;
        int prevX = 0;
        int prevY = 0;
        uchar* bits = nullptr;
        qsizetype stride = 0;
        int width = 0;
        int height = 0;
        // The colours a line that does not overwrite may cover.
        QRgb background = 0;
        QRgb previousLine = 0;
        QRgb cdp = 0;
        QRgb grid = 0;
    };

    // Draws one minute of a price line (the faults of one minute stay with that minute).
    virtual void drawLineMinute(LineDraw& pen, const TMinuteRecord& minute);
    void reportDrawFault(const std::string& message, const std::string& detail);

private:
    // plottick_drawing.cpp
    void drawFrameAndAxes(int mapTopAtStart);
    void drawPriceLabels(QPainter& p);
    void computePivots(double& stress1, double& stress2, double& sustain1, double& sustain2);
    void drawPriceLines(bool& full);
    void drawEndOfSession(bool full);
    void drawVolumes(bool& full);
    void drawVolumeMaxLine();
    void drawPlaceholder(const std::string& text, bool design);
    int volumeRow(int volume) const;
    LineDraw MakePen(int line, bool overwrite);
    void stepTo(LineDraw& pen, int x1, int y1);
    void setLinePixel(const LineDraw& pen, int x, int y, QRgb color);
    struct Band {
        int top = 0;
        int bottom = 0;
        int textTop = 0;
    };
    Band labelBand(double price) const;
    static bool Overlap(const Band& a, const Band& b) { return a.top <= b.bottom && b.top <= a.bottom; }
    void priceLevel(QPainter& p, bool label, bool line, Qt::PenStyle style, TColor labelBackground, TColor textColor,
                    TColor penColor, int penWidth, double price);
    void priceLevelAt(QPainter& p, double rowPrice, double textPrice, bool label, bool line, Qt::PenStyle style,
                      TColor labelBackground, TColor textColor, TColor penColor, int penWidth);
    void textOut(QPainter& p, int x, int y, const std::string& text, TColor color, const TColor* background) const;

    // plottick.cpp
    void FlushDrawFaults();
    void CopyToPaintBox();
    void MergeSessions();
    void HideCrossHairOverlay();

    QPointer<TPaintBoxEx> paintBox_;
    int priceMode_ = 1;
    bool showSlave_ = true;
    bool slaveRatio_ = true;
    bool agvPrice_ = false;
    TColor avgPriceColor_ = clPurple;
    bool showCDP_ = true;
    bool showStrCDP_ = false;
    bool showHGrid_ = true;
    bool showVGrid_ = true;
    bool showRainbowColor_ = false;
    int lineWidth_ = 0;
    bool mouseMoveWithKey_ = false;
    bool fixStringLength_ = true;
    bool showExchName_ = false;

    TMinuteList masterMinutes_;
    TMinuteList slaveMinutes_;
    TMinuteList averageMinutes_;
    // What a kept minute list was built from, so that a look-up of the same trades reuses it.
    // A list is known by its address, its count and its last trade (a list freed and another made
    // in its place does not pass for it).
    struct TickMark {
        const TTickList* ticks = nullptr;
        int count = 0;
        int lastTime = 0;
        int lastTotal = 0;
        static TickMark Of(const TTickList* ticks, int count);
        bool operator==(const TickMark&) const = default;
    };
    struct BuiltFrom {
        SymbolPointer symbol = nullptr;
        TickMark mark;
        bool Matches(SymbolPointer s) const
        {
            return s && s == symbol && s->ticks && TickMark::Of(s->ticks, s->ticks->Count()) == mark;
        }
    };
    BuiltFrom masterBuilt_;
    BuiltFrom slaveBuilt_;
    // The price range of a tick list, extended as trades are appended.
    struct RangeScan {
        TickMark mark; // of the trades scanned so far
        int scanned = 0;
        double maximum = -99999;
        double minimum = 99999;
    };
    mutable RangeScan rangeScans_[2];
    int masterDrawn_ = 0;
    int slaveDrawn_ = 0;
    int volumeDrawn_ = 0;
    double savedMax_ = -1;
    double savedMin_ = -1;
    int savedVolumeMax_ = -1;
    int mapTopAtFull_ = 0;
    int crossTop_ = 0;
    int crossBottom_ = 0;
    bool cursorShown_ = false;
    bool busy_ = false;
    bool redPointEnabled_ = true;
    bool painting_ = false;
    bool designing_ = false;
    bool wantRedraw_ = false;
    int redrawTime_ = 0;
    ttkProbe probe_;
    ttkProbe2 probe2_;
    std::unique_ptr<tRedPoint> redPoint_;
    LineEnd lineEnds_[4];
    int fullPasses_ = 0;
    int passDepth_ = 0;
    int followUpDepth_ = 0;
    std::vector<std::string> drawFaults_;
    TDrawErrorReporter reporter_;
    std::function<int()> localHour_;
};
