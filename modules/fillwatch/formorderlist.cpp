/*
 * Fills a pop-up with one order's heading and a paged table of its history. ShowOrder stores the
 * report, gathers and sorts its records, lays out the columns, then fills the first page; a
 * matching BookKeep notice or a resize runs parts of that path again. The page buttons only move a
 * window over the sorted list and rewrite the rows. The grid's row count sets the page size, so
 * columns and rows must be laid out before a page is filled. Records and report are borrowed
 * pointers, which this code reads and drops but never deletes.
 */
#include "modules/fillwatch/formorderlist.h"
#include "modules/fillwatch/titlewidths.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderreport.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using TOrderListControlRow = formbuilder::TControlRow<TFormOrderList, TPanel, TLabel, TBitBtn, TAdvColumnGrid>;

// The pop-up's controls: name, member, parent, place and size, design properties, events.
const TOrderListControlRow ControlRows[] = {
    {"Panel1", &TFormOrderList::Panel1, "FormOrderList", 0, 0, 689, 85, "Align=alTop\nBevelOuter=bvNone", ""},
    {"Label1", &TFormOrderList::Label1, "Panel1", 8, 8, 72, 18, "Caption=帳    號：", ""},
    {"LabelAct", &TFormOrderList::LabelAct, "Panel1", 82, 8, 150, 18, "", ""},
    {"Label3", &TFormOrderList::Label3, "Panel1", 240, 8, 72, 18, "Caption=委託單號：", ""},
    {"LabelSheet", &TFormOrderList::LabelSheet, "Panel1", 314, 8, 110, 18, "", ""},
    {"Label2", &TFormOrderList::Label2, "Panel1", 8, 30, 72, 18, "Caption=交易單號：", ""},
    {"LabelOrdNum", &TFormOrderList::LabelOrdNum, "Panel1", 82, 30, 150, 18, "", ""},
    {"Label4", &TFormOrderList::Label4, "Panel1", 240, 30, 72, 18, "Caption=商品名稱：", ""},
    {"LabelSymbol", &TFormOrderList::LabelSymbol, "Panel1", 314, 30, 180, 18, "", ""},
    {"LabelMsg", &TFormOrderList::LabelMsg, "Panel1", 8, 52, 480, 16, "Caption=委託狀態：", ""},
    {"LabelMsg2", &TFormOrderList::LabelMsg2, "Panel1", 82, 68, 480, 16, "", ""},
    {"LabelCount", &TFormOrderList::LabelCount, "Panel1", 500, 30, 180, 18, "Caption=筆數 ", ""},
    {"Button1", &TFormOrderList::Button1, "Panel1", 590, 4, 92, 24, "Caption=關閉 (Esc)", "OnClick=Button1Click"},
    {"Panel3", &TFormOrderList::Panel3, "FormOrderList", 0, 322, 689, 34, "Align=alBottom\nBevelOuter=bvNone", ""},
    {"BitBtn3", &TFormOrderList::BitBtn3, "Panel3", 8, 5, 76, 24, "Caption=第一頁", "OnClick=BitBtn3Click"},
    {"BitBtn1", &TFormOrderList::BitBtn1, "Panel3", 88, 5, 76, 24, "Caption=上一頁", "OnClick=BitBtn1Click"},
    {"BitBtn2", &TFormOrderList::BitBtn2, "Panel3", 168, 5, 76, 24, "Caption=下一頁", "OnClick=BitBtn2Click"},
    {"BitBtn4", &TFormOrderList::BitBtn4, "Panel3", 248, 5, 76, 24, "Caption=最末頁", "OnClick=BitBtn4Click"},
    {"AdvColumnGrid1", &TFormOrderList::AdvColumnGrid1, "FormOrderList", 0, 85, 689, 237, "", ""},
};

// Counted in code-page bytes, not characters: 60 bytes hold 30 double-byte characters.
constexpr int kMessageLine = 60;
constexpr int kFixedWidePrice = 60;

// The lead-byte range of code page 950. Trail bytes can fall in the same range, so the answer
// means something only for a byte known to begin a character.
bool LeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

