// The board page frame offscreen: its tabs and the boards they show, the messages that show a
// board or pass on to the grid form, the host hot keys, the zoom button's room, the warrant list
// from a linked window and the column sets of the field files.
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/setuptickerwall.h"

#include "common/contracts/framemessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/stalebanner.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <memory>

namespace formcateview_test {

extern "C" {
// The test casts the returned TForm to TFormCateView. Mode 0 is used here with no owner, and mode
// 1 with an MDI host as owner.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void SetupParam(TForm* form);
}

namespace {

using walltest::TitleFile;

// Each test starts from the same five titles, written before any frame is opened.
class CateFrames : public walltest::WallHost {
protected:
    void Prepare() override
    {
        // The last number of a title is its tab state: 0 gives no tab, 1 a normal tab, 2 a
        // disabled one. HID has no tab, so page and tab numbers part after the first board: OPT is
        // page 2 but tab 1, and WAR is page 3 but tab 2.
        Root.Write("ChildForms/TickerWall/QuoteSet.ini",
                   TitleFile({{"FUT", "期貨", "FUTURE", 0, 1},
                              {"HID", "隱藏", "WARN", 1, 0},
                              {"OPT", "選擇權", "OPTION", 2, 1},
                              {"WAR", "權證", "WARRANTBOARD", 3, 1},
                              {"TECH", "技術分析", "TECHLINE", 4, 2}}));
    }

    TFormCateView* Open()
    {
        auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
        frame->Show();
        return frame;
    }

    // A grid without a current title gives an empty string, so a comparison fails with a readable
    // message instead of reading through null.
    static std::string Shown(TFormCateView* frame)
    {
        TBoardTitle* title = frame->Grid()->CurrentTitle;
        return title ? title->BoardName : "";
    }

