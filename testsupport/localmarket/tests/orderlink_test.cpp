// The order client against the local market on loopback: BrokerLink.so, loaded by name and
// driven through its exports as the order form drives it. After the demonstration user's
// log-in it holds the market's reference data (order symbols with their names, limits and tick
// tables, products, categories, exchange information), and orders sent through its send path
// are filled by the market and show in the accounts' positions and amounts.
#include "testsupport/localmarket/approot.h"
#include "testsupport/localmarket/localmarket.h"
#include "testsupport/localmarket/approot.h"

#include "common/bindings/bindingtypes.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "testsupport/certfixtures.h"
#include "testsupport/testkit.h"

#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orderlink_test {

using namespace ::localmarket;
namespace {

using plat::test::PumpUntil;

constexpr std::uint32_t kOrderDate = 20261217; // December's contracts expired the day before

using records::FieldString;

records::TSymbolKey Key(int exchange, int sub, const char* code)
{
    records::TSymbolKey k{};
    k.exc = static_cast<std::uint16_t>(exchange);
    k.sexc = static_cast<std::uint16_t>(sub);
    std::strcpy(k.sno, code);
    return k;
}

void Collect(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

// What the windows read of an order: its number, function and status, quantities, what is left,
// its date and time, and whether it may still be changed.
std::string Shown(const records::ReportEntry& entry, HMODULE lib)
{
    auto* left = reinterpret_cast<std::int32_t (*)(records::ReportEntry*)>(GetProcAddress(lib, "GetLeftQuantity"));
    auto* can = reinterpret_cast<bool (*)(records::ReportEntry*)>(GetProcAddress(lib, "CanModifyOrder"));
    auto* e = const_cast<records::ReportEntry*>(&entry);
    const records::EntrustRecord& m = *e->Main;
    char line[200];
    std::snprintf(line, sizeof line, "%s %s %c%c %d/%d/%d %d %d %s", FieldString(m.OrderNo).c_str(),
                  FieldString(m.Symbol).c_str(), m.FunctionCode ? m.FunctionCode : '-', m.Status ? m.Status : '-',
                  m.OrderQty, m.MatchedQty, left(e), m.OrderDate, m.OrderTime, can(e) ? "can change" : "fixed");
    return line;
}

class LocalMarketOrderLink : public ::testing::Test {
protected:
    template <typename F>
    F* Fn(const char* name)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    template <typename F, typename... Args>
    auto Call(const char* name, Args... args)
    {
        return Fn<F>(name)(args...);
    }
    // The market's accounts sign their orders, with the demonstration identity's certificate in
    // the user's store.
    virtual bool Signing() const { return false; }
    // The file the market keeps its state in; none by default.
    virtual std::string StateFile() const { return {}; }
    // Further lines of the order link's [Property] settings.
    virtual std::string Properties() const { return {}; }
    void SetUp() override
    {
        root_.Write("Order/Config/System.ini",
                    std::string("[System]\nBrokerName=LOCAL\n[Property]\nUseOrderSymbols=1\n") + Properties());
        options_.signing = Signing();
        if (options_.signing) {
            const std::string data = root_.Path() + "userdata";
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            plat::test::CertFixture certs(root_.Path() + "ca");
            ASSERT_TRUE(certs.Add(data + "/vantoro/certstore/My/", {"demo.pem", "/C=TW/O=Vantoro/OU=Demo/CN=demo"}));
        }
        options_.data = LOCALMARKET_DATA;
        options_.tradeDate = kOrderDate;
        options_.startTime = 93000;
        options_.state = StateFile();
        options_.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_ += line + "\n";
        };
        market_ = std::make_unique<LocalMarket>(options_);
        ASSERT_TRUE(market_->Ok()) << market_->Error();

        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        window_ = plat::CreateMessageTarget([this](HWND, UINT message, WPARAM kind, LPARAM lParam) -> LRESULT {
            if (message == WM_ORDERNOTICE)
                notices_.emplace_back(kind, lParam);
            return 0;
        });
        ASSERT_NO_FATAL_FAILURE(OpenLink());
    }
    // BrokerLink loaded, connected to the market and logged in by the demonstration user.
    void OpenLink()
    {
        lib_ = LoadLibrary("CommonLib\\BrokerLink.dll");
        ASSERT_NE(lib_, 0u);
        Call<void()>("Execute");
        ASSERT_EQ(Call<std::int32_t(HWND)>("OpenOrderReport", window_), 1);
        ASSERT_NO_FATAL_FAILURE(LogInAgain());
    }
    // The link connected to the market (again) and logged in by the demonstration user.
    void LogInAgain()
    {
        auto* connection = Call<TConnectManager*()>("Connecter");
        ASSERT_NE(connection, nullptr);
        const int connections = market_->Orders().Connections();
        connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(market_->OrderPort()));
        ASSERT_TRUE(PumpUntil([&] { return market_->Orders().Connections() == connections + 1; }));

        records::TOrderLoginRecord login{};
        login.LoginKind = ' ';
        std::strcpy(login.IdentityNo, "demo");
        std::strcpy(login.Password, "demo1234");
        ASSERT_EQ(Call<std::int32_t(const records::TOrderLoginRecord*)>("LoginOrderServer", &login), 1);
        ASSERT_TRUE(PumpUntil([&] { return List("ListOrderAccount").size() == 2; }));
    }
    // BrokerLink ended and unloaded, as a terminal that closes.
    void CloseLink()
    {
        if (!lib_)
            return;
        Call<void()>("Terminate");
        FreeLibrary(lib_);
        lib_ = 0;
    }
    void TearDown() override
    {
        CloseLink();
        market_.reset();
        DestroyWindow(window_);
        if (Signing())
            unsetenv("XDG_DATA_HOME");
    }

