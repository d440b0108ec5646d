// TFormCateData's bars per board kind, in the classic layout and in the tool-bar layout: which
// category boxes, buttons and labels the bar above the grid shows and where, one table row per
// kind and layout.
#include "modules/tickerwall/formcatedata.h"

#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace bk = boardkind;

namespace {

// How a kind shows the first category box.
enum class Box1 { Hidden, Shown, EmptiedHidden, ByCombo, ByChildren };
// The top bar of a kind.
enum class Bar { Category, Tabs, Futures, Option };

struct PanelRow {
    int Kind;
    Bar Top;
    Box1 First;
    int FirstWidth; // 0: left as it is
    bool Second; // ComboBox2 shown after ComboBox1
    int SecondWidth; // 0: left as it is
    bool Refresh; // SpeedButton3 "更新查詢"
    bool Alarm; // the alarm set-up and report buttons
    bool Paging; // the paging menus (the T-board bar when off)
};

constexpr PanelRow kPanelRows[] = {
    {bk::FUTURE, Bar::Category, Box1::EmptiedHidden, 0, false, 0, false, false, true},
    {bk::WARRANTBOARD, Bar::Category, Box1::EmptiedHidden, 0, false, 0, false, false, true},
    {bk::NEWFUTURE, Bar::Category, Box1::EmptiedHidden, 0, false, 0, false, false, true},
    {bk::FSPREAD, Bar::Category, Box1::EmptiedHidden, 0, false, 0, false, false, true},
    {bk::OPTION, Bar::Option, Box1::Shown, 150, true, 145, false, false, false},
    {bk::QuorOPTION, Bar::Option, Box1::Shown, 150, true, 145, false, false, false},
    {bk::EUREXOPTION, Bar::Option, Box1::Shown, 150, true, 145, false, false, false},
    {bk::OPTION2018, Bar::Option, Box1::Shown, 150, true, 145, false, false, false},
    {bk::OPTSTK2018, Bar::Option, Box1::Shown, 150, true, 145, false, false, false},
    {bk::OPTIONCHANGE1, Bar::Option, Box1::Shown, 150, true, 145, false, false, false},
    {bk::INTERNATIONAL, Bar::Category, Box1::Shown, 0, false, 0, false, false, true},
    {bk::POSITION, Bar::Category, Box1::Hidden, 0, false, 0, false, false, true},
    {bk::NEWPOSITION, Bar::Category, Box1::Hidden, 0, false, 0, false, false, true},
    {bk::INDUSTRY, Bar::Category, Box1::Shown, 0, true, 160, false, false, true},
    {bk::CME, Bar::Category, Box1::Shown, 0, true, 160, false, false, true},
    {bk::TWGRP, Bar::Category, Box1::Shown, 0, true, 160, false, false, true},
    {bk::QRXFUTQ, Bar::Category, Box1::Shown, 0, true, 160, false, false, true},
    {bk::INTFUTURE, Bar::Category, Box1::Shown, 0, true, 160, false, false, true},
    {bk::POTENIALITY, Bar::Category, Box1::Shown, 80, true, 110, true, false, true},
    {bk::PROFILE, Bar::Category, Box1::Shown, 160, false, 0, false, false, true},
    {bk::WARN, Bar::Category, Box1::Hidden, 0, false, 0, false, true, true},
    {bk::INVEST, Bar::Category, Box1::Shown, 0, false, 0, false, false, true},
    {bk::NEWLOADFILE, Bar::Category, Box1::Shown, 0, false, 0, false, false, true},
    {bk::TWFT, Bar::Category, Box1::ByCombo, 0, false, 0, false, false, true},
    {bk::TWGRPFSPREAD, Bar::Category, Box1::ByCombo, 0, false, 0, false, false, true},
    {bk::QJUSESELFBOARD, Bar::Category, Box1::Hidden, 0, false, 0, false, false, true},
    {bk::SELECTION, Bar::Category, Box1::Shown, 500, false, 0, false, false, true},
    {bk::TWFXFUTDS, Bar::Futures, Box1::Hidden, 0, false, 0, false, false, true},
    {bk::FUTURE2018, Bar::Futures, Box1::Hidden, 0, false, 0, false, false, true},
    {bk::FUTSTK2018, Bar::Futures, Box1::Hidden, 0, false, 0, false, false, true},
};

// Kinds without a row: the first box only for a title with children.
constexpr PanelRow kOtherKind{-1, Bar::Category, Box1::ByChildren, 0, false, 0, false, false, true};

const PanelRow& RowOf(int kind)
{
    for (const PanelRow& row : kPanelRows)
        if (row.Kind == kind)
            return row;
    return kOtherKind;
}

// ---- the tool-bar layout ----

// Where the column editor button (SpeedButton19) of the tool bar stands.
enum class Editor { AtZero, AfterFirst, AfterSecond, AfterFirstOrZero, AfterAlarm, GroupTail };

struct ToolRow {
    int Kind;
    Box1 First;
    int FirstWidth; // 0: left as it is
    bool Second;
    int SecondWidth;
    Editor Button19;
    bool LegendAfterEditor; // LabelInfo after SpeedButton19 + 4
    bool Alarm;
};

constexpr ToolRow kToolRows[] = {
    {bk::FUTURE, Box1::EmptiedHidden, 0, false, 0, Editor::AtZero, false, false},
    {bk::WARRANTBOARD, Box1::EmptiedHidden, 0, false, 0, Editor::AtZero, false, false},
    {bk::NEWFUTURE, Box1::EmptiedHidden, 0, false, 0, Editor::AtZero, false, false},
    {bk::INTERNATIONAL, Box1::Shown, 0, false, 0, Editor::AfterFirst, false, false},
    {bk::POSITION, Box1::Hidden, 0, false, 0, Editor::AtZero, false, false},
    {bk::NEWPOSITION, Box1::Hidden, 0, false, 0, Editor::AtZero, false, false},
    {bk::INDUSTRY, Box1::Shown, 0, true, 160, Editor::AfterSecond, true, false},
    {bk::CME, Box1::Shown, 0, true, 160, Editor::AfterSecond, true, false},
    {bk::TWGRP, Box1::Shown, 0, true, 160, Editor::AfterSecond, true, false},
    {bk::QRXFUTQ, Box1::Shown, 0, true, 160, Editor::AfterSecond, true, false},
    {bk::INTFUTURE, Box1::Shown, 0, true, 160, Editor::AfterSecond, true, false},
    {bk::POTENIALITY, Box1::Shown, 80, true, 110, Editor::AfterSecond, true, false},
    {bk::PROFILE, Box1::Shown, 160, false, 0, Editor::GroupTail, false, false},
    {bk::WARN, Box1::Hidden, 0, false, 0, Editor::AfterAlarm, false, true},
    // The column editor follows the box here rather than covering it.
    {bk::INVEST, Box1::Shown, 0, false, 0, Editor::AfterFirst, false, false},
    {bk::NEWLOADFILE, Box1::Shown, 0, false, 0, Editor::AfterFirst, false, false},
    {bk::FSPREAD, Box1::EmptiedHidden, 0, false, 0, Editor::AtZero, false, false},
    {bk::TWFT, Box1::ByCombo, 0, false, 0, Editor::AfterFirstOrZero, false, false},
    {bk::TWGRPFSPREAD, Box1::ByCombo, 0, false, 0, Editor::AfterFirstOrZero, false, false},
    {bk::SELECTION, Box1::Shown, 320, false, 0, Editor::GroupTail, false, false},
};

const ToolRow* ToolRowOf(int kind)
{
    for (const ToolRow& row : kToolRows)
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

int RightOf(const QWidget* w)
{
    return w->x() + w->width();
}

} // namespace

void TFormCateData::SpeedButton30Click(TComponent* sender)
{
    const TSpeedButton* groups[] = {SpeedButton30, SpeedButton31, SpeedButton32,
                                    SpeedButton33, SpeedButton34, SpeedButton35};
    for (int i = 0; i < 6; ++i)
        if (sender == groups[i] && i < ComboBox1->ItemCount())
            ComboBox1->SetItemIndex(i);
    ComboBox1Change();
}

void TFormCateData::LayoutToolBar()
{
    TSpeedButton* groups[] = {SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton33, SpeedButton34, SpeedButton35};
    Panel1->Hide();
    Panel3->Hide();
    Panel4->Hide();
    Panel2->Show();
    for (TSpeedButton* b : groups)
        b->Hide();
    SpeedButton18->Hide();
    SpeedButton21->Hide();
    SpeedButton19->Show();
    SpeedButton20->Show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton5, SpeedButton7,
                                         SpeedButton3, SpeedButton17, Label1, Button4, Button6, Button7})
        w->hide();
    ComboBox1->SetParent(Panel2);
    ComboBox2->SetParent(Panel2);
    Panel6->Show();

    bool paging = true;
    bool alarm = false;
    if (IsTBoard() || BoardKind == bk::OPTIONCHANGE1) {
        // The option bar in place of the tool bar.
        Panel4->Show();
        Panel2->Hide();
        SpeedButton17->SetVisible(BoardKind == bk::OPTION2018 || BoardKind == bk::OPTSTK2018);
        ComboBoxLevel1->SetVisible(BoardKind == bk::EUREXOPTION);
        ComboBox1->SetParent(Panel4);
        ComboBox2->SetParent(Panel4);
        ComboBox1->SetWidth(150);
        ComboBox2->SetWidth(145);
        ComboBox1->Show();
        ComboBox2->Show();
        ComboBox2->SetHint(ComboBox2->Text());
        LabelInfo->SetLeft(RightOf(ComboBox2) + 4);
        paging = false;
    } else if (const ToolRow* row = ToolRowOf(BoardKind)) {
        bool first = false;
        switch (row->First) {
        case Box1::Hidden:
            break;
        case Box1::Shown:
            first = true;
            break;
        case Box1::EmptiedHidden:
            ClearComboBox(ComboBox1);
            break;
        case Box1::ByCombo:
            ClearComboBox(ComboBox1);
            first = CurrentTitle && CurrentTitle->iComboBoxCount != 0;
            break;
        case Box1::ByChildren:
            break;
        }
        ComboBox1->SetVisible(first);
        ComboBox1->SetLeft(0);
        if (row->FirstWidth)
            ComboBox1->SetWidth(row->FirstWidth);
        ComboBox2->SetVisible(row->Second);
        if (row->Second) {
            ComboBox2->SetLeft(RightOf(ComboBox1));
            ComboBox2->SetWidth(row->SecondWidth);
        }
        alarm = row->Alarm;
        switch (row->Button19) {
        case Editor::AtZero:
            SpeedButton19->SetLeft(0);
            break;
        case Editor::AfterFirst:
            SpeedButton19->SetLeft(RightOf(ComboBox1));
            break;
        case Editor::AfterSecond:
            SpeedButton19->SetLeft(RightOf(ComboBox2));
            break;
        case Editor::AfterFirstOrZero:
            SpeedButton19->SetLeft(first ? RightOf(ComboBox1) : 0);
            break;
        case Editor::AfterAlarm:
            SpeedButton18->Show();
            SpeedButton18->SetLeft(0);
            SpeedButton19->SetLeft(RightOf(SpeedButton18));
            break;
        case Editor::GroupTail: {
            LabelInfo->SetLeft(RightOf(ComboBox1) + 4);
            int left = RightOf(ComboBox1);
            for (TSpeedButton* b : groups) {
                b->Show();
                b->SetLeft(left);
                left = RightOf(b);
            }
            SpeedButton21->Show();
            SpeedButton21->SetLeft(left);
            SpeedButton19->SetLeft(RightOf(SpeedButton21));
            break;
        }
        }
        if (row->LegendAfterEditor)
            LabelInfo->SetLeft(RightOf(SpeedButton19) + 4);
        if (BoardKind == bk::NEWPOSITION)
            LabelInfo->SetLeft(RightOf(cmbAccount) + 10);
    }
    SpeedButton20->SetLeft(RightOf(SpeedButton19));

    Button6->SetVisible(false);
    Button7->SetVisible(false);
    (void)alarm; // the alarm menu commands follow the WARN board once the pop-up menu has them
    N11.Tag = paging ? 1 : 0;
    N11.Visible = false;
    N16.Visible = !WheelScroll;
    btnStoreSelf->SetVisible(BoardKind == bk::SELECTION);
    btnFilter->SetVisible(BoardKind == bk::SELECTION);
    ShowAccountSelector(BoardKind);
}

