/*
 * Decides which order reports a filtered list shows. CFilterRoot keeps one bit set per filter
 * dimension: 0 the account mode, 1 the order state, 2 the side, 3 the product kind and 4 the
 * condition status. CAPRptFilterManager adds a parallel copy of those sets and the test itself.
 * Callers switch bits on first, by hand or through the reset and init methods; AcceptReport then
 * reads the root's sets and passes a report only if account, product, state and side all agree.
 * The two free functions answer the account question alone, for a pair list or a single pair.
 */
#include "modules/fillwatch/filterroot.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderreport.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"

#include <string>

namespace {

constexpr int kStateTests = 5; // bits 0 to 4 of dimension 1
// The condition statuses of dimension 4's bits, in bit order.
constexpr int ConditionStatuses[] = {0, 1, 11, 31, 51, 61, 71, 81, 98, 99};

// Next means this pair settles nothing and a later pair on the list may still decide; Reject ends
// the search at once.
enum class TPairDecision { Accept, Reject, Next };

// The types F and S defer to each other, and M defers on S, so one branch and account can be
// listed once per type. An S order that meets an F pair first gets Next, then Accept from the S
// pair further down.
TPairDecision DecideByPair(char pairType, char orderType)
{
    switch (pairType) {
    case 'F':
        if (orderType == 'F' || orderType == 'M')
            return TPairDecision::Accept;
        return orderType == 'S' ? TPairDecision::Next : TPairDecision::Reject;
    case 'M':
        if (orderType == 'F' || orderType == 'T' || orderType == 'M')
            return TPairDecision::Accept;
        return orderType == 'S' ? TPairDecision::Next : TPairDecision::Reject;
    case 'S':
        if (orderType == 'S')
            return TPairDecision::Accept;
        return orderType == 'F' ? TPairDecision::Next : TPairDecision::Reject;
    case 'T':
        return orderType == 'T' || orderType == 'M' ? TPairDecision::Accept : TPairDecision::Reject;
    default:
        return TPairDecision::Reject;
    }
}

} // namespace

// The first pair with the same branch and account that returns Accept or Reject is final, so list
// order matters: a T order that meets an F pair is rejected without looking further. A null list,
// or one where no pair decides, gives false.
bool MatchesListedPair(char orderType, const char* branch, const char* account, TList* pairs)
{
    if (!pairs)
        return false;
    for (void* item : pairs->Items()) {
        TAcctPair pair(static_cast<records::AccountPairRecord*>(item));
        if (!pair.Record() || pair.GetBranchCode().bytes != branch || pair.GetAccountNo().bytes != account)
            continue;
        const TPairDecision decision = DecideByPair(pair.GetAccountType(), orderType);
        if (decision != TPairDecision::Next)
            return decision == TPairDecision::Accept;
    }
    return false;
}

// Stricter than the list test: except for an M pair, the types must be equal, so an F pair takes
// an M order there but not here.
bool MatchesCurrentPair(char orderType, const char* branch, const char* account,
                        const records::AccountPairRecord* record)
{
    TAcctPair pair(const_cast<records::AccountPairRecord*>(record));
    if (!pair.Record() || pair.GetBranchCode().bytes != branch || pair.GetAccountNo().bytes != account)
        return false;
    if (pair.GetAccountType() == 'M')
        return orderType == 'T' || orderType == 'F' || orderType == 'M';
    return orderType == pair.GetAccountType();
}

// ---- the root ----

CFilterRoot::CFilterRoot(int dimensionCount, int size1, int size3, int size2, int size0, int size4)
    : dimensionCount_(dimensionCount),
      sizes_{size0, size1, size2, size3, size4},
      bookKeep_(std::make_unique<TBookKeepInterface>())
{
    // The size parameters arrive in the order 1, 3, 2, 0, 4, but sizes_ is indexed by dimension.
    // All are plain ints, so a swapped argument would compile unnoticed. A dimension without a
    // positive size gets a null set, which the accessors check for.
    for (int d = 0; d < dimensionCount_; ++d)
        sets_.push_back(d < DimensionsUsed && sizes_[d] > 0 ? std::make_unique<TBits>(std::size_t(sizes_[d]), false)
                                                            : nullptr);
}

