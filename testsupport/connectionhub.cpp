/*
 * Serves many TCP connections from one thread around an epoll set holding the listener, an eventfd
 * for wake-ups and the connections. Other threads call Send and Close; they change a connection
 * under its own mutex and leave its ending to the hub thread by queueing its id and waking the
 * loop. Output goes straight to the socket while nothing waits, and otherwise is queued and
 * written by Flush. Handlers run on the hub thread with no lock held. The hub's mutex may be taken
 * while a connection's is held, never the other way round.
 */
#include "testsupport/connectionhub.h"

#include "testsupport/tcplistener.h"

#include <cerrno>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::test {

namespace {

// The poll set's tags of the two descriptors that are no connection (ids count from 1).
constexpr std::uint64_t kListenerTag = 0;
// All bits set, a value no positive connection id can take.
constexpr std::uint64_t kWakeTag = ~std::uint64_t(0);
// What one connection may read in one turn before the others get theirs.
constexpr std::size_t kReadTurn = 256 * 1024;

// Output queued for the clients of every hub of the process.
std::atomic<std::size_t> gQueuedTotal{0};
// Counts the times accepting was paused, not the connections kept waiting.
std::atomic<int> gOutOfDescriptors{0};

// Ends a connection in order: the peer reads the end of the stream. What it sent and nobody read
// is taken first, or the close would reset the link instead.
void CloseInOrder(int fd)
{
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    // At most 64 reads of 4096 bytes, 256 KiB, so a peer that keeps sending cannot hold the close
    // up.
    for (int i = 0; i < 64 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(fd);
}

} // namespace

// Held by shared pointer, so a Send that found it can finish its work after the hub has dropped it
// from the map; fd is then -1.
struct ConnectionHub::Connection {
    int id = 0;
    int fd = -1; // closed only by the hub's thread, under the lock
    std::mutex mutex;
    std::string out; // queued output from outAt on
    std::size_t outAt = 0;
    bool watchingOutput = false;
    bool closing = false;
    bool reset = false;
    std::size_t counted = 0; // of the queued output, what gQueuedTotal holds
    std::string in; // hub thread only

