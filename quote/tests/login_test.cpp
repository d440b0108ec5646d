// The log-in against the loopback quote server, which restores and checks the text: the
// results of LoginServer, the text byte for byte, the follow-up requests and resubscriptions
// after an acceptance, a refusal, the requests an exchange's class information starts, a bulk
// transfer over the wire, and a reconnect that restores every subscription.
#include "quote/quotekernel.h"

#include "common/codecs/encodetext.h"
#include "platform/core/datetime.h"
#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace login_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;
using records::TQuoteSymbolRecord;

namespace {

struct Seen {
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<std::pair<HWND, Seen>>* g_order = nullptr;

// A window that records the quote notices it gets (and their order across windows).
class Probe {
public:
    Probe()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE) {
                got_.push_back({w, l});
                if (g_order)
                    g_order->push_back({h, {w, l}});
            }
            return 0;
        });
    }
    ~Probe() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    const std::vector<Seen>& Got() const { return got_; }
    int Count(int format, int subtype) const
    {
        return static_cast<int>(std::count_if(got_.begin(), got_.end(), [&](const Seen& s) {
            return (s.lParam & 0xFF) == format && ((s.lParam >> 8) & 0xFF) == subtype;
        }));
    }
    long Last(int format, int subtype) const
    {
        for (auto it = got_.rbegin(); it != got_.rend(); ++it)
            if ((it->lParam & 0xFF) == format && ((it->lParam >> 8) & 0xFF) == subtype)
                return static_cast<long>(static_cast<std::intptr_t>(it->wParam));
        return -12345;
    }

private:
    HWND hwnd_ = 0;
    std::vector<Seen> got_;
};

std::string Req(int format, int group, int subtype, const std::string& text)
{
    std::string f = {'\xFF', static_cast<char>(format), static_cast<char>(group)};
    if (subtype >= 0)
        f += static_cast<char>(subtype);
    return f + text + "\xEF\xFE";
}

records::TQuoteLoginRecord Record(const char* user, const char* password, const char* software)
{
    records::TQuoteLoginRecord r{};
    std::strncpy(r.UserId, user, sizeof r.UserId - 1);
    std::strncpy(r.Password, password, sizeof r.Password - 1);
    std::strncpy(r.Software, software, sizeof r.Software - 1);
    return r;
}

std::string Gzip(const std::string& data)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, data.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

struct LoginFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    QuoteServer server;
    std::vector<std::pair<HWND, Seen>> order;
    Probe utility;
    Probe account;
    std::unique_ptr<TQuoteKernel> kernel;

    LoginFixture()
    {
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        g_order = &order;
        server.ServeLogins({});
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->Execute();
        kernel->RegisterWindow(TQuoteKernel::wkUtility, utility.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkAcctInfo, account.Handle());
    }
    ~LoginFixture() override
    {
        kernel.reset();
        g_order = nullptr;
        plat::ClearFixedNow();
        unsetenv("XDG_CONFIG_HOME");
    }

    void Connect(int connection = 1)
    {
        const int before = utility.Count(90, 1);
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        ASSERT_TRUE(kernel->OnLine());
        ASSERT_TRUE(server.WaitForClient(connection));
        ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 1) > before; }));
    }

    void LogIn(const char* password = "pw123")
    {
        const int before = account.Count(14, 25);
        records::TQuoteLoginRecord login = Record("user01", password, "SW01");
        ASSERT_EQ(kernel->LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 25) > before; }));
    }

    // The frames the client sent, heartbeats and log-in left out.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request || f.kind == QuoteClientFrame::News)
                out.push_back(f.bytes);
        return out;
    }

    std::string Logs() const
    {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.Path() + "Quote/Log"))
            if (e.is_regular_file())
                all += root.Read(std::filesystem::relative(e.path(), root.Path()).string());
        return all;
    }
};

} // namespace

using QuoteLogin = LoginFixture;

