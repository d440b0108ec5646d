// TRelInfo reads one relation record of the quote store in place (an underlying with its
// derivatives, or a list of related members). ConvertQuoteText is the passage every quote text
// takes on its way to the user: on a terminal set to simplified Chinese it becomes GBK.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"
#include "platform/core/wintypes.h"

#include <cstdint>

namespace records {
struct TRelInfoRecord;
struct TQuoteSymbolRecord;
} // namespace records

// callback(member id, member code, the member's two int32 values, list) for each member.
using TRelMemberCallback = void (*)(std::int32_t id, const char* code, std::int32_t value1, std::int32_t value2,
                                    void* list);

class TRelInfo : public TAttendant {
public:
    explicit TRelInfo(records::TRelInfoRecord* record = nullptr);
    void Attach(void* record) override;

    // -1 without record.
    std::int32_t GetId() const;
    const records::CodePageText& GetCode() const { return FCodeText; }
    const records::CodePageText& GetName() const { return FName; }
    // The cached name as the user reads it (ConvertQuoteText).
    records::CodePageText GetNameText() const;
    // The contract multiplier (1 without record) and the option risk margins A and B and the
    // futures settlement margin (0 without record).
    std::int32_t GetMultiplier() const;
    std::int32_t GetMarginA() const;
    std::int32_t GetMarginB() const;
    std::int32_t GetFutureMargin() const;
    // 1 without record; option set-up lists relations of kinds 1 and 2.
    std::uint8_t GetKind() const;
    // The relation's price decimals (scale of strikes taken from option codes); 0 without record.
    std::uint8_t GetPriceDecimals() const;
    // Null when the relation names no underlying.
    records::TQuoteSymbolRecord* GetUnderlyingRecord() const;
    std::int32_t GetMemberCount() const;
    records::TQuoteSymbolRecord* GetMemberRecord(std::int32_t index) const;
    bool ForEachMember(TRelMemberCallback callback, void* list) const;

private:
    const records::TRelInfoRecord* Rec() const;
    std::int32_t FId = 0;
    char FCode[20] = {};
    records::CodePageText FCodeText;
    records::CodePageText FName;
};

// PriceLink's ConvertBig5ToGb export as ConvertQuoteText asks it: non-zero while the quote link
// shows simplified Chinese. Null while the quote interface has not bound it.
using TQuoteConvertBig5ToGbProc = BYTE (*)();
void SetQuoteConvertBig5ToGbProc(TQuoteConvertBig5ToGbProc proc);
TQuoteConvertBig5ToGbProc QuoteConvertBig5ToGbProc();

// Big5 to simplified GBK (converter mode 0) while the quote link shows simplified Chinese,
// "ConvertError" when that fails; otherwise the text itself. An empty text stays empty.
records::CodePageText ConvertQuoteText(const records::CodePageText& text);
