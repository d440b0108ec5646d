// The order log-in against the loopback test order server: the log-in bodies byte for byte,
// the password kept out of every log, the account list and what follows it, refusals and
// withdrawals that end the link, inserted accounts and the local address.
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

#include <mutex>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace login_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

using LoginNotice = plat::test::KernelNotice;

// Fills a log-in record by account number and leaves the identity number empty. The record starts
// zeroed and strncpy pads the rest of a field with zero bytes, which lets a later test compare a
// whole record with memcmp.
records::TOrderLoginRecord ByAccount(char kind, const char* company, const char* account, const char* password)
{
    records::TOrderLoginRecord r{};
    std::strncpy(r.CompanyCode, company, sizeof r.CompanyCode);
    std::strncpy(r.AccountNo, account, sizeof r.AccountNo);
    std::strncpy(r.Password, password, sizeof r.Password);
    r.LoginKind = kind;
    return r;
}

// Fills a log-in record by identity number: the kind is a space and the account number stays
// empty. The company may be an empty string, and the expected body then has no field 4; with
// "8888" the body carries "4=8888;" after the common fields.
records::TOrderLoginRecord ByIdentity(const char* identity, const char* password, const char* company)
{
    records::TOrderLoginRecord r{};
    std::strncpy(r.IdentityNo, identity, sizeof r.IdentityNo);
    std::strncpy(r.Password, password, sizeof r.Password);
    std::strncpy(r.CompanyCode, company, sizeof r.CompanyCode);
    r.LoginKind = ' ';
    return r;
}

// Describes one account as the test server will list it. The user id and the group leader
// 9A95/1111111 are the same for whatever account is asked for, so several accounts made here share
// one group. A pair key names the other account as branch, number and type joined by underscores,
// such as "9A95_1111111_M"; an empty key means no partner.
OrderServer::Account Account(const char* branch, const char* number, char type, int authority = 0,
                             const char* pairKey = "")
{
    OrderServer::Account a;
    a.branch = branch;
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    a.authority = authority;
    a.groupName = "G";
    a.leaderBranch = "9A95";
    a.leaderAccount = "1111111";
    a.pairKey = pairKey;
    return a;
}

// Reads in binary mode so that code page 950 text and envelope bytes come back unchanged. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under a folder, read whole and joined.
std::string FilesUnder(const std::string& folder)
{
    // The error code makes a folder that does not exist yet an empty loop instead of an exception,
    // so a caller can poll for a log before its folder is there. Files are joined in directory
    // order, which is unspecified.
    std::string all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            all += ReadAll(entry.path().string());
    return all;
}

// The bodies of every envelope in a log, restored.
std::vector<std::string> LoggedBodies(const std::string& log)
{
    // A fresh scanner serves each call, so nothing is left over from an earlier, shorter reading
    // of the same log. The callback is a plain function without captures; the vector travels
    // through the context pointer, and each body is copied by its length before the scanner goes
    // on.
    std::vector<std::string> bodies;
    orderwire::TParseFix scanner;
    scanner.SetBodyCallback(
        [](void* context, orderwire::TParseFix*, char* body, int length) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(body, static_cast<std::size_t>(length));
        },
        &bodies);
    scanner.TakeOutFIX(log.data(), log.size());
    return bodies;
}

using records::FieldString;

