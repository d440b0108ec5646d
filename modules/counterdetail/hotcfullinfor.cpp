/*
 * Shows the brokers' quotes for one emerging stock in a grid, asks above a trade row and bids
 * below it. A symbol arrives from the launcher, a saved stream, a linked window or a host notice,
 * and LoadSymbol looks it up through pricelink, moves the quote subscription to it and rebuilds
 * the rows. The subscription belongs to a window handle, so registered_ and the attached symbol
 * record must be kept in step whenever the handle or the symbol changes. Quote notices come back
 * through WndProc and either refresh the trade row or reload everything. A double click on a price
 * posts that broker's record to the pick target.
 */
#include "modules/counterdetail/hotcfullinfor.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"
#include "common/quotes/otcsymbol.h"
#include "common/quotes/symbol.h"
#include "common/records/boardrecords.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "common/base/launchparams.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"

#include <cstdio>
#include <cstring>

extern "C" {
// The module's one shared window. MDIChildDestroy sets it back to null, which is how Execute knows
// that it has to create a new one.
extern THotcFullInfor* _HotcFullInfor;
}

namespace {

using TDetailControlRow = formbuilder::TControlRow<THotcFullInfor, TPanel, TBitBtn, TAdvColumnGrid>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TDetailControlRow ControlRows[] = {
    {"Panel1", &THotcFullInfor::Panel1, "HotcFullInfor", 0, 370, 625, 30,
     "Align=alBottom\nBevelOuter=bvNone\nColor=clBlack", ""},
    {"Button1", &THotcFullInfor::Button1, "Panel1", 275, 3, 75, 24, "Caption=關閉", "OnClick=Button1Click"},
    {"AdvColumnGrid1", &THotcFullInfor::AdvColumnGrid1, "HotcFullInfor", 0, 0, 625, 370,
     "Align=alClient\nColor=clBlack", ""},
};

constexpr int kCols = 7;
// These are field numbers for TSymbol::GetText, not grid columns.
constexpr int kFieldName = 0;
constexpr int kFieldLast = 4;
constexpr int kFieldSymbol = 331;
constexpr int kFieldUnit = 375;
// The shares add up to 99, and MDIChildResize takes 4 more pixels off each column, so the columns
// stay narrower than the window.
constexpr int kPercent[kCols] = {14, 6, 12, 16, 15, 12, 24};
const char* const kTitles[kCols] = {"單位", "報", "價格", "數量", "時間", "聯絡人", "電話"};

std::string Utf8(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

} // namespace

// Reads a value such as "1_0_1234" into exchange 1, sub-exchange 0 and code "1234". Missing
// parameters or fewer than three parts give the key with both numbers 0xFFFF and no code, which
// Execute turns away because its exchange is not 1.
records::TSymbolKey LaunchSymbolKey(const char* params)
{
    records::TSymbolKey key{0xFFFF, 0xFFFF, {}};
    TStringList list;
    if (!SplitParams(params, &list))
        return key;
    const std::string value = GetParamText(CL_SNO_INDEX, &list, "");
    int exchange = 0;
    int subExchange = 0;
    char code[20] = {};
    if (std::sscanf(value.c_str(), "%d_%d_%19s", &exchange, &subExchange, code) != 3)
        return key;
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    // The terminator is not copied; the key starts out zeroed, so the code is followed by zeros.
    std::memcpy(key.sno, code, std::strlen(code));
    return key;
}

namespace {

constexpr const char* kTypeNote = "請輸入興櫃股票代碼，即列出其推薦券商的報價";

} // namespace

THotcFullInfor::THotcFullInfor(TComponent* owner) : TMDIChild(owner, fsNormal)
{
    SetName("HotcFullInfor");
    SetCaption("興櫃報價");
    resize(625, 400);
    // Build makes the controls from ControlRows and ties the event name "Button1Click" to the
    // method. The grid's events are set by hand below, as the table does not name them.
    formbuilder::Build(this, "HotcFullInfor", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &THotcFullInfor::Button1Click)));
    AdvColumnGrid1->OnDblClickCell = [this](TAdvStringGrid* g, int r, int c) { AdvColumnGrid1DblClickCell(g, r, c); };
    AdvColumnGrid1->OnGetAlignment = [this](TAdvStringGrid* g, int r, int c, TAlignment& h, TVAlignment& v) {
        AdvColumnGrid1GetAlignment(g, r, c, h, v);
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* g, int r, int c, TGridDrawState s, TCellBrush& b,
                                            TCellFont& f) { AdvColumnGrid1GetCellColor(g, r, c, s, b, f); };
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    // Closing frees the window instead of hiding it, so the shared pointer is cleared on the way
    // and the next launch starts afresh.
    OnClose = [](TCloseAction& action) { action = caFree; };
    // A pop-up: it goes as soon as the user works elsewhere. Placed in a frame (a view's window
    // or a split panel's) it is part of the layout and stays.
    OnDeactivate = [this] {
        if (isWindow())
            Close();
    };
    // The exchange subscription names this handle, so it is given up while the handle still
    // exists.
    OnBeforeDestroyHandle = [this](TComponent*) {
        if (pricelink::CloseExchInfo && registered_)
            pricelink::CloseExchInfo(registered_);
    };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
}

