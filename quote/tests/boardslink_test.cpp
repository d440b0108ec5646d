// Boards, billboards, pop-up hints and messages over the wire: the test quote server sends group
// heads, the board index, hints and a message in pieces; windows register for them and the
// client's requests (billboard registration, hint configurations, the message by id, the boards
// again after a log-in) reach the server.
#include "quote/quotekernel.h"

#include "platform/core/messages.h"
#include "quote/quotemanager.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace boardslink_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

// A message-only receiver that stands for a window of the program: it keeps each WM_QUOTEUPDATE
// with both parameters, in order of arrival. The handler captures this, so the object must stay at
// its address while the window exists.
class NoticeWindow {
public:
    NoticeWindow()
    {
        hwnd_ = plat::CreateMessageTarget([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_QUOTEUPDATE)
                got_.push_back({w, l});
            return 0;
        });
    }
    // The window goes before the list that its handler writes to.
    ~NoticeWindow() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    // A notice has its format in the low byte of the second parameter and its subtype in the next:
    // format 12, subtype 13 is 0x0D0C. The count runs from the window's creation, so the tests
    // compare it with an earlier count.
    int Count(int format, int subtype) const
    {
        return static_cast<int>(std::count_if(got_.begin(), got_.end(), [&](const auto& s) {
            return (s.second & 0xFF) == format && ((s.second >> 8) & 0xFF) == subtype;
        }));
    }
    // The first parameter of the newest notice, whatever its format, or 0 when none came. For
    // hints and messages it is the address of the store's record, to be read only while the kernel
    // lives.
    WPARAM Last() const { return got_.empty() ? 0 : got_.back().first; }

private:
    HWND hwnd_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> got_;
};

// Brings a kernel through a real log-in at the test server, so each test starts connected and
// accepted. Notices arrive only while the thread pumps messages, hence PumpUntil for the windows
// and WaitUntil for what the server has received.
struct BoardsLinkFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    QuoteServer server;
    NoticeWindow account;
    NoticeWindow relation;
    std::unique_ptr<TQuoteKernel> kernel;

    BoardsLinkFixture()
    {
        // Set before the kernel is built, so that any settings looked up through this variable
        // fall into the temporary root and not into the home of whoever runs the tests.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        kernel = std::make_unique<TQuoteKernel>(0, root.Path());
        kernel->Execute();
        // Both windows are registered before the connection is made, so the notice of the log-in,
        // awaited below, cannot be missed.
        kernel->RegisterWindow(TQuoteKernel::wkAcctInfo, account.Handle());
        kernel->RegisterWindow(TQuoteKernel::wkRelation, relation.Handle());
        QuoteLoginScript script;
        script.exchanges = {1};
        server.ServeLogins(script);
        kernel->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
        // EXPECT and not ASSERT, as a constructor cannot return from a fatal assertion.
        EXPECT_TRUE(server.WaitForClient(1));
        records::TQuoteLoginRecord login{};
        std::strcpy(login.UserId, "user01");
        std::strcpy(login.Password, "pw123");
        std::strcpy(login.Software, "SW01");
        EXPECT_EQ(kernel->LoginServer(&login), 0);
        EXPECT_TRUE(PumpUntil([&] { return account.Count(14, 25) > 0; }));
    }
    ~BoardsLinkFixture() override
    {
        // The kernel goes first, while the server, the windows and the variable it was built with
        // are still there.
        kernel.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    // The requests of one kind that the server has received since its last ClearFrames, in their
    // order.
    std::vector<QuoteClientFrame> Requests(int format, int subtype) const
    {
        std::vector<QuoteClientFrame> out;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == format && f.subtype == subtype)
                out.push_back(f);
        return out;
    }
    // Group heads: a billboard (3/7) and a checked hint group (2/4); a board of exchange 1.
    void SendHeads()
    {
        // The closing frame of the index comes last, and its notice is the one awaited: once the
        // count has risen, the heads sent before it are in the store too.
        const int before = relation.Count(9, 14);
        ASSERT_TRUE(server.Send(
            QuoteServer::TextFrame(1, "0", 9, 13, "exc=1,ctype=3,cid=7,enable=1,cn=Top,") +
            QuoteServer::TextFrame(1, "0", 9, 13, "exc=1,ctype=2,cid=4,enable=1,cn=Hints,dfo=1:10:>=:FF:77,xtime=5,") +
            QuoteServer::TextFrame(1, "0", 9, 14, "cnt=1,exc=1,grptp=5,sgrp=0,grpid=9,qtetp=1,seq=1,cn=Semis,") +
            QuoteServer::TextFrame(1, "0", 9, 14, "cnt=-1,xtime=20240102,")));
        ASSERT_TRUE(PumpUntil([&] { return relation.Count(9, 14) > before; }));
    }
};

} // namespace

