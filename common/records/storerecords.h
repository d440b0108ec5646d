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

// ---- history, margin and price-table records (read in place by the chart windows) -----------

// A history record: 48 bytes on a 32-bit build; its file header is those 48 bytes with the entry
// count in place of the list.
struct THistRecord {
    std::uint32_t Exchange; // 0: exchange low, sub-exchange high (0xFFFF any)
    char Code[20]; // 4
    std::uint8_t Kind; // 24: 0 ticks, 1..8 bars
    std::uint8_t Reserved25; // 25
    std::uint16_t Period; // 26: 1 for ticks
    std::uint32_t grp; // 28
    std::uint8_t Flags; // 32: bit 0 requested, bit 1 complete, bit 4 released
    std::uint8_t Reserved33[3]; // 33
    std::uint32_t LastDate; // 36
    std::uint32_t LastTime; // 40
    TRecordList* Entries; // 44: TTickEntry* or TBarEntry*
};
VANTORO_RECORD_OFFSET(THistRecord, LastTime, 40, 40);
VANTORO_RECORD_OFFSET(THistRecord, Entries, 44, 48);

// A tick (96 bytes), filled with 0xFF bytes before its fields are set.
struct TTickEntry {
    std::uint32_t vdDate; // 0
    std::uint32_t dtDate; // 4
    std::uint32_t dtTime; // 8
    std::uint32_t Reserved12; // 12
    double Bid; // 16
    double Ask; // 24
    double Last; // 32
    std::uint32_t Size; // 40
    std::uint32_t Volume; // 44: cumulative
    std::uint8_t MatchType; // 48
    std::uint8_t Repeat; // 49: how often an equal tick replaced it
    std::uint16_t Zero50; // 50
    std::uint32_t BidSize; // 52
    std::uint32_t AskSize; // 56
    std::uint32_t Reserved60; // 60
    double Open; // 64: minute ticks
    double High; // 72
    double Low; // 80
    std::int32_t FromMinute; // 88: 1 for a tick made from a minute message
    std::uint32_t Reserved92; // 92
};
static_assert(sizeof(TTickEntry) == 96);
static_assert(offsetof(TTickEntry, MatchType) == 48);
static_assert(offsetof(TTickEntry, Open) == 64);

// A bar (80 bytes).
struct TBarEntry {
    std::uint32_t vdDate; // 0
    std::uint32_t Date; // 4
    std::uint32_t Time; // 8
    std::uint32_t Reserved12; // 12
    double Open; // 16
    double High; // 24
    double Low; // 32
    double Close; // 40
    std::uint32_t Volume; // 48
    std::uint32_t OpenInterest; // 52
    double LimitUp; // 56
    double LimitDown; // 64
    double PrevClose; // 72
};
static_assert(sizeof(TBarEntry) == 80);
static_assert(offsetof(TBarEntry, Volume) == 48);

// A margin record (32 bytes in its file, the day count in place of the list).
struct TAboardRecord {
    std::int32_t Exchange; // 0: sub-exchange half 0xFFFF
    char Code[20]; // 4
    std::uint8_t Complete; // 24
    std::uint8_t Reserved[3]; // 25
    TRecordList* Days; // 28: TAboardDay*, ascending by key
};
VANTORO_RECORD_OFFSET(TAboardRecord, Days, 28, 32);

// One day of a margin record (72 bytes); the first value is its key, the clearing date.
struct TAboardDay {
    std::uint32_t Key;
    std::uint8_t Values[68];
};
static_assert(sizeof(TAboardDay) == 72);

// A price-volume table (40 bytes in its file, the entry count in place of the list).
struct TPriceTableRecord {
    std::int32_t Exchange; // 0
    char Code[20]; // 4
    std::uint32_t ClearingDate; // 24
    std::uint32_t Time; // 28
    std::uint32_t Volume; // 32
    TRecordList* Entries; // 36: TPriceEntry*
};
VANTORO_RECORD_OFFSET(TPriceTableRecord, Entries, 36, 40);

struct TPriceEntry {
    double Price;
    std::uint32_t Volume;
    std::uint32_t Reserved; // zero
};
static_assert(sizeof(TPriceEntry) == 16);

} // namespace records
