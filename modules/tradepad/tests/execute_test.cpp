// The order road's own checks on a stand-alone order form: the ticket and account it needs, and
// which account type may trade on which product tab, with the language texts it shows.
#include "testsupport/orderlinkfixture.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/tests/padhost.h"

#include "common/net/connectmanager.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderform.h"
#include "common/bindings/orderinterface.h"
#include "platform/core/sysutils.h"
#include "common/records/orderrecords.h"
#include "common/bindings/tongueboxinterface.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "testsupport/orderserver.h"
#include "modules/tradepad/scaleorderbar.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace execute_test {

namespace {

class TradePadExecutionFixture : public padtest::PadHost {
protected:
    void SetUp() override
    {
        PadHost::SetUp();
        for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so",
                                 "CommonLib/TongueBox.so", "Language"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        language_ = std::make_unique<TTongueBoxInterface>(Root.Path() + "CommonLib");
    }
    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        language_.reset();
        PadHost::TearDown();
    }

    std::string Text(int number) { return Form->LanguageText(number); }

    std::unique_ptr<TTongueBoxInterface> language_;
};

using TradePadExecution = TradePadExecutionFixture;

TEST_F(TradePadExecution, RefusesWithoutTicketOrAccount)
{
    Open(false);
    plat::test::MessageBoxRecorder boxes;
    EXPECT_FALSE(Form->OrderExecute(nullptr, false));
    EXPECT_EQ("OrderExecute() - OrderForm is NULL.", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);

    TOrderForm ticket;
    Form->ComboBox1->SetTag(0);
    EXPECT_FALSE(Form->OrderExecute(&ticket, false));
    EXPECT_EQ("OrderExecute() - AcctPair is NULL.", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 無法下單", boxes.Last().caption);
    EXPECT_TRUE((boxes.Last().flags & MB_TOPMOST) != 0);
    EXPECT_EQ(2, boxes.Count());
}

TEST_F(TradePadExecution, AccountTypesTradeOnTheirOwnTabs)
{
    Open(false);
    ASSERT_FALSE(Text(30138).empty()) << "the language texts are loaded";
    TTabSheetes* const tabs[] = {Form->TabSheet1, Form->TabSheet5, Form->TabSheet7, Form->TabSheet2,
                                 Form->TabSheet3, Form->TabSheet4, Form->TabSheet6};
    // Per account type, the tabs that pass in the order above, and the refusal's texts.
    struct TCase {
        char type;
        const char* passes;
        int text;
        int caption;
    };
    const TCase cases[] = {
        {'T', "1110000", 30137, 30170},
        {'F', "0001100", 30138, 30171},
        {'S', "0000011", 30133, 30170},
        {'M', "1111111", 0, 0},
    };
    records::AccountRecord account{};
    for (const TCase& c : cases) {
        account.AccountType = c.type;
        for (int i = 0; i < 7; ++i) {
            plat::test::MessageBoxRecorder boxes;
            const bool passes = c.passes[i] == '1';
            EXPECT_EQ(passes, Form->CheckOrderAccount02(tabs[i], &account)) << c.type << " tab " << i;
            if (passes) {
                EXPECT_EQ(0, boxes.Count());
            } else {
                ASSERT_EQ(1, boxes.Count());
                // A futures account on a stock tab is told that it trades no stocks; the
                // language text 30138 speaks of the foreign markets only.
                const bool stockTab = i < 3;
                if (c.type == 'F' && stockTab)
                    EXPECT_EQ("期貨帳號只能交易期貨或選擇權，不可交易證券、興櫃或零股。", boxes.Last().text);
                else
                    EXPECT_EQ(Text(c.text), boxes.Last().text);
                EXPECT_EQ(Text(c.caption), boxes.Last().caption);
            }
        }
    }

    plat::test::MessageBoxRecorder boxes;
    account.AccountType = 'X';
    EXPECT_FALSE(Form->CheckOrderAccount02(Form->TabSheet1, &account));
    EXPECT_EQ("CheckOrderAccount02() - OrderAcct->Type is out of definition.", boxes.Last().text);
    EXPECT_FALSE(Form->CheckOrderAccount02(Form->TabSheet1, nullptr));
    EXPECT_EQ("CheckOrderAccount02()- Account is NULL.", boxes.Last().text);
}

TEST_F(TradePadExecution, FuturesAccountsTradeForeignMarketsWhenAdmitted)
{
    Store("Property", "AdmitInt", "1");
    Open(false);
    records::AccountRecord account{};
    account.AccountType = 'F';
    plat::test::MessageBoxRecorder boxes;
    EXPECT_TRUE(Form->CheckOrderAccount02(Form->TabSheet4, &account));
    EXPECT_TRUE(Form->CheckOrderAccount02(Form->TabSheet6, &account));
    EXPECT_FALSE(Form->CheckOrderAccount02(Form->TabSheet1, &account));
    EXPECT_EQ(1, boxes.Count());
}

TEST_F(TradePadExecution, LanguageTextsAreFilledNeverFormatted)
{
    // Text 147 asks for one field; a component name with fields of its own stays as it is.
    Open(false);
    const std::string filled = TTAccountForm::FillText(Text(147), {std::string("%s%n%d")});
    EXPECT_EQ(0u, filled.find("%s%n%d"));
    EXPECT_NE(std::string::npos, filled.find("無法下單"));
}

// ---- the order road on line ----
// The form made here, bound to the real BrokerLink, BookKeep and TicketPrefs of a temporary
// application root, logged in to the loopback test order server with one stock account; the
// stock panel holds 2 lots of 2330 at 600 ROD. The ticket is the tests' stand-in.
using plat::test::OrderServer;
using plat::test::PumpUntil;

class TradePadOrderRoadFixture : public TradePadExecutionFixture, protected plat::test::OrderLinkFixture {
protected:
    // The account's authority bits as the server lists them.
    virtual int Authority() const { return 0; }

    void SetUp() override
    {
        TradePadExecutionFixture::SetUp();
        const char* libs = std::getenv("VANTORO_TEST_LIBS");
        std::filesystem::copy_file(std::filesystem::path(libs ? libs : "libs") / "TicketKitStandIn.so",
                                   Root.Path() + "CommonLib/TicketKit.so",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        BeforeOpen();
        Open(false);
        ASSERT_NE(Form, nullptr);

        ASSERT_NO_FATAL_FAILURE(LogInAccount('T', "2222222", Authority()));
        ASSERT_TRUE(PumpUntil([&] { return Form->ComboBox1->Tag() != 0; }));

        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}});
        Download(
            1, 0,
            {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {43, "660"}, {44, "600"}, {45, "540"}}});

        HMODULE ticket = ::LoadLibrary((Root.Path() + "CommonLib/TicketKit.so").c_str());
        ticketSet_ =
            reinterpret_cast<void (*)(std::int32_t, const char*)>(::GetProcAddress(ticket, "TicketStandInSet"));
        ticketCalls_ = reinterpret_cast<std::int32_t (*)()>(::GetProcAddress(ticket, "TicketStandInCalls"));
        ASSERT_TRUE(ticketSet_ && ticketCalls_);
        ticketSet_(1, nullptr);

        Form->PageControl1->SetActivePage(Form->TabSheet1);
        Form->FTabPages->PageControl1Change(Form->PageControl1);
        Form->ComboBox004->SetText("2330");
        Form->Edit001->SetText("2");
        Form->Edit002->SetText("600");
        Form->ComboBox005->SetItemIndex(Form->ComboBox005->IndexOf("ROD"));
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        CloseOrderLink();
        TradePadExecutionFixture::TearDown();
    }

    virtual void BeforeOpen() { }

    void (*ticketSet_)(std::int32_t, const char*) = nullptr;
    std::int32_t (*ticketCalls_)() = nullptr;
};

