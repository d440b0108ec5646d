#include "platform/ui/splitter.h"

#include <QtGui/QPainter>

#include <algorithm>

TSplitter::TSplitter(TComponent* owner, QWidget* parent) : TWinControlOf<QWidget>(owner, parent)
{
    setCursor(Qt::SplitVCursor);
    resize(3, 3);
}

TSplitter::~TSplitter() = default;

bool TSplitter::Vertical() const
{
    return Align() == alLeft || Align() == alRight;
}

QWidget* TSplitter::Target() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect bar = geometry();
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w == this || w->isWindow() || w->isHidden() || plat::AlignOf(w) != Align())
            continue;
        const QRect r = w->geometry();
        switch (Align()) {
        case alBottom:
            if (r.top() == bar.bottom() + 1)
                return w;
            break;
        case alTop:
            if (r.bottom() + 1 == bar.top())
                return w;
            break;
        case alLeft:
            if (r.right() + 1 == bar.left())
                return w;
            break;
        case alRight:
            if (r.left() == bar.right() + 1)
                return w;
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

bool TSplitter::MoveBy(int delta)
{
    QWidget* target = Target();
    QWidget* parent = parentWidget();
    if (!target || !parent || delta == 0)
        return false;
    // The target grows when the bar moves away from it.
    const bool grows = Align() == alBottom || Align() == alRight ? delta < 0 : delta > 0;
    const int change = grows ? std::abs(delta) : -std::abs(delta);
    const int size = Vertical() ? target->width() : target->height();
    // What the client control has now: the parent's free room beside the aligned controls.
    int free = 0;
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (w && !w->isWindow() && !w->isHidden() && plat::AlignOf(w) == alClient) {
            free = Vertical() ? w->width() : w->height();
            break;
        }
    }
    int wanted = size + change;
    wanted = std::max(wanted, minSize_);
    if (change > 0)
        wanted = std::min(wanted, size + std::max(0, free - minSize_));
    if (wanted == size)
        return false;
    if (Vertical())
        target->resize(wanted, target->height());
    else
        target->resize(target->width(), wanted);
    // Keep the target's outer edge where it was, so the layout keeps its order.
    if (Align() == alBottom)
        target->move(target->x(), target->y() - (wanted - size));
    else if (Align() == alRight)
        target->move(target->x() - (wanted - size), target->y());
    plat::AlignChildren(parent);
    return true;
}

void TSplitter::enterEvent(QEnterEvent*)
{
    setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    if (Vertical())
        painter.drawLine(width() - 1, 0, width() - 1, height());
    else
        painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    moved_ = false;
    last_ = event->globalPosition().toPoint();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint now = event->globalPosition().toPoint();
    const int delta = Vertical() ? now.x() - last_.x() : now.y() - last_.y();
    if (MoveBy(delta)) {
        moved_ = true;
        last_ = now;
    }
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    if (moved_ && OnMoved)
        OnMoved(this);
}
