/*
 * Composes contract codes from a product, a month and, for options, a strike. ReadMonth splits the
 * month text into a yyyymm number and a week, and the two code functions take that number apart
 * again with / 100 and % 100.
 */
#include "modules/tradepad/shared/ordersymbols.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ordersymbols {

namespace {

bool WholeNumber(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "202403" passes, "2024x" stops at the x and fails.
    return errno == 0 && end && *end == '\0' && end != text.c_str();
}

} // namespace

char FuturesMonthLetter(int month)
{
    // The leading '0' makes the index equal the month: 3 gives 'H'.
    static constexpr const char* kLetters = "0FGHJKMNQUVXZ";
    return month >= 0 && month <= 12 ? kLetters[month] : '0';
}

MonthText ReadMonth(const std::string& text, bool readWeekly)
{
    MonthText month;
    const auto w = text.find('W');
    long value = -1;
    // "202403W2" gives 202403 and week "2". If the part before the W is no number, weekly stays
    // false and value -1.
    if (readWeekly && w != std::string::npos) {
        if (WholeNumber(text.substr(0, w), value)) {
            month.value = value;
            month.weekly = true;
            month.week = text.substr(w + 1);
        }
        return month;
    }
    if (WholeNumber(text, value))
        month.value = value;
    return month;
}

std::string FuturesCode(const std::string& productCode, unsigned exchange, const MonthText& month, int week)
{
    // 202403 gives year 2024 and month 3, so letter 'H' and digit 4, or "24" on markets 16 and 11.
    // An unread month, -1, gives year 0 and letter '0'.
    const long year = month.value / 100;
    const char letter = FuturesMonthLetter(static_cast<int>(month.value % 100));
    char buffer[96] = {};
    if (exchange == 16 || exchange == 11)
        std::snprintf(buffer, sizeof buffer, "%s%c%02ld", productCode.c_str(), letter, year % 100);
    else if (month.weekly)
        std::snprintf(buffer, sizeof buffer, "MX%d%c%ld", week, letter, year % 10);
    else
        std::snprintf(buffer, sizeof buffer, "%s%c%ld", productCode.c_str(), letter, year % 10);
    return buffer;
}

std::string OptionCode(const std::string& productCode, int decimals, const MonthText& month, double strike, bool put,
                       const std::string& weeklyPrefix)
{
    // A strike of 95.5 with one decimal place becomes 955 and prints as "00955"; five digits is a
    // minimum, so larger numbers lengthen the code.
    const double scaled = strike * std::pow(10.0, decimals);
    const int monthNumber = static_cast<int>(month.value % 100);
    // March is 64 + 3, 'C', for a call and 76 + 3, 'O', for a put.
    const char letter = static_cast<char>(monthNumber + (put ? 76 : 64));
    const long yearDigit = (month.value / 100) % 10;
    char buffer[128] = {};
    if (month.weekly)
        std::snprintf(buffer, sizeof buffer, "%s%s%05.0f%c%ld", weeklyPrefix.c_str(), month.week.c_str(), scaled,
                      letter, yearDigit);
    else
        std::snprintf(buffer, sizeof buffer, "%s%05.0f%c%ld", productCode.c_str(), scaled, letter, yearDigit);
    return buffer;
}

} // namespace ordersymbols
