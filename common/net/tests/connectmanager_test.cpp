// The connection manager against loopback peers: host lists read and rewritten in the order
// that worked, ports and addresses tried in their remembered order, the fall-back to saved
// addresses, black lists, the CONNECT tunnel through a proxy peer, disconnect modes in the log,
// and the proxy password kept out of the settings file and the log.
#include "common/net/connectmanager.h"

#include "common/base/routinelog.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/meminifile.h"
#include "platform/net/socket.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace connectmanager_test {

namespace fs = std::filesystem;
using plat::test::TcpListener;

namespace {

// A port on which nothing listens (a listener that was closed again).
int ClosedPort()
{
    // The number has to be read while the listener is still open; once it is closed, a connect to
    // that port is refused rather than left waiting.
    TcpListener l;
    const int port = l.Port();
    l.Close();
    return port;
}

// Accepts connections and keeps them open; optionally records the first bytes of each and
// answers them with a scripted reply (a proxy's CONNECT answer).
class Peer {
public:
    // The thread is started in the body, when the members declared after thread_, among them the
    // mutex, already exist. It serves one connection at a time: with a reply or with record set it
    // first waits for bytes, so the next client is not accepted until the current one has sent
    // something or the wait has ended.
    explicit Peer(std::string reply = {}, bool record = false) : reply_(std::move(reply)), record_(record)
    {
        thread_ = std::thread([this] {
            while (auto s = listener_.Accept()) {
                if (!reply_.empty() || record_) {
                    char buf[2048];
                    const int n = s->Receive(buf, sizeof buf, 5000);
                    // This lock ends with the block. The one below takes the same mutex again,
                    // which std::mutex does not allow while the first is still held.
                    std::lock_guard lock(mutex_);
                    if (n > 0)
                        received_.append(buf, static_cast<std::size_t>(n));
                    if (!reply_.empty())
                        s->Send(reply_);
                }
                std::lock_guard lock(mutex_);
                sockets_.push_back(std::move(s));
                // Counted only after the socket is stored, so a test that sees Accepted() reach 1
                // can call CloseAll and be sure that this connection is among those closed.
                ++accepted_;
            }
        });
    }
    ~Peer()
    {
        // Cancel makes the waiting Accept return nothing, which ends the loop; join on its own
        // would wait for a client that never comes.
        listener_.Cancel();
        thread_.join();
    }
    int Port() const { return listener_.Port(); }
    int Accepted() const { return accepted_.load(); }
    std::string Received()
    {
        // A copy is made under the lock, because the peer's thread may append at the same time.
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Closes the accepted connections in order (the server going away).
    void CloseAll()
    {
        std::lock_guard lock(mutex_);
        sockets_.clear();
    }

private:
    TcpListener listener_;
    std::string reply_;
    bool record_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<plat::TcpSocket>> sockets_;
    std::string received_;
    // Atomic because Accepted() reads it without the mutex.
    std::atomic<int> accepted_{0};
};

// Gives each test a temporary application folder of its own. root stands first because the paths
// below are built from it in order of declaration; they end in '/' so that file names can be
// appended directly.
struct Fixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::string configDir = root.Path() + "Quote/Config/";
    std::string logRoot = root.Path() + "Quote/";
    std::string systemDir = root.Path() + "System/";

    Fixture()
    {
        fs::create_directories(configDir);
        // Per-user settings that follow the XDG convention land under the temporary root this way,
        // not in the account running the tests. It is set before a test body creates its first
        // manager.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
    }
    ~Fixture() override { unsetenv("XDG_CONFIG_HOME"); }

    // Joins the text of the files in the log folder. The iterator throws when the folder is
    // missing, so a manager must have set up its log first. Directory order is unspecified, so
    // comparing positions in the text makes sense only within one file.
    std::string Log() const
    {
        std::string all;
        for (const auto& e : fs::directory_iterator(logRoot + "Log/Routine/Connect"))
            all += root.Read(fs::relative(e.path(), root.Path()).string());
        return all;
    }
    // Line ends as the INI writer makes them do not matter here.
    std::string HostFile() const
    {
        std::string text = root.Read("Quote/Config/HostInfo.ini");
        std::erase(text, '\r');
        return text;
    }
};

// Keeps only whether an entry was passed, not the pointer, so a record does not depend on the
// manager's hosts.
struct ErrorRecord {
    bool hasEntry;
    int error;
    int port;
    std::string address;
};

} // namespace

