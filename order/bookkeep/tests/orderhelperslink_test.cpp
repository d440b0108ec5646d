// The receiver's exchange look-ups over the real BrokerLink, bound as the modules bind it and fed
// by the loopback test order server: exchange records by class and symbol (with the "ALL"
// retry of international futures), the international-futures category of an order symbol and
// the trust modes of a category.
#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/tests/receiverfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "testsupport/orderserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orderhelperslink_test {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

namespace {

// What the receiver asked BrokerLink's OrderExchangeInfo: the commodity code of every key.
std::vector<std::string> g_asked;
brokerlink::OrderExchangeInfo_fn g_realExchangeInfo = nullptr;

records::ExchangeInfoRecord* CountingExchangeInfo(const void* key)
{
    g_asked.emplace_back(static_cast<const char*>(key) + 5);
    return g_realExchangeInfo(key);
}

class OrderHelpersLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        store.root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        window = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices.emplace_back(w, l);
            return 0;
        });
        order = std::make_unique<TOrderInterface>(store.root.Path() + "CommonLib");
        ASSERT_NE(brokerlink::OrderExchangeInfo, nullptr);
        ASSERT_NE(brokerlink::OpenOrderReport, nullptr);
        brokerlink::OpenOrderReport(window);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        // The server takes the connection a moment after the link announces it.
        ASSERT_TRUE(PumpUntil([&] { return Heard(NoticeKind(1001, 1), 0) && server.ClientConnected(); }));
        g_realExchangeInfo = brokerlink::OrderExchangeInfo;
        brokerlink::OrderExchangeInfo = &CountingExchangeInfo;
        g_asked.clear();
        receiver = std::make_unique<TOrderMsgReceiver>(nullptr);
    }
    void TearDown() override
    {
        receiver.reset();
        if (order) {
            brokerlink::CloseOrderReport(window);
            brokerlink::Terminate();
        }
        order.reset();
        DestroyWindow(window);
    }

    bool Heard(WPARAM kind, LPARAM l) const { return Count(kind, l) > 0; }
    int Count(WPARAM kind, LPARAM l) const
    {
        int n = 0;
        for (const auto& [w, got] : notices)
            n += w == kind && got == l;
        return n;
    }
    // A list transfer, waited for until BrokerLink announces its end.
    void PushList(int category, int function, const std::vector<Pairs>& items)
    {
        const int ends = Count(NoticeKind(category, function), -1);
        ASSERT_TRUE(server.SendBodies(OrderServer::ListBodies(category, function, items, {{62, "20240102000000"}})));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(category, function), -1) == ends + 1; }));
    }
    void PushExchangeInfo(const Pairs& fields)
    {
        const std::size_t before = notices.size();
        ASSERT_TRUE(server.PushExchangeInfo(fields));
        ASSERT_TRUE(PumpUntil([&] {
            for (std::size_t i = before; i < notices.size(); ++i)
                if (notices[i].first == NoticeKind(21, 1))
                    return true;
            return false;
        }));
    }

    bookkeeptest::StoreRoot store;
    OrderServer server;
    HWND window = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    std::unique_ptr<TOrderInterface> order;
    std::unique_ptr<TOrderMsgReceiver> receiver;
};

records::TQuoteSymbolRecord QuoteSymbol(std::uint16_t exchange, const char* code, const char* commodity)
{
    records::TQuoteSymbolRecord symbol{};
    symbol.Key.exc = exchange;
    symbol.Key.sexc = 0xFFFF;
    records::PutField(symbol.Key.sno, code);
    records::PutField(symbol.comn, commodity);
    return symbol;
}

std::string Section(const records::ExchangeInfoRecord* record)
{
    return record ? std::string(records::FieldView(record->TradeSection)) : std::string("none");
}

} // namespace

TEST_F(OrderHelpersLink, ExchangeRecordsByClassAndSymbol)
{
    // International futures: NQ has a record of its own, the rest of exchange 16 trades under
    // "ALL"; stocks have one record of class 'C'.
    PushExchangeInfo({{51, "16"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "NQ"}});
    PushExchangeInfo({{51, "16"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}});
    PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}});

    records::TQuoteSymbolRecord nq = QuoteSymbol(16, "NQH4", "NQ");
    records::TQuoteSymbolRecord es = QuoteSymbol(16, "ESH4", "ES");
    records::TQuoteSymbolRecord elsewhere = QuoteSymbol(17, "ZZH4", "ZZ");
    struct Case {
        char letter;
        records::TQuoteSymbolRecord* symbol;
        const char* section;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {'S', &nq, "NQ", {"NQ"}},
        // BrokerLink itself falls back to its "ALL" record for a commodity without one.
        {'S', &es, "ALL", {"ES"}},
        // Nothing on the exchange at all: asked again with "ALL", still nothing.
        {'S', &elsewhere, "none", {"ZZ", "ALL"}},
        // Other classes ask once.
        {'F', &elsewhere, "none", {"ZZ"}},
        // Without a symbol: the first record of the class letter; international futures need one.
        {'C', nullptr, "ALL", {}},
        {'S', nullptr, "none", {}},
        {'T', nullptr, "none", {}},
    };
    for (const Case& c : cases) {
        g_asked.clear();
        records::ExchangeInfoRecord* got = receiver->GetOrdExchange(c.letter, c.symbol);
        EXPECT_EQ(Section(got), c.section) << c.letter << " " << (c.symbol ? c.symbol->Key.sno : "-");
        EXPECT_EQ(g_asked, c.asked) << c.letter << " " << (c.symbol ? c.symbol->Key.sno : "-");
        if (got && c.letter == 'C') {
            EXPECT_EQ(got->ProductClass, 'C');
        }
    }

    // A BrokerLink that has no fallback of its own: the second ask, with "ALL", finds the
    // exchange's record.
    records::ExchangeInfoRecord* all = receiver->GetOrdExchange('S', &es);
    ASSERT_NE(all, nullptr);
    static records::ExchangeInfoRecord* s_all = nullptr;
    s_all = all;
    g_realExchangeInfo = [](const void* key) -> records::ExchangeInfoRecord* {
        return std::strcmp(static_cast<const char*>(key) + 5, "ALL") == 0 ? s_all : nullptr;
    };
    g_asked.clear();
    EXPECT_EQ(receiver->GetOrdExchange('S', &es), all);
    EXPECT_EQ(g_asked, (std::vector<std::string>{"ES", "ALL"}));
}

