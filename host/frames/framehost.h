// What the frames and views use of the host around them, in one place: the host's settings,
// the module catalogue, the view groups, the pop-up owner, the hot-key table and the host's run
// state. The frames list fills it when the host builds it; tests fill it with their own objects.
// Also the few helpers that treat a module window the way the frames see it: its class name,
// and its place in a frame's MDI client (the subwindow that carries it, when there is one).
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

class QWidget;
class TChildFormLib;
class TComponent;
class TForm;
class TLibInfo;
class TSystemParam;
class TViewsGroup;

struct TFrameHost {
    TSystemParam* SystemParam = nullptr; // not owned
    TChildFormLib* Catalogue = nullptr; // not owned
    TViewsGroup* ViewsGroup = nullptr; // not owned
    TComponent* PopupOwner = nullptr; // owner of pop-up module windows; not owned
    // The host runs normally (process state 1); the view-changing window shows only then.
    std::function<bool()> HostRunning;
    // The host's hot-key table: the function number of a key, -1 for none.
    std::function<int(WORD key, TShiftState shift)> HotkeyFunction;
    // The link groups' colours (position n: group n; position 0 holds none); not owned.
    const std::vector<int>* GroupColours = nullptr;
};

// The one set of host services of the process.
TFrameHost& FrameHost();

// Settings read through FrameHost, with the defaults the host has without its settings.
std::string HostRootFolder();
int ChildBorderWidth(); // "MDIChildBorderWidth", default 2
TRect HostWorkArea();
int HostCaptionHeight();
// The colour of link group n (1 ..), black when the host has none for it; how many groups
// have a colour.
TColor LinkGroupColour(int n);
int LinkGroupColourCount();
// The catalogue entry of a class name (binding the module on first use); null when none.
TLibInfo* FindCatalogueEntry(const std::string& className);
// The host's main form window, 0 when there is none.
HWND MainFormHandle();

// The class name of a window as the class library gives it: its most derived class, without
// namespaces ("TFormSample").
std::string WindowClassName(const TForm* form);
// True when the type is the class of that name or derives from it. Types of separate libraries
// are compared by name, since each library keeps its own type records.
bool TypeInheritsFrom(const std::type_info& type, const std::string& className);
// True when form's class is form2's class or derives from it.
bool WindowInheritsFrom(const TForm* form, const TForm* base);

// The bounds moved and, where larger, cut so that they lie inside area: a window saved on a larger
// screen (or wider than its frame) keeps its caption buttons in reach.
TRect FitBoundsInto(const TRect& bounds, const TRect& area);

// The widget that is the child window in a frame's client area: the subwindow that carries the
// form, or the form itself when it has none.
QWidget* ChildWindowWidget(TForm* form);
// Bounds of that widget in its parent's coordinates (the MDI client's for a child window).
TRect ChildWindowBounds(TForm* form);
void SetChildWindowBounds(TForm* form, const TRect& bounds);
// Shows or hides the child window (its subwindow too).
void ShowChildWindow(TForm* form, bool visible);
bool ChildWindowVisible(TForm* form);
// 0 normal, 1 minimized, 2 maximized.
std::int8_t ChildWindowState(TForm* form);
void SetChildWindowState(TForm* form, std::int8_t state);
