// The formula engine against a fixture symbol (HIGH 12, LOW 10, BID without value): the formula
// table with results, kinds and readings, variables across recompilations, and the nesting bound.
#include "modules/calculator/shared/quotecalculator.h"

#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace quotecalculator_test {

namespace {

// Owns the record that both the TSymbol and the calculators point into, so it has to be declared
// before them in a test and outlive them.
struct FixtureSymbol {
    records::TQuoteSymbolRecord record{};
    FixtureSymbol()
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // Setting every bit makes a floating-point field a NaN, which is how BID ends up without a
        // value. The fill has to come before HIGH and LOW are set, or it would wipe them out.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 1;
        std::strcpy(record.Key.sno, "2330");
        record.HIGH = 12;
        record.LOW = 10;
    }
};

// Kind 0 and kind -1 both mean no result, but 0 is a formula that compiles and yields nothing,
// while -1 also expects Valid() to be false. The value of a -1 row has to be 0, since that is what
// Calculate returns after a failed compilation.
struct Row {
    const char* formula;
    double value;
    int kind; // -1: the formula does not compile
    const char* reading = nullptr; // checked when given
};

// Some rows pin behaviour that is easy to change by accident. A number's value stops at a comma,
// so "1,500+1" is 1+1 = 2 and "{POW(2,3)}" squares 2 to 4, though the reading keeps "1,500" as
// written. Operands side by side multiply. Division by zero gives 0 and still counts as a number.
// Against a field without value "=" and "<" hold while ">" and "<>" do not, and as a condition
// such a field is false. A conditional may stand in braces but not in parentheses.
const Row Rows[] = {
    {"({HIGH}+{LOW}) / 2", 11, 1},
    {"2 3", 6, 1, "2 乘 3 "},
    {"2(3+1)", 8, 1},
    {"{HIGH}{LOW}", 120, 1},
    {"-{POW2(3)}", -9, 1},
    {"{POW(2,3)}", 4, 1},
    {"-{ABS(-2)}", -2, 1},
    {"{ABS(-2)+1}", 2, 1},
    {"1+2>2 ? 10 : 20", 10, 1},
    {"1>2", 0, 2, "1 大於 2 "},
    {"1>2 ? 10", 0, -1},
    {"{0 ? 1 : 2} * 3", 6, 1},
    {"1 ? 2 ? 3 : 4 : 5", 3, 1},
    {"(0 ? 1 : 2)", 0, -1},
    {"{IF(1>0)}", 1, 2},
    {"5/0", 0, 1},
    {"{SQR(-4)}", 0, 1},
    {"{SQR(16)}", 4, 1},
    {"{LOG(1)}", 0, 1},
    {"{EXP(0)} + {ND(0)}", 2, 1}, // ND is evaluated as EXP
    {"{POW3(2)}", 8, 1},
    {"5+", 5, 1},
    {"*3", 3, 1},
    {"(1+2", 0, -1},
    {"", 0, 0},
    {"1,500+1", 2, 1, "1,500 加 1 "},
    {"1.2.3", 1.2, 1},
    {"--5", 5, 1},
    {"-(2+3)", -5, 1},
    {"2*-(3)", -6, 1},
    {"6/-(3)", -2, 1},
    {"{BID} = 5", 1, 2},
    {"{BID} > 5", 0, 2},
    {"{BID} < 5", 1, 2},
    {"{BID} <> 5", 0, 2},
    {"{BID} / 0", 0, 1},
    {"{BID} ? 1 : 2", 2, 1},
    {"{BID} & 1", 0, 2},
    {"{high}", 12, 1},
    {"{ HIGH }", 12, 1},
    {"{XYZ}", 0, 0},
    {"1 <=> 2", 1, 2},
    {"1 != 1", 0, 2},
    {"!5", 5, 1},
    {"1 ! 0", 1, 2},
    {"1==2", 1, 1},
    {"1 & 0 | 1", 1, 2},
    {"2 + 3 * 4", 14, 1},
    {"10 - 2 - 3", 5, 1},
    {"{HIGH", 0, 0}, // an unmatched "{" is passed over, the letters after it ignored
    {"{VAR(A} + 1", 1, 1}, // a variable without its ")" makes no token
};

