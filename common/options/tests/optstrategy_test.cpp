#include "common/options/optstrategy.h"

#include "common/options/option.h"
#include "common/options/optionpricing.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace optstrategy_test {

namespace {

// The published 72-byte image (4-byte leg slots at 12 and 16), as hex.
std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The same image with the two leg slots widened to this build's pointer size.
std::vector<std::uint8_t> ForThisBuild(const std::vector<std::uint8_t>& published)
{
    std::vector<std::uint8_t> out(published.begin(), published.begin() + 12);
    for (int slot = 0; slot < 2; ++slot) {
        out.insert(out.end(), published.begin() + 12 + 4 * slot, published.begin() + 16 + 4 * slot);
        out.insert(out.end(), sizeof(void*) - 4, 0);
    }
    out.insert(out.end(), published.begin() + 20, published.end());
    return out;
}

std::vector<std::uint8_t> BytesOf(const TStrategyTemplate& t)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&t);
    return {p, p + sizeof t};
}

TEST(FillStrategyTemplate, MatchesThePublishedImagesByteForByte)
{
    struct Row {
        int type;
        const char* image;
    };
    const Row rows[] = {
        {1,
         "010000000100000001000000000000000000000001ff01ffff00000000000000000000000600000005000000000000000000000000000"
         "00000000000000000000000000000000000"},
        {2,
         "010000000200000001000000000000000000000001ff02ffff00000000000000000000000200000009000000000000000000000000000"
         "00000000000000000000000000000000000"},
        {3,
         "010000000300000001000000000000000000000002ff01ffff00000000000000000000000600000003000000000000000000000000000"
         "00000000000000000000000000000000000"},
        {4,
         "010000000400000001000000000000000000000002ff02ffff0000000000000000000000010000000b000000000000000000000000000"
         "00000000000000000000000000000000000"},
        {5,
         "0100000005000000020000000000000000000000010101020200000000000000040000000500000003000000030000000700000000000"
         "00000000000000000000000000000000000"},
        {6,
         "0100000006000000020000000000000000000000020201020200000000000000040000000900000004000000030000000a00000000000"
         "00000000000000000000000000000000000"},
        {7,
         "0100000007000000020000000000000000000000010201010400000000000000010000000200000004000000020000000200000000000"
         "00000000000000000000000000000000000"},
        {8,
         "010000000800000002000000000000000000000001020202040000000000000001000000000000000d000000000000000800000000000"
         "00000000000000000000000000000000000"},
        {9,
         "0100000009000000020000000000000000000000010201010300000000000000010000000a00000000000000090000000100000000000"
         "00000000000000000000000000000000000"},
        {10,
         "010000000a000000020000000000000000000000010202020300000000000000010000000100000005000000010000000400000000000"
         "00000000000000000000000000000000000"},
        {11,
         "010000000b000000020000000000000000000000010201020100000000000000050000000400000005000000040000000500000000000"
         "00000000000000000000000000000000000"},
        {12,
         "010000000c000000020000000000000000000000020101020100000000000000050000000400000005000000040000000500000000000"
         "00000000000000000000000000000000000"},
        {13,
         "010000000d000000020000000000000000000000020101016500000000000000020000000800000003000000080000000300000000000"
         "00000000000000000000000000000000000"},
        {14,
         "010000000e00000002000000000000000000000002010202650000000000000002000000000000000a000000000000000a00000000000"
         "00000000000000000000000000000000000"},
        {15,
         "010000000f000000020000000000000000000000010201016500000000000000020000000800000002000000080000000200000000000"
         "00000000000000000000000000000000000"},
        {16,
         "010000001000000002000000000000000000000001020202650000000000000002000000000000000a000000000000000a00000000000"
         "00000000000000000000000000000000000"},
    };
    const char* noSuchType = "01000000ff000000000000000000000000000000ffffffff0000000000000000ff00000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000";

    for (const Row& row : rows) {
        TStrategyTemplate t;
        std::memset(static_cast<void*>(&t), 0xAB, sizeof t); // every byte must be written
        FillStrategyTemplate(static_cast<std::uint8_t>(row.type), &t);
        EXPECT_EQ(BytesOf(t), ForThisBuild(FromHex(row.image))) << "type " << row.type;
    }
    for (int type : {0, 17, 100, 254, 255}) {
        TStrategyTemplate t;
        std::memset(static_cast<void*>(&t), 0xAB, sizeof t);
        FillStrategyTemplate(static_cast<std::uint8_t>(type), &t);
        EXPECT_EQ(BytesOf(t), ForThisBuild(FromHex(noSuchType))) << "type " << type;
        EXPECT_EQ(t.Type, 255);
        EXPECT_EQ(t.Relation, 0);
    }
}

TEST(FillStrategyTemplate, KeepsLegRecordsInPointerSlots)
{
    TStrategyTemplate t;
    FillStrategyTemplate(7, &t);
    int a = 0, b = 0;
    t.Leg1Record = &a;
    t.Leg2Record = &b;
    const TStrategyTemplate copy = t; // exchanged by value
    EXPECT_EQ(copy.Leg1Record, &a);
    EXPECT_EQ(copy.Leg2Record, &b);
    EXPECT_EQ(copy.Relation, kRelationBelow);
}

