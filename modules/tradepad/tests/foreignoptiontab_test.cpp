// The foreign option tab on its own, over bare controls (no form): the draft of its entries, the
// side lists of its four side buttons and the order of its strikes.
#include "modules/tradepad/shared/foreignoptionpanel.h"

#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace foreignoptiontab_test {

namespace {

using orderpanels::TForeignOptionDraft;
using orderpanels::TForeignOptionPanel;
using orderpanels::TForeignOptionSide;

// Arrays at namespace scope outlive each fixture, so a record that holds the pointer given to it
// in SetUp never dangles.
char MethodCode[] = "A";
char ConditionCode[] = "IOC";

// The panel reaches a code in steps: the chosen item's object is an order or trust type, its
// FieldRef a reference record, and that record's Code the text. SetUp builds the whole chain with
// one row per list, and each test then breaks a single link.
class ForeignOptionTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        product = new TComboBox(nullptr, window.get());
        strike = new TComboBox(nullptr, window.get());
        method = new TComboBox(nullptr, window.get());
        condition = new TComboBox(nullptr, window.get());
        methodRef.Code = MethodCode;
        conditionRef.Code = ConditionCode;
        orderType.Enabled = 1;
        orderType.FieldRef = &methodRef;
        trustType.Enabled = 1;
        trustType.FieldRef = &conditionRef;
        product->AddItem("CME 小型", &category);
        strike->AddItem("4500", &listed);
        method->AddItem("自動", &orderType);
        condition->AddItem("IOC", &trustType);
        // Every list starts with its only row chosen, so a test undoes just the choice it is
        // about.
        for (TComboBox* combo : {product, strike, method, condition})
            combo->SetItemIndex(0);
    }

    // Exchange, Month and Sides stay unset, as a draft needs none of them. Each call makes a new
    // panel over the same boxes, so a draft shows their state at that moment.
    TForeignOptionPanel Panel() const
    {
        orderpanels::TForeignOptionControls c;
        c.Product = product;
        c.Strike = strike;
        c.Method = method;
        c.Condition = condition;
        return TForeignOptionPanel(c);
    }

    // As the Qt parent, the window deletes the combo boxes; the raw pointers below own nothing.
    std::unique_ptr<QWidget> window;
    TComboBox* product = nullptr;
    TComboBox* strike = nullptr;
    TComboBox* method = nullptr;
    TComboBox* condition = nullptr;
    records::TExchCateData category{};
    records::TFieldRefData methodRef{};
    records::TFieldRefData conditionRef{};
    records::TOrderTypeData orderType{};
    records::TTrustTypeData trustType{};
    // Three separate records tell by address where a draft took its symbol from: the product
    // list's tag, the strike's item or the strike list's tag.
    records::SymbolRecord priced{};
    records::SymbolRecord listed{};
    records::SymbolRecord tagged{};
};

TEST_F(ForeignOptionTab, TheDraftCarriesTheEntriesAndTheCodesOfMethodAndCondition)
{
    product->SetTag(reinterpret_cast<std::intptr_t>(&priced));
    const TForeignOptionDraft draft = Panel().Draft();
    EXPECT_EQ(draft.Product, &category);
    EXPECT_EQ(draft.PriceSymbol, &priced);
    // No test code has tagged the strike list here, so the contract comes from its chosen item.
    EXPECT_EQ(draft.Contract, &listed);
    EXPECT_TRUE(draft.MethodAndConditionChosen());
    EXPECT_EQ(draft.Method, "A");
    EXPECT_EQ(draft.Condition, "IOC");
}

TEST_F(ForeignOptionTab, TheStrikeListsTagNamesTheContractBeforeItsChosenItem)
{
    // The item still holds the listed record, so getting the tagged one shows that the tag wins.
    strike->SetTag(reinterpret_cast<std::intptr_t>(&tagged));
    EXPECT_EQ(Panel().Draft().Contract, &tagged);
    strike->SetTag(0);
    strike->SetItemIndex(-1);
    EXPECT_EQ(Panel().Draft().Contract, nullptr);
}

TEST_F(ForeignOptionTab, NothingChosenLeavesTheDraftWithoutProductMethodOrCondition)
{
    // The condition stays chosen, which shows that the two flags are independent and that
    // MethodAndConditionChosen() needs both.
    product->SetItemIndex(-1);
    method->SetItemIndex(-1);
    const TForeignOptionDraft noMethod = Panel().Draft();
    EXPECT_EQ(noMethod.Product, nullptr);
    EXPECT_FALSE(noMethod.MethodChosen);
    EXPECT_TRUE(noMethod.ConditionChosen);
    EXPECT_FALSE(noMethod.MethodAndConditionChosen());
    EXPECT_EQ(noMethod.Method, "");

    // A trust type without its field reference is chosen but gives no code.
    method->SetItemIndex(0);
    // Being chosen depends on the row, the code on its FieldRef, so a caller must still expect an
    // empty code when MethodAndConditionChosen() is true.
    trustType.FieldRef = nullptr;
    const TForeignOptionDraft noCode = Panel().Draft();
    EXPECT_TRUE(noCode.MethodAndConditionChosen());
    EXPECT_EQ(noCode.Condition, "");

    // Without its controls the panel drafts nothing.
    const TForeignOptionDraft bare = TForeignOptionPanel({}).Draft();
    EXPECT_EQ(bare.Product, nullptr);
    EXPECT_EQ(bare.Contract, nullptr);
    EXPECT_FALSE(bare.MethodChosen || bare.ConditionChosen);
}

TEST(ForeignOptionSides, BuyAndSellOfACallListCallsOfAPutPuts)
{
    // Even buttons are calls and odd ones puts; 0 and 1 buy, 2 and 3 sell. Both -1, no button
    // pressed, and 4, one past the last, give None.
    const std::pair<int, TForeignOptionSide> cases[] = {
        {0, TForeignOptionSide::Calls}, {1, TForeignOptionSide::Puts},  {2, TForeignOptionSide::Calls},
        {3, TForeignOptionSide::Puts},  {-1, TForeignOptionSide::None}, {4, TForeignOptionSide::None},
    };
    for (const auto& [button, side] : cases)
        EXPECT_EQ(TForeignOptionPanel::SideOf(button), side) << button;
}

TEST(ForeignOptionStrikes, StrikesGoByValueNotByTextAndEqualOnesKeepTheirOrder)
{
    // Only the addresses matter: they identify the entries after sorting, even the two of equal
    // value.
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    std::vector<std::pair<std::string, void*>> strikes = {
        {"10000", &a}, {"950", &b}, {"975.5", &c}, {"-", &d}, {"950.0", &e}};
    TForeignOptionPanel::OrderStrikes(strikes);
    // By text 10000 would come before 950. The dash is no number and goes first, and 950 stays
    // ahead of 950.0 because it was listed earlier.
    const std::vector<void*> order = {&d, &b, &e, &c, &a};
    ASSERT_EQ(strikes.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(strikes[i].second, order[i]) << i << " " << strikes[i].first;
}

} // namespace

} // namespace foreignoptiontab_test
