// The report filter manager over order records made in memory: the "all" rules of its bits,
// the defaults, a pair's set-up, the account rule over a pair list and the whole report test
// with its product, state, condition and side dimensions.
#include "modules/fillwatch/filterroot.h"

#include "common/records/orderrecords.h"
#include "platform/core/list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace filterroot_test {

namespace {

// The record starts zeroed and takes the same default branch and account as TOrder, so a pair and
// an order made without naming them belong to one account. The copies are unchecked, so a text
// must fit its field.
records::AccountPairRecord Pair(char type, const char* branch = "9A95", const char* account = "1111111")
{
    records::AccountPairRecord pair{};
    std::strcpy(pair.BranchCode, branch);
    std::strcpy(pair.AccountNo, account);
    pair.AccountType = type;
    return pair;
}

// An order record with the report entry that points at it. The entry's pointers lead into the
// object itself, so a copied TOrder still points at its source's records until they are set again,
// as the report test below does.
struct TOrder {
    records::EntrustRecord main{};
    records::ConditionStatusRecord condition{};
    records::ReportEntry entry{};

    TOrder(char type, char productClass, const char* branch = "9A95", const char* account = "1111111")
    {
        std::strcpy(main.BranchCode, branch);
        std::strcpy(main.AccountNo, account);
        main.AccountType = type;
        main.ProductClass = productClass;
        main.SubExchange = 0;
        main.Side = 'B';
        main.Status = 'Y';
        main.FunctionCode = 'I';
        main.OrderQty = 2;
        entry.Main = &main;
    }
    // Changes the matched quantity alone. The constructor orders 2, so Filled(2) is a complete
    // fill and Filled(1) a partial one; without this call nothing is matched.
    TOrder& Filled(int qty)
    {
        main.MatchedQty = qty;
        return *this;
    }
    // Attaches the condition record. Until this is called the entry's ConditionStatus stays null,
    // which is what makes an order count as not conditional.
    TOrder& Conditional(int status)
    {
        condition.Value209 = status;
        entry.ConditionStatus = &condition;
        return *this;
    }
};

// Reads a dimension through TestBit into a vector, so that one comparison checks both its size and
// every bit in it.
std::vector<bool> Bits(const CFilterRoot& filter, int dimension)
{
    std::vector<bool> bits;
    for (int b = 0; b < filter.DimensionSize(dimension); ++b)
        bits.push_back(filter.TestBit(dimension, b));
    return bits;
}

CAPRptFilterManager Manager()
{
    return CAPRptFilterManager(6, 8, 7, 2, 2, 10);
}

TEST(CAPRptFilterManager, TheSizesComeInTheirArgumentOrderAndTheBitsFollowTheirRules)
{
    CAPRptFilterManager filter(6, 8, 7, 2, 2, 10);
    // The arguments 6, 8, 7, 2, 2, 10 give dimension 1 the 8, dimension 3 the 7 and dimension 4
    // the 10. Dimensions 0 and 2 share the size 2, so this cannot tell those two arguments apart,
    // and 6 is the size of none.
    const int sizes[] = {2, 8, 2, 7, 10};
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(sizes[d], filter.DimensionSize(d)) << d;
    EXPECT_EQ(-1, filter.DimensionSize(5));
    EXPECT_EQ(std::vector<bool>(8, false), Bits(filter, 1));

    // "All" on dimension 1 is its five tests, whatever the flag; elsewhere every bit.
    filter.SetBit(1, 7, true);
    // Bit 7 was turned on just before, so its false in the expected bits shows that "all" replaces
    // what dimension 1 held and does not merely add to it.
    filter.SetBit(1, CFilterRoot::AllBits, false);
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, false, false, false}), Bits(filter, 1));
    filter.SetBit(0, CFilterRoot::AllBits, false);
    EXPECT_EQ((std::vector<bool>{true, true}), Bits(filter, 0));
    EXPECT_TRUE(filter.TestOwnBit(0, 0) && filter.TestOwnBit(0, 1) && filter.TestOwnBit(1, 4));
    // The radio buttons' rule: clear the scope, then the chosen bit.
    filter.ClearBit(0, CFilterRoot::AllBits);
    filter.SetBit(0, 1, true);
    EXPECT_EQ((std::vector<bool>{false, true}), Bits(filter, 0));
    // Dimension 5 has no set; a bit at or above the size is never set.
    filter.SetBit(5, 0, true);
    EXPECT_FALSE(filter.TestBit(5, 0));
    // Dimension 1 has 8 bits, so 7 is its last index and 8 the first one outside.
    EXPECT_FALSE(filter.TestBit(1, 8));
    EXPECT_FALSE(filter.TestBit(-1, 0));
    filter.ClearAll();
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(std::vector<bool>(std::size_t(filter.DimensionSize(d)), false), Bits(filter, d)) << d;
}

