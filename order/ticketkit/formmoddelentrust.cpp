/*
 * Runs a modal dialog that cancels an order, cuts its quantity or changes its price, and writes
 * the outcome into the caller's request. RunModDelEntrust creates or reuses the one dialog and
 * calls Execute, which loads the order through FillFromReport, picks the quantity or price mode,
 * lays out the rows and blocks until the form closes. The edits' hints hold the starting values,
 * so a change is found by comparing text with hint. Confirming goes through ApplyChange, which
 * either fills the ticket and request or refuses and leaves the dialog open. Meanwhile a timer
 * keeps the form in front.
 */
#include "order/ticketkit/formmoddelentrust.h"

#include "order/ticketkit/entrustmenttexts.h"
#include "order/ticketkit/formpriceref.h"
#include "order/ticketkit/formpricetable.h"
#include "order/ticketkit/moddelhelpers.h"
#include "order/ticketkit/ticketconfig.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"
#include "common/records/tradeinforecords.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRowHeight = 28;
// The least width of the form; Relayout widens it when the controls on the price row need more
// room.
constexpr int kWidth = 340;

// The time-in-force rows offered by the combo, each a code and its description.
struct TTrustRow {
    const char* Code;
    const char* Name;
};
// The position of a row matters: bit i of FutOrdConditionMode switches row i on, and
// FillFromReport has special cases for rows 0 and 2. The Code pointers are also stored as combo
// item objects, so they must stay valid as long as the combo does, which string literals do.
constexpr TTrustRow kTrustRows[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}};

using ticketkit::IntOf;
using ticketkit::TrimBlanks;

// The pointer is compared with the global before it is cast, so a call for a dialog that is gone,
// or not yet stored there, does nothing. The constructor therefore loads the texts itself as well.
void LanguageChanged(void* data)
{
    if (_FormModDelEntrust == data)
        static_cast<TFormModDelEntrust*>(data)->LoadTexts();
}

} // namespace

TFormModDelEntrust::TFormModDelEntrust(TComponent* owner) : TForm(owner)
{
    SetName("FormModDelEntrust");
    setObjectName("FormModDelEntrust");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    SetKeyPreview(true);
    BuildControls();
    Timer1 = new QTimer(this);
    Timer1->setInterval(FocusInterval);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FLanguage = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(LanguageChanged, this);
    LoadTexts();
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    OnClose = [this](TCloseAction& action) {
        Timer1->stop();
        action = caFree;
    };
    // Unhooks the form from everything that holds its address or handle. The message box
    // registration is removed before FBookKeep is released, because the removal goes through that
    // object, and the global is cleared only if it still names this dialog.
    OnDestroy = [this] {
        if (tonguebox::CloseTongueBox)
            tonguebox::CloseTongueBox(LanguageChanged);
        Timer1->stop();
        if (FBookKeep)
            FBookKeep->RemoveMsgBox(Handle());
        FBookKeep.reset();
        if (_FormModDelEntrust == this)
            _FormModDelEntrust = nullptr;
    };
}

// The handlers capture this, so they are dropped first; the base class destructor runs after the
// members are gone and must not reach them. The global is cleared here too, for a destruction that
// did not pass through OnDestroy.
TFormModDelEntrust::~TFormModDelEntrust()
{
    OnShortCut = nullptr;
    OnClose = nullptr;
    OnDestroy = nullptr;
    if (_FormModDelEntrust == this)
        _FormModDelEntrust = nullptr;
}

// Looks up a translated text and uses the fallback when the lookup function is not bound, returns
// null or returns an empty string, so a caption never ends up blank for want of a translation.
std::string TFormModDelEntrust::Text(std::int32_t id, const std::string& fallback) const
{
    const char* text = tonguebox::GetString ? tonguebox::GetString(id, 0) : nullptr;
    return text && *text ? std::string(text) : fallback;
}

