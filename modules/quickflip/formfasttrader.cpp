/*
 * Builds and runs a stock trading window: account and symbol entry, a quote board, a position
 * table, quantity buttons and the price ladder's refreshes. A typed code goes through EnterSymbol
 * to AttachSymbol, which moves the quote notices over and redraws the parts for the new symbol.
 * After that WndProc splits the incoming messages into quote and order notices, and each refreshes
 * the parts it touches. account_ and symbol_ together decide which reports enter reports_; these
 * and reserves_ feed the position figures. MDIChildCreate has to run before any of this, since it
 * makes the objects the other methods use.
 */
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/positionview.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderreport.h"
#include "common/orders/positionsummary.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/wincontrol.h"

#include <QtCore/QEvent>
#include <QtGui/QFont>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using TTraderControlRow = formbuilder::TControlRow<TFormFastTrader, TPanel, TLabel, TComboBox, TEdit, TAdvStringGrid,
                                                   TCheckBox, TUpDown, TBitBtn, TAdvColumnGrid>;

using F = TFormFastTrader;
// The window's controls: name, member, parent, place and size, design properties, events.
const TTraderControlRow ControlRows[] = {
    {"PanelTop", &F::PanelTop, "FormFastTrader", 0, 0, 370, 204, "Align=alTop\nBevelOuter=bvNone", ""},
    {"LabelAccount", &F::LabelAccount, "PanelTop", 4, 6, 40, 18, "Caption=帳號:", ""},
    {"ComboBoxAccount", &F::ComboBoxAccount, "PanelTop", 44, 2, 306, 24, "Style=csDropDownList",
     "OnChange=ComboBoxAccountChange"},
    {"LabelSymbol", &F::LabelSymbol, "PanelTop", 4, 33, 24, 18, "Caption=股:", ""},
    {"EditSymbol", &F::EditSymbol, "PanelTop", 30, 29, 80, 24, "", "OnKeyDown=EditSymbolKeyDown"},
    {"LabelStock", &F::LabelStock, "PanelTop", 116, 33, 140, 18, "Caption=商品名稱", ""},
    {"LabelTime", &F::LabelTime, "PanelTop", 258, 33, 92, 18, "Caption=--:--:--", ""},
    {"GridBoard", &F::GridBoard, "PanelTop", 2, 56, 350, 44, "", ""},
    {"LabelDayTradeStock", &F::LabelDayTradeStock, "PanelTop", 4, 104, 240, 18, "Caption=--", ""},
    {"CheckBoxLastPriceInView", &F::CheckBoxLastPriceInView, "PanelTop", 234, 102, 116, 20, "Caption=成交價置中",
     "OnClick=CheckBoxLastPriceInViewClick"},
    {"GridPosition", &F::GridPosition, "PanelTop", 2, 124, 350, 80, "", ""},
    {"PanelTopBottom", &F::PanelTopBottom, "FormFastTrader", 0, 204, 370, 30, "Align=alTop\nBevelOuter=bvNone",
     "OnResize=PanelTopBottomResize"},
    {"LabelQty", &F::LabelQty, "PanelTopBottom", 4, 7, 20, 18, "Caption=張", ""},
    {"EditOrderQty", &F::EditOrderQty, "PanelTopBottom", 24, 3, 46, 24, "Text=1", ""},
    {"UpDownQty", &F::UpDownQty, "PanelTopBottom", 70, 3, 16, 24, "Min=1\nMax=499\nPosition=1\nAssociate=EditOrderQty",
     ""},
    {"BtnQty01", &F::BtnQty01, "PanelTopBottom", 88, 3, 56, 24, "Caption=1\nTag=1", "OnClick=BtnQty01Click"},
    {"BtnQty05", &F::BtnQty05, "PanelTopBottom", 144, 3, 56, 24, "Caption=5\nTag=5", "OnClick=BtnQty01Click"},
    {"BtnQty10", &F::BtnQty10, "PanelTopBottom", 200, 3, 56, 24, "Caption=10\nTag=10", "OnClick=BtnQty01Click"},
    {"BtnQty15", &F::BtnQty15, "PanelTopBottom", 256, 3, 56, 24, "Caption=15\nTag=15", "OnClick=BtnQty01Click"},
    {"BtnQty20", &F::BtnQty20, "PanelTopBottom", 312, 3, 56, 24, "Caption=20\nTag=20", "OnClick=BtnQty01Click"},
    {"PanelBottom", &F::PanelBottom, "FormFastTrader", 0, 401, 370, 24, "Align=alBottom\nBevelOuter=bvNone", ""},
    {"CheckBoxTopMost", &F::CheckBoxTopMost, "PanelBottom", 4, 2, 76, 20, "Caption=最上層",
     "OnClick=CheckBoxTopMostClick"},
    {"CheckBoxShowMatchQty", &F::CheckBoxShowMatchQty, "PanelBottom", 84, 2, 130, 20,
     "Caption=顯示成交數量\nChecked=True", "OnClick=CheckBoxShowMatchQtyClick"},
    {"LabelVersion", &F::LabelVersion, "PanelBottom", 204, 4, 146, 18, "", ""},
    {"GridQuote", &F::GridQuote, "FormFastTrader", 0, 234, 370, 167, "Align=alClient", ""},
};

// Row by row, the captions of columns 0 and 2. RefreshPosition writes the values beside them, so
// row 2 has the day's profit in column 1 and the average price in column 3; a caption moved here
// needs its value moved there.
constexpr const char* kPositionLabels[4][2] = {{"成交", "未沖"}, {"買萬", "賣萬"}, {"損益", "均價"}, {"昨餘", "今餘"}};

