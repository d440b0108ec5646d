/*
 * Draws the minute chart of a master symbol and an optional slave into a bitmap, copies it to a
 * paint box and lays a cross-hair over it. Draw, Redraw, Refresh and the property setters lead to
 * drawBaseMap, which either draws everything or adds to the picture that is there. Passes can
 * nest: passDepth_ counts them, and faults wait until the outermost one ends. The cross-hair lives
 * in the paint box's overlay, so each copied picture wipes it. Mouse and keys both end in
 * mouse_move, and a timer removes the cross-hair once the pointer is outside the map.
 */
#include "components/plottick.h"

#include "components/paintboxex.h"
#include "components/ticktext.h"
#include "common/records/codepagetext.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QTime>
#include <QtGui/QCursor>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Puts a value back when the scope ends, however it ends.
template <typename T>
class Restore {
public:
    // Keeps a reference, so the place must outlive this object. Copying is forbidden because a
    // second copy would write the old value back again.
    explicit Restore(T& place) : place_(place), value_(place) { }
    ~Restore() { place_ = value_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& place_;
    T value_;
};

} // namespace

Tplot_tick::Tplot_tick(TComponent* owner) : TRectMgr(owner), redPoint_(std::make_unique<tRedPoint>())
{
    localHour_ = [] { return QTime::currentTime().hour(); };
    reporter_ = [](const std::string& message) {
        MessageBox(0, message.c_str(), Application ? Application->Title().c_str() : "", MB_OK | MB_ICONERROR);
    };
    // The timer stays off until Draw has something to show.
    SetEnabled(false);
    SetInterval(kTimerInterval);
    SetOnTimer([this](TTimerComponent*) { TimerIn(); });
}

Tplot_tick::~Tplot_tick()
{
    // The timer and paint box handlers hold a bare pointer to this chart, so they are taken off
    // before it goes; the paint box may live on.
    SetOnTimer({});
    if (paintBox_) {
        paintBox_->OnMouseMove = nullptr;
        paintBox_->OnPaint = nullptr;
    }
}

// ---- Properties ----

void Tplot_tick::SetPaintBox(TPaintBoxEx* paintBox)
{
    // The old box would otherwise go on calling this chart for its moves and paints.
    if (paintBox_ && paintBox_ != paintBox) {
        paintBox_->OnMouseMove = nullptr;
        paintBox_->OnPaint = nullptr;
    }
    paintBox_ = paintBox;
    redPoint_->SetpaintBox(paintBox);
    if (!paintBox)
        return;
    paintBox->OnMouseMove = [this](TPaintBoxEx* sender, TShiftState shift, int x, int y) {
        OnMouseMove(sender, shift, x, y);
    };
    paintBox->OnPaint = [this](TPaintBoxEx* sender) { OnPaint(sender); };
    penWidth_ = 3;
    busy_ = false;
    cursorColumn_ = -1;
}

void Tplot_tick::SetAvgPriceColor(TColor color)
{
    if (color == avgPriceColor_)
        return;
    avgPriceColor_ = color;
    DrawAll();
}

// A colour of 0 and a width of -1 mean "leave as it is".
void Tplot_tick::ShowRedPoint(bool show, TColor color, int width)
{
    redPointEnabled_ = show;
    if (show)
        redPoint_->showRedPoint(&bitmap_);
    else
        redPoint_->hideRedPoint();
    if (color != 0)
        redPoint_->SetColor(color);
    if (width != -1)
        redPoint_->SetWidth(width);
}

// Only stores the sizes; the next drawing pass picks them up.
void Tplot_tick::set_font_size(int titleSize, int bottomSize)
{
    titleFontSize_ = titleSize;
    bottomFontSize_ = bottomSize;
}

// ---- Feeding and drawing ----

void Tplot_tick::Draw(SymbolPointer master, SymbolPointer slave)
{
    if (!paintBox_)
        return;
    SetEnabled(true);
    fprcSymbol1 = master;
    fprcSymbol2 = slave;
    eventSymbol_ = master;
    // A fault of the merge is shown with those of the pass, after it.
    ++passDepth_;
    MergeSessions();
    DrawAll();
    --passDepth_;
    FlushDrawFaults();
}

