/*
 * Shows a stay-on-top dialog that changes or deletes one order and writes the outcome into the
 * caller's request and ticket. RunModDelOrder passes the request to ShowRequest, which lets
 * SetupTicket or SetupReport fill the rows, lays them out and blocks in the modal loop. The
 * confirm button leads to TicketCheck or ReportCheck, which compare edits with the starting texts
 * kept in their hints, have the price formatted by the bookkeeping interface and fill the ticket;
 * a refusal keeps the dialog open. Ticket, symbol, quote and trade unit are members shared by
 * set-up, checks and price steppers, so set-up must come first.
 */
#include "order/ticketkit/formmoddelorder.h"

#include "order/ticketkit/entrustmenttexts.h"
#include "order/ticketkit/formpriceref.h"
#include "order/ticketkit/formpricetable.h"
#include "order/ticketkit/moddelhelpers.h"
#include "order/ticketkit/ticketconfig.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/entrust.h"
#include "common/base/attendant.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"
#include "common/records/tradeinforecords.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/core/winmessages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/updown.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kUnchanged = "欄位數值相同,未異動！";
// Timer1Timer looks for the part "下單訊息(M)" in the captions of open message boxes to decide which
// box to bring forward. This caption and kCaptionErrorM contain it, kCaptionError does not, so
// rewording them changes which boxes are raised.
constexpr const char* kCaptionCancelled = "下單訊息(M) - 改單取消";
constexpr const char* kCaptionErrorM = "下單訊息(M) - 改單錯誤";
constexpr const char* kCaptionError = "下單訊息 - 改單錯誤";
constexpr int kRowHeight = 28;
constexpr int kWidth = 330;

using ticketkit::TrimBlanks;

// Record texts are held in code page 950 while labels and edits take UTF-8, so a record text
// passes through here before it is shown. Fields compared with plain ASCII codes such as "MKT" or
// "OCO" are read from their bytes directly.
std::string Utf8(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// An integer of an edit; fallback when the text is not one.
std::int32_t IntOf(const TEdit* edit, std::int32_t fallback)
{
    return ticketkit::IntOf(edit->Text(), fallback);
}

// An exact text comparison with the starting text: "100" against a hint of "100.0" counts as
// changed. The set-up methods must therefore store the hints after their last write to the edits.
// SamePriceText is the more lenient test that ReportCheck uses for the price.
bool Unchanged(const TEdit* edit)
{
    return edit->Text() == edit->Hint();
}

// Writes a price text into the request's 21 bytes, always terminated.
void PutNewPrice(records::TModDelRequest* request, const std::string& text)
{
    // Clearing the whole field first and copying at most 20 of its 21 bytes keeps the final byte
    // zero, since strncpy adds no terminator when the source fills the limit.
    std::memset(request->NewPrice, 0, sizeof request->NewPrice);
    std::strncpy(request->NewPrice, text.c_str(), sizeof request->NewPrice - 1);
}

// The caption of the quantity row for a product class.
const char* QuantityCaption(char cls)
{
    // The caption tells which unit the quantity edit holds. Classes C and F are entered in trade
    // units, so the set-up methods divide by FUnit and the checks multiply by it again; the other
    // classes are shown and stored as they are.
    return cls == 'C' || cls == 'F' ? "委託單位："
        : cls == 'D' || cls == 'L'  ? "委託股數："
        : cls == 'O' || cls == 'T'  ? "委託口數："
        : cls == 'S'                ? "委託餘量："
                                    : "委託數量：";
}

// Collects what a BrokerLink list call hands out.
void CollectItem(void* item, void* data)
{
    // Callback shape shared by the exchange category and trust type listings: data must point to a
    // std::vector<void*> that outlives the listing call. Null items are dropped, so users of the
    // vector can cast its entries without a test.
    if (item)
        static_cast<std::vector<void*>*>(data)->push_back(item);
}

// Exchanges whose price checks need no exchange category.
bool HomeExchange(int exchange)
{
    // Everything below 3 counts, 0 included, as does 12. For other exchanges the callers first
    // have to find an exchange category, and they give up when there is none.
    return exchange < 3 || exchange == 12;
}

// Digits and the decimal point: what the numerator and quantity edits let through.
void NumericKeys(TEdit* edit)
{
    // The edit is the validator's parent and deletes it with itself. The pattern limits
    // characters, not form: "1.2.3" or an empty text still passes, so the readers of these edits
    // parse with a fallback value.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), edit));
}

// A real-number text without superfluous zeros.
std::string RealText(double value, int decimals)
{
    // Rounding to the given number of decimals hides the binary residue left by adding ticks: 0.1
    // + 0.2 with 2 decimals prints as "0.30" and is returned as "0.3".
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return TrimTrailingZeros(text);
}

} // namespace

TFormModDelOrder::TFormModDelOrder(TComponent* owner) : TForm(owner)
{
    SetName("FormModDelOrder");
    setObjectName("FormModDelOrder");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Key preview lets the form see keys before the focused edit does, which FormShortCut relies
    // on for its confirm, cancel and focus keys.
    SetKeyPreview(true);
    BuildControls();
    Timer1 = new QTimer(this);
    Timer1->setInterval(FocusInterval);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    // Closing stops the focus timer and asks for the form to be freed, so a dialog serves a single
    // showing. RunModDelOrder therefore holds it through a guarded pointer.
    OnClose = [this](TCloseAction& action) {
        Timer1->stop();
        action = caFree;
    };
    // The message box registration is withdrawn through FBookKeep with the window handle, so this
    // has to happen before FBookKeep is reset and while the handle still exists. Clearing the
    // global lets the next RunModDelOrder create a new dialog; the comparison protects a newer
    // instance that may already be stored there.
    OnDestroy = [this] {
        Timer1->stop();
        if (FBookKeep)
            FBookKeep->RemoveMsgBox(Handle());
        FBookKeep.reset();
        if (_FormModDelOrder == this)
            _FormModDelOrder = nullptr;
    };
}

// The handlers capture this. Dropping them first keeps the base class destructor from calling into
// a form whose own members are already gone. The global is cleared here as well, for a destruction
// that did not pass through OnDestroy.
TFormModDelOrder::~TFormModDelOrder()
{
    OnShortCut = nullptr;
    OnClose = nullptr;
    OnDestroy = nullptr;
    if (_FormModDelOrder == this)
        _FormModDelOrder = nullptr;
}