std::string U(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// A BookKeep text export into its buffer, as UTF-8; empty without the export.
template <class Fn, class... Args>
std::string StoreText(Fn fn, Args... args)
{
    // The exports are function pointers that may be unset; the cell then stays blank instead of
    // the call crashing.
    if (!fn)
        return {};
    // Starts as an empty string, so an export that writes nothing gives empty text.
    char buffer[BookKeepTextCapacity] = "";
    fn(args..., buffer);
    return buffer;
}

// Quantity text from BookKeep, or plain digits when the export is not there.
std::string Qty(std::int64_t value)
{
    if (!bookkeep::FormatQty)
        return std::to_string(value);
    char buffer[BookKeepTextCapacity] = "";
    // The std::string result is built before the local buffer goes out of scope.
    return bookkeep::FormatQty(static_cast<std::int32_t>(value), buffer, nullptr);
}

// Unlike StoreText, this takes the text from the export's return value and passes a third
// argument.
std::string TimeText(std::int32_t time)
{
    if (!bookkeep::szFormatTime)
        return {};
    char buffer[BookKeepTextCapacity] = "";
    return bookkeep::szFormatTime(time, buffer, 0);
}

std::string MatchTime(std::int32_t time)
{
    return StoreText(bookkeep::TransMatchTime, time);
}

// A BookKeep column title in two lines.
std::string Title(int column)
{
    if (!bookkeep::vGetColumnValueA)
        return {};
    char buffer[BookKeepTextCapacity] = "";
    std::uint8_t descriptor[2] = {static_cast<std::uint8_t>(column), 0};
    bookkeep::vGetColumnValueA(static_cast<BYTE>(column), 1, descriptor, buffer);
    std::string title = buffer;
    // Insert13 is optional; without it the title stays as BookKeep wrote it.
    if (bookkeep::Insert13)
        title = bookkeep::Insert13(buffer);
    // The grid titles written in this code break lines at a line feed, so carriage returns are
    // turned into the same character.
    for (char& c : title)
        if (c == '\r')
            c = '\n';
    return title;
}

} // namespace

TFormOrderList::TFormOrderList(TComponent* owner) : TForm(owner)
{
    SetName("FormOrderList");
    SetCaption("委託明細");
    resize(689, 356);
    // Build fills the control members, which are null until then, so nothing above this call may
    // touch them. The event names in ControlRows are paired here with the methods they run.
    formbuilder::Build(this, "FormOrderList", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TFormOrderList::Button1Click),
                                             formbuilder::Handler("BitBtn1Click", &TFormOrderList::BitBtn1Click),
                                             formbuilder::Handler("BitBtn2Click", &TFormOrderList::BitBtn2Click),
                                             formbuilder::Handler("BitBtn3Click", &TFormOrderList::BitBtn3Click),
                                             formbuilder::Handler("BitBtn4Click", &TFormOrderList::BitBtn4Click)));
    plat::SetAlignOf(AdvColumnGrid1, alClient);
    AdvColumnGrid1->SetFixedColor(clAqua);
    AdvColumnGrid1->SetFixedRows(1);
    // Rows beyond the page are reached with the four page buttons, not by scrolling.
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* sender, int row, int col, TGridDrawState, TCellBrush& brush,
                                            TCellFont& font) {
        AdvColumnGrid1GetCellColor(sender, row, col, brush, font);
    };
    // Server texts are shown as they are, never as markup.
    LabelMsg->setTextFormat(Qt::PlainText);
    LabelMsg2->setTextFormat(Qt::PlainText);
    LabelCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    plat::AlignChildren(this);
    // Lets the form see keys before the focused control, so Esc closes it even while the grid has
    // the focus.
    SetKeyPreview(true);
    SetFormStyle(fsStayOnTop);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    // Closing frees the form, so a pointer to it must not be used after Close. Since losing the
    // focus also closes it, that can happen without any call from the owner.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnDeactivate = [this] { Close(); };
    OnResize = [this] { FormResize(); };
    OnKeyDown = [this](WORD& key, TShiftState) {
        if (key == VK_ESCAPE) {
            // Marks the key as handled before the form goes away.
            key = 0;
            Close();
        }
    };
}

