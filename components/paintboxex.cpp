/*
 * Passes key, mouse and owner-resize events on to handler functions and paints three layers in a
 * fixed order. CopyImage, Overlay and the ClearOverlay calls only change the stored images and ask
 * for a repaint where needed; paintEvent puts them together. The owner's resizes arrive through a
 * filter object that Loaded installs and the destructor takes off. The canvas exists only while
 * paintEvent runs OnPaint.
 */
#include "components/paintboxex.h"

#include "platform/ui/vkeys.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

// Sees the owner window's resizes before the window handles them.
class TPaintBoxEx::OwnerWatch : public QObject {
public:
    explicit OwnerWatch(TPaintBoxEx* box) : box_(box) { }

protected:
    // Filters run before the watched object's own handling. The result is false for each event, so
    // the window still gets its resize.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_->watched_ && event->type() == QEvent::Resize && box_->OnResize)
            box_->OnResize(box_);
        return false;
    }

private:
    TPaintBoxEx* box_;
};

TPaintBoxEx::TPaintBoxEx(TComponent* owner, QWidget* parent) : QWidget(parent), TComponent(owner)
{
    // Drawn on its parent like a graphic control: clicks beside its drawing reach the form.
    setProperty("graphicControl", true);
    // Moves without a button held are reported too.
    setMouseTracking(true);
    Loaded();
}

// The pointer to the window turns null if the window was destroyed first, and then there is
// nothing to take the filter from.
TPaintBoxEx::~TPaintBoxEx()
{
    if (watched_)
        watched_->removeEventFilter(watch_.get());
}

void TPaintBoxEx::Loaded()
{
    // An existing watch means the filter is installed. When the owner is no widget, no watch is
    // made, so a later call may try again.
    if (watch_)
        return;
    auto* ownerWindow = dynamic_cast<QWidget*>(Owner());
    if (!ownerWindow)
        return;
    watch_ = std::make_unique<OwnerWatch>(this);
    watched_ = ownerWindow;
    ownerWindow->installEventFilter(watch_.get());
}

void TPaintBoxEx::MyShortCut(TWMKey& message, bool&)
{
    switch (message.CharCode) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (OnKeyDown)
            OnKeyDown(this, message.CharCode, TShiftState());
        break;
    default:
        break;
    }
}

void TPaintBoxEx::WMKeyEvent(const TMessage& message)
{
    // The handler gets a local copy of the low 16 bits, so a key it changes does not reach the
    // message, unlike in MyShortCut.
    WORD key = static_cast<WORD>(message.WParam & 0xFFFF);
    if (message.Msg == WM_KEYDOWN && OnKeyDown)
        OnKeyDown(this, key, TShiftState());
    else if (message.Msg == WM_KEYUP && OnKeyUp)
        OnKeyUp(this, key, TShiftState());
}

void TPaintBoxEx::paintEvent(QPaintEvent*)
{
    if (!OnPaint && picture_.isNull() && overlay_.isNull())
        return;
    QPainter p(this);
    if (!picture_.isNull())
        p.drawImage(0, 0, picture_);
    if (OnPaint) {
        canvas_ = &p;
        OnPaint(this);
        canvas_ = nullptr;
    }
    if (!overlay_.isNull()) {
        // OnPaint may have left another composition mode on the shared painter; the overlay needs
        // plain blending to let the layers below show through.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, overlay_);
    }
}

void TPaintBoxEx::CopyImage(const QImage& image)
{
    picture_ = image;
    overlay_ = QImage();
    update();
}

QImage& TPaintBoxEx::Overlay()
{
    // Made on first use and made anew, empty, after a resize, so earlier drawing on it is lost
    // then. Callers should fetch it each time they draw, since a cleared overlay is a null image.
    if (overlay_.size() != size()) {
        // A paint box without width or height still gets at least one pixel, so that a painter can
        // open on the image: 300 by 0 becomes 300 by 1.
        overlay_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        overlay_.fill(Qt::transparent);
    }
    return overlay_;
}

void TPaintBoxEx::OverlayChanged()
{
    update();
}

void TPaintBoxEx::ClearOverlay()
{
    if (overlay_.isNull())
        return;
    overlay_ = QImage();
    update();
}

void TPaintBoxEx::ClearOverlay(const QRect& rect)
{
    if (overlay_.isNull())
        return;
    QPainter p(&overlay_);
    // Painting a transparent colour in the normal mode would change nothing; the clear mode resets
    // the pixels themselves.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(rect, Qt::transparent);
    p.end();
    update(rect);
}

void TPaintBoxEx::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (OnMouseMove) {
        const QPoint at = event->position().toPoint();
        OnMouseMove(this,
                    plat::ShiftStateFromQt(static_cast<unsigned>(event->modifiers().toInt()),
                                           static_cast<unsigned>(event->buttons().toInt())),
                    at.x(), at.y());
    }
}

void TPaintBoxEx::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter) {
        const QPoint at = mapFromGlobal(QCursor::pos());
        OnMouseEnter(this, TShiftState(), at.x(), at.y());
    }
}

void TPaintBoxEx::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave) {
        // A leave event carries no position, so the cursor is asked. The point may lie outside the
        // box, with negative values for instance.
        const QPoint at = mapFromGlobal(QCursor::pos());
        OnMouseLeave(this, TShiftState(), at.x(), at.y());
    }
}