// destroyed_ tells whether OnDestroy has already done the clean-up; if not, it is done here, so
// the subscription and the shared pointer are released either way.
THotcFullInfor::~THotcFullInfor()
{
    if (!destroyed_)
        MDIChildDestroy();
}

void THotcFullInfor::MDIChildCreate()
{
    otc_ = std::make_unique<TOtcSymbol>();
    broker_ = std::make_unique<TOtcBroker>();
    symbol_ = std::make_unique<TSymbol>();
    // With no code in the key, ExportParam writes nothing until a symbol has been chosen.
    key_ = records::TSymbolKey{0xFFFF, 0xFFFF, {}};
    AdvColumnGrid1->SetColCount(kCols);
    AdvColumnGrid1->SetRowCount(2);
    AdvColumnGrid1->SetFixedRows(1);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->SetFixedColor(clBlack);
    AdvColumnGrid1->NoGradient();
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: white; background-color: black; }");
    // A light button on the black panel, so that its caption reads.
    Button1->setStyleSheet("QPushButton { color: black; background-color: rgb(212, 208, 200); }");
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    for (int c = 0; c < kCols; ++c)
        AdvColumnGrid1->SetCells(c, 0, kTitles[c]);
    registered_ = Handle();
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    ShowNote(kTypeNote);
    // The column widths are set here because MDIChildResize skips them while the grid does not yet
    // have its seven columns.
    MDIChildResize();
}

void THotcFullInfor::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // This comes before the resets because SymbolRecord reads through symbol_ and would give null
    // afterwards, leaving the symbol subscribed.
    if (SymbolRecord() && registered_ && pricelink::CloseSymbol)
        pricelink::CloseSymbol(registered_, SymbolRecord());
    otc_.reset();
    broker_.reset();
    symbol_.reset();
    sync_.reset();
    asks_.clear();
    bids_.clear();
    if (_HotcFullInfor == this)
        _HotcFullInfor = nullptr;
}

void THotcFullInfor::MDIChildResize()
{
    // Never narrower than 625 pixels.
    if (Width() < 6250 && Width() != 625)
        SetWidth(625);
    // At 625 pixels the first column gets 14 × 625 / 100 = 87, less 4, so 83.
    const int width = Width();
    if (AdvColumnGrid1 && AdvColumnGrid1->ColCount() == kCols)
        for (int c = 0; c < kCols; ++c)
            AdvColumnGrid1->SetColWidths(c, kPercent[c] * width / 100 - 4);
    if (Button1)
        Button1->move((width - Button1->width()) / 2, Button1->y());
}

// Moves the subscriptions when the window gets another handle: closed on the old one, opened on
// the new one, with the symbol only if one is attached. A change to no handle does nothing and
// leaves registered_ as it was.
void THotcFullInfor::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    if (!pricelink::OpenExchInfo || !newHandle)
        return;
    if (oldHandle)
        pricelink::CloseExchInfo(oldHandle);
    pricelink::OpenExchInfo(newHandle);
    if (SymbolRecord()) {
        if (oldHandle)
            pricelink::CloseSymbol(oldHandle, SymbolRecord());
        pricelink::RegisterSymbol(newHandle, SymbolRecord());
    }
    registered_ = newHandle;
}

