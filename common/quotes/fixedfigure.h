// A figure printed as FixedText prints it, inline: the boards' cells print the premium and the
// Greeks of every option shown, six texts an option, at every refresh.
#pragma once

#include "common/quotes/fixedtext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace fixedfigure_detail {

inline constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                 "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                 "8081828384858687888990919293949596979899";

// The two digits of i (below 100), the first in the lower byte.
inline std::uint64_t Pair(std::uint32_t i)
{
    std::uint16_t pair;
    std::memcpy(&pair, kPairs + 2 * i, 2);
    return pair;
}

inline constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// PrintShortFixed (below) for decimals given as an int or as a constant (std::integral_constant).
template <typename Decimals>
__attribute__((always_inline)) inline int PrintShort(char* p, double value, Decimals decimalsGiven)
{
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const int decimals = decimalsGiven;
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
    // The digits before the point: with fixed decimals a few comparisons side by side, else the
    // count from log2 (at most one short of log10).
    int before = 1;
    if constexpr (std::is_same_v<Decimals, int>) {
        const int guess = (std::bit_width(units | 1) * 1233) >> 12;
        before = std::max(guess + (units >= kPowersOfTen[guess]) - decimals, 1);
    } else {
        for (int k = decimals + 1; k < 8; ++k)
            before += units >= kPowersOfTen[k] ? 1 : 0;
    }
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

} // namespace fixedfigure_detail

// value printed as PrintFixed prints it untrimmed and unsigned into p (16 bytes of room; what
// follows the text is left as it is) for a figure of at most 8 digits and 7 decimals, the boards'
// common case: its length, or -1 when the general way must print it. The digits are gathered in
// a register and stored in a few pieces, never copied after they were written (a load of bytes
// just stored in smaller pieces waits for them), and their count is worked out beside them.
// Always inlined: FixedText then keeps the figure in registers with no frame of its own.
__attribute__((always_inline)) inline int PrintShortFixed(char* p, double value, int decimals)
{
    // The Greeks' four decimals, the most of a board's figures, with every shift fixed.
    return decimals == 4 ? fixedfigure_detail::PrintShort(p, value, std::integral_constant<int, 4>())
                         : fixedfigure_detail::PrintShort(p, value, decimals);
}

// value with the given decimals as "%.*f" prints it, as a new string (PrintFixed's text): made in
// the caller's place, at most one string a figure.
inline std::string FixedText(double value, int decimals)
{
    std::string text;
    text.resize(15);
    const int length = PrintShortFixed(text.data(), value, decimals);
    if (length >= 0)
        text.resize(static_cast<std::size_t>(length));
    else
        PrintFixed(text, value, decimals);
    return text;
}
