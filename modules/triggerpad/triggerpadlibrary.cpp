// TriggerPad's library frame: the library-wide bindings made at the first entry-point call and
// freed at unload, the checks PreOrderExecute makes before it shows the alert-order form, and the
// send queue that TriggerListExecute drains.
#include "modules/triggerpad/triggerpadlibrary.h"

#include "modules/triggerpad/orderalertform.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"

#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

TOrderAlertForm* OrderAlertForm = nullptr;

namespace {

constexpr UINT WM_ALERTREQUEST = WM_USER + 17; // 1041: fill the panels from the request
// Order set-up item 4: its value 4 switches the confirmation ticket off.
constexpr BYTE ItemNoEntrustPrompt = 4;
constexpr BYTE FieldEnabled = 4;
constexpr char kAddSymbolCaption[] = "下單訊息(M) - 加入商品失敗";
constexpr char kSetupCaption[] = "下單訊息(M) - 警示下單設定錯誤";
constexpr char kRefusedCaption[] = "下單訊息(M) - 無法下單";

bool IsSet(const TSetupValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const double* d = std::get_if<double>(&value))
        return *d != 0;
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return false;
}

void Log(const std::string& text)
{
    OutputDebugString(("<TriggerPad.dll>" + text).c_str());
}

TLibraryKernel<TTriggerPadLibrary> g_library{[] { return std::make_unique<TTriggerPadLibrary>(); }};

// An order error box: shown only while no other order error box is up in any module sharing the
// order data store, and the shared flag is held while it is.
void ShowOrderError(const char* text, const char* caption)
{
    if (bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())
        return;
    if (bookkeep::SetErrMsgStatus)
        bookkeep::SetErrMsgStatus(1);
    TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr;
    MessageBox(application ? application->Handle() : 0, text, caption, MB_TOPMOST);
    if (bookkeep::SetErrMsgStatus)
        bookkeep::SetErrMsgStatus(0);
}

// A symbol code in a 24-byte key: at most 19 bytes; a longer code finds no symbol rather than a
// cut one.
bool PutCode(char (&field)[20], const std::string& code)
{
    if (code.size() >= sizeof field)
        return false;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, code.data(), code.size());
    return true;
}

void AddPair(void* item, void* data)
{
    if (item)
        static_cast<std::vector<records::AccountPairRecord*>*>(data)->push_back(
            static_cast<records::AccountPairRecord*>(item));
}

bool HasAccountPairForExchange(std::int16_t exchange)
{
    std::vector<records::AccountPairRecord*> pairs;
    brokerlink::ListAccountPair(AddPair, &pairs);
    for (records::AccountPairRecord* pair : pairs)
        if (bookkeep::bCheckAcctPairValid && bookkeep::bCheckAcctPairValid(pair, exchange) == 1)
            return true;
    return false;
}

const char* NoAccountText(std::int16_t exchange)
{
    if (exchange == 1)
        return "無證券交易帳號";
    if (exchange == 2 || exchange == 12)
        return "無期權交易帳號";
    return "無國外期貨交易帳號";
}

std::string OrderName(const records::TriggerOrderItem& item)
{
    return plat::Cp950ToUtf8(records::FieldString(item.Order.Symbol));
}

// The confirmation ticket of one item: true when it may go out. With confirmation asked for and
// no ticket library the order is not confirmed, never sent unconfirmed.
bool Confirmed(TOrderForm& ticket, const records::TriggerOrderItem& item)
{
    const bool noPrompt = bookkeep::GetOrderSetupData && [] {
        TSetupValue value;
        bookkeep::GetOrderSetupData(&value, ItemNoEntrustPrompt, FieldEnabled);
        return IsSet(value);
    }();
    if (noPrompt)
        return true;
    if (!ticketkit::CreateGenEntrustForm) {
        Log("<No confirmation ticket, alert order not sent: " + OrderName(item) + ">");
        return false;
    }
    TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : Application;
    return ticketkit::CreateGenEntrustForm(application, &ticket) == 1;
}

} // namespace

