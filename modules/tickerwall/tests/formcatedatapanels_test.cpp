// The bars above the grid per board kind, in the classic and the tool-bar layout: which category
// boxes and buttons a kind shows, on which bar, and where the legend goes; a picture of a
// tool-bar PROFILE board.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/boardpagecontrol.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <string>

#include <vector>

namespace formcatedatapanels_test {

using boardgrid::GridForm;
namespace bk = boardkind;

namespace {

// Each test puts one board form into a given kind and then reads which bars, boxes and buttons are
// hidden, where they stand and which panel is their parent. Most go through Layout, which fills a
// shared title and calls LayoutPanels directly, so no board contents are built; the profile tab
// and reserve tests add titles to the grid and build them instead. The same form lives through a
// whole test, so every further layout starts from what the kind before it left behind, and the
// order of the steps is part of what is checked.
struct PanelsFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    TFormCateData* form = nullptr;
    // A member rather than a local of Layout, because the form keeps a pointer to it in
    // CurrentTitle after Layout returns.
    TBoardTitle title = boardgrid::MakeTitle("T", "T", 0, 0);

    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create(700, 260);
    }
    // The grid is reset while title is still alive: title is declared after grid, so it would be
    // destroyed before grid's own destructor runs.
    void TearDown() override { grid.Reset(); }
    // Both title fields are written on every call, defaults included, so a combo count from the
    // previous case cannot carry over. The title and the kind must be set before LayoutPanels,
    // which works from the form's state and takes no arguments.
    void Layout(int kind, int comboCount = 0, int children = 0)
    {
        title.iComboBoxCount = comboCount;
        title.bHaveChild = children;
        form->CurrentTitle = &title;
        form->BoardKind = kind;
        form->LayoutPanels();
    }
};

} // namespace

using BoardPanels = PanelsFixture;

