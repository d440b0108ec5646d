// The position book's rows of a reserve and their money, and the settings file as outside input.
#include "modules/intradaybook/daytradeprofit.h"
#include "modules/intradaybook/stopparam.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/positionsummary.h"
#include "common/records/orderrecords.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace daytradeprofit_test {

namespace {

using plat::test::TempAppRoot;

TEST(DayTradeRows, OpenQuantitiesOfTheParts)
{
    // The carried 3000 equal yesterday's 5000 less the 2000 of MarginItem1Sell, and today's 3000
    // equal what was bought today; the 1000 sold today reduce neither figure.
    TStockPositionSummary margin{};
    margin.MarginYesterday = 5000;
    margin.MarginItem1Sell = 2000;
    margin.MarginBoughtToday = 3000;
    margin.MarginSoldToday = 1000;
    margin.MarginCurrent = 7000;
    TOpenQuantities q = OpenQuantitiesOf(margin);
    EXPECT_EQ(q.CarriedLong, 3000u);
    EXPECT_EQ(q.TodayLong, 3000u);

    // Here the carried part keeps yesterday's full 5000 although 2000 were bought today, and
    // today's part is the 1000 sold short today.
    TStockPositionSummary shortSale{};
    shortSale.ShortYesterday = 5000;
    shortSale.ShortSoldToday = 1000;
    shortSale.ShortBoughtToday = 2000;
    shortSale.ShortCurrent = 4000;
    q = OpenQuantitiesOf(shortSale);
    EXPECT_EQ(q.TodayShort, 1000u);
    EXPECT_EQ(q.CarriedShort, 5000u);
}

TEST(DayTradeRows, FeesTaxAndProfit)
{
    // At a price of 50 the rate gives 50000 * 0.001425 = 71.25 for 1000 shares but only 7.125 for
    // 100. The small order expects a fee of 20, while its amount adds the plain 7.125 to 5000.
    const struct {
        std::uint32_t qty;
        double buyFee, buyAmount;
    } buys[] = {{1000, 71.25, 50071.25}, {100, 20, 5007.125}};
    for (const auto& b : buys) {
        TStopEntry e;
        e.Key.Side = 'B';
        e.Quantity = b.qty;
        e.BuyPrice = 50;
        TRsvProfit row(e.Key, &e);
        row.SetTradeFee(0.001425);
        EXPECT_NEAR(e.BuyFee, b.buyFee, 1e-9);
        EXPECT_NEAR(e.BuyAmount, b.buyAmount, 1e-9);
        EXPECT_TRUE(std::isnan(e.SellPrice) || std::isnan(row.Price));
    }
    TStopEntry e;
    e.Key.Side = 'B';
    e.Quantity = 1000;
    e.BuyPrice = 50;
    TRsvProfit row(e.Key, &e);
    row.SetTradeFee(0.001425);
    EXPECT_TRUE(std::isnan(row.Profit) || row.Profit == 0);
    // Selling 1000 at 51 gives 51000, less the fee of 72.675 and the tax of 153, which is
    // 50774.325. The profit is that less the buy amount of 50071.25, so 703.075, and the ratio is
    // the profit over the buy amount.
    row.SetPrice(51);
    EXPECT_NEAR(e.SellFee, 72.675, 1e-9);
    EXPECT_NEAR(e.Tax, 153, 1e-9);
    EXPECT_NEAR(e.SellAmount, 50774.325, 1e-9);
    EXPECT_NEAR(row.Profit, 703.075, 1e-6);
    EXPECT_NEAR(row.Ratio, 0.01404, 1e-5);
}

TEST(StopParamFile, DefaultsAndRefusedValues)
{
    TempAppRoot root;
    const struct {
        const char* text;
        TStopPercents expect;
        double fee;
    } cases[] = {
        {"", {1, 2, 1, 1, 2}, 0.001425},
        {"[Property]\nTradeFee=0.002\n[StopLimite]\nProfit1=3\nProfit2=5\nExecute=2\nLoss1=2\nLoss2=4\n",
         {3, 5, 2, 2, 4},
         0.002},
        {"[Property]\nTradeFee=-1\n[StopLimite]\nProfit1=0\nProfit2=5\nLoss1=100\nLoss2=4\n",
         {1, 2, 1, 1, 2},
         0.001425},
        {"[Property]\nTradeFee=nan\n[StopLimite]\nProfit1=6\nProfit2=5\nLoss1=3\nLoss2=2\n", {1, 2, 1, 1, 2}, 0.001425},
    };
    // The third case has values out of range, the fourth has first levels above the second ones.
    // In both, a value that is fine alone, such as Profit2=5, gives way to the default together
    // with its partner.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        root.Write("Config/DayTradeProfit.ini", c.text);
        TStopParam p(root.Path() + "Config");
        EXPECT_EQ(p.Percents().Profit1, c.expect.Profit1);
        EXPECT_EQ(p.Percents().Profit2, c.expect.Profit2);
        EXPECT_EQ(p.Percents().Execute, c.expect.Execute);
        EXPECT_EQ(p.Percents().Loss1, c.expect.Loss1);
        EXPECT_EQ(p.Percents().Loss2, c.expect.Loss2);
        EXPECT_DOUBLE_EQ(p.TradeFee(), c.fee);
    }
    TStopParam p(root.Path() + "Config");
    // The second call passes the same percentages, so it must not count as a change.
    int notices = 0;
    p.OnStopChanged = [&](const TStopPercents&) { ++notices; };
    p.SetStopLevels({2, 3, 1, 1, 2});
    p.SetStopLevels({2, 3, 1, 1, 2});
    EXPECT_EQ(notices, 1);
    p.SetTradeFee(0.003);
    p.SetTradeFee(2); // no fraction of the money
    // A second object reads the file anew, which proves that the setters saved at once and that
    // the refused rate of 2 did not replace 0.003.
    TStopParam again(root.Path() + "Config");
    EXPECT_EQ(again.Percents().Profit1, 2);
    EXPECT_DOUBLE_EQ(again.TradeFee(), 0.003);
    EXPECT_EQ(TStopParam::CheckProfit(0, 2, 1), 1);
    EXPECT_EQ(TStopParam::CheckProfit(3, 2, 1), 2);
    EXPECT_EQ(TStopParam::CheckProfit(1, 2, 0), 3);
    EXPECT_EQ(TStopParam::CheckLoss(2, 1), 2);
}

} // namespace

} // namespace daytradeprofit_test