CFilterRoot::~CFilterRoot() = default;

int CFilterRoot::DimensionSize(int dimension) const
{
    return dimension >= 0 && dimension < DimensionsUsed ? sizes_[dimension] : -1;
}

// An absent set or a bit out of range reads as off, which lets callers pass a kind of -1 and have
// it fail.
bool CFilterRoot::TestBit(int dimension, int bit) const
{
    if (dimension < 0 || dimension >= int(sets_.size()) || !sets_[std::size_t(dimension)])
        return false;
    const TBits& bits = *sets_[std::size_t(dimension)];
    return bit >= 0 && bit < int(bits.size()) && bits[std::size_t(bit)];
}

// A bit inside the set is written as given. A bit outside it addresses the whole dimension, and
// then the value of on is not consulted.
void CFilterRoot::SetBitOn(TBits& bits, int dimension, int bit, bool on)
{
    if (bit >= 0 && bit < int(bits.size())) {
        bits[std::size_t(bit)] = on;
        return;
    }
    // Switching on the whole state dimension means bits 0 to 4 only; the rest are turned off, so
    // state tests 5 and 6 have to be enabled by their own number.
    if (dimension == 1) {
        for (std::size_t b = 0; b < bits.size(); ++b)
            bits[b] = int(b) < kStateTests;
        return;
    }
    bits.assign(bits.size(), true);
}

void CFilterRoot::SetBit(int dimension, int bit, bool on)
{
    if (dimension < 0 || dimension >= int(sets_.size()) || !sets_[std::size_t(dimension)])
        return;
    SetBitOn(*sets_[std::size_t(dimension)], dimension, bit, on);
}

// The counterpart of SetBit: a bit out of range clears the whole dimension.
void CFilterRoot::ClearBit(int dimension, int bit)
{
    if (dimension < 0 || dimension >= int(sets_.size()) || !sets_[std::size_t(dimension)])
        return;
    TBits& bits = *sets_[std::size_t(dimension)];
    if (bit >= 0 && bit < int(bits.size()))
        bits[std::size_t(bit)] = false;
    else
        bits.assign(bits.size(), false);
}

void CFilterRoot::ClearAll()
{
    for (int d = 0; d < DimensionsUsed; ++d)
        ClearBit(d, AllBits);
}

// The calls are qualified so that only the root's sets change, even when the object is a manager;
// the manager's own version copies the result across afterwards.
void CFilterRoot::ResetDefaults(bool)
{
    ClearAll();
    CFilterRoot::SetBit(0, 1, true);
    CFilterRoot::SetBit(1, AllBits, true);
    CFilterRoot::SetBit(2, 0, true);
    CFilterRoot::SetBit(2, 1, true);
    CFilterRoot::SetBit(3, AllBits, true);
    CFilterRoot::SetBit(4, AllBits, true);
}

// The numbers are those ProductKind returns. M covers the kinds of F and T together, and kind 1
// belongs to no account type.
std::vector<int> CFilterRoot::KindsOfAccountType(char type)
{
    switch (type) {
    case 'F':
        return {2, 3};
    case 'M':
        return {0, 2, 3};
    case 'S':
        return {4};
    case 'T':
        return {0};
    default:
        return {};
    }
}

void CFilterRoot::InitFromPair(records::AccountPairRecord* record)
{
    ClearBit(0, AllBits);
    CFilterRoot::SetBit(0, 1, true);
    CFilterRoot::SetBit(1, AllBits, true);
    ClearBit(2, AllBits);
    CFilterRoot::SetBit(2, 0, true);
    CFilterRoot::SetBit(2, 1, true);
    TAcctPair pair(record);
    for (int kind : KindsOfAccountType(pair.GetAccountType()))
        CFilterRoot::SetBit(3, kind, true);
    // With no condition status enabled, a report that carries a condition record fails
    // AcceptReport.
    ClearBit(4, AllBits);
}

