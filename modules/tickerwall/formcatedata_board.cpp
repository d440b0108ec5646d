// TFormCateData: the board switch and the category boxes that narrow a board down to one list.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardloader.h"

#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/registerobj.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/stalebanner.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"

#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstring>

bool TFormCateData::IsTBoard() const
{
    return Loader().Shape() == TBoardShape::TBoard;
}

bool TFormCateData::IsStrikeBoard() const
{
    return Loader().Shape() == TBoardShape::StrikeBoard;
}

TList* TFormCateData::ShownColumns() const
{
    return PageIndex >= 0 && PageIndex < MaxBoardPages ? Columns[PageIndex] : nullptr;
}

void TFormCateData::BuildBoard(TBoardTitle* title)
{
    if (!title)
        return;
    // Stamps, the kind shown so far and the new one.
    ClearRowStamps();
    const int previousKind = BoardKind;
    const int newKind = static_cast<int>(AdvColumnGrid1->Tag());
    CurrentTitle = title;
    BoardKey = records::FieldString(title->BoardName);
    PageIndex = std::clamp(title->iIndex, 0, MaxBoardPages - 1);
    BoardKind = newKind;
    const bool kindChanged = newKind != previousKind;
    if (kindChanged && StaleMark)
        StaleMark->SetNote({}); // a note belongs to the board that set it

    // The registration object's window and watch flag.
    if (Register)
        Register->Watch = WatchRegSym;
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Menu states of the new kind; what the previous kind held goes back.
    if (kindChanged) {
        N18.Checked = GetOneQuoteDbColor ? GetOneQuoteDbColor(title->BoardName) : false;
        N19.Checked = FloatZero[std::size_t(PageIndex)] != 0;
        N11.Tag = GetOneQuotePageControl ? (GetOneQuotePageControl(title->BoardName) ? 1 : 0) : 0;
        LoaderOf(previousKind).Leave();
        // A category is picked from the list, not typed: a character typed while the box holds
        // the focus opens the symbol search as anywhere on the board. The stock option board
        // makes the box a typed search box of its own when it loads.
        if (newKind != boardkind::OPTION2018 && newKind != boardkind::OPTSTK2018)
            ComboBox1->SetStyle(csDropDownList);
    }

    // Empty the grid (keep the header for the same kind).
    ClearGridCells(AdvColumnGrid1, !kindChanged);

    // Registrations and rows.
    if (Register)
        Register->CloseAll();
    RowItems.clear();
    RegList.clear();
    RegListOld.clear();
    SetRowItemCount(0);
    ScrollBar1Visible = false;

    // Fonts of the new kind.
    if (kindChanged) {
        LoadFonts();
        ApplyGridFont(AdvColumnGrid1, false);
        N17.Visible = false;
        N17.Tag = 0;
    }

    // Columns of the page (page 0's when the page has none).
    if (!Columns[PageIndex])
        PageIndex = 0;
    ApplyColumnSet(Columns[PageIndex], false, false);

    // The option underlying of the previous board.
    CloseUnderlying();

    if (kindChanged) {
        AdvColumnGrid1->clearSelection();
        UpdatePageSwitchBar();
    }
    LayoutPanels();
    Loader().FirstLoad();

    // Board mode, repaint, contents.
    if (kindChanged) {
        ApplyBoardMode();
        for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxLevel1, ComboBox1, ComboBox2, ComboBox3, ComboBox4,
                                                          SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton5})
            if (!w->isHidden())
                w->update();
        RegisterBoard();
    }

    // Sizes.
    AutoSizeGrid(AdvColumnGrid1, ColumnSpacing);
    MDIChildResize();
    AdvColumnGrid1->horizontalScrollBar()->setValue(0);
    MIDDEClick();
}

void TFormCateData::SetRowItemCount(int count)
{
    ScrollHelper.SetItemCount(count);
    // The legend label gives way to the page label (or to Button4 on Panel5).
    QWidget* limit = LabelInfo->parentWidget() == Panel5 ? static_cast<QWidget*>(Button4) : Label1;
    const int right = LabelInfo->Left() + LabelInfo->Width();
    if (LabelInfo->Visible()) {
        if (right > limit->x())
            LabelInfo->Hide();
    } else if (LabelInfo->Enabled() && right < limit->x()) {
        LabelInfo->Show();
    }
}

void TFormCateData::ComboBox1Change()
{
    TBoardLoader& loader = Loader();
    if (!loader.FollowsCategoryBox())
        return;
    if (!loader.KeepsRowsOnCategory())
        SetRowItemCount(0);
    const std::string text = ComboBox1->Text();
    ComboBox1->SetHint(loader.HintsLongCategory() && plat::Utf8ToCp950(text).size() >= 20 ? text : "");
    ClearComboBox(ComboBox2);
    if (ComboBox1->ItemCount() == 0)
        return;
    ComboBox1->SetItemIndex(std::max(ComboBox1->ItemIndex(), 0));
    loader.CategoryChanged();
    Combo1Index[std::size_t(PageIndex)] = ComboBox1->ItemIndex();
}

void TFormCateData::RestoreSubCategory()
{
    const std::size_t page = std::size_t(PageIndex);
    if (ComboBox1->ItemIndex() == Combo1Index[page] && Combo2Index[page] != -1 &&
        Combo2Index[page] < ComboBox2->ItemCount())
        ComboBox2->SetItemIndex(Combo2Index[page]);
    else if (ComboBox2->ItemCount() > 0)
        ComboBox2->SetItemIndex(0);
    ComboBox2Change();
}

void TFormCateData::ComboBox1Select()
{
    Loader().CategorySelected();
}

void TFormCateData::CenterOptionHeader()
{
    int width = 0;
    for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c)
        width += AdvColumnGrid1->ColWidths(c);
    ComboBox1->SetLeft(width / 2 - ComboBox1->Width());
    ComboBox2->SetLeft(ComboBox1->Left() + ComboBox1->Width());
    LabelOptionCall->SetLeft(ComboBox1->Left() - LabelOptionCall->Width());
    LabelOptionPut->SetLeft(ComboBox2->Left() + ComboBox2->Width());
    ButtonStrikeTune->SetLeft(std::max(0, LabelOptionCall->Left() - 10 - ButtonStrikeTune->Width()));
    PlaceOptionLabels(true);
    Panel4Resize();
}

void TFormCateData::ComboBox2Change()
{
    RowItems.clear();
    SetRowItemCount(0);
    ComboBox2->SetItemIndex(std::max(ComboBox2->ItemIndex(), 0));
    TBoardLoader& loader = Loader();
    if (!loader.FollowsEmptySubCategory() && ComboBox2->ItemIndex() < 0)
        return;
    loader.SubCategoryChanged();
    Combo2Index[std::size_t(PageIndex)] = ComboBox2->ItemIndex();
    AutoSizeGrid(AdvColumnGrid1, ColumnSpacing);
}

void TFormCateData::ComboBoxLevel1Change()
{
    Loader().GroupChanged();
}

void TFormCateData::SelectCategoryById(std::int32_t categoryId)
{
    // The items carry their category's id as object.
    for (int i = 0; i < ComboBox2->ItemCount(); ++i) {
        if (reinterpret_cast<std::intptr_t>(ComboBox2->ItemObject(i)) == categoryId) {
            ComboBox2->SetItemIndex(i);
            ComboBox2Change();
            return;
        }
    }
}