TEST_F(QuoteLogin, ResultsOfLoginServer)
{
    const struct {
        const char* user;
        const char* password;
        const char* software;
    } missing[] = {{"", "pw123", "SW01"}, {"user01", "", "SW01"}, {"user01", "pw123", ""}};
    for (const auto& m : missing) {
        records::TQuoteLoginRecord r = Record(m.user, m.password, m.software);
        EXPECT_EQ(kernel->LoginServer(&r), 2) << m.user << "/" << m.password << "/" << m.software;
    }
    records::TQuoteLoginRecord offline = Record("user01", "pw123", "SW01");
    const records::TQuoteLoginRecord before = offline;
    EXPECT_EQ(kernel->LoginServer(&offline), 9256);
    EXPECT_EQ(std::memcmp(&offline, &before, sizeof offline), 0); // left as it was

    Connect();
    records::TQuoteLoginRecord r = Record("user01", "pw123", "SW01");
    std::strcpy(r.Branch, "B01");
    EXPECT_EQ(kernel->LoginServer(&r), 0);
    EXPECT_STREQ(r.Version, "2.1228");
    EXPECT_STREQ(r.Company, "KVTR");
    records::TQuoteLoginRecord own = Record("user01", "pw123", "SW01");
    std::strcpy(own.Version, "3.0");
    std::strcpy(own.Company, "ACME");
    EXPECT_EQ(kernel->LoginServer(&own), 0);
    EXPECT_STREQ(own.Version, "3.0");
    EXPECT_STREQ(own.Company, "ACME");
    ASSERT_TRUE(server.WaitUntil([&] { return server.Logins().size() == 2; }));
    EXPECT_EQ(server.Logins()[0].plain, "user01,pw123,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=B01,pswdln=5,rlot=1,");
    EXPECT_EQ(server.Logins()[1].plain, "user01,pw123,3.0,SW01,ACME,dupfut=1,otc4=Y,bhno=,pswdln=5,rlot=1,");
}

TEST_F(QuoteLogin, TextArrivesByteForByteAndThePasswordStaysOutOfTheLogs)
{
    plat::test::DebugCapture debug;
    Connect();
    plat::SetFixedNow(EncodeDate(2024, 1, 15) + EncodeTime(9, 5, 7, 250));
    LogIn();
    plat::ClearFixedNow();
    const auto frames = server.Frames();
    const auto it =
        std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.kind == QuoteClientFrame::Login; });
    ASSERT_NE(it, frames.end());
    const std::string plain = "user01,pw123,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=5,rlot=1,";
    // FF 06 07, the stamp in clear (the hour does not count), the scrambled text, EF FE.
    EXPECT_EQ(it->bytes.substr(0, 11),
              "\xFF\x06\x07"
              "01050950");
    EXPECT_EQ(it->bytes.size(), 11 + plain.size() + 2);
    EXPECT_EQ(it->bytes.substr(it->bytes.size() - 2), "\xEF\xFE");
    ASSERT_EQ(server.Logins().size(), 1u);
    EXPECT_EQ(server.Logins()[0].stamp, 1050950);
    EXPECT_EQ(server.Logins()[0].plain, plain);
    EXPECT_EQ(server.LoginsAccepted(), 1);

    // The account block keeps the record without its password; no log holds it, scrambled or not.
    EXPECT_STREQ(kernel->Store().AccountInfo()->UserId, "user01");
    EXPECT_EQ(kernel->Store().AccountInfo()->Password[0], '\0');
    const std::string scrambled = it->bytes.substr(11, plain.size());
    kernel->Disconnect(-1);
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 1; }));
    const std::string logs = Logs();
    EXPECT_NE(logs.find("<FF><06><07><EF><FE>"), std::string::npos); // the frame's mark, nothing of it
    EXPECT_EQ(logs.find("pw123"), std::string::npos);
    EXPECT_EQ(logs.find(scrambled.substr(7, 5)), std::string::npos);
    for (const std::string& line : debug.Lines())
        EXPECT_EQ(line.find("pw123"), std::string::npos) << line;
}

