#include "common/quotes/fixedtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace {

// value with the given decimals exactly as "%.*f" prints it (and, when trimZeros, without the
// zeros after the point nor a point left last), written into out, when that can be told from
// the value scaled in double precision: the scaled value is off the exact one by half a unit in
// its last place at most, so only one that close to halfway between two last digits needs the
// exact print. False when it does, or the figure is too large for the fast way.
bool PrintFixedFast(double value, int decimals, bool trimZeros, bool plusSign, std::string& out)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9)
        return false;
    const bool negative = std::signbit(value);
    const bool sign = negative || plusSign;
    const double scaled = std::fabs(value) * kScale[decimals];
    if (!(scaled < 4503599627370496.0)) // 2^52: every double below has its fraction exact
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    const double doubt = scaled * 0x1p-52 + 0x1p-1074;
    if (std::fabs(fraction - 0.5) <= doubt)
        return false;
    const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    // Divided by constants: a division by a number read from a table takes as long as the rest.
    std::uint64_t integral = 0, fractional = 0;
    auto split = [&](auto whole) {
        integral = units / whole.value;
        fractional = units % whole.value;
    };
    switch (decimals) {
    case 0:
        integral = units;
        break;
    case 1:
        split(std::integral_constant<std::uint64_t, 10>{});
        break;
    case 2:
        split(std::integral_constant<std::uint64_t, 100>{});
        break;
    case 3:
        split(std::integral_constant<std::uint64_t, 1000>{});
        break;
    case 4:
        split(std::integral_constant<std::uint64_t, 10000>{});
        break;
    case 5:
        split(std::integral_constant<std::uint64_t, 100000>{});
        break;
    case 6:
        split(std::integral_constant<std::uint64_t, 1000000>{});
        break;
    case 7:
        split(std::integral_constant<std::uint64_t, 10000000>{});
        break;
    case 8:
        split(std::integral_constant<std::uint64_t, 100000000>{});
        break;
    default:
        split(std::integral_constant<std::uint64_t, 1000000000>{});
        break;
    }
    int shown = decimals;
    if (trimZeros)
        while (shown > 0 && fractional % 10 == 0) {
            fractional /= 10;
            --shown;
        }
    int digits = 1;
    for (std::uint64_t v = integral; v >= 10; v /= 10)
        ++digits;
    // Written in place: a board prints thousands of these a refresh, each a short text.
    out.resize(std::size_t(sign) + std::size_t(digits) + (shown ? std::size_t(shown) + 1 : 0));
    char* p = out.data();
    if (sign)
        *p++ = negative ? '-' : '+';
    for (int i = digits - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + integral % 10);
        integral /= 10;
    }
    p += digits;
    if (shown) {
        *p++ = '.';
        for (int i = shown - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fractional % 10);
            fractional /= 10;
        }
    }
    return true;
}

} // namespace

void PrintFixed(std::string& out, double value, int decimals, bool trimZeros, bool plusSign)
{
    if (PrintFixedFast(value, decimals, trimZeros, plusSign, out))
        return;
    const char* format = plusSign ? "%+.*f" : "%.*f";
    char printed[64];
    const int length = std::snprintf(printed, sizeof printed, format, decimals, value);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof printed) {
        out.assign(printed, static_cast<std::size_t>(length));
    } else {
        out.assign(static_cast<std::size_t>(std::max(length, 0)), '\0');
        std::snprintf(out.data(), out.size() + 1, format, decimals, value);
    }
    if (trimZeros && decimals > 0 && out.find('.') != std::string::npos) {
        // The zeros after the point, and the point with them.
        std::size_t end = out.size();
        while (end > 0 && out[end - 1] == '0')
            --end;
        if (end > 0 && out[end - 1] == '.')
            --end;
        out.resize(end);
    }
}
