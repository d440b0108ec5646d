/*
 * Shows a log-in's orders, fills and positions on three tabs of one window, and sends changes and
 * cancels for the selected order. Window messages reach WndProc, whose handlers call RefreshOrders
 * or RefreshPositions; these rebuild shown_, fills_ and positions_ from the order link and then
 * write the grids. Data row r of a grid stands for element r - 1 of its vector, on which
 * colouring, selection and the batch transfer rely. The entries in shown_ and fills_ belong to the
 * link, so an outage empties both vectors while stale_ keeps the old cells, greyed. FormCreate
 * sets setUp_ and FormDestroy clears it.
 */
#include "modules/reportform/ttreportform.h"

#include "common/base/launchparams.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/positionsummary.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/changerequest.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"
#include "components/forms/formbuilder.h"
#include "modules/ladderpro/shared/positionview.h"
#include "modules/reportform/realisedprofit.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/menus.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/panel.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

using TReportControlRow =
    formbuilder::TControlRow<TTReportForm, TPanel, TComboBox, TBitBtn, TLabel, TPageControl, TAdvStringGrid>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TReportControlRow ControlRows[] = {
    {"PanelTop", &TTReportForm::PanelTop, "ReportForm", 0, 0, 860, 32, "BevelOuter=bvNone", ""},
    {"cbbAcct", &TTReportForm::cbbAcct, "PanelTop", 4, 5, 200, 22, "Style=csDropDownList", "OnChange=cbbAcctChange"},
    {"BtnChangePrice", &TTReportForm::BtnChangePrice, "PanelTop", 212, 3, 64, 26, "Caption=改價",
     "OnClick=BtnChangePriceClick"},
    {"BtnChangeQty", &TTReportForm::BtnChangeQty, "PanelTop", 280, 3, 64, 26, "Caption=改量",
     "OnClick=BtnChangeQtyClick"},
    {"BtnCancel", &TTReportForm::BtnCancel, "PanelTop", 348, 3, 64, 26, "Caption=刪單", "OnClick=BtnCancelClick"},
    {"BtnCancelAll", &TTReportForm::BtnCancelAll, "PanelTop", 416, 3, 84, 26, "Caption=全部刪單",
     "OnClick=BtnCancelAllClick"},
    {"BtnToBatch", &TTReportForm::BtnToBatch, "PanelTop", 510, 3, 96, 26, "Caption=庫存轉批次\nVisible=False",
     "OnClick=BtnToBatchClick"},
    {"LabelCount", &TTReportForm::LabelCount, "PanelTop", 612, 8, 240, 18, "Caption=", ""},
    {"PageControl1", &TTReportForm::PageControl1, "ReportForm", 0, 32, 860, 24, "", ""},
    {"GridOrders", &TTReportForm::GridOrders, "ReportForm", 0, 56, 860, 220, "", ""},
    {"GridFills", &TTReportForm::GridFills, "ReportForm", 0, 56, 860, 220, "", ""},
    {"GridPositions", &TTReportForm::GridPositions, "ReportForm", 0, 56, 860, 220, "", ""},
    {"PanelStatus", &TTReportForm::PanelStatus, "ReportForm", 0, 276, 860, 22, "BevelOuter=bvLowered\nCaption=", ""},
};

// Written into the exported settings and compared on import: with another text here, ImportParam
// would ignore settings saved before.
constexpr const char* kClassName = "TTReportForm";
constexpr const char* kVersion = "1";
// Both the first entry of the account box and the text of "no filter": AccountText gives it for a
// null account, and ImportParam turns it back into an empty saved account.
constexpr const char* kAllAccounts = "全部帳號";
constexpr const char* kCaptionOrder = "下單訊息(M) - 委託回報";

// The order columns: 時間 委託書號 帳號 商品 買賣 價格 委託量 成交量 剩餘量 狀態 說明.
const char* const OrderTitles[] = {"時間",   "委託書號", "帳號",   "商品", "買賣", "價格",
                                   "委託量", "成交量",   "剩餘量", "狀態", "說明"};
// Runs parallel to OrderTitles: SetUpGrid reads one width for each title, so a title and its width
// have to be added together. The same holds for the fill and position tables below.
const int OrderWidths[] = {70, 72, 110, 80, 40, 70, 56, 56, 56, 90, 200};
constexpr int kOrderColumns = static_cast<int>(std::size(OrderTitles));
constexpr int kQtyFirst = 6;
constexpr int kQtyLast = 8;
// Column indexes count from 0 in the title table above. FillOrderRows writes its other columns by
// plain number, so a column put in the middle means moving these constants, those numbers and the
// alignment and colour handlers together.
constexpr int kStatusColumn = 9;
const char* const FillTitles[] = {"時間", "委託書號", "帳號", "商品", "買賣", "成交價", "成交量"};
const int FillWidths[] = {70, 72, 110, 80, 40, 70, 56};
constexpr int kFillColumns = static_cast<int>(std::size(FillTitles));
const char* const PositionTitles[] = {"帳號", "商品", "類別",       "買賣",      "數量",
                                      "均價", "現價", "未實現損益", "已實現損益"};
const int PositionWidths[] = {110, 80, 56, 40, 56, 80, 70, 96, 96};
constexpr int kPositionColumns = static_cast<int>(std::size(PositionTitles));
constexpr int kProfitColumn = 7;
constexpr int kRealisedColumn = 8;

// Callback for ListHoldLedger, which hands the collecting vector back as an untyped pointer. The
// caller must pass exactly a vector of ReserveRecord pointers; null items are left out, so the
// loop over the reserves needs no test of its own.
void CollectReserve(void* item, void* list)
{
    if (item)
        static_cast<std::vector<records::ReserveRecord*>*>(list)->push_back(static_cast<records::ReserveRecord*>(item));
}

// NaN is this window's mark for "no price" and shows as "--". The decimals are clamped to 0 to 6,
// so 12.5 with 2 decimals gives "12.50" and a count of 9 is written with 6.
std::string PriceText(double value, std::int32_t decimals)
{
    if (std::isnan(value))
        return "--";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), value);
    return text;
}

// Record texts are in code page 950 and the grids take UTF-8. The trim comes after the conversion,
// so a field of blanks turns into an empty string, which callers test for to fall back on another
// field.
std::string Utf8(const std::string& cp950)
{
    return Trim(plat::Cp950ToUtf8(cp950));
}

std::string Utf8(const char* cp950)
{
    return cp950 ? Utf8(std::string(cp950)) : std::string();
}

// Anything above the largest six-digit number is taken to carry milliseconds: 93015123 is cut to
// 93015 and gives "09:30:15", while 93015 goes straight to the split by 10000 and 100.
std::string TimeText(std::int32_t time)
{
    // hhmmss with milliseconds (hhmmssnnn) or plain hhmmss.
    if (time > 999999)
        time /= 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text;
}

// An order's time (hhmmss with milliseconds) and a fill's (tag 39, hhmmss with tenths) as
// BookKeep writes them on the report boards.
std::string OrderTimeText(std::int32_t time)
{
    char buffer[BookKeepTextCapacity] = "";
    // TransTime9 is a function pointer that may be unset. When it is, or when the call reports
    // failure, the time is formatted here instead, so the cell still gets a text.
    if (bookkeep::TransTime9 && bookkeep::TransTime9(time, buffer))
        return buffer;
    return TimeText(time);
}

std::string FillTimeText(const records::EntrustRecord& fill)
{
    char buffer[BookKeepTextCapacity] = "";
    // A fill with no match time of its own (Time4 zero or less) shows its OrderTime, the same
    // choice RefreshOrders makes when it sorts the fills.
    if (fill.Time4 > 0 && bookkeep::TransMatchTime && bookkeep::TransMatchTime(fill.Time4, buffer))
        return buffer;
    return OrderTimeText(fill.OrderTime);
}

// An order's own time: when it was entered (its accepted new order's), not the time of the last
// change that the main record takes on.
std::int32_t OwnTime(const records::ReportEntry& node)
{
    if (node.AcceptedNew && node.AcceptedNew->OrderTime != 0)
        return node.AcceptedNew->OrderTime;
    return node.Main ? node.Main->OrderTime : 0;
}

std::string AccountText(const records::EntrustRecord& r)
{
    return Utf8(records::FieldString(r.BranchCode)) + "-" + Utf8(records::FieldString(r.AccountNo));
}

// More than a display text: LoadAccounts finds the earlier choice by it, ExportParam saves it, and
// the position books and check box keys are built from it. A new format would lose the accounts
// saved so far. The overload for an order record leaves out the account type, so the two texts
// must not be compared with each other.
std::string AccountText(const records::AccountRecord* a)
{
    return a ? Utf8(records::FieldString(a->BranchCode)) + "-" + Utf8(records::FieldString(a->AccountNo)) + " " +
            std::string(1, a->AccountType ? a->AccountType : ' ')
             : std::string(kAllAccounts);
}

// A combination's second leg from its text "O_code_side_quantity": false for an order of one leg.
bool SecondLegOf(const records::EntrustRecord& order, std::string& code, char& side)
{
    const std::string text = records::FieldString(order.SecondLeg);
    const std::size_t first = text.find('_');
    const std::size_t second = first == std::string::npos ? first : text.find('_', first + 1);
    // For "O_ABC_S_2" the underscores stand at 1 and 5, so the code is "ABC" and the side 'S'. No
    // underscore, only one, or an empty code between two of them means an order of one leg. A text
    // that ends right after the second underscore still counts, with side '\0', which SideText
    // shows as empty.
    if (second == std::string::npos || second == first + 1)
        return false;
    code = text.substr(first + 1, second - first - 1);
    side = second + 1 < text.size() ? text[second + 1] : '\0';
    return true;
}

std::string SideText(char side)
{
    return side == 'B' ? "買" : side == 'S' ? "賣" : std::string();
}

