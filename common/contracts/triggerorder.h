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

// One order of an alert-order library's send queue: the caller's header and record as
// TriggerListExecute received them.
struct TriggerOrderItem {
    AccountHeader Header; // 0
    char Reserved[3]; // 33
    TOrderRecord Order; // 36
};
VANTORO_RECORD_OFFSET(TriggerOrderItem, Order, 36, 36);
VANTORO_RECORD_SIZE(TriggerOrderItem, 228, 228);

// The price words an alert order may carry in place of a price, with the code that goes to the
// order server: a code (char[30]) and its word (char[32]) a row, ended by a row with an empty
// code. Every matching row is applied in turn, so the last match wins ("市價" leaves as " 0").
struct TPriceWordRow {
    char Code[30];
    char Word[32];
};
static_assert(sizeof(TPriceWordRow) == 62);
inline constexpr TPriceWordRow PriceWordTable[] = {
    {"S0", "市價"},    {"+0", "漲停"},    {"0", "平盤"},  {"-0", "跌停"}, {"T0", "範圍市價"},
    {" 0a", "定盤價"}, {" 0b", "零股價"}, {" 0", "市價"}, {"A0", "競價"}, {"", ""}};

// Modal results the callback receives.
inline constexpr std::int32_t TriggerOrderDefined = 1;
inline constexpr std::int32_t TriggerOrderRemoved = 2;

} // namespace records
