// Window links: a form publishes typed data items through its TSyncCtrl (common/synclist.h); the
// host relays them to the linked windows, which pull the items back one by one. The two messages
// and the records they carry.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>

class TForm;
class TSyncList;

inline constexpr UINT VNTR_SYNCPULL = 0x87D0; // wParam 1: count; 2: item at lParam >> 16
inline constexpr UINT VNTR_SYNCLINK = 0x87D1; // a link record (to the host) or a notice
inline constexpr WPARAM VNTR_SYNCCOUNT = 1;
inline constexpr WPARAM VNTR_SYNCITEM = 2;

// One data item: its kind, its size in bytes and the data (owned by the list that holds it).
struct TSyncItem {
    std::int32_t Id;
    std::int32_t Size;
    void* Data;
};
static_assert(offsetof(TSyncItem, Size) == 4 && offsetof(TSyncItem, Data) == 8,
              "id and size come first, then the data pointer");

// What a form sends to the host with VNTR_SYNCLINK (valid only during the call).
struct TSyncLinkRecord {
    TForm* Source;
    TForm* Frame;
    TForm* Child;
    TSyncList* List;
};

// What a linked window receives with VNTR_SYNCLINK: where to pull the items from.
struct TSyncNotice {
    HWND Window;
    std::int32_t Key;
    std::uint32_t Mask;
};