// Creates each control once and leaves the optional ones hidden. The panel names matter, since
// Relayout finds the rows by name and stacks them in its own order.
void TFormModDelEntrust::BuildControls()
{
    auto row = [this](const char* name) { return ticketkit::MakeRowPanel(this, this, name, kWidth, kRowHeight); };
    auto label = [this](QWidget* parent, const char* name, const std::string& caption, int x, int w) {
        return ticketkit::MakeRowLabel(this, parent, name, caption, x, w);
    };
    auto edit = [this](QWidget* parent, const char* name, int x, int w, bool digits) {
        return ticketkit::MakeRowEdit(this, parent, name, x, w, digits);
    };
    auto button = [this](QWidget* parent, const char* name, const std::string& caption, int x, int w) {
        auto* b = new TBitBtn(this, parent);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetBounds(x, 2, w, 24);
        return b;
    };
    TPanel* title = row("PanelTitle");
    title->SetHeight(36);
    Label1 = label(title, "Label1", "刪改單", 0, kWidth);
    Label1->SetBounds(0, 4, kWidth, 30);
    ticketkit::SetTitleStyle(Label1);

    PanelChoice = row("PanelChoice");
    ModQtyRBtn = new TRadioButton(this, PanelChoice);
    ModQtyRBtn->SetName("ModQtyRBtn");
    ModQtyRBtn->SetCaption("改 量");
    ModQtyRBtn->SetBounds(90, 4, 80, 20);
    ModQtyRBtn->OnClick = [this](TComponent*) { ModQtyRBtnClick(); };
    ModPriceRBtn = new TRadioButton(this, PanelChoice);
    ModPriceRBtn->SetName("ModPriceRBtn");
    ModPriceRBtn->SetCaption("改 價");
    ModPriceRBtn->SetBounds(180, 4, 80, 20);
    ModPriceRBtn->OnClick = [this](TComponent*) { ModPriceRBtnClick(); };

    TPanel* account = row("PanelAccount");
    Label3 = label(account, "Label3", "帳    號：", 10, 80);
    LabelCSEQ = label(account, "LabelCSEQ", "", 90, 240);
    TPanel* symbol = row("PanelSymbol");
    Label4 = label(symbol, "Label4", "商品名稱：", 10, 80);
    LabelSno = label(symbol, "LabelSno", "", 90, 240);
    TPanel* price = row("PanelPrice");
    Label5 = label(price, "Label5", "價    位：", 10, 80);
    LabelPrice = label(price, "LabelPrice", "", 90, 70);
    LabelPriceTo = label(price, "LabelPriceTo", "改為", 162, 30);
    EditPrice = edit(price, "EditPrice", 194, 70, false);
    EtDenominator = edit(price, "EtDenominator", 266, 30, true);
    LabelDenominator = label(price, "LabelDenominator", "", 298, 30);
    SpeedButton2 = new TSpeedButton(this, price);
    SpeedButton2->SetName("SpeedButton2");
    SpeedButton2->setText("▼");
    SpeedButton2->SetHint("參考價");
    SpeedButton2->SetBounds(266, 2, 24, 24);
    BtnMKT = button(price, "BtnMKT", "市", 292, 24);
    btnScopeMKT = button(price, "btnScopeMKT", "範", 322, 24);
    BtnMKT->OnClick = [this](TComponent*) { MarketWord(Text(3173, "市價")); };
    btnScopeMKT->OnClick = [this](TComponent*) { MarketWord("範圍市價"); };
    // Typing a market word has the same effect as pressing its button: the denominator is cleared
    // and the IOC row is chosen if it is offered.
    EditPrice->OnChange = [this](TComponent*) {
        if (EditPrice->Text() == Text(3173, "市價") || EditPrice->Text() == "範圍市價")
            MarketWord(EditPrice->Text());
    };

    TPanel* trust = row("PanelTrust");
    Label11 = label(trust, "Label11", "委託條件：", 10, 80);
    LabelTrustTypeContent = label(trust, "LabelTrustTypeContent", "IOC立即成交否則取消", 90, 160);
    ComboBoxTrustType = new TComboBox(this, trust);
    ComboBoxTrustType->SetName("ComboBoxTrustType");
    ComboBoxTrustType->SetBounds(194, 2, 140, 24);

    TPanel* qty = row("PanelQty");
    Label6 = label(qty, "Label6", "取 消 數：", 10, 80);
    LabelQty = label(qty, "LabelQty", "", 90, 70);
    Label8 = label(qty, "Label8", "改為", 162, 30);
    EditQty = edit(qty, "EditQty", 194, 70, true);
    TPanel* second = row("PanelSQty");
    Label2 = label(second, "Label2", "顯示數量：", 10, 80);
    LabelSQty = label(second, "LabelSQty", "", 90, 70);
    EditSQty = edit(second, "EditSQty", 194, 70, true);
    second->Hide();
    Label2->Hide();

    TPanel* buttons = row("PanelButtons");
    buttons->SetHeight(44);
    BitBtn1 = new TBitBtn(this, buttons);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetCaption("確 定(＋,F12)");
    BitBtn1->OnClick = [this](TComponent*) { BitBtn1Click(); };
    BitBtn2 = new TBitBtn(this, buttons);
    BitBtn2->SetName("BitBtn2");
    BitBtn2->SetCaption("取 消(－,Esc)");
    BitBtn2->OnClick = [this](TComponent*) { BitBtn2Click(); };

    // Caps the quantity, so 100000 becomes 99999, and copies it to the display quantity. Text that
    // is not a number counts as 0 here and is left for ApplyChange to refuse.
    EditQty->OnChange = [this](TComponent*) {
        if (IntOf(EditQty->Text(), 0) > 99999)
            EditQty->SetText("99999");
        EditSQty->SetText(EditQty->Text());
    };
    EditSQty->OnChange = [this](TComponent*) {
        if (IntOf(EditSQty->Text(), 0) > 99999)
            EditSQty->SetText("99999");
    };
    for (TEdit* e : {EditPrice, EtDenominator})
        e->OnKeyDown = [this, e](TComponent*, WORD& key, TShiftState) { EditPriceKeyDown(e, key); };

    // The optional controls start hidden; the modes show what they need.
    for (QWidget* w :
         {static_cast<QWidget*>(LabelPriceTo), static_cast<QWidget*>(Label8), static_cast<QWidget*>(LabelDenominator),
          static_cast<QWidget*>(Label11), static_cast<QWidget*>(LabelTrustTypeContent),
          static_cast<QWidget*>(ComboBoxTrustType), static_cast<QWidget*>(EditPrice),
          static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(EtDenominator), static_cast<QWidget*>(BtnMKT),
          static_cast<QWidget*>(btnScopeMKT), static_cast<QWidget*>(EditQty), static_cast<QWidget*>(EditSQty)})
        w->hide();
    // An empty hint means the price has no separate denominator; ModPriceRBtnClick shows the
    // denominator controls only when this hint has text.
    EtDenominator->SetHint("");
}