TEST_F(QuoteLogin, AcceptanceSendsTheFollowUpsAndResubscribesEverySymbol)
{
    records::TExchClassEntry entry{};
    entry.Exchange = 1;
    std::strcpy(entry.ClassText, "-");
    entry.Flag = 1;
    records::TExchClassEntry* exchange1 = kernel->Store().AddExchangeClass(entry);
    TQuoteSymbolRecord* a = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TQuoteSymbolRecord* c = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2454");
    TQuoteSymbolRecord* b = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(2, 3), "TXF");
    ASSERT_TRUE(a && b && c);
    Probe window;
    // Registered before the log-in: nothing goes out yet.
    kernel->RegisterSymbol(window.Handle(), a);
    kernel->RegisterBidAsk(window.Handle(), b);
    kernel->RegisterSymbol(window.Handle(), c);
    kernel->RegisterBidAsk(window.Handle(), c);
    Connect();
    EXPECT_TRUE(Requests().empty());
    LogIn();
    ASSERT_TRUE(server.WaitUntil([&] { return Requests().size() == 5; }));
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{Req(9, 48, 15, "xtime=20071231235959,"), Req(1, 1, -1, "2330,0,ba5=0,gbg=0"),
                                        Req(1, 1, -1, "2454,0,ba5=0,gbg=1"), Req(1, 1, -1, "2454,0,ba5=1,gbg=2"),
                                        Req(1, 2, -1, "TXF,0,ba5=1,sexc=3,gbg=3")}));
    // The server's message, then the acceptance; the account block holds its tokens.
    EXPECT_EQ(account.Count(14, 11), 1);
    EXPECT_EQ(kernel->Store().LoginEcho(static_cast<int>(account.Last(14, 11))), "Welcome");
    EXPECT_EQ(account.Last(14, 25), -1);
    const auto* info = reinterpret_cast<const std::uint8_t*>(kernel->Store().AccountInfo());
    std::int32_t value2 = 0;
    std::memcpy(&value2, info + 164, sizeof value2);
    EXPECT_EQ(value2, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + 188), "GOLD");
    EXPECT_EQ(kernel->Store().ServerDate(), 20240115u);
    EXPECT_EQ(exchange1->Flag, 999);

    // The user name comes as its own format; the utility windows hear of it.
    std::string body = "\x02";
    body += "usrna=Chen\x01lvl=1";
    ASSERT_TRUE(server.Send(QuoteServer::Frame(0, "0", 17, body)));
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(17, 2) == 1; }));
    EXPECT_STREQ(reinterpret_cast<const char*>(info + 244), "Chen");
    kernel->UnregisterSymbol(window.Handle(), a);
    kernel->UnregisterBidAsk(window.Handle(), b);
    kernel->UnregisterSymbol(window.Handle(), c);
    kernel->UnregisterBidAsk(window.Handle(), c);
}

TEST_F(QuoteLogin, RefusalEndsTheLinkWithMinusThreeBeforeItsNotice)
{
    Connect();
    records::TQuoteLoginRecord login = Record("user01", "wrong", "SW01");
    ASSERT_EQ(kernel->LoginServer(&login), 0);
    ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 3) == 1; }));
    EXPECT_EQ(server.LoginsAccepted(), 0);
    // The disconnected notice (code -3) reaches the windows before the refusal's own notice,
    // whose index reads the server's text.
    const auto at = [&](HWND h, LPARAM l) {
        return std::find_if(order.begin(), order.end(),
                            [&](const auto& o) { return o.first == h && o.second.lParam == l; }) -
            order.begin();
    };
    EXPECT_LT(at(utility.Handle(), QuoteNotice(90, 2)), at(account.Handle(), QuoteNotice(14, 3)));
    EXPECT_EQ(utility.Last(90, 2), -3);
    EXPECT_EQ(kernel->Store().LoginEcho(static_cast<int>(account.Last(14, 3))), "Bad password");
    EXPECT_EQ(account.Count(14, 25), 0);
    EXPECT_EQ(kernel->LastError(), 0);
    EXPECT_FALSE(kernel->OnLine());
    EXPECT_TRUE(server.WaitUntil([&] { return !server.ClientConnected(); }));
    EXPECT_NE(Logs().find("<Disconnect><Code=-3>"), std::string::npos);
}