// Adds log-in helpers to the shared kernel fixture. The tests wait on two records of what
// happened: the notices the kernel gave to the windows and the bodies the test server received.
class OrderLoginTest : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    // A test that needs its own System.ini writes the file before calling this, so that it is in
    // place when the kernel starts.
    void Start(bool connect)
    {
        StartKernel();
        if (connect)
            Connect();
    }

    // Connected, the notices so far forgotten.
    void Connect()
    {
        ConnectKernel();
        notices_.clear();
    }

    // Counts the notices equal to the given one. Waiting for a count, rather than for mere
    // presence, lets a test tell a second notice of the same kind from the first.
    int Count(const LoginNotice& n) const
    {
        int c = 0;
        for (const LoginNotice& m : notices_)
            c += m == n;
        return c;
    }

    // Logs in and waits for the end of the account list.
    void LogIn(const records::TOrderLoginRecord& login)
    {
        // The count is taken before the request goes out. On a second log-in one such notice is
        // already recorded, and the wait is for two; looking only for its presence would succeed
        // at once, before the server had answered.
        const int ends = Count({WM_ORDERNOTICE, NoticeKind(9, 1), -1});
        ASSERT_EQ(kernel_->LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count({WM_ORDERNOTICE, NoticeKind(9, 1), -1}) == ends + 1; }));
    }

    // Keeps the bodies that begin with the head, in the order the server received them; rfind from
    // position 0 tries that position alone. The closing semicolon of a head matters: "1=9;2=1;"
    // does not take in the body "1=9;2=14;...".
    std::vector<std::string> BodiesStartingWith(const std::string& head) const
    {
        std::vector<std::string> bodies;
        for (const OrderServer::Inbound& in : server_.Received())
            if (in.body.rfind(head, 0) == 0)
                bodies.push_back(in.body);
        return bodies;
    }

    // The pointers are untyped, so the caller casts them to the record type of the list it asked
    // for. They point at the records themselves, which is why tests can compare addresses to see
    // that a record was kept or moved.
    std::vector<void*> List(TOrderListKind kind) { return kernel_->Lists().Snapshot(kind); }
};

// Runs three log-ins over one connection, compares each body as a whole string and then searches
// logs, files, console output and debug output for the three passwords.
TEST_F(OrderLoginTest, BodiesAreByteExactAndThePasswordStaysOutOfEveryLog)
{
    root_.Write("Order/Config/System.ini", "[System]\nSoftware=VantoroDesk\n");
    // The three captures begin before the kernel starts, so whatever it prints while starting is
    // searched for passwords as well.
    plat::test::DebugCapture debug;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Start(true);
    // These fields are common to the three bodies. The software name comes from the System.ini
    // written above, and the address is asked of the kernel because it differs from machine to
    // machine.
    const std::string tail = "31=1;97=7.20231103;123=GZ;96=VantoroDesk;190=" + TOrderKernel::LocalAddressText() + ";";
    // Each case pairs the record to send with the server's script, the exact body and the masked
    // field. The mask has one asterisk per password character: 8 for "Pa55word", 9 for "id-secret"
    // and 10 for "co-secret!".
    struct Case {
        records::TOrderLoginRecord login;
        OrderServer::Login script;
        std::string body;
        std::string masked;
    } cases[] = {
        {ByAccount('S', "9A95", "0123456", "Pa55word"),
         {'S', "9A95", "0123456", "", "Pa55word", {Account("9A95", "0123456", 'S')}, 0, ""},
         "1=9;2=1;48=S;4=9A95;5=0123456;47=Pa55word;" + tail + "94=AKVT;",
         "47=********;"},
        {ByIdentity("A123456789", "id-secret", ""),
         {' ', "", "", "A123456789", "id-secret", {Account("9A95", "0123456", 'S')}, 0, ""},
         "1=9;2=1;48= ;28=A123456789;47=id-secret;" + tail + "94=AKVT;",
         "47=*********;"},
        {ByIdentity("B223456789", "co-secret!", "8888"),
         {' ', "", "", "B223456789", "co-secret!", {Account("8888", "0123456", 'F')}, 0, ""},
         "1=9;2=1;48= ;28=B223456789;47=co-secret!;" + tail + "4=8888;94=AKVT;",
         "47=**********;"},
    };
    // The server keeps the bodies of earlier log-ins, so after case i there must be exactly i + 1
    // of them and the newest is at index i. A log-in sent twice would already fail the size check.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        server_.AcceptLogin(cases[i].script);
        LogIn(cases[i].login);
        const std::vector<std::string> bodies = BodiesStartingWith("1=9;2=1;");
        ASSERT_EQ(bodies.size(), i + 1);
        EXPECT_EQ(bodies[i], cases[i].body);
    }
    EXPECT_EQ(server_.LoginsAccepted(), 3);

    // The Send and Sent logs show each log-in with its password as asterisks.
    for (int log : {11, 12}) {
        // The log files may lag behind the traffic, so the folder is read again until the three
        // log-ins are in it. Only then is the list built for the comparison below, whose indexes
        // need it complete.
        ASSERT_TRUE(PumpUntil([&] {
            std::size_t n = 0;
            for (const std::string& b : LoggedBodies(FilesUnder(kernel_->OrderFolder(log))))
                n += b.rfind("1=9;2=1;", 0) == 0;
            return n == std::size(cases);
        })) << log;
        std::vector<std::string> logins;
        for (const std::string& b : LoggedBodies(FilesUnder(kernel_->OrderFolder(log))))
            if (b.rfind("1=9;2=1;", 0) == 0)
                logins.push_back(b);
        // The masked text includes "47=" and the closing semicolon, so a mask of the wrong length
        // does not match: nine asterisks would not pass for the eight of "Pa55word".
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_NE(logins[i].find(cases[i].masked), std::string::npos) << logins[i];
    }
    // The kernel is stopped before the files are read, so anything it writes while stopping is
    // part of the search. The search covers the whole application folder, not just the two log
    // folders.
    kernel_->StopKernel();
    const std::string files = FilesUnder(root_.Path());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* password : {"Pa55word", "id-secret", "co-secret!"}) {
        EXPECT_EQ(files.find(password), std::string::npos) << password;
        EXPECT_EQ(out.find(password), std::string::npos) << password;
        EXPECT_EQ(err.find(password), std::string::npos) << password;
        EXPECT_FALSE(debug.Contains(password)) << password;
    }
    // Stopping wipes the kernel's copies of the log-in records.
    const records::TOrderLoginRecord last = kernel_->LastLoginRecord();
    // The kernel keeps the first and the last log-in record separately, and both held a password.
    // Comparing every byte with a zeroed record also catches identity and account numbers left
    // behind.
    const records::TOrderLoginRecord first = kernel_->FirstLoginRecord();
    records::TOrderLoginRecord zero{};
    EXPECT_EQ(std::memcmp(&last, &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&first, &zero, sizeof zero), 0);
    // The first received account has its own copy of the secret, apart from the two log-in
    // records, so it is checked on its own.
    EXPECT_EQ(FieldString(kernel_->FirstRecvAccount()->LoginSecret), "");
}

