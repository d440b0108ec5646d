// Wrappers over an order of the order-server client, read in place: the order-report list item
// with its records and lists (TOrderReport), the wrapper a report grid keeps per row
// (TOrdRptExt) and the status of a condition order (TCndStatus).
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>

namespace records {
struct ReportEntry;
struct EntrustRecord;
struct AccountRecord;
struct ConditionStatusRecord;
struct ExchangeInfoRecord;
struct SymbolRecord;
struct ProductRecord;
} // namespace records

class TOrderReport : public TAttendant {
public:
    explicit TOrderReport(records::ReportEntry* record = nullptr) : TAttendant(record) { }

    records::EntrustRecord* GetEntrustRecord() const;
    records::AccountRecord* GetAccountRecord() const;
    records::ConditionStatusRecord* GetCndStatusRecord() const;
    records::ProductRecord* GetProductInfoRecord() const;
    // Leg 0 or 1; none for any other leg.
    records::ExchangeInfoRecord* GetLegExchangeRecord(int leg) const;
    records::SymbolRecord* GetLegSymbolRecord(int leg) const;
    std::int32_t GetSkipCancelled() const;

    // callback(record, list) for every fill, request or error in list order; false without
    // record or callback.
    bool ForEachFill(TRecordEntryCallback callback, void* list) const;
    bool ForEachRequest(TRecordEntryCallback callback, void* list) const;
    // The requests, without those of status 'X' while the skip-cancelled flag is set.
    bool ForEachPendingRequest(TRecordEntryCallback callback, void* list) const;
    bool ForEachError(TRecordEntryCallback callback, void* list) const;

private:
    const records::ReportEntry* Rec() const;
};

// One grid row's wrapper of an order report: the report, the row's check flag and one number of
// the row's owner (0 after construction). The owner deletes it; the report stays BrokerLink's.
class TOrdRptExt : public TOrderReport {
public:
    explicit TOrdRptExt(records::ReportEntry* record = nullptr) : TOrderReport(record) { }

    std::uint8_t Check = 0;
    std::int32_t Extra = 0;
};

class TCndStatus : public TAttendant {
public:
    explicit TCndStatus(records::ConditionStatusRecord* record = nullptr);
    void Attach(void* record) override;

    // The condition numbers, separated by ":".
    records::CodePageText GetListText() const;
    // Converted.
    records::CodePageText GetStatusText() const;
    // The condition date, the condition number and the status number.
    std::int32_t GetTag119Date() const;
    std::int32_t GetTag305Number() const;
    std::int32_t GetThirdNumber() const;

    // Bit n mod 32 for every number n of the list (a piece that is no number counts as 0).
    std::uint32_t GetConditionMask() const { return FConditionMask; }
    void BuildConditionMask();

private:
    const records::ConditionStatusRecord* Rec() const;
    std::uint32_t FConditionMask = 0;
};
