// The one cost rule of a holding against fills worked out by hand: the cost of what is still
// held, what the sales realised against it, and the two together equal to the day's cash flow
// and the holding's worth at the last price.
#include "common/orders/positionsummary.h"

#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace movingcost_test {

struct HandFill {
    double quantity; // bought above 0, sold below
    double price;
    double held; // after the fill, worked out by hand
    double cost;
    double realised;
};

struct HandCase {
    const char* name;
    double openQuantity;
    double openCost;
    double pointValue;
    std::vector<HandFill> fills;
    double last;
    double unrealised;
};

TEST(MovingCost, FollowsATableOfFillsWorkedOutByHand)
{
    const HandCase cases[] = {
        // Shares bought in four fills and sold in two between them, an odd lot among them.
        //   1,000 @ 100 -> 1,000 at 100
        //   1,000 @ 110 -> 2,000 at 105
        //   -500 @ 120  -> realises 500 x 15 = 7,500; 1,500 at 105
        //     500 @ 125 -> 2,000 at (157,500 + 62,500) / 2,000 = 110
        //  -1,000 @ 100 -> realises 1,000 x -10 = -10,000 (-2,500 in all); 1,000 at 110
        //      50 @ 131 -> 1,050 at (110,000 + 6,550) / 1,050 = 111
        // At 112: unrealised 1,050 x 1 = 1,050; with -2,500 realised -1,450, what the cash says:
        // sold 160,000 + worth 117,600 - bought 279,050. (Every buy averaged, 109.43, would give
        // 2,695 unrealised: the two would not add up.)
        {"stocks",
         0,
         0,
         1,
         {{1000, 100, 1000, 100, 0},
          {1000, 110, 2000, 105, 0},
          {-500, 120, 1500, 105, 7500},
          {500, 125, 2000, 110, 7500},
          {-1000, 100, 1000, 110, -2500},
          {50, 131, 1050, 111, -2500}},
         112,
         1050},
        // Shares held from earlier days at 90, a buy and a sale of more than the buy.
        //   1,000 earlier at 90; 1,000 @ 100 -> 2,000 at 95; -1,500 @ 110 -> realises 22,500;
        //   500 at 95. At 100: unrealised 2,500.
        {"earlier shares", 1000, 90, 1, {{1000, 100, 2000, 95, 0}, {-1500, 110, 500, 95, 22500}}, 100, 2500},
        // Futures of point value 200 sold short, partly bought back, then bought beyond: the
        // rest of the buy opens a long at its own price.
        //   -2 @ 17000, -1 @ 17030 -> -3 at 17010
        //   2 @ 17000 -> realises (17000 - 17010) x 2 x -1 x 200 = 4,000; -1 at 17010
        //   3 @ 16990 -> closes 1: 4,000 more; opens 2 at 16990. At 17000: 2 x 10 x 200 = 4,000.
        {"futures",
         0,
         0,
         200,
         {{-2, 17000, -2, 17000, 0},
          {-1, 17030, -3, 17010, 0},
          {2, 17000, -1, 17010, 4000},
          {3, 16990, 2, 16990, 8000}},
         17000,
         4000},
        // A round trip leaves nothing held: no cost, no unrealised profit.
        {"closed", 0, 0, 1, {{2000, 600, 2000, 600, 0}, {-2000, 612, 0, NAN, 24000}}, 615, NAN},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMovingCost book;
        book.Open(c.openQuantity, c.openCost);
        double cash = -c.openQuantity * c.openCost * c.pointValue;
        int step = 0;
        for (const HandFill& f : c.fills) {
            SCOPED_TRACE(++step);
            book.Add(f.quantity, f.price, c.pointValue);
            cash -= f.quantity * f.price * c.pointValue;
            EXPECT_DOUBLE_EQ(book.Quantity(), f.held);
            if (std::isnan(f.cost))
                EXPECT_TRUE(std::isnan(book.Cost()));
            else
                EXPECT_NEAR(book.Cost(), f.cost, 1e-9);
            EXPECT_NEAR(book.Realised(), f.realised, 1e-6);
        }
        const double unrealised = book.Unrealised(c.last, c.pointValue);
        if (std::isnan(c.unrealised)) {
            EXPECT_TRUE(std::isnan(unrealised));
            continue;
        }
        EXPECT_NEAR(unrealised, c.unrealised, 1e-6);
        // Realised and unrealised add up to the cash flow and the worth of what is held.
        EXPECT_NEAR(book.Realised() + unrealised, cash + book.Quantity() * c.last * c.pointValue, 1e-6);
    }
}

