// The menu bar band as the host uses it: the band built in a frame offscreen by the library's
// own objects, its host answered by a message target behind the real DeskApi; its layout
// stream read and written, its bars built from a view group, its pop-up bar and menu following
// pop-up notices, its shared data read from the band settings. The picture goes beside the test
// programs (build/tests/commandstrip-band.png).
#include "common/base/multiview.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/plugincontract.h"
#include "components/forms/formbuilder.h"
#include "components/menus/menuimagelist.h"
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "components/menus/menutoolbar.h"
#include "modules/commandstrip/bandbars.h"
#include "modules/commandstrip/formcommandstrip.h"
#include "modules/commandstrip/formcommondata.h"
#include "modules/commandstrip/menuconfig.h"
#include "modules/commandstrip/shortcaption.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The band interface's exports (commandstrip.cpp is built into this program too).
extern "C" {
// These are declared by hand, and with C linkage the linked name carries no parameter types. A
// changed signature in the band's library would still link here and go wrong at run time, so keep
// both sides in step.
TForm* BandCreate(TComponent* owner, TComponent* parent);
void BandRemove(TForm* form);
void ImportParam(TForm* form, TStream* param);
void ExportParam(TForm* form, TStream* param);
extern TFormCommonData* FormCommonData;
}

namespace commandstrip_test {

namespace {

namespace fs = std::filesystem;
using namespace deskapi;

// The result is the parent of the folder named by VANTORO_TEST_LIBS: /b/tests/libs gives /b/tests.
// Without the variable the relative "libs" has an empty parent, so what is saved there lands in
// the current directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// The length comes from the stream and not from a terminator, since its memory is plain bytes.
std::string Text(const TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// The stream is rewound after the write so that a reader starts at the first byte. An empty text
// leaves an empty stream, which is how NewBand stands for a band without a saved layout.
void Put(TMemoryStream& stream, const std::string& text)
{
    stream.Clear();
    stream.WriteBuffer(text.data(), static_cast<int>(text.size()));
    stream.SetPosition(0);
}

class TestCategory : public TCateInfo { };
class TestLibrary : public TLibInfo { };

// A frame with its band on top of a client, a host behind DeskApi that knows the frame's view
// group, switches views and keeps the notices' registrations.
class BandHost : public ::testing::Test {
protected:
    // The files are in place before the library is loaded, and the host is registered before the
    // frame is made, so a form that asks through DeskApi finds an answer from the start.
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        // The pictures the build draws (tools/draw-icons.py).
        ASSERT_TRUE(root_.CopyFromBuildRoot("Icons/CommandStrip.bmp"));
        root_.Write("MDIBand/CommandStrip_System.ini", "[System]\nCanSetToolBar=1\nMenuFile=Menu.ini\n");
        // Each entry lists its children in the section of its own id: [@01] names @0101 and
        // [@0101] describes it. The CL_FILE of @0201 is the text the menu test expects back in
        // launches_.
        root_.Write("MDIBand/Menu.ini",
                    "[System]\nFileHead=KVTR_MENUKIT\n[MainMenu]\n@01=系統\n@02=下單\n"
                    "[@01]\n@0101=結束程式\n[@0101]\napfn=2\n"
                    "[@02]\n@0201=下單登入\n[@0201]\napfn=99999\nCL_FILE=CustomLib\\TradeGate.dll\n");
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, desk_);
        // The pointer leads into the loaded library, so it may be called only until FreeLibrary in
        // TearDown.
        register_ = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(desk_, "RegisterDeskHost"));
        register_(host_);
        frame_ = CreateForm<TForm>();
        frame_->SetCaption("Frame");
        frame_->resize(900, 300);
        layout_ = new QVBoxLayout(frame_);
        layout_->setContentsMargins(0, 0, 0, 0);
        // category_ and library_ must carry the same Category text: a window's class leads to
        // library_, its Category leads to category_, and that one's Name becomes the caption of
        // the pop-up button.
        category_.Category = "Quote";
        category_.Name = "報價";
        library_.ClassName = "TFormCateView";
        library_.Category = "Quote";
    }
    // The order matters. Bands go first, while the frame, the shared data and the host are still
    // there to serve them. The host is unregistered through register_ before the library that
    // contains it is freed, and its message target is destroyed last.
    void TearDown() override
    {
        for (TFormCommandStrip* band : bands_)
            Remove(band);
        for (TForm* window : windows_)
            window->Free();
        frame_->Free();
        TFormCommonData::DestroyInstance();
        register_(0);
        FreeLibrary(desk_);
        DestroyWindow(host_);
    }

