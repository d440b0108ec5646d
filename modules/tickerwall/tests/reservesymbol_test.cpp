// The reserve board's rows and the board sorts: the row kinds' quantities in trading units, the
// rows that do not come about, odd lots with the least-unit name, the profit by side and its
// gaps, the position texts and the 176-byte row handed back; the sorts by floating fields,
// counts, texts and remaining days, missing values at the ends, and a 1,000-symbol list sorted
// by every field kind in both directions (the sanitized run checks the comparisons).
#include "modules/tickerwall/shared/boardsort.h"
#include "modules/tickerwall/shared/reservesymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/positionsummary.h"
#include "common/quotes/symbolfields.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace reservesymbol_test {

namespace {

// Builds in-memory quote records, turns reserve figures into board rows through BuildReserveRow,
// and sorts lists of such records, checking each result against hand-worked numbers. The row tests
// look symbols up in a fake quote library that holds pointers to the fixture's records, then wrap
// the row in a TReserveSymbol to read its values and texts. The sort tests need no lookup: they
// reorder pointers or row objects directly. The order-side hooks in brokerlink are process-wide
// function pointers, so the row fixture clears them after each test. A price that does not exist
// is a NaN throughout, which is what kNaN stands for.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A quote record with the fields the row and sort code reads. The unit is the number of shares in
// one trading unit, so 1000 makes 3000 shares count as 3. Without a last price the record starts
// as one that has not traded.
struct Stock {
    records::TQuoteSymbolRecord record{};
    Stock(std::uint16_t exchange, const char* code, std::uint32_t unit, double last = kNaN)
    {
        // InitSymbol comes first so that nothing it writes can replace the values set below.
        boardtest::InitSymbol(record, exchange, code);
        record.unit = unit;
        record.LAST = last;
        // The record stores its names in CP950 while the literals here are UTF-8, so they are
        // converted on the way in and U converts them back for comparison.
        std::strcpy(record.TradeUnitName, plat::Utf8ToCp950("張").c_str());
        std::strcpy(record.LeastUnitName, plat::Utf8ToCp950("股").c_str());
    }
};

// SubExchange stays 0, which is the sub-exchange the first symbol lookup then asks for. The record
// starts zeroed and strncpy stops one byte short of the array, so Symbol stays terminated even if
// a longer code is cut.
records::ReserveRecord Reserve(std::int32_t exchange, const char* code, std::int32_t market = 0)
{
    records::ReserveRecord r{};
    r.Exchange = exchange;
    r.SubExchange = 0;
    r.Market = market;
    std::strncpy(r.Symbol, code, sizeof r.Symbol - 1);
    return r;
}

// Row labels, unit names and GetText results are CP950 bytes. Comparing them directly with the
// UTF-8 literals in these tests would fail on every Chinese text.
std::string U(const char* cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

// The library gets the address of tsmc's record, not a copy. Tests can therefore change the record
// after SetUp and see the effect, and can check that a built row refers to this very object.
struct ReserveSymbol : ::testing::Test {
    boardtest::FakeQuoteLibrary library;
    Stock tsmc{1, "2330", 1000, 600};
    void SetUp() override { library.symbols = {&tsmc.record}; }
    void TearDown() override
    {
        brokerlink::FindOrderSymbol = nullptr;
        brokerlink::FindRelativeInfo = nullptr;
    }
};

} // namespace

// Quantity is what can still be ordered, in trading units, while BaseQty keeps the full holding in
// shares. For the margin case 5000 held less 1000 sell-ordered leaves 4000, so Quantity is 4 and
// BaseQty stays 5000. When orders use up the balance, as with 2000 less 2000, there is no row at
// all. Kind 12 is not divided by the unit: 350 shares give 350.
TEST_F(ReserveSymbol, RowKindsGiveTheirQuantityInTradingUnits)
{
    struct Case {
        const char* name;
        std::int32_t kind;
        TReserveFigures figures;
        int quantity; // -1: no row
        int base;
        const char* label;
    } cases[] = {
        {"cash long", 2,
         [] {
             TReserveFigures f;
             f.CashLong = 3000;
             return f;
         }(),
         3, 3000, "現餘買"},
        {"cash long, part ordered and sold", 2,
         [] {
             TReserveFigures f;
             f.CashLong = 3000;
             f.CashSellOrdered = 2000;
             f.CashSold = 500;
             return f;
         }(),
         1, 3000, "現餘買"},
        {"day-trade sell", 3,
         [] {
             TReserveFigures f;
             f.DayTradeSell = 2000;
             f.CashBuyOrdered = 1000;
             return f;
         }(),
         1, 2000, "沖賣"},
        {"margin sell-ordered to its balance", 6,
         [] {
             TReserveFigures f;
             f.MarginBalance = 2000;
             f.MarginSellOrdered = 2000;
             return f;
         }(),
         -1, 0, ""},
        {"margin", 6,
         [] {
             TReserveFigures f;
             f.MarginBalance = 5000;
             f.MarginSellOrdered = 1000;
             return f;
         }(),
         4, 5000, "資昨餘"},
        {"margin bought", 7,
         [] {
             TReserveFigures f;
             f.MarginBought = 2000;
             return f;
         }(),
         2, 2000, "資買成"},
        {"short", 9,
         [] {
             TReserveFigures f;
             f.ShortBalance = 3000;
             f.ShortBuyOrdered = 1000;
             return f;
         }(),
         2, 3000, "券昨餘"},
        {"short sold", 11,
         [] {
             TReserveFigures f;
             f.ShortSold = 1000;
             return f;
         }(),
         1, 1000, "券賣成"},
        {"odd lot in shares", 12,
         [] {
             TReserveFigures f;
             f.OddLotShares = 350;
             return f;
         }(),
         350, 350, "零股"},
        {"kind without a row", 4,
         [] {
             TReserveFigures f;
             f.CashLong = 3000;
             return f;
         }(),
         -1, 0, ""},
        {"nothing held", 2, TReserveFigures{}, -1, 0, ""},
    };
    const records::ReserveRecord reserve = Reserve(1, "2330");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case, so a case cannot pass on values left by the one before it.
        TReserveRow row{};
        records::TQuoteSymbolRecord* record = BuildReserveRow(&reserve, c.kind, &c.figures, &row, nullptr);
        // Null is the only sign that a kind has no row, so the row's contents are not looked at
        // here.
        if (c.quantity < 0) {
            EXPECT_EQ(nullptr, record);
            continue;
        }
        ASSERT_EQ(&tsmc.record, record);
        EXPECT_EQ(c.kind, row.Kind);
        EXPECT_EQ(c.quantity, row.Quantity);
        // The order quantity starts out equal to the whole quantity available.
        EXPECT_EQ(c.quantity, row.OrderQty);
        EXPECT_EQ(c.base, row.BaseQty);
        EXPECT_EQ(c.label, U(row.Label));
        // Odd lots are counted in shares and so take the record's least-unit name; the other kinds
        // take its trade-unit name.
        EXPECT_EQ(c.kind == 12 ? "股" : "張", U(row.UnitName));
        EXPECT_EQ(1.0, row.UnitFactor); // no order-side record
        EXPECT_FALSE(std::string(row.Hint).empty());
    }
}

