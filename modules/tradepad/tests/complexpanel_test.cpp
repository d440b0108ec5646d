// The complex option panel on the real form over the loopback order server (TXO with two months):
// each category's strategies and the usable, disabled and hidden leg controls; the time spread's
// side words; the off-line type change; the strangle's side switch; the price spread's strike
// lists; the product tabs an account kind shows; the margin trial's answer. A picture of the
// complex panel in a price spread goes beside the test programs
// (build/tests/tradepad-complex-spread.png).
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformmargin.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "common/net/marginquery.h"
#include "common/options/optstrategy.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/messages.h"
#include "testsupport/testkit.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include "platform/net/socket.h"

#include <QtGui/QImage>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace complexpanel_test {

using plat::test::MessageBoxRecorder;

namespace {

std::string StrategyTexts(int id)
{
    static const std::map<int, std::string> texts = {
        {3063, "一般單式"},      {3741, "價格價差"},      {3696, "時間價差"},      {3697, "跨式組合"},
        {3479, "勒式組合"},      {3474, "逆轉轉換"},      {32428, "一般"},         {33601, "買權多頭價差"},
        {33938, "賣權多頭價差"}, {33602, "買權空頭價差"}, {33939, "賣權空頭價差"}, {33318, "買進跨式"},
        {33317, "賣出跨式"}};
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
}

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

std::vector<std::intptr_t> Objects(const TComboBox* combo)
{
    std::vector<std::intptr_t> objects;
    for (int i = 0; i < combo->ItemCount(); ++i)
        objects.push_back(reinterpret_cast<std::intptr_t>(combo->ItemObject(i)));
    return objects;
}

records::AccountPairRecord PairOf(char kind, const char* number)
{
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, "9A95");
    std::strcpy(pair.AccountNo, number);
    pair.AccountType = kind;
    return pair;
}

class TradePadComplexFixture : public padtest::OrderPadHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        TOptStrategy::SetTextSource(&StrategyTexts);
        Download(2, 3,
                 {Option("TXO17900C4", "202403", "17900", "C"), Option("TXO18000C4", "202403", "18000", "C"),
                  Option("TXO18100C4", "202403", "18100", "C"), Option("TXO17900O4", "202403", "17900", "P"),
                  Option("TXO18000O4", "202403", "18000", "P"), Option("TXO18100O4", "202403", "18100", "P"),
                  Option("TXO18000D4", "202404", "18000", "C"), Option("TXO18000P4", "202404", "18000", "P"),
                  Option("TX218000C4", "202403W2", "18000", "C"), Option("TX218000O4", "202403W2", "18000", "P")});
    }

    void TearDown() override
    {
        TOptStrategy::SetTextSource(nullptr);
        OrderPadHost::TearDown();
    }

    // The form on the options tab in complex mode.
    TTAccountForm* OpenComplex()
    {
        TTAccountForm* form = Open(false);
        padtest::EnablePanels(form);
        bool allow = true;
        form->FAccounts->TabWalk.PageControl1Changing(form->PageControl1, allow);
        form->TabSheet3->SetTabVisible(true);
        form->PageControl1->SetActivePage(form->TabSheet3);
        form->FTabPages->PageControl1Change(form->PageControl1);
        form->RadioButtonComplex->SetVisible(true);
        form->RadioButtonComplex->SetChecked(true);
        form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
        return form;
    }

    static void ChooseType(TTAccountForm* form, const std::string& name)
    {
        form->ComboBox501->SetItemIndex(form->ComboBox501->IndexOf(name));
        form->FOptionTab->FComplexOptionPanel->KindChanged(form->ComboBox501);
    }

    std::deque<records::AccountPairRecord> pairs_;
};

using TradePadComplexStrategies = TradePadComplexFixture;