    // A view group of the root with these views (Caption "Caption<n>").
    TMultiViewData* Group(const std::string& name, int viewCount, int views, bool forks = false)
    {
        auto group = std::make_unique<TMultiViewData>(root_.Path() + "MultiFrame/" + name);
        group->Name = name;
        group->Caption = name + " desk";
        // viewCount is what the group allows and views is how many sections its file has. They are
        // separate so that a test can make either one the smaller.
        group->ViewCount = viewCount;
        group->EnableFork = forks;
        std::string text;
        for (int i = 1; i <= views; ++i)
            text += "[V" + std::to_string(i) + "]\nCaption=Caption" + std::to_string(i) + "\n";
        root_.Write("MultiFrame/" + name + "/MultiView.ini", text);
        // Moving the owner into the vector leaves the group itself where it is, so the returned
        // pointer and those given out by Answer survive later additions. The first group added is
        // the one Answer names as the frame's own.
        groups_.push_back(std::move(group));
        return groups_.back().get();
    }

    // The band is listed in bands_ for TearDown to remove. A test that removes one itself must
    // take it off the list first, or it would be removed twice.
    TFormCommandStrip* NewBand(const std::string& stream = std::string())
    {
        // Made and loaded as the host does, through the library's own entry points.
        auto* band = dynamic_cast<TFormCommandStrip*>(BandCreate(frame_, frame_));
        EXPECT_NE(nullptr, band);
        if (!band)
            return nullptr;
        EXPECT_EQ(TFormCommonData::Instance(), FormCommonData);
        layout_->insertWidget(0, band);
        layout_->addStretch(1);
        TMemoryStream params;
        Put(params, stream);
        ImportParam(band, &params);
        bands_.push_back(band);
        // Qt applies a layout through posted events, so they are run here; a test that reads
        // positions right after this call then sees the settled ones.
        frame_->Show();
        plat::test::PumpEvents();
        return band;
    }
    void Remove(TFormCommandStrip* band) { BandRemove(band); }

