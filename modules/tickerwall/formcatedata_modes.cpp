// TFormCateData: the board's display modes (the grid "基本看盤", the easy board's tiles "焦點看盤"
// and its list "微秒看盤"), kept per board name in the module's EasyBoards list, the hooks through
// which the easy board talks back, "加入搶價下單" and the outside editors of the tool bar.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardloader.h"

#include "modules/tickerwall/boardexport.h"
#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/formcateview.h"
#include "modules/tickerwall/shared/formeasyboard.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/plugincontract.h"
#include "platform/core/streams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/wincontrol.h"

#include <cstring>

namespace bk = boardkind;

namespace {

TSyncCtrl* SyncOfView(TComponent* owner)
{
    auto* view = dynamic_cast<TFormCateView*>(owner);
    return view ? view->Sync() : nullptr;
}

// The price hand-over of a double click on a price (link item 1, 16 bytes).
struct TPriceHandOver {
    std::int16_t Side = 0;
    std::uint8_t Zero[2] = {};
    std::int32_t FieldId = 4;
    char Text[8] = {};
};
static_assert(sizeof(TPriceHandOver) == 16);

// The board link item 4: the board's TileBank index and the record.
struct TBoardLink {
    std::int32_t Index = -1;
    std::uint32_t Pad = 0;
    records::TQuoteSymbolRecord* Record = nullptr;
};

using TEditorExecute = std::intptr_t (*)(void* application, void* owner, const char* params, const char* extra);

} // namespace

void TFormCateData::SetBoardKind(std::int32_t kind)
{
    BoardKind = kind;
}

bool TFormCateData::SupportsEasyBoard() const
{
    return BoardKindOffersEasyBoard(BoardKind);
}

bool TFormCateData::IsEasyBoardActive() const
{
    return SupportsEasyBoard() && !NormalBoard.Checked && EasyBoard() != nullptr;
}

void TFormCateData::ApplyBoardMode()
{
    std::string mode;
    std::int32_t first = 1, second = 2;
    if (SupportsEasyBoard() && tickerwall::GetEasyBoard(BoardKey, mode, first, second))
        BoardMode = {mode, first, second};
    else
        BoardMode = {"Normal", 1, 2};
    TBoardMenuItem* item = &NormalBoard;
    if (BoardMode.Name == "Focus")
        item = &FocusBoard;
    else if (BoardMode.Name == "Highlight")
        item = &HighlightBoard;
    NormalBoardClick(item);
}

void TFormCateData::NormalBoardClick(TBoardMenuItem* sender)
{
    if (sender != &NormalBoard && sender != &FocusBoard && sender != &HighlightBoard)
        return;
    // A board without easy board keeps its grid whatever was stored.
    if (!SupportsEasyBoard())
        sender = &NormalBoard;
    for (TBoardMenuItem* item : {&NormalBoard, &FocusBoard, &HighlightBoard})
        item->Checked = item == sender;
    TSpeedButton* paging[] = {SpeedButton1, SpeedButton2};
    if (sender == &NormalBoard) {
        BoardMode.Name = "Normal";
        for (TSpeedButton* b : paging)
            b->Show();
        AdvColumnGrid1->raise();
        if (TFormEasyBoard* easy = EasyBoard())
            easy->hide();
        if (IsTBoard())
            LayoutOptionChain();
        else if (BoardKind == bk::OPTIONCHANGE1)
            BuildStrikeBoard();
        else
            LayoutRows(false);
        ShowPageNumber(ScrollHelper.CurrentPage, ScrollHelper.PageCount);
    } else {
        BoardMode.Name = sender == &FocusBoard ? "Focus" : "Highlight";
        for (TSpeedButton* b : paging)
            b->Hide();
        const bool made = EasyBoard() == nullptr;
        TFormEasyBoard* easy = EnsureEasyBoard();
        if (made) {
            easy->OnPageChange = [](void* form, TFormEasyBoard* board) {
                static_cast<TFormCateData*>(form)->OnEasyBoardPage(board);
            };
            easy->PageChangeData = this;
            easy->OnPageOverflow = [this](TFormEasyBoard* board, int direction) {
                OnEasyBoardOverflow(board, direction);
            };
            easy->OnStyleChange = [this](TFormEasyBoard* board, bool first, bool second) {
                OnEasyBoardSettings(board, first, second);
            };
            easy->OnSymbolClick = [this](TFormEasyBoard* board, records::TQuoteSymbolRecord* record, int) {
                OnEasyBoardClick(board, record);
            };
            easy->OnSymbolDblClick = [this](TFormEasyBoard* board, records::TQuoteSymbolRecord* record, int field) {
                OnEasyBoardPriceDblClick(board, record, field);
            };
        } else {
            easy->ReloadSymbols(RowItems, false);
        }
        easy->show();
        easy->raise();
        // The bars above keep their place; the easy board takes what is left.
        plat::AlignChildren(this);
        RouteEasyBoardMenu(easy);
        if (sender == &FocusBoard)
            easy->ShowTileMode(BoardMode.First);
        else
            easy->ShowListMode(BoardMode.Second, BoardMode.First);
    }
    tickerwall::SetEasyBoard(this, BoardKey, BoardMode.Name, BoardMode.First, BoardMode.Second);
}

