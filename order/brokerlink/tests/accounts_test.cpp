// The account and amount messages as the test order server sends them after a log-in: amounts,
// account updates, account items, the signer type, certificate results and status changes; the
// account list look-ups they rely on.
#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderkernel.h"

#include "common/net/connectmanager.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace accounts_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

using records::FieldString;

// Every account gets the same user id and the same leader, 9A95/1111111, so a_ is its own leader.
// RecordsAreWholeOnceListed compares the records with this user id.
OrderServer::Account ServerAccount(const char* branch, const char* number, char type, int authority = 0)
{
    OrderServer::Account a;
    a.branch = branch;
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    a.authority = authority;
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    return a;
}

// A signer that only records the library type it is given.
class TypeRecordingSigner : public TNullCertSigner {
public:
    // The kernel takes ownership of the signer, so the type is written to a variable of the test,
    // which can still read it. It is atomic because the write may come from another thread while
    // the test polls.
    explicit TypeRecordingSigner(std::atomic<int>& type) : type_(type) { }
    void SetSignLibType(int type) override { type_ = type; }

private:
    std::atomic<int>& type_;
};

// Logged in with two accounts: A (both markets, group leader) and B (securities).
class AccountMessagesTest : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    void SetUp() override
    {
        OrderKernelFixture::SetUp();
        // A fatal failure inside a helper leaves just that helper; the wrapper makes SetUp stop as
        // well, before records are looked up that no log-in has created.
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_NO_FATAL_FAILURE(LogInKernel('M', "1111111", "pw", {a_, b_}));
        // These point at the kernel's own records, not at copies: the tests read changes through
        // them and also write starting values into them.
        a_record_ = Find("9A95", "1111111", 'M');
        b_record_ = Find("9A95", "2222222", 'S');
        ASSERT_NE(a_record_, nullptr);
        ASSERT_NE(b_record_, nullptr);
    }

    // Pumps until the notice has come or the wait gives up. The refused certificate is the one
    // case here that passes another message than WM_ORDERNOTICE.
    bool WaitFor(WPARAM kind, LPARAM lParam, UINT message = WM_ORDERNOTICE)
    {
        return PumpUntil([&] { return Has({message, kind, lParam}); });
    }
    records::AccountRecord* Find(const char* branch, const char* number, char type)
    {
        return FindAccount(kernel_->Lists(), branch, number, type);
    }
    records::AmountRecord* Amounts(const records::AccountRecord* a)
    {
        return FindAmounts(kernel_->Lists(), a->BranchCode, a->AccountNo, a->AccountType);
    }

    // The authority is 8, so the 64 that AccountUpdates sends in tag 31 is a visible change.
    OrderServer::Account a_ = ServerAccount("9A95", "1111111", 'M', 1 << 3);
    OrderServer::Account b_ = ServerAccount("9A95", "2222222", 'S');
    records::AccountRecord* a_record_ = nullptr;
    records::AccountRecord* b_record_ = nullptr;
};