    // Brings the process's total up to date with what waits now (under the lock).
    void Account()
    {
        // Only the change is applied to the shared total. The values are unsigned, hence the two
        // branches: from 100 counted to 40 waiting subtracts 60.
        const std::size_t now = out.size() - outAt;
        if (now >= counted)
            gQueuedTotal += now - counted;
        else
            gQueuedTotal -= counted - now;
        counted = now;
    }
};

std::size_t ConnectionHub::QueuedTotal()
{
    return gQueuedTotal.load();
}

int ConnectionHub::OutOfDescriptors()
{
    return gOutOfDescriptors.load();
}

// Only registers the descriptors; nothing is accepted until Start. A negative listener handle
// leaves a hub that accepts nothing. The listener keeps its descriptor, which the hub does not
// close.
ConnectionHub::ConnectionHub(TcpListener& listener, Handlers handlers, std::size_t outputLimit)
    : listenFd_(listener.Handle()), handlers_(std::move(handlers)), outputLimit_(outputLimit)
{
    pollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeTag;
    ::epoll_ctl(pollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
    if (listenFd_ >= 0) {
        epoll_event listen{};
        listen.events = EPOLLIN;
        listen.data.u64 = kListenerTag;
        ::epoll_ctl(pollFd_, EPOLL_CTL_ADD, listenFd_, &listen);
    }
}

void ConnectionHub::Start()
{
    // A second call does nothing, nor does one after Stop.
    if (!thread_.joinable() && !stopping_)
        thread_ = std::thread([this] { Run(); });
}

// Must not be called from a handler: those run on the hub thread, which cannot join itself.
void ConnectionHub::Stop()
{
    // Set before the wake-up, so the loop sees it when the write ends its wait.
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
}

// Joining the thread first leaves nobody else to close the descriptors. The closed handler is not
// called for connections ended here, and their unsent output is dropped but still taken off the
// process total.
ConnectionHub::~ConnectionHub()
{
    Stop();
    std::map<int, std::shared_ptr<Connection>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(connections_);
    }
    for (auto& [id, c] : left) {
        std::lock_guard lock(c->mutex);
        CloseInOrder(c->fd);
        c->fd = -1;
        c->out.clear();
        c->outAt = 0;
        c->Account();
    }
    ::close(wakeFd_);
    ::close(pollFd_);
}

std::shared_ptr<ConnectionHub::Connection> ConnectionHub::Find(int id) const
{
    std::lock_guard lock(mutex_);
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second;
}

// Returns a copy of the ids, so callers can loop over them without the lock; a connection may end
// meanwhile, and calls on its id then do nothing.
std::vector<int> ConnectionHub::Open() const
{
    std::lock_guard lock(mutex_);
    std::vector<int> ids;
    ids.reserve(connections_.size());
    for (const auto& [id, c] : connections_)
        ids.push_back(id);
    return ids;
}

int ConnectionHub::Count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

// Counts every connection accepted so far, including those already ended. It can return before the
// opened handler has run for the last one. False means the deadline passed.
bool ConnectionHub::WaitAccepted(int count, int deadlineMs) const
{
    std::unique_lock lock(mutex_);
    return acceptedChanged_.wait_for(lock, std::chrono::milliseconds(deadlineMs),
                                     [&] { return accepted_.load() >= count; });
}

void ConnectionHub::Request(int id)
{
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(id);
    }
    // The eventfd adds up its writes, so several requests may cause one wake-up; ServeRequests
    // takes the whole list anyway.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

// Called with the connection's mutex held. Output is watched only while some waits: a writable
// socket is reported at every wait and would keep the loop spinning.
void ConnectionHub::Watch(Connection& c, bool output)
{
    if (c.watchingOutput == output || c.fd < 0)
        return;
    epoll_event e{};
    e.events = EPOLLIN | (output ? EPOLLOUT : 0u);
    e.data.u64 = static_cast<std::uint64_t>(c.id);
    ::epoll_ctl(pollFd_, EPOLL_CTL_MOD, c.fd, &e);
    c.watchingOutput = output;
}

// True means sent or queued, not received by the peer. False means the connection is unknown,
// closing or has just been given up.
bool ConnectionHub::Send(int id, std::string_view bytes)
{
    const std::shared_ptr<Connection> c = Find(id);
    if (!c)
        return false;
    std::lock_guard lock(c->mutex);
    if (c->fd < 0 || c->closing)
        return false;
    if (bytes.empty())
        return true;
    // A direct send is allowed only with an empty queue, or new bytes would overtake the waiting
    // ones.
    if (c->outAt == c->out.size()) {
        // Nothing waits: as much as the socket takes now, the rest when the peer has read.
        c->out.clear();
        c->outAt = 0;
        const ssize_t n = ::send(c->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            c->closing = c->reset = true;
            Request(id);
            return false;
        }
        // A full socket counts as 0 sent. If it takes 60 of 100 bytes, the last 40 are queued
        // below.
        const std::size_t sent = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (sent == bytes.size())
            return true;
        bytes.remove_prefix(sent);
    }
    c->out.append(bytes);
    c->Account();
    const std::size_t waiting = c->out.size() - c->outAt;
    // Two bounds: one connection's own limit, and the process total, which only hits connections
    // holding more than their fair share, so small queues survive another's backlog.
    if (waiting > outputLimit_ || (waiting > kFairShare && gQueuedTotal.load() > kTotalOutputLimit)) {
        // A client that stopped reading is let go rather than kept in memory without end.
        c->closing = c->reset = true;
        Request(id);
        return false;
    }
    Watch(*c, true);
    return true;
}

int ConnectionHub::SendAll(std::string_view bytes)
{
    int n = 0;
    for (int id : Open())
        n += Send(id, bytes);
    return n;
}

void ConnectionHub::Close(int id, bool reset)
{
    const std::shared_ptr<Connection> c = Find(id);
    if (!c)
        return;
    {
        std::lock_guard lock(c->mutex);
        c->closing = true;
        // A reset once asked for stays, even if an orderly close follows.
        c->reset = c->reset || reset;
    }
    Request(id);
}

void ConnectionHub::CloseAll(bool reset)
{
    for (int id : Open())
        Close(id, reset);
}

void ConnectionHub::Run()
{
    epoll_event events[64];
    while (!stopping_) {
        // Out of descriptors: they may be freed by anyone in the process, not only by a
        // connection of ours ending, so the hub looks again after a while.
        const int n = ::epoll_wait(pollFd_, events, 64, acceptPaused_ ? kAcceptRetryMs : -1);
        // Checked by the clock, since traffic on other connections can end the wait early.
        if (acceptPaused_ && std::chrono::steady_clock::now() - pausedAt_ >= std::chrono::milliseconds(kAcceptRetryMs))
            ResumeAccept();
        for (int i = 0; i < n && !stopping_; ++i) {
            const std::uint64_t tag = events[i].data.u64;
            if (tag == kWakeTag) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
            } else if (tag == kListenerTag) {
                AcceptAll();
            } else if (const std::shared_ptr<Connection> c = Find(static_cast<int>(tag))) {
                if (events[i].events & EPOLLOUT)
                    Flush(c);
                if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                    Read(c);
            }
        }
        // Runs after each batch, whatever woke the loop.
        ServeRequests();
    }
}