void TFormModDelEntrust::LoadTexts()
{
    Label1->SetCaption(Text(3279, "刪改單"));
    Label2->SetCaption(Text(34225, "顯示數量："));
    Label3->SetCaption(Text(33357, "帳    號："));
    Label4->SetCaption(Text(33332, "商品名稱："));
    Label5->SetCaption(Text(33802, "價    位："));
    SpeedButton2->SetHint(Text(3480, "參考價"));
    SpeedButton2->setText(QString::fromStdString(Text(34236, "▼")));
    Label11->SetCaption(Text(30413, "委託條件："));
    Label6->SetCaption(Text(33006, "取 消 數："));
    ModQtyRBtn->SetCaption(Text(32938, "改 量"));
    ModPriceRBtn->SetCaption(Text(32939, "改 價"));
    BtnMKT->SetCaption(Text(30432, "市"));
    BitBtn2->SetCaption(Text(33007, "取 消(－,Esc)"));
    BitBtn1->SetCaption(Text(33850, "確 定(＋,F12)"));
}

// The hint keeps the value the edit was loaded with. Blanks at either end are ignored, so "25.5 "
// with the hint "25.5" counts as unchanged.
bool TFormModDelEntrust::IsEditUnchanged(const TEdit* edit)
{
    return TrimBlanks(edit->Text()) == TrimBlanks(edit->Hint());
}

// The box is made topmost because the form itself stays on top and could otherwise cover it.
void TFormModDelEntrust::Message(std::int32_t id)
{
    MessageBox(Handle(), Text(id).c_str(), Text(32472, "刪改單").c_str(), MB_OK | MB_TOPMOST);
}

// Returns 1 when the user confirmed and 2 when the user cancelled or the request was refused at
// once. Refusal happens before any member is set or any window is shown. The request, report and
// ticket are borrowed from the caller and must outlive the call.
std::int32_t TFormModDelEntrust::Execute(records::TModDelRequest* request, std::uint8_t mode)
{
    if (!request || !request->Report || !request->Ticket || mode != 0 || request->Ticket->ProductClass == 'S')
        return 2;
    FRequest = request;
    // A copy is kept because ApplyChange may rewrite the request's own function code to 'D'.
    FFunction = request->FunctionCode;
    FNode = request->Report;
    FTicket = request->Ticket;
    if (!FBookKeep)
        FBookKeep = std::make_unique<TBookKeepInterface>();
    // This must come before the class is read below, since it overwrites the ticket's ProductClass
    // with the one in the order record.
    FillFromReport();

    const char cls = FTicket->ProductClass;
    // The choice between quantity and price exists only for a change request on a class other than
    // 'F' whose request has HasStopPart set. Otherwise the panel is disabled and the dialog keeps
    // to one task.
    const bool choice = FFunction == 'C' && cls != 'F' && request->HasStopPart;
    PanelChoice->setEnabled(choice);
    if (choice) {
        bool allowed = true;
        const int sub = FTicket->SubExchange;
        // For class 'C' the general setting is checked first, then the one for sub-exchange 4. On
        // the other sub-exchanges a market-price order can be repriced only while the first leg's
        // exchange reports session state 3; orders with another price type are allowed outright.
        if (cls == 'C') {
            if (!ticketkit::ConfigBool("Property", "EnableStockFunction20200323", true))
                allowed = false;
            else if (sub == 4)
                allowed = ticketkit::ConfigBool("Property", "EnableNtcChangeOrder20200323", true);
            else if (TrimBlanks(FTicket->PriceType.bytes) == "MKT")
                allowed = TOrderExch(TOrderReport(FNode).GetLegExchangeRecord(0)).GetSessionState() == 3;
        } else if (cls == 'D' || cls == 'L') {
            allowed = sub == 4 ? ticketkit::ConfigBool("Property", "EnableNtcChangeOrder20200323", true)
                               : ticketkit::ConfigBool("Property", "EnableChangeBitsOrderPrice", false);
        }
        // When both changes are possible the dialog opens in price mode. When repricing is not
        // allowed it falls back to quantity mode and hides the radio buttons, so the user cannot
        // switch.
        if (allowed) {
            ModPriceRBtn->show();
            ModPriceRBtnClick();
        } else {
            ModQtyRBtnClick();
            ModQtyRBtn->hide();
            ModPriceRBtn->hide();
            LabelPriceTo->hide();
            EditPrice->hide();
        }
    } else {
        // A cancel has nothing to edit: neither mode handler runs, so the edits stay hidden as
        // they were built, and the whole remainder is withdrawn on confirm.
        if (FFunction == 'D') {
            ModQtyRBtn->SetChecked(false);
            ModPriceRBtn->SetChecked(false);
            ModQtyRBtn->setEnabled(false);
            ModPriceRBtn->setEnabled(false);
        } else {
            if (cls == 'F') {
                ModPriceRBtn->SetChecked(false);
                ModPriceRBtn->setEnabled(false);
            }
            ModQtyRBtnClick();
        }
    }
    // The final size must be set before the form is centred, because the position is worked out
    // from width() and height().
    Relayout();
    const TRect work = Screen->WorkAreaRect();
    move(work.Left + (work.Width() - width()) / 2, work.Top + (work.Height() - height()) / 2);
    // Started before ShowModal, which does not return until the dialog closes.
    Timer1->start();
    // The close action frees the form, so after this call only locals may be used; touching a
    // member here could read freed memory.
    const TModalResult result = ShowModal();
    return result == mrOk ? 1 : 2;
}

