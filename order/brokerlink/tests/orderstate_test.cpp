// The order state tests over small fixture entries (open, deleting and deleted quantities, whether
// an order may be changed or is all matched), the keyed search, the account label and the reserve
// filters.
#include "order/brokerlink/orderstate.h"

#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orderstate_test {

namespace {

using records::EntrustRecord;
using records::ReportEntry;

// An order entry whose records the fixture owns.
class StateFixture {
public:
    // Sets up an order of function 'I' and status 'Y' for 10 with nothing matched or cancelled,
    // dated the same day as its exchange record. The tests change only the fields they are about,
    // so an unexpected result can be traced to those changes.
    StateFixture()
    {
        // The entry holds plain pointers to the fixture's own members, so it may be used only
        // while the fixture is alive.
        entry.Main = &main;
        entry.Fills = &fills;
        entry.Requests = &requests;
        entry.Errors = &errors;
        main.FunctionCode = 'I';
        main.Status = 'Y';
        main.OrderQty = 10;
        info.SessionState = 1;
        info.TradeDate = 20240102;
        main.TradeDate = 20240102;
        entry.ExchangeInfo = &info;
    }
    ~StateFixture()
    {
        // Only the cell arrays are freed here; the records they point to belong to store_. A list
        // that never received a record still has null Items, which free accepts.
        for (records::TRecordList* l : {&fills, &requests, &errors})
            std::free(l->Items);
    }
    // Adds a zeroed record to one of the three lists and returns it for the test to fill in
    // afterwards. The list keeps the bare pointer, so later writes through the reference are what
    // the tested functions read.
    EntrustRecord& Add(records::TRecordList& list)
    {
        store_.push_back(std::make_unique<EntrustRecord>());
        EntrustRecord* r = store_.back().get();
        *r = EntrustRecord{};
        records::RecordListInsert(&list, -1, r);
        return *r;
    }

