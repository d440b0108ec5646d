// PriceLink.so, loaded as a module loads it, against the test quote server's hostile mode: every
// case leaves the link up (or reporting its end and connecting again), nothing crashes, no call
// of the GUI thread into the library waits on the link, and the memory a minute's worth of
// hostile traffic took comes back once it stops.
#include "common/bindings/bindingtypes.h"
#include "common/net/connectmanager.h"
#include "common/records/quoterecords.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/namedlock.h"
#include "quote/quotetypes.h"
#include "testsupport/hostilecases.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace hostile_test {

namespace {

namespace hostile = plat::test::hostile;
using plat::test::PumpEvents;
using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteServer;

// Longer than any step of the GUI thread may take while the link is under attack: the GUI
// thread only posts and reads, so anything near this means it waited on the link.
constexpr double kGuiStepLimitMs = 2000;
constexpr char kProbeCode[] = "PRB1";

class QuoteLinkUnderAttack : public ::testing::Test {
protected:
    template <typename F, typename... Args>
    auto Call(const char* name, Args... args)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f(args...);
    }

    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/PriceLink.so"));
        lib_ = LoadLibrary("CommonLib\\PriceLink.dll");
        ASSERT_NE(lib_, HMODULE(0));
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg != WM_QUOTEUPDATE)
                return 0;
            const int notice = static_cast<int>(l & 0xFFFF);
            ++notices_[notice];
            if (notice == (14 | 11 << 8))
                lastEcho_ = static_cast<std::int32_t>(w);
            return 0;
        });
        Call<void()>("Execute");
        Call<void(HWND)>("OpenUtilityStatus", window_);
        Call<void(HWND)>("OpenAcctInfo", window_);
        Connect();
        // A symbol of the probe, created by its first quote and watched by the window.
        server_.Send(Quote(1));
        ASSERT_TRUE(PumpUntil([&] { return FindProbe() != nullptr; }, 30000));
        probeSymbol_ =
            Call<records::TQuoteSymbolRecord*(HWND, const records::TSymbolKey*)>("OpenSymbol", window_, &probeKey_);
        ASSERT_NE(probeSymbol_, nullptr);
    }

    void TearDown() override
    {
        if (lib_) {
            if (probeSymbol_)
                Call<void(HWND, records::TQuoteSymbolRecord*)>("CloseSymbol", window_, probeSymbol_);
            Call<void(HWND)>("CloseAcctInfo", window_);
            Call<void(HWND)>("CloseUtilityStatus", window_);
            Call<void()>("Terminate");
            FreeLibrary(lib_);
            // Unloaded for real: nothing (a thread's object with a destructor, say) keeps the
            // library and its kernel until the program's exit.
            void* still = dlopen((root_.Path() + "CommonLib/PriceLink.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
            EXPECT_EQ(still, nullptr);
            if (still)
                dlclose(still);
        }
        DestroyWindow(window_);
    }

    int Count(int format, int subtype) const
    {
        const auto it = notices_.find(format | subtype << 8);
        return it == notices_.end() ? 0 : it->second;
    }

    static std::string Quote(std::uint32_t last)
    {
        return QuoteServer::RealTimeFrame(1, kProbeCode, 2, QuoteServer::Field(4, last, 4));
    }

    records::TQuoteSymbolRecord* FindProbe()
    {
        return Call<records::TQuoteSymbolRecord*(const records::TSymbolKey*)>("FindSymbol", &probeKey_);
    }

    void Connect()
    {
        const int before = Count(90, 1);
        const int connections = server_.Connections();
        Call<TConnectManager*()>("Connecter")->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(Call<BYTE()>("OnLine") & 1);
        ASSERT_TRUE(server_.WaitForClient(connections + 1, 30000));
        ASSERT_TRUE(PumpUntil([&] { return Count(90, 1) > before; }, 30000));
    }

    // What both ends believe of the link, for a failure's message.
    std::string State()
    {
        return "on line " + std::to_string(Call<BYTE()>("OnLine")) + ", server sees a client " +
            std::to_string(server_.ClientConnected()) + " of " + std::to_string(server_.Connections()) +
            " connections, ups " + std::to_string(Count(90, 1)) + ", downs " + std::to_string(Count(90, 2)) +
            ", bytes received " + std::to_string(Call<std::int32_t()>("RecvBytes")) + ", frames from the client " +
            std::to_string(server_.Frames().size());
    }

    // One step of the GUI thread: its messages, and a few calls a window makes on a notice.
    void GuiStep()
    {
        const auto start = std::chrono::steady_clock::now();
        PumpEvents();
        Call<BYTE()>("OnLine");
        FindProbe();
        Call<const char*(std::int32_t)>("LoginEchoMessage", lastEcho_);
        Call<std::int32_t()>("RecvBytes");
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > longestGuiStepMs_)
            longestGuiStepMs_ = ms;
    }

    // The server plays the case on a thread of its own while the GUI thread goes on.
    void Attack(const hostile::Case& c)
    {
        const int downs = Count(90, 2);
        std::atomic<bool> done{false};
        std::thread player([&] {
            hostile::Play(c, hostile::PeerOf(server_));
            done = true;
        });
        while (!done.load())
            GuiStep();
        player.join();
        if (c.endsLink) {
            ASSERT_TRUE(PumpUntil([&] { return Count(90, 2) > downs; }, 30000)) << c.name << ": " << State();
        }
        Probe(c.name);
    }

    // The link answers again: a log-in message reaches the window with its text, a quote of the
    // probe symbol updates it, and an accepted log-in makes the client send its follow-up
    // request. Frames are handled in order, so this also means the case's traffic has all been
    // dealt with. A link that the case ended (or a frame in it refused) connects again first.
    void Probe(const std::string& name)
    {
        auto requests = [&] {
            int n = 0;
            for (const QuoteClientFrame& f : server_.Frames())
                n += f.kind == QuoteClientFrame::Request && f.format == 9 && f.group == 48 && f.subtype == 15;
            return n;
        };
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!(Call<BYTE()>("OnLine") & 1) || !server_.ClientConnected())
                Connect();
            const int downs = Count(90, 2);
            const int asked = requests();
            const std::string text = "probe " + std::to_string(++probes_);
            const std::uint32_t last = 100000 + static_cast<std::uint32_t>(probes_);
            server_.Send(QuoteServer::LoginResult(11, text) + Quote(last) +
                         QuoteServer::LoginResult(25, "0,1,c,d,2,3,4,GOLD,20240115,5,6,L,M,N,T15,T16,1,upgrd=7"));
            auto answered = [&] {
                GuiStep();
                const char* echo = Call<const char*(std::int32_t)>("LoginEchoMessage", lastEcho_);
                if (!echo || echo != text || requests() <= asked)
                    return false;
                // The link's frame thread writes the record's fields under the record fields' lock.
                TLockGuard fields(fieldsLock_);
                return probeSymbol_->LAST == last / 100.0;
            };
            if (PumpUntil([&] { return answered() || Count(90, 2) > downs; }, 60000) && answered())
                break;
            ASSERT_EQ(attempt, 0) << name << ": the link does not answer after connecting again; " << State();
        }
        EXPECT_LT(longestGuiStepMs_, kGuiStepLimitMs) << name;
    }

    plat::test::TempAppRoot root_;
    QuoteServer server_;
    HMODULE lib_ = 0;
    HWND window_ = 0;
    std::map<int, int> notices_;
    std::int32_t lastEcho_ = 0;
    records::TSymbolKey probeKey_{1, 0xFFFF, "PRB1"};
    records::TQuoteSymbolRecord* probeSymbol_ = nullptr;
    // The lock the quote link writes a record's fields under, by its name.
    TNamedLock fieldsLock_{"KVRTQ_SymbolRecordFields"};
    int probes_ = 0;
    double longestGuiStepMs_ = 0;
};

