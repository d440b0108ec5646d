// Every connection of one listening port served from one thread: the connections are read
// through one poll set and their output is queued and written as each peer takes it, so that a
// client that stops reading, or connects and says nothing, never holds up the others, nor the
// threads that send to them, and no connection costs a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat::test {

class TcpListener;

// How many clients a loopback test server serves: one at a time (a new one replaces the last, as
// the link tests expect), or all at once on a ConnectionHub.
enum class Clients { One, Many };

class ConnectionHub {
public:
    // Called on the hub's thread, one at a time.
    struct Handlers {
        // A connection was taken; ids count from 1 in the order of taking.
        std::function<void(int id)> opened;
        // Bytes arrived: pending holds what the handler has not used yet, and it removes what
        // it uses. A handler that throws ends the connection.
        std::function<void(int id, std::string& pending)> received;
        // The connection ended, by either side (not called while the hub is destroyed).
        std::function<void(int id)> closed;
    };

    // What may wait for a client that does not read before it is reset.
    static constexpr std::size_t kDefaultOutputLimit = std::size_t(64) << 20;
    // What may wait for all the clients of the process's hubs together: past it, a client with
    // more than kFairShare waiting is reset as it gets more.
    static constexpr std::size_t kTotalOutputLimit = std::size_t(128) << 20;
    static constexpr std::size_t kFairShare = std::size_t(1) << 20;
    static std::size_t QueuedTotal();
    // How long the hub waits before it tries to take connections again after the process ran out
    // of descriptors (a connection of its own ending tries at once).
    static constexpr int kAcceptRetryMs = 100;
    // How often a hub of the process found no descriptor for a connection it was to take.
    static int OutOfDescriptors();

    // Serves the listener's connections from Start until Stop (or destruction); the listener
    // must outlive the hub. The handlers may reach the hub through the owner's pointer to it:
    // the owner starts it once that pointer is set, and stops it before letting go of it.
    ConnectionHub(TcpListener& listener, Handlers handlers, std::size_t outputLimit = kDefaultOutputLimit);
    ~ConnectionHub();
    void Start();
    // Ends the hub's thread (the connections stay open until the hub goes).
    void Stop();
    ConnectionHub(const ConnectionHub&) = delete;
    ConnectionHub& operator=(const ConnectionHub&) = delete;

    // Queues bytes for the connection (any thread, the bytes of one call kept together and in
    // the order of the calls); false when it is not open or is closing.
    bool Send(int id, std::string_view bytes);
    // Queues bytes for every open connection; the number of connections they went to.
    int SendAll(std::string_view bytes);
    // Ends the connection once what is queued for it is written, or at once with reset (the
    // peer's read then fails). Any thread.
    void Close(int id, bool reset = false);
    void CloseAll(bool reset = false);

    // The open connections, in the order of taking.
    std::vector<int> Open() const;
    int Count() const;
    // The connections taken so far (the last id given).
    int Accepted() const { return accepted_.load(); }
    // Until at least count connections have been taken; false when deadlineMs passes first.
    bool WaitAccepted(int count, int deadlineMs = 20000) const;

private:
    struct Connection;
    void Run();
    void AcceptAll();
    void Read(const std::shared_ptr<Connection>& c);
    void Flush(const std::shared_ptr<Connection>& c);
    void Finish(const std::shared_ptr<Connection>& c);
    void ResumeAccept();
    void ServeRequests();
    void Request(int id); // the hub's thread looks at the connection next
    void Watch(Connection& c, bool output); // under the connection's lock
    std::shared_ptr<Connection> Find(int id) const;

    const int listenFd_;
    const Handlers handlers_;
    const std::size_t outputLimit_;
    int pollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    bool acceptPaused_ = false; // hub thread: out of descriptors until a connection ends or a retry
    std::chrono::steady_clock::time_point pausedAt_; // hub thread
    mutable std::mutex mutex_;
    mutable std::condition_variable acceptedChanged_; // under mutex_
    std::map<int, std::shared_ptr<Connection>> connections_;
    std::vector<int> requests_;
    std::thread thread_;
};

} // namespace plat::test
