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
// lParam of a batch-add message of subcode 0 (the high half of wParam the batch windows that take
// it: 2 those of the order form's batch add, wParam 0x20000): one order for a box. Zero-filled by
// the sender; the record and what it points to live only for the call (BookKeep relays it
// synchronously), so a batch window copies the ticket and whatever else it keeps.
struct TBatchAddRequest {
    TOrderForm* Ticket; // the order to add
    std::int32_t Reserved1; // 0
    TList* Accounts; // records::AccountRecord* the order is meant for
    char Box; // the batch letter, "A" to "Z"
    std::uint8_t MultiAccount; // 1: one row per valid account of the list (BookKeep's by-all flag)
    std::uint8_t Reserved2; // 0
    std::uint8_t Kind; // the row's kind, 0 (copied into each batch row)
    std::int32_t Reserved3; // 0
};
static_assert(offsetof(TBatchAddRequest, Reserved1) == (sizeof(void*) == 4 ? 4 : 8));
static_assert(offsetof(TBatchAddRequest, Accounts) == (sizeof(void*) == 4 ? 8 : 16));
static_assert(offsetof(TBatchAddRequest, Box) == (sizeof(void*) == 4 ? 12 : 24));
static_assert(offsetof(TBatchAddRequest, MultiAccount) == (sizeof(void*) == 4 ? 13 : 25));
static_assert(offsetof(TBatchAddRequest, Kind) == (sizeof(void*) == 4 ? 15 : 27));
static_assert(offsetof(TBatchAddRequest, Reserved3) == (sizeof(void*) == 4 ? 16 : 28));
static_assert(sizeof(TBatchAddRequest) == (sizeof(void*) == 4 ? 20 : 32));
// wParam of the order form's batch add: batch windows of kind 2, one order.
inline constexpr WPARAM BatchAddOneOrder = 0x20000;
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