TEST(CAPRptFilterManager, DefaultsAPairsSetUpAndTheAccountList)
{
    // One filter goes through every step of this test, so each expectation also depends on what
    // the steps before it left set.
    CAPRptFilterManager filter = Manager();
    filter.ResetDefaults(false);
    EXPECT_EQ((std::vector<bool>{false, true}), Bits(filter, 0));
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, false, false, false}), Bits(filter, 1));
    EXPECT_EQ(std::vector<bool>(7, true), Bits(filter, 3));
    EXPECT_EQ(std::vector<bool>(10, true), Bits(filter, 4));
    EXPECT_TRUE(filter.TestOwnBit(4, 9));

    // A pair adds its kinds to dimension 3 without clearing it; conditions all off.
    filter.ClearBit(3, CFilterRoot::AllBits);
    // Bit 6 is planted by hand as a marker: the 'F' pair turns on bits 2 and 3, and finding 6
    // still on afterwards proves that nothing was cleared.
    filter.SetBit(3, 6, true);
    records::AccountPairRecord futures = Pair('F');
    filter.InitFromPair(&futures);
    EXPECT_EQ((std::vector<bool>{false, false, true, true, false, false, true}), Bits(filter, 3));
    EXPECT_EQ(std::vector<bool>(10, false), Bits(filter, 4));

    // The accounts' kinds go to dimension 4, and state 7 alone passes no order.
    records::AccountPairRecord stock = Pair('S'), combined = Pair('M');
    TList accounts;
    accounts.Add(&stock);
    accounts.Add(&combined);
    // Unlike a pair's set-up, this does clear dimension 3, which still held bits 2, 3 and 6 from
    // the step above.
    filter.InitFromAccounts(&accounts);
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false, false, false, true}), Bits(filter, 1));
    EXPECT_EQ(std::vector<bool>(7, false), Bits(filter, 3));
    EXPECT_EQ((std::vector<bool>{true, false, true, true, true, false, false, false, false, false}), Bits(filter, 4));
    // The order belongs to the pair that is both current and listed, so its refusal comes from the
    // filter's bits and not from the account rule.
    TOrder order('S', 'S');
    order.Filled(2);
    EXPECT_FALSE(filter.AcceptReport(&order.entry, &stock, false, false, &accounts));
}