// Two amount messages for the same account, in this order: the checks after the loop need the
// second to have replaced the figures of the first.
TEST_F(AccountMessagesTest, AmountsAndTheTimeOfTheirList)
{
    struct Case {
        OrderServer::Pairs figures;
        std::string time;
        double fifteenth;
        std::int32_t date;
        std::int32_t clock;
    } cases[] = {
        // The fifteenth figure (tag 158) given as 0 is the sum of tags 161 and 162.
        {{{79, "NTD"}, {80, "1.5"}, {158, "0"}, {161, "100"}, {162, "50"}, {428, "9"}},
         "20231103093015",
         150,
         20231103,
         93015},
        {{{79, "USD"}, {158, "7"}, {161, "100"}, {162, "50"}}, "202311030930", 7, 0, 0}, // 12 digits: no time
    };
    // Counts the end notices expected so far. Waiting merely for one to exist would succeed at
    // once in the second round and read the first round's figures.
    int ends = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(server_.PushAmounts(a_, c.figures, c.time));
        ++ends;
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(2, 3), -1) == ends; }));
        records::AmountRecord* amounts = Amounts(a_record_);
        ASSERT_NE(amounts, nullptr);
        // The index counts from 0, so 14 is the fifteenth figure; in the first row 100 + 50 gives
        // 150.
        EXPECT_DOUBLE_EQ(amounts->Amounts[14], c.fifteenth) << c.time;
        EXPECT_EQ(amounts->AsOfDate, c.date) << c.time;
        EXPECT_EQ(amounts->AsOfTime, c.clock) << c.time;
    }
    // Tag 80 set the first figure to 1.5 and is missing from the second message, so 0 shows that a
    // message replaces all figures instead of merging them. The single entry shows that the
    // account's record is reused.
    records::AmountRecord* amounts = Amounts(a_record_);
    EXPECT_EQ(FieldString(amounts->Currency), "USD");
    EXPECT_DOUBLE_EQ(amounts->Amounts[0], 0); // absent now
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::AmountEntries), 1u);
}

TEST_F(AccountMessagesTest, AccountUpdates)
{
    const OrderServer::Account unknownS = ServerAccount("9A95", "7777777", 'S');
    const OrderServer::Account unknownT = ServerAccount("9A95", "8888888", 'T');
    // Of two unknown accounts, the one of type 'S' is dropped and the one of type 'T' is added.
    ASSERT_TRUE(server_.PushAccountUpdate(unknownS, {{29, "X"}}));
    ASSERT_TRUE(server_.PushAccountUpdate(unknownT, {{28, "U1"}, {29, "T name"}}));
    // A known account takes the non-empty values only.
    std::strcpy(a_record_->Text29, "kept");
    ASSERT_TRUE(server_.PushAccountUpdate(a_, {{29, ""}, {40, "forty"}, {31, "64"}}));
    // The dropped update posts its notice too, hence 3. Once all three are in, the missing 'S'
    // account below is a result and not a matter of timing.
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(2, 1)) == 3; }));
    EXPECT_EQ(Find("9A95", "7777777", 'S'), nullptr);
    records::AccountRecord* created = Find("9A95", "8888888", 'T');
    ASSERT_NE(created, nullptr);
    // The new account goes to the front of the list, ahead of those from the log-in.
    EXPECT_EQ(kernel_->Lists().Snapshot(TOrderListKind::OrderAccounts).front(), created);
    EXPECT_EQ(FieldString(created->UserId), "U1");
    EXPECT_EQ(FieldString(created->Text29), "T name");
    // -1 means that no echo message belongs to the account.
    EXPECT_EQ(created->MessageIndex, -1);
    EXPECT_EQ(FieldString(a_record_->Text29), "kept");
    EXPECT_EQ(FieldString(a_record_->Text40), "forty");
    // Tag 31 arrives as text and is stored as a number.
    EXPECT_EQ(a_record_->Authority, 64);

    // Values longer than their field are cut without splitting a double-byte character.
    const std::string wide = "\xA4\xA4"; // one character of code page 950
    // The branch sent is 8 letters plus a two-byte character, 10 bytes in all. The look-up below
    // finds the record under the 8 letters alone, so the character was dropped whole.
    const OrderServer::Account longKey = ServerAccount(("ABCDEFGH" + wide).c_str(), "9999999", 'T');
    ASSERT_TRUE(server_.PushAccountUpdate(longKey, {{28, std::string(13, 'U') + wide}}));
    ASSERT_TRUE(PumpUntil([&] { return CountKind(NoticeKind(2, 1)) == 4; }));
    records::AccountRecord* cut = Find("ABCDEFGH", "9999999", 'T');
    ASSERT_NE(cut, nullptr);
    // 13 letters plus the two-byte character make 15 bytes; 13 remain, with no half character
    // behind them.
    EXPECT_EQ(FieldString(cut->UserId), std::string(13, 'U'));
}

