// TFormCateData's board-kind loaders: which content object serves a kind, how its categories fill
// the combos, how its symbols reach RowItems and how the form answers the objects' change
// reports. Every kind is one row of the loader table below; the board switch, the combo handlers
// and the change reports all look their kind up there instead of switching on it.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/boardpagecontrol.h"

#include "modules/tickerwall/shared/alarmcondition.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/future2018.h"
#include "modules/tickerwall/shared/futureobj.h"
#include "modules/tickerwall/shared/industry2obj.h"
#include "modules/tickerwall/shared/loadfileobj.h"
#include "modules/tickerwall/shared/positionobj.h"
#include "modules/tickerwall/shared/warnobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QTabBar>

#include <climits>
#include <cstdio>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace bk = boardkind;

void TFormKindContentsDeleter::operator()(TFormKindContents* contents) const
{
    delete contents;
}

TFormKindContents& TFormCateData::KindContents()
{
    if (!kindContents_)
        kindContents_.reset(new TFormKindContents);
    return *kindContents_;
}

namespace {

using Step = void (*)(TFormCateData&);

template <class T, class... Args>
T& Ensure(std::unique_ptr<T>& member, TFormCateData& form, Args&&... args)
{
    if (!member)
        member = std::make_unique<T>(&form, &TFormCateData::OnContentChanged, std::forward<Args>(args)...);
    return *member;
}

// The content members the header keeps as TContentObj: made as their own class.
template <class T>
TContentObj& EnsureContent(std::unique_ptr<TContentObj>& member, TFormCateData& form)
{
    if (!member)
        member = std::make_unique<T>(&form, &TFormCateData::OnContentChanged);
    return *member;
}

void AddSymbol(records::TQuoteSymbolRecord* record, void* list)
{
    if (record)
        static_cast<TSymbolList*>(list)->push_back(record);
}

void AddDefine(tagQBDefineStruct* define, void* combo)
{
    TFormCateData::AddDefineToCombo(define, combo);
}

std::intptr_t SelectedValue(const TComboBox* combo)
{
    return combo->ItemIndex() >= 0 ? reinterpret_cast<std::intptr_t>(combo->ItemObject(combo->ItemIndex())) : -1;
}

// A saved combo index when it is set and inside the list, else item 0.
void SelectSaved(TComboBox* combo, int saved)
{
    if (combo->ItemCount() == 0)
        return;
    combo->SetItemIndex(saved != -1 && saved < combo->ItemCount() ? saved : 0);
    if (combo->ItemIndex() < 0)
        combo->SetItemIndex(0);
}

int SavedCombo1(const TFormCateData& form)
{
    return form.Combo1Index[std::size_t(form.PageIndex)];
}

int SavedCombo2(const TFormCateData& form)
{
    return form.Combo2Index[std::size_t(form.PageIndex)];
}

// ---- the three-step family over a market content object ----

TContentObj& MarketContent(TFormCateData& form, int kind)
{
    switch (kind) {
    case bk::INTFUTURE:
        return EnsureContent<TIntFutureContent>(form.IntFutureContent, form);
    case bk::QRXFUTQ:
        return EnsureContent<TQRX_FUT_Q>(form.QrxFutContent, form);
    case bk::TWOTC4:
        return EnsureContent<TTWOtc>(form.TwOtcContent, form);
    default:
        return EnsureContent<TCMEContent>(form.CmeContent, form);
    }
}

// The market content member of a kind, made or not.
const std::unique_ptr<TContentObj>& MarketMember(TFormCateData& form, int kind)
{
    switch (kind) {
    case bk::INTFUTURE:
        return form.IntFutureContent;
    case bk::QRXFUTQ:
        return form.QrxFutContent;
    case bk::TWOTC4:
        return form.TwOtcContent;
    default:
        return form.CmeContent;
    }
}

void MarketCategories(TFormCateData& form);

void MarketSymbols(TFormCateData& form)
{
    // Without its content object the board has no categories yet: load them first, which
    // also selects a category and lists its symbols.
    if (!MarketMember(form, form.BoardKind)) {
        MarketCategories(form);
        return;
    }
    TContentObj& content = MarketContent(form, form.BoardKind);
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(form.ComboBox2)), &form.RowItems);
    form.RefreshRows();
}

