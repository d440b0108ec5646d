/*
 * Implements a bar that resizes the control beside it, either by dragging or by a click on its
 * handle, which collapses the control to nothing and later restores it. Press looks up the
 * neighbours, works out the size limits and starts the drag. Mouse moves turn the pointer's
 * distance into split_ and newSize_, shown as a feedback bar or applied at once, depending on
 * resizeStyle_. Release applies newSize_ through UpdateControlSize, after replacing it if the
 * handle was clicked, and StopSizing then clears the drag. A non-null control_ marks a drag in
 * progress, and oldSize_ holds the size last applied.
 */
#include "components/clicksplitter.h"

#include "platform/core/exceptions.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <optional>

// The dragging feedback: a hatched bar over the parent where the bar would go.
class TUPClickSplitter::FeedbackLine : public QWidget {
public:
    explicit FeedbackLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setEnabled(false); // never taken for a neighbour
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

namespace {

// Arrows of the handle, 4 x 5 pixels (left, right) or 5 x 4 (up, down), black on transparent.
QImage MakeArrow(TClickOrientation o)
{
    const bool horizontal = o == coLeft || o == coRight;
    QImage img(horizontal ? 4 : 5, horizontal ? 5 : 4, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int i = 0; i < 3; ++i) {
        // Row (column) i of the triangle spans 2i + 1 pixels around the middle.
        for (int k = 2 - i; k <= 2 + i; ++k) {
            const int along = o == coLeft || o == coUp ? i + 1 : 2 - i;
            if (horizontal)
                img.setPixel(along, k, qRgb(0, 0, 0));
            else
                img.setPixel(k, along, qRgb(0, 0, 0));
        }
    }
    return img;
}

} // namespace

const QImage& TUPClickSplitter::ArrowImage(TClickOrientation orientation)
{
    // The images are built on first use and indexed by the enum value, so their order here must
    // follow the enum.
    static const QImage arrows[4] = {MakeArrow(coLeft), MakeArrow(coRight), MakeArrow(coUp), MakeArrow(coDown)};
    return arrows[orientation];
}

TUPClickSplitter::TUPClickSplitter(TComponent* owner, QWidget* parent) : QWidget(parent), TComponent(owner)
{
    setMouseTracking(true);
    resize(7, height() > 0 ? height() : 100);
    // Sets the alignment directly instead of through SetAlign, so no neighbours are looked up yet;
    // Loaded, SetAlign or Press does that.
    SetControlAlign(this, alLeft);
    setCursor(Qt::SplitHCursor);
}

TUPClickSplitter::~TUPClickSplitter()
{
    if (keyWatched_)
        keyWatched_->removeEventFilter(this);
    // The feedback bar is a child of the parent widget, not of this one, so Qt would not delete it
    // along with the splitter.
    delete line_;
}

bool TUPClickSplitter::Vertical() const
{
    // True for an upright bar, whose width is its thickness and which moves along x. The size,
    // handle and drag calculations choose their axis by this.
    const TAlign a = Align();
    return a == alLeft || a == alRight;
}

void TUPClickSplitter::SetAlign(TAlign align)
{
    // Checked before anything changes, so a refused value leaves the bar as it was.
    if (align == alNone || align == alClient)
        throw Exception("Value not allowed for TUPClickSplitter component.");
    SetControlAlign(this, align);
    setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
    AssignControl();
    ChooseOrientation();
    update();
}

// Looks for the neighbours again, because a sibling created after SetAlign ran could not be found
// then.
void TUPClickSplitter::Loaded()
{
    setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
    AssignControl();
    ChooseOrientation();
    update();
}

// Points the arrow at the resized control while it has some extent, the way a click would collapse
// it, and away from it otherwise. With alLeft, a control 120 wide gives coLeft; one of width 0, or
// none at all, gives coRight.
void TUPClickSplitter::ChooseOrientation()
{
    const QWidget* c = ResizedControl();
    switch (Align()) {
    case alTop:
        orientation_ = c && c->height() > 0 ? coUp : coDown;
        break;
    case alBottom:
        orientation_ = c && c->height() > 0 ? coDown : coUp;
        break;
    case alLeft:
        orientation_ = c && c->width() > 0 ? coLeft : coRight;
        break;
    case alRight:
        orientation_ = c && c->width() > 0 ? coRight : coLeft;
        break;
    default:
        break;
    }
}

void TUPClickSplitter::SetHandled(bool handled)
{
    handled_ = handled;
    // Switching the handle on widens a thin bar without complaint, whereas SetWidth and SetHeight
    // throw when asked for less than the minimum.
    if (handled_) {
        if (Vertical() && width() < kMinHandledExtent)
            resize(kMinHandledExtent, height());
        else if (!Vertical() && height() < kMinHandledExtent)
            resize(width(), kMinHandledExtent);
    }
    update();
}

void TUPClickSplitter::SetHandleSize(int size)
{
    handleSize_ = std::max(1, size);
    update();
}

void TUPClickSplitter::SetHandleAlign(THandleAlign align)
{
    handleAlign_ = align;
    update();
}

void TUPClickSplitter::SetHandleColor(TColor color)
{
    handleColor_ = color;
    update();
}

void TUPClickSplitter::SetColor(TColor color)
{
    color_ = color;
    // EffectiveColor prefers the parent's colour while this flag is on, so setting a colour has to
    // switch it off.
    parentColor_ = false;
    update();
}

void TUPClickSplitter::SetParentColor(bool on)
{
    parentColor_ = on;
    update();
}

void TUPClickSplitter::SetWidth(int w)
{
    if (handled_ && Vertical() && w < kMinHandledExtent)
        throw Exception("Min. width for a handled TUPClickSplitter component is " + std::to_string(kMinHandledExtent));
    resize(w, height());
}

void TUPClickSplitter::SetHeight(int h)
{
    if (handled_ && !Vertical() && h < kMinHandledExtent)
        throw Exception("Min. height for a handled TUPClickSplitter component is " + std::to_string(kMinHandledExtent));
    resize(width(), h);
}

void TUPClickSplitter::SetClickOrientation(TClickOrientation orientation)
{
    orientation_ = orientation;
    update();
}

// True while the arrow points at the resized control, which is the state ChooseOrientation picks
// for a control that is open.
bool TUPClickSplitter::IsAligned() const
{
    switch (Align()) {
    case alTop:
        return orientation_ == coUp;
    case alBottom:
        return orientation_ == coDown;
    case alLeft:
        return orientation_ == coLeft;
    case alRight:
        return orientation_ == coRight;
    default:
        return false;
    }
}

QWidget* TUPClickSplitter::FindControl(TDirection direction) const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    // The probe lies one pixel outside the bar, level with its top left corner. A bar at x 100 and
    // 7 wide probes x 99 on the left and 107 on the right, so a neighbour is found if it covers
    // that corner's row or column.
    QPoint probe;
    switch (direction) {
    case diLeft:
        probe = QPoint(x() - 1, y());
        break;
    case diRight:
        probe = QPoint(x() + width(), y());
        break;
    case diUp:
        probe = QPoint(x(), y() - 1);
        break;
    case diDown:
        probe = QPoint(x(), y() + height());
        break;
    }
    const bool towardStart = Align() == alTop || Align() == alLeft;
    for (QObject* o : parent->children()) {
        // Hidden and disabled siblings and separate windows are passed over, and the first child
        // that contains the probe wins.
        if (!o->isWidgetType() || o == this)
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() || !ControlVisible(w) || !w->isEnabled())
            continue;
        // The right and bottom edges are exclusive. With alLeft and both the bar and a collapsed
        // control at x 0, the probe is -1 and the control's range 0 to 0 becomes -1 to 0, so it is
        // still found and can be reopened.
        int left = w->x(), top = w->y(), right = w->x() + w->width(), bottom = w->y() + w->height();
        // A control of no extent still counts, one pixel wide toward the bar.
        if (right == left)
            towardStart ? --left : ++right;
        if (bottom == top)
            towardStart ? --top : ++bottom;
        if (probe.x() >= left && probe.x() < right && probe.y() >= top && probe.y() < bottom)
            return w;
    }
    return nullptr;
}

