/*
 * Shows the broker quotes of one symbol in an eight-row grid, up to three asks above the trade row
 * and up to three bids below it. A symbol comes in as sync data, a linked notice or a saved state;
 * its record is attached to symbol_ and otc_, and RebuildBrokers lists the quotes, then or on a
 * later quote notice. A double-click or a picked-broker message goes out through SendPick as sync
 * data. The wrappers and sync_ live from MDIChildCreate to MDIChildDestroy, so messages outside
 * that span go straight to the base class.
 */
#include "modules/brokerpick/recommendedbrokermdi.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/quotes/otcsymbol.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using TBrokerControlRow = formbuilder::TControlRow<TRecommendedBrokerMDI, TPanel, TBitBtn, TAdvColumnGrid>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TBrokerControlRow ControlRows[] = {
    {"Panel1", &TRecommendedBrokerMDI::Panel1, "RecommendedBrokerMDI", 0, 0, 300, 41,
     "Align=alTop\nBevelOuter=bvNone\nColor=clBlack", ""},
    {"BitBtn1", &TRecommendedBrokerMDI::BitBtn1, "Panel1", 5, 5, 75, 25, "", "OnClick=BitBtn1Click"},
    {"AdvColumnGrid1", &TRecommendedBrokerMDI::AdvColumnGrid1, "RecommendedBrokerMDI", 0, 41, 300, 200,
     "Align=alClient\nColor=clBlack", ""},
};

// Row 0 holds the headings, rows 1 to 3 the asks, row 4 the trade and rows 5 to 7 the bids.
// Drawing, colouring and double-clicks also use 3 and 5 as plain numbers, so a change of layout
// must reach all of them.
constexpr int kRows = 8;
constexpr int kCols = 5;
constexpr int kTradeRow = 4;
constexpr int kFieldLast = 4; // LAST
constexpr const char* kGlyphText = "完整資訊";

// The record fields are code page 950 bytes while the grid takes UTF-8.
std::string Utf8(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// The time is one number with two decimal digits for each part: 93005 gives 09:30:05.
std::string TimeText(std::int32_t hhmmss)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hhmmss / 10000 % 100, hhmmss / 100 % 100, hhmmss % 100);
    return buffer;
}

bool SameKey(const records::TSymbolKey& a, const records::TSymbolKey& b)
{
    // Stops at the first zero byte or the end of the field, so a code that fills the field without
    // a terminator still compares, and bytes after a terminator don't count.
    return a.exc == b.exc && a.sexc == b.sexc && std::strncmp(a.sno, b.sno, sizeof a.sno) == 0;
}

} // namespace