    static QTabBar* Tabs(TFormCateView* frame) { return frame->PageControl2->TabBar(); }
};

// Five pages but four tabs: the page count includes the hidden board, the tab bar does not.
TEST_F(CateFrames, TabsFollowTheTitlesAndAHiddenBoardCanStillBeShown)
{
    TFormCateView* frame = Open();
    ASSERT_EQ(5, frame->PageControl2->PageCount());
    ASSERT_EQ(4, Tabs(frame)->count()) << "the tab-state-0 board has no tab";
    EXPECT_EQ("選擇權", Tabs(frame)->tabText(1).toStdString());
    EXPECT_FALSE(Tabs(frame)->isTabEnabled(3)) << "tab state 2: shown but disabled";
    EXPECT_EQ("FUT", Shown(frame));
    EXPECT_EQ(boardkind::FUTURE, frame->Grid()->AdvColumnGrid1->Tag());

    // Titles() also lists boards without a tab, so HID is found at position 1 here, although tab 1
    // belongs to OPT.
    auto* hidden = static_cast<TBoardTitle*>(frame->Titles()->Items(1));
    frame->Perform(boardmsg::ShowBoard, 0, 0);
    EXPECT_EQ("FUT", Shown(frame)) << "no title: nothing";
    // The message carries the address of the title itself in WPARAM, which is why the zero sent
    // before it means no board.
    frame->Perform(boardmsg::ShowBoard, reinterpret_cast<WPARAM>(hidden), 0);
    EXPECT_EQ("HID", Shown(frame));
    EXPECT_EQ(boardkind::WARN, frame->Grid()->AdvColumnGrid1->Tag());
    EXPECT_EQ(hidden, frame->CurrentTitle());
    EXPECT_TRUE(frame->Panel2->isVisible());

    // The user's click on a tab shows that board.
    QTest::mouseClick(Tabs(frame), Qt::LeftButton, {}, Tabs(frame)->tabRect(1).center());
    EXPECT_EQ("OPT", Shown(frame));

    // The same hidden title as above, but through ShowSingleBoard: ShowBoard left Panel2 visible,
    // and this message hides it.
    frame->Perform(boardmsg::ShowSingleBoard, reinterpret_cast<WPARAM>(hidden), 0);
    EXPECT_EQ("HID", Shown(frame));
    EXPECT_FALSE(frame->Panel2->isVisible()) << "a single board shows without the tab strip";
}

// OPT moves from page 2 to page 3 because a new board is put in front. Keeping the old page number
// would show HID, so the page has to be found again by its caption.
TEST_F(CateFrames, ARebuildKeepsTheTabWithTheSameCaptionThoughItMoved)
{
    TFormCateView* frame = Open();
    QTest::mouseClick(Tabs(frame), Qt::LeftButton, {}, Tabs(frame)->tabRect(1).center());
    ASSERT_EQ("OPT", Shown(frame));
    Root.Write("ChildForms/TickerWall/QuoteSet.ini",
               TitleFile({{"NEW", "新板", "FUTURE", 0, 1},
                          {"FUT", "期貨", "FUTURE", 1, 1},
                          {"HID", "隱藏", "WARN", 2, 0},
                          {"OPT", "選擇權", "OPTION", 3, 1}}));
    // The loader rereads the title file first, and ReloadPages then rebuilds the pages from the
    // new titles. In the other order the rebuild would still see the old set.
    frame->TitleLoader()->Load();
    frame->ReloadPages();
    // The active index counts pages, hidden ones included. OPT is therefore 3 here, while its tab
    // is the third of three, at index 2.
    EXPECT_EQ(3, frame->PageControl2->ActivePageIndex());
    EXPECT_EQ("OPT", Shown(frame));
    EXPECT_EQ(4, frame->Grid()->PageCount);
    // The grid has a title list of its own, which must stay in step with the frame's after a
    // rebuild.
    EXPECT_EQ(frame->Titles()->Count(), frame->Grid()->Titles->Count());

    // A pending page wins over the caption.
    frame->PendingPageIndex = 1;
    // In the new order page 1 is FUT, while the caption of the active page would lead back to OPT
    // on page 3.
    frame->ReloadPages();
    EXPECT_EQ("FUT", Shown(frame));
}

TEST_F(CateFrames, HostHotKeysAskTheGridForTheirBoards)
{
    TFormCateView* frame = Open();
    ASSERT_EQ(1u, HotKeys.count(frame)) << "registered at creation";
    // 119 is the key code of F8. The frame reports the key as handled even when there is no board
    // to show for it.
    EXPECT_TRUE(PressHotKey(frame, 119));
    EXPECT_EQ("FUT", Shown(frame)) << "F8 without a SELECTION board changes nothing";
    EXPECT_TRUE(PressHotKey(frame, 120));
    EXPECT_EQ("TECH", Shown(frame)) << "F9 shows the chart board";
    // The next code, 121, is not one of the frame's keys, so it must be refused.
    EXPECT_FALSE(PressHotKey(frame, 121));
    // After Free the pointer serves just as a lookup key in HotKeys and is not followed.
    frame->Free();
    EXPECT_EQ(0u, HotKeys.count(frame)) << "released when the frame goes";
}

TEST_F(CateFrames, WithoutTheZoomButtonTheTabsTakeTheFullWidth)
{
    TFormCateView* frame = Open();
    // With the zoom button shown, 23 pixels of the width are kept back: 500 leaves 477 for the
    // tabs.
    frame->resize(500, 300);
    plat::test::PumpEvents();
    EXPECT_EQ(500 - 23, frame->PageControl2->width());
    EXPECT_EQ("放大", frame->BitBtn1->Hint());
    frame->BitBtn1->Click();
    ASSERT_EQ(1u, SizeToggles.size()) << "the zoom button asks the host to toggle the size";
    EXPECT_EQ(frame, SizeToggles[0]);

    // The host's child status is changed before each resize, and each resize uses a new width so
    // that a resize event really comes. The frame picks up the zoomed state and the new hint while
    // handling it.
    ChildStatus = 1 << 16;
    frame->resize(520, 300);
    plat::test::PumpEvents();
    EXPECT_TRUE(frame->Zoomed());
    EXPECT_EQ("縮小", frame->BitBtn1->Hint());

    ChildStatus = 4; // embedded in a container: no zoom button
    frame->resize(600, 300);
    plat::test::PumpEvents();
    EXPECT_TRUE(frame->BitBtn1->isHidden());
    // Once the button is hidden its 23 pixels go back to the tabs, so the page control is as wide
    // as the frame.
    EXPECT_EQ(600, frame->PageControl2->width());
}

TEST_F(CateFrames, MessagesForTheGridArePassedOnUnchanged)
{
    TFormCateView* frame = Open();
    std::vector<std::pair<UINT, WPARAM>> seen;
    // The hook returns false, so the grid still handles what it sees. Messages below WM_USER are
    // left out because ordinary window traffic would make the recorded list unpredictable.
    frame->Grid()->HookWindowProc([&](UINT msg, WPARAM w, LPARAM, LRESULT&) {
        if (msg >= WM_USER)
            seen.emplace_back(msg, w);
        return false;
    });
    ::PostMessage(frame->Handle(), WM_QUOTEUPDATE, 11, 12);
    ::PostMessage(frame->Handle(), boardmsg::EasyBoardChanged, 13, 0);
    ::PostMessage(frame->Handle(), FM_CLASSNOTICE, 14, 0);
    ::PostMessage(frame->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, 0);
    ::PostMessage(frame->Handle(), deskapi::VNTR_CUSTOMNOTICE, 3, 0); // a link notice, not the grid's
    // Posted messages arrive when events are pumped. The wait ends at four, and the further pump
    // gives a wrongly forwarded fifth message the chance to show up before the comparison.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return seen.size() >= 4; }));
    plat::test::PumpEvents();
    // The order counts as well as the content. VNTR_CUSTOMNOTICE is forwarded with value 1 but not
    // with value 3, so the frame has to look at WPARAM and not just at the message number.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_QUOTEUPDATE, 11}, {boardmsg::EasyBoardChanged, 13}, {FM_CLASSNOTICE, 14}, {deskapi::VNTR_CUSTOMNOTICE, 1}};
    EXPECT_EQ(expected, seen);
}

TEST_F(CateFrames, AWarrantListFromALinkedWindowReplacesTheListAndShowsTheBoardAgain)
{
    TFormCateView* frame = Open();
    // Tab 2 is the warrant board because HID has no tab. The board must be on show for the grid's
    // rows to follow the new list.
    QTest::mouseClick(Tabs(frame), Qt::LeftButton, {}, Tabs(frame)->tabRect(2).center());
    ASSERT_EQ("WAR", Shown(frame));
    LinkTargets = {frame};

    // The board shows the list's records: zeroed quote records.
    using Record = records::TQuoteSymbolRecord;
    // The lists hold raw pointers into this array, so it has to outlive their use. make_unique
    // zeroes the records.
    auto records = std::make_unique<Record[]>(3);
    TForm* warrants = CreateForm<TForm>();
    TSyncCtrl link(warrants);
    // Sends one item through the link as a real linked window would. The old data is cleared first
    // so that a broadcast carries this item alone. The size is in bytes, so three entries give 24
    // with 8-byte pointers. A failed ASSERT in here leaves the lambda, not the test.
    auto send = [&](std::int32_t id, std::vector<void*> entries) {
        link.ClearData();
        link.AddData(id, static_cast<std::int32_t>(entries.size() * sizeof(void*)), entries.data());
        ASSERT_TRUE(link.Broadcast());
    };
    // Three pointers with a null in the middle: the list closes the gap, so records[2] ends up at
    // position 1.
    send(WarrantListItemId, {&records[0], nullptr, &records[2]});
    ASSERT_EQ(2, frame->WarrantList()->Count()) << "null entries are skipped";
    EXPECT_EQ(&records[2], frame->WarrantList()->Items(1));
    ASSERT_EQ(2, frame->Grid()->WarrantList->Count()) << "the board got the new list";
    EXPECT_EQ(&records[0], frame->Grid()->WarrantList->Items(0));

    send(WarrantListItemId + 1, {&records[1]});
    EXPECT_EQ(2, frame->WarrantList()->Count()) << "another item is ignored";

    // A size that is no whole number of pointers is no warrant list.
    TSyncItem odd{WarrantListItemId, 12, records.get()};
    frame->ReceiveSyncItem(&odd);
    EXPECT_EQ(2, frame->WarrantList()->Count());

    // Two rows are still there from the first list, so neither the foreign item nor the odd-sized
    // one has disturbed the board.
    EXPECT_EQ(2u, frame->Grid()->RowItems.size());
    QLabel* band = frame->Grid()->StaleMark->Label();
    EXPECT_NE(TFormCateData::NoWarrantMatchedText, band->text().toStdString());

    // A search that matched nothing sends one zero byte: the board empties and says so, rather
    // than keep the last search's warrants or wait for quotes of none.
    char zero = 0;
    // One byte is no whole number of pointers either, yet it is not ignored like the 12-byte item:
    // it stands for an empty result and clears both lists.
    TSyncItem nothing{WarrantListItemId, 1, &zero};
    frame->ReceiveSyncItem(&nothing);
    EXPECT_EQ(0, frame->WarrantList()->Count());
    EXPECT_EQ(0, frame->Grid()->WarrantList->Count());
    EXPECT_TRUE(frame->Grid()->RowItems.empty());
    EXPECT_EQ(TFormCateData::NoWarrantMatchedText, band->text().toStdString());
    EXPECT_FALSE(band->isHidden());
    // Warrants again: the note goes.
    send(WarrantListItemId, {&records[1]});
    EXPECT_EQ(1u, frame->Grid()->RowItems.size());
    EXPECT_EQ("", frame->Grid()->StaleMark->Note());
    EXPECT_NE(TFormCateData::NoWarrantMatchedText, band->text().toStdString());

    // Size zero with a null data pointer also empties both lists, and there is nothing to read
    // behind the pointer.
    TSyncItem empty{WarrantListItemId, 0, nullptr};
    frame->ReceiveSyncItem(&empty);
    EXPECT_EQ(0, frame->WarrantList()->Count());
    EXPECT_EQ(0, frame->Grid()->WarrantList->Count());
    warrants->Free();
}

class FieldFiles : public CateFrames {
protected:
    // Gives the field keys in list order, so a whole column set can be compared at once. Every
    // item has to be a TBoardColumn.
    std::vector<std::string> Keys(TList* columns)
    {
        std::vector<std::string> keys;
        for (void* c : columns->Items())
            keys.push_back(static_cast<TBoardColumn*>(c)->FieldKey);
        return keys;
    }
};

TEST_F(FieldFiles, ColumnsComeFromTheUserFileThenTheDefaultFile)
{
    TFormCateView* frame = Open();
    // Position 2 is OPT, as the hidden board takes position 1.
    auto* fut = static_cast<TBoardTitle*>(frame->Titles()->Items(0));
    auto* opt = static_cast<TBoardTitle*>(frame->Titles()->Items(2));
    TList columns;
    // A marker column: as long as its key LAST is still there, the loader has not replaced the
    // list.
    columns.Add(NewBoardColumn("KEEP", "LAST", 0));

    frame->LoadColumnsFromFieldFiles(fut, &columns);
    EXPECT_EQ(std::vector<std::string>{"LAST"}, Keys(&columns)) << "no field files: untouched";

    Root.Write("CustomLib/FieldDefine.ini",
               "[OPT]\nYItemCount=3\nYItem000=NAME\nYItem001=LAST\nYItem002=VOLUME\n"
               "[FUT]\nYItemCount=0\n");
    // The two files are crossed on purpose. FUT has 2 columns in the user file and 0 in the
    // default file, OPT the reverse, so FUT must come from the user file and OPT must fall back to
    // the default one.
    Root.Write("CustomLib/FieldUser.ini", "[FUT]\nYItemCount=2\nYItem000=NAME\nYItem001=NOSUCH\n[OPT]\nYItemCount=0\n");
    frame->LoadColumnsFromFieldFiles(fut, &columns);
    // The unknown key NOSUCH still gets a column at its place. Its Field stays null, so code that
    // uses a column has to allow for that.
    ASSERT_EQ((std::vector<std::string>{"NAME", "NOSUCH"}), Keys(&columns));
    const auto* name = static_cast<TBoardColumn*>(columns.Items(0));
    const auto* unknown = static_cast<TBoardColumn*>(columns.Items(1));
    EXPECT_STREQ("FUT", name->BoardName);
    EXPECT_NE(nullptr, name->Field);
    EXPECT_EQ(nullptr, unknown->Field) << "a key that is no quote field";
    EXPECT_EQ(1, unknown->Index);

    frame->LoadColumnsFromFieldFiles(opt, &columns);
    EXPECT_EQ((std::vector<std::string>{"NAME", "LAST", "VOLUME"}), Keys(&columns)) << "the default file's set";

    Root.Write("CustomLib/FieldUser.ini", "[FUT]\nYItemCount=0\n");
    // The three columns left over are those of OPT, loaded just before, since a load that finds
    // nothing does not clear the list.
    frame->LoadColumnsFromFieldFiles(fut, &columns);
    EXPECT_EQ(3u, Keys(&columns).size()) << "both counts below 1: untouched";

    // The file names just YItem000, yet 100 columns come back: the count decides how many are
    // made, and missing items do not end the reading.
    Root.Write("CustomLib/FieldUser.ini", "[FUT]\nYItemCount=5000\nYItem000=NAME\n");
    frame->LoadColumnsFromFieldFiles(fut, &columns);
    EXPECT_EQ(100, columns.Count()) << "a count above 100 reads 100 columns";
    // TList holds plain pointers, so the columns still in it are deleted by hand.
    for (void* c : columns.Items())
        delete static_cast<TBoardColumn*>(c);
}

// Field is an 8-byte pointer at offset 56, which makes 64 bytes in all. A member added or resized
// before it would move it and fail here.
TEST(BoardColumnRecord, KeepsItsLayout)
{
    EXPECT_EQ(64u, sizeof(TBoardColumn));
    EXPECT_EQ(56u, offsetof(TBoardColumn, Field));
    // The 26 letters are cut to 19, A to S, and the text is still terminated. The index -1, used
    // for hidden columns, must come through unchanged.
    TBoardColumn* column = NewBoardColumn("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "LAST", -1);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRS", column->BoardName);
    EXPECT_EQ(-1, column->Index);
    for (std::uint8_t b : column->Reserved)
        EXPECT_EQ(0, b);
    delete column;
}

// A frame with its tabs in a host frame, as a person sees it; the picture goes beside the test
// programs (build/tests/tickerwall-frame-offscreen.png).
// Events of the module's forms whose handlers are not written yet: each is a control that looks
// live and does nothing. The lists shrink as handlers come; they never grow without a reason.
TEST_F(CateFrames, HandlersNotWrittenYetAreExactlyThese)
{
    TFormCateView* frame = Open();
    EXPECT_EQ(formbuilder::UnboundHandlers(frame), (std::vector<std::string>{}));
    EXPECT_EQ(formbuilder::UnboundHandlers(frame->Grid()), (std::vector<std::string>{}));
    // SetupParam has to run before the setup form can be checked, as the form is reached through
    // the global _SetupTickerWall.
    SetupParam(frame);
    ASSERT_NE(nullptr, _SetupTickerWall);
    EXPECT_EQ(formbuilder::UnboundHandlers(_SetupTickerWall), (std::vector<std::string>{}));
}

// Builds an MDI host by hand, puts a frame in it and saves a picture. The checks are few: the tabs
// are visible, they are wide enough and the file could be written.
TEST_F(CateFrames, PictureOfAFrameWithItsTabs)
{
    TForm* host = CreateForm<TForm>();
    host->SetFormStyle(fsMDIForm);
    host->SetCaption("Frame");
    auto* client = new QMdiArea(host);
    // The area gets its object name before the child is created, so it is already in place when
    // ChildCreate receives the host.
    client->setObjectName("MDIClient");
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);
    host->resize(640, 360);
    host->Show();
    auto* frame = static_cast<TFormCateView*>(ChildCreate(host, 1));
    frame->Show();
    // value(0) gives null for an empty list, so a frame that did not become a subwindow skips the
    // sizing instead of crashing.
    if (QMdiSubWindow* sub = client->subWindowList().value(0))
        sub->setGeometry(10, 10, 600, 320);
    plat::test::PumpEvents();
    EXPECT_TRUE(frame->PageControl2->isVisible());
    EXPECT_GT(frame->PageControl2->width(), 400);
    const QImage image = host->grab().toImage();
    const auto path = std::filesystem::path(walltest::TestLibs()).parent_path() / "tickerwall-frame-offscreen.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    // The frame is freed before the host that owns it, while its owner still exists.
    frame->Free();
    host->Free();
}

} // namespace

} // namespace formcateview_test
