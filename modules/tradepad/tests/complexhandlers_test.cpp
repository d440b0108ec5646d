// The complex-option tab's handlers on their own, over bare controls and the strategies' own leg
// templates (no form): a family's strategies and leg words, the other leg following a changed
// side or call/put by the category, the conversion's strategy and sides following the first
// leg's side, a chosen strategy's rule and locks on the legs, and the general kind's coupling.
#include "modules/tradepad/shared/complexpanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/optpolicy.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace complexhandlers_test {

namespace {

using orderpanels::TComplexOptionPanel;

// The strategy families as the form lists them, and the general kind's strategies.
TOpenCloseRow FamilyRows[] = {
    {"1", "價格價差"}, {"2", "時間價差"}, {"3", "跨式組合"}, {"4", "勒式組合"}, {"5", "逆轉轉換"}};
TOpenCloseRow GeneralRows[] = {{"3", "跨式組合"}};

constexpr TColor kBuyColour = 0x0000FF;
constexpr TColor kSellColour = 0x00FF00;

class RecordingServices final : public orderpanels::TComplexOptionServices {
public:
    bool OnLine() const override { return online; }
    void FillStrategyNames(TComboBox*) override { }
    void FillConditions(TComponent*) override { ++conditionFills; }
    void SetupStrategyLegs(TComponent*) override { }
    void EntriesChanged() override { ++entriesChanged; }
    TColor SideColor(int side) override { return side == 0 ? kBuyColour : kSellColour; }
    TColor ListSideColor(TComboBox*) override { return 0x777777; }
    bool LegColorsShown() override { return true; }
    void PaintWindow(TColor secondLeg) override { windowColours.push_back(secondLeg); }
    void FitLegList(TComboBox*) override { }
    bool ComposeLegSymbol(TComboBox*, TComboBox*, TComboBox*, std::string&) override { return false; }
    void ProductQuantity() override { }
    void ProductTaken() override { }

    bool online = true;
    int conditionFills = 0;
    int entriesChanged = 0;
    std::vector<TColor> windowColours;
};

// A window's own leg lists: what the panel asked of them.
class RecordingLegLists final : public orderpanels::TComplexLegLists {
public:
    bool EnableByProduct() override
    {
        ++enables;
        return true;
    }
    void ProductLists(TComponent* sender) override { productSenders.push_back(sender); }
    void StrategyLists(TComponent* sender) override { strategySenders.push_back(sender); }

    int enables = 0;
    std::vector<TComponent*> productSenders;
    std::vector<TComponent*> strategySenders;
};

class ComplexHandlers : public ::testing::Test {
public:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        product = new TComboBox(nullptr, window.get());
        product->AddItem("TXO", &product);
        product->SetItemIndex(0);
        kind = panelrows::CodeRowList(window.get(), FamilyRows, -1);
        kind->SetTag(0);
        for (TComboBox** combo :
             {&strategy, &month1, &strike1, &month2, &strike2, &side1, &side2, &callPut1, &callPut2})
            *combo = new TComboBox(nullptr, window.get());
        // The leg lists' Tags as the form's control table sets them.
        side1->SetTag(5);
        side2->SetTag(1);
        callPut1->SetTag(2);
        callPut2->SetTag(3);
        legPanel = new TPanel(nullptr, window.get());
        // Each family's strategy types.
        strategyTypes = {{1, {7, 8, 9, 10}}, {2, {13, 14, 15, 16}}, {3, {5, 6}}, {4, {5, 6}}, {5, {11, 12}}};
        window->show();
    }

    TComplexOptionPanel Panel()
    {
        orderpanels::TComplexOptionControls c;
        c.Product = product;
        c.Kind = kind;
        c.Strategy = strategy;
        c.FirstLeg = {month1, callPut1, strike1, side1};
        c.SecondLeg = {month2, callPut2, strike2, side2};
        c.LegPanel = legPanel;
        const orderpanels::TComplexOptionLists lists{&strategyTypes, &rules, &chain, &legSymbol1,
                                                     &legSymbol2,    &calls, &puts,  &typeChangePending};
        return TComplexOptionPanel(c, lists, &services, panelRules);
    }

    // The family of code chosen as the user does.
    void ChooseFamily(const char* code)
    {
        for (int i = 0; i < kind->ItemCount(); ++i)
            if (static_cast<const TOpenCloseRow*>(kind->ItemObject(i))->Code == std::string(code))
                kind->SetItemIndex(i);
        Panel().KindChanged(kind);
    }

    std::intptr_t ChosenType() const { return reinterpret_cast<std::intptr_t>(strategy->SelectedObject()); }

