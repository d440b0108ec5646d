/*
 * Draws a two-column table of the emerging-stock market's totals, read from the quote record of
 * one index symbol. FindIndex looks the record up, Refresh copies its fields into the grid, and
 * WndProc passes quote notices to OnQuoteNotice, which decides when to redraw or to look the
 * record up again. Subscriptions belong to a window handle, kept in registered_, so
 * MDIChildHandleChanged moves them whenever the handle changes. MDIChildDestroy must give up the
 * index subscription while the record is still reachable, and it does its work only once.
 */
#include "modules/countermarket/otradingmarket.h"

#include "platform/ui/wincontrol.h"

#include "modules/tickerwall/shared/basicboardobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"

#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <cstring>

extern "C" {
extern TOTradingMarket* _OTradingMarket;
}

namespace {

using TMarketControlRow = formbuilder::TControlRow<TOTradingMarket, TAdvColumnGrid>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TMarketControlRow ControlRows[] = {
    {"AdvColumnGrid1", &TOTradingMarket::AdvColumnGrid1, "OTradingMarket", 0, 0, 479, 320,
     "Align=alClient\nColor=clBlack", ""},
};

// Row numbers tie the code together: kLabels, kFields, the scaling in Refresh and the colours in
// AdvColumnGrid1GetCellColor all go by the same index, so a row added or moved has to change in
// each of them.
constexpr int kRows = 7;
const char* const kLabels[kRows] = {"成交總金額",     "成交總數量",     "成交總筆數",    "委託總買進數量",
                                    "委託總賣出數量", "委託總買進筆數", "委託總賣出筆數"};
// SVAL, VOLUME, LOT, BIDVOLUME, ASKVOLUME, BIDLOT, ASKLOT.
constexpr int kFields[kRows] = {54, 8, 30, 55, 56, 31, 32};

} // namespace

// Build fills the AdvColumnGrid1 member from ControlRows, so the lines that use the grid must come
// after it. The table names no events; they are hooked up by hand here.
TOTradingMarket::TOTradingMarket(TComponent* owner) : TMDIChild(owner)
{
    SetName("OTradingMarket");
    SetCaption("興櫃大盤資訊"); // as the catalogue names it
    resize(479, 320);
    formbuilder::Build(this, "OTradingMarket", ControlRows, formbuilder::Handlers());
    plat::SetAlignOf(AdvColumnGrid1, alClient);
    AdvColumnGrid1->OnGetAlignment = [this](TAdvStringGrid* g, int r, int c, TAlignment& h, TVAlignment& v) {
        AdvColumnGrid1GetAlignment(g, r, c, h, v);
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* g, int r, int c, TGridDrawState s, TCellBrush& b,
                                            TCellFont& f) { AdvColumnGrid1GetCellColor(g, r, c, s, b, f); };
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    // Closing frees the window instead of hiding it, so a later Execute finds _OTradingMarket null
    // and creates a new one.
    OnClose = [](TCloseAction& action) { action = caFree; };
    // The exchange subscription is dropped while the handle it was opened for still exists.
    OnBeforeDestroyHandle = [this](TComponent*) {
        if (pricelink::CloseExchInfo && registered_)
            pricelink::CloseExchInfo(registered_);
    };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    SetFormStyle(fsMDIChild);
}

TOTradingMarket::~TOTradingMarket()
{
    // OnDestroy may already have done the cleanup; the flag keeps it from running twice.
    if (!destroyed_)
        MDIChildDestroy();
}

void TOTradingMarket::FindIndex()
{
    // The empty braces zero the code field, so the six characters copied next, without a
    // terminator, end in a zero byte.
    IndexKey = records::TSymbolKey{1, 0xFFFF, {}};
    std::memcpy(IndexKey.sno, "IXOTC4", 6);
    if (!IndexSymbol)
        IndexSymbol = std::make_unique<TSymbol>();
    IndexSymbol->Attach(pricelink::FindSymbol ? pricelink::FindSymbol(&IndexKey) : nullptr);
}

void TOTradingMarket::MDIChildCreate()
{
    FindIndex();
    AdvColumnGrid1->SetColCount(2);
    AdvColumnGrid1->SetRowCount(kRows);
    AdvColumnGrid1->SetFixedRows(0);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: black; background-color: black; }");
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    for (int r = 0; r < kRows; ++r) {
        AdvColumnGrid1->SetCells(0, r, kLabels[r]);
        AdvColumnGrid1->SetRowHeights(r, 22);
    }
    AdvColumnGrid1->SetColumnReadOnly(0, true);
    AdvColumnGrid1->SetColumnReadOnly(1, true);
    registered_ = Handle();
    MDIChildResize();
    // Placed in a frame (ChildCreate, never Execute) the window shows the index as it stands.
    Refresh();
}

void TOTradingMarket::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The record is reached through IndexSymbol, so the subscription has to be closed before the
    // reset below.
    if (IndexRecord() && registered_ && pricelink::CloseSymbol)
        pricelink::CloseSymbol(registered_, IndexRecord());
    IndexSymbol.reset();
    // A window made by ChildCreate is not the shared one, and its end must leave that pointer
    // alone.
    if (_OTradingMarket == this)
        _OTradingMarket = nullptr;
}

// Inside an MDI area the size is that of the surrounding subwindow, so the minimum size and the
// column widths in MDIChildResize are reckoned from it and not from the form.
int TOTradingMarket::OuterWidth() const
{
    const QMdiSubWindow* sub = MDISubWindow();
    return sub ? sub->width() : Width();
}

