/*
 * Sums and scrambles zero-terminated texts and converts numbers to and from digit strings. Nothing
 * is kept between calls: the scrambler builds its working key afresh each time from the stored key
 * and the caller's. The two conversions share the digits 0-9 and A-Z, so leading zeros added as
 * padding do not change the number read back.
 */
#include "common/base/urlscrambler.h"

#include <cstring>

namespace {

// The substitute of each lower-case letter, 'a' to 'z' (low byte of each word).
constexpr std::uint32_t LetterSubstitutes[26] = {
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', 'a', 's', 'd',
    'f', 'g', 'h', 'j', 'k', 'l', 'z', 'x', 'c', 'v', 'b', 'n', 'm',
};

// With the closing zero this fills the 32 characters a caller's buffer must have.
constexpr int MaxNumberText = 31;

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t TextCheckSum(const char* text)
{
    // The cast to signed char gives the same sum whether or not plain char is signed on the
    // platform.
    std::int32_t sum = 0;
    for (const char* p = text; p && *p; ++p)
        sum += static_cast<signed char>(*p);
    return sum;
}

std::int32_t ScrambleIdText(const char* key, char* text, const std::string& storedKey)
{
    if (!text)
        return 0;
    char working[ScrambleKeyLength];
    // A stored key shorter than ten characters is filled up with '0', so every position has a key
    // character.
    for (int i = 0; i < ScrambleKeyLength; ++i)
        working[i] = i < static_cast<int>(storedKey.size()) ? storedKey[static_cast<std::size_t>(i)] : '0';
    for (int i = 0; key && i < ScrambleKeyLength && key[i]; ++i)
        working[i] = key[i];

    std::int32_t count = 0;
    // The count also advances over letters and punctuation, so a digit's key character depends on
    // its place in the whole text.
    for (char* p = text; *p; ++p, ++count) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            unsigned shift = static_cast<unsigned char>(working[count % ScrambleKeyLength]);
            // The shift ends up between 17 and 33, which turns '0' to '9' into capital letters.
            // For 'V', 86 % 33 = 20, and '0' (48) becomes 68, 'D'.
            if (shift > 33)
                shift %= 33;
            if (shift < 17)
                shift += 17;
            *p = static_cast<char>(static_cast<unsigned char>(c) + shift);
        } else if (c >= 'A' && c <= 'Z') {
            *p = static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            *p = static_cast<char>(LetterSubstitutes[c - 'a'] & 0xFF);
        }
    }
    return count;
}

std::int32_t TextToNumber(const char* text, std::int32_t base)
{
    std::uint32_t result = 0;
    for (const char* p = text; p && *p; ++p) {
        const int v = DigitValue(*p);
        // In base 36 "A-B C" gives 10, then 10 * 36 + 11 = 371, then 371 * 36 + 12 = 13368.
        if (v >= 0)
            result = result * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(v);
    }
    return static_cast<std::int32_t>(result);
}

char* NumberToText(std::uint32_t value, std::int32_t base, char* buffer, std::int32_t width)
{
    static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (!buffer)
        return buffer;
    if (width < 0)
        width = 0;
    if (width > MaxNumberText)
        width = MaxNumberText;
    char digits[40];
    int n = 0;
    if (base >= 2 && base <= 36) {
        // Digits come out least significant first and are reversed below. A value of 0 produces
        // none, so its text consists of padding alone.
        for (std::uint32_t v = value; v != 0 && n < MaxNumberText; v /= static_cast<std::uint32_t>(base))
            digits[n++] = Digits[v % static_cast<std::uint32_t>(base)];
    }
    int length = n > width ? n : width;
    int out = 0;
    for (int pad = length - n; pad > 0; --pad)
        buffer[out++] = '0';
    while (n > 0)
        buffer[out++] = digits[--n];
    buffer[out] = '\0';
    return buffer;
}
