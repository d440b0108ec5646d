#include "order/brokerlink/utilitykit.h"

#include "platform/core/exceptions.h"

#include <cstdlib>
#include <limits>

void* SafeAlloc(std::size_t size, const char* label)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw EOutOfMemory(label ? label : "Out of memory");
    return block;
}

void* SafeCalloc(std::size_t count, std::size_t size, const char* label)
{
    if (size && count > std::numeric_limits<std::size_t>::max() / size)
        throw EOutOfMemory(label ? label : "Out of memory");
    void* block = std::calloc(count ? count : 1, size ? size : 1);
    if (!block)
        throw EOutOfMemory(label ? label : "Out of memory");
    return block;
}

char* NextToken(char* text, const char* delimiter, std::size_t* position)
{
    if (!text || !position)
        return nullptr;
    const char delim = delimiter ? delimiter[0] : '\0';
    char* start = text + *position;
    char* p = start;
    while (*p) {
        if (*p == delim) {
            *p = '\0';
            *position = static_cast<std::size_t>(p - text) + 1;
            return start;
        }
        ++p;
    }
    if (p == start)
        return nullptr;
    *position = static_cast<std::size_t>(p - text);
    return start;
}

char* ReplaceChar(char from, char to, char* text)
{
    if (!text)
        return text;
    for (char* p = text; *p; ++p)
        if (*p == from)
            *p = to;
    return text;
}

TDateTime TimeOfHhmm(int hhmm)
{
    if (hhmm <= 0)
        return 0.0;
    if (hhmm >= 2360)
        return EncodeTime(23, 59, 0, 0);
    return EncodeTime(hhmm / 100, hhmm % 100, 0, 0);
}

int MinutesBetween(int startHhmm, int endHhmm)
{
    // Whole minutes of the difference of the two times of day; rounding keeps the floating
    // point of the day fractions from losing a minute.
    const double days = TimeOfHhmm(endHhmm) - TimeOfHhmm(startHhmm);
    const long long minutes = static_cast<long long>(days * 24.0 * 60.0 + (days < 0 ? -0.5 : 0.5));
    const long long hours = minutes / 60;
    return static_cast<int>(hours * 60 + minutes % 60);
}
