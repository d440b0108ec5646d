/*
 * Connects a report grid to the engine that fills and pages it. The base class forwards paging,
 * data and settings through engine_, a plain pointer that may be null, in which case the calls do
 * nothing; each derived adapter owns the engine behind it. The batch adapter has its engine from
 * construction and also subscribes the quote symbols of the grid's rows, passing price notices on
 * to the engine. The confirmation adapter has no engine until CreateGrid, so that call must come
 * before boards are selected or data is set. LoadReportColors fills the shared colour slots
 * separately.
 */
#include "modules/bulkticket/shared/apreport.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/orderlayoutcover.h"
#include "common/orders/orderconfigcover.h"
#include "platform/core/messages.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstring>

namespace {

constexpr int kTwoLineKind = 4;
constexpr int kBatchBoard = 16;
constexpr int kConfirmBoard = 19;
// Quote notices that carry a changed symbol: format 1, and format 19 subtype 1.
constexpr int kSymbolFormat = 1;
constexpr int kTradeFormat = 19;
constexpr int kTradeSubtype = 1;

// An unset binding counts as a link that is down.
bool OrderLinkUp()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

using TGridUpdate = TGridUpdatesOff;

} // namespace

// ---- the base ----

CApReportRoot::CApReportRoot(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind)
    : kind_(kind),
      singleLine_(kind != kTwoLineKind),
      bookKeep_(bookKeep),
      orderConfig_(std::make_unique<TOrderConfigInterface>()),
      cfgCover_(std::make_unique<COrderCfgTypeCover>(1)),
      layoutCover_(std::make_unique<COrderLayoutCover>(0)),
      grid_(grid)
{
}

CApReportRoot::~CApReportRoot() = default;

int CApReportRoot::PixelsPerInch() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the usual 96 dots per inch apply, which leaves the font size unchanged in
    // ApplyBoardFont.
    return screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
}

void CApReportRoot::ApplyBoardFont()
{
    // Board 0's font is copied afresh before scaling, so repeated calls do not shrink it step by
    // step. Size 10 at 120 dots per inch becomes 10 * 96 / 120 = 8.
    if (const TFont* font = ReportBoardAt(0).FontObj)
        font_ = *font;
    const int ppi = PixelsPerInch();
    if (ppi > 0)
        font_.SetSize(font_.Size() * 96 / ppi);
    if (engine_)
        engine_->SetGridFont(&font_);
}

KMWCOLOR* CApReportRoot::Colors() const
{
    return orderConfig_->GetKMWCOLORPtr();
}

// The board and font are noted even without an engine; colours and columns reach the engine before
// it is told the board.
void CApReportRoot::SelectBoard(int board)
{
    board_ = board;
    ApplyBoardFont();
    if (!engine_)
        return;
    engine_->SetColors(Colors());
    engine_->SetColumns(ReportBoardAt(board).Columns);
    engine_->SetBoard(board);
}

void CApReportRoot::PrepareGrid(int tag)
{
    // The frame is drawn for the two-line kind, or for any kind while the layout's batch option
    // mode is on.
    const bool single = kind_ == kTwoLineKind || layoutCover_->GetBatchOptionMode();
    grid_->setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    grid_->SetTag(tag);
    grid_->ClearCells();
}

