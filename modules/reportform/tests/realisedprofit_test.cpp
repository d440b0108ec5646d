// The day's realised profit at average cost: a table of fill sequences and what each book
// realised; the fill price texts as the order server writes them.
#include "modules/reportform/realisedprofit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace realisedprofit_test {

namespace {

struct TCase {
    const char* Name;
    double OpenQuantity; // held before the day
    double OpenAverage;
    std::vector<TRealisedBook::TFill> Fills; // of book "A" unless named
    double Realised; // of book "A"; NaN: none
};

// Time comes before the point value here, the reverse of TFill, so most cases can leave the point
// at 1.
TRealisedBook::TFill F(double quantity, double price, std::int64_t time, double point = 1)
{
    return {"A", quantity, price, point, time};
}

TEST(RealisedBook, ClosingFillsRealiseAgainstTheAverageCost)
{
    // NaN plays two parts: an expected result of none, and a point value that is not known.
    const double none = std::nan("");
    // Selling 3000 with 1000 held at 600 realises 1000 x 5 = 5000 and leaves 2000 short at 605;
    // buying those back at 601 adds 2000 x 4 = 8000. The futures case gives 2 x 10 x 200 = 4000.
    const std::vector<TCase> cases = {
        {"a buy alone realises nothing", 0, 0, {F(2000, 600, 1)}, none},
        {"bought, half sold higher", 0, 0, {F(2000, 600, 1), F(-1000, 612, 2)}, 12000},
        {"two buys average, all sold", 0, 0, {F(1000, 600, 1), F(1000, 610, 2), F(-2000, 600, 3)}, -10000},
        {"sold ahead, bought back lower", 0, 0, {F(-1000, 620, 1), F(1000, 610, 2)}, 10000},
        {"a sale beyond the holding opens a short at its price",
         0,
         0,
         {F(1000, 600, 1), F(-3000, 605, 2), F(2000, 601, 3)},
         5000 + 8000},
        {"fills counted in time order, not in the order given", 0, 0, {F(-1000, 612, 2), F(2000, 600, 1)}, 12000},
        {"yesterday's holding sold today", 3000, 580, {F(-1000, 600, 1)}, 20000},
        {"futures by the point value", 0, 0, {F(2, 17000, 1, 200), F(-2, 17010, 2, 200)}, 4000},
        {"an unknown point value is unknown profit", 0, 0, {F(1, 17000, 1, none), F(-1, 17010, 2, none)}, none},
    };
    for (const TCase& c : cases) {
        TRealisedBook book;
        // With quantity 0 Open stores nothing, so A then starts from its fills alone.
        book.Open("A", c.OpenQuantity, c.OpenAverage);
        for (const auto& f : c.Fills)
            book.Add(f);
        // B realises 5 x (90 - 100) = -50 in each case, and its times 0 and 9 lie around A's 1 to
        // 3.
        book.Add({"B", 5, 100, 1, 0}); // another book changes nothing of A
        book.Add({"B", -5, 90, 1, 9});
        const auto realised = book.Realised();
        EXPECT_DOUBLE_EQ(-50, realised.at("B")) << c.Name;
        const auto it = realised.find("A");
        // A NaN profit is not equal to 0, so it passes this branch by and is checked below.
        if (std::isnan(c.Realised) && (it == realised.end() || it->second == 0)) {
            EXPECT_TRUE(it == realised.end() || it->second == 0) << c.Name;
            continue;
        }
        ASSERT_NE(it, realised.end()) << c.Name;
        // NaN never equals itself, so EXPECT_DOUBLE_EQ could not confirm it.
        if (std::isnan(c.Realised))
            EXPECT_TRUE(std::isnan(it->second)) << c.Name << " " << it->second;
        else
            EXPECT_DOUBLE_EQ(c.Realised, it->second) << c.Name;
    }
}

TEST(RealisedBook, FillPriceReadsTheServersTexts)
{
    double price = 0;
    for (const auto& [text, want] : std::vector<std::pair<std::string, double>>{
             {"S1060.00", 1060}, {"22802", 22802}, {" 615.5", 615.5}, {"+12 ", 12}, {"M-3.5", -3.5}}) {
        // Ends the test at a failed read, as price could still hold the previous text's value.
        ASSERT_TRUE(FillPrice(text, price)) << text;
        EXPECT_DOUBLE_EQ(want, price) << text;
    }
    for (const char* bad : {"", "S", "   ", "abc", "12x"})
        EXPECT_FALSE(FillPrice(bad, price)) << bad;
}

} // namespace

} // namespace realisedprofit_test