// The account rule over a pair list: the first pair of the order's branch and account decides,
// except that 'S' orders pass 'F' and 'M' pairs and 'F' orders pass 'S' pairs.
TEST(CAPRptFilterManager, TheFirstPairOfTheAccountDecides)
{
    records::AccountPairRecord futures = Pair('F'), combined = Pair('M'), stock = Pair('S'), stockFutures = Pair('T'),
                               other = Pair('S', "9A95", "2222222"), odd = Pair('X');
    // The order of the pairs is part of each case. A 'T' order over {F, T} stops at the 'F' pair,
    // because only 'S' orders pass over that type; the pair refuses it, and the matching 'T' pair
    // behind it is not reached. The unknown 'X' type likewise refuses before the 'S' pair after
    // it.
    struct Case {
        const char* name;
        std::vector<records::AccountPairRecord*> pairs;
        char orderType;
        bool accepted;
    } const cases[] = {
        {"S through a later S pair", {&futures, &combined, &stock}, 'S', true},
        {"F past an S pair", {&stock, &futures}, 'F', true},
        {"F after an S pair and nothing else", {&stock}, 'F', false},
        {"S with only F and M pairs", {&futures, &combined}, 'S', false},
        {"M on an F pair", {&futures}, 'M', true},
        {"T on an F pair", {&futures, &stockFutures}, 'T', false},
        {"T on an M pair", {&combined}, 'T', true},
        {"M on a T pair", {&stockFutures}, 'M', true},
        {"F on a T pair", {&stockFutures, &futures}, 'F', false},
        {"another account only", {&other}, 'S', false},
        {"an unknown pair type", {&odd, &stock}, 'S', false},
        {"no pairs", {}, 'S', false},
    };
    for (const Case& c : cases) {
        TList list;
        for (auto* pair : c.pairs)
            list.Add(pair);
        EXPECT_EQ(c.accepted, MatchesListedPair(c.orderType, "9A95", "1111111", &list)) << c.name;
        // The same table goes through the manager's own method, so the free function and the
        // manager have to keep giving the same answer.
        CAPRptFilterManager filter = Manager();
        TOrder order(c.orderType, 'C');
        EXPECT_EQ(c.accepted, filter.MatchAccount(&order.main, &list, false, nullptr)) << c.name;
    }
}

// "目前" in the report window: the chosen pair's own orders; a combined pair's futures,
// stock-futures and combined orders, but never its stock orders or another account's.
TEST(CAPRptFilterManager, TheCurrentPairShowsItsOwnOrdersOnly)
{
    records::AccountPairRecord combined = Pair('M'), stock = Pair('S'), futures = Pair('F');
    // This rule is stricter than the one over a list: there an 'M' order is accepted on an 'F'
    // pair, here a current 'F' pair refuses it. With no current pair nothing is shown.
    struct Case {
        records::AccountPairRecord* pair;
        char orderType;
        const char* account;
        bool shown;
    } const cases[] = {
        {&combined, 'T', "1111111", true},  {&combined, 'F', "1111111", true},  {&combined, 'M', "1111111", true},
        {&combined, 'S', "1111111", false}, {&combined, 'T', "2222222", false}, {&combined, 'F', "2222222", false},
        {&stock, 'S', "1111111", true},     {&stock, 'F', "1111111", false},    {&futures, 'M', "1111111", false},
        {nullptr, 'S', "1111111", false},
    };
    // The failure text has to test the pair for null as well, since the last case has none.
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, MatchesCurrentPair(c.orderType, "9A95", c.account, c.pair))
            << (c.pair ? c.pair->AccountType : '-') << " " << c.orderType << " " << c.account;
}

