// TOrderKernel's fills and further report messages (members declared in orderkernel.h): fills
// (1-2, 1-4), replacing reports (1-5, 1-6), the second report stream (1-20, 1-21, 2-20), request
// records (2-19, 2-21), account echoes (1-9), collected reports (1-24, 2-23, 2-24), send failures
// (8-7), route code updates (8-10) and condition states (12-1, 12-2). Process thread; entries
// change under the entries lock.

#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using records::AccountRecord;
using records::ConditionStatusRecord;
using records::EntrustRecord;
using records::ReportEntry;

using fieldcompare::FieldIs;
using fieldcompare::SameText;

namespace {

template <std::size_t N>
void PutValue(char (&field)[N], const char* value)
{
    records::PutField(field, value ? std::string_view(value) : std::string_view());
}

bool ImmediateOrder(const EntrustRecord& r)
{
    return FieldIs(r.TimeInForce, "IOC") || FieldIs(r.TimeInForce, "FOK");
}

bool SameFill(const EntrustRecord& a, const EntrustRecord& b)
{
    constexpr std::size_t from = offsetof(EntrustRecord, BranchCode);
    constexpr std::size_t to = offsetof(EntrustRecord, Message);
    if (std::memcmp(reinterpret_cast<const char*>(&a) + from, reinterpret_cast<const char*>(&b) + from, to - from) != 0)
        return false;
    if (!a.Message || !b.Message)
        return a.Message == b.Message;
    return std::strcmp(a.Message, b.Message) == 0;
}

struct TParsedRecord {
    EntrustRecord r;
    ~TParsedRecord() { std::free(r.Message); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Fills (1-2, 1-4)

std::int16_t TOrderKernel::HandleMatchReport()
{
    TParsedRecord parsed;
    EntrustRecord& r = parsed.r;
    TEntryIndex::TReportKeys keys;
    if (!ParseEntrust(r, nullptr, &keys))
        return 1;
    std::unique_lock lock(EntriesLock());
    ReportEntry* entry = entryIndex_.FindByReport(r, keys);
    const bool existed = entry != nullptr;
    if (!entry) {
        EntrustRecord main = r;
        main.Flags7 = 1;
        records::PutField(main.OrderNo, "--");
        // The fill's amounts reach the main record once, as the fill is stored below.
        main.Amount1 = 0;
        main.Amount2 = 0;
        entry = NewEntry(main, "MREPORT_omRpt", true);
    }
    if (existed)
        FoundAwaited(entry);
    EntrustRecord* m = entry->Main;
    r.Owner = entry;
    EntrustRecord* fill = nullptr;
    bool overwritten = false;
    if (r.MatchedQty == 0) {
        // The exchange cancelled the rest of the order.
        if (!FindRequest(*entry, r)) {
            EntrustRecord request = r;
            request.Message = nullptr;
            request.Status = 'Y';
            request.FunctionCode = 'D';
            const std::int32_t left = LeftQuantity(entry);
            request.OrderQty = left;
            request.CancelQty = left;
            if (!request.TimeInForce[0])
                std::memcpy(request.TimeInForce, m->TimeInForce, sizeof request.TimeInForce);
            request.Message = r.Message;
            AppendCopy(entry->Requests, request, entry);
        }
        m->FunctionCode = 'D';
        fill = m;
    } else {
        fill = FindFill(*entry, r);
        if (!fill) {
            fill = AppendCopy(entry->Fills, r, entry);
            m->Amount1 += r.Amount1;
            m->Amount2 += r.Amount2;
        } else {
            if (SameFill(*fill, r))
                return 1; // a repeat posts nothing
            Overwrite(fill, r, entry);
            overwritten = true;
        }
        m->FunctionCode = 'I';
    }
    if (existed && !overwritten) {
        if (SameText(r.Symbol, m->Symbol)) {
            if (r.MatchedQty != 0)
                m->MatchedQty = FillSum(entry, false);
        } else if (IsTwoLegRecord(m) && m->ProductClass == 'T') {
            m->MatchedQty = FillSum(entry, true);
        }
    }
    m->Status = 'Y';
    m->Time4 = r.Time4;
    m->Value81 = r.Value81;
    m->Value82 = r.Value82;
    if (r.CompoundCode[0])
        std::memcpy(m->CompoundCode, r.CompoundCode, sizeof m->CompoundCode);
    if (r.RouteValue)
        m->RouteValue = r.RouteValue;
    if (PresentText(r.SheetNo))
        std::memcpy(m->SheetNo, r.SheetNo, sizeof m->SheetNo);
    if (ImmediateOrder(*m))
        m->Flag122 = 0;
    else if (r.Flag122)
        m->Flag122 = r.Flag122;
    entryIndex_.Index(entry);
    CallReportHook(fill, entry);
    // The copy stands for a new fill (the fill pop-up counts them): the day's fills that the
    // server sends again inside its transfer after a log-in are no news.
    if (function_ == 2 && reportsLive_.load()) {
        EntrustRecord* copy = NoticeCopy(r, entry);
        QueueNotice("OrderTran_20", NoticeKind(category_, 102), reinterpret_cast<LPARAM>(copy));
    }
    QueueNotice("OrderTran_21", kind_, reinterpret_cast<LPARAM>(entry));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Replacing reports and the second report stream

std::int16_t TOrderKernel::StoreOrderLine(ReportEntry*& entryOut, EntrustRecord*& recordOut, bool replace,
                                          EntrustRecord& r)
{
    entryOut = nullptr;
    recordOut = nullptr;
    if (!ParseEntrust(r, nullptr))
        return 1;
    ReportEntry* entry = entryIndex_.FindByReport(r);
    const bool refused = r.Status == 'E' || r.Status == 'M';
    if (!entry) {
        entry = NewEntry(r, "OREPORT_omRpt", true);
        if (refused)
            AppendCopy(entry->Errors, r, entry);
        recordOut = entry->Main;
    } else if (replace) {
        if (!r.Flag122)
            r.Flag122 = entry->Main->Flag122;
        r.Owner = entry;
        Overwrite(entry->Main, r, entry);
        if (refused)
            AppendCopy(entry->Errors, r, entry);
        entryIndex_.Index(entry);
        recordOut = entry->Main;
    } else {
        EntrustRecord* fill = FindFill(*entry, r);
        if (fill)
            Overwrite(fill, r, entry);
        else
            fill = AppendCopy(entry->Fills, r, entry);
        EntrustRecord* m = entry->Main;
        std::memcpy(m->Price113, r.Price113, sizeof m->Price113);
        std::memcpy(m->Text36, r.Text36, sizeof m->Text36);
        m->Time4 = r.Time4;
        if (r.Flag122)
            m->Flag122 = r.Flag122;
        recordOut = fill;
    }
    entryOut = entry;
    return 0;
}

std::int16_t TOrderKernel::HandleReplacingReport()
{
    TParsedRecord parsed;
    std::unique_lock lock(EntriesLock());
    ReportEntry* entry = nullptr;
    EntrustRecord* record = nullptr;
    if (StoreOrderLine(entry, record, true, parsed.r) == 1)
        return 1;
    if (!entry)
        return 0;
    CallReportHook(record, entry);
    if (function_ == 5) {
        EntrustRecord* copy = NoticeCopy(*record, entry);
        QueueNotice("OrderTran_13", NoticeKind(category_, 101), reinterpret_cast<LPARAM>(copy));
    }
    QueueNotice("OrderTran_14", kind_, reinterpret_cast<LPARAM>(entry));
    return 1;
}

std::int16_t TOrderKernel::HandleSecondStream()
{
    TParsedRecord parsed;
    std::unique_lock lock(EntriesLock());
    ReportEntry* entry = nullptr;
    EntrustRecord* record = nullptr;
    const bool replace = !(category_ == 1 && function_ == 21);
    if (StoreOrderLine(entry, record, replace, parsed.r) == 1 && !entry)
        return IntValue(body_.Value(59), 0) < 0 ? -1 : 0;
    if (!entry)
        return IntValue(body_.Value(59), 0) < 0 ? -1 : 0;
    if (!entry->Main->Flag122)
        entry->Main->Flag122 = 'N';
    CallReportHook(entry->Main, entry);
    EntrustRecord* copy = NoticeCopy(*record, entry);
    if (function_ == 21)
        QueueNotice("OrderTran_16", NoticeKind(category_, 102), reinterpret_cast<LPARAM>(copy));
    else
        QueueNotice("OrderTran_15", NoticeKind(category_, 101), reinterpret_cast<LPARAM>(copy));
    QueueNotice("OrderTran_17", kind_, reinterpret_cast<LPARAM>(entry));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Request records (2-19, 2-21)

std::int16_t TOrderKernel::StoreRequestRecord()
{
    TParsedRecord parsed;
    EntrustRecord& r = parsed.r;
    std::unique_lock lock(EntriesLock());
    ReportEntry* entry = nullptr;
    if (ParseEntrust(r, nullptr)) {
        entry = entryIndex_.FindByReport(r);
        if (entry) {
            r.Owner = entry;
            if (EntrustRecord* request = FindRequestByTransaction(*entry, r))
                Overwrite(request, r, entry);
            else
                AppendCopy(entry->Requests, r, entry);
        }
    }
    const bool ended = IntValue(body_.Value(59), 0) < 0;
    if (function_ == 19)
        return ended ? -1 : 0;
    if (ended)
        return -1;
    QueueNotice("OrderTran_26", kind_, reinterpret_cast<LPARAM>(entry));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Account echo (1-9)

std::int16_t TOrderKernel::HandleAccountEcho()
{
    TParsedRecord parsed;
    AccountRecord* account = nullptr;
    ParseEntrust(parsed.r, &account);
    {
        std::unique_lock lock(EntriesLock());
        CallReportHook(&parsed.r, nullptr);
    }
    QueueNotice("OrderTran_22", kind_, reinterpret_cast<LPARAM>(account));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Collected reports (1-24, 2-23, 2-24)

ReportEntry* TOrderKernel::ReplaceOrCreate(EntrustRecord& r)
{
    ReportEntry* entry = entryIndex_.FindByReport(r);
    if (!entry)
        return NewEntry(r, "OREPORT_omRpt", true);
    r.Owner = entry;
    Overwrite(entry->Main, r, entry);
    entryIndex_.Index(entry);
    return entry;
}

std::int16_t TOrderKernel::HandleCollectedReport()
{
    if (!system_.CollectReportEnabled)
        return 1;
    TParsedRecord parsed;
    std::unique_lock lock(EntriesLock());
    if (!ParseEntrust(parsed.r, nullptr))
        return 1;
    ReportEntry* entry = ReplaceOrCreate(parsed.r);
    QueueNotice("OrderTran_23", kind_, reinterpret_cast<LPARAM>(entry));
    return 1;
}

std::int16_t TOrderKernel::HandleCollectedEnd()
{
    if (!system_.CollectReportEnabled)
        return 1;
    TParsedRecord parsed;
    EntrustRecord& r = parsed.r;
    AccountRecord* account = nullptr;
    std::unique_lock lock(EntriesLock());
    if (ParseEntrust(r, &account))
        return 1;
    if (IntValue(body_.Value(59), 0) > 0) {
        ReportEntry* entry = ScanEntryByIdentifier(lists_.Snapshot(TOrderListKind::OrderEntries), r);
        QueueNotice("OrderTran_27", kind_, reinterpret_cast<LPARAM>(entry));
        return 1;
    }
    return account ? 0 : 1;
}

std::int16_t TOrderKernel::HandleCollectedAccount()
{
    if (!system_.CollectReportEnabled)
        return 1;
    TParsedRecord parsed;
    EntrustRecord& r = parsed.r;
    AccountRecord* account = nullptr;
    std::unique_lock lock(EntriesLock());
    if (!ParseEntrust(r, &account)) {
        if (IntValue(body_.Value(59), 0) > 0) {
            if (account)
                records::StoreShared(account->ReportsReceived, std::uint8_t(1));
            QueueNotice("OrderTran_28", kind_, reinterpret_cast<LPARAM>(account));
            return 1;
        }
        return account ? 0 : 1;
    }
    ReplaceOrCreate(r);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Send failures (8-7) and route code updates (8-10)

std::int16_t TOrderKernel::HandleSendFailure()
{
    if (body_.RawLength < 1)
        return 0;
    const char* key = body_.Value(195);
    if (!key || !*key)
        return 0;
    char wanted[sizeof(EntrustRecord::ClientKey)];
    records::PutField(wanted, key);
    std::unique_lock lock(EntriesLock());
    ReportEntry* found = nullptr;
    std::int32_t requestAt = -1;
    lists_.ForEach(TOrderListKind::OrderEntries, [&](void* p) {
        auto* e = static_cast<ReportEntry*>(p);
        if (e->Main && SameText(e->Main->ClientKey, wanted)) {
            found = e;
            return false;
        }
        for (std::int32_t i = 0; i < records::RecordListCount(e->Requests); ++i) {
            auto* q = static_cast<EntrustRecord*>(records::RecordListItem(e->Requests, i));
            if (q && SameText(q->ClientKey, wanted)) {
                found = e;
                requestAt = i;
                return false;
            }
        }
        return true;
    });
    if (!found)
        return 2;
    EntrustRecord* m = found->Main;
    EntrustRecord* error = nullptr;
    if (requestAt >= 0) {
        // The request moves from the request list to the error list; pointers to it stay valid.
        error = static_cast<EntrustRecord*>(found->Requests->Items[requestAt]);
        for (std::int32_t i = requestAt; i + 1 < found->Requests->Count; ++i)
            found->Requests->Items[i] = found->Requests->Items[i + 1];
        --found->Requests->Count;
        if (found->PendingRequest == error)
            found->PendingRequest = nullptr;
        if (found->AcceptedNew == error)
            found->AcceptedNew = nullptr;
        if (!records::RecordListInsert(found->Errors, -1, error)) {
            RetireEntrust(error);
            throw EOutOfMemory("CreateEntrust");
        }
    } else {
        error = AppendCopy(found->Errors, *m, found);
    }
    const std::string text = std::string(body_.MessageText) + " (From Fmt8-7)";
    TakeMessage(*error, text.c_str());
    error->Status = 'E';
    if (requestAt >= 0)
        m->FunctionCode = error->FunctionCode;
    m->Status = 'E';
    TakeMessage(*m, text.c_str());
    EntrustRecord* copy = NoticeCopy(*error, found);
    QueueNotice("OrderTran_29", NoticeKind(1, 101), reinterpret_cast<LPARAM>(copy));
    QueueNotice("OrderTran_30", m->ProductClass == 'S' ? NoticeKind(1, 20) : NoticeKind(1, 1),
                reinterpret_cast<LPARAM>(found));
    return 1;
}

void TOrderKernel::RetireEntrust(EntrustRecord* record)
{
    if (!record)
        return;
    lists_.Append(TOrderListKind::NoticeCopies, record);
}

std::int16_t TOrderKernel::HandleRouteUpdate()
{
    const char* source = body_.Value(8);
    const char* key = body_.Value(195);
    const std::int32_t route = IntValue(body_.Value(166), 0);
    if (IntValue(body_.Value(196), 0) != 1 || !source || source[0] != 'H' || route == 0 || !key || !*key)
        return 1;
    char wanted[sizeof(EntrustRecord::ClientKey)];
    records::PutField(wanted, key);
    std::unique_lock lock(EntriesLock());
    ReportEntry* last = nullptr;
    lists_.ForEach(TOrderListKind::OrderEntries, [&](void* p) {
        auto* e = static_cast<ReportEntry*>(p);
        if (e->Main && SameText(e->Main->ClientKey, wanted)) {
            last = e;
            return false;
        }
        for (std::int32_t i = 0; i < records::RecordListCount(e->Requests); ++i) {
            auto* q = static_cast<EntrustRecord*>(records::RecordListItem(e->Requests, i));
            if (q && SameText(q->ClientKey, wanted)) {
                q->RouteValue = route;
                last = e;
                break;
            }
        }
        return true;
    });
    if (last) {
        last->Main->RouteValue = route;
        PutValue(last->Main->SourceCode, source);
        entryIndex_.Index(last);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Condition states (12-1, 12-2)

std::int16_t TOrderKernel::HandleConditionStatus()
{
    const std::int32_t date = IntValue(body_.Value(19), 0);
    const std::int32_t number = IntValue(body_.Value(205), 0);
    std::unique_lock lock(EntriesLock());
    ConditionStatusRecord* status = FindConditionStatus(date, number);
    const bool fresh = status == nullptr;
    if (fresh)
        status = static_cast<ConditionStatusRecord*>(SafeCalloc(1, sizeof(ConditionStatusRecord), "CNDSTAT"));
    status->Date = date;
    status->ConditionNo = number;
    status->Value209 = IntValue(body_.Value(209), 0);
    records::PutField(status->StatusText, std::string_view(body_.MessageText));
    PutValue(status->Text213, body_.Value(213));
    if (fresh) {
        lists_.Append(TOrderListKind::ConditionStates, status); // once whole
        EntrustRecord main{};
        main.Exchange = -1;
        main.SubExchange = -1;
        records::PutField(main.OrderNo, "!!");
        PutValue(main.BranchCode, body_.Value(4));
        PutValue(main.AccountNo, body_.Value(5));
        main.AccountType = CharValue(body_.Value(48));
        main.OrderDate = date;
        main.ConditionNo = number;
        main.Status = 'C';
        main.ProductClass = 'T';
        ReportEntry* entry = NewEntry(main, "MREPORT_omRpt", false);
        entry->ConditionStatus = status;
    }
    return 0;
}

std::int16_t TOrderKernel::HandleConditionDetails()
{
    std::unique_lock lock(EntriesLock());
    ConditionStatusRecord* status = FindConditionStatus(IntValue(body_.Value(19), 0), IntValue(body_.Value(205), 0));
    if (!status)
        return 0;
    status->Value206 = IntValue(body_.Value(206), 0);
    PutValue(status->Text202, body_.Value(202));
    PutValue(status->Text204, body_.Value(204));
    PutValue(status->Text203, body_.Value(203));
    return 0;
}
