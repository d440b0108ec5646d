// PriceLink's 101 entry points: bound by name through the common quote interface from the
// library in the application root's CommonLib and called in the order the library expects
// (load, parent and state, registrations, Execute, log-in through Connecter, requests and
// look-ups, unregistration, Terminate, unload); and every entry point's neutral answer when no
// kernel exists (the entry points compiled into this program, which makes none of its own).
#include "common/bindings/quoteinterface.h"

#include "common/net/connectmanager.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "platform/core/messages.h"
#include "quote/histrequest.h"
#include "quote/quoteapi.h"
#include "quote/quotekernel.h"
#include "quote/quotetypes.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

// The entry points of this program's own copy (no kernel here).
#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// This program's copy of the entry points makes no kernel; a test puts one in place. (The entry
// points call it by its global name, so it stays outside this file's namespace.)
std::unique_ptr<TQuoteKernel> MakeQuoteApiKernel()
{
    return nullptr;
}

namespace pricelinkapi_test {

using plat::test::PumpUntil;
using plat::test::QuoteServer;

namespace {

struct Seen {
    WPARAM wParam;
    LPARAM lParam;
};

class Window {
public:
    Window()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE || m == WM_QUOTEREQSTAT)
                got_.push_back({w, l});
            return 0;
        });
    }
    ~Window() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    int Count(LPARAM lParam) const
    {
        int n = 0;
        for (const Seen& s : got_)
            n += (s.lParam & 0xFFFF) == lParam;
        return n;
    }
    LPARAM LastParam(LPARAM lParam) const
    {
        for (auto it = got_.rbegin(); it != got_.rend(); ++it)
            if ((it->lParam & 0xFFFF) == lParam)
                return it->lParam;
        return 0;
    }
    WPARAM Last(LPARAM lParam) const
    {
        for (auto it = got_.rbegin(); it != got_.rend(); ++it)
            if ((it->lParam & 0xFFFF) == lParam)
                return it->wParam;
        return 0;
    }

private:
    HWND hwnd_ = 0;
    std::vector<Seen> got_;
};

std::vector<std::string> g_states;
int g_calls = 0;

void CountCall(void*, void*)
{
    ++g_calls;
}

records::TQuoteLoginRecord Record(const char* password)
{
    records::TQuoteLoginRecord r{};
    std::strcpy(r.UserId, "user01");
    std::strcpy(r.Password, password);
    std::strcpy(r.Software, "SW01");
    return r;
}

} // namespace

