/*
 * Offers blocking connect, send and receive over a socket that is itself non-blocking, so that
 * each wait on it happens in WaitReady(), where another thread can end it. Connect() tries the
 * resolved addresses in turn through ConnectOne(); Send() and Receive() try the system call first
 * and wait only when it would block. Cancel() and CancelWithReset() set a flag and signal an
 * eventfd that is polled beside the socket and never drained, so a cancel holds for all later
 * calls. Failures pass through Fail(), which records a Winsock number. The mutex guards the
 * descriptor against being closed while a cancelling thread uses it.
 */
#include "platform/net/socket.h"

#include "platform/core/lasterror.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

// Winsock numbers without a name in lasterror.h.
constexpr DWORD kWsaEAcces = 10013;
constexpr DWORD kWsaEFault = 10014;
constexpr DWORD kWsaEMFile = 10024;
constexpr DWORD kWsaEMsgSize = 10040;
constexpr DWORD kWsaEAlready = 10037;
constexpr DWORD kWsaEAfNoSupport = 10047;
constexpr DWORD kWsaEAddrNotAvail = 10049;
constexpr DWORD kWsaENoBufs = 10055;
constexpr DWORD kWsaEIsConn = 10056;
constexpr DWORD kWsaEHostDown = 10064;
constexpr DWORD kWsaNoRecovery = 11003;

using SteadyClock = std::chrono::steady_clock;

int RemainingMs(SteadyClock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Gives an empty string for a family other than IPv4 and IPv6, since text starts zeroed.
std::string NumericHost(const sockaddr_storage& ss)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(ss).sin_addr, text, sizeof text);
    else if (ss.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(ss).sin6_addr, text, sizeof text);
    return text;
}

int PortOf(const sockaddr_storage& ss)
{
    if (ss.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(ss).sin_port);
    if (ss.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(ss).sin6_port);
    return 0;
}

// A closed socket (-1) gives false without a system call. The storage type has room for an address
// of either family.
bool LocalName(int fd, sockaddr_storage& ss)
{
    socklen_t len = sizeof ss;
    return fd >= 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0;
}

bool PeerName(int fd, sockaddr_storage& ss)
{
    socklen_t len = sizeof ss;
    return fd >= 0 && getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0;
}

} // namespace

DWORD WsaErrorFromErrno(int err)
{
    switch (err) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAEBADF;
    case EACCES:
        return kWsaEAcces;
    case EFAULT:
        return kWsaEFault;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
        return kWsaEMFile;
    // On Linux EWOULDBLOCK is the same number, so this case covers both.
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return kWsaEAlready;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EMSGSIZE:
        return kWsaEMsgSize;
    case EAFNOSUPPORT:
        return kWsaEAfNoSupport;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return kWsaEAddrNotAvail;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    // A send to a link the peer has reset: Winsock reports the reset.
    case EPIPE:
    case ECONNRESET:
        return WSAECONNRESET;
    case ENOBUFS:
        return kWsaENoBufs;
    case EISCONN:
        return kWsaEIsConn;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTDOWN:
        return kWsaEHostDown;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    // An errno without a case of its own, such as ENOMEM, still gives a non-zero number, so a
    // failure never reads as success.
    default:
        return WSAEINVAL;
    }
}

// For EAI_SYSTEM the reason is in errno, so this must be called straight after getaddrinfo(),
// before another call can change it.
DWORD WsaErrorFromResolver(int eaiCode)
{
    switch (eaiCode) {
    case 0:
        return 0;
    case EAI_AGAIN:
        return WSATRY_AGAIN;
    case EAI_FAIL:
        return kWsaNoRecovery;
#ifdef EAI_NODATA
    // A GNU extension that the headers may leave undefined, hence the guard.
    case EAI_NODATA:
        return WSANO_DATA;
#endif
    case EAI_SYSTEM:
        return WsaErrorFromErrno(errno);
    default:
        return WSAHOST_NOT_FOUND;
    }
}

// Non-blocking, so that the write in Cancel() can never stall its caller. If the eventfd cannot be
// made, wakeFd_ is -1 and WaitReady() polls the socket alone.
TcpSocket::TcpSocket() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) { }