// A holding of a whole lot at 1000 and 500 odd shares at 1030 (the odd lots' market kind 3): the
// 現餘買 row holds the lot and the 零股 row the shares, both at the holding's one cost 1010, so
// their profits at 600 add up to what the whole holding lost.
TEST_F(ReserveSymbol, WholeLotsAndOddSharesRowsCostWhatTheHoldingCosts)
{
    // Item 4 carries a quantity and item 5 its price. The average over both market kinds is (1000
    // x 1000 + 500 x 1030) / 1500 = 1010, the cost that both rows must show.
    records::PositionDetail ds[] = {{1, '0', 'B', 4, 1000, 0, 0, 1},
                                    {1, '0', 'B', 5, 1000, 0, 0, 1},
                                    {3, '0', 'B', 4, 500, 0, 0, 1},
                                    {3, '0', 'B', 5, 1030, 0, 0, 1}};
    records::ReserveRecord reserve = Reserve(1, "2330", 1);
    reserve.Details = records::NewRecordList();
    for (records::PositionDetail& d : ds)
        records::RecordListAppend(reserve.Details, &d);
    TStockPositionSummary summary{};
    ASSERT_TRUE(SummarizeStockPosition(&reserve, &summary));
    const TReserveFigures f = ReserveFiguresOf(summary);
    double loss = 0;
    // One whole lot for kind 2 and 500 single shares for kind 12: the two quantities are in
    // different units, so they cannot simply be added up.
    for (const auto& [kind, quantity] : {std::pair{2, 1}, std::pair{12, 500}}) {
        TReserveRow row{};
        ASSERT_EQ(&tsmc.record, BuildReserveRow(&reserve, kind, &f, &row, nullptr)) << kind;
        EXPECT_EQ(quantity, row.Quantity) << kind;
        EXPECT_DOUBLE_EQ(1010, row.CostPrice) << kind;
        TReserveSymbol symbol(&tsmc.record, row);
        loss += symbol.GetValue(fields::POSITION_PROFIT);
    }
    // The lot loses 410 x 1000 = 410000 and the odd shares 410 x 500 = 205000, together 615000. A
    // separate cost for each row, 1000 and 1030, would show different losses on the two rows.
    EXPECT_DOUBLE_EQ((600 - 1010) * 1500.0, loss);
    records::FreeRecordList(reserve.Details);
}

