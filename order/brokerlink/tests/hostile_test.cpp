// BrokerLink.so, loaded as a module loads it, against the test order server's hostile mode:
// every case leaves the link up (or reporting its end and connecting again), nothing crashes,
// no call of the GUI thread into the library waits on the link, and the memory a minute's worth
// of hostile traffic took comes back once it stops.
#include "common/bindings/bindingtypes.h"
#include "common/net/connectmanager.h"
#include "testsupport/hostilecases.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/library.h"
#include "platform/core/messages.h"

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
using plat::test::OrderServer;
using plat::test::PumpEvents;
using plat::test::PumpUntil;

constexpr UINT kOrderNotice = 0x80C8;
constexpr UINT kMessageNotice = 0x806B;
// Longer than any step of the GUI thread may take while the link is under attack: the GUI
// thread only posts and reads, so anything near this means it waited on the link.
constexpr double kGuiStepLimitMs = 2000;

constexpr WPARAM Kind(int category, int function)
{
    return static_cast<WPARAM>(function) << 16 | static_cast<WPARAM>(category);
}

class OrderLinkUnderAttack : public ::testing::Test {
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
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        lib_ = LoadLibrary("CommonLib\\BrokerLink.dll");
        ASSERT_NE(lib_, 0u);
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == kOrderNotice || msg == kMessageNotice)
                ++notices_[w];
            if (msg == kMessageNotice)
                lastMessage_ = l;
            return 0;
        });
        Call<void()>("Execute");
        ASSERT_EQ(Call<std::int32_t(HWND)>("OpenOrderReport", window_), 1);
        Connect();
    }

    void TearDown() override
    {
        if (lib_) {
            Call<std::int32_t(HWND)>("CloseOrderReport", window_);
            Call<void()>("Terminate");
            FreeLibrary(lib_);
            // Unloaded for real: nothing (a thread's object with a destructor, say) keeps the
            // library and its kernel until the program's exit.
            void* still = dlopen((root_.Path() + "CommonLib/BrokerLink.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
            EXPECT_EQ(still, nullptr);
            if (still)
                dlclose(still);
        }
        DestroyWindow(window_);
    }

    int Count(WPARAM kind) const
    {
        const auto it = notices_.find(kind);
        return it == notices_.end() ? 0 : it->second;
    }

    void Connect()
    {
        const int before = Count(Kind(1001, 1));
        Call<TConnectManager*()>("Connecter")->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(Call<bool()>("OnLine"));
        ASSERT_TRUE(PumpUntil([&] { return Count(Kind(1001, 1)) > before && server_.ClientConnected(); }, 30000));
    }

    // One step of the GUI thread: its messages, and a few calls a window makes on a notice.
    void GuiStep()
    {
        const auto start = std::chrono::steady_clock::now();
        PumpEvents();
        Call<bool()>("OnLine");
        Call<const char*(std::int32_t)>("OrderEchoMessage", static_cast<std::int32_t>(lastMessage_));
        Call<const char*()>("ConnectionHost");
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > longestGuiStepMs_)
            longestGuiStepMs_ = ms;
    }

    // The server plays the case on a thread of its own while the GUI thread goes on.
    void Attack(const hostile::Case& c)
    {
        const int downs = Count(Kind(1001, 2));
        std::atomic<bool> done{false};
        std::thread player([&] {
            hostile::Play(c, hostile::PeerOf(server_));
            done = true;
        });
        while (!done.load())
            GuiStep();
        player.join();
        if (c.endsLink) {
            ASSERT_TRUE(PumpUntil([&] { return Count(Kind(1001, 2)) > downs; }, 30000)) << c.name;
        }
        Probe(c.name);
    }

    // The link answers again: a server time request is answered and a server message reaches
    // the window with its text. Bodies are handled in order, so this also means the case's
    // traffic has all been dealt with. A link that the case ended connects again first.
    void Probe(const std::string& name)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Call<bool()>("OnLine") || !server_.ClientConnected())
                Connect();
            const int downs = Count(Kind(1001, 2));
            const std::string text = "probe " + std::to_string(++probes_);
            const std::uint32_t time = 80000 + static_cast<std::uint32_t>(probes_);
            server_.SendServerTime(20240102, time);
            server_.SendBody("1=8;2=2;93=" + text + ";");
            const std::string answer = "1=8;2=8;19=20240102;20=" + std::to_string(time) + ";";
            auto answered = [&] {
                GuiStep();
                return server_.CountContaining(answer) == 1 &&
                    Call<const char*(std::int32_t)>("OrderEchoMessage", static_cast<std::int32_t>(lastMessage_)) ==
                    text;
            };
            if (PumpUntil([&] { return answered() || Count(Kind(1001, 2)) > downs; }, 60000) && answered())
                break;
            ASSERT_EQ(attempt, 0) << name << ": the link does not answer after connecting again";
        }
        EXPECT_LT(longestGuiStepMs_, kGuiStepLimitMs) << name;
    }

    plat::test::TempAppRoot root_;
    OrderServer server_;
    HMODULE lib_ = 0;
    HWND window_ = 0;
    std::map<WPARAM, int> notices_;
    LPARAM lastMessage_ = 0;
    int probes_ = 0;
    double longestGuiStepMs_ = 0;
};

class OrderLinkAttackCase : public OrderLinkUnderAttack, public ::testing::WithParamInterface<std::string> { };

TEST_P(OrderLinkAttackCase, LinkHoldsUp)
{
    const hostile::Case c = hostile::OrderCase(GetParam());
    ASSERT_FALSE(c.moves.empty());
    Attack(c);
    // Twice over the same link (or its successor): nothing the first round left behind trips it.
    Attack(c);
    std::printf("%s: %llu bytes a round, longest GUI step %.1f ms\n", c.name.c_str(),
                static_cast<unsigned long long>(c.Bytes()), longestGuiStepMs_);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, OrderLinkAttackCase, ::testing::ValuesIn(hostile::OrderCaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return hostile::TestName(info.param);
                         });

TEST_F(OrderLinkUnderAttack, MemoryComesBackWhenTheTrafficStops)
{
    const std::vector<hostile::Case> cases = hostile::OrderCases();
    // A first round (not counted) puts in place what the link keeps for good (its log files, the tables of
    // the message layer at their working size).
    // Then about a minute of hostile traffic, counted in rounds rather than waited for.
    const long long grown = hostile::HeapGrowthOverRounds(
        cases, [this](const hostile::Case& c) { Attack(c); }, 4);
    EXPECT_LT(grown, 4ll << 20);
}

} // namespace

} // namespace hostile_test
