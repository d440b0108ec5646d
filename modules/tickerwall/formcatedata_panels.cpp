// TFormCateData's bars per board kind (the classic layout): which category boxes, buttons and
// labels the bar above the grid shows and where, one table row per kind.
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
    int FirstWidth;  // 0: left as it is
    bool Second;     // ComboBox2 shown after ComboBox1
    int SecondWidth; // 0: left as it is
    bool Refresh;    // SpeedButton3 "更新查詢"
    bool Alarm;      // the alarm set-up and report buttons
    bool Paging;     // the paging menus (the T-board bar when off)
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

} // namespace

void TFormCateData::LayoutPanels()
{
    const PanelRow& row = RowOf(BoardKind);
    // The common start.
    LabelInfo->SetParent(Panel1);
    LabelInfo->SetLeft(0);
    AdvColumnGrid1->show();
    ComboBox2->SetHint("");
    Label4->Hide();
    ComboBox1->SetWidth(120);
    ComboBox2->SetWidth(120);
    Panel6->Hide();
    Panel7->Hide();
    Panel3->Hide();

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
    cmbAccount->SetVisible(BoardKind == bk::NEWPOSITION);
    if (BoardKind != bk::NEWPOSITION)
        ClearComboBox(cmbAccount);
}
