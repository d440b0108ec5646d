/*
 * Wraps the order link's account, pair, group, item, branch and combination records in typed
 * readers. A reader holds a pointer to its record and fetches fields on each call, with a fixed
 * fallback when no record is attached. TOrderAcct, TAcctPair and TAcctGroup also build account
 * keys in Attach through FillKey; these are copies, so a record that changes in place needs a new
 * Attach before its key follows. Secrets are compared by TOrderAcct itself and are not returned by
 * its getters.
 */
#include "common/orders/orderacct.h"

#include "common/base/charsetconverter.h"

#include <cstring>
#include <string>
#include <vector>

using records::CodePageText;
using records::FieldText;

namespace {

// Authority bits of the log-in.
constexpr std::uint32_t kStarredAccountBit = 1u << 16;

// Fills an account key; a part that does not fit its field leaves the whole key zero, so that a
// shortened key never names another account.
bool FillKey(records::AccountHeader& key, const std::string& branch, const std::string& account, char type)
{
    key = records::AccountHeader{};
    if (!records::CopyFixedText(key.BranchCode, branch.data(), branch.size()) ||
        !records::CopyFixedText(key.AccountNo, account.data(), account.size())) {
        // The branch may already have been copied when the account fails to fit, so the key is
        // cleared again.
        key = records::AccountHeader{};
        return false;
    }
    key.AccountType = type;
    return true;
}

} // namespace

// ---- TOrderAcct ----

TOrderAcct::TOrderAcct(records::AccountRecord* record) : TAttendant(record)
{
    // Qualified because the base constructor cannot dispatch to this override; this call is what
    // fills FKey. TAcctPair and TAcctGroup follow the same pattern.
    TOrderAcct::Attach(record);
}

const records::AccountRecord* TOrderAcct::Rec() const
{
    return static_cast<const records::AccountRecord*>(FRecord);
}

// FKey is cleared before the record is tested, so attaching null, or a record whose codes do not
// fit, leaves a zero key and not the previous account's.
void TOrderAcct::Attach(void* record)
{
    TAttendant::Attach(record);
    FKey = records::AccountHeader{};
    if (const auto* r = Rec())
        FillKey(FKey, FieldText(r->BranchCode).bytes, FieldText(r->AccountNo).bytes, r->AccountType);
}

CodePageText TOrderAcct::GetBranchCode() const
{
    return Rec() ? FieldText(Rec()->BranchCode) : CodePageText();
}
CodePageText TOrderAcct::GetAccountNo() const
{
    return Rec() ? FieldText(Rec()->AccountNo) : CodePageText();
}
char TOrderAcct::GetAccountType() const
{
    return Rec() ? Rec()->AccountType : 0;
}
std::uint32_t TOrderAcct::GetAuthority() const
{
    return Rec() ? std::uint32_t(Rec()->Authority) : 0;
}
// Tests bit 16 of the authority, 0x10000. GetAuthority gives 0 without a record, so there is no
// star then.
bool TOrderAcct::HasStarMark() const
{
    return (GetAuthority() & kStarredAccountBit) != 0;
}
// Without a record the answer is true, unlike the other yes-or-no readings here, which give false.
bool TOrderAcct::IsVisible() const
{
    return !Rec() || Rec()->Hidden == 0;
}
std::uint8_t TOrderAcct::NeedsReportRequest() const
{
    return Rec() ? Rec()->ReportRequest : 0;
}