// Creates the controls once with their default places; visibility and final positions are decided
// per request by the set-up methods and LayoutRows. The object names matter: the row panels are
// later looked up by name, so renaming "PanelQty" or "PanelSQty" here would make those lookups
// return null, and their results are used without a test.
void TFormModDelOrder::BuildControls()
{
    auto label = [this](QWidget* parent, const char* name, const std::string& caption, int x, int w) {
        return ticketkit::MakeRowLabel(this, parent, name, caption, x, w);
    };
    auto edit = [this](QWidget* parent, const char* name, int x, int w, bool digits) {
        return ticketkit::MakeRowEdit(this, parent, name, x, w, digits);
    };
    PanelMain = new TPanel(this, this);
    PanelMain->SetName("PanelMain");
    PanelMain->SetBevelOuter(bvPanelNone);
    Label1 = label(PanelMain, "Label1", "改  單", 0, kWidth);
    ticketkit::SetTitleStyle(Label1);
    Label1->SetBounds(0, 4, kWidth, 30);

    auto row = [this](const char* name) { return ticketkit::MakeRowPanel(this, PanelMain, name, kWidth, kRowHeight); };
    TPanel* account = row("PanelAccount");
    label(account, "Label3", "帳    號：", 10, 80);
    LabelCSEQ = label(account, "LabelCSEQ", "", 90, 230);
    TPanel* symbol = row("PanelSymbol");
    label(symbol, "Label4", "商品名稱：", 10, 80);
    LabelSno = label(symbol, "LabelSno", "", 90, 230);
    TPanel* price = row("PanelPrice");
    Label5 = label(price, "Label5", "價    位：", 10, 80);
    LabelPrice = label(price, "LabelPrice", "", 90, 80);
    LabelPriceTo = label(price, "LabelPriceTo", "改為", 172, 30);
    EditPrice = edit(price, "EditPrice", 204, 70, false);
    EditPrice->SetMaxLength(8);
    // The numerator edit, the denominator label and the price stepper are all created at x 276.
    // They overlap until LayoutRows moves the shown ones side by side.
    EtDenominator = edit(price, "EtDenominator", 276, 30, true);
    LabelDenominator = label(price, "LabelDenominator", "", 276, 30);
    UpDownPrice = new TUpDown(this, price);
    UpDownPrice->SetName("UpDownPrice");
    UpDownPrice->SetBounds(276, 2, 16, 24);
    UpDownPrice->SetMin(-32768);
    UpDownPrice->SetMax(32767);
    // The stepper has no edit attached. A click passes just its direction on, and
    // UpDownPriceChangingEx works out the new price from the tick table, because the step depends
    // on the price itself.
    UpDownPrice->OnClick = [this](TComponent*, TUDBtnType button) { UpDownPriceChangingEx(button == btNext); };
    NumericKeys(EtDenominator);
    SpeedButton2 = new TSpeedButton(this, price);
    SpeedButton2->SetName("SpeedButton2");
    SpeedButton2->setText("▼");
    SpeedButton2->SetHint("參考價");
    SpeedButton2->SetBounds(300, 2, 24, 24);
    SpeedButton2->OnClick = [this](TComponent*) { OpenPriceTable(); };

    TPanel* qty = row("PanelQty");
    Label6 = label(qty, "Label6", "委託數量：", 10, 80);
    LabelQty = label(qty, "LabelQty", "", 90, 80);
    Label8 = label(qty, "Label8", "取消", 172, 30);
    EditQty = edit(qty, "EditQty", 204, 70, true);
    EditQty->SetMaxLength(5);
    NumericKeys(EditQty);
    UpDownQty = new TUpDown(this, qty);
    UpDownQty->SetName("UpDownQty");
    UpDownQty->SetBounds(276, 2, 16, 24);
    UpDownQty->Hide();
    TPanel* second = row("PanelSQty");
    Label2 = label(second, "Label2", "顯示數量：", 10, 80);
    LabelSQty = label(second, "LabelSQty", "", 90, 80);
    LabelSQtyTo = label(second, "LabelSQtyTo", "改為", 172, 30);
    EditSQty = edit(second, "EditSQty", 204, 70, true);
    EditSQty->SetMaxLength(5);
    NumericKeys(EditSQty);
    PanelOCO = row("PanelOCO");
    // This panel holds two lines, touch price above chase price, so it is two rows high and the
    // controls of the second line are shifted down by kRowHeight. LayoutRows uses the panel's real
    // height and needs no special case for it.
    PanelOCO->SetHeight(2 * kRowHeight);
    label(PanelOCO, "Label9", "觸價價格：", 10, 80);
    LabelStopPrice = label(PanelOCO, "LabelStopPrice", "", 90, 80);
    EditStopPrice = edit(PanelOCO, "EditStopPrice", 204, 70, true);
    auto* chase = label(PanelOCO, "Label10", "追價價格：", 10, 80);
    chase->SetTop(4 + kRowHeight);
    LabelRecoverPrice = label(PanelOCO, "LabelRecoverPrice", "", 90, 80);
    LabelRecoverPrice->SetTop(4 + kRowHeight);
    EditRecoverPrice = edit(PanelOCO, "EditRecoverPrice", 204, 70, true);
    EditRecoverPrice->SetTop(2 + kRowHeight);
    UpDownStopPrice = new TUpDown(this, PanelOCO);
    UpDownStopPrice->SetName("UpDownStopPrice");
    UpDownStopPrice->SetBounds(276, 2, 16, 24);
    UpDownStopPrice->OnClick = [this](TComponent*, TUDBtnType button) {
        UpDownStopPriceChangingEx(false, button == btNext);
    };
    UpDownRecoverPrice = new TUpDown(this, PanelOCO);
    UpDownRecoverPrice->SetName("UpDownRecoverPrice");
    UpDownRecoverPrice->SetBounds(276, 2 + kRowHeight, 16, 24);
    UpDownRecoverPrice->OnClick = [this](TComponent*, TUDBtnType button) {
        UpDownStopPriceChangingEx(true, button == btNext);
    };
    PanelOCO->Hide();

    PanelActBtn = new TPanel(this, this);
    PanelActBtn->SetName("PanelActBtn");
    PanelActBtn->SetBevelOuter(bvPanelNone);
    BitBtn1 = new TBitBtn(this, PanelActBtn);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetCaption("確 定(＋,F12)");
    BitBtn1->OnClick = [this](TComponent*) { BitBtn1Click(); };
    BitBtn2 = new TBitBtn(this, PanelActBtn);
    BitBtn2->SetName("BitBtn2");
    BitBtn2->SetCaption("取 消(－,Esc)");
    BitBtn2->OnClick = [this](TComponent*) { BitBtn2Click(); };

    // The four price edits share one key handler. The edit is captured by value as e, so each
    // handler keeps its own edit after the loop has ended.
    for (TEdit* e : {EditPrice, EtDenominator, EditStopPrice, EditRecoverPrice})
        e->OnKeyDown = [this, e](TComponent*, WORD& key, TShiftState) { EditPriceKeyDown(e, key); };
    // A quantity above 99999 is capped; the display quantity follows the quantity.
    EditQty->OnChange = [this](TComponent*) {
        // An empty or non-numeric text reads as 0 and is left alone, so the user can clear the
        // field while typing.
        if (IntOf(EditQty, 0) > 99999)
            EditQty->SetText("99999");
        // Because the second quantity is overwritten here, the set-up methods write EditQty first
        // and EditSQty after it; in the reverse order the ticket's own second quantity would be
        // lost.
        EditSQty->SetText(EditQty->Text());
    };
    EditSQty->OnChange = [this](TComponent*) {
        if (IntOf(EditSQty, 0) > 99999)
            EditSQty->SetText("99999");
    };
}

// Works on isHidden, the explicit hide flag, because the dialog is not on screen yet and isVisible
// would be false for every control. It must run after the visibility of all rows and price
// controls is settled.
void TFormModDelOrder::LayoutRows()
{
    // Hidden rows take no space; the price controls close up behind the visible ones.
    int x = 204 + EditPrice->width() + 2;
    for (QWidget* w : {static_cast<QWidget*>(EtDenominator), static_cast<QWidget*>(LabelDenominator),
                       static_cast<QWidget*>(UpDownPrice), static_cast<QWidget*>(SpeedButton2)}) {
        if (w->isHidden())
            continue;
        // Each shown control takes the next free place with a 2 pixel gap. Starting from x = 204 +
        // 70 + 2 = 276, a lone 24 pixel button ends with x at 302. With numerator, denominator,
        // stepper and button shown, x runs 276, 308, 340, 358, 384.
        w->move(x, w->y());
        x += w->width() + 2;
    }
    int top = 38;
    const char* rows[] = {"PanelAccount", "PanelSymbol", "PanelPrice", "PanelQty", "PanelSQty", "PanelOCO"};
    for (const char* name : rows) {
        auto* p = PanelMain->findChild<TPanel*>(name, Qt::FindDirectChildrenOnly);
        if (!p || p->isHidden())
            continue;
        // Rows stack from y = 38, below the title. Four visible rows of 28 pixels end at 38 + 112
        // = 150, which gives a main panel of 156 and a dialog height of 150 + 6 + 44 = 200.
        p->SetTop(top);
        top += p->height();
    }
    // The width grows when the price controls need it: x at 302 stays within the default 330,
    // while x at 384 gives a width of 390.
    const int width = std::max(kWidth, x + 6);
    PanelMain->SetBounds(0, 0, width, top + 6);
    Label1->SetWidth(width);
    PanelActBtn->SetBounds(0, top + 6, width, 44);
    // The buttons sit either side of the panel's centre, one pixel from it.
    BitBtn1->SetBounds(width / 2 - 1 - 130, 6, 130, 32);
    BitBtn2->SetBounds(width / 2 + 1, 6, 130, 32);
    setFixedSize(width, top + 6 + 44);
}

