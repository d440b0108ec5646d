/*
 * Shows a modal form that cuts the quantity of a stock order or changes its price, and writes the
 * outcome into the caller's ticket. RunChangeOrderOfStock creates the form and calls Execute,
 * which keeps the request's pointers, fills the controls, registers for quotes and blocks in
 * ShowModal. Meanwhile WndProc redraws quotes through RefreshQuote, and clicks on them reach the
 * price edit through TakePrice. BitBtnOkClick checks the entries against a freshly read remainder
 * and changes the ticket only when they pass. GetRemainingLots divides shares into units and
 * BitBtnOkClick multiplies them back, so both must treat the same classes alike.
 */
#include "order/ticketkit/formchangeorderofstock.h"

#include "order/ticketkit/entrustmenttexts.h"
#include "order/ticketkit/moddelhelpers.h"
#include "order/ticketkit/ticketconfig.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"
#include "components/colorbutton.h"

#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/updown.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextBrowser>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

namespace qf = fields;

constexpr const char* kCaptionError = "下單訊息 - 改單錯誤";
constexpr const char* kCaptionPrice = "下單訊息 - 價格錯誤";

// Where the form stood when it was last closed; -1 until then.
int g_left = -1;
int g_top = -1;

// The price codes the emerging-stock market refuses, with their names.
struct TPriceCode {
    const char* Code;
    const char* Name;
};
// BitBtnOkClick compares these codes with the formatted price character by character, so the
// leading blanks count: " 0" is the market price and "0" the flat one.
constexpr TPriceCode kPriceCodes[] = {{"S0", "市價"},    {"+0", "漲停"},     {"0", "平盤"},
                                      {"-0", "跌停"},    {"T0", "範圍市價"}, {" 0a", "定盤價"},
                                      {" 0b", "零股價"}, {" 0", "市價"},     {"A0", "競價"}};
// The order must match the items of ComboBoxFordt, because Execute uses the position found here as
// the combo's index.
constexpr const char* kTimeInForce[] = {"ROD", "IOC", "FOK"};

using ticketkit::IntOf;
using ticketkit::TrimBlanks;

// Trailing zeros after a decimal point go, with a final point; any other character stops it.
void TrimPriceZeros(std::string& text)
{
    // Without this test a whole number would lose its own zeros, and "100" would shrink to "1".
    // With a point, "100.00" becomes "100" and "10.50" becomes "10.5".
    if (text.find('.') == std::string::npos)
        return;
    while (!text.empty() && (text.back() == '0' || text.back() == ' '))
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

std::string NormalisedPrice(const char* raw)
{
    // At most 31 characters are compared.
    std::string text = records::FieldString(raw, 31);
    if (text.empty())
        return text;
    // Market price has two spellings, "S0" and " 0"; folding the first into the second lets them
    // compare as equal.
    if (text[0] == 'S')
        return " 0";
    // A lone "0" and two-character codes with a sign are left as they are. A price without a
    // leading blank or zero, such as "12.50", is not trimmed here either; PriceTextsDiffer handles
    // it by comparing values.
    if (((text[0] == '+' || text[0] == '-') && text.size() > 2) || text[0] == ' ' ||
        (text[0] == '0' && text.size() > 1))
        TrimPriceZeros(text);
    return text;
}

std::string DateCaption(std::uint32_t yyyymmdd)
{
    char text[32];
    // Month and day are not padded, so March prints as 3, and a date of 0 gives "0/0/0", unlike
    // ticketkit::DateText with its "--".
    std::snprintf(text, sizeof text, "%u/%u/%u", yyyymmdd / 10000, (yyyymmdd / 100) % 100, yyyymmdd % 100);
    return text;
}

// Font and ground of a quote value against the reference and the limits.
void QuoteValueColors(TSymbol& quote, double value, TColor& font, TColor& back)
{
    font = clWhite;
    back = clBlack;
    const double prev = quote.GetValue(qf::PREV);
    // Without a value or a reference there is nothing to compare, so the defaults stay: white on
    // black.
    if (std::isnan(value) || std::isnan(prev))
        return;
    const bool limits = quote.HasPriceLimits();
    // The limit is tested before the plain rise, since a price at the upper limit is also above
    // the reference. With reference 100 and limits 110 and 90, 110 is black on red, 105 red, 100
    // white, 95 green and 90 black on green.
    if (limits && value >= quote.GetValue(qf::CEIL)) {
        font = clBlack;
        back = clRed;
    } else if (value > prev) {
        font = clRed;
    } else if (limits && value <= quote.GetValue(qf::FLOOR)) {
        font = clBlack;
        back = clGreen;
    } else if (value < prev) {
        font = clGreen;
    }
}

} // namespace

// A plain number text (blanks around it allowed); the bare "0" is the flat-price code, not a number.
static bool PlainNumber(const std::string& raw, double& value)
{
    const std::string text = TrimBlanks(raw);
    if (text.empty() || text == "0")
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must have been read as a number. For " 0a" strtod stops at the "a", so that
    // code is compared as text.
    return end && *end == 0;
}

