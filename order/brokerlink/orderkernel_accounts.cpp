// TOrderKernel's account and amount messages (members declared in orderkernel.h): the log-in
// account list, log-in and certificate results, the accounts the user acts for, the signing
// library type, withdrawn accounts, account updates, amounts, the reports-received mark and
// account status changes. All run on the process thread.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

using records::FieldView;
using records::PutField;

namespace {

using records::AccountGroupRecord;
using records::AccountItemRecord;
using records::AccountPairRecord;
using records::AccountRecord;
using records::AmountRecord;

// Links an account the user acts for to its log-in account. The log-in list sends no holder's
// name; the account items do, so an account without one takes the item's.
void LinkAccountItem(AccountItemRecord& item, AccountRecord* account)
{
    // Read by the windows as it changes (a withdrawal unlinks it on the transfer thread).
    if (records::LoadShared(item.Account) != account)
        records::StoreShared(item.Account, account);
    if (account && account->Text29[0] == '\0')
        std::memcpy(account->Text29, item.Item.Text29, sizeof account->Text29);
}

// The word of LoginResult and LoginMark for an account the log-in list creates (mark -1).
constexpr std::uint32_t kFreshLoginWord = 0x00FFFF00u;
// Authority bit of an account allowed to lead a group.
constexpr std::int32_t kLeaderAllowed = 1 << 3;

// The amount list's time text, from the last tag 62 until the list ends.
std::string g_amountTime;

// A tag's text into a fixed field, cut to the field without splitting a double-byte character;
// the rest of the field is zeroed. An absent value leaves the field empty.
template <std::size_t N>
void PutValue(char (&field)[N], const char* value)
{
    records::PutField(field, value ? std::string_view(value) : std::string_view());
}

// A text of a listed record changed in place only when its value does: the windows read the
// record on the GUI thread as the link goes on, and an update that repeats a value writes nothing.
template <std::size_t N>
void PutIfChanged(char (&field)[N], const char* value)
{
    char next[N];
    PutValue(next, value);
    if (std::memcmp(next, field, N) != 0)
        std::memcpy(field, next, N);
}

// The account key of a message, cut to the account record's fields.
struct TMessageKey {
    char BranchCode[sizeof AccountRecord::BranchCode];
    char AccountNo[sizeof AccountRecord::AccountNo];
    char AccountType;

    bool Empty() const { return BranchCode[0] == '\0' || AccountNo[0] == '\0'; }
};

TMessageKey KeyOf(const TParsedBody& body)
{
    TMessageKey key;
    PutValue(key.BranchCode, body.Value(4));
    PutValue(key.AccountNo, body.Value(5));
    key.AccountType = CharValue(body.Value(48));
    return key;
}

// An account of the log-in list as the message gives it. The account that logged in with its
// own number keeps the password, for the common library's order-password check.
void FillLoginAccount(AccountRecord& account, const TMessageKey& key, const TParsedBody& body, bool autoQueryReport,
                      const records::TOrderLoginRecord& login)
{
    std::memcpy(account.BranchCode, key.BranchCode, sizeof key.BranchCode);
    std::memcpy(account.AccountNo, key.AccountNo, sizeof key.AccountNo);
    PutValue(account.UserId, body.Value(28));
    PutValue(account.Text193, body.Value(193));
    account.AccountType = key.AccountType;
    account.Authority = IntValue(body.Value(31), 0);
    account.Flag33 = CharValue(body.Value(33));
    account.QueryLetter = 'N';
    account.InitByte = 0;
    account.ReportRequest = autoQueryReport ? 1 : 0;
    records::StoreShared(account.ReportsReceived, std::uint8_t(0));
    records::StoreShared(account.HasReports, std::uint8_t(1));
    records::SetAccountLoginWord(account, kFreshLoginWord);
    account.MessageIndex = -1;
    char loginBranch[sizeof AccountRecord::BranchCode];
    char loginAccount[sizeof AccountRecord::AccountNo];
    PutValue(loginBranch, std::string(FieldView(login.CompanyCode)).c_str());
    PutValue(loginAccount, std::string(FieldView(login.AccountNo)).c_str());
    if (login.LoginKind != ' ' && login.LoginKind != '\0' &&
        std::memcmp(loginBranch, account.BranchCode, sizeof loginBranch) == 0 &&
        std::memcmp(loginAccount, account.AccountNo, sizeof loginAccount) == 0) {
        const std::size_t n = strnlen(login.Password, sizeof login.Password);
        std::memset(account.LoginSecret, 0, sizeof account.LoginSecret);
        std::memcpy(account.LoginSecret, login.Password, n);
    }
}

bool ListEnds(const TParsedBody& body)
{
    return IntValue(body.Value(59), 0) > 0;
}

std::uint16_t TypeBits(char type)
{
    switch (type) {
    case 'T':
        return 1;
    case 'F':
        return 2;
    case 'S':
        return 4;
    case 'M':
        return 3;
    default:
        return 0;
    }
}

// The sort key of an account item: "%10s%15s%c" of branch, number and type.
std::string ItemSortKey(const AccountItemRecord& item)
{
    auto padded = [](std::string_view text, std::size_t width) {
        std::string s;
        if (text.size() < width)
            s.assign(width - text.size(), ' ');
        s.append(text);
        return s;
    };
    std::string key = padded(FieldView(item.Item.BranchCode), 10) + padded(FieldView(item.Item.AccountNo), 15);
    key.push_back(item.Item.AccountType);
    return key;
}

// The amount tags in the order of the record's 24 figures.
constexpr int kAmountTags[24] = {80,  81,  82,  83,  84,  85,  150, 151, 152, 153, 154, 155,
                                 156, 157, 158, 159, 160, 161, 162, 163, 164, 426, 427, 428};

} // namespace

