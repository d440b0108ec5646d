// TFormCateData's hooks into the quote board objects: the alert board's object and its state
// texts, the reserve board's rows and their position texts, the warrant fields and the easy board.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/shared/alarmcondition.h"
#include "modules/tickerwall/shared/boardsort.h"
#include "modules/tickerwall/shared/formeasyboard.h"
#include "modules/tickerwall/shared/reservesymbol.h"
#include "modules/tickerwall/tickerwallmodule.h"
#include "modules/tickerwall/shared/warnobj.h"
#include "modules/tickerwall/shared/warrantsymbol.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderacct.h"
#include "common/orders/positionsummary.h"
#include "common/orders/reservedata.h"
#include "common/records/alarmcondition.h"
#include "common/records/orderrecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace bk = boardkind;

// Holds what only some board kinds need; BoardObjects() makes it on first use. ReserveSymbols owns
// the position rows while the form's ReserveRows keeps plain pointers to them, so the two must be
// changed together. ReserveAccount is the account pair whose reserve queries were last switched
// on, or null; RefreshReserveBoard compares it with the pair chosen in the account box to decide
// what to switch.
struct TFormBoardObjects {
    std::unique_ptr<TWarnObj> WarnObj;
    std::unique_ptr<TWarrantSymbol> WorkWarrant;
    // PriceLink lacks the warrant exports: the warrant fields stay empty.
    bool WarrantsUnavailable = false;
    TReserveSymbolList ReserveSymbols;
    records::AccountPairRecord* ReserveAccount = nullptr;
    // Owned by the form as its child widget (Qt's parent), so it may go first.
    QPointer<TFormEasyBoard> EasyBoard;
};

// The delete needs the struct's full definition, which stands in this file; with a deleter of its
// own the form can hold the pointer where the struct is merely declared.
void TFormBoardObjectsDeleter::operator()(TFormBoardObjects* objects) const
{
    delete objects;
}

