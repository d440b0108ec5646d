// The single-option tab on its own, over bare controls (no form): the draft of its entries under
// the order form's and the alert-order form's rules, and an option order's attribute.
#include "modules/tradepad/shared/optionpanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace optiontab_test {

namespace {

using orderpanels::TOptionOrderDraft;
using orderpanels::TOptionPanel;
using orderpanels::TOptionPanelStyle;

// Each row pairs a code with the text shown for it. The position codes differ from both their
// texts and their indexes, so a draft that took the wrong one would fail: index 2 is "自動" with
// code "9".
TOpenCloseRow PositionRows[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}};
TOpenCloseRow ConditionRows[] = {{"ROD", "ROD"}, {"IOC", "IOC"}, {"FOK", "FOK"}};

class OptionTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        product = new TComboBox(nullptr, window.get());
        month = new TComboBox(nullptr, window.get());
        position = panelrows::CodeRowList(window.get(), PositionRows, -1);
        condition = panelrows::CodeRowList(window.get(), ConditionRows, -1);
        quantity = new TEdit(nullptr, window.get());
        price = new TEdit(nullptr, window.get());
    }

    // Collects the current control pointers. The tests build a new panel for each draft over these
    // same controls, so a draft reflects whatever the test last put into them.
    orderpanels::TOptionControls Controls() const
    {
        orderpanels::TOptionControls c;
        c.Product = product;
        c.Month = month;
        c.Position = position;
        c.Condition = condition;
        c.Quantity = quantity;
        c.Price = price;
        return c;
    }

    // The alert-order form's rule. The order form's rule needs no helper: it is what a panel built
    // without a style follows.
    static TOptionPanelStyle AlertStyle()
    {
        TOptionPanelStyle style;
        // An item that has only a text then yields an empty code instead of the text's first word.
        style.CodesFromText = false;
        // The price symbol comes from the month list's tag, not from the product list's.
        style.PriceSymbol = orderpanels::TOptionPriceSymbol::Contract;
        return style;
    }

    std::unique_ptr<QWidget> window;
    TComboBox* product = nullptr;
    TComboBox* month = nullptr;
    TComboBox* position = nullptr;
    TComboBox* condition = nullptr;
    TEdit* quantity = nullptr;
    TEdit* price = nullptr;
    // The tests compare only the addresses of the two symbols, so zeroed records are enough.
    records::ProductRecord txo{};
    records::SymbolRecord productSymbol{};
    records::SymbolRecord contract{};
};

TEST_F(OptionTab, TheDraftCarriesTheEntriesAndEachFormsPriceSymbol)
{
    EXPECT_FALSE(TOptionPanel(Controls()).Draft().HasProduct) << "no product chosen";
    // The record attached to the item is what makes it a product; the text alone does not count,
    // as the end of this test shows.
    product->AddItem("TXO", &txo);
    product->SetItemIndex(0);
    // The tags carry record addresses as integers. Two distinct symbols let the test tell which
    // list each style reads.
    product->SetTag(reinterpret_cast<std::intptr_t>(&productSymbol));
    month->SetTag(reinterpret_cast<std::intptr_t>(&contract));
    position->SetItemIndex(2);
    condition->SetItemIndex(1);
    quantity->SetText("4");
    // A price that is a word, not a number, must reach the draft unchanged.
    price->SetText("市價");

    const TOptionOrderDraft draft = TOptionPanel(Controls()).Draft();
    EXPECT_TRUE(draft.HasProduct);
    EXPECT_EQ(draft.PriceSymbol, &productSymbol);
    EXPECT_EQ(draft.Contract, &contract);
    EXPECT_EQ(draft.Position, "9");
    EXPECT_EQ(draft.TimeInForce, "IOC");
    EXPECT_EQ(draft.Quantity, "4");
    EXPECT_EQ(draft.Price, "市價");
    EXPECT_EQ(TOptionPanel(Controls(), AlertStyle()).Draft().PriceSymbol, &contract);

    // A product list item without its product is no product.
    product->Clear();
    product->AddItem("TXO");
    product->SetItemIndex(0);
    EXPECT_FALSE(TOptionPanel(Controls()).Draft().HasProduct);
}

TEST_F(OptionTab, ListsOfTextsGiveTheirFirstWordUnderTheOrderFormsRuleOnly)
{
    // Both lists lose their code rows and get a bare text, so "1 平倉" can give "1" only by being
    // cut at the space. The condition list gives "1" too, though none of its rows has that code.
    for (TComboBox* combo : {position, condition}) {
        combo->Clear();
        combo->AddItem("1 平倉");
        combo->SetItemIndex(0);
    }
    const TOptionOrderDraft texts = TOptionPanel(Controls()).Draft();
    EXPECT_EQ(texts.Position, "1");
    EXPECT_EQ(texts.TimeInForce, "1");
    const TOptionOrderDraft rows = TOptionPanel(Controls(), AlertStyle()).Draft();
    EXPECT_EQ(rows.Position, "");
    EXPECT_EQ(rows.TimeInForce, "");
}

TEST(OptionAttribute, PositionCombinationAndSpreadMark)
{
    // The position stands after "IN0" and two spaces, then come a space, the combination "00" and
    // the mark "1".
    EXPECT_EQ(orderpanels::OptionOrderAttribute("0", "00", "1"), "IN0  0 001");
    // An empty position is not padded: the result is nine characters instead of ten, and what
    // follows moves one place left.
    EXPECT_EQ(orderpanels::OptionOrderAttribute("", "00", "1"), "IN0   001");
}

} // namespace

} // namespace optiontab_test
