// The module's exports as the host calls them (in process): Execute with launch and board
// parameters, the one launched frame, exports given other objects, and the EasyBoards settings.
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/setuptickerwall.h"

#include "common/contracts/plugincontract.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "testsupport/pythonini.h"

#include <QtCore/QPointer>

#include <filesystem>

namespace tickerwallmodule_test {

extern "C" {
// Calls the exported functions directly and checks the frames, the list of board views and the
// global _FormCateView they leave behind. Execute parses a data text naming the board and a
// parameter text for the window, then shows either the shared launched frame or a new one.
// ChildCreate adds frames to the same list, while Terminate and ChildDestroy take them out. The
// last tests leave the windows aside and follow the stored EasyBoards values from the settings
// file to the message posted to the frames.
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void ChildDestroy(TForm* form);
void Terminate(TForm* form);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
void GoSleep(TForm* form);
void WakeUp(TForm* form);
void SetupParam(TForm* form);
void ShortCutEvent(TForm* form, TWMKey* key, bool* handled);
}

namespace {

class WallModule : public walltest::WallHost {
protected:
    void Prepare() override
    {
        // TWSE has page index 0 and is the board a frame shows when no valid name is given, so the
        // tests launch the other two to see a change.
        Root.Write("ChildForms/TickerWall/QuoteSet.ini",
                   walltest::TitleFile({{"TWSE", "上市", "INDUSTRY", 0, 1},
                                        {"FUTURE", "期貨", "FUTURE", 1, 1},
                                        {"OPTION", "選擇權", "OPTION", 2, 1}}));
        // The three values are checked on the grid after Execute, which shows that the settings
        // reached it.
        Root.Write("System/TickerWall.ini", "[System]\nDataMode=1\nPotenialityTime=930\nSystemManager=1\n");
    }