namespace {

// Bytes below 0x80 mean the same in code page 950 and UTF-8, so a text made of them goes back
// unchanged. The first higher byte sends the whole text through the conversion, because a two-byte
// character cannot be converted one byte at a time.
std::string BoardText(const records::CodePageText& text)
{
    for (unsigned char c : text.bytes)
        if (c >= 0x80)
            return plat::Cp950ToUtf8(text.bytes);
    return text.bytes;
}

// The callback handed to ListHoldLedger; data must be the address of a vector of ReserveRecord
// pointers. The vector borrows the records, it does not own them.
void CollectReserve(void* item, void* data)
{
    if (item)
        static_cast<std::vector<records::ReserveRecord*>*>(data)->push_back(static_cast<records::ReserveRecord*>(item));
}

// The reserve queries of an account pair's two accounts, on or off.
void QueryReserves(records::AccountPairRecord* pair, bool on)
{
    if (!pair)
        return;
    // A pair may lack either account, and the missing one is skipped. The two link functions are
    // pointers that may be unset, so each is tested on its own and one can work without the other.
    TAcctPair accounts(pair);
    for (records::AccountRecord* account : {accounts.GetOrderAccountRecord(), accounts.GetSecondAccount()}) {
        if (!account)
            continue;
        if (brokerlink::QueryReserveWhenRecvOrder)
            brokerlink::QueryReserveWhenRecvOrder(0, account, on);
        if (brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(0, account, on);
    }
}

} // namespace

// Creates the bundle on first call, so callers may use the reference without a test. Const methods
// that must not create anything look at boardObjects_ directly instead.
TFormBoardObjects& TFormCateData::BoardObjects()
{
    if (!boardObjects_)
        boardObjects_.reset(new TFormBoardObjects);
    return *boardObjects_;
}

// ---- the alert board ----

TWarnObj* TFormCateData::StartWarnObj()
{
    TFormBoardObjects& objects = BoardObjects();
    // The set-up runs once per form, but Start below runs on each call, also for an object that
    // exists already. The report hook and the library path are in place before that first Start.
    if (!objects.WarnObj) {
        objects.WarnObj = std::make_unique<TWarnObj>(this, &TFormCateData::OnContentChanged);
        // A library that will not load is told once per process however many boards open.
        objects.WarnObj->SetReport(&TFormCateData::ReportLibraryOnce);
        objects.WarnObj->SetLibraryPath(IncludeTrailingPathDelimiter(AppRootDir) + TWarnObj::kLibraryFile);
    }
    objects.WarnObj->Start();
    return objects.WarnObj.get();
}

// Null until StartWarnObj has run; asking does not create the object.
TWarnObj* TFormCateData::WarnObject() const
{
    return boardObjects_ ? boardObjects_->WarnObj.get() : nullptr;
}

std::string TFormCateData::GetAlarmStateText(records::TQuoteSymbolRecord* record)
{
    TWarnObj* warn = WarnObject();
    if (!warn || !record)
        return {};
    // The first condition on this very record wins; records are compared by address, not by code.
    // Without a match, a record or an alert object the text is empty rather than "--".
    for (records::AlarmConditionItem* item : warn->Conditions())
        if (GetAlarmConditionSymbol(item) == record)
            return ::GetAlarmStateText(item);
    return {};
}

// ---- the reserve board ----

std::string TFormCateData::ReserveRowText(void* row, int fieldId)
{
    if (!row)
        return "--";
    return BoardText(static_cast<TReserveSymbol*>(row)->GetText(fieldId));
}

// Makes the two objects the account list needs if they are not there yet, then takes the list. It
// must run before BookKeep is used to format an account pair.
void TFormCateData::LoadNewPositionAccounts()
{
    if (!BookKeep)
        BookKeep = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    TFormKindContents& contents = KindContents();
    if (!contents.NewPositionObj)
        contents.NewPositionObj = std::make_unique<TNewPositionObj>(this, &TFormCateData::OnContentChanged);
    AccountItems = contents.NewPositionObj->GetList();
}

void TFormCateData::ShowAccountSelector(int kind)
{
    if (kind == bk::NEWPOSITION) {
        cmbAccount->Show();
        LoadNewPositionAccounts();
        ClearComboBox(cmbAccount);
        // The pair whose queries run now is looked for in the rebuilt list, so filling the box
        // again keeps the user's account. If it is gone the first pair is taken, and an empty list
        // leaves the index at -1.
        records::AccountPairRecord* running = BoardObjects().ReserveAccount;
        int chosen = -1;
        for (records::AccountPairRecord* pair : AccountItems) {
            char text[BookKeepTextCapacity] = {};
            BookKeep->AccountPairFormatString(pair, text);
            const std::string shown = plat::Cp950ToUtf8(text);
            cmbAccount->AddItem(shown, pair);
            // ComboBox1 gets the same text without the blanks at its ends: "  A 1 " becomes "A 1",
            // with the inner blank kept. A text of blanks alone has no first position and goes in
            // as an empty string.
            const auto first = shown.find_first_not_of(' ');
            const auto last = shown.find_last_not_of(' ');
            ComboBox1->AddItem(first == std::string::npos ? std::string() : shown.substr(first, last - first + 1),
                               pair);
            if (pair == running)
                chosen = cmbAccount->ItemCount() - 1;
        }
        if (chosen < 0 && cmbAccount->ItemCount() > 0)
            chosen = 0;
        cmbAccount->SetItemIndex(chosen);
        FitAccountBox();
    } else {
        cmbAccount->Hide();
        ClearComboBox(cmbAccount);
        AccountItems.clear();
    }
    // Runs for both branches, after the box has its selection: the refresh reads the chosen pair
    // from the box, and on another board kind it switches the queries of the last account off.
    RefreshReserveBoard();
}

void TFormCateData::FitAccountBox()
{
    // The design width at least; the drop-down arrow and the frame beside the text.
    constexpr int kDesignWidth = 120;
    constexpr int kArrowAndFrame = 32;
    // With a widest text of 100 pixels the box becomes 132 wide; with 60 the sum is 92 and the
    // design width of 120 holds. The info label then starts 10 pixels to the right, provided both
    // share a parent on the position board.
    int widest = 0;
    for (int i = 0; i < cmbAccount->ItemCount(); ++i)
        widest = std::max(widest,
                          cmbAccount->fontMetrics().horizontalAdvance(QString::fromStdString(cmbAccount->ItemText(i))));
    cmbAccount->SetWidth(std::max(kDesignWidth, widest + kArrowAndFrame));
    if (LabelInfo->parentWidget() == cmbAccount->parentWidget() && BoardKind == bk::NEWPOSITION)
        LabelInfo->SetLeft(cmbAccount->Left() + cmbAccount->Width() + 10);
}

void TFormCateData::RefreshReserveBoard()
{
    TFormBoardObjects& objects = BoardObjects();
    // Through the order link's outage the rows stay as they stood, greyed, until the chosen
    // account's positions are in again: the link's records (and its reserve queries) went with
    // it, and an empty board would read as nothing held.
    const bool linkDown = brokerlink::OnLine && !brokerlink::OnLine();
    // Forgetting the account makes the later comparison with the chosen pair fail, so its queries
    // are switched on again once the link is back.
    if (linkDown)
        objects.ReserveAccount = nullptr;
    // Rows can turn stale only if there are some: an outage that meets an empty position board
    // takes the normal path below. Leaving the position board ends the stale state.
    if (BoardKind != bk::NEWPOSITION)
        ReserveStale = false;
    else if (linkDown && !ReserveRows.empty())
        ReserveStale = true;
    if (ReserveStale) {
        auto* chosen = cmbAccount && cmbAccount->ItemCount() > 0 && cmbAccount->ItemIndex() >= 0
            ? static_cast<records::AccountPairRecord*>(cmbAccount->SelectedObject())
            : nullptr;
        if (!linkDown && chosen) {
            if (chosen != objects.ReserveAccount) {
                objects.ReserveAccount = chosen;
                QueryReserves(chosen, true);
            }
            std::vector<records::ReserveRecord*> reserves;
            if (brokerlink::ListHoldLedger)
                brokerlink::ListHoldLedger(&CollectReserve, TAcctPair(chosen).GetOrderAccountRecord(), &reserves);
            // The flag falls as soon as the link lists at least one holding for the chosen
            // account; the code then runs on and builds the rows anew. Until then the old rows are
            // redrawn and the method ends here.
            ReserveStale = reserves.empty();
        }
        if (ReserveStale) {
            RefreshRows();
            AdvColumnGrid1->viewport()->update();
            TraceReserveRows();
            return;
        }
    }
    // ReserveRows points at the objects of this list, so both are emptied before anything can ask
    // a row for its text.
    FreeReserveSymbols(objects.ReserveSymbols);
    ReserveRows.clear();
    auto* account = cmbAccount && cmbAccount->ItemCount() > 0 && cmbAccount->ItemIndex() >= 0
        ? static_cast<records::AccountPairRecord*>(cmbAccount->SelectedObject())
        : nullptr;
    // From account A to B, A's queries go off here and the field becomes null, then the comparison
    // further down finds B different and switches B's on. With an unchanged account neither step
    // runs, so a plain refresh does not touch the queries.
    if (account != objects.ReserveAccount || BoardKind != bk::NEWPOSITION) {
        if (objects.ReserveAccount) {
            QueryReserves(objects.ReserveAccount, false);
            objects.ReserveAccount = nullptr;
        }
        // On another board kind RowItems is left alone, since its rows are not positions.
        if (BoardKind != bk::NEWPOSITION)
            return;
    }
    if (!cmbAccount || cmbAccount->ItemCount() == 0) {
        RowItems.clear();
        LayoutRows(false);
        return;
    }
    if (account != objects.ReserveAccount) {
        objects.ReserveAccount = account;
        QueryReserves(account, true);
    }
    std::vector<records::ReserveRecord*> reserves;
    if (account && brokerlink::ListHoldLedger)
        brokerlink::ListHoldLedger(&CollectReserve, TAcctPair(account).GetOrderAccountRecord(), &reserves);

    // The day's fills, for the cost of each cash holding by the rule every window follows.
    std::vector<records::ReportEntry*> entries;
    // The fills are fetched once for the whole account and shared by the holdings in the loop;
    // with no holdings they are not needed.
    if (!reserves.empty() && brokerlink::ListOrderReport)
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                static_cast<std::vector<records::ReportEntry*>*>(data)->push_back(
                    static_cast<records::ReportEntry*>(item));
            },
            &entries);
    RowItems.clear();
    for (records::ReserveRecord* reserve : reserves) {
        // The market decides how a holding is split: 7, 8 and 16 give the two futures kinds,
        // others the stock kinds 1 to 12. One holding can therefore fill several rows.
        const std::int16_t market = TReserveData(reserve).GetMarket();
        std::vector<std::int32_t> kinds;
        TReserveFigures stock;
        TFuturesFigures futures;
        if (market == 7 || market == 8 || market == 16) {
            TFuturesPositionSummary summary{};
            SummarizeFuturesPosition(reserve, &summary);
            futures = FuturesFiguresOf(summary);
            kinds = {reservekind::FuturesLong, reservekind::FuturesShort};
        } else {
            TStockPositionSummary summary{};
            SummarizeStockPosition(reserve, &summary);
            stock = ReserveFiguresOf(summary);
            // A holding its fills tell whole shows the cost of the shares still held.
            if (const TCashHolding cash = CashHoldingOf(summary); cash.Shares > 0 && !std::isnan(cash.Cost)) {
                const double earlier = static_cast<double>(summary.CashYesterday) + summary.Cash3And13Yesterday;
                const TDayFills today = DayFillsOf(reserve, true);
                const TMovingCost book = CashBookOf(
                    entries, TAcctPair(account).GetOrderAccountRecord(), records::FieldString(reserve->Symbol), earlier,
                    EarlierCostOf(earlier, cash.Cost, double(today.Bought), today.BoughtAmount));
                // The replayed book counts only if it ends at the number of shares really held. If
                // it ends at 2000 while the position says 3000, the costs from ReserveFiguresOf
                // stay. Both numbers are whole, so comparing them as doubles is exact.
                if (book.Quantity() == static_cast<double>(cash.Shares)) {
                    stock.CashLongCost = book.Cost();
                    stock.OddLotCost = book.Cost();
                }
            }
            for (std::int32_t kind = 1; kind <= 12; ++kind)
                kinds.push_back(kind);
        }
        for (std::int32_t kind : kinds) {
            TReserveRow row{};
            records::TQuoteSymbolRecord* record = BuildReserveRow(reserve, kind, &stock, &row, &futures);
            // No record means this kind has no row for the holding. The three lists below grow
            // together, so the same index means the same row in each of them; the row objects live
            // on the heap and keep their address while the list grows.
            if (!record)
                continue;
            objects.ReserveSymbols.push_back(std::make_unique<TReserveSymbol>(record, row));
            ReserveRows.push_back(objects.ReserveSymbols.back().get());
            RowItems.push_back(record);
        }
    }
    LayoutRows(true);
    RefreshRows();
    TraceReserveRows();
}

