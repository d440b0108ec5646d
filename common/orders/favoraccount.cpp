/*
 * Keeps a login's favourite accounts in memory and in an INI file bound to that login. Load
 * derives the owner key from the host's company id and the first login account, accepts the file
 * only when its MutexName matches, then parses the lines into items and looks up their account
 * records. AddAccount appends from a record, and Save writes the list back under the key that Load
 * left in ownerKey_, so Load must have run first. Texts are UTF-8 in the items and CP950 in
 * BrokerLink's records, and are converted at that border.
 */
#include "common/orders/favoraccount.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderacct.h"
#include "common/records/orderrecords.h"

#include "common/contracts/hostservices.h"

#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cstring>

namespace {

// BrokerLink's 81-byte login account record, read in place.
constexpr std::size_t kLoginBranch = 0; // char[16]
constexpr std::size_t kLoginAccount = 16; // char[16]
constexpr std::size_t kLoginId = 64; // char[16]
constexpr std::size_t kLoginType = 80; // the account type letter

constexpr const char* kDigestPrefix = "sha256:";

// A zero-terminated field of the record, as UTF-8.
std::string LoginText(const void* record, std::size_t offset, std::size_t width)
{
    // The width bounds the scan, so a field that fills all its bytes needs no terminator.
    const char* field = static_cast<const char*>(record) + offset;
    return plat::Cp950ToUtf8(std::string_view(field, strnlen(field, width)));
}

std::string CompanyIdOfHost()
{
    if (!deskapi::GetAppProperty)
        return std::string();
    tagApplicationProperty property;
    if (!deskapi::GetAppProperty(&property))
        return std::string();
    return property.CompanyID;
}

// The 33-byte key of an account; false when a text does not fit its 16-byte field.
bool MakeAccountKey(const TFavorAccountItem& item, records::AccountHeader& key)
{
    // The lengths are checked after the conversion, as the key holds CP950 bytes. At most 15 fit,
    // because the test keeps the sixteenth for the terminator that memset supplies.
    const std::string branch = plat::Utf8ToCp950(item.BranchCode);
    const std::string account = plat::Utf8ToCp950(item.AccountNo);
    if (branch.size() >= sizeof key.BranchCode || account.size() >= sizeof key.AccountNo)
        return false;
    std::memset(&key, 0, sizeof key);
    std::memcpy(key.BranchCode, branch.data(), branch.size());
    std::memcpy(key.AccountNo, account.data(), account.size());
    key.AccountType = item.AccountType;
    return true;
}

} // namespace

// Splits at every colon and keeps empty parts, so "F::123" has three parts with an empty branch.
// Parts after the third are ignored. With fewer than three the members keep what they held.
void TFavorAccountItem::Parse(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t colon = text.find(':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    if (parts.size() < 3)
        return;
    AccountType = parts[0].empty() ? '\0' : parts[0][0];
    BranchCode = std::string(parts[1]);
    AccountNo = std::string(parts[2]);
}

// A login of type ' ' is named by its id, the listed types by branch and account: company "AB",
// type 'F', branch "001" and account "123" give "AB_001_123". The empty result for another type
// makes Load stop and Save refuse.
std::string TFavorAccountList::BuildOwnerKey(const std::string& companyId, const void* firstAccount)
{
    if (!firstAccount)
        return std::string();
    std::string login;
    switch (static_cast<const char*>(firstAccount)[kLoginType]) {
    case ' ':
        login = LoginText(firstAccount, kLoginId, 16);
        break;
    case 'E':
    case 'F':
    case 'M':
    case 'S':
    case 'T':
        login = LoginText(firstAccount, kLoginBranch, 16) + "_" + LoginText(firstAccount, kLoginAccount, 16);
        break;
    default:
        return std::string();
    }
    return companyId + "_" + login;
}

bool TFavorAccountList::OwnerMatches(const std::string& mutexName, const std::string& ownerKey)
{
    // Without this test an empty MutexName would equal the empty key of a missing login.
    if (ownerKey.empty())
        return false;
    if (mutexName == ownerKey)
        return true;
    const std::size_t prefix = std::strlen(kDigestPrefix);
    if (mutexName.compare(0, prefix, kDigestPrefix) != 0)
        return false;
    const std::string digest = HashedOwner(ownerKey).substr(prefix);
    const std::string given = mutexName.substr(prefix);
    // Equal lengths keep digest[i] within bounds in the loop below.
    if (given.size() != static_cast<std::size_t>(digest.size()))
        return false;
    // toHex gives lower-case digits, so only the file's side is folded; the prefix itself must
    // match exactly.
    for (std::size_t i = 0; i < given.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(given[i])) != digest[i])
            return false;
    return true;
}