// Shared callback of the link's list functions. Unlike CollectReserve it keeps null items, so
// whoever walks the list has to test each one.
void AddToList(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// The reason a report names: the order's own message, else its latest error's.
std::string ReasonOf(records::ReportEntry* node)
{
    std::string reason = node->Main && node->Main->Message ? Utf8(node->Main->Message) : std::string();
    // Walks the errors from the last to the first and stops at the first text that is not empty.
    // With an empty list the index starts at -1 and the loop does not run, which is why it has to
    // be signed.
    if (reason.empty())
        for (std::int32_t i = records::RecordListCount(node->Errors) - 1; i >= 0 && reason.empty(); --i)
            if (auto* e = static_cast<records::EntrustRecord*>(records::RecordListItem(node->Errors, i)))
                reason = e->Message ? Utf8(e->Message) : std::string();
    return reason;
}

// Reads node->Main without a test, so it may be given only entries that passed Shows. If BookKeep
// has no text, or a blank one, the raw status letter is shown, and a blank for status 0.
std::string StatusOf(records::ReportEntry* node)
{
    // BookKeep's status texts come in UTF-8, as the report boards show them.
    char buffer[BookKeepTextCapacity] = "";
    if (bookkeep::TransStatusA && bookkeep::TransStatusA(node, buffer, ""))
        if (std::string text = Trim(std::string(buffer)); !text.empty())
            return text;
    return std::string(1, node->Main->Status ? node->Main->Status : ' ');
}

// Sets up one header row and one data row. The fill routines keep that minimum of two rows, so an
// empty list still has a blank row 1 and row handlers must check their index against the vector.
// Selection is by single whole rows because a change or cancel acts on one order.
void SetUpGrid(TAdvStringGrid* grid, const char* const* titles, const int* widths, int count)
{
    grid->SetColCount(count);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(22);
    for (int c = 0; c < count; ++c) {
        grid->SetCells(c, 0, titles[c]);
        grid->SetColWidths(c, widths[c]);
    }
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// The keys are Width0, Width1 and so on, by column position and not by title. Moving columns would
// therefore give a saved width to the wrong one.
void SaveWidths(TMemIniFile& ini, const char* section, TAdvStringGrid* grid)
{
    for (int c = 0; c < grid->ColCount(); ++c)
        ini.WriteInteger(section, "Width" + std::to_string(c), grid->ColWidths(c));
}

void LoadWidths(TMemIniFile& ini, const char* section, TAdvStringGrid* grid)
{
    for (int c = 0; c < grid->ColCount(); ++c) {
        // The default -1 marks a missing entry and leaves the column at its present width. A
        // stored 3 becomes 8 and a stored 5000 becomes 2000.
        const int width = ini.ReadInteger(section, "Width" + std::to_string(c), -1);
        // A width from a damaged file keeps the column usable.
        if (width >= 0)
            grid->SetColWidths(c, std::clamp(width, 8, 2000));
    }
}

} // namespace

// Build sets the control members from ControlRows, so everything that uses a control has to come
// after it. The order link is left alone here; the first load of accounts and lists waits for
// FormCreate.
TTReportForm::TTReportForm(TComponent* owner) : TMDIChild(owner), menu_(std::make_unique<TPopupMenu>())
{
    SetName("ReportForm");
    SetCaption("委託成交回報");
    resize(860, 298);
    formbuilder::Build(
        this, "ReportForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("cbbAcctChange", &TTReportForm::cbbAcctChange),
                              formbuilder::Handler("BtnChangePriceClick", &TTReportForm::BtnChangePriceClick),
                              formbuilder::Handler("BtnChangeQtyClick", &TTReportForm::BtnChangeQtyClick),
                              formbuilder::Handler("BtnCancelClick", &TTReportForm::BtnCancelClick),
                              formbuilder::Handler("BtnCancelAllClick", &TTReportForm::BtnCancelAllClick),
                              formbuilder::Handler("BtnToBatchClick", &TTReportForm::BtnToBatchClick)));
    PageControl1->AddPage("委託");
    PageControl1->AddPage("成交");
    PageControl1->AddPage("庫存");
    PageControl1->SetActivePageIndex(OrdersTab);
    PageControl1->OnChange = [this](TComponent* sender) { PageControl1Change(sender); };
    SetUpGrids();

    // Makes a menu entry that runs ModifySelected with its action. The entry is also kept in
    // menuItems_, in order of creation, and the popup handler below addresses the first three by
    // index, so a new entry must not be put before them.
    const auto item = [this](const char* caption, TAction action) {
        auto* i = new TMenuItem(caption);
        i->OnClick = [this, action](TMenuItem*) { ModifySelected(action); };
        menuItems_.emplace_back(i);
        menu_->Add(i);
        return i;
    };
    item("改價", TAction::ChangePrice);
    item("改量", TAction::ChangeQty);
    item("刪單", TAction::Cancel);
    auto* separator = new TMenuItem("-");
    menuItems_.emplace_back(separator);
    menu_->Add(separator);
    auto* all = new TMenuItem("全部刪單");
    all->OnClick = [this](TMenuItem*) { CancelAll(); };
    menuItems_.emplace_back(all);
    menu_->Add(all);
    // The state is worked out each time the menu opens, since an order can fill while the window
    // stands. The entry for cancelling everything is not touched; CancelAll itself says so when
    // there is nothing to cancel.
    menu_->OnPopup = [this] {
        const bool can = Modifiable(SelectedOrder());
        for (std::size_t i = 0; i < 3; ++i)
            menuItems_[i]->Enabled = can;
    };

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    // Closing frees the window instead of hiding it.
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnResize = [this] { FormResize(); };
    SetFormStyle(MDIClientOf(owner) ? fsMDIChild : fsNormal);
}

TTReportForm::~TTReportForm() = default;

// The three grids share one rectangle, and hiding two of them here matches the orders tab chosen
// in the constructor. The colour handlers installed below run while painting and read the vectors
// as they are at that moment, so a refresh changes the colours without setting any.
void TTReportForm::SetUpGrids()
{
    SetUpGrid(GridOrders, OrderTitles, OrderWidths, kOrderColumns);
    SetUpGrid(GridFills, FillTitles, FillWidths, kFillColumns);
    SetUpGrid(GridPositions, PositionTitles, PositionWidths, kPositionColumns);
    GridFills->hide();
    GridPositions->hide();
    GridPositions->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment& v) {
        v = vtaCenter;
        if (row > 0 && col >= 4)
            h = taRightJustify;
    };
    GridPositions->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState state, TCellBrush&,
                                           TCellFont& font) {
        // Selected cells keep the grid's own colours. The index test covers the blank row 1 of an
        // empty list, for which positions_ has no element.
        if (row < 1 || (state & gdSelected) || row - 1 >= static_cast<int>(positions_.size()))
            return;
        if (stale_) {
            font.Color = clGray;
            return;
        }
        const TPositionRow& p = positions_[static_cast<std::size_t>(row - 1)];
        // Side is 0 on the row of a holding closed during the day, and such a row gets no side
        // colour. In the profit columns NaN and zero likewise keep the plain text colour.
        if (col == 3 && (p.Side == 'B' || p.Side == 'S'))
            font.Color = p.Side == 'B' ? clRed : clGreen;
        if (col == kProfitColumn && !std::isnan(p.Unrealised) && p.Unrealised != 0)
            font.Color = static_cast<TColor>(ladder::ProfitColour(p.Unrealised));
        if (col == kRealisedColumn && !std::isnan(p.Realised) && p.Realised != 0)
            font.Color = static_cast<TColor>(ladder::ProfitColour(p.Realised));
    };
    GridOrders->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment& v) {
        v = vtaCenter;
        if (row > 0 && col >= 5 && col <= kQtyLast)
            h = taRightJustify;
    };
    GridFills->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment& v) {
        v = vtaCenter;
        if (row > 0 && col >= 5)
            h = taRightJustify;
    };
    GridFills->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState state, TCellBrush&,
                                       TCellFont& font) {
        if (row < 1 || (state & gdSelected))
            return;
        // This test has to come before any look at fills_: an outage empties the vector while the
        // rows stay on screen, and they still have to turn grey.
        if (stale_) {
            font.Color = clGray;
            return;
        }
        // Each fill's own side (a spread's legs differ), coloured as the order list colours it:
        // 買 and 賣 look alike at a glance.
        if (col == 4 && row - 1 < static_cast<int>(fills_.size()))
            font.Color = fills_[static_cast<std::size_t>(row - 1)]->Side == 'B' ? clRed : clGreen;
    };
    GridOrders->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState state, TCellBrush&,
                                        TCellFont& font) {
        // Tested ahead of the index check for the same reason as in the fills grid: with shown_
        // emptied, the check below would return first and leave the kept rows in their normal
        // colour.
        if (stale_ && row > 0 && !(state & gdSelected)) {
            font.Color = clGray;
            return;
        }
        if (row < 1 || (state & gdSelected) || row - 1 >= static_cast<int>(shown_.size()))
            return;
        records::ReportEntry* node = shown_[static_cast<std::size_t>(row - 1)];
        if (col == 4 && node->Main)
            font.Color = node->Main->Side == 'B' ? clRed : clGreen;
        if (col == kStatusColumn && node->Main && (node->Main->Status == 'E' || node->Main->Status == 'M'))
            font.Color = clRed;
    };
    GridOrders->OnClickCell = [this](TAdvStringGrid*, int, int) { UpdateButtons(); };
    GridOrders->OnDblClickCell = [this](TAdvStringGrid*, int row, int) {
        if (row > 0)
            ModifySelected(TAction::ChangePrice);
    };
    GridOrders->OnMouseDown = [this](TAdvStringGrid* grid, TMouseButton button, int x, int y) {
        if (button != mbRight)
            return;
        int col = 0;
        int row = 0;
        // The row under the pointer is selected before the menu opens, because the menu's actions
        // work on the selected row. A click on the header or beside the rows leaves the selection
        // as it was.
        if (grid->MouseToCell(x, y, col, row) && row > 0)
            grid->SetRow(row);
        UpdateButtons();
        PopupAt(grid->mapToGlobal(QPoint(x, y)));
    };
    // The filter brings the grid's Delete key to eventFilter, which the grid would otherwise
    // handle itself.
    GridOrders->installEventFilter(this);
    // The counts follow the last button shown on the top line.
    BtnToBatch->installEventFilter(this);
}

bool TTReportForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BtnToBatch && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        PlaceCountLabel();
    if (watched == GridOrders && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the bare key cancels; with Shift or Ctrl held the event goes on to the grid.
        // Returning true ends the event here, so the grid does not act on the same key press.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            ModifySelected(TAction::Cancel);
            return true;
        }
    }
    return TMDIChild::eventFilter(watched, event);
}

void TTReportForm::PopupAt(const QPoint& global)
{
    menu_->Popup(global, GridOrders);
}

// An unbound OnLine counts as offline. Code that is about to ask the link for orders or accounts
// tests this first.
bool TTReportForm::LinkUp() const
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Decides whether an outage is over for RefreshOrders. One account still waiting is enough for
// false: with ReportsReceived at 1, 1 and 0 the kept rows stay. An empty account list is also
// false, so a link that is up but has nobody logged in yet does not wipe them.
bool TTReportForm::ReportsIn() const
{
    if (!LinkUp())
        return false;
    const std::vector<records::AccountRecord*> accounts = ListAccounts();
    if (accounts.empty())
        return false;
    for (records::AccountRecord* a : accounts)
        if (records::LoadShared(a->ReportsReceived) != 1)
            return false;
    return true;
}

// ---- set-up and teardown ----

void TTReportForm::FormCreate()
{
    // The helpers come first because the refresh below uses them: bookKeep_ formats the price
    // cells and orderSettings_ decides on the batch button.
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    ticketKit_ = std::make_unique<TTicketKitInterface>();
    orderSettings_ = std::make_unique<COrderCfgTypeCover>(1);
    // Must be set before the loads below, which ask the link for nothing while it is false.
    setUp_ = true;
    LoadAccounts();
    RefreshOrders();
    FormResize();
}

void TTReportForm::FormDestroy()
{
    // Cleared first, which turns the next two calls into releases: FollowQuotes empties its list
    // and WatchFills wants no account, so the registrations are given back. Notices and queued
    // quote refreshes that still arrive find it false and do nothing.
    setUp_ = false;
    FollowQuotes({});
    WatchFills();
    if (bookKeep_) {
        // The new orders this window left in the re-entry queue go with it: nobody else sends them.
        DropReentries();
        // The window is unregistered while the interface object still exists; reset destroys that
        // object.
        bookKeep_->RemoveFormPtr(this);
        bookKeep_.reset();
    }
    ticketKit_.reset();
    orderSettings_.reset();
    shown_.clear();
    fills_.clear();
    positions_.clear();
}

