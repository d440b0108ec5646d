// The order client against the local market on loopback: after the demonstration user's
// log-in BrokerLink holds the market's reference data (order symbols with their names, limits
// and tick tables, products, categories, exchange information), and orders sent through its
// send path are filled by the market and show in the accounts' positions and amounts.
#include "testsupport/localmarket/localmarket.h"

#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/referencedata.h"

#include "common/connectmanager.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace localmarket {
namespace {

using plat::test::PumpUntil;

constexpr std::uint32_t kOrderDate = 20261217; // December's contracts expired the day before

template <std::size_t N>
std::string Text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

records::TSymbolKey Key(int exchange, int sub, const char* code)
{
    records::TSymbolKey k{};
    k.exc = static_cast<std::uint16_t>(exchange);
    k.sexc = static_cast<std::uint16_t>(sub);
    std::strcpy(k.sno, code);
    return k;
}

class LocalMarketOrderLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_.Write("Order/Config/System.ini", "[System]\nBrokerName=LOCAL\n[Property]\nUseOrderSymbols=1\n");
        Options o;
        o.data = LOCALMARKET_DATA;
        o.tradeDate = kOrderDate;
        o.startTime = 93000;
        market_ = std::make_unique<LocalMarket>(o);
        ASSERT_TRUE(market_->Ok()) << market_->Error();

        window_ = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        kernel_ = std::make_unique<TOrderKernel>();
        kernel_->StartKernel();
        ASSERT_EQ(kernel_->RegisterReportWindow(window_, true), 1);
        kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(market_->OrderPort()));
        ASSERT_TRUE(PumpUntil([&] { return market_->Orders().Connections() == 1; }));

        records::TOrderLoginRecord login{};
        login.LoginKind = ' ';
        std::strcpy(login.IdentityNo, "demo");
        std::strcpy(login.Password, "demo1234");
        ASSERT_EQ(kernel_->LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return kernel_->Lists().Count(TOrderListKind::OrderAccounts) == 2; }));
    }
    void TearDown() override
    {
        kernel_.reset();
        market_.reset();
        DestroyWindow(window_);
    }

    records::AccountRecord* Account(char type)
    {
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderAccounts))
            if (static_cast<records::AccountRecord*>(p)->AccountType == type)
                return static_cast<records::AccountRecord*>(p);
        return nullptr;
    }
    // Waits for a symbol and its tick table (the symbols link to their tables when both have
    // arrived).
    records::SymbolRecord* WaitForSymbol(const records::TSymbolKey& key)
    {
        records::SymbolRecord* s = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            s = kernel_->Reference().FindOrderSymbol(key);
            return s && kernel_->FindTickBeat(static_cast<std::int16_t>(key.exc), s->TickTableId, kOrderDate) &&
                kernel_->FindTickBeat(static_cast<std::int16_t>(key.exc), s->TickTableId, kOrderDate)->PriceType ==
                s->TickTableId;
        })) << key.sno;
        return s;
    }
    records::ReserveRecord* Reserve(const char* symbol)
    {
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::Reserves))
            if (Text(static_cast<records::ReserveRecord*>(p)->Symbol) == symbol)
                return static_cast<records::ReserveRecord*>(p);
        return nullptr;
    }
    // The value of a reserve's detail (item, side) in use; -1 when it has none.
    static double Detail(const records::ReserveRecord* r, int item, char side)
    {
        for (std::int32_t i = 0; r && r->Details && i < r->Details->Count; ++i) {
            const auto* d = static_cast<const records::PositionDetail*>(r->Details->Items[i]);
            if (d && d->InUse && d->ItemCode == item && d->Side == side)
                return d->Value;
        }
        return -1;
    }
    // Sends a ticket through the kernel's new-order path and waits until the desk filled it.
    void SendAndFill(char accountType, records::TOrderRecord ticket)
    {
        records::AccountRecord* account = Account(accountType);
        ASSERT_NE(account, nullptr);
        records::AccountHeader header{};
        std::memcpy(header.BranchCode, account->BranchCode, sizeof account->BranchCode);
        std::memcpy(header.AccountNo, account->AccountNo, sizeof account->AccountNo);
        header.AccountType = accountType;
        const std::string symbol = ticket.Symbol;
        ASSERT_EQ(kernel_->OpenNewOrder(&header, &ticket, nullptr), 0);
        ASSERT_TRUE(PumpUntil([&] {
            for (const OrderDesk::Holding& h : market_->Desk().Holdings())
                if (market_->TheMarket().Get(h.instrument).code == symbol)
                    return true;
            return false;
        })) << symbol;
    }

    plat::test::TempAppRoot root_;
    std::unique_ptr<LocalMarket> market_;
    std::unique_ptr<TOrderKernel> kernel_;
    HWND window_ = 0;
};