// Tells whether a code can be put into the launch list, where & ends an entry and = splits a name
// from its value. Either one inside a code would change how the list is split. An empty code is
// refused too.
bool LaunchSafeCode(const std::string& code)
{
    if (code.empty())
        return false;
    for (const char c : code)
        if (c == '&' || c == '=' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

TRecommendedBrokerMDI::TRecommendedBrokerMDI(TComponent* owner) : TMDIChild(owner)
{
    SetName("RecommendedBrokerMDI");
    SetCaption("推薦券商");
    resize(300, 250);
    // Creates the controls and fills the three member pointers, so it must come before the grid's
    // handlers are assigned.
    formbuilder::Build(
        this, "RecommendedBrokerMDI", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("BitBtn1Click", &TRecommendedBrokerMDI::BitBtn1Click)));
    // The grid's own events are the grid's, not the builder's.
    AdvColumnGrid1->OnDblClickCell = [this](TAdvStringGrid* g, int r, int c) { AdvColumnGrid1DblClickCell(g, r, c); };
    AdvColumnGrid1->OnResize = [this](TAdvStringGrid* g) { AdvColumnGrid1Resize(g); };
    AdvColumnGrid1->OnGetAlignment = [this](TAdvStringGrid* g, int r, int c, TAlignment& h, TVAlignment& v) {
        AdvColumnGrid1GetAlignment(g, r, c, h, v);
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* g, int r, int c, TGridDrawState s, TCellBrush& b,
                                            TCellFont& f) { AdvColumnGrid1GetCellColor(g, r, c, s, b, f); };
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    // Closing frees the window instead of hiding it.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    SetFormStyle(fsMDIChild);
}

TRecommendedBrokerMDI::~TRecommendedBrokerMDI()
{
    // OnDestroy may have done the work already; destroyed_ keeps it from running twice.
    if (!destroyed_)
        MDIChildDestroy();
}

void TRecommendedBrokerMDI::MDIChildCreate()
{
    PaintGlyph();
    // CounterDetail lies beside this module; without it the button does nothing.
    if (deskapi::GetAppRootDir) {
        if (const char* root = deskapi::GetAppRootDir()) {
            const std::string file = IncludeTrailingPathDelimiter(root) + "ChildForms/CounterDetail.so";
            if (FileExists(file)) {
                // If the library doesn't load or has no Execute, detailExecute_ stays null and
                // BitBtn1Click returns at once.
                detail_ = LoadLibrary(file.c_str());
                if (detail_)
                    detailExecute_ = reinterpret_cast<TCounterDetailExecute>(GetProcAddress(detail_, "Execute"));
            }
        }
    }
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { SyncDataReceived(item); };
    symbol_ = std::make_unique<TSymbol>();
    otc_ = std::make_unique<TOtcSymbol>();
    broker_ = std::make_unique<TOtcBroker>();
    headers_ = {"券商", "報", "價格", "數量", "時間"};
    // MDIChildResize shares out the columns only once this count is set, as a resize can come
    // before the grid is ready.
    AdvColumnGrid1->SetColCount(kCols);
    AdvColumnGrid1->SetRowCount(kRows);
    AdvColumnGrid1->SetFixedRows(0);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->setShowGrid(false);
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->setStyleSheet("QTableView { background-color: black; }");
    Panel1->setStyleSheet("background-color: black;");
    AdvColumnGrid1->SetFixedGradient(clBlack, clBlack, clBlack, clBlack);
    for (int c = 0; c < kCols; ++c)
        AdvColumnGrid1->SetCells(c, 0, headers_[static_cast<std::size_t>(c)]);
    // Written once here; ClearBody leaves this cell alone.
    AdvColumnGrid1->SetCells(0, kTradeRow, "成交");
    // The handle under which symbols are registered with the quote server. LeaveSymbol needs the
    // same one to close them.
    registered_ = Handle();
    MDIChildResize();
    AdvColumnGrid1Resize(AdvColumnGrid1);
}

void TRecommendedBrokerMDI::MDIChildDestroy()
{
    if (destroyed_)
        return;
    // Set before anything is torn down: LeaveSymbol then keeps off the grid, and WndProc passes
    // messages to the base class.
    destroyed_ = true;
    // Must run while symbol_ still exists, as the record to close is read from it.
    LeaveSymbol();
    broker_.reset();
    otc_.reset();
    symbol_.reset();
    sync_.reset();
    detailExecute_ = nullptr;
    if (detail_) {
        // The full list this window owns runs CounterDetail's code: it goes before the library.
        auto** shown = reinterpret_cast<TForm**>(GetProcAddress(detail_, "_HotcFullInfor"));
        if (shown && *shown && (*shown)->Owner() == this)
            (*shown)->Free();
        FreeLibrary(detail_);
    }
    detail_ = 0;
}

void TRecommendedBrokerMDI::MDIChildResize()
{
    if (!Panel1 || !BitBtn1 || !AdvColumnGrid1)
        return;
    // The button's height, 5 pixels above and below it, and 6 more: 25 gives 41, the panel's
    // design height.
    Panel1->SetHeight(BitBtn1->height() + 2 * 5 + 6);
    // The grid takes the client area below the panel and shares it out again.
    AdvColumnGrid1->setGeometry(0, Panel1->height(), width(), std::max(0, height() - Panel1->height()));
    if (AdvColumnGrid1->ColCount() == kCols)
        AdvColumnGrid1Resize(AdvColumnGrid1);
}

// Registrations belong to a window handle, so when the handle is replaced they are closed for the
// old one and opened for the new one. Without this the shown symbol would get no more notices.
void TRecommendedBrokerMDI::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    if (!pricelink::OpenExchInfo)
        return;
    records::TQuoteSymbolRecord* record = SymbolRecord();
    // There is no old handle the first time, and so nothing to close.
    if (oldHandle) {
        pricelink::CloseExchInfo(oldHandle);
        pricelink::CloseRelation(oldHandle);
        pricelink::CloseAcctInfo(oldHandle);
        if (record)
            pricelink::CloseSymbol(oldHandle, record);
    }
    // Stored even when it is null, so that LeaveSymbol doesn't close a symbol under a handle that
    // is gone.
    registered_ = newHandle;
    if (!newHandle)
        return;
    pricelink::OpenExchInfo(newHandle);
    pricelink::OpenRelation(newHandle);
    pricelink::OpenAcctInfo(newHandle);
    if (record)
        pricelink::RegisterSymbol(newHandle, record);
}