void TOrderKernel::SetupAccountHandlers()
{
    struct Row {
        int category;
        int function;
        TMessageHandler handler;
    };
    const Row rows[] = {
        {9, 1, &TOrderKernel::HandleLoginAccount},      {9, 2, &TOrderKernel::HandleLoginResult},
        {9, 3, &TOrderKernel::HandleLoginResult},       {9, 4, &TOrderKernel::HandleLoginResult},
        {9, 5, &TOrderKernel::HandleLoginResult},       {9, 9, &TOrderKernel::HandleLoginResult},
        {9, 16, &TOrderKernel::HandleLoginResult},      {9, 13, &TOrderKernel::HandleCertResult},
        {9, 14, &TOrderKernel::HandleAccountItem},      {9, 17, &TOrderKernel::HandleSignerType},
        {9, 22, &TOrderKernel::HandleAccountWithdrawn}, {2, 1, &TOrderKernel::HandleAccountUpdate},
        {2, 3, &TOrderKernel::HandleAmounts},           {2, 8, &TOrderKernel::HandleReportsReceived},
        {2, 41, &TOrderKernel::HandleAccountStatus},
    };
    for (const Row& r : rows)
        SetMessageHandler(r.category, r.function, r.handler);
}

// 9-1: one account of the log-in list a message; a message with tag 59 above 0 ends the list.
std::int16_t TOrderKernel::HandleLoginAccount()
{
    if (ListEnds(body_)) {
        AccountRecord none{};
        CallReportHook(&none, nullptr);
        return -1;
    }
    const TMessageKey key = KeyOf(body_);
    if (key.Empty())
        return 4; // an account without branch or number cannot be listed
    AccountRecord* account =
        FindAccountIn(lists_, TOrderListKind::OrderAccounts, key.BranchCode, key.AccountNo, key.AccountType);
    const bool isNew = account == nullptr;
    AccountRecord fresh{}; // the first-account copy is taken before the result
    if (isNew) {
        // An account that failed its log-in before comes back from the error-account list.
        account = FindAccountIn(lists_, TOrderListKind::ErrorAccounts, key.BranchCode, key.AccountNo, key.AccountType);
        if (account)
            lists_.Remove(TOrderListKind::ErrorAccounts, account);
        else
            account = static_cast<AccountRecord*>(SafeCalloc(1, sizeof(AccountRecord), "9-1 ACCOUNT"));
        records::TOrderLoginRecord login = LastLoginRecord();
        FillLoginAccount(*account, key, body_, system_.AutoQueryReport, login);
        explicit_bzero(&login, sizeof login);
        fresh = *account;
    }
    records::SetAccountLoginResult(*account, 1);
    if (AccountItemRecord* item = FindAccountItem(lists_, key.BranchCode, key.AccountNo, key.AccountType))
        LinkAccountItem(*item, account);
    if (isNew) {
        // Listed only once it is whole: the windows read the list's records on the GUI thread as
        // soon as they are there.
        lists_.Prepend(TOrderListKind::OrderAccounts, account);
        if (lists_.Count(TOrderListKind::OrderAccounts) == 1)
            std::memcpy(firstRecvAccount_.get(), &fresh, sizeof(AccountRecord));
    }
    explicit_bzero(&fresh, sizeof fresh);
    accountTypes_.fetch_or(TypeBits(account->AccountType));

    AccountPairRecord pair{};
    PutValue(pair.GroupId, body_.Value(77));
    std::memcpy(pair.BranchCode, key.BranchCode, sizeof pair.BranchCode);
    std::memcpy(pair.AccountNo, key.AccountNo, sizeof pair.AccountNo);
    pair.AccountType = key.AccountType;
    PutValue(pair.PairKey, body_.Value(68));
    if (AccountPairRecord* known = FindPair(lists_, pair)) {
        records::StoreShared(known->Withdrawn, std::uint8_t(0));
    } else {
        auto* fresh = static_cast<AccountPairRecord*>(SafeCalloc(1, sizeof(AccountPairRecord), "9-1 ACTPAIR"));
        *fresh = pair;
        lists_.Append(TOrderListKind::AccountPairs, fresh);
    }

    if (!FindGroup(lists_, pair.GroupId)) {
        auto* group = static_cast<AccountGroupRecord*>(SafeCalloc(1, sizeof(AccountGroupRecord), "9-1 ACTGRP"));
        PutValue(group->GroupId, body_.Value(77));
        PutValue(group->GroupName, body_.Value(78));
        PutValue(group->LeaderBranch, body_.Value(75));
        PutValue(group->LeaderAccount, body_.Value(76));
        lists_.Append(TOrderListKind::AccountGroups, group);
        const std::string leaderBranch(FieldView(group->LeaderBranch));
        const std::string leaderAccount(FieldView(group->LeaderAccount));
        if (!FindAccountIn(lists_, TOrderListKind::AccountLeaders, leaderBranch.c_str(), leaderAccount.c_str(), 0)) {
            AccountRecord* leader =
                FindAccountIn(lists_, TOrderListKind::OrderAccounts, leaderBranch.c_str(), leaderAccount.c_str(), 0);
            if (!leader && (account->Authority & kLeaderAllowed) != 0)
                leader = account;
            const bool listed = leader &&
                lists_.Find(TOrderListKind::AccountLeaders, [leader](void* r) { return r == leader; }) != nullptr;
            if (leader && !listed)
                lists_.Append(TOrderListKind::AccountLeaders, leader);
        }
    }
    // The windows hear of the list once, at its end.
    CallReportHook(account, nullptr);
    return 1;
}

