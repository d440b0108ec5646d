// The fixtures of the tests that drive an order window or library against real libraries:
// - OrderRootFixture: an application root with DeskApi registered to a host window of the test,
//   which answers the platform's folder and library questions, and TicketPrefs held loaded so
//   that settings stored into its repository are what the libraries read;
// - OrderLinkFixture: the real order link, BrokerLink bound from the root's CommonLib as the
//   modules bind it, its notices collected by a window of the test, connected to the loopback
//   test order server; a log-in by account, and the server's reference data pushed and waited
//   for. A second base of a test fixture, beside its host.
#pragma once

#include "common/bindings/orderinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

class OrderRootFixture : public ::testing::Test {
protected:
    // Copies parts of the build's root into the test's root, then makes the host window and
    // registers it with the root's DeskApi; call through ASSERT_NO_FATAL_FAILURE.
    void OpenDeskHost(std::initializer_list<const char*> parts)
    {
        for (const char* part : parts)
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);
    }

    // The root's TicketPrefs, held loaded; call through ASSERT_NO_FATAL_FAILURE.
    void LoadPrefs()
    {
        Prefs = LoadLibrary((Root.Path() + "CommonLib/TicketPrefs.so").c_str());
        ASSERT_NE(0u, Prefs);
        TableOf = reinterpret_cast<std::int32_t (*)(BYTE, TSectionTable**)>(GetProcAddress(Prefs, "GetIniFileListPtr"));
        SetText = reinterpret_cast<std::int32_t (*)(const char*, const char*, const char*, TSectionTable*)>(
            GetProcAddress(Prefs, "SetKeyValueA"));
        GetInt = reinterpret_cast<std::int32_t (*)(const char*, const char*, std::int32_t, TSectionTable*)>(
            GetProcAddress(Prefs, "GetKeyValueC"));
        ASSERT_TRUE(TableOf && SetText && GetInt);
    }

    // Lets go of TicketPrefs and DeskApi and removes the host window.
    void CloseDeskHost()
    {
        if (Prefs)
            FreeLibrary(Prefs);
        Prefs = 0;
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        if (DeskApi)
            FreeLibrary(DeskApi);
        DeskApi = 0;
        if (Host)
            DestroyWindow(Host);
        Host = 0;
    }

    // Stores a setting of the order configuration (set 1 unless given) as the set-up dialog does.
    void Store(const char* section, const char* key, const std::string& value, std::int32_t set = 1)
    {
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(set), &table);
        SetText(section, key, value.c_str(), table);
    }
    // A whole-number setting of the order configuration; -12345 when it is not stored.
    std::int32_t Stored(const char* section, const char* key, std::int32_t set)
    {
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(set), &table);
        return GetInt(section, key, -12345, table);
    }

    // The host's answers: the application's folders and loading a library; 0 to anything else.
    virtual LRESULT Answer(UINT msg, WPARAM, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            Folder = plat::AppFolder(static_cast<int>(l));
            if (!Folder.empty() && Folder.back() == '/')
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY)
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        return 0;
    }

    TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HMODULE Prefs = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::int32_t (*TableOf)(BYTE, TSectionTable**) = nullptr;
    std::int32_t (*SetText)(const char*, const char*, const char*, TSectionTable*) = nullptr;
    std::int32_t (*GetInt)(const char*, const char*, std::int32_t, TSectionTable*) = nullptr;
    // The last folder the host answered with.
    std::string Folder;
};

class OrderLinkFixture {
public:
    virtual ~OrderLinkFixture() = default;

protected:
    using Pairs = OrderServer::Pairs;

    // The root's order settings: the broker, and symbols from the order server; the user's
    // settings under the root.
    static void WriteOrderSettings(TempAppRoot& root)
    {
        root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
    }

    // The root's order settings, then BrokerLink opened and connected; call through
    // ASSERT_NO_FATAL_FAILURE.
    void OpenOrderLink(TempAppRoot& root)
    {
        WriteOrderSettings(root);
        ConnectOrderLink(root);
    }

