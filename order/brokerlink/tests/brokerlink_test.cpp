// BrokerLink.so loaded by name, run against the loopback test order server.
#include "common/bindings/bindingtypes.h"
#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"
#include "order/brokerlink/orderkernel.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "order/brokerlink/brokerlinkwindows.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <dirent.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace brokerlink_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

// The two window messages that the fixture's window keeps; anything else sent to it is dropped.
// The wParam of both is built by Kind.
constexpr UINT kOrderNotice = 0x80C8;
constexpr UINT kMessageNotice = 0x806B;

// Packs the function into the high half and the category into the low 16 bits, so Kind(1, 19) is
// 0x130001. The category must fit in 16 bits; the largest used here, 1001, does.
constexpr WPARAM Kind(int category, int function)
{
    return static_cast<WPARAM>(function) << 16 | static_cast<WPARAM>(category);
}

// The threads of the process, but Qt's pooled ones: the first window shown in the process sets
// those going, and they stay for a while after the library went.
int ThreadCount()
{
    // Stays 0 when the directory cannot be opened.
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            // Skips "." and ".."; the other entries are named by thread id.
            if (e->d_name[0] == '.')
                continue;
            // A thread that ends between the directory read and this open leaves the name empty
            // and is still counted, so a count taken just after a thread ended can be one too
            // high.
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name != "Thread (pooled)")
                ++n;
        }
        closedir(d);
    }
    return n;
}

// RecordState is handed over as a plain function pointer without a context argument, so what it
// records has to live in globals. They outlive a single test, and the mutex lets the callback run
// on another thread than the one reading the list.
std::mutex g_statesMutex;
std::vector<std::string> g_states;