// Loads the order into the ticket and the controls and records the starting values that
// ApplyChange later compares against. It must run before either mode handler, since those use
// FTrustRowShown, FTrustTag and the hints set here.
void TFormModDelEntrust::FillFromReport()
{
    TOrderReport report(FNode);
    TEntrust order(report.GetEntrustRecord());
    FOrderSymbol = report.GetLegSymbolRecord(0);
    TOrdSym symbol(FOrderSymbol);
    const records::TSymbolKey key = symbol.GetKey();
    FQuote = pricelink::FindSymbol && FOrderSymbol ? pricelink::FindSymbol(&key) : nullptr;
    // A unit of 0 would divide by zero: such a symbol trades in single units.
    FUnit = symbol.GetTradeUnit() > 0 ? symbol.GetTradeUnit() : 1;
    const char cls = order.GetProductClass();

    // Works out what is still open. A nonzero tag-120 quantity replaces the usual sum and only the
    // matched part is taken off it. Otherwise deletions under way are subtracted and failed ones
    // added back: an order of 10 with 3 being deleted, 1 failed deletion and 2 matched leaves 10 -
    // 3 + 1 - 2 = 6. Book functions that are not bound count as 0.
    const std::int32_t matched = bookkeep::GetMatchQty ? bookkeep::GetMatchQty(FNode) : 0;
    if (order.GetTag120Qty() != 0)
        FRemaining = static_cast<std::int32_t>(order.GetTag120Qty()) - matched;
    else
        FRemaining = order.GetOrderQty() - (bookkeep::GetDeletingQty ? bookkeep::GetDeletingQty(FNode) : 0) +
            (bookkeep::GetDeletingFailureQty ? bookkeep::GetDeletingFailureQty(FNode) : 0) - matched;
    // Classes 'C' and 'F' are shown in whole trade units: 5000 with a unit of 1000 becomes 5. The
    // division drops any remainder. ApplyChange multiplies by the same unit on the way back.
    if (cls == 'C' || cls == 'F')
        FRemaining /= FUnit;
    // Without a symbol record the ticket keeps the exchange pair it came with.
    if (FOrderSymbol) {
        FTicket->Exchange = static_cast<std::int16_t>(key.exc);
        FTicket->SubExchange = static_cast<std::int16_t>(key.sexc);
    }
    FTicket->ProductClass = cls;
    FTicket->OrderQty = FRemaining;
    FTicket->SecondQty = order.GetSecondQty();

    Label1->SetFontColor(FTicket->Side == 'B' ? clRed : clNavy);
    const std::string caption = FFunction == 'C' ? Text(32937, "改單")
        : FFunction == 'D'                       ? Text(32872, "刪單")
                                                 : Text(3279, "刪改單");
    SetCaption(caption);
    Label1->SetCaption(caption);
    // The ticket holds its text in code page 950 while captions take UTF-8.
    LabelCSEQ->SetCaption(plat::Cp950ToUtf8(FTicket->BranchCode.bytes) + "-" +
                          plat::Cp950ToUtf8(FTicket->AccountNo.bytes));
    const std::string code = records::FieldString(key.sno);
    // Short codes on exchange 1 show the code and the name, as a four-character code would; longer
    // codes and other exchanges use the text the order book builds for the order.
    if (key.exc == 1 && code.size() < 7)
        LabelSno->SetCaption(code + " " + plat::Cp950ToUtf8(symbol.GetName().bytes));
    else
        LabelSno->SetCaption(ticketkit::BookText([&](char* buffer) {
            return bookkeep::TransSymbolNameA ? bookkeep::TransSymbolNameA(FNode, buffer) : nullptr;
        }));
    const std::string price = ticketkit::BookText([&](char* buffer) {
        return bookkeep::FormatOrdPriceExB ? bookkeep::FormatOrdPriceExB(FTicket, buffer) : nullptr;
    });
    LabelPrice->SetCaption(price);
    EditPrice->SetText(TrimBlanks(price));
    // Text and hint are trimmed alike, so an edit nobody touched compares as unchanged.
    EditPrice->SetHint(TrimBlanks(price));
    EditPrice->SetTag(cls == 'T' ? 1 : cls == 'O' ? 2 : 0);
    LabelQty->SetCaption(std::to_string(FRemaining));
    EditQty->SetText(std::to_string(FRemaining));
    EditQty->SetHint(std::to_string(FRemaining));
    LabelSQty->SetCaption(std::to_string(FTicket->SecondQty));
    // Set after EditQty, whose change handler copies its own text into this edit and would
    // otherwise replace the display quantity.
    EditSQty->SetText(std::to_string(FTicket->SecondQty));
    EditSQty->SetHint(std::to_string(FTicket->SecondQty));

    const bool stock = cls == 'C' || cls == 'D' || cls == 'F' || cls == 'L';
    Label6->SetCaption(cls == 'C' || cls == 'F'       ? Text(33065, "張數")
                           : cls == 'D' || cls == 'L' ? Text(33060, "股數")
                           : cls == 'O' || cls == 'T' ? Text(33053, "口數")
                                                      : Text(33068, "數量"));
    Label8->SetCaption(stock || cls == 'O' || cls == 'T' ? Text(3341, "取消") : Text(3307, "改為"));
    LabelPriceTo->SetCaption(Text(3307, "改為"));

    // The time-in-force row is shown for class 'C' except on sub-exchange 4, and for classes
    // outside C, D, F and L. The combo is still filled when the row is hidden, apart from the
    // class 'C' case below.
    FTrustRowShown = (cls == 'C' && FTicket->SubExchange != 4) || !stock;
    ComboBoxTrustType->Clear();
    FTrustTag = 0;
    const std::string own = TrimBlanks(FTicket->TimeInForce.bytes);
    if (cls == 'C' && FTrustRowShown) {
        // For these orders the condition is only displayed. The combo stays empty, and -1 as the
        // starting index means the condition does not register as a change.
        FTrustTag = -1;
        for (const TTrustRow& row : kTrustRows)
            if (own == row.Code)
                LabelTrustTypeContent->SetCaption(row.Name);
    } else {
        const std::int32_t mode = ticketkit::ConfigInt("VenderProperty", "FutOrdConditionMode", 0);
        const std::string compound = FTicket->CompoundCode.bytes;
        const bool matchedAny = matched > 0;
        for (int i = 0; i < 3; ++i) {
            const TTrustRow& row = kTrustRows[i];
            // An option whose compound code has something other than a blank in its seventh
            // character is not offered ROD. The size check comes first so that index 6 exists.
            if (i == 0 && cls == 'O' && compound.size() > 6 && compound[6] != ' ')
                continue;
            // FOK needs the whole quantity to fill at once, so it is not offered once part of the
            // order has matched.
            if (i == 2 && matchedAny)
                continue;
            // A mode from 1 to 7 works as a bit mask over the rows: 5 is binary 101 and keeps ROD
            // and FOK. With 0, or with 8 and above, nothing is filtered here.
            if (mode != 0 && mode < 8 && !(mode & (1 << i)))
                continue;
            // The returned index is used rather than i, because skipped rows shift the later ones
            // up. The const_cast only fits the item object's type; the pointer is to a literal and
            // must not be written to or freed.
            const int index = ComboBoxTrustType->AddItem(row.Name, const_cast<char*>(row.Code));
            if (own == row.Code) {
                FTrustTag = index;
                LabelTrustTypeContent->SetCaption(row.Name);
            }
        }
    }
    ComboBoxTrustType->SetItemIndex(FTrustTag);
    ComboBoxTrustType->setEnabled(ComboBoxTrustType->ItemCount() > 1);
}

