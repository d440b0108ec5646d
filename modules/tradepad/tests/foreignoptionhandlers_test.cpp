// The foreign option tab's handlers on their own, over bare controls (no form): a product's
// months, a month's calls and puts, the strikes of the pressed side button by value, the centred
// strike as the user's choice and the kept one otherwise, and the condition list at set-up.
#include "modules/tradepad/shared/foreignoptionpanel.h"

#include "common/records/orderrecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace foreignoptionhandlers_test {

namespace {

using orderpanels::TForeignOptionPanel;

std::vector<std::string> Items(const TComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->ItemCount(); ++i)
        items.push_back(combo->ItemText(i));
    return items;
}

class RecordingServices final : public orderpanels::TForeignOptionServices {
public:
    bool OnLine() const override { return true; }
    const std::vector<void*>* Categories() override { return categories.empty() ? nullptr : &categories; }
    bool ConditionAdmitted(int bit) override { return bit != 1; }
    void ListContracts(records::TExchCateData*, std::vector<void*>& found, std::vector<std::string>& months) override
    {
        found = contracts;
        months = {"202406", "202409"};
    }
    void StrikeTaken() override { ++strikesTaken; }
    void ContractChosen(records::SymbolRecord* contract) override { chosen.push_back(contract); }
    void MarketPriceCondition(TEdit*, TComboBox*) override { }
    void ShowPressedSide(int side) override { pressed.push_back(side); }
    void PaintSide(int side) override { painted.push_back(side); }

    std::vector<void*> categories;
    std::vector<void*> contracts;
    int strikesTaken = 0;
    std::vector<records::SymbolRecord*> chosen;
    std::vector<int> pressed;
    std::vector<int> painted;
};

class ForeignOptionHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        for (TComboBox** combo : {&exchange, &product, &month, &strike, &method, &condition})
            *combo = new TComboBox(nullptr, window.get());
        exchange->AddItem("CME選擇權", &cme);
        exchange->SetItemIndex(0);
        product->AddItem("小S&P選", &es);
        product->SetItemIndex(0);
        // June: calls 5000, 4800, 5200 and 10000 (a text that sorts first), puts 4700 and 5300;
        // September: a call at 5100.
        Contract("202406", "5000", 'C');
        Contract("202406", "4800", 'C');
        Contract("202406", "5200", 'C');
        Contract("202406", "10000", 'C');
        Contract("202406", "4700", 'P');
        Contract("202406", "5300", 'P');
        Contract("202409", "5100", 'C');
        for (int tag = 0; tag < 4; ++tag) {
            buttons[tag] = new TBitBtn(nullptr, window.get());
            buttons[tag]->SetTag(tag);
        }
    }

    void Contract(const char* monthText, const char* strikeText, char side)
    {
        records::SymbolRecord& record = symbols.emplace_back();
        std::memset(&record, 0, sizeof record);
        std::strncpy(record.ContractMonth, monthText, sizeof record.ContractMonth - 1);
        std::strncpy(record.SecondShortText, strikeText, sizeof record.SecondShortText - 1);
        record.KindText[0] = side;
        services.contracts.push_back(&record);
    }

    TForeignOptionPanel Panel()
    {
        orderpanels::TForeignOptionControls c;
        c.Exchange = exchange;
        c.Product = product;
        c.Month = month;
        c.Strike = strike;
        c.Method = method;
        c.Condition = condition;
        c.Sides = {buttons[0], buttons[1], buttons[2], buttons[3]};
        return TForeignOptionPanel(c, {&contracts, &calls, &puts, &sideIndex}, &services);
    }

    std::unique_ptr<QWidget> window;
    TComboBox* exchange = nullptr;
    TComboBox* product = nullptr;
    TComboBox* month = nullptr;
    TComboBox* strike = nullptr;
    TComboBox* method = nullptr;
    TComboBox* condition = nullptr;
    TBitBtn* buttons[4] = {};
    records::TExchCateData cme{};
    records::TExchCateData es{};
    std::deque<records::SymbolRecord> symbols;
    std::vector<void*> contracts;
    std::vector<void*> calls;
    std::vector<void*> puts;
    std::int32_t sideIndex = -1;
    RecordingServices services;
};

