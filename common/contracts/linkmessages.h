// Window links: a form publishes typed data items through its TSyncCtrl
// (common/forms/synclist.h); the host relays them to the linked windows, which pull the items back
// one by one. The two messages and the records they carry.
#pragma once

#include "common/records/recordtypes.h"
#include "platform/core/winmessages.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>

class TForm;
class TSyncList;

inline constexpr UINT VNTR_SYNCPULL = 0x87D0; // wParam 1: count; 2: item at lParam >> 16
inline constexpr UINT VNTR_SYNCLINK = 0x87D1; // a link record (to the host) or a notice
// A window hosted inside a composite window (a shell of other modules' windows) hands its link
// record to that composite first (wParam the sender, lParam the TSyncLinkRecord), so that the
// windows of one composite hear each other whether or not the frame links the composite.
inline constexpr UINT VNTR_SYNCHOSTED = 0x87D4;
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

// The Id of an item a form publishes carries the item's kind in its low 16 bits and the kind's
// sub-kind in its high 16 bits (0 for items that have none).
constexpr std::int32_t SyncItemId(int kind, int subKind)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(subKind) << 16 | static_cast<std::uint16_t>(kind));
}
constexpr int SyncItemKind(std::int32_t id)
{
    return static_cast<int>(static_cast<std::uint32_t>(id) & 0xFFFF);
}
constexpr int SyncItemSubKind(std::int32_t id)
{
    return static_cast<int>(static_cast<std::uint32_t>(id) >> 16);
}

namespace records {
struct AccountPairRecord;
struct ExchangeInfoRecord;
struct ProductRecord;
struct SymbolRecord;
struct CompositeRecord;
} // namespace records

// The order form's window-sync record, in both directions: the account and symbol records an
// order form sends (item ids 0x10002 and 0x20002) and the prepared order a linked window hands to
// an order form (item kind 2, sub-kind 3). The records it points at belong to the order link of
// the process. The order kind picks the panel of a prepared order (0 stock, 1 futures or options,
// 2 complex option, 8 emerging stock); the form passes the prepared order's other fields on to
// that panel without reading them. On a 32-bit build the record is 248 bytes at the offsets
// asserted below; here every slot that holds a pointer or a Tag is pointer-sized, so the fields
// move and the record grows.
struct tagSyncOrderData {
    std::int32_t OrderKind; // 0
    std::intptr_t Group; // 4: the log-in group entry (Tag of the group box)
    union {
        records::AccountPairRecord* AccountPair; // 8
        std::intptr_t AccountSlot;
    };
    std::int32_t Reserved12; // 12
    records::SymbolRecord* OrderSymbol; // 16
    char Text20[128]; // 20
    std::uint8_t Data148[48]; // 148
    char Text196[16]; // 196
    std::uint8_t Byte212; // 212
    std::uint8_t Reserved213[3];
    records::ExchangeInfoRecord* Exchange; // 216
    std::int32_t TabIndex; // 220
    union {
        std::int32_t Value224; // 224: a prepared order's value
        std::uint8_t SingleAccount; // 224: the sender applies a single account
    };
    char MarketLetter; // 228
    std::uint8_t Reserved229[3];
    // A complex option order: its two legs' order symbols, the composite position it closes (none
    // for a new strategy) and the product entry of the form's complex product box.
    records::SymbolRecord* FirstLeg; // 232
    records::SymbolRecord* SecondLeg; // 236
    records::CompositeRecord* CompositePos; // 240
    records::ProductRecord* Product; // 244
};
// Each field at its 32-bit offset and at its offset on this 64-bit layout.
#define VNTR_SYNCORDER_AT(field, offset32, offset64)                                                                   \
    static_assert(offsetof(tagSyncOrderData, field) == (sizeof(void*) == 4 ? (offset32) : (offset64)))