void TUPClickSplitter::AssignControl()
{
    if (Vertical()) {
        before_ = FindControl(diLeft);
        after_ = FindControl(diRight);
    } else {
        before_ = FindControl(diUp);
        after_ = FindControl(diDown);
    }
}

QWidget* TUPClickSplitter::ResizedControl() const
{
    // The control resized is the one on the side the bar is aligned to; the neighbour on the other
    // side is not resized here.
    return Align() == alTop || Align() == alLeft ? before_.data() : after_.data();
}

int TUPClickSplitter::ControlSize(const QWidget* control) const
{
    // The control must not be null; callers check that first.
    return Vertical() ? control->width() : control->height();
}

int TUPClickSplitter::HandleStart() const
{
    // Measured along the bar, so haLeft means the top end of an upright one. For a length of 200
    // and a handle of 80 the start is 2, 60 or 118. A bar shorter than its handle can give a
    // negative start.
    const int length = Vertical() ? height() : width();
    switch (handleAlign_) {
    case haLeft:
        return 2;
    case haCenter:
        return length / 2 - handleSize_ / 2;
    case haRight:
        return length - handleSize_ - 2;
    }
    return 0;
}

bool TUPClickSplitter::MouseInHandle(const QPoint& pos) const
{
    // The handle may reach past the ends of a short bar, so the point must also lie within the bar
    // itself.
    if (!handled_ || !rect().contains(pos))
        return false;
    const int along = Vertical() ? pos.y() : pos.x();
    return along >= HandleStart() && along < HandleEnd();
}

