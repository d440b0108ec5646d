// Uplifter: the uploader as a program of its own, one per application folder. Every argument is
// one name=value entry of the window's command. A second start in the same folder raises the
// first one's window over its local socket and ends without running its command.
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/namedobjects.h"
#include "platform/ui/application.h"
#include "platform/ui/qtapplication.h"
#include "uploader/uploadform.h"
#include "uploader/uplifterinstance.h"

#include <QtCore/QByteArray>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cstdio>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* RaiseRequest = "UPLIFTER RAISE\n";

bool SameUserPeer(const QLocalSocket* socket)
{
    struct ucred cred { };
    socklen_t len = sizeof cred;
    return getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
        cred.uid == getuid();
}

bool RaiseFirst(const std::string& name)
{
    QLocalSocket socket;
    for (int attempt = 0; attempt < 40; ++attempt) {
        socket.connectToServer(QString::fromStdString(name));
        if (socket.waitForConnected(250)) {
            socket.write(RaiseRequest);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
        usleep(100 * 1000);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root = plat::AppRoot();
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string name = UplifterInstanceName(root);
    plat::SingleInstanceLock lock(name);
    if (!lock.TryLock()) {
        const bool raised = RaiseFirst(name);
        std::fprintf(stderr, "Uplifter: already running in %s%s\n", root.c_str(),
                     raised ? "; its window was raised." : ", but it did not answer.");
        return 0;
    }
    plat::QtApplication app(argc, argv);
    TUploadForm* form = CreateForm<TUploadForm>(Application, TUploadForm::TVariant::Program);
    Application->SetMainForm(form);
    QObject::connect(form, &QObject::destroyed, [] {
        Application->SetMainForm(nullptr);
        Application->Terminate();
    });

    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(QString::fromStdString(name));
    server.listen(QString::fromStdString(name));
    QObject::connect(&server, &QLocalServer::newConnection, [&server, form] {
        while (QLocalSocket* peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, [peer, form] {
                const QByteArray bytes = peer->readAll();
                if (SameUserPeer(peer) && bytes == RaiseRequest && Application->MainForm() == form) {
                    form->showNormal();
                    form->raise();
                    form->activateWindow();
                }
                peer->disconnectFromServer();
            });
        }
    });

    form->Show();
    PostMessage(form->Handle(), uploadmsg::CommandLine, 0, 0);
    const int rc = Application->Run();
    Application->Shutdown();
    return rc;
}
