/*
 * Shows one order report in a modal window: its requests and failed or pending changes in an upper
 * grid, its fills in a lower one. ShowReport drives it: the node decides the column layout, then
 * the headers and rows are built, and ShowModal holds the caller until the window closes. The
 * records collected from the node are kept as plain pointers in three lists, and row texts come
 * from library functions that may be unbound, which yields a fallback text instead of a call. A
 * list of open windows, shared by the whole process, lets one language notice reach each of them,
 * so creation and destruction have to keep that list exact.
 */
#include "order/ticketkit/formentrustandmatchdetails.h"

#include "order/ticketkit/entrustmenttexts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/entrust.h"
#include "common/orders/orderreport.h"
#include "common/records/orderrecords.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Height of the strip with the order's identity; FormResize shares out what is left below it
// between the two grids.
constexpr int kTopHeight = 47;
// Height of a title or foot strip. Each grid has one of both, which is why FormShow counts it
// twice per part.
constexpr int kBarHeight = 22;
// The grids draw their texts this far from a cell's top edge.
constexpr int kTextOffsetY = 2;
// At most this many rows (the header included) of a part are given room when the window opens.
constexpr int kShownRows = 5;

// The open details windows; the language notice reloads each of them.
std::vector<TFormEntrustAndMatchDetails*>& OpenDetails()
{
    // A function-local static is built on first use, so the list does not depend on the
    // initialisation order of other globals.
    static std::vector<TFormEntrustAndMatchDetails*> forms;
    return forms;
}

void DetailsLanguageChanged(void*)
{
    // The loop runs over a copy because a reload could open or close a window and so invalidate
    // iterators of the live list. Each pointer is looked up in the live list again before use, so
    // a form that has left it meanwhile is not touched.
    const std::vector<TFormEntrustAndMatchDetails*> forms = OpenDetails();
    for (TFormEntrustAndMatchDetails* form : forms)
        if (std::find(OpenDetails().begin(), OpenDetails().end(), form) != OpenDetails().end())
            form->LoadTexts();
}

