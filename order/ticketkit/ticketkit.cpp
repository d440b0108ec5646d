// TicketKit's library frame: the library-wide bindings (the platform, PriceLink, BrokerLink, the
// order configuration and the language library), made at the first entry-point call on the GUI
// thread (loading the library does no work) and released when the library is unloaded, after
// the forms still registered; the form variables; and the entry points.
#include "order/ticketkit/formentrustandmatchdetails.h"
#include "order/ticketkit/formchangeorderofstock.h"
#include "order/ticketkit/formentrustment.h"
#include "order/ticketkit/formmoddelentrust.h"
#include "order/ticketkit/formmoddelorder.h"
#include "order/ticketkit/ticketconfig.h"
#include "order/ticketkit/formpriceref.h"
#include "order/ticketkit/formpricetable.h"
#include "order/ticketkit/ordsymbolboard.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"

#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <memory>

class TEdit;
class TOrderForm;

// The form variables: each holds the live instance of its form, or null.
extern "C" {
__attribute__((visibility("default"))) TFormEntrustment* _FormEntrustment = nullptr;
__attribute__((visibility("default"))) TFormEntrustment* _ReflactorFormEntrustment = nullptr;
__attribute__((visibility("default"))) TForm* _FormPriceTable = nullptr;
__attribute__((visibility("default"))) TForm* _TFormPriceRef = nullptr;
__attribute__((visibility("default"))) TOrdSymbolBoard* _OrdSymbolBoard = nullptr;
__attribute__((visibility("default"))) TForm* _FormChangeOrderOfStock = nullptr;
__attribute__((visibility("default"))) TForm* _FormModDelEntrust = nullptr;
__attribute__((visibility("default"))) TForm* _FormModDelOrder = nullptr;
__attribute__((visibility("default"))) TFormEntrustAndMatchDetails* _FormEntrustAndMatchDetails = nullptr;
}

namespace {

// The library-wide bindings, in the order they are made and released in reverse of the
// platform binding first: the others find the CommonLib folder through it.
struct TTicketKitLibrary {
    TTicketKitLibrary()
    {
        platform = std::make_unique<TVantoroPlatform>(std::string());
        const std::string folder = PlatformFolder(12);
        quote = std::make_unique<TQuoteInterface>(folder);
        order = std::make_unique<TOrderInterface>(folder);
        config = std::make_unique<COrderCfgTypeCover>(1);
        language = std::make_unique<TTongueBoxInterface>(folder);
    }
    ~TTicketKitLibrary()
    {
        // The forms go first: their code and the bindings they read leave with the library.
        if (QCoreApplication::instance()) {
            for (TForm** form :
                 {reinterpret_cast<TForm**>(&_FormEntrustment), reinterpret_cast<TForm**>(&_ReflactorFormEntrustment),
                  &_FormPriceTable, &_FormModDelOrder, &_FormModDelEntrust, &_FormChangeOrderOfStock, &_TFormPriceRef,
                  reinterpret_cast<TForm**>(&_OrdSymbolBoard)}) {
                if (TForm* live = *form) {
                    *form = nullptr;
                    live->Free();
                }
            }
        }
        config.reset();
        order.reset();
        quote.reset();
        platform.reset();
        language.reset();
    }
    TTicketKitLibrary(const TTicketKitLibrary&) = delete;
    TTicketKitLibrary& operator=(const TTicketKitLibrary&) = delete;

    std::unique_ptr<TVantoroPlatform> platform;
    std::unique_ptr<TQuoteInterface> quote;
    std::unique_ptr<TOrderInterface> order;
    std::unique_ptr<COrderCfgTypeCover> config;
    std::unique_ptr<TTongueBoxInterface> language;
};

TLibraryKernel<TTicketKitLibrary> g_library{[] { return std::make_unique<TTicketKitLibrary>(); }};

// The bindings, made on the GUI thread only; a call from another thread shows nothing.
bool LibraryReady()
{
    return plat::IsGuiThread() && g_library.Get() != nullptr;
}

// Shows one ticket and frees it before answering. A ticket freed from inside its own modal loop
// (the library unloading) answers what it had.
std::int32_t RunTicket(TComponent* owner, TOrderForm* order, std::int32_t showFlag, TFormEntrustment** registry)
{
    auto* ticket = CreateForm<TFormEntrustment>(owner);
    if (registry)
        *registry = ticket;
    QPointer<TFormEntrustment> alive(ticket);
    std::int32_t result = 2;
    try {
        result = ticket->ShowTicket(order, showFlag);
    } catch (...) {
        // Nothing of a failed ticket stays open or registered.
        if (alive)
            ticket->Free();
        throw;
    }
    if (alive)
        ticket->Free();
    return result;
}

} // namespace

VN_MODULE_API std::int32_t CreateGenEntrustForm(TComponent* owner, TOrderForm* order)
{
    if (!order)
        return 0;
    try {
        if (!LibraryReady())
            return 2;
        if (!_FormEntrustment)
            return RunTicket(owner, order, 1, &_FormEntrustment);
        // A ticket is up and its modal loop runs this call: the registered ticket stays open but
        // no longer pulls itself in front of the new one, which is shown on its own.
        _FormEntrustment->DetachFromForeground();
        return RunTicket(owner, order, 0, nullptr);
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TicketKit><CreateGenEntrustForm><") + error.what() + ">").c_str());
        return 2;
    } catch (...) {
        return 2;
    }
}

