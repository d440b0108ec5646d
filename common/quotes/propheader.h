// Wrappers over the quote store's header records: TPropHeader reads a property header (one of
// the user's self-edited groups: its id, parent, code, name and member texts), TCateHeader a
// category header. Both read the records in place and never free them.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>

namespace records {
struct TPropertyRecord;
struct TCategoryRecord;
} // namespace records

// callback(item text, user data) for each member text.
using TPropItemCallback = void (*)(const char* item, void* data);

class TPropHeader : public TAttendant {
public:
    explicit TPropHeader(records::TPropertyRecord* record = nullptr);
    void Attach(void* record) override;

    // The record's first number; 0 without record.
    std::int32_t GetGroupId() const;
    // The second number, -1 for a top-level group; 0 without record.
    std::int32_t GetParentId() const;
    const records::CodePageText& GetCode() const { return FCode; }
    // The cached name as the user reads it (ConvertQuoteText).
    records::CodePageText GetName() const;
    // Every member text in order, each a copy of at most 31 bytes (whole characters); false
    // without callback or record.
    bool ForEachItem(TPropItemCallback callback, void* data) const;

private:
    const records::TPropertyRecord* Rec() const;
    records::CodePageText FCode;
    records::CodePageText FName;
};

class TCateHeader : public TAttendant {
public:
    explicit TCateHeader(records::TCategoryRecord* record = nullptr) : TAttendant(record) { }

    // The record's second 32-bit word; 0 without record.
    std::int32_t GetId() const;
};