// The window's design size is its outer size; the controls keep inside the client area that
// leaves (the frame's borders take some 16 pixels).
// The host's mouse-move events of the two edits: the window comes forward and the edit takes the
// focus with its text selected, so the trader can type at once.
class TEnterWatch : public QObject {
public:
    // Takes the watched edit as its parent, so Qt deletes the watch together with the edit.
    TEnterWatch(QObject* parent, std::function<void()> onMove) : QObject(parent), onMove_(std::move(onMove)) { }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            onMove_();
        // False lets the event go on to the edit, which still does its own mouse handling.
        return false;
    }

private:
    std::function<void()> onMove_;
};

// The callback ReloadOrders hands to ListOrderReport; data is the vector to fill. Null items are
// dropped here, so the loop over the result can use each one untested.
void CollectItem(void* item, void* data)
{
    if (item)
        static_cast<std::vector<void*>*>(data)->push_back(item);
}

} // namespace

// Makes the controls and binds the events, but leaves symbol_, bookKeep_ and the row lists unmade;
// those come with OnCreate.
TFormFastTrader::TFormFastTrader(TComponent* owner) : TMDIChild(owner)
{
    moduleframe::Attach();
    SetName("FormFastTrader");
    TForm::SetCaption(kCaptionBase);
    resize(370, 425);
    setMinimumSize(370, 425);
    BuildControls();
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // The state is saved first, while the form is whole; caFree then has the closed form freed
    // instead of hidden.
    OnClose = [this](TCloseAction& action) {
        MDIChildClose();
        action = caFree;
    };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    OnShortCut = [this](WORD key, TShiftState, bool& handled) { MDIChildShortCut(key, handled); };
    // The panels and the ladder follow the window's size; the ladder's rows follow the ladder's.
    OnResize = [this] {
        // The ladder takes what the panels leave.
        const int top = PanelTopBottom->y() + PanelTopBottom->height();
        // At the design size the upper panels end at 204 + 30 = 234 and PanelBottom starts at 401,
        // which leaves 167 for the ladder. The max keeps the height from going negative when the
        // panels meet.
        GridQuote->setGeometry(0, top, width(), std::max(0, PanelBottom->y() - top));
        MDIChildResize();
    };
    // Without an MDI client around the owner the form stays an ordinary window.
    if (TMDIChild::MDIClientOf(owner))
        SetFormStyle(fsMDIChild);
}

// Calls the clean-up itself in case OnDestroy has not run; destroyed_ makes a second call do
// nothing. The handlers are cleared afterwards, because they capture this and the base destructors
// must not call into a form that is already half gone.
TFormFastTrader::~TFormFastTrader()
{
    MDIChildDestroy();
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnClose = nullptr;
    OnHandleChanged = nullptr;
    OnShortCut = nullptr;
    OnResize = nullptr;
}

void TFormFastTrader::BuildControls()
{
    using namespace formbuilder;
    // The event names in ControlRows are matched to methods through this handler list, so a row
    // with a new handler name needs an entry here too. The control members are set by this call,
    // and the rest of the method uses them.
    Build(this, "FormFastTrader", ControlRows,
          Handlers(Handler("ComboBoxAccountChange", &F::ComboBoxAccountChange),
                   Handler("EditSymbolKeyDown", &F::EditSymbolKeyDown), Handler("BtnQty01Click", &F::BtnQty01Click),
                   Handler("CheckBoxTopMostClick", &F::CheckBoxTopMostClick),
                   Handler("CheckBoxShowMatchQtyClick", &F::CheckBoxShowMatchQtyClick),
                   Handler("CheckBoxLastPriceInViewClick", &F::CheckBoxLastPriceInViewClick),
                   Handler("PanelTopBottomResize", &F::PanelTopBottomResize)));
    QFont font = this->font();
    font.setFamily(QStringLiteral("細明體"));
    font.setPixelSize(16);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelAccount, ComboBoxAccount, LabelSymbol, EditSymbol,
                                                      LabelStock, LabelDayTradeStock, LabelTime, LabelQty, EditOrderQty,
                                                      BtnQty01, BtnQty05, BtnQty10, BtnQty15, BtnQty20})
        w->setFont(font);
    QFont bold = font;
    bold.setBold(true);
    // Set after the loop, which gave this edit the plain font.
    EditSymbol->setFont(bold);
    EditSymbol->SetColor(static_cast<TColor>(8454143));
    EditSymbol->SetCharCase(ecUpperCase);
    LabelTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without tracking Qt sends mouse moves only while a button is held, and the watches below
    // would miss a pointer that merely passes over.
    EditSymbol->setMouseTracking(true);
    EditOrderQty->setMouseTracking(true);
    EditSymbol->installEventFilter(new TEnterWatch(EditSymbol, [this] { EditSymbolMouseMove(); }));
    EditOrderQty->installEventFilter(new TEnterWatch(EditOrderQty, [this] { EditOrderQtyMouseMove(); }));
    SetupGrids();
}

void TFormFastTrader::SetupGrids()
{
    QFont font = GridBoard->font();
    font.setFamily(QStringLiteral("細明體"));
    font.setPixelSize(15);
    GridBoard->setFont(font);
    GridBoard->SetColCount(4);
    GridBoard->SetRowCount(2);
    GridBoard->SetFixedRows(1);
    GridBoard->SetDefaultRowHeight(20);
    const char* headers[] = {"成交價", "漲跌", "漲跌幅", "成交量"};
    for (int c = 0; c < 4; ++c) {
        GridBoard->SetCells(c, 0, headers[c]);
        // Placeholders until RefreshBoard has a quote to show.
        GridBoard->SetCells(c, 1, "--");
    }
    GridBoard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridBoard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridBoard->OnResize = [this](TAdvStringGrid*) { GridBoardResize(); };
    GridBoard->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& h, TVAlignment&) { h = taCenter; };

    GridPosition->setFont(font);
    GridPosition->SetColCount(4);
    GridPosition->SetRowCount(4);
    // No heading row: the captions stand in columns 0 and 2.
    GridPosition->SetFixedRows(0);
    GridPosition->SetDefaultRowHeight(19);
    GridPosition->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridPosition->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridPosition->OnResize = [this](TAdvStringGrid*) { GridPositionResize(); };
    // Asked again at each paint, so greying the values needs no change to the cells, just a
    // repaint once PositionKept has changed its answer.
    GridPosition->OnGetCellColor = [this](TAdvStringGrid*, int, int col, TGridDrawState, TCellBrush& brush,
                                          TCellFont& font) {
        if (col == 0 || col == 2)
            brush.Color = clSkyBlue;
        else if (PositionKept())
            font.Color = clGray;
    };
    GridPosition->OnGetAlignment = [](TAdvStringGrid*, int, int col, TAlignment& h, TVAlignment&) {
        h = col == 0 || col == 2 ? taCenter : taRightJustify;
    };
    SetupLadderGrid();
}