void Tplot_tick::MergeSessions()
{
    // A bad session table leaves an empty axis; it is reported the one time it is read.
    const bool merging = exchangeTime_.exchangeTimeChanged(fprcSymbol1, fprcSymbol2);
    // The merge runs at each call, but its failure is reported only when the sessions had changed
    // beforehand; repeated passes over the same bad table stay silent.
    if (!exchangeTime_.MergeTime(fprcSymbol1, fprcSymbol2) && merging)
        reportDrawFault("MergeTime except", exchangeTime_.MergeError());
}

// Copying also drops the paint box's overlay, and with it a cross-hair that was showing.
void Tplot_tick::CopyToPaintBox()
{
    if (paintBox_ && !bitmap_.Image().isNull())
        paintBox_->CopyImage(bitmap_.Image());
}

// Draws the whole chart anew. The red point is taken down before the bitmap changes and put up
// again only when the finished picture is on the paint box.
void Tplot_tick::DrawAll()
{
    if (!paintBox_)
        return;
    ++passDepth_;
    redPoint_->hideRedPoint();
    drawBaseMap(true);
    CopyToPaintBox();
    if (redPointEnabled_)
        redPoint_->showRedPoint(&bitmap_);
    --passDepth_;
    FlushDrawFaults();
}

// The light pass: it adds to the existing picture, so it does nothing until there is one. Unlike
// DrawAll it merges the sessions itself. drawBaseMap may still turn it into a full pass when the
// layout or the scale has moved.
void Tplot_tick::Redraw()
{
    if (!paintBox_ || bitmap_.Image().isNull())
        return;
    ++passDepth_;
    redPoint_->hideRedPoint();
    MergeSessions();
    drawBaseMap(false);
    CopyToPaintBox();
    if (redPointEnabled_)
        redPoint_->showRedPoint(&bitmap_);
    --passDepth_;
    FlushDrawFaults();
}

// Symbols are matched by code, not by pointer, so another record of the same symbol counts too.
// With a master set only its code is compared; the slave's counts only when there is no master.
void Tplot_tick::Refresh(SymbolPointer symbol)
{
    if (!symbol)
        return;
    const std::string_view code = records::FieldView(symbol->code);
    if (fprcSymbol1) {
        if (code == records::FieldView(fprcSymbol1->code))
            DrawAll();
    } else if (fprcSymbol2 && code == records::FieldView(fprcSymbol2->code)) {
        DrawAll();
    }
}

void Tplot_tick::RedrawOld(int time)
{
    redrawTime_ = time;
    DrawAll();
}

// The debug output gets each fault at once with its detail; the user gets only the message, after
// the pass. Outside a pass it is shown straight away.
void Tplot_tick::reportDrawFault(const std::string& message, const std::string& detail)
{
    OutputDebugString(("<Drovak><Tplot_tick><" + message + "><" + detail + ">").c_str());
    drawFaults_.push_back(message);
    if (passDepth_ == 0)
        FlushDrawFaults();
}

void Tplot_tick::FlushDrawFaults()
{
    if (passDepth_ > 0 || drawFaults_.empty())
        return;
    // One box for the pass, after it is on the screen.
    const std::string first = drawFaults_.front();
    // Emptied before reporting, because a message box runs its own event loop and a repaint in it
    // can come back here. Of several faults in one pass only the first is shown; the others are in
    // the debug output.
    drawFaults_.clear();
    if (reporter_)
        reporter_(first);
}