    // BrokerLink opened on the root's settings as they stand and connected; call through
    // ASSERT_NO_FATAL_FAILURE.
    void ConnectOrderLink(TempAppRoot& root)
    {
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            else
                OtherLinkMessage(msg, w, l);
            return 0;
        });
        order_ = std::make_unique<TOrderInterface>(root.Path() + "CommonLib");
        ASSERT_TRUE(brokerlink::OpenOrderReport && brokerlink::Execute && brokerlink::Connecter);
        brokerlink::OpenOrderReport(window_);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        // The link announces the connection when its connect returns; the server may not have
        // taken it yet, and what it sends before then would be lost.
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > 0 && server_.ClientConnected(); }));
    }

    // What the link's window receives beside the order notices (a test that gives the window to
    // another library too); nothing here.
    virtual void OtherLinkMessage(UINT, WPARAM, LPARAM) { }

    // The account of branch 9A95 and user A123456789 as the server lists it; an account with an
    // authority leads its own group.
    static OrderServer::Account AccountOf(char kind, const char* number, int authority = 0)
    {
        OrderServer::Account account;
        account.branch = "9A95";
        account.account = number;
        account.type = kind;
        account.userId = "A123456789";
        account.authority = authority;
        if (authority != 0) {
            account.leaderBranch = "9A95";
            account.leaderAccount = number;
        }
        return account;
    }

    // Logs in by that account (password pw1), which the server accepts with that one account.
    void LogInAccount(char kind, const char* number, int authority = 0)
    {
        LogInAccount(kind, number, {AccountOf(kind, number, authority)});
    }

    // Logs in by that account (password pw1), which the server accepts with those accounts.
    void LogInAccount(char kind, const char* number, std::vector<OrderServer::Account> accounts)
    {
        server_.AcceptLogin({kind, "9A95", number, "", "pw1", std::move(accounts), 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, number);
        std::strcpy(login.Password, "pw1");
        login.LoginKind = kind;
        ASSERT_NE(brokerlink::LoginOrderServer, nullptr);
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    }

    // Stops the link; a window bound to BookKeep lets go of it before this.
    void CloseOrderLink()
    {
        if (order_) {
            brokerlink::CloseOrderReport(window_);
            brokerlink::Terminate();
        }
        order_.reset();
        if (window_)
            DestroyWindow(window_);
        window_ = 0;
    }

    int Count(WPARAM kind, LPARAM l) const
    {
        int n = 0;
        for (const auto& [w, got] : notices_)
            n += w == kind && got == l;
        return n;
    }
    int CountKind(WPARAM kind) const
    {
        int n = 0;
        for (const auto& notice : notices_)
            n += notice.first == kind;
        return n;
    }

    void PushList(int category, int function, const std::vector<Pairs>& items)
    {
        const int ends = Count(NoticeKind(category, function), -1);
        ASSERT_TRUE(server_.SendBodies(OrderServer::ListBodies(category, function, items, {{62, "20240102000000"}})));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(category, function), -1) == ends + 1; }));
    }
    void PushExchangeInfo(const Pairs& fields)
    {
        const int before = CountKind(NoticeKind(21, 1));
        ASSERT_TRUE(server_.PushExchangeInfo(fields));
        ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(21, 1)) > before; }));
    }
    // One exchange's symbols, sent on the price date 2024-01-02 and waited for until linked.
    void Download(int exchange, int subExchange, const std::vector<Pairs>& symbols)
    {
        const int done = Count(NoticeKind(2, 105), exchange);
        ASSERT_TRUE(server_.SendBodies(
            OrderServer::SymbolDownloadBodies(exchange, subExchange, 20240102, symbols, 3, "20240102080000")));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 105), exchange) == done + 1; }));
    }
    // Record texts travel in the order server's code page.
    static Pairs Product(const char* market, const char* kind, const char* code, const char* name)
    {
        return {{51, market}, {52, kind}, {13, code}, {53, plat::Utf8ToCp950(name)}, {56, "1"}, {58, "20240102"}};
    }
    static Pairs Contract(const char* code, const char* commodity, const char* month, const char* lastTrade)
    {
        return {{13, code}, {109, commodity}, {46, month}, {89, lastTrade}};
    }
    static Pairs Option(const char* code, const char* month, const char* strike, const char* side)
    {
        Pairs p = Contract(code, "TXO", month, "20240320");
        p.emplace_back(137, strike);
        p.emplace_back(138, side);
        return p;
    }
    // A stock of the regular market as the order server lists it: trade unit 1000, its ceiling,
    // reference and floor.
    static Pairs ListedStock(const char* code, const char* name, const char* ceiling, const char* reference,
                             const char* floor)
    {
        return {{13, code}, {53, plat::Utf8ToCp950(name)}, {189, "1000"}, {43, ceiling}, {44, reference}, {45, floor}};
    }
    // 6999, a new listing without daily limits (its ceiling and floor more than 9000 apart),
    // reference 50.
    static Pairs NewListing() { return ListedStock("6999", "新上市", "9999.95", "50", "0.01"); }
    // An exchange record's fields with over-limit percentages of 10 and release percentages of 20.
    static Pairs WithLimitPercentages(Pairs exchange)
    {
        exchange.insert(exchange.end(), {{250, "10"}, {251, "10"}, {252, "20"}, {253, "20"}});
        return exchange;
    }
    static records::ProductRecord* FindProduct(const char* code, std::uint16_t kind)
    {
        std::vector<void*> products;
        brokerlink::ListAdvSym([](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); },
                               &products);
        for (void* item : products) {
            auto* product = static_cast<records::ProductRecord*>(item);
            if (records::FieldText(product->Key.sno).bytes == code && product->Key.sexc == kind)
                return product;
        }
        return nullptr;
    }

    OrderServer server_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::unique_ptr<TOrderInterface> order_;
};

} // namespace plat::test
