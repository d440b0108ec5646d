// The HTTP component against a loopback peer that answers canned replies: events on the GUI
// thread, error statuses and oversized replies as failures, Abort and destruction mid-transfer
// without an event, and the route address of a numeric host.
#include "platform/net/nmhttp.h"

#include "platform/core/messages.h"
#include "platform/net/socket.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace nmhttp_test {

namespace {

// Serves one connection a time: reads the request head, then sends reply (or, with hold set,
// waits until the client goes).
class CannedPeer {
public:
    // The thread starts in the constructor body, after the members Serve uses have been
    // initialised.
    explicit CannedPeer(std::string reply, bool hold = false) : reply_(std::move(reply)), hold_(hold)
    {
        thread_ = std::thread([this] { Serve(); });
    }
    // Cancel has to come before join: Serve loops until Accept returns nothing, and join would
    // otherwise wait on a thread still accepting.
    ~CannedPeer()
    {
        listener_.Cancel();
        thread_.join();
    }

    std::string Url(const std::string& path = "/x") const
    {
        return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path;
    }
    int Requests() const { return requests_; }
    // True once a held client has gone.
    bool ClientGone() const { return clientGone_; }

private:
    void Serve()
    {
        while (auto socket = listener_.Accept()) {
            std::string head;
            char buffer[2048];
            // The head may arrive in pieces, so the blank line that ends it is searched for in
            // everything received so far, not in the latest piece.
            while (head.find("\r\n\r\n") == std::string::npos) {
                const int n = socket->Receive(buffer, sizeof buffer, 30000);
                if (n <= 0)
                    break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            // Counted once reading the head is over, before any reply, so a test that sees the
            // count rise knows the transfer is still under way on a held connection.
            ++requests_;
            if (hold_) {
                // Discards whatever arrives until Receive stops returning data; no reply is sent
                // on this path.
                while (socket->Receive(buffer, sizeof buffer, 30000) > 0) {
                }
                clientGone_ = true;
                continue;
            }
            // With an empty reply the client sees the connection close without a status line,
            // which is the "nothing" case below.
            socket->Send(reply_);
            socket->Close();
        }
    }

    plat::test::TcpListener listener_;
    std::string reply_;
    bool hold_;
    // Atomic because the serving thread writes these while the test polls them from its own
    // thread.
    std::atomic<int> requests_{0};
    std::atomic<bool> clientGone_{false};
    std::thread thread_;
};

// Content-Length is taken from the body, so the two always agree: "done" is announced as 4 bytes.
std::string Reply(const std::string& status, const std::string& body)
{
    return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The flag starts true and stays false after a single event on the wrong thread or with a command
// other than GET.
struct Outcome {
    int successes = 0;
    int failures = 0;
    bool onGuiThread = true;
};

// The handlers keep a reference to outcome, so it must stay alive for as long as events can
// arrive.
void Watch(TNMHTTP& http, Outcome& outcome)
{
    http.OnSuccess = [&](TNMHTTP*, TCmdType cmd) {
        ++outcome.successes;
        outcome.onGuiThread = outcome.onGuiThread && plat::IsGuiThread() && cmd == CmdGET;
    };
    http.OnFailure = [&](TNMHTTP*, TCmdType cmd) {
        ++outcome.failures;
        outcome.onGuiThread = outcome.onGuiThread && plat::IsGuiThread() && cmd == CmdGET;
    };
}

TEST(NMHTTPTransfers, RepliesEndInOneEventOnTheGuiThread)
{
    struct Case {
        const char* name;
        std::string reply;
        std::size_t maxBody;
        bool ok;
        long status;
    };
    // The limit is inclusive: 4096 bytes pass with a limit of 4096, while 5000 fail although the
    // status is still 200. When no reply arrives the status stays 0.
    const Case cases[] = {
        {"200", Reply("200 OK", "((a=1))"), TNMHTTP::kDefaultMaxBody, true, 200},
        {"500", Reply("500 Internal Server Error", "broken"), TNMHTTP::kDefaultMaxBody, false, 500},
        {"reply over the limit", Reply("200 OK", std::string(5000, 'x')), 4096, false, 200},
        {"reply at the limit", Reply("200 OK", std::string(4096, 'x')), 4096, true, 200},
        {"nothing", std::string(), TNMHTTP::kDefaultMaxBody, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedPeer peer(c.reply);
        TNMHTTP http;
        Outcome outcome;
        Watch(http, outcome);
        http.SetMaxBody(c.maxBody);
        ASSERT_TRUE(http.Get(peer.Url()));
        // Holds even if the peer has already answered, as the transfer finishes through events
        // that are first pumped further down.
        EXPECT_TRUE(http.Busy());
        EXPECT_FALSE(http.Get(peer.Url())); // one transfer at a time
        ASSERT_TRUE(plat::test::PumpUntil([&] { return outcome.successes + outcome.failures > 0; }));
        EXPECT_EQ(c.ok ? 1 : 0, outcome.successes);
        EXPECT_EQ(c.ok ? 0 : 1, outcome.failures);
        EXPECT_TRUE(outcome.onGuiThread);
        EXPECT_FALSE(http.Busy());
        EXPECT_EQ(c.status, http.StatusCode());
        if (c.ok) {
            // The 4 skips the blank line's "\r\n\r\n", leaving the body of the canned reply.
            EXPECT_EQ(c.reply.substr(c.reply.find("\r\n\r\n") + 4), http.Body());
        }
        EXPECT_LE(http.Body().size(), c.maxBody);
        EXPECT_EQ("127.0.0.1", http.LocalIP());
    }
}

TEST(NMHTTPTransfers, RefusedAndOtherSchemesFail)
{
    TNMHTTP http;
    Outcome outcome;
    Watch(http, outcome);
    // A port nobody listens on: nothing there, the failure comes back all the same.
    plat::test::TcpListener closed;
    // The port is read before closing; the listener existed just to obtain a number that nobody
    // serves afterwards.
    const int port = closed.Port();
    closed.Close();
    ASSERT_TRUE(http.Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return outcome.failures == 1; }));
    // Get accepts the unsupported scheme and returns true; the refusal arrives later as a failure
    // event, like a network error.
    ASSERT_TRUE(http.Get("file:///etc/hostname"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return outcome.failures == 2; }));
    EXPECT_EQ("", http.Body());
    EXPECT_EQ(0, outcome.successes);
}

TEST(NMHTTPTransfers, AbortAndDestructionStopTheTransferWithoutAnEvent)
{
    CannedPeer peer("", /*hold=*/true);
    Outcome outcome;
    {
        TNMHTTP http;
        Watch(http, outcome);
        ASSERT_TRUE(http.Get(peer.Url()));
        // Waits until the peer has read the request, so that Abort hits a running transfer and not
        // one that has yet to connect.
        ASSERT_TRUE(plat::test::PumpUntil([&] { return peer.Requests() == 1; }));
        http.Abort();
        EXPECT_FALSE(http.Busy());
        ASSERT_TRUE(plat::test::PumpUntil([&] { return peer.ClientGone(); }));

        // The component is free for the next GET.
        ASSERT_TRUE(http.Get(peer.Url()));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return peer.Requests() == 2; }));
    } // destroyed with the second GET running
    // Gives a stray event the chance to be delivered. The outcome is declared outside the block,
    // so a late handler would still be counted.
    for (int i = 0; i < 20; ++i)
        plat::test::PumpEvents();
    EXPECT_EQ(0, outcome.successes + outcome.failures);
}

TEST(NMHTTPTransfers, AHandlerMayFreeItsComponent)
{
    CannedPeer peer(Reply("200 OK", "done"));
    auto http = std::make_unique<TNMHTTP>();
    std::string body;
    http->OnSuccess = [&](TNMHTTP* sender, TCmdType) {
        // The body is copied first because sender points to the object that the next statement
        // destroys. The reset stays last, since it also destroys the component's stored handler.
        body = sender->Body();
        http.reset();
    };
    ASSERT_TRUE(http->Get(peer.Url()));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !http; }));
    EXPECT_EQ("done", body);
}

TEST(NMHTTPTransfers, RouteAddressOfANumericHostOnly)
{
    // A numeric host works with or without scheme and port. A host name, an empty string and a
    // malformed bracketed address give 0.0.0.0.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/KVTAPGW/index.phtml", "127.0.0.1"},
        {"127.0.0.1", "127.0.0.1"},
        {"http://gateway.invalid/x", "0.0.0.0"},
        {"", "0.0.0.0"},
        {"http://[zz::1]/", "0.0.0.0"},
    };
    for (const auto& [url, address] : cases)
        EXPECT_EQ(address, plat::LocalAddressToward(url)) << url;
}

} // namespace

} // namespace nmhttp_test
