// The order state tests that modules ask of an order entry (how much is open, being deleted or
// deleted, whether it may be changed, whether it is completely filled), and the small tests and
// look-ups that composing orders and the inbound handlers share: the two-leg test, the fill sum,
// default exchange numbers, the account's permission bits and label, the reserve filters of the
// reserve list exports and the keyed search of sorted lists.
//
// Entries are changed by the kernel's process thread (and pending requests are added from the
// callers of the order exports) while the GUI reads them: every change and every test takes the
// entries lock, which is recursive so that a list walk's callback may run the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace records {
struct AccountRecord;
struct EntrustRecord;
struct ReportEntry;
struct ReserveRecord;
struct ReserveDetailRecord;
struct TRecordList;
} // namespace records

std::recursive_mutex& EntriesLock();

// Quantity still open before the IOC/FOK rule.
std::int32_t OpenQuantity(const records::ReportEntry* entry);
std::int32_t LeftQuantity(const records::ReportEntry* entry);
std::int32_t DeletingQuantity(const records::ReportEntry* entry);
std::int32_t DeletedQuantity(const records::ReportEntry* entry);
bool ModifiableOrder(const records::ReportEntry* entry);
bool AllMatched(const records::ReportEntry* entry);

// A record of a two-leg order: a 10-character contract code whose 8th and 9th characters are not
// "00"; with any other contract code a non-empty second leg.
bool IsTwoLegRecord(const records::EntrustRecord* record);
// Matched quantities of the entry's fills (only first-leg fills when firstLegOnly).
std::int32_t FillSum(const records::ReportEntry* entry, bool firstLegOnly);

struct TExchangePair {
    std::int32_t exchange;
    std::int32_t subExchange;
};
// 16-bit numbers, -1 for none.
TExchangePair DefaultExchangeOfClass(char productClass);
TExchangePair ExchangeOfReport(const records::EntrustRecord* record);
// 32-bit numbers, 65535 for none.
TExchangePair ExchangeOfKind(std::int32_t kind);

// Permission bits of an account's Authority.
inline constexpr std::int32_t AuthorityReadsAccounts = 0x08;
inline constexpr std::int32_t AuthorityNoOrders = 0x20;
inline constexpr std::int32_t AuthoritySigned = 0x40;
std::int32_t PermissionBits(const records::AccountRecord* account);

// "(type)branch-0000000 name"; text gives the language library's texts by number (empty when it
// has none).
std::string AccountLabel(const records::AccountRecord* account, const std::function<std::string(int)>& text);

// A reserve record (or reserve detail) of the account: same branch and number, the type rule of
// the order entry points (a 'T' or 'F' record also belongs to an 'M' account), and received in
// the account's current reserve generation or the one before.
bool ReserveOfAccount(const records::ReserveRecord* reserve, const records::AccountRecord* account);
bool ReserveDetailOfAccount(const records::ReserveDetailRecord* detail, const records::AccountRecord* account);

// The keyed search of a sorted list whose items begin with a 32-bit number followed by a text:
// the key is "%03d%s" (at most 23 characters). Returns the item or null; insertAt the place the
// key belongs (-1 for an empty or missing list).
void* KeyedSearch(std::int32_t number, const char* text, const records::TRecordList* list, std::int32_t& insertAt);
