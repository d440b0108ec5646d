// The local market under clients that flood it: what they send is kept only as far as the tests
// read it, a frame that never ends drops its client, and descriptors run out and come back
// without leaving a port deaf. Loopback only.
#include "testsupport/localmarket/localmarket.h"

#include "common/codecs/encodetext.h"
#include "testsupport/connectionhub.h"
#include "testsupport/orderserver.h"
#include "testsupport/quoteserver.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace floods_test {

using namespace ::localmarket;
using plat::test::PumpUntil;

namespace {

constexpr std::uint32_t kTradeDate = 20261217;

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A socket of the test's own, made before it is connected (so that no descriptor is needed
// then), whose answers a thread of its own reads and throws away.
class RawClient {
public:
    RawClient() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) { }
    ~RawClient()
    {
        StopDraining();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Connect(int port)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        return ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    // Writes all of it; false once the market has dropped the link.
    bool Send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // What arrives within the deadline, up to the first bytes that hold want.
    std::string ReadUntil(const std::string& want, int deadlineMs)
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (got.find(want) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    void StartDraining()
    {
        drainer_ = std::thread([this] {
            char buffer[65536];
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0 && ::recv(fd_, buffer, sizeof buffer, 0) <= 0)
                    return;
            }
        });
    }
    void StopDraining()
    {
        stop_ = true;
        if (drainer_.joinable())
            drainer_.join();
    }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread drainer_;
};

// The demonstration user's quote log-in frame.
std::string QuoteLogIn()
{
    const int stamp = 1234567;
    const std::string plain = "demo,demo1234,2.1,ANY,KVTR,dupfut=1,otc4=Y,bhno=9A95,pswdln=8,rlot=1,";
    char head[16];
    std::snprintf(head, sizeof head, "%c%c%c%08d", 0xFF, 6, 7, stamp);
    return std::string(head, 11) + EncodeText(plain, 1, 0, stamp) + "\xEF\xFE";
}

class LocalMarketFloods : public ::testing::Test {
protected:
    LocalMarketFloods()
    {
        Options o;
        o.data = LOCALMARKET_DATA;
        o.tradeDate = kTradeDate;
        o.startTime = 93000;
        o.rate = 200;
        market_ = std::make_unique<LocalMarket>(o);
        EXPECT_TRUE(market_->Ok()) << market_->Error();
    }
    std::unique_ptr<LocalMarket> market_;
};

// 2,000,000 heartbeats on the quote port and 1,000 envelopes of 99 KB on the order port: the
// market keeps the recent ones for the tests that read them, and its memory stays where it was.
TEST_F(LocalMarketFloods, HeartbeatsAndLargeEnvelopesKeepTheMemoryFlat)
{
    RawClient quotes, orders;
    ASSERT_TRUE(quotes.Connect(market_->QuotePort()));
    ASSERT_TRUE(orders.Connect(market_->OrderPort()));
    quotes.StartDraining();
    orders.StartDraining();
    const std::string beats = [] {
        std::string b;
        for (int i = 0; i < 100000; ++i)
            b += "\xFF\x03\xFE";
        return b;
    }();
    const std::string envelope = plat::test::OrderServer::Envelope("1=0;2=0;9999=" + std::string(99 * 1000, 'x') + ";");
    // A first round settles what is kept for good (the rings filled, the allocators' caches).
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(quotes.Send(beats));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(orders.Send(envelope));
    ASSERT_TRUE(PumpUntil([&] { return market_->Quotes().Heartbeats() >= 200000; }, 60000));
    ASSERT_TRUE(PumpUntil([&] { return market_->Orders().ReceivedCount() >= 100; }, 60000));
    const long before = ResidentKb();

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(quotes.Send(beats));
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(orders.Send(envelope));
    EXPECT_TRUE(PumpUntil([&] { return market_->Quotes().Heartbeats() >= 2200000; }, 120000))
        << market_->Quotes().Heartbeats();
    EXPECT_TRUE(PumpUntil([&] { return market_->Orders().ReceivedCount() >= 1100; }, 120000))
        << market_->Orders().ReceivedCount();
    EXPECT_LT(ResidentKb() - before, 20 * 1024) << "kB more after the flood";

    EXPECT_LE(market_->Quotes().Frames().size(), plat::test::QuoteServer::kKeptFrames);
    EXPECT_FALSE(market_->Orders().Received().empty()) << "the recent envelopes are still there to read";
}

