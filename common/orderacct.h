// Wrappers over the account records of the order-server client and the order data store, read
// in place: accounts (TOrderAcct), account pairs (TAcctPair), account groups (TAcctGroup), broker
// branches (TOrderBranch) and combination positions (TCompositePos).
#pragma once

#include "common/attendant.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <cstdint>

class TOrderAcct : public TAttendant {
public:
    explicit TOrderAcct(records::AccountRecord* record = nullptr);
    void Attach(void* record) override;

    records::CodePageText GetBranchCode() const;
    records::CodePageText GetAccountNo() const;
    char GetAccountType() const;
    std::uint32_t GetAuthority() const;
    // Starred accounts are written with "*" before the branch in account texts.
    bool HasStarMark() const;
    bool IsVisible() const;
    std::uint8_t NeedsReportRequest() const;
    const records::AccountHeader& GetAccountKey() const { return FKey; }

private:
    const records::AccountRecord* Rec() const;
    records::AccountHeader FKey{};
};

class TAcctPair : public TAttendant {
public:
    explicit TAcctPair(records::AccountPairRecord* record = nullptr);
    void Attach(void* record) override;

    // "-1" without record.
    records::CodePageText GetGroupId() const;
    records::CodePageText GetBranchCode() const;
    records::CodePageText GetAccountNo() const;
    char GetAccountType() const;
    records::AccountRecord* GetOrderAccountRecord() const;

    const records::AccountHeader& GetAccountKey() const { return FKey; }
    // The paired account named by the pair key "company_account_type"; zero when a part is
    // missing from the key or too long for the account key.
    const records::AccountHeader& GetPairedKey() const { return FPairedKey; }

private:
    const records::AccountPairRecord* Rec() const;
    records::AccountHeader FKey{};
    records::AccountHeader FPairedKey{};
    char FPairText[32] = {};
};

class TAcctGroup : public TAttendant {
public:
    explicit TAcctGroup(records::AccountGroupRecord* record = nullptr);
    void Attach(void* record) override;

    records::CodePageText GetGroupId() const;
    const records::AccountHeader& GetAccountKey() const { return FKey; }

private:
    const records::AccountGroupRecord* Rec() const;
    records::AccountHeader FKey{};
};

class TOrderBranch : public TAttendant {
public:
    explicit TOrderBranch(records::BranchRecord* record = nullptr) : TAttendant(record) { }

    char GetAccountType() const;
    records::CodePageText GetBranchCode() const;
    records::CodePageText GetBranchName() const;

private:
    const records::BranchRecord* Rec() const;
};

class TCompositePos : public TAttendant {
public:
    explicit TCompositePos(records::CompositeRecord* record = nullptr) : TAttendant(record) { }

    // 1-5 select the complex-order strategy; 0 without record.
    std::int16_t GetComboType() const;

private:
    const records::CompositeRecord* Rec() const;
};