TEST_F(AccountMessagesTest, AccountItemsAreSortedAndLinked)
{
    auto item = [](const char* branch, const char* number, char type) {
        OrderServer::Account a = ServerAccount(branch, number, type);
        a.name = std::string("N") + number;
        return a;
    };
    // Sent out of order on purpose, so that the order found below must come from sorting.
    ASSERT_TRUE(server_.PushAccountItems(
        {item("9A95", "2222222", 'S'), item("12", "5", 'F'), item("9A95", "1111111", 'F'), item("9A95", "10", 'S')}));
    ASSERT_TRUE(WaitFor(NoticeKind(9, 14), -1));
    // Ordered by "%10s%15s%c": right-aligned, so shorter branches and numbers come first.
    std::vector<std::string> order;
    std::vector<records::AccountRecord*> linked;
    for (void* r : kernel_->Lists().Snapshot(TOrderListKind::AccountItems)) {
        auto* i = static_cast<records::AccountItemRecord*>(r);
        order.push_back(FieldString(i->Item.BranchCode) + "/" + FieldString(i->Item.AccountNo) + i->Item.AccountType);
        // Collected in the same walk as the names, so both vectors have the same positions. 12/5
        // and 9A95/10 match no account of the log-in and have a null link.
        linked.push_back(i->Account);
    }
    // Blanks sort before digits: "12" is padded with eight of them and "9A95" with six, so branch
    // 12 leads. Within 9A95, "10" has thirteen and "1111111" eight.
    EXPECT_EQ(order, (std::vector<std::string>{"12/5F", "9A95/10S", "9A95/1111111F", "9A95/2222222S"}));
    // An item of type 'F' belongs to the account of both markets.
    EXPECT_EQ(linked, (std::vector<records::AccountRecord*>{nullptr, nullptr, a_record_, b_record_}));

    // Asking again marks every item stale until the reply names it.
    ASSERT_TRUE(kernel_->RequestAppointAccount());
    // The reply is held back until the server has counted the request, so it cannot overtake it.
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=9;2=14;") == 1; }));
    ASSERT_TRUE(server_.PushAccountItems({item("12", "5", 'F')}));
    // The first list already left one such notice, so the second reply shows as a count of 2.
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 14), -1) == 2; }));
    std::vector<std::string> seen;
    for (void* r : kernel_->Lists().Snapshot(TOrderListKind::AccountItems)) {
        auto* i = static_cast<records::AccountItemRecord*>(r);
        // Zero marks an item that the latest reply named; a stale one has another value.
        if (i->Seen == 0)
            seen.push_back(FieldString(i->Item.AccountNo));
    }
    EXPECT_EQ(seen, std::vector<std::string>{"5"});
}