// Gives null before MDIChildCreate and after MDIChildDestroy, so callers test it instead of
// symbol_.
records::TQuoteSymbolRecord* THotcFullInfor::SymbolRecord() const
{
    return symbol_ ? static_cast<records::TQuoteSymbolRecord*>(symbol_->Record()) : nullptr;
}

// The time is a number whose decimal digits read hhmmss: 93005 gives 9, 930 % 100 = 30 and 5, so
// "09:30:05".
std::string THotcFullInfor::FormatQuoteTime(std::int32_t n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", n / 10000, n / 100 % 100, n % 100);
    return buffer;
}

void THotcFullInfor::FillRow(int row, records::TBrokerQuote* quote, bool ask)
{
    // broker_ is one reader moved from quote to quote, so its fields are valid for this row only
    // until the next Attach.
    broker_->Attach(quote);
    // The bare record pointer is kept in column 0, where the double click finds it again; the grid
    // does not own it.
    AdvColumnGrid1->SetObjects(0, row, quote);
    AdvColumnGrid1->SetCells(0, row, Utf8(broker_->Name));
    AdvColumnGrid1->SetCells(1, row, ask ? "賣" : "買");
    AdvColumnGrid1->SetCells(2, row, Utf8(ask ? broker_->GetAskPrice() : broker_->GetBidPrice()));
    AdvColumnGrid1->SetCells(3, row, Utf8(ask ? broker_->GetAskVolume() : broker_->GetBidVolume()));
    AdvColumnGrid1->SetCells(4, row, FormatQuoteTime(ask ? broker_->GetAskTime() : broker_->GetBidTime()));
    AdvColumnGrid1->SetCells(5, row, Utf8(broker_->Contact));
    AdvColumnGrid1->SetCells(6, row, Utf8(broker_->Phone));
}

// A null key reloads the current symbol. The key is stored before the lookup, so a stock the quote
// link does not know yet is found by a later reload, and ExportParam can save it meanwhile.
void THotcFullInfor::LoadSymbol(const records::TSymbolKey* key)
{
    if (!otc_)
        return;
    // The trade row's merged cells sit at its old place, and the new number of asks may move that
    // row.
    AdvColumnGrid1->clearSpans();
    if (key)
        key_ = *key;
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key_) : nullptr;
    if (!record)
        return;
    // The old record is released before Attach replaces it, since afterwards SymbolRecord would
    // name the new one.
    if (SymbolRecord() && registered_)
        pricelink::CloseSymbol(registered_, SymbolRecord());
    symbol_->Attach(record);
    AdvColumnGrid1->SetCells(3, 0, "數量(" + Utf8(symbol_->GetText(kFieldUnit)) + ")");
    records::TRecommendSymbol* otc = pricelink::FindOtcSymbol ? pricelink::FindOtcSymbol(&key_) : nullptr;
    if (!otc)
        return;
    otc_->Attach(otc);
    if (registered_)
        pricelink::RegisterSymbol(registered_, record);
    asks_.clear();
    bids_.clear();
    otc_->ListBids(AppendBrokerQuote, &bids_);
    otc_->ListAsks(AppendBrokerQuote, &asks_);
    // Without a single broker the grid keeps one blank body row, which counts as the trade row, so
    // it is drawn plain and takes no double click.
    if (asks_.empty() && bids_.empty()) {
        AdvColumnGrid1->SetRowCount(2);
        for (int c = 0; c < kCols; ++c) {
            AdvColumnGrid1->SetCells(c, 1, "");
            AdvColumnGrid1->SetObjects(c, 1, nullptr);
        }
        tradeRow_ = 1;
        return;
    }
    // Only the brokers the directory shows take a row.
    auto hidden = [this](records::TBrokerQuote* q) {
        broker_->Attach(q);
        return !broker_->Record() || !broker_->Shown;
    };
    std::erase_if(asks_, hidden);
    std::erase_if(bids_, hidden);
    const int a = static_cast<int>(asks_.size());
    const int b = static_cast<int>(bids_.size());
    // Two rows are added for the headings and the trade row. With 3 asks and 2 bids there are 7
    // rows: asks[0] to asks[2] go to rows 3, 2 and 1, the trade row is 4, bids[0] goes to row 6
    // and bids[1] to row 5.
    const int rows = a + b + 2;
    AdvColumnGrid1->SetRowCount(rows);
    // Texts and pointers of the previous symbol are wiped first, so that no row can still pick one
    // of its brokers.
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) {
            AdvColumnGrid1->SetCells(c, r, "");
            AdvColumnGrid1->SetObjects(c, r, nullptr);
        }
    tradeRow_ = a + 1;
    // The lowest ask and the highest bid stand next to the trade row.
    for (int i = 0; i < a; ++i)
        FillRow(a - i, asks_[static_cast<std::size_t>(i)], true);
    for (int i = 0; i < b; ++i)
        FillRow(rows - 1 - i, bids_[static_cast<std::size_t>(i)], false);
    ShowTradeRow();
    SetCaption("興櫃報價 " + Utf8(symbol_->GetText(kFieldSymbol)) + "  " + Utf8(symbol_->GetText(kFieldName)));
    ::OutputDebugString(("[THotcFullInfor] " + std::string(records::FieldView(key_.sno)) +
                         " brokers: " + std::to_string(a) + " asks, " + std::to_string(b) + " bids")
                            .c_str());
}

