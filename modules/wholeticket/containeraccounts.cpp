/*
 * Translates between text and account records: it builds the appointed-accounts file name from
 * log-in fields, and cuts stored names and launch keys at their underscores into fixed 16-byte
 * fields. Text from outside passes SafeNamePart before it enters a file name and PutPart before it
 * enters a record. The functions share no state and can be called in any order.
 */
#include "modules/wholeticket/containeraccounts.h"
#include "common/records/codepagetext.h"

#include <cstdlib>
#include <cstring>

namespace {

// A part of a file name taken from the log-in: nothing that leaves the folder or hides a byte.
bool SafeNamePart(const std::string& part)
{
    if (part.empty() || part.find("..") != std::string::npos)
        return false;
    for (const char c : part) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and text
        // outside ASCII would be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

// Copies a part into a char[16] field; false when it does not fit with its terminator.
bool PutPart(char (&field)[16], const std::string& part)
{
    if (part.size() >= sizeof field)
        return false;
    // The zero fill supplies the terminator, since the copy brings none.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, part.data(), part.size());
    return true;
}

} // namespace

std::string AppointedFileName(const records::TOrderLoginRecord& first)
{
    if (first.LoginKind == ' ') {
        const std::string user = records::FieldString(first.IdentityNo);
        return SafeNamePart(user) ? user + "_SetAct.ini" : std::string();
    }
    const std::string branch = records::FieldString(first.CompanyCode);
    const std::string account = records::FieldString(first.AccountNo);
    if (!SafeNamePart(branch) || !SafeNamePart(account))
        return std::string();
    return branch + "-" + account + "_SetAct.ini";
}

std::optional<records::AccountHeader> AppointedAccountKey(const std::string& name)
{
    // For "A1_0123_84" the cuts are 2 and 7, giving "A1", "0123" and "84".
    const std::size_t first = name.find('_');
    const std::size_t second = first == std::string::npos ? first : name.find('_', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    records::AccountHeader key{};
    if (!PutPart(key.BranchCode, name.substr(0, first)) ||
        !PutPart(key.AccountNo, name.substr(first + 1, second - first - 1)))
        return std::nullopt;
    // The kind is the letter's code in decimal; anything else reads as 0.
    const std::string code = name.substr(second + 1);
    char* end = nullptr;
    const long value = std::strtol(code.c_str(), &end, 10);
    // "84" gives 'T'; "84x", "256" or an empty code gives 0, and the key is still returned.
    key.AccountType = (!code.empty() && end && *end == 0 && value > 0 && value < 256) ? static_cast<char>(value) : 0;
    return key;
}

std::optional<TReservedPair> ParseReservedPair(const std::string& value)
{
    // For "A1_0123_T_2" the cuts are 2, 7 and 9. A fourth underscore stays in the page part, which
    // then reads as page 0.
    std::size_t cuts[3];
    std::size_t from = 0;
    for (std::size_t& cut : cuts) {
        cut = value.find('_', from);
        if (cut == std::string::npos)
            return std::nullopt;
        from = cut + 1;
    }
    const std::string rest = value.substr(cuts[2] + 1);
    if (rest.empty())
        return std::nullopt;
    TReservedPair pair;
    if (!PutPart(pair.Key.BranchCode, value.substr(0, cuts[0])) ||
        !PutPart(pair.Key.AccountNo, value.substr(cuts[0] + 1, cuts[1] - cuts[0] - 1)))
        return std::nullopt;
    const std::string kind = value.substr(cuts[1] + 1, cuts[2] - cuts[1] - 1);
    // Here the kind is the letter itself, not its decimal code, and only its first character
    // counts.
    pair.Key.AccountType = kind.empty() ? 0 : kind[0];
    char* end = nullptr;
    const long page = std::strtol(rest.c_str(), &end, 10);
    pair.Page = (end && *end == 0 && page >= 0 && page <= 255) ? static_cast<int>(page) : 0;
    return pair;
}

tagSyncOrderData MakeAccountLink(std::int32_t kind, records::AccountPairRecord* pair)
{
    tagSyncOrderData link;
    std::memset(&link, 0, sizeof link);
    link.OrderKind = kind;
    if (kind != AccountLinkSelected || !pair)
        return link;
    // The link holds the caller's pointer, so the pair must outlive it.
    link.AccountPair = pair;
    // Account type and market letter are different codes: type 'T' gives letter 'C', while 'F'
    // gives 'T'. An unlisted type keeps both fields zero.
    switch (pair->AccountType) {
    case 'T':
    case 'M':
        link.TabIndex = 0;
        link.MarketLetter = 'C';
        break;
    case 'F':
        link.TabIndex = 1;
        link.MarketLetter = 'T';
        break;
    case 'S':
        link.TabIndex = 3;
        link.MarketLetter = 'S';
        break;
    default:
        break;
    }
    return link;
}