void MarketSubItems(TFormCateData& form)
{
    if (!MarketMember(form, form.BoardKind)) {
        MarketCategories(form);
        return;
    }
    TContentObj& content = MarketContent(form, form.BoardKind);
    form.ClearComboBox(form.ComboBox2);
    if (!content.ListSubItems(&AddDefine, static_cast<int>(SelectedValue(form.ComboBox1)), true, form.ComboBox2) ||
        form.ComboBox2->ItemCount() == 0)
        return;
    form.ComboBox2->SetItemIndex(SavedCombo2(form) != -1 ? SavedCombo2(form) : 0);
    if (form.ComboBox2->ItemIndex() < 0)
        form.ComboBox2->SetItemIndex(0);
    MarketSymbols(form);
}

void MarketCategories(TFormCateData& form)
{
    TContentObj& content = MarketContent(form, form.BoardKind);
    form.ClearComboBox(form.ComboBox1);
    form.ClearComboBox(form.ComboBox2);
    if (!content.ListCategories(&AddDefine, form.ComboBox1) || form.ComboBox1->ItemCount() == 0)
        return;
    SelectSaved(form.ComboBox1, SavedCombo1(form));
    MarketSubItems(form);
}

// ---- TWGRP: the industry groups of the two markets ----

void TwGrpSymbols(TFormCateData& form)
{
    TIndustry2Obj& content = Ensure(form.KindContents().Industry2Obj, form);
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(form.ComboBox1)), &form.RowItems,
                        static_cast<int>(SelectedValue(form.ComboBox2)));
    form.RefreshRows();
}

void TwGrpSubItems(TFormCateData& form)
{
    TIndustry2Obj& content = Ensure(form.KindContents().Industry2Obj, form);
    form.ClearComboBox(form.ComboBox2);
    if (content.ListSubItems(&AddDefine, static_cast<int>(SelectedValue(form.ComboBox1)), form.ComboBox2) &&
        form.ComboBox2->ItemCount() > 0) {
        form.ComboBox2->SetItemIndex(SavedCombo2(form) != -1 ? SavedCombo2(form) : 0);
        if (form.ComboBox2->ItemIndex() < 0)
            form.ComboBox2->SetItemIndex(0);
    }
    TwGrpSymbols(form);
}

void TwGrpCategories(TFormCateData& form)
{
    TIndustry2Obj& content = Ensure(form.KindContents().Industry2Obj, form);
    form.ClearComboBox(form.ComboBox1);
    form.ClearComboBox(form.ComboBox2);
    if (!content.ListCategories(&AddDefine, form.ComboBox1) || form.ComboBox1->ItemCount() == 0)
        return;
    SelectSaved(form.ComboBox1, SavedCombo1(form));
    TwGrpSubItems(form);
}

// ---- the file-defined boards: one combo of groups ----

TLoadFileObj& FileContent(TFormCateData& form, int kind)
{
    TFormKindContents& contents = form.KindContents();
    switch (kind) {
    case bk::SELECTION:
        return Ensure(contents.SelectionObj, form);
    case bk::PROFILE:
        return Ensure(contents.ProfileObj, form, form.CloudProfileOn);
    default:
        return Ensure(contents.InvestObj, form);
    }
}

void FileSymbols(TFormCateData& form)
{
    TLoadFileObj& content = FileContent(form, form.BoardKind);
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(form.ComboBox1)), &form.RowItems);
    form.RefreshRows();
}

void FileGroups(TFormCateData& form)
{
    TLoadFileObj& content = FileContent(form, form.BoardKind);
    form.ClearComboBox(form.ComboBox1);
    const bool listed = content.ListItems(&AddDefine, form.ComboBox1);
    // The selection board shows its combo even when it lists nothing.
    if ((!listed || form.ComboBox1->ItemCount() == 0) && form.BoardKind != bk::SELECTION)
        return;
    SelectSaved(form.ComboBox1, SavedCombo1(form));
    FileSymbols(form);
}

// ---- PROFILE: its groups in the box, or as tabs ----

void CollectDefine(tagQBDefineStruct* define, void* list)
{
    if (define)
        static_cast<std::vector<std::pair<int, std::string>>*>(list)->emplace_back(define->Number,
                                                                                   plat::Cp950ToUtf8(define->Name));
}