int TOTradingMarket::OuterHeight() const
{
    const QMdiSubWindow* sub = MDISubWindow();
    return sub ? sub->height() : Height();
}

void TOTradingMarket::SetOuterBounds(int left, int top, int width, int height)
{
    if (QMdiSubWindow* sub = MDISubWindow())
        sub->setGeometry(left, top, width, height);
    else
        SetBounds(left, top, width, height);
    MDIChildResize();
}

void TOTradingMarket::SetOuterSize(int width, int height)
{
    if (QMdiSubWindow* sub = MDISubWindow())
        sub->resize(width, height);
    else
        resize(width, height);
    MDIChildResize();
}

void TOTradingMarket::MDIChildResize()
{
    // Too small a window is enlarged first, and SetOuterSize calls back here to set the columns.
    // For example, 250 by 400 becomes 300 by 400, and the second pass gives each column 300 / 2 -
    // 10 = 140.
    if (OuterWidth() < 300 || OuterHeight() < 200) {
        SetOuterSize(std::max(OuterWidth(), 300), std::max(OuterHeight(), 200));
        return;
    }
    if (!AdvColumnGrid1)
        return;
    const int column = OuterWidth() / 2 - 10;
    AdvColumnGrid1->SetColWidths(0, column);
    AdvColumnGrid1->SetColWidths(1, column);
}

// Closes the subscriptions of the old handle, if there was one, and opens them for the new one. A
// null new handle changes nothing, so registered_ keeps its last value.
void TOTradingMarket::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    if (!pricelink::OpenExchInfo || !newHandle)
        return;
    if (oldHandle)
        pricelink::CloseExchInfo(oldHandle);
    pricelink::OpenExchInfo(newHandle);
    if (IndexRecord()) {
        if (oldHandle)
            pricelink::CloseSymbol(oldHandle, IndexRecord());
        pricelink::RegisterSymbol(newHandle, IndexRecord());
    }
    registered_ = newHandle;
}

// Null means the index is not known yet; callers test for it before they register, close or
// compare.
records::TQuoteSymbolRecord* TOTradingMarket::IndexRecord() const
{
    return IndexSymbol ? static_cast<records::TQuoteSymbolRecord*>(IndexSymbol->Record()) : nullptr;
}

// Tries the lookup again if creation found no index. Without a record it returns false before the
// window is registered or shown.
bool TOTradingMarket::ShowMarket()
{
    if (!IndexRecord())
        FindIndex();
    if (!IndexRecord())
        return false;
    if (registered_ && pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(registered_, IndexRecord());
    Refresh();
    SetCaption("興櫃大盤資訊");
    Show();
    return true;
}

void TOTradingMarket::Refresh()
{
    if (!IndexSymbol)
        return;
    for (int r = 0; r < kRows; ++r) {
        // Each figure beside its label, whichever way the window was made.
        AdvColumnGrid1->SetCells(0, r, kLabels[r]);
        // For row 0, a stored 2500 reaches FormatThousands as 2500000; the other rows pass
        // unscaled.
        double value = IndexSymbol->GetValue(kFields[r]);
        if (r == 0)
            value *= 1000; // the turnover comes in thousands
        AdvColumnGrid1->SetCells(1, r, FormatThousands(value));
    }
}

void TOTradingMarket::AdvColumnGrid1GetAlignment(TAdvStringGrid*, int, int col, TAlignment& h, TVAlignment& v)
{
    v = vtaCenter;
    h = col == 0 ? taLeftJustify : taRightJustify;
}

void TOTradingMarket::AdvColumnGrid1GetCellColor(TAdvStringGrid*, int row, int col, unsigned, TCellBrush& brush,
                                                 TCellFont& font)
{
    font.Name = "細明體";
    font.Size = 14;
    brush.Color = clBlack;
    font.Color = clWhite;
    // Buy rows are red and sell rows green, label and figure alike. In the turnover row only the
    // figure is yellow; its label stays white like the remaining rows.
    if (row == 3 || row == 5)
        font.Color = clRed;
    else if (row == 4 || row == 6)
        font.Color = clLime;
    else if (row == 0 && col == 1)
        font.Color = clYellow;
}

void TOTradingMarket::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    // Here wParam is a record pointer, and notices for other symbols are ignored. In the branch
    // below its low byte must be 1: 0x0401 passes, 0x0102 does not.
    if (format == 1) {
        if (wParam && reinterpret_cast<void*>(wParam) == IndexRecord())
            Refresh();
    } else if ((format == 9 || format == 10 || format == 18) && (wParam & 0xFF) == 1) {
        // A window placed before the quote link brought the index (a frame restored at start)
        // finds it once the market's exchange data come and follows it from then on.
        bool found = false;
        if (!IndexRecord()) {
            FindIndex();
            found = IndexRecord() != nullptr;
            if (found && registered_ && pricelink::RegisterSymbol)
                pricelink::RegisterSymbol(registered_, IndexRecord());
        }
        // A newly found index is drawn whichever of the three formats brought it. Once it is held,
        // formats 10 and 18 do nothing, and format 9 redraws only for subtypes 1 and 18.
        if (found || (format == 9 && (subtype == 1 || subtype == 18)))
            Refresh();
    }
}

LRESULT TOTradingMarket::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // After MDIChildDestroy a late notice must not reach OnQuoteNotice: FindIndex would build
    // IndexSymbol anew and the dying window could be registered again.
    if (msg == WM_QUOTEUPDATE && !destroyed_) {
        OnQuoteNotice(wParam, lParam);
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}