int CApReportRoot::CurrentPage()
{
    return engine_ ? engine_->CurrentPage() : 0;
}
int CApReportRoot::PageCount()
{
    return engine_ ? engine_->PageCount() : 0;
}
void CApReportRoot::ScrollUp(int n)
{
    if (engine_)
        engine_->ScrollUp(n);
}
void CApReportRoot::ScrollBy(int n)
{
    if (engine_)
        engine_->ScrollBy(n);
}
void CApReportRoot::PriorPage()
{
    if (engine_)
        engine_->PriorPage();
}
void CApReportRoot::NextPage()
{
    if (engine_)
        engine_->NextPage();
}
void CApReportRoot::FirstPage()
{
    if (engine_)
        engine_->FirstPage();
}
void CApReportRoot::LastPage()
{
    if (engine_)
        engine_->LastPage();
}
void CApReportRoot::Refresh(bool sortFirst)
{
    if (engine_)
        engine_->Refresh(sortFirst);
}
void CApReportRoot::SetData(TList* rows, int page, bool keepCopy)
{
    // The kind goes to the engine with the data, so a change made by SetKind takes effect there
    // only at the next SetData.
    if (engine_)
        engine_->SetData(rows, kind_, page, keepCopy);
}
void CApReportRoot::Activate()
{
    if (engine_)
        engine_->Activate();
}
void CApReportRoot::Deactivate()
{
    if (engine_)
        engine_->Deactivate();
}
void CApReportRoot::SetKind(int kind)
{
    // Changes only this object's fields, while SetSingleLine also informs the engine at once.
    kind_ = kind;
    singleLine_ = kind != kTwoLineKind;
}
void CApReportRoot::SetSingleLine(bool on)
{
    singleLine_ = on;
    if (engine_)
        engine_->SetSingleLine(on);
}
void CApReportRoot::SetTotal(int total)
{
    if (engine_)
        engine_->SetTotal(total);
}

// ---- the batch form's adapter ----

TApBatchReport::TApBatchReport(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind)
    : CApReportRoot(grid, bookKeep, kind)
{
    // The base constructor has already derived singleLine_ from kind, so the engine starts with
    // the matching layout.
    grid_engine_ = std::make_unique<TBatchRptGrid>(grid, bookKeep, singleLine_);
    engine_ = grid_engine_.get();
    engine_->HookGridEvents();
    engine_->Activate();
    // The handler captures this object, so the window must not outlive it; the destructor destroys
    // it.
    window_ = plat::CreateMessageTarget([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return QuoteWindowProc(hwnd, msg, wParam, lParam);
    });
}

TApBatchReport::~TApBatchReport()
{
    // The order matters: closing the symbols needs both the window and the grid's rows, and the
    // window goes before the engine so that no notice reaches a freed one. engine_ is cleared
    // before its owner frees the object.
    CloseRowSymbols();
    if (window_)
        DestroyWindow(window_);
    engine_ = nullptr;
    grid_engine_.reset();
}

void TApBatchReport::CreateGrid()
{
    PrepareGrid(kBatchBoard);
}

void TApBatchReport::SelectBoard(int board)
{
    // The subscribed symbols are found through the grid's cells, so they are closed before the
    // grid is cleared.
    CloseRowSymbols();
    grid_->ClearCells();
    board_ = board;
    TReportBoard& entry = ReportBoardAt(board);
    engine_->SetColors(Colors());
    engine_->SetGridFont(entry.FontObj);
    if (entry.FontObj)
        font_ = *entry.FontObj;
    engine_->SetColumns(entry.Columns);
    engine_->SetBoard(board);
}

void TApBatchReport::ShowBoard(int board, const TTabStyleHead* tabStyle)
{
    // Nothing changes without a tab code or while the order link is down. Past this test the board
    // number and tag are taken for any board, but only the batch board is laid out.
    if (!tabStyle || !tabStyle->TabCode[0] || !OrderLinkUp())
        return;
    board_ = board;
    grid_->SetTag(board);
    if (board != kBatchBoard)
        return;
    {
        TGridUpdate update(grid_);
        SelectBoard(kBatchBoard);
    }
    grid_->raise();
}

void TApBatchReport::RegisterRowSymbols()
{
    if (!window_ || !pricelink::RegisterSymbol)
        return;
    // Row 0 is the header. The symbol hangs on column 1 of each row, and rows without one are
    // skipped.
    for (int r = 1; r < grid_->RowCount(); ++r)
        if (auto* symbol = static_cast<records::TQuoteSymbolRecord*>(grid_->Objects(1, r)))
            pricelink::RegisterSymbol(window_, symbol);
}

