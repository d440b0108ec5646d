#include "common/options/option.h"
#include "common/options/optionchain.h"

#include "common/base/fractionstring.h"
#include "common/options/optionpricing.h"
#include "common/quotes/relinfo.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace option_test {

namespace fs = std::filesystem;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The fixtures beside this source: __FILE__ is absolute, or relative to the build folder,
// which is the parent of the test program's folder.
fs::path FixtureFolder()
{
    fs::path source(__FILE__);
    if (source.is_relative())
        source = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / source;
    return source.parent_path() / "data" / "option";
}

// One quote symbol record with its relation block and tick-size entry, as the quote store
// lays them out: header zeroed, the value array filled with no-value marks.
struct Quote {
    records::TQuoteSymbolRecord rec;
    records::TSymbolRelation block{};
    records::TTickBeatEntry tick{};

    Quote(std::uint16_t exc, std::uint16_t sexc, const char* code, int decimals)
    {
        std::memset(&rec, 0, sizeof rec);
        std::memset(reinterpret_cast<char*>(&rec) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        rec.Key.exc = exc;
        rec.Key.sexc = sexc;
        std::strncpy(rec.Key.sno, code, sizeof rec.Key.sno - 1);
        tick.DecimalPoint = static_cast<std::int16_t>(decimals);
        block.TickSize = &tick;
        rec.Relation = &block;
    }
    Quote(const Quote&) = delete;

    // An option: strike text and side letter, trade date and last trading day.
    void SetOption(const char* strike, char side, std::uint32_t pdate, std::uint32_t ldate)
    {
        std::strncpy(rec.eprc, strike, sizeof rec.eprc - 1);
        rec.poc[0] = side;
        rec.PDATE = pdate;
        rec.ldate = ldate;
    }
};

// A relation record with its members; the members' records are the caller's.
struct Relation {
    records::TRelInfoRecord rec{};
    std::vector<records::TRelInfoMember> members;
    std::vector<void*> items;
    records::TRecordList list{};