// A fraction symbol is quoted as a whole number plus a numerator over a fixed denominator. When
// display scaling is active the price is treated as a plain decimal even though a denominator
// exists. Without an order symbol the answer is false.
bool TFormModDelOrder::IsFractionSymbol() const
{
    TOrdSym symbol(FOrderSymbol);
    return FOrderSymbol && symbol.GetDenominator() != 0 && !symbol.IsDisplayScalingActive();
}

// Exchanges 1, 2 and 12 are looked up by product class and quote. Any other exchange needs its
// category: the record is searched under the category's own code first, then under "ALL" as the
// exchange-wide entry. Null is a possible result, either for want of a category or because nothing
// matched.
records::ExchangeInfoRecord* TFormModDelOrder::ExchangeInfo(char productClass, int exchange,
                                                            records::TQuoteSymbolRecord* quote,
                                                            records::TExchCateData* category) const
{
    if (exchange == 1 || exchange == 2 || exchange == 12)
        return bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(productClass, quote) : nullptr;
    if (!category)
        return nullptr;
    const TExchCate c(category);
    const std::uint8_t kind = FBookKeep ? FBookKeep->TranTypeCToL(productClass) : 0;
    const auto exc = static_cast<std::uint16_t>(c.GetExchange());
    const auto sexc = static_cast<std::uint16_t>(c.GetSubExchange());
    records::ExchangeInfoRecord* info = brokerlink::FindExchangeInfo(exc, sexc, kind, c.GetCode().bytes);
    return info ? info : brokerlink::FindExchangeInfo(exc, sexc, kind, "ALL");
}

// Returns the first category that fits, so the order of the list decides between several matches.
// Entries of kind 0, top-level entries and other exchanges are skipped. An option must also match
// the sub-exchange and have product type "OPT"; for other products the sub-exchange is not
// compared.
records::TExchCateData* TFormModDelOrder::PickExchCategory(const std::vector<records::TExchCateData*>& categories,
                                                           int exchange, int subExchange, bool option,
                                                           const std::string& commodity)
{
    const std::string code = TrimBlanks(commodity);
    TExchCate c;
    for (records::TExchCateData* category : categories) {
        c.Attach(category);
        if (c.GetKind() == 0 || c.IsTopLevel() || c.GetExchange() != exchange)
            continue;
        if (option && (c.GetSubExchange() != subExchange || TrimBlanks(c.GetProductType().bytes) != "OPT"))
            continue;
        // A commodity code of "-" acts as a wildcard and accepts any category that passed the
        // earlier tests. Every other code, an empty one included, has to match after trimming.
        if (code != "-" && TrimBlanks(c.GetCode().bytes) != code)
            continue;
        return category;
    }
    return nullptr;
}

// Collects the listed categories and lets PickExchCategory choose by the symbol's key and
// commodity code. Null comes back for a missing symbol, an unbound list function or no match;
// callers then refuse the change or leave the price table closed.
records::TExchCateData* TFormModDelOrder::FindExchCategory(records::SymbolRecord* orderSymbol)
{
    if (!orderSymbol || !brokerlink::ListExchCategory)
        return nullptr;
    std::vector<void*> listed;
    brokerlink::ListExchCategory(&CollectItem, &listed);
    std::vector<records::TExchCateData*> categories;
    categories.reserve(listed.size());
    for (void* item : listed)
        categories.push_back(static_cast<records::TExchCateData*>(item));
    const TOrdSym symbol(orderSymbol);
    // An option series is the one that carries a strike.
    const bool option = symbol.GetStrike() != 0 || !TrimBlanks(symbol.GetStrikeText().bytes).empty();
    return PickExchCategory(categories, symbol.GetKey().exc, symbol.GetKey().sexc, option,
                            symbol.GetCommodityCode().bytes);
}

// Runs one request from set-up to result and blocks until the dialog closes. A non-zero ticketMode
// edits the ticket as it stands and needs no report; otherwise the report node is required.
// Refusals at the top return 2 before anything is shown, and RunModDelOrder then frees the form.
std::int32_t TFormModDelOrder::ShowRequest(records::TModDelRequest* request, std::uint8_t ticketMode)
{
    if (!request || !request->Ticket)
        return 2;
    FTicketMode = ticketMode != 0;
    if (FTicketMode)
        FSubMode = request->SubMode;
    else if (!request->Report)
        return 2;
    FRequest = request;
    FNode = request->Report;
    FFunction = request->FunctionCode;
    FTicket = request->Ticket;
    // A provisional trade unit, with 1 as the floor because quantities are divided by it. The
    // set-up methods replace it with the symbol's own unit where one is known.
    FUnit = request->TradeUnit > 0 ? static_cast<std::int32_t>(request->TradeUnit) : 1;
    if (!FBookKeep)
        FBookKeep = std::make_unique<TBookKeepInterface>();

    // The fraction controls show only for fraction symbols.
    EtDenominator->Hide();
    LabelDenominator->Hide();
    UpDownPrice->Hide();
    UpDownQty->Hide();
    // The quantity stepper is detached before set-up. SetupReport attaches it again for class S,
    // after giving it the range of the order at hand.
    UpDownQty->SetAssociate(nullptr);
    if (FTicketMode)
        SetupTicket();
    else
        SetupReport();

    auto* second = findChild<TPanel*>("PanelSQty");
    second->SetVisible(request->ShowSecondQty != 0);
    const char cls = FTicket->ProductClass;
    // strchr also finds the terminating zero, so a class of 0 would count as listed without the
    // second test. For the listed classes the row is hidden whatever ShowSecondQty says, for class
    // S ShowSecondQty decides, and for the rest the row is shown.
    if (std::strchr("CDFLOT", cls) && cls != 0)
        second->Hide();
    else if (cls != 'S')
        second->Show();

    if (!FTicketMode && FNode && FNode->Main)
        PanelOCO->SetVisible(TrimBlanks(TEntrust(FNode->Main).GetTimeInForce().bytes) == "OCO");
    // This comes after set-up because it depends on the order symbol and on whether the price edit
    // was left shown there. It must precede LayoutRows, which needs to know that two more controls
    // take up space.
    if (IsFractionSymbol() && !EditPrice->isHidden()) {
        EtDenominator->Show();
        LabelDenominator->Show();
        LabelDenominator->SetCaption("/" + std::to_string(TOrdSym(FOrderSymbol).GetDenominator()));
    }
    // A contract month text longer than six characters marks a spread, whose price may be
    // negative; six characters, as in "202503", is a single month and starts at 0.
    UpDownPrice->SetMin(TOrdSym(FOrderSymbol).GetContractMonthText().bytes.size() > 6 ? -32768 : 0);
    LayoutRows();

    const TRect work = Screen->WorkAreaRect();
    move(work.Left + (work.Width() - width()) / 2, work.Top + (work.Height() - height()) / 2);
    // The caret is in its field before the dialog shows: keys typed as soon as it is up go there
    // (set after the show, they could reach the field the window took first).
    std::vector<TEdit*> first{EditPrice, EditQty, EditSQty};
    if (request->FocusQuantity)
        first.insert(first.begin(), EditQty);
    // isVisibleTo asks whether the edit would appear once the form is shown, so it already works
    // here. Hidden candidates are skipped: in a quantity-only change the caret lands in EditQty
    // because EditPrice is hidden.
    for (TEdit* e : first)
        if (e->isVisibleTo(this)) {
            e->setFocus();
            e->SelectAll();
            break;
        }
    Timer1->start();
    // Cleared before the modal loop so that closing the window by its frame, which passes through
    // neither button, leaves 0 and is reported as 2.
    FResult = 0;
    ShowModal();
    return FResult == 1 ? 1 : 2;
}

