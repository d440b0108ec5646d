// TriggerList's library frame: the library-wide bindings and the pending queue, made at the first
// entry-point call on the GUI thread (loading the library does no work) and released when the
// library is unloaded; and the three entry points of the alert-order contract.
#include "order/triggerlist/formtriggerlist.h"
#include "order/triggerlist/triggerlistlibrary.h"
#include "order/triggerlist/triggersettings.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/triggerorder.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"

#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string OrderName(const TTriggerOrderItem& item)
{
    return plat::Cp950ToUtf8(records::FieldString(item.Order.Symbol));
}

} // namespace

TTriggerListLibrary::TTriggerListLibrary()
{
    Platform = std::make_unique<TVantoroPlatform>(std::string());
    Order = std::make_unique<TOrderInterface>(PlatformFolder(12));
    BookKeep = std::make_unique<TBookKeepInterface>(nullptr, Application);
    TicketKit = std::make_unique<TTicketKitInterface>();
}

TTriggerListLibrary::~TTriggerListLibrary()
{
    bool locked = false;
    const auto pending = Queue.TakeAll(locked);
    if (!locked)
        OutputDebugString("<TriggerList.dll><Cleat Order TimeOut : 3 sec.>");
    // Orders still pending were never sent: each is named in the log, not dropped unseen.
    for (const auto& item : pending)
        OutputDebugString(
            ("<TriggerList.dll><Unsent alert order dropped at unload: " + OrderName(*item) + ">").c_str());
    TicketKit.reset();
    if (FormTriggerList && QCoreApplication::instance()) {
        TFormTriggerList* form = FormTriggerList;
        FormTriggerList = nullptr;
        form->Free();
    }
    Platform.reset();
    Order.reset();
    BookKeep.reset();
}

namespace {

TLibraryKernel<TTriggerListLibrary> g_library{[] { return std::make_unique<TTriggerListLibrary>(); }};

TTriggerListLibrary* Library()
{
    return plat::IsGuiThread() ? g_library.Get() : nullptr;
}

// The confirmation ticket of one item: true when it may go out. With confirmation asked for
// and no ticket library the order is declined, never sent unconfirmed.
bool ConfirmItem(TTriggerOrderItem& item)
{
    TOrderForm ticket;
    if (bookkeep::TransOrderFormToObj)
        bookkeep::TransOrderFormToObj(&ticket, &item.Header, &item.Order);
    if (!triggersettings::ShowAlertEntrustForm())
        return true;
    if (!ticketkit::CreateGenEntrustForm) {
        OutputDebugString(
            ("<TriggerList.dll><No confirmation ticket, alert order not sent: " + OrderName(item) + ">").c_str());
        return false;
    }
    return ticketkit::CreateGenEntrustForm(Application, &ticket) == 1;
}

void ReportRefused(const TTriggerOrderItem& item, std::int32_t code)
{
    const std::string symbol = OrderName(item);
    char text[160];
    std::snprintf(text, sizeof text, "<TriggerList.dll><OpenNewOrder refused %s : %d>", symbol.c_str(), code);
    OutputDebugString(text);
    std::snprintf(text, sizeof text, "警示單 %s 未送出（下單回應代碼 %d）", symbol.c_str(), code);
    MessageBox(0, text, "下單訊息(M) - 無法下單", MB_OK | MB_ICONERROR | MB_TOPMOST);
}

} // namespace

VN_MODULE_API bool PreOrderExecute(TComponent* owner, records::TQuoteSymbolRecord* symbol,
                                   records::TriggerOrderRequest* request, std::intptr_t ownerValue)
{
    if (!symbol || !request)
        return false;
    if (!Library())
        return false;
    // One dialog at a time: a second request while it is up would overwrite the first caller's
    // callback and copies.
    if (FormTriggerList)
        return false;
    try {
        auto* form = CreateForm<TFormTriggerList>(owner);
        FormTriggerList = form;
        QPointer<TFormTriggerList> alive(form);
        const std::int32_t result = form->PrepareAndShow(owner, symbol, ownerValue, request);
        // The closed dialog goes before the call answers: nothing of it may outlive the library.
        if (alive) {
            if (FormTriggerList == form)
                FormTriggerList = nullptr;
            form->Free();
        }
        return result == records::TriggerOrderDefined;
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TriggerList.dll><PreOrderExecute><") + error.what() + ">").c_str());
        return false;
    }
}

VN_MODULE_API bool TriggerListExecute(records::AccountHeader* header, records::TOrderRecord* order)
{
    TTriggerListLibrary* library = header && order ? Library() : nullptr;
    if (!library)
        return false;
    TTriggerOrderSteps steps;
    steps.KnownAccount = [](const records::AccountHeader& key) {
        return brokerlink::OrderAccount && brokerlink::OrderAccount(&key) != nullptr;
    };
    steps.Confirm = ConfirmItem;
    steps.Send = SendTriggerOrder;
    steps.Refused = ReportRefused;
    return library->Queue.Execute(*header, *order, steps);
}

VN_MODULE_API bool CloseTriggerListForm()
{
    if (FormTriggerList) {
        TFormTriggerList* form = FormTriggerList;
        FormTriggerList = nullptr;
        form->Free();
    }
    return true;
}
