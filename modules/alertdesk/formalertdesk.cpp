/*
 * Runs the alert order window: it takes a symbol, a condition and a trigger, has the alert-order
 * library define the order, and sends that order once the last price meets the trigger.
 * Button1Click leaves the half-made alert in pending_ and calls PreOrder; the library answers
 * through Defined, and OrderDefined moves the alert into book_. A timer runs CheckPrices, which
 * reads the quotes, takes the reached alerts from the book and passes each to SendOrder. The list
 * is redrawn from the book, so a row's number is also the alert's index.
 */
#include "modules/alertdesk/formalertdesk.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QTimer>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using TRow = formbuilder::TControlRow<TFormAlertDesk, TLabel, TEdit, TComboBox, TBitBtn, TListBox>;

// The order of ComboBox1's items matters: Button1Click reads item 1 as AtOrBelow and anything else
// as AtOrAbove.
const TRow ControlRows[] = {
    {"Label1", &TFormAlertDesk::Label1, "FormAlertDesk", 12, 14, 64, 20, "Caption=商品代碼", ""},
    {"Edit1", &TFormAlertDesk::Edit1, "FormAlertDesk", 80, 12, 100, 22, "", ""},
    {"Label2", &TFormAlertDesk::Label2, "FormAlertDesk", 190, 14, 36, 20, "Caption=條件", ""},
    {"ComboBox1", &TFormAlertDesk::ComboBox1, "FormAlertDesk", 228, 12, 130, 22,
     "Style=csDropDownList\nItems=成交價 >= 觸價|成交價 <= 觸價", ""},
    {"Label3", &TFormAlertDesk::Label3, "FormAlertDesk", 368, 14, 36, 20, "Caption=觸價", ""},
    {"Edit2", &TFormAlertDesk::Edit2, "FormAlertDesk", 406, 12, 90, 22, "", ""},
    {"Button1", &TFormAlertDesk::Button1, "FormAlertDesk", 506, 10, 88, 26, "Caption=設定委託", "OnClick=Button1Click"},
    {"ListBox1", &TFormAlertDesk::ListBox1, "FormAlertDesk", 12, 46, 582, 180, "", ""},
    {"Button2", &TFormAlertDesk::Button2, "FormAlertDesk", 506, 234, 88, 26, "Caption=刪除", "OnClick=Button2Click"},
};

constexpr const char* kCaption = "警示下單";
// Prices are looked at four times a second.
constexpr int kCheckMs = 250;

void Trace(const std::string& text)
{
    OutputDebugString(("[TFormAlertDesk] " + text).c_str());
}

// A plain function, since the library takes a bare pointer; the form comes back through
// ownerValue, which Button1Click filled with this. Any result but TriggerOrderDefined, such as a
// cancel, adds no alert.
void Defined(records::AccountHeader* header, records::TOrderRecord* order, std::int32_t* result, TForm*,
             std::intptr_t ownerValue)
{
    if (header && order && result && *result == records::TriggerOrderDefined && ownerValue)
        reinterpret_cast<TFormAlertDesk*>(ownerValue)->OrderDefined(*header, *order);
}

std::string Trimmed(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

} // namespace

// Takes the name with or without ".dll". An unknown or empty name gives 0, so the result is always
// a valid index into Libraries.
int TFormAlertDesk::LibraryIndex(const std::string& name)
{
    for (int i = 0; i < static_cast<int>(std::size(Libraries)); ++i)
        if (SameText(name, Libraries[i]) || SameText(name, std::string(Libraries[i]) + ".dll"))
            return i;
    return 0;
}

TFormAlertDesk::TFormAlertDesk(TComponent* owner, int library) : TForm(owner)
{
    SetName("FormAlertDesk");
    SetCaption(library == 1 ? std::string(kCaption) + "（精簡）" : std::string(kCaption));
    resize(606, 270);
    formbuilder::Build(this, "FormAlertDesk", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TFormAlertDesk::Button1Click),
                                             formbuilder::Handler("Button2Click", &TFormAlertDesk::Button2Click)));
    ComboBox1->SetItemIndex(0);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // A missing quote becomes NaN, which Meets never accepts, so such an alert just goes on
    // waiting.
    LastPrice = [](records::TQuoteSymbolRecord* record) {
        if (!record)
            return std::numeric_limits<double>::quiet_NaN();
        TSymbol symbol(record);
        return symbol.GetValue(fields::LAST);
    };
    FindQuote = [this](const std::string& code) { return OpenQuote(code); };
    // Before the timer starts, so that the first check already finds SendOrder bound.
    BindLibrary(library);
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { CheckPrices(); });
    timer_->start(kCheckMs);
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnDestroy = [this] { FormDestroy(); };
}