    // Plays the host. Questions are answered from the fixture's members, requests to act are noted
    // in changes_ and launches_ for the tests to check, and a message not listed gets 0.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l)
    {
        switch (msg) {
        case VNTR_FOLDER:
            // The caller receives a pointer to the characters, so the text must live in a member;
            // a local would be gone on return. The next folder question overwrites it.
            folder_ = plat::AppFolder(static_cast<int>(l));
            // The last character is dropped to give the folder without its closing separator. The
            // test for empty comes first because pop_back on an empty string is undefined.
            if (!folder_.empty())
                folder_.pop_back();
            return reinterpret_cast<LRESULT>(folder_.c_str());
        case VNTR_GETMDIFORM:
            return reinterpret_cast<LRESULT>(frame_);
        case VNTR_FRAMEVIEWGROUP:
            return reinterpret_cast<LRESULT>(groups_.empty() ? nullptr : groups_.front().get());
        case VNTR_FRAMEVIEWITEM:
            return 0;
        case VNTR_ENUMVIEWS:
            // l is an index only when w does not ask for the count. It is not range-checked, so
            // the asker has to stay below the count it was given.
            if (w == VNTR_ENUMCOUNT)
                return static_cast<LRESULT>(groups_.size());
            return reinterpret_cast<LRESULT>(groups_[static_cast<std::size_t>(l)].get());
        case VNTR_ENUMPOPUPS:
            return 0;
        case VNTR_APPPROPERTY: {
            auto* property = reinterpret_cast<tagApplicationProperty*>(l);
            property->Title = "Vantoro";
            property->Version = "1.0.0.0";
            return 1;
        }
        case VNTR_CHANGEVIEW: {
            auto* item = reinterpret_cast<TViewItemData*>(l);
            // A null item is noted as an empty name, so each request leaves exactly one entry.
            changes_.push_back(item ? item->Name : "");
            // The host tells every registered band of the frame's new view.
            for (const auto& [key, notice] : viewNotices_)
                notice.Proc(frame_, item, notice.Data);
            return 1;
        }
        case VNTR_VIEWNOTICE:
            // A record in l registers the key in w, and a null l removes every entry of that key.
            // The record is copied, so the caller's own need not outlive the message.
            if (l)
                viewNotices_.emplace_back(reinterpret_cast<void*>(w), *reinterpret_cast<TViewChangedRecord*>(l));
            else
                std::erase_if(viewNotices_, [w](const auto& e) { return e.first == reinterpret_cast<void*>(w); });
            return 0;
        case VNTR_POPUPNOTICE:
            // The same protocol as for view notices, kept in a list of its own because this
            // callback takes a window and a code instead of a view item.
            if (l)
                popupNotices_.emplace_back(reinterpret_cast<void*>(w), *reinterpret_cast<TPopupFormNoticeRecord*>(l));
            else
                std::erase_if(popupNotices_, [w](const auto& e) { return e.first == reinterpret_cast<void*>(w); });
            return 0;
        case VNTR_LIBRARYINFO:
            // The pointer is turned into its base type before it becomes a number. Whoever casts
            // the number straight back to TLibInfo needs the address of that base part.
            return std::string(reinterpret_cast<const char*>(w)) == library_.ClassName
                ? reinterpret_cast<LRESULT>(static_cast<TLibInfo*>(&library_))
                : 0;
        case VNTR_CATEGORYINFO:
            return std::string(reinterpret_cast<const char*>(w)) == category_.Category
                ? reinterpret_cast<LRESULT>(static_cast<TCateInfo*>(&category_))
                : 0;
        case VNTR_RUNLIBRARY: {
            auto* lines = reinterpret_cast<TStrings*>(l);
            // The launch is noted, not run. A call without a list still adds an empty entry, so
            // the number of launches stays right.
            launches_.push_back(lines ? lines->Values("CL_FILE") : std::string());
            return 1;
        }
        default:
            return 0;
        }
    }

    // Tells the registered listeners that a pop-up window opened (0) or closed (1).
    void PopupNotice(TForm* window, BYTE code)
    {
        // The loop walks a copy because a callback may register or unregister through
        // VNTR_POPUPNOTICE, which changes the list and would invalidate the iterators in use.
        const auto notices = popupNotices_;
        for (const auto& [key, notice] : notices)
            notice.Proc(window, code, notice.Data);
    }

    // Making a window tells nobody about it; the test decides when to call PopupNotice. The name
    // matters: "FormCateView_1" goes with library_, whose class is "TFormCateView", while
    // "Other_1" matches no library here. TearDown frees what is still in windows_.
    TForm* PopupWindow(const std::string& name, const std::string& caption)
    {
        TForm* window = CreateForm<TForm>();
        window->SetName(name);
        window->SetCaption(caption);
        windows_.emplace_back(window);
        return window;
    }

    plat::test::TempAppRoot root_;
    HWND host_ = 0;
    HMODULE desk_ = 0;
    HWND (*register_)(HWND) = nullptr;
    std::string folder_;
    TForm* frame_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<std::unique_ptr<TMultiViewData>> groups_;
    std::vector<std::pair<void*, TViewChangedRecord>> viewNotices_;
    std::vector<std::pair<void*, TPopupFormNoticeRecord>> popupNotices_;
    std::vector<std::string> changes_;
    std::vector<std::string> launches_;
    std::vector<TFormCommandStrip*> bands_;
    std::vector<TForm*> windows_;
    TestCategory category_;
    TestLibrary library_;
};

