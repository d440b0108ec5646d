// TOrderInfoRecord: what an order window is about to send, as BookKeep's TransOrderInfo fills it
// from the window's order entry block and as the store's formatting and check operations read
// it. It crosses library boundaries by pointer only (the caller owns it); its texts are text
// objects in the servers' code page.
#pragma once

#include "common/records/codepagetext.h"

#include <cstdint>

namespace records {

struct TOrderInfoRecord {
    std::int32_t Reserved = 0;
    CodePageText BranchCode;
    CodePageText AccountNo;
    std::uint8_t AccountType = 0;
    std::uint8_t FunctionCode = 0; // 'I' for a new order
    CodePageText Text1;
    CodePageText Text2;
    std::uint8_t ByteB = 0;
    char ProductClass = 0; // 'C', 'D', 'E', 'F', 'L', 'O', 'S', 'T'
    std::int16_t Exchange = 0;
    std::int16_t SubExchange = 0;
    CodePageText SymbolCode;
    std::int32_t Quantity = 0;
    std::int32_t ReservedCount = 0;
    CodePageText Price;
    std::uint8_t ByteD = 0;
    CodePageText PairKey;
    std::uint8_t Flag = 0;
    CodePageText TextF;
    CodePageText CompoundCode; // 10 characters when present
    CodePageText SecondLeg; // parts separated by '_'; the second part is the second symbol
    CodePageText Text4;
    std::uint8_t ExtraByte1 = 0;
    std::uint8_t ExtraByte2 = 0;
    std::uint8_t Flag2 = 0;
    CodePageText Text5;
    std::int32_t Number5 = 0;
    CodePageText Text6;
    std::int32_t Number6 = 0;
    CodePageText TextC;
    std::int32_t ValueA = 0;
    std::int32_t ValueG = 0;
    CodePageText TextE;
    CodePageText TextH;
    char YesNoFlag = 0; // 'Y' or 'N'
    std::uint8_t Denominator = 0;
    CodePageText ExtraText;
    std::uint8_t WarningLevel = 0;
};

} // namespace records