TcpSocket::~TcpSocket()
{
    // Close() leaves the eventfd open because Connect() calls it too, and the eventfd has to last
    // as long as the object.
    Close();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

// The new object owns fd from here on and closes it. The descriptor is set up as ConnectOne() does
// it, non-blocking and without Nagle's delay; no lock is needed as no other thread knows the
// object yet.
std::unique_ptr<TcpSocket> TcpSocket::FromConnected(int fd)
{
    auto sock = std::make_unique<TcpSocket>();
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sock->fd_ = fd;
    sock->connected_ = true;
    return sock;
}

// Always returns false, so that a bool method can record an error and leave in one statement; the
// methods that return int call it and then return -1.
bool TcpSocket::Fail(DWORD error)
{
    lastError_ = error;
    SetLastError(error);
    return false;
}

// Cancellation is tested before and after the poll and wins over a ready socket. The remaining
// time is worked out anew in each round, so interrupted polls do not stretch the time-out.
int TcpSocket::WaitReady(short events, int timeoutMs)
{
    const bool forever = timeoutMs < 0;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    for (;;) {
        if (Cancelled()) {
            Fail(WSAEINTR);
            return -1;
        }
        // Both revents start at 0, so the test of fds[1] below holds even when only the first
        // entry is polled.
        pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        int rc = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, forever ? -1 : RemainingMs(deadline));
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            Fail(WsaErrorFromErrno(errno));
            return -1;
        }
        if (Cancelled() || (fds[1].revents & POLLIN)) {
            Fail(WSAEINTR);
            return -1;
        }
        if (rc == 0) {
            // If the poll ended a little before the deadline, the loop goes round again for the
            // rest.
            if (!forever && RemainingMs(deadline) == 0)
                return 0;
            continue;
        }
        // Errors and hang-ups count as ready: the following call reports them.
        if (fds[0].revents)
            return 1;
    }
}

bool TcpSocket::ConnectOne(const void* addr, unsigned addrLen, int family, int timeoutMs)
{
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return Fail(WsaErrorFromErrno(errno));
    {
        // The flag is tested and the descriptor published under one lock. A cancel that came
        // earlier is seen here; a Cancel() that comes later waits for the lock, finds the
        // descriptor and shuts it down. Without the lock one could slip between the two steps.
        std::lock_guard<std::mutex> lock(fdMutex_);
        if (Cancelled()) {
            ::close(fd);
            return Fail(WSAEINTR);
        }
        fd_ = fd;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    if (::connect(fd, static_cast<const sockaddr*>(addr), addrLen) == 0) {
        connected_ = true;
        return true;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect. Other errors are read before
    // Close(), which may change errno.
    if (errno != EINPROGRESS) {
        DWORD err = WsaErrorFromErrno(errno);
        Close();
        return Fail(err);
    }
    int ready = WaitReady(POLLOUT, timeoutMs);
    if (ready <= 0) {
        // A result of 0 is a time-out; for -1 WaitReady() has already stored the reason, and
        // Close() leaves it as it is.
        DWORD err = ready == 0 ? WSAETIMEDOUT : lastError_.load();
        Close();
        return Fail(err);
    }
    // Becoming writable says only that the attempt has ended; SO_ERROR says how. A refused link,
    // for instance, gives ECONNREFUSED here, which becomes 10061.
    int soError = 0;
    socklen_t len = sizeof soError;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
        Close();
        return Fail(WsaErrorFromErrno(soError));
    }
    connected_ = true;
    return true;
}

bool TcpSocket::Connect(const std::string& host, int port, int timeoutMs)
{
    // An earlier link is dropped first, even when the checks below then fail.
    Close();
    if (Cancelled())
        return Fail(WSAEINTR);
    if (port <= 0 || port > 65535)
        return Fail(WSAEINVAL);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (rc != 0 || !found)
        return Fail(rc != 0 ? WsaErrorFromResolver(rc) : WSAHOST_NOT_FOUND);
    // Frees the address list on every way out.
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> guard(found, ::freeaddrinfo);

    const bool forever = timeoutMs < 0;
    // The deadline starts after the look-up and is shared by all addresses: with 5000 ms, if the
    // first address uses up 3000, the second gets 2000.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    DWORD lastErr = WSAEHOSTUNREACH;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        int left = forever ? -1 : RemainingMs(deadline);
        if (!forever && left == 0) {
            lastErr = WSAETIMEDOUT;
            break;
        }
        if (ConnectOne(ai->ai_addr, ai->ai_addrlen, ai->ai_family, left))
            return true;
        lastErr = lastError_.load();
        // A cancel ends the search; after any other error the next address is tried, and the error
        // of the last one is reported.
        if (lastErr == WSAEINTR)
            break;
    }
    return Fail(lastErr);
}

