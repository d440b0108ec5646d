// The message centre as the host runs it: PriceLink bound from the root's CommonLib and logged in
// to the loopback test quote server, which pushes messages over several frames; DeskApi answered
// by a host of the test's; TileBank's stand-in told of board messages. New messages show or pop
// up by mode, showing marks the head read in PriceLink's store (rewritten at the link's end), the
// list wraps, board messages get their page and their investment board, the settings place and
// name the window, and head ids that would name other files name none. The pictures go beside the
// test programs (build/tests/noticeboard-*.png).
#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "common/records/boardrecords.h"
#include "components/forms/formbuilder.h"
#include "modules/noticeboard/messageform.h"
#include "modules/noticeboard/messagesmallform.h"
#include "modules/noticeboard/noticetexts.h"
#include "platform/core/clock.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace messageform_test {

namespace {

using plat::test::PumpEvents;
using plat::test::PumpUntil;
using plat::test::QuoteServer;

// Each test gets its own root folder, quote server and host window, with the link logged in and
// two symbols loaded, but no form yet. A test writes its settings files first if it needs them,
// then calls Open, then Push for each message.
class MessageCentre : public ::testing::Test, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        // The libraries are loaded from the test's root, so they have to lie there before the
        // first LoadLibrary below.
        for (const char* lib : {"CommonLib/DeskApi.so", "CommonLib/PriceLink.so", "CommonLib/TileBank.so"})
            ASSERT_TRUE(root.CopyFromBuildRoot(lib)) << lib;
        // Keeps what is stored under the user's configuration folder inside the test's root.
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            switch (msg) {
            case deskapi::VNTR_ROOTFOLDER:
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            case deskapi::VNTR_FOLDER:
                // The answer is a bare pointer, so the text is kept in a member that outlives this
                // call; the next folder question overwrites it.
                folder = plat::AppFolder(static_cast<int>(l));
                // Folders are handed out without their trailing slash.
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            case deskapi::VNTR_LOADLIBRARY:
                return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
            default:
                return 0;
            }
        });
        deskApi = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi);
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
        // The host must be registered before the link and the module frame are set up, as their
        // questions for folders and libraries are answered by it.
        registerHost(host);

        server.ServeLogins({});
        // A fatal assertion in a helper only leaves the helper; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(root.Path(), server));
        // Two symbols are announced, but only 2330 gets a price. The board test relies on that: it
        // looks for 600.00 (sent as 60000) and for the "--" of a symbol without a price.
        const std::string frames =
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2317,flag=1,name=" + plat::Utf8ToCp950("鴻海") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,") +
            QuoteServer::RealTimeFrame(1, "2330", 2, QuoteServer::Field(4, 60000) + QuoteServer::Field(5, 59000));
        ASSERT_TRUE(server.Send(frames));
        // Sending only puts the frames on the way. The tests may start once both symbols are in
        // the store and the price of 2330 has arrived.
        ASSERT_TRUE(PumpUntil([&] {
            records::TQuoteSymbolRecord* tsmc = Find("2330");
            return tsmc && Find("2317") && UnderFieldsLock([&] { return tsmc->LAST > 0; });
        }));
        moduleframe::Attach();
        tileLog = reinterpret_cast<const char* (*)(bool)>(
            GetProcAddress(LoadLibrary((root.Path() + "CommonLib/TileBank.so").c_str()), "TileBankNoticeLog"));
        ASSERT_NE(tileLog, nullptr);
        tileLog(true);
    }

    // Takes things down against the order of SetUp: the form first, while the link and the host it
    // uses are still there, then the module frame, the link, DeskApi and the host window. The null
    // checks matter because TearDown also runs after a SetUp that stopped half way.
    void TearDown() override
    {
        if (form)
            form->Free();
        // Lets events left over from the form's end run before the frame and the link go.
        PumpEvents();
        moduleframe::Detach();
        CloseQuoteLink();
        if (registerHost)
            registerHost(0);
        if (deskApi)
            FreeLibrary(deskApi);
        DestroyWindow(host);
        unsetenv("XDG_CONFIG_HOME");
    }

    static records::TQuoteSymbolRecord* Find(const char* code)
    {
        // Exchange 1 and sub-exchange 0 match the exc=1 and sexc=0 of the frames sent in SetUp.
        // The code must fit into sno with its closing zero.
        records::TSymbolKey key{1, 0, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }

    // Not part of SetUp, so that a test can write the settings the form reads at its start. The
    // form has no owner: the test or TearDown frees it.
    void Open()
    {
        form = CreateForm<TMessageForm>(nullptr);
        PumpEvents();
    }

    // A message over several frames, its head announced to the centre.
    records::TMessageHead* Push(const std::string& id, int kind, const std::string& subject, const std::string& body,
                                const std::string& extra = "sndd=20260310 093015,exprd=20991231,")
    {
        // The wait below looks for a higher count, so each push has to add a head; an id already
        // in the store may not raise it.
        const int before = heads();
        EXPECT_TRUE(server.Send(
            QuoteServer::MessageFrames(1, id, kind, plat::Utf8ToCp950(subject), plat::Utf8ToCp950(body), 9, extra)));
        EXPECT_TRUE(PumpUntil([&] { return heads() > before; }));
        records::TMessageHead* head = Head(id);
        // The centre has had its notice: it shows the message, or its pop-up lists it first.
        if (form) {
            // The head is in the store before the centre has handled its notice, so a test that
            // went on at once could see the old state. Without a form only the store is waited
            // for.
            EXPECT_TRUE(PumpUntil(
                [&] { return form->CurrentHead() == head || (form->Popup() && form->Popup()->LineHead(0) == head); }));
        }
        return head;
    }
    int heads()
    {
        int n = 0;
        // The callback is a plain function pointer and can capture nothing, so the counter travels
        // through the data argument. Deleted heads are counted too.
        pricelink::GetMessageHead([](void*, void* data) { ++*static_cast<int*>(data); }, &n);
        return n;
    }
    static records::TMessageHead* Head(const std::string& id)
    {
        // The pair carries the wanted id in and the found head out. The walk is not stopped at a
        // match, so the last head with that id wins; null means there is none.
        std::pair<std::string, records::TMessageHead*> found{id, nullptr};
        pricelink::GetMessageHead(
            [](void* item, void* data) {
                auto* f = static_cast<std::pair<std::string, records::TMessageHead*>*>(data);
                auto* h = static_cast<records::TMessageHead*>(item);
                if (h->MsgId == f->first)
                    f->second = h;
            },
            &found);
        return found.second;
    }
    std::string MessageFile(const std::string& name) const { return root.Path() + "Quote/Message/" + name; }

    // Declared first and so destroyed last: the folder is still there while the other members go.
    plat::test::TempAppRoot root;
    QuoteServer server;
    HWND host = 0;
    HMODULE deskApi = 0;
    HWND (*registerHost)(HWND) = nullptr;
    const char* (*tileLog)(bool) = nullptr;
    std::string folder;
    TMessageForm* form = nullptr;
};