// Joins the state number and the text with a space, so state 0 with "Loading Versions" is kept as
// "0 Loading Versions". Whole start and stop sequences can then be compared as lists of strings.
void RecordState(std::int32_t state, const char* text)
{
    std::lock_guard lock(g_statesMutex);
    g_states.push_back(std::to_string(state) + " " + text);
}

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A file that does not exist reads as an empty string. ConnectLogHolds relies on this when it
// tries names that may not be there.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Gzip(const std::string& data)
{
    // 15 + 16 asks zlib for the largest window (15 bits) and a gzip header and trailer in place of
    // the zlib ones. The trailer carries the checksum that the damaged transfer in the compression
    // test breaks.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. With at least that much room, a single deflate
    // call with Z_FINISH takes the whole input, and the string is then cut to the bytes written.
    std::string out(deflateBound(&z, data.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Gives each test its own application root, test server, freshly loaded library and message
// window. The window's callback fills notices_, which HasNotice and CountNotices search. The
// exports are looked up by name through Fn and Call; the kernel starts when a test calls Execute,
// directly or through StartAndConnect.
class BrokerLinkLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        if (withWindows_) {
            ASSERT_TRUE(root_.CopyFromBuildRoot(std::string("CommonLib/") + BrokerWindowLibraryName));
        }
        // Taken before the library is loaded, so that TearDown can tell whether a thread of the
        // library outlived it.
        baseThreads_ = ThreadCount();
        // The name passed is the Windows one, while the file copied into the root is
        // CommonLib/BrokerLink.so. A handle other than 0 therefore also shows that the name was
        // mapped to that file.
        lib_ = LoadLibrary("CommonLib\\BrokerLink.dll");
        ASSERT_NE(lib_, 0u);
        // The callback keeps the notices in order of arrival, with their wParam and lParam
        // untouched. Tests that expect a notice wait for it with PumpUntil before they look at the
        // others.
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == kOrderNotice || msg == kMessageNotice)
                notices_.push_back({msg, w, l});
            return 0;
        });
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the library may not
        // be loaded here.
        if (lib_) {
            // The kernel's threads run code of the library, so they must have ended before it is
            // unloaded. A test that already called Terminate loses nothing, since a second call
            // does nothing.
            Fn<void()>("Terminate")();
            FreeLibrary(lib_);
        }
        DestroyWindow(window_);
        // Every thread of the library is gone once it is unloaded. A joined thread can stay
        // listed in /proc for a moment after it ended, so give the list time to settle.
        EXPECT_TRUE(PumpUntil([&] { return ThreadCount() == baseThreads_; }))
            << ThreadCount() << " threads, " << baseThreads_ << " before the library was loaded";
    }

    // F is the function type of the export, such as bool(). The lookup goes by name alone and
    // nothing checks the type, so F must match the export's real signature. A missing export is
    // reported with its name.
    template <typename F>
    F* Fn(const char* name)
    {
        auto* f = reinterpret_cast<F*>(GetProcAddress(lib_, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Only F is spelled out by the caller. The arguments are deduced and then converted to F's
    // parameter types in the call, so a literal 3 arrives as std::int16_t where F says so, and a
    // captureless lambda becomes a TItemCallback.
    template <typename F, typename... Args>
    auto Call(const char* name, Args... args)
    {
        return Fn<F>(name)(args...);
    }

    // The order matters: the state callback is set before Execute so that start-up is recorded,
    // and the window is registered before ConnectTo so that the connection notice cannot be
    // missed. A failed assertion returns from this helper alone; a caller that must stop too wraps
    // it in ASSERT_NO_FATAL_FAILURE.
    void StartAndConnect()
    {
        Call<void(TStateCallback)>("SetStateEvent", &RecordState);
        Call<void()>("Execute");
        ASSERT_EQ(Call<std::int32_t(HWND)>("OpenOrderReport", window_), 1);
        auto* connection = Call<TConnectManager*()>("Connecter");
        ASSERT_NE(connection, nullptr);
        connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
        // Checked without pumping: the link counts as online as soon as ConnectTo has returned.
        ASSERT_TRUE(Call<bool()>("OnLine"));
        // Waits for both ends, the window's notice (category 1001, function 1) and the server's
        // own view of the client, so that a test can send from the server straight afterwards.
        ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(1001, 1), 0) && server_.ClientConnected(); }));
    }

    // Compares message, kind and lParam, and searches everything since notices_ was last cleared.
    // A test that waits for a kind it has already seen must clear the list first.
    bool HasNotice(UINT message, WPARAM kind, LPARAM lParam) const
    {
        for (const Notice& n : notices_)
            if (n.message == message && n.wParam == kind && n.lParam == lParam)
                return true;
        return false;
    }
    // Counts by kind alone, whatever the message and the lParam.
    int CountNotices(WPARAM kind) const
    {
        int count = 0;
        for (const Notice& n : notices_)
            count += n.wParam == kind;
        return count;
    }

    // The export writes into the caller's buffer and returns a pointer to text, which is copied
    // into the string before the buffer goes out of scope.
    std::string OrderPath(short kind)
    {
        char buffer[512];
        return Call<char*(std::int16_t, char*, std::int32_t)>("GetOrderPath", kind, buffer, 512);
    }

    // Whether the connection log (one file a weekday) holds the text.
    bool ConnectLogHolds(const std::string& text)
    {
        // Tries each of the 49 pairs of day number and weekday name, from 001_SUN to 007_SAT, so
        // the check depends neither on today's weekday nor on which number goes with which name.
        for (int day = 1; day <= 7; ++day)
            for (const char* name : {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}) {
                char file[32];
                std::snprintf(file, sizeof file, "/%03d_%s.log", day, name);
                if (ReadFile(OrderPath(1) + "/Log/Routine/Connect" + file).find(text) != std::string::npos)
                    return true;
            }
        return false;
    }

    // root_.Path() already ends with a slash. The full path is what GetModuleHandle is asked for
    // and what the refusal line in the log must contain.
    std::string WindowLibraryFile() const { return root_.Path() + "CommonLib/" + BrokerWindowLibraryName; }

    bool withWindows_ = true; // BrokerLinkWindows.so lies beside the library
    plat::test::TempAppRoot root_;
    OrderServer server_;
    HMODULE lib_ = 0;
    HWND window_ = 0;
    std::vector<Notice> notices_;
    int baseThreads_ = 0;
};

