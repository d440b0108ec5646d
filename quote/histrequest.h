// The history request frame built from what a window asks through OpenHistData (records::
// THistRequest) and from what the store's history record already holds; the request's flag bits.
#pragma once

#include "common/records/quoterecords.h"

#include <cstdint>
#include <string>

// Bits of THistRequest::Flags.
enum THistRequestFlags : std::uint32_t {
    hrReload = 0x00000001, // forget what the store holds and ask again
    hrNoMinuteTick = 0x00000010, // no minute-tick argument for tick requests
    hrMargin = 0x00000100, // also fill the margin record ("rdkarg=2,")
    hrFromStart = 0x80000000, // kinds 1 and 5: from the beginning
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
    std::uint8_t Flags = 0; // HistRequested, HistReleased, ...
    std::uint32_t LastDate = 0; // newest entry's date yyyymmdd
    std::uint32_t LastTime = 0; // newest entry's time hhmmss; 0xFFFFFFFF = none
};

// What the request reads besides R.
struct THistoryContext {
    bool HasExchange = false; // the symbol's exchange entry E was found
    std::uint32_t ValidDate = 0; // E's vdDate
    std::uint32_t TradeDate = 0; // E's dtDate
    std::uint32_t CurrentDate = 0; // the store's current date yyyymmdd
    std::int32_t EnableMinTick = 0; // the kernel's setting
    bool MarginWithoutData = false; // margin asked for, the margin record found and still empty
};

// The history request frame for R, or an empty text when R needs nothing (never requested,
// released, empty tick history, empty margin record, or a reload make it needed).
std::string BuildHistoryRequest(const records::THistRequest& request, const THistoryTarget& record,
                                const THistoryContext& context);