// Each category lists its strategies in order, selects the first, and leaves the leg controls
// usable (u), disabled (x) or hidden (-) as the category asks.
TEST_F(TradePadComplexStrategies, EachCategorySetsItsStrategiesAndLegControls)
{
    TTAccountForm* form = OpenComplex();
    struct Case {
        const char* Type;
        std::vector<std::intptr_t> Strategies;
        const char* Controls; // leg-1 side, leg-1 call/put, leg-2 side, leg-2 month, strike, call/put
    };
    const Case cases[] = {{"價格價差", {7, 8, 9, 10}, "xxx-u-"},
                          {"時間價差", {13, 14, 15, 16}, "xxxu--"},
                          {"跨式組合", {5, 6}, "uux--u"},
                          {"勒式組合", {5, 6}, "uxx-ux"},
                          {"逆轉轉換", {11, 12}, "uxu--x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        ChooseType(form, c.Type);
        EXPECT_EQ(Objects(form->ComboBox504), c.Strategies);
        EXPECT_EQ(form->ComboBox504->ItemIndex(), 0);
        TComboBox* const boxes[] = {form->ComboBox511, form->ComboBox514, form->ComboBox521,
                                    form->ComboBox522, form->ComboBox523, form->ComboBox524};
        std::string seen;
        for (TComboBox* box : boxes)
            seen += !box->Visible() ? '-' : box->isEnabled() ? 'u' : 'x';
        EXPECT_EQ(seen, c.Controls);
        EXPECT_TRUE(form->ComboBox512->Visible());
        EXPECT_TRUE(form->ComboBox513->Visible());
    }
    // The time spread's first strategy sells leg 1, so its side list starts with a sell.
    ChooseType(form, "時間價差");
    EXPECT_EQ(Items(form->ComboBox511), (std::vector<std::string>{"賣", "買"}));
    EXPECT_EQ(Items(form->ComboBox514), (std::vector<std::string>{"CALL", "PUT"}));
}

// Every strategy of every type the panel offers goes into the order with the legs' side codes as
// the lists show them ("買" B, "賣" S), each leg on its own contract; no strategy is refused.
TEST_F(TradePadComplexStrategies, EveryStrategyOfferedIsComposedWithTheLegsSides)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    const auto code = [](const char* word) { return std::string(word) == "買" ? "B" : "S"; };
    int composed = 0;
    for (int type = 1; type < form->ComboBox501->ItemCount(); ++type) {
        form->ComboBox501->SetItemIndex(type);
        form->FOptionTab->FComplexOptionPanel->KindChanged(form->ComboBox501);
        for (int strategy = 0; strategy < form->ComboBox504->ItemCount(); ++strategy) {
            SCOPED_TRACE(form->ComboBox501->Text() + " / " + form->ComboBox504->ItemText(strategy));
            form->ComboBox504->SetItemIndex(strategy);
            form->FOptionTab->FComplexOptionPanel->StrategyChanged(form->ComboBox504);
            if (form->ComboBox502->ItemCount() > 0 && form->ComboBox502->ItemIndex() < 0)
                form->ComboBox502->SetItemIndex(0);
            if (form->ComboBox503->ItemCount() > 0 && form->ComboBox503->ItemIndex() < 0)
                form->ComboBox503->SetItemIndex(0);
            // The second month of the time spreads lists the middle strike only.
            if (form->ComboBox513->IndexOf("18000") >= 0) {
                form->ComboBox513->SetItemIndex(form->ComboBox513->IndexOf("18000"));
                form->FOptionTab->FComplexOptionPanel->StrikeChanged(form->ComboBox513);
            }
            form->Edit501->SetText("2");
            form->Edit502->SetText("35");
            const std::string side1 = form->ComboBox511->Text();
            const std::string side2 = form->ComboBox521->Text();
            ASSERT_TRUE(side1 == "買" || side1 == "賣") << side1;
            ASSERT_TRUE(side2 == "買" || side2 == "賣") << side2;
            MessageBoxRecorder boxes(IDOK);
            records::TOrderInfoRecord record{};
            ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr))
                << (boxes.Count() ? boxes.Last().text : std::string("refused without a word"));
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_STREQ(record.Side, code(side1.c_str()));
            EXPECT_STREQ(record.LegSide, code(side2.c_str()));
            EXPECT_STREQ(record.Quantity, "2");
            EXPECT_EQ(std::string(record.SecondLeg)
                          .rfind("O_" + std::string(record.LegSymbol) + "_" + code(side2.c_str()) + "_2", 0),
                      0u)
                << record.SecondLeg;
            EXPECT_NE(std::string(record.SymbolCode), std::string(record.LegSymbol));
            EXPECT_STREQ(record.CombinationCode, "01");
            ++composed;
        }
    }
    EXPECT_EQ(composed, 14);
}

// A combination of a contract with itself is refused with a word and never composed: a time
// spread whose second month is the first leg's, a price spread on one strike.
TEST_F(TradePadComplexStrategies, AContractAgainstItselfIsRefused)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    const struct {
        const char* type;
        const char* text;
    } cases[] = {{"時間價差", "第二腳的月份與第一腳相同，請選擇另一個月份。"},
                 {"價格價差", "第二腳與第一腳為同一契約，請重新選擇第二腳。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ChooseType(form, c.type);
        if (form->ComboBox502->ItemCount() > 0 && form->ComboBox502->ItemIndex() < 0)
            form->ComboBox502->SetItemIndex(0);
        if (form->ComboBox503->ItemCount() > 0 && form->ComboBox503->ItemIndex() < 0)
            form->ComboBox503->SetItemIndex(0);
        form->Edit501->SetText("1");
        form->Edit502->SetText("35");
        // Leg 2 on leg 1's month (time spread) or strike (price spread).
        if (std::string(c.type) == "時間價差") {
            form->ComboBox522->Clear();
            form->ComboBox522->SetItemIndex(form->ComboBox522->AddItem(form->ComboBox512->Text()));
        } else {
            form->ComboBox523->Clear();
            form->ComboBox523->SetItemIndex(form->ComboBox523->AddItem(form->ComboBox513->Text()));
        }
        MessageBoxRecorder boxes(IDOK);
        records::TOrderInfoRecord record{};
        EXPECT_FALSE(form->FillOrderInfo(record, nullptr, nullptr));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().caption, "T30194");
    }
}

// A leg list without a side chosen, or with a word that is no side, is refused naming the leg as
// the trader counts it, from 1.
TEST_F(TradePadComplexStrategies, ALegWithoutASideIsNamedByItsNumber)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    ChooseType(form, "跨式組合");
    const struct {
        TComboBox* leg;
        bool none; // no row chosen, else a word that is no side
        const char* text;
    } cases[] = {{form->ComboBox511, true, "T20032 1"},
                 {form->ComboBox521, true, "T20032 2"},
                 {form->ComboBox511, false, "T20030 1"},
                 {form->ComboBox521, false, "T20030 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string code;
        MessageBoxRecorder boxes(IDOK);
        c.leg->Clear();
        if (!c.none)
            c.leg->SetItemIndex(c.leg->AddItem("?", nullptr));
        EXPECT_FALSE(form->GetComboSideCode(c.leg, code));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.text);
    }
}

