// History transfers, the order book, news and the quote log window's replay over the wire: the
// test quote server sends formats 4, 5, 7, 8, 12 and 19 as the server would, and windows
// registered with the kernel receive them.
#include "quote/quotekernel.h"

#include "common/contracts/quotenotices.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "quote/histrequest.h"
#include "quote/tests/linkedwindows.h"
#include "quote/newsmanager.h"
#include "quote/quotemanager.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace transferlink_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

// Stands in for a module's window: it keeps the wParam and lParam of WM_QUOTEUPDATE messages in
// the order they are handled. Tests pump messages with PumpUntil before they look at the counts.
class TransferWindow {
public:
    // The message lambda holds this, so the object has to stay where it was built until the
    // destructor destroys the window. Other messages are answered with 0 and not recorded.
    TransferWindow()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE)
                got_.push_back({w, l});
            return 0;
        });
    }
    ~TransferWindow() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    // Splits lParam into format and subtype and ignores wParam, so notices for different symbols
    // or records are counted together. The history notice 0xF207, for example, counts as format 7,
    // subtype 242, because 0xF2 is 242.
    int Count(int format, int subtype) const
    {
        return static_cast<int>(std::count_if(got_.begin(), got_.end(), [&](const auto& s) {
            return QuoteNoticeFormat(s.second) == format && QuoteNoticeSubtype(s.second) == subtype;
        }));
    }
    const std::vector<std::pair<WPARAM, LPARAM>>& Got() const { return got_; }

private:
    HWND hwnd_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> got_;
};

// The tick file of a history record as the store's file layout gives it: the 44-byte head with
// the entry count, then 96-byte ticks whose unset bytes are 0xFF.
constexpr const char* kGoldenTicks = R"(
import struct, sys
path, key, flags, last_date, last_time = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
ticks = [(20240115, 90000, 1000, 10, 10), (20240115, 90005, 1005, 5, 15), (20240115, 90010, 1010, 3, 23)]
out = struct.pack('<I20sBBHIB3sII', key, b'2330', 0, 0, 1, 0, flags, b'\0\0\0', last_date, last_time)
out += struct.pack('<I', len(ticks))
ff = lambda n: b'\xff' * n
for date, time, last, size, volume in ticks:
    out += struct.pack('<IIII', date, date, time, 0xFFFFFFFF) + ff(16) + struct.pack('<d', last / 100)
    out += struct.pack('<II', size, volume) + bytes([0xFF, 0, 0, 0]) + ff(12) + ff(24) + ff(8)
got = open(path, 'rb').read()
print('same' if got == out else 'differ %d %d %s' % (len(got), len(out), next((i for i in range(min(len(got), len(out))) if got[i] != out[i]), -1)))
)";

