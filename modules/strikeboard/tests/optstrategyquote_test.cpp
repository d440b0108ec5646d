// The option strategy board against a local market's option chain in the test's process: the
// near month's chain around the money; each kind of strategy takes its legs from it (one leg at
// the money, a spread's second leg a strike above or below as the strategy asks, a time spread's
// the next month) and is described with its figures; the strategy comes back from the saved
// state. Screenshots: build/tests/strikeboard-*.png.
#include "modules/strikeboard/optstrategyquote.h"

#include "common/options/option.h"
#include "common/options/optstrategy.h"
#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "components/forms/formbuilder.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/modulewindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace optstrategyquote_test {

namespace {

using plat::test::PumpUntil;

struct StrikeBoardWindow : plat::test::LocalMarketWindowTest { };

std::string Code(const records::TQuoteSymbolRecord* r)
{
    return r ? std::string(r->Key.sno, strnlen(r->Key.sno, sizeof r->Key.sno)) : "-";
}

TEST_F(StrikeBoardWindow, EachStrategyTakesItsLegsFromTheChainAroundTheMoney)
{
    // The legs' quotes come as answers to their subscriptions (the market streams only what a
    // client subscribed to), on a loaded machine a while after: the figures below need them.
    for (const char* code : {"TXO22700A7", "TXO22800A7", "TXO22900A7", "TXO22700M7", "TXO22800M7", "TXO22800B7"}) {
        records::TQuoteSymbolRecord* option = Symbol(2, code, 3);
        ASSERT_NE(option, nullptr) << code;
        pricelink::RegisterSymbol(main, option);
        ASSERT_TRUE(PumpUntil(
            [&] { return TOption(option).GetTradePremium(1) > 0 && TOption(option).GetTradePremium(2) > 0; }, 20000))
            << code;
    }
    auto* form = new TOptStrategyQuote(nullptr);
    // The window paints itself and binds no handler by name: nothing waits for a handler.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    form->resize(640, 420);
    form->show();
    TMemoryStream empty;
    form->ImportParam(&empty); // as a window placed from the catalogue
    ASSERT_EQ(form->Months().size(), 2u) << "the near month and the one after";
    ASSERT_EQ(form->Rows().size(), 11u);
    ASSERT_GE(form->MoneyRow(), 0);
    EXPECT_EQ(form->Rows()[static_cast<std::size_t>(form->MoneyRow())].strike, 22800);
    EXPECT_EQ(form->StrategyType(), 0);
    EXPECT_TRUE(form->Legs().empty());
    modulewindows::Shot(form, "strikeboard-empty.png");

    struct Case {
        int type;
        std::vector<std::string> legs; // side and code
    };
    const Case cases[] = {
        {1, {"1 TXO22800A7"}}, // 大漲: a call bought at the money
        {4, {"2 TXO22800M7"}}, // 不跌: a put sold
        {5, {"1 TXO22800A7", "1 TXO22800M7"}}, // a straddle bought, equal strikes
        {7, {"1 TXO22800A7", "2 TXO22900A7"}}, // bull call spread: the higher call sold
        {9, {"1 TXO22800A7", "2 TXO22700A7"}}, // bear call spread: the lower call sold
        {10, {"1 TXO22800M7", "2 TXO22700M7"}}, // bear put spread
        {15, {"1 TXO22800A7", "2 TXO22800B7"}}, // a time spread: the next month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        form->ChooseStrategy(c.type);
        std::vector<std::string> legs;
        for (const TOptStrategyQuote::Leg& l : form->Legs())
            legs.push_back(std::to_string(l.side) + " " + Code(l.record));
        EXPECT_EQ(legs, c.legs);
        const TStrategyDescription& d = form->Description();
        EXPECT_EQ(d.Kind, kStrategyDescriptionKind);
        EXPECT_EQ(d.Type, c.type);
        EXPECT_EQ(d.LegCount, static_cast<int>(c.legs.size()));
        EXPECT_EQ(d.Leg1Record, form->Legs()[0].record);
        EXPECT_EQ(d.Leg1Strike, static_cast<std::int32_t>(form->Legs()[0].strike * 1000));
        EXPECT_GT(d.Leg1Premium, 0);
    }
    // A bull call spread: the profit and loss are bounded, the break-even between the strikes.
    form->ChooseStrategy(7);
    const TStrategyDescription& spread = form->Description();
    const double net = form->Legs()[0].premium - form->Legs()[1].premium;
    EXPECT_NEAR(spread.LowBreakEven / 1000.0, 22800 + net, 0.01);
    EXPECT_EQ(spread.HighBreakEven, 0);
    EXPECT_NEAR(spread.ProfitFigure / 1000.0, 100 - net, 0.01);
    EXPECT_NEAR(spread.LossFigure / 1000.0, -net, 0.01);
    modulewindows::Shot(form, "strikeboard-window.png");
    // A call bought: the profit is unlimited, the loss its premium.
    form->ChooseStrategy(1);
    EXPECT_EQ(form->Description().ProfitFigure, -1);
    EXPECT_NEAR(form->Description().LossFigure / 1000.0, -form->Legs()[0].premium, 0.01);
    form->ChooseStrategy(7);

    TMemoryStream saved;
    form->ExportParam(&saved);
    delete form;
    auto* again = new TOptStrategyQuote(nullptr);
    again->ImportParam(&saved);
    EXPECT_EQ(again->StrategyType(), 7);
    ASSERT_EQ(again->Legs().size(), 2u);
    EXPECT_EQ(Code(again->Legs()[1].record), "TXO22900A7");
    // Restored, the board describes its legs again once the windows restored beside it have
    // taken their own (older) states; and a leg's premium, with the figures, follows its trades.
    records::TQuoteSymbolRecord* bought = again->Legs()[0].record;
    bought->LAST = 333;
    EXPECT_TRUE(
        PumpUntil([&] { return again->Description().Leg1Premium == TOption(bought).GetTradePremium(1); }, 5000));
    bought->LAST = 334;
    ::SendMessage(again->Handle(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(bought), 1);
    EXPECT_EQ(again->Legs()[0].premium, TOption(bought).GetTradePremium(1));
    EXPECT_EQ(again->Description().Leg1Premium, again->Legs()[0].premium);
    EXPECT_NEAR(again->Description().LossFigure / 1000.0, -(again->Legs()[0].premium - again->Legs()[1].premium), 0.01);
    // Another type than 1 to 16 clears the strategy.
    again->ChooseStrategy(kStrategyNone);
    EXPECT_TRUE(again->Legs().empty());
    delete again;
}

} // namespace

} // namespace optstrategyquote_test
