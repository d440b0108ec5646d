/*
 * Reads a relation record that the quote link may rewrite at any time, and converts quote texts
 * for display. Attach copies id, code and name under the record fields lock, while the other
 * getters go through ReadLocked and fetch the current value at each call. ForEachMember first
 * copies the members under that lock and then calls back without it. ConvertQuoteText depends on
 * the function bound by SetQuoteConvertBig5ToGbProc and shares one converter among all callers.
 */
#include "common/quotes/relinfo.h"

#include "common/base/charsetconverter.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "platform/core/namedlock.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using records::CodePageText;
using records::FieldText;

namespace {

// While this is null, ConvertQuoteText returns each text unchanged.
TQuoteConvertBig5ToGbProc gQuoteConvertBig5ToGb = nullptr;

// The quote link rewrites a relation record in place (members and underlying with it) under the
// record fields lock on its frame thread, so every reading of the record here holds it.
template <typename T, typename Read>
T ReadLocked(const records::TRelInfoRecord* r, T none, Read&& read)
{
    // The caller's default also fixes T, the type returned. Without a record the lock is not taken
    // at all.
    if (!r)
        return none;
    TLockGuard fields(SymbolRecordFieldsLock());
    return read(*r);
}

} // namespace

TRelInfo::TRelInfo(records::TRelInfoRecord* record) : TAttendant(record)
{
    // The qualified name spells out that this class's own Attach runs, which is what a constructor
    // gets from a virtual call anyway.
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
    // Cleared before the null check, so that detaching leaves no texts of the former relation.
    FId = 0;
    std::memset(FCode, 0, sizeof FCode);
    FCodeText = CodePageText();
    FName = CodePageText();
    if (!r)
        return;
    TLockGuard fields(SymbolRecordFieldsLock());
    // The relation id is the record's first four bytes (exchange and sub-exchange).
    std::memcpy(&FId, r, sizeof FId);
    std::memcpy(FCode, r->Code, sizeof FCode);
    FCodeText = FieldText(r->Code);
    FName = FieldText(r->Name);
}

std::int32_t TRelInfo::GetId() const
{
    // Attach leaves FId at 0 without a record, so the record itself is tested to tell "none" from
    // a real id.
    return Rec() ? FId : -1;
}
records::CodePageText TRelInfo::GetNameText() const
{
    // Converted at each call, so the cached name stays in its original code page and a change of
    // the display language takes effect at the next call.
    return ConvertQuoteText(FName);
}
std::int32_t TRelInfo::GetMultiplier() const
{
    return ReadLocked(Rec(), std::int32_t(1), [](const records::TRelInfoRecord& r) { return r.bet; });
}
std::int32_t TRelInfo::GetMarginA() const
{
    return ReadLocked(Rec(), std::int32_t(0), [](const records::TRelInfoRecord& r) { return r.cmr; });
}
std::int32_t TRelInfo::GetMarginB() const
{
    return ReadLocked(Rec(), std::int32_t(0), [](const records::TRelInfoRecord& r) { return r.mcmr; });
}
std::int32_t TRelInfo::GetFutureMargin() const
{
    return ReadLocked(Rec(), std::int32_t(0), [](const records::TRelInfoRecord& r) { return r.fmr; });
}
std::uint8_t TRelInfo::GetKind() const
{
    return ReadLocked(Rec(), std::uint8_t(1), [](const records::TRelInfoRecord& r) { return r.K4; });
}
std::uint8_t TRelInfo::GetPriceDecimals() const
{
    return ReadLocked(Rec(), std::uint8_t(0), [](const records::TRelInfoRecord& r) { return r.K2; });
}

records::TQuoteSymbolRecord* TRelInfo::GetUnderlyingRecord() const
{
    return ReadLocked(Rec(), static_cast<records::TQuoteSymbolRecord*>(nullptr),
                      [](const records::TRelInfoRecord& r) -> records::TQuoteSymbolRecord* {
                          // A key of 0xFFFFFFFF means that there is no underlying, and the pointer
                          // is then disregarded whatever it holds.
                          return r.UnderlyingKey == 0xFFFFFFFFu ? nullptr : r.Underlying;
                      });
}

std::int32_t TRelInfo::GetMemberCount() const
{
    // The count and a later GetMemberRecord take the lock separately, so the list may change
    // between the two calls; ForEachMember sees it in one state.
    return ReadLocked(Rec(), std::int32_t(0),
                      [](const records::TRelInfoRecord& r) { return records::RecordListCount(r.Members); });
}

records::TQuoteSymbolRecord* TRelInfo::GetMemberRecord(std::int32_t index) const
{
    return ReadLocked(Rec(), static_cast<records::TQuoteSymbolRecord*>(nullptr),
                      [index](const records::TRelInfoRecord& r) -> records::TQuoteSymbolRecord* {
                          const auto* member =
                              static_cast<const records::TRelInfoMember*>(records::RecordListItem(r.Members, index));
                          return member ? member->Record : nullptr;
                      });
}

bool TRelInfo::ForEachMember(TRelMemberCallback callback, void* list) const
{
    if (!callback || !Rec())
        return false;
    struct Member {
        std::int32_t id, value1, value2;
        std::string code;
    };
    // Taken under the lock; the callbacks run after it is let go.
    std::vector<Member> members;
    {
        TLockGuard fields(SymbolRecordFieldsLock());
        const records::TRecordList* items = Rec()->Members;
        for (std::int32_t i = 0; i < records::RecordListCount(items); ++i) {
            const auto* member = static_cast<const records::TRelInfoMember*>(records::RecordListItem(items, i));
            if (!member)
                continue;
            Member m;
            // The id is the member's first four bytes, and the two values are the eight bytes from
            // Price on, taken as two halves. memcpy reads them without regard to alignment or
            // declared type.
            std::memcpy(&m.id, member, sizeof m.id);
            const auto* bytes = reinterpret_cast<const unsigned char*>(member);
            std::memcpy(&m.value1, bytes + offsetof(records::TRelInfoMember, Price), sizeof m.value1);
            std::memcpy(&m.value2, bytes + offsetof(records::TRelInfoMember, Price) + 4, sizeof m.value2);
            m.code = FieldText(member->Code).bytes;
            members.push_back(std::move(m));
        }
    }
    // The code pointer is valid only during the callback, as it points into the local copy. An
    // empty member list gives true without a callback.
    for (const Member& m : members)
        callback(m.id, m.code.c_str(), m.value1, m.value2, list);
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
    // The null test must come before the call. The bound function is asked for each text, so
    // switching the display needs no reload here.
    if (!gQuoteConvertBig5ToGb || gQuoteConvertBig5ToGb() == 0 || text.empty())
        return text;
    // The module's one quote-text converter; the lock keeps a stray worker-thread caller from
    // mixing its text into another's.
    static std::mutex lock;
    static TCharsetConverter converter;
    std::lock_guard<std::mutex> guard(lock);
    std::string result = converter.Convert(0, text.c_str(), nullptr);
    // ResultCode tells about the latest Convert, so the lock has to cover both calls.
    if (converter.ResultCode() != 0)
        return CodePageText("ConvertError");
    return CodePageText(std::move(result));
}
