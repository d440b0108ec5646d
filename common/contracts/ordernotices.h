// The report notices that BrokerLink's transfer thread posts to the window given by
// SetParentHandle and to every window registered with OpenOrderReport.
#pragma once

#include "platform/core/winmessages.h"

#include <cstddef>
#include <cstdint>

class TList;
class TOrderForm;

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

// BookKeep's message window (GetHandle) and the order forms registered with it
// (CreateOrdMsgRecvPtr). BookKeep relays every order notice to those forms as WM_BOOKKEEPNOTICE
// with the notice's own wParam and lParam, so the forms never register with BrokerLink.
inline constexpr UINT WM_BOOKKEEPNOTICE = WM_USER + 1; // 1025: an order notice, posted
inline constexpr UINT WM_BOOKKEEPPASSWORD = WM_USER + 3; // 1027: the order password was confirmed, posted
// Sent to BookKeep's window and passed on to every registered form at once, unchanged.
inline constexpr UINT WM_BOOKKEEPSETUP = WM_USER + 5; // 1029: lParam a record whose first int32 says what changed
inline constexpr UINT WM_BOOKKEEPBATCHADD = WM_USER + 9; // 1033 (shared, see WM_OTCBROKERPICKED): a batch-add request
// Sent by BookKeep straight to the batch window with closing tickets made from reserves: the high
// half names the batch window that takes them, the low half marks tickets made from reserves.
inline constexpr WPARAM BatchAddFromReserves = 0x20003;
// lParam of BatchAddFromReserves. The record, both lists and the tickets (TOrderForm*) live only
// for the call: the batch window copies what it keeps.
struct TReserveBatchTransfer {
    TList* Tickets; // TOrderForm*
    std::int32_t Reserved1; // 0
    std::int32_t Reserved2; // 0
    std::uint8_t Reserved3[3]; // 0
    std::uint8_t Kind; // 2: made from reserves
    TList* ReserveItems; // parallel to Tickets: the reserve record each ticket was made from
};
// lParam of a batch-add message of subcode 0 (the high half of wParam the side filter of the
// batch windows that take it): one order for a box. The record and what it points to live only
// for the call: the batch window copies the ticket.
struct TBatchClipRequest {
    TOrderForm* Ticket; // the order to add
    std::int32_t Reserved1;
    TList* Accounts; // records::AccountRecord* of the batch accounts (multi-account requests)
    char Box; // the box, a letter from "A"
    std::uint8_t MultiAccount; // 1: one row per valid account of the list
    std::uint8_t Reserved2;
    std::uint8_t Kind; // the row's kind
};
static_assert(offsetof(TBatchClipRequest, Accounts) == (sizeof(void*) == 4 ? 8 : 16));
static_assert(offsetof(TBatchClipRequest, Box) == (sizeof(void*) == 4 ? 12 : 24));
static_assert(offsetof(TBatchClipRequest, Kind) == (sizeof(void*) == 4 ? 15 : 27));
// lParam of a batch-add message of subcode 2: the orders to re-price, two parallel lists of
// order tickets (TOrderForm*) and their order reports (records::ReportEntry*), for the call only.
struct TBatchChaseRequest {
    TList* Tickets;
    TList* Reports;
};
inline constexpr UINT WM_BOOKKEEPQUOTE = WM_USER + 11; // 1035: a relation notice of PriceLink, sent
// A category-12 order notice is sent as this first, then posted as WM_BOOKKEEPNOTICE.
inline constexpr UINT WM_BOOKKEEPCONDITION = WM_USER + 14; // 1038
// Sent to BookKeep's window: lParam a record with a form name (NUL-terminated) at byte 20; passed
// on to the registered forms whose name contains it.
inline constexpr UINT WM_BOOKKEEPNAMED = WM_USER + 39; // 1063
inline constexpr std::size_t BookKeepNamedOffset = 20;
// Posted to BookKeep's window when the order password was confirmed; relayed as WM_BOOKKEEPPASSWORD.
inline constexpr UINT WM_ORDERPASSWORD = 0x8066;