    std::vector<void*> List(const char* name)
    {
        std::vector<void*> items;
        Call<bool(TItemCallback, void*)>(name, &Collect, &items);
        return items;
    }
    std::vector<void*> ListOf(const char* name, records::AccountRecord* account)
    {
        std::vector<void*> items;
        Call<bool(TItemCallback, records::AccountRecord*, void*)>(name, &Collect, account, &items);
        return items;
    }
    // Walks the day's orders as a window reads them: inside the link's walk, which holds the
    // entries' lock, so that no report arriving meanwhile changes an entry under the reading.
    void EachReport(const std::function<void(const records::ReportEntry&)>& visit)
    {
        const TItemCallback each = [](void* item, void* data) {
            if (item)
                (*static_cast<const std::function<void(const records::ReportEntry&)>*>(data))(
                    *static_cast<const records::ReportEntry*>(item));
        };
        Call<bool(TItemCallback, void*)>("ListOrderReport", each, const_cast<void*>(static_cast<const void*>(&visit)));
    }
    records::SymbolRecord* FindSymbol(const records::TSymbolKey& key)
    {
        return Call<records::SymbolRecord*(const records::TSymbolKey*)>("FindOrderSymbol", &key);
    }
    records::TTickBeatEntry* FindTicks(int exchange, std::int32_t table)
    {
        return Call<records::TTickBeatEntry*(std::int16_t, std::int32_t, std::int32_t)>(
            "FindTickBeat", static_cast<std::int16_t>(exchange), table, static_cast<std::int32_t>(kOrderDate));
    }