TFormOrderList::~TFormOrderList() = default;

void TFormOrderList::FormCreate()
{
    report_ = nullptr;
    history_.clear();
    // registered_ is set only when the open call was really made, so that FormDestroy closes
    // exactly what was opened.
    if (brokerlink::OpenOrderReport) {
        brokerlink::OpenOrderReport(Handle());
        registered_ = true;
    }
}

void TFormOrderList::FormDestroy()
{
    if (registered_ && brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(Handle());
    registered_ = false;
    // bookKeep_ exists only once ShowOrder has run. The form takes itself off BookKeep's list
    // while the interface still exists, and only then lets it go.
    if (bookKeep_) {
        bookKeep_->RemoveFormPtr(this);
        bookKeep_.reset();
    }
    history_.clear();
    report_ = nullptr;
    // The global is cleared only if it still points at this form; a newer pop-up that has taken
    // its place keeps its pointer.
    if (::FormOrderList == this)
        ::FormOrderList = nullptr;
}

int TFormOrderList::RowCount() const
{
    return AdvColumnGrid1->RowCount();
}

// Pages needed for the history, rounded up, with the title row not counted. With 6 grid rows a
// page holds 5 records, so 13 records give (13 + 4) / 5 = 3 pages. A grid with no data row gives
// 0, which also avoids a division by zero.
int TFormOrderList::PageCount() const
{
    const int perPage = RowCount() - 1;
    if (perPage <= 0)
        return 0;
    return (static_cast<int>(history_.size()) + perPage - 1) / perPage;
}

bool TFormOrderList::ShowOrder(records::ReportEntry* report, bool showSecondQty)
{
    report_ = report;
    showSecondQty_ = showSecondQty;
    // Made on the first call and kept for later ones, so showing another order does not register
    // the form twice.
    if (!bookKeep_)
        bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    CollectHistory();
    SortHistory();
    // Sets the row count and row height that FillPage uses for its page and for the size of the
    // form, so it has to come first.
    BuildColumns();
    pageIndex_ = 0;
    firstRow_ = 0;
    FillPage(false);
    // Centring waits until here because FillPage has just changed the width and height. Without a
    // Screen object a 1280 by 1024 area is assumed.
    const TRect screen = Screen ? Screen->WorkAreaRect() : TRect{0, 0, 1280, 1024};
    SetLeft((screen.Right - screen.Left - Width()) / 2);
    SetTop((screen.Bottom - screen.Top - Height()) / 2);
    Show();
    raise();
    return true;
}

// Rebuilds history_ from the report's requests and fills. A record is kept when its product class
// is 'S' or its function code is not 'I', so only 'I' records of other classes are dropped.
void TFormOrderList::CollectHistory()
{
    history_.clear();
    if (!report_)
        return;
    TOrderReport report(report_);
    // Captures nothing, so it can serve as a plain callback; the target vector travels through the
    // untyped second argument.
    const auto take = [](void* item, void* list) {
        auto* record = static_cast<records::EntrustRecord*>(item);
        TEntrust entry(record);
        if (entry.Record() && (entry.GetProductClass() == 'S' || entry.GetFunctionCode() != 'I'))
            static_cast<std::vector<records::EntrustRecord*>*>(list)->push_back(record);
    };
    // Requests go in before fills, and the stable sort keeps that order between records with equal
    // keys.
    report.ForEachRequest(take, &history_);
    report.ForEachFill(take, &history_);
}

int TFormOrderList::CompareHistory(records::EntrustRecord* a, records::EntrustRecord* b)
{
    if (!a || !b)
        return -1;
    // Builds the text to compare: the match time if there is one, otherwise the tag 20 time, cut
    // to 9 characters, then the reference padded to 16. The whole is cut to 27 characters, so a
    // longer reference counts only up to there.
    const auto key = [](records::EntrustRecord* record) {
        TEntrust entry(record);
        const std::int32_t matched = entry.GetTag39Time();
        std::string time = matched != 0 ? MatchTime(matched) : TimeText(entry.GetTag20Time());
        if (time.size() > 9)
            time.resize(9);
        char text[64];
        std::snprintf(text, sizeof text, "%s%-16s", time.c_str(), entry.GetTransactionNo().c_str());
        std::string whole = text;
        if (whole.size() > 27)
            whole.resize(27);
        return whole;
    };
    // The sign is turned round so that the larger key, the later time text, sorts to the front.
    return -key(a).compare(key(b));
}

void TFormOrderList::SortHistory()
{
    std::stable_sort(history_.begin(), history_.end(),
                     [](records::EntrustRecord* a, records::EntrustRecord* b) { return CompareHistory(a, b) < 0; });
}

// Lays out the title row and the column formats. Column order is shared with FillRow by index
// alone: 0 to 4 are fixed, 5 is the optional second quantity, and everything after it moves right
// by f. Change both methods together.
void TFormOrderList::BuildColumns()
{
    AdvColumnGrid1->ClearCells();
    const double size = AdvColumnGrid1->font().pointSizeF() > 0 ? AdvColumnGrid1->font().pointSizeF() : 9;
    // Room for two text lines, rounded: a 9-point font gives 9 * 1.66 * 2 + 0.5 = 30.38, so 30
    // pixels.
    defaultRowHeight_ = static_cast<int>(size * 1.66 * 2 + 0.5);
    const int f = showSecondQty_ ? 1 : 0;
    AdvColumnGrid1->SetColCount(14 + f);
    AdvColumnGrid1->SetDefaultRowHeight(defaultRowHeight_);
    AdvColumnGrid1->SetFixedRows(1);
    // As many rows as fit the grid's height, but at least the title and one data row. A height of
    // 237 with 30-pixel rows gives 7 rows, so 6 records a page.
    AdvColumnGrid1->SetRowCount(std::max(2, AdvColumnGrid1->height() / std::max(1, defaultRowHeight_)));
    for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c) {
        TGridColumnItem item = AdvColumnGrid1->Columns(c);
        item.Alignment = taCenter;
        item.VAlignment = vtaCenter;
        // item is a local copy, so the alignment takes effect only when it is written back.
        AdvColumnGrid1->SetColumn(c, item);
    }
    const int columns[] = {10, 22, 18, 19};
    AdvColumnGrid1->SetCells(0, 0, "委託\n類別");
    for (int i = 0; i < 4; ++i)
        AdvColumnGrid1->SetCells(1 + i, 0, Title(columns[i]));
    if (f)
        AdvColumnGrid1->SetCells(5, 0, Title(20));
    AdvColumnGrid1->SetCells(5 + f, 0, Title(17));
    AdvColumnGrid1->SetCells(6 + f, 0, Title(12));
    AdvColumnGrid1->SetCells(7 + f, 0, "成交\n價格");
    const int rest[] = {23, 24, 21, 28, 26, 30};
    for (int i = 0; i < 6; ++i)
        AdvColumnGrid1->SetCells(8 + f + i, 0, Title(rest[i]));
}

