#include "platform/ui/application.h"

#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>

#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

TApplication g_application;

bool PreDispatch(MSG& msg)
{
    if (!g_application.OnMessage)
        return false;
    bool handled = false;
    g_application.OnMessage(msg, handled);
    return handled;
}

void ProcException(HWND hwnd, std::exception_ptr error)
{
    TComponent* sender = plat::FindForm(hwnd);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        g_application.HandleException(sender ? sender : &g_application, e);
    } catch (...) {
        std::fprintf(stderr, "message procedure failed\n");
    }
}

} // namespace

TApplication* const Application = &g_application;

TApplication::TApplication()
{
    plat::SetGuiMessageHooks(PreDispatch, ProcException);
}

TApplication::~TApplication()
{
    // Forms still owned here at process exit are left alone, never freed: Qt may be gone, and
    // when the process ends from inside the event loop (the window system's plug-in calls exit()
    // when the display goes away) the libraries the forms call into have been finalised before
    // this object. The program frees its forms itself, with Shutdown, while everything runs.
    AbandonComponents();
}

HWND TApplication::Handle()
{
    if (!handle_ && plat::IsGuiThread())
        handle_ = plat::CreateMessageTarget(
            [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); });
    return handle_;
}

void TApplication::SetTitle(const std::string& title)
{
    // Kept apart from Qt's display name, which the window system would append to every
    // window's caption: captions stand as the forms set them.
    title_ = title;
}

std::string TApplication::ExeName() const
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    plat::PumpMessages();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // Leaves the event loops without asking the windows to close: quit() would close every
    // window once more, and their close handlers would run (and ask) a second time.
    QCoreApplication::exit(0);
}

int TApplication::Run()
{
    terminated_ = false;
    if (!QCoreApplication::instance())
        return 0;
    const int rc = QCoreApplication::exec();
    terminated_ = true;
    return rc;
}

int TApplication::MessageBox(const char* text, const char* caption, UINT flags)
{
    return ::MessageBox(Handle(), text, caption, flags);
}

int TApplication::HookMainWindow(WindowHook hook)
{
    const int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void TApplication::UnhookMainWindow(int id)
{
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
        if (it->first == id) {
            hooks_.erase(it);
            return;
        }
}

void TApplication::HandleException(TComponent* sender, const std::exception& error)
{
    if (!OnException) {
        std::fprintf(stderr, "message procedure failed: %s\n", error.what());
        return;
    }
    // Nothing may unwind through the event loop, the handler's own failure included.
    try {
        OnException(sender, error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception handler failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "exception handler failed\n");
    }
}

void TApplication::Shutdown()
{
    LetGoOfUnloadedComponents();
    DestroyComponents();
    if (handle_) {
        DestroyWindow(handle_);
        handle_ = 0;
    }
}

LRESULT TApplication::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto hooks = hooks_; // a hook may unhook itself
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        LRESULT result = 0;
        if (it->second(msg, wParam, lParam, result))
            return result;
    }
    return 0;
}
