// The margin query: requests and replies checked in place (the check value, the encoding, the
// header matching), and the whole path against a loopback gateway written in Python that
// computes the check value itself and can hold, drop or alter its replies.
#include "common/net/marginquery.h"

#include "platform/net/nmhttp.h"
#include "platform/net/socket.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace marginquery_test {

namespace fs = std::filesystem;

namespace {

// Fixture files lie beside this source; a relative __FILE__ is relative to the build tree's
// root, the parent of the application root. Read before any fixture moves the root.
fs::path DataFolder()
{
    fs::path source(__FILE__);
    if (source.is_relative()) {
        // Without the variable the fallback is ".", whose parent_path() is empty, so a relative
        // source path is then taken from the current directory.
        const char* appRoot = std::getenv("VANTORO_APP_ROOT");
        source = fs::path(appRoot ? appRoot : ".").parent_path() / source;
    }
    return source.parent_path() / "data" / "marginquery";
}
// Being a namespace-scope constant, it is worked out at program start, before a test body or SetUp
// runs. Computing it inside a test would read the environment after TempAppRoot had been set up.
const fs::path GatewayScript = DataFolder() / "gateway.py";

// The default URL is for queries that have no component or are refused, so nothing connects to it.
// Tests that look at the URL or the check value pass their own arguments.
TMarginGateway Gateway(const std::string& url = "http://127.0.0.1:1/KVTAPGW/index.phtml", std::int64_t factor = 1)
{
    TMarginGateway g;
    g.url = url;
    g.factor = factor;
    return g;
}

// The arguments come in the order of the request keys: bs, poc, eprc, setm. All four are plain
// text, so swapped arguments would still compile.
TOptionLeg Leg(const char* bs, const char* poc, const char* eprc, const char* setm)
{
    return TOptionLeg{bs, poc, eprc, setm};
}

// ---- requests and replies in place ----

TEST(MarginQueryChecks, CheckValueIsTheSignedByteSumTimesTheFactor)
{
    EXPECT_EQ(0, TMarginQuery::CheckSum("", 7));
    // 65 + 98 + 49 = 212, times 3 gives 636. In the next check A4 is 164 - 256 = -92, so the sum
    // is -135 and the result -270. Its literal is split in two because a hex escape takes all hex
    // digits that follow, and the 1 would otherwise become part of the second escape.
    EXPECT_EQ(('A' + 'b' + '1') * 3, TMarginQuery::CheckSum("Ab1", 3));
    // Bytes above 0x7F count as negative values (the code page 950 text of 中 is A4 A4).
    EXPECT_EQ((-92 - 92 + '1') * 2,
              TMarginQuery::CheckSum("\xA4\xA4"
                                     "1",
                                     2));
}

TEST(MarginQueryChecks, OnlyUnreservedCharactersStayAsTheyAre)
{
    EXPECT_EQ("TXO-1._~09azAZ", TMarginQuery::PercentEncode("TXO-1._~09azAZ"));
    // A space becomes %20, not the plus sign of form encoding, and the percent sign itself is
    // encoded too.
    EXPECT_EQ("2024%2F06%20%26%3D%3F%25", TMarginQuery::PercentEncode("2024/06 &=?%"));
    // Each byte is encoded on its own, whatever character it belongs to. A byte that is negative
    // as a signed char must still give exactly two hex digits.
    EXPECT_EQ("%A4%A4", TMarginQuery::PercentEncode("\xA4\xA4"));
}

TEST(MarginQueryChecks, GatewaySettingGetsSchemeAndDefaultPath)
{
    // Pairs of setting and expected URL. A blank setting stays an empty URL, which is how a query
    // knows that it has no gateway. The scheme and the path are filled in separately, so a setting
    // that has either one keeps it.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"  ", ""},
        {"10.1.2.3", "http://10.1.2.3/KVTAPGW/index.phtml"},
        {"gw.example:8080", "http://gw.example:8080/KVTAPGW/index.phtml"},
        {"https://gw.example", "https://gw.example/KVTAPGW/index.phtml"},
        {"http://gw.example/other/margin.php", "http://gw.example/other/margin.php"},
    };
    for (const auto& [setting, url] : cases)
        EXPECT_EQ(url, TMarginGateway::UrlOfSetting(setting)) << setting;
}