TEST_F(BoardPanels, EachKindShowsItsBoxesAndButtons)
{
    struct Case {
        int kind;
        int comboCount;
        bool panel1, panel4, panel7, combo1, combo2, refresh, alarm, selection;
        int combo2Width; // -1: not checked
    };
    // TWFT stands here twice because its first box depends on the combo count: 0 hides it, 1 shows
    // it. The count alone does not decide for other kinds: FUTURE with 1 still shows no box, and
    // INDUSTRY with 0 shows two.
    const Case cases[] = {
        {bk::FUTURE, 1, true, false, false, false, false, false, false, false, -1},
        {bk::INDUSTRY, 0, true, false, false, true, true, false, false, false, 160},
        {bk::POTENIALITY, 0, true, false, false, true, true, true, false, false, 110},
        {bk::OPTION, 0, false, true, false, true, true, false, false, false, 145},
        {bk::WARN, 0, true, false, false, false, false, false, true, false, -1},
        {bk::TWFT, 0, true, false, false, false, false, false, false, false, -1},
        {bk::TWFT, 1, true, false, false, true, false, false, false, false, -1},
        {bk::SELECTION, 0, true, false, false, true, false, false, false, true, -1},
        {bk::FUTURE2018, 0, false, false, true, false, false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        Layout(c.kind, c.comboCount);
        // The kind and the count together name the case in a failure message; the kind alone would
        // not tell the two TWFT rows apart.
        const std::string at = "kind " + std::to_string(c.kind) + " combos " + std::to_string(c.comboCount);
        // isHidden reads the widget's own flag, so a box is judged by what the layout did to it
        // and not by whether its parents are on screen.
        EXPECT_EQ(c.panel1, !form->Panel1->isHidden()) << at;
        EXPECT_EQ(c.panel4, !form->Panel4->isHidden()) << at;
        EXPECT_EQ(c.panel7, !form->Panel7->isHidden()) << at;
        EXPECT_EQ(c.combo1, !form->ComboBox1->isHidden()) << at;
        EXPECT_EQ(c.combo2, !form->ComboBox2->isHidden()) << at;
        EXPECT_EQ(c.refresh, !form->SpeedButton3->isHidden()) << at;
        EXPECT_EQ(c.alarm, !form->Button7->isHidden()) << at;
        EXPECT_EQ(c.selection, !form->btnFilter->isHidden()) << at;
        EXPECT_FALSE(form->N11.Visible) << at << ": 隱藏換頁 is never offered";
        if (c.combo2Width >= 0) {
            EXPECT_EQ(c.combo2Width, form->ComboBox2->Width()) << at;
        }
        if (c.combo2) {
            // One ComboBox2 serves both bars and has to change parents: OPTION expects it on
            // Panel4, INDUSTRY and POTENIALITY on Panel1.
            EXPECT_EQ(c.panel4 ? form->Panel4 : form->Panel1, form->ComboBox2->parentWidget()) << at;
        }
    }
    // The session panels: the futures pair on the category bar 47 pixels left of the page
    // buttons, the option pair on the option board. The 2018 boards show theirs only for an
    // underlying with a board in the other session, which these boards without contents lack.
    struct Sessions {
        int kind;
        TPanel* futuresOn; // null: hidden
        bool option;
    };
    const Sessions sessions[] = {
        {bk::FUTURE, form->Panel1, false},   {bk::NEWFUTURE, form->Panel1, false}, {bk::FUTURE2018, nullptr, false},
        {bk::INDUSTRY, nullptr, false},      {bk::OPTION, nullptr, true},          {bk::OPTION2018, nullptr, false},
        {bk::OPTIONCHANGE1, nullptr, false},
    };
    for (const Sessions& c : sessions) {
        Layout(c.kind);
        const std::string at = "kind " + std::to_string(c.kind);
        EXPECT_EQ(c.futuresOn != nullptr, !form->PanelDayNight_F->isHidden()) << at;
        EXPECT_EQ(c.option, !form->PanelDayNight_O->isHidden()) << at;
        if (c.futuresOn) {
            EXPECT_EQ(c.futuresOn, form->PanelDayNight_F->parentWidget()) << at;
        }
        if (c.futuresOn == form->Panel1) {
            // The 47 pixels lie between the pair's right edge and SpeedButton4. With the button at
            // 600 and a pair 80 wide, the pair would start at 600 - 80 - 47 = 473.
            EXPECT_EQ(form->SpeedButton4->Left() - form->PanelDayNight_F->Width() - 47, form->PanelDayNight_F->Left());
            EXPECT_TRUE(form->cbtDay_F->Down()) << at << ": the day session pressed again";
        }
        if (c.option) {
            // The option pair is measured by its right edge, which ends 5 pixels before
            // SpeedButton8.
            EXPECT_EQ(form->SpeedButton8->Left() - 5, form->PanelDayNight_O->Left() + form->PanelDayNight_O->Width());
        }
    }
    // The futures bar: the page counter sized to its text between the month box and its button,
    // the session pair on a second line when it would cover the boxes.
    Layout(bk::FUTURE2018);
    EXPECT_EQ(form->Panel7, form->PanelDayNight_F->parentWidget()) << "the 2018 pair sits on the futures bar";
    // As for an underlying with both sessions.
    form->PanelDayNight_F->Show();
    // The page is counted from zero, so 9 of 12 reads "10/12 ", the text measured below.
    form->ShowPageNumber(9, 12);
    // The counter's right edge touches the button, so a longer text has to grow to the left,
    // towards the month box.
    EXPECT_EQ(form->SpeedButton7->Left(), form->Label11->Left() + form->Label11->Width());
    EXPECT_GE(form->Label11->Width(), form->Label11->fontMetrics().horizontalAdvance("10/12 "));
    EXPECT_GE(form->Label11->Left(), form->ComboBox4->Left() + form->ComboBox4->Width());
    EXPECT_EQ(25, form->Panel7->Height()) << "700 pixels hold the bar on one line";
    // The frame and the form both get the new size, and the pending events are run before anything
    // is measured.
    grid.frame->resize(420, 260);
    form->SetBounds(0, 0, 420, 260);
    QCoreApplication::processEvents();
    EXPECT_EQ(420, form->Panel7->Width());
    EXPECT_EQ(50, form->Panel7->Height());
    // The bar has doubled from 25 to 50 pixels, so a top of 25 puts the pair exactly on the second
    // line.
    EXPECT_EQ(25, form->PanelDayNight_F->y());
    EXPECT_GE(form->Label11->Left(), form->ComboBox4->Left() + form->ComboBox4->Width()) << "never over the box";

    // The legend follows the second box on INDUSTRY.
    Layout(bk::INDUSTRY);
    // The boxes stand without a gap from the left edge and the legend follows 4 pixels after them.
    // With the second box 160 wide, as in the table above, the legend starts 164 pixels after the
    // first box ends.
    EXPECT_EQ(form->ComboBox2->Left() + form->ComboBox2->Width() + 4, form->LabelInfo->Left());
    EXPECT_EQ(0, form->ComboBox1->Left());
    EXPECT_EQ(form->ComboBox1->Width(), form->ComboBox2->Left());
}

TEST_F(BoardPanels, PageCounterStandsWholeBesideTheSessionPairAtEveryWidth)
{
    // A futures board in panels of a few widths, the counter with a short and a long text: it is
    // never under the day and night buttons nor cut, and the pair covers no page button.
    Layout(bk::FUTURE);
    // The widths run downwards and the second counter starts at 700 again after 150, so a counter
    // hidden on the narrow bar must also come back.
    const int widths[] = {700, 420, 320, 240, 200, 150};
    // These read "1/1" and "10/12", as the page is counted from zero.
    const std::pair<int, int> counters[] = {{0, 1}, {9, 12}};
    for (const auto& [page, count] : counters) {
        for (const int w : widths) {
            grid.frame->resize(w, 260);
            form->SetBounds(0, 0, w, 260);
            QCoreApplication::processEvents();
            form->ShowPageNumber(page, count);
            // Laid out again after the text is set, so the positions read below belong to both the
            // new width and the new counter.
            form->MDIChildResize();
            const std::string at =
                std::to_string(page + 1) + "/" + std::to_string(count) + " at width " + std::to_string(w);
            // Everything below is measured against w, so the test stops here if the bar did not
            // follow the form.
            ASSERT_EQ(w, form->Panel1->Width()) << at;
            const QRect pair = form->PanelDayNight_F->geometry();
            ASSERT_FALSE(form->PanelDayNight_F->isHidden()) << at;
            EXPECT_GE(pair.left(), 0) << at;
            EXPECT_LE(pair.right(), w) << at << ": the pair stays on the bar";
            for (QWidget* b : std::initializer_list<QWidget*>{form->SpeedButton1, form->SpeedButton2,
                                                              form->SpeedButton4, form->SpeedButton5})
                if (!b->isHidden())
                    EXPECT_FALSE(pair.intersects(b->geometry())) << at << ": " << b->objectName().toStdString();
            // From 240 pixels on the bar holds both; narrower, the counter goes.
            EXPECT_EQ(w < 240, form->Label1->isHidden()) << at;
            // A hidden label's geometry says nothing about the bar, so its place and width are
            // checked only while it is shown.
            if (form->Label1->isHidden())
                continue;
            const QRect label = form->Label1->geometry();
            EXPECT_FALSE(label.intersects(pair)) << at;
            EXPECT_GE(label.left(), 0) << at;
            // The caption is trimmed first: the digits must fit whole, while blanks around them
            // may be cut.
            EXPECT_GE(label.width(),
                      form->Label1->fontMetrics().horizontalAdvance(
                          QString::fromStdString(form->Label1->Caption()).trimmed()))
                << at;
        }
    }
}

TEST_F(BoardPanels, ProfileTabsMoveTheLegendAndTheFuturesBoardEmptiesItsBox)
{
    form->PageIsButton = 1;
    Layout(bk::PROFILE);
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_FALSE(form->Panel3->isHidden());
    EXPECT_EQ(form->Panel5, form->LabelInfo->parentWidget());
    // The same form goes back from tabs to the box, so the legend has to move from Panel5 to
    // Panel1 again.
    form->PageIsButton = 0;
    Layout(bk::PROFILE);
    EXPECT_FALSE(form->Panel1->isHidden());
    EXPECT_EQ(form->Panel1, form->LabelInfo->parentWidget());
    EXPECT_EQ(160, form->ComboBox1->Width());

    // An item put in by hand shows that the futures layout empties the box even with a combo count
    // of 1, though it keeps the box hidden.
    form->ComboBox1->AddItem("left over");
    Layout(bk::FUTURE, 1);
    EXPECT_EQ(0, form->ComboBox1->ItemCount());
}

TEST_F(BoardPanels, ProfileGroupsAsTabsAreNamedByTheirGroupAndAllAsWideAsTheWidest)
{
    // Written before the board is built. The names have one, seven and two characters, so the
    // widest is the middle one and a width taken from the first or last tab would fail.
    root.Write("ChildForms/TickerWall/AllBoard/PROFIL.ini",
               "[Head]\ncCount=3\ncName_0=B0\ncName_1=B1\ncName_2=B2\n"
               "[B0]\ncName=甲\niIndex=0\nbTag=1\n[B1]\ncName=很長的自選群組\niIndex=1\nbTag=1\n"
               "[B2]\ncName=丙丙\niIndex=2\nbTag=1\n");
    form->PageIsButton = 1;
    TBoardTitle* profile = grid.AddTitle("PROFILE", "PROFILE", bk::PROFILE);
    form->Combo1Index[std::size_t(profile->iIndex)] = 7; // beyond the tabs: the first
    grid.Build(profile);
    TBoardPageControl* tabs = form->PageControl1;
    // Tabs 1 and 2 are read by index below, so fewer than three must stop the test.
    ASSERT_GE(tabs->PageCount(), 3);
    int widest = 0;
    const QFontMetrics metrics(tabs->TabBar()->font());
    for (int i = 0; i < tabs->PageCount(); ++i) {
        TBoardTabSheet* tab = tabs->Pages(i);
        // The sheet's name comes from its tag and not from the group's name: tag 2 gives
        // "TabSheet2".
        EXPECT_EQ("TabSheet" + std::to_string(tab->Tag()), tab->Name());
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(tab->Caption())));
    }
    EXPECT_EQ("很長的自選群組", tabs->Pages(1)->Caption());
    // Ten pixels are added to the widest caption, so a text of 98 pixels would give tabs of 108.
    EXPECT_EQ(widest + 10, form->ProfileTabWidth);
    EXPECT_EQ(form->ProfileTabWidth, tabs->TabBar()->tabRect(0).width());
    EXPECT_EQ(tabs->TabBar()->tabRect(1).width(), tabs->TabBar()->tabRect(2).width());
    EXPECT_EQ(0, tabs->ActivePageIndex());
    EXPECT_FALSE(form->Panel3->isHidden());
    EXPECT_EQ(form->Panel5, form->LabelInfo->parentWidget());
}

