// TFormCateData: the board switch and the category boxes that narrow a board down to one list.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/registerobj.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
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

namespace bk = boardkind;

namespace {

// The text before the first "(" (the whole text without one).
std::string BeforeParen(const std::string& text)
{
    const auto at = text.find('(');
    return at == std::string::npos ? text : text.substr(0, at);
}

} // namespace

bool TFormCateData::IsSymmetricOptionBoard() const
{
    return BoardKind == bk::OPTION || BoardKind == bk::QuorOPTION || BoardKind == bk::EUREXOPTION ||
        BoardKind == bk::OPTION2018 || BoardKind == bk::OPTSTK2018;
}

bool TFormCateData::IsTBoard() const
{
    return IsSymmetricOptionBoard();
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
    std::fill(RowStamps.begin(), RowStamps.begin() + 10000, 0u);
    const int previousKind = BoardKind;
    const int newKind = static_cast<int>(AdvColumnGrid1->Tag());
    CurrentTitle = title;
    BoardKey = records::FieldString(title->BoardName);
    PageIndex = std::clamp(title->iIndex, 0, MaxBoardPages - 1);
    BoardKind = newKind;
    const bool kindChanged = newKind != previousKind;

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
        if (previousKind == bk::POTENIALITY && shownBillboard_) {
            if (pricelink::CloseBillboard)
                pricelink::CloseBillboard(Handle(), reinterpret_cast<records::TBillboardRecord*>(shownBillboard_));
            shownBillboard_ = nullptr;
        }
        ReleaseKindHoldings(previousKind);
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
    RunFirstLoad();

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

void TFormCateData::RunFirstLoad()
{
    switch (BoardKind) {
    case bk::OPTION:
        FirstShow = false;
        FillOptionProducts();
        break;
    case bk::INTERNATIONAL:
        FillInternationalMarkets();
        break;
    case bk::INDUSTRY:
        if (!GroupContent)
            GroupContent = std::make_unique<TContentObj>(this, "MURZO_GRP", &TFormCateData::OnContentChanged);
        FillGroupCategories();
        break;
    case bk::POTENIALITY:
        BoardTime = (23.0 * 3600 + 59 * 60 + 59.059) / 86400.0;
        Label4->SetCaption("");
        FillRankingGroups();
        break;
    default:
        RunOtherFirstLoad(BoardKind);
        break;
    }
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
    if (BoardKind == bk::OPTION2018 || BoardKind == bk::OPTSTK2018)
        return;
    if (BoardKind != bk::POSITION && BoardKind != bk::NEWPOSITION)
        SetRowItemCount(0);
    if (BoardKind == bk::PROFILE) {
        const std::string text = ComboBox1->Text();
        ComboBox1->SetHint(plat::Utf8ToCp950(text).size() >= 20 ? text : "");
    } else {
        ComboBox1->SetHint("");
    }
    ClearComboBox(ComboBox2);
    if (ComboBox1->ItemCount() == 0)
        return;
    ComboBox1->SetItemIndex(std::max(ComboBox1->ItemIndex(), 0));

    // The kind's first-level handler.
    auto restoreCombo2 = [this] {
        if (ComboBox1->ItemIndex() == Combo1Index[std::size_t(PageIndex)] &&
            Combo2Index[std::size_t(PageIndex)] != -1 && Combo2Index[std::size_t(PageIndex)] < ComboBox2->ItemCount())
            ComboBox2->SetItemIndex(Combo2Index[std::size_t(PageIndex)]);
        else if (ComboBox2->ItemCount() > 0)
            ComboBox2->SetItemIndex(0);
        ComboBox2Change();
    };
    switch (BoardKind) {
    case bk::OPTION: {
        FillOptionChainSymbols();
        OptionCombo1 = ComboBox1->Text();
        int pick = -1;
        for (int i = 0; i < ComboBox2->ItemCount() && pick < 0; ++i)
            if (BeforeParen(ComboBox2->ItemText(i)) == OptionCombo2)
                pick = i;
        for (int i = 0; i < ComboBox2->ItemCount() && pick < 0; ++i) {
            const auto at = ComboBox2->ItemText(i).find('(');
            if (at == std::string::npos || at < 8)
                pick = i;
        }
        if (pick < 0 && ComboBox2->ItemCount() > 0)
            pick = 0;
        if (pick >= 0)
            ComboBox2->SetItemIndex(pick);
        ComboBox2Change();
        FitOptionBoard(true);
        break;
    }
    case bk::INTERNATIONAL:
        FillInternationalBoard();
        break;
    case bk::INDUSTRY:
        FillGroupSubCategories();
        restoreCombo2();
        break;
    case bk::POTENIALITY:
        FillRankingItems();
        restoreCombo2();
        break;
    case bk::QuorOPTION:
        FillQuorOptionChain();
        restoreCombo2();
        FitOptionBoard(true);
        break;
    case bk::PROFILE:
        ReloadProfileGroup();
        if (Global2 == 1)
            LoadCategoryGlyphs();
        break;
    case bk::INVEST:
    case bk::CME:
    case bk::TWGRP:
    case bk::TWOTC4:
    case bk::QRXFUTQ:
    case bk::INTFUTURE:
    case bk::SELECTION:
        RunCategoryStep(BoardKind);
        break;
    case bk::OPTIONCHANGE1:
        LoadStrikeBoardStrikes();
        break;
    case bk::TWFT:
        LoadTwftBoard(static_cast<int>(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject())));
        break;
    case bk::NEWLOADFILE:
        LoadNewFileBoardSymbols();
        break;
    case bk::TWGRPFSPREAD:
        LoadSpreadBoard(static_cast<int>(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject())));
        break;
    case bk::EUREXOPTION:
        FillEurexOptionChain();
        ComboBox2Change();
        break;
    default:
        break;
    }
    Combo1Index[std::size_t(PageIndex)] = ComboBox1->ItemIndex();
}

