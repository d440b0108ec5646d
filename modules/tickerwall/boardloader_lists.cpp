// The loaders of the boards of one content object or board file: the futures and spread lists,
// the positions' file, the market content objects' three steps, the industry groups of the two
// markets, the file-defined and self-edited boards, the futures boards with an entry box, the
// night session's futures, the warrants and the chart board.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/shared/contentobj.h"

#include "common/contracts/hostservices.h"
#include "common/forms/stalebanner.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <utility>
#include <vector>

namespace bk = boardkind;

namespace {

// Makes the content object on first use and hands it the form's OnContentChanged as its report
// callback. The extra arguments count only on the call that creates the object; later calls ignore
// them.
template <class T, class... Args>
T& Ensure(std::unique_ptr<T>& member, TFormCateData& form, Args&&... args)
{
    if (!member)
        member = std::make_unique<T>(&form, &TFormCateData::OnContentChanged, std::forward<Args>(args)...);
    return *member;
}

// The content members the form keeps as TContentObj: made as their own class.
template <class T>
TContentObj& EnsureContent(std::unique_ptr<TContentObj>& member, TFormCateData& form)
{
    // The member's type is the base class, so T cannot be deduced from it and the caller has to
    // name it. An object already in the member is returned whatever T says, so one member must be
    // used with one class.
    if (!member)
        member = std::make_unique<T>(&form, &TFormCateData::OnContentChanged);
    return *member;
}

// Callback for the content objects' listing calls. The untyped pointer has to be a TSymbolList, as
// it is cast back unchecked; null records are skipped and so leave no gap in the rows.
void AddSymbol(records::TQuoteSymbolRecord* record, void* list)
{
    if (record)
        static_cast<TSymbolList*>(list)->push_back(record);
}

void AddDefine(tagQBDefineStruct* define, void* combo)
{
    TFormCateData::AddDefineToCombo(define, combo);
}

// The item's object slot carries a number cast to a pointer, not an address, and must not be
// dereferenced. With nothing selected the result is -1, which callers pass on as the group number.
std::intptr_t SelectedValue(const TComboBox* combo)
{
    return combo->ItemIndex() >= 0 ? reinterpret_cast<std::intptr_t>(combo->ItemObject(combo->ItemIndex())) : -1;
}

// A saved combo index when it is set and inside the list, else item 0.
void SelectSaved(TComboBox* combo, int saved)
{
    if (combo->ItemCount() == 0)
        return;
    // A saved 5 in a box of 3 items gives item 0, and so does -1, the mark for nothing saved. The
    // check below covers a value that passes this test but still leaves nothing selected.
    combo->SetItemIndex(saved != -1 && saved < combo->ItemCount() ? saved : 0);
    if (combo->ItemIndex() < 0)
        combo->SetItemIndex(0);
}

// The choice is kept by page, not by board kind. PageIndex must be a real page, since it indexes
// without a check.
int SavedCombo1(const TFormCateData& form)
{
    return form.Combo1Index[std::size_t(form.PageIndex)];
}

int SavedCombo2(const TFormCateData& form)
{
    return form.Combo2Index[std::size_t(form.PageIndex)];
}

// The second box on its saved item (item 0 when none), once it lists anything.
void SelectSavedSecond(TFormCateData& form)
{
    // Both callers first make sure that the box has an item, which the fallback to item 0 needs.
    form.ComboBox2->SetItemIndex(SavedCombo2(form) != -1 ? SavedCombo2(form) : 0);
    if (form.ComboBox2->ItemIndex() < 0)
        form.ComboBox2->SetItemIndex(0);
}

// No current title counts as a title without a box.
bool TitleHasCombo(const TFormCateData& form)
{
    return form.CurrentTitle && form.CurrentTitle->iComboBoxCount != 0;
}

// The kind entries of the futures boards: index futures and stock futures, or their spreads.
void FillKindEntries(TFormCateData& form, const char* first, int firstObject, const char* second, int secondObject)
{
    // Each entry carries a board kind as its object, which TEntryBoard::LoadEntry later compares
    // to choose the list. Filling selects an entry but loads no rows; the caller has to run the
    // change.
    form.ClearComboBox(form.ComboBox1);
    form.ComboBox1->AddItem(first, reinterpret_cast<void*>(static_cast<std::intptr_t>(firstObject)));
    form.ComboBox1->AddItem(second, reinterpret_cast<void*>(static_cast<std::intptr_t>(secondObject)));
    SelectSaved(form.ComboBox1, SavedCombo1(form));
}

// The rows of one content object's first symbols, or of a list object's.
template <class Content>
void ListFirst(TFormCateData& form, Content& content)
{
    // The callback appends, so the old rows must go first, and the grid is refreshed once after
    // the last symbol.
    form.RowItems.clear();
    content.ListFirstSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

template <class Content>
void ListAll(TFormCateData& form, Content& content)
{
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

void RequestIfMade(const std::unique_ptr<TContentObj>& content)
{
    if (content)
        content->RequestContents();
}

void ReloadIfMade(const std::unique_ptr<TContentObj>& content)
{
    if (content)
        content->ReloadContents();
}

} // namespace

// ---- FUTURE, FSPREAD, POSITION ----

void TSymbolsBoard::ContentChanged(int type)
{
    // A list without categories reacts to new symbols alone and ignores the other report types.
    if (type == 0)
        Symbols();
}

void TListObjectBoard::FirstLoad()
{
    // The box is shared by the boards, so it is emptied even though this board puts nothing in it.
    Form.ClearComboBox(Form.ComboBox1);
    Symbols();
}

void TFutureBoard::Symbols()
{
    ListAll(Form, Ensure(Form.KindContents().FutureObj, Form));
}

void TFutureBoard::FuturesSessionChanged(bool)
{
    // The code has to be set before Symbols lists the object. The TWFT board lists from this same
    // FutureObj, so the code set here bears on its index entry too.
    Ensure(Form.KindContents().FutureObj, Form).SetContentCode(Form.FutNightSession ? "JN640_TWFXT1" : "JN640_TWFX");
    Symbols();
}

void TSpreadBoard::Symbols()
{
    ListAll(Form, Ensure(Form.KindContents().FSpreadObj, Form));
}

void TPositionBoard::FirstLoad()
{
    // The reserve notice is started before the first listing; later listings go through Symbols
    // alone and do not start it again.
    Ensure(Form.KindContents().PositionObj, Form).StartReserveNotice();
    Symbols();
}

void TPositionBoard::Symbols()
{
    TPostionObj& content = Ensure(Form.KindContents().PositionObj, Form);
    Form.RowItems.clear();
    content.ListSymbols(&AddSymbol, 0, &Form.RowItems);
    Form.RefreshRows();
}

// ---- the market content objects ----

TMarketBoard::TMarketBoard(TFormCateData& form, int kind, std::unique_ptr<TContentObj> TFormCateData::*member,
                           TMake make, bool categoriesOnNotice)
    : TBoardLoader(form, kind), member_(member), make_(make), categoriesOnNotice_(categoriesOnNotice)
{
}

// Makes the object if needed, unlike ShownContent, which reports null until then.
TContentObj& TMarketBoard::Content()
{
    std::unique_ptr<TContentObj>& content = Form.*member_;
    if (!content)
        content = make_(Form);
    return *content;
}

// First step of a chain: categories fill the first box, SubItems the second, and Symbols the rows,
// each using the selection made before it. If a list comes back empty the chain stops there, and
// the rows stay as they were.
void TMarketBoard::Categories()
{
    TContentObj& content = Content();
    Form.ClearComboBox(Form.ComboBox1);
    Form.ClearComboBox(Form.ComboBox2);
    if (!content.ListCategories(&AddDefine, Form.ComboBox1) || Form.ComboBox1->ItemCount() == 0)
        return;
    SelectSaved(Form.ComboBox1, SavedCombo1(Form));
    SubItems();
}

// Null tells the caller to stop, because Categories has already run the later steps. This cannot
// recurse without end: Categories makes the object before it calls SubItems, which then finds it
// here.
TContentObj* TMarketBoard::ContentOrCategories()
{
    // Without its content object the board has no categories yet: load them first, which
    // also selects a category and lists its symbols.
    if (!(Form.*member_)) {
        Categories();
        return nullptr;
    }
    return &Content();
}

void TMarketBoard::SubItems()
{
    TContentObj* content = ContentOrCategories();
    if (!content)
        return;
    // Emptied before listing, so items of the former category do not mix with the new ones.
    Form.ClearComboBox(Form.ComboBox2);
    if (!content->ListSubItems(&AddDefine, static_cast<int>(SelectedValue(Form.ComboBox1)), true, Form.ComboBox2) ||
        Form.ComboBox2->ItemCount() == 0)
        return;
    SelectSavedSecond(Form);
    Symbols();
}

void TMarketBoard::Symbols()
{
    TContentObj* content = ContentOrCategories();
    if (!content)
        return;
    Form.RowItems.clear();
    // The rows depend on the second box alone; the first box only decides what that one offers.
    content->ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(Form.ComboBox2)), &Form.RowItems);
    Form.RefreshRows();
}