// Off line a type change leaves the strategy combo as it was.
TEST_F(TradePadComplexStrategies, OffLineATypeChangeLeavesTheStrategies)
{
    TTAccountForm* form = OpenComplex();
    ChooseType(form, "價格價差");
    const auto before = Objects(form->ComboBox504);
    auto* const online = brokerlink::OnLine;
    brokerlink::OnLine = [] { return false; };
    ChooseType(form, "逆轉轉換");
    brokerlink::OnLine = online;
    EXPECT_EQ(Objects(form->ComboBox504), before);
}

// The strangle and the reversal follow leg 1's side: buying picks 5 (11), selling 6 (12), and
// in the reversal leg 2 always takes the other side.
TEST_F(TradePadComplexStrategies, LegOnesSideSwitchesTheStrategy)
{
    TTAccountForm* form = OpenComplex();
    ChooseType(form, "勒式組合");
    form->ComboBox511->SetItemIndex(form->ComboBox511->IndexOf("賣"));
    form->FOptionTab->FComplexOptionPanel->LegChanged(form->ComboBox511);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(form->ComboBox504->SelectedObject()), 6);
    form->ComboBox511->SetItemIndex(form->ComboBox511->IndexOf("買"));
    form->FOptionTab->FComplexOptionPanel->LegChanged(form->ComboBox511);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(form->ComboBox504->SelectedObject()), 5);

    ChooseType(form, "逆轉轉換");
    for (const char* side : {"賣", "買"}) {
        form->ComboBox511->SetItemIndex(form->ComboBox511->IndexOf(side));
        form->FOptionTab->FComplexOptionPanel->LegChanged(form->ComboBox511);
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(form->ComboBox504->SelectedObject()),
                  std::string(side) == "買" ? 11 : 12);
        EXPECT_NE(form->ComboBox521->Text(), form->ComboBox511->Text());
    }
}

// Leg 1's call/put in a straddle gives leg 2 the other kind; in general mode with the price-spread
// category leg 2 takes the same kind.
TEST_F(TradePadComplexStrategies, LegOnesCallPutCouplesLegTwos)
{
    TTAccountForm* form = OpenComplex();
    ChooseType(form, "跨式組合");
    form->ComboBox514->SetItemIndex(form->ComboBox514->IndexOf("PUT"));
    form->FOptionTab->FComplexOptionPanel->LegChanged(form->ComboBox514);
    EXPECT_EQ(form->ComboBox524->Text(), "CALL");
    form->ComboBox514->SetItemIndex(form->ComboBox514->IndexOf("CALL"));
    form->FOptionTab->FComplexOptionPanel->LegChanged(form->ComboBox514);
    EXPECT_EQ(form->ComboBox524->Text(), "PUT");

    form->ComboBox501->SetItemIndex(0);
    form->FOptionTab->FComplexOptionPanel->KindChanged(form->ComboBox501);
    ASSERT_EQ(form->ComboBox504->Text(), "價格價差");
    form->ComboBox514->SetItemIndex(form->ComboBox514->IndexOf("PUT"));
    form->FOptionTab->FComplexOptionPanel->LegChanged(form->ComboBox514);
    EXPECT_EQ(form->ComboBox524->Text(), "PUT");
}

// A price spread of TXO lists the near month's strikes in both legs, leg 2 one strike above leg 1.
TEST_F(TradePadComplexStrategies, APriceSpreadListsTheNearMonthsStrikes)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    ChooseType(form, "價格價差");
    EXPECT_EQ(form->ComboBox512->Text(), "202403");
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(form->ComboBox504->SelectedObject()), 7);
    // Leg 1 below leg 2's strike, leg 2 above leg 1's: the type change takes leg 2's first.
    EXPECT_EQ(Items(form->ComboBox513), (std::vector<std::string>{"17900", "18000"}));
    EXPECT_EQ(Items(form->ComboBox523), (std::vector<std::string>{"18100"}));
    EXPECT_EQ(form->ComboBox513->Text(), "18000");
    EXPECT_EQ(form->ComboBox523->Text(), "18100");
    form->resize(1000, form->height());
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string picture =
        (std::filesystem::path(libs ? libs : "libs").parent_path() / "tradepad-complex-spread.png").string();
    EXPECT_TRUE(form->grab().save(QString::fromStdString(picture))) << picture;
}

