// TOrderKernel's log-in (members declared in orderkernel.h): the log-in request and the two
// log-in records, the local address sent with it, accounts the user inserts, the pair links,
// the requests that follow the first complete log-in list of a connection, and the wiping of
// the log-in secrets when the kernel stops.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/requestbody.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/textcodec.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

using records::FieldView;
using records::PutField;

namespace {

using records::AccountGroupRecord;
using records::AccountPairRecord;
using records::AccountRecord;
using records::TOrderLoginRecord;

constexpr const char* kInsertedGroup = "-1";

using records::FieldString;

} // namespace

// ---------------------------------------------------------------------------------------------
// The log-in request

std::int32_t TOrderKernel::LoginOrderServer(const TOrderLoginRecord* login)
{
    if (!login || login->Password[0] == '\0')
        return 0;
    // The body has no escapes: a ';' in a text would end its pair early and let the rest read as
    // pairs of their own, and a NUL kind would cut the body. Such a log-in is refused here.
    for (std::string_view text : {FieldView(login->CompanyCode), FieldView(login->AccountNo),
                                  FieldView(login->Password), FieldView(login->IdentityNo)})
        if (text.find(';') != std::string_view::npos)
            return 0;
    if (login->LoginKind == '\0' || login->LoginKind == ';')
        return 0;
    {
        std::lock_guard lock(loginMutex_);
        std::memcpy(loginRecord_, login, sizeof loginRecord_);
    }
    std::string body = BuildLoginMessage(*login);
    const bool queued = SendCommand(body.c_str(), nullptr, true);
    explicit_bzero(body.data(), body.size());
    return queued ? 1 : 0;
}

std::string TOrderKernel::BuildLoginMessage(const TOrderLoginRecord& login) const
{
    const bool byIdentity = login.LoginKind == ' ';
    std::string body;
    body.reserve(512); // one buffer, so the password is wiped where it was written
    auto pair = [&body](int tag, std::string_view value) {
        body.append(std::to_string(tag)).append("=").append(value).append(";");
    };
    pair(1, "9");
    pair(2, "1");
    pair(48, std::string_view(&login.LoginKind, 1));
    if (byIdentity) {
        pair(28, FieldView(login.IdentityNo));
    } else {
        pair(4, FieldView(login.CompanyCode));
        pair(5, FieldView(login.AccountNo));
    }
    pair(47, FieldView(login.Password));
    pair(31, "1");
    pair(97, VersionText);
    pair(123, "GZ");
    pair(96, system_.Software);
    pair(190, LocalAddress());
    if (byIdentity && login.CompanyCode[0] != '\0')
        pair(4, FieldView(login.CompanyCode));
    return body;
}

TOrderLoginRecord TOrderKernel::LastLoginRecord() const
{
    TOrderLoginRecord copy;
    std::lock_guard lock(loginMutex_);
    std::memcpy(&copy, loginRecord_, sizeof copy);
    return copy;
}

TOrderLoginRecord TOrderKernel::FirstLoginRecord() const
{
    TOrderLoginRecord copy;
    std::lock_guard lock(loginMutex_);
    std::memcpy(&copy, firstAccount_, sizeof copy);
    return copy;
}

TOrderLoginRecord TOrderKernel::CertFormFirstLogin() const
{
    return FirstLoginRecord();
}

void TOrderKernel::CopyLastLoginToFirst()
{
    std::lock_guard lock(loginMutex_);
    if (std::all_of(std::begin(firstAccount_), std::end(firstAccount_), [](unsigned char c) { return c == 0; }))
        std::memcpy(firstAccount_, loginRecord_, sizeof firstAccount_);
}

std::string TOrderKernel::LocalAddressText()
{
    char name[128] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "0.0.0.0";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        return "0.0.0.0";
    std::string text;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        char dotted[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, dotted, sizeof dotted))
            text = dotted;
        break;
    }
    freeaddrinfo(found);
    return text;
}

