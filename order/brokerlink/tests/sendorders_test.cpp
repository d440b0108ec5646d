// Sending orders: the field table's escapes and routing tails, and over the link to the loopback
// test order server new orders, changes and deletes with their result codes, signing through an
// installed signer, pending entries and orders dropped unsent, batches with their flushes,
// conditional orders and the batch delete.
#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/orderfields.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/signingtexts.h"

#include "common/net/connectmanager.h"
#include "common/records/changerequest.h"
#include "common/records/orderrecords.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <atomic>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace sendorders_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;
namespace of = orderfields;

TEST(OrderFieldTable, EscapesTailsAndKindLists)
{
    struct Case {
        int tag;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {16, " 12.5", "S12.5"}, {16, "+0", "M0"},        {216, " 0", "S0"}, {217, "+1", "M1"},
        {10, "A B", "ASB"},     {102, " +-12", "S1P12"}, {102, "+-", "12"}, {13, " X", " X"},
    };
    for (const Case& c : cases) {
        std::string v = c.in;
        of::EscapeValue(c.tag, v);
        EXPECT_EQ(v, c.out) << c.tag << " " << c.in;
    }
    EXPECT_STREQ(of::RoutingTail("1", "20"), "94=APQT;");
    EXPECT_STREQ(of::RoutingTail("12", "3"), "189=-1;94=HCND;");
    EXPECT_STREQ(of::RoutingTail("1", "2"), "189=-1;94=AKVT;");
    EXPECT_STREQ(of::RoutingTail("1", "7"), "94=AKVT;");
    EXPECT_EQ(of::KindList(0b1010), "1:3:");
    EXPECT_EQ(of::KindList(0), "0:");
    EXPECT_EQ(of::KindList(-5), "0:");
    EXPECT_LE(of::KindList(-1 & 0x7FFFFFFF).size(), 63u);

    of::TOrderFieldTable t;
    EXPECT_FALSE(t.Set(of::sSymbol, std::string(32, 'x')));
    EXPECT_TRUE(t.Overflowed());
    t.Reset();
    t.Set(of::sCategory, "1");
    t.Set(of::sFunction, "2");
    t.Set(of::sPrice, "+0");
    t.Set(of::sText41, "not written");
    EXPECT_EQ(of::WriteBody(t, 0, "090000", "090001"), "1=1;2=2;16=M0;124=090000;224=090001;189=-1;94=AKVT;");
    EXPECT_EQ(t.Ref(of::sPrice), "M0"); // the table keeps the escaped value
    EXPECT_EQ(of::WriteBody(t, 1, "090000", "090001"), "16=M0;124=090000;224=090001;189=-1;94=AKVT;");
}

of::TOrderFieldTable FuturesTable()
{
    of::TOrderFieldTable t;
    const std::pair<int, const char*> values[] = {
        {of::sRequestFunction, "I"}, {of::sProductClass, "T"}, {of::sSubExchange, "2"}, {of::sBranch, "9A95"},
        {of::sAccount, "1111111"},   {of::sSymbol, "TXFA4"},   {of::sMonths, "202401"}, {of::sSide, "B"},
        {of::sQuantity, "2"},        {of::sPrice, "S12.5"},    {of::sTradeType, "0"},   {of::sTimeInForce, "ROD"},
        {of::sPriceType, "LMT"},     {of::sOrderNo, "A0001"},
    };
    for (const auto& [slot, value] : values)
        t.Set(slot, value);
    return t;
}

TEST(OrderSigningTexts, FieldListsOfNewOrdersChangesAndDeletes)
{
    TSigningInput in;
    in.vellonMode = true;
    in.tradeDate = 20240102;
    TSigningTexts out;
    of::TOrderFieldTable t = FuturesTable();
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_EQ(out.names,
              "type|lino|date|comp|sett|mark|symb|exdt|stpr|capu|losh|seed|sesp|secp|sels|orsh|orpr|orpt|"
              "ortr|orcn");
    EXPECT_EQ(out.text, "0,1,113/01/02,9A95,1111111,TAIMEX,FITXF,202401,0,0,1,0,0,0,0,2,12.5,0,0,0");
    EXPECT_EQ(out.copy, "0|1|113/01/02|9A95|1111111|TAIMEX|FITXF|202401|0|0|1|0|0|0|0|2|12.5|0|0|0");

    // A spread (sub-exchange 5) reverses the first leg's side code; the market word has no price.
    t.Set(of::sSubExchange, "5");
    t.Set(of::sSymbol, "MXFA4/B4");
    t.Set(of::sMonths, "202401-202402");
    t.Set(of::sPrice, "S0");
    in.spread = 1;
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_EQ(out.text, "0,1,113/01/02,9A95,1111111,TAIMEX,FIMXF|FIMXF,202401,0,0,2,202402,0,0,1,2,0,0,0");
    EXPECT_EQ(out.names.find("orpr"), std::string::npos);

    // A change of quantity 0 without a price change is a delete.
    t = FuturesTable();
    t.Set(of::sRequestFunction, "C");
    t.Set(of::sQuantity, "0");
    t.Set(of::sPriceChange, "N");
    in.spread = 0;
    in.newOrder = false;
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_EQ(out.names, "type|lino|date|orse|comp|sett");
    EXPECT_EQ(out.text, "30,1,113/01/02,A0001,9A95,1111111");
    // A price change.
    t.Set(of::sPriceChange, "Y");
    t.Set(of::sSheetNo, "S01");
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_EQ(out.names, "type|lino|date|orse|comm|comp|sett|orpr|orpt|orcn");
    EXPECT_EQ(out.text, "15,1,113/01/02,A0001,S01,9A95,1111111,12.5,0,0");
    t.Set(of::sRequestFunction, "Z");
    EXPECT_FALSE(BuildSigningTexts(t, "body", in, out));

    // VellonMode off: the body itself, nothing else.
    in.vellonMode = false;
    ASSERT_TRUE(BuildSigningTexts(t, "the body", in, out));
    EXPECT_EQ(out.text, "the body");
    EXPECT_TRUE(out.names.empty() && out.copy.empty());
}