// Brings a kernel to the logged-in state against a local test server before each test body runs.
// The kernel is declared last and depends on the others: the folder it works in, the server it
// connects to and the account window it notifies.
struct TransferLinkFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    QuoteServer server;
    TransferWindow account;
    std::unique_ptr<TQuoteKernel> kernel;

    TransferLinkFixture()
    {
        // Set before the kernel is built, so that a lookup of XDG_CONFIG_HOME during its
        // construction already lands in the temporary root and not in the user's own
        // configuration.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->Execute();
        // Registered before the connection is made, so the login notice awaited at the end of this
        // constructor cannot pass by unseen.
        kernel->RegisterWindow(TQuoteKernel::wkAcctInfo, account.Handle());
        QuoteLoginScript script;
        // Exchange 1 is the one that the frames and symbol keys in these tests use.
        script.exchanges = {1};
        server.ServeLogins(script);
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        // EXPECT and not ASSERT, since gtest's fatal assertions return from the function and
        // cannot be used in a constructor. A failed login is therefore reported, but the test body
        // still runs.
        EXPECT_TRUE(server.WaitForClient(1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        EXPECT_EQ(kernel->LoginServer(&login), 0);
        // A zero result from LoginServer is not yet the end of the login; the 14/25 notice at the
        // account window is what the fixture waits for. Test bodies can rely on it having arrived.
        EXPECT_TRUE(PumpUntil([&] { return account.Count(14, 25) > 0; }));
    }
    ~TransferLinkFixture() override
    {
        // The kernel goes first, while its folder, the server and the account window still exist
        // and XDG_CONFIG_HOME still points into the temporary root.
        kernel.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
};

} // namespace

using QuoteTransferLink = TransferLinkFixture;

// Follows one history transfer from the request to the record in memory, the notice, the saved
// tick file, the margin days and the price table. The ticks come in two encodings, plain and
// packed, and must end up in the same list.
TEST_F(QuoteTransferLink, HistoryTransferFillsTheRecordAndItsFile)
{
    TransferWindow chart;
    records::THistRequest request{};
    // The same pair as TQuoteManager::MakeKey(1, 0xFFFF) in the symbol lookups of the other tests.
    request.Key.exc = 1;
    request.Key.sexc = 0xFFFF;
    std::strcpy(request.Key.sno, "2330");
    // Kind 0 and period 1 come back as the first and third arguments of HistoryFileName below; the
    // two places have to agree or the script compares the wrong file.
    request.Kind = 0;
    request.Period = 1;
    // The pointer is kept because the closing notice carries this very record in its wParam.
    records::THistRecord* record = kernel->OpenHistory(chart.Handle(), request);
    ASSERT_NE(record, nullptr);

    auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
    auto f2 = [](int id, std::uint32_t v) { return QuoteServer::Field2(id, v, 0); };
    std::string transfer = QuoteServer::HistoryStart(1, "2330", 255, 20240115, 0, 1);
    // A plain tick: field 15 is the time as hhmmss, field 4 the price in hundredths, field 8 the
    // running volume and field 10 the size. This one becomes 09:00:00, 10.00, volume 10, size 10,
    // the first tick in kGoldenTicks.
    transfer += QuoteServer::HistoryData(1, "2330", 2, f(15, 90000) + f(4, 1000) + f(8, 10) + f(10, 10));
    transfer += QuoteServer::HistoryData(1, "2330", 2, f(15, 90005) + f(4, 1005) + f(8, 15) + f(10, 5));
    // A packed tick gives its time in seconds since midnight and the volume before its own size.
    // 32410 is 9 * 3600 + 10, so the time is 90010; field 8 with 20 plus field 61 with 3 makes the
    // volume 23 that kGoldenTicks expects.
    transfer += QuoteServer::PackedFrame12(1, "2330", 2, 2, f(60, 32410) + f(4, 1010) + f(8, 20) + f(61, 3) + f(59, 0));
    // The source of the single margin day counted further down.
    transfer += QuoteServer::PackedFrame12(1, "2330", 8, 0, f2(37, 20240112) + f2(71, 500) + f2(90, 4000));
    // 19/10: the subtype, a byte before the text, then the text.
    transfer += QuoteServer::Frame(1, "2330", 19, "\x0A\x02scnt=1,p=10.0:40:1,p=10.1:60:1,");
    // The vol=100 of this closing text agrees with the 40 and 60 of the two prices before it. In
    // these literals \x02 ends at the s, which is no hex digit; a text that began with a digit or
    // a letter from a to f would be swallowed by the escape.
    transfer += QuoteServer::Frame(1, "2330", 19, "\x0A\x02scnt=0,clrd=20240115,vol=100,");
    // The first of two ends. The second is sent separately below, so that the state between them
    // can be checked.
    transfer += QuoteServer::HistoryEnd(1, "2330");
    // The odd piece sizes cut the stream inside frames, so the receiver has to put frames together
    // across reads.
    ASSERT_TRUE(server.SendChunks(transfer, {7, 40, 3}));
    // One end finishes nothing; the second saves and tells the window.
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().TransferEnds() == 1; }));
    EXPECT_EQ(chart.Count(7, 242), 0);
    ASSERT_TRUE(server.Send(QuoteServer::HistoryEnd(1, "2330")));
    ASSERT_TRUE(PumpUntil([&] { return chart.Count(7, 242) == 1; }));
    // The notice names its record by pointer, which lets a window with several open histories tell
    // them apart.
    EXPECT_EQ(chart.Got().back().first, reinterpret_cast<WPARAM>(record));
    EXPECT_EQ(chart.Got().back().second, 0xF207);

    ASSERT_EQ(record->Entries->Count, 3);
    EXPECT_EQ(record->Flags & 2, 2);
    // Built from the record's own Exchange and not from the 1 of the request, because that value
    // is also what the script packs into the file's head.
    const std::string file = kernel->Store().HistoryFileName(0, record->Exchange, 1, "2330");
    // The script packs the expected file itself and compares it byte by byte. Key, flags and last
    // date and time are taken from the record, while the ticks are fixed. The expected size is 336
    // bytes: 44 of head, 4 of count and three ticks of 96. Flags are packed as one byte, so a
    // value above 255 makes the script fail.
    const auto lines =
        plat::test::RunPythonScript(root.Path(), kGoldenTicks,
                                    {file, std::to_string(record->Exchange), std::to_string(record->Flags),
                                     std::to_string(record->LastDate), std::to_string(record->LastTime)});
    ASSERT_EQ(lines.size(), 1u);
    // On a mismatch the line holds both lengths and the offset of the first differing byte, or -1
    // when one file is just the beginning of the other.
    EXPECT_EQ(lines[0], "same");

    // Asking for the data after the transfer has to hand back the record that the transfer filled,
    // hence the checks on its contents and not merely on the pointer.
    records::TAboardRecord* margin = kernel->Store().MakeAboardData(1, "2330");
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->Complete, 1);
    ASSERT_EQ(margin->Days->Count, 1);
    records::TPriceTableRecord* table = kernel->Store().MakePriceTable(1, "2330");
    // One entry for each p= item of the first text; the scnt=0 text adds none.
    ASSERT_EQ(table->Entries->Count, 2);
    EXPECT_EQ(table->Volume, 100u);
    EXPECT_TRUE(FileExists(kernel->Store().PriceTableFileName(1, "2330")));
}