// ---------------------------------------------------------------------------------------------
// TOptStrategy

std::string NumberedText(int id)
{
    return "text " + std::to_string(id);
}

TEST(TOptStrategy, NamesComeFromTheLanguageTextsByNumber)
{
    TOptStrategy::SetTextSource(NumberedText);
    TOptStrategy s(7);
    EXPECT_EQ(s.GetName(0), "text 32735");
    EXPECT_EQ(s.GetName(7), "text 33601");
    EXPECT_EQ(s.GetName(16), "text 33932");
    EXPECT_EQ(s.GetSubName(0), "text 3063");
    EXPECT_EQ(s.GetSubName(6), "text 32428");
    for (int outside : {-1, 17, 128, 200}) {
        EXPECT_EQ(s.GetName(outside), "text 32735") << outside;
    }
    for (int outside : {-1, 7, 200}) {
        EXPECT_EQ(s.GetSubName(outside), "text 3063") << outside;
    }
    TOptStrategy::SetTextSource(nullptr);
}

TEST(TOptStrategy, KeepsTheTemplateAndTwoEmptyLegs)
{
    TOptStrategy s(9);
    EXPECT_EQ(s.StrategyType(), 9);
    EXPECT_EQ(s.Family(), kFamilyPriceSpread);
    EXPECT_EQ(s.GetTemplate()->Relation, kRelationAbove);
    ASSERT_NE(s.Leg1(), nullptr);
    ASSERT_NE(s.Leg2(), nullptr);
    EXPECT_EQ(s.Leg1()->Record(), nullptr);
    s.SetStrategy(17);
    EXPECT_EQ(s.StrategyType(), 17);
    EXPECT_EQ(s.Family(), kFamilyNone);
    EXPECT_EQ(s.GetTemplate()->Type, kStrategyNone);
}

TEST(TOptStrategy, StraddleFamilyChoosesTheStrikeRelation)
{
    TOptStrategy s(5);
    // The strategy starts in the template's own family, the straddle with different strikes.
    EXPECT_EQ(s.Family(), kFamilyStraddle);
    EXPECT_EQ(s.GetTemplate()->Relation, kRelationAbove);
    s.SetFamily(kFamilyEqualStrikes);
    EXPECT_EQ(s.GetTemplate()->Relation, kRelationAny);
    s.SetFamily(kFamilyStraddle);
    EXPECT_EQ(s.GetTemplate()->Relation, kRelationAbove);
    // Other families leave a price spread's relation alone.
    s.SetStrategy(7);
    s.SetFamily(kFamilyEqualStrikes);
    EXPECT_EQ(s.GetTemplate()->Relation, kRelationBelow);
}

// ---------------------------------------------------------------------------------------------
// OptionSort over synthetic chains

// A quote-record chain: codes "TXO" + strike + side letter + digit, with the strike and side
// also in the record's option fields.
struct QuoteChain {
    std::deque<records::TQuoteSymbolRecord> recs;
    std::vector<void*> list;

    void* Add(int strike, char side, const char* month)
    {
        records::TQuoteSymbolRecord& r = recs.emplace_back();
        std::memset(&r, 0, sizeof r);
        std::memset(reinterpret_cast<char*>(&r) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key.exc = 2;
        r.Key.sexc = 3;
        std::snprintf(r.Key.sno, sizeof r.Key.sno, "TXO%05d%c4", strike % 100000, side == 'C' ? 'C' : 'O');
        std::snprintf(r.eprc, sizeof r.eprc, "%d", strike);
        r.poc[0] = side;
        std::snprintf(r.SetmText, sizeof r.SetmText, "%s", month);
        list.push_back(&r);
        return &r;
    }
};

// An order-symbol chain; a symbol counts for strikes only with a product record.
struct OrderChain {
    std::deque<records::SymbolRecord> recs;
    records::ProductRecord product{};
    std::vector<void*> list;

