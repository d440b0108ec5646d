// The alarm library's price-alarm condition item, handed to the board by pointer and read in
// place. Fields up to the symbol pointer are the same on every build; from the pointer on the
// 64-bit build lies 4 bytes further.
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

class TSymbol;

namespace records {

struct AlarmConditionItem {
    std::uint8_t Reserved0[8]; // 0
    double Value; // 8: threshold
    std::int32_t IntegerPart; // 16: whole part of a fractional threshold
    std::uint8_t Reserved20[4]; // 20
    double Numerator; // 24: numerator of a fractional threshold
    TSymbol* Symbol; // 32: the symbol wrapper (may have no record attached)
    std::uint8_t Field; // 36: 0 bid, 1 ask, 2 last, 3 total volume, 4 trade volume, 5/6 five-level bid/ask volume
    std::uint8_t Compare; // 37: 0 >, 1 <, 2 >=, 3 <=, 4 none
    std::uint8_t State; // 38: 1 cancelled, 2 notifying, 3 ordering, 4 both running, 5 executed, 6 none
    std::uint8_t Reserved39; // 39
    std::uint8_t NoticeKind; // 40: 1 cancel notice, 2 icon, 3 sound, 4 icon and sound, 5 none
    std::uint8_t OrderOff; // 41: 1 = no order part
    std::uint8_t NoticeOff; // 42: 1 = no notice part
    std::uint8_t OrderAction; // 43: 2 = place an order
    std::uint8_t Reserved44[264]; // 44
    std::uint8_t IsFraction; // 308: the threshold is whole part and numerator
    std::uint8_t Reserved309[3]; // 309
};
static_assert(offsetof(AlarmConditionItem, Value) == 8);
static_assert(offsetof(AlarmConditionItem, IntegerPart) == 16);
static_assert(offsetof(AlarmConditionItem, Numerator) == 24);
static_assert(offsetof(AlarmConditionItem, Symbol) == 32);
VANTORO_RECORD_OFFSET(AlarmConditionItem, Field, 36, 40);
VANTORO_RECORD_OFFSET(AlarmConditionItem, Compare, 37, 41);
VANTORO_RECORD_OFFSET(AlarmConditionItem, State, 38, 42);
VANTORO_RECORD_OFFSET(AlarmConditionItem, NoticeKind, 40, 44);
VANTORO_RECORD_OFFSET(AlarmConditionItem, OrderOff, 41, 45);
VANTORO_RECORD_OFFSET(AlarmConditionItem, NoticeOff, 42, 46);
VANTORO_RECORD_OFFSET(AlarmConditionItem, OrderAction, 43, 47);
VANTORO_RECORD_OFFSET(AlarmConditionItem, IsFraction, 308, 312);
VANTORO_RECORD_SIZE(AlarmConditionItem, 312, 320);

} // namespace records