// A refused log-in must return 0 and leave no trace: no envelope in the send log, no queued
// command and nothing at the server.
TEST_F(OrderLoginTest, LogInsThatCannotGoOutSendNothing)
{
    Start(true);
    // A semicolon ends a field in the message body. The password "pw;5=7777777" put in unchecked
    // would read as the password "pw" followed by a second account field, 5=7777777, so such text
    // has to be refused, not sent.
    struct Case {
        const char* what;
        records::TOrderLoginRecord login;
    } cases[] = {
        {"empty password", ByAccount('S', "9A95", "0123456", "")},
        {"';' in the password", ByAccount('S', "9A95", "0123456", "pw;5=7777777")},
        {"';' in the account", ByAccount('S', "9A95", "0123456;5=1", "pw")},
        {"no kind", ByAccount('\0', "9A95", "0123456", "pw")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kernel_->LoginOrderServer(&c.login), 0) << c.what;
    EXPECT_EQ(kernel_->LoginOrderServer(nullptr), 0);
    // Three places are checked because a command could be stopped at different stages: written to
    // the log, still waiting in the queue, or, at the end of the test, received by the server.
    EXPECT_TRUE(LoggedBodies(FilesUnder(kernel_->OrderFolder(11))).empty());
    EXPECT_EQ(kernel_->QueuedCommands(), 0u);

    // Without a link the record is still taken as the last log-in, but nothing is sent.
    kernel_->CloseConnection(-1);
    // The kind and password are valid here, so the missing link is the only reason left for the
    // result 0. The kind 'F' also sets this record apart from the refused ones above, which the
    // memcmp below relies on.
    const records::TOrderLoginRecord offline = ByAccount('F', "9A95", "0123456", "pw");
    EXPECT_EQ(kernel_->LoginOrderServer(&offline), 0);
    const records::TOrderLoginRecord last = kernel_->LastLoginRecord();
    EXPECT_EQ(std::memcmp(&last, &offline, sizeof last), 0);
    EXPECT_EQ(server_.ReceivedCount(), 0u);
}

// Follows one log-in from the account list to the reports, lists, pairs and reference requests it
// sets off, then repeats it on the same connection and on a new one.
TEST_F(OrderLoginTest, TwoAccountListAndTheRequestsThatFollowIt)
{
    root_.Write("Order/Config/System.ini", "[Property]\nUseOrderSymbols=1\n");
    Start(true);
    // The first account is a leader of both markets; the second is paired with it.
    OrderServer::Login script{'M', "9A95", "1111111", "", "pw1", {}, 0, ""};
    // The leader carries authority 1 << 3, that is 8. The second account has no authority of its
    // own, and its pair key spells out the first account's branch, number and type.
    script.accounts = {Account("9A95", "1111111", 'M', 1 << 3), Account("9A95", "2222222", 'S', 0, "9A95_1111111_M")};
    server_.AcceptLogin(script);
    // The hook hears of each account, then of the list's end with an empty account record.
    std::mutex hookMutex;
    std::vector<std::pair<WPARAM, std::string>> hooked;
    // The mutex guards the vector here and where it is compared below, so the hook may be called
    // from another thread than the test's. The record is read during the call and only its account
    // number is kept.
    kernel_->SetReportHook([&](WPARAM kind, void* record, void* owner) {
        std::lock_guard lock(hookMutex);
        EXPECT_EQ(owner, nullptr);
        hooked.emplace_back(kind, FieldString(static_cast<records::AccountRecord*>(record)->AccountNo));
    });
    LogIn(ByAccount('M', "9A95", "1111111", "pw1"));

    const std::vector<void*> accounts = List(TOrderListKind::OrderAccounts);
    ASSERT_EQ(accounts.size(), 2u);
    // The list is in the reverse of the server's order: the account sent last stands at index 0.
    // The casts below depend on this.
    auto* second = static_cast<records::AccountRecord*>(accounts[0]); // inserted before the first
    auto* first = static_cast<records::AccountRecord*>(accounts[1]);
    EXPECT_EQ(FieldString(first->AccountNo), "1111111");
    EXPECT_EQ(FieldString(second->AccountNo), "2222222");
    // Windows are told of the complete list only.
    std::vector<LoginNotice> listNotices;
    // Takes notices of this kind whatever their last value, so a notice sent for a single account
    // would show up as an extra entry and fail the comparison.
    for (const LoginNotice& n : notices_)
        if (n.kind == NoticeKind(9, 1))
            listNotices.push_back(n);
    const std::vector<LoginNotice> want = {{WM_ORDERNOTICE, NoticeKind(9, 1), -1}};
    EXPECT_EQ(listNotices, want);
    {
        std::lock_guard lock(hookMutex);
        std::vector<std::pair<WPARAM, std::string>> accountHooks;
        for (const auto& h : hooked)
            if (h.first == NoticeKind(9, 1))
                accountHooks.push_back(h);
        const std::vector<std::pair<WPARAM, std::string>> wantHooks = {
            {NoticeKind(9, 1), "1111111"}, {NoticeKind(9, 1), "2222222"}, {NoticeKind(9, 1), ""}};
        EXPECT_EQ(accountHooks, wantHooks);
    }
    // The hook holds references to this test's local variables, which end before the fixture's
    // kernel does. It has to be removed while they still exist.
    kernel_->SetReportHook(nullptr);
    EXPECT_EQ(kernel_->AccountTypes(), 3 | 4); // 'M' gives 1 and 2, 'S' gives 4
    EXPECT_EQ(FieldString(kernel_->FirstRecvAccount()->AccountNo), "1111111");
    EXPECT_EQ(FieldString(first->LoginSecret), "pw1"); // the account that logged in
    EXPECT_EQ(FieldString(second->LoginSecret), "");
    EXPECT_EQ(records::AccountLoginResult(*first), 1);
    EXPECT_EQ(records::AccountLoginMark(*first), -1);
    EXPECT_EQ(first->MessageIndex, -1);
    // Only the first account is a leader, and the list holds the same record as the account list,
    // not a copy. Both accounts name the same leader, so there is one group.
    EXPECT_EQ(List(TOrderListKind::AccountLeaders), std::vector<void*>{first});
    EXPECT_EQ(List(TOrderListKind::AccountGroups).size(), 1u);
    // Each of the two accounts has a pair entry. The entry at index 1 belongs to the second
    // account, and its two pointers lead to the very records in the account list.
    const std::vector<void*> pairs = List(TOrderListKind::AccountPairs);
    ASSERT_EQ(pairs.size(), 2u);
    auto* pair = static_cast<records::AccountPairRecord*>(pairs[1]);
    EXPECT_EQ(pair->OwnAccount, second);
    EXPECT_EQ(pair->SecondAccount, first);
    const records::TOrderLoginRecord firstLogin = kernel_->FirstLoginRecord();
    EXPECT_EQ(FieldString(firstLogin.AccountNo), "1111111");

    // The reference requests of the first complete list, in order, incremental.
    const std::vector<std::string> run = {
        "1=2;2=25;62=20080101000000;94=AKVT;",
        "1=2;2=26;62=20080101000000;94=AKVT;",
        "1=2;2=28;62=00000000000000;94=AKVT;",
        "1=2;2=4;51=2;58=0;123=GZ;94=AKVT;",
        "1=2;2=4;51=2;52=5;58=0;123=GZ;94=AKVT;",
        "1=2;2=4;51=2;52=6;58=0;123=GZ;94=AKVT;",
        "1=2;2=4;51=2;52=7;58=0;123=GZ;94=AKVT;",
        "1=2;2=14;62=0;94=AKVT;",
        "1=2;2=10;62=0;94=AKVT;",
    };
    // Waits for the number of requests first and compares afterwards, so a failure shows the
    // bodies that differ. The comparison covers order as well as content.
    ASSERT_TRUE(PumpUntil([&] { return BodiesStartingWith("1=2;").size() == run.size(); }));
    EXPECT_EQ(BodiesStartingWith("1=2;"), run);

    // The appointed accounts are asked for with the first log-in of the connection.
    EXPECT_TRUE(kernel_->RequestAppointAccount());
    ASSERT_TRUE(PumpUntil([&] { return !BodiesStartingWith("1=9;2=14;").empty(); }));
    // The account, branch and kind in this request come from the log-in record, as that log-in
    // named an account number. After a log-in by identity the request has a different form, shown
    // in the next test.
    EXPECT_EQ(BodiesStartingWith("1=9;2=14;")[0], "1=9;2=14;4=9A95;5=1111111;48=M;94=AKVT;");

    // A second log-in on the same connection neither repeats the run nor duplicates accounts.
    LogIn(ByAccount('M', "9A95", "1111111", "pw1"));
    // The accounts listed again are matched with the records already there: still two accounts and
    // two pairs, and the first reference request has gone out only once.
    EXPECT_EQ(List(TOrderListKind::OrderAccounts).size(), 2u);
    EXPECT_EQ(List(TOrderListKind::AccountPairs).size(), 2u);
    EXPECT_EQ(server_.CountContaining("1=2;2=25;"), 1);

    // After a reconnection it goes out again.
    kernel_->CloseConnection(-1);
    // Connecting again also clears the recorded notices, so the count inside the following log-in
    // starts from zero.
    Connect();
    LogIn(ByAccount('M', "9A95", "1111111", "pw1"));
    // Request 2=10 is the last of the run. Once it has arrived for the second time, the first one,
    // 2=25, must have arrived twice too and can be checked without another wait.
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=10;") == 2; }));
    EXPECT_EQ(server_.CountContaining("1=2;2=25;"), 2);
}

// The appointed accounts are then asked for by identity number: the request carries field 28 and
// neither branch nor account, although the log-in record did hold the company 9A95.
TEST_F(OrderLoginTest, AppointedAccountsAfterALogInByIdentity)
{
    Start(true);
    server_.AcceptLogin({' ', "", "", "A123456789", "pw", {Account("9A95", "1111111", 'S')}, 0, ""});
    LogIn(ByIdentity("A123456789", "pw", "9A95"));
    EXPECT_TRUE(kernel_->RequestAppointAccount());
    ASSERT_TRUE(PumpUntil([&] { return !BodiesStartingWith("1=9;2=14;").empty(); }));
    EXPECT_EQ(BodiesStartingWith("1=9;2=14;")[0], "1=9;2=14;28=A123456789;94=AKVT;");
    // Nobody logged in with an account number: no account keeps the password.
    auto* account = static_cast<records::AccountRecord*>(List(TOrderListKind::OrderAccounts)[0]);
    EXPECT_EQ(FieldString(account->LoginSecret), "");
}

// A wrong password gives two notices besides the closed link: one whose last value is the address
// of the refused account, and one whose last value is the index of the server's text.
TEST_F(OrderLoginTest, RefusalOfTheOnlyAccountEndsTheLink)
{
    // The text is turned into code page 950 once and used for both the server's reply and the
    // comparison, so the bytes must come through the kernel unchanged.
    const std::string text = plat::Utf8ToCp950("密碼錯誤");
    server_.SetWrongLoginText(text);
    Start(true);
    const records::TOrderLoginRecord login = ByAccount('S', "9A95", "0123456", "wrong");
    // The result 1 says only that the log-in went out; the refusal arrives later. The LogIn helper
    // is no use here, as it waits for the end of an account list.
    ASSERT_EQ(kernel_->LoginOrderServer(&login), 1);
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    EXPECT_EQ(kernel_->LastCloseCode(), CloseCodeRejected);
    EXPECT_EQ(server_.LoginsRefused(), 1);
    // The link is down, so the lists are retired; the refused account is the notice's record.
    records::AccountRecord* refused = nullptr;
    // Notices reach the test while PumpUntil runs, so the search is repeated inside the wait. The
    // pointer is taken from the notice because the account lists no longer offer the record.
    ASSERT_TRUE(PumpUntil([&] {
        for (const LoginNotice& n : notices_)
            if (n.message == WM_ORDERNOTICE && n.kind == NoticeKind(9, 2))
                refused = reinterpret_cast<records::AccountRecord*>(n.lParam);
        return refused != nullptr;
    }));
    ASSERT_TRUE(PumpUntil([&] { return Has({WM_ORDERMESSAGE, NoticeKind(9, 2), refused->MessageIndex}); }));
    EXPECT_EQ(FieldString(refused->AccountNo), "0123456");
    EXPECT_EQ(kernel_->GetEchoMessage(refused->MessageIndex), text);
    EXPECT_EQ(records::AccountLoginResult(*refused), 2);
    // The kernel also keeps the refused account as its error account, which must show the same
    // result and number as the record from the notice.
    EXPECT_EQ(records::AccountLoginResult(*kernel_->ErrorAccount()), 2);
    EXPECT_EQ(FieldString(kernel_->ErrorAccount()->AccountNo), "0123456");
}

TEST_F(OrderLoginTest, WithdrawalOfTheLastAccountEndsTheLink)
{
    Start(true);
    const OrderServer::Account only = Account("9A95", "0123456", 'F');
    server_.AcceptLogin({'F', "9A95", "0123456", "", "pw", {only}, 0, ""});
    LogIn(ByAccount('F', "9A95", "0123456", "pw"));
    // The address is taken while the account is still listed. After the withdrawal it is needed to
    // recognise the notice, which carries this same address as its last value.
    auto* account = static_cast<records::AccountRecord*>(List(TOrderListKind::OrderAccounts)[0]);
    ASSERT_TRUE(server_.PushWithdrawn(only));
    ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); }));
    EXPECT_EQ(kernel_->LastCloseCode(), CloseCodeRejected);
    EXPECT_TRUE(Has({WM_ORDERNOTICE, NoticeKind(9, 22), reinterpret_cast<LPARAM>(account)}));
}

