// PriceLink's own messages, the update-list entry of the real-time ring and the registration
// list of windows. The log-in record lives with the other quote records.
#pragma once

#include "common/records/quoterecords.h"
#include "platform/core/winmessages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The quote notification posted to registered windows: wParam the changed record (or an
// exchange or a code), lParam format | subtype << 8 | extra << 16.
inline constexpr UINT WM_QUOTEUPDATE = 0x82F4;
// To the notice thread: drain the send queue.
inline constexpr UINT WM_QUOTESEND = 0x82F5;
// The request-status notice (wParam exchange, lParam format | subtype << 8).
inline constexpr UINT WM_QUOTEREQSTAT = 0x82F7;
// To the frame thread: received blocks are waiting.
inline constexpr UINT WM_QUOTERAWDATA = WM_USER + 1;

inline constexpr LPARAM QuoteNotice(int format, int subtype, int extra = 0)
{
    return static_cast<LPARAM>((format & 0xFF) | ((subtype & 0xFF) << 8) | ((extra & 0xFFFF) << 16));
}

// Exchange numbers 1..30 address the per-exchange tables (slot 0 stays empty).
inline constexpr int QuoteExchangeSlots = 31;

// One update-list entry of the ring: the ids of the fields an update changed, in the order
// they were decoded.
struct TRealTimeEntry {
    std::int16_t Kind; // 0 real-time quote, 255 bid/ask
    std::uint8_t Count;
    std::uint8_t Zero;
    std::int16_t Ids[102];
};
static_assert(sizeof(TRealTimeEntry) == 208);
static_assert(offsetof(TRealTimeEntry, Ids) == 4);

// Windows registered for one kind of notice; no window twice.
using TWindowList = std::vector<HWND>;
