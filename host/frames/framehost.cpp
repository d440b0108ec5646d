/*
 * Keeps the one record of host services for the process and answers the frames' questions from it,
 * with a fallback value while a needed pointer in the record is null. Nothing is cached: a call
 * reads the record as it stands, so a service counts only once it has been filled in. The class
 * tests walk the C++ runtime type records and compare names. The bounds and state helpers find
 * their widget through ChildWindowWidget, so a caller passes the form whether or not a
 * QMdiSubWindow carries it.
 */
#include "host/frames/framehost.h"

#include "host/base/componentname.h"
#include "host/base/systemparam.h"
#include "host/catalogue/childformlib.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

#include <QtWidgets/QMdiSubWindow>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

TFrameHost& FrameHost()
{
    static TFrameHost host;
    return host;
}

std::string HostRootFolder()
{
    // An empty root folder counts as no setting, just like missing settings.
    if (const TSystemParam* params = FrameHost().SystemParam; params && !params->RootFolder.empty())
        return params->RootFolder;
    return ExcludeTrailingPathDelimiter(plat::AppRoot());
}

int ChildBorderWidth()
{
    const TSystemParam* params = FrameHost().SystemParam;
    return params ? params->MDIChildBorderWidth : 2;
}

TRect HostWorkArea()
{
    if (const TSystemParam* params = FrameHost().SystemParam; params && params->WorkArea.Width() > 0)
        return params->WorkArea;
    return Screen->WorkAreaRect();
}

int HostCaptionHeight()
{
    const TSystemParam* params = FrameHost().SystemParam;
    return params ? params->CaptionHeight : 0;
}

TLibInfo* FindCatalogueEntry(const std::string& className)
{
    TChildFormLib* catalogue = FrameHost().Catalogue;
    return catalogue ? catalogue->FindLibrary(className) : nullptr;
}

HWND MainFormHandle()
{
    TForm* main = Application->MainForm();
    return main ? main->Handle() : 0;
}

namespace {

std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so the pointer must release it with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // Namespaces are not part of a class library class name.
    if (name.find('<') == std::string::npos) {
        // "ns::TFormSample" has its last "::" at 2, so 4 characters go. Template names are left
        // whole, as their last "::" may lie inside the arguments.
        const std::size_t colon = name.rfind("::");
        if (colon != std::string::npos)
            name.erase(0, colon + 2);
    }
    return name;
}

} // namespace

std::string WindowClassName(const TForm* form)
{
    return ComponentClassName(form);
}

bool TypeInheritsFrom(const std::type_info& type, const std::string& className)
{
    if (ShortTypeName(type) == className)
        return true;
    // The C++ ABI uses this record for a class with one plain public base and the __vmi_ record
    // for other inheritance. A class without bases has neither, which ends the recursion with
    // false.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return TypeInheritsFrom(*single->__base_type, className);
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i)
            if (TypeInheritsFrom(*multiple->__base_info[i].__base_type, className))
                return true;
    }
    return false;
}

bool WindowInheritsFrom(const TForm* form, const TForm* base)
{
    if (!form || !base)
        return false;
    // typeid gives the most derived class of the object; on a null pointer it would throw, hence
    // the test above.
    return TypeInheritsFrom(typeid(*form), WindowClassName(base));
}

TRect FitBoundsInto(const TRect& bounds, const TRect& area)
{
    const int width = std::min(bounds.Width(), area.Width());
    const int height = std::min(bounds.Height(), area.Height());
    // With an area from 0 to 1000, a left of 900 and a width of 300 gives min(900, 700) = 700. The
    // size is cut first, so a window 1200 wide becomes 1000 wide at left 0.
    const int left = std::max(area.Left, std::min(bounds.Left, area.Right - width));
    const int top = std::max(area.Top, std::min(bounds.Top, area.Bottom - height));
    return Bounds(left, top, width, height);
}

QWidget* ChildWindowWidget(TForm* form)
{
    if (!form)
        return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

TRect ChildWindowBounds(TForm* form)
{
    QWidget* w = ChildWindowWidget(form);
    if (!w)
        return TRect{};
    const QRect g = w->geometry();
    return Bounds(g.x(), g.y(), g.width(), g.height());
}

void SetChildWindowBounds(TForm* form, const TRect& bounds)
{
    QWidget* w = ChildWindowWidget(form);
    if (!w)
        return;
    // A minimized or maximized subwindow goes back to normal first, so that the bounds apply to
    // its normal state.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && (sub->isMinimized() || sub->isMaximized()))
        sub->showNormal();
    w->setGeometry(bounds.Left, bounds.Top, std::max(0, bounds.Width()), std::max(0, bounds.Height()));
}

void ShowChildWindow(TForm* form, bool visible)
{
    if (!form)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    // Shown from the inside out and hidden from the outside in, so the subwindow does not stand
    // there with its form hidden.
    if (visible) {
        form->setVisible(true);
        if (sub)
            sub->setVisible(true);
    } else {
        if (sub)
            sub->setVisible(false);
        form->setVisible(false);
    }
}

bool ChildWindowVisible(TForm* form)
{
    QWidget* w = ChildWindowWidget(form);
    // Asked relative to the parent: a child window counts as visible even while the frame around
    // it is hidden.
    return w && (w->parentWidget() ? w->isVisibleTo(w->parentWidget()) : w->isVisible());
}

std::int8_t ChildWindowState(TForm* form)
{
    QWidget* w = ChildWindowWidget(form);
    if (!w)
        return 0;
    if (w->isMinimized())
        return 1;
    if (w->isMaximized())
        return 2;
    return 0;
}

void SetChildWindowState(TForm* form, std::int8_t state)
{
    QWidget* w = ChildWindowWidget(form);
    if (!w)
        return;
    // Other state flags, such as the active one, are kept; a state other than 1 or 2 means normal.
    Qt::WindowStates states = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1)
        states |= Qt::WindowMinimized;
    else if (state == 2)
        states |= Qt::WindowMaximized;
    w->setWindowState(states);
}

TColor LinkGroupColour(int n)
{
    const std::vector<int>* colours = FrameHost().GroupColours;
    if (!colours || n < 1 || n >= static_cast<int>(colours->size()))
        return 0;
    return (*colours)[static_cast<std::size_t>(n)];
}

int LinkGroupColourCount()
{
    const std::vector<int>* colours = FrameHost().GroupColours;
    // Position 0 is not a group: a vector of 5 gives groups 1 to 4. An empty one gives 0, not -1.
    return colours && !colours->empty() ? static_cast<int>(colours->size()) - 1 : 0;
}
