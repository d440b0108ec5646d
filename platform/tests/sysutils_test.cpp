/*
 * Pins the exact text that number formatting, number parsing and string helpers produce, mostly
 * through tables of inputs and expected results. Formatting covers argument specifiers, picture
 * strings and the general float form, which share the rule that exact ties round away from zero.
 * Parsing is checked in its variants together: the try form, the default form and the throwing
 * form must agree on what is valid. The string tests separate byte-order comparison from
 * linguistic comparison, and 1-based positions run through the search and copy helpers.
 */
#include "platform/core/sysutils.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace sysutils_test {

namespace {

// Holds the call as a function because the argument lists differ in number and type from row to
// row. The name labels a failing row.
struct FormatCase {
    const char* name;
    std::function<std::string()> run;
    const char* expected;
};

TEST(Format, SpecifiersWidthsPrecisionsAndIndexes)
{
    // Captured by reference and used when the loop runs the row, so it has to outlive the table.
    const std::string s = "abc";
    // Precision on an integer counts digits only, so -7 with .3 gives -007, while a zero-padded
    // width includes the sign: -42 in 5 gives -0042. Negative hex takes its length from the
    // argument type, 8 digits for int and 16 for 64 bits. For %e the precision counts all
    // significant digits, so 3 gives 1.23. After an indexed specifier, a plain one continues with
    // the next argument: %1:s %0:s %s prints b, a, b.
    const FormatCase cases[] = {
        {"plain d", [] { return Format("%d", 42); }, "42"},
        {"width", [] { return Format("[%5d]", 42); }, "[   42]"},
        {"left", [] { return Format("[%-5d]", 42); }, "[42   ]"},
        {"min digits", [] { return Format("%.3d", 7); }, "007"},
        {"min digits negative", [] { return Format("%.3d", -7); }, "-007"},
        {"zero flag", [] { return Format("%02d:%02d", 5, 7); }, "05:07"},
        {"zero flag negative", [] { return Format("%05d", -42); }, "-0042"},
        {"plus flag", [] { return Format("%+d", 5); }, "+5"},
        {"hex is upper case", [] { return Format("%x", 255); }, "FF"},
        {"hex digits", [] { return Format("%.4x", 255); }, "00FF"},
        {"hex negative int", [] { return Format("%x", -1); }, "FFFFFFFF"},
        {"hex 64-bit", [] { return Format("%x", std::int64_t{-1}); }, "FFFFFFFFFFFFFFFF"},
        {"lock name", [] { return Format("%08X_%s", 0x1A2Bu, "LOCK"); }, "00001A2B_LOCK"},
        {"unsigned of negative", [] { return Format("%u", -1); }, "4294967295"},
        {"string", [&] { return Format("<%s>", s); }, "<abc>"},
        {"string width", [] { return Format("[%5s]", "ab"); }, "[   ab]"},
        {"string left", [] { return Format("[%-5s]", "ab"); }, "[ab   ]"},
        {"string precision cuts", [] { return Format("%.2s", "abcd"); }, "ab"},
        {"width counts characters", [] { return Format("[%-4s]", "中文"); }, "[中文  ]"},
        {"char", [] { return Format("%c%c", 'B', 83); }, "BS"},
        {"fixed default 2", [] { return Format("%f", 1.0); }, "1.00"},
        {"fixed half away", [] { return Format("%.1f", 0.25); }, "0.3"},
        {"fixed negative half away", [] { return Format("%.0f", -2.5); }, "-3"},
        {"fixed binary below half", [] { return Format("%.2f", 2.675); }, "2.67"},
        {"fixed star precision", [] { return Format("%.*f", 3, 1.23456); }, "1.235"},
        {"fixed zero padded", [] { return Format("%05.0f", 42.0); }, "00042"},
        {"number", [] { return Format("%n", 1234567.891); }, "1,234,567.89"},
        {"number small", [] { return Format("%.0n", 999.0); }, "999"},
        {"money", [] { return Format("%m", 1234.5); }, "NT$1,234.50"},
        {"money negative", [] { return Format("%m", -2.0); }, "-NT$2.00"},
        {"scientific", [] { return Format("%e", 1234.5); }, "1.23450000000000E+003"},
        {"scientific precision", [] { return Format("%.3e", -0.000123456); }, "-1.23E-004"},
        {"general", [] { return Format("%g", 0.5); }, "0.5"},
        {"general precision", [] { return Format("%.3g", 3.14159); }, "3.14"},
        {"index", [] { return Format("%1:s %0:s %s", "a", "b"); }, "b a b"},
        {"star width", [] { return Format("[%*d]", 4, 7); }, "[   7]"},
        {"percent", [] { return Format("100%%"); }, "100%"},
        {"length letters skipped", [] { return Format("%ld", 12L); }, "12"},
        {"upper-case type", [] { return Format("%D", 3); }, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(Format, BadSpecifierOrArgumentThrows)
{
    // Arguments are not converted between kinds: even an integer given to %f throws. So do a
    // missing argument, an unknown letter and a lone percent sign at the end.
    EXPECT_THROW(Format("%d", "x"), EConvertError);
    EXPECT_THROW(Format("%s", 5), EConvertError);
    EXPECT_THROW(Format("%f", 5), EConvertError);
    EXPECT_THROW(Format("%d %d", 5), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
    EXPECT_THROW(Format("abc %"), EConvertError);
    EXPECT_THROW(Format("%x", 1.5), EConvertError);
}

TEST(FormatFloat, DocumentedPictureTable)
{
    // One picture applied to four values, which together reach the positive, negative and zero
    // sections.
    struct Row {
        const char* format;
        const char* v1234;
        const char* vMinus1234;
        const char* vHalf;
        const char* vZero;
    };
    // Semicolons separate the positive, negative and zero sections. An empty negative section
    // falls back to the first one with a minus sign, while a filled one supplies its own marking,
    // such as parentheses. A # prints nothing for an absent digit, so 0.5 gives ".5" and 0 gives
    // empty text. E+ writes the exponent's sign in both directions, E- only when it is negative.
    const Row rows[] = {
        {"", "1234", "-1234", "0.5", "0"},
        {"0", "1234", "-1234", "1", "0"},
        {"0.00", "1234.00", "-1234.00", "0.50", "0.00"},
        {"#.##", "1234", "-1234", ".5", ""},
        {"#,##0.00", "1,234.00", "-1,234.00", "0.50", "0.00"},
        {"#,##0.00;(#,##0.00)", "1,234.00", "(1,234.00)", "0.50", "0.00"},
        {"#,##0.00;;Zero", "1,234.00", "-1,234.00", "0.50", "Zero"},
        {"0.000E+00", "1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00"},
        {"#.###E-0", "1.234E3", "-1.234E3", "5E-1", "0E0"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FormatFloat(r.format, 1234), r.v1234) << r.format;
        EXPECT_EQ(FormatFloat(r.format, -1234), r.vMinus1234) << r.format;
        EXPECT_EQ(FormatFloat(r.format, 0.5), r.vHalf) << r.format;
        EXPECT_EQ(FormatFloat(r.format, 0), r.vZero) << r.format;
    }
}

TEST(FormatFloat, RoundingGroupingAndLiterals)
{
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // The number of 0 places forces leading digits, and grouping still applies to them: 5 under
    // "0,000" becomes "0,005". In "0.0#" the second decimal appears only when it is needed.
    // Pictures without an exponent write out all the digits, even for 1e20.
    const Case cases[] = {
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 0.125, "0.13"}, // an exact tie rounds away from zero
        {"0.00", 2.675, "2.67"}, // stored just below the tie
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 999, "999"},
        {"0,000", 5, "0,005"},
        {"00000", 123, "00123"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"0.00' kg'", 3, "3.00 kg"},
        {"0.0;-0.0;'zero'", 0.01, "zero"}, // rounds to zero: the zero section
        {"0.0", -0.04, "0.0"}, // no minus sign on a rounded zero
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0", 1e20, "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FloatToStr, FifteenSignificantDigitsGeneralForm)
{
    struct Case {
        double value;
        const char* expected;
    };
    // Rounding to 15 significant digits hides binary noise, so 0.1 + 0.2 reads 0.3. Trailing zeros
    // are dropped. A value with 18 digits before the point no longer fits and switches to exponent
    // form.
    const Case cases[] = {
        {0, "0"},
        {100, "100"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e20, "1E20"},
        {1.5e-7, "1.5E-7"},
        {0.001, "0.001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
    // The third argument limits significant digits and the fourth sets the decimals. ffNumber adds
    // the thousands commas.
    EXPECT_EQ(FloatToStrF(1234.567, ffFixed, 15, 1), "1234.6");
    EXPECT_EQ(FloatToStrF(1234.567, ffNumber, 15, 2), "1,234.57");
}

TEST(IntegerText, ConversionsAndTheirErrors)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // A dollar sign, 0x or a bare x marks hexadecimal. Hex may fill all 32 bits, so $FFFFFFFF
    // wraps to -1, but $100000000 needs a 33rd bit and fails. Decimal text must fit the int range.
    // A leading blank is accepted and a trailing one is not. The smallest int is written as a
    // subtraction because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"123", true, 123},
        {" 42", true, 42},
        {"-7", true, -7},
        {"+7", true, 7},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"x10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"12 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so a conversion that reports success without storing a
        // result is noticed.
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            EXPECT_EQ(StrToIntDef(c.text, -5), -5) << c.text;
            EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
        }
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    // One above the largest 64-bit value, so the default is returned.
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
    EXPECT_EQ(IntToStr(-12), "-12");
    // The second argument is a minimum: 4 pads FF to 00FF, while 2 does not shorten the eight
    // digits of -1.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(std::int64_t{-1}, 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(0xABCu, 0), "ABC");
}

TEST(FloatText, ParsingAcceptsOnlyPlainDecimals)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks are accepted on both sides here, unlike for integers. Thousands commas, inf,
    // hexadecimal and an exponent without digits are refused, although the C library's strtod
    // reads inf and 0x10.
    const Case cases[] = {
        {"1.5", true, 1.5}, {" -2.25 ", true, -2.25}, {"1e3", true, 1000}, {".5", true, 0.5},
        {"+3", true, 3},    {"5.", true, 5},          {"1,000", false, 0}, {"", false, 0},
        {"abc", false, 0},  {"inf", false, 0},        {"1e", false, 0},    {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_THROW(StrToFloat(c.text), EConvertError) << c.text;
    }
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 2.5), 2.5);
}

TEST(Strings, TrimCaseAndComparisons)
{
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    // Control characters count as blanks when trimming, so the \x01 goes too.
    EXPECT_EQ(TrimRight("  a \x01"), "  a");
    // UpperCase changes ASCII letters only and leaves é alone. The Ansi form also maps é and
    // full-width letters.
    EXPECT_EQ(UpperCase("abcé"), "ABCé");
    EXPECT_EQ(AnsiUpperCase("abcé中ａ"), "ABCÉ中Ａ");
    EXPECT_EQ(AnsiLowerCase("ABCÉ中Ａ"), "abcé中ａ");

    // Ordinal: byte values.
    EXPECT_GT(CompareStr("a", "B"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    // The underscore is 0x5F, above "A" (0x41) but below "a" (0x61), so a positive result shows
    // that case is folded to upper before comparing.
    EXPECT_GT(CompareText("_", "a"), 0);
    EXPECT_TRUE(SameText("Key", "kEY"));
    EXPECT_FALSE(SameText("Key", "Keys"));
    // Linguistic: letters alphabetically, lower case first on a tie, punctuation before digits.
    EXPECT_LT(AnsiCompareStr("a", "B"), 0);
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);
    EXPECT_GT(AnsiCompareStr("B", "a"), 0);
    EXPECT_EQ(AnsiCompareStr("1.2.10", "1.2.10"), 0);
    // The first difference is "9" against "1", which decides the order before the length of the
    // number matters.
    EXPECT_GT(AnsiCompareStr("1.2.9", "1.2.10"), 0); // versions compare as text
    EXPECT_EQ(AnsiCompareText("abc", "ABC"), 0);
    EXPECT_LT(AnsiCompareText("_a", "1"), 0);
    EXPECT_LT(AnsiCompareText("ab", "abc"), 0);
}

TEST(Strings, ReplacePosCopyAndQuotes)
{
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfReplaceAll), "aXb-c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfReplaceAll | rfIgnoreCase), "a-b-c");
    // Without rfReplaceAll only the first match changes, and ignoring case makes that the
    // upper-case X.
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfIgnoreCase), "a-bxc");
    EXPECT_EQ(StringReplace("abc", "", "-", rfReplaceAll), "abc");
    // Inserted text is not searched again. Otherwise replacing "a" with "aa" would never finish.
    EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");

    // Positions start at 1, which leaves 0 free to mean not found. An empty search text also gives
    // 0.
    EXPECT_EQ(Pos("=", "key=value"), 4);
    EXPECT_EQ(Pos("z", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A start of 0 acts as 1. A count past the end is cut to what is there, and a negative count
    // gives empty text.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(Copy("abc", 2, -1), "");
    EXPECT_EQ(Copy("abc", 2), "bc");

    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
    EXPECT_EQ(AnsiDequotedStr("abc", '\''), "abc");
    // Text without both an opening and a closing quote comes back unchanged, its single quote
    // included.
    EXPECT_EQ(AnsiDequotedStr("'abc", '\''), "'abc");
    EXPECT_EQ(AnsiDequotedStr("''", '\''), "");
}

} // namespace

} // namespace sysutils_test
