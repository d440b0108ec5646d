// The futures tab on its own, over bare controls (no form): the draft of the layout's entries
// and the fields a futures order derives from it, under the order form's and the alert-order
// form's rules.
#include "modules/tradepad/shared/futurespanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace futurestab_test {

namespace {

using orderpanels::TFuturesOrderDraft;
using orderpanels::TFuturesPanel;
using orderpanels::TFuturesPanelStyle;

// The tests pick rows by index, so the order of these three lists is part of their expectations:
// index 1 here is code "2", index 2 of the conditions is "FOK" and index 3 of the positions is
// "Y".
TOpenCloseRow KindRows[] = {{"1", "單式"}, {"2", "價差"}};
TOpenCloseRow ConditionRows[] = {{"ROD", "ROD"}, {"IOC", "IOC"}, {"FOK", "FOK"}};
TOpenCloseRow PositionRows[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"Y", "當沖"}};

// Builds the controls on a bare window and reads them through a panel made anew for each check, so
// no panel state carries over from one check to the next. The window is handed to each control on
// creation, and the raw pointers are never deleted here.
class FuturesTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        kind = panelrows::CodeRowList(window.get(), KindRows);
        product = new TComboBox(nullptr, window.get());
        condition = panelrows::CodeRowList(window.get(), ConditionRows);
        position = panelrows::CodeRowList(window.get(), PositionRows);
        quantity = new TEdit(nullptr, window.get());
        price = new TEdit(nullptr, window.get());
    }

    orderpanels::TFuturesControls Controls() const
    {
        orderpanels::TFuturesControls c;
        c.Kind = kind;
        c.Product = product;
        c.Condition = condition;
        c.Position = position;
        c.Quantity = quantity;
        c.Price = price;
        return c;
    }

    // Differs from the default style, which stands for the order form, in two rules: a list entry
    // without a code row yields no code, and a missing kind is written as a blank.
    static TFuturesPanelStyle AlertStyle()
    {
        TFuturesPanelStyle style;
        style.CodesFromText = false;
        style.NoKindMark = " ";
        return style;
    }

    std::unique_ptr<QWidget> window;
    TComboBox* kind = nullptr;
    TComboBox* product = nullptr;
    TComboBox* condition = nullptr;
    TComboBox* position = nullptr;
    TEdit* quantity = nullptr;
    TEdit* price = nullptr;
    // Stays zeroed, since the draft test compares only its address.
    records::SymbolRecord contract{};
};

TEST_F(FuturesTab, TheDraftCarriesTheLayoutsEntries)
{
    kind->SetItemIndex(1);
    // The chosen contract travels as an address in the product box's tag, and the draft must give
    // back that same pointer.
    product->SetTag(reinterpret_cast<std::intptr_t>(&contract));
    condition->SetItemIndex(2);
    position->SetItemIndex(3);
    quantity->SetText("2");
    price->SetText("-5");
    const TFuturesOrderDraft draft = TFuturesPanel(Controls()).Draft();
    EXPECT_EQ(draft.Kind, "2");
    EXPECT_TRUE(draft.Spread());
    EXPECT_EQ(draft.Symbol, &contract);
    EXPECT_EQ(draft.TimeInForce, "FOK");
    EXPECT_EQ(draft.Position, "Y");
    EXPECT_EQ(draft.Quantity, "2");
    EXPECT_EQ(draft.Price, "-5");

    // Lists of texts: their first word under the order form's rule, nothing under the alert
    // form's; the kind is only ever a code row's.
    for (TComboBox* combo : {kind, condition, position}) {
        combo->Clear();
        // Added without a row object, so the entry has no code and only its text is left to read.
        combo->AddItem("IOC 立即");
        combo->SetItemIndex(0);
    }
    const TFuturesOrderDraft texts = TFuturesPanel(Controls()).Draft();
    EXPECT_EQ(texts.Kind, "");
    EXPECT_EQ(texts.TimeInForce, "IOC");
    EXPECT_EQ(texts.Position, "IOC");
    const TFuturesOrderDraft rows = TFuturesPanel(Controls(), AlertStyle()).Draft();
    EXPECT_EQ(rows.TimeInForce, "");
    EXPECT_EQ(rows.Position, "");
}

TEST_F(FuturesTab, TheFieldsOfEachKindAndPosition)
{
    // The first four members are inputs, though side and price are passed apart from the draft;
    // the rest are the expected fields.
    struct Case {
        const char* kind;
        const char* position;
        const char* side;
        const char* price;
        const char* tradeType;
        char dayTrade;
        const char* combination;
        const char* legSide;
        const char* secondLeg;
        char spreadMark;
        const char* attribute;
    };
    // The attribute ends with trade type, kind, combination and spread mark, after "I", the
    // day-trade flag and "0" with two blanks. In the fourth row "1", "2", "01" and '2' give "IN0
    // 12012". A spread's leg side is the opposite of the order's side, and the second leg joins it
    // to the quantity: side B with quantity 3 gives "F__S_3". Position "Y" turns into trade type
    // "0" with day trade 'Y'.
    const Case cases[] = {
        {"1", "0", "B", "17000", "0", 'N', "00", "", "", '1', "IN0  01001"},
        {"1", "Y", "S", "17000", "0", 'Y', "00", "", "", '1', "IY0  01001"},
        {"1", "9", "B", "M", "9", 'N', "00", "", "", '1', "IN0  91001"},
        {"2", "1", "B", "-5", "1", 'N', "01", "S", "F__S_3", '2', "IN0  12012"},
        {"2", "0", "S", "12", "0", 'N', "01", "B", "F__B_3", '1', "IN0  02011"},
        {"", "0", "B", "1", "0", 'N', "00", "", "", '1', "IN0  0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.position + "/" + c.price);
        TFuturesOrderDraft draft;
        draft.Kind = c.kind;
        draft.Position = c.position;
        // Quantity and price come as arguments here; the draft's own Quantity and Price are left
        // unset.
        const auto fields = TFuturesPanel(Controls()).Fields(draft, c.side, "3", c.price);
        EXPECT_EQ(fields.TradeType, c.tradeType);
        EXPECT_EQ(fields.DayTrade, c.dayTrade);
        EXPECT_EQ(fields.Combination, c.combination);
        EXPECT_EQ(fields.LegSide, c.legSide);
        EXPECT_EQ(fields.SecondLeg, c.secondLeg);
        EXPECT_EQ(fields.SpreadMark, c.spreadMark);
        EXPECT_EQ(fields.Attribute, c.attribute);
    }
    // The alert form keeps the kind's place with a blank.
    TFuturesOrderDraft noKind;
    noKind.Position = "0";
    // With the blank the text has ten characters, as with a real kind, so the combination and the
    // spread mark keep their columns. The order form's "IN0  0001" for the same draft has nine.
    EXPECT_EQ(TFuturesPanel(Controls(), AlertStyle()).Fields(noKind, "B", "3", "1").Attribute, "IN0  0 001");
}

} // namespace

} // namespace futurestab_test