// Fills the dialog from the report node and also writes class, remaining quantity and second
// quantity into the ticket, which ReportCheck later builds on. For class S the quantity edit holds
// the new quantity. For the other classes it holds the quantity to cancel, hence the different
// label beside it.
void TFormModDelOrder::SetupReport()
{
    TOrderReport report(FNode);
    TEntrust order(report.GetEntrustRecord());
    FOrderSymbol = report.GetLegSymbolRecord(0);
    TOrdSym symbol(FOrderSymbol);
    if (FOrderSymbol && symbol.GetTradeUnit() > 0)
        FUnit = symbol.GetTradeUnit();
    const char cls = order.GetProductClass();
    const bool change = FFunction == 'C';
    // A price change needs a change request, a class other than F, and either the configuration
    // switch or the caller's ReenterAllowed of 1. It is withdrawn further down for one kind of
    // market order.
    FPriceAllowed = change && cls != 'F' &&
        (ticketkit::ConfigBool("VenderProperty", "VenderChangePrice", false) || FRequest->ReenterAllowed == 1);

    std::int32_t remaining = 0;
    const std::int32_t matched = bookkeep::GetMatchQty ? bookkeep::GetMatchQty(FNode) : 0;
    // The open quantity comes from one of three sources. Class S takes it straight from the order.
    // With a non-zero tag 120 quantity of 10 and 3 matched it is 7. Otherwise an order of 10 with
    // 2 in failed deletes, 5 in deletes and 1 matched leaves 10 + 2 - 5 - 1 = 6.
    if (cls == 'S') {
        remaining = static_cast<std::int32_t>(order.GetTag112Qty());
    } else if (order.GetTag120Qty() != 0) {
        remaining = static_cast<std::int32_t>(order.GetTag120Qty()) - matched;
    } else {
        remaining = order.GetOrderQty() +
            (bookkeep::GetDeletingFailureQty ? bookkeep::GetDeletingFailureQty(FNode) : 0) -
            (bookkeep::GetDeletingQty ? bookkeep::GetDeletingQty(FNode) : 0) - matched;
    }
    // From here on classes C and F count in trade units: 4000 with a unit of 1000 becomes 4. The
    // ticket's OrderQty also holds this reduced number until ReportCheck writes the final one.
    if (cls == 'C' || cls == 'F')
        remaining /= FUnit;
    FTicket->ProductClass = cls;
    FTicket->OrderQty = remaining;
    FTicket->SecondQty = order.GetSecondQty();

    const std::string title = change ? "改  單" : "刪  單";
    Label1->SetCaption(title);
    Label1->SetFontColor(FTicket->Side == 'B' ? clRed : clNavy);
    SetCaption(title);
    LabelCSEQ->SetCaption(Utf8(FTicket->BranchCode) + "-" + Utf8(FTicket->AccountNo));
    // BookKeep writes the symbol name in the desktop's text.
    LabelSno->SetCaption(ticketkit::BookText([&](char* buffer) {
        return bookkeep::TransSymbolNameA ? bookkeep::TransSymbolNameA(FNode, buffer) : nullptr;
    }));
    const std::string price = ticketkit::BookText([&](char* buffer) {
        return bookkeep::FormatOrdPriceExB ? bookkeep::FormatOrdPriceExB(FTicket, buffer) : nullptr;
    });
    // Class F shows a fixed text instead of a price. Its price edit stays hidden, since
    // FPriceAllowed is false for that class.
    LabelPrice->SetCaption(cls == 'F' ? "定盤價" : plat::Cp950ToUtf8(price));
    LabelQty->SetCaption(std::to_string(remaining));
    EditQty->SetText(std::to_string(remaining));
    LabelSQty->SetCaption(std::to_string(FTicket->SecondQty));
    EditSQty->SetText(std::to_string(FTicket->SecondQty));
    LabelStopPrice->SetCaption(Utf8(order.GetStopPrice()));
    EditStopPrice->SetText(TrimBlanks(order.GetStopPrice().bytes));
    LabelRecoverPrice->SetCaption(Utf8(order.GetChasePrice()));
    EditRecoverPrice->SetText(TrimBlanks(order.GetChasePrice().bytes));

    auto* qtyRow = findChild<TPanel*>("PanelQty");
    auto* secondRow = findChild<TPanel*>("PanelSQty");
    qtyRow->Show();
    if (cls == 'S') {
        for (QWidget* w :
             {static_cast<QWidget*>(EditQty), static_cast<QWidget*>(Label8), static_cast<QWidget*>(EditSQty),
              static_cast<QWidget*>(LabelSQtyTo), static_cast<QWidget*>(EditPrice), static_cast<QWidget*>(LabelPriceTo),
              static_cast<QWidget*>(UpDownPrice)})
            w->setVisible(change);
        // The quantity steps up to the remaining quantity, or further when a raise is allowed.
        UpDownQty->setVisible(change);
        UpDownQty->SetMin(0);
        // The lower bound of 0 inside max keeps the range valid should the remaining quantity come
        // out negative. Range and position are set before the edit is attached, so the stepper is
        // linked with the values of this order.
        UpDownQty->SetMax(FRequest->RaiseAllowed ? 999 : std::max(remaining, 0));
        UpDownQty->SetPosition(remaining);
        UpDownQty->SetAssociate(EditQty);
        Label8->SetCaption("改為");
        SpeedButton2->setVisible(change);
    } else {
        secondRow->Hide();
        EditQty->setVisible(change);
        Label8->setVisible(change);
        Label8->SetCaption("取消");
        // A market order in continuous trading on the stock exchange keeps its price.
        if (FPriceAllowed && FTicket->Exchange == 1 && TrimBlanks(order.GetPriceType().bytes) == "MKT" &&
            TOrderExch(report.GetLegExchangeRecord(0)).GetSessionState() == 1)
            FPriceAllowed = false;
        // Confirming without touching anything has a different effect in the two cases. With a
        // price edit shown the cancel quantity starts at 0, which ReportCheck refuses unless the
        // price changes. Without one it starts at the whole remainder, so a plain confirm cancels
        // the rest of the order.
        EditQty->SetText(FPriceAllowed ? "0" : std::to_string(remaining));
        EditPrice->setVisible(FPriceAllowed);
        LabelPriceTo->setVisible(FPriceAllowed);
        SpeedButton2->setVisible(FPriceAllowed);
    }
    EditPrice->SetText(TrimBlanks(plat::Cp950ToUtf8(price)));
    if (IsFractionSymbol() && (cls == 'S' || !EditPrice->isHidden()) && FBookKeep)
        SplitFractionPrice();
    Label6->SetCaption(QuantityCaption(cls));
    // Every edit keeps its starting text in its hint.
    for (TEdit* e : {EditPrice, EtDenominator, EditQty, EditSQty, EditStopPrice, EditRecoverPrice})
        e->SetHint(e->Text());
}

// Replaces the decimal text in EditPrice with the whole part and puts the numerator in its own
// edit. It reads the ticket's price, not the edit, so an unreadable price counts as 0. It has to
// run before the hints are stored, or the untouched price would look changed.
void TFormModDelOrder::SplitFractionPrice()
{
    std::string whole, numerator;
    FBookKeep->TransformOrderFraction(FOrderSymbol, StrToFloatDef(TrimBlanks(FTicket->Price.bytes), 0), &whole,
                                      &numerator);
    EditPrice->SetText(whole);
    EtDenominator->SetText(numerator);
}

