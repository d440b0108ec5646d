// The order kernel in this process: dispatch and routing, close codes, window registration,
// masked passwords in the logs, message texts and the language switch.
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/sysstring.h"

#include "common/net/connectmanager.h"
#include "platform/core/workthread.h"
#include "common/records/orderrecords.h"
#include "testsupport/orderkernelfixture.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/library.h"
#include "platform/core/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kernel_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

using Notice = plat::test::KernelNotice;

// A file that can't be opened gives an empty string, not an error, so callers may ask for logs
// that were never written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OrderKernelTest : public plat::test::OrderKernelFixture<TOrderKernel> {
protected:
    // A fatal assertion leaves only the function it stands in, so each fixture step is wrapped to
    // stop here too. After connecting, the notices gathered so far are dropped, and a test sees
    // only those it causes itself.
    void Start(bool connect)
    {
        ASSERT_NO_FATAL_FAILURE(StartKernel());
        if (connect) {
            ASSERT_NO_FATAL_FAILURE(ConnectKernel());
            notices_.clear();
        }
    }

    // Taking the body by value gives ParseData a writable copy, which is gone once the call
    // returns.
    void Parse(std::string body) { kernel_->ParseData(body.data(), static_cast<int>(body.size())); }

    // There is one log file per weekday. Reading all seven keeps the tests independent of the day
    // they run on and of a midnight during the run; days without a file add nothing.
    std::string LogText(int kind)
    {
        std::string all;
        for (const char* day : {"001_SAT", "002_SUN", "003_MON", "004_TUE", "005_WED", "006_THU", "007_FRI"})
            all += ReadFile(kernel_->OrderFolder(kind) + "/" + std::string(day) + ".log");
        return all;
    }
};

// Feeds every body in turn and compares the complete list of notices, so a notice too many or one
// out of order fails as well as one that stays away.
TEST_F(OrderKernelTest, RoutingTable)
{
    Start(false);
    // Message 0 marks a body that must reach no window; the loop below leaves such rows out of the
    // expected list.
    const Notice none{0, 0, 0};
    struct Case {
        const char* body;
        Notice notice;
    } cases[] = {
        {"1=2;2=9;", {WM_ORDERNOTICE, NoticeKind(2, 9), 0}},
        {"1=1;2=19;", {WM_ORDERNOTICE, NoticeKind(1, 19), 0}},
        {"1=2;2=33;", {WM_ORDERNOTICE, NoticeKind(2, 33), 0}},
        {"1=9;2=15;", {WM_ORDERNOTICE, NoticeKind(9, 15), 0}},
        {"1=12;2=4;", {WM_ORDERNOTICE, NoticeKind(12, 4), 0}},
        {"1=8;2=1;", {WM_ORDERNOTICE, NoticeKind(8, 1), 0}},
        {"1=8;2=2;", {WM_ORDERNOTICE, NoticeKind(8, 2), 0}}, // no message text
        {"1=8;2=2;93=down at 10;", {WM_ORDERMESSAGE, NoticeKind(8, 2), 0}},
        {"1=8;2=1;261=3;26=a;b;", {WM_ORDERMESSAGE, NoticeKind(8, 1), 1}},
        {"1=11;2=1;", none}, // category 11 is never dispatched
        {"1=2;2=42;", none}, // beyond the block
        {"1=1;2=25;", none},
        {"1=3;2=1;", none}, // no block
        {"1=2;2=7;", none}, // ignored
        {"1=9;2=12;", none},
        {"1=21;2=9;", none},
        {"1=2;2=9;5=", none}, // last pair without a value
        {"1=13;2=1;", none}, // dispatched, but category 13 reaches no window
    };
    std::vector<Notice> want;
    for (const Case& c : cases) {
        Parse(c.body);
        if (c.notice.message)
            want.push_back(c.notice);
    }
    Parse("1=21;2=0;"); // no slot: nothing
    Parse("1=12;2=4;59=1;"); // marks the end: notices arrive in order
    want.push_back({WM_ORDERNOTICE, NoticeKind(12, 4), 0});
    // The last body gives the same notice as the 1=12;2=4; row, so a match on the last notice
    // alone could end the wait halfway. The size check prevents that: nine rows expect a notice,
    // and the end marker makes ten.
    ASSERT_TRUE(PumpUntil(
        [&] { return !notices_.empty() && notices_.back() == want.back() && notices_.size() >= want.size(); }));
    EXPECT_EQ(notices_, want);
    // The third number of a message notice is the index to ask for here: 0 for the first text, 1
    // for the second.
    EXPECT_EQ(kernel_->GetEchoMessage(0), "down at 10");
    // In that body 261=3 goes with the three characters of "a;b", so the semicolon inside the text
    // doesn't end it.
    EXPECT_EQ(kernel_->GetEchoMessage(1), "a;b");
    EXPECT_EQ(kernel_->Kind(), 0u); // nothing is being handled any more
}