TEST(MarginQueryChecks, RequestsAreBuiltInTheirOrderWithTheCheckValueOverRawValues)
{
    // The component is declared before the query in each test that keeps both on the stack. Locals
    // are destroyed in reverse order, so the query, which holds a pointer to the component, goes
    // first.
    TNMHTTP http;
    TMarginQuery query(&http, Gateway("http://127.0.0.1:9/KVTAPGW/index.phtml", 5));
    // The expected URLs and check values below have this address written in, so a different one
    // would make all of them fail; the test stops here instead.
    ASSERT_EQ("127.0.0.1", query.LocalAddress());
    const std::string base = "http://127.0.0.1:9/KVTAPGW/index.phtml?GetMargin";

    // The check value covers the values alone, without keys or separators, in URL order:
    // GetMargin, 1, TXF, 2, 127.0.0.1. Their bytes add up to 1672, times the factor 5 gives
    // chksum=8360.
    ASSERT_EQ(1, query.QueryFutures("TXF", "2"));
    EXPECT_EQ(base + "&ftype=1&comn=TXF&qty=2&sip=127.0.0.1&chksum=" +
                  std::to_string(TMarginQuery::CheckSum("GetMargin1TXF2127.0.0.1", 5)),
              query.Url());

    // Issued while the first GET runs: only queued, but built the same way.
    ASSERT_EQ(1, query.QueryOption("TXO", "1", "85", Leg("B", "C", "17000", "2024/06")));
    // The slash in setm1 is %2F in the URL but a plain slash in the checked text. Summing the
    // encoded form would give another value. The text reads 2, TXO, 1, 85, B, C, 17000, 2024/06
    // and the address, run together.
    EXPECT_EQ(base + "&ftype=2&comn=TXO&qty=1&price=85&bs1=B&poc1=C&eprc1=17000&setm1=2024%2F06&sip=127.0.0.1&chksum=" +
                  std::to_string(TMarginQuery::CheckSum("GetMargin2TXO185BC170002024/06127.0.0.1", 5)),
              query.Url());

    ASSERT_EQ(
        1,
        query.QueryOptionCombo(3, "TXO", "4", "", Leg("B", "C", "17000", "202406"), Leg("S", "P", "16800", "202406")));
    // gdtype stands directly after ftype, hence the 23 in the checked text. An empty price is
    // accepted for a combination, although QueryOption refuses it: the key is sent with no value
    // and adds nothing to the sum.
    EXPECT_EQ(base +
                  "&ftype=2&gdtype=3&comn=TXO&qty=4&price=&bs1=B&poc1=C&eprc1=17000&setm1=202406"
                  "&bs2=S&poc2=P&eprc2=16800&setm2=202406&sip=127.0.0.1&chksum=" +
                  std::to_string(TMarginQuery::CheckSum("GetMargin23TXO4BC17000202406SP16800202406127.0.0.1", 5)),
              query.Url());
    // There is one pending place, not a queue: the combination has replaced the option query that
    // was waiting there.
    EXPECT_EQ(query.Url(), query.PendingUrl());
}

// The request values of a query without a component: the builder runs, nothing is sent.
struct ReplyCase {
    const char* name;
    const char* body;
    // What ParseReply must return. The next field is the cogtamt expected afterwards, empty when
    // the reply is refused.
    bool ok;
    const char* cogtamt;
};

