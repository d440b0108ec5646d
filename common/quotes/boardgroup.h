// Wrappers over the quote store's board catalogue: TBoardIndex reads one board-index record (the
// board's four key numbers, content set, name, relation category, target and state) and
// TBoardContents one board (its board-index record and its symbols, in board order). Neither
// writes to or frees the records, which belong to the quote-server client.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>
#include <memory>

namespace records {
struct TBoardIndexRecord;
struct TBoardContents;
struct TQuoteSymbolRecord;
} // namespace records

class TBoardIndex : public TAttendant {
public:
    explicit TBoardIndex(records::TBoardIndexRecord* record = nullptr) : TAttendant(record) { }

    // -1 without record.
    std::int16_t GetKey1() const;
    // 0 without record; key 4 is negative for a top-level group.
    std::int32_t GetKey2() const;
    std::int32_t GetKey3() const;
    std::int32_t GetKey4() const;
    // The "Enabled" value; 0 without record (and for a board not in use).
    std::int32_t GetEnabled() const;
    // The content set text; empty without record.
    records::CodePageText GetSpecSet() const;
    // The name as the user reads it (ConvertQuoteText); empty without record.
    records::CodePageText GetName() const;
    records::CodePageText GetRelCate() const;
    records::CodePageText GetTarget() const;

private:
    const records::TBoardIndexRecord* Rec() const;
};

// callback(quote record, list) for each symbol of a board.
using TBoardSymbolCallback = void (*)(records::TQuoteSymbolRecord* symbol, void* list);

class TBoardContents : public TAttendant {
public:
    explicit TBoardContents(records::TBoardContents* record = nullptr);
    ~TBoardContents() override;

    // Re-points the wrapper and its board-index member.
    void Attach(void* record) override;
    void AttachIndex();
    TBoardIndex& Index() { return *FIndex; }
    const TBoardIndex& Index() const { return *FIndex; }
    // Every symbol in board order; false without record or callback.
    bool ForEachItem(TBoardSymbolCallback callback, void* list) const;

private:
    const records::TBoardContents* Rec() const;
    std::unique_ptr<TBoardIndex> FIndex;
};