TEST(PriceLinkApi, BoundByNameAndCalledInTheExpectedOrder)
{
    const char* buildRoot = std::getenv("VANTORO_APP_ROOT");
    ASSERT_NE(buildRoot, nullptr);
    const std::string commonLib = std::string(buildRoot) + "/CommonLib";
    plat::test::TempAppRoot root; // the kernel keeps its folders here
    setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
    QuoteServer server;
    server.ServeLogins({});
    Window main, relation, status;
    {
        // 1. Load: the kernel is made; every entry point binds.
        TQuoteInterface quote(commonLib);
        ASSERT_NE(quote.Handle(), HMODULE(0));
#define VN_CHECK_BOUND(ret, name, params, args) EXPECT_NE(pricelink::name, nullptr) << #name;
#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_CHECK_BOUND
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_CHECK_BOUND
        ASSERT_NE(pricelink::ThisPointer(), nullptr);

        // 2. Parent window, state callback, the host's registrations.
        pricelink::SetParentHandle(main.Handle());
        g_states.clear();
        pricelink::SetStateEvent(
            [](std::int32_t phase, const char* text) { g_states.push_back(std::to_string(phase) + text); });
        pricelink::OpenUtilityStatus(main.Handle());
        pricelink::OpenAcctInfo(main.Handle());
        pricelink::OpenRequestStatus(status.Handle());
        pricelink::OpenRelation(relation.Handle());
        pricelink::OpenExchInfo(relation.Handle());
        pricelink::OpenMessage(relation.Handle());
        pricelink::OpenPopupHint(relation.Handle());
        pricelink::OpenNews(relation.Handle());

        // 3. Execute: threads and stores, reported step by step.
        pricelink::Execute();
        ASSERT_FALSE(g_states.empty());
        EXPECT_EQ(g_states.front(), "0Starting Thread");

        // 4. The log-in through the connection object.
        records::TQuoteLoginRecord login = Record("pw123");
        EXPECT_EQ(pricelink::LoginServer(&login), 9256);
        records::TQuoteLoginRecord noPassword = Record("");
        EXPECT_EQ(pricelink::LoginServer(&noPassword), 2);
        TConnectManager* connection = pricelink::Connecter();
        ASSERT_NE(connection, nullptr);
        connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        ASSERT_EQ(pricelink::OnLine() & 0xFF, 1);
        ASSERT_TRUE(PumpUntil([&] { return main.Count(QuoteNotice(90, 1)) == 1; }));
        EXPECT_EQ(pricelink::LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return main.Count(QuoteNotice(14, 25)) == 1; }));
        EXPECT_STREQ(pricelink::LoginEchoMessage(static_cast<std::int32_t>(main.Last(QuoteNotice(14, 11)))), "Welcome");
        EXPECT_STREQ(pricelink::LoginEchoMessage(-2), "Index Error : -2");
        ASSERT_NE(pricelink::QuoteAccountInfo(), nullptr);
        EXPECT_STREQ(pricelink::QuoteAccountInfo()->UserId, "user01");
        EXPECT_EQ(pricelink::QuoteAccountInfo()->Password[0], '\0');
        EXPECT_EQ(pricelink::GetConnectLastError(), 0);

        // 5. Data arrives; modules ask for more and read the store.
        ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 12345, 4))));
        records::TSymbolKey key{1, 0xFFFF, "2330"};
        ASSERT_TRUE(PumpUntil([&] { return pricelink::FindSymbol(&key) != nullptr; }));
        EXPECT_EQ(pricelink::HasSymbols() & 0xFF, 1);
        EXPECT_GT(pricelink::RecvBytes(), 0);
        EXPECT_GT(pricelink::RecvPackets(), 0);
        Window chart;
        records::TQuoteSymbolRecord* symbol = pricelink::OpenSymbol(chart.Handle(), &key);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(pricelink::OpenBidAsk(chart.Handle(), &key), symbol);
        records::TSymbolKey copy{};
        EXPECT_EQ(pricelink::SymbolKey(&copy, symbol), &copy);
        EXPECT_STREQ(copy.sno, "2330");
        ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 2; }));
        // Two fields tell this frame's notice apart: a window opened after the first frame may
        // still hear that one, which the notice thread can pass on after the opening.
        ASSERT_TRUE(server.Send(
            QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 12400, 4) + QuoteServer::Field(8, 5000))));
        struct Seen {
            int calls = 0;
            std::int16_t kind = -1;
            int count = 0;
            std::int16_t firstId = 0;
        } seen;
        auto fieldCall = [](std::int16_t kind, BYTE count, const std::int16_t* ids, void* data) {
            auto* s = static_cast<Seen*>(data);
            ++s->calls;
            s->kind = kind;
            s->count = count;
            s->firstId = count > 0 ? ids[0] : 0;
        };
        auto lastPosition = [&] {
            return static_cast<std::int32_t>((chart.LastParam(QuoteNotice(1, 2)) >> 16) & 0xFFFF);
        };
        ASSERT_TRUE(PumpUntil([&] {
            Seen last;
            return chart.Count(QuoteNotice(1, 2)) >= 1 &&
                (pricelink::GetRealTimeField(fieldCall, lastPosition(), &last) & 0xFF) == 1 && last.count == 2;
        }));
        g_calls = 0;
        const std::int32_t position = lastPosition();
        EXPECT_EQ(pricelink::GetRealTimeField(fieldCall, position, &seen) & 0xFF, 1);
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.kind, 0); // a real-time quote update
        EXPECT_GE(seen.count, 1);
        EXPECT_NE(seen.firstId, 0);
        g_calls = 0;
        EXPECT_EQ(pricelink::CodeFinder(CountCall, 1, nullptr) & 0xFF, 1);
        EXPECT_EQ(g_calls, 1);
        EXPECT_EQ(pricelink::SymbolBoard(CountCall, "23", nullptr) & 0xFF, 1);
        EXPECT_EQ(g_calls, 2);
        // Without a Software.ini the list holds its one default entry.
        EXPECT_EQ(pricelink::GetSoftware(CountCall, nullptr) & 0xFF, 1);
        EXPECT_EQ(g_calls, 3);
        ASSERT_NE(pricelink::GetSymbolField(4), nullptr);
        EXPECT_EQ(pricelink::GetSymbolFieldByName("LAST"), pricelink::GetSymbolField(4));
        char path[64];
        EXPECT_STREQ(pricelink::GetQuotePath(4, path, sizeof path), "Quote\\HistData");

        server.ClearFrames();
        pricelink::RequestNewsHeaderByLots(0);
        pricelink::RequestExchTradeInfo(3, 0);
        ASSERT_TRUE(server.WaitUntil([&] { return server.Frames().size() >= 2; }));
        const auto frames = server.Frames();
        EXPECT_EQ(frames[0].bytes,
                  std::string("\xFF\x04\x1E\x02"
                              "0,0,lots=20,\xEF\xFE"));
        EXPECT_EQ(frames[1].bytes,
                  std::string("\xFF\x09\x03\x0B"
                              "00000000,xtime=0,\xEF\xFE"));
        ASSERT_TRUE(PumpUntil([&] { return status.Count(0x0B09) == 1; }));

        pricelink::SetLocaleIDs(0x0804);
        EXPECT_EQ(pricelink::GetLocaleIDs(), 0x0804);
        EXPECT_EQ(pricelink::ConvertBig5ToGb() & 0xFF, 1);
        pricelink::SetLocaleIDs(0x0404);
        pricelink::SetLogView(1);
        EXPECT_EQ(pricelink::UsedLogView() & 0xFF, 1);
        pricelink::SetLogView(0);

        // 6. Windows leave before they go.
        pricelink::CloseSymbol(chart.Handle(), symbol);
        pricelink::CloseBidAsk(chart.Handle(), symbol);
        ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() == 2; }));
        for (const auto& s : server.Subscriptions())
            EXPECT_EQ(s.action, -1);
        pricelink::CloseUtilityStatus(main.Handle());
        pricelink::CloseAcctInfo(main.Handle());
        pricelink::CloseRequestStatus(status.Handle());
        pricelink::CloseRelation(relation.Handle());
        pricelink::CloseExchInfo(relation.Handle());
        pricelink::CloseMessage(relation.Handle());
        pricelink::ClosePopupHint(relation.Handle());
        pricelink::CloseNews(relation.Handle());

        // 7. Terminate, then the unload destroys the kernel.
        pricelink::Disconnect();
        pricelink::Terminate();
        EXPECT_EQ(pricelink::OnLine() & 0xFF, 0);
        pricelink::SetStateEvent(nullptr);
    }
    // Unloaded: no pointer is left aiming into the library.
    EXPECT_EQ(pricelink::Execute, nullptr);
    unsetenv("XDG_CONFIG_HOME");
}