TEST(OrderSigningTexts, StockLineOfQmpt)
{
    of::TOrderFieldTable t;
    const std::pair<int, const char*> values[] = {
        {of::sRequestFunction, "I"}, {of::sProductClass, "C"},  {of::sSubExchange, "0"},
        {of::sBranch, "9A95"},       {of::sAccount, "2222222"}, {of::sUserId, "A123"},
        {of::sText41, "07"},         {of::sSymbol, "2330"},     {of::sSide, "B"},
        {of::sQuantity, "2000"},     {of::sTradeUnit, "1000"},  {of::sPrice, "S585"},
        {of::sTradeType, "0"},       {of::sPriceType, "LMT"},   {of::sTag21, "20240102"},
        {of::sCancelQty, "1000"},
    };
    for (const auto& [slot, value] : values)
        t.Set(slot, value);
    TSigningInput in;
    in.vellonMode = true;
    in.qmptFuture = true;
    TSigningTexts out;
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_EQ(out.text,
              "branch_id='9A95' cust_id='2222222' idno='A123' sales='07' ord_date='' stock_no='2330' "
              "apcode='1' buysell='B' trade='0' price_flag='0' od_price='585' od_qty='2'");
    EXPECT_EQ(out.copy, out.text);
    EXPECT_TRUE(out.names.empty());
    t.Set(of::sRequestFunction, "D");
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_NE(out.text.find("ord_date='20240102'"), std::string::npos);
    EXPECT_NE(out.text.find("price_flag='' od_price='0' od_qty='0'"), std::string::npos);
}

TEST(OrderSigningTexts, FuturesCodes)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"MTX", "202401", "MXFA4"},   {"TX", "202412", "TXFL4"},    {"TE", "202403", "EXFC4"},
        {"TF", "202510", "FXFJ5"},    {"TXO", "202401", "TXOA4"},   {"ABCDEFG", "202402", "ABCDEFGFB4"},
        {"MTX", "202401W2", "MX2A4"}, {"TXO", "202406W4", "TX4F4"}, {"TX", "2024", "TX?0"},
        {"TX", "202413", "TXF?4"},    {"TX", "202400", "TXF?4"},
    };
    for (const auto& [code, month, expected] : cases)
        EXPECT_EQ(FuturesCode(code, month), expected) << code << " " << month;
}