TFormAlertDesk::~TFormAlertDesk()
{
    // OnDestroy (FormDestroy) reads the alert book and the quotes: it runs before they go.
    RunBeforeDestruction();
}

void TFormAlertDesk::FormDestroy()
{
    // First, so that no check runs while the quotes are being closed and the library released.
    if (timer_)
        timer_->stop();
    if (pricelink::CloseSymbol)
        for (const auto& [code, record] : quotes_)
            if (record)
                pricelink::CloseSymbol(Handle(), record);
    quotes_.clear();
    if (book_.AnyWaiting())
        Trace("closed with waiting alerts, which are dropped unsent");
    if (triggerPad_)
        FreeLibrary(triggerPad_);
    triggerPad_ = 0;
}

void TFormAlertDesk::BindLibrary(int library)
{
    const std::string folder = PlatformFolder(12);
    if (folder.empty())
        return;
    // An index out of range falls back on the first library.
    const char* name = Libraries[library >= 0 && library < static_cast<int>(std::size(Libraries)) ? library : 0];
    const std::string file = folder + (folder.back() == '/' ? "" : "/") + name + ".dll";
    triggerPad_ = LoadLibrary(file.c_str());
    if (!triggerPad_) {
        Trace(std::string(name) + " not loaded: " + file);
        return;
    }
    // PreOrder defines an order and SendOrder sends one. An entry point the library lacks comes
    // back null: without PreOrder no alert can be set, and without SendOrder a reached alert ends
    // as NotSent.
    PreOrder = reinterpret_cast<decltype(PreOrder)>(GetProcAddress(triggerPad_, "PreOrderExecute"));
    SendOrder = reinterpret_cast<decltype(SendOrder)>(GetProcAddress(triggerPad_, "TriggerListExecute"));
}

records::TQuoteSymbolRecord* TFormAlertDesk::OpenQuote(const std::string& code)
{
    // Each code is looked up and opened once; the timer's later checks get the stored record. A
    // failed lookup isn't stored, so it is tried again the next time.
    if (const auto at = quotes_.find(code); at != quotes_.end())
        return at->second;
    // A code as long as the field is refused too, which leaves at least one byte of sno free.
    if (!pricelink::FindSymbol || code.empty() || code.size() >= sizeof(records::TSymbolKey{}.sno))
        return nullptr;
    // Stocks first, then futures and options, of any market kind.
    for (const std::uint16_t exchange : {std::uint16_t(1), std::uint16_t(2)}) {
        records::TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 0xFFFF;
        records::PutField(key.sno, code);
        records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
        if (!record)
            continue;
        // Opened for this window, so the quote store follows its trading.
        if (pricelink::OpenSymbol) {
            // The record's own key, not the search key, whose sexc of 0xFFFF matches any market
            // kind. If opening fails, the record already found is used.
            records::TSymbolKey exact = record->Key;
            if (records::TQuoteSymbolRecord* opened = pricelink::OpenSymbol(Handle(), &exact))
                record = opened;
        }
        quotes_[code] = record;
        return record;
    }
    return nullptr;
}

void TFormAlertDesk::Notice(const char* text)
{
    MessageBox(Handle(), text, kCaption, MB_OK | MB_ICONWARNING);
}