CodePageText TOrderAcct::GetIdText() const
{
    return Rec() ? FieldText(Rec()->UserId) : CodePageText();
}
CodePageText TOrderAcct::GetHolderName() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->Text29)) : CodePageText();
}
// -1 stands for a missing record; otherwise this is the record's MessageIndex unchanged.
std::int32_t TOrderAcct::GetCertResult() const
{
    return Rec() ? Rec()->MessageIndex : -1;
}
// The first byte decides: an empty secret and a missing record both count as no password.
bool TOrderAcct::HasPassword() const
{
    return Rec() && Rec()->LoginSecret[0] != '\0';
}
// Puts the text into a zeroed scratch record so that IsSamePassword can do the comparison. The
// text must already be in the record's encoding, as bytes are compared and nothing is converted.
bool TOrderAcct::PasswordEquals(const std::string& text) const
{
    if (!HasPassword())
        return false;
    records::AccountRecord other{};
    // A text that leaves no room for a terminator is refused. copy() adds none, so the zeroed
    // field has to supply it.
    if (text.size() >= sizeof other.LoginSecret)
        return false;
    text.copy(other.LoginSecret, text.size());
    const bool same = IsSamePassword(&other);
    std::memset(other.LoginSecret, 0, sizeof other.LoginSecret);
    return same;
}
std::int32_t TOrderAcct::GetLoginStatus() const
{
    return Rec() ? records::AccountLoginResult(*Rec()) : 0;
}
// An account without a password matches nothing, not even another account without one.
bool TOrderAcct::IsSamePassword(const records::AccountRecord* other) const
{
    if (!other || !HasPassword())
        return false;
    // Compared in place, over the whole field, without copying either secret.
    const char* a = Rec()->LoginSecret;
    const char* b = other->LoginSecret;
    unsigned char difference = 0;
    bool ended = false;
    // Collects the differing bits up to and including this secret's terminator and ignores what
    // lies behind it. With "abc" against "abcd" the fourth step compares 0 with 'd', so a longer
    // secret with the same start is unequal.
    for (std::size_t i = 0; i < sizeof Rec()->LoginSecret; ++i) {
        difference |= static_cast<unsigned char>(ended ? 0 : a[i] ^ b[i]);
        ended = ended || a[i] == '\0';
    }
    return difference == 0;
}

// ---- TAcctPair ----

TAcctPair::TAcctPair(records::AccountPairRecord* record) : TAttendant(record)
{
    TAcctPair::Attach(record);
}

const records::AccountPairRecord* TAcctPair::Rec() const
{
    return static_cast<const records::AccountPairRecord*>(FRecord);
}