void TRecommendedBrokerMDI::PaintGlyph()
{
    // The caption is painted into the button's picture: black on grey 170, centred.
    const QSize size(BitBtn1->width(), BitBtn1->height());
    QPixmap glyph(size);
    glyph.fill(QColor(170, 170, 170));
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    painter.setFont(BitBtn1->font());
    const QFontMetrics metrics(BitBtn1->font());
    const QString text = QString::fromUtf8(kGlyphText);
    const int x = (size.width() - metrics.horizontalAdvance(text)) / 2;
    const int y = (size.height() - metrics.height()) / 2;
    // drawText takes the baseline, not the top of the text, so the ascent is added to y.
    painter.drawText(x, y + metrics.ascent(), text);
    // The painter has to let go of the pixmap before it is copied into the icon.
    painter.end();
    BitBtn1->setIcon(QIcon(glyph));
    BitBtn1->setIconSize(size);
    BitBtn1->setFlat(true);
}

// Null before creation, after destruction and while no symbol is attached, so callers can use it
// as the test for having a symbol.
records::TQuoteSymbolRecord* TRecommendedBrokerMDI::SymbolRecord() const
{
    return symbol_ ? static_cast<records::TQuoteSymbolRecord*>(symbol_->Record()) : nullptr;
}

// Returns a copy, all zeros without a symbol. Zeros aren't a sign of failure by themselves, so
// callers that need a symbol also check SymbolRecord.
records::TSymbolKey TRecommendedBrokerMDI::SymbolKey() const
{
    const records::TQuoteSymbolRecord* record = SymbolRecord();
    return record ? record->Key : records::TSymbolKey{};
}

// ---- the grid -----------------------------------------------------------------------------------

