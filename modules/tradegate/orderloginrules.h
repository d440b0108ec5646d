// The order log-in dialog's rules that need no window: the account types, the ports of a host
// entry, the log-in record, the single sign-on with the quote account, the texts of the server's
// answers and the web addresses the server asks to open.
#pragma once

#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace ordergate {

// One account type the dialog offers: its letter (blank: identity log-in) and its name (at most
// 31 bytes, cut).
struct TAccountTypeEntry {
    char Letter;
    char Name[32];
};
inline constexpr int AccountTypeCount = 6;
// The six entries and the ending entry (letter 0).
TAccountTypeEntry* AccountTypeTable();
// The language texts of the six names, in table order.
inline constexpr int AccountTypeTexts[AccountTypeCount] = {3326, 3844, 3600, 3846, 3489, 34078};
// Copies the six names (UTF-8, cut to 31 bytes without splitting a character).
void SetAccountTypeNames(const std::vector<std::string>& names);
// The indexes of AccountTypeTable whose bit is set in "LoginType", in table order.
std::vector<int> OfferedTypes(int loginType);

// "RandomHost": the random order of a host list of count entries (a permutation of 0 to count-1)
// and the number 0 to 23 the trace shows, from a generator seeded by the caller (the clock in
// the dialog, a fixed seed in tests).
struct THostOrder {
    std::vector<std::size_t> Order;
    int Number = 0;
};
THostOrder RandomHostOrder(std::size_t count, std::uint32_t seed);

// The ports of a host entry: its Ports split at ";" with empty parts dropped, or its Port.
std::vector<std::string> PortsOf(const std::string& ports, std::uint16_t port);

// The user id and the branch code are 15 bytes in code page 950: a text longer than that is
// refused where it is typed, so nothing is ever cut.
inline constexpr std::size_t FieldBytes = 15;
bool FitsField(const std::string& utf8, std::size_t bytes = FieldBytes);
// Upper case of a UTF-8 text as the order server sees it: only the single-byte letters change,
// so a double-byte character is never split or altered.
std::string UpperCase(const std::string& utf8);

// What the dialog hands to the log-in record.
struct TOrderLoginInput {
    char Letter = ' '; // the chosen account type's letter
    bool AlwaysBranch = false;
    std::string Branch; // chosen branch code or the typed text (UTF-8)
    std::string UserId; // as typed (UTF-8)
    std::string Password;
};
// Zero-fills and fills the 81-byte record; false (record zero) when a text does not fit its field.
bool BuildOrderLoginRecord(const TOrderLoginInput& input, records::TOrderLoginRecord& record);

// "證券", "期貨", "證期", "國外" for T, F, M, S; otherwise the letter as " %c ".
std::string AccountKindText(char letter);

// A server-sent address is opened only when it is a http or https address with a host.
bool IsWebAddress(const std::string& address);
// The key that lets an address open once a day: "yyyy/mm/dd-00-address".
std::string PageKey(double today, const std::string& address);

// Why the order link dropped (BrokerLink's close code): 0 the server closed the connection, any
// other code the link error's sentence (-2 the time-out), and for 10035 the busy-server advice.
// No code number, and never the text of code 0, "completed successfully".
std::string LinkLostText(int code);
// Whether a drop of a logged-in link is followed by a reconnect: not after the user's own
// disconnect (-1) nor after a refused log-in (-3).
bool ReconnectsAfter(int code);

// A language text with a format, filled; a text whose format does not take the arguments is shown
// as it stands rather than read past its arguments.
template <class... Args>
std::string FillChecked(const std::string& format, const Args&... args)
{
    try {
        return Format(format, args...);
    } catch (const std::exception&) {
        return format;
    }
}

// The single sign-on with the quote account: what the dialog selects and whether something is
// missing (text 32441 host, 32611 branch, 33367 type).
struct TSignOnAccount {
    std::string Company;
    std::string Branch;
    std::string LoginId; // the order log-in id, or the quote user name
};
struct TSignOnLists {
    std::vector<int> Types; // the AccountTypeTable indexes of the type list, in order
    bool AlwaysBranch = false;
    std::vector<std::string> BranchCodes; // the codes of the branch list, in order
};
enum class TSignOnMissing { None, Branch, Type };
struct TSignOnPlan {
    std::string LoginId;
    // The type list's index to select (then its change handler runs), -1 to keep the type.
    int TypeItem = -1;
    // The branch list's index to select, -1 to keep the branch; BranchText is typed when set.
    int BranchItem = -1;
    std::string BranchText;
    TSignOnMissing Missing = TSignOnMissing::None;
};
TSignOnPlan PlanSignOn(const TSignOnAccount& account, const TSignOnLists& lists);

} // namespace ordergate
