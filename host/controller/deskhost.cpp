#include "host/controller/deskhost.h"

#include "host/base/debugstring.h"
#include "host/base/hostglobals.h"
#include "host/base/hostmessages.h"
#include "host/base/systemparam.h"
#include "host/controller/formcontroller.h"
#include "host/controller/instancechannel.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QIcon>
#include "platform/ui/qtapplication.h"

#include <QtWidgets/QApplication>

#include <exception>

namespace {
constexpr int ExitSecondInstance = 1;
constexpr int ExitMissingLibrary = 2;
} // namespace

int RunHost(TInstanceChannel* channel)
{
    THostGlobals globals;
    TSystemParam& param = *globals.SystemParam;
    // The controller hides itself and message boxes come and go while no other window is
    // open: only the controller's close ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const std::string icon = plat::ResolvePath(param.RootPath(param.Application.IconName));
    if (FileExists(icon))
        QApplication::setWindowIcon(QIcon(QString::fromStdString(icon)));
    Application->SetTitle(param.Application.Title);

    TFormController* controller = CreateForm<TFormController>(Application);
    Application->SetMainForm(controller);
    if (!controller->StartError().empty()) {
        ::MessageBox(0, controller->StartError().c_str(), param.Application.Title.c_str(), MB_OK | MB_ICONERROR);
        controller->Free();
        return ExitMissingLibrary;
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
        ::MessageBox(0, e.what(), param.Application.Title.c_str(), MB_OK | MB_ICONERROR);
        rc = 0;
    }
    if (Application->MainForm() == controller)
        Application->SetMainForm(nullptr);
    controller->Free();
    return rc;
}

int DeskHostMain(int argc, char** argv)
{
    const std::string root = plat::AppRoot();
    TInstanceChannel channel(ReadInstanceName(root));
    if (!channel.Claim()) {
        // Another instance runs: it comes forward, this one never makes a window.
        channel.NotifyFirst();
        return ExitSecondInstance;
    }
    plat::QtApplication app(argc, argv);
    int rc = RunHost(&channel);
    Application->Shutdown();
    return rc;
}
