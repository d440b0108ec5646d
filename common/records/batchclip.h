// The batch clip of the batch order window: its prepared orders as lists of batch entries by an
// integer key (one list per batch page, the recovery list under key 17 and the list of orders
// made from reserves under key 18). The batch orders module owns the clip, its lists, its entries
// and their tickets; BookKeep reads the clip to save it and appends entries it loads, which then
// belong to the module like the others.
#pragma once

#include "common/records/recordtypes.h"
#include "platform/core/list.h"

#include <cstdint>
#include <map>
#include <memory>

class TOrderForm;

namespace records {

struct ReportEntry;

// One batch entry.
struct TAG_BULKTICKETDATA {
    ReportEntry* Report; // the order-report list item the entry stands for (kind 1), else null
    std::uint8_t Kind; // 0 a new order of a batch page, 1 the recovery of an order, 2 made from reserves
    std::uint8_t Flag; // the batch module's flag byte (1 when it adds an entry), kept as it is
    char Text[22]; // the batch module's text; at most 19 characters are stored
    TOrderForm* Ticket; // the entry's order ticket, owned by the entry
    void* Extra; // the batch module's own pointer, never stored
};
VANTORO_RECORD_OFFSET(TAG_BULKTICKETDATA, Kind, 4, 8);
VANTORO_RECORD_OFFSET(TAG_BULKTICKETDATA, Flag, 5, 9);
VANTORO_RECORD_OFFSET(TAG_BULKTICKETDATA, Text, 6, 10);
VANTORO_RECORD_OFFSET(TAG_BULKTICKETDATA, Ticket, 28, 32);
VANTORO_RECORD_OFFSET(TAG_BULKTICKETDATA, Extra, 32, 40);
VANTORO_RECORD_SIZE(TAG_BULKTICKETDATA, 36, 48);

// The clip: keys in ascending order, each with a list (TList of TAG_BULKTICKETDATA*) or none.
struct TBatchData {
    std::map<std::int32_t, std::unique_ptr<TList>> Lists;
};

// The keys of the two special lists.
inline constexpr std::int32_t BatchRecoveryKey = 17;
inline constexpr std::int32_t BatchReservesKey = 18;

} // namespace records