// 9-2, 9-3, 9-4, 9-5, 9-9, 9-16: the log-in of one account failed (the function says how).
std::int16_t TOrderKernel::HandleLoginResult()
{
    // Even a result without an account key is kept: it carries the refusal the user must see.
    const TMessageKey key = KeyOf(body_);
    AccountRecord& result = *errorAccount_;
    std::memset(&result, 0, sizeof result);
    std::memcpy(result.BranchCode, key.BranchCode, sizeof key.BranchCode);
    std::memcpy(result.AccountNo, key.AccountNo, sizeof key.AccountNo);
    PutValue(result.UserId, body_.Value(28));
    result.AccountType = key.AccountType;
    records::SetAccountLoginResult(result, static_cast<std::uint8_t>(function_));

    const std::int32_t index = AddEchoMessage(body_.MessageText);
    result.MessageIndex = index;
    AccountRecord* account =
        FindAccountIn(lists_, TOrderListKind::ErrorAccounts, key.BranchCode, key.AccountNo, key.AccountType);
    if (account) {
        // The account keeps nothing but the result (the log-in password included).
        std::memcpy(account, &result, sizeof result);
    } else {
        account = FindAccountIn(lists_, TOrderListKind::OrderAccounts, key.BranchCode, key.AccountNo, key.AccountType);
        if (account)
            lists_.Remove(TOrderListKind::OrderAccounts, account);
        else
            account = static_cast<AccountRecord*>(SafeCalloc(1, sizeof(AccountRecord), "9-1 ACCOUNT"));
        std::memcpy(account, &result, sizeof result);
        // Listed once it holds the result.
        lists_.Append(TOrderListKind::ErrorAccounts, account);
    }
    CallReportHook(account, nullptr);
    PostNotice("OrderTran_11", kind_, reinterpret_cast<LPARAM>(account));
    if (index >= 0)
        PostNotice("OrderTran_12", kind_, index, WM_ORDERMESSAGE);
    return 1;
}

