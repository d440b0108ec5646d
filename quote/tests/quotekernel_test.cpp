// The kernel against the loopback quote server: real-time frames reaching registered windows,
// subscriptions following the windows, the log-in, the heartbeat and the silence limit on a
// driven clock, the disconnect codes, split and merged chunks with stray bytes, and the CONNECT
// tunnel through Debian's tinyproxy.
#include "quote/quotekernel.h"

#include "common/codecs/encodetext.h"
#include "quote/tests/linkedwindows.h"
#include "platform/core/namedlock.h"
#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"
#include "testsupport/tinyproxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quotekernel_test {

using plat::test::PumpUntil;
using plat::test::QuoteServer;
using records::TQuoteSymbolRecord;

namespace {

struct Seen {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};

// Every quote notice of the probes, in arrival order (all on the test's GUI thread).
std::vector<Seen>* g_log = nullptr;

// A window that records the quote notices it gets.
class Probe {
public:
    Probe()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE) {
                got_.push_back({h, w, l});
                if (g_log)
                    g_log->push_back({h, w, l});
            }
            return 0;
        });
    }
    ~Probe() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    const std::vector<Seen>& Got() const { return got_; }
    int Count(int format, int subtype) const
    {
        int n = 0;
        for (const Seen& s : got_)
            n += (s.lParam & 0xFF) == format && ((s.lParam >> 8) & 0xFF) == subtype;
        return n;
    }
    // wParam of the last notice of the kind, as a signed code.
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

std::string F(int id, std::uint32_t value, int bytes = 0)
{
    return QuoteServer::Field(id, value, bytes);
}

records::TQuoteLoginRecord LoginRecord(const char* user, const char* password, const char* software)
{
    records::TQuoteLoginRecord r{};
    std::strncpy(r.UserId, user, sizeof r.UserId - 1);
    std::strncpy(r.Password, password, sizeof r.Password - 1);
    std::strncpy(r.Software, software, sizeof r.Software - 1);
    return r;
}

struct KernelFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    QuoteServer server;
    std::vector<Seen> log;
    Probe utility;
    Probe account;
    std::unique_ptr<TQuoteKernel> kernel;

    KernelFixture()
    {
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        g_log = &log;
    }
    ~KernelFixture() override
    {
        kernel.reset();
        g_log = nullptr;
        unsetenv("XDG_CONFIG_HOME");
    }

    void Start()
    {
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->Execute();
        kernel->RegisterWindow(TQuoteKernel::wkUtility, utility.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkAcctInfo, account.Handle());
    }

    // Connects and waits until the connected notice went round (the timer runs then).
    void Connect(int connection = 1)
    {
        const int before = utility.Count(90, 1);
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        ASSERT_TRUE(kernel->OnLine());
        ASSERT_TRUE(server.WaitForClient(connection));
        ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 1) > before && kernel->HeartbeatTimerRunning(); }));
    }

    // Logs in and has the server accept it, so subscriptions go out.
    void LogIn()
    {
        server.SetResponder([](const plat::test::QuoteClientFrame& f) {
            return f.kind == plat::test::QuoteClientFrame::Login
                ? QuoteServer::LoginResult(11, "Welcome") + QuoteServer::LoginResult(25)
                : std::string();
        });
        records::TQuoteLoginRecord login = LoginRecord("user01", "pw123", "SW01");
        ASSERT_EQ(kernel->LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 25) == 1; }));
    }

    std::string SendLog() const
    {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(root.Path() + "Quote/Log/Routine/Send"))
            all += root.Read(std::filesystem::relative(e.path(), root.Path()).string());
        return all;
    }
};

} // namespace

using QuoteKernel = KernelFixture;