TEST(MarginQueryReplies, FuturesHeadersMustRepeatTheRequest)
{
    // A double-bracketed group is either a header, which repeats the request, or a result that
    // belongs to the header before it. In the stale case qty=9 does not match the requested 2, so
    // its 7 is passed over, and the second header lets the 8 through. With two results after one
    // matching header, 6 replaces 5. An unclosed group yields nothing, even if its text already
    // holds a value.
    const ReplyCase cases[] = {
        {"the futures reply",
         "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=1;cmgtamt=2;optpremium=3;curr=TWD))", true, "1"},
        {"another quantity", "((type=GetMargin;ftype=1;comn=TXF;qty=3;count=1))((cogtamt=1))", false, ""},
        {"another commodity", "((type=GetMargin;ftype=1;comn=MXF;qty=2;count=1))((cogtamt=1))", false, ""},
        {"another function", "((type=GetPremium;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=1))", false, ""},
        {"no results announced", "((type=GetMargin;ftype=1;comn=TXF;qty=2))((cogtamt=1))", false, ""},
        {"a count that is no number", "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=x))((cogtamt=1))", false, ""},
        {"stale header first",
         "((type=GetMargin;ftype=1;comn=TXF;qty=9;count=1))((cogtamt=7))"
         "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=8))",
         true, "8"},
        {"the last result group wins", "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=2))((cogtamt=5))((cogtamt=6))",
         true, "6"},
        {"an open group ends the reply", "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=5", false, ""},
        {"text around the groups", "OK ((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1)) and ((cogtamt=4)) done", true,
         "4"},
        {"nothing", "", false, ""},
    };
    for (const ReplyCase& c : cases) {
        // A new query for each case, so that a value left by an earlier reply cannot pass for the
        // result of this one.
        TMarginQuery query(nullptr, Gateway());
        ASSERT_EQ(0, query.QueryFutures("TXF", "2")); // no component: refused, values kept
        EXPECT_EQ(c.ok, query.ParseReply(c.body)) << c.name;
        EXPECT_EQ(c.cogtamt, query.Cogtamt()) << c.name;
    }
}

TEST(MarginQueryReplies, TheFourResultsAndMissingKeys)
{
    TMarginQuery query(nullptr, Gateway());
    // The call returns 0 for lack of a component, but it stores TXF and 2, and ParseReply compares
    // the header with these.
    query.QueryFutures("TXF", "2");
    ASSERT_TRUE(query.ParseReply(
        "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=166000;cmgtamt=128000;optpremium=0;curr=TWD))"));
    EXPECT_EQ("166000", query.Cogtamt());
    EXPECT_EQ("128000", query.Cmgtamt());
    EXPECT_EQ("0", query.OptPremium());
    EXPECT_EQ("TWD", query.Curr());

    // A result without cogtamt clears the earlier 166000 rather than leaving it beside the new
    // currency. An item without an equals sign is skipped and does not spoil the reply.
    ASSERT_TRUE(query.ParseReply("((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((curr=USD;junk))"));
    EXPECT_EQ("", query.Cogtamt());
    EXPECT_EQ("USD", query.Curr());

    // The same reply once the request asks for another quantity is somebody else's answer.
    query.QueryFutures("TXF", "3");
    EXPECT_FALSE(query.ParseReply(
        "((type=GetMargin;ftype=1;comn=TXF;qty=2;count=1))((cogtamt=166000;cmgtamt=128000;optpremium=0;curr=TWD))"));
    // The value was already empty after the previous reply; what counts is that the refused
    // reply's 166000 has not been taken.
    EXPECT_EQ("", query.Cogtamt());
}