TEST_F(MessageCentre, ANewMessageShowsAtOnceAndItsReadFlagReachesTheStore)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Creating the form only makes it listen; the first message brings it up.
    EXPECT_FALSE(form->isVisible());
    // An empty list means that each handler named in the control rows found its method.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
    records::TMessageHead* head = Push("M001", 2, "盤後公告", "<p>Hello 今日收盤</p>");
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return form->isVisible() && form->CurrentHead() == head; }));
    EXPECT_EQ(form->Label1->Caption(), "盤後公告");
    EXPECT_TRUE(form->WebBrowser1->isVisible());
    EXPECT_NE(form->WebBrowser1->PlainText().find("Hello 今日收盤"), std::string::npos);
    EXPECT_TRUE(head->HadRead);
    // HadRead is what the window shows; Modified goes with it, and the end of this test sees the
    // flag arrive in the file.
    EXPECT_TRUE(head->Modified);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // The full window with the list of messages.
    Push("M002", 2, "第二則", "<p>second</p>");
    form->RunCommand(102);
    EXPECT_TRUE(form->FullMode());
    // One header row and two messages. The newest comes first, so M002 is row 1 and M001 row 2;
    // Cell takes the column before the row.
    EXPECT_EQ(form->StringGrid1->RowCount(), 3);
    EXPECT_EQ(form->StringGrid1->Cell(0, 1), "M002");
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "20260310");
    // The time part 093015 of the send time, in the same form as a pop-up line.
    EXPECT_EQ(form->StringGrid1->Cell(2, 1), "09.30:15  ");
    EXPECT_EQ(form->StringGrid1->Cell(3, 2), "盤後公告");
    form->resize(760, 520);
    modulewindows::Shot(form, "noticeboard-centre.png");

    form->Free();
    // Cleared so that TearDown does not free the form a second time.
    form = nullptr;
    // The store writes its heads at the end of the link, so the file can be read for the flag only
    // after this.
    CloseQuoteLink();
    plat::test::PythonIni ini(MessageFile("MessageHead.ini"), false, "cp950");
    EXPECT_EQ(ini.Find("M001", "HadRead"), "1") << root.Read("Quote/Message/MessageHead.ini");
}

