// TTicker: construction, symbols, window messages, timers and stream registration.
#include "components/controls/ticker.h"

#include "platform/core/messages.h"
#include "platform/core/timers.h"

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <mutex>

namespace {

// Packs a point as a mouse message carries it, x in the low 16 bits and y in the high 16. Clamping
// makes a far-off coordinate stop at the 16-bit limit instead of wrapping to the other side. For
// (-5, 10) the halves are 0xFFFB and 0x000A, so the result is 0x000AFFFB.
LPARAM PointParam(int x, int y)
{
    const auto lo = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(x, -32768, 32767)));
    const auto hi = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(y, -32768, 32767)));
    return static_cast<LPARAM>(static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16));
}

int ParamX(LPARAM lParam)
{
    // The step through a signed 16-bit type brings the sign back: 0xFFFB reads as -5 here, but
    // would be 65531 without it. Negative values occur when a drag leaves the control to the left
    // or above.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lParam & 0xFFFF));
}

int ParamY(LPARAM lParam)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF));
}

WPARAM KeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// The reverse of KeysOf for the published events, which take a shift set instead of MK_ flags.
TShiftState ShiftOf(WPARAM keys)
{
    TShiftState s;
    if (keys & MK_SHIFT)
        s << ssShift;
    if (keys & MK_CONTROL)
        s << ssCtrl;
    if (keys & MK_LBUTTON)
        s << ssLeft;
    if (keys & MK_RBUTTON)
        s << ssRight;
    if (keys & MK_MBUTTON)
        s << ssMiddle;
    return s;
}

} // namespace

// ---- TAssignTrendLine ----

int TAssignTrendLine::operator()(const tagLineNode& node) const
{
    // A default-made closure has no control behind it and answers -1 instead of an index.
    return ticker_ ? ticker_->AssignTrendLine(node) : -1;
}

// ---- the screen buffer's painter ----

TTicker::TBufferScope::TBufferScope(TTicker* ticker) : ticker_(ticker)
{
    // Only the outermost scope opens a painter. A nested one finds the canvas already attached,
    // keeps painter_ empty and so leaves the closing to the outer scope. With a null image nothing
    // is attached, and BufferCanvas() goes on answering nullptr.
    if (!ticker_->bufferCanvas_.Painter() && !ticker_->buffer_.Image().isNull()) {
        painter_ = std::make_unique<QPainter>(&ticker_->buffer_.Image());
        ticker_->bufferCanvas_.Attach(painter_.get());
    }
}

TTicker::TBufferScope::~TBufferScope()
{
    if (painter_) {
        // The canvas lets go before the painter ends, so BufferCanvas() cannot hand out a finished
        // painter.
        ticker_->bufferCanvas_.Attach(nullptr);
        painter_->end();
    }
}

// ---- construction ----

TTicker::TTicker(TComponent* owner, QWidget* parent)
    : QWidget(parent),
      TComponent(owner),
      drawOption_(std::make_unique<TDrawOption>()),
      slots_(TTickSlots::THost{[this] { return GetSymbolsCount(); }, [this](int i) { return GetSymbolsItem(i); },
                               [this] { return plotRight_ - plotLeft_; }, [this] { DrawTick(); }})
{
    RegisterTickerClass();
    // Qt does not clear the background before painting an opaque widget, so paintEvent has to
    // cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // follow a free mouse.
    setMouseTracking(true);
    resize(300, 300);
    drawOption_->SetOnChanged([this](TPersistent*) { SetPlotInfo(); });
    // Timer messages reach WndProc through this handle. The Qt mouse handlers call WndProc
    // directly, so both sources share one dispatcher.
    handle_ = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT { return WndProc(msg, wParam, lParam); });
}

TTicker::~TTicker()
{
    // Timers and handle go first, so that no timer message can reach drawing code while the
    // symbols and lines below are being cleared.
    DestroyWnd();
    // The handle's scroll timers go with it.
    if (handle_)
        DestroyWindow(handle_);
    handle_ = 0;
    // The look-up records carry item pointers, so they are dropped before the items are freed.
    ClearTickDetail();
    symbols_.clear();
    trendLines_.clear();
    drawOption_->SetOnChanged(nullptr);
}