TEST(OrderSigningTexts, DerivativeLineOfQmpt)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> values; // over the futures table
        const char* line;
    };
    const Case cases[] = {
        {"new futures order", {}, "9A95   1111111TXFA4               BL       12.5   2R01"},
        {"product code and month",
         {{of::sProductCode, "MTX"}},
         "9A95   1111111MXFA4               BL       12.5   2R01"},
        {"spread of two months",
         {{of::sProductCode, "MTX"}, {of::sMonths, "202401-202402"}, {of::sSubExchange, "5"}},
         "9A95   1111111MXFA4/MXFB4         BL       12.5   2R04"},
        {"exchange trading code first",
         {{of::sProductCode, "MTX"}, {of::sTradingCode, "MXF202401"}},
         "9A95   1111111MXF202401           BL       12.5   2R01"},
        {"market price",
         {{of::sPrice, "S0"}, {of::sPriceType, "MKT"}},
         "9A95   1111111TXFA4               BM          0   2R01"},
        {"limit at the market word", {{of::sPrice, "S0"}}, "9A95   1111111TXFA4               BL          0   2R01"},
        {"range market",
         {{of::sPrice, "T0"}, {of::sTradeType, "1"}},
         "9A95   1111111TXFA4               BP          0   2R11"},
        {"tag 111 Y",
         {{of::sTag111, "Y"}, {of::sTradeType, "9"}},
         "9A95   1111111TXFA4               BL       12.5   2R21"},
        {"other trade type", {{of::sTradeType, "9"}}, "9A95   1111111TXFA4               BL       12.5   2R 1"},
        {"price change",
         {{of::sRequestFunction, "C"}, {of::sPriceChange, "Y"}, {of::sQuantity, "3"}, {of::sSheetNo, "S01"}},
         "1M9A95   S01  1111111TXFA4               BL       12.5   3R01"},
        {"quantity change",
         {{of::sRequestFunction, "C"}, {of::sPriceChange, "N"}, {of::sQuantity, "3"}, {of::sCancelQty, "1"}},
         "159A95   S01  1111111TXFA4               BL       12.5   1R01"},
        {"change of 0 is a delete",
         {{of::sRequestFunction, "C"},
          {of::sQuantity, "0"},
          {of::sCancelQty, "2"},
          {of::sText281, "X1"},
          {of::sExchange, "12"}},
         "249A95   X1   1111111TXFA4               BL       12.5   2R01"},
        {"single option",
         {{of::sProductClass, "O"}, {of::sSubExchange, "3"}, {of::sSymbol, "TXO18000A4"}},
         "9A95   1111111TXO18000A4          BL       12.5   2R02"},
    };
    TSigningInput in;
    in.vellonMode = true;
    in.qmptFuture = true;
    for (const Case& c : cases) {
        of::TOrderFieldTable t = FuturesTable();
        if (std::string(c.what) == "quantity change")
            t.Set(of::sSheetNo, "S01");
        for (const auto& [slot, value] : c.values)
            t.Set(slot, value);
        TSigningTexts out;
        ASSERT_TRUE(BuildSigningTexts(t, "body", in, out)) << c.what;
        EXPECT_EQ(out.text, c.line) << c.what;
        EXPECT_EQ(out.copy, out.text) << c.what;
        EXPECT_TRUE(out.names.empty()) << c.what;
    }

    // Option combinations by the compound code's 7th character; the side is the second leg's.
    const std::pair<char, const char*> combinations[] = {
        {'S', "TXO18000A4"},         {'1', "TXO18000/18100A4"}, {'2', "TXO18000A4/A4"},    {'3', "TXO18000A4:A4"},
        {'4', "TXO18000A4:18100A4"}, {'5', "TXO18000A4-A4"},    {'Z', "unknown mttype:Z"},
    };
    for (const auto& [kind, symbol] : combinations) {
        of::TOrderFieldTable t = FuturesTable();
        t.Set(of::sProductClass, "O");
        t.Set(of::sSubExchange, "3");
        t.Set(of::sSymbol, "TXO18000A4");
        t.Set(of::sSecondLeg, "O_TXO18100A4_S_2");
        t.Set(of::sCompound, std::string("SS1P02") + kind);
        TSigningTexts out;
        ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
        char expected[96];
        std::snprintf(expected, sizeof expected, "9A95   1111111%-20sSL       12.5   2R03", symbol);
        EXPECT_EQ(out.text, expected) << kind;
    }
    // A combination kind from another product: its three letters join the second leg's month.
    of::TOrderFieldTable t = FuturesTable();
    t.Set(of::sProductClass, "O");
    t.Set(of::sSubExchange, "3");
    t.Set(of::sSymbol, "TXO18000A4");
    t.Set(of::sSecondLeg, "O_TEO00900B4_B_2");
    t.Set(of::sCompound, "SS1P022");
    TSigningTexts out;
    ASSERT_TRUE(BuildSigningTexts(t, "body", in, out));
    EXPECT_EQ(out.text.substr(14, 21), "TXO18000A4/TEOB4    B");
    t.Set(of::sRequestFunction, "Z");
    EXPECT_FALSE(BuildSigningTexts(t, "body", in, out));
}

class FixedSigner : public TCertSigner {
public:
    int failures = 0; // signatures that fail before the others succeed
    int calls = 0;
    void SetSignLibType(int) override { }
    bool SignOrder(records::AccountRecord*, const char*, std::string& signature,
                   std::size_t = DefaultSignatureCapacity) override
    {
        ++calls;
        if (failures > 0) {
            --failures;
            signature.clear();
            return false;
        }
        signature = "SIGNATURE64";
        return true;
    }
    std::string CertificateText() const override { return "CERT0001"; }
    void ShowErrors(bool) override { }
    std::string GetErrorText(const records::AccountRecord*) const override { return {}; }
    std::string GetLibraryName() const override { return "fixed"; }
    bool GetExpiryNotice(bool&, std::string&) override { return false; }
    BYTE ShowCertFileDialog(records::AccountRecord*, const std::vector<records::AccountRecord*>*, bool, bool) override
    {
        return 0;
    }
    bool SavePassword() const override { return false; }
    std::string RenewalAddress() const override { return {}; }
    std::string NoticeLine() const override { return {}; }
    std::string SecondNoticeText() const override { return {}; }
};

OrderServer::Account Listed(const char* number, char type)
{
    OrderServer::Account a;
    a.branch = "9A95";
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    return a;
}

records::AccountHeader Header(const char* number, char type)
{
    records::AccountHeader h{};
    std::strcpy(h.BranchCode, "9A95");
    std::strcpy(h.AccountNo, number);
    h.AccountType = type;
    return h;
}

records::TOrderRecord Ticket(char cls, const char* symbol, char side, const char* price, std::uint32_t qty)
{
    records::TOrderRecord o{};
    o.Exchange = -1;
    o.SubExchange = -1;
    std::strcpy(o.Symbol, symbol);
    o.Side = side;
    std::strcpy(o.Price, price);
    o.OrderQty = qty;
    o.TradeType = '0';
    o.ProductClass = cls;
    std::strcpy(o.TimeInForce, "ROD");
    std::strcpy(o.PriceType, "LMT");
    return o;
}

// Everything of a body before its times.
std::string Head(const std::string& body)
{
    return body.substr(0, body.find("124="));
}