void TApBatchReport::CloseRowSymbols()
{
    if (!window_ || !pricelink::CloseSymbol)
        return;
    for (int r = 1; r < grid_->RowCount(); ++r)
        if (auto* symbol = static_cast<records::TQuoteSymbolRecord*>(grid_->Objects(1, r)))
            pricelink::CloseSymbol(window_, symbol);
}

// Wraps every change of the shown rows: the old rows' symbols are closed while the grid still
// holds them, and the new rows' are registered once the step has filled it. Without this, notices
// would keep coming for rows that are gone and none for the new ones.
template <typename Step>
void TApBatchReport::Repage(Step step)
{
    CloseRowSymbols();
    step();
    RegisterRowSymbols();
}

void TApBatchReport::ScrollUp(int n)
{
    // The qualified call runs the base version; an unqualified one would call this method again
    // without end. The other paging methods do the same.
    Repage([&] { CApReportRoot::ScrollUp(n); });
}
void TApBatchReport::ScrollBy(int n)
{
    Repage([&] { CApReportRoot::ScrollBy(n); });
}
void TApBatchReport::PriorPage()
{
    Repage([&] { CApReportRoot::PriorPage(); });
}
void TApBatchReport::NextPage()
{
    Repage([&] { CApReportRoot::NextPage(); });
}
void TApBatchReport::FirstPage()
{
    Repage([&] { CApReportRoot::FirstPage(); });
}
void TApBatchReport::LastPage()
{
    Repage([&] { CApReportRoot::LastPage(); });
}
void TApBatchReport::SetData(TList* rows, int page, bool keepCopy)
{
    Repage([&] { CApReportRoot::SetData(rows, page, keepCopy); });
}

void TApBatchReport::UpdateData(TList* rows)
{
    // No Repage here: the quote subscriptions stay as they are.
    engine_->UpdateData(rows, kind_);
}

LRESULT TApBatchReport::QuoteWindowProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_QUOTEUPDATE)
        return 0;
    const int format = QuoteNoticeFormat(lParam);
    // The symbol pointer travels in wParam and is read only for these two kinds of notice; the
    // rest are dropped.
    if (format == kSymbolFormat || (format == kTradeFormat && QuoteNoticeSubtype(lParam) == kTradeSubtype))
        OnQuote(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam));
    return 0;
}

void TApBatchReport::OnQuote(records::TQuoteSymbolRecord* symbol)
{
    if (!grid_engine_)
        return;
    // A failed refresh of one price must never leave the message handler.
    try {
        grid_engine_->UpdatePrice(symbol);
    } catch (...) {
    }
}

// ---- the confirmation list's adapter ----

TApBulkTicketReport::TApBulkTicketReport(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind)
    : CApReportRoot(grid, bookKeep, kind)
{
}

TApBulkTicketReport::~TApBulkTicketReport()
{
    engine_ = nullptr;
    grid_engine_.reset();
}

void TApBulkTicketReport::CreateGrid()
{
    // Until here engine_ is null and the forwarding calls of the base do nothing. The engine is in
    // place and hooked before the grid is framed, tagged and cleared.
    grid_engine_ = std::make_unique<CBulkTicketGrid>(grid_, bookKeep_, false);
    engine_ = grid_engine_.get();
    engine_->HookGridEvents();
    PrepareGrid(kConfirmBoard);
}

void TApBulkTicketReport::SelectBoard(int board)
{
    board_ = board;
    // The font comes from board 0 while the columns come from the requested board. Unlike the base
    // version, the font is taken without scaling.
    TReportBoard& entry = ReportBoardAt(0);
    if (!engine_)
        return;
    engine_->SetColors(Colors());
    engine_->SetGridFont(entry.FontObj);
    if (entry.FontObj)
        font_ = *entry.FontObj;
    engine_->SetColumns(ReportBoardAt(board).Columns);
    engine_->SetBoard(board);
}