// What the board shows, for the debug output: the number of positions (kept through an outage:
// "stale positions"), and each row's cells.
void TFormCateData::TraceReserveRows()
{
    std::string trace = std::string("[TickerWall] ") + (ReserveStale ? "stale positions " : "positions ") +
        std::to_string(ReserveRows.size());
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // Row 0 is the header. The second bound stops at the last position in case the grid has more
    // rows than there are positions.
    for (int r = 1; r < grid->RowCount() && static_cast<std::size_t>(r) <= ReserveRows.size(); ++r) {
        trace += " |";
        for (int c = 0; c < grid->ColCount(); ++c)
            trace += " " + grid->Cells(c, r);
    }
    // Refreshes come often, so a trace equal to the last one is not written again.
    if (trace != lastReserveTrace_) {
        lastReserveTrace_ = trace;
        OutputDebugString(trace.c_str());
    }
}

void TFormCateData::MoveReserveQueries()
{
    if (!boardObjects_ || !boardObjects_->ReserveAccount)
        return;
    QueryReserves(boardObjects_->ReserveAccount, true);
    QueryReserves(boardObjects_->ReserveAccount, false);
}

void TFormCateData::SortReserveRows(int fieldId, bool ascending)
{
    // The owning list is sorted first, then the pointers and the records are rebuilt from it,
    // which keeps index and row in step across the three lists.
    TFormBoardObjects& objects = BoardObjects();
    SortReserveSymbols(objects.ReserveSymbols, fieldId, ascending);
    ReserveRows.clear();
    for (const auto& row : objects.ReserveSymbols)
        ReserveRows.push_back(row.get());
    RowItems = ReserveSymbolRecords(objects.ReserveSymbols);
}

