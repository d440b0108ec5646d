#include "testsupport/loopbackfloor.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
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

// Connects a pair of loopback TCP sockets (sender, receiver), Nagle off on the sender as our
// clients and test peers have it; false (nothing open) when the machine refuses.
bool ConnectPair(int& sender, int& receiver)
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
        return false;
    }
    sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sender >= 0 && ::connect(sender, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        receiver = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        const int one = 1;
        ::setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ::close(listener);
    if (sender >= 0 && receiver >= 0)
        return true;
    if (sender >= 0)
        ::close(sender);
    sender = receiver = -1;
    return false;
}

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

} // namespace

// The receiving end: a thread blocked in recv counts whole items (over the connection's life)
// and hands the count to a second thread through a mutex and a condition variable; the second
// thread stamps its wake, calls the caller's handler for the items new since its last wake, and
// then publishes the count and the stamp.
class LoopbackFloor::Receiver {
public:
    using Handler = std::function<void(std::uint64_t first, std::uint64_t end, std::int64_t wokeNs)>;

    Receiver(int fd, std::size_t itemBytes) : fd_(fd), itemBytes_(itemBytes)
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
    // Only while no item is in flight (every item sent has been handled).
    void SetHandler(Handler handler)
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    // Items handled so far, and the wake stamp of the last ones; the stamp is stored before the
    // count moves, so a reader that sees the count sees its stamp.
    std::uint64_t Handled() const { return handled_.load(std::memory_order_acquire); }
    std::int64_t HandledNs() const { return handledNs_.load(std::memory_order_relaxed); }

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
            {
                std::lock_guard lock(mutex_);
                items_ = bytes / itemBytes_;
            }
            // Told after the lock is let go, as the message queues do: woken under it, the
            // second thread would block on the lock at once and sleep a second time, and the
            // floor would be slower than plain code need be.
            cv_.notify_one();
        }
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
    }

    void WakeBody()
    {
        std::uint64_t seen = 0;
        for (;;) {
            std::uint64_t now;
            bool done;
            Handler handler;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return done_ || items_ != seen; });
                now = items_;
                done = done_;
                handler = handler_;
            }
            if (now != seen) {
                const std::int64_t woke = SteadyNowNs();
                if (handler)
                    handler(seen, now, woke);
                handledNs_.store(woke, std::memory_order_relaxed);
                handled_.store(now, std::memory_order_release);
            }
            seen = now;
            if (done)
                return;
        }
    }

    int fd_;
    std::size_t itemBytes_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::uint64_t items_ = 0;
    bool done_ = false;
    Handler handler_;
    std::atomic<std::uint64_t> handled_{0};
    std::atomic<std::int64_t> handledNs_{0};
    std::thread reader_;
    std::thread waker_;
};

LoopbackFloor::LoopbackFloor(std::size_t itemBytes) : itemBytes_(itemBytes)
{
    if (itemBytes_ > 0 && ConnectPair(sender_, receiver_))
        threads_ = std::make_unique<Receiver>(receiver_, itemBytes_);
}

LoopbackFloor::~LoopbackFloor()
{
    if (threads_) {
        ::shutdown(sender_, SHUT_WR);
        threads_->Join();
    }
    if (sender_ >= 0)
        ::close(sender_);
    if (receiver_ >= 0)
        ::close(receiver_);
}

bool LoopbackFloor::Ok() const
{
    return threads_ != nullptr;
}

bool LoopbackFloor::WaitHandled()
{
    // Yields rather than sleeps: the floor's wake is what is measured. A connection that broke
    // mid-item never delivers it; the deadline ends the wait then.
    const std::int64_t deadline = SteadyNowNs() + std::int64_t{30'000'000'000};
    while (threads_->Handled() < sent_) {
        if (SteadyNowNs() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

void LoopbackFloor::Paced(double perSecond, double seconds, double warmUpSeconds, std::vector<std::int64_t>& samples,
                          int batchUs)
{
    if (!Ok())
        return;
    const auto count = static_cast<std::uint64_t>(perSecond * seconds);
    const auto warmUp = static_cast<std::uint64_t>(perSecond * warmUpSeconds);
    const std::uint64_t base = sent_;
    std::vector<std::int64_t> latencies; // the second thread's until every item is handled
    latencies.reserve(count);
    const Pacer pacer(perSecond);
    threads_->SetHandler([&](std::uint64_t first, std::uint64_t end, std::int64_t woke) {
        for (std::uint64_t i = std::max(first, base + warmUp); i < end; ++i)
            latencies.push_back(woke - pacer.DueNs(i - base));
    });
    const std::string item(itemBytes_, 'x');
    const std::int64_t batchNs = std::int64_t{std::max(batchUs, 0)} * 1000;
    std::string batch;
    PacedSender sender;
    const std::uint64_t sent = sender.Run(pacer, count, batchNs, [&](std::uint64_t from, std::uint64_t to) {
        batch.clear();
        for (std::uint64_t i = from; i < to; ++i)
            batch += item;
        return SendAll(sender_, batch.data(), batch.size());
    });
    sent_ += sent;
    WaitHandled();
    threads_->SetHandler(nullptr);
    samples.insert(samples.end(), latencies.begin(), latencies.end());
}

void LoopbackFloor::OneByOne(int count, std::vector<std::int64_t>& samples)
{
    if (!Ok())
        return;
    const std::string item(itemBytes_, 'x');
    for (int i = 0; i < count; ++i) {
        const std::int64_t start = SteadyNowNs();
        if (!SendAll(sender_, item.data(), item.size()))
            break;
        ++sent_;
        if (!WaitHandled())
            break;
        samples.push_back(threads_->HandledNs() - start);
    }
}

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
    LoopbackFloor(itemBytes).Paced(perSecond, seconds, warmUpSeconds, samples);
}

LatencyFigures LoopbackFloorPaced(double perSecond, double seconds, std::size_t itemBytes, double warmUpSeconds)
{
    std::vector<std::int64_t> samples;
    LoopbackFloorPaced(perSecond, seconds, itemBytes, warmUpSeconds, samples);
    return Percentiles(samples);
}

void LoopbackFloorOneByOne(int count, std::size_t itemBytes, std::vector<std::int64_t>& samples)
{
    LoopbackFloor(itemBytes).OneByOne(count, samples);
}

LatencyFigures LoopbackFloorOneByOne(int count, std::size_t itemBytes)
{
    std::vector<std::int64_t> samples;
    LoopbackFloorOneByOne(count, itemBytes, samples);
    return Percentiles(samples);
}

} // namespace plat::test
