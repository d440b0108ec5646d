#include "common/quotes/relinfo.h"

#include "common/base/charsetconverter.h"
#include "common/records/quoterecords.h"

#include <cstring>
#include <mutex>

using records::CodePageText;
using records::FieldText;

namespace {

TQuoteConvertBig5ToGbProc gQuoteConvertBig5ToGb = nullptr;

} // namespace

TRelInfo::TRelInfo(records::TRelInfoRecord* record) : TAttendant(record)
{
    TRelInfo::Attach(record);
}

const records::TRelInfoRecord* TRelInfo::Rec() const
{
    return static_cast<const records::TRelInfoRecord*>(FRecord);
}

void TRelInfo::Attach(void* record)
{
    TAttendant::Attach(record);
    const auto* r = Rec();
    FId = 0;
    std::memset(FCode, 0, sizeof FCode);
    FCodeText = CodePageText();
    FName = CodePageText();
    if (!r)
        return;
    // The relation id is the record's first four bytes (exchange and sub-exchange).
    std::memcpy(&FId, r, sizeof FId);
    std::memcpy(FCode, r->Code, sizeof FCode);
    FCodeText = FieldText(r->Code);
    FName = FieldText(r->Name);
}

std::int32_t TRelInfo::GetId() const
{
    return Rec() ? FId : -1;
}
records::CodePageText TRelInfo::GetNameText() const
{
    return ConvertQuoteText(FName);
}
std::int32_t TRelInfo::GetMultiplier() const
{
    return Rec() ? Rec()->bet : 1;
}
std::int32_t TRelInfo::GetMarginA() const
{
    return Rec() ? Rec()->cmr : 0;
}
std::int32_t TRelInfo::GetMarginB() const
{
    return Rec() ? Rec()->mcmr : 0;
}
std::int32_t TRelInfo::GetFutureMargin() const
{
    return Rec() ? Rec()->fmr : 0;
}
std::uint8_t TRelInfo::GetKind() const
{
    return Rec() ? Rec()->K4 : 1;
}
std::uint8_t TRelInfo::GetPriceDecimals() const
{
    return Rec() ? Rec()->K2 : 0;
}

records::TQuoteSymbolRecord* TRelInfo::GetUnderlyingRecord() const
{
    if (!Rec() || Rec()->UnderlyingKey == 0xFFFFFFFFu)
        return nullptr;
    return Rec()->Underlying;
}

std::int32_t TRelInfo::GetMemberCount() const
{
    return Rec() ? records::RecordListCount(Rec()->Members) : 0;
}

records::TQuoteSymbolRecord* TRelInfo::GetMemberRecord(std::int32_t index) const
{
    if (!Rec())
        return nullptr;
    const auto* member = static_cast<const records::TRelInfoMember*>(records::RecordListItem(Rec()->Members, index));
    return member ? member->Record : nullptr;
}

bool TRelInfo::ForEachMember(TRelMemberCallback callback, void* list) const
{
    if (!callback || !Rec())
        return false;
    for (std::int32_t i = 0; i < records::RecordListCount(Rec()->Members); ++i) {
        const auto* member = static_cast<const records::TRelInfoMember*>(records::RecordListItem(Rec()->Members, i));
        if (!member)
            continue;
        std::int32_t id, value1, value2;
        std::memcpy(&id, member, sizeof id);
        const auto* bytes = reinterpret_cast<const unsigned char*>(member);
        std::memcpy(&value1, bytes + offsetof(records::TRelInfoMember, Price), sizeof value1);
        std::memcpy(&value2, bytes + offsetof(records::TRelInfoMember, Price) + 4, sizeof value2);
        const std::string code = FieldText(member->Code).bytes;
        callback(id, code.c_str(), value1, value2, list);
    }
    return true;
}

void SetQuoteConvertBig5ToGbProc(TQuoteConvertBig5ToGbProc proc)
{
    gQuoteConvertBig5ToGb = proc;
}

TQuoteConvertBig5ToGbProc QuoteConvertBig5ToGbProc()
{
    return gQuoteConvertBig5ToGb;
}

CodePageText ConvertQuoteText(const CodePageText& text)
{
    if (!gQuoteConvertBig5ToGb || gQuoteConvertBig5ToGb() == 0 || text.empty())
        return text;
    // The module's one quote-text converter; the lock keeps a stray worker-thread caller from
    // mixing its text into another's.
    static std::mutex lock;
    static TCharsetConverter converter;
    std::lock_guard<std::mutex> guard(lock);
    std::string result = converter.Convert(0, text.c_str(), nullptr);
    if (converter.ResultCode() != 0)
        return CodePageText("ConvertError");
    return CodePageText(std::move(result));
}
