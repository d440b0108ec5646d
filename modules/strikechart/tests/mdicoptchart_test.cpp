// The option chart against a local market's option chain in the test's process: the payoff at
// expiry and the break-evens of the strategies a strategy board describes; an option typed into
// it, bought, then sold when the side is flipped beside it; the legs back from the saved state.
// Screenshot: build/tests/strikechart-window.png.
#include "modules/strikechart/mdicoptchart.h"

#include "common/contracts/hostservices.h"
#include "common/options/option.h"
#include "common/options/optstrategy.h"
#include "platform/core/streams.h"
#include "components/forms/formbuilder.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/modulewindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mdicoptchart_test {

namespace {

struct StrikeChartWindow : plat::test::LocalMarketWindowTest {
    // The near month's option of this strike, a call or a put (puts carry the letters M to X).
    records::TQuoteSymbolRecord* Option(int strike, bool call)
    {
        return Symbol(2, "TXO" + std::to_string(strike) + (call ? "A7" : "M7"), 3);
    }
};

TEST_F(StrikeChartWindow, ThePayoffAndBreakEvensOfTheStrategyDescribed)
{
    struct Case {
        const char* name;
        int legs;
        int strike1;
        bool call1;
        std::uint8_t side1;
        double premium1;
        int strike2;
        bool call2;
        std::uint8_t side2;
        double premium2;
        std::vector<double> breakEvens;
        std::vector<std::pair<double, double>> payoffs; // settlement, points
    };
    const Case cases[] = {
        {"bought call", 1, 22800, true, 1, 100, 0, true, 0, 0, {22900}, {{22500, -100}, {23100, 200}}},
        {"sold put", 1, 22800, false, 2, 80, 0, true, 0, 0, {22720}, {{22500, -220}, {23000, 80}}},
        {"bull call spread", 2, 22800, true, 1, 150, 22900, true, 2, 100, {22850}, {{22700, -50}, {23000, 50}}},
        {"bought straddle",
         2,
         22800,
         true,
         1,
         100,
         22800,
         false,
         1,
         100,
         {22600, 23000},
         {{22800, -200}, {23300, 300}}},
    };
    auto* form = new TMDICOptChart(nullptr);
    form->resize(420, 300);
    form->show();
    // The window paints itself and binds no handler by name: nothing waits for a handler.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStrategyDescription d{};
        d.Kind = kStrategyDescriptionKind;
        d.Type = 1;
        d.LegCount = c.legs;
        d.Leg1Record = Option(c.strike1, c.call1);
        d.Leg1Side = c.side1;
        d.Leg1Premium = c.premium1;
        if (c.legs == 2) {
            d.Leg2Record = Option(c.strike2, c.call2);
            d.Leg2Side = c.side2;
            d.Leg2Premium = c.premium2;
        }
        ASSERT_NE(d.Leg1Record, nullptr);
        form->ShowStrategy(d);
        ASSERT_EQ(static_cast<int>(form->Legs().size()), c.legs);
        EXPECT_EQ(form->BreakEvens(), c.breakEvens);
        for (const auto& [settlement, points] : c.payoffs)
            EXPECT_DOUBLE_EQ(form->ProfitAt(settlement), points) << settlement;
    }
    modulewindows::Shot(form, "strikechart-window.png");
    delete form;
}

TEST_F(StrikeChartWindow, AnOptionTypedIsBoughtUntilItsSideIsFlippedAndComesBack)
{
    auto* form = new TMDICOptChart(nullptr);
    EXPECT_TRUE(form->Legs().empty());
    records::TQuoteSymbolRecord* call = Option(22800, true);
    ASSERT_NE(call, nullptr);
    // The option's quote comes as the answer to its subscription (the market streams only what a
    // client subscribed to), on a loaded machine a while after.
    pricelink::RegisterSymbol(main, call);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return TOption(call).GetTradePremium(1) > 0; }, 20000));
    ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(call));
    ASSERT_EQ(form->Legs().size(), 1u);
    EXPECT_EQ(form->Legs()[0].side, 1);
    EXPECT_EQ(form->Legs()[0].strike, 22800);
    EXPECT_GT(form->Legs()[0].premium, 0) << "the option's ask or reference price";
    ::SendMessage(form->Handle(), TMDICOptChart::kSideMessage, 0, 2);
    EXPECT_EQ(form->Legs()[0].side, 2);
    // A stock is no option: the chart keeps its option.
    ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(Symbol(1, "2330")));
    EXPECT_EQ(form->Legs()[0].record, call);

    TMemoryStream saved;
    form->ExportParam(&saved);
    const double premium = form->Legs()[0].premium;
    delete form;
    auto* again = new TMDICOptChart(nullptr);
    again->ImportParam(&saved);
    ASSERT_EQ(again->Legs().size(), 1u);
    EXPECT_EQ(again->Legs()[0].record, call);
    EXPECT_EQ(again->Legs()[0].side, 2);
    EXPECT_DOUBLE_EQ(again->Legs()[0].premium, premium);
    delete again;
}

} // namespace

} // namespace mdicoptchart_test
