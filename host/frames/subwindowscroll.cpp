/*
 * Keeps a subwindow's inner window at its minimum size or larger and scrolls it under the contents
 * area. Events on either of them reach eventFilter, which has PostFit queue a Fit; moving a bar
 * calls Fit directly. FFitting marks a Fit in progress, so that the resizes and value changes it
 * causes do not start another.
 */
#include "host/frames/subwindowscroll.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtGui/QRegion>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

TSubWindowScroller* TSubWindowScroller::Attach(QMdiSubWindow* sub)
{
    if (!sub)
        return nullptr;
    if (TSubWindowScroller* existing = Of(sub))
        return existing;
    return new TSubWindowScroller(sub);
}

TSubWindowScroller* TSubWindowScroller::Of(QMdiSubWindow* sub)
{
    if (!sub)
        return nullptr;
    // The class has no Q_OBJECT macro, which qobject_cast would need.
    for (QObject* child : sub->children())
        if (auto* scroller = dynamic_cast<TSubWindowScroller*>(child))
            return scroller;
    return nullptr;
}

TSubWindowScroller::TSubWindowScroller(QMdiSubWindow* sub) : QObject(sub), FSub(sub)
{
    sub->installEventFilter(this);
}

QScrollBar* TSubWindowScroller::ScrollBar(bool across)
{
    QPointer<QScrollBar>& bar = across ? FHorizontal : FVertical;
    if (!bar) {
        bar = new QScrollBar(across ? Qt::Horizontal : Qt::Vertical, FSub);
        bar->hide();
        // setRange in Fit can change the value and call Fit again; FFitting ends that inner call
        // early.
        QObject::connect(bar.data(), &QScrollBar::valueChanged, this, [this] { Fit(); });
    }
    return bar;
}

void TSubWindowScroller::PostFit()
{
    if (FFitting || FPosted)
        return;
    // Events arriving before the queued call runs share it. A filter sees an event before its
    // target does, so queueing lets the subwindow's layout place the window first.
    FPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FPosted = false;
            Fit();
        },
        Qt::QueuedConnection);
}

void TSubWindowScroller::Fit()
{
    QWidget* window = FSub->widget();
    // The subwindow may hold another window than at the last Fit; the filter moves to it.
    if (window != FWatched.data()) {
        if (FWatched)
            FWatched->removeEventFilter(this);
        FWatched = window;
        if (window)
            window->installEventFilter(this);
    }
    // Restoring a minimized subwindow sends a WindowStateChange, which posts a new Fit.
    if (!window || FFitting || FSub->isMinimized() || !FSub->layout())
        return;
    FFitting = true;
    const QRect area = FSub->layout()->contentsRect();
    const QSize least = window->minimumSize();
    const int thickness = FSub->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FSub);
    // A bar along one side takes room from the other: the second test sees the first bar.
    bool across = least.width() > area.width();
    const bool down = least.height() > area.height() - (across ? thickness : 0);
    // With an area of 300 x 200, bars of 16 and a minimum of 290 x 250, the vertical bar leaves a
    // width of 284, so a horizontal bar is needed too. The view is then 284 x 184, with ranges up
    // to 6 and 66.
    across = least.width() > area.width() - (down ? thickness : 0);
    // FScrolled gives one more round once no bar is needed, to hide the bars and clear the mask;
    // after that a fitting window is left to the layout.
    if (across || down || FScrolled) {
        const int viewWidth = std::max(0, area.width() - (down ? thickness : 0));
        const int viewHeight = std::max(0, area.height() - (across ? thickness : 0));
        int x = 0;
        int y = 0;
        // An existing bar is updated even when unneeded, so that it gets hidden.
        if (across || FHorizontal) {
            QScrollBar* bar = ScrollBar(true);
            bar->setRange(0, std::max(0, least.width() - viewWidth));
            bar->setPageStep(std::max(1, viewWidth));
            bar->setSingleStep(20);
            bar->setGeometry(area.left(), area.top() + viewHeight, viewWidth, thickness);
            bar->setVisible(across);
            x = across ? bar->value() : 0;
        }
        if (down || FVertical) {
            QScrollBar* bar = ScrollBar(false);
            bar->setRange(0, std::max(0, least.height() - viewHeight));
            bar->setPageStep(std::max(1, viewHeight));
            bar->setSingleStep(20);
            bar->setGeometry(area.left() + viewWidth, area.top(), thickness, viewHeight);
            bar->setVisible(down);
            y = down ? bar->value() : 0;
        }
        // Without a bar along a side the window fills the view there. The mask below is in the
        // window's own coordinates, so it starts at the scroll offset.
        const QRect placed(area.left() - x, area.top() - y, std::max(viewWidth, least.width()),
                           std::max(viewHeight, least.height()));
        window->setGeometry(placed);
        // Only the view's part of the window shows: not over the caption, the border or a bar.
        if (across || down)
            window->setMask(QRegion(QRect(x, y, viewWidth, viewHeight)));
        else
            window->clearMask();
        FScrolled = across || down;
        for (QScrollBar* bar : {FHorizontal.data(), FVertical.data()})
            if (bar)
                bar->raise();
    }
    FFitting = false;
}

bool TSubWindowScroller::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == FSub) {
        // The subwindow's layout places its window on these; the bars' placing follows it.
        if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show ||
            type == QEvent::WindowStateChange) {
            // The window's first three resizes outside Fit may each ask for a refit; later ones
            // are ignored until the subwindow changes and the count restarts here.
            FUndoneRefits = 0;
            PostFit();
        }
    } else if (watched == FWatched.data() && (type == QEvent::Resize || type == QEvent::LayoutRequest)) {
        // A window that insists on a size of its own is laid over a few times, then left: the
        // subwindow and the window never resize each other for ever.
        if (type == QEvent::Resize && !FFitting && ++FUndoneRefits > 3)
            return QObject::eventFilter(watched, event);
        PostFit();
    }
    return QObject::eventFilter(watched, event);
}