// A quote frame that never ends: the client is dropped once it is longer than any client frame,
// within a second, and another client is answered meanwhile.
TEST_F(LocalMarketFloods, AnUnterminatedQuoteFrameDropsItsClientWithinASecond)
{
    RawClient flood, other;
    ASSERT_TRUE(flood.Connect(market_->QuotePort()));
    ASSERT_TRUE(other.Connect(market_->QuotePort()));
    const std::string chunk(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    bool dropped = !flood.Send("\xFF\x01\x01");
    std::size_t sent = 0;
    while (!dropped && sent < (std::size_t(200) << 20)) {
        dropped = !flood.Send(chunk);
        sent += chunk.size();
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(dropped) << sent << " bytes taken";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    ASSERT_TRUE(other.Send(QuoteLogIn()));
    EXPECT_FALSE(other.ReadUntil("\xFF", 10000).empty()) << "the other client is answered";
}

// Descriptors run out while clients knock on every port; once they are free again, every port
// takes its waiting client and answers it, though none of its own connections ended.
TEST_F(LocalMarketFloods, EveryPortServesAgainAfterTheDescriptorsRanOut)
{
    RawClient quotes, orders, cloud;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const int outBefore = plat::test::ConnectionHub::OutOfDescriptors();
    std::vector<int> fillers;
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        fillers.push_back(fd);
    }
    const bool connected = quotes.Connect(market_->QuotePort()) && orders.Connect(market_->OrderPort()) &&
        cloud.Connect(market_->CloudPort());
    // The market tries to take them and cannot, on each of the three ports.
    const bool waiting =
        PumpUntil([&] { return plat::test::ConnectionHub::OutOfDescriptors() >= outBefore + 3; }, 10000);
    for (int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(fillers.empty());

    ASSERT_TRUE(quotes.Send(QuoteLogIn()));
    EXPECT_FALSE(quotes.ReadUntil("\xFF", 10000).empty()) << "the quote port";
    ASSERT_TRUE(orders.Send(plat::test::OrderServer::Envelope("1=9;2=1;48= ;28=demo;47=demo1234;")));
    EXPECT_NE(orders.ReadUntil("8=FIX4.3", 10000).find("8=FIX4.3"), std::string::npos) << "the order port";
    ASSERT_TRUE(cloud.Send("GET /quote_product_service.jsp?Source=NET&Type=query_eaccount&Param=EACCOUNT%3Ddemo "
                           "HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_NE(cloud.ReadUntil("</result>", 10000).find("HTTP/1.1 200"), std::string::npos) << "the cloud port";
}

// The cloud service's queries carry no password: the market's user changes its lists only while
// it is logged in at the market, and anyone else never.
using LocalMarketCloud = LocalMarketFloods;

TEST_F(LocalMarketCloud, ListsChangeOnlyWhileTheirUserIsLoggedIn)
{
    const std::string set = "/quote_product_service.jsp?Source=NET&Type=set_group&Param=EACCOUNT%3DDEMO%26GROUP_NO%3D1"
                            "%26GROUP%5FNAME%3DA%26PRODUCTS%3D";
    const std::string query = "/quote_product_service.jsp?Source=NET&Type=query_eaccount&Param=EACCOUNT%3DDEMO";
    EXPECT_NE(market_->Cloud().Answer(set).find("not logged in"), std::string::npos);
    EXPECT_NE(market_->Cloud().Answer(query).find("group_count=\"0\""), std::string::npos);
    {
        RawClient orders;
        ASSERT_TRUE(orders.Connect(market_->OrderPort()));
        ASSERT_TRUE(orders.Send(plat::test::OrderServer::Envelope("1=9;2=1;48= ;28=demo;47=demo1234;")));
        ASSERT_NE(orders.ReadUntil("8=FIX4.3", 10000).find("8=FIX4.3"), std::string::npos);
        ASSERT_TRUE(
            PumpUntil([&] { return market_->Cloud().Answer(set).find("<message></message>") != std::string::npos; }));
        EXPECT_NE(market_->Cloud().Answer(query).find("group_count=\"1\""), std::string::npos);
        const std::string other =
            "/quote_product_service.jsp?Source=NET&Type=set_group&Param=EACCOUNT%3DOTHER%26GROUP_NO%3D1";
        EXPECT_NE(market_->Cloud().Answer(other).find("not logged in"), std::string::npos);
    }
    EXPECT_TRUE(PumpUntil([&] { return market_->Cloud().Answer(set).find("not logged in") != std::string::npos; }));
}

// Clients that stop reading, each under its own limit: what waits for all of them together stays
// bounded (the largest waiting are let go once the total is past its limit), and a client that
// reads is still served.
TEST(ConnectionHubBudget, TheOutputOfStalledClientsIsBoundedInTotal)
{
    plat::test::TcpListener listener;
    std::unique_ptr<plat::test::ConnectionHub> hub;
    plat::test::ConnectionHub::Handlers echo;
    echo.received = [&](int id, std::string& pending) {
        hub->Send(id, pending);
        pending.clear();
    };
    hub = std::make_unique<plat::test::ConnectionHub>(listener, echo);
    hub->Start();
    constexpr int kStalled = 4; // each could hold 64 MB: 256 MB in all
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (int i = 0; i < kStalled; ++i) {
        stalled.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(stalled.back()->Connect(listener.Port()));
    }
    ASSERT_TRUE(PumpUntil([&] { return hub->Count() == kStalled; }));
    const std::size_t before = plat::test::ConnectionHub::QueuedTotal();
    const std::string block(std::size_t(2) << 20, 'x');
    std::size_t most = 0;
    for (int id : hub->Open())
        while (hub->Send(id, block))
            most = std::max(most, plat::test::ConnectionHub::QueuedTotal() - before);
    EXPECT_LE(most, plat::test::ConnectionHub::kTotalOutputLimit + 2 * block.size());
    RawClient reader;
    ASSERT_TRUE(reader.Connect(listener.Port()));
    ASSERT_TRUE(reader.Send("ping"));
    EXPECT_EQ(reader.ReadUntil("ping", 10000), "ping");
    hub.reset();
    EXPECT_EQ(plat::test::ConnectionHub::QueuedTotal(), before) << "what the hub held is given back";
}

} // namespace

} // namespace floods_test