// The body that isn't a server time must leave no trace. The 1=9;2=15; body sent through the
// normal path marks the end, so exactly two notices prove that the first body was dropped.
TEST_F(OrderKernelTest, ImmediateBodiesTakeOnlyTheServerTime)
{
    Start(false);
    const std::string other = "1=2;2=9;";
    kernel_->AcceptImmediateBody(other.data(), static_cast<int>(other.size()));
    // The last pair has no closing semicolon and its value is still taken.
    const std::string time = "1=8;2=8;19=20231103;20=84500;263=HOST";
    kernel_->AcceptImmediateBody(time.data(), static_cast<int>(time.size()));
    Parse("1=9;2=15;");
    ASSERT_TRUE(PumpUntil([&] { return Has({WM_ORDERNOTICE, NoticeKind(9, 15), 0}); }));
    ASSERT_EQ(notices_.size(), 2u);
    // Function 8 sits in the high word and category 8 in the low word.
    EXPECT_EQ(notices_[0], (Notice{WM_ORDERNOTICE, 0x80008, 0}));
    EXPECT_EQ(kernel_->TradeDate(), 20231103u);
    EXPECT_EQ(kernel_->ServerTime(), 84500u);
    EXPECT_EQ(kernel_->ServerName(), "HOST");
    // The decimal time 84500 reads as 8:45:00.
    EXPECT_DOUBLE_EQ(kernel_->NowTime(), EncodeTime(8, 45, 0, 0));
}

// Of these codes only -2 is translated, to 10060; the others are stored and reported as they came,
// 0 and the unknown -3 included.
TEST_F(OrderKernelTest, CloseCodes)
{
    Start(true);
    struct Case {
        std::int32_t code;
        std::int32_t stored;
    } cases[] = {{-2, 10060}, {-1, -1}, {10053, 10053}, {10054, 10054}, {0, 0}, {-3, -3}};
    // Start has already made the first connection. Each later row finds the link closed by the row
    // before it and connects again, so the count goes up by one per row.
    int connections = 1;
    for (const Case& c : cases) {
        if (!kernel_->OnLine()) {
            kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
            ++connections;
        }
        ASSERT_TRUE(kernel_->OnLine());
        // Waits until the server has seen this connection too, so the close request can't overtake
        // the connecting.
        ASSERT_TRUE(PumpUntil([&] { return server_.Connections() == connections; }));
        // Posted rather than called: the close happens while the wait below pumps messages.
        PostMessage(kernel_->KernelWindow(), ordermsg::CloseRequest, 0, c.code);
        // Every close code ends the link at once, 10053 (connection aborted) included.
        ASSERT_TRUE(PumpUntil([&] { return !kernel_->OnLine(); })) << c.code;
        EXPECT_EQ(kernel_->LastCloseCode(), c.stored);
        // The stored codes all differ, so a notice left from an earlier row can't satisfy this
        // wait.
        ASSERT_TRUE(PumpUntil([&] { return Has({WM_ORDERNOTICE, NoticeKind(1001, 2), c.stored}); })) << c.code;
    }
}