// Checks that a book frame gives a bid/ask window two notices, the store's 89/5 and then one of
// format 5, and that the price level is already updated when they are read.
TEST_F(QuoteTransferLink, BookFramesReachBidAskWindowsTwice)
{
    auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
    ASSERT_TRUE(server.Send(QuoteServer::BookFrame(1, "2330", 2, f(1, 1000) + f(6, 5))));
    // The symbol comes into being when its first frame is handled, so the lookup gives null until
    // then. Registration needs the record, which is why a frame has to be sent before any window
    // can listen.
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330"); }));
    records::TQuoteSymbolRecord* symbol = kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TransferWindow ladder;
    kernel->RegisterBidAsk(ladder.Handle(), symbol);
    // The first frame's notices may still reach the ladder after it registered; notices go out
    // in the order of their frames, so once a later frame's notice has reached another window,
    // they all have been handled.
    TransferWindow probe;
    // A second symbol serves as a marker, so that its notices do not add to the ladder's.
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2317", 2, f(4, 800))));
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2317"); }));
    records::TQuoteSymbolRecord* marker = kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2317");
    kernel->RegisterSymbol(probe.Handle(), marker);
    // The frame with 800 may have been announced before the probe registered; this one is sent
    // afterwards, so at least one notice must reach the probe.
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2317", 2, f(4, 801))));
    // At least one and not exactly one, since the notice for 800 may come after the registration
    // as well.
    ASSERT_TRUE(PumpUntil([&] { return probe.Count(1, 2) >= 1; }));
    kernel->UnregisterSymbol(probe.Handle(), marker);
    // Whatever the first frame still delivered lies before this index; the checks below count from
    // here.
    const std::size_t base = ladder.Got().size();

    ASSERT_TRUE(server.Send(QuoteServer::BookFrame(1, "2330", 2, f(2, 1005) + f(7, 8))));
    // Waits for both notices of the frame, as the second is read by index right after the first.
    ASSERT_TRUE(PumpUntil([&] { return ladder.Got().size() >= base + 2; }));
    EXPECT_EQ(ladder.Got()[base].second, QuoteNotice(89, 5));
    EXPECT_EQ(QuoteNoticeFormat(ladder.Got()[base + 1].second), 5);
    EXPECT_EQ(ladder.Got()[base + 1].first, reinterpret_cast<WPARAM>(symbol));
    // Fields 2 and 7 fill the second level, index 1: 1005 hundredths become 10.05, and the size 8
    // is taken as it is.
    EXPECT_DOUBLE_EQ(symbol->Book[1].Bid, 10.05);
    EXPECT_EQ(symbol->Book[1].BidSize, 8u);
    // The ladder window is destroyed at the end of this body, before the fixture's kernel, so it
    // must leave the kernel's list first.
    kernel->UnregisterBidAsk(ladder.Handle(), symbol);
}