// Rebuilds all cached members from the record. Without one the keys are zero and the pair account
// is empty, while FPairText still receives the fixed text chosen below.
void TAcctPair::Attach(void* record)
{
    TAttendant::Attach(record);
    FKey = records::AccountHeader{};
    FPairedKey = records::AccountHeader{};
    FPairAccount = CodePageText();
    const auto* r = Rec();
    // The record's pair key field holds at most 19 characters, so it always fits the buffer.
    const std::string pairKey = r ? FieldText(r->PairKey).bytes : std::string("KVTR_1234567_S");
    std::memset(FPairText, 0, sizeof FPairText);
    records::CopyFixedText(FPairText, pairKey.data(), pairKey.size());

    // Company, account and type fields; empty fields count, missing ones stay empty.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Cuts at most three fields. For "AB_1234567_S" the cuts fall at 2 and 10, giving "AB",
    // "1234567" and, with no further underscore, the rest "S". A fourth field would be left out,
    // since the third ends at its own underscore.
    while (parts.size() < 3) {
        const auto cut = pairKey.find('_', start);
        parts.push_back(pairKey.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    // A short key such as "AB" yields one part; the padding makes indexes 1 and 2 valid below.
    parts.resize(3);
    // The parts of the fixed text must not become an account key, so a missing record ends here.
    if (!r)
        return;
    FillKey(FKey, FieldText(r->BranchCode).bytes, FieldText(r->AccountNo).bytes, r->AccountType);
    // Only the first character of the third field is taken as the type. If a part does not fit,
    // FPairedKey stays zero, but FPairAccount below still gets the account text.
    FillKey(FPairedKey, parts[0], parts[1], parts[2].empty() ? '\0' : parts[2][0]);
    FPairAccount = CodePageText(parts[1]);
}

// The fallback differs from TAcctGroup::GetGroupId, which gives an empty text without a record.
CodePageText TAcctPair::GetGroupId() const
{
    return Rec() ? FieldText(Rec()->GroupId) : CodePageText("-1");
}
CodePageText TAcctPair::GetBranchCode() const
{
    return Rec() ? FieldText(Rec()->BranchCode) : CodePageText();
}
CodePageText TAcctPair::GetAccountNo() const
{
    return Rec() ? FieldText(Rec()->AccountNo) : CodePageText();
}
char TAcctPair::GetAccountType() const
{
    return Rec() ? Rec()->AccountType : 0;
}
// Returns the pointer stored in the record; ownership does not pass to the caller.
// GetSecondAccount works the same way.
records::AccountRecord* TAcctPair::GetOrderAccountRecord() const
{
    return Rec() ? Rec()->OwnAccount : nullptr;
}

records::AccountRecord* TAcctPair::GetSecondAccount() const
{
    return Rec() ? Rec()->SecondAccount : nullptr;
}

// ---- TAcctGroup ----

TAcctGroup::TAcctGroup(records::AccountGroupRecord* record) : TAttendant(record)
{
    TAcctGroup::Attach(record);
}

const records::AccountGroupRecord* TAcctGroup::Rec() const
{
    return static_cast<const records::AccountGroupRecord*>(FRecord);
}

// A group is keyed by its leader's account. As in FillKey, the key is either complete or all zero.
void TAcctGroup::Attach(void* record)
{
    TAttendant::Attach(record);
    FKey = records::AccountHeader{};
    if (const auto* r = Rec())
        FillKey(FKey, FieldText(r->LeaderBranch).bytes, FieldText(r->LeaderAccount).bytes, r->LeaderType);
}

CodePageText TAcctGroup::GetGroupId() const
{
    return Rec() ? FieldText(Rec()->GroupId) : CodePageText();
}

// ---- TAcctItem ----

const records::AccountItemRecord* TAcctItem::Rec() const
{
    return static_cast<const records::AccountItemRecord*>(FRecord);
}

CodePageText TAcctItem::GetBranchCode() const
{
    return Rec() ? FieldText(Rec()->Item.BranchCode) : CodePageText();
}
CodePageText TAcctItem::GetAccountNo() const
{
    return Rec() ? FieldText(Rec()->Item.AccountNo) : CodePageText();
}
CodePageText TAcctItem::GetHolderName() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->Item.Text29)) : CodePageText();
}
char TAcctItem::GetAccountType() const
{
    return Rec() ? Rec()->Item.AccountType : 0;
}
// The link is fetched through LoadShared, whereas the members of Item are read directly.
records::AccountRecord* TAcctItem::GetLinkedEntry() const
{
    return Rec() ? records::LoadShared(Rec()->Account) : nullptr;
}

// ---- TOrderBranch, TCompositePos ----

const records::BranchRecord* TOrderBranch::Rec() const
{
    return static_cast<const records::BranchRecord*>(FRecord);
}

char TOrderBranch::GetAccountType() const
{
    return Rec() ? Rec()->AccountType : 0;
}
CodePageText TOrderBranch::GetBranchCode() const
{
    return Rec() ? FieldText(Rec()->BranchCode) : CodePageText();
}

CodePageText TOrderBranch::GetBranchName() const
{
    return Rec() ? ConvertOrderText(FieldText(Rec()->BranchName)) : CodePageText();
}

const records::CompositeRecord* TCompositePos::Rec() const
{
    return static_cast<const records::CompositeRecord*>(FRecord);
}

std::int16_t TCompositePos::GetComboType() const
{
    // The combination type is read as the 16-bit value at its offset (the low half of the
    // 32-bit field on this little-endian layout).
    return Rec() ? static_cast<std::int16_t>(Rec()->ComboType & 0xFFFF) : 0;
}

// Keeps the low 16 bits of Market and reads them as signed: 0x10002 gives 2 and 0xFFFF gives -1.
std::int16_t TCompositePos::GetProductKind() const
{
    return Rec() ? static_cast<std::int16_t>(Rec()->Market & 0xFFFF) : 0;
}

// Calls back once per leg in index order and passes list through untouched. True means that the
// walk took place, not that there were legs: a record with none also gives true.
bool TCompositePos::ForEachLeg(TRecordEntryCallback callback, void* list) const
{
    if (!Rec() || !callback)
        return false;
    // The count is asked for again before each leg and is not fixed at the start.
    for (std::int32_t i = 0; i < records::RecordListCount(Rec()->Legs); ++i)
        callback(records::RecordListItem(Rec()->Legs, i), list);
    return true;
}
