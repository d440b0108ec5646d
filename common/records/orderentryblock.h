// TOrderEntryBlock: what the order form fills when the user presses the order button, handed to
// BookKeep's TransOrderInfo (600 bytes on a 32-bit build). Texts are NUL-terminated code page 950
// in fixed fields; the pointers are the order client's records of the order.
#pragma once

#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"

#include <cstdint>

namespace records {

struct TOrderEntryBlock {
    char Head[180]; // 0: the order form's own data
    char BranchCode[20]; // 180: written by TransOrderInfo
    char AccountNo[20]; // 200: written by TransOrderInfo
    char AccountType[20]; // 220: written by TransOrderInfo (one letter)
    char FunctionCode[20]; // 240: written by TransOrderInfo ("I")
    char ValueA[20]; // 260: decimal text
    char ByteB[20]; // 280: its first character
    char ProductClass[20]; // 300: its first character
    char SymbolCode[20]; // 320
    char TextC[20]; // 340
    char Quantity[20]; // 360: decimal text
    char Price[20]; // 380: " 0a" and " 0b" are cut to " 0"
    char ByteD[20]; // 400: its first character
    char Unused[20]; // 420
    char TextE[20]; // 440
    char TextF[20]; // 460
    char CompoundCode[20]; // 480: its second character 'Y' sets the Y/N flag
    char SecondLeg[20]; // 500
    char ValueG[20]; // 520: decimal text
    char TextH[20]; // 540
    std::uint8_t Extra[24]; // 560: bytes 2 and 3, a text from byte 6, the warning level at byte 22
    SymbolRecord* FirstSymbol; // 584
    SymbolRecord* SecondSymbol; // 588
    AccountRecord* Account; // 592
    AccountPairRecord* AccountPair; // 596
};
static_assert(offsetof(TOrderEntryBlock, BranchCode) == 180);
static_assert(offsetof(TOrderEntryBlock, TextH) == 540);
static_assert(offsetof(TOrderEntryBlock, Extra) == 560);
VANTORO_RECORD_OFFSET(TOrderEntryBlock, FirstSymbol, 584, 584);
VANTORO_RECORD_OFFSET(TOrderEntryBlock, SecondSymbol, 588, 592);
VANTORO_RECORD_OFFSET(TOrderEntryBlock, Account, 592, 600);
VANTORO_RECORD_OFFSET(TOrderEntryBlock, AccountPair, 596, 608);
VANTORO_RECORD_SIZE(TOrderEntryBlock, 600, 616);

} // namespace records
