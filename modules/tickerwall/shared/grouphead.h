// TGroupHead: wrapper of a group head of the quote store (a category of the market boards with
// its hint settings: the server's default and the user's own).
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>
#include <memory>

namespace records {
struct TGrpHead;
} // namespace records

class THintConfigDef;
class THintConfig;

class TGroupHead : public TAttendant {
public:
    explicit TGroupHead(records::TGrpHead* record = nullptr);
    ~TGroupHead() override;

    void Attach(void* record) override;
    void AttachHints();

    // 0 without record.
    std::uint32_t GetContentType() const;
    std::uint32_t GetContentId() const;
    std::uint32_t GetSeq() const;
    std::int32_t GetExchange() const;
    // The name as the user reads it; in a derivative category (type 2) every "#DFO" becomes the
    // user's quote definition. Empty without record.
    records::CodePageText GetCaption() const;

    THintConfigDef& DefaultHints() { return *FDefaultHints; }
    THintConfig& UserHints() { return *FUserHints; }

private:
    const records::TGrpHead* Rec() const;
    std::unique_ptr<THintConfigDef> FDefaultHints;
    std::unique_ptr<THintConfig> FUserHints;
};
