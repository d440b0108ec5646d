// Contract months and expiry over the real BrokerLink, bound as the modules bind it and fed by
// the loopback test order server (exchange records, products and a symbol download), with the
// quote side answered by a stand-in quote client holding a few quote symbols; and the order
// log-in launch through the real DeskApi to a stand-in log-in module.
#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/tests/receiverfixture.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "testsupport/orderserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace monthslink_test {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

namespace {

class MonthsLinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ASSERT_TRUE(store.root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        fs::copy_file(bookkeeptest::TestLibrary("bk_quotestore.so"), store.root.Path() + "CommonLib/PriceLink.so",
                      fs::copy_options::overwrite_existing);
        store.root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\n");
        window = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices.emplace_back(w, l);
            return 0;
        });
        quote = std::make_unique<TQuoteInterface>(store.root.Path() + "CommonLib");
        ASSERT_NE(pricelink::FindSymbol, nullptr);
        ASSERT_NE(pricelink::CodeFinder, nullptr);
        addQuote_ = reinterpret_cast<AddQuote>(GetProcAddress(quote->Handle(), "BkQuoteStoreAdd"));
        ASSERT_NE(addQuote_, nullptr);
        order = std::make_unique<TOrderInterface>(store.root.Path() + "CommonLib");
        ASSERT_NE(brokerlink::OpenOrderReport, nullptr);
        brokerlink::OpenOrderReport(window);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        // The client's connect can finish before the server has taken the connection.
        ASSERT_TRUE(PumpUntil([&] { return Heard(NoticeKind(1001, 1), 0) && server.ClientConnected(); }));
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
        if (quote && quote->Handle())
            if (auto clear = reinterpret_cast<void (*)()>(GetProcAddress(quote->Handle(), "BkQuoteStoreClear")))
                clear();
        quote.reset();
        DestroyWindow(window);
    }

    bool Heard(WPARAM kind, LPARAM l) const
    {
        for (const auto& [w, got] : notices)
            if (w == kind && got == l)
                return true;
        return false;
    }
    int Count(WPARAM kind, LPARAM l) const
    {
        int n = 0;
        for (const auto& [w, got] : notices)
            n += w == kind && got == l;
        return n;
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
    void PushList(int category, int function, const std::vector<Pairs>& items)
    {
        const int ends = Count(NoticeKind(category, function), -1);
        ASSERT_TRUE(server.SendBodies(OrderServer::ListBodies(category, function, items, {{62, "20231115000000"}})));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(category, function), -1) == ends + 1; }));
    }
    void DownloadSymbols(int exchange, int subExchange, const std::vector<Pairs>& symbols)
    {
        const int done = Count(NoticeKind(2, 105), exchange);
        ASSERT_TRUE(server.SendBodies(
            OrderServer::SymbolDownloadBodies(exchange, subExchange, 20231115, symbols, 10, "20231115080000")));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 105), exchange) > done; }));
    }
    // A quote symbol in the stand-in quote client's store.
    records::TQuoteSymbolRecord* Quote(std::uint16_t exc, std::uint16_t sexc, const char* code, std::uint32_t type,
                                       const char* setmon = "")
    {
        records::TQuoteSymbolRecord q{};
        q.Key.exc = exc;
        q.Key.sexc = sexc;
        records::PutField(q.Key.sno, code);
        q.grp = type;
        q.flag = 1;
        records::PutField(q.SetmText, setmon);
        return addQuote_(&q);
    }
    records::SymbolRecord* OrderSymbol(std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        const records::TSymbolKey key{exc, sexc, {}};
        records::TSymbolKey k = key;
        records::PutField(k.sno, code);
        return brokerlink::FindOrderSymbol(&k);
    }

    bookkeeptest::StoreRoot store;
    OrderServer server;
    HWND window = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    std::unique_ptr<TQuoteInterface> quote;
    std::unique_ptr<TOrderInterface> order;
    std::unique_ptr<TOrderMsgReceiver> receiver;

private:
    using AddQuote = records::TQuoteSymbolRecord* (*)(const records::TQuoteSymbolRecord*);
    AddQuote addQuote_ = nullptr;
};

using MonthsLink = MonthsLinkFixture;
using OrderLaunchLink = MonthsLinkFixture;

std::string Month(const records::SymbolRecord* s)
{
    return s ? std::string(records::FieldView(s->ContractMonth)) : std::string("none");
}

} // namespace