TEST(QuoteCalculator, FormulaTable)
{
    FixtureSymbol fixture;
    TSymbol symbol(&fixture.record);
    for (const Row& row : Rows) {
        TQuoteCalculator calc(row.formula, &fixture.record);
        // Starts at 9, which is no result kind, so the kind check below also proves that Calculate
        // wrote it.
        std::uint8_t kind = 9;
        const double value = calc.Calculate(&symbol, &kind);
        EXPECT_EQ(row.kind >= 0, calc.Valid()) << row.formula;
        EXPECT_DOUBLE_EQ(row.value, value) << row.formula;
        EXPECT_EQ(row.kind < 0 ? 0 : row.kind, kind) << row.formula;
        if (row.reading) {
            EXPECT_EQ(row.reading, calc.ReadingText()) << row.formula;
        }
    }
}

// Check the "-(2+3)" reading row: the group's minus reads as 負 before its "(".
TEST(QuoteCalculator, ReadingTextSpellsFieldsFunctionsBranchesAndNegatedGroups)
{
    // No TSymbol is needed here, because the reading text is finished by compilation and nothing
    // is evaluated.
    FixtureSymbol fixture;
    TQuoteCalculator group("-(2+3)", &fixture.record);
    EXPECT_EQ("負( 2 加 3 ) ", group.ReadingText());
    TQuoteCalculator field("{HIGH}*2", &fixture.record);
    EXPECT_EQ("最高  乘 2 ", field.ReadingText());
    TQuoteCalculator function("{ABS(-2)}", &fixture.record);
    EXPECT_EQ("絕對值( -2 )  ", function.ReadingText());
    TQuoteCalculator branch("1 ? 2 : 3", &fixture.record);
    EXPECT_EQ("1 成立,則取2 ;不成立,則取3  ", branch.ReadingText());
    TQuoteCalculator variable("{VAR(a)} => 1", &fixture.record);
    // The formula writes the variable as "a", and the reading shows the upper-case name it is
    // stored under.
    EXPECT_EQ("A變數 指定為 1 ", variable.ReadingText());
}

TEST(QuoteCalculator, VariablesLiveAcrossEvaluationsAndRecompilationsUntilClear)
{
    FixtureSymbol fixture;
    TSymbol symbol(&fixture.record);
    TQuoteCalculator calc("{VAR(A)} => 3", &fixture.record);
    std::uint8_t kind = 0;
    EXPECT_DOUBLE_EQ(3, calc.Calculate(&symbol, &kind));
    // A still holds 3 from the previous formula, so this gives 3*2+3 = 9.
    calc.SetFormula("{VAR(A)} * 2 + {VAR(A)}");
    EXPECT_DOUBLE_EQ(9, calc.Calculate(&symbol, &kind));
    EXPECT_EQ(1, kind);
    // Both references to A share one node, and indexes count from 1, so the first variable's code
    // is VariableBase + 1.
    ASSERT_EQ(1u, calc.Variables().size());
    EXPECT_EQ(formulacode::VariableBase + 1, calc.Variables()[0]->Token.Code);

    // Counting the evaluations; a minus before the reference takes part, one before a number
    // is not an assignment.
    calc.SetFormula("{VAR(N)} => {VAR(N)} + 1");
    // N starts at 0 and each evaluation of the same compiled program adds 1, so it holds 3
    // afterwards.
    for (int i = 0; i < 3; ++i)
        calc.Calculate(&symbol, &kind);
    calc.SetFormula("{VAR(N)}");
    EXPECT_DOUBLE_EQ(3, calc.Calculate(&symbol, &kind));
    calc.SetFormula("-{VAR(N)} => 5");
    EXPECT_DOUBLE_EQ(-5, calc.Calculate(&symbol, &kind));
    calc.SetFormula("2 => 7");
    EXPECT_DOUBLE_EQ(7, calc.Calculate(&symbol, &kind));
    // Reading N back shows two things: the -5 was stored in the variable and not just returned,
    // and "2 => 7" left N alone.
    calc.SetFormula("{VAR(N)}");
    EXPECT_DOUBLE_EQ(-5, calc.Calculate(&symbol, &kind));
    // An empty text recompiles the formula there is.
    calc.SetFormula("");
    EXPECT_EQ("{VAR(N)}", calc.Formula());
    EXPECT_DOUBLE_EQ(-5, calc.Calculate(&symbol, &kind));

    calc.Clear();
    EXPECT_TRUE(calc.Formula().empty());
    EXPECT_TRUE(calc.ReadingText().empty());
    EXPECT_TRUE(calc.Variables().empty());
    // With the program emptied there is nothing to evaluate, so both value and kind are 0.
    EXPECT_DOUBLE_EQ(0, calc.Calculate(&symbol, &kind));
    EXPECT_EQ(0, kind);
    calc.SetFormula("{VAR(N)}");
    // N is created anew at 0 here; had Clear kept the variables, this would give -5.
    EXPECT_DOUBLE_EQ(0, calc.Calculate(&symbol, &kind));
}

