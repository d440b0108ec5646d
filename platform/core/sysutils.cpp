/*
 * Converts between numbers and text and handles UTF-8 strings: trimming, case mapping, comparing,
 * searching and quoting. Floating-point output runs through one path: ToDecimal rounds a double to
 * a digit string with an exponent, and the layout helpers place those digits, so rounding is
 * decided in one place. Format and FormatFloat are the two template-driven entry points, the first
 * taking typed arguments, the second a picture of digit placeholders. Separators and currency
 * layout come from one constant settings object. Parsers come as a Try form that reports failure,
 * a throwing form and a form with a default, the last two built on the first.
 */
#include "platform/core/sysutils.h"

#include "platform/core/exceptions.h"
#include "platform/core/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Settings

const TFormatSettings& FormatSettings()
{
    // Built on the first call and constant from then on, so the returned reference stays valid and
    // can be read from several threads. The values are matched to the members by position:
    // inserting or reordering a member of TFormatSettings means changing this list too.
    static const TFormatSettings settings{
        '.',
        ',',
        '/',
        ':',
        "yyyy/mm/dd",
        "yyyy'年'm'月'd'日'",
        "hh:nn",
        "hh:nn:ss",
        "上午",
        "下午",
        "NT$",
        0,
        1,
        2,
        50,
        {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
        {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
        {"週日", "週一", "週二", "週三", "週四", "週五", "週六"},
        {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
    };
    return settings;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 helpers

char32_t plat::DecodeUtf8(std::string_view s, size_t& i)
{
    // The caller must ensure i < s.size(); an index at the end is not checked here. Each call
    // moves i forward by at least one byte, which is what ends the loops built on it.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The high bits of the lead byte give the sequence length, and the rest are the first payload
    // bits. A stray continuation byte such as 0x80 matches none of the patterns and leaves len at
    // 0.
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    }
    // A bad lead byte or a sequence cut off by the end of the text consumes one byte and maps it
    // into 0xDC80..0xDCFF. A lone 0xE4 becomes 0xDCE4, so different bad bytes stay distinct when
    // texts are compared.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xDC00 + b0;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is consumed here, so the byte that broke the sequence is decoded
        // afresh: E4 41 gives 0xDCE4 and then 'A', and the letter is not lost.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xDC00 + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Writes one to four bytes by the size of cp; U+4E00 becomes E4 B8 80. The range is not checked,
// so callers pass a code point of at most 0x10FFFF.
void plat::AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Counts characters by skipping continuation bytes (10xxxxxx), without decoding. These are code
// points, not screen columns, so a Chinese character counts as one.
size_t CharCount(std::string_view s)
{
    size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// The longest prefix of s with at most n characters.
std::string_view FirstChars(std::string_view s, size_t n)
{
    size_t i = 0;
    size_t chars = 0;
    // The cut happens at the lead byte of character n + 1, so a multi-byte character is kept or
    // dropped whole. Stopping as soon as n is reached would lose the continuation bytes of the
    // last character.
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n)
                break;
            ++chars;
        }
        ++i;
    }
    return s.substr(0, i);
}

// Covers ASCII, the Latin-1 letters and the full-width letters. Each pair it maps has the same
// UTF-8 length in both cases, which StringReplace relies on; a pair of unequal length would shift
// byte positions there.
char32_t UpperCp(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // 0xF7 is the division sign, which sits in the middle of the lower-case block without being a
    // letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0x20;
    return c;
}

// The mirror of UpperCp over the same three blocks. The two must be kept in step, since
// AnsiCompare groups characters with one and breaks case ties with the other.
char32_t LowerCp(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // 0xD7 is the multiplication sign, left out for the same reason as 0xF7 in UpperCp.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return c;
}

// Applies map to each code point and builds a new string; the map is a template parameter so that
// UpperCp and LowerCp share the loop.
template <typename Map>
std::string MapCase(const std::string& s, Map map)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        const char32_t cp = plat::DecodeUtf8(s, i);
        const char32_t mapped = map(cp);
        if (mapped == cp)
            out.append(s, start, i - start);
        else
            plat::AppendUtf8(out, mapped);
    }
    return out;
}

// Sort key of one character for the linguistic comparisons: punctuation and control
// characters, then digits, then letters (folded), then everything else by code point.
std::pair<int, char32_t> PrimaryKey(char32_t c)
{
    // The first member is the group and the second the order inside it, and pairs compare in that
    // order. So '_' < '5' < 'a' < '中', and 'a' and 'A' get equal keys.
    if (c < 0x80) {
        if (c >= '0' && c <= '9')
            return {1, c};
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return {2, UpperCp(c)};
        return {0, c};
    }
    return {3, UpperCp(c)};
}