TEST_F(AccountMessagesTest, SignerTypeCertificateResultAndStatus)
{
    // Starts at a value the server does not send here, so a 7 can come from the message alone.
    std::atomic<int> type{-1};
    kernel_->SetSigner(std::make_unique<TypeRecordingSigner>(type));
    ASSERT_TRUE(server_.PushSignerType(7));
    ASSERT_TRUE(PumpUntil([&] { return type.load() == 7; }));

    // Status changes: only tag 233 = 1 of a known account changes it, and then nothing is posted.
    const OrderServer::Account unknown = ServerAccount("9A95", "7777777", 'S');
    // The first push fails on tag 233 = 0 and the second on the unknown account; the third meets
    // both conditions.
    ASSERT_TRUE(server_.PushAccountStatus(a_, 0, 'Y', ""));
    ASSERT_TRUE(server_.PushAccountStatus(unknown, 1, 'Y', ""));
    ASSERT_TRUE(server_.PushAccountStatus(b_, 1, 'B', "happy birthday"));
    ASSERT_TRUE(server_.SendBody("1=2;2=9;")); // a marker behind them
    // The third push posts nothing that could be waited for. Messages are handled in order, so the
    // marker's notice shows that all three are done.
    ASSERT_TRUE(WaitFor(NoticeKind(2, 9), 0));
    // One notice each for the two pushes that changed nothing; a third would mean that the
    // successful change was posted too.
    EXPECT_EQ(CountKind(NoticeKind(2, 41)), 2);
    for (const plat::test::KernelNotice& n : notices_) {
        if (n.kind == NoticeKind(2, 41)) {
            EXPECT_EQ(n.lParam, 0);
        }
    }
    EXPECT_EQ(a_record_->LastStatus, 0);
    EXPECT_EQ(b_record_->LastStatus, 'B');
    // The record holds an index, not the text; the kernel resolves it.
    EXPECT_EQ(kernel_->GetEchoMessage(b_record_->MessageIndex), "happy birthday");

    // 2-8 marks the account's reports as received.
    ASSERT_TRUE(server_.SendBody("1=2;2=8;4=9A95;5=2222222;48=S;"));
    ASSERT_TRUE(WaitFor(NoticeKind(2, 8), 0));
    EXPECT_EQ(b_record_->ReportsReceived, 1);

    // A refused certificate empties the account's certificate fields and ends the link.
    std::strcpy(a_record_->CertFile, "a.pfx");
    std::strcpy(a_record_->CertPassword, "certpw");
    // Kept for the end of the test, because the refusal takes the link down and nothing could be
    // pushed after it.
    ASSERT_TRUE(server_.PushCertResult(a_, false, "cert refused"));
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    EXPECT_EQ(kernel_->LastCloseCode(), CloseCodeRejected);
    EXPECT_EQ(FieldString(a_record_->CertFile), "");
    EXPECT_EQ(FieldString(a_record_->CertPassword), "");
    EXPECT_EQ(kernel_->GetEchoMessage(a_record_->MessageIndex), "cert refused");
    // A refusal is posted as WM_ORDERMESSAGE with the index of its text. An accepted certificate
    // uses the same kind as WM_ORDERNOTICE, with the record's address in lParam.
    EXPECT_TRUE(WaitFor(NoticeKind(9, 13), a_record_->MessageIndex, WM_ORDERMESSAGE));
}

TEST_F(AccountMessagesTest, AcceptedCertificateResultKeepsTheLink)
{
    std::strcpy(b_record_->CertFile, "b.pfx");
    // The empty text adds no echo message, so MessageIndex is still -1 below.
    ASSERT_TRUE(server_.PushCertResult(b_, true, ""));
    ASSERT_TRUE(WaitFor(NoticeKind(9, 13), reinterpret_cast<LPARAM>(b_record_)));
    EXPECT_EQ(FieldString(b_record_->CertFile), "b.pfx");
    EXPECT_EQ(b_record_->MessageIndex, -1);
    EXPECT_TRUE(kernel_->OnLine());
}