// Guards the sorting of notices when many are taken at once: none may be lost, doubled, swapped or
// sent to a window of the other kind.
TEST_F(QuoteTransferLink, QuotesAndBooksOfABurstReachOnlyTheirOwnWindowsInOrder)
{
    // Book and real-time frames of one symbol in turns, sent at once: the notice thread takes
    // their notices together, and still each goes to the windows of its own kind, in the order
    // of the frames.
    auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
    // Sent ahead to create the symbol. Being a real-time frame, it can leave early notices with
    // the quote window but not with the book window.
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, f(4, 1000))));
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330"); }));
    records::TQuoteSymbolRecord* symbol = kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TransferWindow quotes, books;
    kernel->RegisterSymbol(quotes.Handle(), symbol);
    kernel->RegisterBidAsk(books.Handle(), symbol);

    // Has to stay even: k runs to 199, and an odd k makes a book frame. The wait below relies on
    // the last frame being a book's.
    constexpr std::size_t kFrames = 200; // the last a book's
    std::string burst;
    // Gives 100 frames of each kind. With two notices a frame, each window gets 200 from the
    // burst, which is why kFrames also serves as the expected number of notices.
    for (std::size_t k = 0; k < kFrames; ++k)
        burst += k % 2 ? QuoteServer::BookFrame(1, "2330", 2, f(1, 1000 + std::uint32_t(k)))
                       : QuoteServer::RealTimeFrame(1, "2330", 2, f(4, 1000 + std::uint32_t(k)));
    ASSERT_TRUE(server.Send(burst));
    // Both windows are the GUI thread's: once the last book notice is here, every notice posted
    // before it is too. The first frame's notices may have come after the registration.
    ASSERT_TRUE(PumpUntil([&] { return books.Got().size() >= kFrames; })) << books.Got().size();
    ASSERT_EQ(books.Got().size(), kFrames);
    ASSERT_GE(quotes.Got().size(), kFrames);
    // The two spare notices are those of the single frame sent before the windows registered.
    ASSERT_LE(quotes.Got().size(), kFrames + 2);
    // Skips these early notices: with 202 received the burst begins at index 2, with 200 at index
    // 0.
    const std::size_t quoteBase = quotes.Got().size() - kFrames;
    // Here k counts notices, not frames: 0 and 1 belong to the first frame of each kind, 2 and 3
    // to the second.
    for (std::size_t k = 0; k < kFrames; ++k) {
        // Two notices a frame: the store's own (89) first, then the frame's format.
        const auto& q = quotes.Got()[quoteBase + k];
        const auto& b = books.Got()[k];
        EXPECT_EQ(q.first, reinterpret_cast<WPARAM>(symbol));
        EXPECT_EQ(b.first, reinterpret_cast<WPARAM>(symbol));
        // An even index is the first notice of a pair, whose subtype names the kind of frame: 1
        // for real-time, 5 for the book.
        if (k % 2 == 0) {
            EXPECT_EQ(q.second, QuoteNotice(89, 1)) << k;
            EXPECT_EQ(b.second, QuoteNotice(89, 5)) << k;
        } else {
            EXPECT_EQ(QuoteNoticeFormat(q.second), 1) << k;
            EXPECT_EQ(QuoteNoticeFormat(b.second), 5) << k;
        }
    }
    kernel->UnregisterSymbol(quotes.Handle(), symbol);
    kernel->UnregisterBidAsk(books.Handle(), symbol);
}

