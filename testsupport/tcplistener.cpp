/*
 * Opens a non-blocking IPv4 listening socket and hands each accepted connection out as a
 * TcpSocket. The constructor either completes bind, listen and the port lookup or leaves only an
 * error number behind. Accept sleeps in poll on the listening socket and an eventfd together,
 * which is how Cancel can end its wait from another thread.
 */
#include "testsupport/tcplistener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::test {

TcpListener::TcpListener(int port, int backlog) : TcpListener(port, backlog, "127.0.0.1") { }

TcpListener::TcpListener(int port, int backlog, const char* address) : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // An address that does not parse falls back to 127.0.0.1.
    if (inet_pton(AF_INET, address, &addr.sin_addr) != 1)
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Saved before close, which may overwrite errno.
        error_ = errno;
        ::close(fd);
        return;
    }
    fd_ = fd;
    port_ = ntohs(addr.sin_port);
}

TcpListener::~TcpListener()
{
    Close();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

std::unique_ptr<TcpSocket> TcpListener::Accept(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (fd_ >= 0 && !cancelled_.load()) {
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            return TcpSocket::FromConnected(fd);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            return nullptr;
        int wait = -1;
        if (timeoutMs >= 0) {
            // Whole milliseconds, rounded down: with 0.6 ms left this is 0 and the wait ends. A
            // timeout of 0 still tries accept once.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return nullptr;
            wait = static_cast<int>(left);
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        ::poll(fds, 2, wait);
    }
    return nullptr;
}

void TcpListener::Cancel()
{
    // The flag goes first, so an Accept woken by the write finds it set when it tests the loop
    // condition.
    cancelled_.store(true);
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void TcpListener::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace plat::test