// From the simple panel to the complex one with the price-spread type: leg 1 keeps the month and
// the strike, and leg 2 takes a strike of its own list, which the spread keeps above leg 1's.
TEST_F(TradePadComplexStrategies, TheSwitchToTheComplexPanelCarriesMonthAndStrike)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    ChooseType(form, "價格價差");
    form->RadioButtonSimple->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonSimple);
    form->ComboBox200->SetItemIndex(form->ComboBox200->IndexOf("台指選"));
    form->FOptionTab->ComboBox200Change(form->ComboBox200);
    form->ComboBox212->SetItemIndex(form->ComboBox212->IndexOf("202403"));
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    form->ComboBox213->SetItemIndex(form->ComboBox213->IndexOf("17900"));
    form->RadioButtonComplex->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonComplex);
    EXPECT_EQ(form->ComboBox512->Text(), "202403");
    EXPECT_EQ(form->ComboBox513->Text(), "17900");
    EXPECT_EQ(form->ComboBox523->Text(), "18100");
    // Back on the simple panel the same month and strike are chosen.
    form->RadioButtonSimple->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonSimple);
    EXPECT_EQ(form->ComboBox212->Text(), "202403");
    EXPECT_EQ(form->ComboBox213->Text(), "17900");
}

// A leg as the quote store would hold it: code, settlement month, strike and call/put.
records::TQuoteSymbolRecord QuoteLeg(const char* code, const char* month, const char* strike, char callPut)
{
    records::TQuoteSymbolRecord quote;
    std::memset(&quote, 0, sizeof quote);
    quote.Key.exc = 2;
    quote.Key.sexc = 3;
    std::strcpy(quote.Key.sno, code);
    std::strcpy(quote.SetmText, month);
    std::strcpy(quote.eprc, strike);
    quote.poc[0] = callPut;
    return quote;
}

class TradePadStrategyRequestFixture : public TradePadComplexFixture {
protected:
    // Message 1032 with a strategy of the type and family over the two legs, at the price.
    void Send(TTAccountForm* form, std::uint8_t type, std::uint8_t family, records::TQuoteSymbolRecord& leg1,
              records::TQuoteSymbolRecord& leg2, float price)
    {
        TOptStrategy strategy(type);
        strategy.SetFamily(family);
        TStrategyTemplate* legs = strategy.GetTemplate();
        legs->Leg1Record = &leg1;
        legs->Leg2Record = &leg2;
        TLinkedOptionStrategy block{};
        block.Kind = 5;
        block.Strategy = &strategy;
        block.Price = price;
        TOrderFormSymbolMessage message{};
        message.Strategy = &block;
        ::SendMessage(form->Handle(), WM_ORDERFORMSYMBOL, 0, reinterpret_cast<LPARAM>(&message));
    }

    TTAccountForm* OpenWithFuturesAccount()
    {
        TTAccountForm* form = OpenComplex();
        pairs_.assign({PairOf('T', "1000001"), PairOf('F', "5000001")});
        form->ComboBox1->Clear();
        for (records::AccountPairRecord& pair : pairs_)
            form->ComboBox1->AddItem(pair.AccountNo, &pair);
        form->ComboBox1->SetItemIndex(0);
        return form;
    }
};
using TradePadStrategyRequest = TradePadStrategyRequestFixture;

// A straddle of equal strikes selects the straddle type, different strikes the strangle type; the
// futures account is chosen, the options tab shown and the price written by the first leg's rule;
// a price of NaN empties the edit.
TEST_F(TradePadStrategyRequest, AStraddleSelectsItsTypeByTheStrikes)
{
    TTAccountForm* form = OpenWithFuturesAccount();
    auto call = QuoteLeg("TXO18000C4", "202403", "18000", 'C');
    auto put = QuoteLeg("TXO18000O4", "202403", "18000", 'P');
    // The first leg's tick entry: one decimal, no display shift.
    records::TTickBeatEntry tick{};
    tick.DecimalPoint = 1;
    records::TSymbolRelation relation{};
    relation.TickSize = &tick;
    call.Relation = &relation;
    MessageBoxRecorder boxes;
    Send(form, 5, 3, call, put, 123.5f);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(form->ComboBox1->ItemIndex(), 1) << "the futures account";
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet3);
    EXPECT_EQ(form->ComboBox501->Text(), "跨式組合");
    EXPECT_EQ(form->ComboBox500->Text(), "台指選");
    EXPECT_EQ(form->ComboBox512->Text(), "202403");
    EXPECT_EQ(form->ComboBox513->Text(), "18000");
    EXPECT_EQ(form->Edit502->Text(), "123.5");
    // A display shift of 2 with 3 decimals: the price times 100 with one decimal.
    tick.DisplayDP = 2;
    tick.DecimalPoint = 3;
    Send(form, 5, 3, call, put, 1.235f);
    EXPECT_EQ(form->Edit502->Text(), "123.5");

    auto lowPut = QuoteLeg("TXO17900O4", "202403", "17900", 'P');
    Send(form, 5, 4, call, lowPut, std::nanf(""));
    EXPECT_EQ(form->ComboBox501->Text(), "勒式組合");
    EXPECT_EQ(form->Edit502->Text(), "");
}

// A multi-leg strategy without the complex mode gets one box (30226 with a futures account), and
// none while another order form's box is open.
TEST_F(TradePadStrategyRequest, OneBoxAcrossTheProcessWithoutTheComplexMode)
{
    TTAccountForm* form = OpenWithFuturesAccount();
    form->RadioButtonComplex->SetVisible(false);
    auto call = QuoteLeg("TXO18000C4", "202403", "18000", 'C');
    auto put = QuoteLeg("TXO18000O4", "202403", "18000", 'P');
    MessageBoxRecorder boxes;
    Send(form, 5, 3, call, put, 1.0f);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, form->LanguageText(30226));
    ASSERT_TRUE(bookkeep::SetErrMsgStatus);
    bookkeep::SetErrMsgStatus(1);
    Send(form, 5, 3, call, put, 1.0f);
    bookkeep::SetErrMsgStatus(0);
    EXPECT_EQ(boxes.Count(), 1);
}