    Relation(std::int16_t id, const char* code, std::uint8_t kind)
    {
        rec.Exchange = id;
        std::strncpy(rec.Code, code, sizeof rec.Code - 1);
        rec.K4 = kind;
        rec.UnderlyingKey = 0xFFFFFFFFu;
        rec.Members = &list;
    }
    void Name(records::TQuoteSymbolRecord* underlying)
    {
        rec.UnderlyingKey = 0x00030002u;
        rec.Underlying = underlying;
    }
    void Members(const std::vector<std::pair<double, records::TQuoteSymbolRecord*>>& values)
    {
        members.assign(values.size(), records::TRelInfoMember{});
        items.clear();
        for (std::size_t i = 0; i < values.size(); ++i) {
            members[i].Exchange = static_cast<std::int16_t>(i + 1);
            const std::string code = "M" + std::to_string(i % 100);
            std::memcpy(members[i].Code, code.c_str(), code.size());
            members[i].Price = values[i].first;
            members[i].Record = values[i].second;
            items.push_back(&members[i]);
        }
        list.Items = items.data();
        list.Count = static_cast<std::int32_t>(items.size());
        list.Capacity = list.Count;
    }
    void Attach(Quote& option) { option.block.RelInfo = &rec; }
};

std::string Text(TOption& o, int id)
{
    return o.GetText(id).bytes;
}

// Every test runs against its own application root with a copy of the fixture file.
class OptionTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixture("StrikePrefs.Ini"); }
    void UseFixture(const char* name)
    {
        std::ifstream in(FixtureFolder() / name, std::ios::binary);
        ASSERT_TRUE(in) << (FixtureFolder() / name);
        WriteConfig(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    void WriteConfig(const std::string& text) { root_.Write("Config/StrikePrefs.Ini", text); }
    void RemoveConfig() { fs::remove(root_.Path() + "Config/StrikePrefs.Ini"); }

    plat::test::TempAppRoot root_;
};

TEST_F(OptionTest, ReadsTheProductsSectionOfStrikePrefs)
{
    struct Row {
        std::int16_t relationId;
        const char* code;
        double rate, yield, volatility;
        int tradeDays, samplingDays;
    };
    const Row rows[] = {
        {7, "TXO", 0.0125, 0.005, 0.225, 245, 20}, // every key given, UsedMode on
        {8, "TEO", 0.02, 0, 0.3, 250, 0}, // UsedMode off drops the sampling days; swing 0 is 0.3
        {9, "TFO", 0.015, 0.02, 0.15, 250, 0}, // rate absent 1.5 %; UsedMode absent: swing 15 %
        {11, "GTO", 0.015, 0, 0.30, 250, 30}, // UsedMode on without swing: 30 %, sampling 30
        {12, "XYZ", 0.015, 0, 0.15, 250, 0}, // no section: the key defaults
    };
    for (const Row& row : rows) {
        Quote underlying(2, 3, "UNDERLYING", 2);
        Quote option(2, 3, "OPTION", 2);
        option.SetOption("100", 'C', 20240101, 20240131);
        Relation relation(row.relationId, row.code, 1);
        relation.Name(&underlying.rec);
        relation.Attach(option);

        TOption o(&option.rec);
        SCOPED_TRACE(row.code);
        EXPECT_EQ(o.GetConfigSection(), std::to_string(row.relationId) + "." + row.code);
        EXPECT_DOUBLE_EQ(o.GetRisklessRate(), row.rate);
        EXPECT_DOUBLE_EQ(o.GetDividendYield(), row.yield);
        EXPECT_DOUBLE_EQ(o.GetVolatility(), row.volatility);
        EXPECT_EQ(o.GetTradeDays(), row.tradeDays);
        EXPECT_EQ(o.GetSamplingDays(), row.samplingDays);
        EXPECT_EQ(o.GetRelationKind(), 1);
    }
}

TEST_F(OptionTest, MissingFileOrOddValuesKeepTheDefaults)
{
    Quote underlying(2, 3, "UNDERLYING", 2);
    Quote option(2, 3, "OPTION", 2);
    option.SetOption("100", 'C', 20240101, 20240131);
    Relation relation(7, "TXO", 1);
    relation.Name(&underlying.rec);
    relation.Attach(option);

    RemoveConfig();
    {
        TOption o(&option.rec);
        EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.015);
        EXPECT_DOUBLE_EQ(o.GetVolatility(), 0.15);
        EXPECT_EQ(o.GetSamplingDays(), 0);
    }
    WriteConfig("[7.TXO]\r\nRisklessInterestRatio=abc\r\nCustomSwingMeter=\r\nTradeDays=x\r\n");
    {
        TOption o(&option.rec);
        EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.015);
        EXPECT_DOUBLE_EQ(o.GetVolatility(), 0.15);
        EXPECT_EQ(o.GetTradeDays(), 250);
    }
}

TEST_F(OptionTest, ConfigurationFollowsTheUnderlying)
{
    Quote index(2, 3, "INDEX", 2), otherIndex(2, 3, "INDEX2", 2);
    Quote call(2, 3, "CALL", 2), put(2, 3, "PUT", 2), other(2, 3, "OTHER", 2);
    call.SetOption("100", 'C', 20240101, 20240131);
    put.SetOption("100", 'P', 20240101, 20240131);
    other.SetOption("100", 'C', 20240101, 20240131);
    Relation txo(7, "TXO", 1), teo(8, "TEO", 2);
    txo.Name(&index.rec);
    teo.Name(&otherIndex.rec);
    txo.Attach(call);
    txo.Attach(put);
    teo.Attach(other);

    TOption o(&call.rec);
    EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.0125);
    // Same product: not read again, so a changed file goes unseen.
    WriteConfig("[7.TXO]\r\nRisklessInterestRatio=9\r\n[8.TEO]\r\nRisklessInterestRatio=4\r\n");
    o.Attach(&put.rec);
    EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.0125);
    EXPECT_EQ(o.GetUnderlyingRecord(), &index.rec);
    // Another product reads its own section.
    o.Attach(&other.rec);
    EXPECT_EQ(o.GetConfigSection(), "8.TEO");
    EXPECT_EQ(o.GetRelationKind(), 2);
    EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.04);
    o.Attach(&call.rec);
    EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.09);
}

