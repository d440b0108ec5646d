// The order settings dialog over the real BrokerLink logged in to the loopback test order server
// and the real BookKeep: the server lists the log-in's accounts (with their groups and leader),
// the products of the futures exchange and the risk-control alarm terms, as its wire
// description words them.
#pragma once

#include "modules/ticketsetup/tests/setuphost.h"

#include "testsupport/orderlinkfixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace setuptest {

class LinkedSetupHost : public SetupHost, protected plat::test::OrderLinkFixture {
protected:
    using Account = plat::test::OrderServer::Account;

    // The accounts the log-in lists; the first logs in, in its own group (no id), which it leads.
    virtual std::vector<Account> Accounts() const
    {
        return {AccountIn('S', "1111111", "", 1), AccountIn('F', "2222222", ""), AccountIn('S', "3333333", "G2")};
    }

    static Account AccountIn(char kind, const char* number, const char* group, int authority = 0)
    {
        Account account = AccountOf(kind, number, authority);
        account.groupId = group;
        // Every group is led by the log-in's account.
        account.leaderBranch = "9A95";
        account.leaderAccount = "1111111";
        return account;
    }

    // Root, order link and log-in; then the products and terms the test gives.
    void OpenLinked(const std::string& more = std::string(), bool logIn = true)
    {
        ASSERT_NO_FATAL_FAILURE(Open(AllPages(more)));
        ASSERT_NO_FATAL_FAILURE(ConnectOrderLink(Root));
        if (!logIn)
            return;
        const std::vector<Account> accounts = Accounts();
        const Account& first = accounts.front();
        server_.AcceptLogin({first.type, "9A95", first.account, "", "pw1", accounts, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, first.account.c_str());
        std::strcpy(login.Password, "pw1");
        login.LoginKind = first.type;
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
    }

    // Risk-control alarm terms "key@message|condition|name|hint" (list 1 of 2-18).
    void PushTerms(const std::vector<std::string>& terms)
    {
        std::vector<Pairs> items;
        for (const std::string& term : terms)
            items.push_back({{500, "1"}, {488, plat::Utf8ToCp950(term)}});
        const int before = Count(NoticeKind(2, 18), -1);
        ASSERT_TRUE(server_.SendBodies(
            plat::test::OrderServer::ListBodies(2, 18, items, {{500, "1"}, {62, "20240102000000"}})));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(2, 18), -1) == before + 1; }));
    }

    // A product of the futures exchange with its variant number.
    static Pairs ProductOf(const char* kind, const char* code, const char* name, const char* variant)
    {
        Pairs p = Product("2", kind, code, name);
        for (auto& [tag, value] : p)
            if (tag == 56)
                value = variant;
        return p;
    }

    void TearDown() override
    {
        CloseDialog();
        CloseOrderLink();
        SetupHost::TearDown();
    }
};

} // namespace setuptest
