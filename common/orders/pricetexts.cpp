/*
 * Converts between price texts and numbers, and holds the price keyword table, which is built on
 * first use and then only read. The name lookup walks that table up to its empty row.
 * IsNumericPrice rests on PriceValue, while the formatting functions keep no state and mostly
 * correct binary rounding error before they cut or round.
 */
#include "common/orders/pricetexts.h"

#include "platform/core/exceptions.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The extra last row stays zeroed and ends the walk in PriceKeywordByName. As the table starts as
// zeros and each copy stops one byte short, every code and name keeps its closing NUL.
std::array<TPriceKeyword, PriceKeywordCount + 1> MakeKeywords()
{
    // The row order must match TPriceKeywordRow. The leading blanks count: " 0" and "0" are
    // different codes.
    static const char* const rows[PriceKeywordCount][2] = {
        {"S0", "市價"},    {"+0", "漲停"},    {"0", "平盤"},  {"-0", "跌停"}, {"T0", "範圍市價"},
        {" 0a", "定盤價"}, {" 0b", "零股價"}, {" 0", "市價"}, {"A0", "競價"},
    };
    std::array<TPriceKeyword, PriceKeywordCount + 1> table{};
    for (int i = 0; i < PriceKeywordCount; ++i) {
        std::strncpy(table[i].Code, rows[i][0], sizeof table[i].Code - 1);
        const std::string name = plat::Utf8ToCp950(rows[i][1]);
        std::strncpy(table[i].Name, name.c_str(), sizeof table[i].Name - 1);
    }
    return table;
}

} // namespace

const TPriceKeyword* PriceKeywords()
{
    static const auto table = MakeKeywords();
    return table.data();
}

int PriceKeywordByName(std::string_view name)
{
    const TPriceKeyword* rows = PriceKeywords();
    // Two rows are named 市價; the first match wins, so that name gives row 0 and never row 7.
    for (int i = 0; rows[i].Code[0]; ++i)
        if (name == rows[i].Name)
            return i;
    return -1;
}

std::optional<double> PriceValue(std::string_view text)
{
    double value = 0;
    if (!TryStrToFloat(std::string(text), value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsNumericPrice(std::string_view text)
{
    const auto value = PriceValue(text);
    // The keyword codes "0" and "-0" also parse as numbers; the zero test keeps them from counting
    // as prices.
    return value && *value != 0;
}

std::string PlainNumberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? "0" : FloatToStr(value);
    // 15 significant digits, written out in full.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 12.5 has exponent 1 and gets 13 decimals; 0.0012 has exponent -3 and gets 17. From 1e15 on
    // there are none.
    const int decimals = std::clamp(14 - exponent, 0, 30);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Without a point the zeros belong to the whole number: 1e15 would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A tiny negative such as -1e-40 prints as zeros with a sign and is stripped to "-0".
    return text == "-0" ? "0" : text;
}

std::int64_t PriceAsInteger(double price, int decimals)
{
    // The product to a millionth of the last place first: 1.005 * 100 is 100.49999999999999 in
    // binary and must count as the 100.5 it stands for.
    const double scaled = std::round(price * std::pow(10.0, decimals) * 1e6) / 1e6;
    // For 1.005 and 2 decimals, scaled is 100.5, which gives 101; the raw product would give 100.
    return static_cast<std::int64_t>(std::trunc(scaled + 0.5));
}

std::string BindNatureText(int power, int width, std::int32_t integer, double fraction)
{
    // The small addend offsets binary error before the cut: 0.29 * 100 is 28.999999999999996, and
    // 0.001 more makes it 29. The zero padding keeps the place value, so 12 and 0.05 with power
    // and width 2 give "12.05".
    const double digits = fraction * std::pow(10.0, power) + std::pow(10.0, -(power + 1));
    return Format("%d.%0*d", integer, width, static_cast<std::int64_t>(std::trunc(digits)));
}

std::string FloatFigureText(float value)
{
    if (value == 0)
        return "--";
    // The figure as the float's shortest decimal text, so that 0.01f counts as 0.01 and not as
    // 0.0099999998 (which the cut would make 0).
    char shortest[64];
    const auto done = std::to_chars(shortest, shortest + sizeof shortest, value);
    const double figure = std::strtod(std::string(shortest, done.ptr).c_str(), nullptr);
    char buffer[96];
    std::string text;
    if (figure < 1000) {
        // 12.349 becomes 12.34. The 1e-7 keeps 0.29 from falling to 0.28, and 0.001 ends as "0",
        // since "--" is for an exact zero.
        const double cut = std::floor(figure * 100 + 1e-7) / 100;
        std::snprintf(buffer, sizeof buffer, "%.2f", cut);
        text = buffer;
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", figure);
        const std::string plain = buffer;
        const std::size_t point = plain.find('.');
        const std::string whole = plain.substr(0, point);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes in where a multiple of three digits remains: 1234567 gives "1,234,567".
            // The test on i prevents a leading comma in 123456.
            if (i > 0 && (whole.size() - i) % 3 == 0)
                text += ',';
            text += whole[i];
        }
        text += plain.substr(point);
    }
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string FillText(const std::string& text, std::initializer_list<FormatArg> args)
{
    try {
        return Format(text, args);
    } catch (const std::exception&) {
        return text;
    }
}