void TFormCateData::OnEasyBoardSettings(TFormEasyBoard* easyBoard, bool firstChanged, bool secondChanged)
{
    if (!easyBoard || easyBoard != EasyBoard())
        return;
    if (firstChanged)
        BoardMode.First = easyBoard->SizeChoice();
    if (secondChanged)
        BoardMode.Second = easyBoard->TimeFormat();
    tickerwall::SetEasyBoard(this, BoardKey, BoardMode.Name, BoardMode.First, BoardMode.Second);
}

void TFormCateData::OnEasyBoardPage(TFormEasyBoard* easyBoard)
{
    if (!easyBoard)
        return;
    ShowPageNumber(easyBoard->CurrentPage(), easyBoard->PageCount());
    // The page as it shows, with its first symbol and the screen centre of the page label that
    // turns the page, so a trace reader can page as a user does.
    if (plat::DebugOutputEnabled() && easyBoard->isVisible()) {
        records::TQuoteSymbolRecord* first = easyBoard->Mode() == TFormEasyBoard::kListMode
            ? easyBoard->GetSymbolAt(1, 0)
            : easyBoard->GetSymbolAt(0, 0);
        const QPoint label = Label1->mapToGlobal(Label1->rect().center());
        const std::string line = "[TFormCateData] easy board " + easyBoard->ModeText() + " page " +
            std::to_string(easyBoard->CurrentPage() + 1) + "/" + std::to_string(easyBoard->PageCount()) + " first " +
            (first ? records::FieldString(first->Key.sno) : std::string("-")) + " label@" + std::to_string(label.x()) +
            "," + std::to_string(label.y());
        OutputDebugString(line.c_str());
    }
}

void TFormCateData::OnEasyBoardOverflow(TFormEasyBoard*, int direction)
{
    if (direction != 0 && direction != 1)
        return;
    EasyBoardPaging = direction == 0 ? 1 : 0;
    bool cancel = false;
    PageOverflow(direction, cancel);
    EasyBoardPaging = 0;
}

void TFormCateData::OnEasyBoardClick(TFormEasyBoard*, records::TQuoteSymbolRecord* record)
{
    if (!record)
        return;
    const std::int32_t index = GetTickerWallIndex ? GetTickerWallIndex(static_cast<TForm*>(this)) : -1;
    if (index >= 0 && SetTickerWallSymbolList)
        SetTickerWallSymbolList(this, &RowItems);
    WorkSymbol->Attach(record);
    TSyncCtrl* sync = SyncOfView(Owner());
    if (!sync)
        return;
    TBoardLink link;
    link.Index = index;
    link.Record = record;
    sync->ClearData();
    sync->AddData(0, sizeof record->Key, &record->Key);
    sync->AddData(4, 8, &link);
    sync->Broadcast();
}

