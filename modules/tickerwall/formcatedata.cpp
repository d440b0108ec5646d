#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardcolumn.h"

#include "platform/core/list.h"
#include "platform/core/winmessages.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

TFormCateData::TFormCateData(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormCateData");
    SetCaption("FormCateData");
    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetHeight(24);
    Panel1->SetAlign(alTop);
    Panel1->SetColor(clBlack);
    ComboBox1 = new TComboBox(this, Panel1);
    ComboBox1->SetName("ComboBox1");
    ComboBox1->SetBounds(2, 1, 160, 22);
    AdvColumnGrid1 = new TAdvColumnGrid(this, this);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    plat::SetAlignOf(AdvColumnGrid1, alClient);
    AdvColumnGrid1->SetTag(-1);
    OnResize = [this] { plat::AlignChildren(this); };
    Titles = new TList;
    WarrantList = new TList;
}

TFormCateData::~TFormCateData()
{
    ClearColumns();
    delete Titles;
    delete WarrantList;
}

void TFormCateData::ClearColumns()
{
    for (TList*& list : Columns) {
        if (!list)
            continue;
        for (void* column : list->Items())
            delete static_cast<TBoardColumn*>(column);
        delete list;
        list = nullptr;
    }
}

void TFormCateData::BuildBoard(TBoardTitle* title)
{
    CurrentTitle = title;
    BoardKey = title ? title->BoardName : "";
    PageIndex = title ? title->iIndex : 0;
    BoardKind = static_cast<std::int32_t>(AdvColumnGrid1->Tag());
    if (PageIndex < 0 || PageIndex >= MaxBoardPages || !Columns[PageIndex])
        PageIndex = 0;
}

void TFormCateData::SetUserColumnSets(TList* titles)
{
    Titles->Clear();
    if (!titles)
        return;
    for (void* title : titles->Items())
        Titles->Add(title);
    for (int i = 0; i < Titles->Count() && i < MaxBoardPages; ++i)
        if (!Columns[i])
            Columns[i] = new TList;
    PageCount = Titles->Count();
}

void TFormCateData::SelectCategoryById(std::int32_t) { }

void TFormCateData::MDIChildShortCut(TWMKey*, bool*) { }

void TFormCateData::ShowBoardOfKind(WPARAM wParam, std::int32_t kind)
{
    for (void* item : Titles->Items()) {
        auto* title = static_cast<TBoardTitle*>(item);
        if (title->Kind != kind)
            continue;
        if (auto* frame = dynamic_cast<TForm*>(Owner()))
            frame->Perform(WM_USER + 16, reinterpret_cast<WPARAM>(title), 0);
        (void)wParam;
        return;
    }
}

LRESULT TFormCateData::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 16) {
        ShowBoardOfKind(wParam, static_cast<std::int32_t>(lParam));
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}