records::TOrderRecord Ticket(char productClass, const char* symbol, char side, const char* price, std::uint32_t qty,
                             const char* priceType)
{
    records::TOrderRecord o{};
    o.Exchange = -1;
    o.SubExchange = -1;
    std::strcpy(o.Symbol, symbol);
    o.Side = side;
    std::strcpy(o.Price, price);
    o.OrderQty = qty;
    o.TradeType = '0';
    o.ProductClass = productClass;
    std::strcpy(o.TimeInForce, "ROD");
    std::strcpy(o.PriceType, priceType);
    return o;
}

TEST_F(LocalMarketOrderLink, TheReferenceDataArrivesAfterTheLogIn)
{
    // A stock, looked up as the order form does (any sub-exchange): its name, reference price
    // and the day's limits as the walk keeps them, its board lot and its exchange's ticks.
    records::SymbolRecord* tsmc = WaitForSymbol(Key(1, 0xFFFF, "2330"));
    ASSERT_NE(tsmc, nullptr);
    const Instrument in = market_->TheMarket().Get(*market_->TheMarket().Find("2330"));
    EXPECT_EQ(plat::Cp950ToUtf8(Text(tsmc->Name)), "台積電");
    EXPECT_EQ(tsmc->ReferencePrice, 1060);
    EXPECT_EQ(tsmc->LimitUp, static_cast<double>(in.ceiling) / 100);
    EXPECT_EQ(tsmc->LimitDown, static_cast<double>(in.floor) / 100);
    EXPECT_EQ(tsmc->LimitUp, 1165);
    EXPECT_EQ(tsmc->LimitDown, 954);
    EXPECT_EQ(tsmc->TradeUnit, 1000);
    const records::TTickBeatEntry* ticks = kernel_->FindTickBeat(1, tsmc->TickTableId, kOrderDate);
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(ticks->Bands, nullptr);
    // The bands are the walk's: 0.01 below 10 ... 5 from 1000.
    std::string bands;
    for (std::int32_t i = 0; i < ticks->Bands->Count; ++i) {
        const auto* b = static_cast<const records::TTickBand*>(ticks->Bands->Items[i]);
        bands += std::to_string(static_cast<int>(b->High * 100 + 0.5)) + "/" +
            std::to_string(static_cast<int>(b->Tick * 100 + 0.5)) + " ";
    }
    EXPECT_EQ(bands, "1000/1 5000/5 10000/10 50000/50 100000/100 999999/500 ");

    // The near index futures of the trade date (January: December's expired) under the code the
    // order form composes from the product, with its month, last trading day and limits.
    const std::vector<records::ProductRecord*> products = kernel_->Reference().Products();
    records::ProductRecord* txf = nullptr;
    for (records::ProductRecord* p : products)
        if (Text(p->Key.sno) == "TXF")
            txf = p;
    ASSERT_NE(txf, nullptr);
    EXPECT_EQ(txf->Key.exc, 2);
    EXPECT_EQ(txf->Key.sexc, 2);
    EXPECT_NE(txf->Variant, 0);
    EXPECT_NE(txf->TableDate, 0);
    ASSERT_NE(txf->Members, nullptr);
    EXPECT_EQ(txf->Members->Count, 2);
    records::SymbolRecord* near = WaitForSymbol(Key(txf->Key.exc, txf->Key.sexc, "TXFA7"));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(plat::Cp950ToUtf8(Text(near->Name)), "臺股期貨01");
    EXPECT_EQ(Text(near->ContractMonth), "202701");
    EXPECT_EQ(near->LastTradeDate, 20270120);
    EXPECT_EQ(near->ReferencePrice, 22800);
    EXPECT_EQ(near->LimitUp, 25080);
    EXPECT_EQ(near->LimitDown, 20520);
    EXPECT_EQ(Text(near->CommodityCode), "TXF");
    EXPECT_NE(kernel_->Reference().FindOrderSymbol(Key(2, 3, "TXO22800A7")), nullptr); // the option chain too
    EXPECT_EQ(kernel_->Reference().FindOrderSymbol(Key(2, 0xFFFF, "TXFL6")), nullptr); // expired

    // Exchange information of both exchanges; categories with their order kinds.
    unsigned char info[40] = {};
    info[0] = 2;
    info[4] = 7;
    std::strcpy(reinterpret_cast<char*>(info + 5), "TXF");
    const records::ExchangeInfoRecord* exchange = kernel_->OrderExchangeInfo(info);
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->SessionState, 1);
    EXPECT_EQ(kernel_->TradeDate(), kOrderDate);
    ASSERT_TRUE(PumpUntil([&] { return kernel_->Reference().Categories().size() >= 6; }));
    bool futuresKinds = false;
    for (records::TExchCateData* c : kernel_->Reference().Categories())
        if (c->CategoryId == 2 && c->SubCategoryId == -1)
            futuresKinds = records::RecordListCount(c->OrderTypes) == 2 && records::RecordListCount(c->TrustTypes) == 3;
    EXPECT_TRUE(futuresKinds);
}