TEST_F(MessageCentre, AKindFourMessageHidesThePaneAndStaysUnread)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    records::TMessageHead* head = Push("ORD1", 4, "委託通知", "order body");
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return form->CurrentHead() == head; }));
    EXPECT_EQ(form->Label1->Caption(), "委託通知");
    EXPECT_FALSE(form->WebBrowser1->isVisible());
    // Only a message whose content was shown becomes read; this kind shows just its title.
    EXPECT_FALSE(head->HadRead);
    // With no bulletin at all the bulletin button shows the no-message title.
    form->InquiryButtonClick(form->BulletinButton);
    EXPECT_EQ(form->Label1->Caption(), noticeboard::Texts().NoMessageTitle);
    EXPECT_FALSE(form->WebBrowser1->isVisible());
    // Only the header row is left, as the one message is no bulletin.
    EXPECT_EQ(form->StringGrid1->RowCount(), 1);
}

TEST_F(MessageCentre, LastAndNextWrapAroundTheList)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* a = Push("A1", 2, "一", "<p>1</p>");
    auto* b = Push("A2", 2, "二", "<p>2</p>");
    auto* c = Push("A3", 2, "三", "<p>3</p>");
    form->InquiryButtonClick(form->InquiryButton);
    // Newest first: the list holds 3, 2, 1.
    ASSERT_EQ(form->ShownList(), (std::vector<records::TMessageHead*>{c, b, a}));
    // Row 0 is the header, so row 3 is the oldest message, a.
    form->StringGrid1->SelectRow(3);
    EXPECT_EQ(form->CurrentHead(), a);
    // Next goes down the list to older messages. From a, the last row, it wraps to c at the top;
    // the Last button then wraps back to a and goes up to b.
    form->NextButton->Click();
    EXPECT_EQ(form->CurrentHead(), c);
    form->LastButton->Click();
    EXPECT_EQ(form->CurrentHead(), a);
    form->LastButton->Click();
    EXPECT_EQ(form->CurrentHead(), b);
}

TEST_F(MessageCentre, ABulletinIsShownFromItsCopyWhichGoesWithTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* head = Push("B1", 1, "公告", "<h1>本日公告內容</h1>");
    ASSERT_TRUE(PumpUntil([&] { return form->CurrentHead() == head; }));
    EXPECT_EQ(form->Label1->Caption(), noticeboard::Texts().BulletinTitle);
    EXPECT_FALSE(form->LastButton->isEnabled());
    // The body is stored as B1.url and shown from a copy named B1.htm. At the end of this test
    // only the copy is gone.
    EXPECT_TRUE(FileExists(MessageFile("B1.htm")));
    EXPECT_NE(form->WebBrowser1->PlainText().find("本日公告內容"), std::string::npos);
    // A copy made earlier is not replaced; showing it again lists it again.
    root.Write("Quote/Message/B1.htm", "kept");
    // The count grows by one with each showing, even when the file was already there and was left
    // alone.
    const std::size_t copies = form->PaneCopies().size();
    form->DisplayMessage(head);
    EXPECT_EQ(root.Read("Quote/Message/B1.htm"), "kept");
    EXPECT_EQ(form->PaneCopies().size(), copies + 1);
    form->Free();
    form = nullptr;
    EXPECT_FALSE(FileExists(MessageFile("B1.htm")));
    EXPECT_TRUE(FileExists(MessageFile("B1.url")));
}