// Compares in two levels: the keys of PrimaryKey decide first, and case counts only when the whole
// texts are otherwise equal. "A1" sorts before "a2" because 1 < 2, even though lower case wins a
// tie.
int AnsiCompare(const std::string& a, const std::string& b, bool caseSensitive)
{
    size_t i = 0;
    size_t j = 0;
    int caseTie = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = plat::DecodeUtf8(a, i);
        const char32_t cb = plat::DecodeUtf8(b, j);
        const auto ka = PrimaryKey(ca);
        const auto kb = PrimaryKey(cb);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        // Reached with equal keys, so two different characters here differ in case alone. Only the
        // first such difference is remembered; later ones cannot overrule it.
        if (caseTie == 0 && ca != cb)
            caseTie = LowerCp(ca) == ca ? -1 : 1; // lower case sorts first
    }
    // When one text is a prefix of the other, the longer sorts last, and this comes before the
    // case tie: "ab" follows "A".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return caseSensitive ? caseTie : 0;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double, rounded half away from zero

// value = 0.digits × 10^exponent; no digits for zero. At most 18 significant digits.
struct Decimal {
    // For example 123.45 is digits "12345" with exponent 3, and 0.05 is digits "5" with exponent
    // -1. ToDecimal strips trailing zeros, and zero has no digits, exponent 0 and no sign.
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Matches the digits that "%.17e" prints, one before the point and 17 after. Raising it alone
// would give no further digits.
constexpr int kMaxDigits = 18;

// Rounds to at most precision significant digits and at most decimals digits after the point.
Decimal ToDecimal(double v, int precision, int decimals)
{
    Decimal d;
    d.negative = std::signbit(v);
    // Infinity and NaN come out like zero, so the formatting routines test for them before calling
    // here.
    if (v == 0 || !std::isfinite(v)) {
        d.negative = false;
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
    std::string m;
    const char* p = buf;
    // Collects digits and skips everything else up to the 'e', so the decimal character of the C
    // locale does not matter.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            m += *p;
    const int e10 = std::atoi(p + 1);
    // The printed form has one digit before the point while Decimal has none, hence the extra one:
    // 1.2345e+02 becomes 0.12345 × 10^3.
    d.exponent = e10 + 1;
    precision = std::clamp(precision, 1, kMaxDigits);
    // The tighter limit wins. For 123.456 with two decimals and precision 18, the exponent 3 plus
    // 2 keeps five digits. Callers without a limit on decimals pass 9999, large enough that
    // precision decides for the smallest double too.
    const long keepLong = std::min<long>(precision, static_cast<long>(d.exponent) + decimals);
    // The value lies more than one place below the last kept decimal, so it cannot round up:
    // 0.0004 with two decimals has exponent -3 and keeps -1 digits. A count of exactly 0 must go
    // on, since 0.005 still rounds to 0.01.
    if (keepLong < 0) {
        d.negative = false;
        d.exponent = 0;
        return d;
    }
    const auto keep = static_cast<size_t>(keepLong);
    if (keep < m.size()) {
        const bool up = m[keep] >= '5';
        m.resize(keep);
        if (up) {
            size_t k = m.size();
            // Carries through trailing nines. 999.5 without decimals keeps "999", turns it into
            // "000" and runs out of digits at k == 0.
            while (k > 0 && m[k - 1] == '9') {
                m[k - 1] = '0';
                --k;
            }
            // The carry went past the first digit: a 1 goes in front, one zero is dropped to keep
            // the length, and the exponent grows, so 999.5 becomes 1000. When no digits were kept,
            // the text is empty after the pop and the 1 has to be put back.
            if (k == 0) {
                m.insert(m.begin(), '1');
                m.pop_back();
                if (m.empty())
                    m = "1";
                ++d.exponent;
            } else {
                ++m[k - 1];
            }
        }
    }
    while (!m.empty() && m.back() == '0')
        m.pop_back();
    // A value rounded away loses its sign, so -0.001 with two decimals prints "0.00" and not
    // "-0.00".
    if (m.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
    d.digits = m;
    return d;
}

// Digit of power pw (0 = units) of d, '0' beyond its digits.
char DigitAt(const Decimal& d, int pw)
{
    // Power 0 is the units digit and -1 the first decimal: in 123.45 with exponent 3, power 0
    // gives index 2, '3', and power -1 gives '4'. Out-of-range positions read as '0', so callers
    // need no padding of their own.
    const int idx = d.exponent - 1 - pw;
    if (idx < 0 || idx >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<size_t>(idx)];
}

// Expects bare digits, without sign or fraction. A separator follows a digit when the number of
// digits still to come is a positive multiple of three: 1234567 gives 1,234,567.
std::string GroupThousands(const std::string& intPart)
{
    std::string out;
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
        out += intPart[i];
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += FormatSettings().ThousandSeparator;
    }
    return out;
}

// "int.frac" of d with exactly decimals fraction digits (d already rounded to them).
std::string FixedDigits(const Decimal& d, int decimals, bool thousands)
{
    std::string intPart;
    // Starting from at least the units place gives values below one their leading zero, so 0.05
    // prints "0.05" rather than ".05".
    for (int pw = std::max(d.exponent, 1) - 1; pw >= 0; --pw)
        intPart += DigitAt(d, pw);
    if (thousands)
        intPart = GroupThousands(intPart);
    if (decimals > 0) {
        intPart += FormatSettings().DecimalSeparator;
        for (int f = 1; f <= decimals; ++f)
            intPart += DigitAt(d, -f);
    }
    return intPart;
}

// Pads the magnitude, not the sign: 5 with three digits and alwaysSign gives "+005". A minimum of
// 0 still prints one digit, and a longer exponent is not cut.
std::string ExponentText(int exp, int minDigits, bool alwaysSign)
{
    std::string out;
    if (exp < 0)
        out += '-';
    else if (alwaysSign)
        out += '+';
    std::string digits = std::to_string(std::abs(exp));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

// Call it only for a value that is not finite; any other non-negative value would come out as
// "INF".
std::string SpecialFloat(double v)
{
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Picks the shorter layout: plain digits while the magnitude suits the precision, otherwise
// scientific. Because ToDecimal has removed trailing zeros, 2.50 prints as "2.5".
std::string GeneralText(double v, int precision, int expDigits)
{
    if (!std::isfinite(v))
        return SpecialFloat(v);
    precision = std::clamp(precision, 1, kMaxDigits);
    const Decimal d = ToDecimal(v, precision, 9999);
    if (d.digits.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    // Plain notation holds down to exponent -4: 0.00001234 prints as it is, while 0.000001234
    // becomes "1.234E-6". At the upper end, 1234 with precision 3 has exponent 4 and becomes
    // "1.23E3".
    if (d.exponent <= precision && d.exponent >= -4) {
        if (d.exponent <= 0) {
            out += '0';
            out += FormatSettings().DecimalSeparator;
            // A negative exponent is the count of zeros between the point and the first digit, so
            // 0.05 gets one.
            out.append(static_cast<size_t>(-d.exponent), '0');
            out += d.digits;
        } else {
            for (int pw = d.exponent - 1; pw >= 0; --pw)
                out += DigitAt(d, pw);
            if (n > d.exponent) {
                out += FormatSettings().DecimalSeparator;
                out += d.digits.substr(static_cast<size_t>(d.exponent));
            }
        }
        return out;
    }
    out += d.digits[0];
    if (n > 1) {
        out += FormatSettings().DecimalSeparator;
        out += d.digits.substr(1);
    }
    out += 'E';
    out += ExponentText(d.exponent - 1, expDigits, false);
    return out;
}

// Scientific layout with a fixed number of significant digits, zeros included: 1234 with precision
// 6 and three exponent digits gives "1.23400E+003".
std::string ExponentFormText(double v, int precision, int expDigits)
{
    if (!std::isfinite(v))
        return SpecialFloat(v);
    precision = std::clamp(precision, 1, kMaxDigits);
    const Decimal d = ToDecimal(v, precision, 9999);
    std::string out = d.negative ? "-" : "";
    std::string digits = d.digits.empty() ? "0" : d.digits;
    // ToDecimal returns at most precision digits, so this resize pads and does not cut.
    digits.resize(static_cast<size_t>(precision), '0');
    out += digits[0];
    if (precision > 1) {
        out += FormatSettings().DecimalSeparator;
        out += digits.substr(1);
    }
    out += 'E';
    // Zero has exponent 0 in Decimal, which would print as -1 after the shift by one, so it is
    // handled apart.
    out += ExponentText(d.digits.empty() ? 0 : d.exponent - 1, std::clamp(expDigits, 0, 4), true);
    return out;
}

// Takes the number without its sign and puts the minus before the whole text, currency included.
// Layouts other than 1 to 3 place the currency directly in front.
std::string CurrencyText(const std::string& number, bool negative)
{
    const auto& fs = FormatSettings();
    const std::string cur = fs.CurrencyString;
    std::string pos;
    switch (fs.CurrencyFormat) {
    case 1:
        pos = number + cur;
        break;
    case 2:
        pos = cur + " " + number;
        break;
    case 3:
        pos = number + " " + cur;
        break;
    default:
        pos = cur + number;
        break;
    }
    return negative ? "-" + pos : pos;
}

// The common dispatcher behind FloatToStrF and the floating-point types of Format. The meaning of
// digits depends on the format: decimals for the fixed group, minimum exponent digits for the
// general and exponent forms.
std::string FloatText(double v, TFloatFormat format, int precision, int digits)
{
    if (!std::isfinite(v))
        return SpecialFloat(v);
    switch (format) {
    case ffGeneral:
        return GeneralText(v, precision, digits);
    case ffExponent:
        return ExponentFormText(v, precision, digits);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, kMaxDigits);
        precision = std::clamp(precision, 1, kMaxDigits);
        const Decimal d = ToDecimal(v, precision, digits);
        // More integer digits than the precision covers would have to be filled with invented
        // zeros, so the general form takes over: 1234567 with precision 3 gives "1.23E6".
        if (d.exponent > precision)
            return GeneralText(v, precision, 0);
        const std::string number = FixedDigits(d, digits, format != ffFixed);
        if (format == ffCurrency)
            return CurrencyText(number, d.negative);
        return (d.negative ? "-" : "") + number;
    }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Picture formats (FormatFloat)

struct PictureSection {
    // What ScanSection learns about one section before any output, with end exclusive. "#,##0.00"
    // gives digitCount 6, decimalIndex 4, minIntDigits 1, minDecimals 2 and thousands set.
    size_t begin = 0;
    size_t end = 0;
    int digitCount = 0;
    int decimalIndex = 0; // placeholders before the point
    int minIntDigits = 0; // from the first '0' to the point
    int minDecimals = 0; // up to the last '0' after the point
    bool thousands = false;
    bool scientific = false;
};

// Expects i on the opening quote and returns the index after the closing one, or the end of the
// text when the quote is not closed. Both picture passes use it, so they agree on where quoted
// text ends.
size_t SkipQuoted(std::string_view f, size_t i)
{
    const char q = f[i++];
    while (i < f.size() && f[i] != q)
        ++i;
    return i < f.size() ? i + 1 : i;
}

// Start of section index, or npos when it does not exist or is empty.
size_t FindSection(std::string_view f, int index)
{
    int section = 0;
    size_t i = 0;
    // Sections are separated by ';', and quoted text is stepped over so that a semicolon inside it
    // does not split the picture.
    while (section != index && i < f.size()) {
        if (f[i] == ';') {
            ++section;
            ++i;
        } else if (f[i] == '"' || f[i] == '\'') {
            i = SkipQuoted(f, i);
        } else {
            ++i;
        }
    }
    if (section != index || i >= f.size() || f[i] == ';')
        return std::string_view::npos;
    return i;
}

// First pass over a section. The layout must be known before output starts, because the first
// placeholder has to know how many follow it before the point.
PictureSection ScanSection(std::string_view f, size_t begin)
{
    PictureSection s;
    s.begin = begin;
    int firstZero = -1;
    int lastZeroEnd = 0;
    int decimalIndex = -1;
    size_t i = begin;
    while (i < f.size() && f[i] != ';') {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            i = SkipQuoted(f, i);
            continue;
        }
        if (c == ',') {
            s.thousands = true;
        } else if (c == '.') {
            // Only the first point fixes decimalIndex; a later one does not move it.
            if (decimalIndex < 0)
                decimalIndex = s.digitCount;
        } else if ((c == 'e' || c == 'E') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            // An 'e' counts as an exponent only with a sign after it, otherwise it is literal
            // text. Its zeros are consumed here so that they do not count as digit placeholders.
            s.scientific = true;
            i += 2;
            while (i < f.size() && f[i] == '0')
                ++i;
            continue;
        } else if (c == '#') {
            ++s.digitCount;
        } else if (c == '0') {
            if (firstZero < 0)
                firstZero = s.digitCount;
            ++s.digitCount;
            lastZeroEnd = s.digitCount;
        }
        ++i;
    }
    s.end = i;
    // Without a point, all placeholders belong to the integer part. The limits on the next two
    // values keep a '0' that lies wholly on the other side of the point from giving a negative
    // count.
    s.decimalIndex = decimalIndex < 0 ? s.digitCount : decimalIndex;
    s.minIntDigits = firstZero < 0 ? 0 : std::max(0, s.decimalIndex - firstZero);
    s.minDecimals = std::max(0, lastZeroEnd - s.decimalIndex);
    return s;
}

// Second pass: walks the section again, replacing placeholders by digits of d and copying other
// characters. d must already be rounded for this section, since digits that do not fit are dropped
// here without rounding.
std::string ApplySection(std::string_view f, const PictureSection& s, const Decimal& d, int exp10)
{
    const auto& fs = FormatSettings();
    std::string out;
    const int intDigits = std::max(d.exponent, 0);
    // Fraction digits that will be shown: at least minDecimals, more while digits remain.
    const int fracAvail = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    const int maxDecimals = s.digitCount - s.decimalIndex;
    // The bounds cannot cross, because the last '0' is itself one of the counted placeholders.
    // With "0.00#", 1.5 shows two decimals and 1.2345, rounded to three, shows three.
    const int showDecimals = std::clamp(fracAvail, s.minDecimals, maxDecimals);
    int placeholder = 0;

    // The separator follows the digit whose power is a multiple of three, units excluded, so
    // grouping depends on the value and not on where the comma stands in the picture.
    auto emitDigit = [&](int pw) {
        out += DigitAt(d, pw);
        if (s.thousands && pw > 0 && pw % 3 == 0)
            out += fs.ThousandSeparator;
    };

    for (size_t i = s.begin; i < s.end;) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            const size_t close = SkipQuoted(f, i);
            // Leaves out the closing quote if there is one. The test close > i + 1 covers a lone
            // quote at the very end, which would otherwise be taken for its own closing quote and
            // make the length below wrap around.
            const size_t textEnd = (close > i + 1 && close <= f.size() && f[close - 1] == c) ? close - 1 : close;
            out.append(f.substr(i + 1, textEnd - (i + 1)));
            i = close;
            continue;
        }
        if (c == '#' || c == '0') {
            // Power of ten this placeholder stands for. In "#,##0.00" the first has power 3 and
            // the last -2; for 1234567 the first one therefore also emits powers 6 to 4, giving
            // 1,234,567.00.
            const int pw = s.decimalIndex - placeholder - 1;
            if (placeholder == 0 && !s.scientific) {
                // Integer digits beyond the placeholders come out at the first one.
                for (int k = intDigits - 1; k > pw && k >= 0; --k)
                    emitDigit(k);
            }
            if (pw >= 0) {
                // Scientific notation always shows the digit before the point.
                if (pw < intDigits || pw < s.minIntDigits || (s.scientific && pw == 0))
                    emitDigit(pw);
            } else if (-pw <= showDecimals) {
                out += DigitAt(d, pw);
            }
            ++placeholder;
        } else if (c == '.') {
            // The point is dropped with its decimals, so 3 formatted with "0.##" is "3" and not
            // "3.".
            if (showDecimals > 0 && placeholder == s.decimalIndex)
                out += fs.DecimalSeparator;
        } else if (c == ',') {
            // Marks grouping; the separators come with the digits.
        } else if ((c == 'e' || c == 'E') && i + 1 < s.end && (f[i + 1] == '+' || f[i + 1] == '-')) {
            const bool alwaysSign = f[i + 1] == '+';
            i += 2;
            int zeros = 0;
            while (i < s.end && f[i] == '0') {
                ++zeros;
                ++i;
            }
            // Keeps the letter case of the picture's own 'e' and takes the number of zeros as the
            // minimum exponent width, four at most.
            out += c;
            out += ExponentText(exp10, std::min(zeros, 4), alwaysSign);
            continue;
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Text to integers

bool ParseInteger(std::string_view s, bool is64, std::int64_t& out)
{
    // Leading spaces are skipped but trailing ones are an error, since each remaining character
    // must be a digit. out is written only on success.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Rejects an empty text as well as a sign or hex prefix with nothing after it.
    if (i >= s.size())
        return false;
    if (hex) {
        std::uint64_t v = 0;
        const std::uint64_t limit = is64 ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFFull;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            // Tested before the shift, so that no bits are lost: in 32 bits, a value above
            // 0x0FFFFFFF has no room for another digit.
            if (v > (limit >> 4))
                return false;
            v = (v << 4) | static_cast<unsigned>(digit);
        }
        // Hex texts name bit patterns: $FFFFFFFF is -1.
        std::int64_t r = is64 ? static_cast<std::int64_t>(v) : static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        // Negated in unsigned arithmetic, where wrapping is defined; negating the smallest 64-bit
        // integer as a signed value would overflow. In the 32-bit case the next step brings the
        // result back into range.
        out = negative ? static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(r)) : r;
        if (!is64)
            out = static_cast<std::int32_t>(out);
        return true;
    }
    std::uint64_t v = 0;
    // The negative limit is one larger because the smallest integer has no positive counterpart.
    const std::uint64_t limit = is64 ? (negative ? 9223372036854775808ull : 9223372036854775807ull)
                                     : (negative ? 2147483648ull : 2147483647ull);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The rearranged form of v * 10 + digit > limit, which cannot overflow. With v = 214748364
        // and digit 8, the positive limit gives 214748363 and refuses, while the negative limit
        // gives 214748364 and accepts -2147483648.
        if (v > (limit - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    out = negative ? static_cast<std::int64_t>(0ull - v) : static_cast<std::int64_t>(v);
    return true;
}

// Marked noreturn so that the checks in Format can call it and carry on without a return of their
// own.
[[noreturn]] void FormatError(std::string_view format)
{
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Width counts characters, not bytes, so Chinese text is padded by its character count. A text
// that is already wide enough is returned whole, as is any text for a width of -1.
std::string Pad(std::string body, int width, bool left)
{
    const auto chars = static_cast<int>(CharCount(body));
    if (width > chars) {
        if (left)
            body.append(static_cast<size_t>(width - chars), ' ');
        else
            body.insert(0, static_cast<size_t>(width - chars), ' ');
    }
    return body;
}

// Zero padding after the sign up to width.
void ZeroPad(std::string& body, int width)
{
    if (width <= static_cast<int>(body.size()))
        return;
    // Zeros go between the sign and the digits: "-42" at width 5 becomes "-0042".
    const size_t signLen = (body[0] == '-' || body[0] == '+') ? 1 : 0;
    body.insert(signLen, static_cast<size_t>(width) - body.size(), '0');
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Format

std::string Format(std::string_view format, std::initializer_list<FormatArg> argList)
{
    const std::vector<FormatArg> args(argList);
    std::string out;
    size_t argIndex = 0;
    size_t i = 0;
    // Both values and '*' widths draw from this one counter, so "%*d" uses two arguments, the
    // width first. Running out of arguments raises the format error.
    auto nextArg = [&]() -> const FormatArg& {
        if (argIndex >= args.size())
            FormatError(format);
        return args[argIndex++];
    };
    // Returns false and leaves value alone when no number stands here, which lets callers preset a
    // default.
    auto readNumber = [&](int& value) -> bool {
        if (i < format.size() && format[i] == '*') {
            const FormatArg& a = nextArg();
            if (a.kind() != FormatArg::Kind::Int)
                FormatError(format);
            value = static_cast<int>(a.AsInt());
            ++i;
            return true;
        }
        if (i >= format.size() || format[i] < '0' || format[i] > '9')
            return false;
        value = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            // The cap keeps the multiplication inside int range however many digits the template
            // holds.
            value = std::min(value * 10 + (format[i] - '0'), 1 << 20);
            ++i;
        }
        return true;
    };

    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Index "n:".
        {
            // Looked for ahead of the flags, since in "%0:s" the 0 would otherwise be read as the
            // zero flag. The digits are consumed only if a colon follows, so "%05d" still reads as
            // flag and width.
            size_t j = i;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
            if (j > i && j < format.size() && format[j] == ':') {
                // Zero-based, and later specifiers count on from here: "%1:s %s" uses arguments 1
                // and 2.
                argIndex = static_cast<size_t>(std::atoi(std::string(format.substr(i, j - i)).c_str()));
                i = j + 1;
            }
        }
        bool left = false, zero = false, plus = false;
        while (i < format.size() && (format[i] == '-' || format[i] == '0' || format[i] == '+')) {
            left |= format[i] == '-';
            zero |= format[i] == '0';
            plus |= format[i] == '+';
            ++i;
        }
        int width = -1;
        readNumber(width);
        // A negative width can come only from '*' and asks for left alignment in the width's
        // magnitude.
        if (width < 0 && width != -1) {
            left = true;
            width = -width;
        }
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A point without digits means precision 0, which differs from no precision at all
            // (-1), where each type applies its own default.
            precision = 0;
            readNumber(precision);
            if (precision < 0)
                precision = -1;
        }
        // Length letters are accepted and ignored; the argument itself knows whether it is 64-bit.
        while (i < format.size() && (format[i] == 'l' || format[i] == 'h' || format[i] == 'L'))
            ++i;
        if (i >= format.size())
            FormatError(format);
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        ++i;
        const FormatArg& a = nextArg();
        std::string body;
        bool numeric = true;
        switch (type) {
        case 'd':
        case 'u': {
            if (a.kind() != FormatArg::Kind::Int && a.kind() != FormatArg::Kind::Char)
                FormatError(format);
            std::int64_t v = a.AsInt();
            bool negative = false;
            std::string digits;
            if (type == 'u' || a.IsUnsigned()) {
                std::uint64_t u = static_cast<std::uint64_t>(v);
                // Cuts off the upper half so that a 32-bit -1 prints as 4294967295 with 'u'.
                if (!a.Is64())
                    u &= 0xFFFFFFFFull;
                digits = std::to_string(u);
            } else {
                negative = v < 0;
                // Taking the magnitude in unsigned arithmetic also works for the smallest 64-bit
                // value, which has no positive signed form.
                digits =
                    std::to_string(negative ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
            }
            // Integer precision is a minimum digit count that leaves out the sign: "%.3d" of -5
            // gives "-005".
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            body = (negative ? "-" : plus ? "+" : "") + digits;
            break;
        }
        case 'x': {
            if (a.kind() != FormatArg::Kind::Int && a.kind() != FormatArg::Kind::Char)
                FormatError(format);
            std::uint64_t u = static_cast<std::uint64_t>(a.AsInt());
            if (!a.Is64())
                u &= 0xFFFFFFFFull;
            body = plat::HexDigits(u, std::max(precision, 0));
            break;
        }
        case 'p': {
            if (a.kind() != FormatArg::Kind::Pointer)
                FormatError(format);
            // Pads to the full pointer size, 16 digits where pointers have 8 bytes.
            body =
                plat::HexDigits(reinterpret_cast<std::uintptr_t>(a.AsPointer()), static_cast<int>(sizeof(void*) * 2));
            break;
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            // Integers are not converted, so passing an int to a floating-point type raises the
            // format error.
            if (a.kind() != FormatArg::Kind::Float)
                FormatError(format);
            const double v = a.AsFloat();
            switch (type) {
            case 'f':
                body = FloatText(v, ffFixed, kMaxDigits, precision < 0 ? 2 : precision);
                break;
            case 'n':
                body = FloatText(v, ffNumber, kMaxDigits, precision < 0 ? 2 : precision);
                break;
            case 'm':
                body =
                    FloatText(v, ffCurrency, kMaxDigits, precision < 0 ? FormatSettings().CurrencyDecimals : precision);
                break;
            case 'e':
                // Precision here counts significant digits, not decimals: "%.3e" of 1234.5 gives
                // "1.23E+003".
                body = FloatText(v, ffExponent, precision < 0 ? 15 : precision, 3);
                break;
            default:
                body = FloatText(v, ffGeneral, precision < 0 ? 15 : precision, 0);
                break;
            }
            if (plus && !body.empty() && body[0] != '-')
                body.insert(0, "+");
            break;
        }
        case 's': {
            numeric = false;
            if (a.kind() == FormatArg::Kind::String)
                body = std::string(a.AsString());
            else if (a.kind() == FormatArg::Kind::Char)
                body = std::string(1, static_cast<char>(a.AsInt()));
            else
                FormatError(format);
            // Precision limits a string in characters, so the cut does not split a UTF-8 sequence.
            if (precision >= 0)
                body = std::string(FirstChars(body, static_cast<size_t>(precision)));
            break;
        }
        case 'c': {
            numeric = false;
            if (a.kind() == FormatArg::Kind::Char)
                body = std::string(1, static_cast<char>(a.AsInt()));
            else if (a.kind() == FormatArg::Kind::Int && a.AsInt() >= 0 && a.AsInt() <= 0x10FFFF)
                plat::AppendUtf8(body, static_cast<char32_t>(a.AsInt()));
            else if (a.kind() == FormatArg::Kind::String && CharCount(a.AsString()) == 1)
                body = std::string(a.AsString());
            else
                FormatError(format);
            break;
        }
        default:
            FormatError(format);
        }
        // Zero fill gives way to left alignment, as zeros on the right would change the number. It
        // runs before Pad, which then finds the width already filled.
        if (numeric && zero && !left && width > 0)
            ZeroPad(body, width);
        out += Pad(std::move(body), width, left);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Numbers to text

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::string plat::HexDigits(std::uint64_t bits, int minDigits)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The loop body runs once even for 0, which gives "0". Digits come out lowest first, hence the
    // insertion at the front; 0xFF with four digits gives "00FF".
    do {
        out.insert(out.begin(), kHex[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (minDigits > static_cast<int>(out.size()))
        out.insert(0, static_cast<size_t>(minDigits) - out.size(), '0');
    return out;
}

std::string FloatToStr(double value)
{
    // 15 significant digits are what a double carries reliably from decimal text and back, so 0.1
    // prints as "0.1" and not with binary noise.
    return GeneralText(value, 15, 0);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatText(value, format, precision, digits);
}

std::string FormatFloat(std::string_view format, double value)
{
    if (format.empty() || !std::isfinite(value))
        return FloatToStr(value);
    // Sections stand in the order positive, negative, zero. A section that is absent or empty
    // falls back to the start of the picture.
    int index = value > 0 ? 0 : value < 0 ? 1 : 2;
    size_t start = FindSection(format, index);
    if (start == std::string_view::npos)
        start = 0;
    PictureSection section = ScanSection(format, start);
    if (section.digitCount == 0 && section.end == section.begin && start == 0)
        return FloatToStr(value);

    // A scientific picture rounds to its number of placeholders, any other one to its decimal
    // places.
    auto round = [&](const PictureSection& s, double v) {
        return s.scientific ? ToDecimal(v, std::max(s.digitCount, 1), 9999)
                            : ToDecimal(v, kMaxDigits, s.digitCount - s.decimalIndex);
    };
    Decimal d = round(section, value);
    // With "0.00;(0.00);nil", -0.004 rounds to nothing and prints "nil" instead of "(0.00)". The
    // section is rescanned because its placeholders may differ.
    if (d.digits.empty() && index != 2) {
        // A value that rounds to zero is shown by the zero section.
        index = 2;
        start = FindSection(format, 2);
        if (start == std::string_view::npos)
            start = 0;
        section = ScanSection(format, start);
        d = Decimal{};
    }
    int exp10 = 0;
    if (section.scientific && !d.digits.empty()) {
        // Moves the point so that the digits fill the places before it. 12345 with "0.00E+00"
        // rounds to digits 123 and exponent 5; one integer place leaves an exponent of 4, giving
        // "1.23E+04".
        exp10 = d.exponent - section.decimalIndex;
        d.exponent = section.decimalIndex;
    }
    // Only the fallback to the first section needs a sign added: -1234.5 gives "-1234.5" with
    // "0.0" but "(1234.5)" with "0.0;(0.0)".
    std::string out;
    // The minus sign is the section's own when a negative section is used.
    if (d.negative && start == 0)
        out += '-';
    out += ApplySection(format, section, d, exp10);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Text to numbers

bool TryStrToInt(const std::string& s, int& value)
{
    std::int64_t v;
    // The 32-bit limits are applied while parsing, so the cast below loses nothing. value keeps
    // its old content on failure.
    if (!ParseInteger(s, false, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const std::string& s)
{
    int v;
    if (!TryStrToInt(s, v))
        throw EConvertError("'" + s + "' is not a valid integer value");
    return v;
}

int StrToIntDef(const std::string& s, int defaultValue)
{
    int v;
    return TryStrToInt(s, v) ? v : defaultValue;
}

bool TryStrToInt64(const std::string& s, std::int64_t& value)
{
    return ParseInteger(s, true, value);
}

std::int64_t StrToInt64(const std::string& s)
{
    std::int64_t v;
    if (!TryStrToInt64(s, v))
        throw EConvertError("'" + s + "' is not a valid integer value");
    return v;
}

std::int64_t StrToInt64Def(const std::string& s, std::int64_t defaultValue)
{
    std::int64_t v;
    return TryStrToInt64(s, v) ? v : defaultValue;
}

bool TryStrToFloat(const std::string& s, double& value)
{
    const std::string t = Trim(s);
    size_t i = 0;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading '+'.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // Requires a digit or the decimal point next; without this, std::from_chars would also take
    // "inf", "nan" and a second sign as in "+-5".
    if (i >= t.size() || !((t[i] >= '0' && t[i] <= '9') || t[i] == FormatSettings().DecimalSeparator))
        return false;
    double v = 0;
    const char* first = t.data() + i;
    const char* last = t.data() + t.size();
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    // The number must use up the whole text, so "1,234" and "12px" fail, and so does a value out
    // of range such as "1e999".
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    value = negative ? -v : v;
    return true;
}

double StrToFloat(const std::string& s)
{
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(const std::string& s, double defaultValue)
{
    double v;
    return TryStrToFloat(s, v) ? v : defaultValue;
}

// ---------------------------------------------------------------------------------------------
// Strings

std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be trimmed as if they were blanks. Control characters such as tab and CR count as blanks
    // too.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::string TrimLeft(const std::string& s)
{
    size_t b = 0;
    while (b < s.size() && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    return s.substr(b);
}

std::string TrimRight(const std::string& s)
{
    size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(0, e);
}

std::string UpperCase(const std::string& s)
{
    std::string out = s;
    // Changes ASCII letters alone. Every byte of a multi-byte UTF-8 character is 0x80 or above, so
    // working byte by byte leaves such characters intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::string LowerCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string AnsiUpperCase(const std::string& s)
{
    return MapCase(s, UpperCp);
}

std::string AnsiLowerCase(const std::string& s)
{
    return MapCase(s, LowerCp);
}

int CompareStr(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int CompareText(const std::string& a, const std::string& b)
{
    // Folds to upper case, so '_' (0x5F) sorts after the letters; folding to lower case would put
    // it before them.
    auto up = [](char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int d = up(a[i]) - up(b[i]);
        if (d != 0)
            return d;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const std::string& a, const std::string& b)
{
    // ASCII folding keeps lengths, so unequal sizes settle the answer without a scan.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int AnsiCompareStr(const std::string& a, const std::string& b)
{
    return AnsiCompare(a, b, true);
}

int AnsiCompareText(const std::string& a, const std::string& b)
{
    return AnsiCompare(a, b, false);
}

bool AnsiSameText(const std::string& a, const std::string& b)
{
    return AnsiCompareText(a, b) == 0;
}

std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                          unsigned flags)
{
    // An empty pattern would match at each position without moving forward, and the loop would not
    // end.
    if (oldPattern.empty())
        return s;
    const bool ignoreCase = flags & rfIgnoreCase;
    const std::string hay = ignoreCase ? AnsiUpperCase(s) : s;
    const std::string needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
    // Upper-casing keeps byte lengths for the letters it maps, so positions carry over.
    if (hay.size() != s.size())
        return s;
    std::string out;
    size_t from = 0;
    while (true) {
        // Searches the folded copy but takes the output from s, so text outside the matches keeps
        // its case.
        const size_t at = hay.find(needle, from);
        if (at == std::string::npos)
            break;
        out.append(s, from, at - from);
        out += newPattern;
        // Continues after the match, so inserted text is not searched again and matches do not
        // overlap: replacing all "aa" by "b" in "aaa" gives "ba".
        from = at + needle.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    out.append(s, from, std::string::npos);
    return out;
}

int Pos(const std::string& sub, const std::string& s)
{
    if (sub.empty())
        return 0;
    const size_t at = s.find(sub);
    // Positions are one-based bytes, with 0 for not found, and can be passed straight to Copy.
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(const std::string& s, int index, int count)
{
    // A start below 1 is moved up without shortening count, so Copy("hello", 0, 2) gives "he". A
    // count past the end stops at the end.
    if (index < 1)
        index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size())
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

std::string Copy(const std::string& s, int index)
{
    return Copy(s, index, std::numeric_limits<int>::max());
}

std::string AnsiQuotedStr(const std::string& s, char quote)
{
    std::string out(1, quote);
    for (const char c : s) {
        out += c;
        // Doubling inner quotes is what AnsiExtractQuotedStr undoes: it's becomes 'it''s'.
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

std::string QuotedStr(const std::string& s)
{
    return AnsiQuotedStr(s, '\'');
}

std::string AnsiExtractQuotedStr(const std::string& s, size_t& pos, char quote)
{
    std::string out;
    // Without an opening quote the result is empty and pos does not move, which is how a caller
    // tells this from an empty quoted text.
    if (pos >= s.size() || s[pos] != quote)
        return out;
    ++pos;
    while (pos < s.size()) {
        if (s[pos] == quote) {
            // The doubled quote must be checked before the closing one, or the text would end at
            // its first inner quote.
            if (pos + 1 < s.size() && s[pos + 1] == quote) {
                out += quote;
                pos += 2;
                continue;
            }
            ++pos;
            return out;
        }
        out += s[pos++];
    }
    // Reached when no closing quote was found: the text gathered so far is returned and pos stands
    // at the end of s.
    return out;
}

std::string AnsiDequotedStr(const std::string& s, char quote)
{
    size_t pos = 0;
    std::string out = AnsiExtractQuotedStr(s, pos, quote);
    // Returns s unchanged when it is not a quoted text: abc has no quotes and 'abc is not closed.
    // '' does give an empty text, and 'ab'cd gives ab, dropping what follows the closing quote.
    if ((out.empty() || pos >= s.size()) && !s.empty() && (s.front() != quote || s.back() != quote))
        return s;
    return out;
}
