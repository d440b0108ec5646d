/*
 * Decides what the order log-in dialog offers, sends and shows, as plain functions over their
 * arguments. The one shared state is the account type table: SetAccountTypeNames rewrites its
 * names, while OfferedTypes and PlanSignOn work with indexes into it. Typed texts arrive as UTF-8
 * and are measured, upper-cased and stored in the record as code page 950, where a character takes
 * one or two bytes.
 */
#include "modules/tradegate/orderloginrules.h"

#include "common/records/codepagetext.h"
#include "modules/pricegate/shared/loginflow.h"
#include "platform/core/datetime.h"
#include "platform/core/syserror.h"
#include "platform/core/textcodec.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

namespace ordergate {

namespace {

// The position is the contract: entry i belongs to bit i of the log-in type mask and to name i,
// and PlanSignOn uses 0, 1 and 2 directly. Reordering breaks all three. Entries 0 and 5 share the
// blank letter, so a letter alone does not identify an entry.
TAccountTypeEntry table[AccountTypeCount + 1] = {
    {' ', "Identity"}, {'T', "Securities"}, {'F', "Futures"}, {'M', "Securities and futures"},
    {'S', "Foreign"},  {' ', "Identity 2"}, {0, ""}};

// Copies text with its NUL into field when it fits whole; false otherwise.
template <std::size_t N>
bool PutWhole(char (&field)[N], const std::string& text)
{
    // A text as long as the field is refused too, since one byte must remain for the NUL. That NUL
    // comes from the caller having zeroed the record beforehand.
    if (text.size() >= N)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

} // namespace

TAccountTypeEntry* AccountTypeTable()
{
    return table;
}

void SetAccountTypeNames(const std::vector<std::string>& names)
{
    for (int i = 0; i < AccountTypeCount && i < int(names.size()); ++i) {
        // Cut at a character boundary of the UTF-8 text.
        std::string name = names[std::size_t(i)];
        std::size_t size = std::min<std::size_t>(name.size(), sizeof table[i].Name - 1);
        // Steps back while the first byte left out is a UTF-8 continuation byte. Eleven 3-byte
        // characters are 33 bytes: the cut at 31 falls inside the last one and moves to 30,
        // keeping ten whole characters.
        while (size > 0 && size < name.size() && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
            --size;
        std::memset(table[i].Name, 0, sizeof table[i].Name);
        std::memcpy(table[i].Name, name.data(), size);
    }
}

std::vector<int> OfferedTypes(int loginType)
{
    std::vector<int> types;
    // A mask of 6 (binary 110) gives entries 1 and 2; 0 gives an empty list, and bits above the
    // sixth are ignored.
    for (int i = 0; i < AccountTypeCount; ++i)
        if ((std::uint32_t(loginType) >> i) & 1u)
            types.push_back(i);
    return types;
}

THostOrder RandomHostOrder(std::size_t count, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    THostOrder order;
    order.Order.resize(count);
    std::iota(order.Order.begin(), order.Order.end(), std::size_t(0));
    std::shuffle(order.Order.begin(), order.Order.end(), generator);
    // Drawn after the shuffle from the same generator, so both results depend on the seed and on
    // this order of calls.
    order.Number = int(generator() % 24);
    return order;
}

std::vector<std::string> PortsOf(const std::string& ports, std::uint16_t port)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    // The start may equal the length: "2991;2992;" ends with an empty part at position 10, which
    // is dropped.
    while (start <= ports.size()) {
        const std::size_t end = ports.find(';', start);
        std::string part = ports.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            list.push_back(std::move(part));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (ports.empty())
        list.push_back(std::to_string(port));
    return list;
}

bool FitsField(const std::string& utf8, std::size_t bytes)
{
    return plat::Utf8ToCp950(utf8).size() <= bytes;
}

std::string UpperCase(const std::string& utf8)
{
    std::string cp950 = plat::Utf8ToCp950(utf8);
    for (std::size_t i = 0; i < cp950.size(); ++i) {
        const auto c = static_cast<unsigned char>(cp950[i]);
        if (IsLeadByte(c)) {
            ++i; // the trail byte may look like an ASCII letter
            continue;
        }
        if (c >= 'a' && c <= 'z')
            cp950[i] = char(c - 'a' + 'A');
    }
    return plat::Cp950ToUtf8(cp950);
}

bool BuildOrderLoginRecord(const TOrderLoginInput& input, records::TOrderLoginRecord& record)
{
    // Zeroing first supplies the NUL after each text and the blank rest of the fields.
    std::memset(&record, 0, sizeof record);
    record.LoginKind = input.Letter ? input.Letter : ' ';
    const std::string user = plat::Utf8ToCp950(UpperCase(input.UserId));
    const std::string branch = plat::Utf8ToCp950(input.Branch);
    bool ok = true;
    // An identity log-in puts the user in IdentityNo and sends the branch only when AlwaysBranch
    // is set; any other letter needs both branch and account number.
    if (record.LoginKind == ' ') {
        ok = PutWhole(record.IdentityNo, user);
        if (input.AlwaysBranch)
            ok = ok && PutWhole(record.CompanyCode, branch);
    } else {
        ok = PutWhole(record.CompanyCode, branch) && PutWhole(record.AccountNo, user);
    }
    ok = ok && PutWhole(record.Password, input.Password);
    // A refused text must not leave a half-filled record, which could already hold the user.
    if (!ok)
        std::memset(&record, 0, sizeof record);
    return ok;
}

std::string AccountKindText(char letter)
{
    switch (letter) {
    case 'T':
        return "證券";
    case 'F':
        return "期貨";
    case 'M':
        return "證期";
    case 'S':
        return "國外";
    default:
        return Format(" %c ", letter);
    }
}

bool IsWebAddress(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

std::string LinkLostText(int code)
{
    std::string text = code == 0 ? std::string("下單主機已關閉連線。") : logingate::LinkErrorSentence(code);
    if (code == 10035)
        text += "\n\r\n\r伺服器忙碌中，請稍後再重新連線，有任何問題請洽營業員。";
    return text;
}

bool ReconnectsAfter(int code)
{
    return code != -1 && code != -3;
}

std::string PageKey(double today, const std::string& address)
{
    // The cast drops the time of day, so the hour is 00 at any time and the key changes only with
    // the date.
    return Format("%s-%s", FormatDateTime("yyyy/mm/dd-hh", double(std::int64_t(today))), address);
}

// Returns at the first choice that cannot be made, naming it in Missing; indexes still at -1 tell
// the dialog to keep what it has.
TSignOnPlan PlanSignOn(const TSignOnAccount& account, const TSignOnLists& lists)
{
    TSignOnPlan plan;
    plan.LoginId = account.LoginId;
    auto branchItem = [&lists](const std::string& code) {
        const auto at = std::find(lists.BranchCodes.begin(), lists.BranchCodes.end(), code);
        return at == lists.BranchCodes.end() ? -1 : int(at - lists.BranchCodes.begin());
    };
    if (account.Company == "Q9R4") {
        if (account.Branch.empty()) {
            plan.Missing = TSignOnMissing::Branch;
            return plan;
        }
        plan.BranchItem = branchItem(account.Branch);
        // An unlisted branch is handed over as text to type and is still reported as missing.
        if (plan.BranchItem < 0) {
            plan.BranchText = account.Branch;
            plan.Missing = TSignOnMissing::Branch;
        }
        return plan;
    }
    if (account.Company == "VKN") {
        int type = -1;
        std::string prefix;
        // Counted in characters as typed: an id of 11 is a branch of 4 and an account of 7.
        if (account.LoginId.size() == 11) {
            // "58120001234" becomes prefix 5812, log-in id 0001234 and type 1. With another prefix
            // than 58 or 80 the type stays -1 and is reported missing, though the id is already
            // shortened.
            prefix = account.LoginId.substr(0, 4);
            plan.LoginId = account.LoginId.substr(4);
            if (prefix.rfind("58", 0) == 0)
                type = 1;
            else if (prefix.rfind("80", 0) == 0)
                type = 2;
        } else {
            type = 0;
        }
        // Turns the table index into a position in the offered list: with types {1, 2} offered,
        // type 2 is item 1.
        const auto listed = std::find(lists.Types.begin(), lists.Types.end(), type);
        if (type < 0 || listed == lists.Types.end()) {
            plan.Missing = TSignOnMissing::Type;
            return plan;
        }
        plan.TypeItem = int(listed - lists.Types.begin());
        // A type with a letter needs a branch, a blank one only under AlwaysBranch. An id not of
        // 11 characters has an empty prefix, so the branch is then missing unless the list holds
        // an empty code.
        const bool companyEnabled = AccountTypeTable()[type].Letter != ' ' || lists.AlwaysBranch;
        if (companyEnabled) {
            plan.BranchItem = branchItem(prefix);
            if (plan.BranchItem < 0)
                plan.Missing = TSignOnMissing::Branch;
        }
        return plan;
    }
    // Any other company gets the first offered type and keeps its branch.
    if (!lists.Types.empty())
        plan.TypeItem = 0;
    return plan;
}

} // namespace ordergate