TEST_F(OptionTest, OnlyOptionSymbolsFindAnUnderlying)
{
    struct Row {
        std::uint16_t exc, sexc;
        bool option;
    };
    const Row rows[] = {{2, 3, true}, {12, 3, true}, {2, 4, false}, {1, 3, false}, {12, 0, false}};
    for (const Row& row : rows) {
        Quote underlying(2, 3, "UNDERLYING", 2);
        Quote option(row.exc, row.sexc, "OPTION", 2);
        option.SetOption("100", 'C', 20240101, 20240131);
        Relation relation(7, "TXO", 1);
        relation.Name(&underlying.rec);
        relation.Attach(option);
        TOption o(&option.rec);
        EXPECT_EQ(o.IsOptionSymbol(), row.option) << row.exc << "/" << row.sexc;
        EXPECT_EQ(o.GetUnderlyingRecord(), row.option ? &underlying.rec : nullptr);
        if (!row.option) {
            // Nothing read: the record's own defaults.
            EXPECT_DOUBLE_EQ(o.GetRisklessRate(), 0.03);
            EXPECT_DOUBLE_EQ(o.GetVolatility(), 0.3);
        }
    }
}

TEST_F(OptionTest, WithoutNamedUnderlyingTheLargestMemberWins)
{
    Quote option(2, 3, "OPTION", 2);
    option.SetOption("100", 'C', 20240101, 20240131);
    Quote a(2, 3, "A", 2), b(2, 3, "B", 2), c(2, 3, "C", 2);
    struct Row {
        std::vector<double> values;
        int winner; // index into a, b, c; -1 none
    };
    const Row rows[] = {
        {{5, 9, 9}, 2}, // among equals the later one
        {{9, 5, 1}, 0}, {{0, 0}, 1}, // value 0 is taken when nothing better comes
        {{-1, -2}, -1}, // nothing reaches 0
        {{}, -1},
    };
    records::TQuoteSymbolRecord* recs[] = {&a.rec, &b.rec, &c.rec};
    for (const Row& row : rows) {
        Relation relation(7, "TXO", 1);
        std::vector<std::pair<double, records::TQuoteSymbolRecord*>> members;
        for (std::size_t i = 0; i < row.values.size(); ++i)
            members.push_back({row.values[i], recs[i]});
        relation.Members(members);
        // An underlying pointer without an underlying key does not count as named.
        relation.rec.Underlying = &a.rec;
        relation.Attach(option);
        TOption o(&option.rec);
        EXPECT_EQ(o.GetUnderlyingRecord(), row.winner < 0 ? nullptr : recs[row.winner])
            << ::testing::PrintToString(row.values);
    }
}

// An option on an underlying at 42 with strike 40 and 183 calendar days left, priced with the
// TXO parameters of the fixture (rate 1.25 %, yield 0.5 %, volatility 22.5 %).
class OptionModelTest : public OptionTest {
protected:
    void SetUp() override
    {
        OptionTest::SetUp();
        underlying.rec.LAST = 42;
        call.SetOption("40", 'C', 20240101, 20240701);
        put.SetOption("40", 'P', 20240101, 20240701);
        call.rec.LAST = 4.5;
        call.rec.BID = 4.4;
        call.rec.ASK = 4.6;
        put.rec.LAST = 1.2;
        put.rec.ASK = 1.3;
        relation.Name(&underlying.rec);
        relation.Attach(call);
        relation.Attach(put);
    }

    Quote underlying{2, 3, "UNDERLYING", 2};
    Quote call{2, 3, "CALL", 2};
    Quote put{2, 3, "PUT", 2};
    Relation relation{7, "TXO", 1};
};