    records::AccountRecord* Account(char type)
    {
        for (void* p : List("ListOrderAccount"))
            if (static_cast<records::AccountRecord*>(p)->AccountType == type)
                return static_cast<records::AccountRecord*>(p);
        return nullptr;
    }
    int Notices(WPARAM kind, LPARAM lParam) const
    {
        int n = 0;
        for (const auto& [k, l] : notices_)
            n += k == kind && l == lParam;
        return n;
    }
    // Waits until the symbols of the key's exchange and both exchanges' tick tables have come
    // in whole (the windows hear of each download's end), then looks the symbol up.
    records::SymbolRecord* WaitForSymbol(const records::TSymbolKey& key)
    {
        EXPECT_TRUE(PumpUntil([&] {
            return Notices(NoticeKind(2, 105), key.exc) > 0 && Notices(NoticeKind(2, 14), -1) >= 2;
        })) << key.sno;
        return FindSymbol(key);
    }
    records::ReserveRecord* Reserve(char accountType, const char* symbol)
    {
        for (void* p : ListOf("ListHoldLedger", Account(accountType)))
            if (FieldString(static_cast<records::ReserveRecord*>(p)->Symbol) == symbol)
                return static_cast<records::ReserveRecord*>(p);
        return nullptr;
    }
    // Waits until every position request the market had for the account has been answered
    // whole (the link tells of each transfer's end, the fills' own requests among them): the
    // positions are then read as they stand, with no transfer changing them meanwhile.
    void PositionsSettled(char accountType)
    {
        records::AccountRecord* account = Account(accountType);
        ASSERT_NE(account, nullptr);
        const std::string number = ";5=" + FieldString(account->AccountNo) + ";";
        ASSERT_TRUE(PumpUntil([&] {
            int asked = 0;
            for (const plat::test::OrderServer::Inbound& in : market_->Orders().Received())
                asked += in.body.rfind("1=2;2=6;", 0) == 0 && in.body.find(number) != std::string::npos;
            return asked > 0 && Notices(NoticeKind(2, 106), reinterpret_cast<LPARAM>(account)) >= asked;
        })) << accountType;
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
    // Sends a ticket through the new-order export and waits until the desk filled it.
    void SendAndFill(char accountType, records::TOrderRecord ticket)
    {
        records::AccountRecord* account = Account(accountType);
        ASSERT_NE(account, nullptr);
        records::AccountHeader header{};
        std::memcpy(header.BranchCode, account->BranchCode, sizeof account->BranchCode);
        std::memcpy(header.AccountNo, account->AccountNo, sizeof account->AccountNo);
        header.AccountType = accountType;
        const std::string symbol = ticket.Symbol;
        ASSERT_EQ((Call<std::int32_t(const records::AccountHeader*, records::TOrderRecord*, records::ReportEntry**)>(
                      "OpenNewOrder", &header, &ticket, nullptr)),
                  0);
        ASSERT_TRUE(PumpUntil([&] {
            for (const OrderDesk::Holding& h : market_->Desk().Holdings())
                if (market_->TheMarket().Get(h.instrument).code == symbol)
                    return true;
            return false;
        })) << symbol;
    }

    std::string Log()
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    // A new order through the export, as an order form sends it; its answer code.
    std::int32_t Place(char accountType, records::TOrderRecord ticket)
    {
        records::AccountRecord* account = Account(accountType);
        EXPECT_NE(account, nullptr);
        if (!account)
            return -1;
        records::AccountHeader header{};
        std::memcpy(header.BranchCode, account->BranchCode, sizeof account->BranchCode);
        std::memcpy(header.AccountNo, account->AccountNo, sizeof account->AccountNo);
        header.AccountType = accountType;
        return Call<std::int32_t(const records::AccountHeader*, records::TOrderRecord*, records::ReportEntry**)>(
            "OpenNewOrder", &header, &ticket, nullptr);
    }
    std::int32_t Recover(records::ReportEntry* entry, records::ChangeRequest request)
    {
        return Call<std::int32_t(records::ReportEntry*, records::ChangeRequest*)>("RecoverOrder", entry, &request);
    }
    // The entry of an order number, looked for inside the walk (the entry stays the link's).
    records::ReportEntry* EntryOf(const std::string& orderNo)
    {
        records::ReportEntry* found = nullptr;
        EachReport([&](const records::ReportEntry& e) {
            if (!found && e.Main && FieldString(e.Main->OrderNo) == orderNo)
                found = const_cast<records::ReportEntry*>(&e);
        });
        return found;
    }
    // Reads an entry inside the walk; false when the link has no such entry.
    bool ReadEntry(const records::ReportEntry* entry, const std::function<void(const records::ReportEntry&)>& read)
    {
        bool seen = false;
        EachReport([&](const records::ReportEntry& e) {
            if (&e == entry) {
                seen = true;
                read(e);
            }
        });
        return seen;
    }
    // What the windows show of the day's orders (of one account type, 0: all), a line each.
    std::string ShownReports(char accountType = 0)
    {
        std::string lines;
        EachReport([&](const records::ReportEntry& e) {
            if (e.Main && (!accountType || e.Main->AccountType == accountType))
                lines += Shown(e, lib_) + "\n";
        });
        return lines;
    }
    // Moves the market's clock on (the orders' times then differ).
    void Advance(int seconds)
    {
        sequence_ += static_cast<std::uint64_t>(seconds * options_.rate);
        market_->TheMarket().Next(sequence_);
    }
    // The market ends (its state kept) and starts again on the same ports; the link, which lost
    // its connection, connects and logs in again, and the day's reports of both accounts are in.
    void RestartMarketAndLogIn()
    {
        options_.orderPort = market_->OrderPort();
        options_.quotePort = market_->QuotePort();
        options_.cloudPort = market_->CloudPort();
        market_.reset();
        ASSERT_TRUE(PumpUntil([&] { return !Call<bool()>("OnLine"); }));
        market_ = std::make_unique<LocalMarket>(options_);
        ASSERT_TRUE(market_->Ok()) << market_->Error();
        notices_.clear();
        ASSERT_NO_FATAL_FAILURE(LogInAgain());
        ASSERT_TRUE(PumpUntil([&] {
            // The marks the link's threads set as the reports come in, read as they are written.
            return Account('T') && Account('F') && records::LoadShared(Account('T')->ReportsReceived) &&
                records::LoadShared(Account('F')->ReportsReceived) &&
                Notices(NoticeKind(1, 109), reinterpret_cast<LPARAM>(Account('F'))) > 0;
        }));
    }

    plat::test::TempAppRoot root_;
    std::mutex logMutex_;
    std::string log_; // the market's event lines
    Options options_;
    std::unique_ptr<LocalMarket> market_;
    HMODULE lib_ = 0;
    HWND window_ = 0;
    std::uint64_t sequence_ = 0; // the market's updates made by hand
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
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
    // Both accounts carry the holder's name of the data file, once the account updates that
    // bring it have been handled.
    ASSERT_TRUE(PumpUntil([&] { return Notices(NoticeKind(2, 1), -1) > 0; }));
    for (char type : {'T', 'F'}) {
        ASSERT_NE(Account(type), nullptr) << type;
        EXPECT_EQ("王大明", plat::Cp950ToUtf8(FieldString(Account(type)->Text29))) << type;
    }
    // A stock, looked up as the order form does (any sub-exchange): its name, reference price
    // and the day's limits as the walk keeps them, its board lot and its exchange's ticks.
    records::SymbolRecord* tsmc = WaitForSymbol(Key(1, 0xFFFF, "2330"));
    ASSERT_NE(tsmc, nullptr);
    const Instrument in = market_->TheMarket().Get(*market_->TheMarket().Find("2330"));
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(tsmc->Name)), "台積電");
    EXPECT_EQ(tsmc->ReferencePrice, 1060);
    EXPECT_EQ(tsmc->LimitUp, static_cast<double>(in.ceiling) / 100);
    EXPECT_EQ(tsmc->LimitDown, static_cast<double>(in.floor) / 100);
    EXPECT_EQ(tsmc->LimitUp, 1165);
    EXPECT_EQ(tsmc->LimitDown, 954);
    EXPECT_EQ(tsmc->TradeUnit, 1000);
    const records::TTickBeatEntry* ticks = FindTicks(1, tsmc->TickTableId);
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(ticks->Bands, nullptr);
    // The bands are the walk's: 0.01 below 10 ... 5 from 1000 (in cents: top and tick).
    std::string bands;
    for (std::int32_t i = 0; i < ticks->Bands->Count; ++i) {
        const auto* b = static_cast<const records::TTickBand*>(ticks->Bands->Items[i]);
        bands += std::to_string(static_cast<int>(b->High * 100 + 0.5)) + "/" +
            std::to_string(static_cast<int>(b->Tick * 100 + 0.5)) + " ";
    }
    EXPECT_EQ(bands, "1000/1 5000/5 10000/10 50000/50 100000/100 999999/500 ");

    // The near index futures of the trade date (January: December's expired) under the code the
    // order form composes from the product, with its month, last trading day and limits.
    records::ProductRecord* txf = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (void* p : List("ListAdvSym"))
            if (FieldString(static_cast<records::ProductRecord*>(p)->Key.sno) == "TXF")
                txf = static_cast<records::ProductRecord*>(p);
        return txf != nullptr;
    }));
    EXPECT_EQ(txf->Key.exc, 2);
    EXPECT_EQ(txf->Key.sexc, 2);
    EXPECT_NE(txf->Variant, 0);
    EXPECT_NE(txf->TableDate, 0);
    ASSERT_NE(txf->Members, nullptr);
    EXPECT_EQ(txf->Members->Count, 2);
    records::SymbolRecord* near = WaitForSymbol(Key(txf->Key.exc, txf->Key.sexc, "TXFA7"));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(plat::Cp950ToUtf8(FieldString(near->Name)), "台股期貨01");
    EXPECT_EQ(FieldString(near->ContractMonth), "202701");
    EXPECT_EQ(near->LastTradeDate, 20270120);
    EXPECT_EQ(near->ReferencePrice, 22800);
    EXPECT_EQ(near->LimitUp, 25080);
    EXPECT_EQ(near->LimitDown, 20520);
    EXPECT_EQ(FieldString(near->CommodityCode), "TXF");
    EXPECT_NE(FindSymbol(Key(2, 3, "TXO22800A7")), nullptr); // the option chain too
    EXPECT_EQ(FindSymbol(Key(2, 0xFFFF, "TXFL6")), nullptr); // expired

    // Exchange information of the futures market, trading on the trade date; categories with
    // their order kinds.
    unsigned char info[40] = {};
    info[0] = 2;
    info[4] = 7;
    std::strcpy(reinterpret_cast<char*>(info + 5), "TXF");
    const records::ExchangeInfoRecord* exchange =
        Call<records::ExchangeInfoRecord*(const void*)>("OrderExchangeInfo", static_cast<const void*>(info));
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->SessionState, 1);
    EXPECT_EQ(exchange->TradeDate, static_cast<std::int32_t>(kOrderDate));
    // Every market carries what the market-state windows show: its name, the state's text and
    // its trading hours.
    const std::vector<void*> markets = List("ListOrderExchInfo");
    EXPECT_EQ(markets.size(), 5u);
    std::string names;
    for (void* item : markets) {
        const auto* m = static_cast<const records::ExchangeInfoRecord*>(item);
        const std::string name = plat::Cp950ToUtf8(FieldString(m->Text110));
        names += name + " ";
        SCOPED_TRACE(name);
        ASSERT_NE(m->StatusText, nullptr);
        EXPECT_EQ(plat::Cp950ToUtf8(m->StatusText), "交易中");
        ASSERT_NE(m->SectionText, nullptr);
        EXPECT_EQ(std::strlen(m->SectionText), 11u) << m->SectionText; // hh:nn~hh:nn
    }
    for (const char* name : {"證券", "期貨", "選擇權", "盤後零股", "盤中零股"})
        EXPECT_NE(names.find(name), std::string::npos) << names;
    ASSERT_TRUE(PumpUntil([&] { return List("ListExchCategory").size() >= 6; }));
    bool futuresKinds = false;
    for (void* p : List("ListExchCategory")) {
        const auto* c = static_cast<const records::TExchCateData*>(p);
        if (c->CategoryId == 2 && c->SubCategoryId == -1)
            futuresKinds = records::RecordListCount(c->OrderTypes) == 2 && records::RecordListCount(c->TrustTypes) == 3;
    }
    EXPECT_TRUE(futuresKinds);
}