void ConnectionHub::AcceptAll()
{
    // Takes at most 64 in a turn; epoll reports the listener again while more wait.
    for (int taken = 0; taken < 64; ++taken) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the waiting connections are taken once one of ours ends.
                ::epoll_ctl(pollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
                // The listener leaves the poll set because its waiting connections would otherwise
                // wake the loop without pause.
                acceptPaused_ = true;
                pausedAt_ = std::chrono::steady_clock::now();
                ++gOutOfDescriptors;
            }
            return;
        }
        // Small answers leave at once instead of waiting for the peer's acknowledgement.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_shared<Connection>();
        // Ids start at 1, clear of the listener's tag. The count rises before the lock is taken
        // and the notice follows it, so WaitAccepted cannot miss the change.
        c->id = ++accepted_;
        c->fd = fd;
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u64 = static_cast<std::uint64_t>(c->id);
        ::epoll_ctl(pollFd_, EPOLL_CTL_ADD, fd, &e);
        {
            std::lock_guard lock(mutex_);
            connections_.emplace(c->id, c);
        }
        acceptedChanged_.notify_all();
        if (handlers_.opened)
            handlers_.opened(c->id);
    }
}

void ConnectionHub::Read(const std::shared_ptr<Connection>& c)
{
    char buffer[16384];
    std::size_t turn = 0;
    bool ended = false;
    // Stopping at the turn limit leaves ended false; epoll reports the unread rest again.
    while (turn < kReadTurn) {
        const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            c->in.append(buffer, static_cast<std::size_t>(n));
            turn += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Runs even when the peer has ended, so its last bytes are delivered. Nothing here empties the
    // buffer: what stays in it is handed over again with the next bytes. A throwing handler ends
    // the connection.
    if (!c->in.empty() && handlers_.received) {
        try {
            handlers_.received(c->id, c->in);
        } catch (...) {
            ended = true;
        }
    }
    if (ended)
        Finish(c);
}

void ConnectionHub::Flush(const std::shared_ptr<Connection>& c)
{
    bool done = false;
    {
        std::lock_guard lock(c->mutex);
        while (c->fd >= 0 && c->outAt < c->out.size()) {
            const ssize_t n =
                ::send(c->fd, c->out.data() + c->outAt, c->out.size() - c->outAt, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c->outAt += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                c->closing = c->reset = true;
            break;
        }
        if (c->outAt == c->out.size()) {
            c->out.clear();
            c->outAt = 0;
            Watch(*c, false);
        } else if (c->outAt > c->out.size() / 2) {
            c->out.erase(0, c->outAt);
            c->outAt = 0;
        }
        c->Account();
        // An orderly close waits for the queue to empty, a reset does not.
        done = c->closing && (c->reset || c->out.empty());
    }
    if (done)
        Finish(c);
}

void ConnectionHub::ServeRequests()
{
    std::vector<int> requests;
    {
        std::lock_guard lock(mutex_);
        requests.swap(requests_);
    }
    for (int id : requests)
        if (const std::shared_ptr<Connection> c = Find(id)) {
            bool now = false;
            {
                std::lock_guard lock(c->mutex);
                // With output still waiting, an orderly close is left to Flush.
                now = c->closing && (c->reset || c->outAt == c->out.size());
            }
            // A connection closing in order goes once its output is written (Flush).
            if (now)
                Finish(c);
        }
}

void ConnectionHub::ResumeAccept()
{
    if (!acceptPaused_)
        return;
    epoll_event listen{};
    listen.events = EPOLLIN;
    listen.data.u64 = kListenerTag;
    ::epoll_ctl(pollFd_, EPOLL_CTL_ADD, listenFd_, &listen);
    acceptPaused_ = false;
}

// Hub thread only. Erasing from the map decides who finishes: when one event brings both Flush and
// Read, the second call finds nothing to erase and leaves.
void ConnectionHub::Finish(const std::shared_ptr<Connection>& c)
{
    {
        std::lock_guard lock(mutex_);
        if (connections_.erase(c->id) == 0)
            return; // finished already
    }
    {
        std::lock_guard lock(c->mutex);
        ::epoll_ctl(pollFd_, EPOLL_CTL_DEL, c->fd, nullptr);
        if (c->reset) {
            // Lingering for zero seconds makes close discard unsent data and reset the link.
            const linger abort{1, 0};
            ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(c->fd);
        } else {
            CloseInOrder(c->fd);
        }
        c->fd = -1;
        c->out.clear();
        c->out.shrink_to_fit();
        c->outAt = 0;
        c->Account();
    }
    // A descriptor has just been freed, so accepting need not wait for the retry time.
    ResumeAccept();
    if (handlers_.closed)
        handlers_.closed(c->id);
}

} // namespace plat::test
