/*
 * Reads reserve records in place through typed views of the untyped FRecord pointer that each
 * wrapper inherits. Getters test for a record first and fall back to a fixed value without one.
 * The ForEach methods walk a record's nested list and pass entries to a plain callback, with the
 * caller's list pointer handed through unchanged. The details given out by TReserveData are the
 * record type TPosData wraps, and the lines given out by TReserveDetail are the type TPosDetail
 * wraps.
 */
#include "common/orders/reservedata.h"

#include "common/records/orderrecords.h"

#include <string>

using records::CodePageText;
using records::FieldText;

// ---- TReserveData ----

const records::ReserveRecord* TReserveData::Rec() const
{
    // The cast is unchecked, so the attached pointer must really be a ReserveRecord; the other Rec
    // methods rely on the same rule for their own types.
    return static_cast<const records::ReserveRecord*>(FRecord);
}

CodePageText TReserveData::GetBranchCode() const
{
    return Rec() ? FieldText(Rec()->BranchCode) : CodePageText();
}
CodePageText TReserveData::GetAccountNo() const
{
    return Rec() ? FieldText(Rec()->AccountNo) : CodePageText();
}
char TReserveData::GetAccountType() const
{
    // This is the NUL character, not the digit '0'.
    return Rec() ? Rec()->AccountType : 0;
}
// The 16-bit values are the low halves of the record's 32-bit fields.
std::int16_t TReserveData::GetCategory() const
{
    // A low half of 0xFFFF also reads as -1, so that value cannot be told from a missing record.
    return Rec() ? static_cast<std::int16_t>(Rec()->Exchange & 0xFFFF) : -1;
}
std::int16_t TReserveData::GetSubCategory() const
{
    return Rec() ? static_cast<std::int16_t>(Rec()->SubExchange & 0xFFFF) : -1;
}
std::int16_t TReserveData::GetMarket() const
{
    return Rec() ? static_cast<std::int16_t>(Rec()->Market & 0xFFFF) : 0;
}
std::int16_t TReserveData::GetLegNo() const
{
    // 0 is neither the first nor the second leg, so a missing record is not taken for one.
    return Rec() ? static_cast<std::int16_t>(Rec()->LegNo & 0xFFFF) : 0;
}
CodePageText TReserveData::GetSymbol() const
{
    return Rec() ? FieldText(Rec()->Symbol) : CodePageText();
}

bool TReserveData::ForEachDetail(TRecordEntryCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    // The count is read again on every pass. The callback gets a non-const pointer to the entry
    // itself, so what it writes lands in the record although this method is const.
    for (std::int32_t i = 0; i < records::RecordListCount(Rec()->Details); ++i) {
        auto* detail = static_cast<records::PositionDetail*>(records::RecordListItem(Rec()->Details, i));
        if (detail && detail->InUse)
            callback(detail, list);
    }
    // True means that the walk took place, even if no detail was in use and the callback never
    // ran.
    return true;
}

// ---- TPosData ----

const records::PositionDetail* TPosData::Rec() const
{
    return static_cast<const records::PositionDetail*>(FRecord);
}

std::int16_t TPosData::GetExchange() const
{
    // The value comes from the detail's Market field. TReserveDetail::GetExchange reads an
    // Exchange field instead and gives -1, not 0, without a record.
    return Rec() ? static_cast<std::int16_t>(Rec()->Market & 0xFFFF) : 0;
}
char TPosData::GetTradeMethod() const
{
    // The fallback is NUL and so differs from '0', which stands for cash.
    return Rec() ? Rec()->TradeType : 0;
}
char TPosData::GetSide() const
{
    return Rec() ? Rec()->Side : 0;
}
std::int16_t TPosData::GetItemCode() const
{
    return Rec() ? static_cast<std::int16_t>(Rec()->ItemCode & 0xFFFF) : 0;
}
double TPosData::GetValue() const
{
    // A missing record and a true zero look alike here and in the two getters below.
    return Rec() ? Rec()->Value : 0;
}
double TPosData::GetAmount() const
{
    return Rec() ? Rec()->Amount : 0;
}
double TPosData::GetThirdValue() const
{
    return Rec() ? Rec()->Value446 : 0;
}

// ---- TReserveDetail, TPosDetail ----

const records::ReserveDetailRecord* TReserveDetail::Rec() const
{
    return static_cast<const records::ReserveDetailRecord*>(FRecord);
}

std::int16_t TReserveDetail::GetExchange() const
{
    return Rec() ? static_cast<std::int16_t>(Rec()->Exchange & 0xFFFF) : -1;
}

// Follows the same rules as TReserveData::ForEachDetail, applied to the record's Lines.
bool TReserveDetail::ForEachPosition(TRecordEntryCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    for (std::int32_t i = 0; i < records::RecordListCount(Rec()->Lines); ++i) {
        auto* line = static_cast<records::PositionLine*>(records::RecordListItem(Rec()->Lines, i));
        if (line && line->InUse)
            callback(line, list);
    }
    return true;
}

const records::PositionLine* TPosDetail::Rec() const
{
    return static_cast<const records::PositionLine*>(FRecord);
}

CodePageText TPosDetail::GetSymbol() const
{
    return Rec() ? FieldText(Rec()->Symbol) : CodePageText();
}

// ---- TReserveSyms ----

const records::ReserveSymbols* TReserveSyms::Rec() const
{
    return static_cast<const records::ReserveSymbols*>(FRecord);
}

bool TReserveSyms::ForEachSymbol(TReserveSymbolCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    for (std::int32_t i = 0; i < records::RecordListCount(Rec()->Symbols); ++i) {
        const auto* entry = static_cast<const records::ReserveSymbolEntry*>(records::RecordListItem(Rec()->Symbols, i));
        // Only null entries are skipped; unlike the two walks above, there is no in-use test.
        if (!entry)
            continue;
        // Exchange 1 and sub-exchange 2 give 0x00020001. Narrowing to unsigned 16 bits first stops
        // a negative exchange from spreading its sign bits over the sub-exchange half.
        const std::int32_t head =
            static_cast<std::int32_t>(static_cast<std::uint16_t>(entry->Exchange) |
                                      static_cast<std::uint32_t>(static_cast<std::uint16_t>(entry->SubExchange)) << 16);
        // The text lives only until the end of this pass, so a callback that keeps the code must
        // copy it.
        const std::string code = FieldText(entry->Code).bytes;
        callback(head, code.c_str(), list);
    }
    return true;
}
