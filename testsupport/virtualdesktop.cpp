#include "testsupport/virtualdesktop.h"

#include "testsupport/testkit.h"

#include <QtCore/QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace plat::test {

namespace {

bool OnPath(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

bool VirtualDesktop::Available(std::string* why)
{
    for (const char* tool : {"Xvfb", "fluxbox", "xdotool"})
        if (!OnPath(tool)) {
            if (why)
                *why = std::string(tool) + " is not installed (scripts/install-deps.sh brings it)";
            return false;
        }
    const char* probe = std::getenv("VANTORO_DESKTOP_PROBE");
    struct stat st { };
    if (!probe || ::stat(probe, &st) != 0) {
        if (why)
            *why = "the desktop probe (VANTORO_DESKTOP_PROBE) is missing";
        return false;
    }
    return true;
}

bool VirtualDesktop::Start(const std::string& folder, bool windowManager)
{
    FServer.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!FServer.waitForStarted(DeadlineMs))
        return false;
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    if (!PumpUntil(
            [&] {
                number += FServer.readAllStandardOutput().toStdString();
                return number.find('\n') != std::string::npos || FServer.state() == QProcess::NotRunning;
            },
            DeadlineMs) ||
        number.find('\n') == std::string::npos)
        return false;
    FDisplay = ":" + number.substr(0, number.find('\n'));
    FEnvironment = QProcessEnvironment::systemEnvironment();
    FEnvironment.remove("QT_QPA_PLATFORM");
    FEnvironment.remove("WAYLAND_DISPLAY");
    FEnvironment.insert("DISPLAY", QString::fromStdString(FDisplay));
    FEnvironment.insert("HOME", QString::fromStdString(folder)); // the window manager's files go there
    // Whatever else a program keeps for its user (settings, caches, font caches) stays on this
    // desktop too, even where the environment names shared folders: runs
    // on several desktops at once share nothing but the build.
    for (const auto& [variable, sub] : {std::pair<const char*, const char*>{"XDG_CONFIG_HOME", ".config"},
                                        {"XDG_CACHE_HOME", ".cache"},
                                        {"XDG_DATA_HOME", ".local/share"}}) {
        std::error_code made;
        std::filesystem::create_directories(folder + sub, made);
        FEnvironment.insert(variable, QString::fromStdString(folder + sub));
    }
    if (!windowManager)
        return true;
    // fluxbox that finds no folder of its own in $HOME sets one up and writes its default
    // settings over the file given with -rc: the folder is made first so the file below stands.
    ::mkdir((folder + ".fluxbox").c_str(), 0755);
    const std::string rc = folder + "fluxbox-init";
    WriteFile(rc,
              "session.screen0.toolbar.tools: iconbar, systemtray, clock\n"
              "session.screen0.toolbar.visible: true\n"
              "session.screen0.toolbar.placement: BottomCenter\n"
              "session.screen0.workspaces: 1\n"
              // without a version fluxbox takes the file for an old one and rewrites it
              "session.configVersion: 13\n"
              "session.styleOverlay: " +
                  folder +
                  "fluxbox-overlay\n"
                  "session.menuFile: " +
                  folder +
                  "fluxbox-menu\n"
                  "session.keyFile: " +
                  folder +
                  "fluxbox-keys\n"
                  "session.appsFile: " +
                  folder + "fluxbox-apps\n");
    // The style's own title font has no CJK glyphs: the windows' Chinese titles would show boxes.
    WriteFile(folder + "fluxbox-overlay", "background: none\n*font: WenQuanYi Micro Hei-10\n");
    WriteFile(folder + "fluxbox-menu", "[begin] (menu) [end]\n");
    // The system's key and mouse bindings (alt+F4 closes the focused window, a title bar drags
    // it): what fluxbox would have set up for a new user.
    std::string keys = "Mod1 F4 :Close\n";
    if (std::ifstream system{"/etc/X11/fluxbox/keys"}) {
        std::ostringstream text;
        text << system.rdbuf();
        keys = text.str();
    }
    WriteFile(folder + "fluxbox-keys", keys);
    WriteFile(folder + "fluxbox-apps", "");
    // fluxbox asks fbsetbg for a wallpaper at start, which without a setter installed puts up a
    // message window over the desktop: a setter that does nothing stands in for it.
    ::mkdir((folder + "bin").c_str(), 0755);
    WriteFile(folder + "bin/fbsetbg", "#!/bin/sh\nexit 0\n");
    ::chmod((folder + "bin/fbsetbg").c_str(), 0755);
    QProcessEnvironment managerEnvironment = FEnvironment;
    managerEnvironment.insert("PATH", QString::fromStdString(folder + "bin:") + FEnvironment.value("PATH"));
    FWindowManager.setProcessEnvironment(managerEnvironment);
    auto startManager = [&] {
        FWindowManager.start("fluxbox", {"-rc", QString::fromStdString(rc)});
        return FWindowManager.waitForStarted(DeadlineMs);
    };
    if (!startManager())
        return false;
    // The tray must be there before a program looks for it.
    // Each look at the tray gets a few seconds: one probe that hangs while the window manager
    // starts must not take the whole wait. A window manager that gave up at once (it can fail to
    // connect to a server that has only just started, while other servers come and go beside
    // it) is started again.
    std::string said;
    const bool tray = PumpUntil(
        [&] {
            if (FWindowManager.state() == QProcess::NotRunning) {
                said += FWindowManager.readAllStandardError().toStdString();
                if (!startManager())
                    return false;
            }
            return Probe({"tray"}, 5000).first == 0;
        },
        DeadlineMs);
    if (!tray) {
        std::fprintf(stderr, "the window manager's tray did not come on %s; it said: %s\n", FDisplay.c_str(),
                     (said + FWindowManager.readAllStandardError().toStdString()).c_str());
        return false;
    }
    // A program sizes its first window to the work area, which the window manager publishes a
    // little after its tray: under load a window placed before that covers the panel.
    const bool workArea = PumpUntil([&] { return Probe({"workarea"}, 5000).first == 0; }, DeadlineMs);
    if (!workArea)
        std::fprintf(stderr, "the window manager published no work area on %s\n", FDisplay.c_str());
    return workArea;
}

bool VirtualDesktop::StartSessionBus(std::string* why)
{
    FBus.setProcessEnvironment(FEnvironment);
    FBus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!FBus.waitForStarted(DeadlineMs)) {
        *why = "dbus-daemon did not start (is it installed?)";
        return false;
    }
    // The daemon writes its address once it listens.
    std::string address;
    PumpUntil(
        [&] {
            address += FBus.readAllStandardOutput().toStdString();
            return address.find('\n') != std::string::npos || FBus.state() == QProcess::NotRunning;
        },
        DeadlineMs);
    if (address.find('\n') == std::string::npos) {
        *why = "dbus-daemon gave no address: " + FBus.readAllStandardError().toStdString();
        return false;
    }
    address.erase(address.find('\n'));
    FEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(address));
    return true;
}

