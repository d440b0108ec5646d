// The request records that order forms hand to TicketKit's exports: the modify/delete request of
// CreateModDelOrderForm and the reference-price table's request of CreatePriceTable. Both are
// filled by the caller (zeroed first) and read in place; their pointers are never freed by the
// library. The field order and widths are those of the 32-bit build; pointers take their own
// width here, so the 64-bit offsets follow from natural alignment.
#pragma once

#include "common/records/recordtypes.h"

#include <cstddef>
#include <cstdint>

class TCustomEdit;
class TForm;
class TOrderForm;

namespace records {

struct ReportEntry;
struct SymbolRecord;
struct ExchangeInfoRecord;
struct TTickBeatEntry;

// TModDelRequest: 44 bytes on a 32-bit build.
struct TModDelRequest {
    char FunctionCode; // 0: 'C' change, 'D' delete; the dialog turns a re-entered change into 'D'
    std::uint8_t Zero1[3]; // 1
    ReportEntry* Report; // 4: the order's report node (report mode; may be null in ticket mode)
    std::uint32_t TradeUnit; // 8: shares a lot; carried
    std::uint8_t ShowSecondQty; // 12: show the display-quantity row
    std::uint8_t RaiseAllowed; // 13: the quantity may exceed the remaining quantity
    std::uint8_t HasStopPart; // 14: the order has a stop or touch part
    std::uint8_t ReenterAllowed; // 15: a price change may be carried out as delete and re-entry
    std::uint8_t Reentered; // 16: set when the change became delete and re-entry
    char NewPrice[21]; // 17: the new price text, NUL-terminated
    std::uint8_t SubMode; // 38: ticket mode: 0 price and quantities, 1 price only, 2 price and quantity
    std::uint8_t FocusQuantity; // 39: the dialog opens with the caret in the quantity (zero: the first field)
    TOrderForm* Ticket; // 40: the caller's order ticket
};
static_assert(offsetof(TModDelRequest, FunctionCode) == 0);
VANTORO_RECORD_OFFSET(TModDelRequest, Report, 4, 8);
VANTORO_RECORD_OFFSET(TModDelRequest, TradeUnit, 8, 16);
VANTORO_RECORD_OFFSET(TModDelRequest, ShowSecondQty, 12, 20);
VANTORO_RECORD_OFFSET(TModDelRequest, RaiseAllowed, 13, 21);
VANTORO_RECORD_OFFSET(TModDelRequest, HasStopPart, 14, 22);
VANTORO_RECORD_OFFSET(TModDelRequest, ReenterAllowed, 15, 23);
VANTORO_RECORD_OFFSET(TModDelRequest, Reentered, 16, 24);
VANTORO_RECORD_OFFSET(TModDelRequest, NewPrice, 17, 25);
VANTORO_RECORD_OFFSET(TModDelRequest, SubMode, 38, 46);
VANTORO_RECORD_OFFSET(TModDelRequest, Ticket, 40, 48);
VANTORO_RECORD_SIZE(TModDelRequest, 44, 56);

// TPriceTableRequest: 48 bytes on a 32-bit build. The price edit's tag is the table kind.
struct TPriceTableRequest {
    SymbolRecord* OrderSymbol; // 0: required
    char Side; // 4: 'B' or 'S' on the stock kinds, else 0; carried
    std::uint8_t Zero5[3]; // 5
    TCustomEdit* PriceEdit; // 8: receives the picked price; required
    ExchangeInfoRecord* Exchange; // 12: required
    TTickBeatEntry* TickBeat; // 16: required
    std::uint8_t Compound; // 20: the ticket has a second leg
    std::uint8_t ReturnDigital; // 21: the caller's setting; carried
    std::uint8_t Zero22[2]; // 22
    std::int32_t MarketMode; // 24: 0 none, 1 market-to-limit and range market, 2 market
    std::int32_t Levels; // 28: bid/ask levels to show
    TForm* Owner; // 32: gets the focus back when the table closes; may be null
    TCustomEdit* NumeratorEdit; // 36: numerator of fraction prices; may be null
    SymbolRecord* SecondSymbol; // 40: second leg; may be null
    std::uint8_t StrategyType; // 44: option strategy of kind 5
    std::uint8_t Zero45[3]; // 45
};
static_assert(offsetof(TPriceTableRequest, OrderSymbol) == 0);
VANTORO_RECORD_OFFSET(TPriceTableRequest, Side, 4, 8);
VANTORO_RECORD_OFFSET(TPriceTableRequest, PriceEdit, 8, 16);
VANTORO_RECORD_OFFSET(TPriceTableRequest, Exchange, 12, 24);
VANTORO_RECORD_OFFSET(TPriceTableRequest, TickBeat, 16, 32);
VANTORO_RECORD_OFFSET(TPriceTableRequest, Compound, 20, 40);
VANTORO_RECORD_OFFSET(TPriceTableRequest, ReturnDigital, 21, 41);
VANTORO_RECORD_OFFSET(TPriceTableRequest, MarketMode, 24, 44);
VANTORO_RECORD_OFFSET(TPriceTableRequest, Levels, 28, 48);
VANTORO_RECORD_OFFSET(TPriceTableRequest, Owner, 32, 56);
VANTORO_RECORD_OFFSET(TPriceTableRequest, NumeratorEdit, 36, 64);
VANTORO_RECORD_OFFSET(TPriceTableRequest, SecondSymbol, 40, 72);
VANTORO_RECORD_OFFSET(TPriceTableRequest, StrategyType, 44, 80);
VANTORO_RECORD_SIZE(TPriceTableRequest, 48, 88);

} // namespace records
