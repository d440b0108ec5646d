// The report notices that BrokerLink's transfer thread posts to the window given by
// SetParentHandle and to every window registered with OpenOrderReport.
#pragma once

#include "platform/core/winmessages.h"

#include <cstdint>

// wParam the notice kind (NoticeKind), lParam a record owned by BrokerLink, -1 for "complete",
// or a number named with the kind.
inline constexpr UINT WM_ORDERNOTICE = 0x80C8;
// A server message: lParam the index of the text in the echo-message list.
inline constexpr UINT WM_ORDERMESSAGE = 0x806B;

// Notice kinds: category in the low 16 bits, function in the high 16 bits.
constexpr WPARAM NoticeKind(int category, int function)
{
    return static_cast<WPARAM>(static_cast<std::uint32_t>(function) << 16 | static_cast<std::uint16_t>(category));
}
constexpr int NoticeCategory(WPARAM kind)
{
    return static_cast<int>(kind & 0xFFFF);
}
constexpr int NoticeFunction(WPARAM kind)
{
    return static_cast<int>((kind >> 16) & 0xFFFF);
}