TEST_F(OptionModelTest, AnswersTheModelFieldsAsTexts)
{
    TOption c(&call.rec), p(&put.rec);
    ASSERT_DOUBLE_EQ(c.GetRemainDays(), 183);
    struct Row {
        int id;
        const char* callText;
        const char* putText;
    };
    const Row rows[] = {
        {kFieldBlackScholes, "3.80", "1.66"},   {kFieldDelta, "0.6573", "-0.3402"},
        {kFieldGamma, "0.0547", "0.0547"},      {kFieldTheta, "-0.0071", "-0.0063"},
        {kFieldVega, "0.1088", "0.1088"},       {kFieldRho, "0.1193", "-0.0800"},
        {kFieldIntrinsicValue, "2.00", "--"},   {kFieldTimeValue, "2.50", "1.20"},
        {kFieldTurnover, "44.60", "38.70"},     {kFieldProbability, "39.57", "36.74"},
        {kFieldRemainDays, "183", "183"},       {kFieldIIRate, "1.25", "1.25"},
        {kFieldSIRate, "0.50", "0.50"},         {kFieldSV, "22.50", "22.50"},
        {kFieldTurnoverSell, "44.40", "38.80"}, // the put has no BID: its LAST stands in
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Text(c, row.id), row.callText) << "call, field " << row.id;
        EXPECT_EQ(Text(p, row.id), row.putText) << "put, field " << row.id;
    }
    // The implied volatility is in percent with two decimals.
    for (TOption* o : {&c, &p}) {
        const double iv = o->GetValue(kFieldIV);
        ASSERT_GT(iv, 0);
        const double back = BlackScholesPrice(o->GetSide(), 42, 40, 183 / 365.0, 0.0125, 0.005, iv / 100);
        EXPECT_NEAR(back, o == &c ? 4.5 : 1.2, 0.1);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f", iv);
        EXPECT_EQ(Text(*o, kFieldIV), expected);
    }
    // Codes outside the model are the symbol's own.
    EXPECT_DOUBLE_EQ(c.GetValue(4), 4.5);
    EXPECT_EQ(Text(c, 4), "4.50");
}

// A board reads the premium and the Greeks field by field, and the option prices them once for
// all six: each must still be, to the last bit, what its own function gives for the inputs of
// the moment, however the underlying moves and whichever side the wrapper is attached to.
TEST_F(OptionModelTest, ModelFieldsFollowTheirInputsBitForBit)
{
    TOption o(&call.rec);
    struct Step {
        Quote* option;
        double underlyingLast;
    };
    const Step steps[] = {{&call, 42},  {&call, 43.5}, {&call, 42},   {&put, 42},
                          {&put, -0.0}, {&put, 0.0},   {&call, 41.25}};
    underlying.rec.PREV = 40.5; // LAST 0 prices from PREV
    for (const Step& step : steps) {
        underlying.rec.LAST = step.underlyingLast;
        o.Attach(&step.option->rec);
        const std::uint8_t flag = o.GetSide();
        const double S = o.GetUnderlyingPrice();
        const double K = o.GetStrike();
        const double T = static_cast<double>(o.GetRemainDays() * (1.0L / 365.0L));
        const double r = o.GetRisklessRate(), q = o.GetDividendYield(), v = o.GetVolatility();
        const double expected[6] = {
            BlackScholesPrice(flag, S, K, T, r, q, v), BlackScholesDelta(flag, S, K, T, r, q, v),
            BlackScholesGamma(S, K, T, r, q, v),       BlackScholesTheta(flag, S, K, T, r, q, v),
            BlackScholesVega(S, K, T, r, q, v),        BlackScholesRho(flag, S, K, T, r, q, v)};
        // Asked in an order of their own, twice, as two columns of one row would.
        for (int id : {kFieldRho, kFieldBlackScholes, kFieldGamma, kFieldDelta, kFieldVega, kFieldTheta, kFieldDelta}) {
            const double got = o.GetValue(id);
            const double want = expected[id - kFieldBlackScholes];
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << "field " << id << " side " << int(flag) << " S " << S << ": " << got << " against " << want;
        }
    }
}