using TradePadOrderRoad = TradePadOrderRoadFixture;

TEST_F(TradePadOrderRoad, ComposeOnlyNeitherShowsTheTicketNorSends)
{
    plat::test::MessageBoxRecorder boxes;
    TOrderForm composed;
    EXPECT_TRUE(Form->OrderExecute(&composed, true));
    EXPECT_EQ(0, ticketCalls_());
    EXPECT_EQ("2330", composed.Symbol.bytes);
    EXPECT_EQ(2000, composed.OrderQty);

    // The order sent next is the first and only one the server sees.
    TOrderForm sent;
    EXPECT_TRUE(Form->OrderExecute(&sent, false));
    EXPECT_EQ(1, ticketCalls_());
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }));
    EXPECT_EQ(1u, server_.NewOrders("2330").size());
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(TradePadOrderRoad, DeclinedTicketAnswersTrueAndSendsNothing)
{
    ticketSet_(2, nullptr);
    TOrderForm declined;
    EXPECT_TRUE(Form->OrderExecute(&declined, false));
    EXPECT_EQ(1, ticketCalls_());
    ticketSet_(1, nullptr);
    TOrderForm sent;
    EXPECT_TRUE(Form->OrderExecute(&sent, false));
    ASSERT_TRUE(PumpUntil([&] { return !server_.NewOrders("2330").empty(); }));
    EXPECT_EQ(1u, server_.NewOrders("2330").size());
}