bool TFormCateData::BuildPositionPrefill(int row, records::TQuoteSymbolRecord* record, tagSyncOrderData& prefill)
{
    // Zeroed before any test, so a caller that gets false holds an empty prefill, and the text
    // fields filled below end in a zero byte.
    std::memset(&prefill, 0, sizeof prefill);
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // The row's position object is kept as the object of column 2. The header row and rows outside
    // the grid give null and end the call with false.
    auto* reserve = row > 0 && row < grid->RowCount() ? static_cast<TReserveSymbol*>(grid->Objects(2, row)) : nullptr;
    if (!reserve || !record)
        return false;
    TReserveRow data{};
    reserve->GetReserveData(&data);
    prefill.AccountPair = BoardObjects().ReserveAccount;
    prefill.OrderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&record->Key) : nullptr;
    const std::int32_t kind = data.Kind;
    std::int32_t quantity = data.OrderQty;
    // Kinds below 13 are stock positions; the rest are futures and fill other fields of the
    // prefill.
    if (kind < 13) {
        // The order symbol's type word 4 (an emerging stock) picks that order panel.
        prefill.OrderKind = prefill.OrderSymbol && prefill.OrderSymbol->Number94 == 4 ? 8 : 0;
        const std::string code = records::FieldString(record->Key.sno);
        // Shares of a listed stock go as whole trading units, except odd lots and gold.
        if (quantity != 0 && record->Key.exc == 1 && record->Key.sexc == 4 && kind != 12 && code.rfind("AU", 0) != 0)
            quantity /= 1000;
        const std::string text = std::to_string(quantity);
        char plain[sizeof prefill.Text20] = {};
        // Without BookKeep, or if it cannot strip the format, the bare digits are used.
        if (!(BookKeep && BookKeep->UnformatQty(text.c_str(), plain)))
            std::snprintf(plain, sizeof plain, "%s", text.c_str());
        std::snprintf(prefill.Text20, sizeof prefill.Text20, "%s", plain);
        static constexpr std::pair<std::int32_t, std::int32_t> kOrderKinds[] = {
            {1, 3}, {2, 10}, {3, 11}, {4, 5}, {6, 14}, {7, 16}, {9, 20}, {11, 24}, {12, 1}};
        // 255 stays for a kind that the table does not list, such as 5, 8 or 10; kind 3 gives 11.
        prefill.Value224 = 255;
        for (const auto& [reserveKind, orderKind] : kOrderKinds)
            if (reserveKind == kind)
                prefill.Value224 = orderKind;
    } else {
        prefill.OrderKind = 1;
        const std::string text = std::to_string(quantity);
        // At most the field's size less one is copied, which leaves the last zero of the memset as
        // the end of the text.
        std::memcpy(prefill.Data148, text.data(), std::min(text.size(), sizeof prefill.Data148 - 1));
        prefill.Byte212 = kind == 101 ? 1 : kind == 102 ? 0 : 255;
    }
    return true;
}