TEST(MarginQueryReplies, OptionHeadersMustRepeatPriceGdtypeAndLegs)
{
    const std::string leg1 = "bs1=B;poc1=C;eprc1=17000;setm1=202406";
    const std::string leg2 = "bs2=S;poc2=P;eprc2=16800;setm2=202406";
    // The same results follow each header, so the header alone decides whether a case is accepted.
    const std::string results = "((cogtamt=1;cmgtamt=2;optpremium=3;curr=TWD))";
    struct Case {
        const char* name;
        std::int16_t gdtype;
        std::string header;
        bool ok;
    };
    // Each refused case differs from the request in a single value: price 50, kind 3, B C 17000
    // 202406 for leg 1 and S P 16800 202406 for leg 2.
    const Case cases[] = {
        {"combination", 3, "type=GetMargin;ftype=2;gdtype=3;comn=TXO;qty=1;price=50;" + leg1 + ";" + leg2 + ";count=1",
         true},
        {"leg 1's strike differs", 3,
         "type=GetMargin;ftype=2;gdtype=3;comn=TXO;qty=1;price=50;bs1=B;poc1=C;eprc1=17100;setm1=202406;" + leg2 +
             ";count=1",
         false},
        {"leg 2's side differs", 3,
         "type=GetMargin;ftype=2;gdtype=3;comn=TXO;qty=1;price=50;" + leg1 +
             ";bs2=B;poc2=P;eprc2=16800;setm2=202406;count=1",
         false},
        {"another kind of combination", 3,
         "type=GetMargin;ftype=2;gdtype=4;comn=TXO;qty=1;price=50;" + leg1 + ";" + leg2 + ";count=1", false},
        {"another price", 3,
         "type=GetMargin;ftype=2;gdtype=3;comn=TXO;qty=1;price=51;" + leg1 + ";" + leg2 + ";count=1", false},
        // Outside kinds 1 to 5 the second leg is not compared.
        {"kind 0 without leg 2", 0, "type=GetMargin;ftype=2;comn=TXO;qty=1;price=50;" + leg1 + ";count=1", true},
        {"kind 6 without leg 2", 6, "type=GetMargin;ftype=2;gdtype=6;comn=TXO;qty=1;price=50;" + leg1 + ";count=1",
         true},
    };
    for (const Case& c : cases) {
        TMarginQuery query(nullptr, Gateway());
        // Both legs are passed for kinds 0 and 6 as well, so those cases show that leg 2 is left
        // out of the comparison, not that it was empty.
        query.QueryOptionCombo(c.gdtype, "TXO", "1", "50", Leg("B", "C", "17000", "202406"),
                               Leg("S", "P", "16800", "202406"));
        EXPECT_EQ(c.ok, query.ParseReply("((" + c.header + "))" + results)) << c.name;
    }

    TMarginQuery single(nullptr, Gateway());
    single.QueryOption("TXO", "1", "50", Leg("B", "C", "17000", "202406"));
    EXPECT_TRUE(single.ParseReply("((type=GetMargin;ftype=2;comn=TXO;qty=1;price=50;" + leg1 + ";count=1))" + results));
    EXPECT_EQ("3", single.OptPremium());
}

TEST(MarginQueryReplies, RefusedQueriesSendNothing)
{
    TNMHTTP http;
    // Counts calls of the failure handler. A refusal is reported through the return value 0 alone:
    // the component does not become busy and this stays at 0.
    int ended = 0;
    http.OnFailure = [&](TNMHTTP*, TCmdType) { ++ended; };
    TMarginQuery query(&http, Gateway("http://127.0.0.1:9/KVTAPGW/index.phtml"));
    // Refused in turn: a zero quantity, one that is no number, an empty one, a one-letter
    // commodity, and a single option without a price.
    EXPECT_EQ(0, query.QueryFutures("TXF", "0"));
    EXPECT_EQ(0, query.QueryFutures("TXF", "abc"));
    EXPECT_EQ(0, query.QueryFutures("TXF", ""));
    EXPECT_EQ(0, query.QueryFutures("T", "1"));
    EXPECT_EQ(0, query.QueryOption("TXO", "1", "", Leg("B", "C", "17000", "202406")));
    EXPECT_FALSE(http.Busy());

    TMarginQuery noGateway(&http, Gateway(""));
    EXPECT_EQ(0, noGateway.QueryFutures("TXF", "1"));
    TMarginQuery noComponent(nullptr, Gateway());
    EXPECT_EQ(0, noComponent.QueryFutures("TXF", "1"));
    EXPECT_FALSE(http.Busy());
    EXPECT_EQ(0, ended);
}