TEST(PriceLinkApi, EveryEntryPointIsNeutralWithoutAKernel)
{
    ASSERT_EQ(QuoteApiKernel(), nullptr);
    HWND w = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    records::TSymbolKey key{1, 0xFFFF, "2330"};
    records::THistRequest history{};
    history.Key = key;
    records::TExchangeCodeKey codeKey{1, "2330"};
    records::TExchClassKey classKey{1, "-"};
    records::TBoardKey boardKey{1, 2, 3, 4};
    records::TQuoteLoginRecord login = Record("pw123");
    auto* anyRecord = reinterpret_cast<records::TQuoteSymbolRecord*>(&login); // never read

    // Kernel and connection.
    SetParentHandle(w);
    SetStateEvent(nullptr);
    Execute();
    Terminate();
    SetLocaleIDs(0x0804);
    SetLogView(1);
    Disconnect();
    EXPECT_EQ(ThisPointer(), nullptr);
    EXPECT_EQ(Connecter(), nullptr);
    EXPECT_EQ(HasSymbols(), 0);
    EXPECT_EQ(ConvertBig5ToGb(), 0);
    EXPECT_EQ(OnLine(), 0);
    EXPECT_EQ(UsedLogView(), 0);
    EXPECT_EQ(EnableOTC(), 0);
    EXPECT_EQ(RecvBytes(), 0);
    EXPECT_EQ(RecvPackets(), 0);
    EXPECT_EQ(GetLocaleIDs(), 0);
    EXPECT_EQ(NowDate(), 0);
    EXPECT_EQ(NowTime(), 0.0);
    EXPECT_EQ(GetConnectLastError(), 0);

    // Log-in.
    EXPECT_EQ(LoginServer(&login), 1);
    EXPECT_EQ(LoginServer(nullptr), 1);
    EXPECT_EQ(login.Version[0], '\0');
    EXPECT_EQ(LoginEchoMessage(0), nullptr);
    EXPECT_EQ(QuoteAccountInfo(), nullptr);

    // Registration: nothing to register with.
    OpenRequestStatus(w);
    CloseRequestStatus(w);
    OpenUtilityStatus(w);
    CloseUtilityStatus(w);
    OpenExchInfo(w);
    CloseExchInfo(w);
    OpenRelation(w);
    CloseRelation(w);
    OpenAcctInfo(w);
    CloseAcctInfo(w);
    OpenMessage(w);
    CloseMessage(w);
    OpenNews(w);
    CloseNews(w);
    OpenPopupHint(w);
    ClosePopupHint(w);
    RegisterSymbol(w, anyRecord);
    CloseSymbol(w, anyRecord);
    RegisterBidAsk(w, anyRecord);
    CloseBidAsk(w, anyRecord);
    OpenBillboard(w, nullptr);
    CloseBillboard(w, nullptr);
    OpenBoardContents(w, nullptr);
    CloseBoardContents(w, nullptr);
    CloseHistData(w, nullptr);
    EXPECT_EQ(OpenSymbol(w, &key), nullptr);
    EXPECT_EQ(OpenBidAsk(w, &key), nullptr);
    EXPECT_EQ(OpenHistData(w, &history), nullptr);

    // Requests: nothing to send through.
    RequestSymbolInfo(-1, 0);
    RequestDividend(1, 1);
    RequestFutureRelation(2, 0);
    RequestExchTradeInfo(-1, 1);
    RequestTickBeat(-1, 0);
    RequestGroupHead(1, 0);
    RequestBoardIndex(-1, 0);
    RequestBillboard(nullptr);
    RequestBoardContents(nullptr, 1);
    ModifyHintConfig(nullptr, 1);
    RequestNewsCategory(0);
    RequestNewsHeader(1);
    RequestNewsHeaderByLots(0);
    RequestNews(7);
    EXPECT_EQ(AutoRequestNews(7), nullptr);

    // Look-ups.
    EXPECT_EQ(FindSymbol(&key), nullptr);
    EXPECT_EQ(FindOtcSymbol(&key), nullptr);
    EXPECT_EQ(OpenAboardData(1, &codeKey), nullptr);
    EXPECT_EQ(OpenPriceTable(1, &codeKey), nullptr);
    EXPECT_EQ(ExchangeInfo(&classKey), nullptr);
    EXPECT_EQ(RelationInfo(&key), nullptr);
    EXPECT_EQ(FindBoardContent(&boardKey), nullptr);
    EXPECT_EQ(DividendInfo(&key), nullptr);
    EXPECT_EQ(GetWarrants(&key), nullptr);
    EXPECT_EQ(GetDerivSheet(&key), nullptr);
    EXPECT_EQ(GetStockProps(&key), nullptr);
    EXPECT_EQ(GetStockInfos(&key), nullptr);
    EXPECT_EQ(GetStockState(&key), nullptr);
    EXPECT_EQ(GetNewsHeader(7), nullptr);
    EXPECT_EQ(GetNewsBody(7), nullptr);
    records::TSymbolKey result;
    std::memset(&result, 0x55, sizeof result);
    EXPECT_EQ(SymbolKey(&result, anyRecord), &result);
    const records::TSymbolKey zero{};
    EXPECT_EQ(std::memcmp(&result, &zero, sizeof result), 0);
    EXPECT_EQ(SymbolKey(nullptr, anyRecord), nullptr);

    // Enumerations: no call, no success.
    g_calls = 0;
    auto* header = reinterpret_cast<records::TNewsHeader*>(&login);
    EXPECT_EQ(CodeFinder(CountCall, 1, nullptr), 0);
    EXPECT_EQ(SymbolBoard(CountCall, "23", nullptr), 0);
    EXPECT_EQ(GetRealTimeField([](std::int16_t, BYTE, const std::int16_t*, void*) {}, 0, nullptr), 0);
    EXPECT_EQ(GetNewsRelation(header, CountCall, nullptr), 0);
    for (auto walk :
         {GetSoftware, GetCategoryHeader, GetPropertyHeader, GetSymbolRelation, GetTickBeatInfo, GetNewsCategory,
          GetBillboard, GetBoardContents, GetMessageHead, GetAllWarrants, GetDerivSheets, GetHintConfig})
        EXPECT_EQ(walk(CountCall, nullptr), 0);
    EXPECT_EQ(g_calls, 0);

    // What works without a kernel: the folder names and the field dictionary.
    const struct {
        WORD kind;
        std::int32_t size;
        const char* text;
    } paths[] = {{2, 64, "Quote\\Config"}, {9, 64, "PLK_GetQuotePath_Error"}, {1, 10, "PLK_GetQu"}};
    for (const auto& p : paths) {
        char buffer[64] = {};
        EXPECT_EQ(GetQuotePath(p.kind, buffer, p.size), buffer);
        EXPECT_STREQ(buffer, p.text) << p.kind << "/" << p.size;
    }
    ASSERT_NE(GetSymbolField(4), nullptr);
    EXPECT_STREQ(GetSymbolField(4)->Name, "LAST");
    EXPECT_EQ(GetSymbolFieldByName("LAST"), GetSymbolField(4));
    DestroyWindow(w);
}