// Fills the dialog from the ticket alone, looking up quote and order symbol by its key. Either may
// be missing: the name falls back from quote to order symbol to the bare symbol code. In this mode
// the quantity edit holds the new quantity for every class, not the amount to cancel.
void TFormModDelOrder::SetupTicket()
{
    EditQty->SetMaxLength(5);
    EditSQty->SetMaxLength(5);
    EditPrice->SetMaxLength(8);
    Label1->SetCaption("改  單");
    Label1->SetFontColor(FTicket->Side == 'B' ? clRed : clNavy);
    SetCaption("改  單");
    LabelCSEQ->SetCaption(Utf8(FTicket->BranchCode) + "-" + Utf8(FTicket->AccountNo));
    const std::string price = plat::Cp950ToUtf8(ticketkit::BookText([&](char* buffer) {
        return bookkeep::FormatOrdPriceExB ? bookkeep::FormatOrdPriceExB(FTicket, buffer) : nullptr;
    }));
    LabelPrice->SetCaption(price);
    const records::TSymbolKey key =
        ticketkit::SymbolKey(FTicket->Exchange, FTicket->SubExchange, TrimBlanks(FTicket->Symbol.bytes));
    FQuote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    FOrderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    const char cls = FTicket->ProductClass;
    const bool priceShown = FFunction == 'C' && cls != 'F';
    EditPrice->setVisible(priceShown);
    LabelPriceTo->setVisible(priceShown);
    SpeedButton2->setVisible(priceShown);
    Label8->SetCaption("改為");
    if (FQuote)
        LabelSno->SetCaption(plat::Cp950ToUtf8(TrimBlanks(TSymbol(FQuote).GetText(fields::NAME).bytes)));
    else if (FOrderSymbol)
        LabelSno->SetCaption(Utf8(TOrdSym(FOrderSymbol).GetName()));
    else
        LabelSno->SetCaption(Utf8(FTicket->Symbol));
    EditPrice->SetText(TrimBlanks(price));
    if (IsFractionSymbol() && priceShown && FBookKeep)
        SplitFractionPrice();
    // The trade unit comes from the order symbol, then from the quote, and is 1000 when neither
    // gives a positive one. It is therefore never zero when used as a divisor below.
    FUnit = FOrderSymbol && TOrdSym(FOrderSymbol).GetTradeUnit() > 0 ? TOrdSym(FOrderSymbol).GetTradeUnit()
        : FQuote && TSymbol(FQuote).GetTradeUnit() > 0 ? static_cast<std::int32_t>(TSymbol(FQuote).GetTradeUnit())
                                                       : 1000;
    auto* qtyRow = findChild<TPanel*>("PanelQty");
    auto* secondRow = findChild<TPanel*>("PanelSQty");
    // Sub-modes 0 and 2 include the quantity; the others change the price alone. TicketCheck reads
    // this decision back from the hidden state of the quantity row.
    if (FSubMode != 0 && FSubMode != 2) {
        qtyRow->Hide();
        secondRow->Hide();
    } else {
        std::int32_t qty = FTicket->OrderQty;
        std::int32_t secondQty = FTicket->SecondQty;
        // Classes C and F are turned into trade units for display, so 5000 with a unit of 1000
        // shows 5. Class S starts its second quantity from the order quantity and ignores the
        // ticket's own.
        if (cls == 'C' || cls == 'F') {
            qty /= FUnit;
            secondQty /= FUnit;
        } else if (cls == 'S') {
            secondQty = qty;
        }
        EditQty->SetText(std::to_string(qty));
        LabelQty->SetCaption(std::to_string(qty));
        EditSQty->SetText(std::to_string(secondQty));
        LabelSQty->SetCaption(std::to_string(secondQty));
    }
    Label6->SetCaption(QuantityCaption(cls));
    // The table kind of the price edit.
    EditPrice->SetTag(cls == 'T' ? 1 : cls == 'O' ? (FTicket->SecondLeg.bytes.empty() ? 2 : 5) : cls == 'S' ? 3 : 0);
    for (TEdit* e : {EditPrice, EtDenominator, EditQty, EditSQty, EditStopPrice, EditRecoverPrice})
        e->SetHint(e->Text());
}

// Accepts equal texts, and a whole-number a written with decimals when b is the bare integer:
// "100.00" equals "100". Only a is parsed. A fractional value such as "98.50" must match b
// character for character, and an unreadable text counts as different.
bool TFormModDelOrder::SamePriceText(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    double value = 0;
    if (!TryStrToFloat(TrimBlanks(a), value) || value != std::floor(value))
        return false;
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    return TrimBlanks(b) == whole;
}

// Gives the price checks one edit holding a decimal price. For plain symbols that is EditPrice
// itself. For fraction symbols whole part and numerator are combined into a scratch edit that the
// form owns and overwrites at the next call, so the pointer should be used at once and not stored.
TEdit* TFormModDelOrder::PriceSource()
{
    if (!IsFractionSymbol())
        return EditPrice;
    // A fraction price goes to the checks as its decimal value.
    if (!FScratch)
        FScratch = std::make_unique<TEdit>(nullptr, nullptr);
    std::string composed;
    const records::TTickBeatEntry* entry = TOrdSym(FOrderSymbol).GetTickBeatRecord();
    // A missing tick record means no decimals, and unreadable edits count as 0. If the binding
    // function is not available, composed stays empty and the price check receives an empty text.
    if (bookkeep::BindNatureNumber)
        bookkeep::BindNatureNumber(&composed, entry ? entry->NumeratorDP : 0,
                                   entry ? static_cast<BYTE>(entry->DecimalPoint) : 0, IntOf(EditPrice, 0),
                                   StrToFloatDef(TrimBlanks(EtDenominator->Text()), 0));
    FScratch->SetText(composed);
    return FScratch.get();
}

void TFormModDelOrder::Message(const char* text, const char* caption)
{
    // The dialog itself stays on top of other windows, so its messages are made topmost too and
    // are not covered by it.
    MessageBox(Handle(), text, caption, MB_OK | MB_TOPMOST);
}

// Puts back both parts of the price, because a whole part and a numerator from different inputs
// would form a third price. The caret returns to the whole part, with the text selected for
// retyping.
void TFormModDelOrder::RestorePrice()
{
    EditPrice->SetText(EditPrice->Hint());
    EtDenominator->SetText(EtDenominator->Hint());
    EditPrice->setFocus();
    EditPrice->SelectAll();
}

// The starting text is restored before the message appears. Focus is set after it, because the
// message box takes the focus while it is open.
void TFormModDelOrder::QuantityFailure(TEdit* edit, const char* text, const char* caption)
{
    edit->SetText(edit->Hint());
    Message(text, caption);
    edit->setFocus();
    edit->SelectAll();
}

// Validates a ticket-mode change and writes it into the ticket; false keeps the dialog open. The
// symbol records are looked up again instead of relying on those found at set-up, and one of quote
// and order symbol is enough to go on. Class S follows its own path; the other classes branch by
// exchange and sub-mode.
bool TFormModDelOrder::TicketCheck()
{
    const records::TSymbolKey key =
        ticketkit::SymbolKey(FTicket->Exchange, FTicket->SubExchange, TrimBlanks(FTicket->Symbol.bytes));
    FQuote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    FOrderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    if (!FQuote && !FOrderSymbol)
        return false;
    const char cls = FTicket->ProductClass;
    const bool priceSame = Unchanged(EditPrice) && (EtDenominator->isHidden() || Unchanged(EtDenominator));
    const bool qtyRows = !findChild<TPanel*>("PanelQty")->isHidden();
    const bool qtySame = !qtyRows || Unchanged(EditQty);
    char priceOut[32] = {};
    char typeOut[16] = {};
    if (cls == 'S') {
        if (FFunction == 'D')
            return false;
        // A foreign order's checks read the exchange record of its category.
        records::TExchCateData* category = nullptr;
        if (!HomeExchange(FTicket->Exchange)) {
            category = FindExchCategory(FOrderSymbol);
            if (!category)
                return false;
        }
        records::ExchangeInfoRecord* info = ExchangeInfo(cls, FTicket->Exchange, FQuote, category);
        // The second quantity counts as unchanged outside sub-mode 0 or when its row is hidden, so
        // that text nobody could edit does not pass for a change.
        if (priceSame && qtySame &&
            (FSubMode != 0 || findChild<TPanel*>("PanelSQty")->isHidden() || Unchanged(EditSQty))) {
            Message(kUnchanged, kCaptionCancelled);
            return false;
        }
        // The price is checked and rewritten for class S even when just a quantity differs, so the
        // ticket carries the price in the form the check returns.
        if (!CheckFractionPrice(info, priceOut, typeOut))
            return false;
        FTicket->Price = records::CodePageText(priceOut);
        if (FSubMode == 0) {
            if (!Unchanged(EditQty)) {
                const std::int32_t qty = IntOf(EditQty, -1);
                if (qty < 1 || !FRequest->RaiseAllowed) {
                    QuantityFailure(EditQty, "數量錯誤！", kCaptionErrorM);
                    return false;
                }
                FTicket->OrderQty = qty;
            }
            if (!Unchanged(EditSQty)) {
                const std::int32_t second = IntOf(EditSQty, -1);
                if (second < 1) {
                    QuantityFailure(EditSQty, "數量錯誤！", kCaptionErrorM);
                    return false;
                }
                FTicket->SecondQty = second;
            }
        }
        return true;
    }
    if (FFunction != 'C')
        return true;
    if (priceSame && qtySame) {
        Message(kUnchanged, kCaptionCancelled);
        return false;
    }
    const bool priceChanged = !priceSame;
    if (priceChanged) {
        if (FTicket->Exchange == 1) {
            if (!CheckListedPrice(cls, priceOut))
                return false;
        } else if (FTicket->Exchange == 2 || FTicket->Exchange == 12) {
            const int sub = FTicket->SubExchange;
            const std::int32_t nonPositive = sub == 5 || sub == 7 || (sub == 3 && !FTicket->SecondLeg.bytes.empty());
            if (!CheckFuturesPrice(cls, nonPositive, priceOut, typeOut))
                return false;
            // For a limit price on a compound order the last character of the compound code
            // carries the sign of the price: '1' from zero upward, '2' below zero. A price of -5
            // turns the ending into '2'. The test for an empty code has to come first, since
            // back() needs at least one character.
            if (std::strcmp(typeOut, "LMT") == 0 && !FTicket->CompoundCode.bytes.empty())
                FTicket->CompoundCode.bytes.back() =
                    StrToFloatDef(TrimBlanks(PriceSource()->Text()), 0) >= 0 ? '1' : '2';
        } else {
            // No price check for this exchange: a price change is refused and the ticket keeps
            // its price, rather than going out with an empty one.
            Message(kUnchanged, kCaptionCancelled);
            RestorePrice();
            return false;
        }
        // Sub-mode 1 hands the change over as a delete: the new price goes into the request and
        // the ticket keeps its old one. The caller has both prices after the dialog returns 1.
        if (FSubMode == 1) {
            PutNewPrice(FRequest, priceOut);
            FTicket->FunctionCode = 'D';
            return true;
        }
        if (FSubMode == 2)
            FTicket->Price = records::CodePageText(priceOut);
    }
    if (!qtyRows) {
        if (priceChanged)
            FTicket->Price = records::CodePageText(priceOut);
        return true;
    }
    // An unreadable quantity becomes -1 and is refused with zero and negative numbers. Classes C
    // and F are converted back from trade units, so 3 with a unit of 1000 is stored as 3000.
    const std::int32_t qty = IntOf(EditQty, -1);
    if (qty <= 0) {
        QuantityFailure(EditQty, "數量錯誤！", kCaptionErrorM);
        return false;
    }
    FTicket->CancelQty = 0;
    FTicket->OrderQty = (cls == 'C' || cls == 'F') ? qty * FUnit : qty;
    if (priceChanged)
        FTicket->Price = records::CodePageText(priceOut);
    return true;
}

