// The columns of the report grids over orders as the real BrokerLink builds them from a scripted
// run against the loopback test order server (a new order, a partial fill, changes, a deletion,
// an error, and orders that show the special cells), with the shipped language texts: one table
// of ids 0 to 55 by modes 0 to 3 (title, alignment, cell).
#include "order/bookkeep/tests/reportfixture.h"

#include "order/bookkeep/gridconfig.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/net/connectmanager.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "testsupport/orderserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace reportcolumnslink_test {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using Pairs = OrderServer::Pairs;

namespace {

OrderServer::Account FuturesAccount()
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = "1111111";
    a.type = 'F';
    a.userId = "A123456789";
    a.name = plat::Utf8ToCp950("王小明");
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

class ReportColumnsLink : public reporttest::ReportTexts {
protected:
    void SetUp() override
    {
        ReportTexts::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(store.root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        store.root.Write("Order/Config/System.ini", "[System]\nBrokerName=KVT\n");
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.emplace_back(w, l);
            return 0;
        });
        order_ = std::make_unique<TOrderInterface>(store.root.Path() + "CommonLib");
        ASSERT_NE(brokerlink::LoginOrderServer, nullptr);
        brokerlink::OpenOrderReport(window_);
        brokerlink::Execute();
        brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1)) > 0 && server_.ClientConnected(); }));
        OrderServer::Account margin = account_;
        margin.account = "2222222";
        margin.type = 'M';
        margin.name = plat::Utf8ToCp950("陳大文");
        server_.AcceptLogin({'M', "9A95", "1111111", "", "pw", {account_, margin}, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1111111");
        std::strcpy(login.Password, "pw");
        login.LoginKind = 'M';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1)) > 0; }));
        // The account list is read after the log-in answer: wait for its last account.
        records::AccountHeader last{};
        std::strcpy(last.BranchCode, "9A95");
        std::strcpy(last.AccountNo, "2222222");
        last.AccountType = 'M';
        ASSERT_TRUE(PumpUntil([&] { return brokerlink::OrderAccount(&last) != nullptr; }));
        // Order interface names of the configuration.
        store.Set(1, "OrderInterface", "H", "a");
        store.Set(1, "OrderInterface", "HX", "b");
        store.Set(1, "OrderInterface", "0", "z");
    }
    void TearDown() override
    {
        if (order_) {
            brokerlink::CloseOrderReport(window_);
            brokerlink::Terminate();
        }
        order_.reset();
        DestroyWindow(window_);
        ReportTexts::TearDown();
    }

    int Count(WPARAM kind) const
    {
        int n = 0;
        for (const auto& [w, l] : notices_)
            n += w == kind;
        return n;
    }
    // Sends reports of the account, and waits until BrokerLink has taken all of them.
    void Send(const std::vector<std::pair<int, Pairs>>& reports)
    {
        std::string bytes;
        for (const auto& [function, pairs] : reports)
            bytes += OrderServer::Envelope(OrderServer::ReportBody(1, function, account_, pairs));
        bytes += OrderServer::Envelope("1=12;2=4;");
        const int before = Count(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(12, 4)) == before + 1; }));
    }
    // BrokerLink's report item of an order number.
    records::ReportEntry* Entry(const char* orderNo) const
    {
        std::vector<records::ReportEntry*> entries;
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(
                    static_cast<records::ReportEntry*>(item));
            },
            &entries);
        for (records::ReportEntry* e : entries)
            if (e->Main && std::strcmp(e->Main->OrderNo, orderNo) == 0)
                return e;
        return nullptr;
    }
    // The text vGetColumnValueA writes.
    std::string Cell(int id, int mode, void* data)
    {
        char out[BookKeepTextCapacity];
        std::strcpy(out, "untouched");
        receiver->vGetColumnValueA(static_cast<BYTE>(id), static_cast<BYTE>(mode), data, out);
        return out;
    }
    int Alignment(int id)
    {
        COLUMNCFG column{static_cast<std::uint8_t>(id), 9};
        char out[8];
        receiver->vGetColumnValueA(static_cast<BYTE>(id), 2, &column, out);
        return column.Alignment;
    }
    static Pairs With(Pairs base, const Pairs& extra)
    {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    }

    OrderServer server_;
    OrderServer::Account account_ = FuturesAccount();
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
    std::unique_ptr<TOrderInterface> order_;
};

// Shows a text with its line breaks visible.
std::string Shown(std::string text)
{
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.replace(at, 1, "\\r");
    return text;
}

} // namespace