TColor TUPClickSplitter::EffectiveColor() const
{
    if (parentColor_ && parentWidget())
        return plat::FromQColor(parentWidget()->palette().color(parentWidget()->backgroundRole()));
    return color_;
}

void TUPClickSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), plat::ToQColor(EffectiveColor()));
    if (handled_) {
        const int start = HandleStart();
        const int end = HandleEnd();
        const QImage& arrow = ArrowImage(orientation_);
        const QColor shadow = plat::ToQColor(clBtnShadow);
        const QColor light = plat::ToQColor(clBtnHighlight);
        if (Vertical()) {
            const int w = width();
            p.setPen(shadow);
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen makes drawRect cover one pixel more than the given width and height,
            // hence the extra 1 taken off each.
            p.drawRect(0, start, w - 1, end - 1 - start);
            // A QRect built from two points includes both corners, so this fills exactly the
            // inside of the frame.
            p.fillRect(QRect(QPoint(1, start + 1), QPoint(w - 2, end - 2)), plat::ToQColor(handleColor_));
            p.setPen(light);
            p.drawLine(1, start + 1, w - 2, start + 1);
            p.drawLine(1, start + 1, 1, end - 2);
            const int ax = (w - arrow.width()) / 2;
            p.drawImage(ax, start + 4, arrow);
            p.drawImage(ax, end - arrow.height() - 4, arrow);
        } else {
            const int h = height();
            p.setPen(shadow);
            p.setBrush(Qt::NoBrush);
            p.drawRect(start, 0, end - 1 - start, h - 1);
            p.fillRect(QRect(QPoint(start + 1, 1), QPoint(end - 2, h - 2)), plat::ToQColor(handleColor_));
            p.setPen(light);
            p.drawLine(start + 1, 1, end - 2, 1);
            p.drawLine(start + 1, 1, start + 1, h - 2);
            const int ay = (h - arrow.height()) / 2;
            p.drawImage(start + 4, ay, arrow);
            p.drawImage(end - arrow.width() - 4, ay, arrow);
        }
    }
    // The painter is closed first so that an OnPaint handler can open its own; a widget takes one
    // active painter at a time.
    p.end();
    if (OnPaint)
        OnPaint(this);
}