TEST_F(QuoteKernel, ConstructionAloneMakesFoldersAndStartsNothing)
{
    kernel = std::make_unique<TQuoteKernel>(0, root.Path());
    for (const char* folder :
         {"Quote/Log/Routine/Recv", "Quote/Log/Routine/Send", "Quote/Log/Exception", "Quote/Config"})
        EXPECT_TRUE(std::filesystem::is_directory(root.Path() + folder)) << folder;
    EXPECT_FALSE(kernel->Executing());
    EXPECT_TRUE(std::filesystem::is_empty(root.Path() + "Quote/Log/Routine/Send"));
    EXPECT_FALSE(kernel->OnLine());
    EXPECT_EQ(kernel->SendFrame("\xFF\x03\xFE", 3), 0); // closed link: nothing queued
    kernel->Terminate(); // without Execute: nothing
    kernel.reset();
    EXPECT_EQ(root.Read("Quote/Config/Config.ini").find("[LogData]"), std::string::npos);
}

TEST_F(QuoteKernel, LogWindowSwitchAndBoundsAreKeptAcrossRuns)
{
    root.Write("Quote/Config/Config.ini", "[LogData]\nLeft=10\nTop=20\nRight=610\nBottom=320\nEnabled=1\n");
    kernel = std::make_unique<TQuoteKernel>(0, root.Path());
    EXPECT_FALSE(kernel->UsedLogView());
    kernel->Execute();
    EXPECT_TRUE(kernel->UsedLogView());
    EXPECT_EQ(kernel->LogViewBounds(), (std::array<std::int32_t, 4>{10, 20, 610, 320}));
    ASSERT_NE(kernel->LogWindow(), nullptr);
    EXPECT_EQ(quotetest::LogForm(*kernel)->Width(), 600);
    kernel->Terminate();
    kernel.reset();
    const std::string config = root.Read("Quote/Config/Config.ini");
    EXPECT_NE(config.find("Enabled=1"), std::string::npos) << config;
    EXPECT_NE(config.find("Right=610"), std::string::npos) << config;
}

TEST_F(QuoteKernel, LocaleRule)
{
    kernel = std::make_unique<TQuoteKernel>(0, root.Path());
    const struct {
        std::int32_t id;
        BYTE convert;
    } cases[] = {{0x0804, 1}, {0x0804, 1}, {0x0404, 0}, {0x0409, 0}, {0x0804, 1}, {0x0C04, 0}};
    for (const auto& c : cases) {
        kernel->SetLocaleIDs(c.id);
        EXPECT_EQ(kernel->ConvertBig5ToGb(), c.convert) << std::hex << c.id;
        EXPECT_EQ(kernel->LocaleId(), c.id);
    }
}

TEST_F(QuoteKernel, StateCallbackReportsStartAndStop)
{
    static std::vector<std::string> states;
    states.clear();
    kernel = std::make_unique<TQuoteKernel>(0, root.Path());
    kernel->SetStateEvent([](std::int32_t phase, const char* text) { states.push_back(std::to_string(phase) + text); });
    kernel->Execute();
    kernel->Execute(); // once per cycle
    kernel->Terminate();
    const auto at = [&](const std::string& s) { return std::find(states.begin(), states.end(), s) - states.begin(); };
    EXPECT_LT(at("0Starting Thread"), at("0Starting Quote Object"));
    EXPECT_LT(at("0Starting Quote Object"), at("0Starting News Object"));
    EXPECT_LT(at("1Disconnect"), at("1Closing Thread - Utility"));
    EXPECT_LT(at("1Closing Thread - Utility"), at("1Closing Thread - RowData"));
    EXPECT_LT(at("1Closing Thread - RowData"), at("1Closing Thread - Receiving"));
    EXPECT_LT(at("1Closing Thread - Receiving"), at("1Free List Memory"));
    EXPECT_EQ(std::count(states.begin(), states.end(), "0Starting Thread"), 1);
    EXPECT_LT(at("1Free List Memory"), static_cast<long>(states.size()));
    kernel->SetStateEvent(nullptr);
}

