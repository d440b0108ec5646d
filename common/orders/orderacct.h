// Wrappers over the account records of the order-server client and the order data store, read
// in place: accounts (TOrderAcct), account pairs (TAcctPair), account groups (TAcctGroup), the
// accounts a user acts for (TAcctItem), broker branches (TOrderBranch) and combination positions
// (TCompositePos).
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <cstdint>
#include <string>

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
    // The account's identity (user id) text.
    records::CodePageText GetIdText() const;
    // The holder's name, converted.
    records::CodePageText GetHolderName() const;
    // The account's certificate check result: the number of the server's text for a failed check,
    // -1 when it passed or without record.
    std::int32_t GetCertResult() const;
    // The log-in password is only ever compared in place: it is never handed out or logged.
    bool HasPassword() const;
    // The other record is given, this account has a password and both are the same.
    bool IsSamePassword(const records::AccountRecord* other) const;
    // The account has a password and it equals text (compared in place).
    bool PasswordEquals(const std::string& text) const;
    // The result of the account's last log-in (0 none, 1 logged in, else the server's code).
    std::int32_t GetLoginStatus() const;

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
    // The pair's second account record; null without record.
    records::AccountRecord* GetSecondAccount() const;
    // The second piece of the pair key: the paired account number ("" without record).
    const records::CodePageText& GetPairKeyAccount() const { return FPairAccount; }

    const records::AccountHeader& GetAccountKey() const { return FKey; }
    // The paired account named by the pair key "company_account_type"; zero when a part is
    // missing from the key or too long for the account key.
    const records::AccountHeader& GetPairedKey() const { return FPairedKey; }

private:
    const records::AccountPairRecord* Rec() const;
    records::AccountHeader FKey{};
    records::AccountHeader FPairedKey{};
    char FPairText[32] = {};
    records::CodePageText FPairAccount;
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

// An account the user acts for: the Item block of the order-server client's account item record.
class TAcctItem : public TAttendant {
public:
    explicit TAcctItem(records::AccountItemRecord* record = nullptr) : TAttendant(record) { }

    records::CodePageText GetBranchCode() const;
    records::CodePageText GetAccountNo() const;
    // Converted.
    records::CodePageText GetHolderName() const;
    char GetAccountType() const;
    // The order-server client's account entry the item is linked to, or none.
    records::AccountRecord* GetLinkedEntry() const;

private:
    const records::AccountItemRecord* Rec() const;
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
    // The product-kind (market) number, from which the ticket's product class follows.
    std::int16_t GetProductKind() const;
    // callback(leg reserve record, list) for every leg; false without record or callback.
    bool ForEachLeg(TRecordEntryCallback callback, void* list) const;

private:
    const records::CompositeRecord* Rec() const;
};