// A lot bought today and 500 of its shares sold as odd lots: the reserve tells no whole lot held
// (item 4 of kind 1 is 0) and 549 odd shares (with 49 bought as odd lots): no 現餘買 row, only
// the 零股 row of 549 shares.
TEST_F(ReserveSymbol, ALotSoldInOddSharesLeavesNoWholeLot)
{
    // The odd shares come from both market kinds: 1000 bought as a lot, less 500 sold, plus 49
    // bought as odd lots gives 549. The day's purchase of 1000 must not bring back a whole-lot row
    // once item 4 of kind 1 says 0.
    records::PositionDetail ds[] = {{1, '0', 'B', 2, 1000, 1065000, 0, 1},
                                    {1, '0', 'B', 4, 0, 0, 0, 1},
                                    {3, '0', 'B', 2, 49, 52185, 0, 1},
                                    {3, '0', 'S', 2, 500, 532500, 0, 1},
                                    {3, '0', 'B', 4, 549, 0, 0, 1}};
    records::ReserveRecord reserve = Reserve(1, "2330", 1);
    reserve.Details = records::NewRecordList();
    for (records::PositionDetail& d : ds)
        records::RecordListAppend(reserve.Details, &d);
    TStockPositionSummary summary{};
    ASSERT_TRUE(SummarizeStockPosition(&reserve, &summary));
    const TReserveFigures f = ReserveFiguresOf(summary);
    EXPECT_EQ(0, f.CashLong);
    TReserveRow row{};
    EXPECT_EQ(nullptr, BuildReserveRow(&reserve, 2, &f, &row, nullptr)) << "no 現餘買 row";
    ASSERT_EQ(&tsmc.record, BuildReserveRow(&reserve, 12, &f, &row, nullptr));
    EXPECT_EQ(549, row.Quantity);
    records::FreeRecordList(reserve.Details);
}

// The lookup first uses the reserve's own sub-exchange, 0 here, and then 65535, the 0xFFFF that
// matches any. The exact count of two calls also shows that the search stops there, and a symbol
// still not found gives no row even though 1000 shares are held.
TEST_F(ReserveSymbol, ASymbolNotFoundUnderItsSubExchangeIsTriedWithAny)
{
    std::vector<std::string> calls;
    const records::ReserveRecord reserve = Reserve(1, "9999");
    TReserveFigures f;
    f.CashLong = 1000;
    TReserveRow row{};
    EXPECT_EQ(nullptr, BuildReserveRow(&reserve, 2, &f, &row, nullptr));
    ASSERT_EQ(2u, library.calls.size());
    EXPECT_EQ("Find 1 0 9999", library.calls[0]);
    EXPECT_EQ("Find 1 65535 9999", library.calls[1]);
}