// ---- form events -------------------------------------------------------------------------------

void TFormFastTrader::MDIChildCreate()
{
    // A set symbol_ also tells the other methods that the window has been created and not yet
    // destroyed; several return at once without it.
    symbol_ = std::make_unique<TPointerSymbol>(true);
    account_ = nullptr;
    accountKey_ = {};
    LabelVersion->SetCaption(std::string("v") + kVersion);
    // Stored as left, top, right and bottom, not as width and height.
    savedRect_[0] = x();
    savedRect_[1] = y();
    savedRect_[2] = x() + width();
    savedRect_[3] = y() + height();
    topMost_ = false;
    ladderAnchored_ = false;
    // Has to exist before ReadOrderPrompts below, which would otherwise take both answers as
    // false.
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    ticketKit_ = std::make_unique<TTicketKitInterface>();
    orderRows_ = std::make_unique<TStringList>();
    orderRows_->SetSorted(true);
    fillRows_ = std::make_unique<TStringList>();
    fillRows_->SetSorted(true);
    SetCaptionText(kCaptionBase);
    ReadOrderPrompts();
    for (int r = 0; r < 4; ++r) {
        GridPosition->SetCells(0, r, kPositionLabels[r][0]);
        GridPosition->SetCells(2, r, kPositionLabels[r][1]);
    }
    ReadSystemSettings();
    CheckBoxLastPriceInView->SetVisible(false);
    CheckBoxShowMatchQty->SetChecked(showMatchQty_);
    CheckBoxLastPriceInView->SetChecked(lastPriceInView_);
    GridQuoteResize();
}

void TFormFastTrader::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Comes first, while symbol_ and account_ are still there for CloseNotices to pass on.
    if (noticeHandle_)
        CloseNotices(noticeHandle_);
    if (account_) {
        if (brokerlink::QueryReserveWhenRecvOrder)
            brokerlink::QueryReserveWhenRecvOrder(0, account_, false);
    }
    // The form's pointer is withdrawn before bookKeep_ itself goes.
    if (bookKeep_)
        bookKeep_->RemoveFormPtr(this);
    // Rows and price items are freed while the lists and symbol_ still exist; the resets below
    // must stay behind these two calls.
    FreeOrderRows();
    FreePriceItems();
    orderRows_.reset();
    fillRows_.reset();
    accounts_.clear();
    reports_.clear();
    reserves_.clear();
    ticketKit_.reset();
    bookKeep_.reset();
    symbol_.reset();
}

void TFormFastTrader::MDIChildClose()
{
    SaveState();
}

// Notices are tied to a window handle, so a window that gets a new native handle has to be
// registered again under it.
void TFormFastTrader::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    OpenNotices(newHandle);
    CloseNotices(oldHandle);
}

// Space calls DeleteAllOrders whatever control has the focus; other keys are left alone. Setting
// handled marks the key as used, so that it does not also reach the focused control as a typed
// blank.
void TFormFastTrader::MDIChildShortCut(WORD key, bool& handled)
{
    if (key != VK_SPACE)
        return;
    handled = true;
    DeleteAllOrders();
}

void TFormFastTrader::EditSymbolMouseMove()
{
    // Without this test each further mouse move would select the text again during typing, and the
    // next key would replace what was there.
    if (EditSymbol->hasFocus())
        return;
    activateWindow();
    EditSymbol->SelectAll();
    EditSymbol->SetFocus();
}

void TFormFastTrader::EditOrderQtyMouseMove()
{
    // Returns for the same reason as the symbol edit: a half-typed quantity must not be selected
    // again.
    if (EditOrderQty->hasFocus())
        return;
    activateWindow();
    EditOrderQty->SelectAll();
    EditOrderQty->SetFocus();
}

// One handler for the five buttons: the quantity is the sender's Tag from ControlRows. It replaces
// the text and adds nothing, so 5 and then 10 gives 10, not 15. A sender that is no TBitBtn is
// ignored.
void TFormFastTrader::BtnQty01Click(TComponent* sender)
{
    if (auto* button = dynamic_cast<TBitBtn*>(sender))
        EditOrderQty->SetText(std::to_string(button->Tag()));
}

void TFormFastTrader::CheckBoxTopMostClick(TComponent*)
{
    topMost_ = CheckBoxTopMost->Checked();
    if (topMost_)
        ladder::SetTopMostWindow(this);
    else
        ladder::ClearTopMostWindow(this);
}

void TFormFastTrader::CheckBoxShowMatchQtyClick(TComponent*)
{
    showMatchQty_ = CheckBoxShowMatchQty->Checked();
    // An empty first argument names no centre price. The three flags stand for the last price, the
    // own orders and the book, as the notice handlers pass them; here the order cells are redrawn.
    RefreshLadder("", false, true, false);
}

