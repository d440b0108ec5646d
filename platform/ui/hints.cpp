/*
 * Replaces the toolkit's tool tip timing with two application-wide pauses in milliseconds. A proxy
 * style reads the stored wake-up delay at each query, while an event filter on the application
 * shows the tips itself to control how long they stay. SetHintPauses stores the values and puts
 * both in place if they are missing, so later calls only change the numbers.
 */
#include "platform/ui/hints.h"

#include <QtCore/QPointer>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

namespace {

// Negative means not set; 0 is a pause like any other.
int g_hintPause = -1;
int g_hidePause = -1;

// The wake-up delay of tool tips is the style's: a proxy over the style in use answers it.
class THintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay && g_hintPause >= 0)
            return g_hintPause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows each control's tool tip for the hide pause instead of the toolkit's time.
class THintFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || g_hidePause < 0 || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Left unhandled, the event goes on to the parent widget and passes this filter again
        // there.
        if (widget->toolTip().isEmpty())
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), g_hidePause);
        return true;
    }
};

QPointer<THintFilter> g_filter;

} // namespace

namespace plat {

void SetHintPauses(int hintPauseMs, int hidePauseMs)
{
    if (hintPauseMs >= 0)
        g_hintPause = hintPauseMs;
    if (hidePauseMs >= 0)
        g_hidePause = hidePauseMs;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // The proxy gets the style's name, not its pointer, because setStyle may delete the style it
    // replaces.
    if (!dynamic_cast<THintStyle*>(QApplication::style()))
        QApplication::setStyle(new THintStyle(QApplication::style()->name()));
    if (!g_filter) {
        g_filter = new THintFilter;
        g_filter->setParent(app);
        app->installEventFilter(g_filter);
    }
}

int HintPause()
{
    if (g_hintPause >= 0)
        return g_hintPause;
    return QApplication::style() ? QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) : 700;
}

int HintHidePause()
{
    // Gives -1 until a pause is set, unlike HintPause, which asks the style.
    return g_hidePause;
}

} // namespace plat
