/*
 * Gives null-tolerant access to an order-report item and to a condition-status record. The getters
 * reach the record through TAttendant's FRecord and fall back to null, 0 or an empty text when
 * nothing is attached. The ForEach methods walk one of the item's lists and hand its entries to a
 * callback together with the caller's own pointer. TCndStatus also keeps a bit mask worked out
 * from the list text, which is rebuilt whenever another record is attached.
 */
#include "common/orders/orderreport.h"

#include "common/base/charsetconverter.h"
#include "common/records/orderrecords.h"

#include <cerrno>
#include <cstdlib>
#include <string>

using records::CodePageText;
using records::FieldText;

namespace {

// Returns true even for an empty list, so a caller of the ForEach methods can tell "no entries"
// from "no record or callback". A null entry is passed on as well, so the callback has to test for
// it.
bool ForEachRecord(const records::TRecordList* list, TRecordEntryCallback callback, void* userList,
                   bool skipCancelled = false)
{
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i) {
        auto* entry = static_cast<records::EntrustRecord*>(records::RecordListItem(list, i));
        if (skipCancelled && entry && entry->Status == 'X')
            continue;
        callback(entry, userList);
    }
    return true;
}

// A decimal number filling the whole piece; 0 otherwise.
long PieceNumber(const std::string& piece)
{
    if (piece.empty())
        return 0;
    // strtol reports overflow through errno and never clears it, so an error left by an earlier
    // call would turn a good piece into 0.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(piece.c_str(), &end, 10);
    // "12" gives 12; "12x" stops before the end and gives 0, as does a number too large for long.
    return *end == '\0' && errno == 0 ? n : 0;
}

} // namespace

// ---- TOrderReport ----

const records::ReportEntry* TOrderReport::Rec() const
{
    return static_cast<const records::ReportEntry*>(FRecord);
}

records::EntrustRecord* TOrderReport::GetEntrustRecord() const
{
    return Rec() ? Rec()->Main : nullptr;
}
records::AccountRecord* TOrderReport::GetAccountRecord() const
{
    return Rec() ? Rec()->Account : nullptr;
}
records::ConditionStatusRecord* TOrderReport::GetCndStatusRecord() const
{
    return Rec() ? Rec()->ConditionStatus : nullptr;
}
records::ProductRecord* TOrderReport::GetProductInfoRecord() const
{
    return Rec() ? Rec()->ProductInfo : nullptr;
}
records::ExchangeInfoRecord* TOrderReport::GetLegExchangeRecord(int leg) const
{
    if (!Rec())
        return nullptr;
    return leg == 0 ? Rec()->ExchangeInfo : leg == 1 ? Rec()->SecondExchangeInfo : nullptr;
}
records::SymbolRecord* TOrderReport::GetLegSymbolRecord(int leg) const
{
    if (!Rec())
        return nullptr;
    return leg == 0 ? Rec()->SymbolRecord : leg == 1 ? Rec()->SecondSymbolRecord : nullptr;
}
std::int32_t TOrderReport::GetSkipCancelled() const
{
    return Rec() ? Rec()->SkipCancelled : 0;
}

bool TOrderReport::ForEachFill(TRecordEntryCallback callback, void* list) const
{
    return Rec() && callback && ForEachRecord(Rec()->Fills, callback, list);
}
bool TOrderReport::ForEachRequest(TRecordEntryCallback callback, void* list) const
{
    return Rec() && callback && ForEachRecord(Rec()->Requests, callback, list);
}
bool TOrderReport::ForEachPendingRequest(TRecordEntryCallback callback, void* list) const
{
    // The flag is read once before the walk; a callback that changes it affects the next walk, not
    // this one.
    return Rec() && callback && ForEachRecord(Rec()->Requests, callback, list, Rec()->SkipCancelled != 0);
}
bool TOrderReport::ForEachError(TRecordEntryCallback callback, void* list) const
{
    return Rec() && callback && ForEachRecord(Rec()->Errors, callback, list);
}

// ---- TCndStatus ----

TCndStatus::TCndStatus(records::ConditionStatusRecord* record) : TAttendant(record)
{
    // A virtual call made while the base class is being constructed would not reach this class's
    // Attach, so the mask is built here too.
    BuildConditionMask();
}

const records::ConditionStatusRecord* TCndStatus::Rec() const
{
    return static_cast<const records::ConditionStatusRecord*>(FRecord);
}

void TCndStatus::Attach(void* record)
{
    // The base class goes first, because BuildConditionMask reads the record through FRecord.
    TAttendant::Attach(record);
    BuildConditionMask();
}

// The mask is a snapshot: if the attached record's Text213 changes, this has to be called again
// before GetConditionMask() agrees with it.
void TCndStatus::BuildConditionMask()
{
    // Cleared before the null test, so a wrapper without a record has no bits left from the
    // previous one.
    FConditionMask = 0;
    if (!Rec())
        return;
    // Pieces between ":" (a trailing ":" ends the list without an empty piece).
    const std::string list = FieldText(Rec()->Text213).bytes;
    std::size_t start = 0;
    // "1:3:35:" sets bit 1, then bit 3, then bit 3 again (35 mod 32), which makes 10. An empty
    // piece in the middle, as in "1::3", counts as number 0 and sets bit 0.
    while (start < list.size()) {
        const auto cut = list.find(':', start);
        const std::string piece = list.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        // n mod 32 taken on the two's complement, so that a negative number cannot shift out of range.
        FConditionMask |= 1u << (static_cast<std::uint32_t>(PieceNumber(piece)) & 31u);
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
}

CodePageText TCndStatus::GetListText() const
{
    return Rec() ? FieldText(Rec()->Text213) : CodePageText();
}
CodePageText TCndStatus::GetStatusText() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->StatusText)) : CodePageText();
}
std::int32_t TCndStatus::GetTag119Date() const
{
    return Rec() ? Rec()->Date : 0;
}
std::int32_t TCndStatus::GetTag305Number() const
{
    return Rec() ? Rec()->ConditionNo : 0;
}
std::int32_t TCndStatus::GetThirdNumber() const
{
    return Rec() ? Rec()->Value209 : 0;
}