// Empties the data rows and leaves the title row. The record pointers go too, or the colour
// handler would go on colouring blank rows from records of the previous page.
void TFormOrderList::ClearRows()
{
    for (int r = 1; r < AdvColumnGrid1->RowCount(); ++r)
        for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c) {
            AdvColumnGrid1->SetCells(c, r, "");
            AdvColumnGrid1->SetObjects(c, r, nullptr);
        }
}

std::pair<std::string, std::string> TFormOrderList::SplitMessage(const std::string& text)
{
    if (static_cast<int>(text.size()) <= kMessageLine)
        return {text, std::string()};
    std::size_t cut = kMessageLine;
    // Where the 60th byte begins a double-byte character, the character stays whole.
    std::size_t i = 0;
    // Walks from the start, a whole character at a time, because a byte taken alone could be
    // either a lead or a trail byte. With 59 single bytes before a double-byte character, i stops
    // at 59 and the cut moves to 61; with 58 before it, the character ends at byte 60 and the cut
    // stays there.
    while (i < kMessageLine - 1)
        i += LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i == kMessageLine - 1 && LeadByte(static_cast<unsigned char>(text[i])))
        cut = kMessageLine + 1;
    cut = std::min(cut, text.size());
    return {text.substr(0, cut), text.substr(cut)};
}

