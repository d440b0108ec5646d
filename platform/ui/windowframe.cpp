#include "platform/ui/windowframe.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// The Motif window-manager hints (five 32-bit values), as window managers read them.
struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::int32_t inputMode = 0;
    std::uint32_t status = 0;
};
constexpr std::uint32_t MwmHintsDecorations = 1u << 1;
constexpr std::uint32_t MwmDecorAll = 1u << 0;
constexpr std::uint32_t MwmDecorResizeHandle = 1u << 2;

xcb_atom_t MotifAtom(xcb_connection_t* connection)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom != XCB_ATOM_NONE)
        return atom;
    static const char name[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

} // namespace

void DropResizeHandle(QWidget* window)
{
    if (!window || !window->isWindow() || !qGuiApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t atom = MotifAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return;
    // The window's own X window, made here when it has none yet. winId() marks the widget
    // native, and marking a widget that has a parent widget (a box or form over a module window)
    // turns the parent's children and their ancestors into native X windows, which leaves the
    // frame's client unpainted. The window is made without that, and keeps no native mark that
    // would follow it once it is placed inside another window.
    const bool wasNative = window->testAttribute(Qt::WA_NativeWindow);
    const bool noSiblings = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!wasNative)
        window->setAttribute(Qt::WA_NativeWindow, false);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, noSiblings);
    if (id == 0)
        return;
    // What Qt asked for, less the handle.
    MotifHints hints;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, id, atom, atom, 0, 5);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && xcb_get_property_value_length(reply) >= static_cast<int>(sizeof hints))
            std::memcpy(&hints, xcb_get_property_value(reply), sizeof hints);
        std::free(reply);
    }
    if (!(hints.flags & MwmHintsDecorations) || (hints.decorations & MwmDecorAll))
        return; // no decorations asked for, or all of them as the manager's default
    if (!(hints.decorations & MwmDecorResizeHandle))
        return;
    hints.decorations &= ~MwmDecorResizeHandle;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, &hints);
    xcb_flush(connection);
}

} // namespace plat
