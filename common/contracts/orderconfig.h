// Records that TicketPrefs, the order configuration repository, hands to the order-side modules:
// the button records of OrdConfig.ini and the colour record that the order windows share.
#pragma once

#include <cstddef>
#include <cstdint>

// One button of OrdConfig.ini's [ButtonCollection<n>] sections.
struct TAG_BUTTON_DATA {
    char BtnName[30]; // UTF-8, NUL-terminated, at most 29 bytes cut on a character boundary
    std::int32_t BtnIndex; // position number as written; 0 when missing or no number
    bool BtnVisible; // the file's value is a non-zero number
};
static_assert(sizeof(TAG_BUTTON_DATA) == 40, "a button record is 40 bytes");
static_assert(offsetof(TAG_BUTTON_DATA, BtnIndex) == 32);
static_assert(offsetof(TAG_BUTTON_DATA, BtnVisible) == 36);

// The colour record of the order windows: one per process, filled by the order entry form with
// back and fore colour pairs and read in place by the other order windows. Its address stays
// the same while TicketPrefs is loaded.
struct KMWCOLOR {
    static constexpr int SlotCount = 62;
    std::int32_t Slots[SlotCount]; // TColor values (0x00BBGGRR)
};
static_assert(sizeof(KMWCOLOR) == 248, "62 colour slots of 32 bits");

// The set-up record the order configuration dialog sends to the order forms through BookKeep's
// window (WM_BOOKKEEPSETUP, lParam its address, valid during the call; the sub-command in the
// low 16 bits of wParam). Kinds 1000 (query), 1001 (set) and 1002. The forms fill the value and
// the two results; the tag result is pointer-sized (32 bits on a 32-bit build, 40 bytes in all).
struct TAG_MYCOPYDATA {
    static constexpr std::int32_t KindQuery = 1000;
    static constexpr std::int32_t KindSet = 1001;
    static constexpr std::int32_t KindNotice = 1002;

    std::int32_t Kind;
    std::int32_t Field;
    // The value: a type word (3: a 32-bit number in Number) and the number.
    std::uint16_t ValueType;
    std::uint16_t ValueReserved[3];
    std::int64_t Number;
    std::uint8_t Further[8];
    std::intptr_t TagResult;
    std::int32_t ClearedResult;
};
static_assert(sizeof(void*) != 4 || sizeof(TAG_MYCOPYDATA) == 40, "40 bytes on a 32-bit build");
static_assert(offsetof(TAG_MYCOPYDATA, Number) == 16);
static_assert(offsetof(TAG_MYCOPYDATA, TagResult) == 32);