void TOrderKernel::WipeLoginSecrets()
{
    {
        std::lock_guard lock(loginMutex_);
        explicit_bzero(loginRecord_, sizeof loginRecord_);
        explicit_bzero(firstAccount_, sizeof firstAccount_);
    }
    // TradeGateAccount and OrderFirstAccount hand out copies in the return buffer.
    explicit_bzero(returnBuffer_, sizeof returnBuffer_);
    for (AccountRecord* a : {firstRecvAccount_.get(), errorAccount_.get()})
        if (a)
            explicit_bzero(a->LoginSecret, sizeof a->LoginSecret);
}

// ---------------------------------------------------------------------------------------------
// Accounts

std::int32_t TOrderKernel::InsertAccount(const records::AccountHeader* key)
{
    if (!key)
        return 1;
    const std::string_view branchKey = FieldView(key->BranchCode);
    const std::string_view accountKey = FieldView(key->AccountNo);
    if (branchKey.size() <= 3 || accountKey.size() <= 6)
        return 2;
    const std::vector<void*> leaders = lists_.Snapshot(TOrderListKind::AccountLeaders);
    if (leaders.empty())
        return 3;
    const auto* leader = static_cast<const AccountRecord*>(leaders.front());

    char branch[sizeof AccountRecord::BranchCode];
    char accountNo[sizeof AccountRecord::AccountNo];
    PutField(branch, branchKey);
    PutField(accountNo, accountKey);
    const char type = key->AccountType;

    AccountRecord* account = FindAccountIn(lists_, TOrderListKind::OrderAccounts, branch, accountNo, type);
    const bool isNew = account == nullptr;
    if (isNew) {
        account = static_cast<AccountRecord*>(SafeCalloc(1, sizeof(AccountRecord), "InsertAccount_ACCOUNT"));
        std::memcpy(account->BranchCode, branch, sizeof branch);
        std::memcpy(account->AccountNo, accountNo, sizeof accountNo);
        account->AccountType = type;
        account->Authority = leader->Authority & 0x70;
        // No server message belongs to it yet (0 would name the first message of the list).
        account->MessageIndex = -1;
    }
    account->QueryLetter = 'N';
    records::StoreShared(account->HasReports, std::uint8_t(1));
    // Records are listed once whole: the process thread and the windows read the lists.
    if (isNew)
        lists_.Append(TOrderListKind::OrderAccounts, account);

    // The inserted account is always the one of the pair of group "-1".
    AccountPairRecord* pair = FindPairByGroup(lists_, kInsertedGroup);
    const bool newPair = pair == nullptr;
    if (newPair) {
        pair = static_cast<AccountPairRecord*>(SafeCalloc(1, sizeof(AccountPairRecord), "InsertAccount_ACTPAIR"));
    } else if (isNew && pair->OwnAccount && pair->OwnAccount != account) {
        AccountRecord* previous = pair->OwnAccount;
        const bool heldElsewhere = lists_.Find(TOrderListKind::AccountPairs, [pair](void* r) {
            const auto* other = static_cast<const AccountPairRecord*>(r);
            return FieldView(other->GroupId) != kInsertedGroup &&
                FieldView(other->AccountNo) == FieldView(pair->AccountNo) &&
                FieldView(other->PairKey) == FieldView(pair->PairKey);
        }) != nullptr;
        // Only a record still in the account list moves, so that none is retired twice.
        if (!heldElsewhere && lists_.Remove(TOrderListKind::OrderAccounts, previous))
            lists_.RetireRecord(TOrderListKind::OrderAccounts, previous);
    }
    PutField(pair->GroupId, kInsertedGroup);
    std::memcpy(pair->BranchCode, account->BranchCode, sizeof pair->BranchCode);
    std::memcpy(pair->AccountNo, account->AccountNo, sizeof pair->AccountNo);
    pair->AccountType = account->AccountType;
    pair->OwnAccount = account;
    if (newPair)
        lists_.Prepend(TOrderListKind::AccountPairs, pair);

    AccountGroupRecord* group = FindGroup(lists_, kInsertedGroup);
    const bool newGroup = group == nullptr;
    if (newGroup) {
        group = static_cast<AccountGroupRecord*>(SafeCalloc(1, sizeof(AccountGroupRecord), "InsertAccount_ACTGRP"));
        PutField(group->GroupId, kInsertedGroup);
    }
    // Record texts are the server's code page.
    PutField(group->GroupName, plat::Utf8ToCp950(SysText(3574)));
    std::memcpy(group->LeaderBranch, leader->BranchCode, sizeof group->LeaderBranch);
    std::memcpy(group->LeaderAccount, leader->AccountNo, sizeof group->LeaderAccount);
    if (newGroup)
        lists_.Append(TOrderListKind::AccountGroups, group);

    PostNotice("OrderTran_04", NoticeKind(9, 102), -1);
    AskForAccountReports(account);
    return 0;
}

