// PrintFixed and FixedText print what printf prints: "%.*f" and "%+.*f", trimmed as
// TrimTrailingZeros trims, for every number of decimals a board shows and the cases near halfway
// between two last digits, exact halves, the tiny, the huge, the negative and negative zero, and a
// sweep of figures of every size.
#include "common/quotes/fixedfigure.h"

#include "common/base/fractionstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <vector>

namespace fixedtext_test {

std::string Printf(double v, int decimals, bool trim, bool plus)
{
    char text[512];
    std::snprintf(text, sizeof text, plus ? "%+.*f" : "%.*f", decimals, v);
    return trim && decimals > 0 ? TrimTrailingZeros(text) : std::string(text);
}

// Figures near halfway between two last digits, exact halves, the tiny, the huge, the negative,
// those whose rounding adds a digit or crosses eight digits, and a sweep of every size.
std::vector<double> Figures()
{
    const double tricky[] = {0.0,
                             -0.0,
                             0.03125,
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
                             10.0,
                             100.5,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             9999.99995,
                             9999.99994,
                             -999.99996,
                             99999999.0,
                             99999999.5,
                             99999999.7,
                             9999.99997,
                             12345678.9,
                             1234567.89,
                             10000000.0,
                             0.00005,
                             0.000049,
                             1e-7,
                             -0.0004};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<double> values(std::begin(tricky), std::end(tricky));
    for (int i = 0; i < 5000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>((state >> 3) % 30) - 15;
        values.push_back((state & 1 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
    }
    return values;
}

TEST(PrintFixed, PrintsWhatPrintfPrints)
{
    std::string text = "left over from before";
    for (double v : Figures())
        for (int decimals = -1; decimals <= 10; ++decimals)
            for (bool trim : {false, true})
                for (bool plus : {false, true}) {
                    PrintFixed(text, v, decimals, trim, plus);
                    ASSERT_EQ(text, Printf(v, decimals, trim, plus))
                        << std::hexfloat << v << std::defaultfloat << " with " << decimals << " decimals, trim " << trim
                        << ", plus " << plus;
                }
}

TEST(PrintFixed, FixedTextIsTheUntrimmedUnsignedPrint)
{
    for (double v : Figures())
        for (int decimals = -1; decimals <= 10; ++decimals)
            ASSERT_EQ(FixedText(v, decimals), Printf(v, decimals, false, false))
                << std::hexfloat << v << std::defaultfloat << " with " << decimals << " decimals";
}

} // namespace fixedtext_test