void TFormFastTrader::CheckBoxLastPriceInViewClick(TComponent*)
{
    lastPriceInView_ = CheckBoxLastPriceInView->Checked();
    // No part is marked as changed: the call is made for the view alone, and switching the option
    // off needs no redraw.
    if (lastPriceInView_)
        RefreshLadder("", false, false, false);
}

void TFormFastTrader::GridBoardResize()
{
    const int w = GridBoard->viewport()->width();
    // The parts add up to 350, so the columns keep their ratio at any width. Integer division
    // rounds down, so their sum cannot pass the viewport: at 355 they are 91, 86, 81 and 96,
    // together 354.
    const int parts[] = {90, 85, 80, 95};
    for (int c = 0; c < 4; ++c)
        GridBoard->SetColWidths(c, w * parts[c] / 350);
}

void TFormFastTrader::GridPositionResize()
{
    const int w = GridPosition->viewport()->width();
    // Also 350 in all, with the narrow shares for the two caption columns.
    const int parts[] = {55, 120, 55, 120};
    for (int c = 0; c < 4; ++c)
        GridPosition->SetColWidths(c, w * parts[c] / 350);
}

void TFormFastTrader::PanelTopBottomResize()
{
    // The buttons share what lies right of the up-down. At the design width that is 370 - 88 =
    // 282, so each gets 56, and they start at 88, 144, 200, 256 and 312 as in ControlRows.
    const int start = UpDownQty->Left() + UpDownQty->Width() + 2;
    const int w = (PanelTopBottom->width() - start) / 5;
    int left = start;
    for (TBitBtn* button : {BtnQty01, BtnQty05, BtnQty10, BtnQty15, BtnQty20}) {
        button->SetBounds(left, button->Top(), w, button->Height());
        left += w;
    }
}

LRESULT TFormFastTrader::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_QUOTEUPDATE:
        OnQuoteNotice(wParam, lParam);
        return 0;
    case WM_ORDERNOTICE:
        OnOrderNotice(wParam, lParam);
        return 0;
    // Here lParam is the address of a 32-bit number, so it is tested for null before it is read.
    // Unlike the two notices above, this message still goes on to the base class.
    case 1029:
        if (lParam && *reinterpret_cast<const std::int32_t*>(lParam) == 1002 && wParam == 1)
            ReadOrderPrompts();
        return TMDIChild::WndProc(msg, wParam, lParam);
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// With a last slot the line is written just when it differs from the one before, which keeps
// frequent refreshes from repeating it. Without a slot each call writes.
void TFormFastTrader::Trace(const std::string& text, std::string* last) const
{
    if (last) {
        if (*last == text)
            return;
        *last = text;
    }
    OutputDebugString(("[TFormFastTrader] " + text).c_str());
}

// Blocks until the user answers. The box is topmost as well, so that it does not open behind a
// window kept in front by CheckBoxTopMost.
void TFormFastTrader::Message(const std::string& text) const
{
    MessageBox(Handle(), text.c_str(), captionBase_.c_str(), MB_OK | MB_TOPMOST);
}

void TFormFastTrader::ReadOrderPrompts()
{
    // An empty answer (BookKeep not loaded, or the item not set up) reads as false, so the
    // confirmations are on: better one ticket too many than an order sent unseen.
    const auto value = [this](BYTE item) {
        if (!bookKeep_)
            return false;
        // The answer can hold one of several types, so each is tried in turn: a number counts as
        // true unless it is 0.
        const TSetupValue v = bookKeep_->GetOrderSetupData(item, 4);
        if (const auto* b = std::get_if<bool>(&v))
            return *b;
        if (const auto* n = std::get_if<std::int32_t>(&v))
            return *n != 0;
        if (const auto* d = std::get_if<double>(&v))
            return *d != 0;
        // Just these three spellings are true; another, such as "TRUE", reads as false and leaves
        // the confirmation on.
        if (const auto* s = std::get_if<std::string>(&v))
            return *s == "1" || *s == "True" || *s == "true";
        return false;
    };
    // The items say to skip a confirmation, hence the negation: an answer of 1 for item 4 makes
    // confirmOrders_ false.
    confirmOrders_ = !value(4);
    confirmDeletes_ = !value(5);
}

void TFormFastTrader::DropTicketKit()
{
    ticketKit_.reset();
    ticketKitDropped_ = true;
}

// ---- caption and labels ------------------------------------------------------------------------

void TFormFastTrader::SetCaptionText(const std::string& text)
{
    // Kept without the symbol part, so that RefreshSymbolLabels can pass captionBase_ back in
    // without names piling up. Message uses it as its title too.
    captionBase_ = text;
    std::string caption;
    if (symbol_ && symbol_->QuoteRecord) {
        TSymbol quote(symbol_->QuoteRecord);
        const std::string name = plat::Cp950ToUtf8(quote.GetText(fields::NAME).bytes);
        // A Chinese character takes two bytes in CP950, so a name of up to five of them is shown
        // after the code, and a longer one stands alone.
        const std::string code = records::FieldString(symbol_->Key.sno);
        // Widths count the name's bytes as the quote store holds it, as the label's do.
        caption = quote.GetText(fields::NAME).size() <= 10 ? text + " : " + code + " " + name : text + " : " + name;
    } else {
        caption = text + " : 商品名稱";
    }
    TForm::SetCaption(caption);
}