void TUPClickSplitter::CalcSplitSize(int x, int y)
{
    if (!control_)
        return;
    // The distance is measured from the press point in the bar's own coordinates and added to the
    // control's present size. This works both when the bar follows the pointer (rsUpdate) and when
    // it stays put until the release.
    split_ = Vertical() ? x - downPos_.x() : y - downPos_.y();
    const int size = ControlSize(control_);
    const bool grows = Align() == alTop || Align() == alLeft;
    // Moving right by 30 takes a control of 120 to 150 with alLeft, but to 90 with alRight.
    const int wanted = grows ? size + split_ : size - split_;
    // In a narrow parent maxSize_ can fall below minSize_, and std::clamp requires its upper bound
    // not to be less than the lower.
    newSize_ = std::clamp(wanted, minSize_, std::max(minSize_, maxSize_));
    // Keeps the feedback bar at the limit. With alLeft, size 120, a move of 30 and a maximum of
    // 140, newSize_ becomes 140 and split_ drops from 30 to 20.
    if (newSize_ != wanted)
        split_ += grows ? newSize_ - wanted : wanted - newSize_;
}

bool TUPClickSplitter::DoCanResize(int& newSize)
{
    bool accept = true;
    if (OnCanResize)
        OnCanResize(this, newSize, accept);
    // The handler may have changed the size, so the minimum is applied again after it.
    if (accept && newSize <= minSize_)
        newSize = minSize_;
    return accept;
}

// Each call flips the feedback bar between shown and hidden. Callers therefore pair the calls: one
// to hide it, then the change of split_, then one to show it at the new place.
void TUPClickSplitter::DrawLine()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (!line_)
        line_ = new FeedbackLine(parent);
    lineVisible_ = !lineVisible_;
    if (!lineVisible_) {
        line_->hide();
        return;
    }
    QRect r = geometry();
    r.translate(Vertical() ? split_ : 0, Vertical() ? 0 : split_);
    line_->setGeometry(r);
    line_->raise();
    line_->show();
}

void TUPClickSplitter::UpdateControlSize()
{
    // A size equal to the one last applied moves nothing and does not report OnMoved from here.
    if (!control_ || newSize_ == oldSize_)
        return;
    QWidget* c = control_;
    switch (Align()) {
    case alTop:
        c->resize(c->width(), newSize_);
        move(x(), c->height() + 1);
        break;
    case alLeft:
        c->resize(newSize_, c->height());
        move(c->width() + 1, y());
        break;
    case alBottom: {
        TAlignSuspender suspend(parentWidget());
        // The far edge stays fixed: a control at y 300 and 100 high that shrinks to 60 goes to y
        // 340 and still ends at 400.
        c->setGeometry(c->x(), c->y() + c->height() - newSize_, c->width(), newSize_);
        if (c->height() != 0) {
            // The bar takes the control's position and the control moves one pixel past it, which
            // keeps the bar on the control's inner side.
            move(x(), c->y());
            c->move(c->x(), y() + 1);
        }
        break;
    }
    case alRight: {
        TAlignSuspender suspend(parentWidget());
        c->setGeometry(c->x() + c->width() - newSize_, c->y(), newSize_, c->height());
        if (c->width() != 0) {
            move(c->x(), y());
            c->move(x() + 1, c->y());
        }
        break;
    }
    default:
        break;
    }
    repaint();
    // A release that changes the size reports OnMoved here and once more from StopSizing.
    if (OnMoved)
        OnMoved(this);
    // The control was collapsed and now has a size, perhaps by dragging, which does not flip the
    // arrow as a handle click does. The arrow is set to point at the control again.
    if (oldSize_ == 0) {
        switch (Align()) {
        case alTop:
            orientation_ = coUp;
            break;
        case alBottom:
            orientation_ = coDown;
            break;
        case alLeft:
            orientation_ = coLeft;
            break;
        case alRight:
            orientation_ = coRight;
            break;
        default:
            break;
        }
        update();
    }
    oldSize_ = newSize_;
}