// created_ tells whether the blink timer runs, not whether handle_ exists, as the handle is made
// in the constructor. The check keeps repeated shows from starting the timer again.
void TTicker::CreateWnd()
{
    if (created_)
        return;
    created_ = true;
    SetTimer(handle_, kBlinkTimer, kBlinkInterval);
}

void TTicker::DestroyWnd()
{
    if (!created_)
        return;
    KillTimer(handle_, kBlinkTimer);
    created_ = false;
}

void TTicker::SetShiftButton(bool on)
{
    shiftButton_ = on;
    DrawTick();
}

// ---- symbols ----

int TTicker::IndexOf(const TSymbolItem* item) const
{
    // Items are compared by address, not by exchange and symbol. A foreign item that names a
    // symbol already in the list still counts as foreign and gets copied.
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        if (symbols_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

TSymbolItem* TTicker::GetSymbolsItem(int index) const
{
    if (index < 0 || index >= GetSymbolsCount())
        return nullptr;
    return symbols_[static_cast<std::size_t>(index)].get();
}

void TTicker::WireItem(TSymbolItem* item)
{
    // Each item keeps the handlers the control had when it was made.
    if (OnRequestTick)
        item->OnRequestTick = [ev = OnRequestTick](TSymbolItem* s, TAssignTick a, LPARAM l) { ev(s, a, l); };
    if (OnAppendTick)
        item->OnAppendTick = [ev = OnAppendTick](TSymbolItem* s, TAssignTick a, LPARAM l) { ev(s, a, l); };
    // Unlike the copied host events, this one leads back into the control: a change to an item
    // rebuilds the sections and levels and redraws.
    item->SetOnChanged([this](TPersistent*) { TickChanged(); });
    if (OnTotalMinutes)
        item->OnTotalMinutes = [ev = OnTotalMinutes](TSymbolItem* s, unsigned& total) { ev(s, total); };
    if (OnTimeToMinutes)
        item->OnTimeToMinutes = [ev = OnTimeToMinutes](TSymbolItem* s, unsigned t, unsigned& m) { ev(s, t, m); };
    if (OnMinutesToTime)
        item->OnMinutesToTime = [ev = OnMinutesToTime](TSymbolItem* s, unsigned& t, unsigned m) { ev(s, t, m); };
    if (OnTradeSectionByTime)
        item->OnTradeSectionByTime = [ev = OnTradeSectionByTime](TSymbolItem* s, unsigned t, unsigned& o, unsigned& c,
                                                                 bool& t1) { return ev(s, t, o, c, t1); };
}

TSymbolItem* TTicker::NewCopy(TSymbolItem* item)
{
    auto copy = std::make_unique<TSymbolItem>();
    copy->Assign(item);
    // Wired after Assign and before the item joins the list, so a change raised during the copying
    // does not reach TickChanged.
    WireItem(copy.get());
    // The look-up array holds one record per symbol in list order, so a longer list makes it
    // stale.
    ClearTickDetail();
    // Taken before the move, which empties copy. The address stays good when the vector grows or
    // is rotated, because the vector holds pointers and the items themselves do not move.
    TSymbolItem* result = copy.get();
    symbols_.push_back(std::move(copy));
    return result;
}

TSymbolItem* TTicker::AddSymbolItem(TSymbolItem* item)
{
    if (!item)
        return nullptr;
    TSymbolItem* result = item;
    if (IndexOf(item) < 0)
        result = NewCopy(item);
    else
        result->Overlap()->SetVisible(true);
    // Runs for a known item too, so adding it again reloads its ticks as well as showing it.
    result->ResetTicks();
    return result;
}

TSymbolItem* TTicker::SetMainSymbol(TSymbolItem* item)
{
    if (!item)
        return nullptr;
    const int index = IndexOf(item);
    // The item is already in front, so nothing is rebuilt or redrawn. Callers must not read this
    // nullptr as a failure.
    if (index == 0)
        return nullptr;
    const bool fresh = index < 0;
    TSymbolItem* result = item;
    ClearTickDetail();
    if (fresh) {
        result = NewCopy(item);
        // NewCopy appended the copy, and this brings it to the front without changing the order of
        // the others: A B C D becomes D A B C.
        std::rotate(symbols_.begin(), symbols_.end() - 1, symbols_.end());
    } else {
        // Only the first index + 1 places turn. With index 2, A B C D becomes C A B D, so D stays
        // and A and B keep their order.
        std::rotate(symbols_.begin(), symbols_.begin() + index, symbols_.begin() + index + 1);
        result->Overlap()->SetVisible(true);
    }
    SetTickInfo();
    // An item that was already in the list keeps the ticks it has. Only a new copy needs loading,
    // followed by the day count over the new bars.
    if (fresh) {
        result->ResetTicks();
        DayCounter();
    }
    // The CDP levels and the bar indexes of the trend lines depend on the main symbol, so both are
    // worked out again before the redraw.
    SetCDPPrice();
    TrendLineTrans();
    DrawTick();
    return result;
}

void TTicker::RemoveSymbol(TSymbolItem* item)
{
    const int index = item ? IndexOf(item) : -1;
    // An item that is not the control's is not the control's to free.
    if (index < 0)
        return;
    ClearTickDetail();
    // This frees the item, so the caller's pointer is dead from here on. If it was the main
    // symbol, the next in the list takes its place.
    symbols_.erase(symbols_.begin() + index);
    SetTickInfo();
    SetCDPPrice();
    TrendLineTrans();
    DrawTick();
}

void TTicker::ClearSymbols()
{
    ClearTickDetail();
    symbols_.clear();
    SetTickInfo();
    SetCDPPrice();
    TrendLineTrans();
    DrawTick();
}

bool TTicker::IsMainSymbol(const TSymbolItem* item) const
{
    return item && !symbols_.empty() && symbols_.front().get() == item;
}

void TTicker::EnumSymbols(LPARAM LParam)
{
    if (!OnEnumSymbols)
        return;
    // By index: a handler may change the list.
    for (int i = 0; i < GetSymbolsCount(); ++i)
        OnEnumSymbols(this, GetSymbolsItem(i), LParam);
}

TSymbolItem* TTicker::FindSymbolItem(std::uint32_t exchange, const std::string& symbol) const
{
    // Both exchange and symbol must match. The first match in list order wins, which puts the main
    // symbol ahead of overlays.
    for (const auto& item : symbols_)
        if (item->Exchange() == exchange && item->Symbol() == symbol)
            return item.get();
    return nullptr;
}

void TTicker::SetTickData(TSymbolItem* item)
{
    // The sections are rebuilt before ticks are loaded, and the days are counted only after every
    // requested item has its ticks.
    SetTickInfo();
    if (item) {
        item->ResetTicks();
    } else {
        for (int i = 0; i < GetSymbolsCount(); ++i)
            GetSymbolsItem(i)->ResetTicks();
    }
    DayCounter();
    SetCDPPrice();
    TrendLineTrans();
    DrawTick();
}

void TTicker::AddTickData(TSymbolItem* item)
{
    // Appending leaves the sections, the CDP levels and the trend-line indexes as they are, unlike
    // SetTickData.
    if (item) {
        item->AppendTicks();
    } else {
        for (int i = 0; i < GetSymbolsCount(); ++i)
            GetSymbolsItem(i)->AppendTicks();
    }
    DayCounter();
    if (!drawTimer_) {
        // Made on the first append and owned by the widget as its parent.
        drawTimer_ = new QTimer(this);
        drawTimer_->setSingleShot(true);
        drawTimer_->setInterval(kDrawTickMs);
        connect(drawTimer_, &QTimer::timeout, this, [this] { DrawTick(); });
    }
    // A running timer is not restarted. Appends at 0, 10 and 20 ms are all drawn at about 33 ms,
    // whereas restarting would let a steady fast feed put off the redraw for as long as it lasts.
    if (!drawTimer_->isActive())
        drawTimer_->start();
}

bool TTicker::DrawPending() const
{
    return drawTimer_ && drawTimer_->isActive();
}

void TTicker::TickChanged()
{
    SetTickInfo();
    SetCDPPrice();
    TrendLineTrans();
    DrawTick();
}

void TTicker::SetTickInfo()
{
    // The section pass runs only while the host answers both section events.
    if (OnSectionCount && OnTradeSection) {
        // These wrappers add the control as sender. They are chosen anew on every call, so events
        // the host assigns or clears later count from the next rebuild.
        slots_.OnSectionCount = [this](TSymbolItem* item, int& n) { OnSectionCount(this, item, n); };
        slots_.OnTradeSection = [this](TSymbolItem* item, int i, unsigned& o, unsigned& c, bool& t1) {
            OnTradeSection(this, item, i, o, c, t1);
        };
    } else {
        slots_.OnSectionCount = nullptr;
        slots_.OnTradeSection = nullptr;
    }
    slots_.SetTickInfo();
}

void TTicker::DayCounter()
{
    slots_.DayCounter();
}

// ---- the full redraw ----

void TTicker::DrawTick()
{
    // Any redraw serves the appends waiting for the tick.
    if (drawTimer_)
        drawTimer_->stop();
    // A host handler that asks for a redraw while one runs gets the one running.
    if (drawing_)
        return;
    drawing_ = true;
    DrawParamPreset();
    // The picture is recorded and, at the same time, drawn into a bitmap that every copy onto
    // the screen buffer starts from.
    std::unique_ptr<QPainter> raster;
    // With no area there is no bitmap to paint on. The passes are then only recorded in the
    // metafile, and the bitmap is left null.
    if (width_ > 0 && height_ > 0) {
        if (metaImage_.width() != width_ || metaImage_.height() != height_)
            metaImage_ = QImage(width_, height_, QImage::Format_RGB32);
        // A newly made QImage holds undefined pixels and a reused one holds the last picture, so
        // it is filled either way.
        metaImage_.fill(Qt::black);
        raster = std::make_unique<QPainter>(&metaImage_);
    } else {
        metaImage_ = QImage();
    }
    // From here until the detach MetaCanvas() answers a canvas, which is what lets the passes
    // below draw.
    metaCanvas_ = TTickerCanvas(meta_.BeginDraw(), raster.get());
    DrawFrame();
    DrawTime();
    DrawSplit();
    DrawPriceVolume();
    DrawTrendLineList();
    // The canvas drops both painters before they go away. The raster painter then ends, so the
    // bitmap can be copied from, and the recording is closed last.
    metaCanvas_.Attach(nullptr);
    raster.reset();
    meta_.EndDraw();
    // Cleared before the screen buffer step, so a redraw asked for during DrawCommonInfo starts a
    // new one instead of being dropped.
    drawing_ = false;
    DrawCommonInfo(true);
}

void TTicker::Repaint()
{
    // Only schedules a paint. Qt merges several requests into one later paintEvent.
    update();
}

// ---- window messages ----

LRESULT TTicker::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Reports the background as erased, so nothing else clears it.
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam == kBlinkTimer)
            DrawHeartBeat();
        else if (wParam == kScrollBackTimer || wParam == kScrollForwardTimer)
            ScrollTick(wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The chart handles the press first, then a move to the same point, and the host's event
        // comes last. A host handler therefore sees the chart's state after the press.
        DoMouseDown(wParam, ParamX(lParam), ParamY(lParam));
        DoMouseMove(wParam, ParamX(lParam), ParamY(lParam));
        InheritedMouse(msg, wParam, ParamX(lParam), ParamY(lParam));
        return 0;
    case WM_MOUSEMOVE:
        DoMouseMove(wParam, ParamX(lParam), ParamY(lParam));
        InheritedMouse(msg, wParam, ParamX(lParam), ParamY(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        DoMouseUp(wParam, ParamX(lParam), ParamY(lParam));
        InheritedMouse(msg, wParam, ParamX(lParam), ParamY(lParam));
        return 0;
    // A double click goes to the host's events only, and the chart's own press handling is not run
    // for it.
    case WM_LBUTTONDBLCLK:
        InheritedMouse(msg, wParam, ParamX(lParam), ParamY(lParam));
        return 0;
    default:
        return 0;
    }
}

void TTicker::InheritedMouse(UINT msg, WPARAM wParam, int x, int y)
{
    const TShiftState shift = ShiftOf(wParam);
    switch (msg) {
    case WM_LBUTTONDOWN:
        clickArmed_ = true;
        if (OnMouseDown)
            OnMouseDown(this, mbLeft, shift, x, y);
        break;
    case WM_RBUTTONDOWN:
        if (OnMouseDown)
            OnMouseDown(this, mbRight, shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
        // Disarming keeps a double click from counting as two clicks. Press arms, release raises
        // OnClick, the double click disarms, and the second release raises only OnMouseUp.
        clickArmed_ = false;
        if (OnDblClick)
            OnDblClick(this);
        // The second press is still reported as a mouse down, with ssDouble added so that the host
        // can tell it apart.
        if (OnMouseDown)
            OnMouseDown(this, mbLeft, shift | TShiftState(ssDouble), x, y);
        break;
    case WM_MOUSEMOVE:
        if (OnMouseMove)
            OnMouseMove(this, shift, x, y);
        break;
    case WM_LBUTTONUP: {
        // A click needs a left press that is still armed and a release inside the control, so
        // dragging out before letting go raises no OnClick. The flag is read before it is cleared,
        // and OnClick comes before OnMouseUp.
        const bool click = clickArmed_ && rect().contains(x, y);
        clickArmed_ = false;
        if (click && OnClick)
            OnClick(this);
        if (OnMouseUp)
            OnMouseUp(this, mbLeft, shift, x, y);
        break;
    }
    case WM_RBUTTONUP:
        if (OnMouseUp)
            OnMouseUp(this, mbRight, shift, x, y);
        break;
    default:
        break;
    }
}

void TTicker::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const WPARAM keys = KeysOf(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        WndProc(WM_LBUTTONDOWN, keys, PointParam(p.x(), p.y()));
    else if (event->button() == Qt::RightButton)
        WndProc(WM_RBUTTONDOWN, keys, PointParam(p.x(), p.y()));
}

void TTicker::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // In a release event Qt's buttons() no longer includes the button let go, so a plain left
    // release arrives without MK_LBUTTON.
    const WPARAM keys = KeysOf(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        WndProc(WM_LBUTTONUP, keys, PointParam(p.x(), p.y()));
    else if (event->button() == Qt::RightButton)
        WndProc(WM_RBUTTONUP, keys, PointParam(p.x(), p.y()));
}

void TTicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        WndProc(WM_LBUTTONDBLCLK, KeysOf(event->buttons(), event->modifiers()), PointParam(p.x(), p.y()));
}

void TTicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    WndProc(WM_MOUSEMOVE, KeysOf(event->buttons(), event->modifiers()), PointParam(p.x(), p.y()));
}

void TTicker::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once and does not wait for a choice. Without a menu the base class
    // ignores the event, so a parent widget may handle it.
    if (popupMenu_)
        popupMenu_->popup(event->globalPos());
    else
        QWidget::contextMenuEvent(event);
}

void TTicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painting only copies the buffer and draws no chart, so it stays cheap however often Qt asks.
    const QImage& image = buffer_.Image();
    if (!image.isNull())
        p.drawImage(0, 0, image);
    // Whatever the buffer does not cover (a control grown past the smallest layout) shows the
    // background.
    const QColor background = plat::ToQColor(ColorToRGB(drawOption_->Color()->clBackground()));
    // The right strip takes the full height and the bottom strip only the image's width, so they
    // do not overlap. For a 400 x 300 control and a 360 x 280 image they are 40 x 300 and 360 x
    // 20. A null image has width 0, so the right strip fills the whole control.
    if (image.width() < width())
        p.fillRect(image.width(), 0, width() - image.width(), height(), background);
    if (image.height() < height())
        p.fillRect(0, image.height(), std::min(image.width(), width()), height() - image.height(), background);
}

void TTicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Lays out for the new size and redraws before the paint that follows.
    SetPlotInfo();
}

void TTicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CreateWnd();
}

// ---- stream registration ----

namespace {

void RegisterTicker()
{
    using T = TTicker;
    namespace sp = streamprops;
    TComponentClass& cls =
        RegisterComponentClass<T>("TTicker", [](TComponent* owner) -> TComponent* { return new T(owner); });
    sp::AddControlProperties(cls);
    cls.properties.push_back(sp::Boolean<T>(
        "ShiftButton", [](T* t) { return t->ShiftButton(); }, [](T* t, bool v) { t->SetShiftButton(v); }, true));
    {
        // Written as every text property is; reading it changes nothing.
        TPropertyInfo p;
        p.name = "Version";
        p.get = [](TComponent* c) -> std::optional<TStreamValue> {
            return TStreamValue::Str(sp::Cast<T>(c)->Version());
        };
        p.set = [](TComponent* c, const TStreamValue& v) { sp::Cast<T>(c)->SetVersion(sp::AsString(v)); };
        cls.properties.push_back(std::move(p));
    }
    AddDrawOptionStreamProperties(cls, "DrawOption", [](TComponent* c) { return sp::Cast<T>(c)->DrawOption(); });
    // The names stand in the order of TTrendPoint because the value passes through int: tpNone is
    // 0, tpHigh 1 and tpLow 2. Reordering either list alone would change what a stored name means.
    cls.properties.push_back(sp::Enumeration<T>(
        "TrendPoint", {"tpNone", "tpHigh", "tpLow"}, [](T* t) { return static_cast<int>(t->TrendPoint()); },
        [](T* t, int v) { t->SetTrendPoint(static_cast<TTrendPoint>(v)); }, tpNone));
    cls.properties.push_back(sp::Event("OnClick", &T::OnClick));
    cls.properties.push_back(sp::Event("OnDblClick", &T::OnDblClick));
    cls.properties.push_back(sp::Event("OnMouseDown", &T::OnMouseDown));
    cls.properties.push_back(sp::Event("OnMouseMove", &T::OnMouseMove));
    cls.properties.push_back(sp::Event("OnMouseUp", &T::OnMouseUp));
    cls.properties.push_back(sp::Event("OnEnumSymbols", &T::OnEnumSymbols));
    cls.properties.push_back(sp::Event("OnLookUpTicker", &T::OnLookUpTicker));
    cls.properties.push_back(sp::Event("OnOwnerDrawTitle", &T::OnOwnerDrawTitle));
    cls.properties.push_back(sp::Event("OnOwnerDrawQuote", &T::OnOwnerDrawQuote));
    cls.properties.push_back(sp::Event("OnTrendLineImport", &T::OnTrendLineImport));
    cls.properties.push_back(sp::Event("OnTrendLineExport", &T::OnTrendLineExport));
    cls.properties.push_back(sp::Event("OnFormatPrice", &T::OnFormatPrice));
    cls.properties.push_back(sp::Event("OnRequestTick", &T::OnRequestTick));
    cls.properties.push_back(sp::Event("OnAppendTick", &T::OnAppendTick));
    cls.properties.push_back(sp::Event("OnTotalMinutes", &T::OnTotalMinutes));
    cls.properties.push_back(sp::Event("OnTimeToMinutes", &T::OnTimeToMinutes));
    cls.properties.push_back(sp::Event("OnMinutesToTime", &T::OnMinutesToTime));
    cls.properties.push_back(sp::Event("OnTradeSectionByTime", &T::OnTradeSectionByTime));
    cls.properties.push_back(sp::Event("OnSectionCount", &T::OnSectionCount));
    cls.properties.push_back(sp::Event("OnTradeSection", &T::OnTradeSection));
    // The stream name repeats the member's spelling. Changing it here would keep streams that
    // carry this name from matching.
    cls.properties.push_back(sp::Event("OnGetBerorePrice", &T::OnGetBerorePrice));
    cls.properties.push_back(sp::Event("OnGetNextPrice", &T::OnGetNextPrice));
}

} // namespace

void RegisterTickerClass()
{
    static std::once_flag once;
    // Every constructor call comes through here, and later calls return at once. Registration must
    // not construct a ticker itself, as that would enter call_once again on the same flag and
    // deadlock.
    std::call_once(once, [] { RegisterTicker(); });
}