class OrderSendingOnLink : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartKernel());
        kernel_->MutableSettings().BreakAfterSend = false;
        ASSERT_NO_FATAL_FAILURE(ConnectKernel());
        ASSERT_NO_FATAL_FAILURE(LogInKernel('S', "2222222", "pw",
                                            {Listed("1111111", 'F'), Listed("2222222", 'S'), Listed("3333333", 'M')}));
        ASSERT_TRUE(PumpUntil([&] { return kernel_->Lists().Count(TOrderListKind::OrderAccounts) == 3; }));
        TReferenceData& ref = kernel_->Reference();
        ASSERT_NE(ref.FindOrCreateSymbol(2, 2, "TXFA4", 0), nullptr);
        ASSERT_NE(ref.FindOrCreateSymbol(1, 0, "2330", 0), nullptr);
        ASSERT_NE(ref.FindOrCreateSymbol(2, 5, "MXFA4-MXFB4", 0), nullptr);
    }

    records::AccountRecord* Account(const char* number)
    {
        for (void* p : kernel_->Lists().Snapshot(TOrderListKind::OrderAccounts))
            if (std::strcmp(static_cast<records::AccountRecord*>(p)->AccountNo, number) == 0)
                return static_cast<records::AccountRecord*>(p);
        return nullptr;
    }
    // Waits until the server read a body holding the marker sent after everything queued so far,
    // then returns the bodies (after log-in) that hold every text.
    std::vector<OrderServer::Inbound> Sent(const std::vector<std::string>& texts)
    {
        const std::string mark = "1=8;2=9;500=" + std::to_string(++marks_) + ";";
        EXPECT_TRUE(kernel_->SendCommand(mark.c_str()));
        EXPECT_TRUE(PumpUntil([&] { return server_.CountContaining(mark) > 0; }));
        std::vector<OrderServer::Inbound> out;
        for (const OrderServer::Inbound& in : server_.Received()) {
            bool all = true;
            for (const std::string& t : texts)
                all = all && in.body.find(t) != std::string::npos;
            if (all)
                out.push_back(in);
        }
        return out;
    }
    // The order notices (not the messages) of that kind.
    int Count(WPARAM kind) const
    {
        int n = 0;
        for (const plat::test::KernelNotice& x : notices_)
            n += x.message == WM_ORDERNOTICE && x.kind == kind;
        return n;
    }

    int marks_ = 0;
};

