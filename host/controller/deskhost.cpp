#include "host/controller/deskhost.h"

#include "host/base/debugstring.h"
#include "host/base/hostglobals.h"
#include "host/base/hostlog.h"
#include "host/base/damagednotice.h"
#include "host/base/hostmessages.h"
#include "host/base/savereport.h"
#include "host/base/systemparam.h"
#include "host/controller/formcontroller.h"
#include "host/controller/instancechannel.h"
#include "host/controller/signalhandoff.h"
#include "host/controller/startwork.h"
#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtapplication.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ExitSecondInstance = 1;
constexpr int ExitStartError = 2;

// The application's folders, where its saves are made (and where a save cut short leaves its
// temporary); the root's other folders are the user's.
constexpr const char* kSaveFolders[] = {
    "System",   "Config",  "Update",  "Backup",    "MultiFrame",        "Icons",      "Graphics",
    "Language", "AutoRun", "Dialogs", "CommonLib", "CustomLib",         "ChildForms", "MDIBand",
    "Resource", "Temp",    "Quote",   "Order",     "OrderInitialSetup", "Log"};

std::string InRoot(const std::string& root, const char* folder)
{
    return !root.empty() && root.back() == '/' ? root + folder : root + "/" + folder;
}

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// A box is for a person to see: the platforms that draw nowhere get none, and a start error then
// ends the program without waiting for a click nobody can give.
bool BoxesCanBeSeen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// A start error that ends the program: in the host's log and on standard error always, and in a
// box where one can be seen (unless a signal already asked the program to end).
void ReportStartError(const std::string& text, const std::string& title, bool signalled)
{
    HostReport(text);
    if (BoxesCanBeSeen() && !signalled)
        ::MessageBox(0, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
}

// The window system the program would show itself on is not there: X11 or Wayland (the default
// platforms) without their display variable. Qt would end the program with an abort.
bool NoDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view name = platform ? platform : "";
    const bool windowSystem = name.empty() || name.substr(0, 3) == "xcb" || name.substr(0, 7) == "wayland";
    return windowSystem && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

// Set once the program has left its event loop in order. The window system's plug-in ends the
// process with exit() when the display goes away: the log then says why the close did not run.
bool g_leftInOrder = false;

void NoteExitWithoutClose()
{
    if (!g_leftInOrder)
        HostLog("The program ends without its close: the display went away (or it was ended from outside).");
    // A start still at work ends before the objects it uses go with the process.
    if (TStartWork* work = TStartWork::Current())
        work->Finish();
}

bool IsFolder(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int RunHost(TInstanceChannel* channel, TSignalHandOff* handOff)
{
    THostGlobals globals;
    TSystemParam& param = *globals.SystemParam;
    OpenHostLog(param.RootFolder);
    HostLog("DeskHost starts in " + param.RootFolder);
    static const bool noted = std::atexit(&NoteExitWithoutClose) == 0;
    (void)noted;
    g_leftInOrder = false;
    // Only this instance saves into the root: what a killed save left there is no one's now. The
    // walk over the whole root is the start work's last step, begun once the first window is up
    // (it would only hold that window up): it takes only temporaries older than this start, so
    // the saves this process makes meanwhile keep theirs, and it is stopped and waited for before
    // the log closes.
    const std::string iconPath = plat::ResolvePath(param.RootPath(param.Application.IconName));
    const std::string icon = FileExists(iconPath) ? iconPath : std::string();
    TStartWork work(icon, plat::ResolvePath(param.RootPath("Graphics/" + param.Application.LogoName)),
                    [root = param.RootFolder, before = plat::FileClockNow()](std::stop_token stop) {
                        // Only where the program saves: the root's own files and its folders, never
                        // a folder of the user's beside them.
                        auto removed = plat::RemoveSaveTemporaries(root, before, stop, false);
                        for (const char* folder : kSaveFolders) {
                            auto more = plat::RemoveSaveTemporaries(InRoot(root, folder), before, stop);
                            removed.insert(removed.end(), more.begin(), more.end());
                        }
                        for (const std::string& file : removed)
                            HostLog("Removed " + file + ", left by a save that was cut short.");
                    });
    for (const std::string& file : param.DamagedFiles)
        ReportDamagedFile(file, "已改用預設值");
    // Settings folders the program cannot read: it starts on the defaults and cannot save there.
    for (const char* folder : {"Config", "MultiFrame", "Quote/Config", "Order/Config"}) {
        const std::string path = param.RootPath(folder);
        if (!IsFolder(path))
            continue;
        if (::access(path.c_str(), R_OK | X_OK) != 0)
            ReportUnreadable(path, errno, "以預設設定啟動，離開時也無法儲存其中的設定");
        else if (::access(path.c_str(), W_OK) != 0)
            ReportUnwritable(path, errno, "離開時無法儲存其中的設定");
    }
    // The controller hides itself and message boxes come and go while no other window is
    // open: only the controller's close ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    if (!icon.empty()) {
        QIcon windowIcon;
        for (const QImage& image : work.IconImages(icon))
            windowIcon.addPixmap(QPixmap::fromImage(image));
        if (!windowIcon.isNull())
            QApplication::setWindowIcon(windowIcon);
    }
    Application->SetTitle(param.Application.Title);

    TFormController* controller = CreateForm<TFormController>(Application);
    Application->SetMainForm(controller);
    if (handOff)
        handOff->Listen([](int signo) {
            if (TFormController* running = Controller())
                running->SignalShutdown(signo);
        });
    if (!controller->StartError().empty()) {
        ReportStartError(controller->StartError(), param.Application.Title, controller->Signalled());
        Application->SetMainForm(nullptr);
        controller->Free();
        HostLog("DeskHost ends: it could not start.");
        g_leftInOrder = true;
        work.Finish();
        CloseHostLog();
        return ExitStartError;
    }
    if (channel) {
        const HWND handle = controller->Handle();
        if (!channel->Listen([handle] { ::PostMessage(handle, HM_COMEFORWARD, 0, 0); }))
            HostDebugText().Output("<DeskHost><Instance><Listen failed><%s>", channel->SocketPath().c_str());
    }
    ::PostMessage(controller->Handle(), HM_STARTCONTINUE, 0, 0);
    if (param.LoadingStatusPos != 0)
        controller->Show();

    int rc = 0;
    try {
        rc = Application->Run();
    } catch (const std::exception& e) {
        HostReport(std::string("The program failed: ") + e.what());
        ::MessageBox(0, e.what(), param.Application.Title.c_str(), MB_OK | MB_ICONERROR);
        rc = 0;
    }
    g_leftInOrder = true;
    if (Application->MainForm() == controller)
        Application->SetMainForm(nullptr);
    controller->Free();
    HostLog("DeskHost ends.");
    work.Finish();
    CloseHostLog();
    return rc;
}

int DeskHostMain(int argc, char** argv)
{
    // A root named in the environment must exist: nothing is made in a folder that is not there.
    if (IsSet("VANTORO_APP_ROOT") && !IsFolder(plat::ResolvePath(std::getenv("VANTORO_APP_ROOT")))) {
        std::fprintf(stderr, "DeskHost: the application root %s (VANTORO_APP_ROOT) does not exist.\n",
                     std::getenv("VANTORO_APP_ROOT"));
        return ExitStartError;
    }
    const std::string root = plat::AppRoot();
    TInstanceChannel channel(ReadInstanceName(root));
    if (!channel.Claim()) {
        // Another instance runs: it comes forward, this one never makes a window.
        const bool told = channel.NotifyFirst();
        std::fprintf(stderr, "DeskHost: the terminal is already running (%s)%s\n", root.c_str(),
                     told ? "; it was brought forward." : ", but it did not answer.");
        return ExitSecondInstance;
    }
    if (NoDisplay()) {
        std::fprintf(stderr,
                     "DeskHost: no display (DISPLAY is not set). Start it from a desktop session, or under a "
                     "virtual display: xvfb-run -a -s \"-screen 0 1280x1024x24\" %s\n",
                     argc > 0 ? argv[0] : "./DeskHost");
        return ExitStartError;
    }
    // Caught from here on: a log-out's SIGTERM or a terminal's Ctrl+C closes the program in order.
    TSignalHandOff handOff;
    plat::QtApplication app(argc, argv);
    int rc = RunHost(&channel, &handOff);
    Application->Shutdown();
    return rc;
}