TEST_F(QuoteKernel, RealTimeFrameReachesTwoWindowsAndReadsSeeTheValues)
{
    Start();
    Connect();
    LogIn();
    TQuoteSymbolRecord* symbol = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    ASSERT_NE(symbol, nullptr);
    Probe a, b;
    kernel->RegisterSymbol(a.Handle(), symbol);
    kernel->RegisterSymbol(b.Handle(), symbol);

    // The example frame: exchange 1, "2330", LAST 123.45.
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 12345, 4))));
    ASSERT_TRUE(PumpUntil([&] { return a.Got().size() == 2 && b.Got().size() == 2; }));
    for (const Probe* p : {&a, &b}) {
        EXPECT_EQ(p->Got()[0].wParam, reinterpret_cast<WPARAM>(symbol));
        EXPECT_EQ(p->Got()[0].lParam, 0x0159); // first notice: format 89, subtype 1
        EXPECT_EQ(p->Got()[1].wParam, reinterpret_cast<WPARAM>(symbol));
        EXPECT_EQ(p->Got()[1].lParam & 0xFFFF, 0x0201); // then format 1 with the decimals byte
    }
    // What the window reads in place and through the ring position of its notice.
    EXPECT_DOUBLE_EQ(symbol->LAST, 123.45);
    TRealTimeEntry entry{};
    ASSERT_TRUE(kernel->Store().GetRealTimeField(static_cast<std::int32_t>((a.Got()[1].lParam >> 16) & 0xFFFF), entry));
    EXPECT_EQ(entry.Count, 1);
    EXPECT_EQ(entry.Ids[0], 4);

    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 12400, 4) + F(8, 5000))));
    ASSERT_TRUE(PumpUntil([&] { return a.Got().size() == 4 && b.Got().size() == 4; }));
    EXPECT_DOUBLE_EQ(symbol->LAST, 124.0);
    EXPECT_EQ(symbol->VOLUME, 5000u);
    EXPECT_EQ(symbol->UpdateCount, 2u);
    ASSERT_TRUE(kernel->Store().GetRealTimeField(static_cast<std::int32_t>((b.Got()[3].lParam >> 16) & 0xFFFF), entry));
    EXPECT_EQ(entry.Count, 2);
    EXPECT_EQ(entry.Ids[1], 8);
    kernel->UnregisterSymbol(a.Handle(), symbol);
    kernel->UnregisterSymbol(b.Handle(), symbol);
}

TEST_F(QuoteKernel, OneSubscriptionPerSymbolWhateverTheWindows)
{
    Start();
    Connect();
    TQuoteSymbolRecord* symbol = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TQuoteSymbolRecord* other = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(2, 3), "TXF");
    Probe a, b, c;
    // Before the log-in no request goes out; the log-in acceptance subscribes once.
    kernel->RegisterSymbol(a.Handle(), symbol);
    LogIn();
    ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 1; }));
    kernel->RegisterSymbol(b.Handle(), symbol);
    kernel->RegisterSymbol(b.Handle(), symbol);
    kernel->RegisterSymbol(c.Handle(), other);
    kernel->RegisterBidAsk(c.Handle(), other);
    kernel->UnregisterSymbol(a.Handle(), symbol);
    kernel->UnregisterSymbol(a.Handle(), symbol); // not registered any more: nothing
    kernel->UnregisterSymbol(b.Handle(), symbol); // the last one
    ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 4; }));
    const auto subs = server.Subscriptions();
    EXPECT_EQ(subs[0].code, "2330");
    EXPECT_EQ(subs[0].action, 0);
    EXPECT_EQ(subs[0].kind, 1);
    EXPECT_EQ(subs[1].code, "TXF");
    EXPECT_EQ(subs[1].subExchange, 3);
    EXPECT_EQ(subs[1].exchange, 2);
    EXPECT_EQ(subs[2].kind, 2);
    EXPECT_EQ(subs[3].code, "2330");
    EXPECT_EQ(subs[3].action, -1);
    // Nothing more arrives.
    kernel->SendFrame("\xFF\x03\xFE", 3);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Heartbeats() == 1; }));
    EXPECT_EQ(server.Subscriptions().size(), 4u);
    kernel->UnregisterSymbol(c.Handle(), other);
    kernel->UnregisterBidAsk(c.Handle(), other);
}