// New categories restart the whole chain, rows included, while new symbols refill the rows under
// the current selection.
void TMarketBoard::ContentChanged(int type)
{
    if (type == 0)
        Symbols();
    else if (type == 1)
        Categories();
}

// Does not create the object, so a request or reload before the first load does nothing.
TContentObj* TMarketBoard::ShownContent() const
{
    return (Form.*member_).get();
}

void TMarketBoard::QuoteNotice(int format, int subtype, int value, WPARAM wParam)
{
    // Applies to boards made with CategoriesOnNotice, which in the kind table is TWOTC4. The
    // categories are reloaded first, so that the base's layout pass below works on the new rows.
    if (categoriesOnNotice_ && format == 9 && subtype == 16 && value == 1)
        Categories();
    TBoardLoader::QuoteNotice(format, subtype, value, wParam);
}

// ---- TWGRP ----

void TTwGrpBoard::FirstLoad()
{
    TIndustry2Obj& content = Ensure(Form.KindContents().Industry2Obj, Form);
    Form.ClearComboBox(Form.ComboBox1);
    Form.ClearComboBox(Form.ComboBox2);
    if (!content.ListCategories(&AddDefine, Form.ComboBox1) || Form.ComboBox1->ItemCount() == 0)
        return;
    SelectSaved(Form.ComboBox1, SavedCombo1(Form));
    SubItems();
}

