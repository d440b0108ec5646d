// The tickets' test host: an application root with TicketKit and the libraries it binds
// (DeskApi, BrokerLink, PriceLink, BookKeep, TicketPrefs, the language library), a host window
// that answers the platform's folder and library questions, BrokerLink logged in to the loopback
// test order server with one account, and the server's exchange information and symbols pushed.
// The library is driven through its exports, as the order modules drive it.
#pragma once

#include "order/ticketkit/formentrustment.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/ordernotices.h"
#include "common/connectmanager.h"
#include "common/orderform.h"
#include "common/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/form.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tickettest {

using Pairs = plat::test::OrderServer::Pairs;

inline std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

// Every open confirmation ticket (the registered one and any second one).
inline std::vector<TFormEntrustment*> OpenTickets()
{
    std::vector<TFormEntrustment*> tickets;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormEntrustment") && w->isVisible())
            tickets.push_back(static_cast<TFormEntrustment*>(static_cast<TForm*>(w)));
    return tickets;
}

class TicketHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* part :
             {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
              "CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "CommonLib/TicketKit.so", "Language"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        Root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        setenv("XDG_CONFIG_HOME", (Root.Path() + "userconfig").c_str(), 1);

        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_FOLDER) {
                Folder = plat::AppFolder(static_cast<int>(l));
                if (!Folder.empty() && Folder.back() == '/')
                    Folder.pop_back();
                return reinterpret_cast<LRESULT>(Folder.c_str());
            }
            if (msg == deskapi::VNTR_LOADLIBRARY)
                return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
            return 0;
        });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);

        Prefs = LoadLibrary((Root.Path() + "CommonLib/TicketPrefs.so").c_str());
        ASSERT_NE(0u, Prefs);
        TableOf = reinterpret_cast<std::int32_t (*)(BYTE, TSectionTable**)>(GetProcAddress(Prefs, "GetIniFileListPtr"));
        SetText = reinterpret_cast<std::int32_t (*)(const char*, const char*, const char*, TSectionTable*)>(
            GetProcAddress(Prefs, "SetKeyValueA"));
        GetInt = reinterpret_cast<std::int32_t (*)(const char*, const char*, std::int32_t, TSectionTable*)>(
            GetProcAddress(Prefs, "GetKeyValueC"));
        ASSERT_TRUE(TableOf && SetText && GetInt);

        ASSERT_NO_FATAL_FAILURE(OpenOrderLink());
        ASSERT_NO_FATAL_FAILURE(LogIn());

        Kit = LoadLibrary((Root.Path() + "CommonLib/TicketKit.so").c_str());
        ASSERT_NE(0u, Kit);
        CreateGenEntrustForm =
            reinterpret_cast<std::int32_t (*)(TComponent*, TOrderForm*)>(GetProcAddress(Kit, "CreateGenEntrustForm"));
        CreateRefEntrustForm =
            reinterpret_cast<std::int32_t (*)(TComponent*, TOrderForm*)>(GetProcAddress(Kit, "CreateRefEntrustForm"));
        Registered = reinterpret_cast<TFormEntrustment**>(GetProcAddress(Kit, "_FormEntrustment"));
        ASSERT_TRUE(CreateGenEntrustForm && CreateRefEntrustForm && Registered);
    }

    void TearDown() override
    {
        if (Kit)
            FreeLibrary(Kit);
        if (order_) {
            brokerlink::CloseOrderReport(window_);
            brokerlink::Terminate();
        }
        order_.reset();
        if (window_)
            DestroyWindow(window_);
        if (Prefs)
            FreeLibrary(Prefs);
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        if (DeskApi)
            FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    // Stores a setting of the order configuration (set 1 unless given).
    void Store(const char* section, const char* key, const std::string& value, std::int32_t set = 1)
    {
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(set), &table);
        SetText(section, key, value.c_str(), table);
    }
    std::int32_t Stored(const char* section, const char* key, std::int32_t set)
    {
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(set), &table);
        return GetInt(section, key, -12345, table);
    }

    // Shows the ticket through the export; act runs inside its modal loop once the ticket is up,
    // with the ticket shown, and must close it.
    std::int32_t Show(TOrderForm* ticket, const std::function<void(TFormEntrustment*)>& act)
    {
        Acted = false;
        QTimer::singleShot(0, [this, act] {
            ASSERT_TRUE(plat::test::PumpUntil([&] { return *Registered && (*Registered)->isVisible(); }));
            Acted = true;
            act(*Registered);
        });
        return CreateGenEntrustForm(nullptr, ticket);
    }

    // A stock ticket of the logged-in account: 2 lots of code at 600, ROD.
    TOrderForm StockTicket(const char* code, char productClass = 'C', char tradeType = '0', char side = 'B')
    {
        TOrderForm t;
        t.FunctionCode = 'I';
        t.BranchCode = records::CodePageText("9A95");
        t.AccountNo = records::CodePageText("2222222");
        t.AccountType = 'T';
        t.ProductClass = productClass;
        t.TradeType = tradeType;
        t.Exchange = 1;
        t.SubExchange = 0;
        t.Symbol = records::CodePageText(code);
        t.OrderQty = productClass == 'C' ? 2000 : 20;
        t.Price = records::CodePageText(" 600");
        t.Side = side;
        t.TimeInForce = records::CodePageText("ROD");
        t.PriceType = records::CodePageText("LMT");
        return t;
    }

    static void Shot(QWidget* w, const char* file)
    {
        plat::test::PumpEvents();
        w->grab().save(QString::fromStdString((TestsFolder() / file).string()));
    }

    plat::test::TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HMODULE Prefs = 0;
    HMODULE Kit = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::int32_t (*TableOf)(BYTE, TSectionTable**) = nullptr;
    std::int32_t (*SetText)(const char*, const char*, const char*, TSectionTable*) = nullptr;
    std::int32_t (*GetInt)(const char*, const char*, std::int32_t, TSectionTable*) = nullptr;
    std::int32_t (*CreateGenEntrustForm)(TComponent*, TOrderForm*) = nullptr;
    std::int32_t (*CreateRefEntrustForm)(TComponent*, TOrderForm*) = nullptr;
    TFormEntrustment** Registered = nullptr;
    std::string Folder;
    bool Acted = false;