TEST_F(OrderSendingOnLink, NewOrderBodiesByteForByte)
{
    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    records::ReportEntry* entry = reinterpret_cast<records::ReportEntry*>(1);
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &o, &entry), 0);
    EXPECT_EQ(entry, nullptr); // no pending entry without serial numbers
    auto bodies = Sent({"13=TXFA4;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Head(bodies[0].body),
              "1=1;2=1;4=9A95;5=1111111;48=F;6=I;11=0;12=T;13=TXFA4;14=2;16=S12.5;17=B;"
              "101=ROD;106=0;214=0;51=2;52=2;181=LMT;54=0;28=A123456789;");
    EXPECT_NE(bodies[0].body.find(";189=-1;94=AKVT;"), std::string::npos);
    EXPECT_EQ(bodies[0].body.rfind("94="), bodies[0].body.find("94=AKVT;")); // one source mark

    // Class F goes at " 0" whatever the ticket held, and the caller's ticket says so; a stock
    // account's order is function 20 with the stock tail.
    records::AccountHeader s = Header("2222222", 'S');
    records::TOrderRecord stock = Ticket('F', "2330", 'S', " 585", 1000);
    ASSERT_EQ(kernel_->OpenNewOrder(&s, &stock, nullptr), 0);
    EXPECT_STREQ(stock.Price, " 0");
    bodies = Sent({"13=2330;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Head(bodies[0].body),
              "1=1;2=20;4=9A95;5=2222222;48=S;6=I;11=0;12=F;13=2330;14=1000;16=S0;17=S;101=ROD;106=0;214=0;51=1;52=0;"
              "181=LMT;54=0;28=A123456789;");
    EXPECT_NE(bodies[0].body.find("94=APQT;"), std::string::npos);

    // An 'F' header finds the 'M' account; it sends 'F' for futures. A "-" symbol keys
    // sub-exchange 5. Compound codes: space 'S', '+' '1', '-' '2', third character 'P'.
    records::AccountHeader m = Header("3333333", 'F');
    records::TOrderRecord spread = Ticket('T', "MXFA4-MXFB4", 'B', "+0", 1);
    std::strcpy(spread.CompoundCode, " +-ABC");
    ASSERT_EQ(kernel_->OpenNewOrder(&m, &spread, nullptr), 0);
    bodies = Sent({"13=MXFA4-MXFB4;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].body.find("5=3333333;48=F;"), std::string::npos);
    EXPECT_NE(bodies[0].body.find("16=M0;"), std::string::npos);
    EXPECT_NE(bodies[0].body.find("102=S1PABC;"), std::string::npos);
    EXPECT_NE(bodies[0].body.find("51=2;52=5;"), std::string::npos);
}

// An order the link cannot send is told to the trader in Chinese, not only in the exception log's
// English: an account the log-in does not list, and any account once the link has dropped (its
// accounts go with it).
TEST_F(OrderSendingOnLink, AnOrderTheLinkCannotSendIsToldInChinese)
{
    plat::test::MessageBoxRecorder boxes;
    records::AccountHeader nobody = Header("9999999", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    EXPECT_EQ(3, kernel_->OpenNewOrder(&nobody, &o, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 1; }));
    EXPECT_EQ("下單訊息(M) - 委託未送出", boxes.Last().caption);
    EXPECT_EQ("下單帳號不在已登入的帳號中，委託未送出。", boxes.Last().text);

    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    records::AccountHeader f = Header("1111111", 'F');
    EXPECT_EQ(3, kernel_->OpenNewOrder(&f, &o, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() == 2; }));
    EXPECT_EQ("下單連線中斷，委託未送出，請待連線恢復後重新下單。", boxes.Last().text);
}

TEST_F(OrderSendingOnLink, ResultCodesOfNewOrdersAndChanges)
{
    records::AccountHeader f = Header("1111111", 'F');
    records::AccountHeader nobody = Header("9999999", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    records::TOrderRecord badClass = Ticket('Q', "TXFA4", 'B', " 12.5", 2);
    records::TOrderRecord unknown = Ticket('T', "NOSUCH", 'B', " 12.5", 2);
    records::TOrderRecord dayBuy = Ticket('F', "2330", 'B', " 10", 1);
    dayBuy.TradeType = '7';
    records::TOrderRecord daySell = dayBuy;
    daySell.Side = 'S';
    // A slot value past 31 characters refuses the order instead of being cut.
    records::TOrderRecord longLeg = Ticket('O', "TXO18000A4", 'B', " 1", 1000000000);
    std::strcpy(longLeg.SecondLegSymbol, "ABCDEFGHIJKLMNOPQRS");
    longLeg.SecondLegSide = 'S';
    kernel_->MutableSettings().NoDayTradeBuy = true;
    records::AccountHeader s = Header("2222222", 'S');
    EXPECT_EQ(kernel_->OpenNewOrder(nullptr, &o, nullptr), 1);
    EXPECT_EQ(kernel_->OpenNewOrder(&f, nullptr, nullptr), 2);
    EXPECT_EQ(kernel_->OpenNewOrder(&nobody, &o, nullptr), 3);
    EXPECT_EQ(kernel_->OpenNewOrder(&f, &badClass, nullptr), 5);
    EXPECT_EQ(kernel_->OpenNewOrder(&f, &unknown, nullptr), 5);
    EXPECT_EQ(kernel_->OpenNewOrder(&s, &dayBuy, nullptr), 5);
    EXPECT_EQ(kernel_->OpenNewOrder(&s, &daySell, nullptr), 0);
    ASSERT_NE(kernel_->Reference().FindOrCreateSymbol(2, 3, "TXO18000A4", 0), nullptr);
    EXPECT_EQ(kernel_->OpenNewOrder(&f, &longLeg, nullptr), 5);

    // Signed orders with no signer installed fail with 8.
    kernel_->MutableSettings().UseCertificate = 1;
    EXPECT_EQ(kernel_->OpenNewOrder(&f, &o, nullptr), 8);

    // Changes and deletes: the entry of a pending order.
    kernel_->MutableSettings().UseCertificate = 0;
    kernel_->MutableSettings().SerialNumberEnabled = true;
    int serial = 0;
    kernel_->SetSerialSource([&] { return "VN0001ABC" + std::to_string(++serial); });
    records::ReportEntry* entry = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &o, &entry), 0);
    ASSERT_NE(entry, nullptr);
    records::ChangeRequest q{};
    q.FunctionCode = 'X';
    EXPECT_EQ(kernel_->RecoverOrder(nullptr, &q), 101);
    EXPECT_EQ(kernel_->RecoverOrder(entry, nullptr), 102);
    EXPECT_EQ(kernel_->RecoverOrder(entry, &q), 103);
    q.FunctionCode = 'D';
    q.CancelQty = 2;
    std::strcpy(q.Price, " 12.5");
    q.ChangeFlag = 'N';
    {
        plat::test::DebugCapture debug;
        EXPECT_EQ(kernel_->RecoverOrder(entry, &q), 0);
        EXPECT_TRUE(debug.Contains("<BrokerLink.dll><RecoverOrder><Step1="));
    }
    auto bodies = Sent({"6=D;", "15=2;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].body.find("195=VN0001ABC2;"), std::string::npos);
    EXPECT_NE(bodies[0].body.find("16=S12.5;"), std::string::npos);
    EXPECT_NE(bodies[0].body.find("192=N;"), std::string::npos);
    kernel_->MutableSettings().UseCertificate = 1;
    EXPECT_EQ(kernel_->RecoverOrder(entry, &q), 110);

    // The link down: nothing can be queued, and that is a failure, also for a batch's flush,
    // which keeps the batch open with its orders until its end, which reports the failed flush
    // and closes the batch, so the next batch may begin.
    kernel_->MutableSettings().UseCertificate = 0;
    kernel_->MutableSettings().MultiOrder = 2;
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    kernel_->CloseConnection(CloseCodeUser);
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    EXPECT_EQ(kernel_->RecoverOrder(entry, &q), 111);
    EXPECT_EQ(kernel_->BatchRecoverOrder(entry, &q), 0);
    EXPECT_EQ(kernel_->BatchRecoverOrder(entry, &q), 309);
    EXPECT_EQ(kernel_->BulkTicketBegin(), 301);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 309);
    EXPECT_EQ(kernel_->BulkTicketBegin(), 0);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 0);
}

TEST_F(OrderSendingOnLink, EveryRefusalHasItsCode)
{
    records::AccountRecord* futures = Account("1111111");
    records::AccountRecord* stock = Account("2222222");
    ASSERT_TRUE(futures && stock);
    records::AccountHeader f = Header("1111111", 'F');
    records::AccountHeader nobody = Header("9999999", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    records::TOrderRecord badClass = Ticket('Q', "TXFA4", 'B', " 12.5", 2);
    kernel_->MutableSettings().SerialNumberEnabled = true;
    int serial = 0;
    kernel_->SetSerialSource([&] { return "VN0001ABC" + std::to_string(++serial); });
    records::ReportEntry* entry = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &o, &entry), 0);
    ASSERT_NE(entry, nullptr);
    records::ChangeRequest del{};
    del.FunctionCode = 'D';
    del.CancelQty = 2;
    std::strcpy(del.Price, " 12.5");
    del.ChangeFlag = 'N';
    records::ChangeRequest unsafe = del; // a value that would end the field and start another
    std::strcpy(unsafe.Price, " 1;2=3");
    records::TOrderRecord injected = o;
    std::strcpy(injected.BatchCode, "A;2=9");
    records::ChangeRequest unknown = del;
    unknown.FunctionCode = 'X';

    records::ReportEntry bare{};
    EXPECT_EQ(kernel_->RecoverOrder(&bare, &del), 104);
    bare.Account = futures;
    EXPECT_EQ(kernel_->RecoverOrder(&bare, &del), 105);
    EXPECT_EQ(kernel_->RecoverOrder(entry, &unsafe), 107);

    kernel_->MutableSettings().MultiOrder = 3;
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    const std::pair<std::int32_t, std::int32_t> batch[] = {
        {kernel_->BatchOpenNewOrder(nullptr, &o, nullptr), 303},
        {kernel_->BatchOpenNewOrder(&nobody, &o, nullptr), 303},
        {kernel_->BatchOpenNewOrder(&f, nullptr, nullptr), 305},
        {kernel_->BatchOpenNewOrder(&f, &badClass, nullptr), 305},
        {kernel_->BatchOpenNewOrder(&f, &injected, nullptr), 305},
        {kernel_->BatchRecoverOrder(nullptr, &del), 311},
        {kernel_->BatchRecoverOrder(entry, nullptr), 312},
        {kernel_->BatchRecoverOrder(entry, &unknown), 307},
        {kernel_->BatchRecoverOrder(entry, &unsafe), 307},
    };
    for (std::size_t i = 0; i < std::size(batch); ++i)
        EXPECT_EQ(batch[i].first, batch[i].second) << "row " << i;
    EXPECT_EQ(kernel_->BulkTicketEnd(), 0);

    // Under a leader the 0x20 authority bit of the leader or the account refuses.
    kernel_->Lists().Append(TOrderListKind::AccountLeaders, stock);
    futures->Authority |= 0x20;
    EXPECT_EQ(kernel_->OpenNewOrder(&f, &o, nullptr), 4);
    EXPECT_EQ(kernel_->RecoverOrder(entry, &del), 106);
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &o, nullptr), 304);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 0);
    futures->Authority &= ~0x20;
    stock->Authority |= 0x20;
    EXPECT_EQ(kernel_->BulkTicketBegin(), 304);
    stock->Authority &= ~0x20;
    ASSERT_TRUE(kernel_->Lists().Remove(TOrderListKind::AccountLeaders, stock));

    // Conditions: their own codes, and an order's refusal plus 5.
    of::TConditionRecord cond{};
    std::strcpy(cond.First1, "TXFA4");
    std::strcpy(cond.First3, ">=18000");
    EXPECT_EQ(kernel_->ConditionBegin(nullptr, &cond), 2);
    EXPECT_EQ(kernel_->ConditionEnd(nullptr, &cond), 2);
    EXPECT_EQ(kernel_->ConditionEnd(&f, nullptr), 3);
    ASSERT_EQ(kernel_->ConditionBegin(&f, &cond), 0);
    EXPECT_EQ(kernel_->ConditionOrder(nullptr, &o, nullptr), 6);
    EXPECT_EQ(kernel_->ConditionOrder(&f, nullptr, nullptr), 7);
    EXPECT_EQ(kernel_->ConditionOrder(&f, &badClass, nullptr), 10);

    // The link down: nothing can be queued (its accounts are gone with it, so a new order finds
    // none; a known entry and a collected batch still reach the queue).
    kernel_->SetSigner(std::make_unique<FixedSigner>());
    kernel_->MutableSettings().MultiOrder = 2;
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &o, nullptr), 0);
    kernel_->CloseConnection(CloseCodeUser);
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    EXPECT_EQ(kernel_->ConditionEnd(&f, &cond), 5);
    EXPECT_EQ(kernel_->ConditionBegin(&f, &cond), 4);
    const std::int32_t key[2] = {20240102, 77};
    EXPECT_FALSE(kernel_->CancelConditionOrder(key));
    kernel_->MutableSettings().UseCertificate = 1;
    EXPECT_EQ(kernel_->RecoverOrder(entry, &del), 109);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 307); // the signed flush of the order collected before
}

