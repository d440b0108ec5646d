// The web-page parameter scrambler, its checksum and the base-36 conversions.
#include "common/base/urlscrambler.h"

#include <gtest/gtest.h>

#include <string>

namespace urlscrambler_test {

namespace {

std::string Scrambled(const char* key, std::string text, const std::string& stored = DefaultScrambleKey)
{
    const std::int32_t processed = ScrambleIdText(key, text.data(), stored);
    EXPECT_EQ(processed, static_cast<std::int32_t>(text.size()));
    return text;
}

} // namespace

TEST(UrlScrambler, CheckSumAddsSignedCharacters)
{
    EXPECT_EQ(TextCheckSum("abc"), 294);
    EXPECT_EQ(TextCheckSum(""), 0);
    EXPECT_EQ(TextCheckSum(nullptr), 0);
    EXPECT_EQ(TextCheckSum("\xa4\xa4"), 2 * (0xa4 - 256)); // bytes above 127 count negative
}

TEST(UrlScrambler, LettersAndDigitsByPositionAndKey)
{
    // Digits move by an amount from the key character of their position: the built-in key
    // "V7K2Q9M4T8" gives 20, 22, 26, 17, 32, 24, 28, 19, 18, 23, and position 10 starts again.
    EXPECT_EQ(Scrambled(nullptr, "00000000000"), "DFJAPHLCBGD");
    EXPECT_EQ(Scrambled("", "0123"), "DGLD");
    // Capital letters become lower case, lower-case letters are substituted, the rest stays.
    EXPECT_EQ(Scrambled(nullptr, "ABC"), "abc");
    EXPECT_EQ(Scrambled(nullptr, "abc"), "qwe");
    EXPECT_EQ(Scrambled(nullptr, "a-b c.Z"), "q-w e.z");
    // A key of three characters replaces only the first three key positions ('a' 31, 'b' 32,
    // 'c' 0 + 17); one of twelve uses its first ten ('0' is 15 + 17 = 32 everywhere).
    EXPECT_EQ(Scrambled("abc", "0000000000"), "OPAAPHLCBG");
    EXPECT_EQ(Scrambled("000000000099", "000000000000"), "PPPPPPPPPPPP");
    EXPECT_EQ(Scrambled("0000000000", "000000000000"), Scrambled("000000000099", "000000000000"));
    // The stored key is the order settings' choice.
    EXPECT_EQ(Scrambled(nullptr, "00", "0000000000"), "PP");
    // Digits wrap within a byte; the count covers every character.
    std::string text = "9";
    EXPECT_EQ(ScrambleIdText("\xff", text.data()), 1);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), static_cast<unsigned char>('9' + (0xff % 33)));
}

TEST(UrlScrambler, NumberToTextPadsAndKeepsEveryDigit)
{
    struct Case {
        std::uint32_t value;
        std::int32_t base;
        std::int32_t width;
        const char* want;
    } cases[] = {
        {35, 36, 3, "00Z"},
        {36, 36, 1, "10"},
        {0, 10, 4, "0000"},
        {0, 10, 0, ""},
        {255, 16, 1, "FF"},
        {5, 2, 6, "000101"},
        {12345, 1, 3, "000"},
        {7, 37, 2, "00"},
        {4294967295u, 2, 0, "11111111111111111111111111111111"}, // 32 digits, cut to 31
    };
    for (const Case& c : cases) {
        char buffer[40];
        std::string want = c.want;
        if (want.size() > 31)
            want.resize(31);
        EXPECT_EQ(std::string(NumberToText(c.value, c.base, buffer, c.width)), want) << c.value << " " << c.base;
    }
}

TEST(UrlScrambler, TextToNumberAgreesWithPython)
{
    // Python's int(s, 36) of the digits of each text (other characters skipped).
    struct Case {
        const char* text;
        std::int32_t base;
        std::int32_t want;
    } cases[] = {
        {"Z", 36, 35},       {"10", 36, 36},          {"00Z", 36, 35},      {"ZZZZ", 36, 1679615},
        {"1A2B", 36, 59699}, {"HELLO", 36, 29234652}, {"A-B C", 36, 13368}, {"ZZZZZ", 36, 60466175},
        {"755", 8, 493},     {"FF", 16, 255},         {"", 36, 0},          {"a-b", 36, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToNumber(c.text, c.base), c.want) << c.text;
    char buffer[32];
    EXPECT_EQ(TextToNumber(NumberToText(60466175, 36, buffer, 8), 36), 60466175);
}

} // namespace urlscrambler_test