TTriggerPadLibrary::TTriggerPadLibrary()
{
    Platform = std::make_unique<TVantoroPlatform>(std::string());
    const std::string commonLib = PlatformFolder(12);
    Quote = std::make_unique<TQuoteInterface>(commonLib);
    Order = std::make_unique<TOrderInterface>(commonLib);
    BookKeep = std::make_unique<TBookKeepInterface>();
    TicketKit = std::make_unique<TTicketKitInterface>();
    OrderConfig = std::make_unique<TOrderConfigInterface>();
    CfgCover = std::make_unique<COrderCfgTypeCover>(1);
    Language = std::make_unique<TTongueBoxInterface>(commonLib);
}

TTriggerPadLibrary::~TTriggerPadLibrary()
{
    // Orders still queued were never sent: each is named in the log, not dropped unseen.
    for (const TQueued& queued : Queue)
        if (queued.Item)
            Log("<Unsent alert order dropped at unload: " + OrderName(*queued.Item) + ">");
    Queue.clear();
    if (QCoreApplication::instance()) {
        TOrderAlertForm* form = OrderAlertForm ? OrderAlertForm : LastForm.data();
        OrderAlertForm = nullptr;
        delete form;
    }
    CfgCover.reset();
    OrderConfig.reset();
    TicketKit.reset();
    BookKeep.reset();
    Platform.reset();
    Quote.reset();
    Order.reset();
    Language.reset();
}

TTriggerPadLibrary* TriggerPadLibrary()
{
    return plat::IsGuiThread() ? g_library.Get() : nullptr;
}