void CFilterRoot::InitFromAccounts(TList* accounts)
{
    ClearBit(0, AllBits);
    CFilterRoot::SetBit(0, 1, true);
    ClearBit(1, AllBits);
    CFilterRoot::SetBit(1, 7, true);
    ClearBit(2, AllBits);
    CFilterRoot::SetBit(2, 0, true);
    CFilterRoot::SetBit(2, 1, true);
    ClearBit(3, AllBits);
    ClearBit(4, AllBits);
    if (!accounts)
        return;
    for (void* item : accounts->Items()) {
        TAcctPair pair(static_cast<records::AccountPairRecord*>(item));
        for (int kind : KindsOfAccountType(pair.GetAccountType()))
            CFilterRoot::SetBit(4, kind, true);
    }
}

// ---- the manager ----

CAPRptFilterManager::CAPRptFilterManager(int dimensionCount, int size1, int size3, int size2, int size0, int size4)
    : CFilterRoot(dimensionCount, size1, size3, size2, size0, size4)
{
    // Built for all the used dimensions whatever dimensionCount is, so own_ can be longer than
    // sets_.
    for (int d = 0; d < DimensionsUsed; ++d)
        own_.push_back(sizes_[d] > 0 ? std::make_unique<TBits>(std::size_t(sizes_[d]), false) : nullptr);
}

CAPRptFilterManager::~CAPRptFilterManager()
{
    own_.clear();
}

// Keeps both copies in step. AcceptReport reads the root's sets through TestBit, so a change made
// with SetOwnBit alone does not affect which reports pass.
void CAPRptFilterManager::SetBit(int dimension, int bit, bool on)
{
    CFilterRoot::SetBit(dimension, bit, on);
    SetOwnBit(dimension, bit, on);
}

void CAPRptFilterManager::SetOwnBit(int dimension, int bit, bool on)
{
    if (dimension < 0 || dimension >= int(own_.size()) || !own_[std::size_t(dimension)])
        return;
    SetBitOn(*own_[std::size_t(dimension)], dimension, bit, on);
}

bool CAPRptFilterManager::TestOwnBit(int dimension, int bit) const
{
    if (dimension < 0 || dimension >= int(own_.size()) || !own_[std::size_t(dimension)])
        return false;
    const TBits& bits = *own_[std::size_t(dimension)];
    return bit >= 0 && bit < int(bits.size()) && bits[std::size_t(bit)];
}

void CAPRptFilterManager::ResetDefaults(bool flag)
{
    CFilterRoot::ResetDefaults(flag);
    // The length check matters because sets_ may hold fewer dimensions than own_; a dimension
    // missing there keeps its own bits.
    for (int d = 0; d < DimensionsUsed; ++d)
        if (own_[std::size_t(d)] && d < int(sets_.size()) && sets_[std::size_t(d)])
            *own_[std::size_t(d)] = *sets_[std::size_t(d)];
}

int CAPRptFilterManager::ProductKind(char productClass, int subExchange)
{
    switch (productClass) {
    case 'C':
    case 'D':
    case 'F':
    case 'L':
        return subExchange == 4 ? 1 : 0;
    case 'T':
        return 2;
    case 'O':
        return 3;
    case 'B':
    case 'M':
    case 'S':
        return 4;
    default:
        // A class outside the table has no kind, so it passes no product test.
        return -1;
    }
}

// Bit 1 of dimension 0 selects the mode: on, the order must belong to the current pair and the
// list is ignored; off, the list decides through MatchesListedPair. mAcceptsS counts only in the
// first mode, where it lets an M pair take S orders too.
bool CAPRptFilterManager::MatchAccount(records::EntrustRecord* record, TList* accounts, bool mAcceptsS,
                                       records::AccountPairRecord* current)
{
    TEntrust order(record);
    if (!order.Record())
        return false;
    const char type = order.GetAccountType();
    if (TestBit(0, 1)) {
        TAcctPair pair(current);
        if (!pair.Record() || pair.GetBranchCode() != order.GetBranchCode() ||
            pair.GetAccountNo() != order.GetAccountNo())
            return false;
        switch (pair.GetAccountType()) {
        case 'F':
            return type == 'F' || type == 'M';
        case 'M':
            return type == 'F' || type == 'T' || type == 'M' || (mAcceptsS && type == 'S');
        case 'S':
            return type == 'S';
        case 'T':
            return type == 'T' || type == 'M';
        default:
            return false;
        }
    }
    return MatchesListedPair(type, order.GetBranchCode().c_str(), order.GetAccountNo().c_str(), accounts);
}

