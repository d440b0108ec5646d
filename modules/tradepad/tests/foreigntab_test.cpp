// The foreign futures tab on its own, over bare controls (no form): the draft of its entries under
// the order form's and the alert-order form's rules, the kinds that carry a stop price and the
// order's attribute.
#include "modules/tradepad/shared/foreignpanel.h"

#include "modules/tradepad/tests/panelrows.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace foreigntab_test {

namespace {

using orderpanels::TForeignFuturesDraft;
using orderpanels::TForeignFuturesPanel;

// Tests choose these rows by position, so a new row belongs at the end: index 2 must stay SLO
// here, and index 1 the day trade among the methods.
TOpenCloseRow OrderTypeRows[] = {{"LMT", "限價"}, {"MKT", "市價"}, {"SLO", "停損限價"}, {"STI", "停損"}};
TOpenCloseRow MethodRows[] = {{"0", "新倉"}, {"2", "當沖"}};
TOpenCloseRow StopRows[] = {{"1", "觸價"}};

class ForeignTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        orderType = panelrows::CodeRowList(window.get(), OrderTypeRows);
        method = panelrows::CodeRowList(window.get(), MethodRows);
        stopType = panelrows::CodeRowList(window.get(), StopRows);
        // This list stays empty, since the draft's contract is given through its tag alone.
        contract = new TComboBox(nullptr, window.get());
    }

    // The controls are handed out rather than a finished panel, so that a test can pair them with
    // a style of its own.
    orderpanels::TForeignFuturesControls Controls() const
    {
        orderpanels::TForeignFuturesControls c;
        c.OrderType = orderType;
        c.Method = method;
        c.Contract = contract;
        c.StopType = stopType;
        return c;
    }

    std::unique_ptr<QWidget> window;
    TComboBox* orderType = nullptr;
    TComboBox* method = nullptr;
    TComboBox* stopType = nullptr;
    TComboBox* contract = nullptr;
    records::SymbolRecord symbol{};
};

TEST_F(ForeignTab, TheDraftCarriesTheEntries)
{
    // Index 2 is SLO and, below, method index 1 is code 2, the day trade, which turns the
    // attribute from IN to IY.
    orderType->SetItemIndex(2);
    method->SetItemIndex(1);
    contract->SetTag(reinterpret_cast<std::intptr_t>(&symbol));
    const TForeignFuturesDraft draft = TForeignFuturesPanel(Controls()).Draft();
    EXPECT_EQ(draft.OrderType, "SLO");
    EXPECT_EQ(draft.Method, "2");
    // The test chooses no stop type itself, yet expects the code of that list's single row.
    EXPECT_EQ(draft.StopType, "1");
    EXPECT_EQ(draft.Contract, &symbol);
    EXPECT_TRUE(draft.DayTrade());
    EXPECT_EQ(draft.Attribute(), "IY");
}

TEST_F(ForeignTab, AnOrderTypeOfTextsIsItsCodeOrItsShownTextUnderTheOrderFormsRuleOnly)
{
    // The new items are bare text without a code row behind them. By default the draft takes the
    // code from the text, so "LMT 限價" gives LMT.
    orderType->Clear();
    orderType->AddItem("LMT 限價");
    orderType->AddItem("限價");
    orderType->SetItemIndex(0);
    EXPECT_EQ(TForeignFuturesPanel(Controls()).Draft().OrderType, "LMT");
    orderpanels::TForeignFuturesPanelStyle rowsOnly;
    // With codes from text switched off only a code row can supply one, so the same chosen item
    // gives an empty order type.
    rowsOnly.CodesFromText = false;
    EXPECT_EQ(TForeignFuturesPanel(Controls(), rowsOnly).Draft().OrderType, "");
}

TEST(ForeignDraft, StopPriceKindsAndAttribute)
{
    struct Case {
        const char* orderType;
        const char* method;
        bool stopPrice;
        bool stopLimit;
        const char* attribute;
    };
    // SLO and STI both carry a stop price, but only SLO is a stop limit. The attribute follows the
    // method alone: 2 gives IY, while 0 and an empty method give IN. The last case is a draft with
    // nothing chosen, which must count as a plain order without a stop.
    const Case cases[] = {
        {"LMT", "0", false, false, "IN"}, {"MKT", "2", false, false, "IY"}, {"SLO", "0", true, true, "IN"},
        {"STI", "2", true, false, "IY"},  {"", "", false, false, "IN"},
    };
    for (const Case& c : cases) {
        // These rules read only the draft's own texts, so it is filled by hand and needs no window
        // or lists.
        TForeignFuturesDraft draft;
        draft.OrderType = c.orderType;
        draft.Method = c.method;
        EXPECT_EQ(draft.CarriesStopPrice(), c.stopPrice) << c.orderType;
        EXPECT_EQ(draft.StopLimit(), c.stopLimit) << c.orderType;
        EXPECT_EQ(draft.Attribute(), c.attribute) << c.orderType << c.method;
    }
}

} // namespace

} // namespace foreigntab_test
