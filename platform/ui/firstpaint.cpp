/*
 * Queues a callback once, through a helper object that is a child of the window. The first paint,
 * a one-second timer and the helper's destruction all lead to Fire, and whichever comes first
 * empties FThen, so the others do nothing.
 */
#include "platform/ui/firstpaint.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <utility>

namespace {

// Lives as the window's child: its end (the window's) fires what is still waiting.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget* window, QObject* context, std::function<void()> then)
        : QObject(window), FContext(context), FThen(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { Fire(); });
    }
    ~TAfterFirstPaint() override { Fire(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            Fire();
            deleteLater();
        }
        // The filter sees the paint before the window does; returning false lets it go on, and the
        // queued callback runs after it.
        return false;
    }

private:
    void Fire()
    {
        if (!FThen)
            return;
        std::function<void()> then = std::move(FThen);
        FThen = nullptr;
        if (FContext)
            QTimer::singleShot(0, FContext.data(), std::move(then));
    }

    QPointer<QObject> FContext;
    std::function<void()> FThen;
};

} // namespace

namespace plat {

void AfterFirstPaint(QWidget* window, QObject* context, std::function<void()> then)
{
    new TAfterFirstPaint(window, context, std::move(then));
}

} // namespace plat