using QuoteBoardsLink = BoardsLinkFixture;

TEST_F(QuoteBoardsLink, BillboardWindowsRegisterOnceAndTheLogInAsksForBoardsAgain)
{
    SendHeads();
    TQuoteManager& store = kernel->Store();
    records::TBillbrd* billboard = store.FindBillboard(3, 7);
    ASSERT_NE(billboard, nullptr);
    records::TBoardContents* board = store.FindBoardContents(1, 5, 9, 0);
    ASSERT_NE(board, nullptr);

    NoticeWindow a;
    NoticeWindow b;
    NoticeWindow boardWindow;
    server.ClearFrames();
    // Two windows on one billboard lead to one request, as the server needs to hear only of the
    // first.
    kernel->RegisterBillboard(a.Handle(), billboard);
    kernel->RegisterBillboard(b.Handle(), billboard);
    kernel->RegisterBoardContents(boardWindow.Handle(), board);
    ASSERT_TRUE(server.WaitUntil([&] { return Requests(12, 12).size() == 1; }));

    // Contents and billboard frames reach their windows.
    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "0", 12, 12, "ctype=3,cid=7,cnt=1,sno=1:0:2330,") +
                            QuoteServer::TextFrame(1, "0", 12, 12, "ctype=3,cid=7,cnt=2,xtime=20240102090000,") +
                            QuoteServer::TextFrame(1, "0", 12, 14, "cnt=1,grptp=5,sgrp=0,grpid=9,xtime=20240102,")));
    // The billboard takes two frames but each of its windows gets one notice, when the list is
    // complete. The board's only frame has both cnt=1 and xtime, so it opens and ends its list.
    ASSERT_TRUE(
        PumpUntil([&] { return a.Count(12, 12) == 1 && b.Count(12, 12) == 1 && boardWindow.Count(12, 14) == 1; }));

    // An accepted log-in asks for the registered board and billboard again.
    server.ClearFrames();
    // The fixture's own log-in has already been counted, so the wait is for one more than this.
    const int accepted = account.Count(14, 25);
    ASSERT_TRUE(server.Send(QuoteServer::LoginResult(25)));
    ASSERT_TRUE(PumpUntil([&] { return account.Count(14, 25) > accepted; }));
    // Again one request for the billboard, though two windows hold it, and one for the board.
    ASSERT_TRUE(server.WaitUntil([&] { return Requests(12, 12).size() == 1 && Requests(12, 14).size() == 1; }));
    EXPECT_NE(Requests(12, 12)[0].text.find("reg=1,"), std::string::npos);
    EXPECT_NE(Requests(12, 14)[0].text.find("grpid=9,"), std::string::npos);

    server.ClearFrames();
    kernel->UnregisterBillboard(a.Handle(), billboard);
    kernel->UnregisterBillboard(b.Handle(), billboard);
    // While the second window is still registered nothing needs to be said to the server; the
    // request with reg=0 belongs to the last one leaving.
    ASSERT_TRUE(server.WaitUntil([&] { return Requests(12, 12).size() == 1; }));
    EXPECT_NE(Requests(12, 12)[0].text.find("reg=0,"), std::string::npos);
}