    TFormCateView* Run(const char* data, const char* params)
    {
        // The cast is unchecked: it relies on Execute returning a board frame or null.
        return static_cast<TFormCateView*>(Execute(nullptr, nullptr, data, params));
    }
};

TEST_F(WallModule, ExecuteWithABoardNameShowsThatBoardAloneInTheDefaultPlace)
{
    TFormCateView* frame = Run("QB_NAME=FUTURE", "");
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(frame->Panel2->isVisible()) << "no tabs";
    EXPECT_TRUE(frame->BitBtn1->isHidden());
    // With no window parameters the frame sits at 0, 0 and measures 400 by 300; the placement
    // checks in the next test count on that size.
    EXPECT_EQ(0, frame->Left());
    EXPECT_EQ(0, frame->Top());
    EXPECT_EQ(400, frame->Width());
    EXPECT_EQ(300, frame->Height());
    EXPECT_EQ("看盤", frame->Caption());
    EXPECT_TRUE(frame->isVisible());
    TFormCateData* grid = frame->Grid();
    ASSERT_NE(nullptr, grid->CurrentTitle);
    EXPECT_STREQ("FUTURE", grid->CurrentTitle->BoardName);
    EXPECT_EQ(boardkind::FUTURE, grid->BoardKind);
    EXPECT_TRUE(grid->Launched);
    EXPECT_EQ(1, grid->DataMode);
    EXPECT_EQ(930, grid->PotenialityTime);
    EXPECT_TRUE(grid->SystemManager);

    // Without CL_NEWWINDOW a second Execute reuses the launched frame: the pointer is the same and
    // the list still holds one entry, but board and caption change.
    EXPECT_EQ(frame, Run("QB_NAME=OPTION", "CL_NAME=報價"));
    EXPECT_EQ(1, tickerwall::BoardViews()->Count()) << "listed once";
    EXPECT_EQ(frame, _FormCateView);
    EXPECT_STREQ("OPTION", grid->CurrentTitle->BoardName);
    EXPECT_EQ("報價", frame->Caption());
}

TEST_F(WallModule, NewWindowsStatesAndPlaces)
{
    TFormCateView* shared = Run("QB_NAME=FUTURE", "");
    TFormCateView* a = Run("QB_NAME=FUTURE", "CL_NEWWINDOW=1");
    TFormCateView* b = Run("QB_NAME=FUTURE", "CL_NEWWINDOW=1");
    EXPECT_NE(shared, a);
    EXPECT_NE(a, b);
    // The shared frame and the two new windows make 3; a new window joins the list without
    // replacing _FormCateView.
    EXPECT_EQ(3, tickerwall::BoardViews()->Count());
    EXPECT_EQ(shared, _FormCateView);

    TFormCateView* normal = Run("QB_NAME=FUTURE", "CL_NEWWINDOW=1&CL_WINSTATE=1&CL_WIDTH=320&CL_HEIGHT=200");
    EXPECT_FALSE(normal->isMaximized());
    EXPECT_EQ(320, normal->Width());

    TFormCateView* centred = Run("QB_NAME=FUTURE", "CL_NEWWINDOW=1&CL_WINPOS=7");
    const TRect work = Screen->WorkAreaRect();
    // Position 7 leaves half of the free space on either side: a work area 1920 wide gives (1920 -
    // 400) / 2 = 760.
    EXPECT_EQ((work.Right - work.Left - 400) / 2, centred->Left());
    EXPECT_EQ((work.Bottom - work.Top - 300) / 2, centred->Top());

    // Position 5 puts the frame in the bottom right corner, so its own width and height are taken
    // off the right and bottom edges.
    TFormCateView* corner = Run("QB_NAME=FUTURE", "CL_NEWWINDOW=1&CL_WINPOS=5&CL_WINSTATE=9");
    EXPECT_EQ(work.Right - 400, corner->Left()) << "an unknown state counts as normal";
    EXPECT_EQ(work.Bottom - 300, corner->Top());
}

TEST_F(WallModule, ExecuteWithoutBoardParametersOnlyShowsTheFrame)
{
    TFormCateView* frame = Run("", "");
    EXPECT_TRUE(frame->isVisible());
    // Launched stays false because no board was named, even though the frame is shown.
    EXPECT_FALSE(frame->Grid()->Launched);
    EXPECT_EQ(1, frame->Grid()->DataMode) << "the settings are read first";
    TFormCateView* unknown = Run("QB_NAME=NOSUCH", "CL_NEWWINDOW=1");
    EXPECT_STREQ("TWSE", unknown->Grid()->CurrentTitle->BoardName) << "an unknown board leaves the selection";
    EXPECT_EQ("看盤", unknown->Caption());
}

TEST_F(WallModule, BoardParametersOfTheDataText)
{
    TStringList list;
    list.Add("QB_NAME=OPTION");
    list.Add("QB_CATEGORY=12abc");
    // The second argument is a position in the list, and the result is the text after "=".
    // Position 2 lies past the two lines, so it gives the fallback "TICKERWALL", as a null or
    // empty list does.
    EXPECT_EQ("OPTION", TFormCateView::GetBoardParam(&list, 0));
    EXPECT_EQ("12abc", TFormCateView::GetBoardParam(&list, 1));
    EXPECT_EQ("TICKERWALL", TFormCateView::GetBoardParam(&list, 2));
    EXPECT_EQ("TICKERWALL", TFormCateView::GetBoardParam(nullptr, 0));
    // The number is read from the leading digits, so "12abc" gives 12; a position past the end
    // gives 0.
    EXPECT_EQ(12, TFormCateView::GetBoardParamInt(&list, 1));
    EXPECT_EQ(0, TFormCateView::GetBoardParamInt(&list, 5));
    TStringList none;
    EXPECT_EQ("TICKERWALL", TFormCateView::GetBoardParam(&none, 0));
    EXPECT_EQ(0, TFormCateView::GetBoardParamInt(&none, 1));
}

TEST_F(WallModule, TheLaunchedFrameIsForgottenWhenItCloses)
{
    // QPointer turns null when its object is destroyed, so the test can see the frame go without
    // touching freed memory.
    QPointer<TFormCateView> frame = Run("QB_NAME=FUTURE", "");
    frame->Close();
    // Close does not free the frame at once, so events are pumped until it is gone.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return frame.isNull(); })) << "closing frees the frame";
    EXPECT_EQ(nullptr, _FormCateView);
    EXPECT_EQ(0, tickerwall::BoardViews()->Count());
    TFormCateView* again = Run("QB_NAME=FUTURE", "");
    EXPECT_NE(nullptr, again);
    EXPECT_EQ(again, _FormCateView);

    QPointer<TFormCateView> child = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    EXPECT_EQ(2, tickerwall::BoardViews()->Count());
    // Terminate frees the frame before it returns: the pointer is checked with no events pumped in
    // between.
    Terminate(child);
    EXPECT_TRUE(child.isNull());
    // Destroying the launched frame must also clear _FormCateView, or the next Execute would reuse
    // a freed frame.
    ChildDestroy(again);
    EXPECT_EQ(nullptr, _FormCateView);
    EXPECT_EQ(0, tickerwall::BoardViews()->Count());
}

TEST_F(WallModule, ExportsGivenAnotherObjectDoNothing)
{
    TFormCateView* frame = Run("QB_NAME=FUTURE", "");
    QPointer<TForm> other = CreateForm<TForm>();
    // Capturing starts after the frame was launched, so traces of the launch are not counted.
    plat::DebugCapture trace;
    ImportParam(other, nullptr, nullptr);
    ExportParam(other, nullptr);
    SetupParam(other);
    TWMKey key;
    bool handled = false;
    ShortCutEvent(other, &key, &handled);
    GoSleep(other);
    WakeUp(other);
    EXPECT_TRUE(trace.Lines().empty());
    // The dialog pointer is still null, so SetupParam made no dialog for the foreign form.
    EXPECT_EQ(nullptr, _SetupTickerWall);
    EXPECT_FALSE(handled);

    // A board frame writes its trace; sleeping and waking change nothing.
    ImportParam(frame, nullptr, nullptr);
    // The foreign form left no lines, so the single line here comes from the ImportParam call on
    // the board frame.
    ASSERT_EQ(1u, trace.Lines().size());
    EXPECT_EQ(0u, trace.Lines()[0].find("<TickerWall.dll><ImportParam><"));
    EXPECT_NE(std::string::npos, trace.Lines()[0].find("><FormCateView>"));
    TBoardTitle* shown = frame->Grid()->CurrentTitle;
    GoSleep(frame);
    WakeUp(frame);
    EXPECT_EQ(shown, frame->Grid()->CurrentTitle);
    EXPECT_TRUE(frame->isVisible());

    ChildDestroy(other); // frees whatever form it is given
    EXPECT_TRUE(other.isNull());
}

class EasyBoards : public walltest::WallHost {
protected:
    void Prepare() override
    {
        // One complete entry, one with a part missing and one whose numbers cannot be read.
        Root.Write("Config/TickerWall.ini", "[EasyBoards]\nFUT=Focus,3,4\nOPT=Highlight,5\nBAD=Focus,x,y\n");
    }
    std::string ConfigPath() { return Root.Path() + "Config/TickerWall.ini"; }
};

TEST_F(EasyBoards, StoredValuesReadBack)
{
    // An entry without three parts is dropped whole, so OPT loses its Highlight as well. With
    // three parts the mode is kept and only unreadable numbers fall back, so BAD stays Focus with
    // 1 and 2.
    struct Case {
        const char* name;
        const char* mode;
        int first, second;
    } cases[] = {
        {"FUT", "Focus", 3, 4},
        {"OPT", "Normal", 1, 2}, // two parts
        {"BAD", "Focus", 1, 2}, // not numeric
        {"NONE", "Normal", 1, 2},
    };
    for (const Case& c : cases) {
        // The starting values match no expected result, so an output that was never written fails
        // the check.
        std::string mode = "?";
        std::int32_t first = -9, second = -9;
        EXPECT_TRUE(tickerwall::GetEasyBoard(c.name, mode, first, second));
        EXPECT_EQ(c.mode, mode) << c.name;
        EXPECT_EQ(c.first, first) << c.name;
        EXPECT_EQ(c.second, second) << c.name;
    }
    std::string mode = "kept";
    std::int32_t first = 7, second = 8;
    // An empty name is refused, and the caller's variables keep what they held.
    EXPECT_FALSE(tickerwall::GetEasyBoard("", mode, first, second));
    EXPECT_EQ("kept", mode);
    EXPECT_EQ(7, first);
}

TEST_F(EasyBoards, AChangeIsWrittenAndReachesEveryFrameOnlyWithASource)
{
    auto* one = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    auto* two = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    std::vector<std::pair<TFormCateView*, WPARAM>> posted;
    // Each hook copies its own frame pointer but refers to the one shared list, so posted must
    // outlive the message pumping below.
    for (TFormCateView* f : {one, two})
        f->HookWindowProc([f, &posted](UINT msg, WPARAM w, LPARAM, LRESULT&) {
            if (msg == boardmsg::EasyBoardChanged)
                posted.emplace_back(f, w);
            return false;
        });

    // With the file deleted, any write would bring it back. The new value is therefore compared
    // with what was loaded before, not with the file.
    std::filesystem::remove(ConfigPath());
    EXPECT_TRUE(tickerwall::SetEasyBoard(one->Grid(), "FUT", "Focus", 3, 4));
    plat::test::PumpEvents();
    EXPECT_FALSE(std::filesystem::exists(ConfigPath())) << "an equal value writes nothing";
    EXPECT_TRUE(posted.empty()) << "and posts nothing";

    EXPECT_TRUE(tickerwall::SetEasyBoard(nullptr, "NEW", "Highlight", 2, 6));
    plat::test::PumpEvents();
    EXPECT_TRUE(posted.empty()) << "no source form: nothing posted";
    std::vector<std::string> lines;
    for (const auto& [key, value] : plat::test::PythonIni(ConfigPath()).ItemsOf("EasyBoards"))
        lines.push_back(key + "=" + value);
    // The file comes back with the old entries in their order, the malformed BAD unchanged and NEW
    // at the end.
    EXPECT_EQ((std::vector<std::string>{"FUT=Focus,3,4", "OPT=Highlight,5", "BAD=Focus,x,y", "NEW=Highlight,2,6"}),
              lines);

    EXPECT_TRUE(tickerwall::SetEasyBoard(two->Grid(), "FUT", "Normal", 1, 2));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return posted.size() >= 2; }));
    // The frames hear of the change in the order they were created, the one holding the source
    // grid included; the message carries that grid as its WPARAM.
    EXPECT_EQ(one, posted[0].first);
    EXPECT_EQ(two, posted[1].first);
    EXPECT_EQ(reinterpret_cast<WPARAM>(two->Grid()), posted[0].second);
    TMemIniFile ini(ConfigPath());
    EXPECT_EQ("Normal,1,2", ini.ReadString("EasyBoards", "FUT", ""));
    EXPECT_FALSE(tickerwall::SetEasyBoard(nullptr, "", "Normal", 1, 2));
}

} // namespace

} // namespace tickerwallmodule_test