// ---- warrants ----

std::string TFormCateData::WarrantFieldText(records::TQuoteSymbolRecord* record, int fieldId)
{
    TFormBoardObjects& objects = BoardObjects();
    // The flag makes a failed start final for this form. Without it each warrant cell drawn would
    // try to build the object again.
    if (objects.WarrantsUnavailable)
        return "--";
    if (!objects.WorkWarrant) {
        try {
            objects.WorkWarrant = std::make_unique<TWarrantSymbol>();
        } catch (const EAbort& error) {
            // Said once in the debug trace; the board goes on without warrant fields.
            OutputDebugString(("<TickerWall><TWarrantSymbol><" + std::string(error.what()) + ">").c_str());
            objects.WarrantsUnavailable = true;
            return "--";
        }
    }
    // One work object serves all warrant cells, so it is pointed at the record before each text is
    // read.
    objects.WorkWarrant->Attach(record);
    return BoardText(objects.WorkWarrant->GetText(fieldId));
}

// ---- the easy board ----

TFormEasyBoard* TFormCateData::EnsureEasyBoard()
{
    TFormBoardObjects& objects = BoardObjects();
    // The pointer turns null by itself when Qt deletes the board, so the next call builds a new
    // one instead of touching the old.
    if (objects.EasyBoard)
        return objects.EasyBoard.data();
    auto* board = new TFormEasyBoard(this);
    // Borderless, filling the form's client area.
    board->SetParent(this);
    plat::SetAlignOf(board, alClient);
    board->hide();
    board->OnPageChange = [](void* form, TFormEasyBoard* sender) {
        // This hook captures nothing and gets its form through PageChangeData, which therefore has
        // to be set to this form.
        static_cast<TFormCateData*>(form)->ShowPageNumber(sender->CurrentPage(), sender->PageCount());
    };
    board->PageChangeData = this;
    board->OnPageOverflow = [this](TFormEasyBoard*, int direction) {
        // Set just for the time of PageOverflow: EasyBoardLoad passes the flag on, so a reload
        // made inside that call is told apart from an ordinary one. It is 1 for direction 0 and
        // must return to 0 afterwards.
        EasyBoardPaging = direction == 0 ? 1 : 0;
        bool cancel = false;
        PageOverflow(direction, cancel);
        EasyBoardPaging = 0;
    };
    board->LoadSymbols(0, RowItems);
    objects.EasyBoard = board;
    _FormEasyBoard = board;
    // The pointer is only compared here, as the board is already being destroyed. The test keeps
    // the end of an old board from clearing the global pointer of a newer one.
    QObject::connect(board, &QObject::destroyed, [board] {
        if (_FormEasyBoard == board)
            _FormEasyBoard = nullptr;
    });
    return board;
}

// Does not create the board; the two methods below do nothing while there is none.
TFormEasyBoard* TFormCateData::EasyBoard() const
{
    return boardObjects_ ? boardObjects_->EasyBoard.data() : nullptr;
}

void TFormCateData::EasyBoardSymbolUpdated(records::TQuoteSymbolRecord* record)
{
    if (TFormEasyBoard* board = EasyBoard())
        board->SymbolUpdated(record);
}

void TFormCateData::EasyBoardLoad()
{
    if (TFormEasyBoard* board = EasyBoard())
        board->ReloadSymbols(RowItems, EasyBoardPaging != 0);
}