private:
    void OpenOrderLink()
    {
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        order_ = std::make_unique<TOrderInterface>(Root.Path() + "CommonLib");
        ASSERT_TRUE(brokerlink::OpenOrderReport && brokerlink::Execute && brokerlink::Connecter);
        brokerlink::OpenOrderReport(window_);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > 0; }));
    }

    // The account 9A95-2222222 of 王小明, then the stock, odd-lot and futures sessions (all in
    // continuous trading on 2024-01-02) and the symbols the tests trade.
    void LogIn()
    {
        plat::test::OrderServer::Account account;
        account.branch = "9A95";
        account.account = "2222222";
        account.type = 'T';
        account.userId = "A123456789";
        server_.AcceptLogin({'T', "9A95", "2222222", "", "pw1", {account}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "2222222");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'T';
        ASSERT_NE(brokerlink::LoginOrderServer, nullptr);
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        // The holder's name comes with the account's update.
        ASSERT_TRUE(server_.PushAccountUpdate(account, {{29, plat::Utf8ToCp950("王小明")}}));
        records::AccountHeader key{};
        records::PutField(key.BranchCode, "9A95");
        records::PutField(key.AccountNo, "2222222");
        key.AccountType = 'T';
        ASSERT_TRUE(plat::test::PumpUntil([&] {
            const records::AccountRecord* found = brokerlink::OrderAccount(&key);
            return found && found->Text29[0] != 0;
        }));

        for (const char* kind : {"1", "3", "13"})
            ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(
                {{51, "1"}, {12, "C"}, {32, kind}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "T"}, {32, "7"}, {42, "1"}, {21, "20240102"}, {194, "08:45~13:45"}}));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240102"}, {194, "08:45~13:45"}}));
        // 2330 may not be day-traded (mark 0), 2317 may; 6666 trades in single shares.
        ASSERT_NO_FATAL_FAILURE(Download(
            1, 0,
            {{{13, "2330"},
              {53, plat::Utf8ToCp950("台積電")},
              {189, "1000"},
              {43, "660"},
              {44, "600"},
              {45, "540"},
              {262, "0"}},
             {{13, "2317"},
              {53, plat::Utf8ToCp950("鴻海")},
              {189, "1000"},
              {43, "110"},
              {44, "100"},
              {45, "90"},
              {262, "A"}},
             {{13, "6666"}, {53, plat::Utf8ToCp950("單股")}, {189, "1"}, {43, "110"}, {44, "100"}, {45, "90"}}}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 0,
                                         {{{13, "TXFC4"},
                                           {53, plat::Utf8ToCp950("台指期03")},
                                           {109, "TXF"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {189, "1"}}}));
        // The February-March time spread of the index futures.
        ASSERT_NO_FATAL_FAILURE(Download(2, 5,
                                         {{{13, "TXFB4/C4"},
                                           {53, plat::Utf8ToCp950("台指期02/03")},
                                           {109, "TXF"},
                                           {46, "202402-202403"},
                                           {89, "20240221"}}}));
        // Two options of March 2024 on the index, a call and a put.
        ASSERT_NO_FATAL_FAILURE(Download(2, 3,
                                         {{{13, "TXO10000C4"},
                                           {53, plat::Utf8ToCp950("台指選10000買權")},
                                           {109, "TXO"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {137, "10000"},
                                           {138, "C"}},
                                          {{13, "TXO10000O4"},
                                           {53, plat::Utf8ToCp950("台指選10000賣權")},
                                           {109, "TXO"},
                                           {46, "202403"},
                                           {89, "20240320"},
                                           {137, "10000"},
                                           {138, "O"}}}));
    }

public:
    // The risk-alarm term 487 (no short sale below the reference price) and the symbols it holds
    // for: field 600 equal to 1.
    void PushNoShortSaleTerm(const std::vector<std::string>& codes)
    {
        std::vector<Pairs> symbols;
        for (const std::string& code : codes)
            symbols.push_back({{500, "4"}, {488, "1:0:" + code + "@600:1"}});
        const int before = Count(NoticeKind(2, 18), -1);
        ASSERT_TRUE(server_.SendBodies(plat::test::OrderServer::ListBodies(
            2, 18, {{{500, "1"}, {488, plat::Utf8ToCp950("487@平盤下不可券賣|0:1:600:=:1|c|h")}}},
            {{500, "1"}, {62, "20240102000000"}})));
        ASSERT_TRUE(server_.SendBodies(
            plat::test::OrderServer::ListBodies(2, 18, symbols, {{500, "4"}, {62, "20240102000000"}})));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(2, 18), -1) == before + 2; }));
    }

private:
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
    void PushExchangeInfo(const Pairs& fields)
    {
        const int before = CountKind(NoticeKind(21, 1));
        ASSERT_TRUE(server_.PushExchangeInfo(fields));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(21, 1)) > before; }));
    }
    void Download(int exchange, int subExchange, const std::vector<Pairs>& symbols)
    {
        const int done = Count(NoticeKind(2, 105), exchange);
        ASSERT_TRUE(server_.SendBodies(plat::test::OrderServer::SymbolDownloadBodies(exchange, subExchange, 20240102,
                                                                                     symbols, 3, "20240102080000")));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(2, 105), exchange) == done + 1; }));
    }

    plat::test::OrderServer server_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::unique_ptr<TOrderInterface> order_;
};

} // namespace tickettest