void TRecommendedBrokerMDI::ClearBody()
{
    // Row 0 keeps its headings and the trade row its label, as a refresh doesn't write them again.
    for (int r = 1; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (r != kTradeRow || c != 0)
                AdvColumnGrid1->SetCells(c, r, "");
}

void TRecommendedBrokerMDI::RebuildBrokers()
{
    // The callback appends to the list it is given, so each list is emptied first or the quotes
    // would show twice.
    brokers_.clear();
    otc_->ListBrokers(AppendBrokerQuote, &brokers_);
    if (brokers_.empty())
        return;
    asks_.clear();
    bids_.clear();
    otc_->ListBids(AppendBrokerQuote, &bids_);
    otc_->ListAsks(AppendBrokerQuote, &asks_);
    RefreshBrokers();
    AdvColumnGrid1->viewport()->update();
}

void TRecommendedBrokerMDI::RefreshBrokers()
{
    ClearBody();
    // The lowest ask nearest the trade row: row 3, then 2 and 1.
    for (std::size_t i = 0; i < asks_.size() && i < 3; ++i) {
        // broker_ is one wrapper moved from quote to quote: every field of a row must be read
        // before the next Attach.
        broker_->Attach(asks_[i]);
        const int row = 3 - static_cast<int>(i);
        AdvColumnGrid1->SetCells(0, row, Utf8(broker_->Name));
        AdvColumnGrid1->SetCells(1, row, "賣");
        AdvColumnGrid1->SetCells(2, row, Utf8(broker_->GetAskPrice()));
        AdvColumnGrid1->SetCells(3, row, Utf8(broker_->GetAskVolume()));
        AdvColumnGrid1->SetCells(4, row, TimeText(broker_->GetAskTime()));
    }
    // The highest bid nearest the trade row: row 5, then 6 and 7.
    for (std::size_t i = 0; i < bids_.size() && i < 3; ++i) {
        // Both lists run from the lowest price up, so bids are read from the end: with five of
        // them, 4, 3 and 2 go to rows 5, 6 and 7.
        broker_->Attach(bids_[bids_.size() - 1 - i]);
        const int row = 5 + static_cast<int>(i);
        AdvColumnGrid1->SetCells(0, row, Utf8(broker_->Name));
        AdvColumnGrid1->SetCells(1, row, "買");
        AdvColumnGrid1->SetCells(2, row, Utf8(broker_->GetBidPrice()));
        AdvColumnGrid1->SetCells(3, row, Utf8(broker_->GetBidVolume()));
        AdvColumnGrid1->SetCells(4, row, TimeText(broker_->GetBidTime()));
    }
    // ClearBody has emptied the last price as well, so it is written again.
    ShowLast();
}

void TRecommendedBrokerMDI::ShowLast()
{
    // Without a symbol the cell is emptied, which also wipes the price of the one before.
    AdvColumnGrid1->SetCells(2, kTradeRow, SymbolRecord() ? Utf8(symbol_->GetText(kFieldLast)) : std::string());
}

void TRecommendedBrokerMDI::AdvColumnGrid1Resize(TAdvStringGrid*)
{
    const int height = AdvColumnGrid1->viewport()->height();
    const int width = AdvColumnGrid1->viewport()->width();
    // Whole pixels: a viewport 203 high gives rows of 25 and leaves 3 pixels free at the bottom.
    const int rowHeight = height / kRows;
    for (int r = 0; r < kRows; ++r)
        AdvColumnGrid1->SetRowHeights(r, rowHeight);
    int sum = 0;
    for (int c = 0; c < kCols; ++c) {
        // weights_[0] is the divisor and the entries after it are the shares of columns 0 to 4.
        const int w = weights_[static_cast<std::size_t>(c + 1)] * width / weights_[0];
        AdvColumnGrid1->SetColWidths(c, w);
        sum += w;
    }
    // The division rounds down, so the columns can fall short of the width. Column 3 takes the
    // rest: with a sum of 297 in 300 it grows by 3.
    AdvColumnGrid1->SetColWidths(3, AdvColumnGrid1->ColWidths(3) + width - sum);
}

void TRecommendedBrokerMDI::AdvColumnGrid1GetAlignment(TAdvStringGrid*, int, int col, TAlignment& h, TVAlignment& v)
{
    v = vtaCenter;
    // The broker's name and the side are centred; prices, volumes and times line up on the right.
    h = col <= 1 ? taCenter : taRightJustify;
}

namespace {
constexpr int kCellGap = 8; // pixels a right-justified figure leaves free in its column
} // namespace

void TRecommendedBrokerMDI::AdvColumnGrid1GetCellColor(TAdvStringGrid*, int row, int col, unsigned, TCellBrush& brush,
                                                       TCellFont& font)
{
    const int rowHeight = AdvColumnGrid1->RowHeights(row);
    brush.Color = clBlack;
    font.Color = clWhite;
    // The font follows the row height: at 25 pixels the headings, names and sides get 17 and the
    // figures 21.
    if (row == 0 || col <= 1) {
        font.Name = "新細明體";
        font.PixelSize = static_cast<int>(0.7 * rowHeight);
    } else {
        font.Name = "Arial";
        font.PixelSize = rowHeight - 4;
    }
    // In ask and bid rows the name and side get a coloured ground and the price and volume
    // coloured digits; the time stays white on black. Row 4 keeps the plain colours.
    if (row >= 1 && row <= 3) {
        if (col <= 1)
            brush.Color = clRed;
        else if (col <= 3)
            font.Color = clRed;
    } else if (row >= 5) {
        if (col <= 1)
            brush.Color = clGreen;
        else if (col <= 3)
            font.Color = clLime;
    }
    // A text wider than its column shrinks point by point, never below 8 pixels; a right-justified
    // figure also leaves a gap on its left, so that it never runs into the column before it.
    const std::string text = AdvColumnGrid1->Cells(col, row);
    // A row of 4 pixels or less gives a figure size of zero or below, which setPixelSize can't
    // take.
    if (text.empty() || font.PixelSize <= 0)
        return;
    QFont probe(QString::fromStdString(font.Name));
    const int colWidth = AdvColumnGrid1->ColWidths(col);
    for (;;) {
        probe.setPixelSize(font.PixelSize);
        // The text is measured again at each size, as its width doesn't shrink in exact
        // proportion. Centred cells need 2 spare pixels, figures kCellGap.
        if (QFontMetrics(probe).horizontalAdvance(QString::fromStdString(text)) + (col <= 1 ? 2 : kCellGap) <= colWidth)
            break;
        if (font.PixelSize <= 8) {
            font.PixelSize = 8;
            break;
        }
        --font.PixelSize;
    }
}

// ---- picks -----------------------------------------------------------------------------------------

void TRecommendedBrokerMDI::SendPick(const records::TSymbolKey& key, std::int16_t side, std::int32_t priceKind,
                                     const std::string& price, const std::string& brokerId)
{
    // Zeroed first, so a price copied in below is followed by a zero byte; the size test keeps
    // room for it.
    TSyncOrderHint hint{};
    hint.Side = side;
    hint.PriceKind = priceKind;
    if (priceKind == OrderHintPriceText) {
        // A price that does not fit the field is never cut into another price: the receiver
        // then takes the last trade price.
        if (price.size() < sizeof hint.Price)
            std::memcpy(hint.Price, price.data(), price.size());
        else
            hint.PriceKind = OrderHintLastPrice;
    }
    // The key goes under id 0, the one SyncDataReceived takes a symbol from. Items add up in
    // sync_, so both callers run ClearData before they come here.
    sync_->AddData(0, sizeof key, &key);
    sync_->AddData(VNTR_SYNCORDERHINT, sizeof hint, &hint);
    // Without a broker no item is added, so a receiver can tell that none was named.
    if (!brokerId.empty()) {
        TSyncBrokerId id{};
        // Cut to leave the last byte of the zeroed field as its terminator.
        std::memcpy(id.Id, brokerId.data(), std::min(brokerId.size(), sizeof id.Id - 1));
        sync_->AddData(VNTR_SYNCBROKERID, sizeof id, &id);
    }
    sync_->Broadcast();
}

void TRecommendedBrokerMDI::AdvColumnGrid1DblClickCell(TAdvStringGrid*, int row, int col)
{
    // Cleared before the checks, so a double-click that sends nothing leaves no items of an
    // earlier pick behind.
    sync_->ClearData();
    if (!SymbolRecord() || row <= 0 || row >= kRows)
        return;
    const records::TSymbolKey key = SymbolKey();
    if (row == kTradeRow) {
        // Which broker the trade came from is not known: the trade row names none.
        const bool last = col == 0 || col == 2;
        // The label and the price column ask for the last trade price with the ask hint; the other
        // columns send no side and an empty price text.
        SendPick(key, last ? OrderHintAsk : OrderHintNone, last ? OrderHintLastPrice : OrderHintPriceText, "", "");
        return;
    }
    if (row < kTradeRow) {
        // The reverse of RefreshBrokers: row 3 is ask 0 and row 1 is ask 2. A row without a quote
        // ends at the size check.
        const std::size_t index = static_cast<std::size_t>(3 - row);
        if (index >= asks_.size())
            return;
        broker_->Attach(asks_[index]);
        SendPick(key, OrderHintAsk, OrderHintPriceText, broker_->GetAskPrice().bytes, broker_->GetBrokerId().bytes);
        return;
    }
    const int n = static_cast<int>(bids_.size());
    // Row 5 is the last bid in the list, the highest. With two bids, rows 5 and 6 give 1 and 0,
    // and row 7 gives -1, an empty row that sends nothing.
    const int index = n + 4 - row;
    if (n == 0 || index < 0)
        return;
    broker_->Attach(bids_[static_cast<std::size_t>(index)]);
    // Price and broker id go out as the record holds them, not through Utf8, which is for the
    // grid.
    SendPick(key, OrderHintBid, OrderHintPriceText, broker_->GetBidPrice().bytes, broker_->GetBrokerId().bytes);
}

void TRecommendedBrokerMDI::BitBtn1Click(TComponent*)
{
    if (!detailExecute_)
        return;
    // Empty when there is no symbol or LaunchSafeCode refused its code; then nothing is opened.
    const std::string params = DetailLaunchList();
    if (params.empty())
        return;
    char data[256] = {};
    // The first argument is not read by CounterDetail; this window owns what it opens (passed as
    // the host passes an owner: a TComponent pointer).
    detailExecute_(nullptr, static_cast<TComponent*>(this), data, params.c_str());
}

std::string TRecommendedBrokerMDI::DetailLaunchList() const
{
    const records::TSymbolKey key = SymbolKey();
    const std::string code(records::FieldView(key.sno));
    if (!SymbolRecord() || !LaunchSafeCode(code))
        return {};
    // Exchange 1, sub-exchange 4 and code 1234 give CL_NEWWINDOW=0&CL_SNO=1_4_1234&. The casts
    // write the two numbers as signed, so 65535 would read -1.
    return "CL_NEWWINDOW=0&CL_SNO=" + std::to_string(static_cast<std::int16_t>(key.exc)) + "_" +
        std::to_string(static_cast<std::int16_t>(key.sexc)) + "_" + code + "&";
}

// ---- choosing the symbol -----------------------------------------------------------------------------

void TRecommendedBrokerMDI::LeaveSymbol()
{
    // These lists point at quotes of the symbol being left, so they are emptied with it. symbol_
    // and otc_ stay attached: SymbolRecord still returns the old record until the caller attaches
    // the next one or null.
    brokers_.clear();
    asks_.clear();
    bids_.clear();
    if (records::TQuoteSymbolRecord* record = SymbolRecord())
        if (registered_ && pricelink::CloseSymbol)
            pricelink::CloseSymbol(registered_, record);
    // While the window is being destroyed the grid is left alone.
    if (AdvColumnGrid1 && !destroyed_)
        ClearBody();
}

void TRecommendedBrokerMDI::SyncDataReceived(TSyncItem* item)
{
    // Sync data also carries order hints and broker ids under other ids; only an item with id 0
    // that is big enough for a whole key is read.
    if (!item || item->Id != 0 || item->Size < static_cast<std::int32_t>(sizeof(records::TSymbolKey)) || !item->Data)
        return;
    records::TSymbolKey key{};
    std::memcpy(&key, item->Data, sizeof key);
    if (!pricelink::FindSymbol)
        return;
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
    // An unknown symbol keeps the current one, and the symbol already shown isn't closed and
    // registered again.
    if (!record || record == SymbolRecord())
        return;
    if (SymbolRecord())
        LeaveSymbol();
    symbol_->Attach(record);
    // Without the lookup or a match, otc_ has no record until a quote notice brings one.
    otc_->Attach(pricelink::FindOtcSymbol ? pricelink::FindOtcSymbol(&record->Key) : nullptr);
    if (registered_ && pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(registered_, record);
    // The grid fills when the quote server reports the broker quotes.
}

void TRecommendedBrokerMDI::TakeLinkedSymbol(records::TQuoteSymbolRecord* record)
{
    // The old symbol is closed first, as its record can't be reached through symbol_ after the
    // next Attach.
    if (SymbolRecord())
        LeaveSymbol();
    symbol_->Attach(record);
    if (record && record->Key.exc == 1 && record->Key.sexc == 4) {
        otc_->Attach(pricelink::FindOtcSymbol ? pricelink::FindOtcSymbol(&record->Key) : nullptr);
        if (registered_ && pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(registered_, record);
        // When the broker record is already known the grid fills at once; otherwise just the last
        // price shows until a notice brings the quotes.
        if (otc_->Record())
            RebuildBrokers();
        else
            ShowLast();
        return;
    }
    // Only emerging stocks have recommending brokers.
    symbol_->Attach(nullptr);
    otc_->Attach(nullptr);
    ShowLast();
}

void TRecommendedBrokerMDI::ImportState(TStream* stream)
{
    if (!stream || stream->Size() <= 0)
        return;
    std::string text(static_cast<std::size_t>(stream->Size()), '\0');
    // The stream may stand at its end after being written, so it is read from the start, and the
    // text is then cut to the bytes Read returned.
    stream->SetPosition(0);
    text.resize(static_cast<std::size_t>(stream->Read(text.data(), static_cast<int>(text.size()))));
    TStringList lines;
    lines.SetText(text);
    // The empty file name keeps the settings in memory: they come from the stream's text and touch
    // no disk file.
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    records::TSymbolKey key{};
    // A missing entry reads as 0 or an empty code. Section and entry names must match those
    // ExportState writes.
    key.exc = static_cast<std::uint16_t>(ini.ReadInteger("sympkey", "mexch", 0));
    key.sexc = static_cast<std::uint16_t>(ini.ReadInteger("sympkey", "sexch", 0));
    records::PutField(key.sno, ini.ReadString("sympkey", "symbol", ""));
    if (!pricelink::OpenSymbol)
        return;
    if (SymbolRecord())
        LeaveSymbol();
    // Without a window handle nothing can be opened; both wrappers then end up with no record and
    // the grid isn't rebuilt.
    records::TQuoteSymbolRecord* record = registered_ ? pricelink::OpenSymbol(registered_, &key) : nullptr;
    symbol_->Attach(record);
    otc_->Attach(record && pricelink::FindOtcSymbol ? pricelink::FindOtcSymbol(&record->Key) : nullptr);
    if (record && otc_->Record())
        RebuildBrokers();
}

void TRecommendedBrokerMDI::ExportState(TStream* stream) const
{
    if (!stream)
        return;
    // Without a symbol this writes zeros and an empty code, so ImportState still finds every
    // entry.
    const records::TSymbolKey key = SymbolKey();
    TMemIniFile ini("");
    ini.WriteInteger("sympkey", "mexch", key.exc);
    ini.WriteInteger("sympkey", "sexch", key.sexc);
    ini.WriteString("sympkey", "symbol", std::string(records::FieldView(key.sno)));
    TStringList lines;
    ini.GetStrings(&lines);
    const std::string text = lines.Text();
    stream->Write(text.data(), static_cast<int>(text.size()));
}

// ---- messages ----------------------------------------------------------------------------------------

void TRecommendedBrokerMDI::QuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    // These notices and the next kind don't look at wParam: they redraw from the records already
    // attached, so one meant for another symbol does no harm.
    if (format == 1 || (format == 12 && subtype == 1)) {
        ShowLast();
    } else if (format == 9 && (subtype == 1 || subtype == 18)) {
        RebuildBrokers();
    } else if (format == 19 && subtype == 11) {
        auto* record = reinterpret_cast<records::TRecommendSymbol*>(wParam);
        // Notices reach every window registered with the quote server: only the shown
        // symbol's brokers are taken.
        if (!record || !SymbolRecord() || !SameKey(record->Key, SymbolKey()))
            return;
        // The notice brings the broker record itself, so otc_ moves to it before the lists are
        // read from it.
        otc_->Attach(record);
        RebuildBrokers();
    }
}

LRESULT TRecommendedBrokerMDI::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages can come before MDIChildCreate has made the wrappers and after MDIChildDestroy has
    // dropped them; the cases below use them without checking.
    if (destroyed_ || !sync_)
        return TMDIChild::WndProc(msg, wParam, lParam);
    switch (msg) {
    case WM_OTCBROKERPICKED: {
        if (!wParam)
            return 0;
        // Any other side is dropped here, since the price choice below would treat it as a bid.
        if (lParam != OrderHintAsk && lParam != OrderHintBid)
            return 0;
        sync_->ClearData();
        auto* quote = reinterpret_cast<records::TBrokerQuote*>(wParam);
        broker_->Attach(quote);
        const std::string price = lParam == OrderHintAsk ? broker_->GetAskPrice().bytes : broker_->GetBidPrice().bytes;
        // The key is the picked quote's own, not the shown symbol's, so the pick stays right when
        // the two differ.
        SendPick(quote->Key, static_cast<std::int16_t>(lParam), OrderHintPriceText, price,
                 broker_->GetBrokerId().bytes);
        return 0;
    }
    case WM_QUOTEUPDATE:
        QuoteNotice(wParam, lParam);
        return 0;
    case VNTR_SYNCLINK:
        sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE:
        if (SymbolRecord())
            LeaveSymbol();
        // lParam is read as a record only when wParam is 1; any other value leaves the window
        // without a symbol.
        if (wParam == 1)
            TakeLinkedSymbol(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
        else {
            symbol_->Attach(nullptr);
            otc_->Attach(nullptr);
        }
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}