using ConnectManager = Fixture;

// The default file takes the place of the existing host list, grouped by Type and with the
// Default=1 host in front. Addresses come from ItemNN lines that hold text: Count=2 with a blank
// Item01 gives one address, and Count=99999999 with a single line also gives one. A section name
// without a port takes it from Port, and a missing Name becomes the host.
TEST_F(ConnectManager, HostListOrderDefaultsAndOtherHosts)
{
    root.Write("Quote/Config/DefaultHostInfo.ini",
               "[a.example:1660]\nName=Alpha\nCount=2\nItem00=10.0.0.1\nItem01=\nType=0\n"
               "[b.example]\nPort=80\nDefault=1\nComp=KV\nCount=99999999\nItem00=10.0.0.2\n"
               "[c.example:443]\nType=1\n");
    root.Write("Quote/Config/HostInfo.ini", "[old.example:1]\n");
    TConnectManager m(configDir, logRoot);
    // The default file replaced the host list once.
    EXPECT_FALSE(fs::exists(configDir + "DefaultHostInfo.ini"));
    // Type 0 holds b.example and a.example, Type 1 only c.example; old.example from the replaced
    // file is in neither.
    ASSERT_EQ(m.GetHostCount(0), 2);
    ASSERT_EQ(m.GetHostCount(1), 1);
    const THostInfo* first = m.GetHost(0, 0);
    EXPECT_EQ(first->Host, "b.example");
    EXPECT_EQ(first->Port, 80);
    EXPECT_EQ(first->Name, "b.example");
    EXPECT_EQ(first->Comp, "KV");
    EXPECT_EQ(first->Addresses, std::vector<std::string>{"10.0.0.2"});
    const THostInfo* second = m.GetHost(0, 1);
    EXPECT_EQ(second->Name, "Alpha");
    EXPECT_EQ(second->Port, 1660);
    EXPECT_EQ(second->Addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(m.GetHost(1, 0)->Host, "c.example");
    try {
        // Two hosts have the indexes 0 and 1, so 2 is the first one out of range; ADD_FAILURE is
        // reached only if nothing was thrown.
        m.GetHost(0, 2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Index out of bounds. (2)");
    }
    EXPECT_NE(Log().find("LoadFile : "), std::string::npos);

    // One address is black-listed by hand to show the saved form: BlackList is a count, and the
    // addresses follow as BlackListItemNN after the normal items.
    m.GetHost(0, 1)->BlackList = {"10.0.0.9"};
    m.SaveHostInfo();
    const std::string saved = HostFile();
    EXPECT_NE(saved.find("[b.example:80]\nName=b.example\nComp=KV\nType=0\nDefault=1\nBlackList=0\n"
                         "DroppedOut=0\nCount=1\nItem00=10.0.0.2\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("[a.example:1660]\nName=Alpha\nType=0\nDefault=0\nBlackList=1\nDroppedOut=0\n"
                         "Count=1\nItem00=10.0.0.1\nBlackListItem00=10.0.0.9\n"),
              std::string::npos)
        << saved;
    // Hosts of Type 0 are written before those of Type 1.
    EXPECT_LT(saved.find("[a.example:1660]"), saved.find("[c.example:443]"));
}

// The list is closedA;closedB;peer. Two refusals are reported, the third port connects, and the
// list is saved with the peer's port in front, the order of the others kept and a ';' after the
// last one.
TEST_F(ConnectManager, PortsAreTriedInTheirRememberedOrder)
{
    Peer peer;
    const int closedA = ClosedPort();
    const int closedB = ClosedPort();
    root.Write("Quote/Config/HostInfo.ini",
               "[127.0.0.1:" + std::to_string(peer.Port()) + "]\nPorts=" + std::to_string(closedA) + ";" +
                   std::to_string(closedB) + ";" + std::to_string(peer.Port()) + "\n");
    TConnectManager m(configDir, logRoot);
    std::vector<ErrorRecord> errors;
    int connects = 0;
    m.OnConnectError = [&](TConnectManager*, THostInfo* e, int error, int port, const std::string& address) {
        errors.push_back({e != nullptr, error, port, address});
    };
    m.OnConnected = [&](TConnectManager*) { ++connects; };
    m.AutoConnect();
    ASSERT_TRUE(m.Connected());
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(m.ConnectedPort(), peer.Port());
    EXPECT_EQ(m.ConnectedIP(), "127.0.0.1");
    // Exactly two: the extra report with port 0 comes only when the whole connect fails.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].port, closedA);
    EXPECT_EQ(errors[0].error, 10061);
    EXPECT_EQ(errors[1].port, closedB);
    const std::string rotated =
        std::to_string(peer.Port()) + ";" + std::to_string(closedA) + ";" + std::to_string(closedB) + ";";
    EXPECT_EQ(m.GetHost(0, 0)->Ports, rotated);
    EXPECT_NE(HostFile().find("Ports=" + rotated), std::string::npos);
    // The section was written without Default; the successful connect marks its host.
    EXPECT_NE(HostFile().find("Default=1"), std::string::npos);

    // The next connect tries the port that answered first: no failed attempt.
    m.Disconnect(dmUserAsked);
    // The old records are dropped so that the list shows only the second connect.
    errors.clear();
    m.AutoConnect();
    EXPECT_TRUE(m.Connected());
    EXPECT_TRUE(errors.empty());
    m.Disconnect(dmUserAsked);
}

// Names under .invalid are reserved never to resolve, so the manager has to fall back on the
// ItemNN addresses of the file.
TEST_F(ConnectManager, SavedAddressesServeWhenTheNameDoesNotResolve)
{
    Peer peer;
    // 127.0.0.2 refuses (the peer listens on 127.0.0.1 only); the second address answers and
    // moves to the front.
    root.Write("Quote/Config/HostInfo.ini",
               "[no-such-host.invalid:" + std::to_string(peer.Port()) +
                   "]\nCount=2\nItem00=127.0.0.2\nItem01=127.0.0.1\n");
    TConnectManager m(configDir, logRoot);
    m.AutoConnect();
    ASSERT_TRUE(m.Connected());
    EXPECT_EQ(m.GetHost(0, 0)->Addresses, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
    EXPECT_NE(HostFile().find("Item00=127.0.0.1\nItem01=127.0.0.2"), std::string::npos) << HostFile();
    const std::string log = Log();
    const auto listing = log.find("QueryIP - Listing IPs From File:");
    ASSERT_NE(listing, std::string::npos);
    EXPECT_LT(listing, log.find(">127.0.0.2", listing));
    EXPECT_NE(log.find("Connect Fail. 10061"), std::string::npos);
    EXPECT_NE(log.find("Connected - IP=127.0.0.1, Port=" + std::to_string(peer.Port())), std::string::npos);
}

TEST_F(ConnectManager, ConnectionTestGoesFirstAndALinkThatFailsItMovesOn)
{
    // 127.0.0.2 accepts and resets the link inside the manager's pause between connecting and
    // sending the test text, so the text cannot go out there; 127.0.0.1 on the same port takes
    // it and keeps the link. The reset comes half way through the pause: a reset that met the
    // connect itself would fail the connect instead, before the test.
    Peer peer({}, true);
    TcpListener resetting(peer.Port(), 16, "127.0.0.2");
    ASSERT_TRUE(resetting.Listening()) << resetting.Error();
    std::thread resetter([&] {
        while (auto s = resetting.Accept()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Lingering switched on with a time of 0 makes the close send a reset instead of a
            // normal end. The close itself comes at the end of the loop body, when s goes out of
            // scope.
            const linger abortive{1, 0};
            setsockopt(s->Handle(), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        }
    });
    root.Write("Quote/Config/HostInfo.ini",
               "[no-such-host.invalid:" + std::to_string(peer.Port()) +
                   "]\nCount=2\nItem00=127.0.0.2\nItem01=127.0.0.1\n");
    TConnectManager m(configDir, logRoot);
    m.TestConnection = true;
    m.AutoConnect();
    // Cancelled and joined before the ASSERT below: a failed ASSERT leaves the test at once, and
    // destroying a thread that is still joinable ends the whole program.
    resetting.Cancel();
    resetter.join();
    ASSERT_TRUE(m.Connected()) << Log();
    EXPECT_EQ(m.ConnectedIP(), "127.0.0.1");
    // The peer's thread records the text at its own pace, so the check waits for it. Comparing the
    // whole record also shows that nothing else was sent first.
    EXPECT_TRUE(plat::test::PumpUntil([&] { return peer.Received() == "Connection Testing"; })) << peer.Received();
    EXPECT_EQ(m.GetHost(0, 0)->Addresses, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
    std::string log = Log();
    const auto failed = log.find("Connection Testing - Error=");
    ASSERT_NE(failed, std::string::npos) << log;
    // The log must show the failed test, then the rebuilding, then the connection to the second
    // address.
    EXPECT_LT(failed, log.find("Connection Rebuilding"));
    EXPECT_LT(log.find("Connection Rebuilding"), log.find("Connected - IP=127.0.0.1"));
    m.Disconnect(dmUserAsked);

    // Refused outright: nothing to test, nothing connected, the refusal reported for the port
    // and then for the host.
    const int closed = ClosedPort();
    std::vector<std::pair<int, int>> errors;
    m.OnConnectError = [&](TConnectManager*, THostInfo*, int error, int port, const std::string&) {
        errors.emplace_back(error, port);
    };
    m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(closed));
    EXPECT_FALSE(m.Connected());
    EXPECT_EQ(m.LastError(), 10061);
    EXPECT_EQ(errors, (std::vector<std::pair<int, int>>{{10061, closed}, {10061, 0}}));
    // Earlier lines are cut off by length, which relies on the log only being appended to;
    // otherwise the test texts of the first part would be found again.
    log = Log().substr(log.size());
    EXPECT_EQ(log.find("Connection Testing"), std::string::npos) << log;
    EXPECT_NE(log.find("Connect Fail. 10061"), std::string::npos) << log;
}

TEST(HostInfo, BlackListedAddressesAreSetAsideUnlessNothingElseIsLeft)
{
    struct Case {
        std::vector<std::string> black, resolved, addresses, dropped;
    } cases[] = {
        {{"10.1.1.1"}, {"10.1.1.1", "10.1.1.2"}, {"10.1.1.2"}, {"10.1.1.1"}},
        {{"10.1.1.1", "10.1.1.2"}, {"10.1.1.1", "10.1.1.2"}, {"10.1.1.1", "10.1.1.2"}, {"10.1.1.1", "10.1.1.2"}},
        {{}, {"10.1.1.3"}, {"10.1.1.3"}, {}},
    };
    for (const Case& c : cases) {
        THostInfo h;
        for (const auto& b : c.black)
            h.AddToBlackList(b);
        h.SetAddresses(c.resolved);
        EXPECT_EQ(h.Addresses, c.addresses);
        EXPECT_EQ(h.DroppedOut, c.dropped);
    }
    THostInfo h;
    h.AddToBlackList("1.2.3.4");
    h.AddToBlackList("1.2.3.4");
    h.AddToBlackList("1.2.34"); // 6 characters: not an address
    EXPECT_EQ(h.BlackList, std::vector<std::string>{"1.2.3.4"});
}

// ConnectTo works on TempHost, apart from the listed hosts. The file text is taken before the
// manager exists, so the comparison would also catch a rewrite during loading.
TEST_F(ConnectManager, ConnectToLeavesTheHostListAlone)
{
    Peer peer;
    root.Write("Quote/Config/HostInfo.ini", "[x.example:1]\nCount=1\nItem00=127.0.0.9\n");
    const std::string before = HostFile();
    TConnectManager m(configDir, logRoot);
    m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(peer.Port()));
    ASSERT_TRUE(m.Connected());
    EXPECT_EQ(m.CurrentHost(), &m.TempHost);
    EXPECT_EQ(HostFile(), before);
    EXPECT_EQ(m.GetHostCount(0), 1);
    EXPECT_TRUE(m.KeepHost);
    m.Disconnect(dmUserAsked);
}

// A Disconnect with no link is written to the log but raises no OnDisconnected; with a link, each
// mode raises it exactly once.
TEST_F(ConnectManager, DisconnectModesAndEvents)
{
    Peer peer;
    TConnectManager m(configDir, logRoot);
    int disconnects = 0;
    m.OnDisconnected = [&](TConnectManager*) { ++disconnects; };
    m.Disconnect(dmUserAsked);
    EXPECT_EQ(disconnects, 0);
    std::string log = Log();
    EXPECT_NE(log.find("Disconnect() - Mode=dmUserAsked"), std::string::npos);
    EXPECT_NE(log.find("Disconnect() - No Connection"), std::string::npos);
    EXPECT_NE(log.find(std::string(75, '-')), std::string::npos);

    const struct {
        int mode;
        const char* text;
    } modes[] = {{dmAsTimeout, "Mode=dmAsTimeout"},
                 {dmServerOff, "Mode=dmServerOff"},
                 {dmProcError, "Mode=dmProcError"},
                 {9, "Mode=UnknownError (Mode : 9)"}};
    // The log grows through the loop, but each mode has its own text, so a hit cannot come from an
    // earlier round. Mode 9 has no name and is logged with its number.
    for (const auto& mode : modes) {
        m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(peer.Port()));
        ASSERT_TRUE(m.Connected());
        const int before = disconnects;
        m.Disconnect(mode.mode);
        EXPECT_EQ(disconnects, before + 1);
        EXPECT_FALSE(m.Connected());
        EXPECT_EQ(m.Socket(), nullptr);
        EXPECT_NE(Log().find(mode.text), std::string::npos) << mode.text;
    }
    EXPECT_NE(Log().find("Disconnect() - SocketClose OK."), std::string::npos);
}

TEST_F(ConnectManager, ServerCloseAndCancelledReceive)
{
    Peer peer;
    TConnectManager m(configDir, logRoot);
    int disconnects = 0;
    m.OnDisconnected = [&](TConnectManager*) { ++disconnects; };
    m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(peer.Port()));
    ASSERT_TRUE(m.Connected());
    // A connect can succeed while the peer has not yet taken the connection from the queue.
    // Without this wait CloseAll might find nothing to close, and Recv would wait for an end that
    // does not come.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return peer.Accepted() == 1; }));
    peer.CloseAll();
    char buf[16];
    // Recv returns 0 for the orderly end and does the disconnecting itself: the event has fired,
    // dmServerOff is logged and the address is black-listed without a call to Disconnect.
    EXPECT_EQ(m.Recv(buf, sizeof buf), 0);
    EXPECT_EQ(disconnects, 1);
    EXPECT_NE(Log().find("Mode=dmServerOff"), std::string::npos);
    EXPECT_EQ(m.TempHost.BlackList, std::vector<std::string>{"127.0.0.1"});

    // A receive blocked on another thread returns at once when the link is disconnected.
    m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(peer.Port()));
    ASSERT_TRUE(m.Connected());
    // Starts at a value that neither a closed link (0) nor a cancelled receive (-1) gives, so the
    // check below proves that Recv returned its own result.
    std::atomic<int> got{1};
    std::thread reader([&] { got = m.Recv(buf, sizeof buf); });
    // Gives the reader time to block inside Recv, which is the state being tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m.Disconnect(dmUserAsked);
    reader.join();
    EXPECT_EQ(got.load(), -1);
    // One more event, for the Disconnect call; the woken reader adds none.
    EXPECT_EQ(disconnects, 2);
}

