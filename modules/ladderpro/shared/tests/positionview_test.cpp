/*
 * Checks the position figures from raw details up to the label texts. The Reserve helper builds a
 * record with its details, the summary functions add them up, and the ladder functions turn the
 * sums into closable lots, profit and text. Several tests reuse one summary across calls on
 * purpose, so that a value left behind by the call before would show. The last test compares the
 * digit grouping with Python's own.
 */
#include "modules/ladderpro/shared/positionview.h"

#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace positionview_test {

namespace {

// A reserve of one market with its position details; Done() lists them once all are added.
class Reserve {
public:
    explicit Reserve(std::int32_t market)
    {
        record.Market = market;
        record.Details = records::NewRecordList();
    }
    // The list is freed here once, which is why copying is ruled out below: a copy would free the
    // same list again.
    ~Reserve() { records::FreeRecordList(record.Details); }
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;
    // Returns the object itself, so that the details of one reserve can be chained in a single
    // statement.
    Reserve& Add(char method, char side, std::int32_t item, double value, double amount = 0, double third = 0)
    {
        details_.push_back(records::PositionDetail{record.Market, method, side, item, value, amount, third, 1});
        return *this;
    }
    const records::ReserveRecord* Done()
    {
        // The list is given the elements' addresses, and a growing vector may move its elements.
        // Appending therefore waits until the last Add, and Done is to be called once, as a second
        // call would append the details again.
        for (records::PositionDetail& d : details_)
            records::RecordListAppend(record.Details, &d);
        return &record;
    }
    records::ReserveRecord record{};

private:
    std::vector<records::PositionDetail> details_;
};

TEST(FuturesSummary, ComputedOffsetNetsAndAverages)
{
    Reserve r(7);
    // Three bought against five sold: the smaller side, 3, is the offset and leaves 2 net short.
    // Their average is (90500 - 54000) / 2 = 18250.
    r.Add('0', 'B', 0, 3, 54000).Add('0', 'S', 2, 5, 90500);
    TFuturesPositionSummary s;
    SummarizeFuturesPosition(r.Done(), &s);
    EXPECT_EQ(s.OffsetQty, 3);
    EXPECT_EQ(s.NetLong, 0);
    EXPECT_EQ(s.NetShort, 2);
    EXPECT_DOUBLE_EQ(s.AvgShortPrice, (90500.0 - 54000.0) / 2); // from the amounts: no item 5

    Reserve given(16);
    // Here the details bring the results themselves: item 3 the offset of 4, two of item 4 the net
    // long of 2 + 1, and item 5 the average short price.
    given.Add('0', 'B', 3, 4, 0, 1.5).Add('0', 'B', 4, 2).Add('0', 'B', 4, 1).Add('0', 'S', 5, 17990);
    SummarizeFuturesPosition(given.Done(), &s);
    EXPECT_EQ(s.OffsetQty, 4);
    EXPECT_EQ(s.NetLong, 3); // item 4 summed, kept since item 3 came
    EXPECT_DOUBLE_EQ(s.Item3Third, 1.5);
    EXPECT_DOUBLE_EQ(s.AvgShortPrice, 17990);

    Reserve stock(1);
    stock.Add('0', 'B', 0, 3);
    // The summary still holds the values of the reserve before, so the zeros below show that it
    // was cleared.
    SummarizeFuturesPosition(stock.Done(), &s);
    EXPECT_EQ(s.OffsetQty, 0); // other markets: zeroed only
    EXPECT_EQ(s.YesterdayBuy, 0);
}

TEST(StockClosables, MarginWithoutItem4AndLotTexts)
{
    Reserve r(1);
    // Without item 4 the current margin quantity is worked out as 5000 + 2000 - 1000 = 6000.
    r.Add('3', 'B', 0, 5000).Add('3', 'B', 2, 2000).Add('3', 'S', 2, 1000); // margin, no item 4
    r.Add('0', 'B', 0, 1000).Add('0', 'S', 2, 3000); // cash: 1000 - 3000 shares
    TStockPositionSummary s;
    ASSERT_TRUE(SummarizeStockPosition(r.Done(), &s));
    EXPECT_EQ(s.MarginCurrent, 6000);
    // Cash gives 1000 - 3000 = -2000 shares, shown as -2 lots. Yesterday's margin gives 5000 -
    // 1000 = 4000, shown as 4.
    const ladder::TClosableQuantities q = ladder::ClosableQuantities(s);
    EXPECT_EQ(ladder::CashNetText(q.CashNet, 1000), "-2");
    EXPECT_EQ(ladder::ClosableText(q.MarginYesterday, 1000), "4");
    EXPECT_EQ(ladder::ClosableText(0, 1000), "--");
    EXPECT_EQ(ladder::ClosableText(999, 1000), "--"); // under one lot
    EXPECT_EQ(ladder::CashNetText(0, 1000), "--");
    EXPECT_EQ(ladder::ClosableText(q.MarginYesterday, 0), "4000"); // no trade unit: shares
    const std::string hint = ladder::ClosableHint(s, 1000);
    // The hint must show the same quantities already divided by the unit, each in its place in the
    // formula.
    EXPECT_NE(hint.find("今賣成的數量 = 1 + 0 - 3  \n\r"), std::string::npos);
    EXPECT_NE(hint.find("昨餘融資數量 - 資賣成的數量 = 5 - 1  "), std::string::npos);
}

TEST(ReserveMatch, CategoryTwelveIsExchangeTwo)
{
    EXPECT_TRUE(ladder::ReserveMatchesSymbol(12, "TXFL6", 2, "TXFL6"));
    // Tested both ways round, since either number may stand on the reserve's side or the symbol's.
    EXPECT_TRUE(ladder::ReserveMatchesSymbol(2, "TXFL6", 12, "TXFL6"));
    EXPECT_TRUE(ladder::ReserveMatchesSymbol(1, "2330", 1, "2330"));
    // The symbol text is the same here, so the exchange alone has to rule the match out.
    EXPECT_FALSE(ladder::ReserveMatchesSymbol(12, "TXFL6", 1, "TXFL6"));
    EXPECT_FALSE(ladder::ReserveMatchesSymbol(2, "TXFL6", 2, "TXFA7"));
    EXPECT_FALSE(ladder::ReserveMatchesSymbol(2, "", 2, ""));
}

// RefreshPositions' walk: the first reserve of the symbol is summed into the summary of its kind,
// the other summary stays zero; without an order symbol both stay zero.
TEST(SymbolPositions, FirstMatchingReserveByKind)
{
    Reserve other(7);
    other.record.Exchange = 2;
    std::strcpy(other.record.Symbol, "TXFA7");
    other.Add('0', 'B', 4, 9);
    // Listed under exchange 12 and asked for under 2. It stands before the reserve with the exact
    // exchange and the same symbol, so it must win by its order in the list.
    Reserve night(7);
    night.record.Exchange = 12;
    std::strcpy(night.record.Symbol, "TXFL6");
    night.Add('0', 'B', 0, 3).Add('0', 'S', 2, 5, 90500);
    Reserve later(7);
    later.record.Exchange = 2;
    std::strcpy(later.record.Symbol, "TXFL6");
    later.Add('0', 'B', 4, 7);
    Reserve stock(1);
    stock.record.Exchange = 1;
    std::strcpy(stock.record.Symbol, "2330");
    stock.Add('0', 'B', 0, 2000);
    // Done returns a const record while the functions take mutable pointers, hence the casts.
    const std::vector<records::ReserveRecord*> reserves = {
        const_cast<records::ReserveRecord*>(other.Done()), const_cast<records::ReserveRecord*>(night.Done()),
        const_cast<records::ReserveRecord*>(later.Done()), const_cast<records::ReserveRecord*>(stock.Done())};

    TStockPositionSummary s{};
    TFuturesPositionSummary f{};
    // A leftover that the futures call has to clear, although it sums nothing into the stock
    // summary.
    s.CashYesterday = 1;
    EXPECT_EQ(ladder::SummarizeSymbolPositions(reserves, true, 2, "TXFL6", s, f), &night.record);
    EXPECT_EQ(f.OffsetQty, 3);
    EXPECT_EQ(f.NetShort, 2);
    EXPECT_EQ(s.CashYesterday, 0);
    EXPECT_EQ(ladder::SummarizeSymbolPositions(reserves, true, 1, "2330", s, f), &stock.record);
    EXPECT_EQ(s.CashYesterday, 2000);
    // The net short of 2 from the call before is gone, so a stock symbol clears the futures
    // summary too.
    EXPECT_EQ(f.NetShort, 0);
    EXPECT_EQ(ladder::SummarizeSymbolPositions(reserves, false, 1, "2330", s, f), nullptr);
    EXPECT_EQ(s.CashYesterday, 0);
    // An empty symbol text ends the search even though the caller says there is an order symbol.
    EXPECT_EQ(ladder::SummarizeSymbolPositions(reserves, true, 1, "", s, f), nullptr);
    EXPECT_EQ(ladder::SummarizeSymbolPositions({}, true, 2, "TXFL6", s, f), nullptr);
    EXPECT_TRUE(ladder::ListAccountReserves(nullptr).empty());
}

TEST(SymbolPositions, LabelsNotesAndProfitReference)
{
    const std::string name = "台積電";
    EXPECT_EQ(ladder::SymbolNameText(&name), "台積電");
    EXPECT_EQ(ladder::SymbolNameText(nullptr), "商品名稱");
    // The part up to the equals sign is not an item, and the fourth item is dropped.
    EXPECT_EQ(ladder::StockNotesText("1.0.2330=A:B:C:D"), "A B C");
    EXPECT_EQ(ladder::StockNotesText("1.0.2330=A"), "A");
    EXPECT_EQ(ladder::StockNotesText("1.0.2330="), "--");
    EXPECT_EQ(ladder::StockNotesText(nullptr), "--");
    records::TSymbolKey key{};
    ASSERT_TRUE(ladder::SymbolKeyOf(1, 0, "2330", key));
    EXPECT_STREQ(key.sno, "2330");
    // The same key is reused, so the refused call after this one has to clear the nineteen
    // characters it leaves.
    EXPECT_TRUE(ladder::SymbolKeyOf(2, 0, std::string(19, 'T'), key));
    EXPECT_FALSE(ladder::SymbolKeyOf(2, 0, std::string(20, 'T'), key)); // never cut to 19
    EXPECT_STREQ(key.sno, "");
    EXPECT_EQ(ladder::SymbolStockNotes(1, 0, "2330"), "--"); // no quote link bound

    const double nan = std::nan("");
    EXPECT_EQ(ladder::ProfitReference(18050, 18000, 17900), 18050);
    EXPECT_EQ(ladder::ProfitReference(nan, 18000, 17900), 18000);
    EXPECT_EQ(ladder::ProfitReference(nan, nan, 17900), 17900);
    // Without a price the result is NaN rather than 0, which FloatingProfitLabel relies on to show
    // "--".
    EXPECT_TRUE(std::isnan(ladder::ProfitReference(nan, nan, nan)));

    TFuturesPositionSummary f{};
    f.NetLong = 2;
    f.AvgLongPrice = 18000;
    // 200 × (18050 - 18000) × 2 = 20000, a gain and therefore red.
    const ladder::TProfitLabel shown = ladder::FloatingProfitLabel(true, f, 200, 18050);
    EXPECT_EQ(shown.Text, "20,000");
    EXPECT_EQ(shown.Colour, 0x0000FFu);
    // Each label lacks one condition: the records, then the reference price, then any contracts
    // held.
    for (const ladder::TProfitLabel& label :
         {ladder::FloatingProfitLabel(false, f, 200, 18050), ladder::FloatingProfitLabel(true, f, 200, nan),
          ladder::FloatingProfitLabel(true, TFuturesPositionSummary{}, 200, 18050)}) {
        EXPECT_EQ(label.Text, "--");
        EXPECT_EQ(label.Colour, 0u);
    }
}

TEST(FloatingProfit, SidesColoursAndGroupedTexts)
{
    TFuturesPositionSummary s{};
    s.NetLong = 2;
    s.AvgLongPrice = 18000;
    EXPECT_EQ(ladder::GroupedWhole(ladder::FloatingProfit(200, 18050, s)), "20,000");
    EXPECT_EQ(ladder::ProfitColour(ladder::FloatingProfit(200, 18050, s)), 0x0000FFu);
    // Cleared so that the long side does not add to the short one tested next.
    s = {};
    s.NetShort = 1;
    s.AvgShortPrice = 18100;
    EXPECT_EQ(ladder::GroupedWhole(ladder::FloatingProfit(200, 18050, s)), "10,000");
    // 200 × (18047.5 - 18050) × 1 = -500: a short loses when the reference lies above its price.
    s.AvgShortPrice = 18047.5;
    EXPECT_EQ(ladder::GroupedWhole(ladder::FloatingProfit(200, 18050, s)), "-500");
    EXPECT_EQ(ladder::ProfitColour(-500), 0x008000u);
    EXPECT_EQ(ladder::ProfitColour(0), 0u);
    // A short at its own price, or a loss under half a dollar, is nothing lost.
    s.AvgShortPrice = 18050;
    EXPECT_EQ(ladder::GroupedWhole(ladder::FloatingProfit(200, 18050, s)), "0");
    EXPECT_EQ(ladder::GroupedWhole(-0.0), "0");
    EXPECT_EQ(ladder::GroupedWhole(-0.4), "0");
    // Beyond half a unit the rounding reaches a whole number, so the minus sign stays.
    EXPECT_EQ(ladder::GroupedWhole(-0.6), "-1");
    // A day of 2 000 000 contracts at a point value of 4 000 000 000 passes 32 bits many times.
    s = {};
    s.NetLong = 2000000;
    s.AvgLongPrice = 100;
    // 4,000,000,000 × 1 × 2,000,000 is 8 × 10^15, still below 2^53, so the double holds it exactly
    // and all digits can be compared.
    EXPECT_EQ(ladder::GroupedWhole(ladder::FloatingProfit(4000000000u, 101, s)), "8,000,000,000,000,000");
    EXPECT_EQ(ladder::NetText(0), "--");
    EXPECT_EQ(ladder::NetText(-3), "-3");
    // Two symbol decimals become three in the average, which pads 18000.25 with a zero.
    EXPECT_EQ(ladder::AverageText(18000.25, 2), "18000.250");
    EXPECT_EQ(ladder::AverageText(0, 2), "--");
}

// Uses an independent grouping as the reference, so the expected texts are not written by hand.
TEST(FloatingProfit, GroupingMatchesPython)
{
    // The values lie on both sides of a group boundary and carry both signs. The largest is 2^53,
    // so the cast to double below changes none of them.
    const std::vector<long long> values = {0,     7,      -7,      999,     -999,      1000,
                                           -1000, 123456, -123456, 1234567, -12345678, 9007199254740992LL};
    const auto lines =
        plat::test::RunPythonScript("", "import sys\nfor v in sys.argv[1:]:\n    print(format(int(v), ','))\n", [&] {
            // The values are passed as arguments in the same order in which the script prints its
            // lines, one line for each.
            std::vector<std::string> a;
            for (long long v : values)
                a.push_back(std::to_string(v));
            return a;
        }());
    // Stops the test if the script gave fewer or more lines, because the loop indexes both lists
    // together.
    ASSERT_EQ(lines.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(ladder::GroupedWhole(static_cast<double>(values[i])), lines[i]) << values[i];
}

} // namespace

} // namespace positionview_test