// 9-13: the certificate result of one account.
std::int16_t TOrderKernel::HandleCertResult()
{
    const TMessageKey key = KeyOf(body_);
    AccountRecord* account = FindAccount(lists_, key.BranchCode, key.AccountNo, key.AccountType);
    if (!account)
        return 0;
    std::int32_t index = -1;
    if (CharValue(body_.Value(24)) != 'Y') {
        index = AddEchoMessage(body_.MessageText);
        explicit_bzero(account->CertFile, sizeof account->CertFile);
        explicit_bzero(account->CertPassword, sizeof account->CertPassword);
    }
    account->MessageIndex = index;
    PostNotice("OrderTran_104", kind_, reinterpret_cast<LPARAM>(account));
    if (index >= 0)
        PostNotice("OrderTran_105", kind_, index, WM_ORDERMESSAGE);
    return 0;
}

// 9-14: the accounts the user acts for, one a message, ended by tag 59 above 0.
std::int16_t TOrderKernel::HandleAccountItem()
{
    if (ListEnds(body_)) {
        lists_.Sort(TOrderListKind::AccountItems, [](const void* a, const void* b) {
            return ItemSortKey(*static_cast<const AccountItemRecord*>(a)) <
                ItemSortKey(*static_cast<const AccountItemRecord*>(b));
        });
        lists_.ForEach(TOrderListKind::AccountItems, [this](void* r) {
            auto* item = static_cast<AccountItemRecord*>(r);
            if (!records::LoadShared(item->Account)) {
                const std::string branch(FieldView(item->Item.BranchCode));
                const std::string accountNo(FieldView(item->Item.AccountNo));
                LinkAccountItem(*item, FindAccount(lists_, branch.c_str(), accountNo.c_str(), item->Item.AccountType));
            } else {
                LinkAccountItem(*item, records::LoadShared(item->Account));
            }
            return true;
        });
        return -1;
    }
    const TMessageKey key = KeyOf(body_);
    if (key.Empty())
        return 4;
    AccountItemRecord* item = FindAccountItem(lists_, key.BranchCode, key.AccountNo, key.AccountType);
    const bool isNew = item == nullptr;
    if (isNew) {
        item = static_cast<AccountItemRecord*>(SafeCalloc(1, sizeof(AccountItemRecord), "9-14 ACTITEM"));
        std::memcpy(item->Item.BranchCode, key.BranchCode, sizeof key.BranchCode);
        std::memcpy(item->Item.AccountNo, key.AccountNo, sizeof key.AccountNo);
        item->Item.AccountType = key.AccountType;
    }
    PutValue(item->Item.UserId, body_.Value(28));
    PutValue(item->Item.Text29, body_.Value(29));
    item->Seen = 0;
    if (isNew)
        lists_.Append(TOrderListKind::AccountItems, item); // once whole
    return 0;
}

// 9-17: the signing library type the server names.
std::int16_t TOrderKernel::HandleSignerType()
{
    // An end message without tag 279 keeps the type named before it.
    if (const char* type = body_.Value(279))
        SetSignerType(static_cast<std::int8_t>(IntValue(type, 0)));
    return ListEnds(body_) ? -1 : 0;
}

// 9-22: the server no longer serves an account.
std::int16_t TOrderKernel::HandleAccountWithdrawn()
{
    const TMessageKey key = KeyOf(body_);
    AccountRecord* account = FindAccount(lists_, key.BranchCode, key.AccountNo, key.AccountType);
    // Only an account still in the account list moves (a record is retired once).
    if (account && lists_.Remove(TOrderListKind::OrderAccounts, account))
        lists_.RetireRecord(TOrderListKind::OrderAccounts, account);
    PostNotice("OrderTran_32", kind_, reinterpret_cast<LPARAM>(account));
    return 1;
}

