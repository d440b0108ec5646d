// The tick window against a local market in the test's process: without a symbol it says what
// to type; the symbol the host hands it shows the day's ticks, in time order, growing as the
// market trades, and comes back from the saved state. Screenshots: build/tests/ticktrail-*.png.
#include "modules/ticktrail/tickselfform.h"

#include "common/contracts/hostservices.h"
#include "common/forms/followedsymbol.h"
#include "platform/core/streams.h"
#include "components/forms/formbuilder.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/modulewindows.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

#include <string>
#include <vector>

namespace tickselfform_test {

namespace {

using plat::test::PumpUntil;

struct TickTrailWindow : plat::test::LocalMarketWindowTest {
    TickTrailWindow() : plat::test::LocalMarketWindowTest(200) { }
};

// The times under the volume bars have a line of their own, inside the chart's area, at every
// size a window gives the chart.
TEST(TickTrailChart, TheTimesLieUnderTheBarsNotOverThem)
{
    QFont font;
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    for (const QRect& area : {QRect(0, 0, 300, 200), QRect(4, 30, 900, 600), QRect(0, 0, 120, 80)}) {
        const TTickSelfForm::TChartLayout layout = TTickSelfForm::ChartLayout(area, metrics);
        EXPECT_LT(layout.prices.bottom(), layout.volumes.top()) << area.width();
        EXPECT_GT(layout.times.top(), layout.volumes.bottom()) << area.width();
        EXPECT_GE(layout.times.height(), metrics.height()) << area.width();
        EXPECT_LE(layout.times.bottom(), area.bottom()) << area.width();
    }
}

TEST_F(TickTrailWindow, ShowsTheDaysTicksOfTheSymbolHandedToItAndKeepsIt)
{
    auto* form = new TTickSelfForm(nullptr);
    form->resize(300, 520); // a column: the chart over the latest ticks
    form->show();
    // The window paints itself and binds no handler by name: nothing waits for a handler.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    EXPECT_TRUE(form->Ticks().empty());

    records::TQuoteSymbolRecord* stock = Symbol(1, "2330");
    ASSERT_NE(stock, nullptr);
    ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(stock));
    ASSERT_TRUE(PumpUntil([&] { return form->Ticks().size() >= 5; }, 30000));
    const std::size_t seen = form->Ticks().size();
    ASSERT_TRUE(PumpUntil([&] { return form->Ticks().size() > seen; }, 30000)) << "the market trades on";
    const std::vector<TTickSelfForm::Tick> ticks = form->Ticks();
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_LE(ticks[i - 1].time, ticks[i].time) << i;
    for (const TTickSelfForm::Tick& t : ticks)
        EXPECT_NEAR(t.price, 1060, 1060 * 0.1) << t.time;
    modulewindows::Shot(form, "ticktrail-column.png");
    form->resize(520, 260);
    modulewindows::Shot(form, "ticktrail-window.png");

    TMemoryStream saved;
    form->ExportParam(&saved);
    delete form;
    auto* again = new TTickSelfForm(nullptr);
    again->ImportParam(&saved);
    EXPECT_EQ(again->Followed().Record(), stock);
    delete again;
}

} // namespace

} // namespace tickselfform_test
