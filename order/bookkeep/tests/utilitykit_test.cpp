// The order data library's small routines: date texts (checked against Python's datetime), the
// checked allocation, the tokenizer and the trimming of characters and decimal zeros.
#include "order/bookkeep/utilitykit.h"

#include "platform/core/exceptions.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace utilitykit_test {

namespace {

// Python's own reading of 2024-03-15 in the styles that print a year, a month and a day.
std::string PythonDateTexts()
{
    // The lines are printed in the order of styles 1, 2, 5 and 0, and the test must join its own
    // texts in that same order. The first line takes 1911 from the year, so 2024 becomes 113, and
    // the third pads with a space, which turns month 3 into " 3".
    return plat::test::RunPythonText("",
                                     "import datetime\n"
                                     "d = datetime.date(2024, 3, 15)\n"
                                     "print(f'{d.year - 1911}/{d.month:02d}/{d.day:02d}')\n"
                                     "print(d.strftime('%m/%d'))\n"
                                     "print(f'{d.month:2d}月{d.day:2d}日')\n"
                                     "print(d.strftime('%Y/%m/%d'))\n");
}

std::string DateText(std::int32_t date, int style)
{
    // FormatDateNumber returns a pointer to this local buffer. The conversion to std::string
    // copies the text before the buffer goes away.
    char buffer[DateNumberTextSize];
    return FormatDateNumber(date, buffer, style);
}

TEST(UtilitykitDates, StylesAgreeWithPythonsCalendar)
{
    const std::string expected = PythonDateTexts();
    // Each text ends with a newline, the last one included, because every Python print adds one.
    const std::string ours = DateText(20240315, 1) + "\n" + DateText(20240315, 2) + "\n" + DateText(20240315, 5) +
        "\n" + DateText(20240315, 0) + "\n";
    EXPECT_EQ(expected, ours);
    EXPECT_EQ("113/03/15", DateText(20240315, 1));
    EXPECT_EQ(" 3月15日", DateText(20240315, 5));
    EXPECT_EQ("2024年 3月15日", DateText(20240315, 3));
    EXPECT_EQ("113年 3月15日", DateText(20240315, 4));
}

TEST(UtilitykitDates, NoDateOrAnUnknownStyleGivesDashes)
{
    // Zero and a negative date must give dashes in each valid style; the two checks after the loop
    // take a good date with a style just outside 0 to 5.
    for (int style = 0; style <= 5; ++style) {
        EXPECT_EQ("--", DateText(0, style)) << style;
        EXPECT_EQ("--", DateText(-20240315, style)) << style;
    }
    EXPECT_EQ("--", DateText(20240315, 6));
    EXPECT_EQ("--", DateText(20240315, -1));
}

TEST(UtilitykitAllocation, AnImpossibleBlockThrowsWithTheLabel)
{
    void* block = SafeMalloc(16, "COLUMNCFG 1");
    ASSERT_NE(nullptr, block);
    std::free(block);
    try {
        // No allocator can supply the largest size_t, so this call has to throw. FAIL is reached
        // only if it returns.
        SafeMalloc(std::numeric_limits<std::size_t>::max(), "COLUMNCFG 1");
        FAIL() << "no exception";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ("COLUMNCFG 1", e.Message());
    }
}

// The text is taken by value because SplitNextToken writes zeros into it, and the callers pass
// literals. The loop relies on an empty piece being a non-null pointer, so only the real end stops
// it.
std::vector<std::string> Pieces(std::string text, const char* separator)
{
    std::vector<std::string> pieces;
    std::int32_t position = 0;
    while (char* piece = SplitNextToken(text.data(), separator, position))
        pieces.emplace_back(piece);
    return pieces;
}

TEST(UtilitykitTokens, EmptyPiecesAreKept)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "", "b"}), Pieces("a,,b", ","));
    // After "a" the position is 2, and the empty piece there moves it to 3, where the text ends.
    // Nothing further is returned for the end behind the last separator.
    EXPECT_EQ((V{"a", ""}), Pieces("a,,", ",;")) << "only the separator's first character counts";
    EXPECT_EQ((V{}), Pieces("", ","));
    EXPECT_EQ((V{"abc"}), Pieces("abc", ""));
    char text[] = "x";
    std::int32_t position = -1;
    EXPECT_EQ(nullptr, SplitNextToken(text, ",", position));
}

TEST(UtilitykitTrimming, LeadingCharactersAndDecimalZeros)
{
    struct Case {
        bool decimal; // TrimDecimalZeros, else TrimLeadingChar with c
        const char* input;
        char c;
        const char* expected;
    };
    // "000" keeps one zero, a trim character of 0 changes nothing, and "100" stays whole because
    // its zeros do not follow a decimal point.
    const Case cases[] = {
        {false, "000123", '0', "123"},  {false, "000", '0', "0"},    {false, "123", '0', "123"},
        {false, "000123", 0, "000123"}, {true, "12.500", 0, "12.5"}, {true, "12.000", 0, "12"},
        {true, "100", 0, "100"},        {true, "12.5", 0, "12.5"},   {true, "0.0", 0, "0"},
    };
    for (const Case& c : cases) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.input);
        if (c.decimal)
            TrimDecimalZeros(text);
        else
            TrimLeadingChar(text, c.c);
        EXPECT_STREQ(c.expected, text) << c.input;
    }
    // A trim would put a zero byte at index 1, and comparing all 128 bytes of the string would
    // reveal it.
    std::string longText(128, '0');
    TrimLeadingChar(longText.data(), '0');
    EXPECT_EQ(std::string(128, '0'), longText) << "128 characters or more stay";
}

TEST(UtilitykitSums, SumAndDifference)
{
    EXPECT_DOUBLE_EQ(0.30000000000000004, AddDoubles(0.1, 0.2));
    // These operands and their difference are exact in binary, so plain equality is enough, unlike
    // for 0.1 and 0.2.
    EXPECT_EQ(1.5, SubtractDoubles(4.0, 2.5));
}

} // namespace

} // namespace utilitykit_test