TEST_F(LocalMarketOrderLink, OrdersSentThroughTheLinkAreFilledAndShowInThePositions)
{
    ASSERT_NE(WaitForSymbol(Key(1, 0xFFFF, "2330")), nullptr);
    ASSERT_NE(WaitForSymbol(Key(2, 2, "TXFA7")), nullptr);

    // A buy of 2 lots of 2330 (in shares, as the order form sends them) at the limit up
    // crosses the last price (the reference at the start) and fills at once; a market sell of
    // one near futures contract too.
    SendAndFill('T', Ticket('C', "2330", 'B', " 1165", 2000, "LMT"));
    SendAndFill('F', Ticket('T', "TXFA7", 'S', " 0", 1, "MKT"));

    // The fills reach the link as match reports.
    ASSERT_TRUE(PumpUntil([&] {
        int fills = 0;
        EachReport([&](const records::ReportEntry& e) { fills += e.Main && e.Main->MatchedQty > 0; });
        return fills == 2;
    }));

    // The market's log told of the log-in and the fills before it sent them.
    EXPECT_NE(Log().find("order log-in of demo\n"), std::string::npos) << Log();
    // The holdings are booked before the fills' lines are written: wait for the lines.
    EXPECT_TRUE(PumpUntil([&] {
        const std::string log = Log();
        return log.find("filled: 2330 B 2000 at 1060, account 9A95-0012345\n") != std::string::npos &&
            log.find("filled: TXFA7 S 1 at 22800, account 9A95-0098765\n") != std::string::npos;
    })) << Log();

    // The stock account's reserve: 2000 shares bought today and held.
    using Request = bool(records::AccountRecord*, bool);
    ASSERT_TRUE(Call<Request>("RequestReserve", Account('T'), true));
    ASSERT_NO_FATAL_FAILURE(PositionsSettled('T'));
    records::ReserveRecord* stock = Reserve('T', "2330");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->Exchange, 1);
    EXPECT_EQ(stock->Market, 1);
    EXPECT_EQ(Detail(stock, 2, 'B'), 2000);
    EXPECT_EQ(Detail(stock, 4, 'B'), 2000);
    EXPECT_EQ(Detail(stock, 2, 'S'), -1);

    // The futures account's: one contract sold today.
    ASSERT_TRUE(Call<Request>("RequestReserve", Account('F'), true));
    ASSERT_NO_FATAL_FAILURE(PositionsSettled('F'));
    records::ReserveRecord* futures = Reserve('F', "TXFA7");
    ASSERT_NE(futures, nullptr);
    EXPECT_EQ(futures->Exchange, 2);
    EXPECT_EQ(Detail(futures, 2, 'S'), 1);
    EXPECT_EQ(Detail(futures, 2, 'B'), -1);
    // The average price of the contract held short, in price units.
    EXPECT_EQ(Detail(futures, 5, 'S'), 22800);
    ASSERT_TRUE(PumpUntil([&] { return List("ListSymbolInReserve").size() == 2; }));

    // The stock account's amounts: what the day's buy cost at the fill price.
    const int amountLists = Notices(NoticeKind(2, 3), -1);
    ASSERT_TRUE((Call<bool(records::AccountRecord*, const char*)>("RequestMargin", Account('T'), "NTD")));
    // Read once the link has told of the list's end.
    ASSERT_TRUE(PumpUntil([&] { return Notices(NoticeKind(2, 3), -1) > amountLists; }));
    const records::AmountRecord* amounts = nullptr;
    for (void* p : ListOf("ListAMTInfo", Account('T')))
        if (static_cast<records::AmountRecord*>(p)->AsOfDate == static_cast<std::int32_t>(kOrderDate))
            amounts = static_cast<records::AmountRecord*>(p);
    ASSERT_NE(amounts, nullptr);
    EXPECT_EQ(amounts->Amounts[0], 1060.0 * 2000);
    EXPECT_EQ(amounts->Amounts[1], 0);
    EXPECT_EQ(amounts->Amounts[2], -1060.0 * 2000);
}