void TTReportForm::FormResize()
{
    const int w = width();
    const int h = height();
    PanelTop->SetBounds(0, 0, w, 32);
    PageControl1->SetBounds(0, 32, w, PageControl1->TabHeight());
    const int top = 32 + PageControl1->TabHeight();
    const int status = 22;
    // With a height of 298 and tabs 24 high the grids start at 56 and get 298 - 56 - 22 = 220, the
    // sizes in ControlRows. A window too low for the bars would give a negative height, so it
    // stops at 0.
    const int gridHeight = std::max(0, h - top - status);
    GridOrders->setGeometry(0, top, w, gridHeight);
    GridFills->setGeometry(0, top, w, gridHeight);
    GridPositions->setGeometry(0, top, w, gridHeight);
    PanelStatus->SetBounds(0, top + gridHeight, w, status);
    PlaceCountLabel();
}

void TTReportForm::PlaceCountLabel()
{
    // The counts follow the last button shown on the top line, as wide as their text; where the
    // window is too narrow for them there, they stand on the tab line, right of the tabs.
    if (!LabelCount || !PanelTop || !PageControl1)
        return;
    const int textWidth = LabelCount->fontMetrics().horizontalAdvance(LabelCount->text()) + 4;
    // isVisibleTo asks whether the button would show if the panel did, so the answer also holds
    // before the window itself is on screen.
    const QWidget* last = BtnToBatch->isVisibleTo(PanelTop) ? static_cast<QWidget*>(BtnToBatch) : BtnCancelAll;
    const int x = last->x() + last->width() + 6;
    // After the button for cancelling everything the label starts at 416 + 84 + 6 = 506, so a text
    // 200 wide needs a panel of at least 710. With the batch button showing it starts at 612 and
    // needs 816.
    if (x + textWidth <= PanelTop->width() - 4) {
        // Qt hides a widget when it gets a new parent, so show has to follow setParent. Both are
        // done only on an actual move between the two lines.
        if (LabelCount->parentWidget() != PanelTop) {
            LabelCount->setParent(PanelTop);
            LabelCount->show();
        }
        LabelCount->setGeometry(x, 8, textWidth, 18);
        return;
    }
    QTabBar* tabs = PageControl1->Tabs();
    // tabRect's right edge is the last pixel inside the tab, hence the + 1 for the first free one.
    const int tabsRight = tabs->count() > 0 ? tabs->tabRect(tabs->count() - 1).right() + 1 : 0;
    if (LabelCount->parentWidget() != PageControl1) {
        LabelCount->setParent(PageControl1);
        LabelCount->show();
    }
    const int lineHeight = std::max(18, PageControl1->TabHeight());
    // Right-aligned on the tab line, but not further left than 8 pixels after the last tab, so a
    // narrow window cuts the counts off rather than covering a tab.
    LabelCount->setGeometry(std::max(tabsRight + 8, PageControl1->width() - textWidth - 4), (lineHeight - 18) / 2,
                            textWidth, 18);
    LabelCount->raise();
}

// ---- accounts ----

// The accounts of the log-in: those logged in over all and those the order link lists as
// logged in, once each, in the link's order.
std::vector<records::AccountRecord*> TTReportForm::ListAccounts() const
{
    std::vector<void*> listed;
    if (brokerlink::ListOrderAccountOverAll)
        brokerlink::ListOrderAccountOverAll(&AddToList, &listed);
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&AddToList, &listed);
    std::vector<records::AccountRecord*> accounts;
    // The first appearance is kept, so the order is the same as long as the link's own order is.
    // RefreshOrders compares this vector with accounts_ to notice a new log-in, and a changing
    // order would make it reload the box each time.
    for (void* a : listed)
        if (a && std::find(accounts.begin(), accounts.end(), a) == accounts.end())
            accounts.push_back(static_cast<records::AccountRecord*>(a));
    return accounts;
}

void TTReportForm::LoadAccounts()
{
    // The choice is carried over as text because a new log-in may bring new records for the same
    // accounts. Before there is a choice, the account named in the imported settings stands in for
    // it.
    const std::string previous = account_ ? AccountText(account_) : savedAccount_;
    accounts_ = ListAccounts();
    account_ = nullptr;
    cbbAcct->Clear();
    cbbAcct->AddItem(kAllAccounts, nullptr);
    // Index 0 is the entry for all accounts and stays chosen when the earlier one is not listed.
    int chosen = 0;
    for (records::AccountRecord* a : accounts_) {
        const int index = cbbAcct->AddItem(AccountText(a), a);
        if (!previous.empty() && AccountText(a) == previous) {
            chosen = index;
            account_ = a;
        }
    }
    cbbAcct->SetItemIndex(chosen);
    // The imported name is dropped only once its account was found. Until then it is kept, so a
    // later log-in can still select it and ExportParam still writes it.
    if (account_)
        savedAccount_.clear();
    if (plat::DebugOutputEnabled())
        OutputDebugString(("[TTReportForm] accounts " + std::to_string(accounts_.size())).c_str());
    WatchFills();
    // The positions of every account listed, asked for once the log-in lists it.
    if (setUp_ && brokerlink::RequestReserve)
        for (records::AccountRecord* a : accounts_)
            brokerlink::RequestReserve(a, false);
}

