// Position summaries of one reserve as HoldLedger's CheckReserve_T / CheckReserve_F fill them,
// and the caller-owned arrays they are appended to or replaced in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One group of trade methods of a securities summary (cash; margin; short).
struct TAG_RSVGROUP {
    std::int32_t Item0; // item 0 sum
    std::int32_t Item1Buy; // item 1 sum of details other than sells
    std::int32_t Item2Buy; // item 2 sum of details other than sells
    std::int32_t Item1Sell;
    std::int32_t Item2Sell;
    std::int32_t NetQty; // item 4, or computed from the sums when no item 4 came
};
static_assert(sizeof(TAG_RSVGROUP) == 24);

// Securities summary, 88 bytes.
struct TAG_RSVSTOCK {
    std::int32_t Qty3And13; // 0: item 4 of exchanges 3 and 13
    TAG_RSVGROUP Cash; // 4: trade method '0'
    std::int32_t Reserved28;
    std::int32_t Reserved32;
    TAG_RSVGROUP Margin; // 36: trade methods '1' and '3'
    TAG_RSVGROUP Short; // 60: trade methods '2' and '4'
    std::int32_t Reserved84;
};
static_assert(sizeof(TAG_RSVSTOCK) == 88);
static_assert(offsetof(TAG_RSVSTOCK, Cash) == 4);
static_assert(offsetof(TAG_RSVSTOCK, Margin) == 36);
static_assert(offsetof(TAG_RSVSTOCK, Short) == 60);

// Futures and options summary, 72 bytes.
struct TAG_RSVFUTURE {
    std::int32_t Item0Buy; // 0
    std::int32_t Item0Sell; // 4
    std::int32_t Item1Buy; // 8
    std::int32_t Item1Sell; // 12
    std::int32_t Item2Buy; // 16
    std::int32_t Item2Sell; // 20
    std::int32_t OffsetQty; // 24
    std::int32_t LongQty; // 28
    std::int32_t ShortQty; // 32
    std::int32_t Padding; // 36
    double BuyAmount; // 40: amounts of side 'B'
    double OtherAmount; // 48: amounts of every other side
    double Item5Other; // 56: item 5 of the last detail that is not a sell
    double Item5Sell; // 64: item 5 of the last sell
};
static_assert(sizeof(TAG_RSVFUTURE) == 72);
static_assert(offsetof(TAG_RSVFUTURE, OffsetQty) == 24);
static_assert(offsetof(TAG_RSVFUTURE, BuyAmount) == 40);
static_assert(offsetof(TAG_RSVFUTURE, Item5Sell) == 64);

using TRsvStockArray = std::vector<TAG_RSVSTOCK>;
using TRsvFutureArray = std::vector<TAG_RSVFUTURE>;