void TFormAlertDesk::Button1Click(TComponent*)
{
    const std::string code = Trimmed(Edit1->Text());
    double trigger = 0;
    if (code.empty()) {
        Notice("請輸入商品代碼");
        Edit1->SetFocus();
        return;
    }
    if (!alertdesk::ParseTrigger(Edit2->Text(), trigger)) {
        Notice("請輸入觸價");
        Edit2->SetFocus();
        return;
    }
    if (!PreOrder) {
        Notice("無法載入警示下單元件");
        return;
    }
    records::TQuoteSymbolRecord* quote = FindQuote ? FindQuote(code) : nullptr;
    if (!quote) {
        Notice("查無此商品");
        Edit1->SetFocus();
        return;
    }
    // Filled in before PreOrder is called, because the callback may come while that call is still
    // running and OrderDefined reads it.
    pending_ = alertdesk::TAlertEntry{};
    pending_.Code = code;
    pending_.Condition =
        ComboBox1->ItemIndex() == 1 ? alertdesk::TCondition::AtOrBelow : alertdesk::TCondition::AtOrAbove;
    pending_.Trigger = trigger;
    // The order the form opens with: a limit buy of one unit at the trigger, for the day.
    records::TriggerOrderRequest request{};
    request.Callback = &Defined;
    request.Order.Exchange = static_cast<std::int16_t>(quote->Key.exc);
    // The "any" value 0xFFFF is passed on as -1.
    request.Order.SubExchange = static_cast<std::int16_t>(quote->Key.sexc == 0xFFFF ? -1 : quote->Key.sexc);
    records::PutField(request.Order.Symbol, code);
    request.Order.Side = 'B';
    // The price goes in as typed, not as the parsed number, so "100.50" keeps its last zero.
    records::PutField(request.Order.Price, Trimmed(Edit2->Text()));
    // With exc 1 the quantity is the quote's unit, or 1000 if it has none; with any other exchange
    // it is 1.
    request.Order.OrderQty = quote->Key.exc == 1 ? (quote->unit > 0 ? quote->unit : 1000) : 1;
    request.Order.TradeType = '0';
    request.Order.ProductClass = 'C';
    records::PutField(request.Order.TimeInForce, "ROD");
    records::PutField(request.Order.PriceType, "LMT");
    Trace("alert order asked for " + code);
    // The compact dialog answers false for a cancel too; the callback says what was defined.
    PreOrder(this, quote, &request, reinterpret_cast<std::intptr_t>(this));
}

void TFormAlertDesk::OrderDefined(const records::AccountHeader& header, const records::TOrderRecord& order)
{
    // An empty code means no alert is pending. As pending_ is reset below, a second callback for
    // the same request adds nothing.
    if (pending_.Code.empty())
        return;
    alertdesk::TAlertEntry entry = pending_;
    entry.Header = header;
    entry.Order = order;
    pending_ = alertdesk::TAlertEntry{};
    book_.Add(entry);
    Trace("alert set: " + alertdesk::EntryText(entry));
    ShowList();
}

void TFormAlertDesk::Button2Click(TComponent*)
{
    // The row number serves directly as the book's index, as ShowList adds one row per entry in
    // book order.
    const int index = ListBox1->ItemIndex();
    if (index < 0)
        return;
    if (!book_.Remove(static_cast<std::size_t>(index))) {
        Notice("已觸發的警示無法刪除");
        return;
    }
    ShowList();
}

void TFormAlertDesk::ShowList()
{
    const int index = ListBox1->ItemIndex();
    ListBox1->Clear();
    for (const alertdesk::TAlertEntry& e : book_.Entries())
        ListBox1->AddItem(alertdesk::EntryText(e));
    // The selection is kept by position. After the last of three rows is deleted, index 2 is past
    // the end and nothing is selected.
    if (index >= 0 && index < ListBox1->Count())
        ListBox1->SetItemIndex(index);
}

void TFormAlertDesk::CheckPrices()
{
    // The ticket of a send runs a message loop, in which the timer comes again.
    if (checking_ || !book_.AnyWaiting())
        return;
    checking_ = true;
    // Gathered before any send, and as copies, since the book may change while a ticket is open.
    // Each code appears once, so its alerts are all tested against the same price.
    std::vector<std::string> codes;
    for (const alertdesk::TAlertEntry& e : book_.Entries())
        if (e.State == alertdesk::TAlertState::Waiting && std::find(codes.begin(), codes.end(), e.Code) == codes.end())
            codes.push_back(e.Code);
    for (const std::string& code : codes) {
        const double last = LastPrice(FindQuote ? FindQuote(code) : nullptr);
        for (const std::size_t index : book_.Reached(code, last)) {
            // A copy, not a reference: an alert added while the ticket is open can make the vector
            // move its entries. SendOrder also gets pointers to this copy, so the book's entry is
            // out of its reach.
            alertdesk::TAlertEntry entry = book_.Entries()[index];
            char price[32];
            std::snprintf(price, sizeof price, "%g", last);
            Trace("alert reached: " + code + " at " + price);
            // Redrawn before the send, so the alert already shows as fired while the ticket is
            // open.
            ShowList();
            const bool sent = SendOrder && SendOrder(&entry.Header, &entry.Order);
            // Reached has set Sent in advance; this replaces it with the real outcome. A refused
            // send becomes NotSent and isn't tried again, because only waiting alerts are checked.
            book_.SetState(index, sent ? alertdesk::TAlertState::Sent : alertdesk::TAlertState::NotSent);
            Trace(std::string("alert order ") + (sent ? "sent: " : "not sent: ") + code);
        }
    }
    ShowList();
    checking_ = false;
}
