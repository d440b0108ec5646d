/*
 * Turns the ladder's prices, quantities, order choices and symbol keys into the texts and codes
 * that cells, order tickets and saved state use, and reads typed or saved texts back. The
 * functions share no state and work from their arguments alone, so they may be called in any
 * order. The readers check the whole text before they convert it and report a bad one through
 * their result, without throwing. SymbolSetItem and ParseSymbolSetItem are a pair: a change to the
 * item format has to be made in both.
 */
#include "modules/ladderpad/ladderrules.h"

#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ladderpad {

int CentreRow(int rowCount)
{
    // Row 0 is the header, so 42 rows have body rows 1 to 40 and give 40 / 2 + 1 = 21; 43 rows
    // also give 21, the true middle of 1 to 41.
    return (rowCount - 2) / 2 + 1;
}

std::string ChooseCentre(const std::string& last, const std::string& bid, const std::string& ask,
                         const std::string& previous)
{
    const auto has = [](const std::string& text) { return !text.empty() && text != "--"; };
    if (has(last))
        return last;
    for (const std::string* text : {&bid, &ask, &previous})
        if (has(*text))
            return *text;
    return "--";
}

std::string OwnCellText(std::int32_t working, std::int32_t filled, bool showFills)
{
    std::string text = working != 0 ? std::to_string(working) : std::string();
    // 2 working and 3 filled give "2(3)"; 0 working and 3 filled give "(3)".
    if (showFills && filled != 0)
        text += "(" + std::to_string(filled) + ")";
    return text;
}

std::string OwnTotalText(std::int32_t working, std::int32_t filled, bool showFills)
{
    const auto part = [](std::int32_t n) { return n != 0 ? std::to_string(n) : std::string("--"); };
    if (!showFills)
        return part(working);
    // Unlike a cell, a total keeps both places: 5 working and none filled give "5(--)".
    return part(working) + "(" + part(filled) + ")";
}

TOpenClose OpenCloseOf(int orderType, bool closing)
{
    if (closing)
        return {'1', 'N'};
    switch (orderType) {
    case 1:
        return {'0', 'N'};
    case 2:
        return {'1', 'N'};
    case 3:
        return {'0', 'Y'};
    default:
        // Type 0 lands here, and so does -1, the answer when no order type is checked.
        return {'9', 'N'};
    }
}

std::string OrderCodeText(char dayTrade, char openClose)
{
    char text[16];
    std::snprintf(text, sizeof text, "I%c0  %c 001", dayTrade, openClose);
    return text;
}

std::string SpreadOrderCodeText(char dayTrade, char openClose, bool market, double price)
{
    char text[16];
    // The sign of the price travels in the last digit: day trade N, code 0 and a limit of -5 give
    // "IN0  02012". At market the price is not looked at.
    std::snprintf(text, sizeof text, "I%c0  %c201%c", dayTrade, openClose, market || price >= 0 ? '1' : '2');
    return text;
}

std::string SpreadSecondLeg(char side, std::int32_t lots)
{
    char text[32];
    std::snprintf(text, sizeof text, "F__%c_%d", side == 'B' ? 'S' : 'B', lots);
    return text;
}

std::string TimeInForceOf(bool market, int tradeTypeIndex)
{
    if (market)
        return "IOC";
    static const char* const names[] = {"ROD", "IOC", "FOK"};
    return tradeTypeIndex >= 0 && tradeTypeIndex <= 2 ? names[tradeTypeIndex] : "";
}

TLotLimit LotLimitKey(bool option, std::int32_t variant)
{
    if (option)
        return variant == 2 ? TLotLimit{"O1", 499} : TLotLimit{"O", 200};
    return variant == 6 ? TLotLimit{"T1", 499} : TLotLimit{"T", 100};
}

std::int32_t LotLimitValue(const std::string& setting, std::int32_t fallback)
{
    std::int64_t value = 0;
    // Nine digits at most keep the value inside 32 bits. A sign also brings the default, while "0"
    // is a valid limit of 0.
    if (setting.empty() || setting.find_first_not_of("0123456789") != std::string::npos || setting.size() > 9)
        return fallback;
    value = std::strtoll(setting.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(value);
}

TLots ReadLots(const std::string& text)
{
    if (text.empty())
        return {0, "請填入下單數量！"};
    std::size_t start = text[0] == '+' ? 1 : 0;
    // A lone "+" is refused, and so are ten digits or more, leading zeros included. "+5" reads as
    // 5.
    if (start == text.size() || text.size() - start > 9 ||
        text.find_first_not_of("0123456789", start) != std::string::npos)
        return {0, "請填入正確數值格式！"};
    const auto lots = static_cast<std::int32_t>(std::strtol(text.c_str() + start, nullptr, 10));
    // Zero and negative counts are no order: a negative one would otherwise reach the server.
    if (lots < 1)
        return {0, "請填入正確數值格式！"};
    return {lots, nullptr};
}

bool ReadWholeNumber(const std::string& text, std::int64_t& value)
{
    if (text.empty())
        return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // A sign is allowed for decimals only. Fifteen digits fit 64 bits in either base, since 16 to
    // the 15th is 2 to the 60th. A bare "0x" is too short to count as hexadecimal and fails on its
    // "x". The caller's value is untouched on failure.
    std::size_t start = !hex && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    if (digits.size() == start || digits.size() - start > 15 ||
        digits.find_first_not_of(allowed, start) != std::string::npos)
        return false;
    value = std::strtoll(digits.c_str(), nullptr, hex ? 16 : 10);
    return true;
}

std::string ExchangeWordText(const records::TSymbolKey& key)
{
    char text[16];
    // Exchange 2 and sub-exchange 2 give "0x00020002".
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(key.sexc) << 16 | key.exc);
    return text;
}

std::string SymbolSetItem(const records::TSymbolKey& key)
{
    return ExchangeWordText(key) + "." + records::FieldString(key.sno);
}

bool ParseSymbolSetItem(const std::string& item, records::TSymbolKey& key)
{
    // The first dot ends the number, so a code may hold dots itself.
    const std::size_t dot = item.find('.');
    if (dot == std::string::npos)
        return false;
    std::int64_t word = 0;
    if (!ReadWholeNumber(item.substr(0, dot), word))
        return false;
    const std::string code = item.substr(dot + 1);
    const auto exchange = static_cast<std::uint16_t>(word & 0xFFFF);
    if (exchange == 0 || code.empty() || code.size() >= sizeof key.sno)
        return false;
    // The key is written only after all checks have passed, so a refused item leaves it as it was.
    // Clearing it first also ends the copied code with a zero byte.
    key = {};
    key.exc = exchange;
    key.sexc = static_cast<std::uint16_t>((word >> 16) & 0xFFFF);
    std::memcpy(key.sno, code.data(), code.size());
    return true;
}

std::vector<std::string> SplitText(const std::string& text, char delimiter)
{
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::size_t from = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, from)) {
        items.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    // The rest after the last delimiter counts even when empty: "1,,5" gives three items and "1,"
    // gives two.
    items.push_back(text.substr(from));
    return items;
}

} // namespace ladderpad
