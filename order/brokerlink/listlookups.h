// The searches of the kernel's lists: each scans one list (or a fixed run of lists) in list
// order and returns the first record whose key passes, or null; none changes a list. Keys are
// NUL-terminated texts already cut to their record fields; fixed fields are compared up to their
// first NUL or their whole width, byte for byte.
#pragma once

#include "order/brokerlink/orderlists.h"

namespace records {
struct EntrustRecord;
struct AccountRecord;
struct AccountPairRecord;
struct AccountGroupRecord;
struct AccountItemRecord;
struct AmountRecord;
} // namespace records

// The account type rule: an asked type of 0 passes any record, and 'T' or 'F' also pass a
// record of type 'M' (an account for both markets).
bool AccountTypeMatches(char asked, char recordType);

// An account of one list by branch, number and the account type rule; null at once for an empty
// branch or number.
records::AccountRecord* FindAccountIn(TOrderLists& lists, TOrderListKind kind, const char* branch,
                                      const char* accountNo, char type);
// An account of the account list, then of the error-account list, then of the leader list.
records::AccountRecord* FindAccount(TOrderLists& lists, const char* branch, const char* accountNo, char type);

// An account item by branch and number; the type rule with the roles exchanged (the item's type
// is the asked one), so an item of type 'F' is found when asked with 'M'.
records::AccountItemRecord* FindAccountItem(TOrderLists& lists, const char* branch, const char* accountNo, char type);

// A pair by its own account: branch, number and type all equal.
records::AccountPairRecord* FindPairByAccount(TOrderLists& lists, const char* branch, const char* accountNo, char type);
// A pair whose group, branch, number, type and pair key all equal the given pair's.
records::AccountPairRecord* FindPair(TOrderLists& lists, const records::AccountPairRecord& key);
// The first pair of a group.
records::AccountPairRecord* FindPairByGroup(TOrderLists& lists, const char* groupId);

// A group by its id; a null id counts as empty.
records::AccountGroupRecord* FindGroup(TOrderLists& lists, const char* groupId);

// The amounts of an account: branch and number equal, the type too unless the given type is 0.
records::AmountRecord* FindAmounts(TOrderLists& lists, const char* branch, const char* accountNo, char type);

// The request date rule of the report look-ups: holds while VellonMode is off, for product
// classes 'T' and 'O', and for a function code other than 'I'. VellonMode is copied into the
// library-wide flag when the kernel starts.
void SetVellonMode(bool on);
bool VellonMode();
bool RequestDateRuleHolds(const records::EntrustRecord& report);
