// Contract codes of the order windows' futures and option panels, composed from a product, a
// month text ("202403", weekly "202403W2") and a strike, as the exchange names its contracts.
#pragma once

#include <cstddef>
#include <string>

namespace ordersymbols {

// A symbol code holds at most 19 characters (a 20-byte key field with its terminator); a longer
// code names no symbol and is never cut to fit.
inline constexpr std::size_t MaxCodeLength = 19;

// The futures month letter of a month 1 to 12 (F for January to Z for December); '0' otherwise.
char FuturesMonthLetter(int month);

// A month text read as yyyymm, or yyyymm "W" week when readWeekly and the text holds a "W";
// value -1 when the month part is not a whole number.
struct MonthText {
    long value = -1;
    bool weekly = false;
    std::string week; // the text after "W"
};
MonthText ReadMonth(const std::string& text, bool readWeekly);

// The futures contract code of a product on market exchange: product code, letter and two year
// digits on markets 16 and 11; "MX", week, letter and year digit for a weekly month elsewhere;
// else product code, letter and year digit.
std::string FuturesCode(const std::string& productCode, unsigned exchange, const MonthText& month, int week);

// The option contract code: product code (or the weekly prefix and the week), the strike scaled by
// the product's decimal places in five digits, the month letter (A to L calls, M to X puts) and
// the year digit.
std::string OptionCode(const std::string& productCode, int decimals, const MonthText& month, double strike, bool put,
                       const std::string& weeklyPrefix);

} // namespace ordersymbols
