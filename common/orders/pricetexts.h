// The price vocabulary of the order side: the price keyword table (codes the order server takes
// for market, limit-up, flat and similar prices, and their names), the price type texts, and the
// small number texts that the price rule, the order data store's price checks and its price
// texts share.
//
// Keyword names are kept in the order server's code page, as every order text of the store is;
// the texts of message boxes are UTF-8.
#pragma once

#include "platform/core/sysutils.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// One row of the price keyword table: 62 bytes, a code and its name, NUL-terminated.
struct TPriceKeyword {
    char Code[30];
    char Name[32];
};
static_assert(sizeof(TPriceKeyword) == 62);

// Rows in the order the checks walk them.
enum TPriceKeywordRow : int {
    KeywordMarket = 0, // "S0" 市價
    KeywordLimitUp = 1, // "+0" 漲停
    KeywordFlat = 2, // "0" 平盤
    KeywordLimitDown = 3, // "-0" 跌停
    KeywordRangeMarket = 4, // "T0" 範圍市價
    KeywordFixed = 5, // " 0a" 定盤價
    KeywordOddLot = 6, // " 0b" 零股價
    KeywordMarketBlank = 7, // " 0" 市價
    KeywordAuction = 8, // "A0" 競價
    PriceKeywordCount = 9,
};

// The table, ended by a row with an empty code (PriceKeywordCount + 1 rows).
const TPriceKeyword* PriceKeywords();
// The row whose name equals the text (code page text), or -1.
int PriceKeywordByName(std::string_view name);

inline constexpr const char* kPriceTypeLMT = "LMT";
inline constexpr const char* kPriceTypeMKT = "MKT";
inline constexpr const char* kPriceTypeMTL = "MTL";

// The value of a decimal price text (blanks around, a sign, no exponent needed); nothing when
// the text is no number.
std::optional<double> PriceValue(std::string_view text);
// A price text counts as numeric when its value is a number other than 0.
bool IsNumericPrice(std::string_view text);
// The shortest decimal text of a value, never with an exponent ("0.0012", "12.5", "-3").
std::string PlainNumberText(double value);
// round(p * 10^decimals) as the checks compare prices: adding one half and truncating, with the
// binary error of p * 10^decimals (1.005 * 100 = 100.49999...) taken out first.
std::int64_t PriceAsInteger(double price, int decimals);
// "%d.%0*d" of the integer and the fraction's first power digits.
std::string BindNatureText(int power, int width, std::int32_t integer, double fraction);
// The amount text of an average price or a figure: "--" for 0; below 1000 cut (not rounded) to
// two decimals; from 1000 rounded to two decimals with thousands separators; trailing zeros and
// a trailing point dropped.
std::string FloatFigureText(float value);
// A language text filled with its arguments by the checked Format; a text whose specifiers do
// not match the arguments is given as it stands.
std::string FillText(const std::string& text, std::initializer_list<FormatArg> args);