TEST_F(MonthsLink, ContractMonthsAndExpiryFromTheOrderServer)
{
    // Futures of exchange 2 trade on 2023/11/15; product TX is known only under sub-exchange -1.
    PushExchangeInfo({{51, "2"}, {12, "T"}, {42, "1"}, {21, "20231115"}});
    PushList(2, 4, {{{51, "2"}, {52, "-1"}, {13, "TX"}, {53, "TAIEX"}, {56, "1"}, {58, "20231115"}}});
    DownloadSymbols(2, 2,
                    {{{13, "TXF202310"}, {109, "TX"}, {46, "202310"}, {89, "20231114"}}, // a day before: expired
                     {{13, "TXF202311"}, {109, "TX"}, {46, "202311"}, {89, "20231115"}}, // equal: live
                     {{13, "TXF202312"}, {109, "TX"}, {46, "202312"}, {89, "20231220"}},
                     {{13, "TXF202401"}, {109, "TX"}, {46, "202401"}, {89, "20240117"}}});
    // A spread carries its second month. Sub-exchange 4 has no exchange letter, so its symbols
    // never expire: it gets a commodity of its own, out of TX's months.
    DownloadSymbols(2, 5, {{{13, "TXFSP1"}, {109, "TX"}, {46, "202311"}, {260, "202312"}, {89, "20231115"}}});
    DownloadSymbols(2, 4, {{{13, "MXF4"}, {109, "MX"}, {46, "202001"}, {89, "20200101"}}});

    records::SymbolRecord* oct = OrderSymbol(2, 2, "TXF202310");
    records::SymbolRecord* nov = OrderSymbol(2, 2, "TXF202311");
    records::SymbolRecord* spread = OrderSymbol(2, 5, "TXFSP1");
    records::SymbolRecord* four = OrderSymbol(2, 4, "MXF4");
    ASSERT_TRUE(oct && nov && spread && four);

    // Expiry by the exchange's trade date.
    EXPECT_TRUE(receiver->IsOrderExpired(oct));
    EXPECT_FALSE(receiver->IsOrderExpired(nov));
    EXPECT_FALSE(receiver->IsOrderExpired(four));

    // The nearest and the latest live month of the order symbols of the commodity.
    EXPECT_EQ(Month(receiver->FindOrderSetMon(oct)), "202311");
    EXPECT_EQ(Month(receiver->FindLastOrderSetMon(oct)), "202401");

    // Month texts: a spread gives its first month and the second's month.
    char buffer[64] = "";
    EXPECT_STREQ(receiver->TransMonth_F(spread, buffer), "202311/12");
    EXPECT_STREQ(receiver->TransMonth_F(nov, buffer), "202311");

    // Generic quote symbols (nearest 243, latest 244) resolve through the product to the quote
    // symbol of the live contract; the wrong type code gives none.
    records::TQuoteSymbolRecord* qNov = Quote(2, 2, "TXF202311", 0, "202311");
    records::TQuoteSymbolRecord* qJan = Quote(2, 2, "TXF202401", 0, "202401");
    records::TQuoteSymbolRecord* nearest = Quote(2, 6, "##TX", 243);
    records::TQuoteSymbolRecord* latest = Quote(2, 6, "##TX", 244);
    EXPECT_EQ(receiver->FindSetMon(nearest), qNov);
    EXPECT_EQ(receiver->FindLastSetMon(latest), qJan);
    EXPECT_EQ(receiver->FindSetMon(latest), nullptr);
    EXPECT_EQ(receiver->FindLastSetMon(nearest), nullptr);

    // A quote symbol converts when the order server knows its code.
    EXPECT_TRUE(receiver->IsValid2ConvertOrdSymbol(qNov));
    EXPECT_FALSE(receiver->IsValid2ConvertOrdSymbol(nearest));
}

TEST_F(OrderLaunchLink, LogInLaunchReachesTheLogInModule)
{
    namespace fs = std::filesystem;
    fs::create_directories(store.root.Path() + "CustomLib");
    fs::copy_file(bookkeeptest::TestLibrary("bk_tradegate.so"), store.root.Path() + "CustomLib/TradeGate.so",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(receiver->ExecuteOrder(1, nullptr), 1);
    HMODULE gate = LoadLibrary((store.root.Path() + "CustomLib/TradeGate.so").c_str());
    ASSERT_NE(gate, HMODULE(0));
    auto call = reinterpret_cast<const char* (*)(int)>(GetProcAddress(gate, "BkTradeGateCall"));
    ASSERT_NE(call, nullptr);
    ASSERT_NE(call(0), nullptr);
    EXPECT_STREQ(call(0), "CL_FILE=CustomLib\\TradeGate.dll&|Flag=2&");
    EXPECT_EQ(call(1), nullptr);
    // Kind 3 launches nothing.
    EXPECT_EQ(receiver->ExecuteOrder(3, nullptr), 0);
    EXPECT_EQ(call(1), nullptr);
    FreeLibrary(gate);
}

} // namespace monthslink_test