// Unlike the market boards, this one goes on to Symbols even when the category has no sub-items.
// The second value is then -1 and the first box alone names the group.
void TTwGrpBoard::SubItems()
{
    TIndustry2Obj& content = Ensure(Form.KindContents().Industry2Obj, Form);
    Form.ClearComboBox(Form.ComboBox2);
    if (content.ListSubItems(&AddDefine, static_cast<int>(SelectedValue(Form.ComboBox1)), Form.ComboBox2) &&
        Form.ComboBox2->ItemCount() > 0)
        SelectSavedSecond(Form);
    Symbols();
}

void TTwGrpBoard::Symbols()
{
    TIndustry2Obj& content = Ensure(Form.KindContents().Industry2Obj, Form);
    Form.RowItems.clear();
    content.ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(Form.ComboBox1)), &Form.RowItems,
                        static_cast<int>(SelectedValue(Form.ComboBox2)));
    Form.RefreshRows();
}

// ---- INVEST, SELECTION, PROFILE ----

TLoadFileObj& TFileBoard::Content()
{
    TFormKindContents& contents = Form.KindContents();
    // The two kinds keep separate objects, so switching between their boards does not replace the
    // other's contents.
    if (Kind() == bk::SELECTION)
        return Ensure(contents.SelectionObj, Form);
    return Ensure(contents.InvestObj, Form);
}

void TFileBoard::Groups()
{
    TLoadFileObj& content = Content();
    Form.ClearComboBox(Form.ComboBox1);
    // Kept apart from the test below because a board can fail to list or list nothing, and both
    // end the load for INVEST. SELECTION goes on: SelectSaved leaves an empty box alone, and
    // Symbols runs with -1.
    const bool listed = content.ListItems(&AddDefine, Form.ComboBox1);
    // The selection board shows its combo even when it lists nothing.
    if ((!listed || Form.ComboBox1->ItemCount() == 0) && Kind() != bk::SELECTION)
        return;
    SelectSaved(Form.ComboBox1, SavedCombo1(Form));
    Symbols();
}

void TFileBoard::Symbols()
{
    TLoadFileObj& content = Content();
    Form.RowItems.clear();
    content.ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(Form.ComboBox1)), &Form.RowItems);
    Form.RefreshRows();
}

