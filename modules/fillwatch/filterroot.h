// CFilterRoot and CAPRptFilterManager: the filter choices of an order report as five bit sets
// ("dimensions": 0 account scope, 1 order state, 2 side, 3 product kind, 4 condition state) and
// the test whether an order report passes them. The real-time report window keeps one manager
// and sets its account scope from its two radio buttons; its own list does not go through it.
#pragma once

#include <memory>
#include <vector>

class TBookKeepInterface;
class TList;

namespace records {
struct AccountPairRecord;
struct EntrustRecord;
struct ReportEntry;
} // namespace records

class CFilterRoot {
public:
    static constexpr int DimensionsUsed = 5;
    // A bit at or above a dimension's size: "all" for SetBit and ClearBit.
    static constexpr int AllBits = 999;

    // The sizes in the order the report windows pass them: dimensions 1, 3, 2, 0, 4.
    CFilterRoot(int dimensionCount, int size1, int size3, int size2, int size0, int size4);
    virtual ~CFilterRoot();
    CFilterRoot(const CFilterRoot&) = delete;
    CFilterRoot& operator=(const CFilterRoot&) = delete;

    virtual void SetBit(int dimension, int bit, bool on);
    virtual void ClearBit(int dimension, int bit);
    virtual void ResetDefaults(bool flag);
    virtual void ClearAll();
    virtual int DimensionSize(int dimension) const;
    virtual bool TestBit(int dimension, int bit) const;
    virtual bool AcceptReport(records::ReportEntry* report, records::AccountPairRecord* current, bool mAcceptsS,
                              bool conditionalOnly, TList* accounts) = 0;
    // What nothing calls yet: the state bit 7 alone, both sides, and the kinds of every listed
    // pair's account type in dimension 4.
    virtual void InitFromAccounts(TList* accounts);
    virtual void InitFromPair(records::AccountPairRecord* pair);

    int DimensionCount() const { return dimensionCount_; }

protected:
    using TBits = std::vector<bool>;
    // The "all" rule of SetBit on one set: dimension 1 gets its five tests, the others every bit.
    static void SetBitOn(TBits& bits, int dimension, int bit, bool on);
    // The product kinds of an account type, or none.
    static std::vector<int> KindsOfAccountType(char type);

    int dimensionCount_;
    int sizes_[DimensionsUsed];
    std::vector<std::unique_ptr<TBits>> sets_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
};

class CAPRptFilterManager : public CFilterRoot {
public:
    CAPRptFilterManager(int dimensionCount, int size1, int size3, int size2, int size0, int size4);
    ~CAPRptFilterManager() override;

    void SetBit(int dimension, int bit, bool on) override;
    void ResetDefaults(bool flag) override;
    bool AcceptReport(records::ReportEntry* report, records::AccountPairRecord* current, bool mAcceptsS,
                      bool conditionalOnly, TList* accounts) override;
    virtual bool MatchAccount(records::EntrustRecord* order, TList* accounts, bool mAcceptsS,
                              records::AccountPairRecord* current);
    virtual void SetOwnBit(int dimension, int bit, bool on);

    // The second copy of the choices; nothing reads it but the tests.
    bool TestOwnBit(int dimension, int bit) const;
    // The product kind of a product class and sub-exchange; -1 for a class the table lacks.
    static int ProductKind(char productClass, int subExchange);

private:
    std::vector<std::unique_ptr<TBits>> own_;
};

// The account test of the report windows over all listed pairs: the first pair of the order's
// branch and account decides by the two account types, passing 'S' orders of an 'F' or 'M'
// pair and 'F' orders of an 'S' pair on to the next pair; no pair rejects.
bool MatchesListedPair(char orderType, const char* branch, const char* account, TList* pairs);

// The report window's "current account" test: the order's branch and account are the pair's
// and its type is the pair's; a combined ('M') pair shows its own futures, stock-futures and
// combined orders, and never another account's.
bool MatchesCurrentPair(char orderType, const char* branch, const char* account,
                        const records::AccountPairRecord* pair);