void TFormFastTrader::RefreshSymbolLabels()
{
    if (symbol_ && symbol_->QuoteRecord) {
        TSymbol quote(symbol_->QuoteRecord);
        const records::CodePageText name = quote.GetText(fields::NAME);
        const std::string code = records::FieldString(symbol_->Key.sno);
        // The label is narrower than the caption: the code is put in front up to 8 bytes, four
        // Chinese characters, and just on exchange 1.
        if (symbol_->Key.exc == 1)
            LabelStock->SetCaption(name.size() <= 8 ? code + " " + plat::Cp950ToUtf8(name.bytes)
                                                    : plat::Cp950ToUtf8(name.bytes));
        else
            LabelStock->SetCaption(plat::Cp950ToUtf8(name.bytes));
    } else {
        LabelStock->SetCaption("商品名稱");
    }
    // The caption carries the symbol's name too, so it is set again from its base.
    SetCaptionText(captionBase_);
    if (!symbol_ || !symbol_->OrderSymbolRecord) {
        LabelDayTradeStock->SetCaption("--");
        return;
    }
    // The order server's day-trade code of the stock (tag 262).
    const char code = symbol_->OrderSymbolRecord->StatusChar ? symbol_->OrderSymbolRecord->StatusChar : '0';
    // A zero byte was turned into '0' above and ends, like any code other than 1 to 3, in the text
    // for no day trading.
    const char* text = code == '1' ? "可現股當沖(先賣後買)"
        : code == '2'              ? "可現股當沖(先買後賣)"
        : code == '3'              ? "可現股當沖"
                                   : "不可現股當沖";
    LabelDayTradeStock->SetCaption(text);
}

void TFormFastTrader::RefreshBoard()
{
    // Without a quote the placeholders are put back, so no figure of an earlier symbol stays on
    // the board.
    if (!symbol_ || !symbol_->QuoteRecord) {
        for (int c = 0; c < 4; ++c)
            GridBoard->SetCells(c, 1, "--");
        LabelTime->SetCaption("--:--:--");
        return;
    }
    TSymbol quote(symbol_->QuoteRecord);
    // In the order of the headings SetupGrids writes; the two lists have to change together.
    const int ids[] = {fields::LAST, fields::NET, fields::NETPCT, fields::VOLUME};
    for (int c = 0; c < 4; ++c)
        GridBoard->SetCells(c, 1, quote.GetText(ids[c]).bytes);
    LabelTime->SetCaption(quote.GetTimeText(fields::TTIME, 0).bytes);
    Trace("board " + records::FieldString(symbol_->Key.sno) + " last " + GridBoard->Cells(0, 1) + " volume " +
              GridBoard->Cells(3, 1) + " day trade " + LabelDayTradeStock->Caption(),
          &lastBoardTrace_);
}

// ---- accounts ----------------------------------------------------------------------------------

void TFormFastTrader::LoadAccounts()
{
    accounts_ = ladder::ListOrderAccounts();
    ComboBoxAccount->Clear();
    if (accounts_.empty()) {
        // Nothing is left to choose, so the handler lets go of account_ and reloads, which empties
        // the orders and reserves.
        ComboBoxAccountChange(nullptr);
        return;
    }
    // The account in use is wanted again. Without one, the account named by accountKey_ is looked
    // up, provided the key has a branch code.
    records::AccountRecord* target = account_;
    if (!target && brokerlink::OrderAccount && accountKey_.BranchCode[0])
        target = brokerlink::OrderAccount(&accountKey_);
    // The window trades stocks: before a symbol is entered the stock accounts are offered too,
    // rather than the notice that there is none.
    const std::uint16_t exchange = symbol_ ? symbol_->Key.exc : 0;
    for (records::AccountRecord* account : accounts_) {
        const char type = TOrderAcct(account).GetAccountType();
        // On an exchange other than 1, or 0 for no symbol yet, no account is listed and the entry
        // below takes the place.
        if ((exchange == 1 || exchange == 0) && (type == 'T' || type == 'M'))
            ComboBoxAccount->AddItem(ladder::AccountLabelText(account), account);
    }
    // Carries a null account, so choosing this entry means trading with none.
    if (ComboBoxAccount->ItemCount() == 0)
        ComboBoxAccount->AddItem(kNoAccount, nullptr);
    const int index = ComboBoxAccount->IndexOfObject(target);
    // Falls back to the first entry when the wanted account is not listed. The test of target
    // matters because a null one could match the entry without an account.
    ComboBoxAccount->SetItemIndex(target && index >= 0 ? index : 0);
    Trace("accounts " + std::to_string(ComboBoxAccount->ItemCount()) + " chosen " + ComboBoxAccount->Text());
    // Called directly so that account_, the orders and the reserves follow the choice, also when
    // it is the same as before.
    ComboBoxAccountChange(nullptr);
}

void TFormFastTrader::ComboBoxAccountChange(TComponent*)
{
    auto* chosen = ComboBoxAccount->ItemIndex() >= 0
        ? static_cast<records::AccountRecord*>(ComboBoxAccount->SelectedObject())
        : nullptr;
    // Just the reserve subscription depends on a changed account. The reloads below stand outside
    // this test because AttachSymbol comes here through LoadAccounts with a new symbol and often
    // the same account.
    if (chosen != account_) {
        ladder::FollowAccountReserves(account_, false);
        account_ = chosen;
        if (account_) {
            ladder::FollowAccountReserves(account_, true);
            if (brokerlink::RequestReserve)
                brokerlink::RequestReserve(account_, false);
        }
    }
    ReloadOrders();
    ReloadReserves();
}

// ---- symbol ------------------------------------------------------------------------------------

void TFormFastTrader::EditSymbolKeyDown(TComponent*, WORD& key, TShiftState)
{
    if (key != VK_RETURN)
        return;
    const std::string text = EditSymbol->Text();
    // Shorter text stays in the edit and is not looked up.
    if (text.size() < 4)
        return;
    std::uint16_t exchange = 1;
    std::string code = text;
    // A number before a colon chooses the exchange: "1:2330" gives exchange 1 and code 2330. With
    // no colon, or a prefix that is no number, the exchange is 1.
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
        int number = 0;
        exchange = TryStrToInt(text.substr(0, colon), number) ? static_cast<std::uint16_t>(number) : 1;
        code = text.substr(colon + 1);
    }
    code = UpperCase(code);
    records::TSymbolKey symbolKey{};
    // A code no key can hold is no symbol of either server; it is never cut into another one.
    if (!ladder::SymbolKeyOf(exchange, 0xFFFF, code, symbolKey)) {
        char line[160];
        std::snprintf(line, sizeof line, "商品不存在。(%s)", code.c_str());
        Message(line);
    } else {
        EnterSymbol(symbolKey);
    }
    // The edit is emptied whether the code was taken or refused, and a zero key tells the caller
    // that Enter has been used up.
    EditSymbol->Clear();
    key = 0;
}

