/*
 * Tests TcpSocket and the TcpListener helper over real loopback connections: byte counts, 0 for an
 * orderly end, and -1 or false with a Winsock error number. Many of the tests start from
 * Connect(), which returns a client and its accepted peer in one Link. Two of the cancellation
 * tests run the blocking call on a second thread and call Cancel once the kernel shows that thread
 * asleep, so it is the wake-up that gets tested. Errors are read from the socket's LastError()
 * and, in some tests, from GetLastError().
 */
#include "platform/net/socket.h"

#include "platform/core/lasterror.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace socket_test {

using plat::TcpSocket;
using plat::test::PumpUntil;
using plat::test::TcpListener;

namespace {

// Members are destroyed in reverse order, so the peer and the client go before the listener. A
// test keeps the whole Link alive for as long as it uses either end.
struct Link {
    TcpListener listener;
    TcpSocket client;
    std::unique_ptr<TcpSocket> peer;
};

// A connected client with its accepted peer on loopback.
std::unique_ptr<Link> Connect()
{
    auto link = std::make_unique<Link>();
    EXPECT_TRUE(link->listener.Listening());
    // One thread can connect first and accept afterwards, because the kernel completes the
    // handshake for a listening socket and queues the connection until Accept takes it.
    EXPECT_TRUE(link->client.Connect("127.0.0.1", link->listener.Port(), 5000)) << link->client.LastError();
    link->peer = link->listener.Accept(5000);
    EXPECT_NE(link->peer, nullptr);
    return link;
}

// True once the thread sleeps in the kernel (blocked in poll), read from /proc.
bool ThreadIsBlocked(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The thread name stands in parentheses and may itself hold a ')', so the last one is
    // searched. In "1234 (name) S 1" it is at index 10 and the state letter at index 12. A thread
    // that has ended gives no line, and the result is false.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// A port with nothing listening on it.
int ClosedPort()
{
    // The port in addr stays 0, so bind picks a free one and getsockname reads it back. After the
    // close nobody listens there, and a connect is refused unless another program takes the port
    // in between.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

TEST(TcpSocket, SendsAndReceivesBothWays)
{
    auto link = Connect();
    const std::string big(1 << 20, 'x'); // more than the socket buffers: Send must loop
    // The sender needs its own thread: with 1,048,576 bytes to pass, Send can finish only while
    // the other side is being read.
    std::thread sender([&] { EXPECT_TRUE(link->client.Send(big)); });
    std::string got;
    char buf[65536];
    while (got.size() < big.size()) {
        // Receive may return any part of the stream, so the pieces are added up until the full
        // size is there.
        int n = link->peer->Receive(buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<std::size_t>(n));
    }
    sender.join();
    EXPECT_EQ(got, big);

    ASSERT_TRUE(link->peer->Send("pong"));
    // The zeroed array ends the four received bytes with a null, which the string comparison below
    // needs.
    char reply[8] = {};
    EXPECT_EQ(link->client.Receive(reply, sizeof reply), 4);
    EXPECT_STREQ(reply, "pong");
    EXPECT_EQ(link->client.PeerPort(), link->listener.Port());
    EXPECT_EQ(link->client.PeerAddress(), "127.0.0.1");
    EXPECT_EQ(link->peer->PeerPort(), link->client.LocalPort());
}

TEST(TcpSocket, ReceiveBlockedOnSilentPeerIsCancelledPromptly)
{
    auto link = Connect();
    // tid and done are atomic because they are polled while the reader runs. The plain variables
    // below are read only after join, which orders the accesses.
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    int result = 0;
    DWORD error = 0;
    std::chrono::steady_clock::time_point returned;
    std::thread reader([&] {
        // The directories in /proc/self/task are named by kernel thread id, which is not the value
        // of pthread_self.
        tid = static_cast<pid_t>(syscall(SYS_gettid));
        char buf[16];
        result = link->client.Receive(buf, sizeof buf);
        // The time is taken in the reader, right after Receive returns, so a delay of the main
        // thread in join does not count.
        returned = std::chrono::steady_clock::now();
        error = GetLastError();
        done = true;
    });
    // The peer stays silent; wait until the reader really sleeps in the kernel.
    ASSERT_TRUE(PumpUntil([&] { return tid != 0 && ThreadIsBlocked(tid); }));
    // Had Receive already returned, the cancel would have nothing to wake and the test would prove
    // nothing.
    ASSERT_FALSE(done);
    const auto cancelled = std::chrono::steady_clock::now();
    link->client.Cancel();
    reader.join();
    // The cancel wakes the reader itself: it never waits for a poll interval or a time-out. The
    // bound is loose because a loaded machine may keep the woken thread off a core for a while.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(returned - cancelled);
    EXPECT_LT(elapsed.count(), 2000);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, WSAEINTR);
    // Stays cancelled.
    char buf[4];
    EXPECT_EQ(link->client.Receive(buf, sizeof buf), -1);
    EXPECT_FALSE(link->client.Send("x"));
    EXPECT_EQ(link->client.LastError(), WSAEINTR);
}

TEST(TcpSocket, ConnectBlockedOnFullBacklogIsCancelled)
{
    // A listener that never accepts fills its backlog; further handshakes go unanswered and
    // the connect blocks.
    TcpListener listener(0, 0);
    // Sockets that did connect stay open here, so the connections waiting in the backlog stay
    // live.
    std::vector<std::unique_ptr<TcpSocket>> connected;
    // The kernel decides how many connections it queues, so the test does not assume which attempt
    // blocks. If attempts 0 and 1 connect and 2 sleeps, 2 is cancelled and the test returns;
    // sixteen successes end in FAIL.
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto sock = std::make_unique<TcpSocket>();
        std::atomic<pid_t> tid{0};
        std::atomic<bool> done{false};
        bool ok = false;
        std::thread connector([&] {
            tid = static_cast<pid_t>(syscall(SYS_gettid));
            ok = sock->Connect("127.0.0.1", listener.Port());
            done = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return done || (tid != 0 && ThreadIsBlocked(tid)); }));
        if (done) {
            connector.join();
            ASSERT_TRUE(ok) << sock->LastError();
            connected.push_back(std::move(sock));
            continue;
        }
        sock->Cancel();
        connector.join();
        EXPECT_FALSE(ok);
        EXPECT_EQ(sock->LastError(), WSAEINTR);
        EXPECT_FALSE(sock->Connected());
        return;
    }
    FAIL() << "no connect ever blocked";
}