// Execute is not called here: these exports must answer on a kernel that was loaded but not
// started. Listing an empty list succeeds without a single callback, while a null callback is
// refused.
TEST_F(BrokerLinkLibrary, ExportsAnswerFromAnEmptyKernel)
{
    int listed = 0;
    auto count = [](void*, void* data) { ++*static_cast<int*>(data); };
    EXPECT_TRUE(Call<bool(TItemCallback, void*)>("ListOrderAccount", count, &listed));
    EXPECT_TRUE(Call<bool(TItemCallback, void*)>("ListOrderReport", count, &listed));
    EXPECT_FALSE(Call<bool(TItemCallback, void*)>("ListOrderReport", nullptr, &listed));
    EXPECT_EQ(listed, 0);
    EXPECT_FALSE(Call<bool()>("OnLine"));
    // An unknown report gives the character '1', and a null text buffer of length 0 is accepted.
    EXPECT_EQ(Call<std::int32_t(const char*, char*, std::int32_t)>("OrderReportStatus", "none", nullptr, 0), '1');

    // Kind 3 has no path and yields the error text instead.
    char buffer[64];
    EXPECT_STREQ(Call<char*(std::int16_t, char*, std::int32_t)>("GetOrderPath", 3, buffer, 64),
                 "TOrderKernel\\PathError");
    // Kind 2 is a valid path but does not fit in 5 bytes, so the error text takes its place,
    // itself cut to 4 characters and the terminator: "TOrd". With length 0 there is no room even
    // for the terminator, and the result is null.
    EXPECT_STREQ(Call<char*(std::int16_t, char*, std::int32_t)>("GetOrderPath", 2, buffer, 5), "TOrd");
    EXPECT_EQ(Call<char*(std::int16_t, char*, std::int32_t)>("GetOrderPath", 2, buffer, 0), nullptr);
    EXPECT_EQ(OrderPath(2), root_.Path() + "Order/Config");
    // The folder name is compared letter for letter, as the library spells it.
    EXPECT_EQ(OrderPath(8), root_.Path() + "Order/Log/Execption");
}

// The "Order Log" console of the library's kernel, by its exports: shown and closed, and open
// again at the next start when it was open at the end.
TEST_F(BrokerLinkLibrary, TheConsoleOpensAndClosesThroughItsExports)
{
    // The library's widgets belong to the same QApplication as the test, so an open console can be
    // found among the top-level widgets by its title. Hidden ones do not count.
    auto consoles = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowTitle() == QStringLiteral("Order Log");
        return n;
    };
    Call<void()>("Execute");
    EXPECT_FALSE(Call<bool()>("UsedLogView"));
    // The window library is loaded when the console is first asked for.
    EXPECT_EQ(GetModuleHandle(WindowLibraryFile().c_str()), HMODULE(0));
    Call<void(bool)>("SetLogView", true);
    EXPECT_NE(GetModuleHandle(WindowLibraryFile().c_str()), HMODULE(0));
    Call<void(bool)>("SetLogView", true); // shown once
    EXPECT_TRUE(Call<bool()>("UsedLogView"));
    EXPECT_EQ(consoles(), 1);
    Call<void(bool)>("SetLogView", false);
    EXPECT_FALSE(Call<bool()>("UsedLogView"));
    EXPECT_EQ(consoles(), 0);

    // The console is left open on purpose: Terminate must close it and still store Enabled=1,
    // which the next Execute reads to open it again.
    Call<void(bool)>("SetLogView", true);
    Call<void()>("Terminate");
    EXPECT_EQ(consoles(), 0);
    EXPECT_NE(root_.Read("Order/Config/Config.ini").find("Enabled=1"), std::string::npos);
    Call<void()>("Execute");
    EXPECT_TRUE(Call<bool()>("UsedLogView"));
    EXPECT_EQ(consoles(), 1);
}

