// The application object: title, program name, the application window's handle (which owns
// message boxes and can be hooked), the main form, and the event-loop calls. It stands over the
// QApplication that the program (or the test main) creates on the GUI thread.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/ui/component.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TForm;
struct MSG;

class PLAT_API TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The application window's handle, made on first use (GUI thread). Messages sent to it go
    // through the hooks, newest first, then to the default handling.
    HWND Handle();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    // The full path of the running program.
    std::string ExeName() const;

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }

    // Handles every pending event and queued message, then returns.
    void ProcessMessages();
    // Ends the event loop; Terminated() tells long loops to stop.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Lets the application run on after a Terminate that no event loop saw (tests).
    void ClearTerminated() { terminated_ = false; }
    // Runs the event loop until Terminate (or the last window closes).
    int Run();

    // A box owned by the application window.
    int MessageBox(const char* text, const char* caption, UINT flags);

    // A hook sees each message of the application window before the default handling; returning
    // true ends the message with result.
    using WindowHook = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    int HookMainWindow(WindowHook hook);
    void UnhookMainWindow(int id);

    // Gets every exception that escapes a window procedure of a posted message on the GUI thread;
    // sender is the form whose handle it was, else the application. Without a handler the
    // exception is printed.
    std::function<void(TComponent* sender, const std::exception& error)> OnException;
    // Sees each posted message of a window on the GUI thread before its procedure; handled = true
    // keeps it from the procedure.
    std::function<void(MSG& msg, bool& handled)> OnMessage;
    // Hands the exception to OnException (or prints it).
    void HandleException(TComponent* sender, const std::exception& error);

    // Frees the owned forms while Qt still runs; the program calls it before its QApplication
    // goes (without it, forms left at exit are not freed, since Qt is gone by then).
    void Shutdown();

private:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND handle_ = 0;
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    int nextHookId_ = 1;
    std::vector<std::pair<int, WindowHook>> hooks_;
};

// The one application object of the process.
extern PLAT_API TApplication* const Application;
