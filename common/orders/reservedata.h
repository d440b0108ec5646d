// Wrappers over the reserve (inventory) records that the order-server client keeps per account,
// read in place: a reserve with its position details (TReserveData, TPosData), the detailed
// position lines of an account (TReserveDetail, TPosDetail) and the symbols an account holds
// (TReserveSyms). Every getter gives 0, none or the empty text without a record.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>

namespace records {
struct ReserveRecord;
struct PositionDetail;
struct ReserveDetailRecord;
struct PositionLine;
struct ReserveSymbols;
} // namespace records

class TReserveData : public TAttendant {
public:
    explicit TReserveData(records::ReserveRecord* record = nullptr) : TAttendant(record) { }

    records::CodePageText GetBranchCode() const;
    records::CodePageText GetAccountNo() const;
    // Reserves of another type than the chosen account's are skipped by the order windows,
    // except that an 'M' account also takes 'T' and 'F' reserves.
    char GetAccountType() const;
    // The product category, used as the exchange of the symbol key (1 securities); -1 without record.
    std::int16_t GetCategory() const;
    // The second category, the sub-exchange of the symbol key; -1 without record.
    std::int16_t GetSubCategory() const;
    std::int16_t GetMarket() const;
    // 1 first leg, 2 second leg of a composite position.
    std::int16_t GetLegNo() const;
    records::CodePageText GetSymbol() const;
    // callback(position detail, list) for every detail still in use; false without record or callback.
    bool ForEachDetail(TRecordEntryCallback callback, void* list) const;

private:
    const records::ReserveRecord* Rec() const;
};

class TPosData : public TAttendant {
public:
    explicit TPosData(records::PositionDetail* record = nullptr) : TAttendant(record) { }

    // The market number.
    std::int16_t GetExchange() const;
    // '0' cash, '1' and '3' margin purchase, '2' and '4' short sale.
    char GetTradeMethod() const;
    char GetSide() const;
    // Which figure the detail carries (4 = position quantity).
    std::int16_t GetItemCode() const;
    double GetValue() const;
    double GetAmount() const;
    double GetThirdValue() const;

private:
    const records::PositionDetail* Rec() const;
};

class TReserveDetail : public TAttendant {
public:
    explicit TReserveDetail(records::ReserveDetailRecord* record = nullptr) : TAttendant(record) { }

    // -1 without record.
    std::int16_t GetExchange() const;
    // callback(position line, list) for every line still in use; false without record or callback.
    bool ForEachPosition(TRecordEntryCallback callback, void* list) const;

private:
    const records::ReserveDetailRecord* Rec() const;
};

class TPosDetail : public TAttendant {
public:
    explicit TPosDetail(records::PositionLine* record = nullptr) : TAttendant(record) { }

    records::CodePageText GetSymbol() const;

private:
    const records::PositionLine* Rec() const;
};

// callback(key head: exchange in the low 16 bits, sub-exchange in the high 16 bits, code, list).
using TReserveSymbolCallback = void (*)(std::int32_t keyHead, const char* code, void* list);

class TReserveSyms : public TAttendant {
public:
    explicit TReserveSyms(records::ReserveSymbols* record = nullptr) : TAttendant(record) { }

    // Every symbol of the record; false without record or callback.
    bool ForEachSymbol(TReserveSymbolCallback callback, void* list) const;

private:
    const records::ReserveSymbols* Rec() const;
};