// The buffers are passed as array references, so sizeof yields 32 and 16 here and not the size of
// a pointer. Callers must pass zeroed arrays: the copy below stops one byte short and relies on
// the last byte being zero already.
bool TFormModDelOrder::CheckFractionPrice(records::ExchangeInfoRecord* exchange, char (&priceOut)[32],
                                          char (&typeOut)[16])
{
    std::strncpy(typeOut, FTicket->PriceType.bytes.c_str(), sizeof typeOut - 1);
    // typeOut goes in with the ticket's present price type and may come back changed, which is why
    // the ticket is updated from it afterwards. The numerator edit is passed along when it is
    // shown. On refusal the ticket's type is left alone and the price edits return to their
    // starting texts.
    if (!FBookKeep->FormatPriceStringFB(FOrderSymbol, exchange, PriceSource(), priceOut, typeOut,
                                        EtDenominator->isHidden() ? nullptr : EtDenominator)) {
        RestorePrice();
        return false;
    }
    FTicket->PriceType = records::CodePageText(typeOut);
    return true;
}

bool TFormModDelOrder::CheckListedPrice(char cls, char (&priceOut)[32])
{
    if (!FBookKeep->FormatPriceStringTEx(FOrderSymbol, static_cast<BYTE>(cls), PriceSource(), priceOut, 1)) {
        RestorePrice();
        return false;
    }
    // This check returns no price type, so it is derived from the formatted price: "S0" stands for
    // market, anything else for limit.
    FTicket->PriceType = records::CodePageText(std::strcmp(priceOut, "S0") == 0 ? "MKT" : "LMT");
    return true;
}

bool TFormModDelOrder::CheckFuturesPrice(char cls, std::int32_t nonPositive, char (&priceOut)[32], char (&typeOut)[16])
{
    std::strncpy(typeOut, FTicket->PriceType.bytes.c_str(), sizeof typeOut - 1);
    if (!FBookKeep->FormatPriceStringFA(FOrderSymbol, static_cast<BYTE>(cls), nonPositive, PriceSource(), priceOut,
                                        typeOut)) {
        RestorePrice();
        return false;
    }
    FTicket->PriceType = records::CodePageText(typeOut);
    return true;
}