std::string TFavorAccountList::HashedOwner(const std::string& ownerKey)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(ownerKey), QCryptographicHash::Sha256).toHex();
    return kDigestPrefix + digest.toStdString();
}

void TFavorAccountList::AddAccount(records::AccountRecord* account)
{
    if (!account)
        return;
    // Duplicates are told by the record pointer, not by the account codes.
    for (const auto& item : items_)
        if (item->Account == account)
            return;
    const TOrderAcct acct(account);
    auto item = std::make_unique<TFavorAccountItem>();
    item->AccountType = acct.GetAccountType();
    item->BranchCode = plat::Cp950ToUtf8(acct.GetBranchCode().bytes);
    item->AccountNo = plat::Cp950ToUtf8(acct.GetAccountNo().bytes);
    item->Account = account;
    items_.push_back(std::move(item));
}

// Writes the form that Parse reads: type 'F', branch "001" and account "123" give "F:001:123".
std::string TFavorAccountList::ItemText(const TFavorAccountItem& item)
{
    return std::string(1, item.AccountType) + ":" + item.BranchCode + ":" + item.AccountNo;
}

bool TFavorAccountList::Save() const
{
    if (ownerKey_.empty())
        return false;
    // Every other section and key of the file is dropped.
    std::string text = "[System]\r\nMutexName=" + HashedOwner(ownerKey_) + "\r\n[FavorAccountList]\r\n";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%02d", static_cast<int>(i + 1));
        text += std::string(key) + "=" + ItemText(*items_[i]) + "\r\n";
    }
    const std::string path = plat::ResolvePath(plat::AppFolder(plat::kFolderConfig) + FileName);
    std::error_code error;
    // The error_code overload keeps a failure from throwing. The code is not examined; a folder
    // that is still missing shows as a failed write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return plat::WriteFileAtomic(path, text);
}

// Destroys the items, so pointers handed out by GetItem end here. The account records they refer
// to are left alone.
void TFavorAccountList::Clear()
{
    items_.clear();
}

// The list keeps ownership. Items are held by unique_ptr, so the pointer stays valid when
// AddAccount grows the vector.
TFavorAccountItem* TFavorAccountList::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

void TFavorAccountList::Load()
{
    Clear();
    ownerKey_.clear();

    const void* first = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
    // Set before the file is looked at, so that Save has an owner even when the file is missing or
    // names another login.
    ownerKey_ = BuildOwnerKey(CompanyIdOfHost(), first);
    if (ownerKey_.empty())
        return;

    const std::string path = plat::AppFolder(plat::kFolderConfig) + FileName;
    if (!FileExists(path))
        return;
    const TMemIniFile ini(plat::ResolvePath(path));
    if (!OwnerMatches(ini.ReadString("System", "MutexName", "None"), ownerKey_))
        return;

    TStringList lines;
    ini.ReadSectionValues("FavorAccountList", &lines);
    // The cap counts lines, not accepted items: lines dropped below use up part of the 50.
    const int count = lines.Count() < MaxLines ? lines.Count() : MaxLines;
    for (int i = 0; i < count; ++i) {
        const std::string line = lines[i];
        const std::size_t eq = line.find('=');
        auto item = std::make_unique<TFavorAccountItem>();
        item->Parse(eq == std::string::npos ? std::string_view() : std::string_view(line).substr(eq + 1));
        if (item->BranchCode.empty() || item->AccountNo.empty())
            continue;
        records::AccountHeader key;
        // An item whose record cannot be looked up stays in the list with a null Account.
        if (brokerlink::OrderAccount && MakeAccountKey(*item, key))
            item->Account = brokerlink::OrderAccount(&key);
        items_.push_back(std::move(item));
    }
}
