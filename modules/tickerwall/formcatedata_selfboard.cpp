// TFormCateData: the self-edited boards and the stock selection. "匯出自選" copies the board's
// symbols into a chosen group, the keypad keys insert the linked symbol at the current row of a
// PROFILE board and delete the current row's symbol (both through TileBank, which writes the
// board file and has the boards reload), "紅綠選股" stores the selection page's result as a new
// selection board, and the cloud profile page reloads the PROFILE board when it reports a change.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/cloudprofileform.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/tickerwallmodule.h"
#include "modules/tickerwall/webselectform.h"

#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"

#include <QtWidgets/QMenu>

#include <cstdio>
#include <cstring>

namespace bk = boardkind;

namespace {

TProfileObj& ProfileContent(TFormCateData& form)
{
    TFormKindContents& contents = form.KindContents();
    if (!contents.ProfileObj)
        contents.ProfileObj =
            std::make_unique<TProfileObj>(&form, &TFormCateData::OnContentChanged, form.CloudProfileOn);
    return *contents.ProfileObj;
}

TSelectionObj& SelectionContent(TFormCateData& form)
{
    TFormKindContents& contents = form.KindContents();
    if (!contents.SelectionObj)
        contents.SelectionObj = std::make_unique<TSelectionObj>(&form, &TFormCateData::OnContentChanged);
    return *contents.SelectionObj;
}

void CollectGroup(tagQBDefineStruct* define, void* list)
{
    if (define)
        static_cast<std::vector<std::pair<int, std::string>>*>(list)->emplace_back(define->Number,
                                                                                   plat::Cp950ToUtf8(define->Name));
}

// A copy of a group record whose list is list (a copy the caller owns).
TBoardNotice GroupCopy(const TBoardNotice& group, TList& list)
{
    TBoardNotice copy;
    std::memcpy(&copy, &group, sizeof copy);
    list.Clear();
    if (group.List)
        for (int i = 0; i < group.List->Count(); ++i)
            list.Add(group.List->Items(i));
    copy.List = &list;
    return copy;
}

} // namespace

int TFormCateData::ProfileGroupIndex() const
{
    if (PageIsButton) {
        TBoardTabSheet* tab = PageControl1 ? PageControl1->ActivePage() : nullptr;
        return tab ? static_cast<int>(tab->Tag()) : -1;
    }
    if (!ComboBox1 || ComboBox1->ItemIndex() < 0)
        return -1;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject()));
}

void TFormCateData::btnStoreSelfClick()
{
    TProfileObj& content = ProfileContent(*this);
    std::vector<std::pair<int, std::string>> groups;
    content.ListItems(&CollectGroup, &groups);
    if (groups.empty())
        return;
    if (!pmnStoreSelf) {
        pmnStoreSelf = new QMenu(this);
        pmnStoreSelf->setObjectName("pmnStoreSelf");
    }
    pmnStoreSelf->clear();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        QAction* item = pmnStoreSelf->addAction(QString::fromStdString("匯出到自選群組:" + groups[i].second));
        item->setObjectName(QStringLiteral("mnuStore%1").arg(i + 1));
        const std::intptr_t tag = static_cast<std::intptr_t>(i) + 1;
        item->setData(QVariant::fromValue<qlonglong>(tag));
        QObject::connect(item, &QAction::triggered, this, [this, tag] { mnuStoreClick(tag); });
    }
    PopupPoint = btnStoreSelf->mapToGlobal(QPoint(btnStoreSelf->width(), 0));
    pmnStoreSelf->popup(PopupPoint);
}

void TFormCateData::mnuStoreClick(std::intptr_t tag)
{
    if (tag <= 0)
        return;
    std::string text;
    for (records::TQuoteSymbolRecord* record : RowItems) {
        if (!record)
            continue;
        char item[64];
        std::snprintf(item, sizeof item, "%d,%d,%.*s", int{record->Key.exc}, int{record->Key.sexc},
                      static_cast<int>(strnlen(record->Key.sno, sizeof record->Key.sno)), record->Key.sno);
        if (!text.empty())
            text += ":";
        text += item;
    }
    const int capacity = GetSelfBoardSymbolCount(AppRootDir);
    TLoadFileObj::SaveProfileSymbols(&ProfileContent(*this), static_cast<std::int32_t>(tag - 1), text,
                                     capacity > 0 ? capacity : 30, AppRootDir);
    MessageBox(Handle(), ("已新增到自選群組" + std::to_string(tag)).c_str(), "通知", MB_OK | MB_TOPMOST);
}