// The windows walk the account lists on the GUI thread while the process thread adds to them:
// every record a walk meets is whole (ThreadSanitizer reports a record listed before it is filled).
TEST_F(AccountMessagesTest, RecordsAreWholeOnceListed)
{
    constexpr int kAccounts = 300;
    std::string bytes;
    std::vector<OrderServer::Account> items;
    // Numbers start at 3000000 and so never meet those of the fixture's accounts; types alternate,
    // 'F' for even and 'S' for odd. Each account is followed directly by its amounts, so both
    // lists grow during the same walks.
    for (int i = 0; i < kAccounts; ++i) {
        OrderServer::Account a = ServerAccount("9A95", std::to_string(3000000 + i).c_str(), i % 2 ? 'S' : 'F');
        const OrderServer::Pairs key{{4, a.branch}, {5, a.account}, {48, std::string(1, a.type)}};
        OrderServer::Pairs listed{{1, "9"}, {2, "1"}};
        listed.insert(listed.end(), key.begin(), key.end());
        listed.insert(listed.end(), {{28, a.userId}, {31, "8"}, {77, "G1"}});
        OrderServer::Pairs amounts{{1, "2"}, {2, "3"}};
        amounts.insert(amounts.end(), key.begin(), key.end());
        amounts.insert(amounts.end(), {{79, "NTD"}, {80, "1.5"}});
        bytes += OrderServer::Envelope(OrderServer::Body(listed)) + OrderServer::Envelope(OrderServer::Body(amounts));
        a.name = "N" + a.account;
        items.push_back(a);
    }
    // Closes the account list; its end is posted as notice 9-1 with lParam -1.
    bytes += OrderServer::Envelope("1=9;2=1;59=1;");
    // Read before sending, because the log-in may have left such notices already. The wait below
    // asks for more than this number.
    const int ends = Count(NoticeKind(9, 1), -1);
    ASSERT_TRUE(server_.SendRaw(bytes));
    ASSERT_TRUE(server_.PushAccountItems(items));

    int walks = 0, broken = 0;
    auto walk = [&](TOrderListKind kind, const std::function<bool(void*)>& whole) {
        // Returning true lets the walk go on, so every broken record is counted and not just the
        // first.
        kernel_->Lists().ForEach(kind, [&](void* r) {
            broken += !whole(r);
            return true;
        });
    };
    // The condition itself does the reading: each poll walks all three lists on the test's thread
    // while messages are still being handled.
    const bool arrived = PumpUntil([&] {
        ++walks;
        // The two accounts of the log-in are in this list as well and must pass the same check,
        // which works because they share branch and user id.
        walk(TOrderListKind::OrderAccounts, [](void* r) {
            const auto* a = static_cast<const records::AccountRecord*>(r);
            return FieldString(a->BranchCode) == "9A95" && !FieldString(a->AccountNo).empty() &&
                FieldString(a->UserId) == "A123456789" && records::AccountLoginResult(*a) == 1 && a->QueryLetter == 'N';
        });
        walk(TOrderListKind::AccountItems, [](void* r) {
            const auto* i = static_cast<const records::AccountItemRecord*>(r);
            // Compares two fields of the same record, so a number without its name, or with the
            // name of another item, counts as broken.
            return FieldString(i->Item.Text29) == "N" + FieldString(i->Item.AccountNo);
        });
        walk(TOrderListKind::AmountEntries, [](void* r) {
            const auto* a = static_cast<const records::AmountRecord*>(r);
            return FieldString(a->Currency) == "NTD" && a->Amounts[0] == 1.5;
        });
        // Both streams must have ended, otherwise the counts below could be read too early. No
        // items were asked for or sent before, so there any notice will do.
        return Count(NoticeKind(9, 1), -1) > ends && Count(NoticeKind(9, 14), -1) > 0;
    });
    ASSERT_TRUE(arrived);
    // The number of walks is printed because a zero from very few walks says little.
    EXPECT_EQ(broken, 0) << "in " << walks << " walks";
    // 300 pushed accounts plus the two from the log-in make 302. Items and amounts start from
    // empty lists and reach exactly 300.
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::OrderAccounts), kAccounts + 2u);
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::AccountItems), std::size_t(kAccounts));
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::AmountEntries), std::size_t(kAccounts));
}