// Of the three replies only the 200 under HTTP/1.0 opens the tunnel; the 200 under HTTP/1.1 and
// the 403 both end in ConnectErrorTunnelFailed.
TEST_F(ConnectManager, TunnelThroughAProxyPeer)
{
    Peer server;
    struct Case {
        const char* reply;
        bool connects;
    } cases[] = {
        {"HTTP/1.0 200 Connection established\r\nProxy-agent: test\r\n\r\n", true},
        {"HTTP/1.1 200 Connection established\r\n\r\n", false},
        {"HTTP/1.0 403 Forbidden\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        // A fresh proxy for each case keeps Received() to one request. It is declared before the
        // manager and so outlives it.
        Peer proxy(c.reply);
        root.Write("System/ProxyInfo.ini",
                   "[Default]\nEnabled=1\nHost=127.0.0.1\nPort=" + std::to_string(proxy.Port()) + "\nUserName=u\n");
        TConnectManager m(configDir, logRoot);
        m.SetProxyPath(systemDir);
        m.Proxy.TargetHost = "quote.example";
        m.Proxy.TargetPort = 1660;
        m.TransferConnect();
        EXPECT_EQ(m.Connected(), c.connects) << c.reply;
        EXPECT_EQ(m.ThroughProxy(), c.connects);
        if (!c.connects) {
            EXPECT_EQ(m.LastError(), ConnectErrorTunnelFailed);
        }
        // The request is fixed byte for byte: lines end in a bare line feed and an empty line
        // closes it.
        EXPECT_EQ(proxy.Received(),
                  "CONNECT quote.example:1660 HTTP/1.1\nHost: quote.example:1660\nProxy-Connection: Keep-Alive\n\n");
        m.Disconnect(dmUserAsked);
    }
}

// The password goes full circle: read in the clear, enciphered by SaveToFile, searched for in file
// and log, read back by a second manager, and finally damaged on purpose.
TEST_F(ConnectManager, ProxyPasswordIsNeverStoredOrLoggedInTheClear)
{
    const std::string secret = "S3cret-Proxy-Pw";
    root.Write("System/ProxyInfo.ini",
               "[Default]\nEnabled=1\nHost=127.0.0.1\nPort=8080\nUserName=u\nPassword=" + secret + "\n");
    {
        TConnectManager m(configDir, logRoot);
        m.SetProxyPath(systemDir);
        // A password typed into the file by hand is read as it stands...
        EXPECT_EQ(m.Proxy.Password, secret);
        EXPECT_EQ(m.Proxy.Port, 8080);
        EXPECT_TRUE(m.Proxy.Enabled);
        // ...and enciphered at the next save.
        ASSERT_TRUE(m.Proxy.SaveToFile());
        m.TransferConnect(); // refused: nothing listens there
    }
    const std::string file = root.Read("System/ProxyInfo.ini");
    EXPECT_EQ(file.find(secret), std::string::npos) << file;
    EXPECT_NE(file.find("Password=ENC1:"), std::string::npos);
    EXPECT_EQ(Log().find(secret), std::string::npos);

    // A new manager has nothing in memory, so the password can only come from deciphering the
    // file.
    TConnectManager again(configDir, logRoot);
    again.SetProxyPath(systemDir);
    EXPECT_EQ(again.Proxy.Password, secret);

    // A tampered value reads as no password rather than garbage.
    std::string tampered = file;
    // "Password=ENC1:" has 14 characters, so adding 20 lands on the seventh character of the
    // enciphered text, past the marker. Writing 'A', or 'B' where an 'A' stands, is sure to change
    // it.
    const auto at = tampered.find("Password=ENC1:") + 20;
    tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
    root.Write("System/ProxyInfo.ini", tampered);
    // Giving the same folder again reads the file anew.
    again.SetProxyPath(systemDir);
    EXPECT_EQ(again.Proxy.Password, "");
}

// Having no host to try is told through LastError alone: an empty list and a null entry each set
// their own code, and OnConnectError stays silent.
TEST_F(ConnectManager, EmptyListsAndMissingEntries)
{
    TConnectManager m(configDir, logRoot);
    // No host list: the log says so and does not claim to have loaded one.
    EXPECT_NE(Log().find("NoFile : " + configDir + "HostInfo.ini"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("LoadFile"), std::string::npos) << Log();
    int errors = 0;
    m.OnConnectError = [&](TConnectManager*, THostInfo*, int, int, const std::string&) { ++errors; };
    m.AutoConnect();
    EXPECT_EQ(m.LastError(), ConnectErrorNoHosts);
    m.ManualConnect(nullptr);
    EXPECT_EQ(m.LastError(), ConnectErrorNoHostEntry);
    EXPECT_EQ(errors, 0);

    // A whole failed connect reports once more with port 0 and "0.0.0.0".
    const int closed = ClosedPort();
    std::vector<ErrorRecord> seen;
    m.OnConnectError = [&](TConnectManager*, THostInfo* e, int error, int port, const std::string& address) {
        seen.push_back({e != nullptr, error, port, address});
    };
    m.ConnectTo("127.0.0.1", static_cast<std::uint16_t>(closed));
    EXPECT_FALSE(m.Connected());
    EXPECT_EQ(m.Socket(), nullptr);
    // First the refused port itself, then the report for the whole connect, which repeats the
    // refusal's error code.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].port, closed);
    EXPECT_EQ(seen[1].port, 0);
    EXPECT_EQ(seen[1].address, "0.0.0.0");
    EXPECT_EQ(seen[1].error, 10061);
}

// The first manager of a day writes the version and the legend and notes the day in Config.ini; a
// later one only appends. Changing the log folder or the hosts folder repeats the setup at the new
// place.
TEST_F(ConnectManager, LogDayLegendAndFolderChanges)
{
    {
        // Created only to write the first log of the day; it is gone before the files are read.
        TConnectManager m(configDir, logRoot);
    }
    TMemIniFile config(logRoot + "Config/Config.ini");
    EXPECT_EQ(config.ReadInteger("LogFileDate", "Connect", 0), PackedFileDate(Date()));
    std::string log = Log();
    std::erase(log, '\r');
    EXPECT_NE(log.find("[Version=1.2017.704.1]\n" + std::string(75, '-') +
                       "\n  Disconnect() 斷線模式：\n"
                       "    dmUserAsked = 使用者手動斷線\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("    dmAddrError = 網路連接獲收送資料錯誤\n" + std::string(75, '-') + "\n<"), std::string::npos)
        << log;
    // A later start of the same day appends without a new legend.
    {
        TConnectManager again(configDir, logRoot);
        log = Log();
        // First and last position agree, so there is a single version line. For the marker of '>'
        // they differ, since the second start adds its own.
        EXPECT_EQ(log.find("[Version="), log.rfind("[Version="));
        EXPECT_NE(log.find(std::string(75, '>')), log.rfind(std::string(75, '>')));

        // Another log root restarts the log there; another hosts folder reloads the lists.
        const std::string otherRoot = root.Path() + "Other/";
        again.SetLogFolder(otherRoot);
        EXPECT_EQ(again.LogPath(), otherRoot);
        EXPECT_TRUE(fs::exists(otherRoot + "Config/Config.ini"));
        EXPECT_FALSE(fs::is_empty(otherRoot + "Log/Routine/Connect"));
        root.Write("Hosts2/DefaultHostInfo.ini", "[10.1.2.3:8000]\nName=Two\n");
        root.Write("Hosts2/HostInfo.ini", "[old.example:1]\nName=Old\n");
        // No host has been listed up to here, so the one found after the change must come from
        // Hosts2.
        EXPECT_EQ(again.GetHostCount(0), 0);
        again.SetHostsFolder(root.Path() + "Hosts2");
        // The default file again wins over the HostInfo.ini beside it and is removed afterwards,
        // as at construction.
        ASSERT_EQ(again.GetHostCount(0), 1);
        EXPECT_EQ(again.GetHost(0, 0)->Host, "10.1.2.3");
        EXPECT_EQ(again.GetHost(0, 0)->Port, 8000);
        EXPECT_FALSE(fs::exists(root.Path() + "Hosts2/DefaultHostInfo.ini"));
        // The folder was passed without its last '/', which the manager adds; the proxy's path
        // follows the hosts folder.
        EXPECT_EQ(again.Proxy.Path, root.Path() + "Hosts2/");
    }
}

} // namespace connectmanager_test