bool TFormChangeOrderOfStock::PriceTextsDiffer(const char* a, const char* b)
{
    const std::string left = NormalisedPrice(a);
    const std::string right = NormalisedPrice(b);
    // The order's own price may come without the leading blank the price check writes: two
    // numbers of the same value are the same price.
    double x = 0, y = 0;
    // " 12.50" and "12.5" are both numbers of the same value and so do not differ. " 0" and "0"
    // are not numbers by PlainNumber and are compared as text, which keeps market and flat price
    // apart.
    if (PlainNumber(left, x) && PlainNumber(right, y))
        return x != y;
    return left != right;
}

TFormChangeOrderOfStock::TFormChangeOrderOfStock(TComponent* owner) : TForm(owner)
{
    SetName("FormChangeOrderOfStock");
    setObjectName("FormChangeOrderOfStock");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    SetKeyPreview(true);
    // The size has to be fixed before the end of the constructor, where width() and height() are
    // used to centre the form.
    setFixedSize(724, 500);
    FBookKeep = std::make_unique<TBookKeepInterface>();
    BuildControls();
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    OnShow = [this] {
        EditChangeQty->Clear();
        FocusEditor();
    };
    // It stays in front while it is open.
    OnDeactivate = [this] {
        // The timer waits for the next pass of the event loop, so the form is not raised in the
        // middle of its own deactivation. By then it may have been closed or deleted, which the
        // QPointer and the visibility test cover.
        QTimer::singleShot(0, this, [alive = QPointer<TFormChangeOrderOfStock>(this)] {
            if (alive && alive->isVisible()) {
                alive->raise();
                alive->activateWindow();
            }
        });
    };
    // The position is kept in file-level variables because the form itself goes away: caFree asks
    // for its deletion on closing, and the next form starts where this one stood.
    OnClose = [this](TCloseAction& action) {
        g_left = x();
        g_top = y();
        action = caFree;
    };
    OnDestroy = [this] {
        // The quote registrations go with the window.
        SubscribeQuote(nullptr);
        FBookKeep.reset();
        if (_FormChangeOrderOfStock == this)
            _FormChangeOrderOfStock = nullptr;
    };
    // A first opening is centred on the work area: with a work area 1920 wide starting at 0, the
    // left edge is (1920 - 724) / 2 = 598.
    if (g_left == -1 && g_top == -1) {
        const TRect work = Screen->WorkAreaRect();
        move(work.Left + (work.Width() - width()) / 2, work.Top + (work.Height() - height()) / 2);
    } else {
        move(g_left, g_top);
    }
}

// The handlers are dropped first because their lambdas use this object's members, which no longer
// exist once the base destructor runs. The global pointer is cleared here as well as in OnDestroy,
// so it does not dangle if that handler was not run.
TFormChangeOrderOfStock::~TFormChangeOrderOfStock()
{
    OnShortCut = nullptr;
    OnShow = nullptr;
    OnDeactivate = nullptr;
    OnClose = nullptr;
    OnDestroy = nullptr;
    if (_FormChangeOrderOfStock == this)
        _FormChangeOrderOfStock = nullptr;
}

