/*
 * Turns an alarm condition into display strings, one function for each part, and joins the parts
 * into one line. Numeric codes are looked up in fixed tables through Pick, so an unknown code
 * gives empty text instead of a read outside the table. A null item is accepted throughout and
 * gives empty text, or a null record from GetAlarmConditionSymbol.
 */
#include "modules/tickerwall/shared/alarmcondition.h"

#include "common/quotes/symbol.h"
#include "common/records/alarmcondition.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/shared/basicboardobj.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFieldName = 0;

// The parameter first is the code that belongs to the first text. State 3 with first 1 reads entry
// 2, "下單執行中"; state 0 gives -1 and so an empty text.
template <std::size_t N>
std::string Pick(const std::array<const char*, N>& texts, int index, int first)
{
    const int at = index - first;
    return at >= 0 && at < static_cast<int>(N) ? texts[static_cast<std::size_t>(at)] : "";
}

// Fifteen significant digits without trailing zeros: 12.50 becomes "12.5", while 1e15 switches to
// exponent form, "1e+15".
std::string GeneralFloat(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Code and name are read only from a symbol that already has its record; otherwise both come out
// empty.
TSymbol* SymbolWithRecord(const records::AlarmConditionItem* item)
{
    return item && item->Symbol && item->Symbol->Record() ? item->Symbol : nullptr;
}

} // namespace

records::TQuoteSymbolRecord* GetAlarmConditionSymbol(const records::AlarmConditionItem* item)
{
    return item && item->Symbol ? static_cast<records::TQuoteSymbolRecord*>(item->Symbol->Record()) : nullptr;
}

std::string GetAlarmCodeText(const records::AlarmConditionItem* item)
{
    TSymbol* symbol = SymbolWithRecord(item);
    if (!symbol)
        return "";
    const records::TSymbolKey& key = symbol->GetKey();
    return records::FieldString(key.sno);
}

std::string GetAlarmNameText(const records::AlarmConditionItem* item)
{
    TSymbol* symbol = SymbolWithRecord(item);
    return symbol ? ShownText(symbol->GetText(kFieldName)) : "";
}

std::string GetAlarmFieldText(const records::AlarmConditionItem* item)
{
    // Order matters: codes 0 to 2 are the prices, and GetAlarmValueText relies on that when it
    // tests for Field <= 2.
    static constexpr std::array<const char*, 7> kFields{"買  價", "賣  價",   "成交價",  "總  量",
                                                        "單  量", "五檔買量", "五檔賣量"};
    return item ? Pick(kFields, item->Field, 0) : "";
}

std::string GetAlarmOperatorText(const records::AlarmConditionItem* item, bool words)
{
    static constexpr std::array<const char*, 4> kWords{"大於", "小於", "大於等於", "小於等於"};
    static constexpr std::array<const char*, 4> kSymbols{">", "<", ">=", "<="};
    if (!item)
        return "";
    return words ? Pick(kWords, item->Compare, 0) : Pick(kSymbols, item->Compare, 0);
}

std::string GetAlarmValueText(const records::AlarmConditionItem* item)
{
    if (!item)
        return "";
    // Only price fields are shown as fractions; volumes marked as fractions still print Value. An
    // integer part of 12, numerator 3 and denominator 8 read "12 3/8".
    if (item->IsFraction && item->Field <= 2) {
        const int denominator = item->Symbol ? item->Symbol->GetDenominator() : 0;
        return std::to_string(item->IntegerPart) + " " + GeneralFloat(item->Numerator) + "/" +
            std::to_string(denominator);
    }
    return GeneralFloat(item->Value);
}

std::string GetAlarmNoticeText(const records::AlarmConditionItem* item)
{
    static constexpr std::array<const char*, 4> kNotices{"取消通知", "圖示", "聲音", "圖示&聲音"};
    // The off flag wins over NoticeKind. Kinds count from 1, so kind 4 is "圖示&聲音".
    if (!item || item->NoticeOff == 1)
        return "";
    return Pick(kNotices, item->NoticeKind, 1);
}

std::string GetAlarmOrderText(const records::AlarmConditionItem* item)
{
    if (!item || item->OrderOff == 1)
        return "";
    return item->OrderAction == 2 ? "下單" : "";
}

std::string GetAlarmStateText(const records::AlarmConditionItem* item)
{
    static constexpr std::array<const char*, 5> kStates{"取消", "通知執行中", "下單執行中", "兩者執行中", "已執行"};
    return item ? Pick(kStates, item->State, 1) : "";
}

std::string GetAlarmConditionText(const records::AlarmConditionItem* item)
{
    // Nothing separates the parts, so an empty one leaves no gap. The operator is taken in its
    // symbol form.
    return GetAlarmCodeText(item) + GetAlarmNameText(item) + GetAlarmFieldText(item) +
        GetAlarmOperatorText(item, false) + GetAlarmValueText(item) + GetAlarmNoticeText(item) +
        GetAlarmOrderText(item) + GetAlarmStateText(item);
}
