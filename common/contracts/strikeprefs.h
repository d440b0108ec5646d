// StrikePrefs, the option parameter library: the 80-byte record it hands out by value and the
// callback type of its clients (StrikePrefsCallback, with the binding types). Shared by the library, the quote board and the parameters dialog.
#pragma once

#include "common/bindings/bindingtypes.h"

#include <cstddef>
#include <cstdint>

namespace records {
struct TRelInfoRecord;
} // namespace records

// One option product's pricing parameters. ProductId and ProductCode are the 24-byte relation key
// that PriceLink's RelationInfo takes. RelationHandle is the quote store's relation record: on a
// 64-bit build the pointer also takes the reserved word after it, so the record stays 80 bytes.
// Estimator is an id into the library's own table of estimators, opaque to callers.
struct TStrikePrefsItem {
    std::int32_t ProductId; // 0
    char ProductCode[20]; // 4: NUL-terminated, at most 19 characters
    records::TRelInfoRecord* RelationHandle; // 24: null = not resolved
#if UINTPTR_MAX == 0xFFFFFFFFu
    std::uint32_t Reserved1; // 28
#endif
    double DividendYield; // 32: percent
    double RisklessInterestRatio; // 40: percent
    double CustomSwingMeter; // 48: percent
    std::int32_t CustomHVSamplingDays; // 56
    std::int32_t UsedMode; // 60: 0 = custom volatility, else the historical one
    std::int32_t TradeDays; // 64
    std::uint32_t Estimator; // 68: 0 = none
    float ComputedVolatility; // 72: annualised fraction
    std::uint32_t Reserved2; // 76
};
static_assert(sizeof(TStrikePrefsItem) == 80, "the record is 80 bytes on both builds");
static_assert(offsetof(TStrikePrefsItem, ProductCode) == 4);
static_assert(offsetof(TStrikePrefsItem, RelationHandle) == 24);
static_assert(offsetof(TStrikePrefsItem, DividendYield) == 32);
static_assert(offsetof(TStrikePrefsItem, RisklessInterestRatio) == 40);
static_assert(offsetof(TStrikePrefsItem, CustomSwingMeter) == 48);
static_assert(offsetof(TStrikePrefsItem, CustomHVSamplingDays) == 56);
static_assert(offsetof(TStrikePrefsItem, UsedMode) == 60);
static_assert(offsetof(TStrikePrefsItem, TradeDays) == 64);
static_assert(offsetof(TStrikePrefsItem, Estimator) == 68);
static_assert(offsetof(TStrikePrefsItem, ComputedVolatility) == 72);
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(void*) == 4 && offsetof(TStrikePrefsItem, Reserved1) == 28, "32-bit: handle, then reserved");
#else
static_assert(sizeof(void*) == 8, "64-bit: the handle spans offsets 24 to 31");
#endif