TEST_F(ReserveSymbol, FuturesRowsAndTheUnitFactorOfTheProduct)
{
    Stock txf(2, "TXFD6", 1, 20000);
    library.symbols.push_back(&txf.record);
    // The product and the asked code are static because the hooks are plain function pointers: a
    // lambda can only convert to one if it captures nothing, so it cannot reach ordinary locals.
    static records::ProductRecord product{};
    product.Number56 = 200;
    static std::string asked;
    // With no order-side symbol the unit factor has to come from the product record, which is the
    // path this test is after.
    brokerlink::FindOrderSymbol = [](const records::TSymbolKey*) -> records::SymbolRecord* { return nullptr; };
    brokerlink::FindRelativeInfo = [](const void* key) -> records::ProductRecord* {
        asked = static_cast<const records::TSymbolKey*>(key)->sno;
        return &product;
    };
    const records::ReserveRecord reserve = Reserve(2, "TXFD6", 7);
    // In order: long quantity, short quantity, long cost and short cost. Kind 101 reads the long
    // pair and kind 102 the short pair, and the stock figures may be null for both.
    TFuturesFigures futures{3, 2, 19900, 20100};
    TReserveRow row{};
    ASSERT_EQ(&txf.record, BuildReserveRow(&reserve, 101, nullptr, &row, &futures));
    EXPECT_EQ("TXF", asked); // the code cut by its last two characters
    EXPECT_EQ(3, row.Quantity);
    EXPECT_EQ(200.0, row.UnitFactor);
    EXPECT_EQ("買", U(row.Label));
    TReserveSymbol longRow(&txf.record, row);
    // A gain of 100 points on 3 contracts at 200 each is 60000. The short row below gains as the
    // price falls: 100 x 2 x 200 = 40000.
    EXPECT_DOUBLE_EQ((20000 - 19900) * 3 * 200.0, longRow.GetValue(fields::POSITION_PROFIT));
    ASSERT_EQ(&txf.record, BuildReserveRow(&reserve, 102, nullptr, &row, &futures));
    TReserveSymbol shortRow(&txf.record, row);
    EXPECT_DOUBLE_EQ((20100 - 20000) * 2 * 200.0, shortRow.GetValue(fields::POSITION_PROFIT));
    EXPECT_EQ("40000", U(shortRow.GetText(fields::POSITION_PROFIT).c_str()));
}

// The price is taken from the settlement price, then the last price, then the previous close,
// whichever exists first. With a cost of 550, a settlement of 560 gives 10 x 1000 = 10000 although
// the last price of 600 would give 50000. A cost of 0 and a NaN cost both count as missing, and a
// zero difference shows the same dashes.
TEST_F(ReserveSymbol, ProfitNeedsACostAndADifference)
{
    struct Case {
        std::int32_t kind;
        double cost;
        double last;
        double settlement;
        const char* profit;
    } cases[] = {
        {2, 550, 600, kNaN, "50000"}, // (600 - 550) x 1000 shares
        {3, 650, 600, kNaN, "50000"}, // the sell side gains as the price falls
        {2, 0, 600, kNaN, "--"}, // no cost
        {2, 600, 600, kNaN, "--"}, // no difference: no value, not 0
        {2, 550, kNaN, kNaN, "50000"}, // the previous close stands in (600)
        {2, 550, 600, 560, "10000"}, // the settlement price first
        {7, kNaN, 600, kNaN, "--"}, // margin bought carries no cost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        tsmc.record.LAST = c.last;
        tsmc.record.PREV = 600;
        tsmc.record.SETTP = c.settlement;
        // The row is filled by hand instead of by BuildReserveRow, so each case controls the cost
        // and the kind without any lookup.
        TReserveRow row{};
        row.Kind = c.kind;
        row.Quantity = 1;
        row.BaseQty = 1000;
        row.UnitFactor = 1;
        row.CostPrice = c.cost;
        TReserveSymbol symbol(&tsmc.record, row);
        EXPECT_EQ(c.profit, U(symbol.GetText(fields::POSITION_PROFIT).c_str()));
    }
}