// A weekly index option leg ("TX" and a digit 1-8) takes the TXO product.
TEST_F(TradePadStrategyRequest, AWeeklyLegTakesTheIndexOptionProduct)
{
    TTAccountForm* form = OpenWithFuturesAccount();
    form->ComboBox500->SetItemIndex(-1);
    auto call = QuoteLeg("TX118000C4", "202403W1", "18000", 'C');
    auto put = QuoteLeg("TX118000O4", "202403W1", "18000", 'P');
    Send(form, 5, 3, call, put, 1.0f);
    EXPECT_EQ(form->ComboBox500->Text(), "台指選");
}

// Weekly months come first and are never the default; a time spread's leg 1 lacks the last month
// and leg 2 lists only the months after leg 1's.
TEST_F(TradePadComplexStrategies, MonthListsOfThePriceAndTimeSpreads)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    ChooseType(form, "價格價差");
    EXPECT_EQ(Items(form->ComboBox512), (std::vector<std::string>{"202403W2", "202403", "202404"}));
    EXPECT_EQ(form->ComboBox512->Text(), "202403");
    ChooseType(form, "時間價差");
    EXPECT_EQ(Items(form->ComboBox512), (std::vector<std::string>{"202403W2", "202403"}));
    EXPECT_EQ(form->ComboBox512->Text(), "202403");
    EXPECT_EQ(Items(form->ComboBox522), (std::vector<std::string>{"202404"}));
    EXPECT_TRUE(form->ComboBox522->Visible());
}

// A product typed in lower case and left: the product of that code.
TEST_F(TradePadComplexStrategies, ATypedProductCodeSelectsItsProduct)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(-1);
    form->ComboBox500->SetStyle(csDropDown);
    form->ComboBox500->SetText("txo");
    form->FOptionTab->FComplexOptionPanel->ProductTyped();
    EXPECT_EQ(form->ComboBox500->Text(), "台指選");
}

// The option side button of an applied symbol: a letter up to 'L' is a call, later a put; the
// side counts as a side index (0, 1 buy; 2, 3 sell) or as buy 0 and sell 1.
TEST_F(TradePadComplexStrategies, TheSymbolsLetterAndSidePressTheOptionButton)
{
    TTAccountForm* form = OpenComplex();
    struct Case {
        char Letter;
        int Side;
        bool SideIndex;
        int Button;
    };
    const Case cases[] = {{'C', 0, false, 0}, {'L', 1, false, 2}, {'M', 0, false, 1},
                          {'X', 1, false, 3}, {'C', 1, true, 0},  {'O', 2, true, 3}};
    TBitBtn* const buttons[] = {form->SpeedButton16, form->SpeedButton17, form->SpeedButton18, form->SpeedButton19};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.Letter) + " " + std::to_string(c.Side));
        form->FOptionTab->PressOptionSideButton(c.Letter, c.Side, c.SideIndex);
        EXPECT_EQ(form->FOptionTab->Side, buttons[c.Button]->Tag());
    }
}

using TradePadTabsByAccount = TradePadComplexFixture;

