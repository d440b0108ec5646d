// The history request frame built from what a window asks through OpenHistData (records::
// THistRequest) and from what the store's history record already holds. The request's flag bits
// sit beside the request record in common/records/quoterecords.h.
#pragma once

#include "common/records/quoterecords.h"

#include <cstdint>
#include <string>

using records::HistReleased;
using records::HistRequestCount;
using records::HistRequested;
using records::hrFromStart;
using records::hrMargin;
using records::hrNoMinuteTick;
using records::hrReload;
using records::THistRequestFlags;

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