VirtualDesktop::~VirtualDesktop()
{
    for (QProcess* p : {&FBus, &FWindowManager, &FServer})
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
        }
}

void VirtualDesktop::StopServer()
{
    FServer.terminate();
    FServer.waitForFinished(DeadlineMs);
}

std::pair<int, std::string> VirtualDesktop::Probe(const QStringList& arguments, int deadlineMs) const
{
    QProcess probe;
    probe.setProcessEnvironment(FEnvironment);
    probe.start(QString::fromLocal8Bit(std::getenv("VANTORO_DESKTOP_PROBE")), arguments);
    if (!probe.waitForFinished(deadlineMs)) {
        probe.kill();
        probe.waitForFinished(DeadlineMs);
        return {-1, std::string()};
    }
    return {probe.exitCode(), probe.readAllStandardOutput().toStdString()};
}

std::vector<XWindow> VirtualDesktop::Windows(const std::string& program) const
{
    std::vector<XWindow> windows;
    std::istringstream lines(Probe({"windows", QString::fromStdString(program)}).second);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        XWindow w;
        int popup = 0;
        fields >> w.id >> w.x >> w.y >> w.width >> w.height >> popup >> w.types;
        w.popup = popup != 0;
        std::getline(fields >> std::ws, w.title);
        windows.push_back(w);
    }
    return windows;
}

unsigned long VirtualDesktop::Focused(std::string* name) const
{
    const auto [code, said] = Probe({"focus"});
    if (code != 0)
        return 0;
    std::istringstream fields(said);
    unsigned long id = 0;
    fields >> id;
    if (name) {
        name->clear();
        std::getline(fields >> std::ws, *name);
    }
    return id;
}

int VirtualDesktop::Run(const QStringList& xdotool) const
{
    QProcess run;
    run.setProcessEnvironment(FEnvironment);
    run.start("xdotool", xdotool);
    return run.waitForFinished(DeadlineMs) ? run.exitCode() : -1;
}

bool VirtualDesktop::Shot(const std::string& file) const
{
    return Probe({"shot", QString::fromStdString(file)}).first == 0;
}

} // namespace plat::test