// Needs no server or kernel: the look-ups work on lists filled by hand.
TEST(AccountLookups, KeysAndTypeRules)
{
    TOrderLists lists;
    auto account = [&](TOrderListKind kind, const char* branch, const char* number, char type) {
        // Zeroed memory makes every field that is not set an empty text or 0. The record is filled
        // before it is appended.
        auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(a->BranchCode, branch);
        std::strcpy(a->AccountNo, number);
        a->AccountType = type;
        lists.Append(kind, a);
        return a;
    };
    records::AccountRecord* both = account(TOrderListKind::OrderAccounts, "9A95", "1111111", 'M');
    records::AccountRecord* failed = account(TOrderListKind::ErrorAccounts, "9A95", "2222222", 'S');
    auto* item = static_cast<records::AccountItemRecord*>(std::calloc(1, sizeof(records::AccountItemRecord)));
    std::strcpy(item->Item.BranchCode, "9A95");
    std::strcpy(item->Item.AccountNo, "1111111");
    item->Item.AccountType = 'F';
    lists.Append(TOrderListKind::AccountItems, item);
    // An account of type 'M' answers to 'F', 'T' and 0 (type not given), but not to 'S'. The 'S'
    // account is found although it is in the error list. An empty branch or number finds nothing,
    // even with type 0, and "9A9" does not match "9A95" as a prefix.
    struct Case {
        const char* branch;
        const char* number;
        char type;
        records::AccountRecord* found;
    } accounts[] = {
        {"9A95", "1111111", 'F', both},    {"9A95", "1111111", 'T', both},   {"9A95", "1111111", 0, both},
        {"9A95", "1111111", 'S', nullptr}, {"9A95", "2222222", 'S', failed}, {"", "1111111", 0, nullptr},
        {"9A95", "", 0, nullptr},          {"9A9", "1111111", 'M', nullptr},
    };
    for (const Case& c : accounts)
        EXPECT_EQ(FindAccount(lists, c.branch, c.number, c.type), c.found) << c.branch << "/" << c.number << c.type;
    // The roles are exchanged for items: an 'F' item is found when asked with 'M', not with 'S'.
    EXPECT_EQ(FindAccountItem(lists, "9A95", "1111111", 'M'), item);
    EXPECT_EQ(FindAccountItem(lists, "9A95", "1111111", 'S'), nullptr);

    auto pair = [&](const char* group, const char* number, char type, const char* key) {
        auto* p = static_cast<records::AccountPairRecord*>(std::calloc(1, sizeof(records::AccountPairRecord)));
        std::strcpy(p->GroupId, group);
        std::strcpy(p->BranchCode, "9A95");
        std::strcpy(p->AccountNo, number);
        p->AccountType = type;
        std::strcpy(p->PairKey, key);
        lists.Append(TOrderListKind::AccountPairs, p);
        return p;
    };
    // The two pairs differ in their key alone, so the look-ups by account and by group, which
    // ignore the key, return the first one listed.
    records::AccountPairRecord* p1 = pair("G1", "1111111", 'M', "9A95_2_S");
    records::AccountPairRecord* p2 = pair("G1", "1111111", 'M', "9A95_3_S");
    // A copy at another address still finds p2, so fields are compared and not pointers. With the
    // key changed to "9A95_4_S" the same probe finds nothing.
    records::AccountPairRecord probe = *p2;
    EXPECT_EQ(FindPair(lists, probe), p2); // another pair key is another pair
    std::strcpy(probe.PairKey, "9A95_4_S");
    EXPECT_EQ(FindPair(lists, probe), nullptr);
    EXPECT_EQ(FindPairByAccount(lists, "9A95", "1111111", 'M'), p1);
    EXPECT_EQ(FindPairByAccount(lists, "9A95", "1111111", 'F'), nullptr); // exact type
    EXPECT_EQ(FindPairByGroup(lists, "G1"), p1);
    // A null group id is allowed and finds nothing.
    EXPECT_EQ(FindGroup(lists, nullptr), nullptr);

    auto* amounts = static_cast<records::AmountRecord*>(std::calloc(1, sizeof(records::AmountRecord)));
    std::strcpy(amounts->BranchCode, "9A95");
    std::strcpy(amounts->AccountNo, "1111111");
    amounts->AccountType = 'F';
    lists.Append(TOrderListKind::AmountEntries, amounts);
    // Type 0 matches any type here too, but otherwise the type must be equal: amounts stored under
    // 'F' are not found with 'M', unlike the item above.
    EXPECT_EQ(FindAmounts(lists, "9A95", "1111111", 0), amounts);
    EXPECT_EQ(FindAmounts(lists, "9A95", "1111111", 'F'), amounts);
    EXPECT_EQ(FindAmounts(lists, "9A95", "1111111", 'M'), nullptr);
}

} // namespace

} // namespace accounts_test