// The order link asks for the positions of the accounts shown again after every fill of theirs,
// so the 庫存 tab follows the day's trading; accounts no longer shown are let go.
void TTReportForm::WatchFills()
{
    // Empty when the window is not set up or the link is down, which makes everything watched a
    // candidate for release. With A and B watched and B and C wanted, A is switched off, C is
    // switched on and B is left alone.
    std::vector<records::AccountRecord*> wanted;
    if (setUp_ && LinkUp()) {
        if (account_)
            wanted.push_back(account_);
        else
            wanted = accounts_;
    }
    const std::vector<records::AccountRecord*> listed = ListAccounts();
    for (records::AccountRecord* a : watched_)
        // A record the link no longer lists may be gone: nothing is asked of it.
        if (std::find(wanted.begin(), wanted.end(), a) == wanted.end() &&
            std::find(listed.begin(), listed.end(), a) != listed.end() && brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(0, a, false);
    for (records::AccountRecord* a : wanted)
        if (std::find(watched_.begin(), watched_.end(), a) == watched_.end() && brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(0, a, true);
    watched_ = std::move(wanted);
}

void TTReportForm::cbbAcctChange(TComponent*)
{
    // The first entry carries a null object, so choosing it clears the filter. The user's choice
    // also replaces an imported account that is still waiting to be listed.
    account_ = static_cast<records::AccountRecord*>(cbbAcct->SelectedObject());
    savedAccount_.clear();
    WatchFills();
    RefreshOrders();
}

// ---- the lists ----

bool TTReportForm::Shows(records::ReportEntry* node) const
{
    // Entries without a main record or a symbol are left out. FillOrderRows and StatusOf read
    // node->Main without testing it, so nothing may enter shown_ except through this check.
    if (!node || !node->Main || !node->Main->Symbol[0])
        return false;
    return !account_ || node->Account == account_;
}

// The full rebuild: collects the entries, sorts the fills, writes the cells, restores the
// selection and ends with the positions. It can be called at any time, since during an outage it
// returns early and keeps the old rows.
void TTReportForm::RefreshOrders()
{
    if (stale_) {
        if (!setUp_ || !ReportsIn())
            return;
        stale_ = false;
    }
    // An account logged in after the log-in's notice (its log-in word set later) joins the list.
    if (setUp_ && LinkUp() && ListAccounts() != accounts_)
        LoadAccounts();
    // Taken before the vectors are cleared, because SelectedOrder maps the grid row through
    // shown_. Afterwards the pointer is only compared by SelectOrder, so it does not matter if the
    // entry is no longer listed.
    records::ReportEntry* selected = SelectedOrder();
    shown_.clear();
    fills_.clear();
    if (setUp_ && LinkUp()) {
        std::vector<void*> collected;
        if (brokerlink::ListOrderReport)
            brokerlink::ListOrderReport(&AddToList, &collected);
        // Newest first: the last report of the list on top.
        for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
            auto* node = static_cast<records::ReportEntry*>(*it);
            if (!Shows(node))
                continue;
            shown_.push_back(node);
            for (std::int32_t i = records::RecordListCount(node->Fills) - 1; i >= 0; --i)
                if (auto* fill = static_cast<records::EntrustRecord*>(records::RecordListItem(node->Fills, i)))
                    fills_.push_back(fill);
        }
        // Latest first. A stable sort keeps fills of the same time in the order collected above,
        // which already runs from the newest order and its newest fill down.
        std::stable_sort(fills_.begin(), fills_.end(),
                         [](const records::EntrustRecord* a, const records::EntrustRecord* b) {
                             const std::int64_t ta = a->Time4 > 0 ? a->Time4 * std::int64_t(100) : a->OrderTime;
                             const std::int64_t tb = b->Time4 > 0 ? b->Time4 * std::int64_t(100) : b->OrderTime;
                             return ta > tb;
                         });
    }
    FillOrderRows();
    FillFillRows();
    if (selected)
        SelectOrder(selected);
    int working = 0;
    // Counted with Modifiable, the same test the buttons use, so the number shown agrees with what
    // can be cancelled.
    for (records::ReportEntry* node : shown_)
        if (Modifiable(node))
            ++working;
    char count[64];
    std::snprintf(count, sizeof count, "委託 %d 筆  可刪改 %d 筆  成交 %d 筆", static_cast<int>(shown_.size()), working,
                  static_cast<int>(fills_.size()));
    LabelCount->SetCaption(count);
    PlaceCountLabel();
    UpdateButtons();
    TraceRows();
    // A fill changes the positions.
    RefreshPositions();
}

namespace {

// The holding a fill or a position counts with: cash shares (a cash day trade too), credit
// (margin purchases and short sales, which close each other in a day trade) or a contract.
char HoldingOf(char productClass, char tradeType)
{
    // The product class decides first, so a contract's trade type is not looked at. Otherwise '0',
    // '7' and an unset type give 'S' and any other type 'M'. Purchases on margin and short sales
    // share 'M' on purpose, so that one closes the other within a single book.
    if (productClass == 'T' || productClass == 'O')
        return 'F';
    return tradeType == '0' || tradeType == '7' || tradeType == 0 ? 'S' : 'M';
}

std::string BookKey(const std::string& account, const std::string& symbol, char holding)
{
    // The separator is a control character, so account "A1" with symbol "23" and account "A12"
    // with symbol "3" give different keys. Opening quantities and fills only meet in one book if
    // both build their key here, from the same account and symbol texts.
    return account + '\x1f' + symbol + '\x1f' + holding;
}

std::uint32_t PointValueOf(records::SymbolRecord* order)
{
    // Zero stands for "not known". Callers turn it into NaN, so the profit shows as "--" and not
    // as a false 0.
    return order ? TAdvSymInfo(TOrdSym(order).GetAdvSymInfoRecord()).GetUnitFactor() : 0;
}

} // namespace

// Works in three passes: the link's ledger gives the rows and each book's opening quantity, the
// day's fills are then run through the books, and the results are put back on the rows. Cheap
// enough calls are assumed nowhere: quote ticks also lead here, which is why QuoteNotice bundles
// them.
void TTReportForm::RefreshPositions()
{
    if (stale_)
        return;
    positions_.clear();
    reservesRead_ = 0;
    // books and points run parallel to positions_ by index, and the add lambda below extends the
    // three together. The rows appended at the end for closed holdings have no entry in points, so
    // nothing may read points after that loop.
    std::vector<std::string> books; // the book of each row
    std::vector<double> points; // and its point value
    std::vector<records::TQuoteSymbolRecord*> quotes;
    if (setUp_ && LinkUp()) {
        std::vector<records::AccountRecord*> accounts;
        if (account_)
            accounts.push_back(account_);
        else
            accounts = accounts_;
        // The quote of a symbol and its last price (NaN without one).
        const auto quoteOf = [&](records::TSymbolKey key, double& last,
                                 std::int32_t& decimals) -> records::TQuoteSymbolRecord* {
            records::TQuoteSymbolRecord* quote = nullptr;
            // QuoteLookup, when set, replaces the price link. Quotes found through it are not
            // collected, so they are not registered for updates.
            if (QuoteLookup) {
                quote = QuoteLookup(key);
            } else if (pricelink::FindSymbol && !(quote = pricelink::FindSymbol(&key))) {
                // As the ladder finds it: the quote store's symbol of any market kind.
                records::TSymbolKey any = key;
                any.sexc = 0xFFFF;
                quote = pricelink::FindSymbol(&any);
            }
            // Set before the quote is known, so a missing one leaves NaN and the profits worked
            // out from it become NaN too.
            last = std::numeric_limits<double>::quiet_NaN();
            decimals = 0;
            if (quote) {
                TSymbol q(quote);
                last = q.GetValue(fields::LAST);
                decimals = q.GetDecimalPoint();
                if (!QuoteLookup && std::find(quotes.begin(), quotes.end(), quote) == quotes.end())
                    quotes.push_back(quote);
            }
            return quote;
        };
        TRealisedBook realised;
        std::vector<std::string> unknownCost;
        for (records::AccountRecord* a : accounts) {
            std::vector<records::ReserveRecord*> reserves;
            if (brokerlink::ListHoldLedger)
                brokerlink::ListHoldLedger(&CollectReserve, a, &reserves);
            // Counted before symbols are filtered out; it serves the trace, which sets the rows
            // shown against the records read.
            reservesRead_ += static_cast<int>(reserves.size());
            for (records::ReserveRecord* reserve : reserves) {
                const std::string symbol = Utf8(records::FieldString(reserve->Symbol));
                if (symbol.empty())
                    continue;
                records::TSymbolKey key{};
                key.exc = static_cast<std::uint16_t>(reserve->Exchange);
                // 65535 is the same value as the 0xFFFF used below to search any market kind, so
                // it is replaced by 0 and the first lookup asks for one definite kind.
                key.sexc = reserve->SubExchange == 65535 ? 0 : static_cast<std::uint16_t>(reserve->SubExchange);
                records::PutField(key.sno, records::FieldString(reserve->Symbol));
                records::SymbolRecord* order =
                    brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
                if (!order && brokerlink::FindOrderSymbol) {
                    // The positions may name another market kind than the symbol list: any kind.
                    records::TSymbolKey any = key;
                    any.sexc = 0xFFFF;
                    // The kind actually found goes back into the key, so the quote is first looked
                    // up under the same kind as the order symbol.
                    if ((order = brokerlink::FindOrderSymbol(&any)) != nullptr)
                        key.sexc = static_cast<std::uint16_t>(order->Key.sexc);
                }
                double last = 0;
                std::int32_t decimals = 0;
                records::TQuoteSymbolRecord* quote = quoteOf(key, last, decimals);
                TPositionRow row;
                row.Account = AccountText(a);
                row.Symbol = symbol;
                row.LastPrice = last;
                row.Decimals = decimals;
                // Adds a row unless the quantity is zero. It copies row, which it holds by
                // reference, so the fields common to a holding's rows have to be filled in before
                // the first call. Realised starts at 0 and is set after the fills have been run
                // through the books.
                const auto add = [&](const char* kind, char side, std::int64_t quantity, double average, double profit,
                                     char holding, std::int32_t unit = 1, double point = 1) {
                    if (quantity == 0)
                        return;
                    TPositionRow r = row;
                    r.Kind = kind;
                    r.Side = side;
                    r.Quantity = quantity;
                    r.Unit = unit;
                    r.AverageCost = average;
                    r.Unrealised = profit;
                    r.Realised = 0;
                    positions_.push_back(r);
                    books.push_back(BookKey(row.Account, symbol, holding));
                    points.push_back(point);
                };
                if (reserve->Exchange == 1) {
                    // FillPositionRows offers a check box only on rows with a reserve and an order
                    // symbol. They are set in this branch alone, so contracts cannot be ticked for
                    // the batch box.
                    row.Reserve = reserve;
                    row.OrderSymbol = order;
                    row.Quote = quote;
                    TStockPositionSummary s{};
                    SummarizeStockPosition(reserve, &s);
                    // At least 1, also for an unknown symbol, so the quantity text has a usable
                    // unit.
                    const std::int32_t unit = order ? std::max<std::int32_t>(1, TOrdSym(order).GetTradeUnit()) : 1;
                    // The cash shares held (long) or sold ahead (short), whole lots and odd shares
                    // together, at their average price.
                    const TCashHolding cash = CashHoldingOf(s);
                    // The share count keeps its sign here, which makes one formula serve both
                    // directions: 2000 shares at 50 with a last price of 52 give +4000, and -1000
                    // shares at the same prices give -2000. The row itself then takes the size and
                    // shows the direction through its side.
                    const double profit = std::isnan(last) || std::isnan(cash.Cost)
                        ? std::numeric_limits<double>::quiet_NaN()
                        : (last - cash.Cost) * static_cast<double>(cash.Shares);
                    add("現股", cash.Shares >= 0 ? 'B' : 'S', cash.Shares < 0 ? -cash.Shares : cash.Shares, cash.Cost,
                        profit, 'S', unit);
                    // Credit: the earlier shares at their price and today's at theirs, averaged.
                    const auto credit = [](double earlier, double earlierPrice, double today, double todayPrice) {
                        if (earlier + today > 0 && earlierPrice > 0 && todayPrice > 0)
                            return (earlier * earlierPrice + today * todayPrice) / (earlier + today);
                        if (todayPrice > 0 && today > 0)
                            return todayPrice;
                        return earlierPrice > 0 ? earlierPrice : std::numeric_limits<double>::quiet_NaN();
                    };
                    const double margin =
                        credit(s.MarginYesterday, s.Item7CashMargin, s.MarginBoughtToday, s.Item8CashMargin);
                    const double shortSold = credit(s.ShortYesterday, s.Item7Short, s.ShortSoldToday, s.Item8Short);
                    add("融資", 'B', s.MarginCurrent, margin,
                        std::isnan(last) || std::isnan(margin) ? std::numeric_limits<double>::quiet_NaN()
                                                               : (last - margin) * s.MarginCurrent,
                        'M', unit);
                    // A short position gains as the price falls, so the difference is taken the
                    // other way round: sold at 50 with a last price of 48 gives +2 a share.
                    add("融券", 'S', s.ShortCurrent, shortSold,
                        std::isnan(last) || std::isnan(shortSold) ? std::numeric_limits<double>::quiet_NaN()
                                                                  : (shortSold - last) * s.ShortCurrent,
                        'M', unit);
                    // What was held before the day's fills, at the holding's cost.
                    const double earlier = static_cast<double>(s.CashYesterday) + s.Cash3And13Yesterday;
                    const TDayFills today = DayFillsOf(reserve, true);
                    const double earlierCost =
                        EarlierCostOf(earlier, cash.Cost, static_cast<double>(today.Bought), today.BoughtAmount);
                    const std::string cashBook = BookKey(row.Account, symbol, 'S');
                    // earlierCosts_ keeps the last cost worked out for each book from one refresh
                    // to the next. When the present figures no longer yield it, the remembered one
                    // is used, so the realised profit does not vanish during the day.
                    double opening = earlierCost;
                    if (!std::isnan(opening))
                        earlierCosts_[cashBook] = opening;
                    else if (const auto known = earlierCosts_.find(cashBook); known != earlierCosts_.end())
                        opening = known->second;
                    // Without any cost of those shares what their sale realised is not known.
                    if (earlier != 0 && std::isnan(opening))
                        unknownCost.push_back(cashBook);
                    realised.Open(cashBook, earlier, std::isnan(opening) ? 0 : opening);
                    // Both credit sides are netted into one signed quantity: 3000 on margin and
                    // 1000 short open the book with +2000 at the margin price, and a negative
                    // result takes the short price.
                    const double creditBefore = static_cast<double>(s.MarginYesterday) - s.ShortYesterday;
                    realised.Open(BookKey(row.Account, symbol, 'M'), creditBefore,
                                  creditBefore > 0 ? s.Item7CashMargin : s.Item7Short);
                } else {
                    TFuturesPositionSummary s{};
                    SummarizeFuturesPosition(reserve, &s);
                    const std::uint32_t point = PointValueOf(order);
                    const char* kind = reserve->Market == 8 ? "選擇權" : "期貨";
                    // Each side on its own row, its profit at the last price alone.
                    TFuturesPositionSummary longs{};
                    // Only one side is filled in for each profit call, otherwise FloatingProfit
                    // would be given the other side's contracts as well and both rows would
                    // include them.
                    longs.NetLong = s.NetLong;
                    longs.AvgLongPrice = s.AvgLongPrice;
                    TFuturesPositionSummary shorts{};
                    shorts.NetShort = s.NetShort;
                    shorts.AvgShortPrice = s.AvgShortPrice;
                    const auto profit = [&](const TFuturesPositionSummary& side) {
                        return std::isnan(last) || point == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                              : ladder::FloatingProfit(point, last, side);
                    };
                    // NaN and not 0, so that a cost book of an unknown contract also ends in "--"
                    // when the point value is multiplied in.
                    const double pointValue = point ? point : std::numeric_limits<double>::quiet_NaN();
                    add(kind, 'B', s.NetLong, s.AvgLongPrice, profit(longs), 'F', 1, pointValue);
                    add(kind, 'S', s.NetShort, s.AvgShortPrice, profit(shorts), 'F', 1, pointValue);
                    // Signed: 5 bought and 2 sold give +3, opened at the average long price; a
                    // negative number takes the average short price.
                    const std::int32_t before = s.YesterdayBuy - s.YesterdaySell;
                    realised.Open(BookKey(row.Account, symbol, 'F'), before,
                                  before > 0 ? s.AvgLongPrice : s.AvgShortPrice);
                }
            }
        }

        // The day's fills of the accounts shown, against their holdings' cost.
        struct TBookInfo {
            const char* Kind = "";
            std::string Account;
            std::string Symbol;
            records::SymbolRecord* Order = nullptr;
        };
        std::map<std::string, TBookInfo> info;
        std::vector<void*> nodes;
        // Read from the link again instead of from shown_, because this method also runs on its
        // own, after a quote or a positions notice.
        if (brokerlink::ListOrderReport)
            brokerlink::ListOrderReport(&AddToList, &nodes);
        std::int64_t sequence = 0;
        for (void* item : nodes) {
            auto* node = static_cast<records::ReportEntry*>(item);
            if (!node || !node->Main || !node->Account ||
                std::find(accounts.begin(), accounts.end(), node->Account) == accounts.end())
                continue;
            const std::string account = AccountText(node->Account);
            for (std::int32_t i = 0; i < records::RecordListCount(node->Fills); ++i) {
                auto* fill = static_cast<records::EntrustRecord*>(records::RecordListItem(node->Fills, i));
                if (!fill || fill->MatchedQty <= 0 || (fill->Side != 'B' && fill->Side != 'S'))
                    continue;
                std::string priceText = records::FieldString(fill->Price113);
                double price = 0;
                // A fill whose price cannot be read from either field is left out. Its book then
                // ends at another quantity than the server holds, which the comparison further
                // down notices.
                if (!FillPrice(priceText, price) && !FillPrice(records::FieldString(fill->Price), price))
                    continue;
                // The fill's own class and type come first and the order's stand in when they are
                // unset, so a combination's legs can be sorted each by its own.
                const char cls = fill->ProductClass ? fill->ProductClass : node->Main->ProductClass;
                const char type = fill->TradeType ? fill->TradeType : node->Main->TradeType;
                const char holding = HoldingOf(cls, type);
                std::string symbol = Utf8(records::FieldString(fill->Symbol));
                if (symbol.empty())
                    symbol = Utf8(records::FieldString(node->Main->Symbol));
                TRealisedBook::TFill f;
                f.Book = BookKey(account, symbol, holding);
                // Buys count up and sells down, the same sign rule as the opening quantities. Only
                // contracts get a point value; shares keep the default of TFill.
                f.Quantity = fill->Side == 'B' ? fill->MatchedQty : -fill->MatchedQty;
                f.Price = price;
                if (holding == 'F') {
                    const std::uint32_t point = PointValueOf(node->SymbolRecord);
                    f.PointValue = point ? point : std::numeric_limits<double>::quiet_NaN();
                }
                // Tag 39 (hhmmss with hundredths) orders the fills; without it the order's time.
                f.Time = (fill->Time4 > 0 ? fill->Time4 * std::int64_t(10) : std::int64_t(fill->OrderTime)) * 1000000 +
                    sequence++;
                realised.Add(f);
                // The first fill of a book creates its entry. The details are filled in again with
                // later fills as long as no symbol record was found, so one fill without a record
                // does not settle it.
                TBookInfo& b = info[f.Book];
                if (!b.Order) {
                    b.Kind = holding == 'F'          ? (cls == 'O' ? "選擇權" : "期貨")
                        : holding == 'S'             ? "現股"
                        : type == '2' || type == '4' ? "融券"
                                                     : "融資";
                    b.Account = account;
                    b.Symbol = symbol;
                    // A combination's second-leg fill is of the second leg's contract.
                    records::SymbolRecord* second = node->SecondSymbolRecord;
                    b.Order = second && records::FieldString(second->Key.sno) == records::FieldString(fill->Symbol)
                        ? second
                        : node->SymbolRecord;
                }
            }
        }
        // A holding whose day's fills tell it whole (the fills and the opening end at what the
        // server holds) shows the cost of what is held and its profit by the one cost rule, the
        // rule its realised profit follows.
        const std::map<std::string, TMovingCost> costs = realised.Books();
        for (std::size_t i = 0; i < positions_.size() && i < books.size(); ++i) {
            const auto cost = costs.find(books[i]);
            TPositionRow& p = positions_[i];
            // A sold row compares as a negative quantity: 2 sold match a book standing at -2, and
            // the book's cost and profit replace the server's. At -1 the fills do not tell the
            // whole story and the row keeps its figures. Whole counts make the exact comparison of
            // doubles valid.
            const double held = p.Side == 'S' ? -static_cast<double>(p.Quantity) : static_cast<double>(p.Quantity);
            if (cost == costs.end() || cost->second.Quantity() != held)
                continue;
            p.AverageCost = cost->second.Cost();
            p.Unrealised = cost->second.Unrealised(p.LastPrice, points[i]);
        }
        // The pair is copied because the profit may be replaced below.
        for (auto [book, profit] : realised.Realised()) {
            if (std::find(unknownCost.begin(), unknownCost.end(), book) != unknownCost.end())
                profit = std::numeric_limits<double>::quiet_NaN();
            // Finds the first row of the book. The long and short rows of one contract share a
            // book, as do 融資 and 融券, so the amount stands on one of them and is not counted twice;
            // the other keeps 0.
            const auto at = std::find(books.begin(), books.end(), book);
            if (at != books.end()) {
                positions_[static_cast<std::size_t>(at - books.begin())].Realised = profit;
                continue;
            }
            // Closed during the day: a row of its own for what it realised.
            const TBookInfo& b = info[book];
            TPositionRow r;
            r.Account = b.Account;
            r.Symbol = b.Symbol;
            r.Kind = b.Kind;
            // Side 0 and quantity 0 mark a holding with nothing left. It shows "--" for its side
            // and for the cost and unrealised profit, and gets no check box.
            r.Side = 0;
            r.Quantity = 0;
            r.AverageCost = std::numeric_limits<double>::quiet_NaN();
            r.Unrealised = std::numeric_limits<double>::quiet_NaN();
            r.Realised = profit;
            // Going through quoteOf also adds the quote to the list to follow, so the price on a
            // closed row keeps moving.
            if (b.Order)
                quoteOf(b.Order->Key, r.LastPrice, r.Decimals);
            else
                r.LastPrice = std::numeric_limits<double>::quiet_NaN();
            positions_.push_back(r);
            books.push_back(book);
        }
    }
    // Reached with empty vectors too, when the link is down or the window not set up: the grid is
    // then blanked and the followed quotes are released.
    FillPositionRows();
    FollowQuotes(quotes);
    TracePositions();
}

// The positions' quotes are registered for this window, so their last price and profit follow the
// market; the quotes of symbols no longer shown are let go.
void TTReportForm::FollowQuotes(std::vector<records::TQuoteSymbolRecord*> records)
{
    // Makes any call during teardown a release of what is still followed. Otherwise only the
    // differences are sent: a quote that stays in the list is neither registered again nor closed.
    if (!setUp_)
        records.clear();
    for (records::TQuoteSymbolRecord* r : records)
        if (std::find(followed_.begin(), followed_.end(), r) == followed_.end() && pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(Handle(), r);
    for (records::TQuoteSymbolRecord* r : followed_)
        if (std::find(records.begin(), records.end(), r) == records.end() && pricelink::CloseSymbol)
            pricelink::CloseSymbol(Handle(), r);
    followed_ = std::move(records);
}

void TTReportForm::QuoteNotice(WPARAM record, LPARAM kind)
{
    const int format = QuoteNoticeFormat(kind);
    const int subtype = QuoteNoticeSubtype(kind);
    if (!(format == 1 || (format == 19 && subtype == 1)))
        return;
    auto* r = reinterpret_cast<records::TQuoteSymbolRecord*>(record);
    // The pointer from the message is only compared with the followed ones and not read, so a late
    // notice for a quote already let go is ignored.
    if (std::find(followed_.begin(), followed_.end(), r) == followed_.end() || quoteRefreshQueued_)
        return;
    // A burst of ticks is one refresh.
    quoteRefreshQueued_ = true;
    // A zero timer runs once control is back in the event loop, after the messages of this moment
    // have set nothing more than the flag. Passing this as context cancels it if the window is
    // destroyed, and setUp_ covers a teardown in between.
    QTimer::singleShot(0, this, [this] {
        quoteRefreshQueued_ = false;
        if (setUp_)
            RefreshPositions();
    });
}

// What the 庫存 tab shows, traced when it changes: per row account, symbol, kind, side,
// quantity, average cost, last price, unrealised and realised profit.
void TTReportForm::TracePositions()
{
    if (!plat::DebugOutputEnabled())
        return;
    // Reads the cells back from the grid, so it must run after FillPositionRows. The line is
    // compared with the last one before it is written, which keeps refreshes that change nothing
    // out of the trace.
    std::string line = std::string("[TTReportForm] ") + (stale_ ? "stale positions " : "positions ") +
        std::to_string(positions_.size()) + " of " + std::to_string(reservesRead_) + " reserves";
    for (int r = 1; r <= static_cast<int>(positions_.size()); ++r) {
        line += " |";
        for (int c = 0; c < kPositionColumns; ++c)
            line += " " + GridPositions->Cells(c, r);
    }
    // Where the rows (their check boxes in the first column) and 庫存轉批次 lie on the screen.
    const QPoint rows = GridPositions->viewport()->mapToGlobal(QPoint(0, 0));
    const QPoint button = BtnToBatch->mapToGlobal(QPoint(0, 0));
    char where[160];
    std::snprintf(where, sizeof where, " rows at %d,%d height %d to batch at %d,%d%s", rows.x(), rows.y(),
                  GridPositions->RowHeights(1), button.x(), button.y(), BtnToBatch->isVisible() ? "" : " hidden");
    line += where;
    if (line != lastPositionsTrace_) {
        lastPositionsTrace_ = line;
        OutputDebugString(line.c_str());
    }
}

void TTReportForm::FillPositionRows()
{
    TAdvStringGrid* g = GridPositions;
    // The rows are rebuilt on every quote and fill: a holding the user ticked stays ticked.
    std::vector<std::string> ticked;
    // Read before the boxes are removed and kept by account, symbol and kind, because row numbers
    // shift when holdings come and go. The key built further down must join the same three texts
    // in the same way, or ticks are lost at each refresh.
    for (int r = 1; r < g->RowCount(); ++r)
        if (bool on = false; g->GetCheckBoxState(0, r, on) && on)
            ticked.push_back(g->Cells(0, r) + "|" + g->Cells(1, r) + "|" + g->Cells(2, r));
    // All old boxes go before the row count changes; a row that next holds a contract or a closed
    // holding must not inherit one.
    for (int r = 1; r < g->RowCount(); ++r)
        g->RemoveCheckBox(0, r);
    g->SetRowCount(std::max<int>(2, static_cast<int>(positions_.size()) + 1));
    for (int c = 0; c < kPositionColumns; ++c)
        g->SetCells(c, 1, "");
    // The broker's batch setting may arrive after the tab was opened.
    const bool toBatch = InventoryBoxOn();
    BtnToBatch->SetVisible(toBatch && PageControl1->ActivePageIndex() == PositionsTab);
    // The account stands whole beside the check box that moves the holding to the batch box.
    int accountWidth = 0;
    for (const TPositionRow& p : positions_)
        accountWidth = std::max(accountWidth, g->TextWidth(p.Account));
    // The column is only ever widened here, so a wider setting of the user's stays. The 12 pixels
    // are spare room beside the box and the text.
    const int accountRoom = accountWidth + g->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
    if (!positions_.empty() && g->ColWidths(0) < accountRoom)
        g->SetColWidths(0, accountRoom);
    int r = 1;
    for (const TPositionRow& p : positions_) {
        g->SetCells(0, r, p.Account);
        if (toBatch && p.Reserve && p.OrderSymbol && p.Quantity > 0) {
            const std::string key = p.Account + "|" + p.Symbol + "|" + p.Kind;
            g->AddCheckBox(0, r, std::find(ticked.begin(), ticked.end(), key) != ticked.end());
        }
        g->SetCells(1, r, p.Symbol);
        g->SetCells(2, r, p.Kind);
        g->SetCells(3, r, p.Side == 'B' ? "多" : p.Side == 'S' ? "空" : "--");
        g->SetCells(4, r, HoldingQuantityText(p.Quantity, p.Unit));
        g->SetCells(5, r,
                    std::isnan(p.AverageCost) ? std::string("--") : ladder::AverageText(p.AverageCost, p.Decimals));
        g->SetCells(6, r, PriceText(p.LastPrice, p.Decimals));
        g->SetCells(kProfitColumn, r,
                    std::isnan(p.Unrealised) ? std::string("--") : ladder::GroupedWhole(p.Unrealised));
        g->SetCells(kRealisedColumn, r, std::isnan(p.Realised) ? std::string("--") : ladder::GroupedWhole(p.Realised));
        ++r;
    }
}

namespace {

// A cell on a trace's one line: a combination's legs, one a line in the grid, joined by "/".
std::string TraceCell(std::string cell)
{
    std::replace(cell.begin(), cell.end(), '\n', '/');
    return cell;
}

} // namespace

// What the list shows, traced when it changes: the count and the top order (number, price,
// quantity, what is left, the status letter), and where the list, the buttons and the fills and
// positions tabs lie.
void TTReportForm::TraceRows()
{
    if (!plat::DebugOutputEnabled())
        return;
    std::string top = "-";
    if (!shown_.empty() && shown_.front()->Main) {
        const records::EntrustRecord& m = *shown_.front()->Main;
        const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(shown_.front()) : 0;
        top = Utf8(records::FieldString(m.OrderNo)) + " " + Utf8(records::FieldString(m.Symbol)) + " " +
            Trim(Utf8(records::FieldString(m.Price))) + " " + std::to_string(m.OrderQty) + "/" + std::to_string(left) +
            " " + std::string(1, m.Status ? m.Status : '-');
    }
    const QPoint grid = GridOrders->viewport()->mapToGlobal(QPoint(0, 0));
    const QPoint buttons = BtnChangePrice->mapToGlobal(QPoint(0, 0));
    QPoint tabs[2];
    // Having more tabs than the index PositionsTab ensures that both tabs asked for exist. Without
    // the tab bar the two points are traced as 0,0.
    if (auto* bar = PageControl1->findChild<QTabBar*>("Tabs"); bar && bar->count() > PositionsTab)
        for (int i = 0; i < 2; ++i)
            tabs[i] = bar->mapToGlobal(bar->tabRect(FillsTab + i).center());
    char line[360];
    std::snprintf(line, sizeof line,
                  "[TTReportForm] rows %d top %s rows at %d,%d height %d buttons at %d,%d tabs at %d,%d %d,%d",
                  static_cast<int>(shown_.size()), top.c_str(), grid.x(), grid.y(), GridOrders->RowHeights(1),
                  buttons.x(), buttons.y(), tabs[0].x(), tabs[0].y(), tabs[1].x(), tabs[1].y());
    if (line != lastTrace_) {
        lastTrace_ = line;
        OutputDebugString(line);
    }
    TraceFills();
    // Every row as the grid shows it (time, number, account, symbol, side, price, quantity, filled,
    // left, status, reason), with whether it can be changed; through an outage the rows kept,
    // none of which can.
    if (stale_) {
        int kept = 0;
        std::string cells;
        // Read from the grid because shown_ is empty during an outage. The blank row of an empty
        // list has neither a time nor an order number and is not counted.
        for (int r = 1; r < GridOrders->RowCount(); ++r) {
            if (GridOrders->Cells(0, r).empty() && GridOrders->Cells(1, r).empty())
                continue;
            ++kept;
            cells += " ";
            for (int c = 0; c < kOrderColumns; ++c)
                cells += TraceCell(GridOrders->Cells(c, r)) + "|";
            cells += "-;";
        }
        const std::string list = "[TTReportForm] stale list " + std::to_string(kept) + ":" + cells;
        if (list != lastListTrace_) {
            lastListTrace_ = list;
            OutputDebugString(list.c_str());
        }
        return;
    }
    std::string list = "[TTReportForm] list " + std::to_string(shown_.size()) + ":";
    for (int r = 1; r <= static_cast<int>(shown_.size()); ++r) {
        list += " ";
        for (int c = 0; c < kOrderColumns; ++c)
            list += TraceCell(GridOrders->Cells(c, r)) + "|";
        list += Modifiable(shown_[static_cast<std::size_t>(r - 1)]) ? "可刪改" : "-";
        list += ";";
    }
    if (list != lastListTrace_) {
        lastListTrace_ = list;
        OutputDebugString(list.c_str());
    }
}

// The 成交 tab as the grid shows it (time, number, account, symbol, side, price, quantity), traced
// when it changes; through an outage the rows kept, under "stale fills".
void TTReportForm::TraceFills()
{
    std::string cells;
    int kept = 0;
    // Walks the grid and not fills_, so the same loop serves the rows kept through an outage.
    for (int r = 1; r < GridFills->RowCount(); ++r) {
        if (GridFills->Cells(0, r).empty() && GridFills->Cells(1, r).empty())
            continue;
        ++kept;
        cells += " ";
        for (int c = 0; c < kFillColumns; ++c)
            cells += GridFills->Cells(c, r) + "|";
        cells += ";";
    }
    const std::string line =
        std::string("[TTReportForm] ") + (stale_ ? "stale fills " : "fills ") + std::to_string(kept) + ":" + cells;
    if (line != lastFillsTrace_) {
        lastFillsTrace_ = line;
        OutputDebugString(line.c_str());
    }
}

void TTReportForm::FillOrderRows()
{
    TAdvStringGrid* g = GridOrders;
    // Row 1 exists even for an empty list, so its cells and its attached entry are cleared here;
    // otherwise the last order shown would remain visible after it left the list.
    g->SetRowCount(std::max<int>(2, static_cast<int>(shown_.size()) + 1));
    for (int c = 0; c < kOrderColumns; ++c)
        g->SetCells(c, 1, "");
    g->SetObjects(0, 1, nullptr);
    int r = 1;
    std::string combinations;
    for (records::ReportEntry* node : shown_) {
        const records::EntrustRecord& m = *node->Main;
        // An unbound GetLeftQuantity gives 0, here as in Modifiable, so such an order shows
        // nothing left and cannot be changed.
        const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
        const std::int32_t filled = bookkeep::GetMatchQty ? bookkeep::GetMatchQty(node) : m.MatchedQty;
        g->SetObjects(0, r, node);
        g->SetCells(0, r, OrderTimeText(OwnTime(*node)));
        g->SetCells(1, r, Utf8(records::FieldString(m.OrderNo)));
        g->SetCells(2, r, AccountText(m));
        // A combination shows each leg on a line of its own: the contracts and their sides.
        std::string legCode;
        char legSide = 0;
        if (SecondLegOf(m, legCode, legSide)) {
            g->SetCells(3, r, Utf8(records::FieldString(m.Symbol)) + "\n" + Utf8(legCode));
            g->SetCells(4, r, SideText(m.Side) + "\n" + SideText(legSide));
            g->SetRowHeights(r, 2 * g->DefaultRowHeight());
            combinations += " | " + Utf8(records::FieldString(m.OrderNo)) + " " + Utf8(records::FieldString(m.Symbol)) +
                " " + SideText(m.Side) + " / " + Utf8(legCode) + " " + SideText(legSide);
        } else {
            g->SetCells(3, r, Utf8(records::FieldString(m.Symbol)));
            g->SetCells(4, r, SideText(m.Side));
            // Rows are reused for other orders at the next refresh, so the height has to be set
            // back explicitly after a combination stood here.
            g->SetRowHeights(r, g->DefaultRowHeight());
        }
        g->SetCells(5, r, OrderPriceText(node));
        g->SetCells(6, r, std::to_string(m.OrderQty));
        g->SetCells(7, r, std::to_string(filled));
        g->SetCells(8, r, std::to_string(left));
        g->SetCells(kStatusColumn, r, StatusOf(node));
        g->SetCells(10, r, ReasonOf(node));
        ++r;
    }
    // The combinations shown with their legs, traced when they change.
    if (plat::DebugOutputEnabled() && combinations != lastCombinationTrace_) {
        lastCombinationTrace_ = combinations;
        OutputDebugString(("[TTReportForm] combinations" + combinations).c_str());
    }
}

// The order's price as the order windows write it: a price word (漲停, 市價, ...) for a price code.
std::string TTReportForm::OrderPriceText(records::ReportEntry* node) const
{
    const std::string price = records::FieldString(node->Main->Price);
    if (bookKeep_) {
        char buffer[BookKeepTextCapacity] = "";
        // A null or empty answer falls through to the price text of the record itself, as does a
        // window that is not set up.
        if (const char* text = bookKeep_->FormatOrdPrice(price.c_str(), buffer, node->SymbolRecord, 0); text && *text)
            return Utf8(text); // a price word comes in the wire's code page
    }
    return Utf8(price);
}

void TTReportForm::FillFillRows()
{
    TAdvStringGrid* g = GridFills;
    g->SetRowCount(std::max<int>(2, static_cast<int>(fills_.size()) + 1));
    for (int c = 0; c < kFillColumns; ++c)
        g->SetCells(c, 1, "");
    int r = 1;
    for (records::EntrustRecord* f : fills_) {
        g->SetCells(0, r, FillTimeText(*f));
        g->SetCells(1, r, Utf8(records::FieldString(f->OrderNo)));
        g->SetCells(2, r, AccountText(*f));
        g->SetCells(3, r, Utf8(records::FieldString(f->Symbol)));
        g->SetCells(4, r, SideText(f->Side));
        // The fill's Price113 goes first and Price stands in when it is blank, the order
        // RefreshPositions uses for its calculation, so the price shown is the one reckoned with.
        std::string price = Utf8(records::FieldString(f->Price113));
        if (price.empty())
            price = Utf8(records::FieldString(f->Price));
        g->SetCells(5, r, price);
        g->SetCells(6, r, std::to_string(f->MatchedQty));
        ++r;
    }
}

records::ReportEntry* TTReportForm::SelectedOrder() const
{
    const int row = GridOrders->Row();
    // On an empty list the grid can stand on its blank row 1 while shown_ has no element. During
    // an outage this gives null for every row, so nothing can be changed then.
    if (row < 1 || row > static_cast<int>(shown_.size()))
        return nullptr;
    return shown_[static_cast<std::size_t>(row - 1)];
}

// False means the order is no longer shown; the grid's row is then left where it is.
bool TTReportForm::SelectOrder(records::ReportEntry* node)
{
    const auto it = std::find(shown_.begin(), shown_.end(), node);
    if (it == shown_.end())
        return false;
    GridOrders->SetRow(static_cast<int>(it - shown_.begin()) + 1);
    UpdateButtons();
    return true;
}

// The one test for whether an order may be changed, used by the buttons, the menu, the counts, the
// trace and CancelAll. Something must be left of it and the link must agree; an unbound
// CanModifyOrder leaves the decision to the quantity.
bool TTReportForm::Modifiable(records::ReportEntry* node) const
{
    if (!node || !LinkUp())
        return false;
    if (reentries_.Watching(node))
        return false; // its delete is on its way
    const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
    return left > 0 && (!brokerlink::CanModifyOrder || brokerlink::CanModifyOrder(node));
}

void TTReportForm::UpdateButtons()
{
    const bool can = Modifiable(SelectedOrder());
    BtnChangePrice->SetEnabled(can);
    BtnChangeQty->SetEnabled(can);
    BtnCancel->SetEnabled(can);
    bool any = false;
    for (records::ReportEntry* node : shown_)
        any = any || Modifiable(node);
    BtnCancelAll->SetEnabled(any);
}

void TTReportForm::PageControl1Change(TComponent*)
{
    const int tab = PageControl1->ActivePageIndex();
    BtnToBatch->SetVisible(tab == PositionsTab && InventoryBoxOn());
    GridOrders->setVisible(tab == OrdersTab);
    GridFills->setVisible(tab == FillsTab);
    GridPositions->setVisible(tab == PositionsTab);
    // Brings prices and check boxes up to date as the tab opens, for example after the batch
    // setting changed.
    if (tab == PositionsTab)
        RefreshPositions();
    if (plat::DebugOutputEnabled())
        OutputDebugString(("[TTReportForm] tab " + std::to_string(tab)).c_str());
}

void TTReportForm::ShowStatus(const std::string& text)
{
    PanelStatus->SetCaption(text);
    OutputDebugString(("[TTReportForm] " + text).c_str());
}

bool TTReportForm::InventoryBoxOn() const
{
    // Tests the one bit of value 16 in the setting, so 17 is on and 15 is off. Before FormCreate
    // and after FormDestroy there are no settings and the answer is false.
    return orderSettings_ && (orderSettings_->GetPacketOrderType() & 16) != 0;
}

void TTReportForm::BtnToBatchClick(TComponent*)
{
    if (!bookKeep_ || !bookkeep::TranReserveToBatchClip)
        return;
    const std::vector<TForm*> forms = plat::LiveForms();
    // The tickets go to a batch window that is already open, found by its form name. A renamed
    // form would no longer be found here.
    if (std::none_of(forms.begin(), forms.end(), [](TForm* f) { return f->Name() == "BulkTicketForm"; })) {
        ShowStatus("請先開啟批次下單匣，再將庫存轉入。");
        return;
    }
    // BookKeep makes every closing ticket of a holding from one row (the board lots, the odd
    // shares, the margin and short closes), so a holding ticked on two of its rows (現股 and 融資)
    // goes once. Nothing ticked gives BookKeep's own no-ticket message.
    TAdvStringGrid transfer;
    // A grid that is not shown, used as the parcel for the call: column 0 carries the check mark
    // and the order symbol, 1 the reserve, 2 the quote and 3 the quote for the odd shares. It is a
    // local object, so the receiver must be done with it when the call returns.
    transfer.hide();
    transfer.SetTag(3);
    transfer.SetColCount(4);
    transfer.SetRowCount(0);
    // Points into positions_, so nothing between here and the end of the loops may refresh the
    // positions.
    std::vector<const TPositionRow*> holdings;
    for (int r = 1; r < GridPositions->RowCount() && r - 1 < static_cast<int>(positions_.size()); ++r) {
        const TPositionRow& p = positions_[static_cast<std::size_t>(r - 1)];
        bool on = false;
        if (!GridPositions->GetCheckBoxState(0, r, on) || !on || !p.Reserve || !p.OrderSymbol || !p.Quote)
            continue;
        if (std::none_of(holdings.begin(), holdings.end(),
                         [&](const TPositionRow* h) { return h->Reserve == p.Reserve; }))
            holdings.push_back(&p);
    }
    transfer.SetRowCount(static_cast<int>(holdings.size()));
    for (int r = 0; r < static_cast<int>(holdings.size()); ++r) {
        const TPositionRow& h = *holdings[static_cast<std::size_t>(r)];
        transfer.AddCheckBox(0, r, true);
        transfer.SetObjects(0, r, h.OrderSymbol);
        transfer.SetObjects(1, r, h.Reserve);
        // The odd shares are priced from the stock's odd-lot quote, or from its own without one.
        records::TQuoteSymbolRecord* oddLots = TSymbol(h.Quote).GetBaseSymbolRecord();
        transfer.SetObjects(2, r, h.Quote);
        transfer.SetObjects(3, r, oddLots ? oddLots : h.Quote);
    }
    // BookKeep relays the tickets to the batch windows registered with it, in one synchronous call.
    bookkeep::TranReserveToBatchClip(&transfer, bookKeep_->GetHandle());
    if (!holdings.empty())
        ShowStatus("已將 " + std::to_string(holdings.size()) + " 筆庫存轉入批次下單匣。");
}

std::string TTReportForm::StatusText() const
{
    return PanelStatus->Caption();
}

// ---- change and cancel ----

void TTReportForm::BtnChangePriceClick(TComponent*)
{
    ModifySelected(TAction::ChangePrice);
}

void TTReportForm::BtnChangeQtyClick(TComponent*)
{
    ModifySelected(TAction::ChangeQty);
}

void TTReportForm::BtnCancelClick(TComponent*)
{
    ModifySelected(TAction::Cancel);
}

void TTReportForm::BtnCancelAllClick(TComponent*)
{
    CancelAll();
}

// The common way in for buttons, menu, double click and the Delete key. Modifiable is asked again
// because the double click and the key do not depend on a button being enabled.
void TTReportForm::ModifySelected(TAction action)
{
    records::ReportEntry* node = SelectedOrder();
    if (!node)
        return;
    if (!Modifiable(node)) {
        ShowStatus("此筆委託已無法刪改");
        return;
    }
    Modify(node, action);
}

// Modify goes on only with the answer 1; the 2 given here when no dialog can be made counts as not
// confirmed. ChangeDialog, when set, takes the place of the real dialog.
std::int32_t TTReportForm::RunChangeDialog(records::TModDelRequest* request)
{
    if (ChangeDialog)
        return ChangeDialog(request);
    if (!ticketkit::CreateModDelOrderForm) {
        ShowStatus("無法開啟刪改單視窗");
        return 2;
    }
    return ticketkit::CreateModDelOrderForm(moduleframe::ModuleApplication(), request, 0);
}

void TTReportForm::Modify(records::ReportEntry* node, TAction action)
{
    // Messages are still handled while the dialog is up, so a second request could arrive; it is
    // ignored instead of opening another dialog.
    if (dialogOpen_)
        return;
    TOrderForm ticket(node->Main);
    const char function = action == TAction::Cancel ? 'D' : 'C';
    ticket.FunctionCode = function;
    // Set, so that the dialog marks a price change 'Y' and anything else 'N' for the server.
    ticket.PriceChangeFlag = 'N';
    // A copy from before the dialog, which edits ticket through the request. The delete of a
    // delete-and-re-entry is built from this copy, so the new price does not slip into it.
    const TOrderForm original(ticket);
    records::TModDelRequest request{};
    request.FunctionCode = function;
    request.Report = node;
    // Falls back to 1 for an unknown symbol, and again below for a unit of 0.
    request.TradeUnit = node->SymbolRecord ? static_cast<std::uint32_t>(TOrdSym(node->SymbolRecord).GetTradeUnit()) : 1;
    if (request.TradeUnit == 0)
        request.TradeUnit = 1;
    request.HasStopPart = node->Main->StopPrice[0] ? 1 : 0;
    request.ReenterAllowed = 1;
    request.Ticket = &ticket;
    // 改量 opens the dialog on its quantity.
    request.FocusQuantity = action == TAction::ChangeQty ? 1 : 0;
    dialogOpen_ = true;
    const std::int32_t answer = RunChangeDialog(&request);
    dialogOpen_ = false;
    // The node may have gone while the dialog was up (a log-out).
    std::vector<void*> listed;
    if (brokerlink::ListOrderReport)
        brokerlink::ListOrderReport(&AddToList, &listed);
    // Only the address is looked up, since the entry may no longer exist; its fields are read only
    // after it was found in the fresh list.
    if (std::find(listed.begin(), listed.end(), node) == listed.end()) {
        if (request.Reentered && bookkeep::RemoveRecover)
            bookkeep::RemoveRecover(TReentryWatch::KeyOf(node));
        return;
    }
    if (answer != 1) {
        ShowStatus("刪改單已取消");
        return;
    }
    if (request.Reentered && request.FunctionCode == 'D') {
        // A price change carried out as delete and re-entry: the delete takes what is left; the
        // new order waits in the re-entry queue for the delete's answer.
        TOrderForm remove(original);
        remove.FunctionCode = 'D';
        remove.CancelQty = ticket.CancelQty;
        remove.OrderQty = 0;
        if (remove.PriceChangeFlag)
            remove.PriceChangeFlag = 'N';
        // Tracked before the delete is sent, so an answer that comes quickly finds the entry. A
        // failed send undoes both halves, the tracking and the waiting order.
        reentries_.Track(node);
        if (!SendChange(node, remove, 'D')) {
            reentries_.Forget(node);
            if (bookkeep::RemoveRecover)
                bookkeep::RemoveRecover(TReentryWatch::KeyOf(node));
            return;
        }
        ShowStatus("改價：已送出刪單 " + Utf8(records::FieldString(node->Main->OrderNo)) + "，刪單成功後以 " +
                   std::string(request.NewPrice) + " 重新下單");
        UpdateButtons();
        return;
    }
    // The dialog can turn a change into a delete, so the function it left in the request is sent,
    // not the one asked for at the start.
    ticket.FunctionCode = request.FunctionCode;
    if (SendChange(node, ticket, request.FunctionCode))
        ShowStatus(std::string(request.FunctionCode == 'D' ? "已送出刪單 " : "已送出改單 ") +
                   Utf8(records::FieldString(node->Main->OrderNo)));
}

bool TTReportForm::SendChange(records::ReportEntry* node, const TOrderForm& ticket, char function)
{
    // Works on a copy, so the caller's ticket stays as it was.
    TOrderForm copy(ticket);
    copy.FunctionCode = function;
    records::ChangeRequest change{};
    if (!copy.ToRecoverRecord(change)) {
        MessageBox(Handle(), "委託內容有誤，無法送出刪改單！", kCaptionOrder, MB_OK | MB_ICONWARNING);
        return false;
    }
    // A 0 means the request was handed over; whether the order really changed arrives later as a
    // report. An unbound RecoverOrder gives -1 and so takes the failure path with its message.
    const std::int32_t code = brokerlink::RecoverOrder ? brokerlink::RecoverOrder(node, &change) : -1;
    if (code != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "刪改單送出失敗！(%d)", code);
        MessageBox(Handle(), text, kCaptionOrder, MB_OK | MB_ICONWARNING);
        ShowStatus(text);
        return false;
    }
    return true;
}

void TTReportForm::CheckReentry(records::ReportEntry* node)
{
    const std::string orderNo = node && node->Main ? Utf8(records::FieldString(node->Main->OrderNo)) : "";
    // Called for the report notices that carry an entry; orders without a pending re-entry come
    // out as None. In the two cases where no new order follows, the queued one is removed, while
    // SendReentry removes it itself.
    switch (reentries_.Check(node)) {
    case TReentryWatch::TOutcome::None:
    case TReentryWatch::TOutcome::Waiting:
        return;
    case TReentryWatch::TOutcome::Send:
        SendReentry(node);
        return;
    case TReentryWatch::TOutcome::Refused:
        if (bookkeep::RemoveRecover)
            bookkeep::RemoveRecover(TReentryWatch::KeyOf(node));
        ShowStatus("改價：刪單 " + orderNo + " 未成功，未重新下單");
        return;
    case TReentryWatch::TOutcome::Filled:
        if (bookkeep::RemoveRecover)
            bookkeep::RemoveRecover(TReentryWatch::KeyOf(node));
        ShowStatus("改價：委託 " + orderNo + " 已無剩餘量，未重新下單");
        return;
    }
}

void TTReportForm::SendReentry(records::ReportEntry* node)
{
    const std::int32_t key = TReentryWatch::KeyOf(node);
    // Read together with the key before anything is removed or sent. No queued order under that
    // key means there is nothing to send.
    const std::int32_t taken = reentries_.TakenBy(node);
    TOrderForm* queued = bookkeep::GetOrdFormObj ? bookkeep::GetOrdFormObj(key) : nullptr;
    if (!queued)
        return;
    // Copied first, because the queued object need not outlive its removal below.
    TOrderForm order(*queued);
    // Taken out of the queue before it goes, so that it can go only once.
    if (bookkeep::RemoveRecover)
        bookkeep::RemoveRecover(key);
    // What the delete took may be less than the dialog saw when a fill came between. Both count
    // as the order does: shares for stocks (round lots too), contracts for derivatives.
    const std::int32_t quantity = std::min(order.OrderQty, taken);
    order.FunctionCode = 'I';
    order.OrderQty = quantity;
    order.CancelQty = 0;
    // The order's numbers, status and filled quantity belong to the deleted order and are cleared,
    // so the record goes out as a new one.
    order.OrderNo = records::CodePageText();
    order.SheetNo = records::CodePageText();
    order.Status = 0;
    order.FilledQty = 0;
    if (order.PriceChangeFlag)
        order.PriceChangeFlag = 'N';
    const std::string price = Utf8(order.Price.bytes);
    records::TOrderRecord record{};
    // With nothing to order, or a record that cannot be built, nothing is sent. The queue entry is
    // already gone, so this is not tried again.
    if (quantity <= 0 || !order.ToOrderRecord(record)) {
        ShowStatus("改價：重新下單內容有誤，未送出");
        return;
    }
    records::AccountHeader header{};
    records::PutField(header.BranchCode, order.BranchCode.bytes);
    records::PutField(header.AccountNo, order.AccountNo.bytes);
    header.AccountType = order.AccountType;
    records::ReportEntry* made = nullptr;
    const std::int32_t code = brokerlink::OpenNewOrder ? brokerlink::OpenNewOrder(&header, &record, &made) : -1;
    if (code != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "改價：重新下單送出失敗！(%d)", code);
        MessageBox(Handle(), text, kCaptionOrder, MB_OK | MB_ICONWARNING);
        ShowStatus(text);
        return;
    }
    ShowStatus("改價：刪單成功，已以 " + price + " 重新下單 " + std::to_string(quantity));
}