void TUPClickSplitter::Press(const QPoint& pos)
{
    downPos_ = pos;
    downInHandle_ = MouseInHandle(pos);
    // Neighbours may have been added, hidden or moved since the last drag, so they are looked up
    // at each press.
    AssignControl();
    control_ = ResizedControl();
    if (!control_)
        return;
    QWidget* parent = parentWidget();
    int taken = 0;
    for (QObject* o : parent->children()) {
        if (!o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        const TAlign a = ControlAlign(w);
        if (!ControlVisible(w))
            continue;
        if (Vertical() ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom))
            taken += ControlSize(w);
    }
    const int client = Vertical() ? parent->contentsRect().width() : parent->contentsRect().height();
    // The total taken includes the bar and the control itself, so the control's size is added
    // back. With a parent of 500, a control of 120, a bar of 7 and a minimum of 30, the limit is
    // 500 - 30 - 127 + 120 = 463, which leaves 30 free.
    maxSize_ = client - minSize_ - taken + ControlSize(control_);
    // At the press point the distance is 0, so newSize_ starts as the present size brought within
    // the limits.
    CalcSplitSize(pos.x(), pos.y());
    // Escape in the focused control ends the drag.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window()) {
        keyWatched_ = focus;
        focus->installEventFilter(this);
    }
    if (resizeStyle_ == rsLine || resizeStyle_ == rsPattern)
        DrawLine();
}

void TUPClickSplitter::Release(const QPoint& pos)
{
    downInHandle_ = false;
    if (!control_)
        return;
    if (lineVisible_)
        DrawLine();
    if (MouseInHandle(pos)) {
        // A value of -1 means no size has been applied yet, so the control's real size is
        // remembered. A control of 120 is collapsed to 0 by the first click, and the second finds
        // oldSize_ at 0 and restores 120. Collapsing sets 0 directly, past the minimum that binds
        // a drag.
        if (oldSize_ == -1) {
            rememberedSize_ = ControlSize(control_);
            newSize_ = 0;
        } else if (oldSize_ == 0) {
            newSize_ = rememberedSize_;
        } else {
            rememberedSize_ = oldSize_;
            newSize_ = 0;
        }
        switch (orientation_) {
        case coLeft:
            orientation_ = coRight;
            break;
        case coRight:
            orientation_ = coLeft;
            break;
        case coUp:
            orientation_ = coDown;
            break;
        case coDown:
            orientation_ = coUp;
            break;
        }
        update();
    }
    // The size must be applied before StopSizing, which clears control_.
    UpdateControlSize();
    StopSizing();
}

// Ends a drag without applying newSize_. On Escape a line or pattern drag thus leaves the control
// unchanged, while rsUpdate keeps the last size applied. With control_ null, later moves and the
// button's release do nothing more to the size.
void TUPClickSplitter::StopSizing()
{
    if (control_) {
        if (lineVisible_)
            DrawLine();
        control_ = nullptr;
        delete line_;
        line_ = nullptr;
        if (keyWatched_)
            keyWatched_->removeEventFilter(this);
        keyWatched_ = nullptr;
    }
    if (OnMoved)
        OnMoved(this);
}

void TUPClickSplitter::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Press(event->position().toPoint());
}

void TUPClickSplitter::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    // Mouse tracking delivers moves without a button too, so the hand appears on hovering; it also
    // stays while a press that began in the handle is held.
    setCursor(MouseInHandle(pos) || downInHandle_ ? Qt::PointingHandCursor
                                                  : (Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor));
    if (downInHandle_ || !(event->buttons() & Qt::LeftButton) || !control_)
        return;
    // The new values are worked out, set aside and the old ones put back before the handler is
    // asked, so a refusal leaves the last accepted size in force for the release.
    const int savedSplit = split_;
    const int savedSize = newSize_;
    CalcSplitSize(pos.x(), pos.y());
    int size = newSize_;
    const int split = split_;
    split_ = savedSplit;
    newSize_ = savedSize;
    if (!DoCanResize(size))
        return;
    // Hides the feedback bar at its old place; the call at the end shows it at the new one.
    if (resizeStyle_ == rsLine || resizeStyle_ == rsPattern)
        DrawLine();
    newSize_ = size;
    split_ = split;
    if (resizeStyle_ == rsUpdate)
        UpdateControlSize();
    if (resizeStyle_ == rsLine || resizeStyle_ == rsPattern)
        DrawLine();
}

void TUPClickSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Release(event->position().toPoint());
}

