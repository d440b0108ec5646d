/*
 * Formats and subtracts numbers held as text, and pads UTF-8 text to columns. Widths are counted
 * in places: one for an ASCII byte, two for any other character. Both padding functions cut first
 * and then fill, using the same measure for each step.
 */
#include "components/ticktext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ticktext {

namespace {

// Length in bytes of the UTF-8 character starting with lead.
std::size_t CharBytes(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // A byte that cannot start a character counts as one, so the loops over a text always move on.
    return 1;
}

// The longest front of text that takes at most width places.
std::string_view Cut(std::string_view text, int width)
{
    std::size_t at = 0;
    int used = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const int w = lead < 0x80 ? 1 : 2;
        // A wide character is kept whole or left out: at width 3 only one of two fits, and the
        // padding fills the third place.
        if (used + w > width)
            break;
        used += w;
        at = std::min(text.size(), at + CharBytes(lead));
    }
    return text.substr(0, at);
}

// Digits with at most one point; signs, blanks and exponents are refused, and so is a lone point.
bool IsDecimal(std::string_view text)
{
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

} // namespace

int Width(std::string_view text)
{
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        width += lead < 0x80 ? 1 : 2;
        at += CharBytes(lead);
    }
    return width;
}

std::string RemoveSpaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

std::string PadRight(std::string_view text, int width, char fill)
{
    std::string out(Cut(text, width));
    // The lower bound of 0 matters for a negative width, which would turn into a huge count in the
    // cast.
    out.append(static_cast<std::size_t>(std::max(0, width - Width(out))), fill);
    return out;
}

std::string PadLeft(std::string_view text, int width, char fill)
{
    const std::string_view kept = Cut(text, width);
    std::string out(static_cast<std::size_t>(std::max(0, width - Width(kept))), fill);
    out.append(kept);
    return out;
}

// "12.500" becomes "12.5" and "3.00" becomes "3". Text without a point is left alone, or "100"
// would shrink to "1".
std::string TrimDecimalZeros(std::string_view text)
{
    std::string out(text);
    if (out.find('.') == std::string::npos)
        return out;
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 10), value);
    return buffer;
}

// Gives the absolute difference, worked out digit by digit so that no binary rounding shows.
// "10.5" and "9.25" become 10.50 and 09.25, then 01.25, then "1.25". On false, result is left as
// it was.
bool ValueDiff(const std::string& a, const std::string& b, std::string& result)
{
    if (a.empty() || b.empty() || !IsDecimal(a) || !IsDecimal(b))
        return false;
    std::string x = a;
    std::string y = b;
    // With the larger value on top, no borrow is left over at the front.
    if (std::strtod(x.c_str(), nullptr) < std::strtod(y.c_str(), nullptr))
        std::swap(x, y);
    // Both need a point, so that equal padding puts the two points at the same index.
    for (std::string* s : {&x, &y})
        if (s->find('.') == std::string::npos)
            *s += ".0";
    // Same number of decimals, then of integer digits.
    auto decimals = [](const std::string& s) { return s.size() - s.find('.') - 1; };
    const std::size_t d = std::max(decimals(x), decimals(y));
    x.append(d - decimals(x), '0');
    y.append(d - decimals(y), '0');
    const std::size_t n = std::max(x.size(), y.size());
    x.insert(0, n - x.size(), '0');
    y.insert(0, n - y.size(), '0');
    std::string diff(n, '0');
    int borrow = 0;
    for (std::size_t i = n; i-- > 0;) {
        // The borrow is kept across the point and reaches the integer digits.
        if (x[i] == '.') {
            diff[i] = '.';
            continue;
        }
        int digit = (x[i] - '0') - (y[i] - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        if (digit < 0)
            digit += 10;
        diff[i] = static_cast<char>('0' + digit);
    }
    diff = TrimDecimalZeros(diff);
    std::size_t zeros = 0;
    // Stops before the last character, so a difference of "0" survives.
    while (zeros + 1 < diff.size() && diff[zeros] == '0')
        ++zeros;
    diff.erase(0, zeros);
    // Stripping zeros turns "0.25" into ".25"; this puts one back.
    if (!diff.empty() && diff.front() == '.')
        diff = "0" + diff;
    result = diff;
    return true;
}

} // namespace ticktext
