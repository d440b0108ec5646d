// THistRequest: what a window asks of a symbol's history through OpenHistData, and the history
// request frame built from it and from what the store's history record already holds.
#pragma once

#include "common/records/recordtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace records {

// The history request (32 bytes, little-endian).
struct THistRequest {
    TSymbolKey Key;          // 0: exchange, sub-exchange, code
    std::uint8_t Kind;       // 24: 0 ticks; 1, 5 bars counted back; 2-4, 6-8 periods of years
    std::uint8_t Reserved;   // 25: 0
    std::uint16_t Period;    // 26: bar period count (1 for ticks), sent as is
    std::uint32_t Flags;     // 28: THistRequestFlags, count in bits 16-30
};
static_assert(sizeof(THistRequest) == 32);
static_assert(offsetof(THistRequest, Kind) == 24);
static_assert(offsetof(THistRequest, Period) == 26);
static_assert(offsetof(THistRequest, Flags) == 28);

} // namespace records

// Bits of THistRequest::Flags.
enum THistRequestFlags : std::uint32_t {
    hrReload = 0x00000001,       // forget what the store holds and ask again
    hrNoMinuteTick = 0x00000010, // no minute-tick argument for tick requests
    hrMargin = 0x00000100,       // also fill the margin record ("rdkarg=2,")
    hrFromStart = 0x80000000,    // kinds 1 and 5: from the beginning
};

inline constexpr std::uint32_t HistRequestCount(std::uint32_t flags)
{
    return (flags >> 16) & 0x7FFF;
}

// Bits of a history record's flags byte that the request reads and sets.
inline constexpr std::uint8_t HistRequested = 0x01;
inline constexpr std::uint8_t HistReleased = 0x10;

// What the request reads of the history record R (after the store emptied it on reload).
struct THistoryTarget {
    std::uint16_t Exchange = 0;
    std::uint16_t SubExchange = 0xFFFF;
    char Code[20] = {};
    std::uint8_t Kind = 0;
    std::uint16_t Period = 1;
    std::uint8_t Flags = 0;       // HistRequested, HistReleased, ...
    std::uint32_t LastDate = 0;   // newest entry's date yyyymmdd
    std::uint32_t LastTime = 0;   // newest entry's time hhmmss; 0xFFFFFFFF = none
};

// What the request reads besides R.
struct THistoryContext {
    bool HasExchange = false;        // the symbol's exchange entry E was found
    std::uint32_t ValidDate = 0;     // E's vdDate
    std::uint32_t TradeDate = 0;     // E's dtDate
    std::uint32_t CurrentDate = 0;   // the store's current date yyyymmdd
    std::int32_t EnableMinTick = 0;  // the kernel's setting
    bool MarginWithoutData = false;  // margin asked for, the margin record found and still empty
};

// The history request frame for R, or an empty text when R needs nothing (never requested,
// released, empty tick history, empty margin record, or a reload make it needed).
std::string BuildHistoryRequest(const records::THistRequest& request, const THistoryTarget& record,
                                const THistoryContext& context);
