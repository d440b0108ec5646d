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