// Groups ends by calling Symbols, so a change of the groups needs no second step for the rows.
void TFileBoard::ContentChanged(int type)
{
    if (type == 0)
        Symbols();
    else if (type == 1)
        Groups();
}

namespace {

// Callback that gathers groups as number and name, with the name turned from code page 950 into
// the UTF-8 that the tabs use. The untyped pointer has to be a vector of exactly this pair type.
void CollectDefine(tagQBDefineStruct* define, void* list)
{
    if (define)
        static_cast<std::vector<std::pair<int, std::string>>*>(list)->emplace_back(define->Number,
                                                                                   plat::Cp950ToUtf8(define->Name));
}

} // namespace

TLoadFileObj& TProfileBoard::Content()
{
    // CloudProfileOn is read when the object is made; changing it later does not alter an existing
    // object.
    return Ensure(Form.KindContents().ProfileObj, Form, Form.CloudProfileOn);
}

void TProfileBoard::Symbols()
{
    // The groups show either in the category box or as tabs. The box form is left to TFileBoard;
    // the tab form takes the group number from the active tab's tag.
    if (!Form.PageIsButton) {
        TFileBoard::Symbols();
        return;
    }
    TLoadFileObj& content = Content();
    Form.RowItems.clear();
    // Without an active tab nothing is listed, and the refresh below shows an empty board.
    if (TBoardTabSheet* tab = Form.PageControl1->ActivePage())
        content.ListSymbols(&AddSymbol, static_cast<int>(tab->Tag()), &Form.RowItems);
    Form.RefreshRows();
}

void TProfileBoard::Groups()
{
    if (!Form.PageIsButton) {
        TFileBoard::Groups();
        return;
    }
    TLoadFileObj& content = Content();
    std::vector<std::pair<int, std::string>> groups;
    // Checked before the tabs are touched, so a failed or empty listing leaves the old tabs in
    // place.
    if (!content.ListItems(&CollectDefine, &groups) || groups.empty())
        return;
    TBoardPageControl* tabs = Form.PageControl1;
    // Deleting from the end keeps the remaining indexes valid.
    while (tabs->PageCount() > 0)
        tabs->DeletePage(tabs->PageCount() - 1);
    const QFontMetrics metrics(tabs->TabBar()->font());
    int widest = 0;
    for (const auto& [number, name] : groups) {
        TBoardTabSheet* tab = tabs->AddPage();
        tab->SetName("TabSheet" + std::to_string(number));
        tab->SetCaption(name);
        // The tag holds the group's number, which can differ from the tab's position; Symbols
        // lists by the tag.
        tab->SetTag(number);
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
    }
    // Every tab gets the width of the longest name plus 10 pixels: a widest text of 60 gives tabs
    // of 70.
    Form.ProfileTabWidth = widest + 10;
    tabs->TabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(Form.ProfileTabWidth));
    const int saved = SavedCombo1(Form);
    tabs->SetActivePageIndex(saved != -1 && saved < tabs->PageCount() ? saved : 0);
    Symbols();
}

void TProfileBoard::CategoryChanged()
{
    ReloadGroup();
    if (Form.Global2 == 1)
        Form.LoadCategoryGlyphs();
}

void TProfileBoard::TabChanged()
{
    // The tab's position goes into the slot the category box uses, so the saved choice serves both
    // layouts, and Groups restores it after rebuilding the tabs.
    Form.Combo1Index[std::size_t(Form.PageIndex)] = Form.PageControl1->ActivePageIndex();
    Symbols();
}

void TProfileBoard::BoardMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The symbol the keypad's "+" asked the host for, linked back to the board.
    if (msg == deskapi::VNTR_CUSTOMNOTICE && wParam == 1 && Form.ProfileLinkPending) {
        // Cleared before the insert, so one request takes in one symbol and a further notice
        // without a new request is ignored.
        Form.ProfileLinkPending = false;
        Form.InsertProfileSymbol(lParam);
    }
}

void TUKProfileBoard::Symbols()
{
    TUKProfileObj& content = Ensure(Form.KindContents().UKProfile, Form);
    Form.RowItems.clear();
    // The title names the board to list; without a title the rows are just emptied.
    if (Form.CurrentTitle)
        content.ListSymbols(&AddSymbol, Form.CurrentTitle->SelfBoardIndex, &Form.RowItems);
    Form.RefreshRows();
}

