/*
 * Loads the broker's page table from an INI file and turns a page into a complete address for one
 * account. LoadFrom fills one slot per page kind with an address, a title and parameters, and
 * drops entries that fail its checks. Address then copies the account's fields into a fresh record
 * and lets the receiver append the parameters to the stored address. An empty string is the answer
 * whenever a page cannot be opened, so callers need to test for it.
 */
#include "order/bookkeep/urlset.h"

#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderacct.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cstring>

namespace orderpages {

namespace {

// The position of a row in kSections is the page kind, so the order of the rows must not change.
// AddressWidth is the longest url, in bytes, that LoadFrom accepts for that kind.
struct TPageSection {
    const char* Section;
    const char* Title;
    std::size_t AddressWidth;
};
// Kind 2 has no section: its page never opens.
constexpr TPageSection kSections[kPageKinds] = {
    {"FirstLogin", "第一次登入", 255}, {"ChangePasswd", "密碼變更", 255}, {nullptr, "", 0},
    {"GroupSetup", "群組設定", 255},   {"InfaAmount", "資券配額", 259},
};

bool IsWebAddress(const std::string& url)
{
    const std::string lower = LowerCase(url.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// N is deduced from the array, so a field's size cannot be passed wrongly.
template <std::size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    records::PutField(field, text);
}

} // namespace

void TPageTable::Load()
{
    std::string folder = PlatformFolder(plat::kFolderCommonLib);
    // The application's own folder is used only when the platform names none.
    if (folder.empty())
        folder = plat::AppFolder(plat::kFolderCommonLib);
    LoadFrom(IncludeTrailingPathDelimiter(folder) + "OrderInitialSetup/UrlSet.ini");
}

void TPageTable::LoadFrom(const std::string& path)
{
    // The old table is cleared before the file is looked for, so a missing file leaves titles and
    // parameters empty too and nothing remains from an earlier load.
    pages_ = {};
    if (!FileExists(path))
        return;
    TMemIniFile ini(path);
    for (int kind = 0; kind < kPageKinds; ++kind) {
        const TPageSection& s = kSections[kind];
        TPage& page = pages_[static_cast<std::size_t>(kind)];
        page.Title = s.Title;
        if (!s.Section)
            continue;
        const std::string address = ini.ReadString(s.Section, "url", "");
        // The address comes from a settings file: only a web address that fits its field opens.
        if (IsWebAddress(address) && address.size() <= s.AddressWidth)
            page.Address = address;
        // Only kind 3 may take its title from the file. That is why its "name" line is kept out of
        // the parameters further down.
        if (kind == 3)
            page.Title = ini.ReadString(s.Section, "name", s.Title);
        TStringList lines;
        ini.ReadSectionValues(s.Section, &lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string name = lines.Names(i);
            const std::string value = lines.ValueFromIndex(i);
            if (name == "url" || (kind == 3 && name == "name"))
                continue;
            // A key or value longer than its field is left out rather than cut into another.
            if (name.empty() || name.size() > kParamTextWidth || value.size() > kParamTextWidth)
                continue;
            // The braces zero the whole record, and memcpy adds no terminator. With at most 29
            // bytes copied into each half of the 60-byte record, a closing zero remains.
            TURLParam param{};
            std::memcpy(param.Name, name.data(), name.size());
            std::memcpy(param.Value, value.data(), value.size());
            page.Params.push_back(param);
        }
    }
}

// The pointer leads into the table itself, so a later LoadFrom changes what it shows. A kind
// outside 0 to 4 gives null.
const TPage* TPageTable::Page(int kind) const
{
    return kind >= 0 && kind < kPageKinds ? &pages_[static_cast<std::size_t>(kind)] : nullptr;
}

std::string TPageTable::Address(const TOrderMsgReceiver* receiver, records::AccountRecord* account, int kind) const
{
    const TPage* page = Page(kind);
    if (!page || page->Address.empty() || !receiver)
        return {};
    // Everything starts as zero, so without an account the text fields stay empty. The type letter
    // is then a space, except for kind 0, where it stays zero.
    TURLAccountParam source{};
    if (account) {
        TOrderAcct acct(account);
        PutText(source.BranchCode, acct.GetBranchCode().bytes);
        PutText(source.AccountNo, acct.GetAccountNo().bytes);
        PutText(source.IdentityNo, acct.GetIdText().bytes);
        source.AccountType = acct.GetAccountType();
        PutText(source.CustomerName, acct.GetHolderName().bytes);
    } else if (kind != 0) {
        source.AccountType = ' ';
    }
    // The receiver reads the fields from an account record; this one holds only the page's.
    records::AccountRecord fields{};
    // The texts pass through the parameter record first, so its field widths of 10, 15, 15 and 50
    // bytes apply before they reach the account record.
    PutText(fields.BranchCode, records::FieldString(source.BranchCode));
    PutText(fields.AccountNo, records::FieldString(source.AccountNo));
    PutText(fields.UserId, records::FieldString(source.IdentityNo));
    PutText(fields.Text29, records::FieldString(source.CustomerName));
    fields.AccountType = source.AccountType;
    // The list holds plain pointers into page->Params, which must stay unchanged until the
    // receiver has used them. TList takes non-const pointers, hence the cast.
    TList params;
    for (const TURLParam& p : page->Params)
        params.Add(const_cast<TURLParam*>(&p));
    // One byte less than the buffer is copied at most, so the text is still terminated when the
    // receiver appends to it in place.
    char buffer[BookKeepTextCapacity] = {};
    std::memcpy(buffer, page->Address.data(), std::min(page->Address.size(), sizeof buffer - 1));
    receiver->AppendURLParamString(&fields, &params, buffer);
    const std::string address = buffer;
    // The receiver's text holds at most 255 bytes: a longer address would arrive cut.
    if (address.size() >= BookKeepTextCapacity - 1 || page->Address.size() >= BookKeepTextCapacity - 1)
        return {};
    return address;
}

records::AccountRecord* AccountOfPair(records::AccountPairRecord* pair)
{
    // OrderAccount is a binding that may not be set, so it is tested before the call along with
    // the pair.
    if (!pair || !brokerlink::OrderAccount)
        return nullptr;
    TAcctPair acct(pair);
    // Only branch code, account number and account type are filled in for the lookup; the other
    // key fields stay zero.
    records::AccountHeader key{};
    PutText(key.BranchCode, acct.GetBranchCode().bytes);
    PutText(key.AccountNo, acct.GetAccountNo().bytes);
    key.AccountType = acct.GetAccountType();
    return brokerlink::OrderAccount(&key);
}

} // namespace orderpages
