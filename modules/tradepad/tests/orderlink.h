// The real order link of the order form's tests: BrokerLink bound from the application root's
// CommonLib as the modules bind it, its notices collected by a window of the test, connected to
// the loopback test order server; a log-in by account, and the server's reference data pushed
// and waited for. A second base of the test fixtures, beside their host.
#pragma once

#include "common/connectmanager.h"
#include "common/contracts/ordernotices.h"
#include "common/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace padtest {

class OrderLink {
protected:
    using Pairs = plat::test::OrderServer::Pairs;

    // The root's order settings (the broker, symbols from the order server), then BrokerLink
    // opened and connected; call through ASSERT_NO_FATAL_FAILURE.
    void OpenOrderLink(plat::test::TempAppRoot& root)
    {
        root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        order_ = std::make_unique<TOrderInterface>(root.Path() + "CommonLib");
        ASSERT_TRUE(brokerlink::OpenOrderReport && brokerlink::Execute && brokerlink::Connecter);
        brokerlink::OpenOrderReport(window_);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > 0; }));
    }

    // Logs in by the account of branch 9A95 (user A123456789, password pw1), which the server
    // accepts with that one account; an account with an authority leads its own group.
    void LogInAccount(char kind, const char* number, int authority = 0)
    {
        plat::test::OrderServer::Account account;
        account.branch = "9A95";
        account.account = number;
        account.type = kind;
        account.userId = "A123456789";
        account.authority = authority;
        if (authority != 0) {
            account.leaderBranch = "9A95";
            account.leaderAccount = number;
        }
        server_.AcceptLogin({kind, "9A95", number, "", "pw1", {account}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, number);
        std::strcpy(login.Password, "pw1");
        login.LoginKind = kind;
        ASSERT_NE(brokerlink::LoginOrderServer, nullptr);
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    }

    // Stops the link; the form lets go of BookKeep before this.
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
        ASSERT_TRUE(server_.SendBodies(
            plat::test::OrderServer::ListBodies(category, function, items, {{62, "20240102000000"}})));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(category, function), -1) == ends + 1; }));
    }
    void PushExchangeInfo(const Pairs& fields)
    {
        const int before = CountKind(NoticeKind(21, 1));
        ASSERT_TRUE(server_.PushExchangeInfo(fields));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(21, 1)) > before; }));
    }
    // One exchange's symbols, sent on the price date 2024-01-02 and waited for until linked.
    void Download(int exchange, int subExchange, const std::vector<Pairs>& symbols)
    {
        const int done = Count(NoticeKind(2, 105), exchange);
        ASSERT_TRUE(server_.SendBodies(plat::test::OrderServer::SymbolDownloadBodies(exchange, subExchange, 20240102,
                                                                                     symbols, 3, "20240102080000")));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(2, 105), exchange) == done + 1; }));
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

    plat::test::OrderServer server_;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::unique_ptr<TOrderInterface> order_;
};

} // namespace padtest