void TFormCateData::LayoutPanels()
{
    const PanelRow& row = RowOf(BoardKind);
    // The common start.
    LabelInfo->SetParent(Panel1);
    LabelInfo->SetLeft(0);
    AdvColumnGrid1->show();
    // The option boards fix the grid's size to their columns; every board starts unbounded.
    AdvColumnGrid1->setMinimumSize(0, 0);
    AdvColumnGrid1->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ComboBox2->SetHint("");
    Label4->Hide();
    ComboBox1->SetWidth(120);
    ComboBox2->SetWidth(120);
    Panel6->Hide();
    Panel7->Hide();
    Panel3->Hide();
    if (Global2 == 1) {
        LayoutToolBar();
        // The bars shown now take their places above the grid at once, not at the next resize.
        plat::AlignChildren(this);
        return;
    }
    Panel2->Hide();
    PlaceSessionPanels();
    // The tool bar's buttons the classic bars share.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SpeedButton7, Label1, Button4})
        w->show();
    SpeedButton17->SetVisible(BoardKind == bk::OPTION2018 || BoardKind == bk::OPTSTK2018);

    // The bar on top.
    Panel1->SetVisible(row.Top == Bar::Category);
    Panel7->SetVisible(row.Top == Bar::Futures);
    if (row.Top == Bar::Option) {
        ComboBox1->SetParent(Panel4);
        ComboBox2->SetParent(Panel4);
        ComboBoxLevel1->SetVisible(BoardKind == bk::EUREXOPTION);
    } else {
        ComboBox1->SetParent(Panel1);
        ComboBox2->SetParent(Panel1);
    }
    // PROFILE's groups as tabs.
    if (BoardKind == bk::PROFILE && PageIsButton) {
        Panel1->Hide();
        Panel3->Show();
        LabelInfo->SetParent(Panel5);
    }

    // The category boxes.
    bool first = false;
    switch (row.First) {
    case Box1::Hidden:
        break;
    case Box1::Shown:
        first = true;
        break;
    case Box1::EmptiedHidden:
        ClearComboBox(ComboBox1);
        break;
    case Box1::ByCombo:
        ClearComboBox(ComboBox1);
        first = CurrentTitle && CurrentTitle->iComboBoxCount != 0;
        break;
    case Box1::ByChildren:
        first = CurrentTitle && CurrentTitle->bHaveChild != 0;
        break;
    }
    ComboBox1->SetVisible(first);
    if (row.FirstWidth)
        ComboBox1->SetWidth(row.FirstWidth);
    if (row.Top != Bar::Option)
        ComboBox1->SetLeft(0);
    ComboBox2->SetVisible(row.Second);
    if (row.SecondWidth)
        ComboBox2->SetWidth(row.SecondWidth);
    if (row.Second && row.Top != Bar::Option)
        ComboBox2->SetLeft(ComboBox1->Left() + ComboBox1->Width());
    if (row.Second && row.Top == Bar::Option)
        ComboBox2->SetHint(ComboBox2->Text());
    SpeedButton3->SetVisible(row.Refresh);

    // The legend follows the last shown control of the bar.
    QWidget* last = nullptr;
    if (row.Second)
        last = ComboBox2;
    else if (first)
        last = ComboBox1;
    if (row.Refresh) {
        SpeedButton3->SetLeft(ComboBox2->Left() + ComboBox2->Width());
        Label4->Show();
        Label4->SetLeft(SpeedButton3->Left() + SpeedButton3->Width());
        last = Label4;
    }
    if (BoardKind == bk::NEWPOSITION)
        LabelInfo->SetLeft(cmbAccount->Left() + cmbAccount->Width() + 10);
    else if (last && LabelInfo->parentWidget() == Panel1)
        LabelInfo->SetLeft(last->x() + last->width() + 4);

    // Alarm controls and paging (the T-board bar shows exactly when paging is off).
    Button6->SetVisible(row.Alarm || BoardKind == bk::PROFILE || BoardKind == bk::QJUSESELFBOARD);
    Button6->SetCaption(BoardKind == bk::SELECTION ? "紅綠選股" : "設定");
    Button7->SetVisible(row.Alarm);
    N11.Tag = row.Paging ? 1 : 0;
    N11.Visible = false;
    N16.Visible = !WheelScroll;
    Panel4->SetVisible(!row.Paging && row.Top == Bar::Option);

    // The selection board's own buttons.
    btnStoreSelf->SetVisible(BoardKind == bk::SELECTION);
    btnFilter->SetVisible(BoardKind == bk::SELECTION);
    ShowAccountSelector(BoardKind);
    // The underlying bar names what its box holds.
    if (BoardKind == bk::TWFXFUTDS)
        Label9->SetCaption("標的：");
    else if (BoardKind == bk::FUTURE2018 || BoardKind == bk::FUTSTK2018)
        Label9->SetCaption("名稱：");
    // The counter shown above and the boxes placed now decide where the futures pair goes.
    PlaceFuturesPairOnCategoryBar();
    plat::AlignChildren(this);
}
