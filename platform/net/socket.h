// A blocking TCP client for worker threads. Every call blocks its caller, never the GUI
// thread; Cancel() from any other thread wakes a blocked Connect, Send or Receive at once.
// Failures leave the Winsock error number (lasterror.h) both in the socket and in the calling
// thread's last error, so code written against Winsock tests the same numbers.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace plat {

// The Winsock number for an errno value of the socket calls (ECONNREFUSED -> 10061, ...).
PLAT_API DWORD WsaErrorFromErrno(int err);
// The Winsock number for a getaddrinfo() failure (EAI_NONAME -> 11001, ...).
PLAT_API DWORD WsaErrorFromResolver(int eaiCode);

class PLAT_API TcpSocket {
public:
    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Takes over a connected socket descriptor (an accepted connection).
    static std::unique_ptr<TcpSocket> FromConnected(int fd);

    // Resolves host (name or numeric address) and connects to the first address that answers.
    // timeoutMs < 0 waits as long as the system does. False with the error set: 11001 unknown
    // host, 10061 refused, 10060 timed out, 10004 cancelled, ...
    bool Connect(const std::string& host, int port, int timeoutMs = -1);

    // Sends all of data; false with the error set when the link fails or is cancelled.
    // A peer that has gone away never raises SIGPIPE.
    bool Send(const void* data, std::size_t size);
    bool Send(std::string_view data) { return Send(data.data(), data.size()); }

    // Waits for data and reads what is there, up to size bytes. Returns the byte count, 0 when
    // the peer closed the link in order, -1 with the error set (10054 reset, 10004 cancelled,
    // 10060 when timeoutMs >= 0 passed without data).
    int Receive(void* buffer, std::size_t size, int timeoutMs = -1);

    // Thread-safe: stops the link and wakes every blocked call, which then fails with 10004.
    // A cancelled socket stays cancelled; reconnecting takes a new socket.
    void Cancel();
    bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // Thread-safe: as Cancel(), but the link is not shut down in order: closing the socket (when
    // its owner is done with it) resets the link.
    void CancelWithReset();

    // Closes the link (on the thread that uses the socket; only Cancel may come from another).
    void Close();

    bool Connected() const { return fd_.load() >= 0 && connected_.load(); }
    // The descriptor, -1 when closed.
    int Handle() const { return fd_.load(); }
    // The error of the last failed call on this socket (0 when none failed).
    DWORD LastError() const { return lastError_.load(); }

    // The numeric address and port of each end; empty and 0 when not connected.
    std::string LocalAddress() const;
    int LocalPort() const;
    std::string PeerAddress() const;
    int PeerPort() const;

private:
    bool Fail(DWORD error);
    // Waits until fd is ready for events or Cancel() is called; 1 ready, 0 timed out, -1 failed.
    int WaitReady(short events, int timeoutMs);
    bool ConnectOne(const void* addr, unsigned addrLen, int family, int timeoutMs);

    // The descriptor, the state and the last error are read by Cancel() and by the other
    // thread that owns a shared socket (a server's reader beside its sender), so each is atomic.
    std::atomic<int> fd_{-1};
    int wakeFd_ = -1; // eventfd that Cancel() signals; polled beside the socket
    std::atomic<bool> connected_{false};
    std::atomic<DWORD> lastError_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex fdMutex_; // keeps Cancel()'s shutdown away from a concurrent close
};

} // namespace plat