TEST(TcpSocket, ConnectFailuresGiveWinsockNumbers)
{
    TcpSocket refused;
    EXPECT_FALSE(refused.Connect("127.0.0.1", ClosedPort(), 5000));
    EXPECT_EQ(refused.LastError(), WSAECONNREFUSED);
    EXPECT_EQ(GetLastError(), WSAECONNREFUSED);
    EXPECT_FALSE(refused.Connected());

    TcpSocket unknown;
    // The top-level name "invalid" is reserved and never resolves.
    EXPECT_FALSE(unknown.Connect("no-such-host.invalid", 80, 5000));
    // Without a reachable name server the resolver says "try again" instead.
    EXPECT_TRUE(unknown.LastError() == WSAHOST_NOT_FOUND || unknown.LastError() == WSATRY_AGAIN) << unknown.LastError();

    TcpSocket badPort;
    EXPECT_FALSE(badPort.Connect("127.0.0.1", 0));
    EXPECT_EQ(badPort.LastError(), WSAEINVAL);

    TcpSocket notConnected;
    char buf[4];
    EXPECT_EQ(notConnected.Receive(buf, sizeof buf), -1);
    EXPECT_EQ(notConnected.LastError(), WSAENOTCONN);
}

TEST(TcpSocket, PeerClosingInOrderGivesZeroAndResetGives10054)
{
    struct Case {
        const char* name;
        bool reset;
        int expected;
        DWORD error;
    };
    for (const Case& c : {Case{"orderly", false, 0, 0}, Case{"reset", true, -1, WSAECONNRESET}}) {
        SCOPED_TRACE(c.name);
        auto link = Connect();
        if (c.reset) {
            // Linger switched on with zero seconds makes close send a reset in place of the
            // orderly end.
            linger hard{1, 0};
            setsockopt(link->peer->Handle(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        } else {
            ASSERT_TRUE(link->peer->Send("tail"));
        }
        link->peer->Close();
        char buf[16];
        if (!c.reset) { // data sent before an orderly close still arrives
            EXPECT_EQ(link->client.Receive(buf, sizeof buf), 4);
        }
        // Cleared first, so that an error left by an earlier call is not taken for one from this
        // Receive.
        SetLastError(0);
        EXPECT_EQ(link->client.Receive(buf, sizeof buf), c.expected);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(TcpSocket, SendingToAResetPeerFailsWithoutSigpipe)
{
    auto link = Connect();
    linger hard{1, 0};
    setsockopt(link->peer->Handle(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    link->peer->Close();
    // The first sends may still be buffered; a SIGPIPE would end the test program here.
    bool failed = false;
    // The lambda stores and returns the same value, so sending repeats until one Send fails. The
    // kernel may report ECONNRESET or EPIPE here; both map to WSAECONNRESET, so the check below
    // holds for either.
    ASSERT_TRUE(PumpUntil([&] { return failed = !link->client.Send("data"); }));
    EXPECT_TRUE(failed);
    EXPECT_EQ(link->client.LastError(), WSAECONNRESET);
}

TEST(TcpSocket, ReceiveWithZeroTimeoutReportsTimedOut)
{
    auto link = Connect();
    char buf[4];
    EXPECT_EQ(link->client.Receive(buf, sizeof buf, 0), -1);
    EXPECT_EQ(link->client.LastError(), WSAETIMEDOUT);
    ASSERT_TRUE(link->peer->Send("ok"));
    // With a time-out of 0 Receive does not wait, and the two bytes may not have arrived yet, so
    // it is repeated until they have.
    ASSERT_TRUE(PumpUntil([&] { return link->client.Receive(buf, sizeof buf, 0) == 2; }));
}

TEST(TcpSocket, ErrnoMapsToWinsockNumbers)
{
    const std::pair<int, DWORD> table[] = {
        {ECONNREFUSED, WSAECONNREFUSED}, {ETIMEDOUT, WSAETIMEDOUT},       {ECONNRESET, WSAECONNRESET},
        {EPIPE, WSAECONNRESET},          {ECONNABORTED, WSAECONNABORTED}, {EAGAIN, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEINPROGRESS},   {ENOTCONN, WSAENOTCONN},         {EHOSTUNREACH, WSAEHOSTUNREACH},
        {ENETUNREACH, WSAENETUNREACH},   {EADDRINUSE, WSAEADDRINUSE},     {EINTR, WSAEINTR},
    };
    for (const auto& [err, wsa] : table)
        EXPECT_EQ(plat::WsaErrorFromErrno(err), wsa) << err;
    // Resolver codes are a number range of their own, apart from errno, and therefore have their
    // own mapping function.
    EXPECT_EQ(plat::WsaErrorFromResolver(EAI_NONAME), WSAHOST_NOT_FOUND);
    EXPECT_EQ(plat::WsaErrorFromResolver(EAI_AGAIN), WSATRY_AGAIN);
}

TEST(TcpListener, AcceptIsCancelledFromAnotherThread)
{
    TcpListener listener;
    std::atomic<bool> done{false};
    std::unique_ptr<TcpSocket> accepted;
    std::thread acceptor([&] {
        accepted = listener.Accept();
        done = true;
    });
    // Nothing waits for the acceptor to block first. Cancel may come before or during Accept, and
    // in both orders Accept has to end with null.
    listener.Cancel();
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    acceptor.join();
    EXPECT_EQ(accepted, nullptr);
}

} // namespace socket_test
