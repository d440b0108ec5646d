#include "common/base/fractionstring.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fractionstring_test {

namespace {

struct FormatCase {
    const char* text;
    int denominator;
    int decimalPoint;
    int numeratorDP;
    int style;
    bool trim;
    const char* expected;
};

TEST(FractionString, FormatTextRewritesCodedPrices)
{
    const FormatCase cases[] = {
        // Decimal prices: only trailing zeros go, and only with decimals.
        {"12.50", 0, 2, 0, 1, true, "12.5"},
        {"12.50", 0, 0, 0, 1, true, "12.50"},
        {"12.50", 0, 2, 0, 1, false, "12.50"},
        // Style 1 and 2 of 112 16/32.
        {"112.16", 32, 2, 0, 1, false, "112 16/32"},
        {"112.16", 32, 2, 0, 2, false, "112 16"},
        {"112.08", 32, 2, 0, 1, true, "112 8/32"},
        {"112.00", 32, 2, 0, 1, true, "112"},
        {"112.10", 32, 2, 0, 1, true, "112 10/32"}, // a whole numerator keeps its zero
        {"10.3", 4, 1, 0, 1, false, "10 3/4"},
        // Half ticks in the numerator.
        {"112.165", 32, 3, 1, 1, false, "112 16.5/32"},
        {"112.160", 32, 3, 1, 1, true, "112 16/32"},
        {"112.165", 32, 3, 1, 2, false, "112 16.5"},
        // No point: untouched; other styles: untouched.
        {"112", 32, 2, 0, 1, false, "112"},
        {"112.16", 32, 2, 0, 0, false, "112.16"},
        {"112.16", 32, 2, 0, 7, false, "112.16"},
    };
    for (const auto& c : cases) {
        TFractionString f;
        f.SetDenominator(std::uint8_t(c.denominator));
        f.SetDecimalPoint(std::uint8_t(c.decimalPoint));
        f.SetNumeratorDP(std::uint8_t(c.numeratorDP));
        f.SetStyle(std::uint8_t(c.style));
        f.SetTrimZeros(c.trim);
        EXPECT_EQ(f.FormatText(c.text), c.expected) << c.text << " d=" << c.denominator << " style=" << c.style;
    }
}

TEST(FractionString, FormatValueCodesThenFormats)
{
    TFractionString f;
    f.SetDenominator(4);
    f.SetDecimalPoint(1);
    EXPECT_EQ(f.FormatValue(10.75), "10 3/4");
    f.SetDenominator(32);
    f.SetDecimalPoint(2);
    EXPECT_EQ(f.FormatValue(112.5), "112 16/32");
    f.SetSeparator('-');
    EXPECT_EQ(f.FormatValue(112.25), "112-08/32");
}

TEST(FractionString, EncodeAndDecodeAreInverse)
{
    struct Case {
        double value;
        int digits;
        int denominator;
        double coded;
    };
    const Case cases[] = {
        {112.5, 2, 32, 112.16}, {10.75, 1, 4, 10.3},  {-0.5, 1, 2, -0.1}, // the sign survives coding
        {99.0, 2, 32, 99.0},    {12.34, 2, 0, 12.34}, // denominator 0: unchanged
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EncodeFractionPrice(c.value, c.digits, c.denominator), c.coded, 1e-9) << c.value;
    // 112.4999999 (a price read back from a double) still codes to 112.16.
    EXPECT_NEAR(EncodeFractionPrice(112.49999999, 2, 32), 112.16, 1e-6);
}

// Coded prices against Python's exact fractions: the numerator of a 32nd, 64th or 1024th written
// as its digits after the point; a denominator of 1024 takes the rounding guard at 10^10.
TEST(FractionString, EncodeMatchesExactFractions)
{
    const char* const script = R"py(
from fractions import Fraction as F
import math
for text, digits, den in (('-98.5', 2, 32), ('98.5', 2, 32), ('112.25', 2, 64), ('7.125', 4, 1024), ('3', 2, 32)):
    v = F(text)
    whole = math.trunc(abs(v))
    coded = (whole + (abs(v) - whole) * den / F(10) ** digits) * (1 if v >= 0 else -1)
    print(text, digits, den, repr(float(coded)))
)py";
    for (const std::string& line : plat::test::RunPythonScript("", script, {})) {
        std::istringstream in(line);
        double value = 0, coded = 0;
        int digits = 0, denominator = 0;
        in >> value >> digits >> denominator >> coded;
        EXPECT_NEAR(EncodeFractionPrice(value, digits, denominator), coded, 1e-9) << line;
    }
    EXPECT_DOUBLE_EQ(EncodeFractionPrice(-98.5, 2, 32), -98.16);
    EXPECT_EQ(EncodeFractionPrice(-98.5, 2, 0), -98.5);
    // 5 / 10^10 lifts 7.9999999996 to 8; a guard of 5 / 10^11 would leave it at 7 and 1023/1024.
    EXPECT_NEAR(EncodeFractionPrice(7.9999999996, 4, 1024), 8.0, 1e-9);
}

TEST(FractionString, TrimRoutines)
{
    EXPECT_EQ(TrimTrailingZeros("12.500"), "12.5");
    EXPECT_EQ(TrimTrailingZeros("12.000"), "12");
    EXPECT_EQ(TrimTrailingZeros("1200"), "1200");
    EXPECT_EQ(TrimLeadingZeros("00.5"), "0.5");
    EXPECT_EQ(TrimLeadingZeros("0.5"), "0.5");
    EXPECT_EQ(TrimLeadingZeros("08"), "8");
    EXPECT_EQ(TrimLeadingZeros("00"), "");
    EXPECT_EQ(TrimNumeratorZeros("112.08", 4), "112.8");
    EXPECT_EQ(TrimNumeratorZeros("112.00", 4), "112");
    EXPECT_EQ(TrimNumeratorZeros("080", 0), "80"); // p <= 0: the whole text is the numerator
    EXPECT_EQ(TrimNumeratorZeros("11", 4), "11"); // shorter than p: untouched
}

} // namespace

} // namespace fractionstring_test