    // The case tables reach the controls through member pointers.
    std::unique_ptr<QWidget> window;
    TComboBox* product = nullptr;
    TComboBox* kind = nullptr;
    TComboBox* strategy = nullptr;
    TComboBox* month1 = nullptr;
    TComboBox* strike1 = nullptr;
    TComboBox* month2 = nullptr;
    TComboBox* strike2 = nullptr;
    TComboBox* side1 = nullptr;
    TComboBox* side2 = nullptr;
    TComboBox* callPut1 = nullptr;
    TComboBox* callPut2 = nullptr;
    TPanel* legPanel = nullptr;
    std::map<std::int32_t, std::vector<std::int32_t>> strategyTypes;
    std::map<std::int32_t, std::vector<TAG_OPTPOLICY>> rules;
    std::vector<void*> chain;
    void* legSymbol1 = nullptr;
    void* legSymbol2 = nullptr;
    std::vector<void*> calls;
    std::vector<void*> puts;
    bool typeChangePending = false;
    RecordingServices services;
    orderpanels::TComplexOptionRules panelRules;
    RecordingLegLists legLists;
};

TEST_F(ComplexHandlers, AFamilyListsItsStrategiesWithTheirLegWordsAndRules)
{
    ChooseFamily("1");
    ASSERT_EQ(strategy->ItemCount(), 4);
    EXPECT_EQ(ChosenType(), 7);
    // Every price spread buys one leg and sells the other, calls or puts: both words on both legs.
    for (TComboBox* box : {side1, side2})
        EXPECT_EQ(box->ItemCount(), 2);
    EXPECT_EQ(side1->ItemText(0), "買");
    EXPECT_EQ(callPut1->ItemText(0), "CALL");
    EXPECT_EQ(callPut2->ItemText(1), "PUT");
    ASSERT_EQ(rules.count(1), 1u);
    EXPECT_EQ(rules[1].size(), 4u);
    EXPECT_FALSE(typeChangePending); // the leg change it asked for ran
    EXPECT_EQ(services.conditionFills, 1);
    EXPECT_GT(services.entriesChanged, 0);

    // The strategy's rule on the legs: bought call, sold call, the second call/put list hidden;
    // a price spread lets the user change neither side nor the first call/put, nor the month.
    EXPECT_EQ(side1->Text(), "買");
    EXPECT_EQ(side2->Text(), "賣");
    EXPECT_EQ(callPut1->Text(), "CALL");
    EXPECT_TRUE(callPut2->isHidden());
    EXPECT_FALSE(side1->Enabled());
    EXPECT_FALSE(side2->Enabled());
    EXPECT_FALSE(callPut1->Enabled());
    EXPECT_TRUE(month2->isHidden());
    EXPECT_FALSE(strike2->isHidden());
    // The legs' panel takes the first leg's side colour, the window the second's.
    EXPECT_EQ(legPanel->Color(), kBuyColour);
    ASSERT_FALSE(services.windowColours.empty());
    EXPECT_EQ(services.windowColours.back(), kSellColour);

    // Off line a family change leaves the strategies as they are.
    services.online = false;
    ChooseFamily("5");
    EXPECT_EQ(strategy->ItemCount(), 4);
}

TEST_F(ComplexHandlers, TheOtherLegFollowsByTheCategory)
{
    struct Case {
        const char* family;
        TComboBox* ComplexHandlers::*changed;
        int index;
        TComboBox* ComplexHandlers::*follower;
        int expected;
    };
    // Price spreads, time spreads and conversions take opposite sides; straddles, strangles and
    // conversions opposite call/puts; the rest the same item.
    const Case cases[] = {
        {"1", &ComplexHandlers::side2, 1, &ComplexHandlers::side1, 0},
        {"3", &ComplexHandlers::side2, 1, &ComplexHandlers::side1, 1},
        {"1", &ComplexHandlers::callPut1, 1, &ComplexHandlers::callPut2, 1},
        {"3", &ComplexHandlers::callPut1, 0, &ComplexHandlers::callPut2, 1},
        {"5", &ComplexHandlers::callPut2, 0, &ComplexHandlers::callPut1, 1},
        {"2", &ComplexHandlers::callPut2, 1, &ComplexHandlers::callPut1, 1},
        {"4", &ComplexHandlers::side2, 0, &ComplexHandlers::side1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("family ") + c.family + ", changed " + std::to_string(c.index));
        ChooseFamily(c.family);
        TComboBox* changed = this->*c.changed;
        TComboBox* follower = this->*c.follower;
        changed->SetItemIndex(c.index);
        follower->SetItemIndex(1 - c.expected);
        Panel().CoupleLegs(changed, static_cast<std::int32_t>(changed->Tag()));
        EXPECT_EQ(follower->ItemIndex(), c.expected);
    }
}

