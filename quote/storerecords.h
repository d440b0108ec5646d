// Records of the quote store's reference lists that the exports hand out by pointer: dividends,
// categories, properties and software entries. The relation-info record lives with the other
// shared quote records (common/records/quoterecords.h).
//
// A record that holds a pointer keeps its published field order with a pointer-sized slot; its
// file image is the published 32-bit layout, written field by field (relationfiles.h).
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

class TStringList;

namespace records {

// One dividend item: six values as the server sent them; the first is the item's id and sort key.
struct TDividendItem {
    std::int32_t Values[6];
};
static_assert(sizeof(TDividendItem) == 24);

// One symbol's dividends (32 bytes in the file, the item count in place of the list).
struct TDividendRecord {
    std::uint16_t Exchange; // 0
    std::uint16_t SubExchange; // 2: 0xFFFF
    char Code[20]; // 4
    std::uint8_t NeedsSorting; // 24
    std::uint8_t Padding[3]; // 25
    TRecordList* Items; // 28: TDividendItem*
};
VANTORO_RECORD_OFFSET(TDividendRecord, Items, 28, 32);

// One category (120 bytes, memory and file alike).
struct TCategoryRecord {
    std::uint16_t Exchange; // 0
    std::int16_t SubExchange; // 2: -1 when the message gives none
    std::int32_t ValueA; // 4
    char Code[20]; // 8
    char Name[64]; // 28
    char TextB[20]; // 92
    std::int32_t OrderValue; // 112: sort key
    std::int32_t VersionMark; // 116: negative: not confirmed by the latest full transfer
};
static_assert(sizeof(TCategoryRecord) == 120);
static_assert(offsetof(TCategoryRecord, Code) == 8);
static_assert(offsetof(TCategoryRecord, Name) == 28);
static_assert(offsetof(TCategoryRecord, TextB) == 92);
static_assert(offsetof(TCategoryRecord, OrderValue) == 112);

// One property (92-byte head in the file, the member text's length in place of the list).
struct TPropertyRecord {
    std::int32_t ValueA; // 0
    std::int32_t ValueB; // 4
    std::int16_t Exchange; // 8
    std::int16_t SubExchange; // 10
    char Code[20]; // 12
    char Name[48]; // 32
    std::int32_t Sequence; // 80
    std::uint8_t HasMembers; // 84
    std::uint8_t Padding[3]; // 85
    TStringList* Members; // 88: member codes; each line's object is its symbol record (or null)
};
VANTORO_RECORD_OFFSET(TPropertyRecord, Sequence, 80, 80);
VANTORO_RECORD_OFFSET(TPropertyRecord, Members, 88, 88);

// One section of Software.ini (texts code page 950, cut to their fields).
struct TSoftwareData {
    char Key[32]; // the section name
    char Name[64]; // display name
    std::int32_t StringID;
    std::uint8_t DoRegister; // 1: per-symbol registrations are sent to the server
    std::uint8_t Padding[3];
};
static_assert(sizeof(TSoftwareData) == 104);

} // namespace records
