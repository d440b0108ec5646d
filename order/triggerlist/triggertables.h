// The code tables the alert-order dialog's controls carry: sessions, sides, stock trade kinds and
// the price keywords. Items of a combo carry a pointer to their row.
#pragma once

#include <string>
#include <string_view>

struct TTriggerCodeRow {
    const char* Code;
    const char* Name;
};

// "C" 普通, "F" 定盤 (each offered only when its bit of StkTradeType is set: 1, 2).
inline constexpr TTriggerCodeRow StockSessionRows[] = {{"C", "普通"}, {"F", "定盤"}};
inline constexpr TTriggerCodeRow SideRows[] = {{"B", "買"}, {"S", "賣"}};
// With StockOCTP set.
inline constexpr TTriggerCodeRow StockTradeKindRowsOCTP[] = {
    {"0", "現股"}, {"1", "資代"}, {"2", "券代"}, {"3", "資自"}, {"4", "券自"}};
inline constexpr TTriggerCodeRow StockTradeKindRows[] = {{"0", "現股"}, {"1", "融資"}, {"2", "融券"}};
// Futures open/close: each row offered when its bit of FutStoreType allows it.
inline constexpr TTriggerCodeRow FutureOpenCloseRows[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"Y", "當沖"}};
inline constexpr TTriggerCodeRow OptionOpenCloseRows[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}};
// Futures and option conditions: each row offered when its bit of the condition mode allows it.
inline constexpr TTriggerCodeRow ConditionRows[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}};
inline constexpr TTriggerCodeRow CallPutRows[] = {{"C", "CALL"}, {"P", "PUT"}};
// The option strategies; this dialog keeps the single order.
inline constexpr TTriggerCodeRow OptionStrategyRows[] = {{" ", "一般單式"}, {"1", "價格價差"}, {"2", "時間價差"},
                                                         {"3", "跨式組合"}, {"4", "勒式組合"}, {"5", "逆轉轉換"}};
inline constexpr TTriggerCodeRow PriceKeywordRows[] = {{"S0", "市價"},    {"+0", "漲停"},     {"0", "平盤"},
                                                       {"-0", "跌停"},    {"T0", "範圍市價"}, {" 0a", "定盤價"},
                                                       {" 0b", "零股價"}, {" 0", "市價"},     {"A0", "競價"}};

inline bool IsPriceKeywordName(std::string_view text)
{
    for (const TTriggerCodeRow& row : PriceKeywordRows)
        if (text == row.Name)
            return true;
    return false;
}

// The text without leading and trailing blanks and tabs.
inline std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