// The text takes the place of the quotes in one row merged across the seven columns. Its objects
// are null and it counts as the trade row, so a double click on it picks nothing.
void THotcFullInfor::ShowNote(const std::string& text)
{
    AdvColumnGrid1->clearSpans();
    AdvColumnGrid1->SetRowCount(2);
    for (int c = 0; c < kCols; ++c) {
        AdvColumnGrid1->SetCells(c, 1, "");
        AdvColumnGrid1->SetObjects(c, 1, nullptr);
    }
    tradeRow_ = 1;
    AdvColumnGrid1->MergeCells(0, 1, kCols, 1);
    AdvColumnGrid1->SetCells(0, 1, text);
}

void THotcFullInfor::ShowChosen(records::TQuoteSymbolRecord* record)
{
    if (!record || !otc_)
        return;
    const records::TSymbolKey key = record->Key;
    // The check is made here because LoadSymbol returns silently for a symbol without broker
    // quotes, and the user would not learn why nothing was listed.
    if (pricelink::FindOtcSymbol && pricelink::FindOtcSymbol(&key)) {
        LoadSymbol(&key);
        return;
    }
    TSymbol symbol(record);
    ShowNote(Utf8(symbol.GetText(kFieldSymbol)) + " " + Utf8(symbol.GetText(kFieldName)) + " 不是興櫃股票，" +
             kTypeNote);
}

namespace {
constexpr const char* kStateSection = "HotcFullInfor";
} // namespace

void THotcFullInfor::ImportParam(TStream* params)
{
    if (!params || params->Size() <= 0)
        return;
    TMemIniFile state("");
    params->SetPosition(0);
    state.LoadFromStream(params);
    const std::string code = state.ReadString(kStateSection, "Code", "");
    records::TSymbolKey key{};
    // A code as long as the field is refused too, since the last byte must stay zero to end the
    // text.
    if (code.empty() || code.size() >= sizeof key.sno)
        return;
    // A stream without these entries means exchange 1 and sub-exchange 0xFFFF.
    key.exc = static_cast<std::uint16_t>(state.ReadInteger(kStateSection, "Exchange", 1));
    key.sexc = static_cast<std::uint16_t>(state.ReadInteger(kStateSection, "SubExchange", 0xFFFF));
    std::memcpy(key.sno, code.data(), code.size());
    // Restored before the quote link has the stock, the window shows it once the exchange's
    // data come (LoadSymbol on their notice).
    LoadSymbol(&key);
}

// Writes the three entries ImportParam reads. A window without a symbol leaves the stream
// untouched.
void THotcFullInfor::ExportParam(TStream* params)
{
    const std::string code(records::FieldView(key_.sno));
    if (!params || code.empty())
        return;
    TMemIniFile state("");
    state.WriteInteger(kStateSection, "Exchange", key_.exc);
    state.WriteInteger(kStateSection, "SubExchange", key_.sexc);
    state.WriteString(kStateSection, "Code", code);
    state.SaveToStream(params);
}