TEST(MarginQueryReplies, GatewayComesFromSystemIni)
{
    plat::test::TempAppRoot root;
    {
        // The new root has no System.ini yet. That gives an empty URL rather than an error, and a
        // query built without a gateway argument then refuses to send.
        TMarginGateway none = TMarginGateway::FromSystemIni();
        EXPECT_EQ("", none.url);
        TNMHTTP http;
        TMarginQuery query(&http);
        EXPECT_EQ(0, query.QueryFutures("TXF", "1"));
    }
    root.Write("System/System.ini", "[System]\nAuthorization=7\n[MarginQuery]\nGateway=10.20.30.40:8080\nFactor=13\n");
    // The second call sees the file written since the first one, so the settings are read anew.
    // The bare host and port go through the same completion as in UrlOfSetting.
    const TMarginGateway set = TMarginGateway::FromSystemIni();
    EXPECT_EQ("http://10.20.30.40:8080/KVTAPGW/index.phtml", set.url);
    EXPECT_EQ(13, set.factor);
}

// ---- against the loopback gateway ----

// The gateway runs as a child process started with posix_spawn, which runs no code of ours in
// the child (a fork of this threaded program would, and sanitizers do not follow that).
class GatewayProcess {
public:
    // Runs also when a failed ASSERT leaves a test early, so no gateway process outlives its
    // fixture.
    ~GatewayProcess() { Stop(); }