// Registering answers 1, even for removing a window that isn't in the list; only the null handle
// is refused with 0.
TEST_F(OrderKernelTest, WindowRegistration)
{
    Start(false);
    EXPECT_EQ(kernel_->RegisterReportWindow(window_, true), 1);
    EXPECT_EQ(kernel_->RegisteredWindows().size(), 1u);
    EXPECT_EQ(kernel_->RegisterReportWindow(0, true), 0);
    HWND other = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    EXPECT_EQ(kernel_->RegisterReportWindow(other, false), 1); // unknown: nothing changes
    EXPECT_EQ(kernel_->RegisteredWindows().size(), 1u);

    // A registered window that was destroyed: the post failure is logged with a dump, and the
    // other windows still get the notice.
    kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port())); // opens the logs
    ASSERT_TRUE(kernel_->OnLine());
    EXPECT_EQ(kernel_->RegisterReportWindow(other, true), 1);
    // Destroyed without being unregistered, so the kernel still holds the dead handle when the
    // next notice goes out.
    DestroyWindow(other);
    Parse("1=2;2=9;");
    ASSERT_TRUE(PumpUntil([&] { return Has({WM_ORDERNOTICE, NoticeKind(2, 9), 0}); }));
    // The end mark of the dump is waited for separately, because the notice reaching the live
    // window doesn't show that the log is complete. Only then is the log read for the details.
    ASSERT_TRUE(PumpUntil([&] { return LogText(8).find("<RegisterHandle Dump><End>") != std::string::npos; }));
    const std::string log = LogText(8);
    EXPECT_NE(log.find("<即時訊息通知><PostMessage Fail><TargetHandle="), std::string::npos);
    // 1400 is the Windows error for an invalid window handle.
    EXPECT_NE(log.find("<No Name : GetWindowText - Fail><ErrorCode=1400>"), std::string::npos);
}

// The bodies of every envelope in a log, restored.
std::vector<std::string> LoggedBodies(const std::string& log)
{
    std::vector<std::string> bodies;
    orderwire::TParseFix scanner;
    // The vector travels through the context pointer, as the callback captures nothing. Each body
    // is copied with its length, so the result doesn't depend on the scanner's buffer.
    scanner.SetBodyCallback(
        [](void* context, orderwire::TParseFix*, char* body, int length) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(body, static_cast<std::size_t>(length));
        },
        &bodies);
    scanner.TakeOutFIX(log.data(), log.size());
    return bodies;
}

// The kernel finds out about the stopped thread when the next body needs it, and that same body
// must still be delivered.
TEST_F(OrderKernelTest, AStoppedTransferThreadIsReplaced)
{
    Start(true);
    THandleThread* old = kernel_->Thread(TOrderKernel::thTran);
    ASSERT_NE(old, nullptr);
    // The pointer must not be used after the next body: by its log entry, the kernel deletes this
    // thread object.
    old->Terminate();
    Parse("1=2;2=9;");
    ASSERT_TRUE(PumpUntil([&] { return Has({WM_ORDERNOTICE, NoticeKind(2, 9), 0}); }));
    // Read once without waiting, so both entries have to be written before the notice arrives.
    const std::string log = LogText(8);
    EXPECT_NE(log.find("<Name=OrderTran_34><Thread is Terminated. Delete it and Recreate One.>"), std::string::npos);
    EXPECT_NE(log.find("<Create Successfully>"), std::string::npos);
}

// The server must get the password in clear while both logs, 11 and 12, show asterisks: the
// masking may touch only what is logged, never the bytes that are sent.
TEST_F(OrderKernelTest, PasswordsAreMaskedInEveryLog)
{
    Start(true);
    ASSERT_TRUE(kernel_->SendCommand("1=9;2=1;28=A123456789;47=s3cret!;"));
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("47=s3cret!;") == 1; }));
    const std::string masked = "1=9;2=1;28=A123456789;47=*******;94=AKVT;"; // as many as "s3cret!" has
    ASSERT_TRUE(PumpUntil([&] { return LoggedBodies(LogText(12)) == std::vector<std::string>{masked}; }));
    // Checked without a wait of its own, so this log must be complete by the time log 12 is.
    EXPECT_EQ(LoggedBodies(LogText(11)), std::vector<std::string>{masked});
    EXPECT_NE(LogText(12).find("A : Local Time of After Sending"), std::string::npos);
    EXPECT_NE(LogText(12).find("<QCNT=000>8=FIX4.3,9="), std::string::npos);
}