TEST_F(QuoteKernel, LogInSendsTheScrambledTextAndKeepsNoPassword)
{
    Start();
    records::TQuoteLoginRecord login = LoginRecord("user01", "pw123", "SW01");
    EXPECT_EQ(kernel->LoginServer(&login), 9256); // not connected
    EXPECT_EQ(login.Version[0], '\0'); // the record is left as it was
    records::TQuoteLoginRecord noPassword = LoginRecord("user01", "", "SW01");
    EXPECT_EQ(kernel->LoginServer(&noPassword), 2);
    Connect();
    LogIn();
    const auto frames = server.Frames();
    const auto it = std::find_if(frames.begin(), frames.end(),
                                 [](const auto& f) { return f.kind == plat::test::QuoteClientFrame::Login; });
    ASSERT_NE(it, frames.end());
    const TEncodeTextTables tables = CurrentEncodeTextTables();
    const auto read = plat::test::ReadLogin(*it, tables.Alphabets[1], tables.Offset2);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->items,
              (std::vector<std::string>{"user01", "pw123", "2.1228", "SW01", "KVTR", "dupfut=1", "otc4=Y",
                                        "bhno=", "pswdln=5", "rlot=1"}));
    EXPECT_GE(read->stamp, 1000000);
    EXPECT_LT(read->stamp, 1600000);
    EXPECT_EQ(it->bytes.find("pw123"), std::string::npos); // scrambled on the wire
    // The echo text, the account block without password, the version check request.
    EXPECT_EQ(kernel->Store().LoginEcho(static_cast<int>(account.Last(14, 11))), "Welcome");
    EXPECT_EQ(account.Last(14, 25), -1);
    EXPECT_STREQ(kernel->Store().AccountInfo()->UserId, "user01");
    EXPECT_EQ(kernel->Store().AccountInfo()->Password[0], '\0');
    ASSERT_TRUE(server.WaitUntil([&] {
        for (const auto& f : server.Frames())
            if (f.format == 9 && f.subtype == 15 && f.group == 48)
                return true;
        return false;
    }));
    EXPECT_EQ(SendLog().find("pw123"), std::string::npos);
}

TEST_F(QuoteKernel, RefusedLogInDisconnectsBeforeTheResultNotice)
{
    Start();
    Connect();
    server.SetResponder([](const plat::test::QuoteClientFrame& f) {
        return f.kind == plat::test::QuoteClientFrame::Login ? QuoteServer::LoginResult(3, "Bad password")
                                                             : std::string();
    });
    records::TQuoteLoginRecord login = LoginRecord("user01", "wrong", "SW01");
    ASSERT_EQ(kernel->LoginServer(&login), 0);
    ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 3) == 1; }));
    EXPECT_EQ(utility.Last(90, 2), -3);
    std::size_t disconnected = log.size(), result = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].lParam == QuoteNotice(90, 2) && disconnected == log.size())
            disconnected = i;
        if (log[i].lParam == QuoteNotice(14, 3))
            result = i;
    }
    EXPECT_LT(disconnected, result);
    EXPECT_EQ(kernel->LastError(), 0);
    EXPECT_FALSE(kernel->OnLine());
}

