// Sums of a reserve's position details (securities and futures) and the store modes of the
// CheckReserve exports: 0 answer only, 1 append, 2 replace the element at an index.
#pragma once

#include "common/records/reservesummary.h"

#include <cstdint>

namespace records {
struct ReserveRecord;
} // namespace records

// Fills summary from the reserve's details in use; true while the reserve holds a position.
bool SummarizeStockReserve(const records::ReserveRecord* reserve, TAG_RSVSTOCK& summary);
bool SummarizeFutureReserve(const records::ReserveRecord* reserve, TAG_RSVFUTURE& summary);

// The summary, then the store mode applied to the caller's array (which may be null for mode 0).
bool CheckStockReserve(const records::ReserveRecord* reserve, TRsvStockArray* array, std::uint8_t mode,
                       std::int32_t index);
bool CheckFutureReserve(const records::ReserveRecord* reserve, TRsvFutureArray* array, std::uint8_t mode,
                        std::int32_t index);