TEST_F(OrderKernelTest, CommandsLeaveInTheOrderTheyWereQueued)
{
    // With the pause after each send (the default) the commands queued meanwhile wait for it
    // and leave in order; without it they leave as fast as they come, in order all the same.
    // The Sent log holds exactly those asked to be logged, in the same order.
    struct Case {
        bool pause;
        int commands;
    } cases[] = {{true, 15}, {false, 400}};
    // Reads the command's number back: "1=2;2=9;30=7;" gives 7, and a body without the field gives
    // -1. The leading semicolon in the search keeps a longer field number ending in 30 from
    // matching.
    auto sequence = [](const std::string& body) {
        const std::size_t at = body.find(";30=");
        return at == std::string::npos ? -1 : std::atoi(body.c_str() + at + 4);
    };
    // Kept across both rows because the log files outlive the kernel. The first row adds 5 numbers
    // (0, 3, 6, 9, 12) and the second 134, so the last comparison covers 139 entries.
    std::vector<int> expectedLog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause ? "pause after each send" : "no pause");
        // The old kernel and its link go before a new one starts against the same server.
        kernel_.reset();
        Start(true);
        kernel_->MutableSettings().BreakAfterSend = c.pause;
        // Taken after connecting, so bodies from the earlier row and from the connecting itself
        // are skipped when the commands are looked up.
        const std::size_t before = server_.ReceivedCount();
        for (int i = 0; i < c.commands; ++i) {
            const std::string body = "1=2;2=9;30=" + std::to_string(i) + ";";
            ASSERT_TRUE(kernel_->SendCommand(body.c_str(), nullptr, i % 3 == 0));
            if (i % 3 == 0)
                expectedLog.push_back(i);
        }
        ASSERT_TRUE(PumpUntil([&] { return server_.ReceivedCount() == before + c.commands; }, 20000));
        const std::vector<OrderServer::Inbound> got = server_.Received();
        for (int i = 0; i < c.commands; ++i)
            ASSERT_EQ(sequence(got[before + static_cast<std::size_t>(i)].body), i) << "command " << i;
        std::vector<int> logged;
        ASSERT_TRUE(PumpUntil([&] {
            logged.clear();
            for (const std::string& body : LoggedBodies(LogText(12)))
                logged.push_back(sequence(body));
            // Not an exact match: with too many entries the wait still ends and the comparison
            // below shows them.
            return logged.size() >= expectedLog.size();
        }));
        EXPECT_EQ(logged, expectedLog);
    }
}

// A refused command must not stay in the queue, where a later connection might send it.
TEST_F(OrderKernelTest, SendsThatCannotBeQueuedFail)
{
    Start(false);
    EXPECT_FALSE(kernel_->SendCommand("1=2;2=9;")); // no link
    EXPECT_EQ(kernel_->QueuedCommands(), 0u);
}