TEST_F(BoardPanels, TheReserveBoardChoosesTheRunningAccountAndLeavingItEmptiesTheBox)
{
    // The order link's account pairs (zeroed records: no order library is loaded here).
    static records::AccountPairRecord pairs[2]{};
    brokerlink::ListAccountPair = [](TItemCallback callback, void* data) {
        for (auto& pair : pairs)
            callback(&pair, data);
        return true;
    };
    TBoardTitle* reserve = grid.AddTitle("NEWPOSITION", "NEWPOSITION", bk::NEWPOSITION);
    grid.Build(reserve);
    ASSERT_EQ(2, form->cmbAccount->ItemCount());
    EXPECT_FALSE(form->cmbAccount->isHidden());
    // Compared by address, since the zeroed records do not differ in content.
    EXPECT_EQ(&pairs[0], form->cmbAccount->SelectedObject()) << "no queries running yet: the first";
    EXPECT_EQ(2u, form->AccountItems.size());

    // The user takes the second pair; the account list changes: the running pair stays chosen.
    form->cmbAccount->SetItemIndex(1);
    form->RefreshReserveBoard();
    form->ContentAccountsChanged(bk::NEWPOSITION);
    // Still two and not four: the list is filled anew, not added to, and the choice survives that.
    ASSERT_EQ(2, form->cmbAccount->ItemCount());
    EXPECT_EQ(&pairs[1], form->cmbAccount->SelectedObject());

    grid.Build(grid.AddTitle("FUTURE", "FUTURE", bk::FUTURE));
    EXPECT_TRUE(form->cmbAccount->isHidden());
    EXPECT_EQ(0, form->cmbAccount->ItemCount());
    EXPECT_TRUE(form->AccountItems.empty());
    // The account link is still set and would deliver two pairs, so an empty box shows that the
    // report was ignored and not that there was nothing to list.
    form->ContentAccountsChanged(bk::NEWPOSITION);
    EXPECT_EQ(0, form->cmbAccount->ItemCount()) << "a report while another board is shown";
    brokerlink::ListAccountPair = nullptr;
}