// Looks up the order's symbol and prints the record's stop price by its rules. Where a step fails
// (no order, no lookup export, symbol not found), the server's text is returned unchanged.
std::string TFormOrderList::FormatFillPrice(records::EntrustRecord* record) const
{
    TEntrust entry(record);
    const std::string text = entry.GetStopPrice().bytes;
    TEntrust order(report_ ? TOrderReport(report_).GetEntrustRecord() : nullptr);
    if (!order.Record() || !brokerlink::FindOrderSymbol)
        return text;
    std::int16_t exchange = order.GetExchange();
    std::int16_t subExchange = -1;
    // For classes other than 'S', BookKeep may replace the order's own exchange number before the
    // lookup.
    if (order.GetProductClass() != 'S' && bookKeep_)
        bookKeep_->GetExchangeByTran(order.GetProductClass(), &exchange, &subExchange, 1);
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = 0xFFFF;
    // The key is zeroed above and one byte is left over, so the symbol stays terminated even when
    // it is cut.
    std::strncpy(key.sno, order.GetSymbol().c_str(), sizeof key.sno - 1);
    records::SymbolRecord* found = brokerlink::FindOrderSymbol(&key);
    if (!found)
        return text;
    TOrdSym symbol(found);
    const std::string trimmed = Trim(text);
    // A blank price must stay blank; strtod would turn it into 0.
    if (trimmed.empty())
        return text;
    const double value = std::strtod(trimmed.c_str(), nullptr);
    // Three cases: a denominator above 1 formats the number as a fraction, no display scaling
    // keeps the text, and otherwise the value is printed with the tick's decimals first. With 2
    // decimals, 101.5 becomes "101.50" before FormatText gets it.
    TFractionString fraction = symbol.GetFractionString();
    if (symbol.GetDenominator() > 1)
        return fraction.FormatValue(value);
    // A symbol with no fraction text to make (decimal prices shown as they are): the server's
    // text stands, with its own decimals.
    if (!symbol.IsDisplayScalingActive())
        return text;
    TTickBeat tick(symbol.GetTickBeatRecord());
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.*f", tick.GetDecimalPoint(), value);
    return fraction.FormatText(printed);
}

void TFormOrderList::FillRow(records::EntrustRecord* record, int gridRow)
{
    // Row 0 holds the titles. Records that would fall below the last grid row are skipped, so
    // callers may pass a longer range.
    if (gridRow < 1 || gridRow >= AdvColumnGrid1->RowCount())
        return;
    TEntrust entry(record);
    TEntrust order(report_ ? TOrderReport(report_).GetEntrustRecord() : nullptr);
    records::SymbolRecord* symbol = report_ ? TOrderReport(report_).GetLegSymbolRecord(0) : nullptr;
    const int f = showSecondQty_ ? 1 : 0;
    auto set = [&](int col, const std::string& text) { AdvColumnGrid1->SetCells(col, gridRow, text); };
    // Keeps the record with its row; the colour handler reads the side from it.
    AdvColumnGrid1->SetObjects(0, gridRow, record);
    set(0, StoreText(bookkeep::TransOrderType, entry.GetFunctionCode()));
    set(1, StoreText(bookkeep::TransTradeTypeA, record, char(13)));
    // Time in force comes from the order itself, not from the history record, so it is the same on
    // every row.
    const std::string tif = U(order.GetTimeInForce());
    set(2, tif.empty() ? "--" : tif);
    set(3, Qty(entry.GetTag105Qty()));
    // What is still open, worked out in 64 bits and never shown below zero: 10 ordered, 3 filled
    // and 2 cancelled leave 5.
    const std::int64_t remaining =
        std::max<std::int64_t>(0, std::int64_t(entry.GetOrderQty()) - entry.GetFilledQty() - entry.GetCancelQty());
    set(4, Qty(remaining));
    if (f)
        set(5, Qty(entry.GetSecondQty()));
    const std::int64_t matched = entry.GetFilledQty();
    set(5 + f, Qty(matched));
    // One price text serves two columns: it goes under the order price when nothing was filled and
    // under the fill price otherwise, with "--" in the other. A null from FormatOrdPrice leaves
    // the record's own text.
    std::string price = entry.GetPrice().bytes;
    if (bookKeep_) {
        char buffer[BookKeepTextCapacity] = "";
        if (const char* text = bookKeep_->FormatOrdPrice(entry.GetPrice().c_str(), buffer, symbol, 0))
            price = plat::Cp950ToUtf8(text); // a price word comes in the wire's code page
    }
    set(6 + f, matched == 0 ? price : "--");
    set(7 + f, matched != 0 ? price : "--");
    if (matched != 0)
        AdvColumnGrid1->SetColWidths(7, kFixedWidePrice);
    set(8 + f, FormatFillPrice(record));
    set(9 + f, StoreText(bookkeep::TransTouchType, entry.GetStopType()));
    set(10 + f, StoreText(bookkeep::TransOrderSource, record));
    set(11 + f, TimeText(entry.GetTag23Time()));
    set(12 + f, TimeText(entry.GetTag20Time()));
    set(13 + f, MatchTime(entry.GetTag39Time()));
}