VNTR_SYNCORDER_AT(Group, 4, 8);
VNTR_SYNCORDER_AT(AccountPair, 8, 16);
VNTR_SYNCORDER_AT(Reserved12, 12, 24);
VNTR_SYNCORDER_AT(OrderSymbol, 16, 32);
VNTR_SYNCORDER_AT(Text20, 20, 40);
VNTR_SYNCORDER_AT(Data148, 148, 168);
VNTR_SYNCORDER_AT(Text196, 196, 216);
VNTR_SYNCORDER_AT(Byte212, 212, 232);
VNTR_SYNCORDER_AT(Exchange, 216, 240);
VNTR_SYNCORDER_AT(TabIndex, 220, 248);
VNTR_SYNCORDER_AT(Value224, 224, 252);
VNTR_SYNCORDER_AT(MarketLetter, 228, 256);
VNTR_SYNCORDER_AT(FirstLeg, 232, 264);
VNTR_SYNCORDER_AT(SecondLeg, 236, 272);
VNTR_SYNCORDER_AT(CompositePos, 240, 280);
VNTR_SYNCORDER_AT(Product, 244, 288);
#undef VNTR_SYNCORDER_AT
static_assert(sizeof(void*) != 4 || sizeof(tagSyncOrderData) == 248, "248 bytes on a 32-bit build");
static_assert(sizeof(void*) != 8 || sizeof(tagSyncOrderData) == 296, "296 bytes on a 64-bit build");

// Item ids of the order form's window-sync records.
inline constexpr std::int32_t VNTR_SYNCSYMBOLRECORD = 0x10002;
inline constexpr std::int32_t VNTR_SYNCACCOUNTRECORD = 0x20002;

// What the emerging stocks' broker window sends with the symbol key (item 0) when a broker's
// quote is picked: the order hint (item 1) and the broker id (item 0x10001, which shares mask bit
// 1 with item 1).
inline constexpr std::int32_t VNTR_SYNCORDERHINT = 1;
inline constexpr std::int32_t VNTR_SYNCBROKERID = 0x10001;
struct TSyncOrderHint {
    std::int16_t Side; // 0 none, 1 the broker sells (an ask), 2 the broker buys (a bid)
    std::int16_t Reserved;
    std::int32_t PriceKind; // -1: Price holds the price; 4: take the symbol's last trade price
    char Price[8]; // zero-terminated
};
static_assert(sizeof(TSyncOrderHint) == 16);
inline constexpr std::int16_t OrderHintNone = 0;
inline constexpr std::int16_t OrderHintAsk = 1;
inline constexpr std::int16_t OrderHintBid = 2;
inline constexpr std::int32_t OrderHintPriceText = -1;
inline constexpr std::int32_t OrderHintLastPrice = 4;
struct TSyncBrokerId {
    char Id[16]; // zero-terminated
};
static_assert(sizeof(TSyncBrokerId) == 16);

// A symbol with a price picked from a quote list (item kind 1, record kind 2): the related-quote
// window sends it when a bid, ask or last price is double-clicked. No pointer in it: 40 bytes on
// every build.
inline constexpr std::int32_t VNTR_SYNCSYMBOLPRICE = 0x20001;
struct TSyncSymbolPrice {
    records::TSymbolKey Key;
    std::int16_t PriceKind; // 1 bid, 2 ask, 0 last price
    std::int16_t Reserved;
    std::int32_t PriceMode; // -1: Price holds the price
    char Price[8]; // the price text's first 8 bytes, not terminated when 8 long
};
static_assert(sizeof(TSyncSymbolPrice) == 40);
static_assert(offsetof(TSyncSymbolPrice, PriceKind) == 24 && offsetof(TSyncSymbolPrice, Price) == 32);

// Posted by the emerging stocks' full-information window to the window that opened it: wParam a
// broker quote record of the quote store, lParam 1 for its ask, 2 for its bid. WM_USER+9 (1033)
// is shared: VNTR_GETMDICHILD (hostservices.h) and WM_BOOKKEEPBATCHADD (ordernotices.h) use the
// same number toward other windows.
inline constexpr UINT WM_OTCBROKERPICKED = WM_USER + 9;

class TOptStrategy;

// An option strategy a linked window hands over (item kind 3, sub-kind 5, or through the symbol
// message below): its first field is 5 for a strategy the form applies; the strategy object
// (the sender's, valid during the call) with its type, sub-type and leg template; the quantity;
// the price, NaN for none. The bytes between are the sender's and are not read. On a 32-bit
// build the pointer is at 4, the quantity at 24, the price at 32 and the record 36 bytes; here
// the pointer is pointer-sized at 8, so the quantity is at 32, the price at 40 and the record 48.
struct TLinkedOptionStrategy {
    std::int32_t Kind;
    TOptStrategy* Strategy;
    std::uint8_t Reserved[16];
    std::int32_t Quantity;
    std::uint8_t Reserved2[4];
    float Price;
};
static_assert(offsetof(TLinkedOptionStrategy, Strategy) == (sizeof(void*) == 4 ? 4 : 8));
static_assert(offsetof(TLinkedOptionStrategy, Quantity) == (sizeof(void*) == 4 ? 24 : 32));
static_assert(offsetof(TLinkedOptionStrategy, Price) == (sizeof(void*) == 4 ? 32 : 40));
static_assert(sizeof(void*) != 4 || sizeof(TLinkedOptionStrategy) == 36);
static_assert(sizeof(void*) != 8 || sizeof(TLinkedOptionStrategy) == 48);