TEST_F(ReportColumnsLink, TheColumnTableOverAScriptedRun)
{
    // Order A0001: new (5 lots), a partial fill, two changes cancelling 3 and 4 lots, a deletion
    // that failed.
    const Pairs a{{13, "TXFA4"}, {12, "F"}, {9, "A0001"}, {17, "B"}, {11, "0"}, {19, "20240102"}, {21, "20240102"}};
    Send(
        {{1,
          With(a,
               {{6, "I"},
                {24, "Y"},
                {10, "S1"},
                {14, "5"},
                {16, "100"},
                {181, "LMT"},
                {101, "ROD"},
                {20, "90000.123"},
                {23, "90001.5"},
                {881, "AB_CD"}})},
         {2, With(a, {{10, "S1"}, {36, "F1"}, {38, "1"}, {70, "12.5"}})},
         {1, With(a, {{6, "C"}, {24, "Y"}, {10, "S1"}, {14, "5"}, {15, "3"}, {20, "90100.000"}})},
         {1, With(a, {{6, "C"}, {24, "Y"}, {10, "S1"}, {14, "5"}, {15, "4"}, {20, "90200.000"}})},
         {1,
          With(a,
               {{6, "D"}, {24, "E"}, {10, "S1"}, {14, "5"}, {20, "90300.000"}, {26, plat::Utf8ToCp950("刪單失敗")}})}});
    records::ReportEntry* entry = Entry("A0001");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(records::RecordListCount(entry->Requests), 3);
    ASSERT_EQ(records::RecordListCount(entry->Errors), 1);

    // Titles (modes 0 and 1), alignment (mode 2) and the cell (mode 3) of every id. A title of 0
    // is the language text of the id's number; ids 39, 50 and 53 are no columns.
    struct Row {
        int id;
        std::int32_t title; // language text number, or 0 with `fixed`
        const char* fixed;
        int align; // 9: no column, the entry stays untouched
        std::string cell;
    };
    const std::vector<Row> table = {
        {0, 3301, nullptr, 2, ""},
        {1, 103, nullptr, 2, T(103)},
        {2, 104, nullptr, 2, T(104)},
        {3, 105, nullptr, 2, T(103)},
        {4, 106, nullptr, 2, F(20300, {"\r"})}, // all of it filled or cancelled
        {5, 107, nullptr, 2, ""},
        {6, 108, nullptr, 2, ""},
        {7, 109, nullptr, 2, ""},
        {8, 110, nullptr, 2, "9A95\r1111111"},
        {9, 111, nullptr, 1, "S1"},
        {10, 3868, nullptr, 2, F(20339, {'\r'})},
        {11, 3397, nullptr, 2, "TXFA4\r--"},
        {12, 114, nullptr, 1, "定盤價"},
        {13, 0, "委託數量", 1, "5"},
        {14, 116, nullptr, 1, "5"}, // 5 + 5 pending, lowered to the order's 5
        {15, 117, nullptr, 1, "5"}, // cancels of 3 and 4 lots, lowered to 5
        {16, 118, nullptr, 1, "0"},
        {17, 119, nullptr, 1, "1"},
        {18, 120, nullptr, 1, "--"},
        {19, 121, nullptr, 1, "--"},
        {20, 122, nullptr, 1, "--"},
        {21, 123, nullptr, 2, "AB_CD"},
        {22, 124, nullptr, 2, "ROD"},
        {23, 125, nullptr, 1, ""},
        {24, 126, nullptr, 1, "--"},
        {25, 127, nullptr, 1, "--"},
        {26, 128, nullptr, 1, "09:03:00"},
        {27, 129, nullptr, 1, "2024/01/02"},
        {28, 130, nullptr, 1, "09:00:01"},
        {29, 131, nullptr, 1, "2024/01/02"},
        {30, 132, nullptr, 1, "--"},
        {31, 133, nullptr, 1, "2024/01/02"},
        {32, 134, nullptr, 1, "A0001"},
        {33, 135, nullptr, 1, "20.00"}, // 12.5 of class 'F' counts as 20
        {34, 136, nullptr, 1, "--"},
        {35, 137, nullptr, 1, "--"},
        {36, 138, nullptr, 1, "--"},
        {37, 139, nullptr, 1, "--"},
        {38, 140, nullptr, 1, "--"},
        {39, 0, "", 9, ""},
        {40, 142, nullptr, 2, ""},
        {41, 143, nullptr, 0, ""},
        {42, 31587, nullptr, 2, T(32805)},
        {43, 30385, nullptr, 2, F(20338, {'\r'})},
        {44, 33054, nullptr, 2, T(33453)},
        {45, 33620, nullptr, 2, ""},
        {46, 32499, nullptr, 2, "z"}, // no kind code: the line named "0"
        {47, 0, "錯誤訊息", 2, "刪單失敗"},
        {48, 30440, nullptr, 2, "--"},
        {49, 31166, nullptr, 2, ""},
        {50, 0, "", 9, ""},
        {51, 0, "即時價位", 2, "--"},
        {52, 0, "策略單號", 2, "--"},
        {53, 0, "", 9, ""},
        {54, 0, "回報時間", 1, "--"},
        {55, 0, "原委時間", 1, "09:00:01"},
    };
    ASSERT_EQ(table.size(), 56u);
    for (const Row& row : table) {
        const std::string title = row.title ? T(row.title) : std::string(row.fixed);
        EXPECT_EQ(Cell(row.id, 0, entry), title) << row.id;
        EXPECT_EQ(Cell(row.id, 1, entry), row.id == 11 ? T(113) : title) << row.id;
        EXPECT_EQ(Alignment(row.id), row.align) << row.id;
        EXPECT_EQ(Shown(Cell(row.id, 3, entry)), Shown(row.cell)) << row.id;
    }
    // Ids past the table, a mode above 3, and modes 2 and 3 without data.
    EXPECT_EQ(Cell(56, 3, entry), "");
    EXPECT_EQ(Alignment(200), 9);
    EXPECT_EQ(Cell(13, 4, entry), "");
    EXPECT_EQ(Cell(13, 3, nullptr), "untouched");
    EXPECT_EQ(Cell(13, 2, nullptr), "untouched");
    // The titles that follow the settings.
    store.Set(1, "Property", "ShowDeleteAll", "1");
    EXPECT_EQ(Cell(1, 0, nullptr), T(32763));
}