void ProfileSymbols(TFormCateData& form)
{
    if (!form.PageIsButton) {
        FileSymbols(form);
        return;
    }
    TLoadFileObj& content = FileContent(form, bk::PROFILE);
    form.RowItems.clear();
    if (TBoardTabSheet* tab = form.PageControl1->ActivePage())
        content.ListSymbols(&AddSymbol, static_cast<int>(tab->Tag()), &form.RowItems);
    form.RefreshRows();
}

void ProfileGroups(TFormCateData& form)
{
    if (!form.PageIsButton) {
        FileGroups(form);
        return;
    }
    TLoadFileObj& content = FileContent(form, bk::PROFILE);
    std::vector<std::pair<int, std::string>> groups;
    if (!content.ListItems(&CollectDefine, &groups) || groups.empty())
        return;
    TBoardPageControl* tabs = form.PageControl1;
    while (tabs->PageCount() > 0)
        tabs->DeletePage(tabs->PageCount() - 1);
    const QFontMetrics metrics(tabs->TabBar()->font());
    int widest = 0;
    for (const auto& [number, name] : groups) {
        TBoardTabSheet* tab = tabs->AddPage();
        tab->SetName("TabSheet" + std::to_string(number));
        tab->SetCaption(name);
        tab->SetTag(number);
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
    }
    form.ProfileTabWidth = widest + 10;
    tabs->TabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(form.ProfileTabWidth));
    const int saved = SavedCombo1(form);
    tabs->SetActivePageIndex(saved != -1 && saved < tabs->PageCount() ? saved : 0);
    ProfileSymbols(form);
}

// ---- single-list boards ----