// BookKeep's texts break lines with a carriage return; the grid and labels break on a newline.
std::string Lines(std::string text)
{
    // The exchange is one for one, so the length stays the same; a "\r\n" pair would come out as
    // two line breaks.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// A text of the server's records, in its code page, for a widget.
std::string Shown(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

std::string Insert13(const std::string& text)
{
    // Without the library function the text goes back unchanged, which still gives a usable header
    // on one line.
    if (!bookkeep::Insert13)
        return text;
    char buffer[BookKeepTextCapacity] = {};
    // One byte is held back so that the zero-filled buffer stays terminated; a longer text is cut
    // at that point.
    const std::size_t n = std::min(text.size(), sizeof buffer - 1);
    std::copy_n(text.data(), n, buffer);
    // The result may point into the local buffer, so it is copied into a string before this
    // function returns. A null result becomes an empty text.
    const char* out = bookkeep::Insert13(buffer);
    return Lines(out ? std::string(out) : std::string());
}

// Asks the library for one text of a report column. Part 1 with a null node serves as a grid
// header; QuantityText joins parts 1 and 3 for a real node. The buffer starts zeroed, so a call
// that writes nothing reads as an empty string.
std::string ColumnText(std::uint8_t column, std::uint8_t part, void* node)
{
    if (!bookkeep::vGetColumnValueA)
        return std::string();
    char buffer[BookKeepTextCapacity] = {};
    bookkeep::vGetColumnValueA(column, part, node, buffer);
    return buffer;
}

// Calls a bound function whose last parameter is the output buffer, and gives an empty text when
// the pointer is unbound. Line breaks are left as the library wrote them, so callers that expect
// several lines wrap the result in Lines.
template <typename Fn>
std::string Book(Fn* fn, auto&&... args)
{
    if (!fn)
        return std::string();
    return ticketkit::BookText([&](char* buffer) { return fn(args..., buffer); });
}

// Book cannot serve here because FormatQty takes a further argument after the buffer; PriceText
// has its own wrapper for the same reason.
std::string QtyText(std::int32_t quantity)
{
    if (!bookkeep::FormatQty)
        return std::string();
    return ticketkit::BookText([&](char* buffer) { return bookkeep::FormatQty(quantity, buffer, nullptr); });
}

std::string PriceText(records::EntrustRecord* record)
{
    if (!bookkeep::FormatOrdPriceExA)
        return std::string();
    return ticketkit::BookText([&](char* buffer) { return bookkeep::FormatOrdPriceExA(record, buffer, 0); });
}

// Callback for the report's ForEach functions. The second pointer must be a vector of
// EntrustRecord pointers, since the cast is unchecked; only the pointer is stored and no ownership
// passes.
void CollectRecord(void* record, void* list)
{
    static_cast<std::vector<records::EntrustRecord*>*>(list)->push_back(static_cast<records::EntrustRecord*>(record));
}

// The label comes in by reference, so the form's member is set here and the caller has nothing to
// assign.
void AddLabel(TLabel*& label, TComponent* owner, QWidget* parent, const char* name, int left, int top, int width,
              const std::string& caption = std::string())
{
    label = new TLabel(owner, parent);
    label->SetName(name);
    label->SetBounds(left, top, width, 18);
    label->SetCaption(caption);
}

// The width of 555 is just the starting width of the form. Panels aligned to an edge follow their
// parent; the two made with alNone keep their bounds until FormResize places them.
TPanel* AddPanel(TComponent* owner, QWidget* parent, const char* name, TAlign align, int height)
{
    auto* panel = new TPanel(owner, parent);
    panel->SetName(name);
    panel->SetBevelOuter(bvPanelNone);
    panel->SetBounds(0, 0, 555, height);
    panel->SetAlign(align);
    return panel;
}

void SetBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

// The handlers are attached after BuildControls, so a resize during construction cannot reach
// FormResize before the panels and grids it uses exist.
TFormEntrustAndMatchDetails::TFormEntrustAndMatchDetails(TComponent* owner) : TForm(owner)
{
    SetName("FormEntrustAndMatchDetails");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetKeyPreview(true);
    BuildControls();
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    // Released when closed, so that every call builds a fresh window.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    // Another window taking the activation closes the details.
    OnDeactivate = [this] {
        // Closing hides the window and can itself cause a deactivation; the test keeps that one
        // from calling Close again.
        if (isVisible())
            Close();
    };
}

TFormEntrustAndMatchDetails::~TFormEntrustAndMatchDetails()
{
    // The handlers capture this form. They are emptied first so that nothing run by the base
    // destructor can call into members that are already gone.
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnShow = nullptr;
    OnResize = nullptr;
    OnClose = nullptr;
    OnKeyDown = nullptr;
    OnDeactivate = nullptr;
    Unregister();
}

// Returns true only when this call took the last window off the list, which tells FormDestroy to
// end the language notice. With windows A and B open, A gets false and B true; a second call for B
// finds nothing and gets false, so calling it from both FormDestroy and the destructor does no
// harm. The global pointer is cleared only if it still names this form, as a later window may have
// replaced it.
bool TFormEntrustAndMatchDetails::Unregister()
{
    if (_FormEntrustAndMatchDetails == this)
        _FormEntrustAndMatchDetails = nullptr;
    auto& forms = OpenDetails();
    const auto it = std::find(forms.begin(), forms.end(), this);
    if (it == forms.end())
        return false;
    forms.erase(it);
    return forms.empty();
}

// Creates the controls with starting captions; LoadTexts and BuildHeaders later put the texts of
// the current language in their place.
void TFormEntrustAndMatchDetails::BuildControls()
{
    resize(555, 352);
    setMinimumSize(555, 333);

    Panel1 = AddPanel(this, this, "Panel1", alTop, kTopHeight);
    AddLabel(LabelSheetCaption, this, Panel1, "LabelSheetCaption", 8, 4, 72, "委託單號：");
    AddLabel(LabelSheet, this, Panel1, "LabelSheet", 80, 4, 110);
    AddLabel(LabelOrdNumCaption, this, Panel1, "LabelOrdNumCaption", 196, 4, 72, "電子單號：");
    AddLabel(LabelOrdNum, this, Panel1, "LabelOrdNum", 268, 4, 170);
    AddLabel(LabelActCaption, this, Panel1, "LabelActCaption", 8, 25, 72, "帳    號：");
    AddLabel(LabelAct, this, Panel1, "LabelAct", 80, 25, 110);
    AddLabel(LabelSymbolCaption, this, Panel1, "LabelSymbolCaption", 196, 25, 72, "商品名稱：");
    AddLabel(LabelSymbol, this, Panel1, "LabelSymbol", 268, 25, 170);
    AddLabel(LabelStatusCaption, this, Panel1, "LabelStatusCaption", 440, 4, 72, "目前狀態：");
    AddLabel(LabelStatus, this, Panel1, "LabelStatus", 440, 25, 72, "全部成功");
    LabelStatusCaption->Hide();
    LabelStatus->Hide();
    ButtonClose = new TBitBtn(this, Panel1);
    ButtonClose->SetName("ButtonClose");
    ButtonClose->SetCaption("關閉 (Esc)");
    ButtonClose->SetBounds(460, 8, 88, 30);
    ButtonClose->OnClick = [this](TComponent*) { Close(); };

    // This panel and PanelBottom are not aligned, because FormResize divides the height between
    // them by FRatio and an alignment would override those bounds.
    PanelClient = AddPanel(this, this, "PanelClient", alNone, 150);
    PanelEntrustTitle = AddPanel(this, PanelClient, "PanelEntrustTitle", alTop, kBarHeight);
    AddLabel(LabelEntrustTitle, this, PanelEntrustTitle, "LabelEntrustTitle", 8, 2, 80, "委託明細");
    SetBold(LabelEntrustTitle);
    AddLabel(LabelEntrustCount, this, PanelEntrustTitle, "LabelEntrustCount", 96, 2, 200);
    PanelEntrustFoot = AddPanel(this, PanelClient, "PanelEntrustFoot", alBottom, kBarHeight);
    AddLabel(LabelKQty, this, PanelEntrustFoot, "LabelKQty", 8, 2, 400, "總取消數：    0");
    AdvColumnGrid1 = new TAdvColumnGrid(this, PanelClient);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    plat::SetAlignOf(AdvColumnGrid1, alClient);

    PanelBottom = AddPanel(this, this, "PanelBottom", alNone, 150);
    PanelMatchTitle = AddPanel(this, PanelBottom, "PanelMatchTitle", alTop, kBarHeight);
    AddLabel(LabelMatchTitle, this, PanelMatchTitle, "LabelMatchTitle", 8, 2, 80, "成交明細");
    SetBold(LabelMatchTitle);
    AddLabel(LabelMatchCount, this, PanelMatchTitle, "LabelMatchCount", 96, 2, 200);
    PanelMatchFoot = AddPanel(this, PanelBottom, "PanelMatchFoot", alBottom, kBarHeight);
    AddLabel(LabelMQty, this, PanelMatchFoot, "LabelMQty", 8, 2, 400, "已成交數：    0");
    AdvColumnGrid2 = new TAdvColumnGrid(this, PanelBottom);
    AdvColumnGrid2->SetName("AdvColumnGrid2");
    plat::SetAlignOf(AdvColumnGrid2, alClient);

    // Row 0 is the header in both grids, so the filling code starts its count at row 1.
    for (TAdvColumnGrid* grid : {AdvColumnGrid1, AdvColumnGrid2}) {
        grid->SetFixedRows(1);
        grid->SetFixedColor(clAqua);
    }
    AdvColumnGrid1->SetColCount(9);
    AdvColumnGrid2->SetColCount(5);
    const char* orderHeaders[] = {"委託", "買/賣", "委託", "委託", "委託", "委刪", "委託", "委託回報", "輸入時間"};
    for (int c = 0; c < 9; ++c)
        AdvColumnGrid1->SetCells(c, 0, orderHeaders[c]);
    const char* fillHeaders[] = {"買/賣", "成交價格", "成交股口數", "成交時間", "成交日期"};
    for (int c = 0; c < 5; ++c)
        AdvColumnGrid2->SetCells(c, 0, fillHeaders[c]);
    AdvColumnGrid2->OnGetCellColor = [](TAdvStringGrid*, int, int, TGridDrawState, TCellBrush&, TCellFont& font) {
        font.Color = clBlack;
    };
}

// An unbound library or an unknown text gives an empty string, so callers can join and assign the
// result without a check.
std::string TFormEntrustAndMatchDetails::Text(std::int32_t id) const
{
    if (!tonguebox::GetString)
        return std::string();
    const char* text = tonguebox::GetString(id, 0);
    return text ? std::string(text) : std::string();
}

// The text with this id is a format string into which the count is put.
std::string TFormEntrustAndMatchDetails::CountText(int count) const
{
    return Format(Text(20268), {count});
}

void TFormEntrustAndMatchDetails::FormCreate()
{
    FBookKeep = std::make_unique<TBookKeepInterface>(this, nullptr);
    PrepareGrid(AdvColumnGrid1);
    PrepareGrid(AdvColumnGrid2);
    // In the order grid an empty cell of a row without an order (a message row's rest) has no
    // frame; every other cell of both grids has one.
    AdvColumnGrid1->OnCellBorder = [](TAdvStringGrid* grid, int col, int row) {
        return row < grid->FixedRows() || grid->Objects(col, row) || !grid->Cells(col, row).empty();
    };
    // The language object is made before the notice is opened and before LoadTexts asks for the
    // first text.
    FLanguage = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    auto& forms = OpenDetails();
    forms.push_back(this);
    // The notice is opened for the first window alone, since its handler serves the whole list;
    // opening it for each window would reload the texts several times. FormDestroy closes it with
    // the last one.
    if (forms.size() == 1 && tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(&DetailsLanguageChanged, nullptr);
    LoadTexts();
}

void TFormEntrustAndMatchDetails::PrepareGrid(TAdvStringGrid* grid)
{
    grid->ClearCells();
    const int pixels = QFontInfo(grid->font()).pixelSize();
    // The height leaves room for two lines, as headers and the entry time hold a line break. A
    // font of 12 pixels gives 26 for the text, cut from 26.4, plus 4 for the offsets, so 30.
    grid->SetDefaultRowHeight(static_cast<int>(std::abs(pixels) * 2.2) + 2 * kTextOffsetY);
    grid->SetRowCount(2);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    // Every cell gets its frame.
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->SetColumnBorder(c, true, clBlack);
    grid->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& h, TVAlignment& v) {
        h = taCenter;
        v = vtaCenter;
    };
}

// Runs at creation and again on each language notice. The grids' header cells are not set here but
// in BuildHeaders.
void TFormEntrustAndMatchDetails::LoadTexts()
{
    SetCaption(Text(33045));
    LabelStatusCaption->SetCaption(Text(32743));
    LabelOrdNumCaption->SetCaption(Text(33754));
    LabelSheetCaption->SetCaption(Text(33066));
    LabelStatus->SetCaption(Text(32767));
    LabelActCaption->SetCaption(Text(33357));
    LabelSymbolCaption->SetCaption(Text(33332));
    ButtonClose->SetCaption(Text(34134));
    LabelEntrustTitle->SetCaption(Text(3353));
    LabelMatchTitle->SetCaption(Text(3245));
    LabelEntrustCount->SetCaption(Text(32251));
    LabelMatchCount->SetCaption(Text(32297));
    LabelKQty->SetCaption(Text(34085));
    LabelMQty->SetCaption(Text(32546));
}

void TFormEntrustAndMatchDetails::FormDestroy()
{
    // The form is taken out of the interface object before that object is released, so the object
    // does not hold a pointer to a window being destroyed.
    if (FBookKeep)
        FBookKeep->RemoveFormPtr(this);
    FBookKeep.reset();
    // The lists hold pointers to records they do not own, so clearing them frees no record.
    FRequests.clear();
    FPending.clear();
    FFills.clear();
    if (Unregister() && tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&DetailsLanguageChanged);
    FLanguage.reset();
}

// Accepts a null node, which shows empty grids with the time in force column in place. The result
// is 1 in every case. No member is read after ShowModal, because closing the window asks for its
// release.
std::int32_t TFormEntrustAndMatchDetails::ShowReport(records::ReportEntry* node)
{
    FNode = node;
    FNoTimeInForce = false;
    if (node) {
        TEntrust order(TOrderReport(node).GetEntrustRecord());
        const char productClass = order.GetProductClass();
        // Has to be settled before BuildHeaders: the header list, the cells of each row, the
        // merged width of a pending row and the stretched column all depend on it. A changed value
        // with old headers would shift the columns.
        FNoTimeInForce = productClass == 'D' || productClass == 'F' || productClass == 'L' ||
            (productClass == 'C' && order.GetSubExchange() == 4);
    }
    BuildHeaders();
    FillDetails();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    ShowModal();
    return 1;
}

// The order of these headers must match the order in which AddRequestRows pushes its cells. There
// are nine columns with time in force and eight without it.
void TFormEntrustAndMatchDetails::BuildHeaders()
{
    const std::string sideHeader = Text(3638) + "/" + Text(30179);
    std::vector<std::string> headers{Insert13(ColumnText(4, 1, nullptr)), sideHeader};
    if (!FNoTimeInForce)
        headers.push_back(Insert13(ColumnText(22, 1, nullptr)));
    for (std::uint8_t column : {12, 13, 14, 21})
        headers.push_back(Insert13(ColumnText(column, 1, nullptr)));
    headers.push_back(Text(33055));
    headers.push_back(Insert13(ColumnText(26, 1, nullptr)));
    AdvColumnGrid1->SetColCount(static_cast<int>(headers.size()));
    for (int c = 0; c < static_cast<int>(headers.size()); ++c)
        AdvColumnGrid1->SetCells(c, 0, headers[std::size_t(c)]);

    const std::string fillHeaders[] = {sideHeader, Insert13(Text(32827)), Insert13("成交數量"),
                                       Insert13(ColumnText(30, 1, nullptr)), Insert13(ColumnText(31, 1, nullptr))};
    AdvColumnGrid2->SetColCount(5);
    for (int c = 0; c < 5; ++c)
        AdvColumnGrid2->SetCells(c, 0, fillHeaders[c]);
    // PrepareGrid framed the columns that existed at creation; the count may have changed since,
    // so the frames are set again.
    for (TAdvColumnGrid* grid : {AdvColumnGrid1, AdvColumnGrid2})
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetColumnBorder(c, true, clBlack);
}

// Empties everything first, then reads the node, so a second call leaves nothing of the former
// order. It relies on BuildHeaders having set the column count.
void TFormEntrustAndMatchDetails::FillDetails()
{
    for (TLabel* label : {LabelAct, LabelSheet, LabelOrdNum, LabelSymbol, LabelKQty, LabelMQty})
        label->SetCaption(std::string());
    LabelEntrustCount->SetCaption(Text(32297));
    LabelMatchCount->SetCaption(Text(32297));
    FRequests.clear();
    FPending.clear();
    FFills.clear();
    for (TAdvColumnGrid* grid : {AdvColumnGrid1, AdvColumnGrid2}) {
        // The grid shrinks to the header and one row. That row survives the change, so its texts
        // and record pointers are wiped by hand.
        grid->SetRowCount(2);
        for (int c = 0; c < grid->ColCount(); ++c) {
            grid->SetCells(c, 1, std::string());
            grid->SetObjects(c, 1, nullptr);
        }
    }
    if (!FNode)
        return;

    const TOrderReport report(FNode);
    records::EntrustRecord* own = report.GetEntrustRecord();
    TEntrust order(own);
    LabelAct->SetCaption(Shown(order.GetBranchCode()) + "-" + Shown(order.GetAccountNo()));
    LabelSheet->SetCaption(Shown(order.GetSheetNo()));
    LabelOrdNum->SetCaption(Shown(order.GetOrderNo()));

    // The requests (cancelled ones left out when the node hides them), the failed or pending
    // changes and deletes, and the fills.
    report.ForEachPendingRequest(&CollectRecord, &FRequests);
    report.ForEachError(&CollectRecord, &FPending);
    report.ForEachFill(&CollectRecord, &FFills);
    // The filter must run before the rows are added, since the list is drawn later just as it
    // stands.
    FPending.erase(std::remove_if(FPending.begin(), FPending.end(),
                                  [this](records::EntrustRecord* r) { return IsDroppedPending(r); }),
                   FPending.end());

    std::string symbol = Lines(Book(bookkeep::TransSymbolNameA, FNode));
    // Breaks inside the name become spaces so that it fits the one-line label: "AB\nCD" turns into
    // "AB CD". The last character is left alone, and writing the bound as i + 1 keeps an empty
    // text from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < symbol.size(); ++i)
        if (symbol[i] == '\n')
            symbol[i] = ' ';
    LabelSymbol->SetCaption(symbol);

    // The next free row and the number of records shown run apart. Three requests that take 0, 1
    // and 2 rows leave row at 4 and shown at 2, because a message row belongs to its request.
    int row = 1;
    int shown = 0;
    for (records::EntrustRecord* request : FRequests) {
        const int added = AddRequestRows(request, row);
        row += added;
        shown += added > 0;
    }
    // When no request took a row, the order's own record is tried instead. It can be skipped by
    // the same rule, and then the blank first row remains.
    if (row == 1) {
        const int added = AddRequestRows(own, row);
        row += added;
        shown += added > 0;
    }
    // This loop has to follow the requests, because AddRequestRows empties the list when it shows
    // a server message.
    for (records::EntrustRecord* pending : FPending) {
        row += AddPendingRow(pending, row);
        ++shown;
    }
    // The rows were added as they came; a change of the count would undo the merged cells.
    if (row > 1 && AdvColumnGrid1->RowCount() != row)
        AdvColumnGrid1->SetRowCount(row);
    LabelKQty->SetCaption(QuantityText(15));
    LabelEntrustCount->SetCaption(CountText(shown));

    FillMatchRows();
    LabelMatchCount->SetCaption(CountText(static_cast<int>(FFills.size())));
}

// Decides which collected failures are left out. Function codes 'D' and 'I' stay in any case.
// Another record goes only if its sheet number is not valid and its tag 23 time is zero: a 'C'
// with a valid sheet stays, and so does one with an invalid sheet but a time. An unbound check
// counts as not valid.
bool TFormEntrustAndMatchDetails::IsDroppedPending(records::EntrustRecord* record) const
{
    TEntrust request(record);
    const char function = request.GetFunctionCode();
    if (function == 'D' || function == 'I')
        return false;
    const std::string sheet = request.GetSheetNo().bytes;
    const bool validSheet = bookkeep::IsValidSheet && bookkeep::IsValidSheet(sheet.c_str()) != 0;
    return !validSheet && request.GetTag23Time() == 0;
}

std::string TFormEntrustAndMatchDetails::StatusText(records::EntrustRecord* record) const
{
    // A record without a function code has no status of its own.
    if (!record || record->FunctionCode == '\0' || record->FunctionCode == ' ')
        return Text(3341);
    if (!bookkeep::TransEntrustStatus)
        return std::string();
    return Lines(
        ticketkit::BookText([&](char* buffer) { return bookkeep::TransEntrustStatus(record, buffer, nullptr); }));
}

// Gives the date and the time on two lines, or "--" when the library has no time for the record.
// An unbound function returns an empty time and ends in "--" too.
std::string TFormEntrustAndMatchDetails::EntryTimeText(records::EntrustRecord* record) const
{
    TEntrust request(record);
    const std::string time = Book(bookkeep::TransDateTime, request.GetTag20Time(), ':');
    if (time == "--" || time.empty())
        return "--";
    return Book(bookkeep::TransDateTime, request.GetOrderDate(), '/') + "\n" + time;
}

// Writes one request from the given row on and returns the number of rows used: 0 when skipped, 1
// normally, 2 with a message row. The caller advances by that number.
int TFormEntrustAndMatchDetails::AddRequestRows(records::EntrustRecord* record, int row)
{
    TEntrust request(record);
    const char status = request.GetStatus();
    const char function = request.GetFunctionCode();
    if (function == 'C' && (status == 'W' || status == 'X'))
        return 0;
    const std::string timeInForce = Trim(Shown(request.GetTimeInForce()));
    const bool hasMessage = !request.GetMessage().empty();
    const bool iocDelete = status == 'Y' && function == 'D' && timeInForce == "IOC";
    // A 'C' with status 'X' has already returned above, so 'X' matters here for a 'D'.
    const bool settled = status == 'Y' || status == 'X';
    const bool priceChange = settled && function == 'C' && request.IsPriceChange() == 'Y';
    // Marks a record that only takes quantity away. A 'D' with status 'Y' and no message shows
    // "--" for time in force and price, an empty order quantity, and the cancelled quantity. A 'D'
    // that carries a message is not counted here and keeps its order quantity; iocDelete still
    // puts "--" in the first two if it was an IOC.
    const bool quantityChange = settled && (function == 'D' || (function == 'C' && request.IsPriceChange() != 'Y')) &&
        !(function == 'D' && hasMessage);

    std::vector<std::string> cells;
    cells.push_back(StatusText(record));
    cells.push_back(Trim(Lines(Book(bookkeep::TransTradeTypeA, record, '\r'))));
    // Pushed only when the header has this column too; otherwise the price and every later cell
    // would land one column off.
    if (!FNoTimeInForce)
        cells.push_back(iocDelete || timeInForce.empty() || quantityChange ? std::string("--") : timeInForce);
    cells.push_back(iocDelete || quantityChange ? std::string("--") : PriceText(record));
    cells.push_back(quantityChange || priceChange ? std::string() : QtyText(request.GetOrderQty()));
    cells.push_back(QtyText(request.GetCancelQty()));
    cells.push_back(Lines(Book(bookkeep::TransOrderSource, record)));
    cells.push_back(Book(bookkeep::TransTime9, request.GetTag22Time()));
    cells.push_back(EntryTimeText(record));

    TAdvStringGrid* grid = AdvColumnGrid1;
    if (grid->RowCount() <= row)
        grid->SetRowCount(row + 1);
    for (int c = 0; c < static_cast<int>(cells.size()) && c < grid->ColCount(); ++c) {
        grid->SetCells(c, row, cells[std::size_t(c)]);
        // The record pointer in each cell is also what gives an empty cell of this row its frame,
        // through the border handler.
        grid->SetObjects(c, row, record);
    }
    if (!hasMessage || !(function == 'D' || (function == 'I' && (status == 'E' || status == 'M'))))
        return 1;

    // The server's answer to a refused order or delete, on a merged row of its own; the pending
    // requests are then not listed.
    const int messageRow = row + 1;
    if (grid->RowCount() <= messageRow)
        grid->SetRowCount(messageRow + 1);
    // Cells of the message row carry no record, so the empty ones are drawn without a frame. The
    // text starts in column 1 and spans the rest, 8 of 9 columns.
    for (int c = 0; c < grid->ColCount(); ++c) {
        grid->SetCells(c, messageRow, std::string());
        grid->SetObjects(c, messageRow, nullptr);
    }
    grid->SetCells(1, messageRow, Shown(request.GetMessage()));
    grid->MergeCells(1, messageRow, grid->ColCount() - 1, 1);
    FPending.clear();
    return 2;
}

int TFormEntrustAndMatchDetails::AddPendingRow(records::EntrustRecord* record, int row)
{
    TEntrust request(record);
    TAdvStringGrid* grid = AdvColumnGrid1;
    if (grid->RowCount() <= row)
        grid->SetRowCount(row + 1);
    // The message covers the columns from the side up to the order source, so that the two times
    // fall under their own headers: columns 7 and 8 with time in force, 6 and 7 without it.
    const int merged = FNoTimeInForce ? 5 : 6;
    for (int c = 0; c < grid->ColCount(); ++c) {
        grid->SetCells(c, row, std::string());
        // Unlike a message row, a pending row stores its record in each cell and is therefore
        // framed throughout.
        grid->SetObjects(c, row, record);
    }
    grid->SetCells(0, row, StatusText(record));
    grid->SetCells(1, row, Shown(request.GetMessage()));
    grid->MergeCells(1, row, merged, 1);
    grid->SetCells(1 + merged, row, Book(bookkeep::TransTime9, request.GetTag22Time()));
    grid->SetCells(2 + merged, row, EntryTimeText(record));
    return 1;
}

// Writes one row per fill in the order of FillDetails' list and lets the grid grow as needed.
// Without fills the blank row below the header stays.
void TFormEntrustAndMatchDetails::FillMatchRows()
{
    TAdvStringGrid* grid = AdvColumnGrid2;
    int row = 1;
    for (records::EntrustRecord* record : FFills) {
        TEntrust fill(record);
        if (grid->RowCount() <= row)
            grid->SetRowCount(row + 1);
        const std::string cells[] = {
            Trim(Lines(Book(bookkeep::TransTradeTypeA, record, '\r'))), Shown(fill.GetMatchPrice()),
            QtyText(static_cast<std::int32_t>(fill.GetFilledQty())),
            Book(bookkeep::TransMatchTime, fill.GetTag39Time()),
            Book(bookkeep::TransDateTime, static_cast<std::int32_t>(fill.GetTradeDate()), '/')};
        for (int c = 0; c < 5; ++c) {
            grid->SetCells(c, row, cells[c]);
            grid->SetObjects(c, row, record);
        }
        ++row;
    }
    LabelMQty->SetCaption(QuantityText(17));
}

// Joins the column's title, a separator text and the column's part 3 for the current node. It is
// reached only after FillDetails has checked that there is a node.
std::string TFormEntrustAndMatchDetails::QuantityText(std::uint8_t column) const
{
    return ColumnText(column, 1, FNode) + Text(34247) + ColumnText(column, 3, FNode) + " ";
}

void TFormEntrustAndMatchDetails::FormShow()
{
    const auto wanted = [](TAdvStringGrid* grid) {
        return std::min(grid->RowCount(), kShownRows) * (grid->DefaultRowHeight() + 1);
    };
    const int orderPart = kBarHeight + kBarHeight + wanted(AdvColumnGrid1) + 3;
    const int total = kBarHeight + kBarHeight + wanted(AdvColumnGrid2) + orderPart + 3;
    // FRatio is the share of the fills part in the wanted height. With rows of 30, three order
    // rows need 93 + 44 + 3 = 140 and two fill rows 62 + 44 + 3 = 109, so it is 109 / 249, about
    // 0.44. The window keeps its size; just the split changes.
    FRatio = double(total - orderPart) / double(total);
    for (TAdvColumnGrid* grid : {AdvColumnGrid1, AdvColumnGrid2})
        grid->AutoSizeColumns(true, 8);
    // Must follow the automatic column widths, because the stretched column is worked out from
    // what the others take.
    FormResize();
}

void TFormEntrustAndMatchDetails::FormResize()
{
    const int w = width();
    const int below = height() - kTopHeight;
    Panel1->SetBounds(0, 0, w, kTopHeight);
    // At a height of 352 there are 305 below the top strip; with a ratio of 109 / 249 the orders
    // get 172 and the fills the remaining 133.
    const int orderHeight = static_cast<int>(below * (1.0 - FRatio) + 1);
    PanelClient->SetBounds(0, kTopHeight, w, orderHeight);
    PanelBottom->SetBounds(0, kTopHeight + orderHeight, w, std::max(0, below - orderHeight));
    ButtonClose->SetLeft(std::max(0, w - ButtonClose->Width() - 8));
    // The price column takes the width the other columns of the order grid leave.
    TAdvStringGrid* grid = AdvColumnGrid1;
    // The index of the price column, which moves one to the left when time in force is absent. It
    // is widened only if there is more room than it has: with 551 visible and 480 used by the
    // others it grows from 50 to 71.
    const int kStretchColumn = FNoTimeInForce ? 2 : 3;
    if (grid->ColCount() > kStretchColumn) {
        int used = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            if (c != kStretchColumn)
                used += grid->ColWidths(c);
        const int room = grid->viewport()->width() - used;
        if (room > grid->ColWidths(kStretchColumn))
            grid->SetColWidths(kStretchColumn, room);
    }
}

void TFormEntrustAndMatchDetails::FormKeyDown(WORD& key, TShiftState shift)
{
    if (key == VK_ESCAPE && !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        // Zeroing the key marks it as handled, so it does not go on to the focused control. It is
        // done before the click because the click closes the window.
        key = 0;
        ButtonClose->Click();
    }
}
