// The screen object: the desktop and its monitors (bounds and work areas, in desktop
// coordinates), the active form and control, and the live forms.
#pragma once

#include "platform/core/export.h"
#include "platform/ui/uitypes.h"

#include <vector>

class QWidget;
class TForm;

struct TMonitor {
    int MonitorNum = 0;
    bool Primary = false;
    TRect BoundsRect;
    TRect WorkareaRect;
};

class PLAT_API TScreen {
public:
    // The primary monitor's size.
    int Width() const;
    int Height() const;
    // The primary monitor's work area (without panels and task bars).
    TRect WorkAreaRect() const;
    // The bounding rectangle of every monitor (the virtual desktop).
    TRect DesktopRect() const;

    int MonitorCount() const;
    // Monitor index; an index out of range gives the primary monitor.
    TMonitor Monitors(int index) const;
    // The monitor that holds the point, else the nearest one.
    TMonitor MonitorFromPoint(const TPoint& point) const;
    // The monitor that holds the larger part of the widget's window.
    TMonitor MonitorFromWindow(const QWidget* widget) const;

    // The active form (the window with the focus, when it is a form) and its focused control.
    TForm* ActiveForm() const;
    QWidget* ActiveControl() const;
    // Every live form, oldest first.
    std::vector<TForm*> Forms() const;
};

extern PLAT_API TScreen* const Screen;