TEST(CAPRptFilterManager, AReportPassesItsAccountProductStateConditionAndSide)
{
    // Only the 'S' pair goes into the list. The 'M' pair serves just as the current one, so the
    // cases under it still satisfy the list and depend on the current pair alone.
    records::AccountPairRecord stock = Pair('S'), combined = Pair('M');
    TList accounts;
    accounts.Add(&stock);
    struct Case {
        const char* name;
        TOrder order;
        records::AccountPairRecord* current;
        bool mAcceptsS;
        bool conditionalOnly;
        bool accepted;
    };
    std::vector<Case> cases;
    cases.push_back({"filled, listed current pair", TOrder('S', 'S').Filled(2), &stock, false, false, true});
    cases.push_back(
        {"conditional with a listed status", TOrder('S', 'S').Filled(2).Conditional(61), &stock, false, false, true});
    // This order differs from the one before only in its condition status, so 61 against 62
    // decides the result.
    cases.push_back(
        {"conditional with another status", TOrder('S', 'S').Filled(2).Conditional(62), &stock, false, false, false});
    cases.push_back({"not conditional, conditional only", TOrder('S', 'S').Filled(2), &stock, false, true, false});
    cases.push_back({"no current pair", TOrder('S', 'S').Filled(2), nullptr, false, false, false});
    cases.push_back({"S under a current M pair", TOrder('S', 'S').Filled(2), &combined, false, false, false});
    // Same order and same pair as the case above; only the mAcceptsS flag turns the refusal into a
    // pass.
    cases.push_back({"S under M when M accepts S", TOrder('S', 'S').Filled(2), &combined, true, false, true});
    cases.push_back({"class E has no kind", TOrder('S', 'E').Filled(2), &stock, false, false, false});
    cases.push_back({"partly filled", TOrder('S', 'S').Filled(1), &stock, false, false, true});
    {
        // Nothing is filled here, so the order has to pass on its error status.
        TOrder error('S', 'S');
        error.main.Status = 'E';
        cases.push_back({"an error", error, &stock, false, false, true});
    }
    {
        TOrder sold('S', 'S');
        sold.Filled(2);
        sold.main.Side = 'S';
        cases.push_back({"a sell", sold, &stock, false, false, true});
        // The sell case already holds its own copy of the order, so changing the side here affects
        // only the next case.
        sold.main.Side = 0;
        cases.push_back({"no side", sold, &stock, false, false, false});
    }
    for (Case& c : cases) {
        // Each case holds a copy whose entry still points at the order it was copied from, in most
        // cases a temporary that is gone. The pointers must lead to this copy before the filter
        // reads them.
        c.order.entry.Main = &c.order.main;
        // Only a pointer that was set is moved; setting it on every order would turn them all into
        // conditional ones.
        if (c.order.entry.ConditionStatus)
            c.order.entry.ConditionStatus = &c.order.condition;
        CAPRptFilterManager filter = Manager();
        filter.ResetDefaults(true);
        EXPECT_EQ(c.accepted, filter.AcceptReport(&c.order.entry, c.current, c.mAcceptsS, c.conditionalOnly, &accounts))
            << c.name;
    }

    // After a pair's set-up every conditional order fails; without a list every order fails.
    CAPRptFilterManager filter = Manager();
    filter.ResetDefaults(true);
    // The pair's set-up turns off all of dimension 4, which fails the conditional order. The plain
    // order below still passes with the same filter, so the other dimensions are left usable.
    filter.InitFromPair(&stock);
    TOrder conditional('S', 'S');
    conditional.Filled(2).Conditional(0);
    EXPECT_FALSE(filter.AcceptReport(&conditional.entry, &stock, false, false, &accounts));
    TOrder plain('S', 'S');
    plain.Filled(2);
    EXPECT_TRUE(filter.AcceptReport(&plain.entry, &stock, false, false, &accounts));
    EXPECT_FALSE(filter.AcceptReport(&plain.entry, &stock, false, false, nullptr));

    // An option's second leg gives its side: the third field of the leg text.
    filter.ResetDefaults(true);
    // With bit 0 of the side dimension off, buys are refused and sells still pass.
    filter.ClearBit(2, 0);
    TOrder option('S', 'O');
    option.Filled(2);
    // Split at the underscores, the fields are "TXO", "TXO18000C4" and "S". The record's own Side
    // stays 'B' in both checks, so the pass here shows that the leg's side is the one used.
    std::strcpy(option.main.SecondLeg, "TXO_TXO18000C4_S");
    records::AccountPairRecord futures = Pair('F');
    TList futuresList;
    futuresList.Add(&futures);
    // The order was made as 'S', a type that passes over 'F' pairs. Left so, it would find no
    // match in this list and be refused whatever its side.
    option.main.AccountType = 'F';
    EXPECT_TRUE(filter.AcceptReport(&option.entry, &futures, false, false, &futuresList));
    std::strcpy(option.main.SecondLeg, "TXO_TXO18000C4_B");
    EXPECT_FALSE(filter.AcceptReport(&option.entry, &futures, false, false, &futuresList));
}

} // namespace

} // namespace filterroot_test