// The count is written as given and not taken from the bars, so the text may announce more or
// fewer bars than it has. The default version equals TMenuConfig::LayoutVersion.
std::string Layout(const std::string& bars, int count, int version = 20080115)
{
    return "[Property]\nClassName=TFormCommandStrip\nVersion=" + std::to_string(version) +
        "\nToolBarCount=" + std::to_string(count) + "\n" + bars;
}

// Index 0 gives the section [ToolBarItem00]. The height is fixed but must not be zero, since a
// position without a size is dropped on reading.
std::string Bar(int index, const std::string& name, int left, int top, int width, bool visible = true)
{
    return "[" + ToolBarSection(index) + "]\n" + "Name=" + name + "\nLeft=" + std::to_string(left) +
        "\nTop=" + std::to_string(top) + "\nWidth=" + std::to_string(width) +
        "\nHeight=22\nVisible=" + (visible ? "1" : "0") + "\n";
}

TEST(TMenuConfig, ReadsBoundedCountsDropsEmptyPositionsAndIgnoresAForeignClass)
{
    // positions is the number of bars accepted, while count is ToolBarCount as it stands after the
    // read. The two differ when the text announces a number its sections do not bear out.
    struct Case {
        std::string text;
        std::size_t positions;
        int count;
    };
    const std::string three =
        "[ToolBarItem00]\nName=TBMenu\nWidth=5\nHeight=5\n[ToolBarItem01]\nName=TBViews\nWidth=5\n"
        "Height=5\n[ToolBarItem02]\nName=TBControl\nWidth=5\nHeight=5\n";
    // Five announced bars with three sections give 3 positions, and so do two thousand million; -4
    // gives none. The foreign class leaves the default count of 2. In the third text each bar
    // fails for one reason: no name, no width, no height.
    const Case cases[] = {
        {"[Property]\nClassName=TFormCommandStrip\nVersion=1\nToolBarCount=5\n" + three, 3, 5},
        {"[Property]\nClassName=TOther\nToolBarCount=5\n" + three, 0, 2},
        {"[Property]\nClassName=TFormCommandStrip\nToolBarCount=3\n[ToolBarItem00]\nName=\nWidth=5\nHeight=5\n"
         "[ToolBarItem01]\nName=TBViews\nWidth=0\nHeight=5\n[ToolBarItem02]\nName=TBControl\nWidth=5\nHeight=0\n",
         0, 3},
        {"[Property]\nClassName=TFormCommandStrip\nToolBarCount=2000000000\n" + three, 3, 2000000000},
        {"[Property]\nClassName=TFormCommandStrip\nToolBarCount=-4\n" + three, 0, -4},
    };
    for (const Case& c : cases) {
        TStringList lines;
        lines.SetText(c.text);
        TMemIniFile ini{std::string()};
        ini.SetStrings(&lines);
        TMenuConfig config(TFormCommandStrip::BandClassName);
        config.Read(ini);
        EXPECT_EQ(c.positions, config.Positions.size()) << c.text;
        EXPECT_EQ(c.count, config.ToolBarCount) << c.text;
        // The first text says Version=1, yet the object keeps the current number: the version read
        // is not taken over.
        EXPECT_EQ(20080115, config.Version);
    }
}

