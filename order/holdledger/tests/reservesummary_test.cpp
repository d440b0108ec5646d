// Position summaries of a reserve: sums by trade method, item and side, the net and long/short
// quantities worked out when no item sets them, and the three store modes.
#include "order/holdledger/reservesummary.h"
#include "order/holdledger/tests/holdledgerfixture.h"

#include <limits>

namespace reservesummary_test {

using holdledgertest::HoldLedgerWorld;

namespace {

// The name only groups the tests; AddReserve and AddDetail come with the base fixture. The calls
// below give AddDetail the exchange, trade method, side, item and quantity in that order, with an
// amount as an optional last argument.
class ReserveSummaries : public HoldLedgerWorld { };

// One summary object serves several calls here, so the expectations also rely on a call starting
// from cleared fields: Cash.Item0 is 1000 after the first call and 0 again after the margin one.
TEST_F(ReserveSummaries, StockNetQuantities)
{
    records::ReserveRecord* cash = AddReserve(nullptr, 1, 0, "2330");
    AddDetail(cash, 0, '0', 'B', 0, 1000);
    TAG_RSVSTOCK summary;
    EXPECT_TRUE(SummarizeStockReserve(cash, summary));
    EXPECT_EQ(summary.Cash.NetQty, 1000);
    EXPECT_EQ(summary.Cash.Item0, 1000);

    // Sells add to a short position.
    records::ReserveRecord* shortSale = AddReserve(nullptr, 1, 0, "2317");
    // Methods '2' and '4' both count as short. The net is 2000 from item 0 plus 1000 sold less 500
    // bought under item 2, which gives 2500.
    AddDetail(shortSale, 0, '2', 'B', 0, 2000);
    AddDetail(shortSale, 0, '2', 'S', 2, 1000);
    AddDetail(shortSale, 0, '4', 'B', 2, 500);
    EXPECT_TRUE(SummarizeStockReserve(shortSale, summary));
    EXPECT_EQ(summary.Short.NetQty, 2500);
    EXPECT_EQ(summary.Short.Item2Sell, 1000);
    EXPECT_EQ(summary.Short.Item2Buy, 500);

    // Item 4 sets the net quantity; a later one overwrites it; exchanges 3 and 13 only take item 4.
    records::ReserveRecord* margin = AddReserve(nullptr, 1, 0, "1101");
    AddDetail(margin, 0, '1', 'B', 4, 300);
    // An item 0 quantity leaves no trace in the margin net, which stays with item 4's figure.
    AddDetail(margin, 0, '3', 'B', 0, 9999);
    AddDetail(margin, 0, '1', 'B', 4, 200);
    // Exchange 13 with item 0 is dropped both from Qty3And13 and from cash, although its method is
    // '0'.
    AddDetail(margin, 13, '0', 'B', 0, 77);
    // The fraction is cut off, not rounded: 40.9 is expected as 40.
    AddDetail(margin, 3, '0', 'B', 4, 40.9);
    EXPECT_TRUE(SummarizeStockReserve(margin, summary));
    EXPECT_EQ(summary.Margin.NetQty, 200);
    EXPECT_EQ(summary.Qty3And13, 40);
    EXPECT_EQ(summary.Cash.Item0, 0);

    // Nothing held, or no details at all: no position.
    records::ReserveRecord* flat = AddReserve(nullptr, 1, 0, "2002");
    EXPECT_FALSE(SummarizeStockReserve(flat, summary));
    // 100 bought and 100 sold cancel to a net of 0, which reports false just as a reserve without
    // details does.
    AddDetail(flat, 0, '0', 'B', 2, 100);
    AddDetail(flat, 0, '0', 'S', 2, 100);
    AddDetail(flat, 0, '9', 'B', 0, 100); // unknown trade method: skipped
    EXPECT_FALSE(SummarizeStockReserve(flat, summary));
    EXPECT_FALSE(CheckStockReserve(nullptr, nullptr, 0, 0));
}

// The net goes to one side only and the offset is the smaller of the two sums: 3 bought against 1
// sold gives long 2 and offset 1, while 1 against 4 gives short 3 and offset 1.
TEST_F(ReserveSummaries, FutureLongShortAndOffset)
{
    struct Case {
        double buys;
        double sells;
        bool held;
        std::int32_t longQty;
        std::int32_t shortQty;
        std::int32_t offset;
    };
    for (const Case& c : {Case{3, 1, true, 2, 0, 1}, Case{2, 2, false, 0, 0, 2}, Case{1, 4, true, 0, 3, 1}}) {
        records::ReserveRecord* reserve = AddReserve(nullptr, 2, 0, "TXF");
        AddDetail(reserve, 0, '0', 'B', 0, c.buys, 1500.5);
        AddDetail(reserve, 0, '0', 'S', 0, c.sells, 200);
        TAG_RSVFUTURE summary;
        // The 2/2 case returns false, yet its offset and amounts are still checked below, so the
        // summary is filled in whatever the result.
        EXPECT_EQ(SummarizeFutureReserve(reserve, summary), c.held) << c.buys << "/" << c.sells;
        EXPECT_EQ(summary.LongQty, c.longQty);
        EXPECT_EQ(summary.ShortQty, c.shortQty);
        EXPECT_EQ(summary.OffsetQty, c.offset);
        EXPECT_DOUBLE_EQ(summary.BuyAmount, 1500.5);
        EXPECT_DOUBLE_EQ(summary.OtherAmount, 200);
    }
    // Item 3 sets the offset and item 4 the quantities directly.
    records::ReserveRecord* direct = AddReserve(nullptr, 2, 0, "MXF");
    AddDetail(direct, 0, '0', 'B', 3, 5);
    // The side of an item 4 row picks the field, so 'S' with 2 fills ShortQty.
    AddDetail(direct, 0, '0', 'S', 4, 2);
    AddDetail(direct, 0, '0', 'B', 5, 17.5);
    TAG_RSVFUTURE summary;
    EXPECT_TRUE(SummarizeFutureReserve(direct, summary));
    EXPECT_EQ(summary.OffsetQty, 5);
    EXPECT_EQ(summary.ShortQty, 2);
    EXPECT_DOUBLE_EQ(summary.Item5Other, 17.5);
    EXPECT_FALSE(SummarizeFutureReserve(AddReserve(nullptr, 2, 0, "EMPTY"), summary));
}

TEST_F(ReserveSummaries, ServerValuesOutsideTheFieldsRangeHoldNoPhantomPosition)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN quantity is no quantity: the reserve holds nothing and says so.
    records::ReserveRecord* stock = AddReserve(nullptr, 1, 0, "2330");
    // NaN compares unequal to 0, so a plain non-zero test would report a position, and converting
    // it to an integer is undefined in C++. The three rows cover the summed item, the direct item
    // 4 and the exchange 3 total.
    AddDetail(stock, 0, '0', 'B', 0, nan);
    AddDetail(stock, 0, '1', 'B', 4, nan);
    AddDetail(stock, 3, '0', 'B', 4, nan);
    TAG_RSVSTOCK summary;
    EXPECT_FALSE(SummarizeStockReserve(stock, summary));
    EXPECT_EQ(summary.Cash.NetQty, 0);
    EXPECT_EQ(summary.Margin.NetQty, 0);

