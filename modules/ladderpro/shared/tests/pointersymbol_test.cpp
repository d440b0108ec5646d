// The ladder's symbol holder (change marks of quote notices, switching symbol) and its price rows
// (totals by side, reports added twice, the last working order's row freed, fill rows untouched).
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace pointersymbol_test {

namespace {

// A quote record wired to its own relation and tick entry. The pointers lead into the object
// itself, so a copy would still refer to the original.
struct Quote {
    records::TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    records::TTickBeatEntry tick{};

    Quote(std::uint16_t exchange, int decimals)
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // The fill runs before the single fields are set, so that it cannot overwrite them. It
        // leaves the value fields at all ones instead of zero.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = exchange;
        // Exchange 1 gets a stock code and any other a futures code.
        std::strcpy(record.Key.sno, exchange == 1 ? "2330" : "TXFA7");
        tick.DecimalPoint = static_cast<std::int16_t>(decimals);
        relation.TickSize = &tick;
        record.Relation = &relation;
    }
};

// Follows one holder through its life: empty, assigned from a picked symbol, then fed with
// changing trade and book fields. The steps build on each other, since the holder remembers what
// it saw last.
TEST(PointerSymbol, ChangeMarksOfQuoteNotices)
{
    Quote q(1, 2);
    TPointerSymbol empty(false);
    EXPECT_FALSE(empty.TradeChanged()) << "no wrapper: no change";
    EXPECT_FALSE(empty.BookChanged());
    EXPECT_EQ("--", empty.CenterPrice);

    records::SymbolRecord order{};
    TPointerSymbol pick;
    pick.Key = q.record.Key;
    pick.QuoteRecord = &q.record;
    // One record is not enough; the check turns true only after the order record is set as well.
    EXPECT_FALSE(pick.HasBothRecords());
    pick.OrderSymbolRecord = &order;
    EXPECT_TRUE(pick.HasBothRecords());

    TPointerSymbol holder(true);
    EXPECT_EQ(1, holder.QuoteWrapper()->GetTextMode());
    // Leftovers of an earlier symbol, set so that the checks after Assign can show they are
    // cleared.
    holder.CenterPrice = "600.00";
    holder.StockPosition.Item12 = 7;
    holder.Assign(pick);
    EXPECT_TRUE(holder.HasBothRecords());
    EXPECT_TRUE(holder.StockQuote);
    EXPECT_EQ(2, holder.Decimals);
    EXPECT_EQ("--", holder.CenterPrice);
    EXPECT_EQ(0, holder.StockPosition.Item12);
    EXPECT_EQ(&q.record, holder.QuoteWrapper()->Record());
    EXPECT_EQ(&order, holder.OrderWrapper()->Record());

    // Trading: a new counter counts only with a new volume; a counter seen is no change.
    const struct {
        std::uint32_t counter, volume;
        std::uint16_t state;
        // The rows run in order against the same holder. {1, 11} brings a counter already seen, so
        // its volume is not taken over, and {2, 11} still differs from 10 and counts. {3, 11} has
        // a new counter but the same volume. {5, 12} keeps the volume at 12 yet counts because the
        // state becomes 2, and {5, 13} repeats the counter.
        bool changed;
    } trades[] = {{1, 10, 0xFFFF, true}, {1, 11, 0xFFFF, false}, {2, 11, 0xFFFF, true}, {3, 11, 0xFFFF, false},
                  {4, 12, 0xFFFF, true}, {5, 12, 2, true},       {5, 13, 2, false}};
    for (const auto& t : trades) {
        q.record.UpdateCount = t.counter;
        q.record.VOLUME = t.volume;
        q.record.FUTTRDSTAT = t.state;
        EXPECT_EQ(t.changed, holder.TradeChanged()) << t.counter << "/" << t.volume;
    }

    q.record.BIDASKTIME = 90000;
    // 0x10 marks market orders on the bid side and 0x20 on the ask side.
    q.record.MATCHTYPE = 0x10;
    EXPECT_TRUE(holder.BookChanged());
    EXPECT_TRUE(holder.BidHasMarketOrders);
    EXPECT_FALSE(holder.AskHasMarketOrders);
    // The match type changes but the book time does not, so the flags must stay as they were until
    // the time moves to 90001.
    q.record.MATCHTYPE = 0x20;
    EXPECT_FALSE(holder.BookChanged()) << "the same book time";
    EXPECT_TRUE(holder.BidHasMarketOrders);
    q.record.BIDASKTIME = 90001;
    EXPECT_TRUE(holder.BookChanged());
    EXPECT_FALSE(holder.BidHasMarketOrders);
    EXPECT_TRUE(holder.AskHasMarketOrders);
}

// Quantity left for each order node, which a test can change midway to imitate a partial fill.
std::map<const records::ReportEntry*, std::int32_t> g_left;
std::int32_t LeftOf(records::ReportEntry* node)
{
    // Indexing the map gives 0 for a node that was not entered.
    return g_left[node];
}

// An order, its node and one fill, linked as the row code follows them: both records lead to the
// node, and the node leads to the main record. The node's address is also the key in g_left, so an
// Order has to stay where it was built.
struct Order {
    records::EntrustRecord main{};
    records::ReportEntry node{};
    records::EntrustRecord fill{};
    Order(char side, std::int32_t left, std::int32_t filled)
    {
        main.Owner = &node;
        main.Side = side;
        node.Main = &main;
        // The fill gets no side of its own; the row has to find it through the node's main record.
        fill.Owner = &node;
        fill.MatchedQty = filled;
        g_left[&node] = left;
    }
};

TEST(PriceWithReport, TotalsByReportsAndRowsFreedWhenNothingWorks)
{
    brokerlink::GetLeftQuantity = LeftOf;
    Order a('B', 3000, 1000);
    Order b('B', 2000, 0);
    Order c('S', 500, 0);
    Order odd('X', 9, 0);
    TEntrust ea(&a.main), eb(&b.main), ec(&c.main), eo(&odd.main);

    auto* row = new TPriceWithReport(false, "600.00", ea);
    EXPECT_EQ(-1, row->Row);
    row->AddReport(eb);
    row->AddReport(ec);
    row->AddReport(eo);
    // The buys are 3000 + 2000. The order with side 'X' is listed but counts on neither side.
    EXPECT_EQ(5000, row->BuyQty);
    EXPECT_EQ(500, row->SellQty);
    g_left[&a.node] = 1000; // partly filled meanwhile
    row->AddReport(ea); // added twice: recounted, not doubled
    // 1000 now left of the first order plus 2000 of the second.
    EXPECT_EQ(3000, row->BuyQty);
    EXPECT_EQ(4u, row->Reports.size());

    TEntrust fa(&a.fill);
    auto* fills = new TPriceWithReport(true, "600.00", fa);
    EXPECT_EQ(1000, fills->BuyQty);

    TStringList rows;
    // The fill row stands first, so each removal has to pass over it before it reaches an order
    // row.
    rows.AddObject("600.00", fills);
    rows.AddObject("600.00", row);
    // The same order is listed at two prices on purpose, to show that one call changes one row.
    auto* other = new TPriceWithReport(false, "601.00", ec);
    rows.AddObject("601.00", other);

    RemoveOrderReport(&eb, &rows);
    ASSERT_EQ(3, rows.Count());
    EXPECT_EQ(1000, row->BuyQty) << "the other order's quantity stays";
    EXPECT_EQ(1u, fills->Reports.size()) << "fill rows are never touched";
    RemoveOrderReport(nullptr, &rows);
    RemoveOrderReport(&eb, nullptr);
    RemoveOrderReport(&eb, &rows); // no row holds it any more
    EXPECT_EQ(3, rows.Count());

    // Only the first row holding it changes: 600.00 loses c and keeps a; 601.00 keeps c.
    RemoveOrderReport(&ec, &rows);
    ASSERT_EQ(3, rows.Count());
    EXPECT_EQ(0, row->SellQty);
    EXPECT_EQ(1000, row->BuyQty);
    EXPECT_EQ(500, other->SellQty);
    g_left[&a.node] = 0; // a filled: nothing works at 600.00 once it goes (odd counts on no side)
    // This frees the row at 600.00, so the row pointer must not be used from here on. The 'X'
    // order was still listed in it, but both totals were 0.
    RemoveOrderReport(&ea, &rows);
    ASSERT_EQ(2, rows.Count());
    EXPECT_EQ(fills, rows.Objects(0));
    EXPECT_EQ(other, rows.Objects(1));
    // The second call for this order reaches 601.00, whose only report it was, so that row is
    // freed as well.
    RemoveOrderReport(&ec, &rows);
    ASSERT_EQ(1, rows.Count());
    EXPECT_EQ(fills, rows.Objects(0));

    // RemoveOrderReport leaves fill rows alone, so the test frees this one itself.
    delete fills;
    // The binding is global and has to be cleared for the tests that follow.
    brokerlink::GetLeftQuantity = nullptr;
    g_left.clear();
}

} // namespace

} // namespace pointersymbol_test
