// Entries of the trade-information tables (tick sizes and trading hours) that BrokerLink and
// PriceLink both keep (TickBeat.ini, the trade-time file) and that symbol records of either
// point to. Entries are plain memory blocks owned by their table; their band and session lists
// are owned by the entry. Little-endian; texts NUL-terminated code page 950.
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

namespace records {

// One price band: prices from Low up to High move in steps of Tick.
struct TTickBand {
    double Low;
    double High;
    double Tick;
};
static_assert(sizeof(TTickBand) == 24);

// TTickBeatEntry: one tick-size entry (exchange, tick-table id, validity period), 80 bytes on a
// 32-bit build. TTickBeat wraps it; every reader of its band list holds the process-wide
// tick-beat lock (TTickBeat's sync object) while it walks the bands.
struct TTickBeatEntry {
    std::int16_t Exchange; // 0
    std::uint8_t Zero2[2]; // 2
    std::int32_t PriceType; // 4: tick-table id of the symbols that use the entry
    char ServerStamp[16]; // 8: stamp text of an update; empty in stored entries
    char Comment[32]; // 24
    std::int16_t DecimalPoint; // 56: decimal places of prices
    std::uint8_t Denominator; // 58: fraction denominator; 0 for decimal prices
    std::uint8_t NumeratorDP; // 59: decimal places of a fraction's numerator
    std::uint8_t DisplayDP; // 60: display shift: prices on screen are times 10^DisplayDP
    std::uint8_t Zero61[3]; // 61
    std::int32_t StartDate; // 64: first date the entry applies to, yyyymmdd
    std::int32_t dtFinal; // 68: last date, yyyymmdd
    std::uint8_t Transient; // 72: non-zero: the entry is not saved
    std::uint8_t Zero73[3]; // 73
    TRecordList* Bands; // 76 (80 on a 64-bit build): list of TTickBand*
};
static_assert(offsetof(TTickBeatEntry, PriceType) == 4);
static_assert(offsetof(TTickBeatEntry, ServerStamp) == 8);
static_assert(offsetof(TTickBeatEntry, Comment) == 24);
static_assert(offsetof(TTickBeatEntry, DecimalPoint) == 56);
static_assert(offsetof(TTickBeatEntry, Denominator) == 58);
static_assert(offsetof(TTickBeatEntry, NumeratorDP) == 59);
static_assert(offsetof(TTickBeatEntry, DisplayDP) == 60);
static_assert(offsetof(TTickBeatEntry, StartDate) == 64);
static_assert(offsetof(TTickBeatEntry, dtFinal) == 68);
static_assert(offsetof(TTickBeatEntry, Transient) == 72);
VANTORO_RECORD_OFFSET(TTickBeatEntry, Bands, 76, 80);
VANTORO_RECORD_SIZE(TTickBeatEntry, 80, 88);

// One trading session of a trade-time entry.
struct TTradeSession {
    std::int32_t Start; // hhmm
    std::int32_t End; // hhmm
    std::int32_t Minutes;
    std::uint8_t NextDay; // the session text carried "T1"
    std::uint8_t Zero[3];
};
static_assert(sizeof(TTradeSession) == 16);

// TTradeTimeEntry: trading hours by exchange, price type and date range, 92 bytes on a 32-bit build.
struct TTradeTimeEntry {
    std::int16_t Exchange; // 0
    std::int16_t SubExchange; // 2: -1 in every loaded entry
    char Symbol[20]; // 4
    char KeyStr[10]; // 24
    char Comment[34]; // 34
    std::int32_t StartDate; // 68
    std::int32_t dtFinal; // 72
    std::int32_t PriceType; // 76
    std::int32_t TTLMins; // 80: trading minutes of the day
    std::uint8_t Transient; // 84
    std::uint8_t Zero85[3]; // 85
    TRecordList* Sessions; // 88: list of TTradeSession*
};
static_assert(offsetof(TTradeTimeEntry, Comment) == 34);
static_assert(offsetof(TTradeTimeEntry, StartDate) == 68);
static_assert(offsetof(TTradeTimeEntry, TTLMins) == 80);
VANTORO_RECORD_OFFSET(TTradeTimeEntry, Sessions, 88, 88);
VANTORO_RECORD_SIZE(TTradeTimeEntry, 92, 96);

} // namespace records