// Besides showing the quantity edit, this puts price, denominator and time-in-force back to their
// starting values. ApplyChange tests those for changes before it looks at the quantity, so a
// half-typed price left behind would send a quantity cut down the price path.
void TFormModDelEntrust::ModQtyRBtnClick()
{
    FPriceMode = false;
    ModQtyRBtn->SetChecked(true);
    Label1->SetCaption(ModQtyRBtn->Caption());
    ComboBoxTrustType->hide();
    LabelTrustTypeContent->setVisible(FTrustRowShown);
    Label11->setVisible(FTrustRowShown);
    for (QWidget* w :
         {static_cast<QWidget*>(LabelPriceTo), static_cast<QWidget*>(EditPrice), static_cast<QWidget*>(SpeedButton2),
          static_cast<QWidget*>(EtDenominator), static_cast<QWidget*>(LabelDenominator), static_cast<QWidget*>(BtnMKT),
          static_cast<QWidget*>(btnScopeMKT)})
        w->hide();
    ComboBoxTrustType->SetItemIndex(FTrustTag);
    EditPrice->SetText(EditPrice->Hint());
    EtDenominator->SetText(EtDenominator->Hint());
    Label8->show();
    EditQty->show();
    EditQty->setFocus();
    EditQty->SelectAll();
    Relayout();
}