namespace triggerpad {

bool ApplyPriceWord(const std::string& word, char (&price)[16])
{
    bool matched = false;
    for (const records::TPriceWordRow& row : records::PriceWordTable) {
        if (row.Code[0] == '\0')
            break;
        if (word == row.Word) {
            records::PutField(price, row.Code);
            matched = true;
        }
    }
    return matched;
}

void PrepareForSending(const std::string& ticketPrice, records::TOrderRecord& order)
{
    if (bookkeep::ShiftPointRecoveryB)
        bookkeep::ShiftPointRecoveryB(&order);
    if (order.Exchange == 16)
        order.SubExchange = -1;
    ApplyPriceWord(ticketPrice, order.Price);
}

bool PreOrderExecute(TComponent* owner, records::TQuoteSymbolRecord* symbol, records::TriggerOrderRequest* request,
                     std::intptr_t ownerValue)
{
    if (!symbol || !request)
        return false;
    if (!TriggerPadLibrary())
        return false;
    // One form and one request at a time: a request while the form is up (from a nested message
    // loop of the caller) or on its way out is refused and never touches the open request.
    if (OrderAlertForm)
        return false;
    if (!pricelink::FindSymbol || !brokerlink::FindOrderSymbol || !brokerlink::ListAccountPair) {
        Log("<PreOrderExecute><quote or order link not bound>");
        return false;
    }

    // The quote store keeps exchange-16 symbols under "2" + code.
    records::TSymbolKey quoteKey{};
    quoteKey.exc = static_cast<std::uint16_t>(request->Order.Exchange);
    quoteKey.sexc = static_cast<std::uint16_t>(request->Order.SubExchange);
    const std::string code = records::FieldString(request->Order.Symbol);
    records::TQuoteSymbolRecord* chosen = nullptr;
    if (PutCode(quoteKey.sno, request->Order.Exchange == 16 ? "2" + code : code))
        chosen = pricelink::FindSymbol(&quoteKey);
    if (!chosen)
        chosen = symbol;
    const TSymbol quote(chosen);

    // The order symbol: exchange 16 drops the leading "2" again, any sub-exchange.
    const records::TSymbolKey& key = quote.GetKey();
    records::TSymbolKey orderKey{};
    orderKey.exc = key.exc;
    orderKey.sexc = 0xFFFF;
    const std::string quoteCode = records::FieldString(key.sno);
    records::SymbolRecord* orderSymbol = nullptr;
    if (PutCode(orderKey.sno, key.exc == 16 && !quoteCode.empty() ? quoteCode.substr(1) : quoteCode))
        orderSymbol = brokerlink::FindOrderSymbol(&orderKey);
    if (!orderSymbol) {
        ShowOrderError("無交易商品！", kAddSymbolCaption);
        return false;
    }
    // Indexes and the two product types that take no orders.
    if (bookkeep::bIsIndexSymbol && bookkeep::bIsIndexSymbol(chosen, 1))
        return false;
    const std::uint32_t type = quote.GetTypeCode();
    if (type == 243 || type == 244)
        return false;
    // An account pair must trade on the symbol's exchange.
    const auto exchange = static_cast<std::int16_t>(key.exc);
    if (!HasAccountPairForExchange(exchange)) {
        ShowOrderError(NoAccountText(exchange), kSetupCaption);
        return false;
    }

    // The form, filled from the request and shown modal.
    auto* form = CreateForm<TOrderAlertForm>(owner);
    OrderAlertForm = form;
    TriggerPadLibrary()->LastForm = form;
    QPointer<TOrderAlertForm> alive(form);
    form->LoadAlertRequest(owner, chosen, ownerValue, request);
    if (alive && !form->Closing()) {
        ::PostMessage(form->Handle(), WM_ALERTREQUEST, 1, reinterpret_cast<LPARAM>(chosen));
        form->ShowModal();
    }
    // The form frees itself once the message loop runs again; it is no longer the current one.
    if (OrderAlertForm == form)
        OrderAlertForm = nullptr;
    return true;
}

bool TriggerListExecute(records::AccountHeader* header, records::TOrderRecord* order)
{
    TTriggerPadLibrary* library = header && order ? TriggerPadLibrary() : nullptr;
    if (!library)
        return false;
    if (!brokerlink::OrderAccount || !brokerlink::OpenNewOrder) {
        Log("<TriggerListExecute><order link not bound>");
        return false;
    }
    // Off line an order would be lost and reported sent: the caller keeps it instead.
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    if (!brokerlink::OrderAccount(header))
        return false;
    const std::uint64_t own = library->NextCall++;
    try {
        auto item = std::make_unique<records::TriggerOrderItem>();
        std::memcpy(&item->Header, header, sizeof item->Header);
        std::memcpy(&item->Order, order, sizeof item->Order);
        library->Queue.push_back({own, std::move(item)});
    } catch (...) {
        return false;
    }

    bool ownRefused = false;
    TOrderForm ticket;
    while (!library->Queue.empty()) {
        std::unique_ptr<records::TriggerOrderItem> item;
        std::uint64_t call = 0;
        try {
            call = library->Queue.front().Call;
            item = std::move(library->Queue.front().Item);
            library->Queue.pop_front();
        } catch (...) {
            continue;
        }
        if (!item)
            continue;
        ticket = TOrderForm();
        if (bookkeep::TransOrderFormToObj)
            bookkeep::TransOrderFormToObj(&ticket, &item->Header, &item->Order);
        if (!Confirmed(ticket, *item))
            continue; // dropped unsent
        PrepareForSending(plat::Cp950ToUtf8(ticket.Price.bytes), item->Order);
        records::ReportEntry* entry = nullptr;
        const std::int32_t code = brokerlink::OpenNewOrder(&item->Header, &item->Order, &entry);
        if (code != 0) {
            // The order link refused it before it went: logged, and the user told which order
            // stayed behind (as an order error box, one at a time across the modules).
            const std::string name = OrderName(*item);
            char text[160];
            std::snprintf(text, sizeof text, "<OpenNewOrder refused %s : %d>", name.c_str(), code);
            Log(text);
            std::snprintf(text, sizeof text, "警示單 %s 未送出（下單回應代碼 %d）", name.c_str(), code);
            ShowOrderError(text, kRefusedCaption);
            if (call == own)
                ownRefused = true;
        }
    }
    return !ownRefused;
}

bool CloseTriggerListForm()
{
    // A form whose close has begun is no longer the current one: a late call does nothing.
    if (OrderAlertForm && !OrderAlertForm->Closing())
        ::SendMessage(OrderAlertForm->Handle(), WM_CLOSE, 0, 0);
    return true;
}

} // namespace triggerpad