TEST_F(ComplexHandlers, AConversionsStrategyAndSidesFollowTheFirstLeg)
{
    ChooseFamily("5");
    ASSERT_EQ(strategy->ItemCount(), 2);
    // Buying the first leg is the conversion bought: a call bought, a put sold.
    EXPECT_EQ(ChosenType(), 11);
    EXPECT_EQ(side1->Text(), "買");
    EXPECT_EQ(side2->Text(), "賣");
    EXPECT_EQ(callPut1->Text(), "CALL");
    EXPECT_EQ(callPut2->Text(), "PUT");
    EXPECT_FALSE(callPut2->isHidden());
    EXPECT_FALSE(callPut1->Enabled());
    EXPECT_TRUE(month2->isHidden());
    EXPECT_TRUE(strike2->isHidden());

    // The first leg sold: the other leg buys and the strategy turns to the conversion sold.
    side1->SetItemIndex(side1->IndexOf("賣"));
    Panel().LegChanged(side1);
    EXPECT_EQ(ChosenType(), 12);
    EXPECT_EQ(side1->Text(), "賣");
    EXPECT_EQ(side2->Text(), "買");
    EXPECT_EQ(callPut1->Text(), "CALL");
    EXPECT_EQ(callPut2->Text(), "PUT");
    EXPECT_EQ(legPanel->Color(), kSellColour);

    // And back.
    side1->SetItemIndex(side1->IndexOf("買"));
    Panel().LegChanged(side1);
    EXPECT_EQ(ChosenType(), 11);
    EXPECT_EQ(side2->Text(), "賣");
}

TEST_F(ComplexHandlers, AStrangleSideSwitchesBetweenBuyingAndSellingIt)
{
    ChooseFamily("4");
    EXPECT_EQ(ChosenType(), 5);
    side1->SetItemIndex(side1->IndexOf("賣"));
    Panel().LegChanged(side1);
    EXPECT_EQ(ChosenType(), 6);
    // Both legs sell, the second side locked to the first.
    EXPECT_EQ(side2->Text(), "賣");
    EXPECT_FALSE(side2->Enabled());
}

TEST_F(ComplexHandlers, TheGeneralKindCouplesItsLegsByItsRule)
{
    // The general kind (an item without a row) on a straddle: one side on both legs, the second
    // side locked; a call and a put.
    kind->InsertItem(0, "一般", nullptr);
    kind->SetItemIndex(0);
    for (TOpenCloseRow& row : GeneralRows)
        strategy->AddItem(row.Name, &row);
    strategy->SetItemIndex(0);
    rules[3] = {LegPolicyOf(5)};
    side1->AddItem("買");
    side1->AddItem("賣");
    side2->AddItem("買");
    side2->AddItem("賣");
    callPut1->AddItem("CALL");
    callPut1->AddItem("PUT");
    callPut2->AddItem("CALL");
    callPut2->AddItem("PUT");
    side1->SetItemIndex(1);
    side2->SetItemIndex(0);
    callPut1->SetItemIndex(1);
    callPut2->SetItemIndex(1);

    Panel().CoupleGeneralLegs(side1);
    EXPECT_EQ(side2->Text(), "賣");
    EXPECT_FALSE(side2->Enabled());
    EXPECT_TRUE(month2->isHidden());
    EXPECT_TRUE(strike2->isHidden());

    callPut1->SetItemIndex(0);
    Panel().CoupleGeneralLegs(callPut1);
    EXPECT_EQ(callPut2->Text(), "PUT");
    EXPECT_FALSE(callPut2->isHidden());

    // A heading chosen in the product list leaves the first leg unusable.
    product->AddItem("指數", nullptr);
    product->SetItemIndex(1);
    Panel().CoupleGeneralLegs(side1);
    EXPECT_FALSE(side1->isEnabled());
    EXPECT_FALSE(strike1->isEnabled());
}

