/*
 * Formats date numbers, allocates memory with a guaranteed result and edits C strings in place. No
 * routine keeps state between calls: the tokenizer's progress lives in the caller's position
 * variable and in the zeros it writes into the text. The text routines return a pointer into the
 * caller's own buffer, so nothing they return is to be freed.
 */
#include "order/bookkeep/utilitykit.h"

#include "platform/core/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

char* FormatDateNumber(std::int32_t date, char* buffer, int style)
{
    if (!buffer)
        return buffer;
    if (date <= 0 || style < 0 || style > 5) {
        std::snprintf(buffer, DateNumberTextSize, "--");
        return buffer;
    }
    // The year is kept in 16 bits, and month and day follow from that year.
    const std::int16_t y = static_cast<std::int16_t>(date / 10000);
    // For 20240315 the year is 2024, the remainder 315 divided by 100 gives month 3, and the last
    // two digits give day 15.
    const int m = (date - y * 10000) / 100;
    const int d = date % 100;
    switch (style) {
    case 0:
        std::snprintf(buffer, DateNumberTextSize, "%d/%02d/%02d", y, m, d);
        break;
    case 1:
        std::snprintf(buffer, DateNumberTextSize, "%d/%02d/%02d", y - 1911, m, d);
        break;
    case 2:
        std::snprintf(buffer, DateNumberTextSize, "%02d/%02d", m, d);
        break;
    case 3:
        std::snprintf(buffer, DateNumberTextSize, "%d年%2d月%2d日", y, m, d);
        break;
    case 4:
        std::snprintf(buffer, DateNumberTextSize, "%d年%2d月%2d日", y - 1911, m, d);
        break;
    default:
        std::snprintf(buffer, DateNumberTextSize, "%2d月%2d日", m, d);
        break;
    }
    return buffer;
}

void* SafeMalloc(std::size_t size, const char* message)
{
    // malloc(0) may return null without having failed, so a size of 0 asks for one byte and null
    // always means failure.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw EOutOfMemory(message ? message : "");
    return block;
}

char* SplitNextToken(char* text, const char* separator, std::int32_t& position)
{
    if (!text || position < 0)
        return nullptr;
    // Earlier pieces have been cut off with zeros, so the search starts at the position itself.
    char* start = text + position;
    if (*start == '\0')
        return nullptr;
    // A null or empty separator becomes the zero character, so the scan runs to the end and
    // returns the rest as one piece.
    const char sep = separator ? separator[0] : '\0';
    char* end = start;
    while (*end != '\0' && *end != sep)
        ++end;
    if (*end == '\0') {
        // The position stays on the terminator, which makes the next call return null. In "a,,b"
        // it goes 0, 2, 3, 4.
        position = static_cast<std::int32_t>(end - text);
    } else {
        *end = '\0';
        position = static_cast<std::int32_t>(end - text + 1);
    }
    return start;
}

char* TrimLeadingChar(char* text, char c)
{
    if (!text || c == '\0')
        return text;
    const std::size_t length = std::strlen(text);
    if (length >= 128)
        return text;
    std::size_t skip = 0;
    // Comparing skip + 1 with the length spares the last character, so "000" becomes "0", and an
    // empty text never enters the loop.
    while (skip + 1 < length && text[skip] == c)
        ++skip;
    // Source and target overlap, which memmove allows. The extra byte carries the terminator:
    // "000123" moves four bytes.
    if (skip)
        std::memmove(text, text + skip, length - skip + 1);
    return text;
}

char* TrimDecimalZeros(char* text)
{
    if (!text)
        return text;
    char* dot = std::strchr(text, '.');
    std::size_t length = std::strlen(text);
    if (!dot || length == 0 || text[length - 1] != '0')
        return text;
    const std::size_t first = static_cast<std::size_t>(dot - text);
    // The bound keeps the loop behind the dot. "12.000" shrinks to "12." here and loses its dot in
    // the next step.
    while (length > first + 1 && text[length - 1] == '0')
        text[--length] = '\0';
    if (length > 0 && text[length - 1] == '.')
        text[length - 1] = '\0';
    return text;
}

double AddDoubles(double a, double b)
{
    return a + b;
}

double SubtractDoubles(double a, double b)
{
    return a - b;
}