TEST_F(MessageCentre, ABoardMessageGetsItsPageAndItsInvestmentBoard)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The body names three symbols, of which 9999 is unknown to the store, and sbjid=3 chooses the
    // board FreeBoard_3.
    auto* head =
        Push("BRD7", 3, "精選看盤", "sno=1:0:2330|1:0:2317|1:0:9999|", "sndd=20260310 093015,exprd=20991231,sbjid=3,");
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return form->CurrentHead() == head; }));
    ASSERT_TRUE(FileExists(MessageFile("BRD_BRD7.htm")));
    const std::string text = form->WebBrowser1->PlainText();
    for (const char* piece : {"2330", "台積電", "600.00", "2317", "鴻海", "--", "精選看盤"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    EXPECT_EQ(text.find("9999"), std::string::npos) << "a symbol the store does not know is left out";
    EXPECT_TRUE(head->HadRead);
    // The log holds the name in code page 950, so the expected text is converted first. The list
    // has the two known symbols only, joined by a semicolon.
    EXPECT_NE(
        std::string(tileLog(false)).find("INVEST|" + plat::Utf8ToCp950("精選看盤") + "|INVEST|3|1||1,0,2330;1,0,2317"),
        std::string::npos)
        << tileLog(false);
    plat::test::PythonIni ini(root.Path() + "ChildForms/TickerWall/AllBoard/INVEST.ini");
    EXPECT_EQ(ini.Find("FreeBoard_3", "cName"), "精選看盤");
    EXPECT_EQ(ini.Find("SymList_3", "Item_001"), "1,0,2317");
    // The first board message also makes the other boards, each with "NULL" in place of a list.
    EXPECT_EQ(ini.Find("FreeBoard_0", "cList"), "NULL");
    form->RunCommand(103);
    form->resize(760, 520);
    modulewindows::Shot(form, "noticeboard-board.png");
    // The page is kept: a second showing does not build it again.
    tileLog(true);
    form->DisplayMessage(head);
    // An empty log shows that TileBank was not told a second time.
    EXPECT_STREQ(tileLog(false), "");
}

TEST_F(MessageCentre, TheSettingsPlaceAndNameTheWindow)
{
    // Both files have to be there before Open, as the form reads them when it starts.
    root.Write("System/NoticeBoardCfg.Ini",
               "[Config]\nIAButton=0\nWidth=640\nHeight=480\n[System]\nCaption=Vantoro  即時訊息\n");
    root.Write("Config/NoticeBoard.Ini", "[Config]\nLeft=-5\nTop=30\n[System]\nCaption=交易訊息中心\n");
    ASSERT_NO_FATAL_FAILURE(Open());
    // The saved Left of -5 is not used and the window is centred for its width of 640, while the
    // saved Top of 30 holds. IAButton=0 takes the board button away.
    EXPECT_EQ(form->Left(), (Screen->Width() - 640) / 2);
    EXPECT_EQ(form->Top(), 30);
    EXPECT_EQ(form->width(), 640);
    EXPECT_FALSE(form->BoardButtonShown());
    // The system file's caption holds after the start (it is read again at each language change).
    EXPECT_EQ(form->Caption(), "Vantoro" + noticeboard::Texts().CaptionSuffix);
    // The part kept is no fixed number of characters: three of these six stay, but all five of
    // "abc交易" do.
    EXPECT_EQ(TMessageForm::BuildCaption("交易訊息中心", "-X"), "交易訊-X");
    EXPECT_EQ(TMessageForm::BuildCaption("ab交易", "-X"), "ab交易-X");
    EXPECT_EQ(TMessageForm::BuildCaption("abc交易", "-X"), "abc交易-X");
    EXPECT_EQ(TMessageForm::BuildCaption("abcdef交易", "-X"), "abcdef-X") << "never half a character";
    EXPECT_EQ(TMessageForm::BuildCaption("Vantoro  即時訊息", "  即時訊息"), "Vantoro  即時訊息");

    // The settings panel: the pop-up choice and the sound file, saved by OK.
    form->SetupButtonClick(form->SetupButton);
    EXPECT_TRUE(form->SettingsShown());
    form->RadioButtonSmall->setChecked(true);
    form->RadioButtonSmallClick(form->RadioButtonSmall);
    // Default takes the pop-up choice back, so it is made once more before OK saves it.
    form->ButtonDefaultClick(form->ButtonDefault);
    EXPECT_FALSE(form->PopupMode());
    form->RadioButtonSmallClick(form->RadioButtonSmall);
    form->RadioButtonSmall->setChecked(true);
    form->ButtonOkClick(form->ButtonOk);
    EXPECT_FALSE(form->SettingsShown());
    // Read through a new object, so the values must have reached the disk and not just the form's
    // memory.
    TMemIniFile saved(root.Path() + "Config/NoticeBoard.Ini");
    EXPECT_TRUE(saved.ReadBool("System", "以小視窗顯示", false));
    EXPECT_EQ(saved.ReadString("System", "通知音效檔名", ""), root.Path() + "warning.wav");
}

TEST_F(MessageCentre, HeadIdsThatWouldNameOtherFilesNameNone)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The place "../../secret" with the ending htm would lead to from Quote/Message: two folders
    // up is the root. An id taken as a path would show this text.
    root.Write("secret.htm", "<p>secret</p>");
    for (const char* id : {"../../secret", "a/b", "x\ny", ""}) {
        for (std::uint32_t kind : {1u, 2u, 3u}) {
            // These heads live on the stack and never enter the store, so the form has to refuse
            // them by their id alone.
            records::TMessageHead head;
            head.MsgId = id;
            head.MsgType = kind;
            EXPECT_FALSE(form->DisplayMessage(&head)) << id << " " << kind;
            EXPECT_FALSE(form->WebBrowser1->isVisible());
            EXPECT_EQ(form->BoardPagePath(&head), "");
        }
    }
    EXPECT_TRUE(form->PaneCopies().empty());
    EXPECT_FALSE(FileExists(root.Path() + "secret.url"));
}

