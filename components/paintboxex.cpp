#include "components/paintboxex.h"

#include "platform/ui/vkeys.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>

// Sees the owner window's resizes before the window handles them.
class TPaintBoxEx::OwnerWatch : public QObject {
public:
    explicit OwnerWatch(TPaintBoxEx* box) : box_(box) { }

protected:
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
    Loaded();
}

TPaintBoxEx::~TPaintBoxEx()
{
    if (watched_)
        watched_->removeEventFilter(watch_.get());
}

void TPaintBoxEx::Loaded()
{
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
    WORD key = static_cast<WORD>(message.WParam & 0xFFFF);
    if (message.Msg == WM_KEYDOWN && OnKeyDown)
        OnKeyDown(this, key, TShiftState());
    else if (message.Msg == WM_KEYUP && OnKeyUp)
        OnKeyUp(this, key, TShiftState());
}

void TPaintBoxEx::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter p(this);
    canvas_ = &p;
    OnPaint(this);
    canvas_ = nullptr;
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
        const QPoint at = mapFromGlobal(QCursor::pos());
        OnMouseLeave(this, TShiftState(), at.x(), at.y());
    }
}