    // Starts python3 on the script; the port it printed, 0 when it did not start.
    int Start(const std::string& script, int factor)
    {
        int out[2];
        // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 makes as its
        // standard output does not carry the flag and stays open.
        if (pipe2(out, O_CLOEXEC) != 0)
            return 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string factorText = std::to_string(factor);
        // A name without a slash is looked up in PATH by posix_spawnp; the full path is used as it
        // is.
        const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        char* const argv[] = {const_cast<char*>(python), const_cast<char*>(script.c_str()),
                              const_cast<char*>(factorText.c_str()), nullptr};
        // posix_spawnp returns the error number itself. After a failure the content of pid_ is not
        // specified, so it is set back to 0 below; otherwise Stop could signal an unrelated
        // process.
        const int rc = posix_spawnp(&pid_, python, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end. While it is open, read would not see the end of
        // the pipe if the child died before printing, and the wait would last the full 30 seconds.
        close(out[1]);
        if (rc != 0) {
            pid_ = 0;
            close(out[0]);
            return 0;
        }
        // The first line is the port; only a gateway that never starts makes this wait long.
        std::string line;
        pollfd ready{out[0], POLLIN, 0};
        // The port may arrive in pieces, so reading goes on up to the newline. The limit of 30
        // seconds applies to each wait, not to the whole loop.
        while (line.find('\n') == std::string::npos && poll(&ready, 1, 30000) > 0) {
            char buffer[64];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        // From here on the child has no reader for its standard output, so the script must print
        // nothing there after the port.
        close(out[0]);
        // Empty or non-numeric text gives 0, which the caller takes as a failed start. The child
        // may still be running then, and pid_ is kept so that Stop can end it.
        return std::atoi(line.c_str());
    }

    void Stop()
    {
        // kill with 0 or a negative number addresses whole process groups, so the guard must come
        // first.
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        // Reaps the child so that no zombie remains. SIGKILL cannot be caught or ignored, so the
        // wait ends.
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

// GoogleTest makes a new fixture object for each test, so each has its own gateway process,
// request log, application root and empty results_. SetUp starts the gateway and writes its port
// to System.ini, where queries built without a gateway argument find it. Tests steer the gateway
// through Control and pump events until results_ or a gateway counter shows the expected state.
class MarginGatewayPeer : public ::testing::Test {
protected:
    // Given both to the gateway and to System.ini; the two must agree or requests are answered
    // with 403.
    static constexpr int kFactor = 7;

    void SetUp() override
    {
        port_ = gateway_.Start(GatewayScript.string(), kFactor);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // port 0.
        ASSERT_GT(port_, 0) << "the gateway did not start (python3, scripts/install-deps.sh)";
        root_.Write("System/System.ini",
                    "[MarginQuery]\nGateway=127.0.0.1:" + std::to_string(port_) +
                        "\nFactor=" + std::to_string(kFactor) + "\n");
    }

    // One control request; the gateway's answer.
    std::string Control(const std::string& command)
    {
        // A separate blocking socket, so that steering the gateway does not occupy the TNMHTTP
        // under test, whose GET may be held at that moment.
        plat::TcpSocket socket;
        if (!socket.Connect("127.0.0.1", port_, 30000))
            return "(no connection)";
        socket.Send("GET /control/" + command + " HTTP/1.0\r\n\r\n");
        std::string reply;
        char buffer[4096];
        int n;
        // The reply is read until the connection closes or a wait fails, which relies on the
        // gateway closing after each HTTP/1.0 answer.
        while ((n = socket.Receive(buffer, sizeof buffer, 30000)) > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
        const std::size_t body = reply.find("\r\n\r\n");
        return body == std::string::npos ? reply : reply.substr(body + 4);
    }

    std::vector<std::string> Received()
    {
        std::vector<std::string> lines;
        const std::string log = Control("log");
        std::size_t from = 0;
        // Each newline ends one entry; text after the last one is dropped and an empty log gives
        // no entries. The log holds margin requests, not the control requests that fetch it.
        for (std::size_t end; (end = log.find('\n', from)) != std::string::npos; from = end + 1)
            lines.push_back(log.substr(from, end - from));
        return lines;
    }

    // Text that is no number, such as the answer for a failed connection, gives 0, so a PumpUntil
    // condition just tries again.
    int Number(const std::string& command) { return std::atoi(Control(command).c_str()); }

    // Records every OnResult.
    void Listen(TMarginQuery& query)
    {
        // All queries a test listens to append to the same vector, in the order their results
        // arrive.
        query.OnResult = [this](TMarginQuery*, bool ok) { results_.push_back(ok); };
    }

    plat::test::TempAppRoot root_;
    GatewayProcess gateway_;
    int port_ = 0;
    std::vector<bool> results_;
};

TEST_F(MarginGatewayPeer, FuturesReplyGivesTheFourResults)
{
    TNMHTTP http;
    TMarginQuery query(&http);
    Listen(query);
    ASSERT_EQ(1, query.QueryFutures("TXF", "2"));
    EXPECT_TRUE(query.Busy());
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !results_.empty(); }));
    // The gateway answers only a request whose check value it could verify.
    EXPECT_EQ(std::vector<bool>{true}, results_);
    // 83000 for each contract: 166000 for 2 here, 249000 for 3 and 332000 for 4 in later tests.
    EXPECT_EQ("166000", query.Cogtamt());
    EXPECT_EQ("128000", query.Cmgtamt());
    EXPECT_EQ("0", query.OptPremium());
    EXPECT_EQ("TWD", query.Curr());
    EXPECT_FALSE(query.Busy());

    // Values outside the unreserved characters travel encoded; the check value still holds.
    results_.clear();
    ASSERT_EQ(1, query.QueryOption("TXO", "3", "85.5", Leg("B", "C", "17000", "2024/06 W2")));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !results_.empty(); }));
    EXPECT_EQ(std::vector<bool>{true}, results_);
    EXPECT_EQ("12825", query.OptPremium());
    EXPECT_EQ(2u, Received().size());
}

TEST_F(MarginGatewayPeer, RefusedQueriesSendNothing)
{
    TNMHTTP http;
    TMarginQuery query(&http);
    Listen(query);
    EXPECT_EQ(0, query.QueryFutures("TXF", "0"));
    EXPECT_EQ(0, query.QueryFutures("TXF", "abc"));
    // That nothing was sent cannot be waited for. This valid query gives an event to wait for, and
    // the log must then hold its request alone.
    ASSERT_EQ(1, query.QueryFutures("TXF", "1"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !results_.empty(); }));
    const std::vector<std::string> received = Received();
    ASSERT_EQ(1u, received.size());
    EXPECT_NE(std::string::npos, received[0].find("&qty=1&"));
}

