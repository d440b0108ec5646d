// The caption notice to the host over bare boxes (no form), in both windows' styles: the account
// and the tab's symbol, the tabs that name none, the foreign futures caption and the quote record
// the window follows.
#include "modules/tradepad/shared/ownercaption.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ownercaption_test {

namespace {

class OwnerCaption : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        findSymbol = pricelink::FindSymbol;
        pricelink::FindSymbol = nullptr;
        window = std::make_unique<QWidget>();
        for (TComboBox** box : {&accounts, &stocks, &futures, &months, &exchanges, &contracts})
            *box = new TComboBox(nullptr, window.get());
        accounts->AddItem("9A95-2222222", nullptr);
        accounts->SetItemIndex(0);
        records::PutField(stock.Name, "TSMC");
        records::PutField(contract.Name, "Nikkei");
        exchanges->SetText("SGX");
        caption = std::make_unique<orderpanels::TOwnerCaption>(
            orderpanels::TOwnerCaptionLinks{
                .Embedded = [] { return true; },
                .Accounts = [this] { return accounts; },
                .ActiveTab = [] { return 0; },
                .Reloading = [] { return false; },
                .ReportedTab = [this]() -> std::int32_t& { return reported; },
                .SymbolBox = [this](int tab) -> TComboBox* {
                    return tab == 0 ? stocks : tab == 2 ? futures : tab == 6 && orderForm() ? stocks : nullptr;
                },
                .FollowQuote = [this](records::TQuoteSymbolRecord* quote) { followed.push_back(quote); },
                .SimpleOptions = [] { return true; },
                .ComposeOption = [this] { return optionComposed; },
                .OptionMonths = [this] { return months; },
                .ComplexText = {},
                .ForeignExchanges = [this] { return exchanges; },
                .ForeignContracts = [this] { return contracts; },
                .ResolveForeign = [this](const std::string& text) { return text == "NK"; },
                .Owner = {},
            },
            orderForm() ? orderpanels::TOwnerCaptionStyle{} : orderpanels::AlertFormOwnerCaptionStyle());
    }
    void TearDown() override { pricelink::FindSymbol = findSymbol; }

    bool orderForm() const { return GetParam(); }

    decltype(pricelink::FindSymbol) findSymbol = nullptr;
    std::unique_ptr<QWidget> window;
    TComboBox *accounts = nullptr, *stocks = nullptr, *futures = nullptr, *months = nullptr;
    TComboBox *exchanges = nullptr, *contracts = nullptr;
    records::SymbolRecord stock{}, contract{};
    std::int32_t reported = -1;
    bool optionComposed = false;
    std::vector<records::TQuoteSymbolRecord*> followed;
    std::unique_ptr<orderpanels::TOwnerCaption> caption;
};

TEST_P(OwnerCaption, TheAccountThenTheSymbolOfTheTab)
{
    stocks->SetTag(reinterpret_cast<std::intptr_t>(&stock));
    EXPECT_EQ("9A95-2222222 : TSMC", caption->CaptionText(0));
    // The odd-lot tab names the stock tab's symbol on the order form only.
    EXPECT_EQ(orderForm() ? "9A95-2222222 : TSMC" : "9A95-2222222 : ", caption->CaptionText(6));
    // A tab without a symbol: the account alone, and the followed quote is none.
    EXPECT_EQ("9A95-2222222 : ", caption->CaptionText(2));
    EXPECT_EQ(std::vector<records::TQuoteSymbolRecord*>{nullptr}, followed);
    // An option that does not compose, and the foreign option tab, name nothing.
    EXPECT_EQ("9A95-2222222 : ", caption->CaptionText(3));
    EXPECT_EQ("9A95-2222222 : ", caption->CaptionText(5));
    accounts->Clear();
    EXPECT_EQ("TSMC", caption->CaptionText(0));
}

TEST_P(OwnerCaption, TheForeignFuturesContract)
{
    struct Case {
        const char* Typed;
        const char* OrderForm;
        const char* AlertForm;
    };
    const Case cases[] = {
        {"", "9A95-2222222 : ", ""},
        {"XX", "9A95-2222222 : ", "XX"},
        {"NK", "9A95-2222222 : SGX\\Nikkei", "SGX\\Nikkei"},
    };
    contracts->SetTag(reinterpret_cast<std::intptr_t>(&contract));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        contracts->SetText(c.Typed);
        EXPECT_EQ(orderForm() ? c.OrderForm : c.AlertForm, caption->CaptionText(4));
    }
}

TEST_P(OwnerCaption, OnlyTheActiveTabOfAnEmbeddedWindowIsReported)
{
    caption->NotifyOwnerCaption(2);
    EXPECT_EQ(-1, reported);
    caption->NotifyOwnerCaption(0);
    EXPECT_EQ(0, reported);
}

INSTANTIATE_TEST_SUITE_P(Windows, OwnerCaption, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OrderForm" : "AlertForm";
                         });

} // namespace

} // namespace ownercaption_test
