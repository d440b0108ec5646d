#include "testsupport/loopbackfloor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::test {

namespace {

// A connected pair of loopback TCP sockets (sender, receiver), Nagle off on the sender as our
// clients and test peers have it; -1s when the machine refuses.
struct SocketPair {
    int sender = -1;
    int receiver = -1;

    SocketPair()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            if (listener >= 0)
                ::close(listener);
            return;
        }
        sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (sender >= 0 && ::connect(sender, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            receiver = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int one = 1;
            ::setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
        ::close(listener);
    }
    ~SocketPair()
    {
        if (sender >= 0)
            ::close(sender);
        if (receiver >= 0)
            ::close(receiver);
    }
    bool Ok() const { return sender >= 0 && receiver >= 0; }
};

bool SendAll(int fd, const char* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The receiving end: a thread blocked in recv counts whole items and hands the count to a second
// thread through a mutex and a condition variable; the second thread calls onArrived(first,
// end) for the items new since its last wake, on its own thread.
template <class OnArrived>
class FloorReceiver {
public:
    FloorReceiver(int fd, std::size_t itemBytes, OnArrived onArrived)
        : fd_(fd), itemBytes_(itemBytes), onArrived_(std::move(onArrived))
    {
        waker_ = std::thread([this] { WakeBody(); });
        reader_ = std::thread([this] { ReadBody(); });
    }
    // Call after the sender closed its end.
    void Join()
    {
        reader_.join();
        waker_.join();
    }

private:
    void ReadBody()
    {
        std::string buffer(1 << 16, '\0');
        std::uint64_t bytes = 0;
        for (;;) {
            const ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), 0);
            if (got <= 0)
                break;
            bytes += static_cast<std::uint64_t>(got);
            std::lock_guard lock(mutex_);
            items_ = bytes / itemBytes_;
            cv_.notify_one();
        }
        std::lock_guard lock(mutex_);
        done_ = true;
        cv_.notify_one();
    }

    void WakeBody()
    {
        std::uint64_t seen = 0;
        for (;;) {
            std::uint64_t now;
            bool done;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return done_ || items_ != seen; });
                now = items_;
                done = done_;
            }
            if (now != seen)
                onArrived_(seen, now);
            seen = now;
            if (done)
                return;
        }
    }

    int fd_;
    std::size_t itemBytes_;
    OnArrived onArrived_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::uint64_t items_ = 0;
    bool done_ = false;
    std::thread reader_;
    std::thread waker_;
};

} // namespace

LatencyFigures Percentiles(std::vector<std::int64_t>& ns)
{
    LatencyFigures f;
    f.samples = ns.size();
    if (ns.empty())
        return f;
    std::sort(ns.begin(), ns.end());
    auto at = [&](double p) {
        return static_cast<double>(ns[std::min(ns.size() - 1, static_cast<std::size_t>(p * ns.size()))]) / 1000.0;
    };
    f.p50Us = at(0.50);
    f.p99Us = at(0.99);
    f.p999Us = at(0.999);
    f.maxUs = static_cast<double>(ns.back()) / 1000.0;
    return f;
}

void LoopbackFloorPaced(double perSecond, double seconds, std::size_t itemBytes, double warmUpSeconds,
                        std::vector<std::int64_t>& samples)
{
    SocketPair pair;
    if (!pair.Ok() || itemBytes == 0)
        return;
    const auto count = static_cast<std::uint64_t>(perSecond * seconds);
    const auto warmUp = static_cast<std::uint64_t>(perSecond * warmUpSeconds);
    std::vector<std::int64_t> latencies; // the second thread's until it is joined
    latencies.reserve(count);
    std::atomic<std::int64_t> beginNs{0};
    auto arrived = [&](std::uint64_t first, std::uint64_t end) {
        const std::int64_t now = SteadyNowNs();
        const Pacer pacer(perSecond, beginNs.load());
        for (std::uint64_t i = std::max(first, warmUp); i < end; ++i)
            latencies.push_back(now - pacer.DueNs(i));
    };
    FloorReceiver receiver(pair.receiver, itemBytes, arrived);

    const Pacer pacer(perSecond);
    beginNs = pacer.BeginNs();
    const std::string item(itemBytes, 'x');
    std::string batch;
    std::uint64_t sent = 0;
    while (sent < count) {
        const std::uint64_t due = std::min(pacer.Due(), count);
        if (due <= sent) {
            std::this_thread::sleep_for(Pacer::Idle);
            continue;
        }
        batch.clear();
        for (; sent < due; ++sent)
            batch += item;
        if (!SendAll(pair.sender, batch.data(), batch.size()))
            break;
    }
    ::shutdown(pair.sender, SHUT_WR);
    receiver.Join();
    samples.insert(samples.end(), latencies.begin(), latencies.end());
}

LatencyFigures LoopbackFloorPaced(double perSecond, double seconds, std::size_t itemBytes, double warmUpSeconds)
{
    std::vector<std::int64_t> samples;
    LoopbackFloorPaced(perSecond, seconds, itemBytes, warmUpSeconds, samples);
    return Percentiles(samples);
}

void LoopbackFloorOneByOne(int count, std::size_t itemBytes, std::vector<std::int64_t>& samples)
{
    SocketPair pair;
    if (!pair.Ok() || itemBytes == 0 || count <= 0)
        return;
    std::atomic<std::uint64_t> arrivedCount{0};
    std::atomic<std::int64_t> arrivedNs{0};
    auto arrived = [&](std::uint64_t, std::uint64_t end) {
        // The stamp is stored before the count moves, so the sender never reads an older one.
        arrivedNs.store(SteadyNowNs(), std::memory_order_relaxed);
        arrivedCount.store(end, std::memory_order_release);
    };
    FloorReceiver receiver(pair.receiver, itemBytes, arrived);

    const std::string item(itemBytes, 'x');
    for (int i = 0; i < count; ++i) {
        const std::int64_t start = SteadyNowNs();
        if (!SendAll(pair.sender, item.data(), item.size()))
            break;
        while (arrivedCount.load(std::memory_order_acquire) <= static_cast<std::uint64_t>(i))
            std::this_thread::yield();
        samples.push_back(arrivedNs.load(std::memory_order_relaxed) - start);
    }
    ::shutdown(pair.sender, SHUT_WR);
    receiver.Join();
}

LatencyFigures LoopbackFloorOneByOne(int count, std::size_t itemBytes)
{
    std::vector<std::int64_t> samples;
    LoopbackFloorOneByOne(count, itemBytes, samples);
    return Percentiles(samples);
}

} // namespace plat::test