TEST_F(MessageCentre, InPopUpModeAMessagePopsUpAndABulletinStillOpensTheCentre)
{
    root.Write("Config/NoticeBoard.Ini", "[System]\n以小視窗顯示=1\n");
    // With this clock the time moves only by Advance, so the slide can be followed step by step
    // whatever the speed of the machine.
    plat::ManualClock clock;
    plat::SetClock(&clock);
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* first = Push("P1", 2, "第一則", "<p>1</p>");
    ASSERT_TRUE(PumpUntil([&] { return form->Popup() && form->Popup()->isVisible(); }));
    EXPECT_FALSE(form->isVisible());
    TMessageSmallForm* popup = form->Popup();
    EXPECT_EQ(popup->size(), QSize(304, 114));
    EXPECT_TRUE(popup->Rising());
    EXPECT_EQ(popup->LineHead(0), first);
    // With one message the second line has no head and is hidden.
    EXPECT_FALSE(popup->Label2->isVisible());
    // A second message while it rises refreshes the lines without starting the motion again.
    clock.Advance(175);
    PumpEvents();
    // Noted between the two messages: the second may change the lines, but neither the position
    // nor the interval.
    const int top = popup->Top();
    const int interval = popup->TimerInterval();
    auto* board = Push("P2", 3, "看盤", "sno=1:0:2330|", "sndd=20260310 101500,exprd=20991231,sbjid=13,");
    ASSERT_TRUE(PumpUntil([&] { return popup->LineHead(0) == board; }));
    EXPECT_EQ(popup->Top(), top);
    EXPECT_EQ(popup->TimerInterval(), interval);
    EXPECT_EQ(popup->LineHead(0), board);
    EXPECT_EQ(popup->LineHead(1), first);
    // The send time 101500 gives the start, sbjid=13 gives board name 3 (13 % 10), and the subject
    // follows the format's two closing spaces.
    EXPECT_EQ(popup->Label1->Caption(), "10.15:00  看盤" + noticeboard::Texts().BoardNames[3] + "  看盤");
    EXPECT_TRUE(FileExists(MessageFile("BRD_P2.htm"))) << "a board line has its page";
    // Each round goes 1 ms past the current interval, so one tick falls due. A rise of 100 pixels
    // in steps of 16 ends at the eighth tick; the limit of 20 only keeps a stuck slide from
    // looping for ever.
    for (int i = 0; i < 20 && popup->TimerRunning(); ++i) {
        clock.Advance(popup->TimerInterval() + 1);
        PumpEvents();
    }
    EXPECT_FALSE(popup->TimerRunning());
    EXPECT_EQ(popup->Top(), popup->RestTop());
    modulewindows::Shot(popup, "noticeboard-popup.png");

    // A click on a line opens the centre on its message.
    QTest::mouseClick(popup->Label2, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentHead(), first);
    // The click left the centre open. It is hidden so that its being visible below can only come
    // from the bulletin.
    form->Hide();
    // A bulletin opens the centre itself.
    auto* bulletin = Push("P3", 1, "公告", "<p>b</p>");
    ASSERT_TRUE(PumpUntil([&] { return form->isVisible(); }));
    EXPECT_EQ(form->CurrentHead(), bulletin);
    // The clock is a local of this test, so the global pointer to it is taken back before it goes.
    plat::SetClock(nullptr);
}

TEST(MessagePopup, RestsAboveTheTaskBarOrTheScreensBottom)
{
    // The plain case, 868: the window's height and a gap of 2 pixels above a bar whose top is at
    // 984.
    EXPECT_EQ(TMessageSmallForm::RestTopFor(984, 1024, 114), 984 - 114 - 2);
    // A task bar at the screen's top: 2 pixels above the bottom.
    EXPECT_EQ(TMessageSmallForm::RestTopFor(0, 1024, 114), 1024 - 114 - 2);
    EXPECT_EQ(TMessageSmallForm::LeftFor(1280, 1280, 304), 1280 - 304 - 2);
    // A right edge of 100 is less than the window's width of 304, so the screen's width counts and
    // the result is 974, as with a bar across the whole screen.
    EXPECT_EQ(TMessageSmallForm::LeftFor(100, 1280, 304), 1280 - 304 - 2);
}

} // namespace

} // namespace messageform_test