TEST_F(LocalMarketOrderLink, OrdersSentThroughTheKernelAreFilledAndShowInThePositions)
{
    ASSERT_NE(WaitForSymbol(Key(1, 0xFFFF, "2330")), nullptr);
    ASSERT_NE(WaitForSymbol(Key(2, 2, "TXFA7")), nullptr);

    // A buy of 2 lots of 2330 at the limit up crosses the last price (the reference at the
    // start) and fills at once; a market sell of one near futures contract too.
    SendAndFill('S', Ticket('C', "2330", 'B', " 1165", 2, "LMT"));
    SendAndFill('F', Ticket('T', "TXFA7", 'S', " 0", 1, "MKT"));

    // The fills reach the kernel as match reports.
    ASSERT_TRUE(PumpUntil([&] {
        int fills = 0;
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderEntries)) {
            const auto* e = static_cast<const records::ReportEntry*>(p);
            fills += e && e->Main && e->Main->MatchedQty > 0;
        }
        return fills == 2;
    }));

    // The stock account's reserve: 2000 shares bought today and held.
    ASSERT_TRUE(kernel_->RequestReserve(Account('S'), true));
    records::ReserveRecord* stock = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (stock = Reserve("2330")) && Detail(stock, 4, 'B') >= 0; }));
    EXPECT_EQ(stock->Exchange, 1);
    EXPECT_EQ(stock->Market, 1);
    EXPECT_EQ(Detail(stock, 2, 'B'), 2000);
    EXPECT_EQ(Detail(stock, 4, 'B'), 2000);
    EXPECT_EQ(Detail(stock, 2, 'S'), -1);

    // The futures account's: one contract sold today.
    ASSERT_TRUE(kernel_->RequestReserve(Account('F'), true));
    records::ReserveRecord* futures = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (futures = Reserve("TXFA7")) && Detail(futures, 2, 'S') >= 0; }));
    EXPECT_EQ(futures->Exchange, 2);
    EXPECT_EQ(Detail(futures, 2, 'S'), 1);
    EXPECT_EQ(Detail(futures, 2, 'B'), -1);
    ASSERT_TRUE(PumpUntil([&] { return kernel_->Lists().Count(TOrderListKind::SymbolsInReserve) == 2; }));

    // The stock account's amounts: what the day's buy cost at the fill price.
    ASSERT_TRUE(kernel_->RequestMargin(Account('S'), "NTD"));
    ASSERT_TRUE(PumpUntil([&] {
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::AmountEntries))
            if (static_cast<records::AmountRecord*>(p)->AccountType == 'S' &&
                static_cast<records::AmountRecord*>(p)->AsOfDate == static_cast<std::int32_t>(kOrderDate))
                return true;
        return false;
    }));
    for (void* p : kernel_->Lists().Snapshot(TOrderListKind::AmountEntries)) {
        const auto* a = static_cast<records::AmountRecord*>(p);
        if (a->AccountType != 'S')
            continue;
        EXPECT_EQ(a->Amounts[0], 1060.0 * 2000);
        EXPECT_EQ(a->Amounts[1], 0);
        EXPECT_EQ(a->Amounts[2], -1060.0 * 2000);
    }
}

} // namespace
} // namespace localmarket