    EntrustRecord main{};
    records::TRecordList fills{}, requests{}, errors{};
    records::ExchangeInfoRecord info{};
    ReportEntry entry{};

private:
    // Owning pointers rather than records by value: the vector may reallocate as it grows, but the
    // records stay put, so list cells and references returned by Add remain valid.
    std::vector<std::unique_ptr<EntrustRecord>> store_;
};

TEST(OrderStateTests, LeftQuantityAndImmediateOrders)
{
    struct Case {
        const char* tif;
        int session;
        char status;
        char function;
        int left;
    } cases[] = {
        {"IOC", 1, 'Y', 'I', 0}, // open 5 outside state 3
        {"IOC", 3, 'Y', 'I', 5}, {"FOK", 9, 'Y', 'I', 0}, {"ROD", 1, 'Y', 'I', 5}, {"IOC", 1, 'E', 'C', 0},
    };
    for (const Case& c : cases) {
        StateFixture f;
        std::strcpy(f.main.TimeInForce, c.tif);
        f.info.SessionState = static_cast<std::uint8_t>(c.session);
        f.main.Status = c.status;
        f.main.FunctionCode = c.function;
        // With 5 of 10 matched, 10 - 5 = 5 is the remainder wherever the order still counts as
        // open. The IOC row in state 1 gives 0 and the one in state 3 gives 5, while ROD keeps its
        // 5 in state 1.
        f.main.MatchedQty = 5;
        EXPECT_EQ(LeftQuantity(&f.entry), c.left) << c.tif << " " << c.session << " " << c.status;
    }
    // A refused new order with nothing matched has nothing open and cannot be changed.
    StateFixture refused;
    // OrderQty is still 10 and MatchedQty 0, so the plain difference would be 10; the status is
    // what brings it to 0.
    refused.main.Status = 'E';
    EXPECT_EQ(LeftQuantity(&refused.entry), 0);
    EXPECT_FALSE(ModifiableOrder(&refused.entry));
    // Flag122 'N' closes the order whatever else it says.
    StateFixture closed;
    closed.main.Flag122 = 'N';
    EXPECT_EQ(LeftQuantity(&closed.entry), 0);
    EXPECT_EQ(LeftQuantity(nullptr), 0);
}

TEST(OrderStateTests, DeletingAndDeletedQuantities)
{
    StateFixture f;
    // Smaller than the 10 the delete request asks for, so that the cap shows: 10 is cut to 8, and
    // the open quantity becomes 8 - 8 = 0.
    f.main.OrderQty = 8;
    EntrustRecord& del = f.Add(f.requests);
    del.FunctionCode = 'D';
    del.Status = 'U';
    del.OrderQty = 10;
    del.CancelQty = 10;
    std::strcpy(del.ClientKey, "K1");
    EXPECT_EQ(DeletingQuantity(&f.entry), 8); // capped at the order's quantity
    EXPECT_EQ(OpenQuantity(&f.entry), 0);

    // Answered by an error with the same client key: no longer being deleted.
    EntrustRecord& err = f.Add(f.errors);
    err.FunctionCode = 'D';
    err.Status = 'E';
    std::strcpy(err.ClientKey, "K1");
    // The request is still in its list with status 'U'; the added error record alone takes the
    // result from 8 to 0 and gives the open quantity its 8 back.
    EXPECT_EQ(DeletingQuantity(&f.entry), 0);
    EXPECT_EQ(OpenQuantity(&f.entry), 8);

    // Without client keys, the product class and route value answer it.
    StateFixture g;
    EntrustRecord& change = g.Add(g.requests);
    change.FunctionCode = 'C';
    change.Status = '#';
    // CancelQty stays zero on this request, so the 3 expected below comes from OrderQty.
    change.OrderQty = 3;
    change.RouteValue = 7;
    change.ProductClass = 'F';
    EXPECT_EQ(DeletingQuantity(&g.entry), 3);
    EntrustRecord& other = g.Add(g.errors);
    other.FunctionCode = 'C';
    other.RouteValue = 7;
    other.ProductClass = 'F';
    EXPECT_EQ(DeletingQuantity(&g.entry), 0);

    // 'X' while the new order was accepted does not count; deleted counts 'Y' and 'X'.
    StateFixture h;
    EntrustRecord& accepted = h.Add(h.requests);
    accepted.FunctionCode = 'I';
    accepted.Status = 'Y';
    h.entry.AcceptedNew = &accepted;
    EntrustRecord& x = h.Add(h.requests);
    x.FunctionCode = 'D';
    x.Status = 'X';
    x.OrderQty = 4;
    x.CancelQty = 4;
    EXPECT_EQ(DeletingQuantity(&h.entry), 0);
    EXPECT_EQ(DeletedQuantity(&h.entry), 4);
    // The order's own CancelledQty is not added to the 4 from the request: the deleted quantity is
    // 6, not 10. It also lifts the deleting quantity from 0 to 6.
    h.main.CancelledQty = 6;
    EXPECT_EQ(DeletedQuantity(&h.entry), 6);
    EXPECT_EQ(DeletingQuantity(&h.entry), 6);
}

TEST(OrderStateTests, ModifiableOrders)
{
    // Rows two and three differ only in the flag, so 'N' alone closes an order that could
    // otherwise be changed. With the flag at zero, the trade date, the session and the time in
    // force decide; the last two rows show IOC needing state 3.
    struct Case {
        char flag;
        int tradeDate; // the order's; the exchange's is 20240102
        int session;
        const char* tif;
        bool modifiable;
    } cases[] = {
        {'Y', 20231231, 9, "ROD", true}, // 'Y' even after its day and while closed
        {'N', 20240102, 1, "ROD", false}, {0, 20240102, 1, "ROD", true}, {0, 20231231, 1, "ROD", false}, // a day old
        {0, 20240102, 9, "ROD", false}, // closed
        {0, 20240102, 1, "IOC", false},   {0, 20240102, 3, "IOC", true},
    };
    for (const Case& c : cases) {
        StateFixture f;
        f.main.Flag122 = c.flag;
        f.main.TradeDate = c.tradeDate;
        f.info.SessionState = static_cast<std::uint8_t>(c.session);
        std::strcpy(f.main.TimeInForce, c.tif);
        EXPECT_EQ(ModifiableOrder(&f.entry), c.modifiable) << c.flag << " " << c.tradeDate << " " << c.tif;
    }
    // Flag122 is zero here, so the answer would depend on the exchange's date and session; without
    // that record the order counts as not changeable.
    StateFixture noInfo;
    noInfo.entry.ExchangeInfo = nullptr;
    EXPECT_FALSE(ModifiableOrder(&noInfo.entry));
}

TEST(OrderStateTests, AllMatched)
{
    StateFixture f;
    f.main.MatchedQty = 10;
    EXPECT_TRUE(AllMatched(&f.entry));
    // MatchedQty remains 10 of 10, yet this accepted change with source "ZO" is enough to make the
    // order no longer all matched.
    EntrustRecord& zo = f.Add(f.requests);
    zo.FunctionCode = 'C';
    zo.Status = 'Y';
    std::strcpy(zo.SourceCode, "ZO");
    EXPECT_FALSE(AllMatched(&f.entry));
    StateFixture part;
    part.main.MatchedQty = 4;
    EXPECT_FALSE(AllMatched(&part.entry));
}

TEST(OrderStateTests, TwoLegsFillsAndExchanges)
{
    // Both TXO codes are ten characters long and only the first counts as two-legged, so length
    // does not decide. The "X" row also shows that a non-empty SecondLeg is not enough.
    struct Case {
        const char* compound;
        const char* second;
        bool twoLeg;
    } cases[] = {{"TXO12345AB", "", true}, {"TXO123400A", "X", false}, {"", "O_TXO_B", true}, {"ABC", "", false}};
    for (const Case& c : cases) {
        EntrustRecord r{};
        std::strcpy(r.CompoundCode, c.compound);
        std::strcpy(r.SecondLeg, c.second);
        EXPECT_EQ(IsTwoLegRecord(&r), c.twoLeg) << c.compound;
    }
    StateFixture f;
    EntrustRecord& a = f.Add(f.fills);
    a.MatchedQty = 3;
    a.LegNo = 1;
    EntrustRecord& b = f.Add(f.fills);
    b.MatchedQty = 2;
    b.LegNo = 2;
    EXPECT_EQ(FillSum(&f.entry, false), 5);
    // Passing true leaves out the fill of leg 2, so 3 + 2 becomes 3.
    EXPECT_EQ(FillSum(&f.entry, true), 3);

    EXPECT_EQ(DefaultExchangeOfClass('O').subExchange, 3);
    EXPECT_EQ(DefaultExchangeOfClass('S').exchange, 16);
    EXPECT_EQ(DefaultExchangeOfClass('Z').exchange, 1);
    EntrustRecord r{};
    r.ProductClass = 'T';
    // An exchange of -1 is replaced by the one for class 'T', which is 2, while the sub-exchange
    // of 5 is kept: the two are filled in separately.
    r.Exchange = -1;
    r.SubExchange = 5;
    EXPECT_EQ(ExchangeOfReport(&r).exchange, 2);
    EXPECT_EQ(ExchangeOfReport(&r).subExchange, 5);
    EXPECT_EQ(ExchangeOfKind(8).subExchange, 3);
    EXPECT_EQ(ExchangeOfKind(13).subExchange, 65535);
}

TEST(OrderStateTests, KeyedSearchProbesTheMiddleFirst)
{
    // The search receives untyped cells and cannot know this local type, so the layout matters:
    // the 32-bit number must come first, with the text directly after it.
    struct Item {
        std::int32_t number;
        char text[20];
    };
    Item items[4] = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}};
    void* cells[4] = {&items[0], &items[1], &items[2], &items[3]};
    // The cells live on the stack, so this list must not be grown or have its Items freed, unlike
    // the fixture's lists.
    records::TRecordList list{cells, 4, 4};
    std::int32_t at = 0;
    EXPECT_EQ(KeyedSearch(3, "C", &list, at), &items[2]); // the first probe
    EXPECT_EQ(KeyedSearch(1, "A", &list, at), &items[0]);
    EXPECT_EQ(KeyedSearch(4, "D", &list, at), &items[3]);
    EXPECT_EQ(KeyedSearch(2, "BB", &list, at), nullptr);
    // On a miss, the position is where the key would belong. Number 2 ties with the item at index
    // 1 and "BB" sorts after "B", giving 2; a key beyond the last item gives 4, the count.
    EXPECT_EQ(at, 2);
    EXPECT_EQ(KeyedSearch(9, "Z", &list, at), nullptr);
    EXPECT_EQ(at, 4);
    records::TRecordList empty{};
    EXPECT_EQ(KeyedSearch(1, "A", &empty, at), nullptr);
    // An empty list reports -1 rather than 0, the same index that Add passes to RecordListInsert.
    EXPECT_EQ(at, -1);
    EXPECT_EQ(KeyedSearch(1, "A", nullptr, at), nullptr);
}