void Tplot_tick::drawBaseMap(bool full)
{
    probe2_.setSymbols(fprcSymbol1, fprcSymbol2);
    if (designing_) {
        drawPlaceholder("Tick走勢圖", true);
        return;
    }
    if (!paintBox_)
        return;
    // A master with an exchange is required. A missing slave is fine, but a slave without an
    // exchange also leads to the placeholder.
    if (!fprcSymbol1 || fprcSymbol1->exchange == dexNone || (fprcSymbol2 && fprcSymbol2->exchange == dexNone)) {
        drawPlaceholder("即時走勢圖", false);
        return;
    }
    ++passDepth_;
    {
        // The slave is put back whatever happens; prices of more than 2 decimals chart alone.
        Restore<SymbolPointer> keepSlave(fprcSymbol2);
        if (fprcSymbol1->decimals > 2)
            fprcSymbol2 = nullptr;
        wantRedraw_ = false;

        TMinuteList minutes;
        int used = 0;
        const bool hasTicks = BuildMinuteVolumes(fprcSymbol1, &minutes, &used);
        if (hasTicks) {
            makeMaxVolumeHeadMiddleTail(minutes);
            // The kept master list is the one just built.
            masterMinutes_ = minutes;
            // Notes which ticks the list was built from, so that getMinuteData can use it again
            // instead of building it for each mouse move.
            masterBuilt_ = BuiltFrom{fprcSymbol1, TickMark::Of(fprcSymbol1->ticks, used)};
            if (fprcSymbol2) {
                BuildMinuteVolumes(fprcSymbol2, &slaveMinutes_, &used);
                slaveBuilt_ = BuiltFrom{fprcSymbol2, TickMark::Of(fprcSymbol2->ticks, used)};
                makeListLastAveLine(fprcSymbol1, &averageMinutes_);
            } else {
                // Emptied so that a former slave's lines and average do not stay behind when the
                // master is charted alone.
                slaveMinutes_.clear();
                slaveBuilt_ = BuiltFrom();
                averageMinutes_.clear();
            }

            const int w = paintBox_->width();
            const int h = paintBox_->height();
            // The order matters from here: the bitmap gets its size, the bottom texts are filled,
            // the font is fitted to them, and only then is the map area laid out from the result.
            bitmap_.SetSize(w, h);
            fillBottomLinesData(-1);
            if (fixStringLength_)
                calculateFixBottomFontSize(w, h);
            else
                calculateBottomFontSize(w, h);
            // A light pass draws over the old picture, which no longer fits once the map area has
            // moved.
            if (setMapAreaAndMOP())
                full = true;
            // Taken before the frame is drawn, after which the map's top is read again as
            // mapTopAtFull_; the cross-hair keeps the extent of the laid-out map.
            crossTop_ = mapRect_.Top;
            crossBottom_ = mapRect_.Bottom;
            const double oldMax = priceMax_;
            const double oldMin = priceMin_;
            getLeftThreePrice();
            // A new price range makes the lines already drawn wrong. For the volume only a smaller
            // maximum forces a full pass here: with 500 saved, 400 does so, while 800 is drawn
            // lightly and then asks for a follow-up pass below.
            if (priceMax_ != oldMax || priceMin_ != oldMin || volumeScale_.getVolumeMax() < savedVolumeMax_)
                full = true;

            if (full) {
                ++fullPasses_;
                probe_.takeDown(fprcSymbol1, fprcSymbol2);
                clearBaseMap();
                const int mapTopAtStart = mapRect_.Top;
                drawFrameAndAxes(mapTopAtStart);
                mapTopAtFull_ = mapRect_.Top;
                probe2_.saveSymbolData();
                drawPriceLines(full);
                drawVolumes(full);
                drawBottomLines(true);
                drawVolumeMaxLine();
            } else {
                // The picture as it stands wipes a cross-hair first.
                CopyToPaintBox();
                // The layout step above has set the top again; the light pass returns to the top
                // of the last full pass so that new pieces line up with the old ones.
                mapRect_.Top = mapTopAtFull_;
                if (probe2_.wantRedraw())
                    wantRedraw_ = true;
                probe2_.saveSymbolData();
                drawPriceLines(full);
                drawVolumes(full);
                drawBottomLines(true);
                if (wantRedraw_)
                    probe_.takeDown(fprcSymbol1, fprcSymbol2);
                else
                    wantRedraw_ = probe_.wantRedraw(fprcSymbol1, fprcSymbol2);
            }
        }

        volumeDrawn_ = static_cast<int>(minutes.size());
        // A light pass whose scale differs from that of the last pass has mixed two scales in one
        // picture, so a full one must follow.
        if (!full && !wantRedraw_ &&
            (priceMax_ != savedMax_ || priceMin_ != savedMin_ || volumeScale_.getVolumeMax() != savedVolumeMax_))
            wantRedraw_ = true;
        // Drawing can change what the layout depends on, so it is worked out once more; a
        // difference means that the picture was drawn for an outdated map.
        if (setMapAreaAndMOP())
            wantRedraw_ = true;
        savedMax_ = priceMax_;
        savedMin_ = priceMin_;
        savedVolumeMax_ = volumeScale_.getVolumeMax();
    }
    masterDrawn_ = fprcSymbol1 ? static_cast<int>(masterMinutes_.size()) : 0;
    slaveDrawn_ = fprcSymbol2 ? static_cast<int>(slaveMinutes_.size()) : 0;
    // One follow-up full pass at most: a layout that keeps changing must not redraw forever.
    if (wantRedraw_ && followUpDepth_ == 0) {
        ++followUpDepth_;
        // The nested call sees followUpDepth_ at 1, so it cannot start another.
        drawBaseMap(true);
        --followUpDepth_;
    }
    --passDepth_;
    FlushDrawFaults();
}