// A board prices its chain in one pass: each option's figures are, bit for bit, what the option
// answers field by field; an option without a price gets zeros; the cells that read the chain
// afterwards through one working option find the same figures, and a tick of the underlying
// after the pass is priced anew.
TEST_F(OptionModelTest, AChainPricedInOnePassGivesWhatEachOptionAnswers)
{
    Quote expired{2, 3, "OLD", 2};
    expired.SetOption("40", 'C', 20240101, 20231231);
    relation.Attach(expired);
    Quote farPut{2, 3, "PUT2", 2};
    farPut.SetOption("45", 'P', 20240101, 20241231);
    relation.Attach(farPut);
    underlying.rec.LAST = 42.5;

    TOption c(&call.rec), p(&put.rec), old(&expired.rec), far(&farPut.rec), none;
    TOption* chain[] = {&c, &p, &old, &far, &none};
    records::TQuoteSymbolRecord* const sources[] = {&call.rec, &put.rec, &expired.rec, &farPut.rec, nullptr};
    TBlackScholesFigures got[5];
    PriceOptionChain(chain, 5, got);
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TOption& o = *chain[i];
        const std::uint8_t flag = o.GetSide();
        const double S = o.GetUnderlyingPrice(), K = o.GetStrike();
        const double T = static_cast<double>(o.GetRemainDays() * (1.0L / 365.0L));
        const double r = o.GetRisklessRate(), q = o.GetDividendYield(), v = o.GetVolatility();
        const bool priced = S != 0;
        const double expected[6] = {priced ? BlackScholesPrice(flag, S, K, T, r, q, v) : 0,
                                    priced ? BlackScholesDelta(flag, S, K, T, r, q, v) : 0,
                                    priced ? BlackScholesGamma(S, K, T, r, q, v) : 0,
                                    priced ? BlackScholesTheta(flag, S, K, T, r, q, v) : 0,
                                    priced ? BlackScholesVega(S, K, T, r, q, v) : 0,
                                    priced ? BlackScholesRho(flag, S, K, T, r, q, v) : 0};
        const double figures[6] = {got[i].price, got[i].delta, got[i].gamma, got[i].theta, got[i].vega, got[i].rho};
        // The option itself, and another attached to the same record, answer the same bits.
        TOption fresh(sources[i]);
        for (int id = kFieldBlackScholes; id <= kFieldRho; ++id) {
            const double want = expected[id - kFieldBlackScholes];
            EXPECT_TRUE(same(figures[id - kFieldBlackScholes], want)) << "field " << id;
            EXPECT_TRUE(same(o.GetValue(id), want)) << "field " << id;
            EXPECT_TRUE(same(fresh.GetValue(id), want)) << "field " << id;
        }
    }
    EXPECT_NE(got[0].price, 0);
    EXPECT_NE(got[3].delta, 0);
    EXPECT_EQ(got[2].price, 0); // no remaining days
    EXPECT_EQ(got[4].delta, 0); // no record

    underlying.rec.LAST = 43;
    TOption after(&put.rec);
    const double moved = after.GetValue(kFieldBlackScholes);
    EXPECT_TRUE(same(moved,
                     BlackScholesPrice(2, 43, 40, static_cast<double>(p.GetRemainDays() * (1.0L / 365.0L)),
                                       p.GetRisklessRate(), p.GetDividendYield(), p.GetVolatility())));
    EXPECT_FALSE(same(moved, got[1].price));
}