// Validates a report-mode change or delete and writes quantities, price and flags into the ticket
// and, where needed, the request. It depends on the class and the remaining quantity that
// SetupReport left in the ticket. Class S is finished in the first block; the rest works with a
// cancel quantity.
bool TFormModDelOrder::ReportCheck()
{
    TOrderReport report(FNode);
    FOrderSymbol = report.GetLegSymbolRecord(0);
    TOrdSym symbol(FOrderSymbol);
    FUnit = symbol.GetTradeUnit() > 0 ? symbol.GetTradeUnit() : 1;
    const records::TSymbolKey key = symbol.GetKey();
    FQuote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    const char cls = FTicket->ProductClass;
    const bool lots = cls == 'C' || cls == 'F';
    const bool priceSame = SamePriceText(EditPrice->Text(), EditPrice->Hint());
    const bool numeratorSame = !IsFractionSymbol() || SamePriceText(EtDenominator->Text(), EtDenominator->Hint());
    char priceOut[32] = {};
    char typeOut[16] = {};

    if (cls == 'S') {
        if (FFunction != 'C') {
            // The cancel quantity is taken from OrderQty, where SetupReport stored the remainder,
            // so this copy has to come before OrderQty is cleared.
            FTicket->CancelQty = FTicket->OrderQty;
            FTicket->OrderQty = 0;
            FTicket->SecondQty = 0;
            return true;
        }
        const bool ocoSame = PanelOCO->isHidden() || (Unchanged(EditStopPrice) && Unchanged(EditRecoverPrice));
        if (priceSame && numeratorSame && Unchanged(EditQty) && Unchanged(EditSQty) && ocoSame) {
            Message(kUnchanged, kCaptionCancelled);
            return false;
        }
        if (!priceSame || !numeratorSame) {
            const int exchange = symbol.GetKey().exc;
            records::TExchCateData* category = nullptr;
            if (!HomeExchange(exchange)) {
                category = FindExchCategory(FOrderSymbol);
                if (!category) {
                    EditQty->setFocus();
                    return false;
                }
            }
            if (!CheckFractionPrice(ExchangeInfo(cls, exchange, nullptr, category), priceOut, typeOut))
                return false;
            FTicket->PriceChangeFlag = 'Y';
            double value = 0;
            // A numeric price is converted with RecoverPoint and written with a leading blank and
            // at most 8 decimals; a converted value of 12.5 becomes " 12.5". A code that is not a
            // number goes into the ticket as the check returned it.
            if (TryStrToFloat(priceOut, value))
                FTicket->Price = records::CodePageText(" " + RealText(symbol.RecoverPoint(value), 8));
            else
                FTicket->Price = records::CodePageText(priceOut);
        }
        if (!Unchanged(EditQty)) {
            const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(FNode) : 0;
            const std::int32_t value = IntOf(EditQty, -1);
            // The new quantity must be at least 1 and may exceed what is left in the market only
            // when the request allows a raise. An unreadable text arrives as -1 and fails the
            // first test.
            if (value < 1 || (value > left && !FRequest->RaiseAllowed)) {
                QuantityFailure(EditQty, "委託數量錯誤！", kCaptionErrorM);
                return false;
            }
            FTicket->OrderQty = value;
            // The hint still holds the starting quantity, so going from 10 to 7 records 3 as
            // cancelled. When the quantity is untouched this block is skipped and the ticket keeps
            // the remainder from SetupReport.
            FTicket->CancelQty = std::atoi(EditQty->Hint().c_str()) - value;
        }
        if (!Unchanged(EditSQty)) {
            const std::int32_t value = IntOf(EditSQty, -1);
            if (value < 1) {
                QuantityFailure(EditSQty, "顯示數量錯誤！", kCaptionErrorM);
                return false;
            }
            FTicket->SecondQty = value;
        }
        if (!PanelOCO->isHidden()) {
            if (!Unchanged(EditStopPrice))
                FTicket->StopPrice = records::CodePageText(EditStopPrice->Text());
            if (!Unchanged(EditRecoverPrice))
                FTicket->ChasePrice = records::CodePageText(EditRecoverPrice->Text());
        }
        return true;
    }

    if (FFunction != 'C') {
        ticketkit::CancelWholeRemainder(*FTicket, lots, FUnit);
        return true;
    }

    const bool priceChanged = !(priceSame && numeratorSame);
    const int exchange = symbol.GetKey().exc;
    if (priceChanged) {
        if (exchange == 1) {
            if (!CheckListedPrice(cls, priceOut))
                return false;
        } else if (exchange == 2 || exchange == 12) {
            const int sub = symbol.GetKey().sexc;
            const std::int32_t nonPositive = sub == 5 || (sub == 3 && !report.GetLegSymbolRecord(1));
            if (!CheckFuturesPrice(cls, nonPositive, priceOut, typeOut))
                return false;
            if (std::strcmp(typeOut, "MKT") == 0 && TrimBlanks(FTicket->TimeInForce.bytes) == "ROD")
                FTicket->TimeInForce = records::CodePageText("IOC");
        } else {
            // Without a price check the exchange takes no price change.
            Message(kUnchanged, kCaptionCancelled);
            RestorePrice();
            return false;
        }
    }
    const std::int32_t cancel = IntOf(EditQty, -1);
    std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(FNode) : 0;
    // Both sides of the comparisons below must be in the same unit: the edit holds trade units for
    // classes C and F, so the quantity left is reduced to them too.
    if (lots)
        left /= FUnit;
    // The order has been used up since the dialog was filled. Text, hint and label are all set to
    // 0, so the display matches and a later restore does not bring the old quantity back.
    if (left == 0 && cancel > 0 && !priceChanged) {
        EditQty->SetText("0");
        EditQty->SetHint("0");
        LabelQty->SetCaption("0");
        Message("刪改單錯誤，已無剩餘量！", kCaptionError);
        EditQty->setFocus();
        EditQty->SelectAll();
        return false;
    }
    // Cancelling nothing is valid just together with a price change, and a price change needs
    // something left to re-price. With 5 left, a cancel of 0 to 4 goes with a new price and 1 to 5
    // without one.
    if (cancel < 0 || cancel > left || (cancel == 0 && !priceChanged) || (cancel == left && priceChanged)) {
        QuantityFailure(EditQty, "取消數量錯誤！", kCaptionError);
        return false;
    }
    std::int32_t cancelQty = cancel;
    // A new price cancels the full remainder, and the part to keep is entered again; exchange 1
    // with a cancel of 0 is changed in place. With 5 left, unit 1000 and cancel 2, a new price
    // gives CancelQty 5000 and OrderQty 3000, while the old price gives 2000 and 3000.
    if (priceChanged)
        cancelQty = cancel == 0 ? (exchange == 1 ? 0 : left) : left;
    FTicket->CancelQty = lots ? cancelQty * FUnit : cancelQty;
    FTicket->OrderQty = lots ? std::abs(left - cancel) * FUnit : std::abs(left - cancel);
    if (priceChanged) {
        FTicket->Price = records::CodePageText(priceOut);
        PutNewPrice(FRequest, priceOut);
        if (!(cancel == 0 && exchange == 1)) {
            // Carried out as delete and re-entry.
            FRequest->ReenterAllowed = 1;
            FRequest->FunctionCode = 'D';
            FRequest->Reentered = 1;
            // Queued after the ticket has received its new price and quantity, because the
            // re-entry is built from the ticket.
            ticketkit::QueueReentry(*FTicket, FNode);
        }
        // For these classes a zero flag means the ticket does not use it and it stays zero; a flag
        // already set is turned to 'Y' or 'N' according to the outcome. Class S above sets 'Y'
        // without this test.
        if (FTicket->PriceChangeFlag)
            FTicket->PriceChangeFlag = 'Y';
    } else if (FTicket->PriceChangeFlag) {
        FTicket->PriceChangeFlag = 'N';
    }
    return true;
}

// The timer rests during the checks because they may open message boxes, and a tick would pull
// windows forward under the user. It starts again only if the dialog stays open. FResult is
// written before Close, since ShowRequest reads it when the modal loop ends.
void TFormModDelOrder::BitBtn1Click()
{
    Timer1->stop();
    const bool ok = FTicketMode ? TicketCheck() : ReportCheck();
    if (!ok) {
        Timer1->start();
        return;
    }
    FResult = 1;
    SetModalResult(mrOk);
    Close();
}

void TFormModDelOrder::BitBtn2Click()
{
    FResult = 2;
    SetModalResult(mrCancel);
    Close();
}

// Gives the keys named in the button captions their effect whichever control has the focus. Return
// moves on to the next control and does not confirm. The keypad minus cancels the dialog, so it
// cannot be used to type a negative price.
void TFormModDelOrder::FormShortCut(WORD key, TShiftState, bool& handled)
{
    switch (key) {
    case VK_RETURN:
        handled = true;
        focusNextPrevChild(true);
        break;
    case VK_ESCAPE:
    case 45:
    case VK_SUBTRACT:
        handled = true;
        BitBtn2Click();
        break;
    // Space is swallowed because it would otherwise press a focused button, so a stray key cannot
    // confirm or cancel an order.
    case VK_SPACE:
        handled = true;
        break;
    case 43:
    case VK_ADD:
    case VK_F12:
        handled = true;
        BitBtn1Click();
        break;
    default:
        break;
    }
}

// Up opens the reference prices for the edit that has the focus, except on two-leg tickets. Down
// opens the price table, which fills EditPrice whichever of the four edits was focused, and does
// so just for exchange 1 outside sub-exchange 4. Setting key to 0 uses the key up even when
// nothing opens.
void TFormModDelOrder::EditPriceKeyDown(TEdit* edit, WORD& key)
{
    if (key == VK_UP) {
        key = 0;
        if (!FTicket || !FTicket->SecondLeg.bytes.empty())
            return;
        records::SymbolRecord* symbol = FNode ? TOrderReport(FNode).GetLegSymbolRecord(0) : FOrderSymbol;
        OpenPriceRef(this, edit, EtDenominator, symbol, StrToFloatDef(TrimBlanks(edit->Text()), 0));
    } else if (key == VK_DOWN) {
        key = 0;
        records::SymbolRecord* symbol = FNode ? TOrderReport(FNode).GetLegSymbolRecord(0) : FOrderSymbol;
        TOrdSym s(symbol);
        if (symbol && s.GetKey().exc == 1 && s.GetKey().sexc != 4)
            OpenPriceTable();
    }
}

