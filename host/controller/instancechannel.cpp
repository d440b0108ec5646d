/*
 * Carries a request from a second start of the program to the first over a Unix socket, and serves
 * it there through the Qt event loop. Claim decides which side a process is on: the first instance
 * goes on to Listen, a later one calls NotifyFirst. On the listening side AcceptPending turns each
 * waiting peer into a TConnection, ReadFrom collects its bytes up to a newline, and Drop ends it.
 * The lock has to be held before Listen, because Listen deletes whatever socket file it finds at
 * the path.
 */
#include "host/controller/instancechannel.h"

#include "common/base/instancename.h"
#include "platform/core/messages.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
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
    // The kernel supplies these credentials as they were when the peer connected; nothing the peer
    // sends can alter them.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    uid = credentials.uid;
    return true;
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un{};
    // The terminating null must fit too: with the 108 bytes Linux gives sun_path, a path of 107
    // characters passes and one of 108 is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

// One accepted connection: its request as read so far, its read notifier and its time limit.
struct TInstanceChannel::TConnection {
    int fd = -1;
    uid_t peer = 0;
    std::string bytes;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> timeout;

    ~TConnection()
    {
        // The notifier goes before the descriptor is closed, so the event loop does not watch a
        // number the system may hand out again.
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

TInstanceChannel::TInstanceChannel(const std::string& instanceName) : FLock(instanceName) { }

TInstanceChannel::~TInstanceChannel()
{
    // The connections' callbacks capture this, so they go first. The socket file is removed while
    // FLock, a member, still exists.
    FConnections.clear();
    FNotifier.reset();
    if (FListenFd >= 0) {
        ::close(FListenFd);
        ::unlink(FListenPath.c_str());
    }
}

std::string TInstanceChannel::SocketPath() const
{
    std::string path = FLock.Path();
    const std::string suffix = ".lock";
    // "/run/x/app.lock" becomes "/run/x/app.sock". Any other path comes back unchanged, and an
    // empty one stays empty, which SocketAddress refuses.
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        path.replace(path.size() - suffix.size(), suffix.size(), ".sock");
    return path;
}

bool TInstanceChannel::Claim()
{
    // In this case the socket path is empty as well, so Listen returns false and the program runs
    // without a channel.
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
    // The order matters: bytes from another user are not parsed at all, and target is looked up
    // only once parsing has filled it.
    return peerUid == ownUid && instancechannel::ParsePostRequest(bytes, target, wParam, lParam) && IsWindow(target);
}

bool TInstanceChannel::NotifyFirst(int attempts)
{
    sockaddr_un address{};
    if (!SocketAddress(SocketPath(), address))
        return false;
    // The default 40 attempts with 50 ms after each failure give the first instance about two
    // seconds to start listening.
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
            // True means the whole request was sent, not that the first instance acted on it.
            return sent;
        }
        // Saved at once, since close may overwrite errno.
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
    sockaddr_un address{};
    // Checked before anything is touched: without the lock, the unlink below could take away the
    // socket of a running instance. A second call on a listening object is refused here too.
    if (!SocketAddress(path, address) || !FLock.IsLocked() || FListenFd >= 0)
        return false;
    FOnComeForward = std::move(onComeForward);
    // We hold the lock: a socket file left there belongs to an instance that is gone.
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    // The user's own processes only: the file for the user alone, and every peer's user checked
    // as it connects.
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    // Set only after bind and listen have both succeeded; the destructor takes a valid FListenFd
    // as its sign that the socket file is this object's to delete.
    FListenFd = fd;
    FListenPath = path;
    FNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] { AcceptPending(); });
    return true;
}

void TInstanceChannel::AcceptPending()
{
    // One activation may stand for several waiting peers, so the queue is emptied. The listening
    // socket is non-blocking, which is what ends the loop.
    for (;;) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none left (or a connection that went away before it was taken)
        }
        uid_t peer = 0;
        if (!PeerUid(fd, peer) || peer != ::getuid()) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<TConnection>();
        // The raw pointer stays good when FConnections grows, because the vector moves the
        // unique_ptrs and not the connections themselves.
        TConnection* c = connection.get();
        c->fd = fd;
        c->peer = peer;
        c->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(c->notifier.get(), &QSocketNotifier::activated, c->notifier.get(), [this, c] { ReadFrom(c); });
        // A peer that never finishes its request is dropped.
        c->timeout = std::make_unique<QTimer>();
        c->timeout->setSingleShot(true);
        QObject::connect(c->timeout.get(), &QTimer::timeout, c->timeout.get(), [this, c] { Drop(c); });
        // The limit covers the whole request and is not restarted by ReadFrom: a peer that sends
        // one byte a second is still dropped after five seconds.
        c->timeout->start(RequestTimeoutMs);
        FConnections.push_back(std::move(connection));
    }
}

void TInstanceChannel::ReadFrom(TConnection* c)
{
    char chunk[MaxRequestBytes + 1];
    // One byte above the limit is let in to tell an overlong request from a full one. With 100
    // bytes held, room is 29; an unfinished request holds at most 128, so room is at least 1 and a
    // result of 0 from recv means the peer has closed.
    const std::size_t room = MaxRequestBytes + 1 - c->bytes.size();
    const ssize_t n = ::recv(c->fd, chunk, room, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) {
        Drop(c); // closed (or failed) before its request was whole
        return;
    }
    c->bytes.append(chunk, static_cast<std::size_t>(n));
    // A request may arrive in pieces, and its newline marks the end. At 129 bytes reading stops
    // even without one.
    const bool complete = c->bytes.back() == '\n' || c->bytes.size() > MaxRequestBytes;
    if (!complete)
        return;
    // Bytes and peer are taken out first because Drop destroys the connection and leaves c
    // dangling. Dropping before the callback also means a slow callback does not keep the second
    // instance waiting.
    const std::string bytes = std::move(c->bytes);
    const uid_t peer = c->peer;
    // Closing tells the peer its request was taken.
    Drop(c);
    const bool accepted = AcceptRequest(peer, ::getuid(), bytes);
    HWND target = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const bool post = !accepted && AcceptPostRequest(peer, ::getuid(), bytes, target, wParam, lParam);
    if (accepted && FOnComeForward)
        FOnComeForward();
    if (post)
        PostMessage(target, RegisterWindowMessage(instancechannel::RelayedMessageName), wParam, lParam);
}

void TInstanceChannel::Drop(TConnection* c)
{
    auto it = std::find_if(FConnections.begin(), FConnections.end(), [c](const auto& p) { return p.get() == c; });
    // A connection already dropped is not found, and the call does nothing.
    if (it == FConnections.end())
        return;
    // Moved out of the vector so that it lives to the end of this function, where its destructor
    // closes the descriptor.
    const std::unique_ptr<TConnection> gone = std::move(*it);
    FConnections.erase(it);
    // Called from the connection's own notifier or timer: they go once their signal is done.
    gone->notifier->setEnabled(false);
    // Ownership is released first, or the connection's destructor would delete the notifier at
    // once, while its signal may still be running.
    gone->notifier.release()->deleteLater();
    gone->timeout->stop();
    gone->timeout.release()->deleteLater();
}