TEST_F(QuoteKernel, HeartbeatsThenSilenceDisconnectOnADrivenClock)
{
    plat::test::DrivenClock clock;
    Start();
    Connect();
    // Heartbeats at 5, 10, 15, 20 and 25 seconds.
    clock.Advance(25000, 5000);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Heartbeats() == 5; }));
    EXPECT_TRUE(kernel->OnLine());
    EXPECT_EQ(utility.Count(90, 2), 0);
    // The sixth tick without a frame drops the link with code -2.
    clock.Advance(5000);
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 1; }));
    EXPECT_EQ(utility.Last(90, 2), -2);
    EXPECT_FALSE(kernel->OnLine());
    EXPECT_EQ(kernel->LastError(), 0);
    EXPECT_EQ(server.Heartbeats(), 5);
    EXPECT_FALSE(kernel->HeartbeatTimerRunning());
    const std::string sendLog = SendLog();
    EXPECT_NE(sendLog.find("<ConnectUP><127.0.0.1:" + std::to_string(server.Port()) + ">"), std::string::npos);
    EXPECT_NE(sendLog.find("<Disconnect><Code=-2>"), std::string::npos);
    EXPECT_EQ(sendLog.find("<FF><03><FE>"), std::string::npos); // heartbeats are not logged

    // A frame that arrives restarts the count: after it, five more ticks pass.
    Connect(2);
    clock.Advance(20000, 5000);
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 100))));
    ASSERT_TRUE(PumpUntil([&] { return kernel->SilenceSeconds() == 0; }));
    clock.Advance(25000, 5000);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Heartbeats() == 5 + 4 + 5; }));
    EXPECT_TRUE(kernel->OnLine());
    clock.Advance(5000);
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 2; }));
}

TEST_F(QuoteKernel, DisconnectCodes)
{
    Start();
    // The server closes the link in order: code 0.
    Connect(1);
    server.Drop();
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 1; }));
    EXPECT_EQ(utility.Last(90, 2), 0);
    // The link is reset: the socket error number.
    Connect(2);
    server.Reset();
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 2; }));
    EXPECT_EQ(utility.Last(90, 2), 10054);
    EXPECT_EQ(kernel->LastError(), 10054);
    // Requested: -1, and LastError reads 0 afterwards.
    Connect(3);
    kernel->Disconnect(-1);
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 2) == 3; }));
    EXPECT_EQ(utility.Last(90, 2), -1);
    EXPECT_EQ(kernel->LastError(), 0);
    // Disconnect while already disconnected: no notice.
    kernel->Disconnect(-1);
    plat::test::PumpEvents();
    EXPECT_EQ(utility.Count(90, 2), 3);
    EXPECT_EQ(kernel->LastError(), 0);
}

TEST_F(QuoteKernel, SplitMergedAndStrayBytesOnTheWire)
{
    Start();
    Connect();
    TQuoteSymbolRecord* symbol = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    Probe window;
    kernel->RegisterSymbol(window.Handle(), symbol);
    std::string stream;
    stream += "\x41\x42"; // stray bytes
    stream += QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 10000) + F(8, 1));
    stream += QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 10100) + F(8, 2));
    stream += std::string("\xFF\x01\x99", 3); // a frame that opens nothing
    stream += QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 10200) + F(8, 3));
    stream += QuoteServer::Frame(1, "2330", 25, "x"); // format beyond the table
    stream += QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 10300) + F(8, 4));
    // One byte, then pieces cutting through headers and values, then the rest merged.
    ASSERT_TRUE(server.SendChunks(stream, {1, 3, 5, 2, 7, 11}));
    ASSERT_TRUE(PumpUntil([&] { return window.Count(1, 2) == 4; }));
    EXPECT_DOUBLE_EQ(symbol->LAST, 103.0);
    EXPECT_EQ(symbol->VOLUME, 4u);
    EXPECT_EQ(symbol->UpdateCount, 4u);
    EXPECT_TRUE(kernel->OnLine());
    EXPECT_GT(kernel->RecvPackets(), 0);
    EXPECT_EQ(kernel->RecvBytes(), static_cast<std::int32_t>(stream.size()));
    kernel->UnregisterSymbol(window.Handle(), symbol);
}

