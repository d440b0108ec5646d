// The quote notification that PriceLink posts to every window registered for a symbol or a kind
// of notice, and the request-status notice. Modules, BookKeep and the host read these; PriceLink
// posts them.
#pragma once

#include "platform/core/winmessages.h"

// wParam the changed record (or an exchange number or a code, as the format says);
// lParam format | subtype << 8 | extra << 16.
inline constexpr UINT WM_QUOTEUPDATE = 0x82F4;
// The request-status notice (wParam exchange, lParam format | subtype << 8).
inline constexpr UINT WM_QUOTEREQSTAT = 0x82F7;

inline constexpr LPARAM QuoteNotice(int format, int subtype, int extra = 0)
{
    return static_cast<LPARAM>((format & 0xFF) | ((subtype & 0xFF) << 8) | ((extra & 0xFFFF) << 16));
}
inline constexpr int QuoteNoticeFormat(LPARAM lParam)
{
    return static_cast<int>(lParam & 0xFF);
}
inline constexpr int QuoteNoticeSubtype(LPARAM lParam)
{
    return static_cast<int>((lParam >> 8) & 0xFF);
}
inline constexpr int QuoteNoticeExtra(LPARAM lParam)
{
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}

// Formats and subtypes that windows outside PriceLink act on.
namespace quotenotice {
inline constexpr int LoginResult = 14; // subtype 25: log-in accepted
inline constexpr int LoginAccepted = 25;
inline constexpr int Connection = 90; // subtypes 1 connected, 2 disconnected, 3 symbols ready
inline constexpr int Connected = 1;
inline constexpr int Disconnected = 2;
inline constexpr int SymbolsReady = 3;
} // namespace quotenotice