// Marks a state of the tick list by its address, the number of ticks used and the last of them.
// With a count of 120 that is the tick at index 119; a null list or a count of 0 leaves the last
// tick's fields at their defaults.
Tplot_tick::TickMark Tplot_tick::TickMark::Of(const TTickList* ticks, int count)
{
    TickMark mark{ticks, count};
    if (ticks && count > 0) {
        mark.lastTime = (*ticks)[count - 1].time;
        mark.lastTotal = (*ticks)[count - 1].totalVolume;
    }
    return mark;
}

// Not a mere question: on a difference it resizes the bitmap and lays out the map, so a second
// call says false. The caller has to redraw when it gets true.
bool Tplot_tick::isPaintboxSizeChange()
{
    if (!paintBox_ || (bitmap_.Width() == paintBox_->width() && bitmap_.Height() == paintBox_->height()))
        return false;
    bitmap_.SetSize(paintBox_->width(), paintBox_->height());
    setMapAreaAndMOP();
    return true;
}

// The time goes in as the wanted minute and comes back as the one found. On failure volume and
// change are 0, while time and price keep the caller's values.
bool Tplot_tick::getMinuteData(SymbolPointer symbol, int& time, int& volume, double& price, double& change) const
{
    volume = 0;
    change = 0;
    // The trades a kept list was built from give that list again.
    TMinuteList built;
    const TMinuteList* list = &built;
    if (masterBuilt_.Matches(symbol))
        list = &masterMinutes_;
    else if (slaveBuilt_.Matches(symbol))
        list = &slaveMinutes_;
    else if (!makeListMinuteVolume(symbol, &built))
        return false;
    const TMinuteList& minutes = *list;
    if (minutes.empty())
        return false;
    // Times outside the list move to its first or last minute, so the search below ends at an
    // exact match or at the first later minute. With minutes 541, 542 and 545, a wanted 544 stops
    // at 545 and gives 542. The list must be in rising order.
    time = std::clamp(time, minutes.front().minute, minutes.back().minute);
    std::size_t at = 0;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        if (minutes[i].minute == time) {
            at = i;
            break;
        }
        if (minutes[i].minute > time) {
            // No trades in that minute: the nearest earlier minute with trades.
            at = i > 0 ? i - 1 : 0;
            break;
        }
    }
    const TMinuteRecord& m = minutes[at];
    time = m.minute;
    volume = m.volume;
    price = m.close;
    change = m.close - symbol->refPrice;
    return true;
}

// ---- Minute lists ----