TEST_F(QuoteKernel, EveryUpdateOfABurstReachesEachWindowInOrder)
{
    // A burst far larger than a read, written at once: each registered window, on the GUI
    // thread or on a thread of its own, gets both notices of every update in the order the
    // updates came, and none is lost.
    constexpr int kSymbols = 50;
    constexpr int kUpdates = 20000;
    Start();
    Connect();
    std::vector<TQuoteSymbolRecord*> symbols;
    for (int i = 0; i < kSymbols; ++i)
        symbols.push_back(
            kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), std::to_string(1000 + i).c_str()));
    auto symbolOf = [](int update) { return update * 7 % kSymbols; }; // every symbol, shuffled

    std::string burst;
    for (int k = 0; k < kUpdates; ++k)
        burst += QuoteServer::RealTimeFrame(1, std::to_string(1000 + symbolOf(k)), 2,
                                            F(4, 10000 + k % 100, 4) + F(8, static_cast<std::uint32_t>(k), 4));
    ASSERT_GT(burst.size(), 4 * TQuoteKernel::ReceiveSize);

    // A window on a thread of its own, with its own message loop.
    struct WorkerWindow {
        std::vector<Seen> got; // its thread's until the thread is joined
        std::atomic<int> count{0};
        std::atomic<HWND> hwnd{0};
        std::thread thread;
        WorkerWindow()
        {
            std::promise<void> made;
            thread = std::thread([this, &made] {
                hwnd = plat::CreateMessageTarget([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                    if (m == WM_QUOTEUPDATE) {
                        got.push_back({h, w, l});
                        ++count;
                    }
                    return 0;
                });
                made.set_value();
                MSG msg{};
                while (GetMessage(&msg, 0, 0, 0) > 0)
                    DispatchMessage(&msg);
                DestroyWindow(hwnd.load());
            });
            made.get_future().wait();
        }
        void Stop()
        {
            if (!thread.joinable())
                return;
            PostThreadMessage(plat::WindowThreadId(hwnd.load()), WM_QUIT, 0, 0);
            thread.join();
        }
        ~WorkerWindow() { Stop(); }
    } worker;
    Probe a, b;
    const HWND windows[] = {a.Handle(), b.Handle(), worker.hwnd.load()};
    for (TQuoteSymbolRecord* r : symbols)
        for (HWND w : windows)
            kernel->RegisterSymbol(w, r);

    ASSERT_TRUE(server.Send(burst));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return a.Got().size() == 2u * kUpdates && b.Got().size() == 2u * kUpdates &&
                worker.count.load() == 2 * kUpdates;
        },
        30000))
        << a.Got().size() << " " << b.Got().size() << " " << worker.count.load();
    worker.Stop();

    const std::vector<Seen>& workerSeen = worker.got;
    for (const std::vector<Seen>* got : {&a.Got(), &b.Got(), &workerSeen}) {
        ASSERT_EQ(got->size(), 2u * kUpdates);
        for (int k = 0; k < kUpdates; ++k) {
            const Seen& first = (*got)[2 * k];
            const Seen& second = (*got)[2 * k + 1];
            const auto expected = reinterpret_cast<WPARAM>(symbols[symbolOf(k)]);
            ASSERT_EQ(first.wParam, expected) << "update " << k;
            ASSERT_EQ(first.lParam, 0x0159) << "update " << k;
            ASSERT_EQ(second.wParam, expected) << "update " << k;
            ASSERT_EQ(second.lParam & 0xFFFF, 0x0201) << "update " << k;
        }
    }
    // Each record holds its last update and counts all of its own.
    for (int i = 0; i < kSymbols; ++i) {
        EXPECT_EQ(symbols[i]->UpdateCount, static_cast<std::uint32_t>(kUpdates / kSymbols));
        EXPECT_EQ(symbols[i]->VOLUME, static_cast<std::uint32_t>(kUpdates - kSymbols + i * 43 % kSymbols))
            << "symbol " << i;
    }
    // Every byte counted, as blocks of at most 256 bytes.
    EXPECT_EQ(kernel->RecvBytes(), static_cast<std::int32_t>(burst.size()));
    EXPECT_GE(kernel->RecvPackets(), static_cast<std::int32_t>((burst.size() + 255) / 256));
    for (TQuoteSymbolRecord* r : symbols)
        for (HWND w : windows)
            kernel->UnregisterSymbol(w, r);
}