TEST_F(OrderHelpersLink, InternationalFuturesCategoryAndTrustModes)
{
    // Trust types of every product type, then the categories of exchange 16's members: a
    // top-level one and a switched-off one that would match, one of another exchange, one of
    // exchange 4 whose sub-exchange number is 16, and the one that lists NQ last among its members.
    PushList(2, 26,
             {{{131, "101"}, {132, "GTC"}, {53, "GTC"}, {67, "1"}, {90, "1"}},
              {{131, "101"}, {132, "DAY"}, {53, "DAY"}, {67, "1"}, {90, "2"}},
              {{131, "101"}, {132, "IOC"}, {53, "IOC"}, {67, "1"}, {90, "3"}}});
    std::vector<Pairs> categoryList{
        {{126, "7"}, {127, "-1"}, {51, "16"}, {52, "-1"}, {109, "NQ"}, {67, "1"}, {90, "1"}, {129, "GTC"}},
        {{126, "7"}, {127, "1"}, {51, "16"}, {52, "-1"}, {109, "NQ"}, {67, "0"}, {90, "2"}},
        {{126, "7"}, {127, "2"}, {51, "17"}, {52, "-1"}, {109, "NQ"}, {67, "1"}, {90, "3"}},
        {{126, "7"}, {127, "3"}, {51, "4"}, {52, "16"}, {109, "NQ"}, {67, "1"}, {90, "4"}},
        {{126, "7"},
         {127, "4"},
         {51, "16"},
         {52, "-1"},
         {109, "ES"},
         {609, "YM|NQ"},
         {67, "1"},
         {90, "5"},
         {129, "GTC:mkt=Y|DAY:mkt=N|XYZ:mkt=Q"}}};
    PushList(2, 25, categoryList);
    // The NQ product of exchange 16 and two order symbols on it; only the first is of NQ.
    PushList(2, 4, {{{51, "16"}, {52, "-1"}, {13, "NQ"}, {53, "Nasdaq"}, {56, "1"}, {58, "20240102"}}});
    const std::vector<Pairs> symbols{{{13, "NQH4"}, {109, "NQ"}, {46, "202403"}},
                                     {{13, "ZBH4"}, {109, "ZB"}, {46, "202403"}}};
    ASSERT_TRUE(server.SendBodies(OrderServer::SymbolDownloadBodies(16, -1, 20240102, symbols, 10, "20240102080000")));
    ASSERT_TRUE(PumpUntil([&] { return Heard(NoticeKind(2, 105), 16); }));

    std::vector<void*> categories;
    brokerlink::ListExchCategory(
        [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); }, &categories);
    ASSERT_EQ(categories.size(), 5u);
    const records::TSymbolKey nqKey{16, 0xFFFF, "NQH4"};
    const records::TSymbolKey zbKey{16, 0xFFFF, "ZBH4"};
    records::SymbolRecord* nq = brokerlink::FindOrderSymbol(&nqKey);
    records::SymbolRecord* zb = brokerlink::FindOrderSymbol(&zbKey);
    ASSERT_TRUE(nq && zb);
    ASSERT_NE(nq->ProductInfo, nullptr);

    records::TExchCateData* category = receiver->GetIntFutExch(nq);
    ASSERT_EQ(category, categories[4]);
    EXPECT_EQ(receiver->GetIntFutExch(zb), nullptr); // no product
    EXPECT_EQ(receiver->GetIntFutExch(nullptr), nullptr);

    // Trust modes of the category's entries; XYZ has no code-table entry and gives none.
    EXPECT_TRUE(receiver->HasTrustMode(category, "Y"));
    EXPECT_TRUE(receiver->HasTrustMode(category, "N"));
    EXPECT_FALSE(receiver->HasTrustMode(category, "Q"));
    EXPECT_FALSE(receiver->HasTrustMode(static_cast<records::TExchCateData*>(categories[0]), "Y"));
    EXPECT_FALSE(receiver->HasTrustMode(nullptr, "Y"));
    EXPECT_FALSE(receiver->HasTrustMode(category, nullptr));
    // A category that no longer lists DAY keeps its entry, switched off.
    categoryList[4].back() = {129, "GTC:mkt=Y"};
    PushList(2, 25, categoryList);
    EXPECT_TRUE(receiver->HasTrustMode(category, "Y"));
    EXPECT_FALSE(receiver->HasTrustMode(category, "N"));

    // The order symbol's own key: NQ's exchange record, through the same look-up.
    PushExchangeInfo({{51, "16"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "NQ"}});
    g_asked.clear();
    EXPECT_EQ(Section(receiver->GetOrdExchangeEx('S', nq)), "NQ");
    EXPECT_EQ(g_asked, std::vector<std::string>{"NQ"});
}

} // namespace orderhelperslink_test