// A market that keeps its state in a file, restarted under a terminal.
class LocalMarketRestartedOrderLink : public LocalMarketOrderLink {
protected:
    std::string StateFile() const override { return root_.Path() + "localmarket-state.txt"; }
};

// The market restarts while the terminal is closed: the terminal that logs in again gets its
// working order and its filled order back, the fill with them, and can cancel the working one.
TEST_F(LocalMarketRestartedOrderLink, ATerminalLoggingInAfterARestartSeesItsWorkingOrders)
{
    // One buy that fills at once (limit up), one that rests (limit down).
    market_->Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2330;14=2000;16=+0;17=B;181=LMT;101=ROD;195=K1;94=AKVT;");
    const std::vector<std::string> resting = market_->Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=I;11=0;12=C;13=2330;14=3000;16=-0;17=B;181=LMT;101=ROD;195=K2;94=AKVT;");
    ASSERT_EQ(1u, resting.size());
    CloseLink();
    market_.reset();
    market_ = std::make_unique<LocalMarket>(options_);
    ASSERT_TRUE(market_->Ok()) << market_->Error();
    EXPECT_NE(Log().find("orders and reports kept from the last run: 5"), std::string::npos) << Log();

    ASSERT_NO_FATAL_FAILURE(OpenLink());
    bool working = false, filled = false;
    char workingStatus = 0;
    std::string workingNo;
    ASSERT_TRUE(PumpUntil([&] {
        working = filled = false;
        EachReport([&](const records::ReportEntry& e) {
            if (!e.Main || FieldString(e.Main->Symbol) != "2330")
                return;
            if (e.Main->OrderQty == 3000 && e.Main->MatchedQty == 0) {
                working = true;
                workingStatus = e.Main->Status;
                workingNo = FieldString(e.Main->OrderNo);
            }
            // The order's report, then the day's fill with it.
            if (e.Main->MatchedQty == 2000 && records::RecordListCount(e.Fills) == 1)
                filled = true;
        });
        return working && filled;
    }));
    EXPECT_EQ('Y', workingStatus);
    // The working order is the market's: a delete of it is taken.
    const std::vector<std::string> deleted = market_->Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=D;9=" + workingNo + ";11=0;12=C;13=2330;15=3000;17=B;94=AKVT;");
    ASSERT_FALSE(deleted.empty());
    EXPECT_EQ("deleted: 2330 B 3000, account 9A95-0012345", OrderDesk::ReportLine(deleted[0])) << deleted[0];
}