    void* Add(const char* strike, char side, const char* month, bool withProduct = true)
    {
        records::SymbolRecord& r = recs.emplace_back();
        std::memset(&r, 0, sizeof r);
        r.Key.exc = 2;
        r.Key.sexc = 3;
        std::snprintf(r.Key.sno, sizeof r.Key.sno, "TXO%05d%c4", std::atoi(strike), side == 'C' ? 'C' : 'O');
        std::snprintf(r.SecondShortText, sizeof r.SecondShortText, "%s", strike);
        r.KindText[0] = side == 'C' ? 'C' : 'O';
        std::snprintf(r.ContractMonth, sizeof r.ContractMonth, "%s", month);
        r.ProductInfo = withProduct ? &product : nullptr;
        list.push_back(&r);
        return &r;
    }
};

TStrategyTemplate Template(std::uint8_t type)
{
    TStrategyTemplate t;
    FillStrategyTemplate(type, &t);
    return t;
}

std::vector<std::string> Lines(const TStringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

std::vector<std::intptr_t> Numbers(const TStringList& list)
{
    std::vector<std::intptr_t> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(reinterpret_cast<std::intptr_t>(list.Objects(i)));
    return out;
}

using Texts = std::vector<std::string>;

TEST(OptionSort, SplitsCallsAndPutsAndSortsMonths)
{
    QuoteChain chain;
    chain.Add(17000, 'C', "202405");
    chain.Add(17000, 'P', "202403");
    chain.Add(17100, 'C', "202404");
    chain.Add(17100, 'P', "202403");
    chain.Add(17200, 'C', "2024xx"); // not a number: listed as a call, not as a month
    OptionSort sort(chain.list, 0, Template(7));
    EXPECT_EQ(sort.Calls().size(), 3u);
    EXPECT_EQ(sort.Puts().size(), 2u);

    TStringList a, b;
    sort.FillMonths(&a, &b);
    EXPECT_EQ(Lines(a), (Texts{"202403", "202404", "202405"}));
    EXPECT_EQ(Numbers(a), (std::vector<std::intptr_t>{202403, 202404, 202405}));
    EXPECT_EQ(Lines(b), Lines(a));
    EXPECT_EQ(sort.Month1(), "202403");
    EXPECT_EQ(sort.Month2(), "202404");
}

TEST(OptionSort, WeeklyOrderMonthsComeBeforeTheirMonth)
{
    OrderChain chain;
    chain.Add("17000", 'C', "202404");
    chain.Add("17000", 'C', "202403");
    chain.Add("17000", 'C', "202403W2");
    chain.Add("17000", 'C', "202403W1");
    chain.Add("17000", 'C', "2024W"); // the number is what stands before the W
    OptionSort sort(chain.list, OptionSort::kOrderSymbolRecords, Template(7));
    TStringList a, b;
    sort.FillMonths(&a, &b);
    EXPECT_EQ(Lines(a), (Texts{"202403W1", "202403W2", "202403", "202404", "2024W"}));
    EXPECT_EQ(Numbers(a), (std::vector<std::intptr_t>{202403, 202403, 202403, 202404, 2024}));
}

TEST(OptionSort, LegMonthsOfATimeSpread)
{
    QuoteChain chain;
    for (const char* month : {"202405", "202403", "202404"})
        chain.Add(17000, 'C', month);
    struct Row {
        const char* month1;
        Texts first, second;
        const char* expectMonth2;
    };
    const Row rows[] = {
        {"", {"202403", "202404"}, {"202404", "202405"}, "202404"},
        {"202404", {"202403", "202404"}, {"202405"}, "202404"},
        {"209912", {"202403", "202404"}, {"202403", "202404", "202405"}, "202404"}, // not listed: all
    };
    for (const Row& row : rows) {
        OptionSort sort(chain.list, 0, Template(13));
        sort.SetMonth1(row.month1);
        TStringList a, b;
        sort.FillLegMonths(&a, &b);
        EXPECT_EQ(Lines(a), row.first) << row.month1;
        EXPECT_EQ(Lines(b), row.second) << row.month1;
        EXPECT_EQ(sort.Month1(), *row.month1 ? row.month1 : "202403");
        EXPECT_EQ(sort.Month2(), row.expectMonth2);
    }

    // One month: nothing to spread over.
    QuoteChain single;
    single.Add(17000, 'C', "202403");
    OptionSort sort(single.list, 0, Template(15));
    TStringList a, b;
    sort.FillLegMonths(&a, &b);
    EXPECT_TRUE(Lines(a).empty());
    EXPECT_TRUE(Lines(b).empty());
    EXPECT_EQ(sort.Month1(), "202403");
    EXPECT_EQ(sort.Month2(), "");
}

TEST(OptionSort, LegMonthsOfOtherStrategies)
{
    QuoteChain chain;
    for (const char* month : {"202404", "202403"})
        chain.Add(17000, 'C', month);
    TStringList a, b;
    b.Add("kept");
    OptionSort spread(chain.list, 0, Template(7));
    spread.FillLegMonths(&a, &b);
    EXPECT_EQ(Lines(a), (Texts{"202403", "202404"}));
    EXPECT_EQ(Lines(b), Texts{"kept"});
    EXPECT_EQ(spread.Month1(), "202403");
    EXPECT_EQ(spread.Month2(), "");

    // A single-leg template (family 0) and the 255 template leave the lists alone.
    for (std::uint8_t type : {1, 0}) {
        TStringList c, d;
        c.Add("kept");
        OptionSort sort(chain.list, 0, Template(type));
        sort.FillLegMonths(&c, &d);
        EXPECT_EQ(Lines(c), Texts{"kept"}) << int(type);
    }
    // Without both lists nothing happens.
    spread.FillLegMonths(nullptr, &b);
    spread.FillMonths(&a, nullptr);
    spread.FillLegStrikes(nullptr, nullptr);
    spread.FillStrikes(&a, nullptr);
    EXPECT_EQ(Lines(b), Texts{"kept"});
}

TEST(OptionSort, LegStrikesFollowTheStrikeRelation)
{
    QuoteChain chain;
    // Out of order in the chain, and text order differs from value order.
    std::map<int, void*> call, put;
    for (int k : {110, 90, 100}) {
        call[k] = chain.Add(k, 'C', "202403");
        put[k] = chain.Add(k, 'P', "202403");
    }
    chain.Add(120, 'C', "202404"); // another month: a strike, but no leg of month 1
    struct Row {
        std::uint8_t type;
        void* leg1;
        void* leg2;
        Texts first, second;
    };
    const Row rows[] = {
        {7, call[90], call[100], {"90"}, {"100", "110"}}, // K1 < K2
        {9, call[100], call[90], {"100", "110"}, {"90"}}, // K1 > K2
        {5, call[90], call[90], {"90", "100", "110"}, {"90"}}, // K1 >= K2, call and put
        {11, call[90], call[90], {"90", "100", "110"}, {"90", "100", "110"}}, // any
    };
    for (const Row& row : rows) {
        OptionSort sort(chain.list, 0, Template(row.type));
        TStringList a, b;
        sort.FillLegStrikes(&a, &b);
        SCOPED_TRACE(int(row.type));
        EXPECT_EQ(sort.Month1(), "202403");
        EXPECT_EQ(sort.Month2(), "202404");
        EXPECT_EQ(sort.Leg1Symbol(), row.leg1);
        EXPECT_EQ(sort.Leg2Symbol(), row.leg2);
        EXPECT_EQ(Lines(a), row.first);
        EXPECT_EQ(Lines(b), row.second);
    }

    // A leg chosen beforehand stays and bounds the other leg's strikes.
    OptionSort sort(chain.list, 0, Template(7));
    EXPECT_EQ(sort.SetLeg2Symbol(call[110]), call[110]);
    EXPECT_EQ(sort.SetLeg2Symbol(nullptr), nullptr);
    TStringList a, b;
    sort.FillLegStrikes(&a, &b);
    EXPECT_EQ(sort.Leg2Symbol(), call[110]);
    EXPECT_EQ(Lines(a), (Texts{"90", "100"}));
    EXPECT_EQ(a.Objects(0), call[90]);

    // A time spread offers every strike of every month on leg 1.
    OptionSort spread(chain.list, 0, Template(15));
    TStringList c, d;
    d.Add("kept");
    spread.FillLegStrikes(&c, &d);
    EXPECT_EQ(Lines(c), (Texts{"90", "100", "110", "120"}));
    EXPECT_EQ(Lines(d), Texts{"kept"});
}

TEST(OptionSort, TooFewStrikesGiveNoLegs)
{
    QuoteChain chain;
    void* only = chain.Add(100, 'C', "202403");
    chain.Add(100, 'P', "202403");
    OptionSort sort(chain.list, 0, Template(7));
    sort.SetLeg1Symbol(only);
    TStringList a, b;
    a.Add("old");
    b.Add("old");
    sort.FillLegStrikes(&a, &b);
    EXPECT_EQ(sort.Leg1Symbol(), nullptr);
    EXPECT_EQ(sort.Leg2Symbol(), nullptr);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(b.Count(), 0);

    // An empty chain the same, and nothing breaks.
    OptionSort empty(std::vector<void*>{}, 0, Template(7));
    empty.FillMonths(&a, &b);
    empty.FillLegStrikes(&a, &b);
    EXPECT_EQ(a.Count(), 0);
}

TEST(OptionSort, SingleMonthStrikesOnceInChainOrder)
{
    QuoteChain chain;
    void* first100 = chain.Add(100, 'C', "202403");
    chain.Add(90, 'C', "202403");
    chain.Add(100, 'C', "202403"); // same strike again: listed once, with the first record
    chain.Add(80, 'C', "202404"); // another month
    chain.Add(95, 'P', "202403");
    OptionSort sort(chain.list, 0, Template(1));
    TStringList a, b;
    sort.FillStrikes(&a, &b);
    EXPECT_EQ(Lines(a), (Texts{"100", "90"}));
    EXPECT_EQ(a.Objects(0), first100);
    EXPECT_EQ(Lines(b), Lines(a));
    EXPECT_EQ(sort.Month1(), "202403");
    EXPECT_EQ(sort.Month2(), "202404");

    // Once the sorter holds its strikes a second call leaves the caller's lists alone.
    TStringList c, d;
    c.Add("kept");
    sort.FillStrikes(&c, &d);
    EXPECT_EQ(Lines(c), Texts{"kept"});
}

TEST(OptionSort, OrderSymbolStrikesNeedBothSidesAndAProduct)
{
    OrderChain chain;
    std::map<std::string, void*> call;
    for (const char* k : {"90", "100", "110", "120", "130"}) {
        call[k] = chain.Add(k, 'C', "202403");
        chain.Add(k, 'P', "202403");
    }
    chain.Add("140", 'C', "202403"); // no put at 140
    chain.Add("150", 'C', "202403", false); // no product record
    chain.Add("150", 'P', "202403", false);

    struct Row {
        std::uint8_t type;
        std::uint8_t family; // as the caller may set it
        const char* leg1;
        const char* leg2;
    };
    const Row rows[] = {
        {5, kFamilyStraddle, "130", "110"}, // K1 >= K2: highest, then index count/2
        {5, kFamilyEqualStrikes, "90", "90"}, // equal strikes: both lowest
        {9, kFamilyPriceSpread, "130", "110"}, // K1 > K2: highest, then the middle (odd count)
        {7, kFamilyPriceSpread, "110", "130"}, // K1 < K2: the middle, then highest
        {11, kFamilySyntheticPair, "90", "90"}, // any: lowest
    };
    for (const Row& row : rows) {
        TStrategyTemplate t = Template(row.type);
        t.Family = row.family;
        OptionSort sort(chain.list, OptionSort::kOrderSymbolRecords, t);
        TStringList a, b;
        sort.FillLegStrikes(&a, &b);
        SCOPED_TRACE(int(row.type));
        EXPECT_EQ(sort.Leg1Symbol(), call[row.leg1]);
        EXPECT_EQ(sort.Leg2Symbol(), call[row.leg2]);
    }

    // Even count: the middle is index count/2 - 1.
    OrderChain even;
    std::map<std::string, void*> evenCall;
    for (const char* k : {"90", "100", "110", "120"}) {
        evenCall[k] = even.Add(k, 'C', "202403");
        even.Add(k, 'P', "202403");
    }
    OptionSort sort(even.list, OptionSort::kOrderSymbolRecords, Template(7));
    TStringList a, b;
    sort.FillLegStrikes(&a, &b);
    EXPECT_EQ(sort.Leg1Symbol(), evenCall["100"]);
    EXPECT_EQ(sort.Leg2Symbol(), evenCall["120"]);
    EXPECT_EQ(Lines(a), (Texts{"90", "100", "110"}));
    EXPECT_EQ(Lines(b), (Texts{"110", "120"}));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Strategy analysis on a synthetic product: an index at 7000 and its options, 50 a point.

const double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct Market {
    records::TQuoteSymbolRecord index{};
    records::TRelInfoRecord product{};
    records::TSymbolRelation block{};
    std::deque<records::TQuoteSymbolRecord> options;

    Market()
    {
        Blank(index, 1, 0, "INDEX");
        index.LAST = 7000;
        product.Exchange = 7;
        std::strncpy(product.Code, "TXO", sizeof product.Code - 1);
        product.K4 = 1;
        product.bet = 50;
        product.cmr = 46000;
        product.mcmr = 23000;
        product.fmr = 68005;
        product.UnderlyingKey = 0x00000001u;
        product.Underlying = &index;
        block.RelInfo = &product;
    }
    static void Blank(records::TQuoteSymbolRecord& r, std::uint16_t exc, std::uint16_t sexc, const char* code)
    {
        std::memset(&r, 0, sizeof r);
        std::memset(reinterpret_cast<char*>(&r) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key.exc = exc;
        r.Key.sexc = sexc;
        std::strncpy(r.Key.sno, code, sizeof r.Key.sno - 1);
    }
    // An option of the product expiring on ldate, with its quote (NaN leaves a field open).
    records::TQuoteSymbolRecord* Option(const char* strike, char right, double bid, double ask, double last,
                                        std::uint32_t ldate = 20241218)
    {
        records::TQuoteSymbolRecord& r = options.emplace_back();
        const std::string code = std::string("TXO") + strike + right;
        Blank(r, 2, 3, code.c_str());
        std::strncpy(r.eprc, strike, sizeof r.eprc - 1);
        r.poc[0] = right;
        r.PDATE = 20241201;
        r.ldate = ldate;
        r.BID = bid;
        r.ASK = ask;
        r.LAST = last;
        r.Relation = &block;
        return &r;
    }
};

// The position's value at expiry in points, from its legs alone: a bought leg pays its ask,
// a sold leg receives its bid.
struct PayoffLeg {
    int sign; // +1 bought, -1 sold
    bool call;
    double strike;
    double premium;
};
double Payoff(const std::vector<PayoffLeg>& legs, double x)
{
    double total = 0;
    for (const PayoffLeg& l : legs) {
        const double intrinsic = l.call ? std::max(0.0, x - l.strike) : std::max(0.0, l.strike - x);
        total += l.sign * (intrinsic - l.premium);
    }
    return total;
}

class StrategyAnalysis : public ::testing::Test {
protected:
    TStrategyTemplate* Position(TOptStrategy& s, void* a, void* b = nullptr)
    {
        TStrategyTemplate* t = s.ResetTemplate();
        s.SetLegRecord(0, a);
        s.SetLegRecord(1, b);
        return t;
    }
    plat::test::TempAppRoot root_; // no StrikePrefs: volatility 15 %, rate 1.5 %
    Market m_;
};

TEST_F(StrategyAnalysis, BreakEvensPayNothingAndSpreadMaximaAreThePlateau)
{
    auto* c6900 = m_.Option("6900", 'C', 148, 152, 150);
    auto* c7000 = m_.Option("7000", 'C', 50, 52, 51);
    auto* c7100 = m_.Option("7100", 'C', 18, 20, 19);
    auto* p6900 = m_.Option("6900", 'P', 30, 33, 31);
    auto* p7000 = m_.Option("7000", 'P', 60, 63, 61);
    auto* p7100 = m_.Option("7100", 'P', 118, 121, 120);
    struct Row {
        int type;
        records::TQuoteSymbolRecord* a;
        records::TQuoteSymbolRecord* b;
        int plateauAt; // where a spread's maximum profit stands; 0 for none
    };
    const Row rows[] = {
        {1, c7000, nullptr, 0},   {2, p7000, nullptr, 0}, {3, c7000, nullptr, 0}, {4, p7000, nullptr, 0},
        {5, c7100, p6900, 0},     {5, c7000, p7000, 0},   {6, c7100, p6900, 0},   {7, c6900, c7100, 20000},
        {8, p6900, p7100, 20000}, {9, c7100, c6900, 1},   {10, p7100, p6900, 1},  {11, c7000, p7000, 0},
        {12, c7000, p7000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        TOptStrategy s(static_cast<std::uint8_t>(row.type));
        TStrategyTemplate* t = Position(s, row.a, row.b);
        std::vector<PayoffLeg> legs;
        const auto addLeg = [&](records::TQuoteSymbolRecord* r, std::uint8_t side) {
            legs.push_back(
                {side == kLegBuy ? 1 : -1, r->poc[0] == 'C', std::atof(r->eprc), side == kLegBuy ? r->ASK : r->BID});
        };
        addLeg(row.a, t->Leg1Side);
        if (row.b)
            addLeg(row.b, t->Leg2Side);

        s.CalcBreakEven();
        ASSERT_NE(t->FirstFigure, 0);
        EXPECT_NEAR(Payoff(legs, t->FirstFigure), 0, 1e-9) << t->FirstFigure;
        if (row.type == 5 || row.type == 6) {
            ASSERT_NE(t->SecondFigure, 0);
            EXPECT_NEAR(Payoff(legs, t->SecondFigure), 0, 1e-9);
        } else {
            EXPECT_EQ(t->SecondFigure, 0);
        }
        if (row.plateauAt) {
            const double plateau = Payoff(legs, row.plateauAt);
            ASSERT_GT(plateau, 0);
            EXPECT_EQ(s.CalcMaxProfit(), static_cast<std::int32_t>(plateau * 50));
        }
    }
}

TEST_F(StrategyAnalysis, FiguresOfSingleLegsAndStraddles)
{
    auto* c7000 = m_.Option("7000", 'C', 50, 52, 51);
    auto* c7100 = m_.Option("7100", 'C', 18, 20, 30);
    auto* p7100 = m_.Option("7100", 'P', 118, 121, 120);
    {
        TOptStrategy s(1);
        Position(s, c7000);
        s.CalcBreakEven();
        EXPECT_EQ(s.GetTemplate()->FirstFigure, 7052);
        // The one-sigma rise: 7000 x 1.15 less the break-even, 50 a point.
        EXPECT_EQ(s.CalcMaxProfit(), static_cast<std::int32_t>(50 * (7000 * 1.15 - 7052)));
        EXPECT_EQ(s.CalcPremiumCost(), 2600);
        EXPECT_EQ(s.CalcPremiumIncome(), 0);
        EXPECT_EQ(s.CalcMargin(), 0);
    }
    {
        // A short call 100 points out of the money: 50 x 30 + (46000 - 5000).
        TOptStrategy s(3);
        Position(s, c7100);
        EXPECT_EQ(s.CalcMargin(), 50 * 30 + 41000);
        EXPECT_EQ(s.CalcPremiumIncome(), 18 * 50);
        EXPECT_EQ(s.CalcPremiumCost(), 0);
    }
    {
        // A short put in the money keeps the whole A value.
        TOptStrategy s(4);
        Position(s, p7100);
        EXPECT_EQ(s.CalcMargin(), 50 * 120 + 46000);
    }
    {
        // Short strangle: the larger side's margin plus the other side's premium value.
        TOptStrategy s(6);
        auto* p6900 = m_.Option("6900", 'P', 30, 33, 31);
        Position(s, c7100, p6900);
        const double call = 50 * 30 + 41000.0, put = 50 * 31 + 41000.0;
        EXPECT_EQ(s.CalcMargin(), static_cast<std::int32_t>(call > put ? call + 31 * 50 : put + 30 * 50));
        EXPECT_EQ(s.CalcPremiumIncome(), (18 + 30) * 50);
    }
    {
        // Price spreads tie up the strike distance.
        TOptStrategy s(9);
        auto* c6900 = m_.Option("6900", 'C', 148, 152, 150);
        Position(s, c7100, c6900);
        EXPECT_EQ(s.CalcMargin(), 200 * 50);
        EXPECT_EQ(s.CalcPremiumIncome(), (148 - 20) * 50);
    }
}

// A long straddle or strangle earns up to the one-sigma move beyond the break-even that is the
// likelier to be crossed; the synthetic long and short tie up the margin of their short leg and
// collect or pay the premium difference, never less than nothing.
TEST_F(StrategyAnalysis, LongStraddlesAndSyntheticPositions)
{
    auto* c7000 = m_.Option("7000", 'C', 50, 52, 51);
    auto* c7100 = m_.Option("7100", 'C', 18, 20, 19);
    auto* p6900 = m_.Option("6900", 'P', 30, 33, 31);
    auto* p7000 = m_.Option("7000", 'P', 60, 63, 61);
    struct Row {
        const char* name;
        int type;
        records::TQuoteSymbolRecord *a, *b;
        std::int32_t maxProfit, margin, income, cost;
    };
    const Row rows[] = {
        // Break-evens 6815 and 7085: the upper is nearer the index, so the rise to 7000 x 1.15 counts.
        {"strangle, upper nearer", 5, c7000, p6900, static_cast<std::int32_t>(50 * (7000 * 1.15 - 7085)), 0, 0,
         (52 + 33) * 50},
        // Break-evens 6917 and 7183: the lower is nearer, the fall to 7000 x 0.85 counts.
        {"strangle, lower nearer", 5, c7100, p7000, static_cast<std::int32_t>(50 * (6917 - 7000 * 0.85)), 0, 0,
         (20 + 63) * 50},
        // Synthetic long at 7000: break-even 7000 + 52 - 60; the short put at the money keeps its
        // whole A value over its premium value; the bid of the put over the ask of the call.
        {"synthetic long", 11, c7000, p7000, static_cast<std::int32_t>(50 * (7000 * 1.15 - 6992)), 50 * 61 + 46000,
         (60 - 52) * 50, 0},
        // Synthetic short: break-even 7000 + 50 - 63; the short call's margin; it pays the
        // difference.
        {"synthetic short", 12, c7000, p7000, static_cast<std::int32_t>(50 * (6987 - 7000 * 0.85)), 50 * 51 + 46000, 0,
         (63 - 50) * 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TOptStrategy s(static_cast<std::uint8_t>(row.type));
        Position(s, row.a, row.b);
        EXPECT_EQ(s.CalcMaxProfit(), row.maxProfit);
        EXPECT_EQ(s.CalcMargin(), row.margin);
        EXPECT_EQ(s.CalcPremiumIncome(), row.income);
        EXPECT_EQ(s.CalcPremiumCost(), row.cost);
    }
    // A synthetic long whose put bids below the call's ask collects nothing.
    auto* cheapPut = m_.Option("7000", 'P', 40, 43, 41);
    TOptStrategy s(11);
    Position(s, c7000, cheapPut);
    EXPECT_EQ(s.CalcPremiumIncome(), 0);
    EXPECT_EQ(s.CalcPremiumCost(), (52 - 40) * 50);
}

TEST_F(StrategyAnalysis, StraddleSubTypeComparesStrikesAtSinglePrecision)
{
    const struct {
        const char* callStrike;
        const char* putStrike;
        std::uint8_t subType;
    } rows[] = {{"100", "100", 4}, {"100.0", "100.000001", 4}, {"105", "100", 3}};
    for (const auto& row : rows) {
        TOptStrategy s(5);
        TStrategyTemplate* t =
            Position(s, m_.Option(row.callStrike, 'C', 1, 2, 1), m_.Option(row.putStrike, 'P', 1, 2, 1));
        EXPECT_TRUE(s.AttachLegs());
        EXPECT_EQ(t->Family, row.subType) << row.callStrike << " " << row.putStrike;
    }
}

TEST_F(StrategyAnalysis, MissingOrMismatchedLegsGiveNoFigures)
{
    auto* call = m_.Option("7000", 'C', 50, 52, 51);
    auto* put = m_.Option("7100", 'P', 118, 121, 120);
    struct Row {
        int type;
        records::TQuoteSymbolRecord* a;
        records::TQuoteSymbolRecord* b;
    };
    const Row rows[] = {
        {7, call, nullptr}, // second leg missing
        {1, put, nullptr}, // a put given for the call leg
        {1, nullptr, nullptr}, // no leg at all
        {11, call, call}, // a call given for the put leg
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        TOptStrategy s(static_cast<std::uint8_t>(row.type));
        TStrategyTemplate* t = Position(s, row.a, row.b);
        EXPECT_FALSE(s.AttachLegs());
        s.CalcBreakEven();
        EXPECT_EQ(t->FirstFigure, 0);
        EXPECT_EQ(t->SecondFigure, 0);
        EXPECT_EQ(s.CalcPremiumIncome(), 0);
        EXPECT_EQ(s.CalcPremiumCost(), 0);
        EXPECT_EQ(s.CalcMargin(), -1);
        EXPECT_EQ(s.CalcMaxProfit(), 0);
    }
}

TEST_F(StrategyAnalysis, TimeSpreads)
{
    auto* nearCall = m_.Option("7000", 'C', 50, 52, 51, 20241218);
    auto* farCall = m_.Option("7000", 'C', 90, 94, 92, 20250115);
    auto* farCall7100 = m_.Option("7100", 'C', 60, 64, 62, 20250115);
    auto* nearPut = m_.Option("7000", 'P', 60, 63, 61, 20241218);
    auto* farPut = m_.Option("7000", 'P', 99, 103, 100, 20250115);
    {
        // Equal strikes: the futures clearing margin over ten, the remainder dropped.
        TOptStrategy s(13);
        Position(s, nearCall, farCall);
        EXPECT_EQ(s.CalcMargin(), 6800);
        EXPECT_EQ(s.CalcPremiumCost(), 6800);
        EXPECT_EQ(s.CalcMaxProfit(), 0);
        // Twice the strike distance when that is larger.
        Position(s, nearCall, farCall7100);
        EXPECT_EQ(s.CalcMargin(), 2 * 100 * 50);
    }
    for (int type : {14, 15, 16}) {
        TOptStrategy s(static_cast<std::uint8_t>(type));
        TStrategyTemplate* t = type == 15 ? Position(s, farCall, nearCall) : Position(s, nearPut, farPut);
        s.CalcBreakEven();
        EXPECT_EQ(t->FirstFigure, 0) << type;
        EXPECT_EQ(s.CalcMaxProfit(), 0) << type;
        EXPECT_EQ(s.CalcMargin(), 6800) << type;
    }
    {
        // The far leg expiring first (or with the near one) has no break-even.
        TOptStrategy s(13);
        TStrategyTemplate* t = Position(s, farCall, nearCall);
        s.CalcBreakEven();
        EXPECT_EQ(t->FirstFigure, 0);
    }
}

TEST_F(StrategyAnalysis, CalendarBreakEvenPricesTheFarCallWithTheDividendYield)
{
    root_.Write("Config/StrikePrefs.Ini",
                "[7.TXO]\r\nDividendYield=4\r\nRisklessInterestRatio=2\r\n"
                "CustomSwingMeter=20\r\nTradeDays=250\r\n");
    auto* nearCall = m_.Option("7000", 'C', 50, 52, 51, 20241218);
    auto* farCall = m_.Option("7000", 'C', 90, 94, 92, 20250115);
    TOptStrategy s(13);
    TStrategyTemplate* t = Position(s, nearCall, farCall);
    s.CalcBreakEven();
    const double T = (46.0 - 18.0) / 250; // remaining days 46 and 18 from 1 December
    const double call = BlackScholesPrice(1, 7000, 7000, T, 0.02, 0.04, 0.20);
    EXPECT_NEAR(t->FirstFigure, call + 7000 - (92 - 51), 1e-9);
}

TEST_F(StrategyAnalysis, OpenQuotesAndTruncation)
{
    {
        // Without the underlying's price a price spread's profit still stands on its strikes
        // and premiums; a bought option's rise cannot be estimated.
        m_.index.LAST = kNoValue;
        auto* c6900 = m_.Option("6900", 'C', 148, 152, 150);
        auto* c7100 = m_.Option("7100", 'C', 18, 20, 19);
        TOptStrategy spread(7);
        Position(spread, c6900, c7100);
        EXPECT_EQ(spread.CalcMaxProfit(), (200 - (152 - 18)) * 50);
        TOptStrategy bought(1);
        Position(bought, c7100);
        EXPECT_EQ(bought.CalcMaxProfit(), 0);
        m_.index.LAST = 7000;
    }
    {
        // No ask: the cost cannot be known, and a NaN never becomes an integer.
        TOptStrategy s(1);
        Position(s, m_.Option("7000", 'C', 50, kNoValue, 51));
        EXPECT_EQ(s.CalcPremiumCost(), 0);
    }
    {
        // A short call without LAST has no margin figure.
        TOptStrategy s(3);
        Position(s, m_.Option("7100", 'C', 18, 20, kNoValue));
        EXPECT_EQ(s.CalcMargin(), -1);
    }
    {
        // The synthetic long never reports a negative premium income.
        TOptStrategy s(11);
        Position(s, m_.Option("7000", 'C', 50, 52, 51), m_.Option("7000", 'P', 40, 41, 40));
        EXPECT_EQ(s.CalcPremiumIncome(), 0);
        TOptStrategy open(11);
        Position(open, m_.Option("7000", 'C', 50, 52, 51), m_.Option("7000", 'P', kNoValue, 41, 40));
        EXPECT_EQ(open.CalcPremiumIncome(), 0);
    }
    {
        // 12,345.9 reports 12,345; -0.5 reports 0.
        m_.product.bet = 1;
        TOptStrategy spread(8);
        Position(spread, m_.Option("100", 'P', 1, 2, 1), m_.Option("12445.9", 'P', 1, 2, 1));
        EXPECT_EQ(spread.CalcMargin(), 12345);
        TOptStrategy cost(7);
        Position(cost, m_.Option("7000", 'C', 50, 52, 51), m_.Option("7100", 'C', 52, 53, 52.5));
        EXPECT_EQ(cost.CalcPremiumCost(), 0); // 52 - 52.5 = -0.5
    }
    {
        // No underlying price: no margin and no profit estimate.
        m_.index.LAST = 0;
        m_.index.PREV = 0;
        TOptStrategy s(3);
        Position(s, m_.Option("7100", 'C', 18, 20, 19));
        EXPECT_EQ(s.CalcMargin(), -1);
        EXPECT_EQ(s.CalcMaxProfit(), 0);
    }
}

TEST_F(StrategyAnalysis, NamesNeverBlankWithoutLanguageTexts)
{
    TOptStrategy::SetTextSource([](int) { return std::string(); });
    TOptStrategy s(0);
    for (int i = 0; i < TOptStrategy::kNameCount; ++i)
        EXPECT_FALSE(s.GetName(i).empty()) << i;
    EXPECT_EQ(s.GetName(1), "買進買權 預期大漲");
    TOptStrategy::SetTextSource(nullptr);
}

} // namespace optstrategy_test
