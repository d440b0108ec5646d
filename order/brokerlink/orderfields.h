// The order field table from which every order body is written (58 slots of tag and value), the
// body writer with its character escapes, its times and its routing tail, and the texts of the
// batch, conditional and batch-delete messages.
#pragma once

#include "common/records/conditionrecord.h"

#include <cstdint>
#include <string>

namespace records {
struct AccountHeader;
}

namespace orderfields {

inline constexpr int Slots = 58;
// A slot's value holds at most this many characters.
inline constexpr std::size_t MaxValue = 31;
// The longest text of a batch message (head and bodies).
inline constexpr std::size_t MaxBatchText = 4095;

// Slots by meaning (the tags are in TOrderFieldTable::Tags).
enum : int {
    sCategory = 0,
    sFunction = 1,
    sBranch = 2,
    sAccount = 3,
    sAccountType = 4,
    sRequestFunction = 5,
    sOrderNo = 6,
    sSheetNo = 7,
    sTradeType = 8,
    sProductClass = 9,
    sSymbol = 10,
    sQuantity = 11,
    sCancelQty = 12,
    sPrice = 13,
    sSide = 14,
    sProductKind = 16,
    sTimeInForce = 17,
    sCompound = 18,
    sSecondLeg = 19,
    sBatchCode = 20,
    sOrderKind = 21,
    sConditional = 22,
    sText165 = 23,
    sRoute166 = 24,
    sSourceCode = 25,
    sOrderDate = 26,
    sTransaction = 27,
    sSecondQty = 28,
    sStopType = 29,
    sStopPrice = 30,
    sExchange = 31,
    sSubExchange = 32,
    sTag111 = 33,
    sPriceType = 34,
    sTag54 = 35,
    sPriceChange = 36,
    sText193 = 37,
    sSerial = 38,
    sTag134 = 39,
    sChasePrice = 40,
    sTag255 = 41,
    sChangeKind = 42,
    sTag7 = 43,
    sUserId = 44,
    sTradingCode = 45,
    sText281 = 46,
    sOrderedQty = 47,
    sTag21 = 48,
    sText41 = 49,
    sMonths = 50,
    sLastDates = 51,
    sDecimals = 52,
    sTotalQty = 53,
    sProductCode = 54,
    sMemberCode = 55,
    sProductNo = 56,
    sTradeUnit = 57,
};

class TOrderFieldTable {
public:
    static const std::int16_t Tags[Slots];

    TOrderFieldTable() { Reset(); }
    // Every value emptied; a value that did not fit is forgotten.
    void Reset();
    // Stores the value; a value over MaxValue characters is refused and marks the table.
    bool Set(int slot, const std::string& value);
    void SetChar(int slot, char c);
    void SetNumber(int slot, long long n);
    std::string Get(int slot) const { return values_[slot]; }
    const std::string& Ref(int slot) const { return values_[slot]; }
    bool Empty(int slot) const { return values_[slot].empty(); }
    char First(int slot) const { return values_[slot].empty() ? '\0' : values_[slot][0]; }
    // A value was refused since the last Reset.
    bool Overflowed() const { return overflow_; }

private:
    std::string values_[Slots];
    bool overflow_ = false;
};

// False when a value holds ';' or '=', which would end its pair and start another in the body.
bool SafeValues(const TOrderFieldTable& table);

// The escape of a value of the tag (in place): tag 10 ' ' -> 'S'; tags 16, 216, 217 ' ' -> 'S',
// '+' -> 'M'; tag 102 ' ' -> 'S', '+' -> '1', '-' -> '2' and then its third character 'P'.
void EscapeValue(int tag, std::string& value);

// The routing tail chosen by the category and function values.
const char* RoutingTail(const std::string& category, const std::string& function);

// Writes the body: every slot with a tag and a value, escaped in the table first ("%d=%s;"; mode 1
// leaves out tags 1 and 2), then "124=<serverTime>;224=<localTime>;" and the routing tail.
std::string WriteBody(TOrderFieldTable& table, int mode, const std::string& serverTime, const std::string& localTime);

// Tag 213's list of the set bits of a mask ("1:3:"; "0:" for a mask of 0 or below), at most 63
// characters.
std::string KindList(std::int32_t mask);

// The 120-byte condition record of ConditionBegin and ConditionEnd, shared with the order form.
using TConditionRecord = records::TConditionRecord;

// The opening (function 1) and closing (function 9) message of a condition.
std::string ConditionFrame(int function, const records::AccountHeader& header, std::int32_t mask);
// The condition message; the record's first clause part 2 must already read "LAST".
std::string ConditionMessage(const TConditionRecord& record);
// A clause: its non-empty parts as "*1#", "*2#", "*3#" and at most 16 characters each.
std::string Clause(const char* part1, std::size_t size1, const char* part2, std::size_t size2, const char* part3,
                   std::size_t size3);

} // namespace orderfields
