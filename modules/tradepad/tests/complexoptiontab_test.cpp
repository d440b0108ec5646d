// The complex-option tab on its own, over bare controls (no form): the draft of its entries under
// a strategy family or the general kind, the controls each strategy's second leg is read from and
// the second-leg and attribute texts of a complex order.
#include "modules/tradepad/shared/complexpanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/optpolicy.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace complexoptiontab_test {

namespace {

using orderpanels::TComplexLegControls;
using orderpanels::TComplexOptionDraft;
using orderpanels::TComplexOptionPanel;

TOpenCloseRow FamilyRows[] = {{"1", "價差"}, {"4", "勒式"}};
TOpenCloseRow StrategyRows[] = {{" ", "單式"}, {"2", "時間價差"}};
TOpenCloseRow OpenCloseRows[] = {{"0", "新倉"}, {"1", "平倉"}};
TOpenCloseRow SideRows[] = {{"B", "買"}, {"S", "賣"}};
TOpenCloseRow CallPutRows[] = {{"C", "CALL"}, {"P", "PUT"}};

class ComplexOptionTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        product = new TComboBox(nullptr, window.get());
        product->AddItem("TXO", &product);
        product->SetItemIndex(0);
        kind = panelrows::CodeRowList(window.get(), FamilyRows);
        strategy = panelrows::CodeRowList(window.get(), StrategyRows, 1);
        openClose = panelrows::CodeRowList(window.get(), OpenCloseRows, 1);
        condition = new TComboBox(nullptr, window.get());
        condition->AddItem("IOC 立即成交否則取消");
        condition->SetItemIndex(0);
        for (TComboBox** combo : {&month1, &strike1, &month2, &strike2})
            *combo = new TComboBox(nullptr, window.get());
        side1 = panelrows::CodeRowList(window.get(), SideRows, 0);
        side2 = panelrows::CodeRowList(window.get(), SideRows, 1);
        callPut1 = panelrows::CodeRowList(window.get(), CallPutRows, 0);
        callPut2 = panelrows::CodeRowList(window.get(), CallPutRows, 1);
        for (const char* strike : {"17800", "18000"}) {
            strike1->AddItem(strike);
            strike2->AddItem(strike);
        }
    }

    TComplexOptionPanel Panel() const
    {
        orderpanels::TComplexOptionControls c;
        c.Product = product;
        c.Kind = kind;
        c.Strategy = strategy;
        c.OpenClose = openClose;
        c.Condition = condition;
        c.FirstLeg = {month1, callPut1, strike1, side1};
        c.SecondLeg = {month2, callPut2, strike2, side2};
        return TComplexOptionPanel(c);
    }

    std::unique_ptr<QWidget> window;
    TComboBox* product = nullptr;
    TComboBox* kind = nullptr;
    TComboBox* strategy = nullptr;
    TComboBox* openClose = nullptr;
    TComboBox* condition = nullptr;
    TComboBox* month1 = nullptr;
    TComboBox* callPut1 = nullptr;
    TComboBox* strike1 = nullptr;
    TComboBox* month2 = nullptr;
    TComboBox* callPut2 = nullptr;
    TComboBox* strike2 = nullptr;
    TComboBox* side1 = nullptr;
    TComboBox* side2 = nullptr;
    records::SymbolRecord priced{};
};

TEST_F(ComplexOptionTab, AChosenFamilyGivesTheStrategyAndTheListsTheirCodes)
{
    product->SetTag(reinterpret_cast<std::intptr_t>(&priced));
    kind->SetItemIndex(1);
    const TComplexOptionDraft draft = Panel().Draft();
    EXPECT_TRUE(draft.HasProduct);
    EXPECT_EQ(draft.PriceSymbol, &priced);
    EXPECT_EQ(draft.Strategy, "4");
    EXPECT_EQ(draft.OpenClose, "1");
    EXPECT_EQ(draft.TimeInForce, "IOC"); // a plain text's first word
    EXPECT_FALSE(draft.OneLeg());
}

TEST_F(ComplexOptionTab, TheGeneralKindTakesTheStrategyListsChoice)
{
    // The general kind is an item without a row.
    kind->InsertItem(0, "一般", nullptr);
    kind->SetItemIndex(0);
    EXPECT_EQ(Panel().Draft().Strategy, "2");
    strategy->SetItemIndex(0);
    EXPECT_TRUE(Panel().Draft().OneLeg());
    // A strategy list of texts gives no strategy: the order names none it does not know.
    strategy->Clear();
    strategy->AddItem("2 時間價差");
    strategy->SetItemIndex(0);
    EXPECT_EQ(Panel().Draft().Strategy, "");
}

TEST_F(ComplexOptionTab, TheCategoryIsTheFamilysOrTheGeneralKindsStrategy)
{
    kind->SetItemIndex(1);
    EXPECT_FALSE(Panel().GeneralMode());
    EXPECT_EQ(Panel().Category(), 4);
    kind->SetItemIndex(-1);
    EXPECT_TRUE(Panel().GeneralMode());
    EXPECT_EQ(Panel().Category(), 2);
    kind->Clear();
    EXPECT_EQ(Panel().Category(), 0);
}