    // A value past 2^31 is held at the field's end with its sign, not turned into INT_MIN.
    records::ReserveRecord* huge = AddReserve(nullptr, 1, 0, "2317");
    AddDetail(huge, 0, '0', 'B', 0, 3e9);
    // Item 0 alone is already past 2147483647, and the net of 3e9 plus 3e9 has to stop there too
    // instead of wrapping.
    AddDetail(huge, 0, '0', 'B', 2, 3e9);
    AddDetail(huge, 0, '2', 'B', 4, 5e12);
    EXPECT_TRUE(SummarizeStockReserve(huge, summary));
    EXPECT_EQ(summary.Cash.Item0, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(summary.Cash.NetQty, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(summary.Short.NetQty, std::numeric_limits<std::int32_t>::max());

    records::ReserveRecord* future = AddReserve(nullptr, 2, 0, "TXF");
    // In plain arithmetic NaN less 1 is NaN and the sold 1 would be lost; the NaN side counts as 0
    // instead, leaving short 1.
    AddDetail(future, 0, '0', 'B', 0, nan);
    AddDetail(future, 0, '0', 'S', 0, 1);
    TAG_RSVFUTURE fsummary;
    EXPECT_TRUE(SummarizeFutureReserve(future, fsummary));
    EXPECT_EQ(fsummary.ShortQty, 1);
    EXPECT_EQ(fsummary.LongQty, 0);
    records::ReserveRecord* nanOnly = AddReserve(nullptr, 2, 0, "MXF");
    AddDetail(nanOnly, 0, '0', 'B', 4, nan);
    AddDetail(nanOnly, 0, '0', 'B', 3, nan);
    EXPECT_FALSE(SummarizeFutureReserve(nanOnly, fsummary));
}

TEST_F(ReserveSummaries, StoreModes)
{
    // The third argument is the store mode: 0 stores nothing, 1 appends, and 2 overwrites the
    // entry at the index given last.
    records::ReserveRecord* reserve = AddReserve(nullptr, 1, 0, "2330");
    AddDetail(reserve, 0, '0', 'B', 0, 1000);
    TRsvStockArray array;
    EXPECT_TRUE(CheckStockReserve(reserve, &array, 0, 0));
    EXPECT_TRUE(array.empty());
    EXPECT_TRUE(CheckStockReserve(reserve, &array, 1, 0));
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0].Cash.NetQty, 1000);
    // Clearing the entry shows whether a later call wrote to it: the 0 must survive the refused
    // index 1, and 1000 must return with index 0.
    array[0] = TAG_RSVSTOCK{};
    EXPECT_FALSE(CheckStockReserve(reserve, &array, 2, 1)); // index = length
    EXPECT_EQ(array[0].Cash.NetQty, 0);
    EXPECT_FALSE(CheckStockReserve(reserve, &array, 2, -1));
    EXPECT_TRUE(CheckStockReserve(reserve, &array, 2, 0));
    EXPECT_EQ(array[0].Cash.NetQty, 1000);
    // An unlisted mode still tells whether there is a position but adds nothing.
    EXPECT_TRUE(CheckStockReserve(reserve, &array, 7, 0));
    EXPECT_EQ(array.size(), 1u);

    records::ReserveRecord* future = AddReserve(nullptr, 2, 0, "TXF");
    AddDetail(future, 0, '0', 'B', 0, 3);
    TRsvFutureArray futures;
    EXPECT_TRUE(CheckFutureReserve(future, &futures, 1, 0));
    // The false comes from the index, not from the reserve, which the append just before accepted.
    EXPECT_FALSE(CheckFutureReserve(future, &futures, 2, 1));
    EXPECT_EQ(futures.size(), 1u);
}

} // namespace

} // namespace reservesummary_test