TEST_F(BoardPanels, TheToolBarLayoutShowsItsButtonsPerKind)
{
    // Set before the first Layout, since it selects the tool-bar layout for every case below.
    form->Global2 = 1;
    struct Case {
        int kind;
        int comboCount;
        bool toolBar, combo1, combo2, groups, alarmButton;
    };
    // OPTION is the one kind here without the tool bar; it keeps Panel4, and its boxes are shown
    // there.
    const Case cases[] = {
        {bk::FUTURE, 1, true, false, false, false, false}, {bk::INDUSTRY, 0, true, true, true, false, false},
        {bk::PROFILE, 0, true, true, false, true, false},  {bk::SELECTION, 0, true, true, false, true, false},
        {bk::WARN, 0, true, false, false, false, true},    {bk::TWFT, 0, true, false, false, false, false},
        {bk::TWFT, 1, true, true, false, false, false},    {bk::OPTION, 0, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        Layout(c.kind, c.comboCount);
        const std::string at = "kind " + std::to_string(c.kind) + " combos " + std::to_string(c.comboCount);
        EXPECT_EQ(c.toolBar, !form->Panel2->isHidden()) << at;
        EXPECT_TRUE(form->Panel1->isHidden()) << at;
        EXPECT_EQ(!c.toolBar, !form->Panel4->isHidden()) << at;
        EXPECT_FALSE(form->Panel6->isHidden()) << at << ": the page counter at the bottom";
        EXPECT_EQ(c.combo1, !form->ComboBox1->isHidden()) << at;
        EXPECT_EQ(c.combo2, !form->ComboBox2->isHidden()) << at;
        EXPECT_EQ(c.groups, !form->SpeedButton30->isHidden()) << at;
        EXPECT_EQ(c.groups, !form->SpeedButton35->isHidden()) << at;
        EXPECT_EQ(c.alarmButton, !form->SpeedButton18->isHidden()) << at;
        EXPECT_FALSE(form->N11.Visible) << at;
        // OPTION shows its first box as well, but not on Panel2, so the parent is checked only
        // where the tool bar is shown.
        if (c.toolBar && c.combo1) {
            EXPECT_EQ(form->Panel2, form->ComboBox1->parentWidget()) << at;
        }
    }

    // PROFILE: the six group buttons from the box's right edge on, then the editors.
    Layout(bk::PROFILE);
    EXPECT_EQ(160, form->ComboBox1->Width());
    std::vector<TSpeedButton*> row = {form->SpeedButton30, form->SpeedButton31, form->SpeedButton32,
                                      form->SpeedButton33, form->SpeedButton34, form->SpeedButton35,
                                      form->SpeedButton21, form->SpeedButton19, form->SpeedButton20};
    int left = form->ComboBox1->Left() + form->ComboBox1->Width();
    for (TSpeedButton* b : row) {
        EXPECT_EQ(left, b->Left()) << b->Name();
        // Taken from where the button really stands, so one misplaced button does not make all
        // those after it fail.
        left = b->Left() + b->Width();
    }
    // A group button picks its group.
    for (const char* group : {"自選一", "自選二", "自選三", "自選四", "自選五"})
        form->ComboBox1->AddItem(group);
    // The handler is called directly with the button as sender. SpeedButton33 is the fourth of the
    // six, so it picks index 3; SpeedButton35 would pick index 5, past the last of the five items.
    form->SpeedButton30Click(form->SpeedButton33);
    EXPECT_EQ(3, form->ComboBox1->ItemIndex());
    form->SpeedButton30Click(form->SpeedButton35);
    EXPECT_EQ(3, form->ComboBox1->ItemIndex()) << "no sixth group: the box keeps its choice";
    grid.frame->resize(700, 120);
    form->SetBounds(0, 0, 700, 120);
    form->MDIChildResize();
    QCoreApplication::processEvents();
    // Only the writing of the picture is checked, not what it shows.
    EXPECT_TRUE(grid.frame->grab().save(
        QString::fromStdString((boardgrid::TestsFolder() / "board-toolbar-profile.png").string())));

    // Back to the classic layout: the tool bar goes, the category bar comes.
    form->Global2 = 0;
    // The first box was last on Panel2, so the classic layout has to bring it back to Panel1 along
    // with the page counter.
    Layout(bk::INDUSTRY);
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_FALSE(form->Panel1->isHidden());
    EXPECT_FALSE(form->Label1->isHidden());
    EXPECT_EQ(form->Panel1, form->ComboBox1->parentWidget());
}

} // namespace formcatedatapanels_test