void TOrderKernel::AskForAccountReports(AccountRecord* account)
{
    if (system_.ClearEntrustAsReq)
        RetireAccountReports(account);
    char body[300];
    BuildRequestBody(8, account, nullptr, 0, nullptr, body, sizeof body);
    SendCommand(body);
    BuildRequestBody(20, account, nullptr, 0, nullptr, body, sizeof body);
    SendCommand(body);
    if (system_.ClearEntrustAsReq) {
        records::StoreShared(account->ReportsReceived, std::uint8_t(1));
        PostNotice("OrderTran_101", NoticeKind(1, 9), -1);
    }
}

void TOrderKernel::LinkAccountPairs()
{
    lists_.ForEach(TOrderListKind::AccountPairs, [this](void* r) {
        auto* pair = static_cast<AccountPairRecord*>(r);
        const std::string branch = FieldString(pair->BranchCode);
        const std::string accountNo = FieldString(pair->AccountNo);
        pair->OwnAccount = FindAccount(lists_, branch.c_str(), accountNo.c_str(), pair->AccountType);
        const std::string key = FieldString(pair->PairKey);
        if (key.size() > 5) {
            // branch_account_type of the second account
            const std::size_t first = key.find('_');
            const std::size_t second = first == std::string::npos ? first : key.find('_', first + 1);
            if (second != std::string::npos) {
                const std::string secondBranch = key.substr(0, first);
                const std::string secondAccount = key.substr(first + 1, second - first - 1);
                const char secondType = second + 1 < key.size() ? key[second + 1] : '\0';
                pair->SecondAccount = FindAccount(lists_, secondBranch.c_str(), secondAccount.c_str(), secondType);
            }
        }
        return true;
    });
}

bool TOrderKernel::AccountMustSign(const AccountRecord* account) const
{
    return (account && (account->Authority & 0x40) != 0) || system_.UseCertificate != 0;
}

// ---------------------------------------------------------------------------------------------
// Requests that belong to the log-in

bool TOrderKernel::RequestAppointAccount()
{
    const TOrderLoginRecord first = FirstLoginRecord();
    if (first.LoginKind == '\0')
        return false; // no log-in list arrived on this connection yet
    std::string body = "1=9;2=14;";
    if (first.LoginKind == ' ') {
        body.append("28=").append(FieldView(first.IdentityNo)).append(";");
    } else {
        body.append("4=").append(FieldView(first.CompanyCode)).append(";");
        body.append("5=").append(FieldView(first.AccountNo)).append(";");
        body.append("48=").append(1, first.LoginKind).append(";");
    }
    // Every item is stale until the reply lists it again. The marks go on before the request so
    // that a quick reply cannot be overtaken by them; a request that is not queued takes them back.
    std::vector<std::pair<records::AccountItemRecord*, std::uint8_t>> marked;
    lists_.ForEach(TOrderListKind::AccountItems, [&marked](void* r) {
        auto* item = static_cast<records::AccountItemRecord*>(r);
        marked.emplace_back(item, item->Seen);
        item->Seen = 1;
        return true;
    });
    if (SendCommand(body.c_str()))
        return true;
    for (auto& [item, seen] : marked)
        item->Seen = seen;
    return false;
}

void TOrderKernel::SendReferenceRequests()
{
    // The incremental forms, each with the stamp of what this client holds.
    RequestExchCategory(false);
    RequestFieldReference(false);
    RequestTradeGroup(false);
    RequestSymbolRelation(false); // these two only with symbols from the order server
    RequestPriceTable(false);
    RequestBranchTable();
}
