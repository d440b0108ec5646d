// PriceLink's exported entry points forward to one kernel, set by the library when it is
// loaded and cleared when it is unloaded. Without a kernel every entry point answers its neutral
// value (0, null, false; LoginServer 1); GetQuotePath and the field dictionary work anyway.
#pragma once

#include <cstdint>

class TQuoteKernel;

namespace records {

// Argument of ExchangeInfo: an exchange and a class text ("-" the exchange's default class;
// empty: any class).
struct TExchClassKey {
    std::int32_t Exchange;
    char ClassText[8];
};
static_assert(sizeof(TExchClassKey) == 12);

// Argument of OpenAboardData and OpenPriceTable.
struct TExchangeCodeKey {
    std::int32_t Exchange;
    char Code[20];
};
static_assert(sizeof(TExchangeCodeKey) == 24);

// Argument of FindBoardContent: exchange, board type and the two board numbers.
struct TBoardKey {
    std::int32_t Exchange;
    std::int32_t Type;
    std::int32_t Group;
    std::int32_t Id;
};
static_assert(sizeof(TBoardKey) == 16);

} // namespace records

void SetQuoteApiKernel(TQuoteKernel* kernel);
TQuoteKernel* QuoteApiKernel();