// The board's chain answers every model field as an option of its own attached to the record
// would, to the last bit and letter: in a refresh, outside one, after the underlying moved and
// after a record changed what it holds; and it resolves each option once, not once a cell.
TEST_F(OptionModelTest, TheBoardsChainAnswersAsEachOptionWould)
{
    Quote expired{2, 3, "OLD", 2};
    expired.SetOption("40", 'C', 20240101, 20231231);
    relation.Attach(expired);
    Quote plain{1, 1, "2330", 2}; // no option: no underlying, nothing priced
    plain.rec.LAST = 600;
    records::TQuoteSymbolRecord* shown[] = {&call.rec, &put.rec, &expired.rec, &plain.rec};
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    TOptionChain chain;
    // Every field of the option model, twice over as a row's cells may ask them.
    auto check = [&](const char* when, bool trim) {
        for (records::TQuoteSymbolRecord* record : shown) {
            TOption fresh(record);
            fresh.SetTrimZeros(trim);
            for (int pass = 0; pass < 2; ++pass)
                for (int id = kFieldBlackScholes; id <= kFieldTurnoverSell; ++id) {
                    if (id == kFieldDueDate)
                        continue;
                    SCOPED_TRACE(testing::Message() << when << ", " << record->Key.sno << ", field " << id);
                    EXPECT_TRUE(same(chain.GetValue(record, id), fresh.GetValue(id)));
                    EXPECT_EQ(chain.GetText(record, id, trim).bytes, fresh.GetText(id).bytes);
                }
        }
    };
    {
        const TOptionChain::Refresh refresh(chain, shown, 4);
        check("refresh", false);
    }
    EXPECT_EQ(chain.Resolved(), 4u);
    underlying.rec.LAST = 44.5;
    check("outside a refresh, the underlying moved", true);
    {
        const TOptionChain::Refresh refresh(chain, shown, 4);
        check("refresh after the move", false);
        // Within a refresh its moment stands: a tick meanwhile waits for the next one.
        const double before = chain.GetValue(&call.rec, kFieldDelta);
        underlying.rec.LAST = 46;
        EXPECT_TRUE(same(chain.GetValue(&call.rec, kFieldDelta), before));
    }
    EXPECT_EQ(chain.Resolved(), 4u);
    // A record that now holds another strike is resolved again.
    call.SetOption("45", 'C', 20240101, 20240701);
    underlying.rec.PREV = 40.5;
    underlying.rec.LAST = 0; // priced from PREV
    check("a changed record", false);
    EXPECT_EQ(chain.Resolved(), 5u);
    // Nothing to price: every model text is empty, as the option's are.
    underlying.rec.PREV = kNaN;
    check("no underlying price", false);
    EXPECT_EQ(chain.GetText(nullptr, kFieldDelta).bytes, "--");
    EXPECT_EQ(chain.GetValue(nullptr, kFieldDelta), 0);
}

