// The ladder's rules that need no window: where the centre row lies, which price the ladder
// centres on, the texts of its own-order cells, the order ticket's codes by order type and
// market, the lot limits, reading a typed quantity, and the items of the saved symbol set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct TSymbolKey;
} // namespace records

namespace ladderpad {

// The body row that holds the centre price of a grid of rowCount rows (header and footer
// included): the lower of the two middle rows when the body count is even.
int CentreRow(int rowCount);

// The price text the ladder centres on: the last price, else the first of bid, ask and previous
// close that has a value ("--" is no value), else "--".
std::string ChooseCentre(const std::string& last, const std::string& bid, const std::string& ask,
                         const std::string& previous);

// An own-order cell: the working quantity ("" for 0), then "(%d)" of the filled one when fills are
// shown and it is not 0.
std::string OwnCellText(std::int32_t working, std::int32_t filled, bool showFills);
// A footer total of the own orders: "--" for 0; with fills "%s(%s)" of both.
std::string OwnTotalText(std::int32_t working, std::int32_t filled, bool showFills);

// The open/close code and day-trade flag of the order type (tags 0 自動, 1 新倉, 2 平倉, 3 當沖); a
// closing order given its quantity by the caller always closes.
struct TOpenClose {
    char Code = '9';
    char DayTrade = 'N';
};
TOpenClose OpenCloseOf(int orderType, bool closing);

// "I%c0  %c 001" of a one-leg futures or options order.
std::string OrderCodeText(char dayTrade, char openClose);
// "I%c0  %c201%c" of a spread: '1' for a market order or a price of 0 or more, '2' below 0.
std::string SpreadOrderCodeText(char dayTrade, char openClose, bool market, double price);
// "F__%c_%d": the second leg of a spread, on the opposite side.
std::string SpreadSecondLeg(char side, std::int32_t lots);
// The time in force: "IOC" at market; by the 委託條件 index otherwise ("" for none).
std::string TimeInForceOf(bool market, int tradeTypeIndex);

// The order-settings key of the symbol's lot limit and its default: "T" 100 and "T1" 499 for
// futures (product variant 6), "O" 200 and "O1" 499 for options (variant 2).
struct TLotLimit {
    const char* Key;
    std::int32_t Default;
};
TLotLimit LotLimitKey(bool option, std::int32_t variant);
// The limit a setting's text gives: its decimal value, the default when it is empty or no number.
std::int32_t LotLimitValue(const std::string& setting, std::int32_t fallback);

// A typed quantity: its lots, or the message that refuses it ("請填入下單數量！" when empty,
// "請填入正確數值格式！" for anything that is not a whole number of at least 1).
struct TLots {
    std::int32_t Lots = 0;
    const char* Refusal = nullptr;
};
TLots ReadLots(const std::string& text);

// The decimal (or "0x" hexadecimal) number of a text; false when it is none.
bool ReadWholeNumber(const std::string& text, std::int64_t& value);

// One item of the saved symbol set: "0x", exchange and sub-exchange as eight hexadecimal digits
// (exchange in the low half), ".", the code.
std::string SymbolSetItem(const records::TSymbolKey& key);
// The key of an item; false for one without ".", with a number that does not read, an exchange
// of 0, an empty code or a code that no key holds (over 19 bytes).
bool ParseSymbolSetItem(const std::string& item, records::TSymbolKey& key);
// The key's exchange word as the state writes it: "0x" and eight hexadecimal digits.
std::string ExchangeWordText(const records::TSymbolKey& key);

// The pieces of a text between the delimiters, empty ones kept; none for an empty text.
std::vector<std::string> SplitText(const std::string& text, char delimiter);

} // namespace ladderpad