// 2-1: account updates, one a message, ended by tag 59 above 0.
std::int16_t TOrderKernel::HandleAccountUpdate()
{
    if (ListEnds(body_)) {
        AccountRecord none{};
        CallReportHook(&none, nullptr);
        return -1;
    }
    const TMessageKey key = KeyOf(body_);
    if (key.Empty())
        return 4;
    AccountRecord* account = FindAccount(lists_, key.BranchCode, key.AccountNo, key.AccountType);
    const bool isNew = account == nullptr;
    if (isNew) {
        if (key.AccountType != 'T')
            return 1;
        account = static_cast<AccountRecord*>(SafeCalloc(1, sizeof(AccountRecord), "2-1 ACCOUNT"));
        std::memcpy(account->BranchCode, key.BranchCode, sizeof key.BranchCode);
        std::memcpy(account->AccountNo, key.AccountNo, sizeof key.AccountNo);
        account->AccountType = 'T';
        account->MessageIndex = -1; // no server message belongs to it yet
    }
    auto given = [this](int tag) {
        const char* value = body_.Value(tag);
        return value && *value ? value : nullptr;
    };
    if (const char* v = given(28))
        PutIfChanged(account->UserId, v);
    if (const char* v = given(31); v && account->Authority != IntValue(v, 0))
        account->Authority = IntValue(v, 0);
    if (const char* v = given(29))
        PutIfChanged(account->Text29, v);
    if (const char* v = given(40))
        PutIfChanged(account->Text40, v);
    if (const char* v = given(41))
        PutIfChanged(account->Text41, v);
    if (const char* v = given(61))
        PutIfChanged(account->Text61, v);
    if (const char* v = given(86))
        PutIfChanged(account->Text86, v);
    if (isNew)
        lists_.Prepend(TOrderListKind::OrderAccounts, account); // once whole
    CallReportHook(account, nullptr);
    return 1;
}

// 2-3: the money figures of accounts, one a message, ended by tag 59 above 0.
std::int16_t TOrderKernel::HandleAmounts()
{
    const TMessageKey key = KeyOf(body_);
    AmountRecord* amounts = nullptr;
    bool isNew = false;
    if (!key.Empty()) {
        amounts = FindAmounts(lists_, key.BranchCode, key.AccountNo, key.AccountType);
        isNew = amounts == nullptr;
        if (isNew) {
            amounts = static_cast<AmountRecord*>(SafeCalloc(1, sizeof(AmountRecord), "2-3 AMTSET"));
            std::memcpy(amounts->BranchCode, key.BranchCode, sizeof key.BranchCode);
            std::memcpy(amounts->AccountNo, key.AccountNo, sizeof key.AccountNo);
            amounts->AccountType = key.AccountType;
        }
    }
    // A new record is listed once this message has filled it.
    auto listed = [&](std::int16_t result) {
        if (isNew)
            lists_.Append(TOrderListKind::AmountEntries, amounts);
        return result;
    };
    if (const char* time = body_.Value(62); time && *time)
        g_amountTime.assign(time, strnlen(time, 32));
    if (ListEnds(body_)) {
        if (amounts) {
            if (g_amountTime.size() == 14 &&
                std::all_of(g_amountTime.begin(), g_amountTime.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                amounts->AsOfDate = std::atoi(g_amountTime.substr(0, 8).c_str());
                amounts->AsOfTime = std::atoi(g_amountTime.substr(8).c_str());
            } else {
                amounts->AsOfDate = 0;
                amounts->AsOfTime = 0;
            }
        }
        g_amountTime.clear();
        return listed(-1);
    }
    if (!amounts)
        return 4;
    PutValue(amounts->Currency, body_.Value(79));
    for (int i = 0; i < 24; ++i)
        amounts->Amounts[i] = FloatValue(body_.Value(kAmountTags[i]), 0.0);
    if (amounts->Amounts[14] == 0.0)
        amounts->Amounts[14] = amounts->Amounts[17] + amounts->Amounts[18];
    return listed(0);
}

// 2-8: the server has sent all reports of an account.
std::int16_t TOrderKernel::HandleReportsReceived()
{
    const TMessageKey key = KeyOf(body_);
    if (AccountRecord* account = FindAccount(lists_, key.BranchCode, key.AccountNo, key.AccountType))
        records::StoreShared(account->ReportsReceived, std::uint8_t(1));
    return 0;
}

// 2-41: the status of an account changed (the answer to CheckBirthday).
std::int16_t TOrderKernel::HandleAccountStatus()
{
    if (IntValue(body_.Value(233), 0) != 1)
        return 0;
    const TMessageKey key = KeyOf(body_);
    AccountRecord* account = FindAccount(lists_, key.BranchCode, key.AccountNo, key.AccountType);
    if (!account)
        return 0;
    account->LastStatus = CharValue(body_.Value(24));
    account->MessageIndex = AddEchoMessage(body_.MessageText);
    return 1;
}