TEST_F(QuoteLogin, ExchangeClassInformationStartsTheExchangesRequests)
{
    QuoteLoginScript script;
    script.exchanges = {1, 2};
    server.ServeLogins(script);
    Connect();
    kernel->Store().SetServerDate(20240115);
    LogIn();
    // The server pushes the class information of exchanges 1 and 2 after its acceptance; the
    // store's handler announces each exchange's default class, which starts its requests.
    const std::vector<std::string> expected = {Req(9, 48, 15, "xtime=20071231235959,"),
                                               Req(9, 1, 16, "xtime=0,"),
                                               Req(9, 1, 17, "xtime=0,"),
                                               Req(9, 1, 11, "00000000,xtime=0,"),
                                               Req(9, 1, 12, "00000000,xtime=0,"),
                                               Req(9, 1, 14, "00000000,xtime=0,"),
                                               Req(9, 1, 6, "0"),
                                               Req(9, 1, 7, "0"),
                                               Req(9, 1, 2, "0"),
                                               Req(9, 1, 9, "20240115"),
                                               Req(9, 1, 13, "00000000,xtime=0,"),
                                               Req(9, 2, 16, "xtime=0,"),
                                               Req(9, 2, 17, "xtime=0,"),
                                               Req(9, 2, 11, "00000000,xtime=0,"),
                                               Req(9, 2, 12, "00000000,xtime=0,"),
                                               Req(9, 2, 14, "00000000,xtime=0,"),
                                               Req(9, 2, 6, "0"),
                                               Req(9, 2, 7, "0"),
                                               Req(9, 2, 8, "0")};
    ASSERT_TRUE(server.WaitUntil([&] { return Requests().size() >= expected.size(); }));
    EXPECT_EQ(Requests(), expected);
    server.ClearFrames();
    // Format 18 subtype 2 asks again for an exchange's lists, without its categories.
    PostThreadMessage(kernel->NoticeThreadId(), WM_QUOTEUPDATE, 3, QuoteNotice(18, 2));
    const std::vector<std::string> third = {Req(9, 3, 16, "xtime=0,"), Req(9, 3, 17, "xtime=0,"),
                                            Req(9, 3, 11, "00000000,xtime=0,"), Req(9, 3, 12, "00000000,xtime=0,"),
                                            Req(9, 3, 14, "00000000,xtime=0,")};
    ASSERT_TRUE(server.WaitUntil([&] { return Requests().size() >= third.size(); }));
    EXPECT_EQ(Requests(), third);
    EXPECT_EQ(kernel->PendingSymbolExchanges(), (1u << 1) | (1u << 2) | (1u << 3));
    // The class information is in the store.
    bool found = false;
    for (const records::TExchClassEntry& e : kernel->Store().ExchangeClassCopies())
        found = found || (e.Exchange == 2 && e.Flag == 1 && e.dtDate == script.tradeDate);
    EXPECT_TRUE(found);
}

TEST_F(QuoteLogin, BulkTransferOverTheWireAndAnExchangeZeroRequest)
{
    Connect();
    TQuoteSymbolRecord* symbol = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    Probe window;
    kernel->RegisterSymbol(window.Handle(), symbol);
    std::string batch;
    for (std::uint32_t last : {10000u, 10100u, 10200u})
        batch += QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, last, 4));
    const std::string packed = Gzip(batch);
    const std::size_t third = packed.size() / 3;
    ASSERT_TRUE(server.SendChunks(QuoteServer::Bulk(packed, {third, third}) +
                                      QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 10300, 4)),
                                  {7, 30, 11}));
    ASSERT_TRUE(PumpUntil([&] { return window.Count(1, 2) == 4; }));
    EXPECT_DOUBLE_EQ(symbol->LAST, 103.0);
    EXPECT_EQ(symbol->UpdateCount, 4u);
    EXPECT_EQ(kernel->BulkTransfer().Routed(), 1u);

    // Exchange 0 is a byte like any other in a request.
    kernel->Requests().RequestSymbolLists(0, false);
    ASSERT_TRUE(server.WaitUntil([&] { return Requests().size() == 2; }));
    EXPECT_EQ(Requests()[0], std::string("\xFF\x09\x00\x10xtime=0,\xEF\xFE", 14));
    EXPECT_EQ(server.Frames().back().group, 0);
    kernel->UnregisterSymbol(window.Handle(), symbol);
}

TEST_F(QuoteLogin, ReconnectAfterADropRestoresEverySubscription)
{
    TQuoteSymbolRecord* a = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TQuoteSymbolRecord* b = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(2, 3), "TXF");
    Probe window;
    Connect(1);
    LogIn();
    kernel->RegisterSymbol(window.Handle(), a);
    kernel->RegisterSymbol(window.Handle(), b);
    kernel->RegisterBidAsk(window.Handle(), b);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 3; }));

    server.Drop();
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 1; }));
    EXPECT_EQ(utility.Last(90, 2), 0);
    server.ClearFrames();
    Connect(2);
    LogIn();
    ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 3; }));
    std::vector<std::string> subs;
    for (const auto& s : server.Subscriptions())
        subs.push_back(std::to_string(s.exchange) + ":" + s.code + ":" + std::to_string(s.kind) + ":" +
                       std::to_string(s.action));
    EXPECT_EQ(subs, (std::vector<std::string>{"1:2330:1:0", "2:TXF:1:0", "2:TXF:2:0"}));
    kernel->UnregisterSymbol(window.Handle(), a);
    kernel->UnregisterSymbol(window.Handle(), b);
    kernel->UnregisterBidAsk(window.Handle(), b);
}

} // namespace login_test