// The send, the error query and the pause are passed in, so the retry rule runs without a socket
// or real waiting. Only 10035 (would block) is retried, at most ten times. With 11 such results
// the first try and ten retries all fail, and 10035 is reported; with 10 the eleventh call
// succeeds. Another error ends it at once: in the last row 10054 comes after a single retry.
TEST_F(OrderKernelTest, WouldBlockRetries)
{
    struct Case {
        int wouldBlocks;
        int otherError;
        int error;
        int retries;
    } cases[] = {{0, 0, 0, 0}, {2, 0, 0, 2}, {10, 0, 0, 10}, {11, 0, 10035, 10}, {1, 10054, 10054, 1}};
    for (const Case& c : cases) {
        int calls = 0;
        int pauses = 0;
        int lastError = 0;
        const auto r = TOrderKernel::SendWithRetries(
            [&] {
                ++calls;
                if (calls <= c.wouldBlocks) {
                    lastError = 10035;
                    return -1;
                }
                if (c.otherError) {
                    lastError = c.otherError;
                    return -1;
                }
                return 100;
            },
            [&] { return lastError; }, [&](DWORD ms) { pauses += ms == 300; });
        // Counts only pauses of exactly 300 ms, so the check below demands one such pause for
        // every retry.
        EXPECT_EQ(r.error, c.error) << c.wouldBlocks;
        EXPECT_EQ(r.retries, c.retries) << c.wouldBlocks;
        EXPECT_EQ(pauses, c.retries);
    }
}

// Closing the link empties the lists but keeps the records' memory until the next close, so a
// pointer handed out earlier can still be read in between.
TEST_F(OrderKernelTest, RecordsStayReadableUntilTheSecondDisconnection)
{
    Start(true);
    auto* account = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
    account->AccountType = 'F';
    // The list owns the record from here on; the test doesn't free it.
    kernel_->Lists().Append(TOrderListKind::OrderAccounts, account);
    kernel_->CloseConnection(-1);
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::OrderAccounts), 0u);
    EXPECT_EQ(account->AccountType, 'F'); // retired, not freed (a sanitizer build checks this read)
    kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(kernel_->OnLine());
    EXPECT_EQ(account->AccountType, 'F');
    // From here the account pointer is dangling and must not be read.
    kernel_->CloseConnection(-1); // freed now
}

// A second Retire normally frees what the first one set aside. While a walk is running these frees
// are only noted, and they are carried out when the walk ends.
TEST(OrderLists, RetiredRecordsWaitForRunningWalks)
{
    // Static so that the release callback can reach it without a capture, and set to zero again
    // for when the test is repeated in one process.
    static int released = 0;
    released = 0;
    TOrderLists lists;
    lists.SetRelease(TOrderListKind::AmountEntries, [](void* r) {
        ++released;
        std::free(r);
    });
    for (int i = 0; i < 3; ++i)
        lists.Append(TOrderListKind::AmountEntries, std::calloc(1, 8));
    lists.Retire();
    EXPECT_EQ(released, 0);
    lists.Append(TOrderListKind::AmountEntries, std::calloc(1, 8));
    // Only the fourth record is visited, as the first three left the list with the earlier Retire.
    int seen = 0;
    lists.ForEach(TOrderListKind::AmountEntries, [&](void* r) {
        ++seen;
        // A disconnection during the walk: the three retired records wait for the walk.
        lists.Retire();
        EXPECT_EQ(released, 0);
        EXPECT_EQ(lists.PendingFrees(), 3u);
        static_cast<char*>(r)[0] = 1; // still alive
        return true;
    });
    EXPECT_EQ(seen, 1);
    // The three old records are freed as the walk ends. The fourth was retired during the walk and
    // so waits for FreeAll, which brings the count to 4.
    EXPECT_EQ(released, 3);
    EXPECT_EQ(lists.PendingFrees(), 0u);
    lists.FreeAll();
    EXPECT_EQ(released, 4);
}

// Asking again for one account's reports may drop only that account's entries. The entry of the
// other account stays in the list throughout, which is the 1 counted both times.
TEST_F(OrderKernelTest, AccountReportsAskedForAgain)
{
    Start(false);
    auto* account = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
    std::strcpy(account->AccountNo, "1");
    auto entry = [&](records::AccountRecord* owner) {
        auto* e = static_cast<records::ReportEntry*>(std::calloc(1, sizeof(records::ReportEntry)));
        e->Account = owner;
        kernel_->Lists().Append(TOrderListKind::OrderEntries, e);
        return e;
    };
    records::AccountRecord other{};
    entry(account);
    entry(&other);
    kernel_->RetireAccountReports(account);
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::OrderEntries), 1u);
    entry(account);
    kernel_->RetireAccountReports(account); // the first one is freed now, the second retired
    EXPECT_EQ(kernel_->Lists().Count(TOrderListKind::OrderEntries), 1u);
    // The entries point at their accounts, so they go before the account does. The account was
    // never appended to a list, so the test frees it itself.
    kernel_->Lists().FreeAll();
    std::free(account);
}