// Without a time limit: only a cancel or a link error ends the wait for room. After a failure part
// of the data may already have gone out. An empty buffer succeeds on an open socket.
bool TcpSocket::Send(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return Fail(Cancelled() ? WSAEINTR : WSAENOTCONN);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        if (Cancelled())
            return Fail(WSAEINTR);
        ssize_t n = ::send(fd_, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        // The system may take only a part: of 1000 bytes with 600 accepted, p moves on by 600 and
        // the loop sends the other 400.
        if (n > 0) {
            p += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitReady(POLLOUT, -1) < 0)
                return false;
            continue;
        }
        return Fail(Cancelled() ? WSAEINTR : WsaErrorFromErrno(errno));
    }
    return true;
}

int TcpSocket::Receive(void* buffer, std::size_t size, int timeoutMs)
{
    if (fd_ < 0) {
        Fail(Cancelled() ? WSAEINTR : WSAENOTCONN);
        return -1;
    }
    // This 0 looks the same as an orderly close, so a caller that tests for the end of the link
    // must pass a size above zero.
    if (size == 0)
        return 0;
    const bool forever = timeoutMs < 0;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    for (;;) {
        if (Cancelled()) {
            Fail(WSAEINTR);
            return -1;
        }
        // Reading comes before waiting, so data that has already arrived is returned even with a
        // time-out of 0.
        ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
        if (n > 0)
            return static_cast<int>(n);
        // Cancel() shuts the socket down, which reads as an orderly close: report the cancel.
        if (n == 0) {
            if (Cancelled()) {
                Fail(WSAEINTR);
                return -1;
            }
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail(Cancelled() ? WSAEINTR : WsaErrorFromErrno(errno));
            return -1;
        }
        // The wait gets only what is left of the deadline; if the socket was ready but gave no
        // data, the loop waits again within the same limit.
        int ready = WaitReady(POLLIN, forever ? -1 : RemainingMs(deadline));
        if (ready < 0)
            return -1;
        if (ready == 0) {
            Fail(WSAETIMEDOUT);
            return -1;
        }
    }
}

void TcpSocket::Cancel()
{
    // Set before the wake-up, so that the woken thread finds the flag and reports 10004.
    cancelled_.store(true, std::memory_order_release);
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    // The lock keeps the descriptor from being closed, and its number reused for another file,
    // between the load and the shutdown. The closing itself is left to the thread that uses the
    // socket.
    std::lock_guard<std::mutex> lock(fdMutex_);
    if (const int fd = fd_.load(); fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void TcpSocket::CancelWithReset()
{
    {
        // The linger option is set before the flag, because the woken thread may close the socket
        // at once. There is no shutdown here, as that would end the link in order.
        std::lock_guard<std::mutex> lock(fdMutex_);
        if (const int fd = fd_.load(); fd >= 0) {
            linger l{1, 0}; // a zero linger time: the close sends a reset
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
    }
    cancelled_.store(true, std::memory_order_release);
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
}

void TcpSocket::Close()
{
    std::lock_guard<std::mutex> lock(fdMutex_);
    // Taking the descriptor out and closing it happen under the lock. A second call finds -1 and
    // does nothing.
    const int fd = fd_.exchange(-1);
    connected_ = false;
    if (fd >= 0)
        ::close(fd);
}

// The four queries ask the system each time and store nothing, so they fall back to empty or 0 as
// soon as the socket is closed.
std::string TcpSocket::LocalAddress() const
{
    sockaddr_storage ss{};
    return LocalName(fd_, ss) ? NumericHost(ss) : std::string();
}

int TcpSocket::LocalPort() const
{
    sockaddr_storage ss{};
    return LocalName(fd_, ss) ? PortOf(ss) : 0;
}

std::string TcpSocket::PeerAddress() const
{
    sockaddr_storage ss{};
    return PeerName(fd_, ss) ? NumericHost(ss) : std::string();
}

int TcpSocket::PeerPort() const
{
    sockaddr_storage ss{};
    return PeerName(fd_, ss) ? PortOf(ss) : 0;
}

} // namespace plat
