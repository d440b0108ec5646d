// The alert-order contract: what a caller that keeps alert (conditional) orders hands to the
// alert-order libraries and what it gets back. PreOrderExecute shows the alert-order dialog for a
// quote symbol and returns the finished account header and order record through the request's
// callback; TriggerListExecute queues one stored order and sends every pending one.
#pragma once

#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"

#include <cstdint>

class TForm;

namespace records {

// The dialog's close callback: its copies of the header and the record (the callee copies what it
// keeps: the dialog frees itself after the close), a pointer to the modal result (1 defined and
// stored, 2 cancelled or removed), the owner when it is a form (else null) and the owner value.
using TTriggerOrderCallback = void (*)(AccountHeader* header, TOrderRecord* order, std::int32_t* modalResult,
                                       TForm* ownerForm, std::intptr_t ownerValue);

// Filled by the caller of PreOrderExecute.
struct TriggerOrderRequest {
    TTriggerOrderCallback Callback; // 0
    AccountHeader Header; // 4 (8 on a 64-bit build)
    char Reserved[3]; // 37
    TOrderRecord Order; // 40: its exchange 0 means "no order yet"
};
VANTORO_RECORD_OFFSET(TriggerOrderRequest, Header, 4, 8);
VANTORO_RECORD_OFFSET(TriggerOrderRequest, Order, 40, 44);
VANTORO_RECORD_SIZE(TriggerOrderRequest, 232, 240);

// Modal results the callback receives.
inline constexpr std::int32_t TriggerOrderDefined = 1;
inline constexpr std::int32_t TriggerOrderRemoved = 2;

} // namespace records