// ---- NEWLOADFILE ----

void TNewFileBoard::Categories()
{
    TFormKindContents& contents = Form.KindContents();
    // Ensure cannot be used here, since this constructor takes a name before the form. The object
    // must exist before Symbols is called below, which would otherwise come back here.
    if (!contents.NewLoadFileObj)
        contents.NewLoadFileObj =
            std::make_unique<TNewLoadFileObj>("Brassway", &Form, &TFormCateData::OnContentChanged);
    Form.ClearComboBox(Form.ComboBox1);
    contents.NewLoadFileObj->ListItems(&AddDefine, Form.ComboBox1);
    // Starts on the first item each time; the page's saved index is not consulted.
    if (Form.ComboBox1->ItemCount() > 0)
        Form.ComboBox1->SetItemIndex(0);
    Symbols();
}

void TNewFileBoard::Symbols()
{
    TFormKindContents& contents = Form.KindContents();
    if (!contents.NewLoadFileObj) {
        Categories();
        return;
    }
    Form.RowItems.clear();
    // With nothing selected the object is not asked at all, and the board is shown empty.
    if (Form.ComboBox1->ItemIndex() >= 0)
        contents.NewLoadFileObj->ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(Form.ComboBox1)),
                                             &Form.RowItems);
    Form.RefreshRows();
}

// ---- TWFT, TWGRPFSPREAD ----

TEntryBoard::TEntryBoard(TFormCateData& form, int kind, const TEntries& entries)
    : TBoardLoader(form, kind), entries_(entries)
{
}

void TEntryBoard::FirstLoad()
{
    MakeEntries();
    // Without a box there is nothing to choose, so the stock list, whose entry number is the
    // board's own kind, is loaded directly.
    if (entries_.BoxByTitle && !TitleHasCombo(Form)) {
        LoadEntry(Kind());
        return;
    }
    // The change is run by hand after filling, because selecting the entry here does not load its
    // rows.
    FillKindEntries(Form, entries_.IndexCaption, entries_.IndexKind, entries_.StockCaption, Kind());
    Form.ComboBox1Change();
}

void TEntryBoard::CategoryChanged()
{
    LoadEntry(static_cast<int>(SelectedValue(Form.ComboBox1)));
}

// The number is a board kind: the board's own means the stock list, IndexKind the index list.
// Another value, such as -1 for no selection, leaves the rows untouched.
void TEntryBoard::LoadEntry(int objectKind)
{
    if (objectKind == Kind())
        ListStockEntry();
    else if (objectKind == entries_.IndexKind)
        ListIndexEntry();
}

void TEntryBoard::ContentChanged(int type)
{
    if (type != 0)
        return;
    // Follows the title, as the first load does, so a report refreshes the list on show and does
    // not switch to the other.
    if (!TitleHasCombo(Form))
        LoadEntry(Kind());
    else
        LoadEntry(static_cast<int>(SelectedValue(Form.ComboBox1)));
}

bool TEntryBoard::OnStockEntry() const
{
    return SelectedValue(Form.ComboBox1) == Kind();
}

// The last value, BoxByTitle, lets the title decide whether there is a box; TSpreadGroupBoard
// passes false and fills its box regardless.
TTwftBoard::TTwftBoard(TFormCateData& form, int kind)
    : TEntryBoard(form, kind, {"指數期貨", bk::FUTURE, "股票期貨", true})
{
}

void TTwftBoard::MakeEntries()
{
    EnsureContent<TTWFX_FTCSContent>(Form.TwftContent, Form);
    // The index list can be reached only through the box, so its object is not made early for a
    // title without one.
    if (TitleHasCombo(Form))
        Ensure(Form.KindContents().FutureObj, Form);
}

void TTwftBoard::ListIndexEntry()
{
    ListAll(Form, Ensure(Form.KindContents().FutureObj, Form));
}

void TTwftBoard::ListStockEntry()
{
    ListFirst(Form, EnsureContent<TTWFX_FTCSContent>(Form.TwftContent, Form));
}

void TTwftBoard::RequestContents()
{
    const bool shown = Form.ComboBox1->Visible();
    // Asks only while the stock list is on show: either the box is visible and on the stock entry,
    // or the title has no box and none is visible.
    if ((TitleHasCombo(Form) && shown && OnStockEntry()) || (!TitleHasCombo(Form) && !shown))
        RequestIfMade(Form.TwftContent);
}

