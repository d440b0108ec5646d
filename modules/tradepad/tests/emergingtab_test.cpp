// The emerging-stock tab on its own, over bare controls (no form): the draft's session and the
// trading unit by the lot mode, and the quantity rule of each lot mode.
#include "modules/tradepad/shared/emergingpanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace emergingtab_test {

namespace {

using orderpanels::TEmergingPanel;

TOpenCloseRow LotRows[] = {{"C", "整股"}, {"D", "零股"}};

class EmergingTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        lotKind = panelrows::CodeRowList(window.get(), LotRows, -1);
        symbol = new TComboBox(nullptr, window.get());
        quantity = new TEdit(nullptr, window.get());
        price = new TEdit(nullptr, window.get());
    }

    orderpanels::TEmergingControls Controls() const
    {
        orderpanels::TEmergingControls c;
        c.LotKind = lotKind;
        c.Symbol = symbol;
        c.Quantity = quantity;
        c.Price = price;
        return c;
    }

    std::unique_ptr<QWidget> window;
    TComboBox* lotKind = nullptr;
    TComboBox* symbol = nullptr;
    TEdit* quantity = nullptr;
    TEdit* price = nullptr;
};

TEST_F(EmergingTab, TheSessionAndTheUnitFollowTheLotMode)
{
    lotKind->SetItemIndex(1);
    quantity->SetText("30");
    price->SetText("12.5");
    const TEmergingPanel choice(Controls(), 1);
    const auto draft = choice.Draft();
    EXPECT_EQ(draft.Session, "D");
    EXPECT_EQ(draft.SessionLetter(), 'D');
    EXPECT_EQ(draft.Quantity, "30");
    EXPECT_EQ(draft.Price, "12.5");
    EXPECT_EQ(choice.TradeUnit(draft), 1) << "shares, no symbol";
    lotKind->SetItemIndex(0);
    EXPECT_EQ(choice.Draft().Session, "C");
    EXPECT_EQ(choice.TradeUnit(choice.Draft()), 1000) << "whole lots, no symbol";
    lotKind->SetItemIndex(-1);
    EXPECT_EQ(choice.Draft().Session, "");

    // Without a choice of lot kinds the order goes as odd shares, one share a unit.
    for (int mode : {0, 2}) {
        lotKind->SetItemIndex(0);
        const TEmergingPanel fixed(Controls(), mode);
        EXPECT_EQ(fixed.Draft().Session, "D") << mode;
        EXPECT_EQ(fixed.TradeUnit(fixed.Draft()), 1) << mode;
    }
}

TEST(EmergingQuantity, EachLotModesLimitAndCount)
{
    struct Case {
        int mode;
        const char* kind;
        const char* setUp;
        std::intptr_t unit;
        long typed;
        bool accepted;
        long long order;
    };
    const Case cases[] = {
        {1, "C", "", 1000, 3, true, 3000},       {1, "C", "", 1000, 500, false, 0},
        {1, "C", "10", 1000, 11, false, 0},      {1, "D", "", 1000, 999, true, 999},
        {1, "D", "", 100, 100, false, 0},        {1, "", "", 1000, 2, true, 2000},
        {0, "D", "", 1000, 5000, true, 5000000}, {0, "", "", 0, 0, false, 0},
        {2, "C", "", 1000, 5000, true, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.kind + " " + std::to_string(c.typed));
        const auto q = orderpanels::EmergingQuantity(c.mode, c.kind, c.setUp, c.unit, c.typed);
        EXPECT_EQ(q.Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(q.Order, c.order);
        }
    }
    EXPECT_EQ(orderpanels::EmergingQuantity(1, "C", "10", 1000, 11).Limit, 10);
}

} // namespace

} // namespace emergingtab_test