class BrokerLinkWithoutWindows : public BrokerLinkLibrary {
protected:
    // SetUp reads withWindows_ to decide what to copy, and the constructor runs before SetUp.
    BrokerLinkWithoutWindows() { withWindows_ = false; }
};

// Without BrokerLinkWindows.so the link logs in and answers as ever; asking for the console is
// refused with a logged line and nothing is shown.
TEST_F(BrokerLinkWithoutWindows, TheLinkWorksAndTheConsoleIsRefusedWithALoggedLine)
{
    ASSERT_NO_FATAL_FAILURE(StartAndConnect());
    // Capturing begins after the link is up, so the lines held come from the request for the
    // console and what follows it.
    plat::DebugCapture capture;
    Call<void(bool)>("SetLogView", true);
    EXPECT_TRUE(capture.Contains("the order log console cannot be shown")) << ::testing::PrintToString(capture.Lines());
    EXPECT_TRUE(capture.Contains(WindowLibraryFile()));
    // No module handle exists for the window library, so the refusal left nothing half loaded.
    EXPECT_EQ(GetModuleHandle(WindowLibraryFile().c_str()), HMODULE(0));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QStringLiteral("Order Log"));
    // The link stays up.
    EXPECT_TRUE(Call<bool()>("OnLine"));
    EXPECT_TRUE(server_.ClientConnected());
    // Closing a console that was refused must be accepted as well.
    Call<void(bool)>("SetLogView", false);
}

TEST_F(BrokerLinkLibrary, AccountListsAndTheirFilters)
{
    // The kernel's lists are filled by the process thread; here the test plays that part.
    auto* kernel = static_cast<TOrderKernel*>(Call<void*()>("ThisPointer"));
    ASSERT_NE(kernel, nullptr);
    // calloc zeroes the record, so text fields end properly and anything not set here reads as 0.
    // The list holds the pointer itself, which is why the later checks can compare addresses.
    auto account = [&](const char* number, std::uint8_t result, std::uint8_t hidden) {
        auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(a->BranchCode, "9999");
        std::strcpy(a->AccountNo, number);
        a->AccountType = 'S';
        records::SetAccountLoginResult(*a, result);
        a->Hidden = hidden;
        kernel->Lists().Append(TOrderListKind::OrderAccounts, a);
        return a;
    };
    // One account for each outcome: "1" is logged in and visible, "2" is logged in but hidden, "3"
    // has login result 0. The plain list must give the first alone, the over-all list the first
    // two, and neither may give the third.
    records::AccountRecord* shown = account("1", 1, 0);
    records::AccountRecord* hidden = account("2", 1, 1);
    account("3", 0, 0);
    std::vector<void*> listed;
    auto collect = [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); };
    EXPECT_TRUE(Call<bool(TItemCallback, void*)>("ListOrderAccount", collect, &listed));
    EXPECT_EQ(listed, std::vector<void*>{shown});
    listed.clear();
    EXPECT_TRUE(Call<bool(TItemCallback, void*)>("ListOrderAccountOverAll", collect, &listed));
    EXPECT_EQ(listed, (std::vector<void*>{shown, hidden}));

    // The lookup goes by branch, number and type and ignores the hidden flag, so it finds account
    // "2" although the plain list leaves it out. A null key gives null.
    records::AccountHeader key{};
    std::strcpy(key.BranchCode, "9999");
    std::strcpy(key.AccountNo, "2");
    key.AccountType = 'S';
    EXPECT_EQ(Call<records::AccountRecord*(const records::AccountHeader*)>("OrderAccount", &key), hidden);
    EXPECT_EQ(Call<records::AccountRecord*(const records::AccountHeader*)>("OrderAccount", nullptr), nullptr);
    // Returns 1 when the visibility changed and 0 when it already was as asked.
    EXPECT_EQ(Call<std::int32_t(records::AccountRecord*, bool)>("SetAccountVisible", hidden, true), 1);
    EXPECT_EQ(Call<std::int32_t(records::AccountRecord*, bool)>("SetAccountVisible", hidden, true), 0);
    listed.clear();
    EXPECT_TRUE(Call<bool(TItemCallback, void*)>("ListOrderAccount", collect, &listed));
    // Account "2" has joined "1"; "3" stays out, because its login result is 0 whatever its
    // visibility.
    EXPECT_EQ(listed.size(), 2u);
}