// Writes records from up to but not including to, starting at grid row 1. The range is also cut at
// the end of the history, so a last page may be partly filled.
void TFormOrderList::FillRecords(int from, int to)
{
    int gridRow = 1;
    for (int i = from; i < to && i < static_cast<int>(history_.size()); ++i, ++gridRow)
        FillRow(history_[std::size_t(i)], gridRow);
}

void TFormOrderList::ShowPageText()
{
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d 頁 ", pageIndex_ + 1, PageCount());
    LabelCount->SetCaption(text);
}

// Redraws heading and grid, always from the first record, so callers set pageIndex_ to 0
// beforehand to keep the page text right. With keepSize the form's size is left alone, as needed
// when the call comes from a resize.
void TFormOrderList::FillPage(bool keepSize)
{
    for (TLabel* label : {LabelAct, LabelMsg, LabelCount, LabelSheet, LabelOrdNum, LabelSymbol})
        label->SetCaption("");
    LabelMsg2->SetCaption("");
    ClearRows();
    if (!report_)
        return;
    TOrderReport report(report_);
    TEntrust order(report.GetEntrustRecord());
    LabelAct->SetCaption(U(order.GetBranchCode()) + "-" + U(order.GetAccountNo()));
    LabelSheet->SetCaption(U(order.GetSheetNo()));
    LabelOrdNum->SetCaption(U(order.GetTransactionNo()));
    LabelSymbol->SetCaption(StoreText(bookkeep::TransSymbolNameA, report_));
    // Split before conversion, because the 60-byte limit and the lead-byte test apply to code-page
    // bytes, not UTF-8.
    const auto [first, second] = SplitMessage(order.GetMessage().bytes);
    LabelMsg->SetCaption("委託狀態：" + plat::Cp950ToUtf8(first));
    LabelMsg2->SetCaption(plat::Cp950ToUtf8(second));

    // With no history the order's own record fills the single data row, so the grid is not left
    // blank.
    if (history_.empty()) {
        pageIndex_ = 0;
        AdvColumnGrid1->SetRowCount(2);
        FillRow(report.GetEntrustRecord(), 1);
    } else {
        FillRecords(0, std::min<int>(RowCount() - 1, static_cast<int>(history_.size())));
    }
    // Column widths are settled first, since the form's width below is their sum.
    AdvColumnGrid1->AutoSizeColumns(false, 8);
    WidenColumnsToTitles(AdvColumnGrid1, 10);
    if (!keepSize) {
        // The form is made tall enough for at most 6 rows, titles included. With 30-pixel rows
        // that is (30 + 2) * 6 = 192 pixels plus the two panels.
        int visible = std::max(2, RowCount());
        int allowance = 4;
        if (RowCount() > 6) {
            visible = 6;
            allowance = 20;
        }
        int width = 0;
        for (int c = 0; c < AdvColumnGrid1->ColCount(); ++c)
            width += AdvColumnGrid1->ColWidths(c);
        resize(width + allowance, Panel1->height() + (defaultRowHeight_ + 2) * visible + Panel3->height());
        plat::AlignChildren(this);
    }
    PlaceHeading();
    ShowPageText();
}

