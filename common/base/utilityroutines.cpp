/*
 * Splits and trims writable text, calculates with HHMM clock times and puts commas into numbers.
 * The clock routines turn HHMM into a TDateTime through HHMMToTime, which does the clamping, and
 * then into whole minutes, where adding and subtracting are plain integer work. NextToken keeps
 * its progress in the caller's position, so a walk must pass the same buffer and position each
 * time.
 */
#include "common/base/utilityroutines.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

char* NextToken(char* text, const char* separator, int& position)
{
    // The text may already hold the zeros of earlier tokens: only what lies from position on counts.
    if (!text || position < 0 || text[position] == '\0')
        return nullptr;
    const char stop = separator ? separator[0] : '\0';
    char* token = text + position;
    char* end = token;
    while (*end && *end != stop)
        ++end;
    // Position stays on the closing zero, so the next call returns null.
    if (!*end) {
        position = static_cast<int>(end - text);
        return token;
    }
    *end = '\0';
    position = static_cast<int>(end - text) + 1;
    return token;
}

void TrimLeftChar(char* text, char c)
{
    if (!text || c == '\0')
        return;
    const std::size_t length = std::strlen(text);
    if (length >= 128)
        return;
    std::size_t skip = 0;
    // The loop stops at the closing zero at the latest, because c is not zero here.
    while (text[skip] == c)
        ++skip;
    // The ranges overlap, hence memmove; the extra 1 carries the closing zero along.
    if (skip)
        std::memmove(text, text + skip, length - skip + 1);
}

TDateTime HHMMToTime(int hhmm)
{
    if (hhmm <= 0)
        return 0;
    if (hhmm >= 2360)
        return EncodeTime(23, 59, 0, 0);
    return EncodeTime(hhmm / 100, hhmm % 100, 0, 0);
}

namespace {

// Whole minutes of a time of day.
int MinutesOf(TDateTime time)
{
    // A time is a fraction of a day, so the product can fall just short of a whole minute;
    // rounding keeps truncation from losing one.
    return static_cast<int>(std::lround(time * 24 * 60));
}

} // namespace

int AddMinutesToHHMM(int hhmm, int minutes)
{
    if (minutes == 0)
        return hhmm;
    // 2330 plus 60 is 1410 + 60 = 1470, which wraps to 30 minutes, or 0030.
    const int total =
        (MinutesOf(HHMMToTime(hhmm)) + MinutesOf(HHMMToTime(minutes / 60 * 100 + minutes % 60))) % (24 * 60);
    return total / 60 * 100 + total % 60;
}

int MinutesBetweenHHMM(int a, int b)
{
    return std::abs(MinutesOf(HHMMToTime(b)) - MinutesOf(HHMMToTime(a)));
}

std::string FormatIntWithCommas(long n)
{
    if (n == 0)
        return "--";
    return InsertThousandsCommas(std::to_string(n));
}

std::string InsertThousandsCommas(std::string_view text)
{
    if (text.empty())
        return "--";
    if (text.size() < 4)
        return std::string(text);
    std::string out;
    std::size_t start = 0;
    if (text[0] == '-' || text[0] == '+') {
        out += text[0];
        start = 1;
    }
    const std::string_view digits = text.substr(start);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For "1234567" commas go before indexes 1 and 4, where 6 and 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}