bool Tplot_tick::makeListMinuteVolume(SymbolPointer symbol, TMinuteList* list) const
{
    return BuildMinuteVolumes(symbol, list);
}

bool Tplot_tick::makeListLastAveLine(SymbolPointer symbol, TMinuteList* list) const
{
    return BuildAverageMinutes(symbol, list);
}

void Tplot_tick::clearListMinuteVolume(TMinuteList* list)
{
    if (list)
        list->clear();
}

void Tplot_tick::makeMaxVolumeHeadMiddleTail(const TMinuteList& list)
{
    int head = 0;
    int tail = 0;
    if (!exchangeTime_.getSymbolHeadTailTime(fprcSymbol1, head, tail))
        head = tail = 0;
    // The opening and closing minutes are set before the volumes are saved; without known sessions
    // both are 0.
    volumeScale_.setTimeHeadTail(head, tail);
    for (const TMinuteRecord& m : list)
        volumeScale_.saveVolume(m.volume, m.minute);
}

bool Tplot_tick::showVolumeData(SymbolPointer symbol) const
{
    if (!symbol)
        return false;
    const std::string_view code = records::FieldView(symbol->code);
    return code != "899999" && code != "899998";
}

bool Tplot_tick::getStringValueDiff(const std::string& a, const std::string& b, std::string& result) const
{
    return ticktext::ValueDiff(a, b, result);
}

// ---- Cross-hair, keys, paint box and timer ----

void Tplot_tick::mouse_move(int x, int y)
{
    // A price of 0 in any of the three means there is no price scale yet to place a row on.
    if (!paintBox_ || priceMax_ == 0 || priceMin_ == 0 || priceMiddle_ == 0)
        return;
    Restore<SymbolPointer> keepSlave(fprcSymbol2);
    if (fprcSymbol1 && fprcSymbol1->decimals > 2)
        fprcSymbol2 = nullptr;
    // A redraw started below can lead back here through events; the inner call gives up. Idle
    // clears the flag on each way out.
    if (busy_)
        return;
    busy_ = true;
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } idle{busy_};

    const TRect& map = mapRect_;
    if (x < map.Left || x > map.Right || y < map.Top || y > map.Bottom || TickCount(fprcSymbol1) == 0)
        return;
    cursorColumn_ = x;
    // An empty axis has no pixels per minute: everything is its left edge.
    int count = 0;
    // Columns are rounded up to the next minute, except the left edge itself. With the map's left
    // at 50 and 2 pixels per minute, x = 50 gives 0, 51 gives 1 and 53 gives 2.
    if (pixelsPerMinute_ > 0)
        count = static_cast<int>(std::trunc((x - map.Left) / pixelsPerMinute_)) + (x == map.Left ? 0 : 1);
    int time = exchangeTime_.get_time_by_count(count);
    // A 0 means that the axis has no minute for this count, and the closing time is used.
    if (time == 0)
        time = exchangeTime_.getTailTime();

    fillBottomLinesData(time);
    if (isPaintboxSizeChange())
        DrawAll();
    const int bottomSize = bottomFontSize_;
    if (!fixStringLength_ && calculateBottomFontSize(bitmap_.Width(), bitmap_.Height()))
        setMapAreaAndMOP();
    // Texts of another size need another layout, so the whole chart is drawn again before the
    // cross-hair goes on.
    if (probe2_.xxdifferentLeftFontSize(labelFontSize_) || bottomSize != bottomFontSize_)
        DrawAll();
    drawBottomLines(true);
    // Wipes the previous cross-hair, so that only one is ever seen.
    CopyToPaintBox();
    // The passes above lay the chart out again, which puts the key cursor in the middle: the
    // cross-hair keeps its own column.
    cursorColumn_ = x;

    // The vertical line stands on the column of the minute, which may be a little beside the
    // pointer.
    const int column = get_map_addressX_by_time(time);
    int volume = 0;
    double price = 0;
    double change = 0;
    // A copy, since getMinuteData may move it to an earlier minute with trades. The vertical line
    // stays at the pointer's minute and the horizontal one shows the price found.
    int minute = time;
    getMinuteData(fprcSymbol1, minute, volume, price, change);
    const int row = get_map_addressY_by_price(mapRect_.Top, priceAreaBottom_, price, priceMax_, priceMin_);

    QImage& overlay = paintBox_->Overlay();
    QPainter p(&overlay);
    p.setPen(QPen(plat::ToQColor(colors_[tcCross]), 1));
    p.drawLine(mapRect_.Left, row, mapRect_.Right, row);
    p.drawLine(column, crossTop_, column, crossBottom_);
    p.end();
    paintBox_->OverlayChanged();
    cursorShown_ = true;
}