TEST(QuoteCalculator, FieldsFollowTheRecordAndReadZeroWithoutOne)
{
    FixtureSymbol fixture;
    TSymbol symbol(&fixture.record);
    TQuoteCalculator calc("({HIGH}+{LOW}) / 2", &fixture.record);
    std::uint8_t kind = 0;
    EXPECT_DOUBLE_EQ(11, calc.Calculate(&symbol, &kind));
    // The formula is not recompiled after this change. The field is read at evaluation, so the
    // result moves from (12+10)/2 = 11 to (20+10)/2 = 15.
    fixture.record.HIGH = 20;
    EXPECT_DOUBLE_EQ(15, calc.Calculate(&symbol, &kind));
    TSymbol none;
    EXPECT_DOUBLE_EQ(0, calc.Calculate(&none, &kind));
    // Covers a null symbol and a null kind pointer in one call: the fields read 0 and no kind is
    // written.
    EXPECT_DOUBLE_EQ(0, calc.Calculate(nullptr, nullptr));
    // A failed compilation gives 0 and no kind until a good one.
    calc.SetFormula("(1");
    EXPECT_DOUBLE_EQ(0, calc.Calculate(&symbol, &kind));
    EXPECT_EQ(0, kind);
    calc.SetFormula("1+1");
    EXPECT_DOUBLE_EQ(2, calc.Calculate(&symbol, &kind));
    // The board's work calculator: "0" and no record.
    TQuoteCalculator board("0", nullptr);
    EXPECT_TRUE(board.Valid());
    EXPECT_DOUBLE_EQ(0, board.Calculate(&symbol, &kind));
    EXPECT_EQ(1, kind);
}

TEST(QuoteCalculator, NestingPastTheBoundIsInvalidWithoutACrash)
{
    FixtureSymbol fixture;
    TSymbol symbol(&fixture.record);
    std::uint8_t kind = 9;

    const std::string parens(10000, '(');
    TQuoteCalculator open(parens, &fixture.record);
    EXPECT_FALSE(open.Valid());
    EXPECT_DOUBLE_EQ(0, open.Calculate(&symbol, &kind));
    EXPECT_EQ(0, kind);
    // The parentheses match here, so this formula can fail only on MaxParenDepth, whereas the one
    // above is also unclosed.
    TQuoteCalculator balanced(parens + "1" + std::string(10000, ')'), &fixture.record);
    EXPECT_FALSE(balanced.Valid());

    // Within the bounds nesting works.
    std::string deepBraces = "1";
    // Wraps "1" in exactly MaxNesting pairs of braces, the deepest nesting that still compiles.
    for (int i = 0; i < TQuoteCalculator::MaxNesting; ++i)
        deepBraces = "{" + deepBraces + "}";
    TQuoteCalculator within(deepBraces, &fixture.record);
    EXPECT_TRUE(within.Valid());
    EXPECT_DOUBLE_EQ(1, within.Calculate(&symbol, &kind));

    // The first case is one pair of braces past the bound. The others go far past it through empty
    // braces, chained conditions and unclosed function arguments, since each of these ways of
    // nesting makes calculators inside calculators.
    for (const std::string& deep : {"{" + deepBraces + "}", std::string(10000, '{') + std::string(10000, '}'),
                                    [] {
                                        std::string f;
                                        for (int i = 0; i < 5000; ++i)
                                            f += "1?";
                                        return f + "1:2";
                                    }(),
                                    [] {
                                        std::string f;
                                        for (int i = 0; i < 5000; ++i)
                                            f += "{ABS(";
                                        return f;
                                    }()}) {
        TQuoteCalculator calc(deep, &fixture.record);
        // Prints the first 40 characters, as the whole formula can run to tens of thousands.
        EXPECT_FALSE(calc.Valid()) << deep.substr(0, 40);
        EXPECT_DOUBLE_EQ(0, calc.Calculate(&symbol, &kind));
    }
}

} // namespace

} // namespace quotecalculator_test