TEST_F(ReserveSymbol, PositionTextsAndTheRowHandedBack)
{
    TReserveFigures f;
    f.CashLong = 3000;
    f.CashLongCost = 512.5;
    const records::ReserveRecord reserve = Reserve(1, "2330");
    TReserveRow row{};
    ASSERT_NE(nullptr, BuildReserveRow(&reserve, 2, &f, &row, nullptr));
    TReserveSymbol symbol(&tsmc.record, row);
    EXPECT_EQ("3", U(symbol.GetText(fields::POSITION_QTY).c_str()));
    EXPECT_EQ("512.5", U(symbol.GetText(fields::POSITION_COST).c_str())); // price decimals 0, plus one
    EXPECT_EQ("現餘買", U(symbol.GetText(fields::POSITION_KIND).c_str()));
    EXPECT_EQ("張", U(symbol.GetText(fields::TRADEUNITNAME).c_str()));
    EXPECT_EQ(3, symbol.GetValue(fields::POSITION_QTY));
    TReserveRow back{};
    symbol.GetReserveData(&back);
    // Compares every byte, padding included, so the row has to come back as a whole block and not
    // only field by field.
    EXPECT_EQ(0, std::memcmp(&back, &row, sizeof row));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&back);
    std::int32_t kind = 0;
    std::int32_t quantity = 0;
    // Reads the fields by offset to pin the layout: the kind at byte 0 and the quantity at byte
    // 168. Moving or resizing a field breaks this even when access by name still works.
    std::memcpy(&kind, bytes, 4);
    std::memcpy(&quantity, bytes + 168, 4);
    EXPECT_EQ(2, kind);
    EXPECT_EQ(3, quantity);

    TReserveSymbolList list;
    list.push_back(std::make_unique<TReserveSymbol>(&tsmc.record, row));
    list.push_back(std::make_unique<TReserveSymbol>(&tsmc.record, row));
    // There is one pointer per row, in row order, and a record shared by two rows appears twice.
    // Freeing the list below destroys the rows only; the quote record belongs to the fixture.
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{&tsmc.record, &tsmc.record}), ReserveSymbolRecords(list));
    FreeReserveSymbols(list);
    EXPECT_TRUE(list.empty());
}

// ---- sorting ----

namespace {

// The stocks own the records and the list holds bare pointers to them. Each stock has its own
// allocation, so its record keeps its address when the vector grows; storing Stock by value would
// leave the list's earlier pointers dangling.
struct BoardSort : ::testing::Test {
    std::vector<std::unique_ptr<Stock>> stocks;
    std::vector<records::TQuoteSymbolRecord*> list;
    // Returns the new stock so a test can adjust further fields of its record before sorting.
    Stock* Add(const char* code, double last, std::uint32_t volume, std::uint16_t sub = 0)
    {
        stocks.push_back(std::make_unique<Stock>(1, code, 1000, last));
        stocks.back()->record.Key.sexc = sub;
        stocks.back()->record.VOLUME = volume;
        list.push_back(&stocks.back()->record);
        return stocks.back().get();
    }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (records::TQuoteSymbolRecord* r : list)
            codes.push_back(r->Key.sno);
        return codes;
    }
};

} // namespace

// A missing price ranks below every real one, so B comes last going down and first going up. The
// two results are exact mirrors because no two entries are equal.
TEST_F(BoardSort, LastPriceWithMissingValuesAtTheEnds)
{
    Add("A", 10, 1);
    Add("B", kNaN, 1);
    Add("C", 30, 1);
    Add("D", 20, 1);
    EXPECT_TRUE(SortSymbolList(list, fields::LAST, false));
    EXPECT_EQ((std::vector<std::string>{"C", "D", "A", "B"}), Codes());
    EXPECT_TRUE(SortSymbolList(list, fields::LAST, true));
    EXPECT_EQ((std::vector<std::string>{"B", "A", "D", "C"}), Codes());
}

// The compared counts are E 1000, D 900000 / 1000 = 900 and A 500. Without the scaling D would
// lead the list.
TEST_F(BoardSort, CountsTreatUnusableRecordsAsSmallestAndOddMarketsInThousands)
{
    Add("A", 1, 500);
    Add("B", 1, 7000)->record.noqvol = '1'; // unusable: smallest
    Add("C", 1, 0xFFFFFFFFu); // no count: smallest too
    Add("D", 1, 900000, 4); // market 1, sub 4: 900 in the comparison
    Add("E", 1, 1000);
    EXPECT_TRUE(SortSymbolList(list, fields::VOLUME, false));
    const std::vector<std::string> codes = Codes();
    EXPECT_EQ((std::vector<std::string>{"E", "D", "A"}), std::vector<std::string>(codes.begin(), codes.begin() + 3));
    // B and C rank equal, so their order between themselves is not fixed; only their presence in
    // the last two places is checked.
    EXPECT_EQ(2,
              std::count_if(codes.begin() + 3, codes.end(), [](const std::string& c) { return c == "B" || c == "C"; }));
}