using plat::test::TinyProxy;

TEST_F(QuoteKernel, ConnectTunnelThroughTinyproxyReachesTheServer)
{
    TinyProxy proxy(root.Path(), server.Port());
    if (!proxy.Running())
        GTEST_SKIP() << "tinyproxy is not installed (Debian package tinyproxy)";
    ASSERT_TRUE(proxy.WaitReady());
    const int probeConnections = server.Connections();
    Start();
    TConnectManager* c = kernel->Connection();
    c->Proxy.Host = "127.0.0.1";
    c->Proxy.Port = static_cast<std::uint16_t>(proxy.Port());
    c->Proxy.TargetHost = "127.0.0.1";
    c->Proxy.TargetPort = static_cast<std::uint16_t>(server.Port());
    c->TransferConnect();
    ASSERT_TRUE(kernel->OnLine()) << "last error " << c->LastError();
    EXPECT_TRUE(c->ThroughProxy());
    ASSERT_TRUE(server.WaitForClient(probeConnections + 1));
    ASSERT_TRUE(PumpUntil([&] { return utility.Count(90, 1) == 1; }));

    // Both ways through the tunnel: a heartbeat up, a real-time frame down.
    kernel->SendFrame("\xFF\x03\xFE", 3);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Heartbeats() == 1; }));
    TQuoteSymbolRecord* symbol = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    Probe window;
    kernel->RegisterSymbol(window.Handle(), symbol);
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 12345, 4))));
    ASSERT_TRUE(PumpUntil([&] { return window.Count(1, 2) == 1; }));
    EXPECT_DOUBLE_EQ(symbol->LAST, 123.45);
    kernel->UnregisterSymbol(window.Handle(), symbol);
    EXPECT_NE(SendLog().find("<ConnectUP><127.0.0.1:" + std::to_string(proxy.Port()) +
                             "><127.0.0.1:" + std::to_string(server.Port()) + ">"),
              std::string::npos);
    // The settings file of the proxy was written after the tunnel opened.
    EXPECT_TRUE(std::filesystem::exists(root.Path() + "System/ProxyInfo.ini"));
    kernel->Disconnect(-1);
}

// The old connection's end can reach the kernel after the next connection was announced (the
// thread that closed it was held up in between): it must not put the live link to sleep.
TEST_F(QuoteKernel, AnOldConnectionsLateEndLeavesTheLiveLinkReading)
{
    Start();
    Connect();
    LogIn();
    TQuoteSymbolRecord* symbol = kernel->Store().CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    ASSERT_NE(symbol, nullptr);
    Probe window;
    kernel->RegisterSymbol(window.Handle(), symbol);
    const int downs = utility.Count(90, 2);
    // The late report of a connection that has gone, as the manager gives it.
    kernel->Connection()->OnDisconnected(kernel->Connection());
    EXPECT_TRUE(kernel->OnLine());
    const TNamedLock fieldsLock("KVRTQ_SymbolRecordFields");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 12300 + i, 4))));
        ASSERT_TRUE(PumpUntil([&] {
            // The frame thread writes the record's fields under the record fields' lock.
            TLockGuard held(fieldsLock);
            return symbol->LAST == (12300 + i) / 100.0;
        })) << "update "
            << i;
    }
    EXPECT_EQ(utility.Count(90, 2), downs) << "the live link reported no end";
    kernel->UnregisterSymbol(window.Handle(), symbol);
}

} // namespace quotekernel_test