void TTwftBoard::ReloadContents()
{
    // This needs a current title, whereas TitleHasCombo treats a missing title like one without a
    // box.
    const bool withoutBox = Form.CurrentTitle && Form.CurrentTitle->iComboBoxCount == 0 && Form.ComboBox1->isHidden();
    if (withoutBox || (!Form.ComboBox1->isHidden() && OnStockEntry()))
        ReloadIfMade(Form.TwftContent);
}

TSpreadGroupBoard::TSpreadGroupBoard(TFormCateData& form, int kind)
    : TEntryBoard(form, kind, {"指數期貨價差", bk::FSPREAD, "股票期貨價差", false})
{
}

void TSpreadGroupBoard::MakeEntries()
{
    // Both objects are made at once, since the box offers both entries whatever the title says.
    EnsureContent<TTWFX_FUTDSContent>(Form.TwfxFutdsContent, Form);
    Ensure(Form.KindContents().FSpreadObj, Form);
}

void TSpreadGroupBoard::ListIndexEntry()
{
    ListAll(Form, Ensure(Form.KindContents().FSpreadObj, Form));
}

void TSpreadGroupBoard::ListStockEntry()
{
    ListFirst(Form, EnsureContent<TTWFX_FUTDSContent>(Form.TwfxFutdsContent, Form));
}

void TSpreadGroupBoard::ContentReported(int type, int kind)
{
    // The spread entry of the box shows the FSPREAD list: that object's report is the board's.
    if (type == 0 && kind == bk::FSPREAD && TitleHasCombo(Form) && SelectedValue(Form.ComboBox1) == bk::FSPREAD) {
        ListIndexEntry();
        return;
    }
    // The base accepts reports of the board's own kind only, so the FSPREAD report has to be
    // caught before this call.
    TEntryBoard::ContentReported(type, kind);
}

void TSpreadGroupBoard::RequestContents()
{
    // While the index entry is selected no request is sent.
    if (OnStockEntry())
        RequestIfMade(Form.TwfxFutdsContent);
}

void TSpreadGroupBoard::ReloadContents()
{
    if (OnStockEntry())
        ReloadIfMade(Form.TwftContent);
}

void TSpreadGroupBoard::FuturesSessionChanged(bool)
{
    Ensure(Form.KindContents().FSpreadObj, Form)
        .SetContentCode(Form.FutNightSession ? "JN640_TWFXT1_TS" : "JN640_TWFX_TS");
    ListIndexEntry();
}

// ---- NEWFUTURE ----

void TNewFutureBoard::Symbols()
{
    if (Form.FutNightSession) {
        // Set again on each night listing, because other boards share FutureObj and may have left
        // another code in it. The day session uses an object of its own.
        Ensure(Form.KindContents().FutureObj, Form).SetContentCode("ZLMOX_TWFXT1");
        ListAll(Form, Ensure(Form.KindContents().FutureObj, Form));
        return;
    }
    ListFirst(Form, EnsureContent<TNewFuture>(Form.NewFutureContent, Form));
}

TContentObj* TNewFutureBoard::ShownContent() const
{
    // Null until a day-session listing has made the object; night listings do not make it.
    return Form.NewFutureContent.get();
}

// ---- WARRANTBOARD ----

void TWarrantBoard::Rows()
{
    TList* list = Form.WarrantList;
    // A missing list and an empty one are treated alike; WarrantListReceived tells an empty answer
    // from no answer yet, which leaves the rows alone.
    const bool empty = !list || list->Count() == 0;
    // An empty search result empties the board and says so: the last search's warrants no longer
    // match, and a board of no rows has no quotes to wait for.
    if (empty && !Form.WarrantListReceived)
        return;
    Form.RowItems.clear();
    if (!empty)
        for (void* record : list->Items())
            Form.RowItems.push_back(static_cast<records::TQuoteSymbolRecord*>(record));
    Form.RefreshRows();
    // The note is set on both outcomes, so a search that finds warrants clears the text left by an
    // empty one.
    if (Form.StaleMark)
        Form.StaleMark->SetNote(empty ? TFormCateData::NoWarrantMatchedText : "");
}