// The market restarts under a logged-in terminal: the link comes back to the day's orders as they
// were, each with its own status, quantities and times, in the order they were placed across both
// accounts, and the working ones can still be changed and cancelled; the day's fill sent again
// is no new fill.
TEST_F(LocalMarketRestartedOrderLink, WorkingOrdersComeBackAsTheyWereWhenTheMarketRestarts)
{
    ASSERT_NE(WaitForSymbol(Key(1, 0xFFFF, "2330")), nullptr);
    ASSERT_NE(WaitForSymbol(Key(2, 3, "TXO22800M7")), nullptr);
    // A stock buy and a put that rest, a stock buy deleted, a stock sell part-filled, seconds apart.
    const auto place = [&](char type, const records::TOrderRecord& ticket, const char* number) {
        ASSERT_EQ(0, Place(type, ticket));
        ASSERT_TRUE(PumpUntil([&] { return EntryOf(number) != nullptr; })) << number;
        Advance(2);
    };
    ASSERT_NO_FATAL_FAILURE(place('T', Ticket('C', "2330", 'B', " 960", 2000, "LMT"), "000001"));
    ASSERT_NO_FATAL_FAILURE(place('F', Ticket('O', "TXO22800M7", 'B', " 10", 1, "LMT"), "000002"));
    ASSERT_NO_FATAL_FAILURE(place('T', Ticket('C', "2330", 'B', " 961", 1000, "LMT"), "000003"));
    ASSERT_NO_FATAL_FAILURE(place('T', Ticket('C', "2330", 'S', " 1160", 2000, "LMT"), "000004"));
    records::ReportEntry* deleting = EntryOf("000003");
    records::ChangeRequest cancel{};
    cancel.FunctionCode = 'D';
    cancel.CancelQty = 1000;
    ASSERT_EQ(0, Recover(deleting, cancel));
    ASSERT_TRUE(PumpUntil([&] {
        bool deleted = false;
        ReadEntry(deleting, [&](const records::ReportEntry& e) { deleted = e.Main->FunctionCode == 'D'; });
        return deleted;
    }));
    Advance(2);
    const std::size_t tsmc = *market_->TheMarket().Find("2330");
    for (const std::string& fill : market_->Desk().OnTrade({tsmc, 116000, market_->TheMarket().Clock()}, 1000))
        market_->Orders().SendBody(fill);
    std::string before;
    ASSERT_TRUE(PumpUntil([&] {
        before = ShownReports();
        return before.find("000003 2330 DY") != std::string::npos &&
            before.find("000004 2330 IY 2000/1000/1000") != std::string::npos;
    })) << before;
    EXPECT_NE(before.find("000001 2330 IY 2000/0/2000 20261217 93000000 can change"), std::string::npos) << before;
    EXPECT_NE(before.find("000002 TXO22800M7 IY 1/0/1 20261217 93002000 can change"), std::string::npos) << before;
    // The fill's own notice heard before the market goes: the report shows before the link's
    // thread posts it, and one still on its way would be counted as sent again.
    const auto fillNotices = [&] {
        int n = 0;
        for (const auto& [kind, lParam] : notices_)
            n += kind == NoticeKind(1, 102);
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return fillNotices() > 0; }));

    ASSERT_NO_FATAL_FAILURE(RestartMarketAndLogIn());
    std::string after;
    EXPECT_TRUE(PumpUntil([&] {
        after = ShownReports();
        return after == before;
    })) << "before:\n"
        << before << "after:\n"
        << after;
    EXPECT_EQ(0, fillNotices()) << "the day's fill sent again is no new fill";

    // The working stock order's price is changed, the put cancelled, at the market.
    records::ChangeRequest price{};
    price.FunctionCode = 'C';
    price.ChangeFlag = 'Y';
    std::strcpy(price.Price, " 965");
    ASSERT_EQ(0, Recover(EntryOf("000001"), price));
    ASSERT_EQ(0, Recover(EntryOf("000002"), cancel));
    EXPECT_TRUE(PumpUntil([&] {
        return market_->Orders().CountContaining("6=C;9=000001;") == 1 &&
            market_->Orders().CountContaining("6=D;9=000002;") == 1;
    }));
    std::string changed;
    EXPECT_TRUE(PumpUntil([&] {
        bool priced = false, cancelled = false;
        changed.clear();
        EachReport([&](const records::ReportEntry& e) {
            const std::string number = FieldString(e.Main->OrderNo);
            if (number == "000001")
                priced = FieldString(e.Main->Price) == " 965";
            if (number == "000002")
                cancelled = e.Main->FunctionCode == 'D';
            if (number == "000001" || number == "000002")
                changed += Shown(e, lib_) + " / ";
        });
        return priced && cancelled;
    })) << changed;
}