TEST(PriceLinkApi, LookUpsOverAKernelOfThisProgram)
{
    plat::test::TempAppRoot root;
    SetQuoteApiKernel(std::make_unique<TQuoteKernel>(0, root.Path()));
    TQuoteKernel& kernel = *QuoteApiKernel();
    records::TExchClassEntry entry{};
    entry.Exchange = 1;
    std::strcpy(entry.ClassText, "A");
    records::TExchClassEntry* classA = kernel.Store().AddExchangeClass(entry);
    std::strcpy(entry.ClassText, "-");
    records::TExchClassEntry* standard = kernel.Store().AddExchangeClass(entry);
    const struct {
        std::int32_t exchange;
        const char* text;
        records::TExchClassEntry* found;
    } classes[] = {{1, "A", classA}, {1, "-", standard}, {1, "", classA}, {1, "B", standard}, {2, "-", nullptr}};
    for (const auto& c : classes) {
        records::TExchClassKey key{c.exchange, {}};
        std::strcpy(key.ClassText, c.text);
        EXPECT_EQ(ExchangeInfo(&key), c.found) << c.exchange << "/" << c.text;
    }

    // An unknown code opens nothing and subscribes nothing; an exchange without symbols walks
    // no record and succeeds; a null record gives a zero key.
    HWND w = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    records::TSymbolKey unknown{1, 0xFFFF, "9999"};
    EXPECT_EQ(OpenSymbol(w, &unknown), nullptr);
    EXPECT_EQ(FindSymbol(nullptr), nullptr);
    g_calls = 0;
    EXPECT_EQ(CodeFinder(CountCall, 5, nullptr), 1);
    EXPECT_EQ(GetBillboard(CountCall, nullptr), 1);
    EXPECT_EQ(GetBillboard(nullptr, nullptr), 0);
    EXPECT_EQ(g_calls, 0);
    records::TSymbolKey result;
    std::memset(&result, 0x55, sizeof result);
    EXPECT_EQ(SymbolKey(&result, nullptr), &result);
    const records::TSymbolKey zero{};
    EXPECT_EQ(std::memcmp(&result, &zero, sizeof result), 0);
    EXPECT_EQ(LoginServer(nullptr), 1);
    SetLogView(1);
    EXPECT_EQ(UsedLogView() & 0xFF, 1);
    SetQuoteApiKernel(nullptr);
    DestroyWindow(w);
}

} // namespace pricelinkapi_test