void TFormFastTrader::EnterSymbol(const records::TSymbolKey& key)
{
    TPointerSymbol next;
    next.Key = key;
    next.OrderSymbolRecord = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    next.QuoteRecord = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    const std::string code = records::FieldString(key.sno);
    char line[160];
    // Both servers have to know the symbol. A lookup function that is not loaded leaves its record
    // null and so ends in the same message.
    if (!next.HasBothRecords()) {
        std::snprintf(line, sizeof line, "商品不存在。(%s)", code.c_str());
        Message(line);
        return;
    }
    // Reads the order record, so it must follow the test above. Up to here the window's own symbol
    // is untouched, and a refused code leaves it attached.
    if (next.OrderSymbolRecord->Key.sexc == 4) {
        std::snprintf(line, sizeof line, "不支援興櫃商品。(%s)", code.c_str());
        Message(line);
        return;
    }
    AttachSymbol(next);
}

void TFormFastTrader::AttachSymbol(const TPointerSymbol& holder)
{
    // Records are compared by address: entering the attached symbol again does nothing, and
    // neither does a call before MDIChildCreate.
    if (!symbol_ || holder.OrderSymbolRecord == symbol_->OrderSymbolRecord)
        return;
    ladder::SwitchSymbolQuotes(noticeHandle_, *symbol_, holder);
    if (brokerlink::QueryOrderSymbol && symbol_->OrderSymbolRecord)
        brokerlink::QueryOrderSymbol(symbol_->OrderSymbolRecord);
    // With both flags down the full refresh below places the ladder for the new symbol, and the
    // old anchor or the user's scrolling does not hold it.
    ladderAnchored_ = false;
    userScrolled_ = false;
    RefreshLadder("", true, true, true);
    RefreshBoard();
    RefreshSymbolLabels();
    // The accounts on offer depend on the symbol's exchange. This also reloads the orders and
    // reserves, by way of ComboBoxAccountChange.
    LoadAccounts();
    RefreshPosition();
}

// ---- orders and positions ----------------------------------------------------------------------

void TFormFastTrader::ReloadOrders()
{
    // Both lists are emptied before the test, so a window without an account or a full symbol ends
    // up with no orders instead of the old ones.
    reports_.clear();
    FreeOrderRows();
    if (account_ && symbol_ && symbol_->HasBothRecords() && brokerlink::ListOrderReport) {
        std::vector<void*> all;
        // The entries are gathered first and filtered afterwards, so the library's walk over its
        // list is over before any of them is worked on.
        brokerlink::ListOrderReport(&CollectItem, &all);
        for (void* item : all) {
            auto* entry = static_cast<records::ReportEntry*>(item);
            const TOrderReport report(entry);
            // Just the first leg is compared, by the address of its record.
            if (report.GetAccountRecord() != account_ || report.GetLegSymbolRecord(0) != symbol_->OrderSymbolRecord)
                continue;
            const TEntrust order(report.GetEntrustRecord());
            const TOrderExch exchange(report.GetLegExchangeRecord(0));
            // Orders dated before their exchange's present trade date belong to a finished day;
            // the same date or a later one stays.
            if (order.GetTradeDate() < exchange.GetTradeDate())
                continue;
            reports_.push_back(entry);
        }
        for (records::ReportEntry* entry : reports_)
            AddOrderReport(entry, true);
    }
    // One redraw after the whole list, where OnOrderReport redraws for each report.
    RefreshLadder("", false, true, false);
}

void TFormFastTrader::OnOrderReport(records::ReportEntry* entry, bool withFills)
{
    // A null entry is expected: OnOrderNotice passes one for a notice that carries no record.
    if (!entry || !account_ || !symbol_ || !symbol_->HasBothRecords())
        return;
    const TOrderReport report(entry);
    if (report.GetAccountRecord() != account_ || report.GetLegSymbolRecord(0) != symbol_->OrderSymbolRecord)
        return;
    // The same entry is reported again as its order changes. It may stand in the list just once,
    // because DayBook adds up the fills per entry and would count a second one double.
    if (std::find(reports_.begin(), reports_.end(), entry) == reports_.end())
        reports_.push_back(entry);
    AddOrderReport(entry, withFills);
    RefreshLadder("", false, true, false);
}

void TFormFastTrader::ReloadReserves()
{
    // Cleared first, so that without an account the position is worked out from no reserves.
    reserves_.clear();
    if (account_)
        reserves_ = ladder::ListAccountReserves(account_);
    RefreshPosition();
}

// Gives 1 when the symbol is missing or its unit is not positive, so callers get no zero or
// negative lot size.
std::int32_t TFormFastTrader::TradeUnit() const
{
    if (!symbol_ || !symbol_->OrderSymbolRecord)
        return 1;
    const std::int32_t unit = TOrdSym(symbol_->OrderSymbolRecord).GetTradeUnit();
    return unit > 0 ? unit : 1;
}

namespace {

// Money in ten thousands with two decimals: 1234567 becomes "123.46".
std::string TenThousands(double amount)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount / 10000);
    return text;
}

} // namespace