// Builds the request for the price table from the ticket's symbol and passes the edits it should
// fill. It returns silently when the symbol, or for a foreign exchange the category or a matching
// trust type, cannot be found.
void TFormModDelOrder::OpenPriceTable()
{
    if (!FTicket || !brokerlink::FindOrderSymbol)
        return;
    const records::TSymbolKey key =
        ticketkit::SymbolKey(FTicket->Exchange, FTicket->SubExchange, TrimBlanks(FTicket->Symbol.bytes));
    records::SymbolRecord* orderSymbol = brokerlink::FindOrderSymbol(&key);
    if (!orderSymbol)
        return;
    TOrdSym symbol(orderSymbol);
    // Value initialisation sets all fields to zero or null, which matters for those filled
    // conditionally, such as NumeratorEdit.
    records::TPriceTableRequest r{};
    r.OrderSymbol = orderSymbol;
    r.Side = FTicket->Side;
    r.TickBeat = brokerlink::FindTickBeat
        ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol.GetKey().exc), symbol.GetTickTableId(),
                                   static_cast<std::int32_t>(symbol.GetPriceDate()))
        : nullptr;
    const int exchange = symbol.GetKey().exc;
    if (exchange == 2 || exchange == 12)
        EditPrice->SetTag(2);
    // The request declares its edits as TCustomEdit pointers, and reinterpret_cast leaves the
    // address as it is. The receiving side has to cast back to TEdit before using them.
    r.PriceEdit = reinterpret_cast<TCustomEdit*>(EditPrice);
    r.Compound = FTicket->SecondLeg.bytes.empty() ? 0 : 1;
    r.ReturnDigital = ticketkit::ConfigBool("Property", "ReturnDigital", true) ? 1 : 0;
    r.Levels = FBookKeep ? std::atoi(FBookKeep->GetOrderSetupValues(3, "0").c_str()) : 0;
    r.Owner = this;
    const records::TSymbolKey quoteKey = symbol.GetKey();
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&quoteKey) : nullptr;
    if (HomeExchange(exchange)) {
        r.MarketMode = ticketkit::ConfigBool("VenderProperty", "EnabledMarketToLimit", true) ? 1 : 0;
        r.Exchange = ExchangeInfo(FTicket->ProductClass, exchange, quote, nullptr);
    } else {
        // A foreign market prices by its category: the trust type of the order's time in force
        // says whether the market and touch prices are offered.
        records::TExchCateData* category = FindExchCategory(orderSymbol);
        if (!category)
            return;
        r.Exchange = ExchangeInfo(FTicket->ProductClass, exchange, quote, category);
        std::vector<void*> trusts;
        TExchCate(category).ForEachTrustType(&CollectItem, &trusts);
        const std::string timeInForce = TrimBlanks(FTicket->TimeInForce.bytes);
        records::TTrustTypeData* chosen = nullptr;
        TTrustType trust;
        // Picks the first trust type whose field code equals the ticket's time in force. Entries
        // without a field reference or code are passed over, and with no match the table is not
        // opened.
        for (void* entry : trusts) {
            trust.Attach(entry);
            const records::TFieldRefData* ref = trust.GetFieldRef();
            if (ref && ref->Code && TrimBlanks(ref->Code) == timeInForce) {
                chosen = static_cast<records::TTrustTypeData*>(entry);
                break;
            }
        }
        if (!chosen)
            return;
        const std::string mode = TrimBlanks(TTrustType(chosen).GetModeText().bytes);
        // Mode text "T0" gives 1, "S0" or an empty text gives 2, and any other text gives 0. Home
        // exchanges set the same field from the configuration instead.
        r.MarketMode = mode == "T0" ? 1 : (mode == "S0" || mode.empty()) ? 2 : 0;
    }
    // The numerator edit is handed over for single-leg tickets and for every fraction symbol; a
    // compound ticket with decimal prices leaves the field null.
    if (r.Compound == 0 || IsFractionSymbol())
        r.NumeratorEdit = reinterpret_cast<TCustomEdit*>(EtDenominator);
    ::OpenPriceTable(this, &r);
}

// Moves a fraction price by one tick and carries into the whole part. With denominator 32 and tick
// 1, 110 31/32 goes up to 111 0/32, and 110 0/32 goes down to 109 31/32. The arithmetic assumes
// that the numerator is a multiple of the tick.
void TFormModDelOrder::StepFraction(std::int32_t& integer, std::int32_t denominator, bool up, std::int32_t tick,
                                    std::int32_t& numerator)
{
    if (up) {
        numerator += tick;
        if (numerator >= denominator) {
            integer += 1;
            numerator = 0;
        }
    } else if (numerator == 0) {
        integer -= 1;
        numerator = denominator - tick;
    } else {
        numerator -= tick;
    }
}

// Steps the price edit by the tick valid at the current price. An empty or unreadable price, a
// missing symbol or a price outside the tick bands leaves the edit unchanged.
void TFormModDelOrder::UpDownPriceChangingEx(bool up)
{
    records::SymbolRecord* orderSymbol = FNode ? TOrderReport(FNode).GetLegSymbolRecord(0) : FOrderSymbol;
    if (!orderSymbol)
        return;
    TOrdSym symbol(orderSymbol);
    double price = 0;
    if (!TryStrToFloat(TrimBlanks(EditPrice->Text()), price))
        return;
    double size = 0;
    int decimals = 0;
    if (!TickAt(orderSymbol, price, size, decimals))
        return;
    if (IsFractionSymbol()) {
        std::int32_t integer = static_cast<std::int32_t>(price);
        std::int32_t numerator = IntOf(EtDenominator, 0);
        // The tick counts numerator units here, so it is cut to an integer; the floor of 1 makes a
        // click move the price even when the table gives less than one unit.
        StepFraction(integer, symbol.GetDenominator(), up, std::max<std::int32_t>(1, static_cast<std::int32_t>(size)),
                     numerator);
        EditPrice->SetText(std::to_string(integer));
        EtDenominator->SetText(std::to_string(numerator));
        return;
    }
    if (up) {
        price += size;
    } else if (symbol.GetContractMonthText().bytes.size() > 6 || price > 0) {
        // Spreads may go below zero; a single contract stops at zero.
        price -= size;
        // A step larger than the price itself would cross zero: 0.03 less a tick of 0.05 is set to
        // 0 for a single contract, while a spread keeps -0.02.
        if (symbol.GetContractMonthText().bytes.size() <= 6 && price < 0)
            price = 0;
    }
    EditPrice->SetText(RealText(price, decimals));
}

// Finds the tick size and decimals for a price, taking the order symbol's tick record first and
// the quote's when that is missing. On false the caller must not use size or decimals.
bool TFormModDelOrder::TickAt(records::SymbolRecord* orderSymbol, double price, double& size, int& decimals) const
{
    TOrdSym symbol(orderSymbol);
    records::TTickBeatEntry* entry = symbol.GetTickBeatRecord();
    if (!entry && FQuote)
        entry = static_cast<records::TTickBeatEntry*>(TSymbol(FQuote).GetTickBeatEntry());
    TTickBeat tick(entry);
    double low = 0, high = 0;
    // Bands are closed below and open above, so an upward search serves both directions.
    if (!tick.FindBand(low, high, 1, size, price))
        return false;
    decimals = tick.GetDecimalPoint();
    return true;
}

// Steps the touch price or, with chase set, the chase price. Unlike the main price these stop at
// zero for spreads as well. For a fraction symbol a click only rewrites the text with the tick's
// decimals.
void TFormModDelOrder::UpDownStopPriceChangingEx(bool chase, bool up)
{
    TEdit* edit = chase ? EditRecoverPrice : EditStopPrice;
    records::SymbolRecord* orderSymbol = FNode ? TOrderReport(FNode).GetLegSymbolRecord(0) : FOrderSymbol;
    double price = 0;
    if (!orderSymbol || !TryStrToFloat(TrimBlanks(edit->Text()), price))
        return;
    double size = 0;
    int decimals = 0;
    if (!TickAt(orderSymbol, price, size, decimals))
        return;
    // A fraction-priced symbol keeps its value: these edits hold no numerator.
    if (!IsFractionSymbol()) {
        price += up ? size : -size;
        if (price < 0)
            price = 0;
    }
    edit->SetText(RealText(price, decimals));
    edit->setFocus();
    edit->SelectAll();
}

// Keeps the dialog, or a window that belongs before it, in front. The order of the tests is the
// priority: price pop-ups first, then an order message box, then the dialog. Raising the dialog
// earlier would cover the window the user has to answer.
void TFormModDelOrder::Timer1Timer()
{
    // The library's own pop-ups keep the foreground while they are up.
    if ((_FormPriceTable && _FormPriceTable->Visible()) || IsPriceRefShown())
        return;
    // An order message box comes forward; without one, the dialog.
    for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes()) {
        if (box.caption.find("下單訊息(M)") != std::string::npos) {
            plat::RaiseMessageBox(box.id);
            return;
        }
    }
    raise();
    activateWindow();
}

// Uses the dialog held in the global or creates one, and returns ShowRequest's result. The guarded
// pointer becomes null when the form is deleted, which closing it requests, so the later test does
// not touch a dead object.
std::int32_t RunModDelOrder(TComponent* owner, records::TModDelRequest* request, std::uint8_t mode)
{
    if (!_FormModDelOrder)
        _FormModDelOrder = CreateForm<TFormModDelOrder>(owner);
    QPointer<TFormModDelOrder> dialog(static_cast<TFormModDelOrder*>(_FormModDelOrder));
    const std::int32_t result = dialog->ShowRequest(request, mode);
    // A request refused before showing leaves no dialog behind.
    if (dialog && !dialog->Visible())
        dialog->Free();
    return result;
}