TEST(MovingCost, EarlierCostFromAServerAverageOfEveryBuy)
{
    // 1,000 earlier at 90 and 1,000 bought today for 100,000: a server's average of both is 95.
    EXPECT_DOUBLE_EQ(EarlierCostOf(1000, 95, 1000, 100000), 90);
    EXPECT_DOUBLE_EQ(EarlierCostOf(1000, 95, 0, 0), 95); // nothing bought today
    EXPECT_DOUBLE_EQ(EarlierCostOf(0, 95, 1000, 100000), 95);
    EXPECT_DOUBLE_EQ(EarlierCostOf(1000, 40, 1000, 100000), 40) << "figures that give no cost";
}

// The day's cash fills of an account's stock among the order link's entries, in time order
// whatever order the entries list them in; another account's, another symbol's and a margin
// order's fills do not count.
TEST(MovingCost, CashBookOfTheDaysFills)
{
    records::AccountRecord mine{}, other{};
    struct Entry {
        records::EntrustRecord main{};
        std::vector<records::EntrustRecord> fills;
        records::ReportEntry entry{};
    };
    std::vector<Entry> store(5);
    const auto make = [&](int i, records::AccountRecord* account, const char* symbol, char type,
                          std::vector<std::tuple<char, int, const char*, int>> fills) {
        Entry& e = store[static_cast<std::size_t>(i)];
        std::strcpy(e.main.Symbol, symbol);
        e.main.ProductClass = 'C';
        e.main.TradeType = type;
        e.entry.Main = &e.main;
        e.entry.Account = account;
        e.entry.Fills = records::NewRecordList();
        e.fills.resize(fills.size());
        for (std::size_t k = 0; k < fills.size(); ++k) {
            records::EntrustRecord& f = e.fills[k];
            f.Side = std::get<0>(fills[k]);
            f.MatchedQty = std::get<1>(fills[k]);
            std::strcpy(f.Price113, std::get<2>(fills[k]));
            f.Time4 = std::get<3>(fills[k]);
            records::RecordListInsert(e.entry.Fills, -1, &f);
        }
        return &e.entry;
    };
    // Listed newest first: the sale at 10:00 comes between the buys at 09:30 and 10:30.
    std::vector<records::ReportEntry*> entries{
        make(0, &mine, "2330", '0', {{'B', 1000, "620", 10300000}}),
        make(1, &mine, "2330", '0', {{'S', 1000, "612", 10000000}}),
        make(2, &mine, "2330", '0', {{'B', 1000, "600", 9300000}}),
        make(3, &other, "2330", '0', {{'B', 5000, "1", 9000000}}),
        make(4, &mine, "2330", '1', {{'B', 5000, "1", 9000000}}),
    };
    const TMovingCost book = CashBookOf(entries, &mine, "2330", 0, 0);
    EXPECT_DOUBLE_EQ(book.Quantity(), 1000);
    EXPECT_DOUBLE_EQ(book.Cost(), 620);
    EXPECT_DOUBLE_EQ(book.Realised(), 12000);
    EXPECT_DOUBLE_EQ(CashBookOf(entries, &mine, "2317", 0, 0).Quantity(), 0);
    for (Entry& e : store)
        records::FreeRecordList(e.entry.Fills);
}

} // namespace movingcost_test
