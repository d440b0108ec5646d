// PriceLink's own messages, the update-list entry of the real-time ring and the registration
// list of windows. The log-in record lives with the other quote records.
#pragma once

#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "platform/core/winmessages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// To the notice thread: drain the send queue.
inline constexpr UINT WM_QUOTESEND = 0x82F5;
// To the frame thread: received blocks are waiting.
inline constexpr UINT WM_QUOTERAWDATA = WM_USER + 1;
// To the notice thread: the frame thread's notices up to this mark (lParam) have been handled.
inline constexpr UINT WM_QUOTENOTICEMARK = WM_USER + 2;
// To the kernel's hidden window: the notice thread's posts to windows up to this mark (lParam)
// have been handled.
inline constexpr UINT WM_QUOTEWINDOWMARK = WM_USER + 3;
// To the frame thread: replay the raw bytes of lParam (a heap vector the thread frees).
inline constexpr UINT WM_QUOTEREPLAY = WM_USER + 4;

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