void TFormCateData::InsertProfileSymbol(LPARAM lParam)
{
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
    if (BoardKind != bk::PROFILE || !SaveBoardToFile || !symbol)
        return;
    const int group = ProfileGroupIndex();
    if (group < 0)
        return;
    TBoardNotice* record = ProfileContent(*this).FindItemData(group);
    if (!record)
        return;
    int row = AdvColumnGrid1->Row();
    if (row < 1 || row > AdvColumnGrid1->RowCount() - 1) {
        AdvColumnGrid1->SetRow(1);
        row = 1;
    }
    TList list;
    TBoardNotice copy = GroupCopy(*record, list);
    int at = list.Count();
    if (void* shown = row < AdvColumnGrid1->RowCount() ? AdvColumnGrid1->Objects(0, row) : nullptr)
        at = std::max(0, list.IndexOf(shown));
    list.Insert(at, symbol);
    SaveBoardToFile(bk::PROFILE, &copy);
    if (SaveProfilToXML)
        SaveProfilToXML();
}

void TFormCateData::DeleteProfileRow()
{
    const int row = AdvColumnGrid1->Row();
    if (BoardKind != bk::PROFILE || row < 1 || !SaveBoardToFile || row >= AdvColumnGrid1->RowCount())
        return;
    void* shown = AdvColumnGrid1->Objects(0, row);
    const int group = ProfileGroupIndex();
    if (!shown || group < 0)
        return;
    TBoardNotice* record = ProfileContent(*this).FindItemData(group);
    if (!record)
        return;
    const int page = ScrollHelper.CurrentPage;
    TList list;
    TBoardNotice copy = GroupCopy(*record, list);
    const int at = list.IndexOf(shown);
    if (at >= 0)
        list.Delete(at);
    SaveBoardToFile(bk::PROFILE, &copy);
    if (ScrollHelper.CurrentPage != page) {
        // The board reloaded onto another page: the focus goes to its last row.
        AdvColumnGrid1->SetRow(AdvColumnGrid1->RowCount() - 1);
    } else if (!AdvColumnGrid1->Objects(0, row) && AdvColumnGrid1->RowCount() > row && row > 1) {
        AdvColumnGrid1->SetRow(row - 1);
    }
    if (SaveProfilToXML)
        SaveProfilToXML();
}

void TFormCateData::ClickFilterButton()
{
    btnFilterClick();
}

void TFormCateData::btnFilterClick()
{
    auto* form = dynamic_cast<TWebSelectForm*>(_WebSelectForm);
    if (!form) {
        form = new TWebSelectForm(this, webpages::SelectionPage(AppRootDir));
        form->AfterConstruction();
        _WebSelectForm = form;
    }
    form->ShowModal();
    if (form->Outcome != 1)
        return;
    TSelectionObj& content = SelectionContent(*this);
    std::int32_t index =
        TLoadFileObj::SaveSelectionBoard(&content, form->Period, form->Symbols, AppRootDir, form->FilterCaption);
    if (index == -1) {
        MessageBox(Handle(), "選股條件沒有股票", "ERROR", MB_OK | MB_TOPMOST);
        index = 0;
    }
    if (BoardKind != bk::SELECTION)
        return;
    Loader().CategoryChanged();
    if (index < ComboBox1->ItemCount())
        ComboBox1->SetItemIndex(index);
    Loader().SubCategoryChanged();
}

void TFormCateData::cmbAccountChange()
{
    RefreshReserveBoard();
}

void TFormCateData::ShowCloudProfileForm()
{
    auto* form = dynamic_cast<TFormCloudProfileSetup*>(_FormCloudProfileSetup);
    if (!form) {
        form = new TFormCloudProfileSetup(this, webpages::CloudProfileHost(AppRootDir));
        form->AfterConstruction();
        _FormCloudProfileSetup = form;
    }
    form->ShowCloudProfile([this](TFormCloudProfileSetup*) {
        if (KindContents().ProfileObj)
            KindContents().ProfileObj->ReloadIfKind(bk::PROFILE);
    });
}
