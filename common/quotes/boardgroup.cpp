/*
 * Reads board records in place through the FRecord pointer kept by TAttendant, with a default for
 * each getter when there is none. A board's wrapper also owns an index wrapper, which has to be
 * re-pointed whenever the board's record changes. The symbol walk is the one place that takes a
 * lock.
 */
#include "common/quotes/boardgroup.h"

#include "common/quotes/relinfo.h"
#include "common/records/boardrecords.h"

using records::CodePageText;
using records::FieldText;

const records::TBoardIndexRecord* TBoardIndex::Rec() const
{
    return static_cast<const records::TBoardIndexRecord*>(FRecord);
}

std::int16_t TBoardIndex::GetKey1() const
{
    return Rec() ? static_cast<std::int16_t>(Rec()->exc) : -1;
}
std::int32_t TBoardIndex::GetKey2() const
{
    return Rec() ? Rec()->grptp : 0;
}
std::int32_t TBoardIndex::GetKey3() const
{
    return Rec() ? Rec()->sgrp : 0;
}
std::int32_t TBoardIndex::GetKey4() const
{
    return Rec() ? Rec()->grpid : 0;
}
std::int32_t TBoardIndex::GetEnabled() const
{
    return Rec() ? Rec()->Enabled : 0;
}
CodePageText TBoardIndex::GetSpecSet() const
{
    return Rec() ? FieldText(Rec()->SpecSet) : CodePageText();
}
CodePageText TBoardIndex::GetName() const
{
    return Rec() ? ConvertQuoteText(FieldText(Rec()->Name)) : CodePageText();
}
CodePageText TBoardIndex::GetRelCate() const
{
    return Rec() ? FieldText(Rec()->RelCate) : CodePageText();
}
CodePageText TBoardIndex::GetTarget() const
{
    return Rec() ? FieldText(Rec()->Target) : CodePageText();
}

TBoardContents::TBoardContents(records::TBoardContents* record)
    : TAttendant(record), FIndex(std::make_unique<TBoardIndex>())
{
    AttachIndex();
}

TBoardContents::~TBoardContents() = default;

const records::TBoardContents* TBoardContents::Rec() const
{
    return static_cast<const records::TBoardContents*>(FRecord);
}

void TBoardContents::Attach(void* record)
{
    // The base must store the new record first, because AttachIndex reads it through Rec().
    TAttendant::Attach(record);
    AttachIndex();
}

void TBoardContents::AttachIndex()
{
    // Without a board the index is detached too, so it falls back to its defaults.
    FIndex->Attach(Rec() ? Rec()->Index : nullptr);
}

bool TBoardContents::ForEachItem(TBoardSymbolCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    // A copy taken under the list's lock: the link may be filling the list meanwhile, and the
    // callbacks run outside the lock.
    std::vector<records::TQuoteSymbolRecord*> symbols;
    {
        std::lock_guard lock(Rec()->SymbolsLock);
        symbols = Rec()->Symbols;
    }
    // The copy holds pointers, not records, so the records themselves must outlive the walk. A
    // board without symbols still returns true.
    for (records::TQuoteSymbolRecord* symbol : symbols)
        callback(symbol, list);
    return true;
}