// The mirror of the quantity mode: the quantity goes back to its starting value. Class 'C' sees
// its time-in-force as plain text, while the other classes may pick one from the combo if the row
// is shown.
void TFormModDelEntrust::ModPriceRBtnClick()
{
    FPriceMode = true;
    ModPriceRBtn->SetChecked(true);
    Label1->SetCaption(ModPriceRBtn->Caption());
    const char cls = FTicket ? FTicket->ProductClass : 0;
    Label11->setVisible(FTrustRowShown);
    if (cls == 'C') {
        ComboBoxTrustType->hide();
        LabelTrustTypeContent->setVisible(FTrustRowShown);
    } else {
        ComboBoxTrustType->setVisible(FTrustRowShown);
        LabelTrustTypeContent->hide();
    }
    const bool price = cls != 'F';
    LabelPriceTo->setVisible(price);
    EditPrice->setVisible(price);
    SpeedButton2->setVisible(price && !(FTicket && FTicket->Exchange == 1 && FTicket->SubExchange == 4));
    // strchr also matches the terminating zero, so a class of 0, used when there is no ticket,
    // hides the market buttons just as C, F, D and L do.
    const bool market = price && !std::strchr("CFDL", cls);
    BtnMKT->setVisible(market);
    btnScopeMKT->setVisible(market);
    EtDenominator->setVisible(price && !EtDenominator->Hint().empty());
    LabelDenominator->setVisible(price && !EtDenominator->Hint().empty());
    Label8->hide();
    EditQty->hide();
    EditQty->SetText(EditQty->Hint());
    EditPrice->setFocus();
    EditPrice->SelectAll();
    Relayout();
}

// Puts a market word into the price edit and selects IOC by its code, since the row's index
// depends on which rows were offered. If IOC is missing or the combo is empty, the selection stays
// as it was.
void TFormModDelEntrust::MarketWord(const std::string& word)
{
    EditPrice->SetText(word);
    EtDenominator->Clear();
    // A market price goes as an immediate order.
    for (int i = 0; i < ComboBoxTrustType->ItemCount(); ++i)
        if (std::strcmp(static_cast<const char*>(ComboBoxTrustType->ItemObject(i)), "IOC") == 0)
            ComboBoxTrustType->SetItemIndex(i);
}

// Packs the visible price controls to the left, stacks the visible rows and fixes the form's size
// to fit. Both mode handlers call it, because each shows a different set of controls.
void TFormModDelEntrust::Relayout()
{
    int x = 194 + EditPrice->width() + 2;
    for (QWidget* w :
         {static_cast<QWidget*>(EtDenominator), static_cast<QWidget*>(LabelDenominator),
          static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(BtnMKT), static_cast<QWidget*>(btnScopeMKT)}) {
        // isHidden is used because it reports an explicit hide even before the form is on screen;
        // isVisible would be false for every control at that stage.
        if (w->isHidden())
            continue;
        w->move(x, w->y());
        x += w->width() + 2;
    }
    // With a 70-wide price edit x starts at 266. Three visible buttons of 24 each, with gaps of 2,
    // bring it to 344, so the form becomes 352 wide instead of 340.
    const int width = std::max(kWidth, x + 8);
    int top = 0;
    for (const char* name : {"PanelTitle", "PanelChoice", "PanelAccount", "PanelSymbol", "PanelPrice", "PanelTrust",
                             "PanelQty", "PanelSQty", "PanelButtons"}) {
        auto* p = findChild<TPanel*>(name, Qt::FindDirectChildrenOnly);
        if (!p || p->isHidden())
            continue;
        p->SetBounds(0, top, width, p->height());
        top += p->height();
    }
    Label1->SetWidth(width);
    // The two 130-wide buttons sit on either side of the middle with a gap of 10; at width 340
    // they start at 35 and 175.
    BitBtn1->SetBounds(width / 2 - 135, 6, 130, 32);
    BitBtn2->SetBounds(width / 2 + 5, 6, 130, 32);
    setFixedSize(width, top);
}