TEST_F(QuoteBoardsLink, PopupHintsAndMessagesReachTheirWindows)
{
    SendHeads();
    NoticeWindow hints;
    NoticeWindow messages;
    server.ClearFrames();
    kernel->RegisterWindow(TQuoteKernel::wkPopupHint, hints.Handle());
    kernel->RegisterWindow(TQuoteKernel::wkMessage, messages.Handle());
    // The first hint window switches the checked hint configuration on.
    ASSERT_TRUE(server.WaitUntil([&] { return Requests(12, 11).size() == 1; }));
    // The value 77 is the last part of dfo in the hint group that SendHeads sent.
    EXPECT_NE(Requests(12, 11)[0].text.find("val=77,enable=1,"), std::string::npos);

    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(1, "2330", 12, 11, "q=over 10,m=1:4:x:second,")));
    ASSERT_TRUE(PumpUntil([&] { return hints.Count(12, 11) == 1; }));
    EXPECT_EQ(reinterpret_cast<records::TPopupHint*>(hints.Last())->text, "over 10");

    // Commas separate the fields and line breaks end lines, so a body and a subject with both in
    // them show that the texts are taken by length.
    const std::string body = "line one, with commas,\r\nand a second line";
    ASSERT_TRUE(server.Send(QuoteServer::MessageFrames(1, "MSG42", 6, "Notice, sir", body, 7)));
    ASSERT_TRUE(PumpUntil([&] { return messages.Count(12, 13) == 1; }));
    const auto* head = reinterpret_cast<records::TMessageHead*>(messages.Last());
    EXPECT_EQ(head->MsgId, "MSG42");
    EXPECT_EQ(head->Subject, "Notice, sir");
    EXPECT_EQ(root.Read("Quote/Message/MSG42.txt"), body + "\r\n");
    ASSERT_TRUE(server.WaitUntil([&] { return Requests(12, 13).size() == 1; }));
    // One request since the frames were cleared, and it names the message by id alone.
    EXPECT_EQ(Requests(12, 13)[0].text, "msgid=MSG42,");

    server.ClearFrames();
    kernel->UnregisterWindow(TQuoteKernel::wkPopupHint, hints.Handle());
    ASSERT_TRUE(server.WaitUntil([&] { return Requests(12, 11).size() == 1; }));
    // The last hint window has left, so the same configuration is switched off.
    EXPECT_NE(Requests(12, 11)[0].text.find("enable=0,"), std::string::npos);

    // The same message sent again (as a server sends the day's messages after a reconnect's
    // log-in) is no news to the window; one changed in its head or its body is, as is a new one.
    // A marker message after each: once its notice is in, the one before it was dealt with.
    int marker = 0;
    // Waiting for a notice that must not come would need a time limit. The marker travels behind
    // the frames under test in the same send, so its notice proves that they were handled.
    const auto sendThenMarker = [&](const std::string& frames) {
        const int before = messages.Count(12, 13);
        const std::string id = "MRK" + std::to_string(++marker);
        ASSERT_TRUE(server.Send(frames + QuoteServer::MessageFrames(1, id, 6, "marker", "m", 7)));
        ASSERT_TRUE(PumpUntil([&] {
            // The count is checked first, so there is a notice to read. The id then tells the
            // marker's notice from that of the message under test, which may arrive before it.
            return messages.Count(12, 13) > before &&
                reinterpret_cast<records::TMessageHead*>(messages.Last())->MsgId == id;
        }));
    };
    // The cases build on each other: each is compared with what the one before left in the store,
    // so the third differs from the second by its subject alone. Their order matters.
    struct Case {
        std::string frames;
        int notices; // of the message itself
    } cases[] = {
        {QuoteServer::MessageFrames(1, "MSG42", 6, "Notice, sir", body, 7), 0},
        {QuoteServer::MessageFrames(1, "MSG42", 6, "Notice, sir", body + " and a third", 7), 1},
        {QuoteServer::MessageFrames(1, "MSG42", 6, "Notice again, sir", body + " and a third", 7), 1},
        {QuoteServer::MessageFrames(1, "MSG43", 6, "Notice, sir", body, 7), 1},
    };
    for (const Case& c : cases) {
        const int before = messages.Count(12, 13);
        // A fatal assertion inside the lambda leaves only the lambda; this wrapper ends the test
        // as well.
        ASSERT_NO_FATAL_FAILURE(sendThenMarker(c.frames));
        // One is taken off for the marker: a repeated message raises the count by 1 and gives 0, a
        // changed one raises it by 2 and gives 1.
        EXPECT_EQ(messages.Count(12, 13) - before - 1, c.notices) << c.frames;
    }
    // The changed body has replaced the first one, and MSG43 with the shorter body went to a file
    // of its own.
    EXPECT_EQ(root.Read("Quote/Message/MSG42.txt"), body + " and a third\r\n");
}

} // namespace boardslink_test
