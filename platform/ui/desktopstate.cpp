/*
 * Answers the Caps Lock query and opens addresses, each through a replaceable function with a
 * desktop default. One mutex guards both replacements; callers copy the function under the lock
 * and run it after release, so a replacement may itself call the setters without deadlock.
 */
#include "platform/ui/desktopstate.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

std::mutex probeMutex;
std::function<bool()> capsProbe;
std::function<bool(const std::string&)> urlOpener;

bool X11CapsLock()
{
    if (!qGuiApp)
        return false;
    // Null when Qt runs on a platform other than X11. The connection belongs to Qt and is not
    // closed here.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    // The core protocol's pointer query carries the modifier mask, Lock included.
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return false;
    // The mask combines all held modifiers, so the Lock bit is picked out: 18 (Lock 2 + Mod2 16)
    // still counts as on.
    const bool on = (reply->mask & XCB_MOD_MASK_LOCK) != 0;
    // xcb allocates replies with malloc and leaves freeing them to the caller.
    std::free(reply);
    return on;
}

} // namespace

bool CapsLockOn()
{
    std::function<bool()> probe;
    {
        std::lock_guard lock(probeMutex);
        probe = capsProbe;
    }
    return probe ? probe() : X11CapsLock();
}

void SetCapsLockProbe(std::function<bool()> probe)
{
    std::lock_guard lock(probeMutex);
    capsProbe = std::move(probe);
}

bool IsOpenableUrl(const std::string& url)
{
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

bool OpenUrl(const std::string& url)
{
    // Checked ahead of the replacement too, so an opener never receives a refused address.
    if (!IsOpenableUrl(url))
        return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(probeMutex);
        opener = urlOpener;
    }
    if (opener)
        return opener(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void SetUrlOpener(std::function<bool(const std::string&)> opener)
{
    std::lock_guard lock(probeMutex);
    urlOpener = std::move(opener);
}

} // namespace plat