// True means the key was used. The map's top is passed as the row only to lie inside the map; the
// horizontal line comes from the price.
bool Tplot_tick::keyMove(WORD key)
{
    if (!paintBox_ || priceMax_ == 0 || priceMin_ == 0 || priceMiddle_ == 0)
        return false;
    switch (key) {
    case VK_END:
        mouse_move(mapRect_.Right, mapRect_.Top);
        return true;
    case VK_HOME:
        mouse_move(mapRect_.Left, mapRect_.Top);
        return true;
    case VK_LEFT:
        // One pixel per key press, stopping at the edge of the map; at the edge the cross-hair is
        // just drawn again.
        if (cursorColumn_ > mapRect_.Left)
            --cursorColumn_;
        mouse_move(cursorColumn_, mapRect_.Top);
        return true;
    case VK_RIGHT:
        if (cursorColumn_ < mapRect_.Right)
            ++cursorColumn_;
        mouse_move(cursorColumn_, mapRect_.Top);
        return true;
    default:
        return false;
    }
}

void Tplot_tick::FormShortCut(TWMKey& message, bool& handled)
{
    handled = keyMove(message.CharCode);
}

void Tplot_tick::OnMouseMove(TPaintBoxEx*, TShiftState shift, int x, int y)
{
    // In the key mode the mouse moves the cross-hair only while the left button is held.
    if (!mouseMoveWithKey_ || shift.Contains(ssLeft))
        mouse_move(x, y);
}

void Tplot_tick::OnPaint(TPaintBoxEx* sender)
{
    painting_ = true;
    struct Done {
        bool& painting;
        ~Done() { painting = false; }
    } done{painting_};
    // A missing bitmap or one of another size is drawn anew before it is shown.
    if (bitmap_.Image().isNull() || bitmap_.Width() != sender->width() || bitmap_.Height() != sender->height())
        DrawAll();
    // The paint box has already painted its stored picture when this handler runs, so a picture
    // copied just now would appear only at the next paint. Drawing the bitmap here shows it at
    // once; the overlay still comes on top.
    if (QPainter* canvas = sender->Canvas(); canvas && !bitmap_.Image().isNull())
        bitmap_.Draw(*canvas, 0, 0);
}

void Tplot_tick::TimerIn()
{
    // Off while the handler works, so that a slow redraw does not meet the next tick; Restart
    // turns it on again on each way out.
    SetEnabled(false);
    struct Restart {
        Tplot_tick* chart;
        ~Restart() { chart->SetEnabled(true); }
    } restart{this};
    if (!paintBox_)
        return;
    const QPoint pointer = QCursor::pos();
    const QPoint topLeft = paintBox_->mapToGlobal(QPoint(mapRect_.Left, mapRect_.Top));
    const QPoint bottomRight = paintBox_->mapToGlobal(QPoint(mapRect_.Right, mapRect_.Bottom));
    const bool inside = pointer.x() >= topLeft.x() && pointer.x() <= bottomRight.x() && pointer.y() >= topLeft.y() &&
        pointer.y() <= bottomRight.y();
    // The flag is cleared after the redraw, so later ticks cost nothing until a new cross-hair
    // appears. One moved by the keys goes as well if the pointer is outside the map.
    if (!inside && cursorShown_) {
        DrawAll();
        cursorShown_ = false;
    }
}