TEST_F(ReportColumnsLink, TheSpecialCells)
{
    const Pairs base{{13, "TXFA4"}, {17, "S"}, {11, "0"}, {19, "20240102"}, {6, "I"}, {14, "3"}};
    auto order = [&](const char* no, Pairs extra) {
        Pairs p = With(base, {{9, no}, {10, std::string("T") + no}});
        return With(p, extra);
    };
    Send({{1, order("B1", {{12, "F"}, {24, "@"}})},
          {1, order("B2", {{12, "X"}, {24, "Y"}})},
          {2, order("B2", {{36, "F1"}, {38, "1"}, {70, "12.5"}})},
          {1, order("B3", {{12, "F"}, {24, "Y"}, {16, " 0"}})},
          {1, order("B4", {{12, "F"}, {24, "Y"}, {16, " 0a"}})},
          {1, order("B5", {{12, "F"}, {24, "Y"}, {881, "ABC_D"}, {214, "3"}, {188, "HX"}})},
          {1, order("B6", {{12, "F"}, {24, "Y"}, {188, "HZ"}})}});
    struct Case {
        const char* order;
        int id;
        std::string cell;
    };
    const std::vector<Case> cases = {
        {"B1", 14, "--"}, // state '@' without a cancelled quantity: 0, shown as a missing quantity
        {"B2", 33, "--"}, // an unknown class has no amount
        {"B3", 44, "市價"},       {"B4", 44, T(33453)}, {"B5", 21, "ABC\rD"},
        {"B5", 49, "StopType:3"}, {"B5", 46, "b"},      {"B6", 46, "a"},
    };
    for (const Case& c : cases) {
        records::ReportEntry* entry = Entry(c.order);
        ASSERT_NE(entry, nullptr) << c.order;
        EXPECT_EQ(Shown(Cell(c.id, 3, entry)), Shown(c.cell)) << c.order << " " << c.id;
    }
    EXPECT_EQ(receiver->OrderInterfaceName("HX"), "b");
    EXPECT_EQ(receiver->OrderInterfaceName("HZ"), "a");
    EXPECT_EQ(receiver->OrderInterfaceName(""), "z");
    EXPECT_EQ(receiver->OrderInterfaceName("Q"), std::nullopt);
    // The source name AB_CD is copied as received (the "_" stands before the fourth character).
    records::EntrustRecord source{};
    std::strcpy(source.Text881, "AB_CD");
    EXPECT_EQ(receiver->TransOrderSource(&source, nullptr), "AB_CD");
    source.Text881[0] = '\0';
    EXPECT_EQ(receiver->TransOrderSource(&source, nullptr), "--");
}