class QuoteLinkAttackCase : public QuoteLinkUnderAttack, public ::testing::WithParamInterface<std::string> { };

TEST_P(QuoteLinkAttackCase, LinkHoldsUp)
{
    const hostile::Case c = hostile::QuoteCase(GetParam());
    ASSERT_FALSE(c.moves.empty());
    Attack(c);
    // Twice over the same link (or its successor): nothing the first round left behind trips it.
    Attack(c);
    std::printf("%s: %llu bytes a round, longest GUI step %.1f ms\n", c.name.c_str(),
                static_cast<unsigned long long>(c.Bytes()), longestGuiStepMs_);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, QuoteLinkAttackCase, ::testing::ValuesIn(hostile::QuoteCaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return hostile::TestName(info.param);
                         });

// A server that answers the request for a message's body with the whole message again, head
// and all: every head it sends makes the client ask for the body, so without a bound the two
// would ask and answer for ever. The client asks once a message id.
TEST_F(QuoteLinkUnderAttack, AMessageWhoseBodyRequestBringsItsHeadAgainIsAskedForOnce)
{
    Call<void(HWND)>("OpenMessage", window_);
    auto bodyRequests = [&] {
        int n = 0;
        for (const QuoteClientFrame& f : server_.Frames())
            n += f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 13;
        return n;
    };
    const std::string message = QuoteServer::MessageFrames(1, "ECHO1", 2, "echo", "<p>again</p>", 5);
    server_.SetResponder([&](const QuoteClientFrame& f) {
        return f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 13 ? message : std::string();
    });
    server_.Send(message);
    ASSERT_TRUE(PumpUntil([&] { return Count(12, 13) >= 1 && bodyRequests() >= 1; }, 30000)) << State();
    // Everything the echo brought has been dealt with once the probe answers.
    Probe("message echo");
    EXPECT_EQ(bodyRequests(), 1);
    // The echo is the message as it came: no news to the window.
    EXPECT_EQ(Count(12, 13), 1);
    // Another message is asked for in its turn.
    server_.Send(QuoteServer::MessageFrames(1, "ECHO2", 2, "echo", "<p>two</p>", 50));
    ASSERT_TRUE(PumpUntil([&] { return Count(12, 13) >= 2 && bodyRequests() >= 2; }, 30000)) << State();
    Probe("message echo");
    EXPECT_EQ(bodyRequests(), 2);
    server_.SetResponder({});
    Call<void(HWND)>("CloseMessage", window_);
}

TEST_F(QuoteLinkUnderAttack, MemoryComesBackWhenTheTrafficStops)
{
    const std::vector<hostile::Case> cases = hostile::QuoteCases();
    // A first round (not counted) puts in place what the link keeps for good: the symbols its quotes named
    // (records live as long as the store), its log files, the tables of the message layer at
    // their working size.
    // Then about a minute of hostile traffic, counted in rounds rather than waited for.
    const long long grown = hostile::HeapGrowthOverRounds(
        cases, [this](const hostile::Case& c) { Attack(c); }, 4);
    EXPECT_LT(grown, 4ll << 20);
}

} // namespace

} // namespace hostile_test