// Replays the fills of reports_ into a moving cost, buys as positive and sells as negative
// quantities. Such a cost depends on the order of the fills, and reports_ is grouped by order, so
// they are gathered and sorted by time first.
TMovingCost TFormFastTrader::DayBook() const
{
    struct TTimedFill {
        std::int64_t Time;
        double Quantity;
        double Price;
    };
    std::vector<TTimedFill> fills;
    const std::string code = symbol_ && symbol_->OrderSymbolRecord
        ? records::FieldString(symbol_->OrderSymbolRecord->Key.sno)
        : std::string();
    for (records::ReportEntry* entry : reports_) {
        for (std::int32_t i = 0; entry && i < records::RecordListCount(entry->Fills); ++i) {
            auto* fill = static_cast<records::EntrustRecord*>(records::RecordListItem(entry->Fills, i));
            if (!fill || fill->MatchedQty <= 0 || (fill->Side != 'B' && fill->Side != 'S'))
                continue;
            // A fill that names no symbol counts as the attached stock's; one that names another
            // is left out.
            if (fill->Symbol[0] && records::FieldString(fill->Symbol) != code)
                continue;
            double price = 0;
            // Price113 is preferred and Price is the fallback. A fill with neither is skipped,
            // which leaves the book's quantity short; RefreshPosition notices that by comparing it
            // with the open quantity.
            if (!FillPrice(records::FieldString(fill->Price113), price) &&
                !FillPrice(records::FieldString(fill->Price), price))
                continue;
            const double quantity = fill->Side == 'B' ? fill->MatchedQty : -fill->MatchedQty;
            // Time4 is multiplied by ten to sort together with OrderTime, which is used when Time4
            // is not positive.
            fills.push_back(
                {fill->Time4 > 0 ? fill->Time4 * std::int64_t(10) : std::int64_t(fill->OrderTime), quantity, price});
        }
    }
    // Stable, so fills with equal times keep the order in which they were gathered.
    std::stable_sort(fills.begin(), fills.end(),
                     [](const TTimedFill& a, const TTimedFill& b) { return a.Time < b.Time; });
    TMovingCost book;
    for (const TTimedFill& f : fills)
        book.Add(f.Quantity, f.Price);
    return book;
}

// True just for the symbol that was attached when the link went down. Another one entered
// meanwhile has no kept figures and is worked out as usual.
bool TFormFastTrader::PositionKept() const
{
    return positionKept_ && symbol_ && std::memcmp(&keptKey_, &symbol_->Key, sizeof keptKey_) == 0;
}

void TFormFastTrader::RefreshPosition()
{
    if (!symbol_)
        return;
    // The link's positions went with it: what was shown stays (greyed) rather than reading flat.
    if (PositionKept()) {
        Trace("stale position " + GridPosition->Cells(3, 0) + " " + GridPosition->Cells(1, 3) + " " +
                  GridPosition->Cells(3, 3) + " " + GridPosition->Cells(1, 0) + " " + GridPosition->Cells(3, 2) + " " +
                  GridPosition->Cells(1, 2),
              &lastPositionTrace_);
        // The cells keep their texts, so the repaint has to be asked for; the colour handler then
        // greys them.
        GridPosition->viewport()->update();
        return;
    }
    const records::ReserveRecord* reserve = ladder::SummarizeHolderPositions(reserves_, *symbol_);
    const TStockPositionSummary& s = symbol_->StockPosition;
    const std::int32_t unit = TradeUnit();
    // Quantities in lots while they are whole lots, else in shares: the odd-lot sessions' shares
    // (markets 3 and 13) count with the round lots'.
    const auto signedText = [unit](std::int64_t shares) {
        // Zero gets a plus as well; a minus comes with the number's own text.
        return (shares >= 0 ? "+" : "") + HoldingQuantityText(shares, unit);
    };
    // Bought less sold today. The first term is widened so that the sum is made in 64 bits. With
    // 3000 bought, 1000 sold and 200 odd-lot shares bought it is 2200, which is shown in shares
    // because it is not whole lots of 1000.
    GridPosition->SetCells(3, 0,
                           signedText(std::int64_t{s.CashBoughtToday} - s.CashSoldToday + s.Cash3And13BoughtToday -
                                      s.Cash3And13SoldToday));
    GridPosition->SetCells(1, 3, HoldingQuantityText(std::int64_t{s.CashYesterday} + s.Cash3And13Yesterday, unit));
    GridPosition->SetCells(3, 3, signedText(CashHoldingOf(s).Shares));

    // The day's trading of the stock: lots filled, money bought and sold in ten thousands, the
    // average price of what is still open and the profit of the day at the last price.
    const TDayFills d = symbol_->Key.exc == 1 ? DayFillsOf(reserve) : TDayFills{};
    // Turnover, not holding: 2000 bought and 2000 sold count as 4000, although nothing is open.
    GridPosition->SetCells(1, 0, HoldingQuantityText(d.Bought + d.Sold, unit));
    GridPosition->SetCells(1, 1, TenThousands(d.BoughtAmount));
    GridPosition->SetCells(3, 1, TenThousands(d.SoldAmount));
    // Positive when more was bought than sold today, negative when more was sold.
    const std::int64_t open = d.Bought - d.Sold;
    std::string average = "--";
    // The cost of what is still open by the holding's one cost rule, from the day's fills in
    // time order; the server's sums average every buy only while the fills do not tell it whole.
    const TMovingCost book = DayBook();
    // The book is used when its quantity equals the open one exactly. Say 3000 were bought for
    // 31500 and 1000 sold, so 2000 are open: a replay that also ends at 2000 gives the cost, while
    // one that ends at 1000 lacks fills, and the average is 31500 / 3000 = 10.50. With nothing
    // open it stays at dashes.
    if (open != 0 && book.Quantity() == static_cast<double>(open))
        average = ladder::AverageText(book.Cost(), symbol_->Decimals);
    else if (open > 0 && d.Bought > 0)
        average = ladder::AverageText(d.BoughtAmount / static_cast<double>(d.Bought), symbol_->Decimals);
    else if (open < 0 && d.Sold > 0)
        average = ladder::AverageText(d.SoldAmount / static_cast<double>(d.Sold), symbol_->Decimals);
    GridPosition->SetCells(3, 2, average);
    // NaN stands for no last price, so that a missing quote cannot value the open shares at 0.
    double last = std::numeric_limits<double>::quiet_NaN();
    if (TSymbol* quote = symbol_->QuoteWrapper(); quote && symbol_->QuoteRecord)
        last = quote->GetValue(fields::LAST);
    std::string profit = "--";
    // Bought 2000 for 21000, sold 1000 for 10600, last price 10.55: 10600 - 21000 + 1000 * 10.55 =
    // 150. For a short day open is negative, and the same sum takes off the cost of buying back. A
    // day without fills shows dashes, not 0.
    if (d.Bought != 0 || d.Sold != 0) {
        // What is still open counts at the last price; without one only a closed day shows.
        if (open == 0)
            profit = ladder::GroupedWhole(d.SoldAmount - d.BoughtAmount);
        else if (!std::isnan(last))
            profit = ladder::GroupedWhole(d.SoldAmount - d.BoughtAmount + static_cast<double>(open) * last);
    }
    GridPosition->SetCells(1, 2, profit);
    Trace("position " + GridPosition->Cells(3, 0) + " " + GridPosition->Cells(1, 3) + " " + GridPosition->Cells(3, 3) +
              " " + GridPosition->Cells(1, 0) + " " + GridPosition->Cells(3, 2) + " " + GridPosition->Cells(1, 2),
          &lastPositionTrace_);
}