void TApBulkTicketReport::ShowBoard(int board)
{
    if (!OrderLinkUp())
        return;
    board_ = board;
    grid_->SetTag(board);
    {
        // The inner block ends the update guard before the grid is raised.
        TGridUpdate update(grid_);
        if (board == kConfirmBoard && engine_) {
            engine_->Deactivate();
            engine_->Activate();
            SelectBoard(kConfirmBoard);
        }
    }
    grid_->raise();
}

namespace {

// The shared colour slots and the system colour each takes.
struct TColorSlot {
    // Index into KMWCOLOR's Slots; the name and letter below are passed to GetSystemColor.
    int Slot;
    const char* Name;
    char Letter;
};
// Slots 13, 14 and 31 have no entry. LoadReportColors copies 31 from another slot and leaves 13
// and 14 as the caller had them.
constexpr TColorSlot ColorSlots[] = {
    {0, "Window", 'B'},
    {1, "Window", 'F'},
    {2, "FuncButton", 'F'},
    {3, "ComboBoxEdit", 'B'},
    {4, "ComboBoxEdit", 'F'},
    {5, "Buy", 'B'},
    {6, "Buy", 'F'},
    {7, "Sell", 'B'},
    {8, "Sell", 'F'},
    {9, "Fixed", 'B'},
    {10, "Fixed", 'F'},
    {11, "Bits", 'B'},
    {12, "Bits", 'F'},
    {15, "Call", 'B'},
    {16, "Call", 'F'},
    {17, "Put", 'B'},
    {18, "Put", 'F'},
    {19, "Ceil", 'B'},
    {20, "Ceil", 'F'},
    {21, "Floor", 'B'},
    {22, "Floor", 'F'},
    {23, "Market", 'B'},
    {24, "Market", 'F'},
    {25, "Positive", 'F'},
    {26, "Negative", 'F'},
    {27, "Zero", 'F'},
    {28, "Other", 'F'},
    {29, "GridFixedRow", 'B'},
    {30, "GridFixedRow", 'F'},
    {32, "GridFreeRowOdd", 'B'},
    {33, "GridFreeRowEven", 'B'},
    {34, "GridButtonDelMod", 'B'},
    {35, "ActiveTabSheet", 'B'},
    {36, "ActiveTabSheet", 'F'},
    {37, "DeactiveTabSheet", 'B'},
    {38, "DeactiveTabSheet", 'F'},
    {39, "OrdWaitToSend", 'F'},
    {40, "TruWaitToSend", 'F'},
    {41, "BehindTimeNoBack", 'F'},
    {42, "TruError", 'F'},
    {43, "TruErrorWaitToCheck", 'F'},
    {44, "TruWaitForBack", 'F'},
    {45, "TruSuccess", 'F'},
    {46, "MatchPart", 'F'},
    {47, "MatchAll", 'F'},
    {48, "TruDelError", 'F'},
    {49, "TruDelErrorWaitToCheck", 'F'},
    {50, "TruDelWaitForBack", 'F'},
    {51, "TruDelSuccess", 'F'},
    {52, "DeleteSuccess", 'F'},
    {53, "FOKCancel", 'F'},
    {54, "IOCCancel", 'F'},
    {55, "TruModError", 'F'},
    {56, "TruModErrorWaitToCheck", 'F'},
    {57, "TruModWaitForBack", 'F'},
    {58, "TruModSuccess", 'F'},
    {59, "ModSuccess", 'F'},
    {60, "UnknownStatus", 'F'},
};

} // namespace

void LoadReportColors(TBookKeepInterface* bookKeep, KMWCOLOR* colors)
{
    if (!colors || !bookKeep)
        return;
    for (const TColorSlot& slot : ColorSlots)
        colors->Slots[slot.Slot] = bookKeep->GetSystemColor(slot.Name, slot.Letter);
    // Must follow the loop, because slot 33 holds the even-row colour only once the table has been
    // read.
    colors->Slots[31] = colors->Slots[33];
}
