#include "common/options/optstrategy.h"

#include "common/options/option.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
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

} // namespace optstrategy_test
