// TEntrust reads one order report of the order-server client in place: the order as the server
// last reported it, field by field.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>

namespace records {
struct EntrustRecord;
} // namespace records

// Holds the order link's entries still for its scope (LockOrderReport): a window that reads the
// entries it is told of while the link goes on handling reports reads them under it.
class TOrderReportLock {
public:
    TOrderReportLock();
    ~TOrderReportLock();
    TOrderReportLock(const TOrderReportLock&) = delete;
    TOrderReportLock& operator=(const TOrderReportLock&) = delete;

private:
    bool held_ = false;
};

class TEntrust : public TAttendant {
public:
    explicit TEntrust(records::EntrustRecord* record = nullptr);
    void Attach(void* record) override;

    // The record's first field (the order it belongs to), cached at load; 0 without record.
    std::intptr_t GetId() const { return FId; }
    // The server's message text of the report, cached at load.
    const records::CodePageText& GetMessage() const { return FMessage; }

    records::CodePageText GetBranchCode() const;
    records::CodePageText GetAccountNo() const;
    char GetAccountType() const;
    char GetStatus() const;
    records::CodePageText GetSourceCode() const;
    records::CodePageText GetOrderNo() const;
    records::CodePageText GetSheetNo() const;
    records::CodePageText GetTag165Text() const;
    records::CodePageText GetTransactionNo() const;
    records::CodePageText GetBatchCode() const;
    // Empty for a regular order, "H" price-grab, "T" alert.
    records::CodePageText GetOrderKindCode() const;
    std::int32_t GetTag166Value() const;
    // -1 without record.
    std::int16_t GetExchange() const;
    std::int16_t GetSubExchange() const;
    records::CodePageText GetSymbol() const;
    char GetTradeType() const;
    char GetProductClass() const;
    // 'I' new (also without record), 'C' change, 'D' delete.
    char GetFunctionCode() const;
    char GetSide() const;
    records::CodePageText GetPrice() const;
    records::CodePageText GetStopPrice() const;
    records::CodePageText GetChasePrice() const;
    // The order's price against the limit-up and limit-down prices reported with it: 'C' at
    // limit-up, 'F' at limit-down, 'N' otherwise or when no limits came with the order.
    char GetLimitMark() const;
    std::int32_t GetOrderQty() const;
    std::int32_t GetCancelQty() const;
    std::int32_t GetSecondQty() const;
    // Tag 38 of a fill report: the quantity this fill matched.
    std::int32_t GetMatchQty() const;
    // Tag 34: 1 or 2 for the legs of a compound fill, 0 otherwise.
    std::int32_t GetLegNo() const;
    // Tag 36: equal for the two leg fills of one compound fill.
    records::CodePageText GetMatchKey() const;
    std::int32_t GetOrderDate() const;
    std::int32_t GetStopType() const;
    char GetTag54Flag() const;
    char GetTag100Flag() const;
    char GetTradeTypeMark() const;
    // 'Y' when a change report changed the price.
    char IsPriceChange() const;
    char GetFurtherFlag() const;
    records::CodePageText GetTimeInForce() const;
    records::CodePageText GetCompoundCode() const;
    records::CodePageText GetSecondLeg() const;
    records::CodePageText GetPriceType() const;

    // ---- the order data store's readings (fields named by the report tag that fills them) ----
    // Tag 881, converted: the source text shown before the source code.
    records::CodePageText GetSourceText() const;
    // Tags 227 and 226: notes shown in parentheses after the order and sheet numbers.
    records::CodePageText GetOrderNoNote() const;
    records::CodePageText GetSheetNoNote() const;
    // Tag 113: the fill price text.
    records::CodePageText GetMatchPrice() const;
    // Tag 239.
    records::CodePageText GetStatusNote() const;
    // Tag 120: when not 0, the remaining quantity is this minus the filled quantity.
    std::uint32_t GetTag120Qty() const;
    // Tag 121: the cancelled quantity when not 0.
    std::uint32_t GetTag121Qty() const;
    // Tag 38.
    std::uint32_t GetFilledQty() const;
    // Tag 112: when not 0, the remaining quantity.
    std::uint32_t GetTag112Qty() const;
    std::int32_t GetTag105Qty() const;
    // Tag 122: 'Y' may be deleted, 'N' may not, other = the order data store decides.
    std::uint8_t GetDeletableFlag() const;
    // Times hhmmssmmm and dates yyyymmdd as the order-server client stores them.
    std::int32_t GetTag20Time() const;
    std::uint32_t GetTradeDate() const;
    std::int32_t GetTag22Time() const;
    std::int32_t GetTag23Time() const;
    std::int32_t GetTag39Time() const;
    std::int32_t GetTag108Date() const;
    std::int32_t GetTag34Value() const;
    double GetTag70Amount() const;
    double GetTag71Amount() const;
    double GetTag81Amount() const;
    double GetTag82Amount() const;

private:
    const records::EntrustRecord* Rec() const;
    std::intptr_t FId = 0;
    records::CodePageText FMessage;
};