TEST_F(BrokerLinkLibrary, StartsAndStopsItsThreadsInOrder)
{
    // Taken after loading, so the differences below count just the threads that Execute starts.
    const int before = ThreadCount();
    Call<void(TStateCallback)>("SetStateEvent", &RecordState);
    {
        // The list is global and may still hold lines from an earlier test.
        std::lock_guard lock(g_statesMutex);
        g_states.clear();
    }
    Call<void()>("Execute");
    Call<void()>("Execute"); // runs start-up once
    // One thread for each "Activate Thread" line below: RecvData, Unpacker, ProcData, Transfer and
    // SendData. Had the second Execute started them again, the difference would be 10.
    EXPECT_EQ(ThreadCount(), before + 5);
    Call<void()>("Terminate");
    Call<void()>("Terminate"); // nothing after the kernel has stopped
    EXPECT_EQ(ThreadCount(), before);
    std::vector<std::string> seen;
    {
        // Copied and emptied under one lock, so that the second run is recorded by itself and can
        // be compared with the same list.
        std::lock_guard lock(g_statesMutex);
        seen = g_states;
        g_states.clear();
    }
    // Start-up runs again with new threads after a stop.
    Call<void()>("Execute");
    EXPECT_EQ(ThreadCount(), before + 5);
    Call<void()>("Terminate");
    EXPECT_EQ(ThreadCount(), before);

    // State 0 marks start-up and state 1 the stop. The files are loaded before the threads run; on
    // the way down the connection closes first, the threads stop in the order they were started,
    // and the configuration is saved before the memory is freed. "Close Connection" is reported
    // although this test never connected.
    const std::vector<std::string> want = {"0 Loading File-Ctrl.",
                                           "0 Loading Versions",
                                           "0 Loading System & Config. Ini",
                                           "0 Loading Field Reference",
                                           "0 Loading Exch-Category",
                                           "0 Loading Future Relation Table",
                                           "0 Loading Symbol Information",
                                           "0 Loading Risk-Ctrl Hint",
                                           "0 Loading Recommend Symbol",
                                           "0 Loading Cert-Subject",
                                           "0 Loading Cert-File Information",
                                           "0 Activate Thread RecvData",
                                           "0 Activate Thread Unpacker",
                                           "0 Activate Thread ProcData",
                                           "0 Activate Thread Transfer",
                                           "0 Activate Thread SendData",
                                           "1 Close Connection",
                                           "1 Shutdown Thread RecvData",
                                           "1 Shutdown Thread Unpacker",
                                           "1 Shutdown Thread ProcData",
                                           "1 Shutdown Thread Transfer",
                                           "1 Shutdown Thread SendData",
                                           "1 Saving Config.",
                                           "1 Free Memory 01",
                                           "1 Free Memory 02"};
    EXPECT_EQ(seen, want);
    std::lock_guard lock(g_statesMutex);
    // The second run must repeat the first line for line. The equality above also shows that the
    // doubled Execute and Terminate reported nothing of their own.
    EXPECT_EQ(g_states, want);
}