bool TUPClickSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == keyWatched_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The key is consumed, so the focused control does not also react to Escape.
        StopSizing();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Goes through the same steps as a mouse click, pressing and releasing at the middle of the
// handle, so collapsing and restoring behave alike for both.
void TUPClickSplitter::HandleClick()
{
    const int middle = (HandleStart() + HandleEnd()) / 2;
    const QPoint centre = Vertical() ? QPoint(width() / 2, middle) : QPoint(middle, height() / 2);
    Press(centre);
    Release(centre);
}

void RegisterClickSplitterClass()
{
    using S = TUPClickSplitter;
    namespace sp = streamprops;
    TComponentClass& cls =
        RegisterComponentClass<S>("TUPClickSplitter", [](TComponent* owner) -> TComponent* { return new S(owner); });
    sp::AddControlProperties(cls);
    // Replaces the general entries in place, so that values set through these properties pass
    // through this class's own setters with their checks and neighbour look-up.
    for (TPropertyInfo& p : cls.properties) {
        if (p.name == "Width")
            p = sp::Integer<S>(
                "Width", [](S* s) { return s->width(); },
                [](S* s, std::int64_t v) { s->SetWidth(static_cast<int>(v)); });
        else if (p.name == "Height")
            p = sp::Integer<S>(
                "Height", [](S* s) { return s->height(); },
                [](S* s, std::int64_t v) { s->SetHeight(static_cast<int>(v)); });
        else if (p.name == "Align")
            p = sp::Enumeration<S>(
                "Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
                [](S* s) { return static_cast<int>(s->Align()); },
                [](S* s, int v) { s->SetAlign(static_cast<TAlign>(v)); }, alLeft);
    }
    cls.properties.push_back(sp::Boolean<S>(
        "Handled", [](S* s) { return s->Handled(); }, [](S* s, bool v) { s->SetHandled(v); }, true));
    cls.properties.push_back(sp::Integer<S>(
        "HandleSize", [](S* s) { return s->HandleSize(); },
        [](S* s, std::int64_t v) { s->SetHandleSize(static_cast<int>(v)); }, 80));
    // The names stand in the order of the enum's values, since the setter casts the number
    // straight to the enum; the other enumerations here rely on the same.
    cls.properties.push_back(sp::Enumeration<S>(
        "HandleAlign", {"haLeft", "haCenter", "haRight"}, [](S* s) { return static_cast<int>(s->HandleAlign()); },
        [](S* s, int v) { s->SetHandleAlign(static_cast<THandleAlign>(v)); }, haCenter));
    cls.properties.push_back(sp::Color<S>(
        "HandleColor", [](S* s) { return s->HandleColor(); }, [](S* s, std::int32_t v) { s->SetHandleColor(v); },
        clActiveCaption));
    cls.properties.push_back(sp::Enumeration<S>(
        "ResizeStyle", {"rsNone", "rsLine", "rsPattern", "rsUpdate"},
        [](S* s) { return static_cast<int>(s->ResizeStyle()); },
        [](S* s, int v) { s->SetResizeStyle(static_cast<TResizeStyle>(v)); }, rsPattern));
    cls.properties.push_back(sp::Color<S>(
        "Color", [](S* s) { return s->Color(); }, [](S* s, std::int32_t v) { s->SetColor(v); }, clWindow));
    cls.properties.push_back(sp::Integer<S>(
        "MinSize", [](S* s) { return s->MinSize(); }, [](S* s, std::int64_t v) { s->SetMinSize(static_cast<int>(v)); },
        30));
    cls.properties.push_back(sp::Boolean<S>(
        "ParentColor", [](S* s) { return s->ParentColor(); }, [](S* s, bool v) { s->SetParentColor(v); }, true));
    cls.properties.push_back(sp::Event("OnCanResize", &S::OnCanResize));
    cls.properties.push_back(sp::Event("OnMoved", &S::OnMoved));
    cls.properties.push_back(sp::Event("OnPaint", &S::OnPaint));
    cls.loaded = [](TComponent* c) { static_cast<S*>(c)->Loaded(); };
}