// The record of the symbol message an order form takes (WM_USER+8, lParam its address, valid
// during the call): the symbol parts, then a pointer slot for an option strategy or none. On a
// 32-bit build the pointer is at 60; here it is pointer-sized at 64.
inline constexpr UINT WM_ORDERFORMSYMBOL = WM_USER + 8;
struct TOrderFormSymbolMessage {
    std::uint8_t Valid; // set when the side-and-price block is filled
    std::uint8_t Reserved[3];
    std::uint8_t Key[24]; // 4: exchange, sub-exchange, symbol code char[20]
    std::uint8_t Detail[16]; // 28: the side (16-bit, 1 buy, 2 sell), then the price
    char Text[16]; // 44
    TLinkedOptionStrategy* Strategy;
};
static_assert(offsetof(TOrderFormSymbolMessage, Key) == 4 && offsetof(TOrderFormSymbolMessage, Detail) == 28);
static_assert(offsetof(TOrderFormSymbolMessage, Strategy) == (sizeof(void*) == 4 ? 60 : 64));
static_assert(sizeof(void*) != 4 || sizeof(TOrderFormSymbolMessage) == 64);
static_assert(sizeof(void*) != 8 || sizeof(TOrderFormSymbolMessage) == 72);

// The side of a single-leg option position changed in the strategy explanation window: sent to
// its owner (wParam 0, lParam 1 buy, 2 sell) so a container passes it on to the forms it hosts,
// which take it the same way.
inline constexpr UINT WM_OPTIONLEGSIDE = WM_USER + 19; // 1043

// The order form and the window that hosts it: the form asks its host to show the certificate
// set-up of the chosen account (wParam non-zero: the flag the set-up takes), tells it to refresh
// its report page, and announces its caption text (sent, lParam a NUL-terminated UTF-8 text valid
// during the call); the host makes the form select an account pair and a tab.
inline constexpr UINT WM_ORDERFORMCERTSETUP = WM_USER + 20; // 1044
inline constexpr UINT WM_ORDERFORMREFRESHREPORT = WM_USER + 21; // 1045, to the hosting window
inline constexpr UINT WM_ORDERFORMSELECTACCOUNT = WM_USER + 25; // 1049, lParam a TOrderFormAccountChoice
inline constexpr UINT WM_ORDERFORMCAPTION = WM_USER + 43; // 1067, to the hosting window
// The container that hosts an order form and a report form: the order form logs out its chosen
// account (sent, 0, 0); the container applies a screen-size preset to itself (wParam the preset,
// 0 the saved one) and then tells the report form that its size may have changed (sent, 0, 0).
inline constexpr UINT WM_ORDERFORMLOGOUTACCOUNT = WM_USER + 42; // 1066, to the hosted order form
inline constexpr UINT WM_CONTAINERPRESET = WM_USER + 31; // 1055, to the container itself
inline constexpr UINT WM_REPORTFORMPRESET = WM_USER + 35; // 1059, to the hosted report form
// What WholeTicket's CreateWholeTicketForm delivers to the container it brings to the front.
struct TContainerMessage {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};
// The same number to an option container (StrikeGrid, TwinStrike): show the tick slot, after a
// linked option pair has been handed to the boards.
inline constexpr UINT WM_OPTIONSHOWTICKS = WM_ORDERFORMCERTSETUP; // 1044

// The record of WM_ORDERFORMSELECTACCOUNT (lParam its address, valid during the call): the tab's
// page index in its first byte and the account pair in the pointer slot after it. On a 32-bit
// build the pair is at 4 in 8 bytes; here it is pointer-sized at 8.
struct TOrderFormAccountChoice {
    std::uint8_t TabIndex;
    records::AccountPairRecord* Pair;
};
static_assert(offsetof(TOrderFormAccountChoice, Pair) == sizeof(void*));
static_assert(sizeof(TOrderFormAccountChoice) == 2 * sizeof(void*));

namespace records {
struct AccountRecord;
} // namespace records