// Scale trading on: the order goes to the scale-trading stand-in, whose refusals the form words.
class TradePadScaleOrdersFixture : public TradePadOrderRoadFixture {
protected:
    void BeforeOpen() override { Store("Property", "EnableScaleTrade", "1"); }
};
using TradePadScaleOrders = TradePadScaleOrdersFixture;

TEST_F(TradePadScaleOrders, RefusalCodesShowTheirTexts)
{
    HMODULE tierFill = ::LoadLibrary((Root.Path() + "CustomLib/TierFill.so").c_str());
    auto control = reinterpret_cast<const char* (*)(const char*)>(::GetProcAddress(tierFill, "TierFillControl"));
    ASSERT_NE(control, nullptr);
    Form->FScaleOrderBar->ScaleOrderMode = true;
    for (int code = 1002; code <= 1006; ++code) {
        control(("answer " + std::to_string(code)).c_str());
        plat::test::MessageBoxRecorder boxes;
        TOrderForm ticket;
        EXPECT_TRUE(Form->OrderExecute(&ticket, false)) << code;
        ASSERT_EQ(1, boxes.Count()) << code;
        EXPECT_EQ(Text(150 + code - 1002), boxes.Last().text) << code;
        EXPECT_EQ(Text(149), boxes.Last().caption);
    }
    // The symbol's trade unit goes with the order, no ticket is shown and nothing reaches the
    // order server.
    EXPECT_NE(std::string::npos, std::string(control("log")).find("ScaleOrder -1 1000"));
    EXPECT_EQ(0, ticketCalls_());
    control("answer 0");
    plat::test::MessageBoxRecorder boxes;
    TOrderForm accepted;
    EXPECT_TRUE(Form->OrderExecute(&accepted, false));
    EXPECT_EQ(0, boxes.Count());
    EXPECT_TRUE(server_.NewOrders("2330").empty());
}

// Stock day trades set up by the configuration (1: day-trade sells, 2: day trades both ways).
// BrokerLink refuses a day-trade buy with code 5, which the form explains only in mode 1.
class TradePadDayTradeFixture : public TradePadOrderRoadFixture, public ::testing::WithParamInterface<int> {
protected:
    void BeforeOpen() override { Store("Property", "StockDayTrade", std::to_string(GetParam())); }
};
using TradePadDayTrade = TradePadDayTradeFixture;

TEST_P(TradePadDayTrade, RefusedDayTradeBuyExplainedOnlyInModeOne)
{
    ASSERT_EQ(GetParam(), Form->FStockTab->StockDayTradeMode);
    const int dayTrade = Form->ComboBox003->IndexOf(GetParam() == 1 ? "現沖賣" : "現沖");
    ASSERT_GE(dayTrade, 0);
    Form->ComboBox003->SetItemIndex(dayTrade);
    Form->FStockTab->ComboBox003Change(Form->ComboBox003);
    // Choosing the sell-first day trade turns the side to sell; mode 2's day trade keeps it.
    EXPECT_EQ(Form->FStockTab->Side, GetParam() == 1 ? 1 : 0);
    // A buy that still carries the day trade (a side preset from another window) goes to the link.
    Form->FStockTab->Side = 0;
    plat::test::MessageBoxRecorder boxes;
    TOrderForm ticket;
    EXPECT_TRUE(Form->OrderExecute(&ticket, false));
    EXPECT_EQ('7', ticket.TradeType);
    EXPECT_EQ('B', ticket.Side);
    if (GetParam() == 1) {
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("未提供當沖買進，該筆委託資料有錯誤，請清除所有委託資訊，重新委託下單。", boxes.Last().text);
        EXPECT_EQ(Text(30173), boxes.Last().caption);
    } else {
        EXPECT_EQ(0, boxes.Count());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TradePadDayTrade, ::testing::Values(1, 2));

// A group leader whose authority forbids orders: BrokerLink answers 4.
class TradePadRefusedAccountFixture : public TradePadOrderRoadFixture {
protected:
    int Authority() const override { return 0x20; }
};
using TradePadRefusedAccount = TradePadRefusedAccountFixture;

TEST_F(TradePadRefusedAccount, LinkCodeFourShowsItsText)
{
    plat::test::MessageBoxRecorder boxes;
    TOrderForm ticket;
    EXPECT_TRUE(Form->OrderExecute(&ticket, false));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(Text(30097), boxes.Last().text);
    EXPECT_EQ(Text(30173), boxes.Last().caption);
}

} // namespace

} // namespace execute_test