// Empties both halves, the orders waiting in BookKeep's queue and the list of watched entries.
// Used on teardown and when the link goes down; a queued order left behind would have no delete
// answer to wait for.
void TTReportForm::DropReentries()
{
    for (records::ReportEntry* node : reentries_.Nodes())
        if (bookkeep::RemoveRecover)
            bookkeep::RemoveRecover(TReentryWatch::KeyOf(node));
    reentries_.Clear();
}

void TTReportForm::CancelAll()
{
    std::vector<records::ReportEntry*> working;
    for (records::ReportEntry* node : shown_)
        if (Modifiable(node))
            working.push_back(node);
    if (working.empty()) {
        ShowStatus("沒有可刪除的委託");
        return;
    }
    char text[160];
    // The temporary account text lives until the snprintf statement ends, so its c_str pointer is
    // valid for the call. With no account chosen that part stays empty.
    std::snprintf(text, sizeof text, "確定刪除%s全部 %d 筆未成交委託？",
                  account_ ? ("帳號 " + AccountText(account_) + " 的").c_str() : "", static_cast<int>(working.size()));
    if (MessageBox(Handle(), text, "下單訊息(M) - 全部刪單", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int sent = 0;
    for (records::ReportEntry* node : working) {
        TOrderForm ticket(node->Main);
        ticket.FunctionCode = 'D';
        // Read after the confirmation, so fills that came while the question was up are taken into
        // account. An order with nothing left is skipped, and one failure does not stop the rest:
        // 3 sent out of 5 reads "3/5".
        ticket.CancelQty = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
        ticket.OrderQty = 0;
        if (ticket.PriceChangeFlag)
            ticket.PriceChangeFlag = 'N';
        records::ChangeRequest change{};
        if (ticket.CancelQty > 0 && ticket.ToRecoverRecord(change) && brokerlink::RecoverOrder &&
            brokerlink::RecoverOrder(node, &change) == 0)
            ++sent;
    }
    std::snprintf(text, sizeof text, "全部刪單：已送出 %d/%d 筆", sent, static_cast<int>(working.size()));
    ShowStatus(text);
}

// ---- messages ----

LRESULT TTReportForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The handled messages return 0 and do not reach the base class; the rest go on to it.
    // LoadAccounts does not rebuild the lists itself, which is why RefreshOrders follows it.
    switch (msg) {
    case WM_BOOKKEEPNOTICE:
        OrderNotice(wParam, lParam);
        return 0;
    case WM_QUOTEUPDATE:
        QuoteNotice(wParam, lParam);
        return 0;
    case WM_USER + 7: // 1031: the container's refresh of the report
    case WM_USER + 21: // 1045
        RefreshOrders();
        return 0;
    case WM_USER + 25: // 1049: the accounts may have changed
        LoadAccounts();
        RefreshOrders();
        return 0;
    case WM_USER + 35: // 1059: the container changed its size
        FormResize();
        return 0;
    case WM_USER + 27: // 1051: a password request, the order form's
        return 0;
    default:
        break;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}

void TTReportForm::OrderNotice(WPARAM kind, LPARAM record)
{
    if (!setUp_)
        return;
    const int category = NoticeCategory(kind);
    const int function = NoticeFunction(kind);
    if (category == 1) {
        if (function == 1 || function == 2 || function == 5 || function == 20 || function == 21) {
            // lParam the report node whose report arrived.
            if (record != 0 && record != -1)
                CheckReentry(reinterpret_cast<records::ReportEntry*>(record));
            RefreshOrders();
        } else if (function == 9 || function == 100 || function == 109) {
            // 109: an account's day's reports are in after a log-in; they came without notices
            // of their own, and they replace what the list kept through an outage.
            if (function == 109 && stale_ && LinkUp())
                stale_ = false;
            RefreshOrders();
        }
    } else if (category == 2 && (function == 6 || function == 106)) {
        // The server's positions of an account (2-6) came in.
        RefreshPositions();
    } else if (category == 9) {
        if (function == 1 || function == 11) {
            LoadAccounts();
            RefreshOrders();
        } else if ((function >= 2 && function <= 5) || function == 9) {
            RefreshOrders();
        }
    } else if (category == 1001 && function == 2) {
        // The link went down: the reports are about to go, and with them any delete still to be
        // answered; its new order is not sent.
        if (reentries_.Count() > 0) {
            DropReentries();
            ShowStatus("連線中斷，改價未重新下單");
        }
        // The rows stay as they were, greyed, until the link's day's reports replace them; the
        // entries behind them go with the link, so nothing is selected or changed meanwhile.
        shown_.clear();
        fills_.clear();
        // The link's accounts go with it.
        watched_.clear();
        FollowQuotes({});
        // A second notice of the same outage must not put the prefix before the counts again.
        // Setting stale_ also makes the refresh methods return early from here on.
        if (setUp_ && !stale_) {
            stale_ = true;
            LabelCount->SetCaption("連線中斷　" + LabelCount->Caption());
            PlaceCountLabel();
        }
        UpdateButtons();
        for (TAdvStringGrid* grid : {GridOrders, GridFills, GridPositions})
            grid->viewport()->update();
        TraceRows();
        TracePositions();
    }
}

// ---- the param stream ----

void TTReportForm::ApplyLaunchParams(TStrings* list, const char*)
{
    SetCaption(GetParamText(CL_NAME_INDEX, list, Caption()));
    Show();
}

void TTReportForm::ImportParam(TStream* params)
{
    if (!params || params->Size() <= 0)
        return;
    // The stream may arrive with its position at the end, so reading starts from the beginning.
    // Settings of another class name are ignored as a whole.
    params->SetPosition(0);
    TMemIniFile ini("");
    ini.LoadFromStream(params);
    if (ini.ReadString("HeadInfo", "ClassName", "") != kClassName)
        return;
    LoadWidths(ini, "OrderColumns", GridOrders);
    LoadWidths(ini, "FillColumns", GridFills);
    LoadWidths(ini, "PositionColumns", GridPositions);
    const int tab = ini.ReadInteger("Property", "Tab", OrdersTab);
    // A tab number that is not known opens the orders tab. The handler is then called directly, so
    // the matching grid and the batch button are shown.
    PageControl1->SetActivePageIndex(tab == FillsTab || tab == PositionsTab ? tab : OrdersTab);
    PageControl1Change(PageControl1);
    savedAccount_ = ini.ReadString("Property", "Account", "");
    if (savedAccount_ == kAllAccounts)
        savedAccount_.clear();
    // LoadAccounts prefers a chosen account to the saved name, so the choice is cleared to let the
    // imported one count. Before FormCreate the name simply waits, as FormCreate loads the
    // accounts itself.
    account_ = nullptr;
    if (setUp_) {
        LoadAccounts();
        RefreshOrders();
    }
}

void TTReportForm::ExportParam(TStream* params)
{
    if (!params)
        return;
    TMemIniFile ini("");
    ini.WriteString("HeadInfo", "ClassName", kClassName);
    ini.WriteString("HeadInfo", "Version", kVersion);
    ini.WriteInteger("Property", "Tab", PageControl1->ActivePageIndex());
    // If the saved account has not been listed yet, its name is written back unchanged, so
    // exporting before the log-in does not lose it.
    ini.WriteString("Property", "Account", account_ ? AccountText(account_) : savedAccount_);
    SaveWidths(ini, "OrderColumns", GridOrders);
    SaveWidths(ini, "FillColumns", GridFills);
    SaveWidths(ini, "PositionColumns", GridPositions);
    ini.SaveToStream(params);
}