TEST(ShortenCaption, CutsOnCodePageBytesAtTheLastBlankWithoutSplittingACharacter)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // A limit of 14 less the 4 bytes of " ..." leaves room for 10. In the first text the last
    // blank within them is byte 5, so 4 bytes stay. The second has its blank just outside, so all
    // 10 stay. In the last, five two-byte characters fill the 10 exactly and no byte is added.
    const Case cases[] = {
        {"abcd efghijklmn", "abcd ..."}, // 15 bytes, the blank after byte 4
        {"abcdefghij klmnop", "abcdefghij ..."}, // 17 bytes, the blank is byte 11
        {"short", "short"},
        {"abcdefghijklmn", "abcdefghijklmn"}, // 14 bytes fit
        {"a報價看板報價看板", "a報價看板報 ..."}, // byte 10 starts 報: one more byte
        {"報價看板報價看板報", "報價看板報 ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, ShortenCaption(c.text, 14, " ...")) << c.text;
}

TEST_F(BandHost, ALayoutIsWrittenBackAtTheCurrentVersionAndBarsOnOneRowStand13PixelsApart)
{
    Group("Desk", 4, 2);
    // The saved left edges, 0 and 5, would make the bars overlap, as the menu bar is saved 100
    // wide. The second bar is therefore expected after the menu bar's actual right edge plus the
    // gap, with its saved top kept. The layout goes in as version 1 and must come out as the
    // current one.
    TFormCommandStrip* band = NewBand(Layout(Bar(0, "TBMenu", 0, 2, 100) + Bar(1, "TBViews", 5, 2, 40), 2, 1));
    EXPECT_EQ(band->TBViews->x(), band->TBMenu->x() + band->TBMenu->width() + 13);
    EXPECT_EQ(2, band->TBViews->y());
    TMemoryStream saved;
    ExportParam(band, &saved);
    TStringList lines;
    lines.SetText(Text(saved));
    TMemIniFile ini{std::string()};
    ini.SetStrings(&lines);
    EXPECT_EQ(20080115, ini.ReadInteger("Property", "Version", 0));
    EXPECT_EQ("V1", ini.ReadString("Property", "ActiveName", ""));
    // A section is expected for each control standing in the control bar, not just for the two
    // bars the layout named.
    EXPECT_EQ(band->ControlBar1->ControlCount(), ini.ReadInteger("Property", "ToolBarCount", 0));
    EXPECT_EQ("TBMenu", ini.ReadString("ToolBarItem00", "Name", ""));
}

TEST_F(BandHost, TheForkBarShowsWhenSavedVisibleAndIsHiddenOnAFirstImportWithoutIt)
{
    Group("Desk", 4, 2);
    TFormCommandStrip* shown = NewBand(Layout(Bar(0, "TBForks", 0, 2, 22), 1));
    EXPECT_FALSE(shown->TBForks->isHidden());
    // This layout names only the menu bar, so the fork bar has no saved visibility to restore.
    // Both bands stand in the same frame, which shows that the state belongs to the band and is
    // not shared.
    TFormCommandStrip* hidden = NewBand(Layout(Bar(0, "TBMenu", 0, 2, 100), 1));
    EXPECT_TRUE(hidden->TBForks->isHidden());
}

TEST_F(BandHost, TheOptionsMenuListsTheBarsAndUncheckingHidesOnlyABarWithAPosition)
{
    Group("Desk", 4, 2);
    TFormCommandStrip* band = NewBand(Layout(Bar(0, "TBMenu", 0, 2, 100) + Bar(1, "TBViews", 120, 2, 40), 2));
    ASSERT_EQ(band->PopupMenuOption, band->ControlBar1->PopupMenu());
    // The handler is called directly in place of opening the menu; the entries checked next are
    // there once it has run.
    band->PopupMenuOptionPopup();
    const auto items = band->PopupMenuOption->actions();
    ASSERT_EQ(2 + band->ControlBar1->ControlCount(), items.size());
    EXPECT_EQ("儲存工具列設定至檔案", items[0]->text().toStdString());
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ("主選單列", items[2]->text().toStdString());
    // An entry is found by the bar object kept in its data, because its text is a caption and not
    // the bar's name. The save command and the separator fail the null test and are passed over.
    auto itemFor = [&](const std::string& name) -> QAction* {
        for (QAction* a : band->PopupMenuOption->actions())
            if (a->data().value<QObject*>() && a->data().value<QObject*>()->objectName().toStdString() == name)
                return a;
        return nullptr;
    };
    itemFor("TBViews")->trigger();
    EXPECT_TRUE(band->TBViews->isHidden());
    itemFor("TBControl")->trigger(); // no saved position: only the check mark changes
    EXPECT_FALSE(band->TBControl->isHidden());
}

TEST_F(BandHost, SavingToAFileKeepsItsOtherSections)
{
    Group("Desk", 4, 2);
    TFormCommandStrip* band = NewBand();
    const std::string file = root_.Write("MDIBand/CommandStrip_Mine.ini", "[Other]\nKey=kept\n");
    // Replaces the file dialog: it checks the suggested name, which is built from the group name
    // "Desk", and returns a file that already has content.
    band->PickSaveFile = [&](const std::string&, const std::string& name) {
        EXPECT_EQ("CommandStrip_Desk.ini", name);
        return file;
    };
    // The recorder has to exist before the click, so that the closing message is caught and can be
    // checked.
    plat::test::MessageBoxRecorder boxes;
    band->SaveConfigToFileClick();
    TMemIniFile saved(file);
    EXPECT_EQ("kept", saved.ReadString("Other", "Key", ""));
    EXPECT_EQ("TFormCommandStrip", saved.ReadString("Property", "ClassName", ""));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("工具列設定已儲存。", boxes.Shown()[0].text);
}

TEST_F(BandHost, ViewButtonsFollowTheViewCountSwitchTheFrameAndCaptionIt)
{
    struct Case {
        int viewCount;
        int views;
        int buttons;
    };
    for (const Case c : {Case{3, 5, 3}, Case{5, 3, 3}}) {
        // The previous band was removed at the end of the last turn, so none is left that could
        // still use the old group.
        groups_.clear();
        Group("Desk", c.viewCount, c.views);
        TFormCommandStrip* band = NewBand();
        // The smaller number wins in both cases: 3 allowed of 5 views, and 3 views where 5 are
        // allowed, each give 3 buttons and the hidden LoadView.
        EXPECT_EQ(c.buttons + 1, band->TBViews->ButtonCount()); // LoadView, then the views
        EXPECT_TRUE(band->TBViews->Buttons(0)->isHidden());
        EXPECT_TRUE(band->TBViews->Buttons(1)->Down());
        // Taken off the list before it is removed, so that TearDown does not remove it again.
        bands_.pop_back();
        Remove(band);
    }
    TFormCommandStrip* band = NewBand();
    // Button 0 is LoadView, so button 2 is the second view, V2. The click reaches Answer, whose
    // notice back to the band moves the pressed state and sets the caption.
    band->TBViews->Buttons(2)->click();
    EXPECT_EQ("V2", changes_.back());
    EXPECT_TRUE(band->TBViews->Buttons(2)->Down());
    EXPECT_FALSE(band->TBViews->Buttons(1)->Down());
    EXPECT_EQ("Vantoro / Caption2 / v1.0.0.0", frame_->Caption());
}

TEST_F(BandHost, TheForkBarHasOneButtonPerForkAndRunsItsLaunchList)
{
    Group("Desk", 4, 1, true);
    // Three sections start with "Fork." and make the three buttons; [NotAFork] makes none.
    // Fork.Order has no CL_FILE of its own but points with Params to [OrderLaunch], whose list is
    // what the second button must launch.
    root_.Write("MultiFrame/Desk/ForkConfig.ini",
                "[Fork.Board]\nShortName=B\nDescription=看盤\nCL_FILE=ChildForms\\TickerWall.dll\n"
                "[Fork.Order]\nParams=OrderLaunch\n[OrderLaunch]\nCL_FILE=ChildForms\\TradePad.dll\n"
                "[Fork.Third]\nCL_FILE=CustomLib\\ChordMap.dll\n[NotAFork]\nCL_FILE=x.dll\n");
    TFormCommandStrip* band = NewBand(Layout(Bar(0, "TBForks", 0, 2, 22), 1));
    ASSERT_EQ(3, band->TBForks->ButtonCount());
    EXPECT_EQ(2, band->TBViews->ButtonCount()); // LoadView and the one view
    EXPECT_FALSE(band->TBForks->isHidden());
    EXPECT_EQ("看盤", band->TBForks->Buttons(0)->Hint());
    band->TBForks->Buttons(1)->click();
    ASSERT_EQ(1u, launches_.size());
    EXPECT_EQ("ChildForms\\TradePad.dll", launches_[0]);
}

TEST_F(BandHost, TheFrameCaptionNamesTheGroupWhenThereAreTwo)
{
    Group("Desk", 4, 2);
    Group("Night", 4, 2);
    NewBand();
    // With a second group the caption puts the group's own caption before the view's; with one
    // group it shows the view alone.
    EXPECT_EQ("Vantoro / Desk desk - Caption1 / v1.0.0.0", frame_->Caption());
}

TEST_F(BandHost, PopupWindowsFillTheBarAndTheMenuAndOverflowShortensTheBarsCaption)
{
    Group("Desk", 4, 2);
    TFormCommandStrip* band = NewBand();
    QMenu* menu = TFormCommonData::Instance()->MenuPopupWindow;
    ASSERT_EQ(1, menu->actions().size());
    EXPECT_EQ("--", menu->actions()[0]->text().toStdString());
    TForm* board = PopupWindow("FormCateView_1", "看盤 報價看板 上市類股一覽");
    PopupNotice(board, 0);
    // One window makes four entries: the window, a separator, and the commands to show and to
    // close them all. Without windows the menu holds the single entry "--".
    ASSERT_EQ(4, menu->actions().size());
    EXPECT_EQ("看盤 報價看板 上市類股一覽", menu->actions()[0]->text().toStdString());
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ("顯示所有單視窗", menu->actions()[2]->text().toStdString());
    EXPECT_EQ("關閉所有單視窗", menu->actions()[3]->text().toStdString());
    // Two buttons stand in the bar from the start, so the first window's button has index 2.
    ASSERT_EQ(3, band->TBControl->ButtonCount());
    EXPECT_EQ("報價", band->TBControl->Buttons(2)->Caption()); // the category's name
    board->SetCaption("看盤 新標題");
    // The new title is picked up when the pointer enters the button, as no notice is sent for a
    // changed caption.
    band->ControlBarButtonEnter(band->TBControl->Buttons(2));
    EXPECT_EQ("看盤 新標題", band->TBControl->Buttons(2)->Hint());
    EXPECT_EQ("小視窗", band->SingleWindow->Caption());

    std::vector<TForm*> more;
    // The number of windows that fit depends on fonts and widths, so windows are added until the
    // caption changes. The limit of 40 ends the loop, and the check after it fails if the bar does
    // not overflow.
    for (int i = 0; i < 40 && band->SingleWindow->Caption() != "‥‥‥"; ++i) {
        more.push_back(PopupWindow("Other_" + std::to_string(i + 1), "window " + std::to_string(i)));
        PopupNotice(more.back(), 0);
    }
    EXPECT_EQ("‥‥‥", band->SingleWindow->Caption());
    for (TForm* window : more)
        PopupNotice(window, 1);
    EXPECT_EQ("小視窗", band->SingleWindow->Caption());
    // A window freed before the host's notice leaves the bar and the menu at once; the late
    // notice finds nothing (the window is only compared, never touched).
    TForm* gone = PopupWindow("Gone_1", "gone");
    PopupNotice(gone, 0);
    ASSERT_EQ(4, band->TBControl->ButtonCount());
    // The window just made is the last entry. It leaves the list before it is freed here, so
    // TearDown does not free it twice.
    windows_.pop_back();
    gone->Free();
    EXPECT_EQ(3, band->TBControl->ButtonCount());
    EXPECT_EQ(4, menu->actions().size());
    PopupNotice(gone, 1);
    EXPECT_EQ(3, band->TBControl->ButtonCount());
    PopupNotice(board, 1);
    ASSERT_EQ(1, menu->actions().size());
    EXPECT_EQ("--", menu->actions()[0]->text().toStdString());
    EXPECT_EQ(2, band->TBControl->ButtonCount());
}

TEST_F(BandHost, SharedDataGivesCategoryIconsMenuScaleAndOneDefinitionAFile)
{
    // 32 by 16 pixels hold two square icons, one for each category named in CategoryID, in that
    // order.
    QPixmap strip(32, 16);
    strip.fill(Qt::green);
    strip.save(QString::fromStdString(root_.Path() + "MDIBand/Icons.bmp"));
    root_.Write("MDIBand/CommandStrip_System.ini",
                "[PopupWindowIcon]\nFileName=Icons.bmp\nCategoryID=Quote,Order\n"
                "[MenuFont]\nApply=1\nSize=14\n[System]\nMenuFile=Menu.ini\n");
    TFormCommonData* shared = TFormCommonData::Instance();
    // The two category icons follow two others in the list: Quote is 2, Order is 3, and the count
    // is 4. An unknown or empty category falls back to 1.
    EXPECT_EQ(2, shared->PopupWindowImageIndex("Quote"));
    EXPECT_EQ(3, shared->PopupWindowImageIndex("Order"));
    EXPECT_EQ(1, shared->PopupWindowImageIndex("Other"));
    EXPECT_EQ(1, shared->PopupWindowImageIndex(""));
    EXPECT_EQ(4, shared->ImageListControl->Count());
    int width = 100;
    int height = 18;
    shared->MeasureMenuItem(width, height);
    EXPECT_EQ(117, width); // 100 × 14 / 12, rounded half up
    // 18 × 14 / 12 is exactly 21, so here no rounding takes part.
    EXPECT_EQ(21, height);
    // The band's drop-downs and the pop-up window menu are in the menu font.
    Group("Desk", 4, 1);
    TFormCommandStrip* band = NewBand();
    const auto menus = band->MainMenu1->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (const QMenu* menu : menus)
        EXPECT_EQ(14, menu->font().pixelSize());
    EXPECT_EQ(14, shared->MenuPopupWindow->font().pixelSize());
    // Both calls must give the same object, so bands naming the same file share one definition; an
    // empty name gives null.
    TMenuCollectionItem* first = shared->FindMenuDefinition("a.ini");
    EXPECT_EQ(first, shared->FindMenuDefinition("a.ini"));
    EXPECT_EQ(nullptr, shared->FindMenuDefinition(""));
}

TEST_F(BandHost, TheBandInAFrameShowsItsMenuRunsItsCommandsAndHasNoUnboundHandler)
{
    Group("Desk", 4, 3);
    TFormCommandStrip* band = NewBand();
    ASSERT_EQ(2, band->TBMenu->ButtonCount());
    EXPECT_EQ("系統", band->TBMenu->Buttons(0)->text().toStdString());
    QAction* login = nullptr;
    // The item is looked up by its text one level below the top entries, which is where Menu.ini
    // puts it. Its launch must carry the CL_FILE of [@0201].
    for (QAction* top : band->MainMenu1->actions())
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                if (item->text() == QStringLiteral("下單登入"))
                    login = item;
    ASSERT_NE(nullptr, login);
    login->trigger();
    ASSERT_EQ(1u, launches_.size());
    EXPECT_EQ("CustomLib\\TradeGate.dll", launches_[0]);
    // An empty list means that each event named in the band's control table found its method.
    EXPECT_EQ(formbuilder::UnboundHandlers(band), (std::vector<std::string>{}));
    TForm* board = PopupWindow("FormCateView_1", "看盤");
    PopupNotice(board, 0);
    // The new pop-up button is laid out and painted by posted events, so they run before the
    // picture is taken.
    plat::test::PumpEvents();
    const fs::path shot = TestsFolder() / "commandstrip-band.png";
    EXPECT_TRUE(frame_->grab().save(QString::fromStdString(shot.string()))) << shot;
}

} // namespace

} // namespace commandstrip_test