// The tabs an account kind shows (NTCMode 0, AdmitInt 0): stocks and odd shares, futures with
// options only while CanOrderOption is on, options always for a combined account, none for an
// unknown kind; the list form never changes the odd-share tab.
TEST_F(TradePadTabsByAccount, TheAccountsKindDecidesTheTabs)
{
    TTAccountForm* form = Open(false);
    padtest::EnablePanels(form);
    struct Case {
        char Kind;
        const char* CanOrderOption;
        const char* Tabs; // pages 0-6, 1 shown
        bool Result;
    };
    const Case cases[] = {{'T', "1", "1000001", true},
                          {'F', "0", "0010000", true},
                          {'F', "1", "0011000", true},
                          {'M', "0", "1011001", true},
                          {'X', "1", "0000000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.Kind) + " CanOrderOption " + c.CanOrderOption);
        Store("Property", "CanOrderOption", c.CanOrderOption);
        pairs_.assign({PairOf(c.Kind, "5000001")});
        form->ComboBox1->Clear();
        form->ComboBox1->AddItem("5000001", &pairs_.front());
        form->ComboBox1->SetItemIndex(0);
        EXPECT_EQ(form->FAccounts->Tabs.ShowTabsOfAccount(nullptr, false, false), c.Result);
        std::string tabs;
        for (int i = 0; i < 7; ++i)
            tabs += form->PageControl1->Pages(i)->TabVisible() ? '1' : '0';
        EXPECT_EQ(tabs, c.Tabs);
    }
    Store("Property", "CanOrderOption", "1");
    for (const bool oddShown : {false, true}) {
        form->TabSheet7->SetTabVisible(oddShown);
        pairs_.assign({PairOf('F', "5000001")});
        form->ComboBox1->Clear();
        form->ComboBox1->AddItem("5000001", &pairs_.front());
        form->ComboBox1->SetItemIndex(0);
        EXPECT_TRUE(form->FAccounts->Tabs.ShowTabsOfAccountList());
        EXPECT_EQ(form->TabSheet7->TabVisible(), oddShown);
    }
}

// The next tab wraps from the last visible tab to the first, remembers the one it left and
// colours both.
TEST_F(TradePadTabsByAccount, TheNextTabWrapsAndColoursBoth)
{
    TTAccountForm* form = Open(false);
    padtest::EnablePanels(form);
    for (int i = 0; i < 7; ++i)
        form->PageControl1->Pages(i)->SetTabVisible(i == 2 || i == 3);
    form->PageControl1->SetActivePage(form->TabSheet3);
    form->FAccounts->TabWalk.SelectNextTab();
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
    EXPECT_EQ(form->PreviousSheet, form->TabSheet3);
    EXPECT_EQ(form->TabSheet2->TabColor(), static_cast<TColor>(0x8C8C8C));
    EXPECT_EQ(form->TabSheet3->TabColor(), clBtnFace);
}

// The test gateway of the margin query beside common/net's tests; a relative __FILE__ is relative
// to the build tree's root, read before any fixture moves the application root.
std::filesystem::path GatewayScriptPath()
{
    std::filesystem::path source(__FILE__);
    if (source.is_relative()) {
        const char* appRoot = std::getenv("VANTORO_APP_ROOT");
        source = std::filesystem::path(appRoot ? appRoot : ".").parent_path() / source;
    }
    return source.parent_path().parent_path().parent_path().parent_path() /
        "common/net/tests/data/marginquery/gateway.py";
}
const std::filesystem::path GatewayScript = GatewayScriptPath();

// The margin gateway's loopback stand-in (common/net's test gateway), started without running
// any of our code in the child.
class GatewayProcess {
public:
    ~GatewayProcess() { Stop(); }
    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }
    int Start()
    {
        const std::string script = GatewayScript.string();
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char python[] = "python3";
        char factor[] = "1";
        char* const argv[] = {python, const_cast<char*>(script.c_str()), factor, nullptr};
        const int rc = posix_spawnp(&pid_, python, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        pollfd ready{out[0], POLLIN, 0};
        while (rc == 0 && line.find('\n') == std::string::npos && poll(&ready, 1, 30000) > 0) {
            char buffer[64];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        if (rc != 0)
            pid_ = 0;
        return std::atoi(line.c_str());
    }
    std::string Log(int port)
    {
        plat::TcpSocket socket;
        if (!socket.Connect("127.0.0.1", port, 30000))
            return std::string();
        socket.Send("GET /control/log HTTP/1.0\r\n\r\n");
        std::string reply;
        char buffer[4096];
        int n;
        while ((n = socket.Receive(buffer, sizeof buffer, 30000)) > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
        const std::size_t body = reply.find("\r\n\r\n");
        return body == std::string::npos ? std::string() : reply.substr(body + 4);
    }

private:
    pid_t pid_ = 0;
};

using TradePadMarginTrial = TradePadComplexFixture;

// A price spread with an empty price is still asked for (combination 1, both legs); the answer
// shows in the panel.
TEST_F(TradePadMarginTrial, AComboWithoutPriceIsAskedAndAnswered)
{
    GatewayProcess gateway;
    const int port = gateway.Start();
    ASSERT_GT(port, 0) << "the gateway did not start: " << GatewayScript;
    Root.Write("System/System.ini", "[MarginQuery]\nGateway=127.0.0.1:" + std::to_string(port) + "\nFactor=1\n");
    Store("VenderProperty", "EnabledMarginQuery", "1");
    TTAccountForm* form = OpenComplex();
    Store("VenderProperty", "EnabledMarginQuery", "0");
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    ChooseType(form, "價格價差");
    form->Edit501->SetText("2");
    form->Edit502->SetText("");
    form->FMargin->SBtnMarginClick(form->SBtnMargin);
    ASSERT_TRUE(form->FMargin->MarginQuery);
    EXPECT_TRUE(form->FMargin->MarginQuery->Busy()) << "the trial was not asked for";
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !form->FMargin->MarginQuery->Busy(); }));
    const std::string log = gateway.Log(port);
    EXPECT_EQ(form->LabelMarginType->Caption(), "保證金");
    EXPECT_NE(form->LabelMargin->Caption().find("50,000"), std::string::npos) << form->LabelMargin->Caption();
    EXPECT_NE(form->LabelMargin->Caption().find(" TWD"), std::string::npos) << form->LabelMargin->Caption();
    EXPECT_EQ(log.find("gdtype=1"), log.rfind("gdtype=1")) << log;
    EXPECT_NE(log.find("gdtype=1"), std::string::npos) << log;
    EXPECT_NE(log.find("price=&"), std::string::npos) << log;
    EXPECT_NE(log.find("eprc1=18000"), std::string::npos) << log;
    EXPECT_NE(log.find("eprc2=18100"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    form->resize(1200, form->height());
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string picture =
        (std::filesystem::path(libs ? libs : "libs").parent_path() / "tradepad-margin-trial.png").string();
    EXPECT_TRUE(form->grab().save(QString::fromStdString(picture))) << picture;

    // A gateway that is gone: the panel shows "--" again.
    gateway.Stop();
    form->FMargin->SBtnMarginClick(form->SBtnMargin);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !form->FMargin->MarginQuery->Busy(); }));
    EXPECT_EQ(form->LabelMarginType->Caption(), "保證金");
    EXPECT_EQ(form->LabelMargin->Caption(), "--");
}