// The figures' texts are printed without printf where that gives the same letters: the cases
// near halfway between two last digits, exact halves, the tiny, the huge and the negative, and
// a sweep of figures of every size, each against "%.*f" (and trimmed as TrimTrailingZeros trims).
TEST(OptionFigureText, PrintsWhatPrintfPrints)
{
    auto printf = [](double v, int decimals, bool trim) {
        char text[512];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        return trim && decimals > 0 ? TrimTrailingZeros(text) : std::string(text);
    };
    const double tricky[] = {0.03125,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.00015,
                             0.00025,
                             1.00005,
                             2.675,
                             1.0 / 3,
                             -0.00001,
                             -1e-300,
                             1e-320,
                             5e-5,
                             4.99999999999e-5,
                             123456789.12345,
                             9007199254740993.0,
                             1e20,
                             -1e300,
                             0.1 + 0.2,
                             17000.05,
                             0.99995,
                             9.99995,
                             std::numeric_limits<double>::infinity()};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<double> values(std::begin(tricky), std::end(tricky));
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>((state >> 3) % 40) - 30;
        values.push_back((state & 1 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
    }
    for (double v : values)
        for (int decimals : {0, 1, 2, 4, 7})
            for (bool trim : {false, true})
                ASSERT_EQ(OptionFigureText(v, decimals, trim).bytes, printf(v, decimals, trim))
                    << std::hexfloat << v << std::defaultfloat << " with " << decimals << " decimals";
}

TEST_F(OptionModelTest, TrimmedTextsLoseTrailingZeros)
{
    TOption c(&call.rec), p(&put.rec);
    c.SetTrimZeros(true);
    p.SetTrimZeros(true);
    EXPECT_EQ(Text(c, kFieldBlackScholes), "3.8");
    EXPECT_EQ(Text(c, kFieldIntrinsicValue), "2");
    EXPECT_EQ(Text(c, kFieldSV), "22.5");
    EXPECT_EQ(Text(p, kFieldRho), "-0.08");
    EXPECT_EQ(Text(c, kFieldRemainDays), "183");
}

TEST_F(OptionModelTest, UnderlyingPriceFallsBackToPrevious)
{
    TOption c(&call.rec);
    EXPECT_DOUBLE_EQ(c.GetUnderlyingPrice(), 42);
    underlying.rec.LAST = 0;
    underlying.rec.PREV = 40.5;
    EXPECT_DOUBLE_EQ(c.GetUnderlyingPrice(), 40.5);
    EXPECT_DOUBLE_EQ(c.GetValue(kFieldIntrinsicValue), 0.5);
    underlying.rec.LAST = kNaN;
    EXPECT_DOUBLE_EQ(c.GetUnderlyingPrice(), 40.5);
    // Neither set: the model has nothing to price and every model text is empty.
    underlying.rec.PREV = kNaN;
    EXPECT_EQ(c.GetValue(kFieldBlackScholes), 0);
    EXPECT_EQ(Text(c, kFieldBlackScholes), "--");
    EXPECT_EQ(Text(c, kFieldRemainDays), "--");
}

TEST_F(OptionModelTest, ExpiredOptionHasNoModelButKeepsItsParameters)
{
    call.rec.ldate = 20231231; // before the trade date
    TOption c(&call.rec);
    EXPECT_EQ(c.GetRemainDays(), 0);
    EXPECT_EQ(c.GetUnderlyingPrice(), 0);
    for (int id : {481, 482, 483, 484, 485, 486, 487, 488, 489, 491}) {
        EXPECT_EQ(c.GetValue(id), 0) << id;
    }
    for (int id = 481; id <= 497; ++id)
        EXPECT_EQ(Text(c, id), "--") << id;
    EXPECT_DOUBLE_EQ(c.GetValue(kFieldTurnover), 44.6);
    EXPECT_DOUBLE_EQ(c.GetValue(kFieldTurnoverSell), 44.4);
    EXPECT_DOUBLE_EQ(c.GetValue(kFieldIIRate), 1.25);
    EXPECT_DOUBLE_EQ(c.GetValue(kFieldSIRate), 0.5);
    EXPECT_DOUBLE_EQ(c.GetValue(kFieldSV), 22.5);
}

TEST_F(OptionModelTest, MissingQuotesGiveZeroOrEmptyTexts)
{
    call.rec.LAST = kNaN;
    TOption c(&call.rec);
    EXPECT_EQ(c.GetValue(kFieldIV), 0);
    EXPECT_EQ(c.GetValue(kFieldProbability), 0);
    EXPECT_TRUE(std::isnan(c.GetValue(kFieldTimeValue)));
    EXPECT_EQ(Text(c, kFieldTimeValue), "--");
    // Premiums fall back from BID/ASK to LAST to PREV.
    call.rec.BID = kNaN;
    call.rec.PREV = 3.9;
    EXPECT_DOUBLE_EQ(c.GetBidPremium(), 3.9);
    EXPECT_DOUBLE_EQ(c.GetAskPremium(), 4.6);

    TOption none;
    EXPECT_EQ(none.GetValue(kFieldBlackScholes), 0);
    EXPECT_EQ(none.GetValue(4), 0);
    EXPECT_EQ(Text(none, kFieldSV), "--");
    EXPECT_EQ(none.GetUnderlyingPrice(), 0);
}

} // namespace

} // namespace option_test