// Takes news from the wire to the store and the reader window, then looks at what the next
// requests carry and at what happens after the window has closed.
TEST_F(QuoteTransferLink, NewsReachItsWindowsAndTheRequests)
{
    TransferWindow reader;
    kernel->OpenNews(reader.Handle());
    // The second value, 17, is the serial that the next category request continues from.
    std::string news = QuoteServer::NewsFrame(3, "TW", "1,17,Taiwan");
    news += QuoteServer::NewsFrame(2, "123456789", "TW,2024-01-19 09:30:05,Chips rally");
    // The body comes in numbered parts, and number 0 with no text closes it. The comma inside this
    // part is text: only the first two commas separate fields.
    news += QuoteServer::NewsFrame(1, "123456789", "x,1,Part one, ");
    news += QuoteServer::NewsFrame(1, "123456789", "x,2,part two.");
    news += QuoteServer::NewsFrame(1, "123456789", "x,0,");
    news += QuoteServer::NewsFrame(4, "123456789", "2330;2317,");
    ASSERT_TRUE(server.SendChunks(news, {5, 60}));
    // The relations were sent last, so the notices of the earlier frames can be counted once this
    // one is here.
    ASSERT_TRUE(PumpUntil([&] { return reader.Count(4, 4) == 1; }));
    EXPECT_EQ(reader.Count(4, 3), 1);
    EXPECT_EQ(reader.Count(4, 2), 1);
    // Three body frames but one notice: the parts are announced as one body.
    EXPECT_EQ(reader.Count(4, 1), 1);

    TNewsManager& store = kernel->News();
    const records::TNewsHeader* header = store.GetHeader(123456789);
    ASSERT_NE(header, nullptr);
    EXPECT_STREQ(header->Title, "Chips rally");
    EXPECT_EQ(store.GetBody(123456789), "Part one, part two.");
    // The relation text lists two stocks split by a semicolon; looking up the second shows that
    // the list was taken apart.
    EXPECT_EQ(store.GetRelations(TNewsManager::rkStock, "2317").size(), 1u);
    ASSERT_EQ(store.Categories().size(), 1u);

    // The next requests continue from what arrived.
    server.ClearFrames();
    kernel->Requests().RequestNewsHeader(false);
    kernel->Requests().RequestNewsCategory(false);
    // The client's frames are gathered by the server, so this waits on the server's side until
    // both requests are in.
    ASSERT_TRUE(server.WaitUntil([&] {
        const auto frames = server.Frames();
        return std::count_if(frames.begin(), frames.end(),
                             [](const QuoteClientFrame& f) { return f.kind == QuoteClientFrame::News; }) == 2;
    }));
    // The two requests may come in either order, so their bytes are joined and searched together.
    // The 17 cannot be matched inside 123456789, so that number does not satisfy the second
    // search.
    std::string sent;
    for (const QuoteClientFrame& f : server.Frames())
        sent += f.bytes;
    EXPECT_NE(sent.find("123456789"), std::string::npos);
    EXPECT_NE(sent.find("17"), std::string::npos);

    kernel->CloseNews(reader.Handle());
    ASSERT_TRUE(server.Send(QuoteServer::NewsFrame(3, "US", "2,18,United States")));
    // The store goes on taking news with no reader open. Its new highest serial shows that the
    // frame was handled, and the closed window's count must not have moved.
    ASSERT_TRUE(PumpUntil([&] { return store.MaxSerial() == 18; }));
    EXPECT_EQ(reader.Count(4, 3), 1);
}

// Plays a captured byte stream through the log window's button and checks that each frame in it is
// announced once, with live frames working afterwards.
TEST_F(QuoteTransferLink, ReplayedCaptureUpdatesAWindowOncePerFrame)
{
    auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, f(4, 1000))));
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330"); }));
    records::TQuoteSymbolRecord* symbol = kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TransferWindow quotes;
    kernel->RegisterSymbol(quotes.Handle(), symbol);
    // The first frame's notice may still reach the window after it registered. Notices go out in
    // the order of their frames: once a later frame's notice has reached another window, every
    // notice of the first frame has been handled.
    TransferWindow probe;
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2317", 2, f(4, 800))));
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2317"); }));
    records::TQuoteSymbolRecord* marker = kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2317");
    kernel->RegisterSymbol(probe.Handle(), marker);
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2317", 2, f(4, 801))));
    ASSERT_TRUE(PumpUntil([&] { return probe.Count(1, 2) >= 1; }));
    kernel->UnregisterSymbol(probe.Handle(), marker);
    // Baselines, because the first frame's notices may or may not have reached the window; later
    // checks use differences.
    const int live = quotes.Count(1, 2);
    const int liveTicks = quotes.Count(89, 1);

    // A capture of three frames with stray bytes, longer than one reassembly piece.
    std::string capture;
    for (int i = 0; i < 3; ++i)
        capture += QuoteServer::RealTimeFrame(1, "2330", 2, f(4, 1001 + i) + f(8, 100 + i)) + std::string(90, 'x');
    const std::string path = root.Path() + "capture.log";
    ASSERT_TRUE(plat::WriteFileAtomic(path, capture));

    kernel->SetLogView(true);
    // The form exists once the log view is switched on; the kernel holds it, not this test.
    TFormQuoteCommand* form = quotetest::LogForm(*kernel);
    ASSERT_NE(form, nullptr);
    // Takes the place of the file dialog, which would wait for a user. It refers to the local
    // path, and the hook set after the first click no longer does, so nothing in the form points
    // at this body's variables once it ends.
    form->ChooseReplayFile = [&] { return path; };
    form->ButtonReplayRowData->click();
    form->ChooseReplayFile = [] { return std::string(); }; // cancelled: nothing
    form->ButtonReplayRowData->click();
    // Both conditions are needed: the end of the replay says nothing about notices still waiting
    // in the queue. The exact count would also miss, and so fail, if a frame were announced twice.
    ASSERT_TRUE(PumpUntil([&] { return !kernel->Replaying() && quotes.Count(1, 2) == live + 3; }))
        << kernel->Replaying() << " " << quotes.Count(1, 2) << " " << quotes.Got().size();
    EXPECT_DOUBLE_EQ(symbol->LAST, 10.03);

    // A live frame after the replay: the replayed frames were announced once each.
    TransferWindow other;
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "1101", 2, f(4, 500))));
    ASSERT_TRUE(PumpUntil([&] { return kernel->Store().LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "1101"); }));
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, "2330", 2, f(4, 1100))));
    // Three replayed frames and one live one since the baseline.
    ASSERT_TRUE(PumpUntil([&] { return quotes.Count(1, 2) == live + 4; }));
    // Can be read without another wait, since the 89 notice of a frame comes before the one with
    // its format.
    EXPECT_EQ(quotes.Count(89, 1), liveTicks + 4);
    kernel->UnregisterSymbol(quotes.Handle(), symbol);
}