TEST_F(ReportColumnsLink, TicketsFromOrderRecordsAndTheirColumns)
{
    records::AccountHeader key{};
    std::strcpy(key.BranchCode, "9A95");
    std::strcpy(key.AccountNo, "1111111");
    key.AccountType = 'F';
    records::TOrderRecord record{};
    record.Exchange = 2;
    record.SubExchange = -1;
    std::strcpy(record.Symbol, "TXFA4");
    record.Side = 'B';
    std::strcpy(record.Price, "17500");
    record.OrderQty = 5;
    record.TradeType = '0';
    record.ProductClass = 'F';
    std::strcpy(record.TimeInForce, "IOC");
    std::strcpy(record.SecondLegSymbol, "G1");
    record.SecondLegSide = 'A';
    std::strcpy(record.PriceType, "LMT");
    record.StopType = 3;

    TOrderForm ticket;
    ticket.FunctionCode = 'C';
    ticket.Status = 'Y';
    ticket.OrderKind1 = 'H';
    ticket.PriceChangeFlag = 'Y';
    receiver->TransOrderFormToObj(&ticket, &key, &record);
    EXPECT_EQ(ticket.BranchCode.bytes, "9A95");
    EXPECT_EQ(ticket.AccountNo.bytes, "1111111");
    EXPECT_EQ(ticket.AccountType, 'F');
    EXPECT_EQ(ticket.Exchange, 2);
    EXPECT_EQ(ticket.Symbol.bytes, "TXFA4");
    EXPECT_EQ(ticket.OrderQty, 5);
    EXPECT_EQ(ticket.SecondLeg.bytes, "O_G1_A_5");
    EXPECT_EQ(ticket.StopType, 3);
    EXPECT_EQ(ticket.FunctionCode, 0);
    EXPECT_EQ(ticket.Status, 0);
    EXPECT_EQ(ticket.OrderKind1, 'H'); // kept
    EXPECT_EQ(ticket.PriceChangeFlag, 'Y');
    record.SecondLegSymbol[0] = '\0';
    receiver->TransOrderFormToObj(&ticket, &key, &record);
    EXPECT_EQ(ticket.SecondLeg.bytes, "");
    // An account the order-server client does not know leaves the ticket as it is.
    key.AccountType = 'S';
    ticket.Symbol = records::CodePageText("KEEP");
    receiver->TransOrderFormToObj(&ticket, &key, &record);
    EXPECT_EQ(ticket.Symbol.bytes, "KEEP");

    char out[BookKeepTextCapacity];
    auto cell = [&](int id, int mode, void* data) {
        std::strcpy(out, "untouched");
        receiver->vGetColumnValueB(data, static_cast<BYTE>(id), static_cast<BYTE>(mode), out);
        return std::string(out);
    };
    EXPECT_EQ(cell(53, 0, nullptr), "單筆傳送");
    EXPECT_EQ(cell(53, 3, &ticket), "下");
    EXPECT_EQ(cell(13, 3, &ticket), "5");
    EXPECT_EQ(cell(22, 3, &ticket), "IOC");
    EXPECT_EQ(cell(46, 3, &ticket), "a"); // order kind "H"
    EXPECT_EQ(cell(41, 3, &ticket), "--"); // no 'T' or 'M' account of that number
    TOrderForm margin;
    margin.BranchCode = records::CodePageText("9A95");
    margin.AccountNo = records::CodePageText("2222222");
    records::AccountHeader marginKey{};
    std::strcpy(marginKey.BranchCode, "9A95");
    std::strcpy(marginKey.AccountNo, "2222222");
    marginKey.AccountType = 'M';
    records::AccountRecord* found = brokerlink::OrderAccount(&marginKey);
    ASSERT_NE(found, nullptr);
    std::strcpy(found->Text29, plat::Utf8ToCp950("陳大文").c_str());
    EXPECT_EQ(cell(41, 3, &margin), "陳大文"); // found with type 'M' after 'T'
    EXPECT_EQ(cell(8, 3, &ticket), "9A95\r1111111");
    EXPECT_EQ(cell(3, 3, &ticket), "");
    COLUMNCFG column{12, 9};
    receiver->vGetColumnValueB(&column, 12, 2, out);
    EXPECT_EQ(column.Alignment, 1);
    column = {41, 9};
    receiver->vGetColumnValueB(&column, 41, 2, out);
    EXPECT_EQ(column.Alignment, 0);
    column = {3, 9};
    receiver->vGetColumnValueB(&column, 3, 2, out);
    EXPECT_EQ(column.Alignment, 9);
}

} // namespace reportcolumnslink_test
