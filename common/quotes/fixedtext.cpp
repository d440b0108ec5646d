#include "common/quotes/fixedtext.h"

#include "common/quotes/fixedfigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using fixedfigure_detail::kPairs;

// The digits of units before p, shown of them after a point: a 32-bit figure (the common case)
// divides faster than a 64-bit one.
template <typename Units>
char* WriteDigits(Units units, int shown, char* p)
{
    int f = shown;
    if (f & 1) {
        const Units rest = units / 10;
        *--p = static_cast<char>('0' + (units - rest * 10));
        units = rest;
        --f;
    }
    for (; f > 0; f -= 2) {
        const Units rest = units / 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * (units - rest * 100), 2);
        units = rest;
    }
    if (shown)
        *--p = '.';
    while (units >= 100) {
        const Units rest = units / 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * (units - rest * 100), 2);
        units = rest;
    }
    if (units >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * units, 2);
    } else {
        *--p = static_cast<char>('0' + units);
    }
    return p;
}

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
    const double scaled = std::fabs(value) * kScale[decimals];
    if (!(scaled < 4503599627370496.0)) // 2^52: every double below has its fraction exact
        return false;
    // Below 2^52 and not negative, the conversion's truncation is the floor.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    const double doubt = scaled * 0x1p-52 + 0x1p-1074;
    if (std::fabs(fraction - 0.5) <= doubt)
        return false;
    std::uint64_t units = whole + (fraction > 0.5 ? 1 : 0);
    int shown = decimals;
    if (trimZeros)
        while (shown > 0 && units % 10 == 0) {
            units /= 10;
            --shown;
        }
    // Right-aligned in a buffer, then copied whole: a board prints thousands of these a
    // refresh, each a short text. The buffer goes on 16 bytes past the text, so that a short
    // text is copied as one 16-byte block.
    char buffer[48];
    char* const end = buffer + 32;
    char* p = units <= 0xFFFFFFFFu ? WriteDigits(static_cast<std::uint32_t>(units), shown, end)
                                   : WriteDigits(units, shown, end);
    if (negative || plusSign)
        *--p = negative ? '-' : '+';
    const std::size_t length = std::size_t(end - p);
    if (length < 16 && out.capacity() >= 15) {
        // A string holds at least 15 characters and its terminator without a new block (the
        // short-string room), so 16 bytes fit where its characters start; the terminator the
        // block wrote over is written again.
        out.resize(length);
        std::memcpy(out.data(), p, 16);
        out.data()[length] = '\0';
    } else {
        out.assign(p, length);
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
