// A test host for the order form's composition: PadHost's application root with the real
// BookKeep, BrokerLink, PriceLink and TongueBox, BrokerLink logged in to the loopback test order
// server, which serves the exchange records, the futures and option products, their contracts
// and the stock 2330 (trade unit 1000). The language file gives every text its number ("T30192"),
// and the texts that take an argument a specifier, so tests see which text a box shows.
#pragma once

#include "modules/tradepad/tests/padhost.h"

#include "common/bookkeepinterface.h"
#include "common/connectmanager.h"
#include "common/contracts/ordernotices.h"
#include "common/orderinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "testsupport/orderserver.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace padtest {

class OrderPadHost : public PadHost {
protected:
    using Pairs = plat::test::OrderServer::Pairs;

    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        Root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        std::string texts = "[Texts]\n20025=T20025 %d\n20030=T20030 %d\n20032=T20032 %d\n3638=買進\n30179=賣出\n";
        for (int number : {155,   156,   157,   158,   159,   160,   30176, 30177, 30178, 30180, 30181, 30182, 30183,
                           30184, 30185, 30186, 30187, 30188, 30189, 30190, 30191, 30192, 30193, 30194, 30195, 32450})
            texts += std::to_string(number) + "=T" + std::to_string(number) + "\n";
        Root.Write("Language/0404.txt", texts);
        setenv("XDG_CONFIG_HOME", (Root.Path() + "userconfig").c_str(), 1);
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
        plat::test::OrderServer::Account account;
        account.branch = "9A95";
        account.account = "1111111";
        account.type = 'F';
        account.userId = "A123456789";
        server_.AcceptLogin({'F', "9A95", "1111111", "", "pw1", {account}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'F';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));

        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "2"}, {12, "F"}, {32, "7"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushExchangeInfo({{51, "2"}, {12, "O"}, {32, "8"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}});
        PushList(2, 4, {Product("2", "2", "TXF", "台指"), Product("2", "3", "TXO", "台指選")});
        Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}}});
        Download(2, 2, {Contract("TXFH4", "TXF", "202403", "20240320")});
        Download(2, 3, {Option("TXO18000C4", "202403", "18000", "C"), Option("TXO18000O4", "202403", "18000", "P")});
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        if (order_) {
            brokerlink::CloseOrderReport(window_);
            brokerlink::Terminate();
        }
        order_.reset();
        if (window_)
            DestroyWindow(window_);
        PadHost::TearDown();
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
    void Download(int exchange, int subExchange, const std::vector<Pairs>& symbols)
    {
        const int done = Count(NoticeKind(2, 105), exchange);
        ASSERT_TRUE(server_.SendBodies(plat::test::OrderServer::SymbolDownloadBodies(exchange, subExchange, 20240102,
                                                                                     symbols, 3, "20240102080000")));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(2, 105), exchange) == done + 1; }));
    }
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

    // The order server's records, found as the form finds them.
    static records::SymbolRecord* OrderSymbol(std::uint16_t exchange, const char* code)
    {
        records::TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 0xFFFF;
        records::PutField(key.sno, code);
        return brokerlink::FindOrderSymbol(&key);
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
