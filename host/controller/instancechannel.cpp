#include "host/controller/instancechannel.h"

#include "common/base/instancename.h"
#include "platform/core/messages.h"

#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cerrno>
#include <chrono>
#include <memory>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int MaxRequestBytes = 128;
constexpr int RequestTimeoutMs = 5000;

bool PeerUid(int fd, uid_t& uid)
{
    struct ucred credentials { };
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    uid = credentials.uid;
    return true;
}

} // namespace

TInstanceChannel::TInstanceChannel(const std::string& instanceName) : FLock(instanceName) { }

TInstanceChannel::~TInstanceChannel()
{
    if (FServer)
        FServer->close();
    FServer.reset();
}

std::string TInstanceChannel::SocketPath() const
{
    std::string path = FLock.Path();
    const std::string suffix = ".lock";
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        path.replace(path.size() - suffix.size(), suffix.size(), ".sock");
    return path;
}

bool TInstanceChannel::Claim()
{
    if (FLock.Path().empty())
        return true;
    return FLock.TryLock();
}

bool TInstanceChannel::AcceptRequest(uid_t peerUid, uid_t ownUid, std::string_view bytes)
{
    return peerUid == ownUid && bytes == ComeForwardRequest;
}

bool TInstanceChannel::AcceptPostRequest(uid_t peerUid, uid_t ownUid, std::string_view bytes, HWND& target,
                                         WPARAM& wParam, LPARAM& lParam)
{
    return peerUid == ownUid && instancechannel::ParsePostRequest(bytes, target, wParam, lParam) && IsWindow(target);
}

bool TInstanceChannel::NotifyFirst(int attempts)
{
    const std::string path = SocketPath();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (int i = 0; i < attempts; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const std::string_view request = ComeForwardRequest;
            const bool sent =
                ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
            ::shutdown(fd, SHUT_WR);
            // Wait for the first instance to take the request (it closes the connection).
            char drain[16];
            while (::recv(fd, drain, sizeof drain, 0) > 0) {
            }
            ::close(fd);
            return sent;
        }
        const int error = errno;
        ::close(fd);
        if (error != ENOENT && error != ECONNREFUSED)
            return false;
        // The first instance holds the lock but is not listening yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TInstanceChannel::Listen(std::function<void()> onComeForward)
{
    const std::string path = SocketPath();
    if (path.empty() || !FLock.IsLocked())
        return false;
    FOnComeForward = std::move(onComeForward);
    // We hold the lock: a socket file left there belongs to an instance that is gone.
    QLocalServer::removeServer(QString::fromStdString(path));
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(QString::fromStdString(path))) {
        FServer.reset();
        return false;
    }
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            uid_t peer = 0;
            if (!PeerUid(static_cast<int>(socket->socketDescriptor()), peer) || peer != ::getuid()) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer, peer] {
                buffer->append(socket->read(MaxRequestBytes + 1 - buffer->size()));
                const bool complete = buffer->endsWith('\n') || buffer->size() > MaxRequestBytes;
                if (!complete)
                    return;
                const std::string_view bytes(buffer->constData(), static_cast<std::size_t>(buffer->size()));
                const bool accepted = AcceptRequest(peer, ::getuid(), bytes);
                HWND target = 0;
                WPARAM wParam = 0;
                LPARAM lParam = 0;
                const bool post = !accepted && AcceptPostRequest(peer, ::getuid(), bytes, target, wParam, lParam);
                socket->disconnectFromServer();
                if (accepted && FOnComeForward)
                    FOnComeForward();
                if (post)
                    PostMessage(target, RegisterWindowMessage(instancechannel::RelayedMessageName), wParam, lParam);
            });
            // A peer that never finishes its request is dropped.
            QTimer::singleShot(RequestTimeoutMs, socket, [socket] { socket->abort(); });
        }
    });
    return true;
}
