// The texts of a price-alarm condition of the alarm library, as the alert board shows a
// condition it cannot handle: one line joining code, name, field, operator, value, notice,
// order and state. Texts are UTF-8.
#pragma once

#include <string>

namespace records {
struct AlarmConditionItem;
struct TQuoteSymbolRecord;
} // namespace records

records::TQuoteSymbolRecord* GetAlarmConditionSymbol(const records::AlarmConditionItem* item);
std::string GetAlarmCodeText(const records::AlarmConditionItem* item);
std::string GetAlarmNameText(const records::AlarmConditionItem* item);
std::string GetAlarmFieldText(const records::AlarmConditionItem* item);
// In words ("大於") or as symbols (">").
std::string GetAlarmOperatorText(const records::AlarmConditionItem* item, bool words);
std::string GetAlarmValueText(const records::AlarmConditionItem* item);
std::string GetAlarmNoticeText(const records::AlarmConditionItem* item);
std::string GetAlarmOrderText(const records::AlarmConditionItem* item);
std::string GetAlarmStateText(const records::AlarmConditionItem* item);
std::string GetAlarmConditionText(const records::AlarmConditionItem* item);