TEST_F(OrderSendingOnLink, SignedOrdersCarryTheSignatureBlock)
{
    auto signer = std::make_unique<FixedSigner>();
    kernel_->SetSigner(std::move(signer));
    kernel_->MutableSettings().UseCertificate = 1;
    kernel_->MutableSettings().CertKindCode = "TWCA";
    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'S', "12", 1);
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &o, nullptr), 0);
    auto bodies = Sent({"13=TXFA4;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Head(bodies[0].body).substr(0, 8), "1=1;2=2;");
    const std::string& env = bodies[0].envelope;
    EXPECT_NE(env.find("93=11,"), std::string::npos);
    EXPECT_NE(env.find("89=SIGNATURE64,"), std::string::npos);
    EXPECT_NE(env.find("88=CERT0001,"), std::string::npos);
    EXPECT_NE(env.find("6001=TWCA,"), std::string::npos);
    EXPECT_EQ(env.find("6002="), std::string::npos); // no sent copy without the field lists

    // With the field lists the names and the sent copy travel too.
    kernel_->MutableSettings().VellonMode = true;
    records::TOrderRecord v = Ticket('T', "TXFA4", 'S', " 13", 1);
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &v, nullptr), 0);
    bodies = Sent({"16=S13;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].envelope.find("6004=type|lino|date|"), std::string::npos);
    EXPECT_NE(bodies[0].envelope.find("6002=0|1|"), std::string::npos);

    // Under QMPTFuture a futures order signs its fixed-width line, which is also the sent copy.
    kernel_->MutableSettings().QMPTFuture = true;
    records::TOrderRecord q = Ticket('T', "TXFA4", 'B', " 14", 3);
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &q, nullptr), 0);
    bodies = Sent({"16=S14;"});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].envelope.find("6002=9A95   1111111TXFA4               BL         14   3R01,"),
              std::string::npos);
    EXPECT_EQ(bodies[0].envelope.find("6004="), std::string::npos);
}

