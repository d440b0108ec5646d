// The broker's web pages of the order data store: the page table read from UrlSet.ini (first
// log-in, password change, group set-up, margin and short-sale quota; kind 2, certificate
// renewal, never has an address) and the page address of an account, built with the receiver's
// AppendURLParamString from the 91-byte account parameter record.
#pragma once

#include "common/bindings/bookkeeptext.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class TOrderMsgReceiver;
namespace records {
struct AccountPairRecord;
struct AccountRecord;
} // namespace records

namespace orderpages {

inline constexpr int kPageKinds = 5;
// A page's key and value each fit 29 bytes (the 60-byte parameter record of the table).
inline constexpr std::size_t kParamTextWidth = 29;

// The account fields a page's "$n" parameters take.
struct TURLAccountParam {
    char BranchCode[10];
    char AccountNo[15];
    char IdentityNo[15];
    char AccountType;
    char CustomerName[50];
};
static_assert(sizeof(TURLAccountParam) == 91);
static_assert(offsetof(TURLAccountParam, AccountNo) == 10 && offsetof(TURLAccountParam, IdentityNo) == 25 &&
              offsetof(TURLAccountParam, AccountType) == 40 && offsetof(TURLAccountParam, CustomerName) == 41);

struct TPage {
    std::string Address;
    std::string Title;
    std::vector<TURLParam> Params;
};

class TPageTable {
public:
    // Reads OrderInitialSetup/UrlSet.ini of the common library folder; a missing file leaves
    // every address empty.
    void Load();
    // The same from a file (tests).
    void LoadFrom(const std::string& path);

    const TPage* Page(int kind) const;
    // The page address for the account (none: the record stays empty, with a space as type
    // letter except on page 0) with the page's parameters appended; empty when the page has no
    // address or the address would not fit.
    std::string Address(const TOrderMsgReceiver* receiver, records::AccountRecord* account, int kind) const;

private:
    std::array<TPage, kPageKinds> pages_;
};

// The order account of an account pair (null when there is none).
records::AccountRecord* AccountOfPair(records::AccountPairRecord* pair);

} // namespace orderpages