// A null list is refused even when the current pair alone would decide. With conditionalOnly set,
// reports without a condition record are dropped as well.
bool CAPRptFilterManager::AcceptReport(records::ReportEntry* report, records::AccountPairRecord* current,
                                       bool mAcceptsS, bool conditionalOnly, TList* accounts)
{
    if (!accounts || !report)
        return false;
    TOrderReport wrapper(report);
    records::ConditionStatusRecord* condition = wrapper.GetCndStatusRecord();
    if (conditionalOnly && !condition)
        return false;
    records::EntrustRecord* record = wrapper.GetEntrustRecord();
    TEntrust order(record);
    const bool accountOk = MatchAccount(record, accounts, mAcceptsS, current);
    const bool productOk = TestBit(3, ProductKind(order.GetProductClass(), order.GetSubExchange()));

    const std::int64_t matched = order.GetFilledQty();
    const std::int64_t quantity = order.GetOrderQty();
    const char status = order.GetStatus();
    bool stateOk = false;
    // The enabled state tests are alternatives and the first that holds is enough; with none
    // enabled no report passes. For fills of zero or more, bits 0, 2, 3 and 4 together cover every
    // order: filling 3 of 10 meets bit 4, 10 of 10 meets bit 0, and 0 of 10 meets bit 2, or bit 3
    // if the status is E.
    for (int bit = 0; bit < DimensionSize(1) && !stateOk; ++bit) {
        if (!TestBit(1, bit))
            continue;
        switch (bit) {
        case 0:
            // The second condition keeps an order of quantity 0 with no fill from counting as
            // filled.
            stateOk = matched >= quantity && matched > 0;
            break;
        case 1:
            // CanDeleteOrderA is a hook that may be unset; the test then simply fails.
            stateOk = bookkeep::CanDeleteOrderA && bookkeep::CanDeleteOrderA(report);
            break;
        case 2:
            stateOk = matched == 0 && status != 'E';
            break;
        case 3:
            stateOk = status == 'E';
            break;
        case 4:
            stateOk = matched > 0 && matched < quantity;
            break;
        case 5:
            stateOk = status == 'W' || status == 'X';
            break;
        case 6:
            stateOk = status != 'E' && order.GetFunctionCode() == 'D' && matched > 0;
            break;
        default:
            break;
        }
    }
    // A condition record adds a further requirement to the state result. The bit is the position
    // in ConditionStatuses, not the status: 31 needs bit 3. A value outside the table fails even
    // with all bits on.
    if (condition) {
        const int value = TCndStatus(condition).GetThirdNumber();
        bool named = false;
        for (int bit = 0; bit < int(std::size(ConditionStatuses)) && !named; ++bit)
            named = TestBit(4, bit) && ConditionStatuses[bit] == value;
        stateOk = stateOk && named;
    }

    char side = order.GetSide();
    const std::string leg = order.GetSecondLeg().bytes;
    // For such an order the leg's side replaces the order's own. In "X_Y_B1" the separators are at
    // 1 and 3, so the side is the B at 4. With fewer than two separators, or nothing after the
    // second, the side becomes 0 and the report fails the side test.
    if (order.GetProductClass() == 'O' && !leg.empty()) {
        // The third "_"-separated field of the second-leg text begins with its side.
        const std::size_t first = leg.find('_');
        const std::size_t second = first == std::string::npos ? std::string::npos : leg.find('_', first + 1);
        side = second != std::string::npos && second + 1 < leg.size() ? leg[second + 1] : 0;
    }
    const bool sideOk = (TestBit(2, 0) && side == 'B') || (TestBit(2, 1) && side == 'S');
    return accountOk && productOk && stateOk && sideOk;
}