// One of two accounts is refused after a good log-in. Its record moves between the lists without
// changing address, and the link stays up because the other account is still usable.
TEST_F(OrderLoginTest, AKnownAccountRefusedLaterMovesToTheErrorList)
{
    Start(true);
    OrderServer::Login script{'S', "9A95", "2222222", "", "pw2", {}, 0, ""};
    // The account that logs in is sent last and therefore stands first in the list. It is also the
    // one that holds the log-in secret, so its clearing can be seen after the refusal.
    script.accounts = {Account("9A95", "1111111", 'M', 1 << 3), Account("9A95", "2222222", 'S')};
    server_.AcceptLogin(script);
    LogIn(ByAccount('S', "9A95", "2222222", "pw2"));
    auto* refused = static_cast<records::AccountRecord*>(List(TOrderListKind::OrderAccounts)[0]);
    ASSERT_EQ(FieldString(refused->LoginSecret), "pw2");
    const std::string text = plat::Utf8ToCp950("帳號已鎖定");
    // Fields 4, 5 and 48 pick out the known account by branch, number and type. Field 28 brings a
    // new user id, "B1", which must be stored, and field 26 the text for the user.
    ASSERT_TRUE(server_.SendBody("1=9;2=2;4=9A95;5=2222222;48=S;28=B1;26=" + text + ";"));
    ASSERT_TRUE(PumpUntil([&] { return Has({WM_ORDERNOTICE, NoticeKind(9, 2), reinterpret_cast<LPARAM>(refused)}); }));
    EXPECT_EQ(List(TOrderListKind::ErrorAccounts), std::vector<void*>{refused});
    EXPECT_EQ(List(TOrderListKind::OrderAccounts).size(), 1u);
    EXPECT_EQ(FieldString(refused->UserId), "B1");
    EXPECT_EQ(FieldString(refused->LoginSecret), ""); // everything else is cleared
    EXPECT_EQ(refused->Authority, 0);
    EXPECT_EQ(refused->HasReports, 0);
    EXPECT_EQ(records::AccountLoginResult(*refused), 2);
    EXPECT_EQ(kernel_->GetEchoMessage(refused->MessageIndex), text);
    EXPECT_TRUE(kernel_->OnLine()); // another account is left

    // Listed again, it comes back from the error list.
    LogIn(ByAccount('S', "9A95", "2222222", "pw2"));
    // The address is the same as before the refusal, so pointers that other code holds to this
    // record stay meaningful through refusal and return.
    EXPECT_TRUE(List(TOrderListKind::ErrorAccounts).empty());
    EXPECT_EQ(List(TOrderListKind::OrderAccounts).front(), refused);
    EXPECT_EQ(records::AccountLoginResult(*refused), 1);
}