TEST_F(OrderSendingOnLink, PendingEntriesAndOrdersDroppedUnsent)
{
    kernel_->MutableSettings().SerialNumberEnabled = true;
    int serial = 0;
    kernel_->SetSerialSource([&] { return "VN0001ABC" + std::to_string(++serial); });
    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    records::ReportEntry* entry = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &o, &entry), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Main->Status, '#');
    EXPECT_STREQ(entry->Main->ClientKey, "VN0001ABC1");
    EXPECT_STREQ(entry->Main->Price, " 12.5");
    EXPECT_EQ(entry->Account, Account("1111111"));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1, 101)) == 1 && Count(NoticeKind(1, 100)) == 1; }));
    // The notices come when the order is queued; the send thread may not have taken it yet.
    ASSERT_EQ(Sent({"195=VN0001ABC1;"}).size(), 1u);

    // A command queue that is cleared before the order went out: the pending record says so.
    // The send thread reads the switch as it goes.
    std::atomic_ref<bool>(kernel_->MutableSettings().BreakAfterSend).store(true);
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(kernel_->SendCommand("1=8;2=9;"));
    records::ReportEntry* dropped = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&f, &o, &dropped), 0);
    kernel_->ClearQueues();
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1, 100)) >= 3; }));
    std::lock_guard lock(EntriesLock());
    EXPECT_EQ(dropped->Main->Status, 'E');
    ASSERT_NE(dropped->Main->Message, nullptr);
    // In the server's code page, as every record's text.
    EXPECT_EQ("委託未送出(連線中斷或傳送失敗)", plat::Cp950ToUtf8(dropped->Main->Message));
    EXPECT_EQ(entry->Main->Status, '#');
}

TEST_F(OrderSendingOnLink, BatchesFlushEveryMultiOrderAndKeepOrdersOfAFailedFlush)
{
    kernel_->MutableSettings().MultiOrder = 3;
    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &o, nullptr), 302);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 302);
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    EXPECT_EQ(kernel_->BulkTicketBegin(), 301);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &o, nullptr), 0);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 0);
    auto batches = Sent({"1=1;2=7;60="});
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].body.substr(0, 16), "1=1;2=7;60=3;4=9");
    EXPECT_EQ(batches[1].body.substr(0, 16), "1=1;2=7;60=2;4=9");
    // Batch bodies leave out tags 1 and 2 but keep their tail.
    std::size_t n = 0;
    for (std::size_t at = 0; (at = batches[0].body.find("189=-1;94=AKVT;", at)) != std::string::npos; ++at)
        ++n;
    EXPECT_EQ(n, 3u);

    // A refused flush keeps the orders; the next flush sends all of them once.
    auto signer = std::make_unique<FixedSigner>();
    signer->failures = 1;
    kernel_->SetSigner(std::move(signer));
    kernel_->MutableSettings().UseCertificate = 1;
    kernel_->MutableSettings().MultiOrder = 2;
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    records::TOrderRecord a = Ticket('T', "TXFA4", 'B', " 1", 1);
    records::TOrderRecord b = Ticket('T', "TXFA4", 'B', " 2", 1);
    records::TOrderRecord c = Ticket('T', "TXFA4", 'B', " 3", 1);
    EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &a, nullptr), 0);
    EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &b, nullptr), 308);
    EXPECT_EQ(kernel_->BatchOpenNewOrder(&f, &c, nullptr), 0);
    EXPECT_EQ(kernel_->BulkTicketEnd(), 0);
    batches = Sent({"1=1;2=7;60=3;", "16=S1;"});
    ASSERT_EQ(batches.size(), 1u);
    for (const char* price : {"16=S1;", "16=S2;", "16=S3;"})
        EXPECT_NE(batches[0].body.find(price), std::string::npos) << price;
    EXPECT_NE(batches[0].envelope.find("89=SIGNATURE64,"), std::string::npos);
    EXPECT_EQ(Sent({"16=S1;"}).size(), 1u);
}