TEST(OrderStateTests, AccountLabelAndReserveFilters)
{
    records::AccountRecord a{};
    std::strcpy(a.BranchCode, "9A95");
    std::strcpy(a.AccountNo, "12345");
    std::strcpy(a.Text29, "Lin");
    a.AccountType = 'F';
    a.ReserveGeneration = 4;
    a.Authority = 0x20 | 0x40 | 0x100;
    // The account number is padded with zeros to seven digits, so "12345" becomes "0012345". The
    // lookup answers only for 30252, which ties that text number to type 'F'.
    EXPECT_EQ(AccountLabel(&a, [](int n) { return n == 30252 ? std::string("Fut") : std::string(); }),
              "(Fut)9A95-0012345 Lin");
    a.AccountType = 'Q';
    EXPECT_EQ(AccountLabel(&a, nullptr), "( -- )9A95-0012345 Lin");
    // Authority holds 0x160; the 0x100 bit is dropped and 0x20 and 0x40 remain.
    EXPECT_EQ(PermissionBits(&a), 0x60);

    a.AccountType = 'M';
    records::ReserveRecord r{};
    std::strcpy(r.BranchCode, "9A95");
    std::strcpy(r.AccountNo, "12345");
    r.AccountType = 'F';
    r.Generation = 3;
    EXPECT_TRUE(ReserveOfAccount(&r, &a)); // 'F' belongs to an 'M' account; generation 3 + 1
    r.Generation = 2;
    EXPECT_FALSE(ReserveOfAccount(&r, &a)); // from an older transfer
    r.Generation = 4;
    // Branch and account number still match; an 'F' reserve is accepted for an 'M' account but not
    // for an 'S' one.
    a.AccountType = 'S';
    EXPECT_FALSE(ReserveOfAccount(&r, &a));
    records::ReserveDetailRecord d{};
    std::strcpy(d.BranchCode, "9A95");
    std::strcpy(d.AccountNo, "12345");
    d.AccountType = 'S';
    d.Generation = 4;
    EXPECT_TRUE(ReserveDetailOfAccount(&d, &a));
    EXPECT_FALSE(ReserveDetailOfAccount(&d, nullptr));
}

} // namespace

} // namespace orderstate_test
