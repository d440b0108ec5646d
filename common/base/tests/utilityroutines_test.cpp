// The utility routines as tables: tokens, trimming, HHMM arithmetic and thousands commas.
#include "common/base/utilityroutines.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace utilityroutines_test {

namespace {

TEST(UtilityRoutines, NextTokenWalksAWritableText)
{
    // NextToken writes a zero over each separator it finds, so the text has to be a local array; a
    // string literal must not be written to.
    char text[] = "TXF;;1234;end";
    int position = 0;
    std::vector<std::string> tokens;
    while (const char* token = NextToken(text, ";", position))
        tokens.emplace_back(token);
    EXPECT_EQ((std::vector<std::string>{"TXF", "", "1234", "end"}), tokens);
    // The last token has no separator to step over, so position stays on the closing zero, at 13,
    // and the next call gives null, which ends the loop.
    EXPECT_EQ(static_cast<int>(std::strlen("TXF;;1234;end")), position);

    // After "a" position is 2, already the closing zero, so a trailing separator gives no empty
    // last token, while two adjacent separators do give one between them.
    char trailing[] = "a,";
    position = 0;
    EXPECT_STREQ("a", NextToken(trailing, ",", position));
    EXPECT_EQ(nullptr, NextToken(trailing, ",", position));

    // An empty separator makes the stop character zero, so the whole text is one token.
    char whole[] = "no separator";
    position = 0;
    EXPECT_STREQ("no separator", NextToken(whole, "", position));
    EXPECT_EQ(nullptr, NextToken(nullptr, ",", position));
}

TEST(UtilityRoutines, TrimLeftCharInPlace)
{
    struct Case {
        std::string text;
        char c;
        std::string result;
    };
    // The last two rows lie on either side of the length limit: 127 zeros are trimmed away, 128
    // are left alone.
    const Case cases[] = {
        {"000123", '0', "123"},
        {"0000", '0', ""},
        {"123", '0', "123"},
        {"  x ", ' ', "x "},
        {"000123", '\0', "000123"},
        {std::string(127, '0'), '0', ""},
        {std::string(128, '0'), '0', std::string(128, '0')},
    };
    for (const Case& c : cases) {
        // The trim works in place on a zero-terminated text, so each const case is copied into a
        // buffer of its own.
        std::vector<char> buffer(c.text.begin(), c.text.end());
        buffer.push_back('\0');
        TrimLeftChar(buffer.data(), c.c);
        EXPECT_EQ(c.result, buffer.data()) << c.text.size();
    }
    TrimLeftChar(nullptr, '0');
}

TEST(UtilityRoutines, ClockArithmeticInHHMM)
{
    struct Case {
        int hhmm;
        int minutes;
        int result;
    };
    // 30000 minutes are 500 hours and clamp to 23:59, so 720 + 1439 = 2159 minutes wrap to 719, or
    // 1159. With 0 minutes 2400 comes back unchanged; with 1 it first clamps to 1439 and then
    // wraps to 0.
    const Case adds[] = {
        {2330, 60, 30},    {900, 0, 900}, {900, 90, 1030}, {2359, 1, 0}, {1200, 30000, 1159},
        {1200, -30, 1200}, {0, 15, 15},   {2400, 0, 2400}, {2400, 1, 0},
    };
    for (const Case& c : adds)
        EXPECT_EQ(c.result, AddMinutesToHHMM(c.hhmm, c.minutes)) << c.hhmm << "+" << c.minutes;

    // Here the field minutes holds the second HHMM time. 2500 clamps to 23:59 and -5 to midnight
    // before the difference is taken.
    const Case betweens[] = {
        {900, 1030, 90}, {1030, 900, 90}, {0, 2359, 1439}, {2500, 2359, 0}, {845, 845, 0}, {-5, 100, 60},
    };
    for (const Case& c : betweens)
        EXPECT_EQ(c.result, MinutesBetweenHHMM(c.hhmm, c.minutes)) << c.hhmm << ".." << c.minutes;

    EXPECT_DOUBLE_EQ(0.0, HHMMToTime(0));
    EXPECT_DOUBLE_EQ(0.0, HHMMToTime(-100));
    EXPECT_DOUBLE_EQ((23 * 60 + 59) / 1440.0, HHMMToTime(2360));
    EXPECT_DOUBLE_EQ((13 * 60 + 45) / 1440.0, HHMMToTime(1345));
    // A minutes part of 60 or more is not a time of day.
    EXPECT_THROW(HHMMToTime(1275), EConvertError);
}

TEST(UtilityRoutines, ThousandsCommas)
{
    // "-123" is long enough to pass the short-text shortcut, yet gets no comma because the sign is
    // not counted as a digit.
    const std::pair<const char*, const char*> inserts[] = {
        {"-1234567", "-1,234,567"},
        {"999", "999"},
        {"1000", "1,000"},
        {"+123456", "+123,456"},
        {"-123", "-123"},
        {"-1234", "-1,234"},
        {"", "--"},
        {"12", "12"},
        {"1234567890123", "1,234,567,890,123"},
    };
    for (const auto& [text, result] : inserts)
        EXPECT_EQ(result, InsertThousandsCommas(text)) << text;

    EXPECT_EQ("--", FormatIntWithCommas(0));
    EXPECT_EQ("-1,234,567", FormatIntWithCommas(-1234567));
    EXPECT_EQ("999", FormatIntWithCommas(999));
    EXPECT_EQ("9,223,372,036,854,775,807", FormatIntWithCommas(9223372036854775807L));
}

} // namespace

} // namespace utilityroutines_test
