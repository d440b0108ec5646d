// A loopback listener for tests: binds 127.0.0.1 on a free port and accepts connections as
// TcpSocket objects, so test peers speak through the same class the clients use.
#pragma once

#include "platform/net/socket.h"

#include <atomic>
#include <memory>

namespace plat::test {

class TcpListener {
public:
    // Binds 127.0.0.1 on port (0 picks a free one) and listens; Port() is 0 when that failed.
    explicit TcpListener(int port = 0, int backlog = 16);
    // On another loopback address ("127.0.0.2"), so that a peer can share a port number with one
    // on 127.0.0.1.
    TcpListener(int port, int backlog, const char* address);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    int Port() const { return port_; }
    bool Listening() const { return fd_ >= 0; }
    // The error number of a failed bind or listen (EADDRINUSE for a port in use); 0 otherwise.
    int Error() const { return error_; }
    // The listening descriptor (non-blocking), for a poll set; -1 when not listening.
    int Handle() const { return fd_; }

    // Waits for the next connection; null on cancel, on timeoutMs (>= 0) passing, or on error.
    std::unique_ptr<TcpSocket> Accept(int timeoutMs = -1);
    // Thread-safe: wakes a blocked Accept, and every later one returns null at once.
    void Cancel();
    // Stops listening: later connects are refused.
    void Close();

private:
    int fd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    int error_ = 0;
    std::atomic<bool> cancelled_{false};
};

} // namespace plat::test