// The same transfer as a module sees it: PriceLink loaded from the application root's CommonLib,
// the history opened through its OpenHistData entry point from a module's window.
TEST(QuoteTransferModule, OpenHistDataThroughTheLoadedLibraryEndsWithItsNotice)
{
    // The library is taken from the built application's tree, so the test needs this variable in
    // its environment and stops without it.
    const char* buildRoot = std::getenv("VANTORO_APP_ROOT");
    ASSERT_NE(buildRoot, nullptr);
    const std::string commonLib = std::string(buildRoot) + "/CommonLib";
    plat::test::TempAppRoot root; // the library's kernel keeps its folders here
    // Set before the library is loaded, so that its kernel finds the temporary folder from the
    // start.
    setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
    QuoteServer server;
    QuoteLoginScript script;
    script.exchanges = {1};
    server.ServeLogins(script);
    // Declared outside the inner block so that both windows outlive the loaded library, which may
    // send to them until it is closed down.
    TransferWindow main, chart;
    {
        // Loads the library and fills the pricelink entry points for as long as this object lives;
        // leaving the block clears them again, as checked at the end.
        TQuoteInterface quote(commonLib);
        ASSERT_NE(quote.Handle(), HMODULE(0));
        ASSERT_NE(pricelink::OpenHistData, nullptr);
        pricelink::SetParentHandle(main.Handle());
        // The windows are registered before Execute and ConnectTo, so that neither the login
        // notice nor the news notice used as a marker can be missed.
        pricelink::OpenAcctInfo(main.Handle());
        pricelink::OpenNews(main.Handle());
        pricelink::Execute();
        pricelink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        ASSERT_TRUE(server.WaitForClient(1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        ASSERT_EQ(pricelink::LoginServer(&login), 0);
        ASSERT_TRUE(PumpUntil([&] { return main.Count(14, 25) > 0; }));
        // The exchange's class information that follows the acceptance asks for registered tick
        // histories again. Notices are handled in the order of their frames: once a later
        // frame's notice reached a window, that one is done and will not repeat the request.
        ASSERT_TRUE(server.Send(QuoteServer::NewsFrame(3, "TW", "1,17,Taiwan")));
        ASSERT_TRUE(PumpUntil([&] { return main.Count(4, 3) == 1; }));

        // From here on the history requests seen by the server are those caused by OpenHistData.
        server.ClearFrames();
        records::THistRequest request{};
        request.Key.exc = 1;
        request.Key.sexc = 0xFFFF;
        std::strcpy(request.Key.sno, "2330");
        request.Kind = 0;
        request.Period = 1;
        records::THistRecord* record = pricelink::OpenHistData(chart.Handle(), &request);
        ASSERT_NE(record, nullptr);
        // Picks the texts of format 2 request frames out of everything the client has sent, in
        // order of arrival.
        auto historyRequests = [&] {
            const auto frames = server.Frames();
            std::vector<std::string> texts;
            for (const QuoteClientFrame& f : frames)
                if (f.kind == QuoteClientFrame::Request && f.format == 2)
                    texts.push_back(f.text);
            return texts;
        };
        ASSERT_TRUE(server.WaitUntil([&] { return historyRequests().size() == 1; }));
        // rfind with position 0 tests whether the text starts with this prefix.
        EXPECT_EQ(historyRequests()[0].rfind("2330,10,1,", 0), 0u) << historyRequests()[0];
        EXPECT_NE(historyRequests()[0].find("tckflag=1,"), std::string::npos);
        EXPECT_EQ(record->Flags & HistRequested, HistRequested);

        auto f = [](int id, std::uint32_t v) { return QuoteServer::Field(id, v); };
        auto f2 = [](int id, std::uint32_t v) { return QuoteServer::Field2(id, v, 0); };
        std::string transfer = QuoteServer::HistoryStart(1, "2330", 255, 20240115, 0, 1);
        transfer += QuoteServer::HistoryData(1, "2330", 2, f(15, 90000) + f(4, 1000) + f(8, 10) + f(10, 10));
        transfer +=
            QuoteServer::PackedFrame12(1, "2330", 2, 2, f(60, 32405) + f(4, 1005) + f(8, 15) + f(61, 5) + f(59, 0));
        transfer += QuoteServer::PackedFrame12(1, "2330", 8, 0, f2(37, 20240112) + f2(71, 500) + f2(90, 4000));
        transfer += QuoteServer::Frame(1, "2330", 19, "\x0A\x02scnt=1,p=10.0:40:1,p=10.1:60:1,");
        transfer += QuoteServer::Frame(1, "2330", 19, "\x0A\x02scnt=0,clrd=20240115,vol=100,");
        transfer += QuoteServer::HistoryEnd(1, "2330");
        // Both ends go out together here, and still the chart gets a single notice.
        transfer += QuoteServer::HistoryEnd(1, "2330");
        ASSERT_TRUE(server.SendChunks(transfer, {11, 50}));
        ASSERT_TRUE(PumpUntil([&] { return chart.Count(7, 242) == 1; }));
        EXPECT_EQ(chart.Got().back().first, reinterpret_cast<WPARAM>(record));
        EXPECT_EQ(chart.Got().back().second, 0xF207);
        EXPECT_EQ(record->Entries->Count, 2);
        EXPECT_EQ(record->Flags & 2, 2);
        EXPECT_EQ(record->LastTime, 90005u);
        const records::TExchangeCodeKey codeKey{1, "2330"};
        records::TAboardRecord* margin = pricelink::OpenAboardData(1, &codeKey);
        ASSERT_NE(margin, nullptr);
        EXPECT_EQ(margin->Complete, 1);
        // Read through RecordListCount, as a module would, with the list itself belonging to the
        // library.
        EXPECT_EQ(records::RecordListCount(margin->Days), 1);
        records::TPriceTableRecord* table = pricelink::OpenPriceTable(1, &codeKey);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(records::RecordListCount(table->Entries), 2);

        // A reload through the entry point empties the same record and asks from the start again.
        request.Flags = hrReload;
        EXPECT_EQ(pricelink::OpenHistData(chart.Handle(), &request), record);
        EXPECT_EQ(record->Entries->Count, 0);
        ASSERT_TRUE(server.WaitUntil([&] { return historyRequests().size() == 2; }));
        // Equal texts mean the second request starts from the beginning and does not continue
        // after the last tick received.
        EXPECT_EQ(historyRequests()[1], historyRequests()[0]);

        // Windows are taken off first, then the connection and the kernel are ended, and the
        // library is unloaded last, at the end of the block. The record must not be used after
        // this.
        pricelink::CloseHistData(chart.Handle(), record);
        pricelink::CloseAcctInfo(main.Handle());
        pricelink::CloseNews(main.Handle());
        pricelink::Disconnect();
        pricelink::Terminate();
    }
    // A cleared pointer lets callers see that the library is gone, where a stale one would lead
    // into unloaded code.
    EXPECT_EQ(pricelink::OpenHistData, nullptr);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace transferlink_test