// A single option at "範圍市價" is asked for at price 0; a bad quantity or an empty price gets its
// message and sends nothing.
TEST_F(TradePadMarginTrial, ASingleOptionAtRangeMarketIsAskedAtZero)
{
    GatewayProcess gateway;
    const int port = gateway.Start();
    ASSERT_GT(port, 0) << "the gateway did not start: " << GatewayScript;
    Root.Write("System/System.ini", "[MarginQuery]\nGateway=127.0.0.1:" + std::to_string(port) + "\nFactor=1\n");
    Store("VenderProperty", "EnabledMarginQuery", "1");
    TTAccountForm* form = OpenComplex();
    Store("VenderProperty", "EnabledMarginQuery", "0");
    form->RadioButtonSimple->SetChecked(true);
    form->FOptionTab->RadioButtonSimpleClick(form->RadioButtonSimple);
    form->ComboBox200->SetItemIndex(form->ComboBox200->IndexOf("台指選"));
    form->FOptionTab->ComboBox200Change(form->ComboBox200);
    form->ComboBox212->SetItemIndex(form->ComboBox212->IndexOf("202403"));
    form->FProductLists->ComboBox212Change(form->ComboBox212);
    form->ComboBox213->SetItemIndex(form->ComboBox213->IndexOf("18000"));
    form->FOptionTab->Side = 0;
    MessageBoxRecorder boxes;
    struct Case {
        const char* Quantity;
        const char* Price;
        const char* Message;
    };
    const Case refused[] = {{"0", "10", "請輸入正確的委託數量。"},
                            {"x", "10", "請輸入正確的委託數量。"},
                            {"1", "", "請輸入正確的委託價格。"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.Quantity) + "/" + c.Price);
        boxes.Clear();
        form->Edit201->SetText(c.Quantity);
        form->Edit202->SetText(c.Price);
        form->FMargin->SBtnMarginClick(form->SBtnMargin);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.Message);
        EXPECT_EQ(boxes.Last().caption, "保證金試算");
        EXPECT_FALSE(form->FMargin->MarginQuery->Busy());
    }
    form->Edit201->SetText("1");
    form->Edit202->SetText("範圍市價");
    form->FMargin->SBtnMarginClick(form->SBtnMargin);
    ASSERT_TRUE(form->FMargin->MarginQuery->Busy());
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !form->FMargin->MarginQuery->Busy(); }));
    const std::string log = gateway.Log(port);
    EXPECT_NE(log.find("ftype=2&comn=TXO&qty=1&price=0&bs1=B&poc1=C&eprc1=18000&setm1=202403"), std::string::npos)
        << log;
}

// The futures trial reads the layout on screen: layout A's quantity and its resolved contract,
// not the hidden layout B's.
TEST_F(TradePadMarginTrial, TheFuturesTrialReadsTheLayoutOnScreen)
{
    GatewayProcess gateway;
    const int port = gateway.Start();
    ASSERT_GT(port, 0) << "the gateway did not start: " << GatewayScript;
    Root.Write("System/System.ini", "[MarginQuery]\nGateway=127.0.0.1:" + std::to_string(port) + "\nFactor=1\n");
    Store("VenderProperty", "EnabledMarginQuery", "1");
    TTAccountForm* form = Open(false);
    Store("VenderProperty", "EnabledMarginQuery", "0");
    padtest::EnablePanels(form);
    ASSERT_EQ(form->FutPanel, form->PanelFutureA);
    form->TabSheet2->SetTabVisible(true);
    form->PageControl1->SetActivePage(form->TabSheet2);
    form->FTabPages->PageControl1Change(form->PageControl1);
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 2;
    std::strcpy(key.sno, "TXFH4");
    records::SymbolRecord* contract = brokerlink::FindOrderSymbol(&key);
    ASSERT_TRUE(contract);
    form->ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(contract));
    form->Edit101A->SetText("3");
    form->Edit101B->SetText("7");
    form->ComboBox103->SetItemIndex(-1);
    form->FMargin->SBtnMarginClick(form->SBtnMargin);
    ASSERT_TRUE(form->FMargin->MarginQuery->Busy());
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !form->FMargin->MarginQuery->Busy(); }));
    const std::string log = gateway.Log(port);
    EXPECT_NE(log.find("ftype=1&comn=TXF&qty=3&"), std::string::npos) << log;
    EXPECT_NE(form->LabelMargin->Caption().find("249,000"), std::string::npos) << form->LabelMargin->Caption();
}

// With System.ini as shipped (no gateway) nothing is asked and the panel shows "--".
TEST_F(TradePadMarginTrial, WithoutAGatewayNothingIsAsked)
{
    Store("VenderProperty", "EnabledMarginQuery", "1");
    TTAccountForm* form = OpenComplex();
    Store("VenderProperty", "EnabledMarginQuery", "0");
    ASSERT_TRUE(form->FMargin->MarginQuery);
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    ChooseType(form, "價格價差");
    form->Edit501->SetText("1");
    form->FMargin->SBtnMarginClick(form->SBtnMargin);
    EXPECT_FALSE(form->FMargin->MarginQuery->Busy());
    EXPECT_EQ(form->LabelMargin->Caption(), "--");
}

