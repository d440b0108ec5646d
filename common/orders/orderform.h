// TOrderForm: the order ticket a module fills (or copies from a report to change or cancel that
// order), flattened by ToOrderRecord into the 192-byte record the order entry points take.
// Texts are in the order server's code page.
#pragma once

#include "common/records/codepagetext.h"

#include <cstdint>

namespace records {
struct ChangeRequest;
struct EntrustRecord;
struct TOrderRecord;
} // namespace records

// The price types a ticket names.
inline constexpr const char* kPriceTypeLimit = "LMT";
inline constexpr const char* kPriceTypeMarket = "MKT";
inline constexpr const char* kPriceTypeMarketToLimit = "MTL";

class TOrderForm {
public:
    // Fills the ticket from a report (or leaves it empty), then sets both leading flags.
    explicit TOrderForm(records::EntrustRecord* report = nullptr);

    // Fills every field from the report; without one texts are empty, characters and numbers 0,
    // exchange and sub-exchange -1.
    void AssignFromEntrust(records::EntrustRecord* report);
    // Function, symbol, price and side are set.
    bool IsComplete() const;
    // Zero-fills the record, then writes the ticket into it. False, with the record all zero, for
    // an incomplete ticket or one whose text does not fit its field (symbol and second-leg symbol
    // 19 characters, price, stop price, batch code and chase price 15, time in force and price
    // type 7, compound code 20, spare text 14, second leg 63): a shortened text would send a
    // different order.
    bool ToOrderRecord(records::TOrderRecord& record) const;
    // Zero-fills the 88-byte re-pricing record, then writes the ticket's function, price,
    // quantities, order kind and price fields into it. False, with the record all zero, for an
    // incomplete ticket or one whose text does not fit its field (price 18 characters, time in
    // force and price type 7, stop and chase price 15).
    bool ToRecoverRecord(records::ChangeRequest& record) const;
    // Copies every field into the target except the two leading flags; nothing without target.
    void CopyTo(TOrderForm* target) const;

    std::int16_t FirstFlag = 1;
    std::int16_t SecondFlag = 1;
    records::CodePageText BranchCode;
    records::CodePageText AccountNo;
    char AccountType = 0;
    char FunctionCode = 0;
    records::CodePageText OrderNo;
    records::CodePageText SheetNo;
    char TradeType = 0;
    char ProductClass = 0;
    std::int16_t Exchange = -1;
    std::int16_t SubExchange = -1;
    records::CodePageText Symbol;
    std::int32_t OrderQty = 0;
    std::int32_t CancelQty = 0;
    records::CodePageText Price;
    char Side = 0;
    // The open-close character of a futures or options closing ticket ('O'); the order record has
    // no place for it.
    char OpenClose = 0;
    records::CodePageText SpareText;
    char Tag100Flag = 0;
    records::CodePageText TimeInForce;
    records::CodePageText CompoundCode;
    records::CodePageText SecondLeg;
    records::CodePageText BatchCode;
    char OrderKind1 = 0;
    char OrderKind2 = 0;
    char Status = 0;
    // The filled quantity of the order a ticket was made from (0 for a new ticket).
    std::int16_t FilledQty = 0;
    records::CodePageText Tag165Text;
    std::int32_t Tag166Value = 0;
    records::CodePageText SourceCode;
    std::int16_t SpareNumber = 0;
    std::int32_t OrderDate = 0;
    records::CodePageText TransactionNo;
    std::int32_t SecondQty = 0;
    std::int32_t StopType = 0;
    records::CodePageText StopPrice;
    records::CodePageText PriceType;
    char TradeTypeMark = 0;
    char Tag54Flag = 0;
    char PriceChangeFlag = 0;
    records::CodePageText SecondSpareText;
    records::CodePageText ChasePrice;
    char FurtherFlag = 0;
    // Kept by the order data store's transfer from an order window's entry for its own checks
    // and texts; not part of the order record.
    records::CodePageText PairKey; // the account pair's key, empty without a pair
    std::uint8_t Denominator = 0; // fraction denominator of a foreign-market symbol
    records::CodePageText HolderCode; // emerging-stock holder code
    std::uint8_t WarningLevel = 0; // price-warning code of the entry's check
};
