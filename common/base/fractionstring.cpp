/*
 * Prints prices quoted in fractions. FormatValue codes a plain number with EncodeFractionPrice and
 * passes the digits to FormatText, which puts in the separator, the numerator's own point and the
 * denominator according to the style. The setters must run first, as both methods read the stored
 * settings.
 */
#include "common/base/fractionstring.h"

#include <cmath>
#include <cstdio>

void TFractionString::SetTrimZeros(std::uint8_t on)
{
    FTrimZeros = on;
}
void TFractionString::SetSeparator(char separator)
{
    FSeparator = separator;
}
void TFractionString::SetDecimalPoint(std::uint8_t decimals)
{
    FDecimalPoint = decimals;
}
void TFractionString::SetNumeratorDP(std::uint8_t decimals)
{
    FNumeratorDP = decimals;
}
void TFractionString::SetDenominator(std::uint8_t denominator)
{
    FDenominator = denominator;
}
void TFractionString::SetStyle(std::uint8_t style)
{
    FStyle = style;
}

std::string TFractionString::FormatValue(double value)
{
    // Digits not used for the numerator's own fraction hold its whole part: with 4 decimals, 2 of
    // them the numerator's, the numerator gets 2 digits.
    const double coded = EncodeFractionPrice(value, int(FDecimalPoint) - int(FNumeratorDP), FDenominator);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", int(FDecimalPoint), coded);
    return FormatText(buffer);
}

std::string TFractionString::FormatText(const std::string& text)
{
    if (FDenominator == 0) {
        if (FTrimZeros && FDecimalPoint > 0)
            return TrimTrailingZeros(text);
        return text;
    }
    std::string s = text;
    const auto point = s.find('.');
    if (FStyle == 1) {
        if (point == std::string::npos)
            return s;
        const int p = int(point) + 1; // position of the point, counting from 1
        if (FNumeratorDP > 0) {
            // Counted from the end: "112.1650" with 2 numerator decimals becomes "112.16.50".
            const long at = long(s.size()) - long(FNumeratorDP); // 0-based insertion index
            if (at >= 0)
                s.insert(std::size_t(at), 1, '.');
        }
        if (FTrimZeros)
            s = TrimNumeratorZeros(s, p);
        // "112.16.50" trimmed to "112.16.5" ends as "112 16.5/32" with a blank separator. If
        // trimming removed the numerator, the text is no longer than p and stays a plain integer.
        if (long(s.size()) > p) {
            s[std::size_t(p - 1)] = FSeparator;
            s += "/" + std::to_string(int(FDenominator));
        }
        return s;
    }
    if (FStyle == 2) {
        if (point == std::string::npos)
            return s;
        // Replaced before the trimming, so with a blank separator zeros go only where a numerator
        // point was inserted: "112.10" without numerator decimals stays "112 10".
        s[point] = FSeparator;
        if (FNumeratorDP > 0) {
            const long at = long(s.size()) - long(FNumeratorDP);
            if (at >= 0)
                s.insert(std::size_t(at), 1, '.');
        }
        if (FTrimZeros)
            s = TrimTrailingZeros(s);
        return s;
    }
    return s;
}

double EncodeFractionPrice(double value, int numeratorDigits, int denominator)
{
    if (denominator == 0)
        return value;
    const double sign = value < 0 ? -1.0 : 1.0;
    const double v = std::fabs(value);
    // k ends as the bit length of the denominator: 32 gives 6, so the addend below is 0.000005.
    int k = 1;
    while (k < 10 && (denominator >> k) != 0)
        ++k;
    // The small addend absorbs the double's representation error (112.4999999 is 112.5).
    const double integer = std::trunc(v + 5.0 / std::pow(10.0, k));
    // For 112.5 with denominator 32 and 2 digits: 0.5 * 32 / 100 = 0.16, giving 112.16. The sign
    // is put back last, so negative prices are coded by magnitude.
    return sign * (integer + ((v - integer) * denominator) / std::pow(10.0, numeratorDigits));
}

std::string TrimTrailingZeros(const std::string& text)
{
    if (text.find('.') == std::string::npos)
        return text;
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '0')
        --end;
    if (end > 0 && text[end - 1] == '.')
        --end;
    return text.substr(0, end);
}

std::string TrimLeadingZeros(const std::string& text)
{
    const auto point = text.find('.');
    std::size_t start = 0;
    if (point == std::string::npos) {
        while (start < text.size() && text[start] == '0')
            ++start;
    } else {
        // The character right before the point always stays ("00.5" -> "0.5").
        while (start + 1 < point && text[start] == '0')
            ++start;
    }
    return text.substr(start);
}

std::string TrimNumeratorZeros(const std::string& text, int p)
{
    // Ensures the cuts below stay inside the text; a text that ends at the point has an empty
    // numerator.
    if (long(text.size()) < long(p))
        return text;
    std::string integerPart, point, numerator;
    if (p <= 0) {
        numerator = text;
    } else {
        integerPart = text.substr(0, std::size_t(p - 1));
        point = text.substr(std::size_t(p - 1), 1);
        numerator = text.substr(std::size_t(p));
    }
    // The order matters: "00.00" loses its decimals and point first, then both zeros, and comes
    // out empty. Leading zeros first would leave "0".
    numerator = TrimLeadingZeros(TrimTrailingZeros(numerator));
    if (numerator.empty())
        return integerPart;
    return integerPart + point + numerator;
}