// The ladders' account link (item SyncItemId(2, 4)); LivePledge sends the same record. Two zero
// words, then an account pair (its order account is meant) or, without one, the order account.
// 16 bytes as the record was laid out with 32-bit pointers, 24 with 64-bit ones.
inline constexpr std::int32_t VNTR_SYNCLADDERACCOUNT = SyncItemId(2, 4);
struct TLadderAccountLink {
    std::int32_t Reserved1;
    std::int32_t Reserved2;
    records::AccountPairRecord* AccountPair;
    records::AccountRecord* Account;
};
static_assert(offsetof(TLadderAccountLink, AccountPair) == 8);
static_assert(offsetof(TLadderAccountLink, Account) == 8 + sizeof(void*));
static_assert(sizeof(TLadderAccountLink) == 8 + 2 * sizeof(void*));

// An option board's at-the-money pair (item 0x60003): the call and put records of the strike
// next above the underlying's last price, with the side each stands for (0 none, 1 bid, 2 ask).
// 16 bytes on a 32-bit build; the record slots are pointer-sized here.
namespace records {
struct TQuoteSymbolRecord;
} // namespace records
inline constexpr std::int32_t VNTR_SYNCOPTIONPAIR = SyncItemId(3, 6);
struct TSyncOptionPair {
    std::int32_t Kind = 6; // 0
    records::TQuoteSymbolRecord* Call = nullptr; // 4
    records::TQuoteSymbolRecord* Put = nullptr; // 8
    std::uint8_t CallSide = 0; // 12
    std::uint8_t PutSide = 0; // 13
    std::uint8_t Reserved14[2] = {}; // 14
};
#define VNTR_SYNCOPTIONPAIR_AT(field, offset32, offset64)                                                              \
    static_assert(offsetof(TSyncOptionPair, field) == (sizeof(void*) == 4 ? (offset32) : (offset64)))
VNTR_SYNCOPTIONPAIR_AT(Call, 4, 8);
VNTR_SYNCOPTIONPAIR_AT(Put, 8, 16);
VNTR_SYNCOPTIONPAIR_AT(CallSide, 12, 24);
VNTR_SYNCOPTIONPAIR_AT(PutSide, 13, 25);
VNTR_SYNCOPTIONPAIR_AT(Reserved14, 14, 26);
#undef VNTR_SYNCOPTIONPAIR_AT
static_assert(sizeof(void*) != 4 || sizeof(TSyncOptionPair) == 16, "16 bytes on a 32-bit build");
static_assert(sizeof(void*) != 8 || sizeof(TSyncOptionPair) == 32, "32 bytes on a 64-bit build");

// An option board's chain (item 0x30003): the first record of the product's chain; the receivers
// read the fixed marks as they stand, so every byte is set as the board always sent it.
// 72 bytes on a 32-bit build, the first chain record at 8 on both.
inline constexpr std::int32_t VNTR_SYNCOPTIONCHAIN = SyncItemId(3, 3);
struct TSyncOptionChain {
    std::int32_t Kind = 3; // 0
    std::uint8_t Mark4 = 0xFF; // 4
    std::uint8_t Reserved5[3] = {};
    records::TQuoteSymbolRecord* First = nullptr; // 8
    std::int32_t Value12 = 0; // 12
    std::uint8_t Mark16 = 0xFF; // 16
    std::uint8_t Reserved17[3] = {};
    std::int32_t Value20 = 0; // 20
    std::int32_t Value24 = 0; // 24
    std::uint8_t Mark28[3] = {0xFF, 0xFF, 0xFF}; // 28
    std::uint8_t Reserved31 = 0;
    std::int32_t Values32[6] = {}; // 32
    std::int32_t One56 = 1; // 56
    std::int32_t One60 = 1; // 60
    std::uint8_t One64[2] = {1, 1}; // 64
    std::uint8_t Mark66[2] = {0xFF, 0xFF}; // 66
    std::int32_t Value68 = 0; // 68
};
#define VNTR_SYNCOPTIONCHAIN_AT(field, offset32, offset64)                                                             \
    static_assert(offsetof(TSyncOptionChain, field) == (sizeof(void*) == 4 ? (offset32) : (offset64)))
