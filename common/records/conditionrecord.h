// The 120-byte condition record that the order form fills and BrokerLink's condition exports
// (ConditionBegin, ConditionEnd) read: a touch-price condition on one futures or option symbol.
// It holds no pointer and crosses the library boundary as bytes; texts are NUL-terminated and
// in the order server's code page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace records {

// BrokerLink reads it as two clauses of three texts each (24, 16 and 16 bytes) at offsets 0 and
// 56, the comparison at 112 and the mode at 116. The order form fills the first clause's symbol
// code and field name and the second clause's last text with the condition price.
struct TConditionRecord {
    char First1[24]; // the condition symbol's code
    char First2[16]; // the field compared: "LAST"
    char First3[16]; // reserved, zero
    char Second1[24]; // reserved, zero
    char Second2[16]; // reserved, zero
    char Second3[16]; // the condition price as typed
    char Condition[4]; // the comparison: ">", ">=", "<" or "<="
    std::uint32_t KindMask; // the mode: 1 a conditional order, 2 a notice only
};
static_assert(sizeof(TConditionRecord) == 120);
static_assert(offsetof(TConditionRecord, First2) == 24);
static_assert(offsetof(TConditionRecord, First3) == 40);
static_assert(offsetof(TConditionRecord, Second1) == 56);
static_assert(offsetof(TConditionRecord, Second2) == 80);
static_assert(offsetof(TConditionRecord, Second3) == 96);
static_assert(offsetof(TConditionRecord, Condition) == 112);
static_assert(offsetof(TConditionRecord, KindMask) == 116);

// The modes of KindMask.
inline constexpr std::uint32_t ConditionModeOrder = 1;
inline constexpr std::uint32_t ConditionModeNotice = 2;

} // namespace records