// Counted from 20260310, C3 has 2 days left, A1 has 5 and B2 has 10. That order differs from both
// the order of adding and the order by code, so neither sort can pass by leaving the list alone or
// by using the other's key.
TEST_F(BoardSort, TextsAndRemainingDays)
{
    Add("B2", 1, 1)->record.ldate = 20260320;
    Add("A1", 1, 1)->record.ldate = 20260315;
    Add("C3", 1, 1)->record.ldate = 20260312;
    for (auto& s : stocks)
        s->record.PDATE = 20260310;
    EXPECT_TRUE(SortSymbolList(list, fields::SYMBOL, true));
    EXPECT_EQ((std::vector<std::string>{"A1", "B2", "C3"}), Codes());
    EXPECT_TRUE(SortSymbolList(list, fields::REMAINDAYS, true));
    EXPECT_EQ((std::vector<std::string>{"C3", "A1", "B2"}), Codes());
}

// Both records are alike apart from their code, so only the quantity inside the row can decide.
// The same row variable is changed and reused, which works because each TReserveSymbol keeps its
// own copy.
TEST_F(BoardSort, ReserveRowsSortByTheirOwnFields)
{
    Stock* a = Add("A", 10, 1);
    Stock* b = Add("B", 10, 1);
    TReserveSymbolList rows;
    TReserveRow row{};
    row.Kind = 2;
    row.Quantity = 5;
    rows.push_back(std::make_unique<TReserveSymbol>(&a->record, row));
    row.Quantity = 9;
    rows.push_back(std::make_unique<TReserveSymbol>(&b->record, row));
    EXPECT_TRUE(SortReserveSymbols(rows, fields::POSITION_QTY, false));
    EXPECT_EQ(9, rows[0]->Row().Quantity);
    EXPECT_TRUE(SortReserveSymbols(rows, fields::POSITION_QTY, true));
    EXPECT_EQ(5, rows[0]->Row().Quantity);
}

TEST_F(BoardSort, AThousandSymbolsByEveryFieldKindStayAPermutation)
{
    // A fixed seed makes the same data come up on each run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 random(82);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int i = 0; i < 1000; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "S%03d", pick(random) * 100 + i % 100);
        // Many equal values and many missing ones: the cases an inconsistent comparison breaks on.
        const int p = pick(random);
        // Each low draw removes one thing: 0 the last price, 1 the volume, 2 the net change, 3 the
        // last date, and 4 marks the volume unusable. The other volumes are only 0 to 2, which
        // gives long runs of equal keys.
        Stock* s = Add(code, p == 0 ? kNaN : p, p == 1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(p % 3));
        s->record.NET = p == 2 ? kNaN : p - 5;
        s->record.PDATE = 20260310;
        s->record.ldate = p == 3 ? 0 : 20260311 + static_cast<std::uint32_t>(p);
        if (p == 4)
            s->record.noqvol = '1';
    }
    std::vector<records::TQuoteSymbolRecord*> original = list;
    // Sorted by address, the list becomes a fingerprint of which records it holds, whatever their
    // order. A record lost or doubled by a board sort changes it.
    std::sort(original.begin(), original.end());
    // The list is not reset between rounds, so each sort starts from the order the previous one
    // left, including lists already sorted the opposite way.
    for (int id : {fields::LAST, fields::NET, fields::VOLUME, fields::SYMBOL, fields::NAME, fields::REMAINDAYS, 375}) {
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(std::to_string(id) + (ascending ? " up" : " down"));
            ASSERT_TRUE(SortSymbolList(list, id, ascending));
            std::vector<records::TQuoteSymbolRecord*> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(original, sorted);
        }
    }
    // Ordered as asked: a descending sort by last price never rises.
    SortSymbolList(list, fields::LAST, false);
    // Starting at infinity lets the first record pass whatever its price.
    double previous = std::numeric_limits<double>::infinity();
    for (records::TQuoteSymbolRecord* r : list) {
        // A NaN fails every comparison, so a missing price is replaced by the value the sort ranks
        // it by; such records then belong at the end of the descending list.
        const double v = std::isnan(r->LAST) ? kSortNoValue : r->LAST;
        EXPECT_LE(v, previous);
        previous = v;
    }
}

} // namespace reservesymbol_test