TEST_F(ForeignOptionHandlers, TheMonthAndTheSideButtonChooseTheStrikes)
{
    // Before a side button is pressed the product lists its months, no strikes.
    Panel().ProductChanged(product);
    EXPECT_EQ(Items(month), (std::vector<std::string>{"202406", "202409"}));
    EXPECT_EQ(month->Text(), "202406");
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(puts.size(), 2u);
    EXPECT_EQ(strike->ItemCount(), 0);

    // Selling a call lists the month's calls by strike value, the shown strike none yet.
    Panel().SideClicked(buttons[2]);
    EXPECT_EQ(sideIndex, 2);
    EXPECT_EQ(services.pressed, std::vector<int>{2});
    EXPECT_EQ(services.painted, std::vector<int>{1}); // a sell
    EXPECT_EQ(Items(strike), (std::vector<std::string>{"4800", "5000", "5200", "10000"}));
    EXPECT_EQ(strike->ItemIndex(), -1);
    EXPECT_EQ(strike->Tag(), 0);
    EXPECT_TRUE(services.chosen.empty());

    // A month chosen by the user centres the strikes and takes the middle one as the user's.
    Panel().MonthChanged(month);
    EXPECT_EQ(strike->Text(), "5200");
    ASSERT_EQ(services.chosen.size(), 1u);
    EXPECT_EQ(reinterpret_cast<records::SymbolRecord*>(strike->Tag()), services.chosen.back());
    EXPECT_EQ(std::string(services.chosen.back()->SecondShortText), "5200");

    // Buying a put keeps the shown strike when the puts have it (they do not: nothing shown).
    Panel().SideClicked(buttons[1]);
    EXPECT_EQ(Items(strike), (std::vector<std::string>{"4700", "5300"}));
    EXPECT_EQ(strike->ItemIndex(), -1);
    EXPECT_EQ(strike->Tag(), 0);
    EXPECT_EQ(services.painted.back(), 0); // a buy

    // Another month: its own contracts; the chosen strike is kept by text across a side change.
    month->SetItemIndex(1);
    Panel().SideClicked(buttons[0]);
    Panel().MonthChanged(month);
    EXPECT_EQ(Items(strike), std::vector<std::string>{"5100"});
    EXPECT_EQ(strike->Text(), "5100");
    Panel().SideClicked(buttons[2]);
    EXPECT_EQ(strike->Text(), "5100");
    EXPECT_EQ(std::string(reinterpret_cast<records::SymbolRecord*>(strike->Tag())->SecondShortText), "5100");
    // A programmatic strike change is not the user's: linked windows are not told.
    EXPECT_EQ(services.chosen.size(), 2u);
    EXPECT_GE(services.strikesTaken, 4);
}

TEST_F(ForeignOptionHandlers, AProductChangeKeepsTheShownMonthAndTheSetUpFiltersTheConditions)
{
    Panel().ProductChanged(product);
    month->SetItemIndex(1);
    Panel().ProductChanged(nullptr);
    EXPECT_EQ(month->Text(), "202409");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(puts.empty());

    // IOC is not admitted here.
    Panel().FillConditions();
    EXPECT_EQ(Items(condition), (std::vector<std::string>{"ROD當盤有效", "FOK全部成交否則取消"}));
    EXPECT_EQ(condition->ItemIndex(), 0);
}

// A linked window's contract goes through the chain: exchange, product, month, the side button of
// the side asked for (swapped by the buy/sell convert, else the side pressed last) and the strike.
TEST_F(ForeignOptionHandlers, AContractIsChosenThroughTheChainWithItsSideButton)
{
    char commodity[] = "ES";
    char optionClass[] = "OPT";
    cme.CategoryId = es.CategoryId = 9;
    cme.SubCategoryId = -1;
    es.SubCategoryId = 1;
    cme.Exchange = es.Exchange = 7;
    cme.Enabled = es.Enabled = 1;
    es.CommodityCode = commodity;
    es.ProductType = optionClass;
    services.categories = {&cme, &es};
    for (records::SymbolRecord& record : symbols) {
        record.Key.exc = 7;
        std::strcpy(record.CommodityCode, "ES");
    }
    records::SymbolRecord& call5200 = symbols[2];
    records::SymbolRecord& put4700 = symbols[4];
    records::SymbolRecord& call5100 = symbols[6];

    struct Case {
        records::SymbolRecord* contract;
        std::int32_t side;
        bool swap;
        std::int32_t pressedBefore;
        std::int32_t pressed; // the side button pressed after, -1 none
        const char* strike; // the strike shown after; null: none chosen
        const char* month;
    };
    const Case cases[] = {
        {&call5200, 1, false, -1, 2, "5200", "202406"}, // sell a call
        {&call5200, 0, true, -1, 2, "5200", "202406"}, // a buy swapped into a sell
        {&put4700, 0, false, 3, 1, "4700", "202406"}, // buy a put whatever was pressed
        {&put4700, -1, false, 2, 3, "4700", "202406"}, // no side: the pressed one's sell
        {&call5100, -1, false, 1, 0, "5100", "202409"}, // no side: the pressed one's buy
        {&call5100, -1, false, -1, -1, nullptr, "202409"}, // nothing pressed: the chain stops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contract->SecondShortText) + " side " + std::to_string(c.side));
        sideIndex = c.pressedBefore;
        strike->Clear();
        strike->SetTag(0);
        services.chosen.clear();
        Panel().SelectContract(c.contract, c.side, c.swap);
        EXPECT_EQ(month->Text(), c.month);
        EXPECT_EQ(sideIndex, c.pressed);
        if (c.strike) {
            EXPECT_EQ(strike->Text(), c.strike);
            ASSERT_FALSE(services.chosen.empty());
            EXPECT_EQ(services.chosen.back(), c.contract);
        } else {
            EXPECT_EQ(strike->ItemCount(), 0);
        }
    }

    // A contract whose commodity no product category lists changes nothing.
    records::SymbolRecord other{};
    other.Key.exc = 7;
    std::strcpy(other.CommodityCode, "NQ");
    std::strcpy(other.ContractMonth, "202406");
    month->SetItemIndex(1);
    Panel().SelectContract(&other, 1, false);
    EXPECT_EQ(month->Text(), "202409");
}

} // namespace

} // namespace foreignoptionhandlers_test