void TFormCateData::OnEasyBoardPriceDblClick(TFormEasyBoard*, records::TQuoteSymbolRecord* record, int fieldId)
{
    if (!record)
        return;
    const std::int32_t index = GetTickerWallIndex ? GetTickerWallIndex(static_cast<TForm*>(this)) : -1;
    if (index >= 0 && SetTickerWallSymbolList)
        SetTickerWallSymbolList(this, &RowItems);
    WorkSymbol->Attach(record);
    TPriceHandOver price;
    if (fieldId == fields::BID || fieldId == fields::ASK) {
        const bool bid = fieldId == fields::BID;
        price.Side = bid ? 1 : 2;
        price.FieldId = fieldId;
        if (BestIsAllMarketOrders(*WorkSymbol, bid)) {
            price.FieldId = -1;
            std::memcpy(price.Text, "\xA5\xAB\xBB\xF9", 4); // "市價" in code page 950
        }
    }
    TSyncCtrl* sync = SyncOfView(Owner());
    if (!sync)
        return;
    TBoardLink link;
    link.Index = index;
    link.Record = record;
    sync->ClearData();
    sync->AddData(0, sizeof record->Key, &record->Key);
    sync->AddData(4, 8, &link);
    sync->AddData(1, sizeof price, &price);
    sync->Broadcast();
}

void TFormCateData::N30Click()
{
    if (!FastOrderUse)
        return;
    records::TQuoteSymbolRecord* record = nullptr;
    if (IsEasyBoardActive()) {
        record = EasyBoard()->GetSelectedSymbol();
    } else {
        TAdvColumnGrid* grid = AdvColumnGrid1;
        const int row = grid->Row();
        const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
        if (row <= 0)
            return;
        if (IsTBoard())
            record = static_cast<records::TQuoteSymbolRecord*>(
                grid->Objects(column >= ColumnCount ? ColumnCount + 1 : 0, row));
        else if (BoardKind == bk::OPTIONCHANGE1)
            record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(column, 1));
        else
            record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row));
    }
    if (!record)
        return;
    records::TSymbolKey key = record->Key;
    if (pricelink::SymbolKey)
        pricelink::SymbolKey(&key, record);
    const std::string code = records::FieldString(key.sno);
    // The code goes into a launch list: one that could carry another key launches nothing.
    if (!boardexport::IsLinkableText(code) || !deskapi::LibraryExecute)
        return;
    TStringList lines;
    lines.Add("CL_FILE=ChildForms\\SnapSlip.dll");
    lines.Add("CL_LEFT=0");
    lines.Add("CL_TOP=0");
    lines.Add("CL_SNO=" + std::to_string(key.exc) + "_" + std::to_string(key.sexc) + "_" + code);
    lines.Add("CL_NEWWINDOW=0");
    lines.Add("WINPOS=1");
    deskapi::LibraryExecute(this, &lines);
}

void TFormCateData::SpeedButton21Click()
{
    if (!CurrentTitle || BoardKey != "PROFILE" || !LayoutKitModule || !LayoutKitExecute)
        return;
    const int index = PageIsButton != 0 ? PageControl1->ActivePageIndex() : ComboBox1->ItemIndex();
    const std::string params = "LAYOUTKIT_INDEX=" + std::to_string(index) + "&";
    reinterpret_cast<TEditorExecute>(LayoutKitExecute)(Application, nullptr, params.c_str(), "CL_NEWWINDOW=0&");
}

void TFormCateData::SpeedButton18Click()
{
    if (!CurrentTitle || BoardKey != "WARN" || !AlarmModule || !AlarmEntries[1])
        return;
    reinterpret_cast<TEditorExecute>(AlarmEntries[1])(Application, nullptr, "", "");
}

void TFormCateData::SetChartEnabled(bool on)
{
    ChartEnabled = on;
    EnsureChartForm();
}

void TFormCateData::EnsureChartForm()
{
    if (!ChartEnabled || BoardKind != bk::TECHLINE || ChartForm)
        return;
    if (!ChartInfo && deskapi::GetLibraryInfo)
        ChartInfo = deskapi::GetLibraryInfo("TFormKBar");
    TLibFunctions* functions = ChartInfo ? ChartInfo->GetFunctions() : nullptr;
    if (!functions || !functions->ChildCreate)
        return;
    ChartForm = functions->ChildCreate(this, 1);
}

void TFormCateData::LoadChartState(TStream& stream)
{
    if (!ChartForm || !ChartInfo)
        return;
    if (TImportParamProc import = ChartInfo->GetFunctions()->ImportParam)
        import(ChartForm.data(), &stream, nullptr);
}