// ---- notices -----------------------------------------------------------------------------------

void TFormFastTrader::OpenNotices(HWND handle)
{
    // noticeHandle_ goes along with each opening and closing; MDIChildDestroy takes a set one to
    // mean that notices are still open.
    ladder::OpenLadderNotices(noticeHandle_, handle, symbol_.get(), account_, true);
}

void TFormFastTrader::CloseNotices(HWND handle)
{
    ladder::CloseLadderNotices(noticeHandle_, handle, symbol_.get(), account_, true);
}

// Stops the notices but leaves symbol_ and account_ in place, so WakeUp can register for the same
// ones.
void TFormFastTrader::GoSleep()
{
    CloseNotices(Handle());
}

void TFormFastTrader::WakeUp()
{
    OpenNotices(Handle());
}

void TFormFastTrader::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    // The low byte is the format and the next one the subtype: 0x0113 is format 19, subtype 1.
    const int format = static_cast<int>(lParam & 0xFF);
    const int subtype = static_cast<int>((lParam >> 8) & 0xFF);
    if (format == 9 && subtype == 17) {
        if ((wParam & 0xFFFF) == 1)
            RefreshSymbolLabels();
        return;
    }
    // wParam carries the address of the quote record that changed. It is just compared with the
    // attached one, so notices for other symbols end here unread.
    if ((format != 19 && format != 89) || !symbol_ || !symbol_->QuoteRecord ||
        reinterpret_cast<records::TQuoteSymbolRecord*>(wParam) != symbol_->QuoteRecord)
        return;
    // A notice that changed no trade value costs no redraw; the same goes for the book below.
    if (subtype == 1 && symbol_->TradeChanged()) {
        RefreshLadder("", true, false, false);
        RefreshBoard();
        // The day's profit follows the last price.
        RefreshPosition();
    } else if (subtype == 5 && symbol_->BookChanged()) {
        RefreshLadder("", false, false, true);
    }
}

void TFormFastTrader::OnOrderNotice(WPARAM wParam, LPARAM lParam)
{
    // The low word is the category and the high word the function: 0x00020001 is function 2 of
    // category 1, a report whose fills are read too.
    const int category = static_cast<int>(wParam & 0xFFFF);
    const int function = static_cast<int>((wParam >> 16) & 0xFFFF);
    // A low word of 0xFFFF marks a notice without a record, so lParam is no pointer then; category
    // 1 passes null in its place.
    const bool marker = (lParam & 0xFFFF) == 0xFFFF;
    auto* report = reinterpret_cast<records::ReportEntry*>(lParam);
    switch (category) {
    case 1:
        if (function == 1 || function == 20 || function == 100)
            OnOrderReport(marker ? nullptr : report, false);
        else if (function == 2 || function == 21)
            OnOrderReport(marker ? nullptr : report, true);
        else if (function == 9 || function == 109)
            ReloadOrders();
        break;
    case 2:
        if (function == 2)
            RefreshSymbolLabels();
        else if ((function == 6 || function == 106) && (marker || function == 106)) {
            // The account's positions are in again after an outage: they replace what was kept.
            if (account_ && (!brokerlink::OnLine || brokerlink::OnLine()))
                positionKept_ = false;
            // Follows the clearing of positionKept_, because RefreshPosition leaves the old
            // figures standing while they count as kept.
            ReloadReserves();
        }
        break;
    case 9:
        if ((function == 1 && marker) || function == 11) {
            LoadAccounts();
            ReloadOrders();
        }
        break;
    case 21:
        if (function == 1)
            ReloadOrders();
        break;
    case 1001:
        if (function == 2) {
            // A repeated notice keeps the first key. Otherwise a symbol entered during the outage,
            // whose positions did not come in, would pass for one with kept figures.
            if (symbol_ && !positionKept_) {
                positionKept_ = true;
                keptKey_ = symbol_->Key;
            }
            // Has to follow the flag above: this reloads the reserves and refreshes the position,
            // which would overwrite the figures that are meant to stay.
            LoadAccounts();
            ReloadOrders();
        }
        break;
    default:
        break;
    }
}