TEST_F(ComplexOptionTab, TheLegControlsGiveTheirRule)
{
    window->show();
    strike1->SetItemIndex(1);
    strike2->SetItemIndex(0);
    TAG_OPTPOLICY rule;
    Panel().RuleOfLegs(rule);
    EXPECT_EQ(rule.LegCount, -1);
    EXPECT_EQ(rule.Leg1CallPut, 1);
    EXPECT_EQ(rule.Leg2CallPut, 2);
    EXPECT_EQ(rule.Leg1Side, 1);
    EXPECT_EQ(rule.Leg2Side, 2);
    EXPECT_EQ(rule.Relation, 3); // the first strike above the second

    strike1->SetItemIndex(0);
    strike2->SetItemIndex(1);
    Panel().RuleOfLegs(rule);
    EXPECT_EQ(rule.Relation, 4);

    // A hidden second call/put and strike, a disabled second side: the second leg follows the first.
    callPut2->setVisible(false);
    strike2->setVisible(false);
    side2->setEnabled(false);
    Panel().RuleOfLegs(rule);
    EXPECT_EQ(rule.Leg2CallPut, 1);
    EXPECT_EQ(rule.Leg2Side, 1);
    EXPECT_EQ(rule.Relation, 1);

    // A time spread relates its months, not its strikes.
    kind->SetItemIndex(-1);
    Panel().RuleOfLegs(rule);
    EXPECT_EQ(rule.Relation, 101);
}

TEST_F(ComplexOptionTab, ARulePutsItsSidesAndCallPutsOnBothLegs)
{
    TAG_OPTPOLICY rule{};
    // A straddle sold: both legs sell, the second side locked; a call and a put, both lists shown.
    rule.Leg1Side = rule.Leg2Side = 2;
    rule.Leg1CallPut = 1;
    rule.Leg2CallPut = 2;
    Panel().ApplyRule(rule);
    EXPECT_EQ(side1->ItemIndex(), 1);
    EXPECT_EQ(side2->ItemIndex(), 1);
    EXPECT_FALSE(side2->Enabled());
    EXPECT_EQ(callPut1->ItemIndex(), 0);
    EXPECT_EQ(callPut2->ItemIndex(), 1);
    EXPECT_TRUE(callPut2->Visible());

    // A put spread bought: the second leg sells the same kind, its call/put list hidden.
    rule.Leg1Side = 1;
    rule.Leg2Side = 2;
    rule.Leg1CallPut = rule.Leg2CallPut = 2;
    Panel().ApplyRule(rule);
    EXPECT_EQ(side1->Text(), "買");
    EXPECT_EQ(side2->Text(), "賣");
    EXPECT_TRUE(side2->Enabled());
    EXPECT_EQ(callPut1->ItemIndex(), 1);
    EXPECT_EQ(callPut2->ItemIndex(), 1);
    EXPECT_FALSE(callPut2->Visible());

    // Led by a put: the first leg's list on PUT, the second on CALL.
    rule.Leg2CallPut = 1;
    Panel().ApplyRule(rule);
    EXPECT_EQ(callPut1->ItemIndex(), 1);
    EXPECT_EQ(callPut2->ItemIndex(), 0);
}

TEST_F(ComplexOptionTab, TheOtherLegTakesTheOppositeSide)
{
    side1->SetItemIndex(0);
    side2->SetItemIndex(0);
    Panel().SetOppositeSide(true);
    EXPECT_EQ(side2->Text(), "賣");
    Panel().SetOppositeSide(false);
    EXPECT_EQ(side1->Text(), "買");
    // A leg without a side counts as selling: the other buys.
    side2->SetItemIndex(-1);
    side1->SetItemIndex(1);
    Panel().SetOppositeSide(false);
    EXPECT_EQ(side1->Text(), "買");
}

TEST_F(ComplexOptionTab, WithoutAProductTheTabComposesNothing)
{
    product->SetItemIndex(-1);
    EXPECT_FALSE(Panel().Draft().HasProduct);
    EXPECT_FALSE(TComplexOptionPanel({}).Draft().HasProduct);
}

TEST_F(ComplexOptionTab, EachStrategyReadsItsSecondLegFromItsOwnControls)
{
    struct Case {
        const char* strategy;
        TComboBox* month;
        TComboBox* callPut;
        TComboBox* strike;
    };
    const Case cases[] = {
        {"1", month1, callPut1, strike2}, // price spread: another strike
        {"2", month2, callPut1, strike1}, // time spread: another month
        {"3", month1, callPut2, strike1}, // straddles: the other call/put
        {"5", month1, callPut2, strike1},
        {"4", month1, callPut2, strike2}, // strangle: the other call/put on another strike
    };
    const TComplexOptionPanel panel = Panel();
    for (const Case& c : cases) {
        TComplexLegControls leg;
        ASSERT_TRUE(panel.SecondLegControls(c.strategy, leg)) << c.strategy;
        EXPECT_EQ(leg.Month, c.month) << c.strategy;
        EXPECT_EQ(leg.CallPut, c.callPut) << c.strategy;
        EXPECT_EQ(leg.Strike, c.strike) << c.strategy;
        EXPECT_EQ(leg.Side, side2) << c.strategy;
    }
    TComplexLegControls untouched;
    for (const char* unknown : {"", " ", "6", "12"})
        EXPECT_FALSE(panel.SecondLegControls(unknown, untouched)) << unknown;
    EXPECT_EQ(untouched.Month, nullptr);
}

TEST(ComplexOrderTexts, SecondLegAndAttribute)
{
    EXPECT_EQ(orderpanels::ComplexSecondLegText("TXO18000L6", "S", "2"), "O_TXO18000L6_S_2");
    EXPECT_EQ(orderpanels::ComplexOrderAttribute("0", "1", "01", "2"), "IN0  01012");
    EXPECT_EQ(orderpanels::ComplexOrderAttribute("1", " ", "", ""), "IN0  1 ");
}

} // namespace

} // namespace complexoptiontab_test