VN_MODULE_API std::int32_t CreateRefEntrustForm(TComponent* owner, TOrderForm* order)
{
    if (!order)
        return 0;
    try {
        if (!LibraryReady())
            return 2;
        // While its own ticket shows, a second call answers "not confirmed" and shows nothing.
        if (_ReflactorFormEntrustment)
            return 2;
        return RunTicket(owner, order, 1, &_ReflactorFormEntrustment);
    } catch (...) {
        return 2;
    }
}

VN_MODULE_API bool IsPriceTableVisible()
{
    return _FormPriceTable && _FormPriceTable->Visible();
}

VN_MODULE_API bool IsPriceRefVisible()
{
    return IsPriceRefShown();
}

VN_MODULE_API bool CreatePriceTable(TComponent* owner, records::TPriceTableRequest* request)
{
    try {
        if (LibraryReady())
            OpenPriceTable(owner, request);
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TicketKit><CreatePriceTable><") + error.what() + ">").c_str());
    } catch (...) {
    }
    return true;
}

VN_MODULE_API bool CreatePriceRef(TComponent* owner, TCustomEdit* priceEdit, TCustomEdit* fractionEdit,
                                  records::SymbolRecord* orderSymbol, double centre)
{
    if (!priceEdit || !orderSymbol)
        return false;
    try {
        if (!LibraryReady())
            return true;
        // The order forms' price edits are the platform's edits.
        return OpenPriceRef(owner, reinterpret_cast<TEdit*>(priceEdit), reinterpret_cast<TEdit*>(fractionEdit),
                            orderSymbol, centre);
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TicketKit><CreatePriceRef><") + error.what() + ">").c_str());
    } catch (...) {
    }
    return true;
}

// Which change form a request goes to: the stock change form for a report-mode stock change when
// RecoverOrderOfStock asks for it, the one-order dialog for an order with a stop or touch part,
// else the general dialog.
enum class TModDelForm { ChangeOrderOfStock, ModDelEntrust, ModDelOrder };

TModDelForm ChooseModDelForm(const records::TModDelRequest& request, BYTE mode)
{
    const char cls = request.Ticket ? request.Ticket->ProductClass : 0;
    if (mode == 0 && request.FunctionCode == 'C' && ticketkit::ConfigInt("Property", "RecoverOrderOfStock", 0) != 0 &&
        (cls == 'C' || cls == 'D' || cls == 'F' || cls == 'L'))
        return TModDelForm::ChangeOrderOfStock;
    if (mode == 0 && request.HasStopPart &&
        ((request.ReenterAllowed && cls != 'S') || ((cls == 'T' || cls == 'O') && request.FunctionCode == 'C')))
        return TModDelForm::ModDelEntrust;
    return TModDelForm::ModDelOrder;
}

VN_MODULE_API std::int32_t CreateModDelOrderForm(TComponent* owner, records::TModDelRequest* request, BYTE mode)
{
    if (!request || !request->Ticket)
        return 2;
    try {
        if (!LibraryReady())
            return 2;
        switch (ChooseModDelForm(*request, mode)) {
        case TModDelForm::ModDelEntrust:
            return RunModDelEntrust(owner, request, mode);
        case TModDelForm::ChangeOrderOfStock:
            return RunChangeOrderOfStock(owner, request, ticketkit::ConfigInt("Property", "RecoverOrderOfStock", 0));
        case TModDelForm::ModDelOrder:
            return RunModDelOrder(owner, request, mode);
        }
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TicketKit><CreateModDelOrderForm><") + error.what() + ">").c_str());
    } catch (...) {
    }
    return 2;
}

VN_MODULE_API bool CreateSymbolBoard(TComponent* owner, TWinControl* anchor, std::int32_t placement,
                                     std::int32_t layout, std::intptr_t initialItem, TForm* callingForm,
                                     BYTE borderless, records::AccountPairRecord* pair)
{
    if (!anchor)
        return false;
    try {
        if (!LibraryReady())
            return true;
        if (!_OrdSymbolBoard)
            _OrdSymbolBoard = CreateForm<TOrdSymbolBoard>(owner);
        QPointer<TOrdSymbolBoard> picker(_OrdSymbolBoard);
        picker->OpenList(callingForm, layout, initialItem, borderless != 0, pair);
        // A picker that could not load its list has closed.
        if (picker && picker->Visible())
            picker->PlaceAt(callingForm, reinterpret_cast<QWidget*>(anchor), placement);
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TicketKit><CreateSymbolBoard><") + error.what() + ">").c_str());
    } catch (...) {
    }
    return true;
}

VN_MODULE_API std::int32_t CreateEntrustAndMatchDetails(TComponent* owner, void* reportNode)
{
    try {
        if (!LibraryReady())
            return 1;
        if (!_FormEntrustAndMatchDetails)
            _FormEntrustAndMatchDetails = CreateForm<TFormEntrustAndMatchDetails>(owner);
        _FormEntrustAndMatchDetails->ShowReport(static_cast<records::ReportEntry*>(reportNode));
    } catch (const std::exception& error) {
        OutputDebugString((std::string("<TicketKit><CreateEntrustAndMatchDetails><") + error.what() + ">").c_str());
    } catch (...) {
    }
    return 1;
}