// Checks the input and writes the result into the ticket and request. Returning false keeps the
// dialog open for another try. A cancel takes the whole remainder without reading the edits, and a
// function code other than 'D' or 'C' is accepted with nothing changed.
bool TFormModDelEntrust::ApplyChange()
{
    const char cls = FTicket->ProductClass;
    const bool lots = cls == 'C' || cls == 'F';
    if (FFunction == 'D') {
        ticketkit::CancelWholeRemainder(*FTicket, lots, FUnit);
        return true;
    }
    if (FFunction != 'C')
        return true;
    const bool priceSame = IsEditUnchanged(EditPrice);
    const bool fractionSame = EtDenominator->isHidden() || IsEditUnchanged(EtDenominator);
    // A new price, denominator or time-in-force each counts as a price-side change, so changing
    // only the time-in-force also goes through the price check and resends the price.
    const bool changed = !(priceSame && fractionSame && ComboBoxTrustType->ItemIndex() == FTrustTag);
    if (FPriceMode && !changed) {
        Message(3349);
        return false;
    }
    if (changed) {
        char result[32] = {};
        const int exchange = FTicket->Exchange;
        if (exchange == 1) {
            // The check writes the price in its sending form into result; when it fails, nothing
            // has been written to the ticket yet. A result of "S0" stands for a market price and
            // sets the type to MKT, while other results become LMT.
            if (!FBookKeep->FormatPriceStringTEx(FOrderSymbol, static_cast<BYTE>(cls), EditPrice, result, 1))
                return false;
            FTicket->PriceType = records::CodePageText(std::strcmp(result, "S0") == 0 ? "MKT" : "LMT");
        } else if (exchange == 2 || exchange == 12) {
            const int sub = FTicket->SubExchange;
            const std::int32_t combination =
                sub == 5 || sub == 7 || (sub == 3 && TOrderReport(FNode).GetLegSymbolRecord(1) != nullptr);
            // The current price type goes in and the checked one comes back in the same buffer.
            // Copying at most 15 characters into a zeroed buffer of 16 keeps it terminated.
            char type[16] = {};
            std::strncpy(type, FTicket->PriceType.bytes.c_str(), sizeof type - 1);
            if (!FBookKeep->FormatPriceStringFA(FOrderSymbol, static_cast<BYTE>(cls), combination, EditPrice, result,
                                                type))
                return false;
            FTicket->PriceType = records::CodePageText(type);
        } else {
            // No price check exists for this exchange: the price stays as it was.
            Message(3349);
            EditPrice->SetText(EditPrice->Hint());
            return false;
        }
        // With an empty combo, as for class 'C' with its condition shown as text, the ticket keeps
        // the time-in-force it had.
        if (ComboBoxTrustType->ItemCount() > 0 && ComboBoxTrustType->ItemIndex() >= 0)
            FTicket->TimeInForce = records::CodePageText(static_cast<const char*>(ComboBoxTrustType->SelectedObject()));
        std::memset(FRequest->NewPrice, 0, sizeof FRequest->NewPrice);
        // The field is cleared first and at most one byte less than its size is copied, so it ends
        // in a zero and keeps nothing of an earlier price.
        std::memcpy(FRequest->NewPrice, result, std::min(std::strlen(result), sizeof FRequest->NewPrice - 1));
        // A price change covers the full starting quantity, read from the hint and turned back
        // from trade units: 5 at a unit of 1000 gives 5000.
        const std::int32_t start = IntOf(EditQty->Hint(), 0);
        FTicket->OrderQty = lots ? start * FUnit : start;
        std::string& compound = FTicket->CompoundCode.bytes;
        double value = 0;
        // The tenth character of the compound code follows the sign of the new price: -3.5 gives
        // '2' and 3.5 gives '1'. Zero, market prices and text that is not a number leave it alone.
        if (compound.size() > 9 && TrimBlanks(FTicket->PriceType.bytes) != "MKT" &&
            TryStrToFloat(TrimBlanks(result), value) && value != 0)
            compound[9] = value < 0 ? '2' : '1';
        // Here the price change is carried out as a cancel of the full quantity followed by a new
        // order. The ticket goes to QueueReentry last, once its new time-in-force, price type and
        // quantities are set. Other orders are changed in place, with nothing cancelled and the
        // flag set to 'Y'.
        if ((cls == 'D' || cls == 'L') && FRequest->ReenterAllowed) {
            FTicket->CancelQty = FTicket->OrderQty;
            FRequest->FunctionCode = 'D';
            FRequest->Reentered = 1;
            FTicket->PriceChangeFlag = 0;
            ticketkit::QueueReentry(*FTicket, FNode);
        } else {
            FTicket->CancelQty = 0;
            FTicket->PriceChangeFlag = 'Y';
        }
        return true;
    }
    // EditQty holds the amount to take off. Text that is not a number becomes -1 and is refused
    // along with 0 and anything above the starting quantity. Taking off the full amount is allowed
    // and leaves an OrderQty of 0.
    const std::int32_t cut = IntOf(EditQty->Text(), -1);
    const std::int32_t start = IntOf(EditQty->Hint(), 0);
    if (cut < 0 || cut > start || cut == 0) {
        EditQty->SetText(EditQty->Hint());
        Message(33015);
        return false;
    }
    // Both amounts are in single units: cutting 2 of 5 at a unit of 1000 sets CancelQty to 2000
    // and OrderQty to 3000.
    FTicket->CancelQty = lots ? cut * FUnit : cut;
    FTicket->OrderQty = lots ? (start - cut) * FUnit : start - cut;
    FTicket->PriceChangeFlag = 'N';
    return true;
}