TEST_F(BrokerLinkLibrary, InboundReportsReachRegisteredWindows)
{
    StartAndConnect();
    // One envelope over three reads, then two in one read behind stray bytes.
    const std::string a = OrderServer::Envelope("1=1;2=19;13=2330;");
    // Field 1 of the body is the category and field 2 the function, so this envelope is expected
    // as Kind(2, 9).
    const std::string b = OrderServer::Envelope("1=2;2=9;");
    const std::string c = OrderServer::Envelope("1=3;2=1;"); // category 3 reaches no window
    server_.SendChunked(a, {10, 50, 0});
    // The reader has to skip the stray bytes to find the start of the next envelope. The 9/15
    // envelope comes last as an end mark.
    server_.SendRaw("\r\nzz" + b + c + OrderServer::Envelope("1=9;2=15;"));
    // Once the end mark has arrived, the envelopes sent before it have been dealt with. That is
    // what makes the count of 0 for category 3 below meaningful.
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(9, 15), 0); }));
    EXPECT_TRUE(HasNotice(kOrderNotice, Kind(1, 19), 0));
    EXPECT_TRUE(HasNotice(kOrderNotice, Kind(2, 9), 0));
    EXPECT_EQ(CountNotices(Kind(3, 1)), 0);
    // The envelope that arrived in pieces is announced once, not once per read.
    EXPECT_EQ(CountNotices(Kind(1, 19)), 1);

    // A server message is kept and announced by its index.
    server_.SendBody("1=8;2=2;93=\xa4\xa4\xa4\xe5;");
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kMessageNotice, Kind(8, 2), 0); }));
    // The lParam of the notice, 0, is the index to ask with, and the text of field 93 comes back
    // byte for byte, without conversion.
    EXPECT_STREQ(Call<const char*(std::int32_t)>("OrderEchoMessage", 0), "\xa4\xa4\xa4\xe5");

    // A window that closed its registration hears nothing more, while another one does.
    EXPECT_EQ(Call<std::int32_t(HWND)>("CloseOrderReport", window_), 1);
    int heard = 0;
    // The second window counts 8/1 alone, which serves as the end mark for the two reports sent
    // below.
    HWND other = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
        heard += msg == kOrderNotice && w == Kind(8, 1);
        return 0;
    });
    EXPECT_EQ(Call<std::int32_t(HWND)>("OpenOrderReport", other), 1);
    // Emptied before sending, so that any entry afterwards would mean the closed window was still
    // being told.
    notices_.clear();
    server_.SendBody("1=2;2=30;");
    server_.SendBody("1=8;2=1;");
    ASSERT_TRUE(PumpUntil([&] { return heard == 1; }));
    EXPECT_TRUE(notices_.empty());
    // The registration is closed before the window is destroyed, so the library is not left with a
    // handle to a window that is gone.
    Call<std::int32_t(HWND)>("CloseOrderReport", other);
    DestroyWindow(other);
}

TEST_F(BrokerLinkLibrary, EveryServerTimeRequestIsAnswered)
{
    StartAndConnect();
    // The time is packed as hhmmss: 93015 is 9:30:15. The first request alone passes a host name,
    // and the second is sent with type 'H' where the others have 'B'.
    server_.SendServerTime(20231103, 93015, 'B', "ORDERHOST");
    server_.SendServerTime(20231103, 93016, 'H');
    server_.SendServerTime(20231103, 93017, 'B');
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=8;2=8;") == 3; }));
    // Goes over everything the server received, not just the time answers. Each envelope must have
    // a correct length and checksum and be of type 'B', so the request of type 'H' is answered
    // with 'B' too.
    for (const OrderServer::Inbound& in : server_.Received()) {
        EXPECT_TRUE(in.lengthOk) << in.envelope;
        EXPECT_TRUE(in.checksumOk) << in.envelope;
        EXPECT_EQ(in.type, 'B');
        EXPECT_EQ(in.encodingId, "KVT0002");
        EXPECT_NE(in.body.find(";94=AKVT;"), std::string::npos);
    }
    // The answer repeats the date and time of its own request; 93016 belongs to the second one.
    EXPECT_EQ(server_.CountContaining("1=8;2=8;19=20231103;20=93016;"), 1);
    ASSERT_TRUE(PumpUntil([&] { return CountNotices(Kind(8, 8)) == 3; }));
    // The host came with the first request and is kept when the later ones bring none. The time
    // follows the last request: 93017 is 9:30:17.
    EXPECT_STREQ(Call<const char*()>("ConnectionHost"), "ORDERHOST");
    EXPECT_DOUBLE_EQ(Call<double()>("NowTime"), EncodeTime(9, 30, 17, 0));
}