// The link numbers its orders (tag 195) and shows them before the server answers.
class LocalMarketNumberedOrderLink : public LocalMarketRestartedOrderLink {
protected:
    std::string Properties() const override { return "SerialNumberEnabled=1\n"; }
};

// Two orders on their way when the market goes: the market took the first, and its answer was
// lost with the link; the second never reached it. Once the link is back and the day's reports
// are in, the first is found by its client key with its state, the second is told as not received
// by the server (its reason, a notice for the pop-up and a line of the order log, all in Chinese),
// and neither is sent again.
TEST_F(LocalMarketNumberedOrderLink, OrdersOnTheirWayAtADropAreFoundOrToldAsNotReceived)
{
    ASSERT_NE(WaitForSymbol(Key(1, 0xFFFF, "2330")), nullptr);
    std::atomic<bool> reaches{true}; // read by the market's thread
    market_->Orders().SetResponder([&](const plat::test::OrderServer::Inbound& in) {
        if (reaches && in.body.find("13=2330;") != std::string::npos)
            market_->Desk().Handle(in.body);
        return std::vector<std::string>();
    });
    ASSERT_EQ(0, Place('T', Ticket('C', "2330", 'B', " 960", 1000, "LMT")));
    ASSERT_TRUE(PumpUntil([&] { return market_->Orders().CountContaining("13=2330;") == 1; }));
    reaches = false;
    ASSERT_EQ(0, Place('T', Ticket('C', "2330", 'B', " 955", 3000, "LMT")));
    ASSERT_TRUE(PumpUntil([&] { return market_->Orders().CountContaining("13=2330;") == 2; }));
    std::vector<std::string> keys;
    EachReport([&](const records::ReportEntry& e) {
        EXPECT_EQ('#', e.Main->Status) << "not yet confirmed";
        keys.push_back(FieldString(e.Main->ClientKey));
    });
    ASSERT_EQ(2u, keys.size());

    ASSERT_NO_FATAL_FAILURE(RestartMarketAndLogIn());
    // What the windows read of the two, inside the walk.
    struct Read {
        bool seen = false;
        char status = 0;
        std::string orderNo;
        std::int32_t orderQty = 0;
        bool hasMessage = false;
        std::string message;
        std::int32_t left = -1;
    } found, lost;
    std::size_t entries = 0;
    auto* leftOf = Fn<std::int32_t(records::ReportEntry*)>("GetLeftQuantity");
    ASSERT_TRUE(PumpUntil([&] {
        found = lost = Read{};
        entries = 0;
        EachReport([&](const records::ReportEntry& e) {
            ++entries;
            const std::string key = FieldString(e.Main->ClientKey);
            Read* r = key == keys[0] ? &found : key == keys[1] ? &lost : nullptr;
            if (!r)
                return;
            *r = Read{true,
                      e.Main->Status,
                      FieldString(e.Main->OrderNo),
                      e.Main->OrderQty,
                      e.Main->Message != nullptr,
                      e.Main->Message ? plat::Cp950ToUtf8(e.Main->Message) : std::string(),
                      leftOf(const_cast<records::ReportEntry*>(&e))};
        });
        return found.seen && lost.seen && found.status == 'Y' && lost.status == 'E';
    }));
    EXPECT_EQ(2u, entries);
    EXPECT_EQ("000001", found.orderNo);
    EXPECT_EQ(1000, found.orderQty);
    ASSERT_TRUE(lost.hasMessage);
    EXPECT_EQ("主機未收到此筆委託(連線中斷)，委託未成立，請確認後重新下單", lost.message);
    EXPECT_EQ(0, lost.left);
    // The notice copy that the order pop-up lists, and the order log's line.
    bool told = false;
    for (const auto& [kind, lParam] : notices_)
        if (kind == NoticeKind(1, 101) && lParam != 0 && lParam != -1)
            told = told || FieldString(reinterpret_cast<records::EntrustRecord*>(lParam)->ClientKey) == keys[1];
    EXPECT_TRUE(told);
    std::string orderLog;
    for (const auto& e : std::filesystem::directory_iterator(root_.Path() + "Order/Log/Execption"))
        orderLog += ReadWholeFile(e.path());
    EXPECT_NE(orderLog.find("主機未收到此筆委託"), std::string::npos) << orderLog;
    EXPECT_NE(orderLog.find("主機已收到"), std::string::npos) << orderLog;
    // Nothing was sent again.
    EXPECT_EQ(0, market_->Orders().CountContaining("13=2330;")) << "the recovery sends no order";
}