TEST_F(MarginGatewayPeer, OnlyTheNewestQueryWaitsForTheRunningGet)
{
    TNMHTTP http;
    TMarginQuery query(&http);
    Listen(query);
    Control("hold");
    ASSERT_EQ(1, query.QueryFutures("TXF", "1"));
    // Waits until the gateway really has the first GET, so that the next two queries find it
    // running.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Number("held") == 1; }));
    ASSERT_EQ(1, query.QueryFutures("TXF", "2"));
    ASSERT_EQ(1, query.QueryFutures("TXF", "3"));
    EXPECT_NE(std::string::npos, query.PendingUrl().find("&qty=3&"));
    Control("release");

    // Two results for three queries: quantity 2 was replaced by 3 while waiting and gets no
    // OnResult of its own.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return results_.size() == 2 && !query.Busy(); }));
    // The first answer came for quantity 1 after the request had moved on: not taken.
    EXPECT_EQ((std::vector<bool>{false, true}), results_);
    EXPECT_EQ("249000", query.Cogtamt());
    const std::vector<std::string> received = Received();
    ASSERT_EQ(2u, received.size());
    EXPECT_NE(std::string::npos, received[0].find("&qty=1&"));
    EXPECT_NE(std::string::npos, received[1].find("&qty=3&"));
}

TEST_F(MarginGatewayPeer, CombinationReplyWithAnotherLeg1StrikeIsRefused)
{
    TNMHTTP http;
    TMarginQuery query(&http);
    Listen(query);
    Control("mode/strike");
    const TOptionLeg leg1 = Leg("B", "C", "17000", "202406");
    const TOptionLeg leg2 = Leg("S", "C", "17200", "202406");
    ASSERT_EQ(1, query.QueryOptionCombo(1, "TXO", "1", "40", leg1, leg2));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return results_.size() == 1; }));
    EXPECT_FALSE(results_[0]);
    EXPECT_EQ("", query.Cogtamt());

    Control("mode/normal");
    ASSERT_EQ(1, query.QueryOptionCombo(1, "TXO", "1", "40", leg1, leg2));
    // results_ is not cleared here, so the wait is for the second entry, and index 1 is this
    // query's result.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return results_.size() == 2; }));
    EXPECT_TRUE(results_[1]);
    EXPECT_EQ("25000", query.Cogtamt());
}

TEST_F(MarginGatewayPeer, ResultsUpdateWithoutOnResult)
{
    TNMHTTP http;
    TMarginQuery query(&http);
    ASSERT_EQ(1, query.QueryFutures("MXF", "4"));
    // With no handler to record a result, the end of the request is seen from Busy() alone.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !query.Busy(); }));
    EXPECT_EQ("332000", query.Cogtamt());
    EXPECT_EQ("TWD", query.Curr());
}

TEST_F(MarginGatewayPeer, DroppedConnectionAndErrorsGiveFailure)
{
    TNMHTTP http;
    int ownFailures = 0;
    http.OnFailure = [&](TNMHTTP*, TCmdType) { ++ownFailures; };
    TMarginQuery query(&http);
    Listen(query);
    Control("mode/drop");
    ASSERT_EQ(1, query.QueryFutures("TXF", "1"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !results_.empty(); }));
    EXPECT_EQ(std::vector<bool>{false}, results_);
    // The component's own failure handler still runs after the query's.
    EXPECT_EQ(1, ownFailures);
    EXPECT_FALSE(query.Busy());

    // A gateway that does not agree on the factor refuses the request (403).
    Control("mode/normal");
    // Must be written before wrongFactor is built, which takes its gateway from here. The process
    // still runs with 7: for TXF and quantity 1 the bytes sum to 1671, so it expects 11697 and
    // gets 13368.
    root_.Write("System/System.ini", "[MarginQuery]\nGateway=127.0.0.1:" + std::to_string(port_) + "\nFactor=8\n");
    TNMHTTP other;
    TMarginQuery wrongFactor(&other);
    Listen(wrongFactor);
    ASSERT_EQ(1, wrongFactor.QueryFutures("TXF", "1"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return results_.size() == 2; }));
    EXPECT_FALSE(results_[1]);
    EXPECT_EQ(403, other.StatusCode());
}