// Goes through the results of an insertion in turn: the refusals, a first insertion under the
// leader, its replacement by another account, a repetition, and a replacement while another pair
// still uses the old account.
TEST_F(OrderLoginTest, InsertedAccounts)
{
    Start(true);
    // Builds an account header from zeroed memory, so fields not set here are zero.
    auto key = [](const char* branch, const char* number, char type) {
        records::AccountHeader k{};
        std::strncpy(k.BranchCode, branch, sizeof k.BranchCode);
        std::strncpy(k.AccountNo, number, sizeof k.AccountNo);
        k.AccountType = type;
        return k;
    };
    const records::AccountHeader shortBranch = key("123", "3333333", 'S');
    const records::AccountHeader shortAccount = key("9A95", "123456", 'S');
    const records::AccountHeader x = key("9A95", "3333333", 'S');
    const records::AccountHeader y = key("9A95", "4444444", 'S');
    const records::AccountHeader z = key("9A95", "5555555", 'S');
    // The result tells the reason: 1 for a null key, 2 for a branch of three characters or an
    // account of six digits, and 3 for a well-formed key while no group leader is listed.
    struct Case {
        const records::AccountHeader* key;
        std::int32_t result;
    } refusals[] = {{nullptr, 1}, {&shortBranch, 2}, {&shortAccount, 2}, {&x, 3}}; // no group leader yet
    for (const Case& c : refusals)
        EXPECT_EQ(kernel_->InsertAccount(c.key), c.result);

    // The leader's authority is 0x08 | 0x40 | 0x10 = 0x58. An inserted account takes over 0x58 &
    // 0x70 = 0x50, so the bit 0x08 is not passed on.
    server_.AcceptLogin(
        {'M', "9A95", "1111111", "", "pw", {Account("9A95", "1111111", 'M', 0x08 | 0x40 | 0x10)}, 0, ""});
    LogIn(ByAccount('M', "9A95", "1111111", "pw"));
    ASSERT_EQ(kernel_->InsertAccount(&x), 0);
    // An inserted account goes to the end of the account list, while accounts from the server go
    // to the front. Its pair entry is at the front of the pair list and its group at the end of
    // the group list.
    auto* inserted = static_cast<records::AccountRecord*>(List(TOrderListKind::OrderAccounts).back());
    EXPECT_EQ(FieldString(inserted->AccountNo), "3333333");
    EXPECT_EQ(inserted->Authority, 0x50); // the leader's, masked with 0x70
    EXPECT_EQ(inserted->QueryLetter, 'N');
    EXPECT_EQ(inserted->HasReports, 1);
    EXPECT_EQ(inserted->MessageIndex, -1);
    auto* pair = static_cast<records::AccountPairRecord*>(List(TOrderListKind::AccountPairs).front());
    EXPECT_EQ(FieldString(pair->GroupId), "-1");
    EXPECT_EQ(pair->OwnAccount, inserted);
    auto* group = static_cast<records::AccountGroupRecord*>(List(TOrderListKind::AccountGroups).back());
    EXPECT_EQ(FieldString(group->GroupId), "-1");
    EXPECT_EQ(FieldString(group->LeaderAccount), "1111111");
    // The group name is cut to 19 bytes of code page 950 text, so the expected text is converted
    // first and cut afterwards.
    EXPECT_EQ(FieldString(group->GroupName), plat::Utf8ToCp950(SysText(3574)).substr(0, 19));
    // The account-list notice of the insertion reaches the windows as a complete list.
    ASSERT_TRUE(PumpUntil([&] { return Count({WM_ORDERNOTICE, NoticeKind(9, 1), -1}) == 2; }));
    // Its reports are asked for at once.
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=2;2=20;4=9A95;5=3333333;48=S;67=N;") == 1; }));
    // This request is checked without a wait once 2=20 has arrived, so the test needs 2=8 to go
    // out before it.
    EXPECT_EQ(server_.CountContaining("1=2;2=8;4=9A95;5=3333333;48=S;67=N;"), 1);

    // The next insertion replaces the account of pair "-1" and retires the one before.
    ASSERT_EQ(kernel_->InsertAccount(&y), 0);
    // Looks the number up in a new snapshot at each call, since an insertion changes the list.
    auto listed = [&](const char* number) {
        for (void* r : List(TOrderListKind::OrderAccounts))
            if (FieldString(static_cast<records::AccountRecord*>(r)->AccountNo) == number)
                return true;
        return false;
    };
    EXPECT_FALSE(listed("3333333"));
    EXPECT_TRUE(listed("4444444"));
    // The pair record itself is reused: the pointer taken before this insertion now leads to the
    // new account. The number of pairs stays at two, the leader's and the one with group id "-1".
    EXPECT_EQ(FieldString(pair->OwnAccount->AccountNo), "4444444");
    EXPECT_EQ(List(TOrderListKind::AccountPairs).size(), 2u);
    // Inserting it again changes nothing but the marks.
    ASSERT_EQ(kernel_->InsertAccount(&y), 0);
    EXPECT_TRUE(listed("4444444"));
    // Unless another pair still holds the same account, as here.
    auto* other = static_cast<records::AccountPairRecord*>(std::calloc(1, sizeof(records::AccountPairRecord)));
    std::strcpy(other->GroupId, "G2");
    std::strcpy(other->AccountNo, "4444444");
    kernel_->Lists().Append(TOrderListKind::AccountPairs, other);
    ASSERT_EQ(kernel_->InsertAccount(&z), 0);
    EXPECT_TRUE(listed("4444444"));
    EXPECT_TRUE(listed("5555555"));
}

// Compares the kernel's address text with what Python's resolver gives for the same host name, so
// no fixed address is needed and the test runs on a machine without a resolvable name.
TEST_F(OrderLoginTest, LocalAddressTextIsTheHostNamesAddress)
{
    // 0.0.0.0 when Python cannot resolve the name either.
    std::string expected = plat::test::RunPythonText("",
                                                     "import socket\n"
                                                     "try:\n"
                                                     "    print(socket.gethostbyname(socket.gethostname()))\n"
                                                     "except OSError:\n"
                                                     "    print('0.0.0.0')\n");
    // Python's print ends with a line break, which has to go before the comparison. The check for
    // an empty string comes first, since back() must not be called on one.
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    EXPECT_EQ(TOrderKernel::LocalAddressText(), expected);
}

} // namespace

} // namespace login_test