void THotcFullInfor::OnSyncData(TSyncItem* item)
{
    // The size must match exactly because the bytes are copied into the key as they are.
    if (!item || item->Id != 0 || item->Size != static_cast<std::int32_t>(sizeof(records::TSymbolKey)) || !item->Data)
        return;
    records::TSymbolKey key{};
    std::memcpy(&key, item->Data, sizeof key);
    // The code comes from another window, so its end is forced before it is used as text.
    key.sno[sizeof key.sno - 1] = '\0';
    ShowChosen(pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr);
}

void THotcFullInfor::ShowTradeRow()
{
    const int t = tradeRow_;
    // A quote notice can also lead here, so the row is checked against the grid as it is now.
    if (t >= AdvColumnGrid1->RowCount())
        return;
    AdvColumnGrid1->MergeCells(0, t, 2, 1);
    AdvColumnGrid1->MergeCells(3, t, 4, 1);
    if (!asks_.empty()) {
        AdvColumnGrid1->SetCells(0, t, "成交價");
        AdvColumnGrid1->SetCells(2, t, SymbolRecord() ? Utf8(symbol_->GetText(kFieldLast)) : std::string());
    }
}

void THotcFullInfor::Button1Click(TComponent*)
{
    Close();
}

void THotcFullInfor::AdvColumnGrid1DblClickCell(TAdvStringGrid*, int row, int col)
{
    // Only a price cell of a broker row counts; the headings and the trade row are passed over.
    if (col != 2 || row <= 0 || row == tradeRow_ || row >= AdvColumnGrid1->RowCount())
        return;
    void* quote = AdvColumnGrid1->Objects(0, row);
    if (!quote || !pickTarget_)
        return;
    // The message is posted, so the target handles it after this call has returned and gets the
    // record's address, not a copy. A row above the trade row is an ask, one below it a bid.
    PostMessage(pickTarget_, WM_OTCBROKERPICKED, reinterpret_cast<WPARAM>(quote),
                row < tradeRow_ ? OrderHintAsk : OrderHintBid);
}

void THotcFullInfor::AdvColumnGrid1GetAlignment(TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment& v)
{
    v = vtaCenter;
    if (row == 0) {
        h = taCenter;
    } else if (row == tradeRow_) {
        h = col == 0 ? taCenter : taRightJustify;
    } else {
        static const TAlignment byColumn[kCols] = {taCenter, taCenter, taRightJustify, taRightJustify,
                                                   taCenter, taCenter, taLeftJustify};
        // A column outside the table uses the first entry instead of reading past the array.
        h = byColumn[col >= 0 && col < kCols ? col : 0];
    }
}

void THotcFullInfor::AdvColumnGrid1GetCellColor(TAdvStringGrid*, int row, int col, unsigned, TCellBrush& brush,
                                                TCellFont& font)
{
    font.Name = "細明體";
    font.Size = 12;
    brush.Color = clBlack;
    font.Color = clWhite;
    // The headings and the trade row keep white on black. Below, the side is told from the
    // position alone, so tradeRow_ must be right before the grid is painted.
    if (row == 0 || row == tradeRow_)
        return;
    const bool above = row < tradeRow_;
    if (col <= 1)
        brush.Color = above ? clRed : clGreen;
    else if (col == 2)
        font.Color = above ? clRed : clLime;
    else if (col == 3)
        font.Color = clYellow;
}

void THotcFullInfor::QuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (format == 1) {
        // The notice's record is only compared by address. A match changes the trade row alone,
        // while the notices below rebuild the whole list for the current key.
        if (wParam && reinterpret_cast<void*>(wParam) == SymbolRecord())
            ShowTradeRow();
    } else if (format == 9 && (subtype == 1 || subtype == 18) && (wParam & 0xFF) == 1) {
        LoadSymbol(nullptr);
    } else if (format == 19 && subtype == 11) {
        LoadSymbol(nullptr);
    }
}

LRESULT THotcFullInfor::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // After MDIChildDestroy the readers and the sync link are gone, so these messages pass to the
    // base class instead.
    if (msg == WM_QUOTEUPDATE && !destroyed_) {
        QuoteNotice(wParam, lParam);
        return 0;
    }
    if (msg == deskapi::VNTR_CUSTOMNOTICE && wParam == 1 && !destroyed_) {
        ShowChosen(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
        return 0;
    }
    if (msg == VNTR_SYNCLINK && !destroyed_) {
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}