// An account's reports asked for again take its orders out first (ClearEntrustAsReq).
class LocalMarketClearingOrderLink : public LocalMarketOrderLink {
protected:
    std::string Properties() const override { return "ClearEntrustAsReq=1\n"; }
};

// The stock account's reports asked for again (the order form's 更新): its orders come back as they
// were, once each, without new-report notices; the other account's stay as they are.
TEST_F(LocalMarketClearingOrderLink, AnAccountsReportsAskedForAgainComeBackAsTheyWere)
{
    ASSERT_NE(WaitForSymbol(Key(1, 0xFFFF, "2330")), nullptr);
    ASSERT_NE(WaitForSymbol(Key(2, 3, "TXO22800M7")), nullptr);
    ASSERT_EQ(0, Place('T', Ticket('C', "2330", 'B', " 960", 2000, "LMT")));
    ASSERT_EQ(0, Place('F', Ticket('O', "TXO22800M7", 'B', " 10", 1, "LMT")));
    ASSERT_EQ(0, Place('T', Ticket('C', "2330", 'B', " 961", 1000, "LMT")));
    ASSERT_TRUE(PumpUntil([&] { return EntryOf("000003") != nullptr; }));
    records::ChangeRequest cancel{};
    cancel.FunctionCode = 'D';
    cancel.CancelQty = 1000;
    ASSERT_EQ(0, Recover(EntryOf("000003"), cancel));
    // The delete's answer has reached the window.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& [kind, lParam] : notices_)
            if (kind == NoticeKind(1, 101) && lParam != 0 && lParam != -1 &&
                reinterpret_cast<records::EntrustRecord*>(lParam)->FunctionCode == 'D')
                return true;
        return false;
    }));
    records::ReportEntry* option = EntryOf("000002");
    const std::string before = ShownReports('T');

    notices_.clear();
    ASSERT_TRUE((Call<bool(records::AccountRecord*, bool)>("RequestReport", Account('T'), true)));
    EXPECT_TRUE(PumpUntil([&] { return Notices(NoticeKind(1, 9), -1) == 1; }));
    std::string after;
    EXPECT_TRUE(PumpUntil([&] {
        after = ShownReports('T');
        return after == before && Notices(NoticeKind(2, 8), 0) + Notices(NoticeKind(2, 8), -1) > 0;
    })) << "before:\n"
        << before << "after:\n"
        << after;
    EXPECT_EQ(option, EntryOf("000002")) << "the futures account's order stays";
    for (const auto& [kind, lParam] : notices_)
        EXPECT_NE(NoticeKind(1, 101), kind) << "the reports asked for are no new reports";
}

class LocalMarketSignedOrderLink : public LocalMarketOrderLink {
protected:
    bool Signing() const override { return true; }
};

TEST_F(LocalMarketSignedOrderLink, SignedOrdersVerifyAndFillAndABadSignatureIsRefused)
{
    ASSERT_NE(WaitForSymbol(Key(1, 0xFFFF, "2330")), nullptr);
    EXPECT_NE(0, Account('T')->Authority & 0x40);
    SendAndFill('T', Ticket('C', "2330", 'B', " 1165", 2000, "LMT"));
    int signedOrders = 0;
    for (const auto& in : market_->Orders().Received())
        if (in.body.find("1=1;2=20;") == 0 || in.body.find("13=2330;") != std::string::npos) {
            EXPECT_TRUE(in.isSigned && in.signatureOk) << in.body;
            signedOrders += in.isSigned;
        }
    EXPECT_EQ(1, signedOrders);
    // The holding is booked before the fill's line is written: wait for the line.
    EXPECT_TRUE(PumpUntil([&] { return Log().find("filled: 2330 B 2000 at 1060") != std::string::npos; })) << Log();

    // An order whose signature failed the check gets its report 'E' and never trades.
    const std::vector<std::string> answer = market_->Desk().Handle(
        "1=1;2=20;4=9A95;5=0012345;48=T;6=I;12=C;13=2330;14=2000;16=S1165;17=B;101=ROD;181=LMT;", true, false);
    ASSERT_EQ(1u, answer.size());
    EXPECT_NE(answer[0].find("24=E;"), std::string::npos) << answer[0];
    EXPECT_NE(answer[0].find(plat::Utf8ToCp950("憑證簽章驗證失敗")), std::string::npos);
}

} // namespace

} // namespace orderlink_test