// Each combination type the trial prices takes the type number of its category and the same two
// contracts as the order the panel composes.
TEST_F(TradePadMarginTrial, EachComboTypePricesTheOrdersTwoLegs)
{
    TTAccountForm* form = OpenComplex();
    form->ComboBox500->SetItemIndex(form->ComboBox500->IndexOf("台指選"));
    form->FOptionTab->FComplexOptionPanel->ProductChanged(form->ComboBox500);
    const struct {
        const char* Name;
        std::int16_t Type;
    } cases[] = {{"價格價差", 1}, {"時間價差", 2}, {"跨式組合", 3}, {"勒式組合", 4}, {"逆轉轉換", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ChooseType(form, c.Name);
        if (form->ComboBox502->ItemCount() > 0 && form->ComboBox502->ItemIndex() < 0)
            form->ComboBox502->SetItemIndex(0);
        if (form->ComboBox503->ItemCount() > 0 && form->ComboBox503->ItemIndex() < 0)
            form->ComboBox503->SetItemIndex(0);
        if (form->ComboBox513->IndexOf("18000") >= 0) {
            form->ComboBox513->SetItemIndex(form->ComboBox513->IndexOf("18000"));
            form->FOptionTab->FComplexOptionPanel->StrikeChanged(form->ComboBox513);
        }
        form->Edit501->SetText("2");
        form->Edit502->SetText("35");
        MessageBoxRecorder boxes(IDOK);
        records::TOrderInfoRecord record{};
        ASSERT_TRUE(form->FillOrderInfo(record, nullptr, nullptr));
        TOptionTab::TMarginLegs legs;
        ASSERT_TRUE(form->FOptionTab->ComposeMarginLegs(legs));
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(legs.Type, c.Type);
        ASSERT_TRUE(legs.First && legs.Second);
        EXPECT_EQ(records::FieldString(legs.First->Key.sno), std::string(record.SymbolCode));
        EXPECT_EQ(records::FieldString(legs.Second->Key.sno), std::string(record.LegSymbol));
        // Each leg priced on the side its order sends.
        EXPECT_EQ(legs.FirstSells, record.Side[0] == 'S') << record.Side;
        EXPECT_EQ(legs.SecondSells, record.LegSide[0] == 'S') << record.LegSide;
    }
    // A strategy box without a chosen type prices nothing.
    form->ComboBox501->SetItemIndex(-1);
    form->ComboBox504->SetItemIndex(-1);
    TOptionTab::TMarginLegs none;
    EXPECT_FALSE(form->FOptionTab->ComposeMarginLegs(none));
}

using TradePadMarginResult = TradePadComplexFixture;

// The answer: the margin, else the premium, else "0" (texts that are no numbers count as 0); an
// amount shows as the order data library formats it, a blank and the currency, cut to fit the
// library's 64-byte buffer; a failure shows "--".
TEST_F(TradePadMarginResult, TheAnswerShowsMarginOrPremium)
{
    TTAccountForm* form = Open(false);
    struct Case {
        const char* Margin;
        const char* Premium;
        std::string Currency;
        const char* Type;
        const char* Shown;
    };
    const Case cases[] = {{"0", "1234.5", "TWD", "權利金", "1,234.5 TWD"},
                          {"0", "0", "TWD", "保證金", "0"},
                          {"x", "y", "TWD", "保證金", "0"},
                          {"83000", "1", "TWD", "保證金", "83,000 TWD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Margin) + "/" + c.Premium);
        TMarginGateway gateway;
        gateway.url = "http://127.0.0.1:1/KVTAPGW/index.phtml";
        TMarginQuery query(nullptr, gateway);
        query.QueryFutures("TXF", "1");
        ASSERT_TRUE(query.ApplyReply(
            {"type=GetMargin;ftype=1;comn=TXF;qty=1;count=1",
             std::string("cogtamt=") + c.Margin + ";cmgtamt=0;optpremium=" + c.Premium + ";curr=" + c.Currency}));
        form->FMargin->ShowMarginResult(&query, true);
        EXPECT_EQ(form->LabelMarginType->Caption(), c.Type);
        EXPECT_EQ(form->LabelMargin->Caption(), c.Shown);
    }
    // A currency text far longer than the buffer is cut, the amount kept.
    TMarginGateway gateway;
    gateway.url = "http://127.0.0.1:1/KVTAPGW/index.phtml";
    TMarginQuery query(nullptr, gateway);
    query.QueryFutures("TXF", "1");
    ASSERT_TRUE(query.ApplyReply({"type=GetMargin;ftype=1;comn=TXF;qty=1;count=1",
                                  "cogtamt=83000;cmgtamt=0;optpremium=0;curr=" + std::string(200, 'C')}));
    form->FMargin->ShowMarginResult(&query, true);
    EXPECT_EQ(form->LabelMargin->Caption().rfind("83,000 CCC", 0), 0u) << form->LabelMargin->Caption();
    EXPECT_LT(form->LabelMargin->Caption().size(), 64u);

    form->FMargin->ShowMarginResult(&query, false);
    EXPECT_EQ(form->LabelMarginType->Caption(), "保證金");
    EXPECT_EQ(form->LabelMargin->Caption(), "--");
}

} // namespace

} // namespace complexpanel_test