TEST_F(BrokerLinkLibrary, SixtySecondsOfSilenceCloseTheLink)
{
    // Takes over the clock before the link starts, so that the silence is measured in driven time
    // and the test need not wait a real minute.
    plat::test::DrivenClock clock;
    StartAndConnect();
    // An envelope at 30 s starts the count again.
    clock.Advance(30000, 1000);
    server_.SendBody("1=2;2=9;");
    // The envelope must have been handled before the clock moves on; otherwise the count would
    // start again at a later driven time and the limits below would shift.
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(2, 9), 0); }));
    // This is 89 s after the start of the link but 59 s after the envelope, so the link must still
    // be up. One more second makes 60 and closes it.
    clock.Advance(59000, 1000);
    EXPECT_TRUE(Call<bool()>("OnLine"));
    clock.Advance(1000, 1000);
    // The lParam of notice 1001/2 tells why the link ended: 10060 for this timeout, 0 when the
    // server closes, -1 after Disconnect and -3 after the last account logged out.
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(1001, 2), 10060); }));
    EXPECT_FALSE(Call<bool()>("OnLine"));
    ASSERT_TRUE(PumpUntil([&] { return server_.Disconnections() == 1; }));
    // The connection log names the mode.
    EXPECT_TRUE(ConnectLogHolds("dmAsTimeout"));
}

TEST_F(BrokerLinkLibrary, TheServerClosingTheLinkIsLoggedAsTheServersClose)
{
    StartAndConnect();
    server_.Drop();
    // Code 0: the server closed the socket, no network error (the log-in module says so).
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(1001, 2), 0); }));
    EXPECT_FALSE(Call<bool()>("OnLine"));
    // The log must name the server's close and must not also describe it as an address error with
    // code 0.
    EXPECT_TRUE(ConnectLogHolds("Disconnect() - Mode=dmServerOff"));
    EXPECT_FALSE(ConnectLogHolds("dmAddrError (Code : 0)"));
}

TEST_F(BrokerLinkLibrary, CompressedTransferIsDispatchedInline)
{
    StartAndConnect();
    // The three envelopes travel as one compressed transfer, cut into chunks of 40. The last,
    // 9/15, is again the end mark.
    server_.SendCompressed({"1=1;2=19;13=1101;", "1=2;2=31;", "1=9;2=15;"}, 40);
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(9, 15), 0); }));
    EXPECT_TRUE(HasNotice(kOrderNotice, Kind(1, 19), 0));
    EXPECT_TRUE(HasNotice(kOrderNotice, Kind(2, 31), 0));
    // The transfer's own notices (category 13) reach no window.
    EXPECT_EQ(CountNotices(Kind(13, 1)) + CountNotices(Kind(13, 2)) + CountNotices(Kind(13, 3)), 0);

    // Deflated by zlib, many inner envelopes in chunks; a damaged transfer before it is dropped
    // whole and the link goes on.
    std::string inner;
    // Forty reports with 13=1000 to 13=1039, followed by a 12/4 envelope whose notice shows that
    // the whole transfer was dispatched.
    for (int i = 0; i < 40; ++i)
        inner += OrderServer::Envelope("1=2;2=32;13=" + std::to_string(1000 + i) + ";");
    inner += OrderServer::Envelope("1=12;2=4;");
    std::string damaged = Gzip(inner);
    // A gzip stream ends with a 4-byte CRC and a 4-byte length, so the sixth byte from the end
    // lies in the CRC. The compressed data itself still inflates, and the damage shows only when
    // the end is checked.
    damaged[damaged.size() - 6] ^= 0x55; // the checksum no longer fits
    notices_.clear();
    server_.SendCompressedBlob(damaged, 100);
    server_.SendCompressedBlob(Gzip(inner), 100);
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(12, 4), 0); }));
    // Both transfers carry the same 40 reports. A count of 40 and not 80 shows that nothing of the
    // damaged one was passed on before its checksum failed.
    EXPECT_EQ(CountNotices(Kind(2, 32)), 40);
    EXPECT_TRUE(Call<bool()>("OnLine"));
}