void TFormModDelEntrust::BitBtn1Click()
{
    // The timer is held while ApplyChange runs, since it may open a message box that a tick could
    // cover by raising the form. It restarts even after a refusal, because the dialog then stays
    // open.
    Timer1->stop();
    for (TEdit* e : {EditPrice, EtDenominator, EditQty, EditSQty})
        e->SetText(TrimBlanks(e->Text()));
    const bool ok = ApplyChange();
    Timer1->start();
    if (ok)
        SetModalResult(mrOk);
}

void TFormModDelEntrust::BitBtn2Click()
{
    SetModalResult(mrCancel);
}

// Tab and Enter are swallowed, so Enter cannot confirm an order change by accident of focus.
// VK_ADD and VK_SUBTRACT are the numeric keypad's keys; the main keyboard's minus has another code
// and is not caught here.
void TFormModDelEntrust::FormShortCut(WORD key, TShiftState, bool& handled)
{
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
        handled = true;
        break;
    case VK_ESCAPE:
    case VK_SUBTRACT:
        handled = true;
        BitBtn2Click();
        break;
    case VK_ADD:
    case VK_F12:
        handled = true;
        BitBtn1Click();
        break;
    default:
        break;
    }
}

// Up opens the price reference for orders without a second leg, and Down opens the price table.
// Setting key to 0 consumes the key even when nothing opens. A price that is not a number, such as
// a market word, is passed to the reference as 0.
void TFormModDelEntrust::EditPriceKeyDown(TEdit* edit, WORD& key)
{
    if (key == VK_UP) {
        key = 0;
        if (FTicket && FTicket->SecondLeg.bytes.empty())
            OpenPriceRef(this, edit, EtDenominator, FOrderSymbol, StrToFloatDef(TrimBlanks(edit->Text()), 0));
    } else if (key == VK_DOWN) {
        key = 0;
        if (!FOrderSymbol || !brokerlink::FindTickBeat)
            return;
        TOrdSym symbol(FOrderSymbol);
        const int exchange = symbol.GetKey().exc;
        if (exchange != 1 && exchange != 2 && exchange != 12)
            return; // the foreign markets' categories are not looked up here
        records::TPriceTableRequest r{};
        r.OrderSymbol = FOrderSymbol;
        r.Side = FTicket->Side;
        r.PriceEdit = reinterpret_cast<TCustomEdit*>(EditPrice);
        r.Exchange = bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange(FTicket->ProductClass, FQuote) : nullptr;
        r.TickBeat = brokerlink::FindTickBeat(static_cast<std::int16_t>(exchange), symbol.GetTickTableId(),
                                              static_cast<std::int32_t>(symbol.GetPriceDate()));
        // An order with a second leg is marked as compound and gets no denominator edit below,
        // even if one is visible.
        r.Compound = FTicket->SecondLeg.bytes.empty() ? 0 : 1;
        r.ReturnDigital = ticketkit::ConfigBool("Property", "ReturnDigital", true) ? 1 : 0;
        r.MarketMode = ticketkit::ConfigBool("VenderProperty", "EnabledMarketToLimit", true) ? 1 : 0;
        r.Levels = std::atoi(FBookKeep->GetOrderSetupValues(3, "0").c_str());
        r.Owner = this;
        if (!r.Compound && EtDenominator->isVisible())
            r.NumeratorEdit = reinterpret_cast<TCustomEdit*>(EtDenominator);
        OpenPriceTable(this, &r);
    }
}

// Brings the form back to the front on each tick, unless the price table or price reference is
// open, as raising the form would cover them. If the first open message box has the order
// confirmation text in its caption, that box is raised instead, so the user can answer it.
void TFormModDelEntrust::Timer1Timer()
{
    if ((_FormPriceTable && _FormPriceTable->Visible()) || IsPriceRefShown())
        return;
    const std::string confirm = Text(30915, "委託確認");
    const std::vector<plat::MessageBoxInfo> boxes = plat::OpenMessageBoxes();
    if (!boxes.empty()) {
        // The first box found; its caption's first characters tell whether it is an order box.
        const plat::MessageBoxInfo& box = boxes.front();
        if (box.caption.find(confirm) != std::string::npos) {
            plat::RaiseMessageBox(box.id);
            return;
        }
    }
    raise();
    activateWindow();
}

std::int32_t RunModDelEntrust(TComponent* owner, records::TModDelRequest* request, std::uint8_t mode)
{
    if (!_FormModDelEntrust)
        _FormModDelEntrust = CreateForm<TFormModDelEntrust>(owner);
    // QPointer turns null when the form is destroyed, which tells a dialog freed by closing from
    // one that Execute refused before showing it.
    QPointer<TFormModDelEntrust> dialog(static_cast<TFormModDelEntrust*>(_FormModDelEntrust));
    const std::int32_t result = dialog->Execute(request, mode);
    // Closing freed the dialog; one that refused at once goes now.
    if (dialog)
        dialog->Free();
    return result;
}