void TFormChangeOrderOfStock::BuildControls()
{
    auto label = [this](QWidget* parent, const char* name, const std::string& caption, int x, int y, int w) {
        auto* l = new TLabel(this, parent);
        l->SetName(name);
        l->setObjectName(name);
        l->SetCaption(caption);
        l->SetBounds(x, y, w, 20);
        return l;
    };
    auto edit = [this](QWidget* parent, const char* name, int x, int y, int w) {
        auto* e = new TEdit(this, parent);
        e->SetName(name);
        e->setObjectName(name);
        e->SetBounds(x, y, w, 24);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    RadioButtonChangeQty = new TRadioButton(this, this);
    RadioButtonChangeQty->SetName("RadioButtonChangeQty");
    RadioButtonChangeQty->SetCaption("減量");
    RadioButtonChangeQty->SetBounds(16, 8, 80, 22);
    RadioButtonChangeQty->OnClick = [this](TComponent*) { ShowPage(false); };
    RadioButtonChangePnQ = new TRadioButton(this, this);
    RadioButtonChangePnQ->SetName("RadioButtonChangePnQ");
    RadioButtonChangePnQ->SetCaption("改價量");
    RadioButtonChangePnQ->SetBounds(110, 8, 90, 22);
    RadioButtonChangePnQ->OnClick = [this](TComponent*) { ShowPage(true); };

    auto* panel = new TPanel(this, this);
    panel->SetName("PanelChange");
    panel->SetBounds(0, 36, 724, 300);
    panel->SetBevelOuter(bvPanelNone);
    label(panel, "LabelAccountCaption", "帳號：", 16, 8, 60);
    LabelAccount = label(panel, "LabelAccount", "", 76, 8, 260);
    label(panel, "LabelSheetCaption", "委託書號：", 16, 32, 80);
    LabelSheet = label(panel, "LabelSheet", "", 96, 32, 120);
    label(panel, "LabelValidDateCaption", "交易日：", 220, 32, 60);
    LabelValidDate = label(panel, "LabelValidDate", "", 280, 32, 100);
    label(panel, "LabelSymbolCaption", "商品：", 16, 56, 60);
    LabelSymbol = label(panel, "LabelSymbol", "", 76, 56, 260);
    LabelTradeType = label(panel, "LabelTradeType", "", 16, 80, 60);
    LabelOrderType = label(panel, "LabelOrderType", "", 80, 80, 60);
    LabelBuyOrSell = label(panel, "LabelBuyOrSell", "", 144, 80, 60);
    LabelLeftQty = label(panel, "LabelLeftQty", "", 208, 80, 150);

    PagesChangeOrder = new QStackedWidget(panel);
    PagesChangeOrder->setObjectName("PagesChangeOrder");
    PagesChangeOrder->setGeometry(0, 108, 380, 150);
    auto* qtyPage = new TPanel(this, nullptr);
    qtyPage->SetName("PanelChangeQty");
    auto* pnqPage = new TPanel(this, nullptr);
    pnqPage->SetName("PanelChangePnQ");
    // The order of these two calls fixes the page indexes ShowPage relies on: 0 for the cut, 1 for
    // the price.
    PagesChangeOrder->addWidget(qtyPage);
    PagesChangeOrder->addWidget(pnqPage);
    label(qtyPage, "LabelPriceCaption", "委託價：", 16, 8, 70);
    LabelPrice = label(qtyPage, "LabelPrice", "", 86, 8, 120);
    label(qtyPage, "LabelCancelCaption", "取消數量：", 16, 40, 80);
    EditCancelQty = edit(qtyPage, "EditCancelQty", 96, 38, 90);
    // The arrows step within the remainder; a typed quantity is checked on OK.
    auto upDown = [this](QWidget* parent, const char* name, TEdit* edit) {
        auto* u = new TUpDown(this, parent);
        u->SetName(name);
        u->setObjectName(name);
        u->SetBounds(edit->x() + edit->width(), edit->y(), 16, edit->height());
        // Both limits start at 0, so the arrows have no range until ShowRemaining sets the maximum
        // to the order's remainder.
        u->SetMin(0);
        u->SetMax(0);
        u->SetAssociate(edit);
        return u;
    };
    UpDownCancelQty = upDown(qtyPage, "UpDownCancelQty", EditCancelQty);
    LabelUnitQty = label(qtyPage, "LabelUnitQty", "單位", 206, 40, 40);
    label(pnqPage, "LabelChangeQtyCaption", "改價數量：", 16, 8, 80);
    EditChangeQty = edit(pnqPage, "EditChangeQty", 96, 6, 90);
    UpDownChangeQty = upDown(pnqPage, "UpDownChangeQty", EditChangeQty);
    LabelUnitPnQ = label(pnqPage, "LabelUnitPnQ", "單位", 206, 8, 40);
    label(pnqPage, "LabelChangePriceCaption", "新價格：", 16, 40, 80);
    EditChangePrice = edit(pnqPage, "EditChangePrice", 96, 38, 90);
    ColorButtonMarket = new TColorButton(this, pnqPage);
    ColorButtonMarket->SetName("ColorButtonMarket");
    ColorButtonMarket->SetCaption("市價");
    ColorButtonMarket->setGeometry(190, 38, 50, 24);
    ColorButtonMarket->OnClick = [this](TColorButton*) { TakePrice("市價"); };
    LabelOrderPrice = label(pnqPage, "LabelOrderPrice", "", 246, 40, 130);
    label(pnqPage, "LabelFordtCaption", "委託條件：", 16, 72, 80);
    ComboBoxFordt = new TComboBox(this, pnqPage);
    ComboBoxFordt->SetName("ComboBoxFordt");
    ComboBoxFordt->SetBounds(96, 70, 90, 24);
    ComboBoxFordt->SetItems({"ROD", "IOC", "FOK"});
    ComboBoxFordt->SetItemIndex(0);

    PanelQuote = new TPanel(this, panel);
    PanelQuote->SetName("PanelQuote");
    PanelQuote->SetBounds(384, 4, 336, 290);
    PanelQuote->SetColor(clBlack);
    const char* names[] = {"成交", "參考", "最高", "最低", "漲停", "跌停"};
    // The three arrays run in parallel and must keep the same order. Entry i goes to column i % 2
    // and row i / 2, so the fifth, LabelCeil, lands in the left column of the third row at y = 28
    // + 2 * 24 = 76.
    TLabel** values[] = {&LabelLast, &LabelPrev, &LabelHigh, &LabelLow, &LabelCeil, &LabelFloor};
    const char* valueNames[] = {"LabelLast", "LabelPrev", "LabelHigh", "LabelLow", "LabelCeil", "LabelFloor"};
    LabelTime = label(PanelQuote, "LabelTime", "--", 8, 4, 160);
    LabelTime->SetFontColor(clWhite);
    for (int i = 0; i < 6; ++i) {
        const int col = i % 2, row = i / 2;
        TLabel* caption = label(PanelQuote, names[i], names[i], 8 + col * 164, 28 + row * 24, 40);
        caption->SetFontColor(clSilver);
        *values[i] = label(PanelQuote, valueNames[i], "--", 52 + col * 164, 28 + row * 24, 100);
        (*values[i])->SetFontColor(clWhite);
        (*values[i])->setCursor(Qt::PointingHandCursor);
    }
    // The caption is read at the time of the click, so the price taken is the one shown then.
    for (TLabel* l : {LabelLast, LabelHigh, LabelLow})
        l->OnClick = [this, l](TComponent*) { TakePrice(l->Caption()); };
    // These three hand over the price's word instead of the number displayed; the word is turned
    // into a code when OK is pressed.
    LabelPrev->OnClick = [this](TComponent*) { TakePrice("平盤"); };
    LabelCeil->OnClick = [this](TComponent*) { TakePrice("漲停"); };
    LabelFloor->OnClick = [this](TComponent*) { TakePrice("跌停"); };

    QuoteGrid = new TAdvStringGrid(this, PanelQuote);
    QuoteGrid->setObjectName("QuoteGrid");
    QuoteGrid->SetColCount(4);
    QuoteGrid->SetRowCount(6);
    QuoteGrid->setGeometry(8, 104, 320, 180);
    const char* heads[] = {"委買量", "買價", "賣價", "委賣量"};
    for (int c = 0; c < 4; ++c)
        QuoteGrid->SetCells(c, 0, heads[c]);
    QuoteGrid->OnClickCell = [this](TAdvStringGrid*, int row, int col) {
        if (row < 1)
            return;
        // A click on a quantity takes the price beside it: columns 0 and 1 give the bid in column
        // 1, columns 2 and 3 the ask in column 2. The header row is ignored.
        TakePrice(QuoteGrid->Cells(col <= 1 ? 1 : 2, row));
    };
    QuoteGrid->OnGetAlignment = [](TAdvStringGrid*, int row, int, TAlignment& h, TVAlignment& v) {
        h = row == 0 ? taCenter : taRightJustify;
        v = vtaCenter;
    };
    QuoteGrid->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                       TCellFont& font) {
        brush.Color = clBlack;
        font.Color = clWhite;
        if (row == 0) {
            font.Color = col < 2 ? clRed : clLime;
            return;
        }
        if (!FQuote)
            return;
        if (col == 0 || col == 3) {
            font.Color = clYellow;
            return;
        }
        TSymbol quote(FQuote);
        // This counts on the five bid ids, and likewise the five ask ids, being consecutive: row 3
        // of the bid column reads BID1 + 2.
        const int id = col == 1 ? qf::BID1 + row - 1 : qf::ASK1 + row - 1;
        // RefreshQuote writes the word for market price in this cell, so it gets a colour of its
        // own instead of one derived from a price.
        if (row == 1 && col == 1 && quote.BidHasMarketOrders()) {
            font.Color = clWhite;
            brush.Color = clMaroon;
        } else if (row == 1 && col == 2 && quote.AskHasMarketOrders()) {
            font.Color = clWhite;
            brush.Color = clGreen;
        } else {
            QuoteValueColors(quote, quote.GetValue(id), font.Color, brush.Color);
        }
    };

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setGeometry(8, 340, 708, 100);
    WebBrowser1->setContextMenuPolicy(Qt::NoContextMenu);
    WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    BitBtnOk = new TBitBtn(this, this);
    BitBtnOk->SetName("BitBtnOk");
    BitBtnOk->SetCaption("確定（＋, F12）");
    BitBtnOk->SetBounds(200, 452, 150, 36);
    BitBtnOk->OnClick = [this](TComponent*) { BitBtnOkClick(); };
    BitBtnCancel = new TBitBtn(this, this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetCaption("取消（－, Esc）");
    BitBtnCancel->SetBounds(374, 452, 150, 36);
    BitBtnCancel->OnClick = [this](TComponent*) { BitBtnCancelClick(); };

    RadioButtonChangeQty->SetChecked(true);
    // Calling this directly brings the flag, the visible page and the notes into line, whether or
    // not SetChecked raises OnClick.
    ShowPage(false);
}

// The flag is set before LoadHintPage runs, since the notes and the choice of the edit to focus
// both depend on the page.
void TFormChangeOrderOfStock::ShowPage(bool pricePage)
{
    FPricePage = pricePage;
    PagesChangeOrder->setCurrentIndex(pricePage ? 1 : 0);
    LoadHintPage();
}

void TFormChangeOrderOfStock::LoadHintPage()
{
    const bool price = PricePage();
    const std::string notes = price ? "1、修改數量欄位為空白時，代表整筆委託單改價。<br>2、改價數量不得大於剩餘量。<br>"
                                    : "1、取消數量不得為0，且不得大於剩餘量。";
    FHintHtml = std::string("<html><head><title>") + (price ? "改價量" : "改量") +
        "</title></head><body style=\"margin:2px 0 0 0\"><blockquote><font color=\"red\" size=\"4\"><b>"
        "注意：</b></font><br>" +
        notes + "</blockquote></body></html>";
    WebBrowser1->setHtml(QString::fromStdString(FHintHtml));
    // Each page change passes through here, so switching with the radio buttons also moves the
    // cursor to the new page's edit.
    FocusEditor();
}

void TFormChangeOrderOfStock::FocusEditor()
{
    // A hidden form gets no focus, so the call made while the controls are being built has no
    // effect; OnShow asks again.
    if (!isVisible())
        return;
    // On the price page the setting DefaultFocusControl chooses: 0, also the default, goes to the
    // price and any other value to the quantity.
    TEdit* edit = !PricePage()                                                ? EditCancelQty
        : ticketkit::ConfigInt("RecoverOrder", "DefaultFocusControl", 0) != 0 ? EditChangeQty
                                                                              : EditChangePrice;
    edit->setFocus();
    edit->SelectAll();
}

// Gives the remainder in the unit the edits use: whole units for classes 'C' and 'F', single
// shares otherwise. With a unit of 1000, 3000 shares become 3, and a part below one unit is
// dropped, so 2500 become 2. FNode, FTicket and FOrderSymbol must be set before the call; without
// the GetLeftQuantity binding the result is 0.
std::int32_t TFormChangeOrderOfStock::GetRemainingLots() const
{
    std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(FNode) : 0;
    const char cls = FTicket->ProductClass;
    const std::int32_t unit = TOrdSym(FOrderSymbol).GetTradeUnit();
    // A unit of 0 would divide by zero: such a symbol trades in single shares.
    if (cls == 'C' || cls == 'F')
        left /= unit > 0 ? unit : 1;
    return left;
}

// Returns 1 when the user confirms and 2 when the user cancels or the request, its report or its
// ticket is null. The request's pointers are kept without copying, so what they point to must
// outlive the modal loop; on OK the ticket is changed in place.
std::int32_t TFormChangeOrderOfStock::Execute(records::TModDelRequest* request, std::int32_t choice)
{
    if (!request || !request->Report || !request->Ticket)
        return 2;
    FRequest = request;
    FNode = request->Report;
    FTicket = request->Ticket;
    TOrderReport report(FNode);
    TEntrust order(report.GetEntrustRecord());
    const char cls = FTicket->ProductClass;

    // Class 'F' can only have its quantity cut: the price button is disabled here, and the cut
    // page is chosen below whatever the caller's choice says.
    RadioButtonChangePnQ->setEnabled(cls != 'F');
    RadioButtonChangePnQ->show();
    const bool cut = choice == 1 || cls == 'F';
    (cut ? RadioButtonChangeQty : RadioButtonChangePnQ)->SetChecked(true);
    ShowPage(!cut);
    const bool buy = FTicket->Side == 'B';
    for (const char* name : {"PanelChangeQty", "PanelChangePnQ"})
        if (auto* p = findChild<TPanel*>(name))
            p->SetColor(buy ? TColor(0xC0C0FF) : TColor(0xFFC0C0));
    LabelValidDate->SetFontColor(buy ? clRed : clBlue);
    LabelBuyOrSell->SetFontColor(buy ? clRed : clBlue);
    const std::string unitText = cls == 'D' || cls == 'L' ? "股" : "單位";
    LabelUnitQty->SetCaption(unitText);
    LabelUnitPnQ->SetCaption(unitText);

    FOrderSymbol = report.GetLegSymbolRecord(0);
    TOrdSym symbol(FOrderSymbol);
    const records::TSymbolKey key = symbol.GetKey();
    // When there is no symbol or no FindSymbol binding the form still opens, but without a quote;
    // TakePrice then ignores clicks.
    records::TQuoteSymbolRecord* found = FOrderSymbol && pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    // This can run only now, because GetRemainingLots reads the node, the ticket and the order
    // symbol set above.
    FRemaining = GetRemainingLots();
    FOrderPrice = ticketkit::BookText([&](char* buffer) {
        return bookkeep::FormatOrdPriceExB ? bookkeep::FormatOrdPriceExB(FTicket, buffer) : nullptr;
    });

    TOrderAcct account(report.GetAccountRecord());
    LabelAccount->SetCaption(plat::Cp950ToUtf8(FTicket->BranchCode.bytes) + "-" +
                             plat::Cp950ToUtf8(FTicket->AccountNo.bytes) + " " +
                             plat::Cp950ToUtf8(account.GetHolderName().bytes));
    LabelSheet->SetCaption(plat::Cp950ToUtf8(FTicket->SheetNo.bytes));
    LabelValidDate->SetCaption(DateCaption(TOrderExch(report.GetLegExchangeRecord(0)).GetTradeDate()));
    LabelSymbol->SetCaption(records::FieldString(key.sno) + " " + plat::Cp950ToUtf8(symbol.GetName().bytes));
    LabelTradeType->SetCaption(cls == 'C' ? "普通" : cls == 'D' || cls == 'L' ? "零股" : cls == 'F' ? "定價" : " -- ");
    const char trade = FTicket->TradeType;
    LabelOrderType->SetCaption(trade == '0'                       ? "現股"
                                   : trade == '1' || trade == '3' ? "融資"
                                   : trade == '2' || trade == '4' ? "融券"
                                   : trade == '7'                 ? "現沖賣"
                                                                  : " -- ");
    LabelBuyOrSell->SetCaption(FTicket->Side == 'B' ? "買進" : FTicket->Side == 'S' ? "賣出" : " -- ");
    // The arrows' maximum is still 0 on a new form, so it is raised to the remainder before the
    // cut's position is set to that same figure.
    ShowRemaining();
    LabelPrice->SetCaption(FOrderPrice);
    LabelOrderPrice->SetCaption("（委託價 " + FOrderPrice + "）");

    const std::string own = TrimBlanks(FTicket->TimeInForce.bytes);
    // An order whose condition matches none of the three falls back to index 0, ROD.
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (own == kTimeInForce[i])
            index = i;
    ComboBoxFordt->SetItemIndex(index);
    // The time condition and the market price button are open only to class 'C' outside
    // sub-exchange 4, the one for which BitBtnOkClick refuses the codes in kPriceCodes.
    const bool fordt = cls == 'C' && FTicket->SubExchange != 4;
    ComboBoxFordt->setEnabled(fordt);
    ColorButtonMarket->setVisible(fordt);
    // The cut starts at the whole remainder.
    UpDownCancelQty->SetPosition(FRemaining);
    EditCancelQty->SetText(std::to_string(FRemaining));
    // An empty quantity is meaningful on the price page: it stands for the whole remainder.
    EditChangeQty->Clear();
    EditChangePrice->Clear();
    SetCaption("改單 - " + LabelSymbol->Caption());

    // RefreshQuote draws from FQuote, so the new record has to be in place first.
    SubscribeQuote(found);
    RefreshQuote();
    const TModalResult result = ShowModal();
    return result == mrOk ? 1 : 2;
}

// Moves the window's registrations from the old record to the new one; nullptr only gives them up.
// The same record again does nothing, which avoids registering twice. The old record is closed
// before FQuote is replaced, since the close calls need it, and each binding is tested because it
// may not be loaded.
void TFormChangeOrderOfStock::SubscribeQuote(records::TQuoteSymbolRecord* record)
{
    if (FQuote == record)
        return;
    // The trades come to a symbol's windows, the book to its bid/ask windows: the form shows both.
    if (FQuote) {
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(Handle(), FQuote);
        if (pricelink::CloseBidAsk)
            pricelink::CloseBidAsk(Handle(), FQuote);
    }
    FQuote = record;
    if (FQuote) {
        if (pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(Handle(), FQuote);
        if (pricelink::RegisterBidAsk)
            pricelink::RegisterBidAsk(Handle(), FQuote);
    }
}

void TFormChangeOrderOfStock::RefreshQuote()
{
    TSymbol quote(FQuote);
    // The ticket may not be set yet; class 0 then matches none of the odd-lot tests.
    const char cls = FTicket ? FTicket->ProductClass : 0;
    // Odd lots show the board lot's book.
    if ((cls == 'D' || cls == 'L') && FQuote && quote.GetBaseSymbolRecord())
        quote.Attach(quote.GetBaseSymbolRecord());
    auto text = [&](int id) { return TrimBlanks(quote.GetText(id).bytes); };
    for (int row = 1; row <= 5; ++row) {
        QuoteGrid->SetCells(0, row, text(qf::BIDSIZE1 + row - 1));
        // Only the best row can stand for market orders. Its cell then shows the word, which a
        // click passes on to the price edit like any other cell text.
        QuoteGrid->SetCells(1, row, row == 1 && quote.BidHasMarketOrders() ? "市價" : text(qf::BID1 + row - 1));
        QuoteGrid->SetCells(2, row, row == 1 && quote.AskHasMarketOrders() ? "市價" : text(qf::ASK1 + row - 1));
        QuoteGrid->SetCells(3, row, text(qf::ASKSIZE1 + row - 1));
    }
    LabelTime->SetCaption(quote.GetTimeText(qf::TTIME, 0).bytes);
    LabelLast->SetCaption(text(qf::LAST));
    LabelPrev->SetCaption(text(qf::PREV));
    LabelHigh->SetCaption(text(qf::HIGH));
    LabelLow->SetCaption(text(qf::LOW));
    // An initial public offering shows "--" for both limits, and their labels are disabled so that
    // a click cannot enter a limit price.
    const bool ipo =
        FOrderSymbol && bookkeep::IsInitialPublicOffering && bookkeep::IsInitialPublicOffering(FOrderSymbol);
    LabelCeil->SetCaption(ipo ? "--" : text(qf::CEIL));
    LabelFloor->SetCaption(ipo ? "--" : text(qf::FLOOR));
    LabelCeil->setEnabled(!ipo);
    LabelFloor->setEnabled(!ipo);
    const int ids[] = {qf::LAST, qf::HIGH, qf::LOW};
    TLabel* labels[] = {LabelLast, LabelHigh, LabelLow};
    for (int i = 0; i < 3; ++i) {
        TColor font = clWhite, back = clBlack;
        QuoteValueColors(quote, quote.GetValue(ids[i]), font, back);
        labels[i]->SetFontColor(font);
        labels[i]->SetColor(back);
        // A black ground is left transparent because the panel behind is black already; only the
        // limit colours are painted.
        labels[i]->SetTransparent(back == clBlack);
    }
    // The grid's colours are worked out in OnGetCellColor while painting, so a repaint is asked
    // for even if the texts stayed the same.
    QuoteGrid->viewport()->update();
}

// Enters a clicked price, but only on the price page and with a quote attached; "--" marks a
// missing value and is not a price.
void TFormChangeOrderOfStock::TakePrice(const std::string& text)
{
    if (!PricePage() || !FQuote)
        return;
    if (text == "--")
        return;
    EditChangePrice->SetText(text);
}

LRESULT TFormChangeOrderOfStock::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUOTEUPDATE) {
        const int format = QuoteNoticeFormat(lParam);
        const int subtype = QuoteNoticeSubtype(lParam);
        if (format == 1 || format == 5 || (format == 19 && (subtype == 1 || subtype == 5))) {
            auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(wParam);
            // The record from the message is compared by address and not read. The base symbol
            // counts as well, because RefreshQuote shows its book for odd lots.
            if (FQuote && record && (record == FQuote || record == TSymbol(FQuote).GetBaseSymbolRecord()))
                RefreshQuote();
        }
        // A quote notice ends here even when its format or record does not concern the form.
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TFormChangeOrderOfStock::FormShortCut(WORD key, TShiftState, bool& handled)
{
    switch (key) {
    case VK_RETURN:
        handled = true;
        // Enter moves between the two edits of the price page. On the cut page it does nothing,
        // but it still counts as handled.
        if (PricePage())
            (EditChangeQty->hasFocus() ? EditChangePrice : EditChangeQty)->setFocus();
        break;
    case VK_ESCAPE:
        handled = true;
        BitBtnCancelClick();
        break;
    case 43:
    case VK_ADD:
        handled = true;
        // With an empty price the first press only fills in the upper limit, and a second one
        // confirms. On the cut page the key confirms at once.
        if (PricePage() && TrimBlanks(EditChangePrice->Text()).empty())
            EditChangePrice->SetText("漲停");
        else
            BitBtnOkClick();
        break;
    case 45:
    case VK_SUBTRACT:
        handled = true;
        // This mirrors the plus key: an empty price gets the lower limit, otherwise the key
        // cancels.
        if (PricePage() && TrimBlanks(EditChangePrice->Text()).empty())
            EditChangePrice->SetText("跌停");
        else
            BitBtnCancelClick();
        break;
    case VK_F12:
        handled = true;
        BitBtnOkClick();
        break;
    default:
        break;
    }
}

// The message box comes first because it takes the focus while open. Afterwards the restored text
// is selected, so the next key typed replaces it.
void TFormChangeOrderOfStock::Refuse(const char* text, const char* caption, TEdit* edit, const std::string& restore)
{
    MessageBox(Handle(), text, caption, MB_OK | MB_TOPMOST);
    edit->SetText(restore);
    edit->setFocus();
    edit->SelectAll();
}

void TFormChangeOrderOfStock::ShowRemaining()
{
    LabelLeftQty->SetCaption("（剩餘量 " + std::to_string(FRemaining) + "）");
    // A lower maximum would rewrite the edits: they keep what they hold.
    const std::string cut = EditCancelQty->Text(), change = EditChangeQty->Text();
    // A typed 5 stays in the edit even if the remainder has dropped to 3, so BitBtnOkClick can
    // refuse it with a message instead of quietly acting on 3.
    UpDownCancelQty->SetMax(FRemaining);
    UpDownChangeQty->SetMax(FRemaining);
    EditCancelQty->SetText(cut);
    EditChangeQty->SetText(change);
}

// Each failed check returns with the form still open and before this method has written to the
// ticket, so the user can correct the entry or cancel. Only the last steps fill the ticket and end
// the modal loop.
void TFormChangeOrderOfStock::BitBtnOkClick()
{
    // The remainder is read again because it can have changed since the form was filled.
    FRemaining = GetRemainingLots();
    ShowRemaining();
    const char cls = FTicket->ProductClass;
    std::int32_t acted = 0;
    if (!PricePage()) {
        acted = IntOf(EditCancelQty->Text(), 0);
        if (acted < 1 || acted > FRemaining) {
            // The "nothing left" message needs a positive entry against a remainder of 0; an entry
            // of 0 gets the wrong-quantity message even then.
            Refuse(FRemaining == 0 && acted > FRemaining ? "刪改單錯誤，已無剩餘量！" : "取消數量錯誤！", kCaptionError,
                   EditCancelQty, std::to_string(FRemaining));
            return;
        }
        FTicket->PriceChangeFlag = 'N';
    } else {
        acted = IntOf(EditChangeQty->Text(), 0);
        if (acted > FRemaining) {
            Refuse("改價數量不得大於剩餘量！", kCaptionError, EditChangeQty, std::to_string(FRemaining));
            return;
        }
        // A quantity of 0 or less is not refused on this page but taken as the whole remainder:
        // with 5 left, 0 acts on 5.
        if (acted <= 0)
            acted = FRemaining;
        // strchr also finds the terminating zero of its string, so class 0 would pass as a match
        // without the second test.
        if (!std::strchr("CDFL", cls) || cls == 0)
            return;
        char result[32] = {};
        auto refusePrice = [this] {
            EditChangePrice->Clear();
            EditChangePrice->setFocus();
        };
        if (!FBookKeep->FormatPriceStringTEx(FOrderSymbol, static_cast<BYTE>(cls), EditChangePrice, result, 1)) {
            refusePrice();
            return;
        }
        // The comparison uses the formatted code, not the text typed, so 12.50 is refused for an
        // order already at 12.5.
        if (!PriceTextsDiffer(result, FTicket->Price.bytes.c_str())) {
            MessageBox(Handle(), "修改價格不可等於委託價！", kCaptionError, MB_OK | MB_TOPMOST);
            refusePrice();
            return;
        }
        if (FTicket->SubExchange == 4) {
            for (const TPriceCode& code : kPriceCodes) {
                // Only exact codes are refused, so ordinary numbers pass. A result of "+0", for
                // example, is reported with the name stored beside that code.
                if (std::strcmp(result, code.Code) == 0) {
                    const std::string text = std::string("價格錯誤：委託價格不支援「") + code.Name + "」";
                    MessageBox(Handle(), text.c_str(), kCaptionPrice, MB_OK | MB_TOPMOST);
                    refusePrice();
                    return;
                }
            }
        }
        BYTE warning = 0;
        bool warned = false;
        if (cls != 'F' && bookkeep::IsInitialPublicOffering && bookkeep::IsInitialPublicOffering(FOrderSymbol)) {
            TOrderReport report(FNode);
            TOrderExch exchange(report.GetLegExchangeRecord(0));
            TOrdSym symbol(FOrderSymbol);
            // This records that the check was run, so the ticket's warning level is touched only
            // after a check that also returned a level other than 0.
            warned = true;
            // The check reads the price words in the order server's code page.
            const std::string typed = plat::Utf8ToCp950(EditChangePrice->Text());
            if (!FBookKeep->CheckOrdWarn(&exchange, report.GetAccountRecord(), &symbol, &warning, typed.c_str())) {
                refusePrice();
                return;
            }
        }
        // All price checks are passed here, so from this line on the ticket may be changed. The
        // flag 'S' marks a price change, where the cut page sets 'N'.
        FTicket->Price = records::CodePageText(result);
        FTicket->PriceChangeFlag = 'S';
        if (warned && warning)
            FTicket->WarningLevel = warning;
        // Only class 'C' takes the condition from the combo and can become a market order, when
        // the code is "S0". The other classes keep their condition and are sent as limit orders.
        if (cls == 'C') {
            FTicket->TimeInForce = records::CodePageText(ComboBoxFordt->Text());
            FTicket->PriceType = records::CodePageText(std::strcmp(result, "S0") == 0 ? "MKT" : "LMT");
        } else {
            FTicket->PriceType = records::CodePageText("LMT");
        }
    }
    // CancelQty gets the quantity acted on and OrderQty what is left of the remainder: cutting 2
    // of 5 gives 2 and 3, and a price change with an empty quantity gives 5 and 0.
    FTicket->CancelQty = acted;
    FTicket->OrderQty = FRemaining - acted;
    const std::int32_t unit = TOrdSym(FOrderSymbol).GetTradeUnit();
    // This undoes the division in GetRemainingLots: with a unit of 1000, 2 and 3 become 2000 and
    // 3000 shares. A unit of 0 was treated there as 1, so here the figures stay as they are.
    if ((cls == 'C' || cls == 'F') && unit > 0) {
        FTicket->CancelQty *= unit;
        FTicket->OrderQty *= unit;
    }
    SetModalResult(mrOk);
}

// Nothing has to be undone, since this form writes to the ticket only in an accepted OK; Execute
// returns 2.
void TFormChangeOrderOfStock::BitBtnCancelClick()
{
    SetModalResult(mrCancel);
}

std::int32_t RunChangeOrderOfStock(TComponent* owner, records::TModDelRequest* request, std::int32_t choice)
{
    // An existing form is reused, so the global must hold nothing but a TFormChangeOrderOfStock;
    // the cast below relies on that.
    if (!_FormChangeOrderOfStock)
        _FormChangeOrderOfStock = CreateForm<TFormChangeOrderOfStock>(owner);
    QPointer<TFormChangeOrderOfStock> form(static_cast<TFormChangeOrderOfStock*>(_FormChangeOrderOfStock));
    const std::int32_t result = form->Execute(request, choice);
    // Closing the form with caFree may already have deleted it during Execute. The QPointer turns
    // null in that case and prevents a second release.
    if (form)
        form->Free();
    return result;
}