void TFormCateData::ComboBox1Select()
{
    if (BoardKind == bk::OPTION2018 || BoardKind == bk::OPTSTK2018) {
        const int index = ComboBox1->ItemIndex();
        if (index < 0)
            return;
        void* object = ComboBox1->ItemObject(index);
        const std::string text = ComboBox1->ItemText(index);
        ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(object));
        ComboBox1->DeleteItem(index);
        ComboBox1->InsertItem(0, text, object);
        ComboBox1->SetItemIndex(0);
        Load2018Months(BoardKind);
        return;
    }
    ComboBox1Change();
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
    Panel4Resize();
}

void TFormCateData::ComboBox2Change()
{
    RowItems.clear();
    SetRowItemCount(0);
    ComboBox2->SetItemIndex(std::max(ComboBox2->ItemIndex(), 0));
    const bool optionChain2018 = BoardKind == bk::OPTION2018 || BoardKind == bk::OPTSTK2018;
    if (!optionChain2018 && ComboBox2->ItemIndex() < 0)
        return;

    // The kind's second-level handler.
    switch (BoardKind) {
    case bk::OPTION:
        OptionCombo2 = BeforeParen(ComboBox2->Text());
        AdvColumnGrid1->SetRowCount(1);
        CenterOptionHeader();
        ComboBox2->SetHint("");
        SplitOptionChain();
        FitOptionBoard(true);
        break;
    case bk::INTERNATIONAL: {
        const int item = ComboBox2->ItemIndex();
        TSymbolList found;
        if (pricelink::CodeFinder)
            pricelink::CodeFinder(reinterpret_cast<TItemCallback>(&TFormCateData::AddToList), (item + 1) * 65536 + 17,
                                  &found);
        TSymbolList kept;
        for (records::TQuoteSymbolRecord* record : found) {
            WorkSymbol->Attach(record);
            if (WorkSymbol->GetKey().sexc == item + 1 && WorkSymbol->GetListingState() == 0)
                kept.push_back(record);
        }
        // By SETMON, which the record keeps as a number (the symbol wrapper gives its text only).
        auto setmon = [](const records::TQuoteSymbolRecord* r) { return r->setm == 0xFFFFFFFFu ? 0u : r->setm; };
        std::stable_sort(kept.begin(), kept.end(), [&](auto* a, auto* b) { return setmon(a) < setmon(b); });
        RowItems.insert(RowItems.end(), kept.begin(), kept.end());
        break;
    }
    case bk::INDUSTRY:
        FillGroupSymbols();
        break;
    case bk::POTENIALITY:
        if (PotenialityTime == 1) {
            SetTimer2Enabled(true);
            CountdownNow = 0;
        } else {
            Label4->SetCaption(UpdateTimeCaption());
        }
        Label4->adjustSize();
        Label4->SetWidth(Label4->Width() + 5);
        LabelInfo->SetLeft(Label4->Left() + Label4->Width() + 4);
        OpenRankingBillboard();
        break;
    case bk::CME:
    case bk::TWGRP:
    case bk::TWOTC4:
    case bk::QRXFUTQ:
    case bk::INTFUTURE:
        RunSymbolsStep(BoardKind);
        break;
    case bk::OPTIONCHANGE1:
        BuildStrikeBoard();
        break;
    case bk::QuorOPTION:
        AdvColumnGrid1->SetRowCount(1);
        CenterOptionHeader();
        ComboBox2->SetHint("");
        SplitQuorOptionChain();
        FitOptionBoard(true);
        break;
    case bk::EUREXOPTION:
        AdvColumnGrid1->SetRowCount(1);
        ComboBox2->SetHint("");
        SplitEurexOptionChain();
        FitOptionBoard(true);
        break;
    case bk::OPTION2018:
    case bk::OPTSTK2018: {
        ComboBox2->SetHint("");
        ChainSymbols.clear();
        CallSymbols.clear();
        PutSymbols.clear();
        TFuture2018* content = BoardKind == bk::OPTION2018 ? Option2018.get() : OptStk2018.get();
        if (ComboBox2->ItemIndex() >= 0 && content)
            OptionMonthSelect();
        SplitOptionChain();
        FitOptionBoard(true);
        break;
    }
    default:
        break;
    }
    Combo2Index[std::size_t(PageIndex)] = ComboBox2->ItemIndex();
    AutoSizeGrid(AdvColumnGrid1, ColumnSpacing);
}

void TFormCateData::ComboBoxLevel1Change()
{
    if (BoardKind == bk::EUREXOPTION)
        FillEurexOptionProducts();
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