VNTR_SYNCOPTIONCHAIN_AT(Mark4, 4, 4);
VNTR_SYNCOPTIONCHAIN_AT(First, 8, 8);
VNTR_SYNCOPTIONCHAIN_AT(Value12, 12, 16);
VNTR_SYNCOPTIONCHAIN_AT(Mark16, 16, 20);
VNTR_SYNCOPTIONCHAIN_AT(Value20, 20, 24);
VNTR_SYNCOPTIONCHAIN_AT(Value24, 24, 28);
VNTR_SYNCOPTIONCHAIN_AT(Mark28, 28, 32);
VNTR_SYNCOPTIONCHAIN_AT(Values32, 32, 36);
VNTR_SYNCOPTIONCHAIN_AT(One56, 56, 60);
VNTR_SYNCOPTIONCHAIN_AT(One60, 60, 64);
VNTR_SYNCOPTIONCHAIN_AT(One64, 64, 68);
VNTR_SYNCOPTIONCHAIN_AT(Mark66, 66, 70);
VNTR_SYNCOPTIONCHAIN_AT(Value68, 68, 72);
#undef VNTR_SYNCOPTIONCHAIN_AT
static_assert(sizeof(void*) != 4 || sizeof(TSyncOptionChain) == 72, "72 bytes on a 32-bit build");
static_assert(sizeof(void*) != 8 || sizeof(TSyncOptionChain) == 80, "80 bytes on a 64-bit build");

// A board's symbol (item 4): the board's TileBank index (-1 without TileBank) and the symbol's
// quote record. 8 bytes on a 32-bit build; the record is pointer-sized here.
inline constexpr std::int32_t VNTR_SYNCBOARDSYMBOL = 4;
struct TSyncBoardSymbol {
    std::int32_t BoardIndex = -1; // 0
    records::TQuoteSymbolRecord* Record = nullptr; // 4
};
static_assert(offsetof(TSyncBoardSymbol, Record) == (sizeof(void*) == 4 ? 4 : 8));
static_assert(sizeof(void*) != 4 || sizeof(TSyncBoardSymbol) == 8, "8 bytes on a 32-bit build");

// A board's order request (item 1, no pointer: 16 bytes on every build): the price side, 'D'
// for a derived symbol's cell text, the quote field whose value is the price (-1: the text).
struct TSyncBoardOrder {
    std::int16_t Side = 0; // 0 last, 1 bid, 2 ask
    std::int16_t Derived = 0; // 68 ('D') or 0
    std::int32_t PriceField = -1;
    char Price[8] = {}; // "市價" or the cell text's first 8 bytes, cut at a character's start
};
static_assert(sizeof(TSyncBoardOrder) == 16 && offsetof(TSyncBoardOrder, Price) == 8);

// The put/call chooser's pick (item 0x70003): kind 7, the chosen record in its slot, the other 0.
// 16 bytes on a 32-bit build.
inline constexpr std::int32_t VNTR_SYNCOPTIONCHOICE = SyncItemId(3, 7);
struct TSyncOptionChoice {
    std::int32_t Kind = 7; // 0
    records::TQuoteSymbolRecord* Call = nullptr; // 4
    records::TQuoteSymbolRecord* Put = nullptr; // 8
    std::uint8_t Reserved12[2] = {}; // 12
};
static_assert(offsetof(TSyncOptionChoice, Put) == (sizeof(void*) == 4 ? 8 : 16));
static_assert(sizeof(void*) != 4 || sizeof(TSyncOptionChoice) == 16, "16 bytes on a 32-bit build");

// A prepared order a board hands to the order forms (item kind 2, sub-kind 3): a
// tagSyncOrderData with the account pair, the order symbol and the quantity filled.
inline constexpr std::int32_t VNTR_SYNCPREPAREDORDER = SyncItemId(2, 3);

// A board's symbols handed to the chart it embeds (VNTR_CUSTOMNOTICE with wParam
// VNTR_CHARTBOARDSYMBOLS, sent): the count, the quote records, the place of the chosen one
// among them and the selection board's period (-1 for none). The array lives only for the send:
// the chart copies what it keeps. 16 bytes on a 32-bit build; the array slot is pointer-sized.
inline constexpr WPARAM VNTR_CHARTBOARDSYMBOLS = 2;
struct TChartBoardSymbols {
    std::int32_t Count = 0; // 0
    records::TQuoteSymbolRecord* const* Records = nullptr; // 4
    std::int32_t Index = -1; // 8
    std::int32_t Period = -1; // 12
};
static_assert(offsetof(TChartBoardSymbols, Records) == (sizeof(void*) == 4 ? 4 : 8));
static_assert(offsetof(TChartBoardSymbols, Index) == (sizeof(void*) == 4 ? 8 : 16));
static_assert(offsetof(TChartBoardSymbols, Period) == (sizeof(void*) == 4 ? 12 : 20));
static_assert(sizeof(void*) != 4 || sizeof(TChartBoardSymbols) == 16, "16 bytes on a 32-bit build");
