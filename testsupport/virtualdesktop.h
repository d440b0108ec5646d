// A virtual X server (Xvfb) for tests that run the terminal as a user meets it, optionally with a
// window manager that has a system tray (fluxbox), and the helpers that talk to it: the desktop
// probe (windows of a program, pictures of the screen) and xdotool (keys and clicks).
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

#include <string>
#include <utility>
#include <vector>

namespace plat::test {

// One window of a program as the X server has it.
struct XWindow {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool popup = false; // not managed by the window manager: a menu
    std::string types; // "NORMAL", "DIALOG,NORMAL", "-" ...
    std::string title;
    bool Small() const { return width <= 48 && height <= 48; }
    bool Menu() const { return popup && !Small(); }
    bool Dialog() const { return types.find("DIALOG") != std::string::npos; }
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

class VirtualDesktop {
public:
    // How long one step (a process start, the probe, xdotool) may take before it counts as failed.
    static constexpr int DeadlineMs = 60000;

    // Whether Xvfb, fluxbox and xdotool are installed and the probe (VANTORO_DESKTOP_PROBE) is
    // there; when not, why not.
    static bool Available(std::string* why);

    // Starts the X server and, with a window manager, fluxbox with its tray (its files go to
    // folder, which ends with a separator); false when that fails.
    bool Start(const std::string& folder, bool windowManager);
    // A session bus (dbus-daemon) for the programs on this display, as a desktop session has
    // one: without it each Qt program forks to look for one. After Start; false (and why) when
    // dbus-daemon is not installed or did not start.
    bool StartSessionBus(std::string* why);
    ~VirtualDesktop();

    void StopServer();
    // The environment of a program on this display.
    QProcessEnvironment Environment() const { return FEnvironment; }

    // The probe's exit code and output; -1 when it did not end within deadlineMs (it is killed).
    std::pair<int, std::string> Probe(const QStringList& arguments, int deadlineMs = DeadlineMs) const;
    // The windows of the program named so (all of them, menus included).
    std::vector<XWindow> Windows(const std::string& program = "DeskHost") const;
    // The client window that holds the keyboard focus (0 for none, also when the probe fails),
    // and how it is named: "<class> <title>".
    unsigned long Focused(std::string* name = nullptr) const;
    // xdotool with these arguments: its exit code (-1 when it did not end).
    int Run(const QStringList& xdotool) const;
    bool Shot(const std::string& file) const;

private:
    QProcess FServer;
    QProcess FWindowManager;
    QProcess FBus;
    QProcessEnvironment FEnvironment;
    std::string FDisplay;
};

} // namespace plat::test