TEST_F(OrderKernelTest, MessageTextsAndLanguageSwitch)
{
    {
        TSysString texts;
        texts.Load(); // no language library bound
        EXPECT_EQ(texts.GetText(3787), TSysString::FallbackText);
        std::size_t count = 0;
        TSysString::Numbers(count);
        // The table of known numbers is there without a language library; only the texts fall
        // back.
        EXPECT_EQ(count, 334u);
    }
    ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/TongueBox.so"));
    root_.CopyFromBuildRoot("Language");
    // Created after the copying, so that the kernel finds the language library when it starts.
    kernel_ = std::make_unique<TOrderKernel>();
    EXPECT_EQ(kernel_->SysStrings().Count(), 334u);
    // Number 1 isn't in the table, so it gives the fallback text even with the library present.
    EXPECT_EQ(kernel_->SysStrings().GetText(1), TSysString::FallbackText);
    EXPECT_EQ(SysText(1), TSysString::FallbackText);
    EXPECT_FALSE(kernel_->ConvertBig5ToGb());

    HMODULE tongue = LoadLibrary("CommonLib\\TongueBox.dll");
    ASSERT_NE(tongue, 0u);
    auto change = reinterpret_cast<BOOL (*)(std::int32_t)>(GetProcAddress(tongue, "LanguageChange"));
    ASSERT_NE(change, nullptr);
    const std::string before = kernel_->SysStrings().GetText(32451);
    // 0x0804 is the Windows id of Simplified Chinese and 0x0404 that of Traditional Chinese
    // (Taiwan). The switch arrives through the message loop, hence the waits.
    change(0x0804);
    EXPECT_TRUE(PumpUntil([&] { return kernel_->ConvertBig5ToGb(); }));
    EXPECT_EQ(kernel_->CurrentLanguage(), 0x0804);
    EXPECT_EQ(kernel_->SysStrings().Count(), 334u);
    change(0x0404);
    EXPECT_TRUE(PumpUntil([&] { return !kernel_->ConvertBig5ToGb(); }));
    EXPECT_EQ(kernel_->CurrentLanguage(), 0x0804); // the base language keeps the last id
    // The kernel goes first, while the test's own reference still keeps the language library
    // loaded.
    kernel_.reset();
    FreeLibrary(tongue);
    (void)before;
}

// A password in clear is accepted on reading, but saving replaces it with a protected form that
// reads back to the same value.
TEST_F(OrderKernelTest, ProxyPasswordsAreStoredProtected)
{
    // Must be in place before the kernel is created, as the test never asks for the proxy settings
    // to be loaded.
    root_.Write("System/ProxyInfo.ini",
                "[Default]\nEnabled=1\nHost=proxy.example\nPort=3128\nUserName=u\nPassword=legacy-clear\n");
    kernel_ = std::make_unique<TOrderKernel>();
    TProxyInfo& proxy = kernel_->Connection()->Proxy;
    EXPECT_EQ(proxy.Password, "legacy-clear"); // an older file's plain value is still read
    EXPECT_EQ(proxy.Port, 3128);
    ASSERT_TRUE(proxy.SaveToFile());
    const std::string stored = root_.Read("System/ProxyInfo.ini");
    EXPECT_EQ(stored.find("legacy-clear"), std::string::npos);
    // A fresh object, so the password can only come from the saved file.
    TProxyInfo again;
    again.Path = proxy.Path;
    again.LoadFromFile();
    EXPECT_EQ(again.Password, "legacy-clear");
}

} // namespace

} // namespace kernel_test