TEST_F(OrderSendingOnLink, BatchTextNeverPassesItsLimit)
{
    kernel_->MutableSettings().MultiOrder = 20;
    records::AccountHeader f = Header("1111111", 'F');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    std::strcpy(o.BatchCode, "BATCH-0123456789");
    ASSERT_EQ(kernel_->BulkTicketBegin(), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(kernel_->BatchOpenNewOrder(&f, &o, nullptr), 0);
    ASSERT_EQ(kernel_->BulkTicketEnd(), 0);
    int orders = 0;
    for (const auto& in : Sent({"1=1;2=7;60="})) {
        EXPECT_LE(in.body.size(), of::MaxBatchText);
        orders += std::stoi(in.body.substr(11));
    }
    EXPECT_EQ(orders, 20);
}

TEST_F(OrderSendingOnLink, ConditionalOrders)
{
    records::AccountHeader f = Header("1111111", 'F');
    records::AccountHeader nobody = Header("9999999", 'F');
    of::TConditionRecord cond{};
    std::strcpy(cond.First1, "TXFA4");
    std::strcpy(cond.First2, "anything");
    std::strcpy(cond.First3, ">=18000");
    std::strcpy(cond.Condition, "AND");
    cond.KindMask = 0b1010;
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    EXPECT_EQ(kernel_->ConditionOrder(&f, &o, nullptr), 4);
    EXPECT_EQ(kernel_->ConditionBegin(&f, nullptr), 3);
    ASSERT_EQ(kernel_->ConditionBegin(&f, &cond), 0);
    EXPECT_EQ(kernel_->ConditionBegin(&f, &cond), 1);
    EXPECT_STREQ(cond.First2, "LAST");
    EXPECT_EQ(kernel_->ConditionOrder(&nobody, &o, nullptr), 8);
    // Conditional orders go unsigned even when the account signs.
    kernel_->MutableSettings().UseCertificate = 1;
    EXPECT_EQ(kernel_->ConditionOrder(&f, &o, nullptr), 0);
    cond.KindMask = 0;
    EXPECT_EQ(kernel_->ConditionEnd(&f, &cond), 0);
    EXPECT_EQ(kernel_->ConditionEnd(&f, &cond), 4);
    const std::int32_t key[2] = {20240102, 77};
    EXPECT_TRUE(kernel_->CancelConditionOrder(key));
    EXPECT_FALSE(kernel_->CancelConditionOrder(nullptr));

    auto open = Sent({"1=12;2=1;"});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].body, "1=12;2=1;4=9A95;5=1111111;48=F;213=1:3:;8=H0;94=HCND;");
    auto clause = Sent({"1=12;2=2;"});
    ASSERT_EQ(clause.size(), 1u);
    EXPECT_EQ(clause[0].body, "1=12;2=2;201=;202=*1#TXFA4*2#LAST*3#>=18000;203=AND;204=;94=HCND;");
    auto order = Sent({"1=12;2=3;"});
    ASSERT_EQ(order.size(), 1u);
    EXPECT_NE(order[0].body.find("24=C;"), std::string::npos);
    EXPECT_NE(order[0].body.find("189=-1;94=HCND;"), std::string::npos);
    EXPECT_EQ(order[0].envelope.find("89="), std::string::npos);
    auto close = Sent({"1=12;2=9;"});
    ASSERT_EQ(close.size(), 1u);
    EXPECT_NE(close[0].body.find("213=0:;"), std::string::npos);
    EXPECT_EQ(Sent({"1=12;2=7;19=20240102;205=77;94=HCND;"}).size(), 1u);
}

TEST_F(OrderSendingOnLink, BatchDeleteOfAnAccount)
{
    records::AccountRecord* m = Account("3333333");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(kernel_->BatchDeleteOrder(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(kernel_->BatchDeleteOrder(m, nullptr, 0, 0), 2);
    kernel_->MutableSettings().SerialNumberEnabled = true;
    int serial = 0;
    kernel_->SetSerialSource([&] { return "VN0001ABC" + std::to_string(++serial); });
    records::AccountHeader h = Header("3333333", 'M');
    records::TOrderRecord o = Ticket('T', "TXFA4", 'B', " 12.5", 2);
    records::ReportEntry* entry = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&h, &o, &entry), 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->Account, m);

    // Client side: a delete request per order, for its left quantity.
    EXPECT_EQ(kernel_->BatchDeleteOrder(m, nullptr, 'O', 0), 2);
    EXPECT_EQ(kernel_->BatchDeleteOrder(m, nullptr, 'T', 'S'), 2);
    EXPECT_EQ(kernel_->BatchDeleteOrder(m, nullptr, 'T', 'B'), 0);
    auto one = Sent({"1=1;2=1;", "6=D;", "15=2;"});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0].body.find("13=TXFA4;"), std::string::npos);

    // Server side: one message per product group of an 'M' account, in order.
    records::ReportEntry* second = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&h, &o, &second), 0);
    kernel_->MutableSettings().BatchDeleteOrder = true;
    EXPECT_EQ(kernel_->BatchDeleteOrder(m, nullptr, 0, 0), 0);
    auto deletes = Sent({"229=Y;6=D;"});
    std::string groups;
    for (const auto& in : deletes) {
        EXPECT_EQ(in.body.substr(0, 34), "1=1;2=1;4=9A95;5=3333333;48=M;229=");
        groups += in.body[in.body.find(";12=") + 4];
    }
    EXPECT_EQ(groups, "CFDTO");
    EXPECT_EQ(second->Main->Status, '@');
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1, 109)) == 1; }));

    // Signing that fails for every group: 103, written to the exception log.
    records::ReportEntry* third = nullptr;
    ASSERT_EQ(kernel_->OpenNewOrder(&h, &o, &third), 0);
    kernel_->MutableSettings().UseCertificate = 1;
    EXPECT_EQ(kernel_->BatchDeleteOrder(m, nullptr, 'T', 0), 103);
    std::string log;
    for (const auto& file : std::filesystem::directory_iterator(kernel_->OrderFolder(8))) {
        std::ifstream in(file.path());
        log += std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(log.find("<KM-Server整批刪單><傳送指令發生錯誤><ErrorCode=103>"), std::string::npos) << log;
}

} // namespace

} // namespace sendorders_test
