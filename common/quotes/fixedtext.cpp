#include "common/quotes/fixedtext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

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

// The two digits of i (below 100), the first in the lower byte.
std::uint64_t Pair(std::uint32_t i)
{
    std::uint16_t pair;
    std::memcpy(&pair, kPairs + 2 * i, 2);
    return pair;
}

constexpr std::uint32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// value printed as PrintFixed prints it untrimmed and unsigned into p (16 bytes of room; what
// follows the text is left as it is) for a figure of at most 8 digits and 7 decimals, the boards'
// common case: its length, or -1 when the general way must print it. The digits are gathered in
// a register and stored in a few pieces, never copied after they were written (a load of bytes
// just stored in smaller pieces waits for them), and their count is worked out beside them.
int PrintShortFixed(char* p, double value, int decimals)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    if (static_cast<unsigned>(decimals) > 7)
        return -1;
    const double scaled = std::fabs(value) * kScale[decimals];
    if (!(scaled < 1e8))
        return -1;
    // Rounded to a whole number by adding 2^52, which leaves no fraction bits, and read from the
    // sum's low bits (sooner than a conversion). That is the exact rounding but for a scaled
    // value within its doubt of halfway: below 10^8 that is scaled * 2^-52 at most, well under
    // 2^-25, and such a value the general way prints. The differences are exact.
    const double whole = scaled + 0x1p52;
    std::uint64_t bits;
    std::memcpy(&bits, &whole, sizeof bits);
    const auto units = static_cast<std::uint32_t>(bits);
    if (!(std::fabs(scaled - (whole - 0x1p52)) < 0.5 - 0x1p-25) || units >= 100000000)
        return -1;
    // Each pair of digits found from units itself, not from the pair before it.
    const std::uint32_t millions = units / 1000000, tenThousands = units / 10000, hundreds = units / 100;
    const std::uint64_t digits = Pair(millions) | Pair(tenThousands - millions * 100) << 16 |
        Pair(hundreds - tenThousands * 100) << 32 | Pair(units - hundreds * 100) << 48;
    const int guess = (std::bit_width(units | 1) * 1233) >> 12; // log10 from log2, at most one short
    const int count = guess + (units >= kPowersOfTen[guess]);
    const int before = std::max(count - decimals, 1);
    const int sign = std::signbit(value) ? 1 : 0;
    p[0] = '-';
    p += sign;
    const std::uint64_t head = digits >> (8 * (8 - decimals - before));
    std::memcpy(p, &head, 8);
    if (decimals == 0)
        return sign + before;
    p[before] = '.';
    const std::uint64_t tail = digits >> (8 * (8 - decimals));
    if (decimals <= 4) {
        const auto four = static_cast<std::uint32_t>(tail);
        std::memcpy(p + before + 1, &four, 4);
    } else {
        std::memcpy(p + before + 1, &tail, 8);
    }
    return sign + before + 1 + decimals;
}

} // namespace

std::string FixedText(double value, int decimals)
{
    // One string, made in the caller's place: a board makes thousands of these a refresh.
    std::string text;
    text.resize(15);
    const int length = PrintShortFixed(text.data(), value, decimals);
    if (length >= 0)
        text.resize(static_cast<std::size_t>(length));
    else
        PrintFixed(text, value, decimals);
    return text;
}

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
