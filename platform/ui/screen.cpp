#include "platform/ui/screen.h"

#include "platform/ui/form.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

namespace {

TScreen g_screen;

TRect ToRect(const QRect& r)
{
    return Bounds(r.x(), r.y(), r.width(), r.height());
}

QList<QScreen*> AllScreens()
{
    return QGuiApplication::instance() ? QGuiApplication::screens() : QList<QScreen*>();
}

TMonitor MonitorOf(int index)
{
    const auto screens = AllScreens();
    TMonitor m;
    if (screens.isEmpty())
        return m;
    QScreen* primary = QGuiApplication::primaryScreen();
    QScreen* s = index >= 0 && index < screens.size() ? screens[index] : primary;
    m.MonitorNum = static_cast<int>(screens.indexOf(s));
    m.Primary = s == primary;
    m.BoundsRect = ToRect(s->geometry());
    m.WorkareaRect = ToRect(s->availableGeometry());
    return m;
}

} // namespace

TScreen* const Screen = &g_screen;

int TScreen::Width() const
{
    return MonitorOf(-1).BoundsRect.Width();
}
int TScreen::Height() const
{
    return MonitorOf(-1).BoundsRect.Height();
}
TRect TScreen::WorkAreaRect() const
{
    return MonitorOf(-1).WorkareaRect;
}

TRect TScreen::DesktopRect() const
{
    QRect all;
    for (QScreen* s : AllScreens())
        all = all.united(s->geometry());
    return ToRect(all);
}

int TScreen::MonitorCount() const
{
    return static_cast<int>(AllScreens().size());
}
TMonitor TScreen::Monitors(int index) const
{
    return MonitorOf(index);
}

TMonitor TScreen::MonitorFromPoint(const TPoint& point) const
{
    const auto screens = AllScreens();
    const QPoint p(point.X, point.Y);
    int best = -1;
    long long bestDistance = -1;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i]->geometry();
        if (g.contains(p))
            return MonitorOf(i);
        const long long dx = p.x() < g.left() ? g.left() - p.x() : (p.x() > g.right() ? p.x() - g.right() : 0);
        const long long dy = p.y() < g.top() ? g.top() - p.y() : (p.y() > g.bottom() ? p.y() - g.bottom() : 0);
        const long long d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return MonitorOf(best);
}

TMonitor TScreen::MonitorFromWindow(const QWidget* widget) const
{
    if (!widget)
        return MonitorOf(-1);
    const QWidget* window = widget->window();
    const QRect frame = window->frameGeometry();
    const auto screens = AllScreens();
    int best = -1;
    long long bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect common = screens[i]->geometry().intersected(frame);
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best >= 0 ? MonitorOf(best) : MonitorFromPoint(TPoint{frame.center().x(), frame.center().y()});
}

TForm* TScreen::ActiveForm() const
{
    QWidget* window = QApplication::activeWindow();
    return window ? dynamic_cast<TForm*>(window) : nullptr;
}

QWidget* TScreen::ActiveControl() const
{
    return QApplication::focusWidget();
}

std::vector<TForm*> TScreen::Forms() const
{
    return plat::LiveForms();
}
