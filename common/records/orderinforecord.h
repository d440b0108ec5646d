// TOrderInfoRecord: what an order window fills from its entry when the user orders, handed to
// BookKeep's TransOrderInfo, which turns it into the order ticket (TOrderForm). 600 bytes on a
// 32-bit build, zero-filled before use. Texts are NUL-terminated code page 950 within their slot
// (19 characters in a 20-byte slot; no text runs into the next one); the four pointers are the
// order-server client's records of the order, never owned here.
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>

namespace records {

struct AccountRecord;
struct AccountPairRecord;
struct SymbolRecord;

struct TOrderInfoRecord {
    char Head[153]; // 0: not read by the store
    char LegSymbol[20]; // 153: the window's scratch: the second leg's option symbol code
    char LegSide[2]; // 173: the window's scratch: the second leg's side, "B" or "S"
    char CombinationCode[3]; // 175: "00", "01" for a two-leg order
    char SpreadMark[2]; // 178: "1", "2" for a two-leg price
    char BranchCode[20]; // 180: written by TransOrderInfo
    char AccountNo[20]; // 200: written by TransOrderInfo
    char AccountType[20]; // 220: written by TransOrderInfo (one letter)
    char FunctionCode[20]; // 240: written by TransOrderInfo ("I")
    char QuantityCopy[20]; // 260: the quantity again (foreign markets), decimal text
    char TradeType[20]; // 280: trade type, open/close or order-type code; its first character
    char ProductClass[20]; // 300: the order's market letter; its first character
    char SymbolCode[20]; // 320: the order symbol code
    char Text340[20]; // 340: not written by the window
    char Quantity[20]; // 360: decimal text
    char Price[20]; // 380: " 0a" and " 0b" are cut to " 0" by the store
    char Side[20]; // 400: "B" or "S"
    char OptionMark[20]; // 420: "O" for option orders
    char StopPrice[20]; // 440: stop price text (foreign futures)
    char TimeInForce[20]; // 460: "ROD", "IOC", "FOK" or the foreign futures order type
    char Attribute[20]; // 480: order attribute text; its second character 'Y' marks a day trade
    char SecondLeg[20]; // 500: second-leg text, its parts joined by '_'
    char StopType[20]; // 520: stop order type (foreign futures), decimal text
    char PriceType[20]; // 540: "LMT", "MKT" or "MTL"
    char Byte560; // 560: not written by the window
    char OrderKind[2]; // 561: two characters the store copies; not written by the window
    char Unused563[2]; // 563
    char HolderCode[16]; // 565: emerging-stock holder code
    std::uint8_t WarningCode; // 581: price-warning code of CheckOrdWarn, 0 = none
    std::uint8_t Pad582[2]; // 582
    SymbolRecord* OrderSymbol; // 584: the order symbol
    SymbolRecord* SecondSymbol; // 588: the second leg's order symbol, or null
    AccountRecord* Account; // 592: the order account
    AccountPairRecord* AccountPair; // 596: the account pair, or null
};
static_assert(offsetof(TOrderInfoRecord, LegSymbol) == 153);
static_assert(offsetof(TOrderInfoRecord, LegSide) == 173);
static_assert(offsetof(TOrderInfoRecord, CombinationCode) == 175);
static_assert(offsetof(TOrderInfoRecord, SpreadMark) == 178);
static_assert(offsetof(TOrderInfoRecord, BranchCode) == 180);
static_assert(offsetof(TOrderInfoRecord, FunctionCode) == 240);
static_assert(offsetof(TOrderInfoRecord, QuantityCopy) == 260);
static_assert(offsetof(TOrderInfoRecord, TradeType) == 280);
static_assert(offsetof(TOrderInfoRecord, ProductClass) == 300);
static_assert(offsetof(TOrderInfoRecord, SymbolCode) == 320);
static_assert(offsetof(TOrderInfoRecord, Quantity) == 360);
static_assert(offsetof(TOrderInfoRecord, Price) == 380);
static_assert(offsetof(TOrderInfoRecord, Side) == 400);
static_assert(offsetof(TOrderInfoRecord, OptionMark) == 420);
static_assert(offsetof(TOrderInfoRecord, StopPrice) == 440);
static_assert(offsetof(TOrderInfoRecord, TimeInForce) == 460);
static_assert(offsetof(TOrderInfoRecord, Attribute) == 480);
static_assert(offsetof(TOrderInfoRecord, SecondLeg) == 500);
static_assert(offsetof(TOrderInfoRecord, StopType) == 520);
static_assert(offsetof(TOrderInfoRecord, PriceType) == 540);
static_assert(offsetof(TOrderInfoRecord, OrderKind) == 561);
static_assert(offsetof(TOrderInfoRecord, HolderCode) == 565);
static_assert(offsetof(TOrderInfoRecord, WarningCode) == 581);
VANTORO_RECORD_OFFSET(TOrderInfoRecord, OrderSymbol, 584, 584);
VANTORO_RECORD_OFFSET(TOrderInfoRecord, SecondSymbol, 588, 592);
VANTORO_RECORD_OFFSET(TOrderInfoRecord, Account, 592, 600);
VANTORO_RECORD_OFFSET(TOrderInfoRecord, AccountPair, 596, 608);
VANTORO_RECORD_SIZE(TOrderInfoRecord, 600, 616);

} // namespace records