void FutureSymbols(TFormCateData& form)
{
    TFutureObj& content = Ensure(form.KindContents().FutureObj, form);
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

void FutureFirst(TFormCateData& form)
{
    form.ClearComboBox(form.ComboBox1);
    FutureSymbols(form);
}

void SpreadSymbols(TFormCateData& form)
{
    TFSpreadObj& content = Ensure(form.KindContents().FSpreadObj, form);
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

void SpreadFirst(TFormCateData& form)
{
    form.ClearComboBox(form.ComboBox1);
    SpreadSymbols(form);
}

void PositionSymbols(TFormCateData& form)
{
    TPostionObj& content = Ensure(form.KindContents().PositionObj, form);
    form.RowItems.clear();
    content.ListSymbols(&AddSymbol, 0, &form.RowItems);
    form.RefreshRows();
}

void PositionFirst(TFormCateData& form)
{
    Ensure(form.KindContents().PositionObj, form).StartReserveNotice();
    PositionSymbols(form);
}

// Entry i of AlarmItems and of RowItems belong to one alarm: an item without its symbol adds
// neither, so later rows keep their own alarm's state.
void LoadAlarms(TFormCateData& form)
{
    TWarnObj* warn = form.StartWarnObj();
    form.RowItems.clear();
    form.AlarmItems.clear();
    for (records::AlarmConditionItem* item : warn->Conditions()) {
        records::TQuoteSymbolRecord* symbol = GetAlarmConditionSymbol(item);
        if (!symbol)
            continue;
        form.AlarmItems.push_back(reinterpret_cast<records::TQuoteSymbolRecord*>(item));
        form.RowItems.push_back(symbol);
    }
    form.RefreshRows();
}

void TwftSymbols(TFormCateData& form)
{
    TContentObj& content = EnsureContent<TTWFX_FTCSContent>(form.TwftContent, form);
    form.RowItems.clear();
    content.ListFirstSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

bool TitleHasCombo(const TFormCateData& form)
{
    return form.CurrentTitle && form.CurrentTitle->iComboBoxCount != 0;
}

// The kind entries of the futures boards: index futures and stock futures, or their spreads.
void FillKindEntries(TFormCateData& form, const char* first, int firstObject, const char* second, int secondObject)
{
    form.ClearComboBox(form.ComboBox1);
    form.ComboBox1->AddItem(first, reinterpret_cast<void*>(static_cast<std::intptr_t>(firstObject)));
    form.ComboBox1->AddItem(second, reinterpret_cast<void*>(static_cast<std::intptr_t>(secondObject)));
    SelectSaved(form.ComboBox1, SavedCombo1(form));
}

void TwftFirst(TFormCateData& form)
{
    EnsureContent<TTWFX_FTCSContent>(form.TwftContent, form);
    if (!TitleHasCombo(form)) {
        TwftSymbols(form);
        return;
    }
    Ensure(form.KindContents().FutureObj, form);
    FillKindEntries(form, "指數期貨", bk::FUTURE, "股票期貨", bk::TWFT);
    form.ComboBox1Change();
}

void TwftChanged(TFormCateData& form)
{
    if (!TitleHasCombo(form)) {
        TwftSymbols(form);
        return;
    }
    form.LoadTwftBoard(static_cast<int>(SelectedValue(form.ComboBox1)));
}

void SpreadGroupSymbols(TFormCateData& form)
{
    TContentObj& content = EnsureContent<TTWFX_FUTDSContent>(form.TwfxFutdsContent, form);
    form.RowItems.clear();
    content.ListFirstSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

void SpreadGroupFirst(TFormCateData& form)
{
    EnsureContent<TTWFX_FUTDSContent>(form.TwfxFutdsContent, form);
    Ensure(form.KindContents().FSpreadObj, form);
    FillKindEntries(form, "指數期貨價差", bk::FSPREAD, "股票期貨價差", bk::TWGRPFSPREAD);
    form.ComboBox1Change();
}

void SpreadGroupChanged(TFormCateData& form)
{
    if (!TitleHasCombo(form)) {
        SpreadGroupSymbols(form);
        return;
    }
    form.LoadSpreadBoard(static_cast<int>(SelectedValue(form.ComboBox1)));
}

void NewFutureSymbols(TFormCateData& form)
{
    if (form.FutNightSession) {
        Ensure(form.KindContents().FutureObj, form).SetContentCode("ZLMOX_TWFXT1");
        FutureSymbols(form);
        return;
    }
    TContentObj& content = EnsureContent<TNewFuture>(form.NewFutureContent, form);
    form.RowItems.clear();
    content.ListFirstSymbols(&AddSymbol, &form.RowItems);
    form.RefreshRows();
}

void QuorFirst(TFormCateData& form)
{
    EnsureContent<TQuorOption>(form.QuorOptionContent, form);
    form.FillQuorOptionProducts();
}

void EurexFirst(TFormCateData& form)
{
    EnsureContent<TEurexOption>(form.EurexOptionContent, form);
    form.FillEurexOptionGroups();
}

void QuorChain(TFormCateData& form)
{
    form.FillQuorOptionChain();
}

void EurexChain(TFormCateData& form)
{
    form.FillEurexOptionChain();
}

void ReserveRows(TFormCateData& form)
{
    form.RefreshReserveBoard();
}

void Month2018(TFormCateData& form)
{
    form.Load2018Months(form.BoardKind);
}

void Underlyings2018(TFormCateData& form)
{
    form.Load2018Underlyings(form.BoardKind);
}

void StockFuturesFirst(TFormCateData& form)
{
    form.LoadStockFuturesBoard();
}

// A report of the stock-futures contents: the selected underlying again, without opening it.
void StockFuturesChanged(TFormCateData& form)
{
    if (form.ComboBox3->ItemIndex() >= 0)
        form.SearchStockFutures(
            static_cast<records::TQuoteSymbolRecord*>(form.ComboBox3->ItemObject(form.ComboBox3->ItemIndex())), false);
}

void NewFileFirst(TFormCateData& form)
{
    form.LoadNewFileBoardCategories();
}

void NewFileSymbols(TFormCateData& form)
{
    form.LoadNewFileBoardSymbols();
}

void UKProfileBoard(TFormCateData& form)
{
    form.LoadUKProfileBoard();
}

void WarrantRows(TFormCateData& form)
{
    form.ShowWarrantRows();
}

// The strike board: its content object, one fixed row, then its underlyings.
void StrikeBoardFirst(TFormCateData& form)
{
    Ensure(form.KindContents().OptPModelObj, form);
    form.FirstShow = false;
    form.AdvColumnGrid1->SetFixedRows(1);
    form.LoadStrikeBoardUnderlyings();
}

// One row per kind the form loads itself. first: the kind's step in the board switch;
// category: ComboBox1's change; symbols: ComboBox2's change; onSymbols/onCategories: the
// content objects' reports of type 0 and 1 while the kind is shown.
struct KindLoader {
    int Kind;
    Step First;
    Step Category;
    Step Symbols;
    Step OnSymbols;
    Step OnCategories;
};

constexpr KindLoader kLoaders[] = {
    {bk::FUTURE, &FutureFirst, nullptr, nullptr, &FutureSymbols, nullptr},
    {bk::FSPREAD, &SpreadFirst, nullptr, nullptr, &SpreadSymbols, nullptr},
    {bk::POSITION, &PositionFirst, nullptr, nullptr, &PositionSymbols, nullptr},
    {bk::WARN, &LoadAlarms, nullptr, nullptr, &LoadAlarms, nullptr},
    {bk::CME, &MarketCategories, &MarketSubItems, &MarketSymbols, &MarketSymbols, &MarketCategories},
    {bk::INTFUTURE, &MarketCategories, &MarketSubItems, &MarketSymbols, &MarketSymbols, &MarketCategories},
    {bk::QRXFUTQ, &MarketCategories, &MarketSubItems, &MarketSymbols, &MarketSymbols, &MarketCategories},
    {bk::TWOTC4, &MarketCategories, &MarketSubItems, &MarketSymbols, &MarketSymbols, &MarketCategories},
    {bk::TWGRP, &TwGrpCategories, &TwGrpSubItems, &TwGrpSymbols, nullptr, nullptr},
    {bk::INVEST, &FileGroups, &FileSymbols, nullptr, &FileSymbols, &FileGroups},
    {bk::SELECTION, &FileGroups, &FileSymbols, nullptr, &FileSymbols, &FileGroups},
    {bk::PROFILE, &ProfileGroups, &ProfileSymbols, nullptr, &ProfileSymbols, &ProfileGroups},
    {bk::TWFT, &TwftFirst, nullptr, nullptr, &TwftChanged, nullptr},
    {bk::TWGRPFSPREAD, &SpreadGroupFirst, nullptr, nullptr, &SpreadGroupChanged, nullptr},
    {bk::NEWFUTURE, &NewFutureSymbols, nullptr, nullptr, &NewFutureSymbols, nullptr},
    {bk::NEWPOSITION, nullptr, nullptr, nullptr, &ReserveRows, nullptr},
    {bk::QuorOPTION, &QuorFirst, nullptr, nullptr, &QuorChain, &QuorFirst},
    {bk::EUREXOPTION, &EurexFirst, nullptr, nullptr, &EurexChain, &EurexFirst},
    {bk::FUTURE2018, &Underlyings2018, nullptr, nullptr, &Month2018, &Underlyings2018},
    {bk::FUTSTK2018, &Underlyings2018, nullptr, nullptr, &Month2018, &Underlyings2018},
    {bk::OPTION2018, &Underlyings2018, nullptr, nullptr, &Month2018, &Underlyings2018},
    {bk::OPTSTK2018, &Underlyings2018, nullptr, nullptr, &Month2018, &Underlyings2018},
    {bk::TWFXFUTDS, &StockFuturesFirst, nullptr, nullptr, &StockFuturesChanged, nullptr},
    {bk::NEWLOADFILE, &NewFileFirst, &NewFileSymbols, nullptr, nullptr, nullptr},
    {bk::QJUSESELFBOARD, &UKProfileBoard, nullptr, nullptr, &UKProfileBoard, nullptr},
    {bk::WARRANTBOARD, &WarrantRows, nullptr, nullptr, nullptr, nullptr},
    {bk::OPTIONCHANGE1, &StrikeBoardFirst, nullptr, nullptr, nullptr, nullptr},
};

const KindLoader* FindLoader(int kind)
{
    for (const KindLoader& row : kLoaders)
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

void RunStep(TFormCateData& form, int kind, Step KindLoader::*step)
{
    if (const KindLoader* row = FindLoader(kind))
        if (Step run = row->*step)
            run(form);
}

} // namespace

void TFormCateData::RunOtherFirstLoad(int kind)
{
    RunStep(*this, kind, &KindLoader::First);
}

void TFormCateData::RunCategoryStep(int kind)
{
    RunStep(*this, kind, &KindLoader::Category);
}

void TFormCateData::RunSymbolsStep(int kind)
{
    RunStep(*this, kind, &KindLoader::Symbols);
}

void TFormCateData::LoadTwftBoard(int objectKind)
{
    if (objectKind == bk::TWFT)
        TwftSymbols(*this);
    else if (objectKind == bk::FUTURE)
        FutureSymbols(*this);
}

void TFormCateData::LoadSpreadBoard(int objectKind)
{
    if (objectKind == bk::TWGRPFSPREAD)
        SpreadGroupSymbols(*this);
    else if (objectKind == bk::FSPREAD)
        SpreadSymbols(*this);
}

void TFormCateData::LoadTwOtcCategories()
{
    if (BoardKind == bk::TWOTC4)
        RunStep(*this, bk::TWOTC4, &KindLoader::First);
}

void TFormCateData::ReloadProfileGroup()
{
    if (BoardKind == bk::PROFILE)
        ProfileSymbols(*this);
}

void TFormCateData::PageControl1Change()
{
    if (BoardKind != bk::PROFILE)
        return;
    Combo1Index[std::size_t(PageIndex)] = PageControl1->ActivePageIndex();
    ProfileSymbols(*this);
}

void TFormCateData::ContentSymbolsChanged(std::int32_t kind)
{
    // The spread entry of the spread-group board shows the FSPREAD list.
    const bool spreadEntry = kind == bk::FSPREAD && BoardKind == bk::TWGRPFSPREAD && TitleHasCombo(*this) &&
        SelectedValue(ComboBox1) == bk::FSPREAD;
    if (kind != BoardKind && !spreadEntry)
        return;
    if (spreadEntry) {
        SpreadSymbols(*this);
        return;
    }
    switch (kind) {
    case bk::OPTION:
        SplitOptionChain();
        return;
    case bk::INDUSTRY:
        FillGroupSymbols();
        return;
    default:
        RunStep(*this, kind, &KindLoader::OnSymbols);
        return;
    }
}

void TFormCateData::ContentCategoriesChanged(std::int32_t kind)
{
    if (kind != BoardKind)
        return;
    if (kind == bk::INDUSTRY)
        FillGroupCategories();
    else
        RunStep(*this, kind, &KindLoader::OnCategories);
}

// ---- the saved underlying lists of the 2018 boards ----

TFuture2018* TFormCateData::Content2018(const std::string& section) const
{
    if (section == "Future2018")
        return Future2018.get();
    if (section == "FutStk2018")
        return FutStk2018.get();
    if (section == "Option2018")
        return Option2018.get();
    if (section == "OptStk2018")
        return OptStk2018.get();
    return nullptr;
}

namespace {

// A key part as a number; parts that are not numbers count as 0.
std::int64_t KeyNumber(const std::string& part)
{
    if (part.empty() || part.size() > 11)
        return 0;
    std::size_t i = part[0] == '-' || part[0] == '+' ? 1 : 0;
    if (i == part.size())
        return 0;
    for (std::size_t j = i; j < part.size(); ++j)
        if (part[j] < '0' || part[j] > '9')
            return 0;
    return std::stoll(part);
}

std::vector<std::string> SplitKey(const std::string& key)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = key.find(':', start);
        parts.push_back(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

void TFormCateData::Import2018Underlyings(const std::string& section, const TStrings& lines)
{
    TFuture2018* content = Content2018(section);
    if (!content || !content->SelectorEntries() || !pricelink::FindBoardContent)
        return;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::vector<std::string> parts = SplitKey(lines.Names(i));
        if (parts.size() < 4)
            continue;
        // The market number is a 16-bit number of the board's key: any other first part names
        // no board.
        const std::int64_t market = KeyNumber(parts[0]);
        if (market <= 0 || market > 0x7FFF)
            continue;
        auto part = [&](int n) {
            const std::int64_t v = KeyNumber(parts[std::size_t(n)]);
            return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
        };
        const records::TBoardKey key{static_cast<std::int32_t>(market), part(1), part(2), part(3)};
        if (auto* found = pricelink::FindBoardContent(&key))
            content->SelectorEntries()->AddObject(lines.ValueFromIndex(i), found);
    }
}

bool TFormCateData::Export2018Underlyings(const std::string& section, TStrings& lines, int maxItems)
{
    TFuture2018* content = Content2018(section);
    if (!content || !content->SelectorEntries())
        return false;
    TStrings& entries = *content->SelectorEntries();
    // The board shown hands its combo's list back first.
    const bool futures = section == "Future2018" || section == "FutStk2018";
    const int kind = section == "Future2018" ? bk::FUTURE2018
        : section == "FutStk2018"            ? bk::FUTSTK2018
        : section == "Option2018"            ? bk::OPTION2018
                                             : bk::OPTSTK2018;
    if (BoardKind == kind) {
        TComboBox* combo = futures ? ComboBox3 : ComboBox1;
        entries.Clear();
        for (int i = 0; i < combo->ItemCount(); ++i)
            entries.AddObject(combo->ItemText(i), combo->ItemObject(i));
    }
    for (int i = 0; i < entries.Count() && i < maxItems; ++i) {
        auto* contents = static_cast<records::TBoardContents*>(entries.Objects(i));
        const records::TBoardIndexRecord* index = contents ? contents->Index : nullptr;
        if (!index)
            continue;
        char key[64];
        std::snprintf(key, sizeof key, "%03d:%03d:%03d:%03d", index->exc, index->grptp, index->sgrp, index->grpid);
        lines.Add(std::string(key) + "=" + entries.Strings(i));
    }
    return true;
}

// ---- the named file board, the second profile board and the warrant board ----

void TFormCateData::LoadNewFileBoardCategories()
{
    TFormKindContents& contents = KindContents();
    if (!contents.NewLoadFileObj)
        contents.NewLoadFileObj = std::make_unique<TNewLoadFileObj>("Brassway", this, &TFormCateData::OnContentChanged);
    ClearComboBox(ComboBox1);
    contents.NewLoadFileObj->ListItems(&AddDefine, ComboBox1);
    if (ComboBox1->ItemCount() > 0)
        ComboBox1->SetItemIndex(0);
    LoadNewFileBoardSymbols();
}

void TFormCateData::LoadNewFileBoardSymbols()
{
    TFormKindContents& contents = KindContents();
    if (!contents.NewLoadFileObj) {
        LoadNewFileBoardCategories();
        return;
    }
    RowItems.clear();
    if (ComboBox1->ItemIndex() >= 0)
        contents.NewLoadFileObj->ListSymbols(&AddSymbol, static_cast<int>(SelectedValue(ComboBox1)), &RowItems);
    RefreshRows();
}

void TFormCateData::LoadUKProfileBoard()
{
    TUKProfileObj& content = Ensure(KindContents().UKProfile, *this);
    RowItems.clear();
    if (CurrentTitle)
        content.ListSymbols(&AddSymbol, CurrentTitle->SelfBoardIndex, &RowItems);
    RefreshRows();
}

// Before any warrant list came the board keeps what it has.
void TFormCateData::ShowWarrantRows()
{
    if (!WarrantList || WarrantList->Count() == 0)
        return;
    RowItems.clear();
    for (void* record : WarrantList->Items())
        RowItems.push_back(static_cast<records::TQuoteSymbolRecord*>(record));
    RefreshRows();
}

void TFormCateData::SetWarrantRows(TList* list)
{
    if (!WarrantList)
        WarrantList = new TList;
    WarrantList->Clear();
    if (list)
        for (void* record : list->Items())
            WarrantList->Add(record);
}

void TFormCateData::ContentAccountsChanged(std::int32_t kind)
{
    // The account selector of the reserve board follows its account list while it is shown.
    if (kind == bk::NEWPOSITION && BoardKind == bk::NEWPOSITION)
        ShowAccountSelector(kind);
}

void TFormCateData::ReloadFuturesSession()
{
    const bool night = FutNightSession != 0;
    switch (BoardKind) {
    case bk::FUTURE:
        Ensure(KindContents().FutureObj, *this).SetContentCode(night ? "JN640_TWFXT1" : "JN640_TWFX");
        FutureSymbols(*this);
        break;
    case 25:
    case bk::TWGRPFSPREAD:
        Ensure(KindContents().FSpreadObj, *this).SetContentCode(night ? "JN640_TWFXT1_TS" : "JN640_TWFX_TS");
        SpreadSymbols(*this);
        break;
    case bk::NEWFUTURE:
        NewFutureSymbols(*this);
        break;
    case bk::FUTURE2018:
        // The other session's board of the underlying is picked as from the category table.
        if (BoardPair1)
            PickFutureTableItem(BoardTableItem1, BoardPair1);
        else
            Load2018Underlyings(BoardKind);
        break;
    default:
        break;
    }
}