TEST_F(MarginGatewayPeer, QueryDestroyedMidRequestLeavesNothingBehind)
{
    TNMHTTP http;
    int ownSuccesses = 0;
    http.OnSuccess = [&](TNMHTTP*, TCmdType) { ++ownSuccesses; };
    // Held by pointer so that the test can destroy the query at a chosen moment, while the
    // component lives on.
    auto query = std::make_unique<TMarginQuery>(&http);
    bool called = false;
    query->OnResult = [&](TMarginQuery*, bool) { called = true; };
    Control("hold");
    ASSERT_EQ(1, query->QueryFutures("TXF", "1"));
    ASSERT_EQ(1, query->QueryFutures("TXF", "2")); // pending as well
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Number("held") == 1; }));

    query.reset();
    // Checked before any event is pumped: destroying the query ends the running GET at once and
    // drops the pending one.
    EXPECT_FALSE(http.Busy());
    Control("release");
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Number("done") == 1; }));
    // Extra rounds give a late answer the chance to be delivered; if it still reached the query,
    // it would show here.
    for (int i = 0; i < 20; ++i)
        plat::test::PumpEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(0, ownSuccesses);
    EXPECT_EQ(1u, Received().size());

    // The component has its own handler back and works for the next owner.
    ASSERT_TRUE(http.Get("http://127.0.0.1:" + std::to_string(port_) + "/control/log"));
    // The count was 0 until now, so this success comes from the plain GET just issued on the
    // component.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return ownSuccesses == 1; }));
}

TEST_F(MarginGatewayPeer, AnOwnerMayFreeTheQueryInItsResultHandler)
{
    TNMHTTP http;
    int ownSuccesses = 0;
    http.OnSuccess = [&](TNMHTTP*, TCmdType) { ++ownSuccesses; };
    auto query = std::make_unique<TMarginQuery>(&http);
    // The handler destroys the query that is calling it, and with it the function object being
    // run. It must therefore touch no capture after reset(), and the query must not use its
    // members once OnResult has returned.
    query->OnResult = [&](TMarginQuery*, bool) { query.reset(); };
    Control("hold");
    ASSERT_EQ(1, query->QueryFutures("TXF", "1"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Number("held") == 1; }));
    ASSERT_EQ(1, query->QueryFutures("TXF", "2")); // pending: never sent once the query is gone
    Control("release");
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !query; }));
    // The component's own handler still ran for the GET that ended.
    EXPECT_EQ(1, ownSuccesses);
    // Together with the single log entry below, this shows that quantity 2 was dropped with the
    // query.
    EXPECT_FALSE(http.Busy());
    EXPECT_EQ(1u, Received().size());
}

TEST_F(MarginGatewayPeer, ComponentFreedFirstByItsOwnerAfterTheQueryIsSafe)
{
    // The owner frees the query, then the component, while the request is held.
    auto http = std::make_unique<TNMHTTP>();
    auto query = std::make_unique<TMarginQuery>(http.get());
    Control("hold");
    ASSERT_EQ(1, query->QueryFutures("TXF", "1"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Number("held") == 1; }));
    // The query goes first because it holds a plain pointer to the component; both go while the
    // gateway still owes its answer.
    query.reset();
    http.reset();
    Control("release");
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Number("done") == 1; }));
    // There is no value to compare at the end: an event still aimed at one of the freed objects
    // would be delivered in these rounds.
    for (int i = 0; i < 20; ++i)
        plat::test::PumpEvents();
}

} // namespace

} // namespace marginquery_test