TEST_F(BrokerLinkLibrary, DroppedServerAndUserDisconnect)
{
    StartAndConnect();
    server_.Drop();
    // The end of the link is reported exactly once.
    ASSERT_TRUE(PumpUntil([&] { return CountNotices(Kind(1001, 2)) == 1; }));
    EXPECT_FALSE(Call<bool()>("OnLine"));
    // Sending needs the link.
    records::AccountRecord account{};
    std::strcpy(account.BranchCode, "9999");
    EXPECT_FALSE(Call<bool(records::AccountRecord*)>("LogoutOrderServer", &account));

    // Reconnect and disconnect as the user.
    auto* connection = Call<TConnectManager*()>("Connecter");
    // The same connection object is used again for the next link. The server's count of
    // disconnections runs on through the test: 1 for the drop, 2 after Disconnect, 3 after the
    // logout.
    connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(Call<bool()>("OnLine"));
    Call<void()>("Disconnect");
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(1001, 2), -1); }));
    ASSERT_TRUE(PumpUntil([&] { return server_.Disconnections() == 2; }));

    // Logging out the last account ends the link (code -3) once the windows were told.
    connection->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(Call<bool()>("OnLine"));
    // The earlier attempt had just the branch set. With number and type filled in, the logout
    // request can be recognised on the server as 4=9999;5=0000001;48=S.
    std::strcpy(account.AccountNo, "0000001");
    account.AccountType = 'S';
    EXPECT_TRUE(Call<bool(records::AccountRecord*)>("LogoutOrderServer", &account));
    ASSERT_TRUE(PumpUntil([&] { return server_.CountContaining("1=9;2=11;4=9999;5=0000001;48=S;94=AKVT;") == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(1001, 2), -3); }));
    // The lParam is the address of the caller's own record, so the record has to stay alive until
    // the windows have been told.
    EXPECT_TRUE(HasNotice(kOrderNotice, Kind(9, 11), reinterpret_cast<LPARAM>(&account)));
    // The record began zeroed, so the logout wrote this word: the low byte is 0 and the 16 bits
    // above it are set to 0xFFFF.
    EXPECT_EQ(account.LoginWord, 0x00FFFF00u);
    ASSERT_TRUE(PumpUntil([&] { return server_.Disconnections() == 3; }));
}

} // namespace

// The old connection's end can reach the kernel after the next connection was announced (the
// thread that closed it was held up in between): it must not put the live link to sleep.
TEST_F(BrokerLinkLibrary, AnOldConnectionsLateEndLeavesTheLiveLinkReading)
{
    StartAndConnect();
    auto* connection = Call<TConnectManager*()>("Connecter");
    // Called straight from the test while the new link is up. This puts the late report at a fixed
    // point instead of leaving it to the timing of two threads.
    connection->OnDisconnected(connection); // the late report of a connection that has gone
    EXPECT_TRUE(Call<bool()>("OnLine"));
    // A reader told to sleep could still finish the read it is in, so a single report would not
    // prove that it goes on reading. Each round clears the notices first, so that the report of
    // the round before cannot satisfy the wait.
    for (int i = 1; i <= 3; ++i) {
        notices_.clear();
        server_.SendBody("1=2;2=9;");
        ASSERT_TRUE(PumpUntil([&] { return HasNotice(kOrderNotice, Kind(2, 9), 0); })) << "report " << i;
    }
    EXPECT_EQ(CountNotices(Kind(1001, 2)), 0) << "the live link reported no end";
}

} // namespace brokerlink_test