// Each of the rules a window names changes its own step and nothing else: the same actions with
// the rule and without it, the window's leg lists in both.
TEST_F(ComplexHandlers, EachRuleChangesItsStep)
{
    using Rules = orderpanels::TComplexOptionRules;
    struct Case {
        const char* name;
        bool Rules::*rule;
        void (*act)(ComplexHandlers&);
        std::string (*observe)(ComplexHandlers&);
        const char* without;
        const char* with;
    };
    const Case cases[] = {
        // The family's leg change runs from the first leg's side list, not from the family list.
        {"kind couples from the first side", &Rules::KindCouplesFromFirstSide,
         [](ComplexHandlers& t) { t.ChooseFamily("1"); },
         [](ComplexHandlers& t) {
             return std::string(t.legLists.strategySenders.back() == t.side1 ? "first side" : "family");
         },
         "family", "first side"},
        // A straddle's side changed refills the lists only under the rule.
        {"leg change refills the lists", &Rules::LegChangeRefillsLists,
         [](ComplexHandlers& t) {
             t.ChooseFamily("3");
             t.legLists.strategySenders.clear();
             t.Panel().LegChanged(t.side2);
         },
         [](ComplexHandlers& t) { return std::to_string(t.legLists.strategySenders.size()); }, "0", "1"},
        // A strangle sold without its selling strategy listed: the choice is kept, or cleared and
        // the strategy change runs with its lists.
        {"strangle's absent strategy", &Rules::LegStrategyRunsAsChosen,
         [](ComplexHandlers& t) {
             t.ChooseFamily("4");
             t.strategy->DeleteItem(t.strategy->IndexOfObject(reinterpret_cast<void*>(6)));
             t.strategy->SetItemIndex(0);
             t.legLists.strategySenders.clear();
             t.side1->SetItemIndex(t.side1->IndexOf("賣"));
             t.Panel().ApplyLegChange(t.side1);
         },
         [](ComplexHandlers& t) {
             return std::to_string(t.strategy->ItemIndex()) + " " + std::to_string(t.legLists.strategySenders.size());
         },
         "0 0", "-1 1"},
        // A conversion sold without its strategy listed: the strategy change runs all the same.
        {"conversion's absent strategy", &Rules::LegStrategyRunsAsChosen,
         [](ComplexHandlers& t) {
             t.ChooseFamily("5");
             t.strategy->DeleteItem(t.strategy->IndexOfObject(reinterpret_cast<void*>(12)));
             t.strategy->SetItemIndex(0);
             t.legLists.strategySenders.clear();
             t.Panel().SelectConversionStrategy();
             t.side1->SetItemIndex(t.side1->IndexOf("賣"));
             t.Panel().SelectConversionStrategy();
         },
         [](ComplexHandlers& t) {
             return std::to_string(t.strategy->ItemIndex()) + " " + std::to_string(t.legLists.strategySenders.size());
         },
         "0 0", "0 2"},
        // A product heading in the general kind: the legs' panel too is locked.
        {"heading locks the legs' panel", &Rules::HeadingDisablesLegPanel,
         [](ComplexHandlers& t) {
             t.kind->InsertItem(0, "一般", nullptr);
             t.kind->SetItemIndex(0);
             t.product->AddItem("指數", nullptr);
             t.product->SetItemIndex(1);
             t.Panel().CoupleGeneralLegs(t.side1);
         },
         [](ComplexHandlers& t) { return std::string(t.legPanel->isEnabled() ? "enabled" : "disabled"); }, "enabled",
         "disabled"},
    };
    for (const Case& c : cases)
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", with the rule" : ", without it"));
            SetUp();
            rules.clear();
            typeChangePending = false;
            legLists = RecordingLegLists();
            panelRules = Rules();
            panelRules.LegLists = &legLists;
            panelRules.*c.rule = on;
            c.act(*this);
            EXPECT_EQ(c.observe(*this), on ? c.with : c.without);
        }
}

// The window's own leg lists stand in for the panel's: a chosen strategy asks them for the legs'
// controls and the strategy's lists, the general kind's strategy for the product's lists.
TEST_F(ComplexHandlers, AWindowsOwnLegListsStandInForThePanels)
{
    panelRules.LegLists = &legLists;
    ChooseFamily("3");
    EXPECT_GT(legLists.enables, 0);
    ASSERT_FALSE(legLists.strategySenders.empty());
    EXPECT_TRUE(legLists.productSenders.empty());
    EXPECT_TRUE(chain.empty()) << "the panel built no chain of its own";

    kind->InsertItem(0, "一般", nullptr);
    kind->SetItemIndex(0);
    strategy->Clear();
    for (TOpenCloseRow& row : GeneralRows)
        strategy->AddItem(row.Name, &row);
    strategy->SetItemIndex(0);
    rules[3] = {LegPolicyOf(5)};
    Panel().StrategyChanged(strategy);
    EXPECT_EQ(legLists.productSenders, std::vector<TComponent*>{product});
}

} // namespace

} // namespace complexhandlers_test
