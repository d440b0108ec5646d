// The best bids and asks window against a local market in the test's process: without a symbol
// it says what to type; the symbol the host hands it (the symbol search's choice) shows five
// levels, bids falling and asks rising from the best, and comes back from the saved state.
// Screenshot: build/tests/depthpane-window.png.
#include "modules/depthpane/otherquoteform.h"

#include "common/contracts/hostservices.h"
#include "common/forms/followedsymbol.h"
#include "platform/core/streams.h"
#include "components/forms/formbuilder.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/modulewindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace otherquoteform_test {

namespace {

using plat::test::PumpUntil;

struct DepthPaneWindow : plat::test::LocalMarketWindowTest { };

double Number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

TEST_F(DepthPaneWindow, ShowsTheFiveLevelsOfTheSymbolHandedToItAndKeepsIt)
{
    auto* form = new TOtherQuoteForm(nullptr);
    form->resize(360, 260);
    form->show();
    // The window paints itself and binds no handler by name: nothing waits for a handler.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    EXPECT_EQ(form->Levels()[0].bid, "") << "no symbol yet";
    modulewindows::Shot(form, "depthpane-empty.png");

    records::TQuoteSymbolRecord* stock = Symbol(1, "2330");
    ASSERT_NE(stock, nullptr);
    ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(stock));
    ASSERT_TRUE(PumpUntil([&] { return !form->Levels()[4].ask.empty() && !form->Levels()[4].bid.empty(); }, 20000));
    const std::vector<TOtherQuoteForm::Level> levels = form->Levels();
    EXPECT_LT(Number(levels[0].bid), Number(levels[0].ask));
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_LT(Number(levels[i].bid), Number(levels[i - 1].bid)) << i;
        EXPECT_GT(Number(levels[i].ask), Number(levels[i - 1].ask)) << i;
        EXPECT_GT(Number(levels[i].bidSize), 0) << i;
    }
    modulewindows::Shot(form, "depthpane-window.png");

    TMemoryStream saved;
    form->ExportParam(&saved);
    delete form;
    auto* again = new TOtherQuoteForm(nullptr);
    again->ImportParam(&saved);
    EXPECT_EQ(again->Followed().Record(), stock);
    delete again;
}

} // namespace

} // namespace otherquoteform_test