void TFormOrderList::PlaceHeading()
{
    // The close button and the page text keep to the right edge, however wide the columns make
    // the pop-up.
    Button1->move(std::max(0, width() - Button1->width() - 6), 4);
    LabelCount->move(std::max(0, width() - LabelCount->width() - 8), 56);
}

void TFormOrderList::BitBtn1Click(TComponent*)
{
    if (history_.empty() || pageIndex_ <= 0)
        return;
    --pageIndex_;
    const int perPage = RowCount() - 1;
    // Page numbers start at 0: going from page 2 to page 1 with 5 records a page shows records 5
    // to 9.
    firstRow_ = perPage * pageIndex_;
    ClearRows();
    FillRecords(firstRow_, firstRow_ + perPage);
    ShowPageText();
}

void TFormOrderList::BitBtn2Click(TComponent*)
{
    // PageCount is 0 when the grid has no data row, so this test also stops paging then.
    if (history_.empty() || pageIndex_ + 1 >= PageCount())
        return;
    ++pageIndex_;
    const int perPage = RowCount() - 1;
    firstRow_ = perPage * pageIndex_;
    ClearRows();
    FillRecords(firstRow_, firstRow_ + perPage);
    ShowPageText();
}

void TFormOrderList::BitBtn3Click(TComponent*)
{
    if (history_.empty())
        return;
    pageIndex_ = 0;
    firstRow_ = 0;
    ClearRows();
    FillRecords(0, RowCount() - 1);
    ShowPageText();
}

void TFormOrderList::BitBtn4Click(TComponent*)
{
    const int perPage = RowCount() - 1;
    if (history_.empty() || perPage <= 0)
        return;
    const int n = static_cast<int>(history_.size());
    // The division gives the last page's index unless the last page is exactly full. With 5 a
    // page, 13 records give 2, while 10 give 2 - 1 = 1.
    pageIndex_ = n / perPage - (n % perPage == 0 ? 1 : 0);
    firstRow_ = perPage * pageIndex_;
    ClearRows();
    FillRecords(firstRow_, n);
    ShowPageText();
}

void TFormOrderList::Button1Click(TComponent*)
{
    Close();
}

// A new height changes how many records fit a page, so the old page position no longer holds and
// the view restarts at the first page. Resizes before an order is shown are ignored.
void TFormOrderList::FormResize()
{
    if (!report_)
        return;
    plat::AlignChildren(this);
    firstRow_ = 0;
    pageIndex_ = 0;
    BuildColumns();
    FillPage(true);
    PlaceHeading();
}

// Reads the same report again, so newly arrived requests and fills appear, and goes back to the
// first page. The columns and the pop-up's position are kept.
void TFormOrderList::DetailNotice()
{
    if (!report_)
        return;
    CollectHistory();
    SortHistory();
    pageIndex_ = 0;
    firstRow_ = 0;
    FillPage(false);
}

void TFormOrderList::AdvColumnGrid1GetCellColor(TAdvStringGrid*, int row, int, TCellBrush&, TCellFont& font)
{
    if (row < 1)
        return;
    // Blank rows carry no record and keep the grid's default colours.
    TEntrust entry(static_cast<records::EntrustRecord*>(AdvColumnGrid1->Objects(0, row)));
    if (!entry.Record())
        return;
    const char side = entry.GetSide();
    font.Color = side == 'B' ? clRed : side == 'S' ? clNavy : clBlack;
}

LRESULT TFormOrderList::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only category 2 with function 19 or 21 refills the view, and only once a report is set.
    // Every other BookKeep notice is swallowed here too and does not reach the base class.
    if (msg == WM_BOOKKEEPNOTICE) {
        const int function = NoticeFunction(wParam);
        if (NoticeCategory(wParam) == 2 && (function == 19 || function == 21) && report_)
            DetailNotice();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}
