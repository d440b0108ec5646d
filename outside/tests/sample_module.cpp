// A sample module library for the binding tests, built twice (SampleModuleA, SampleModuleB),
// each copy with its own module-wide pointers. At attach it binds DeskApi, then PriceLink and
// BrokerLink from the folder DeskApi reports, as every module does; on request it binds the
// other libraries, and it answers what its own entry-point pointers hold.
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::unique_ptr<TVantoroPlatform> Platform;
std::unique_ptr<TQuoteInterface> Quote;
std::unique_ptr<TOrderInterface> Order;
std::unique_ptr<TTongueBoxInterface> Language;
std::unique_ptr<TScaleTradeInterface> ScaleTrade;
std::unique_ptr<TOrderConfigInterface> OrderConfig;
std::unique_ptr<TBookKeepInterface> BookKeep;
std::unique_ptr<TTicketKitInterface> TicketKit;

bool Is(const char* a, const char* b)
{
    return a && std::strcmp(a, b) == 0;
}

// Calls visit(name, pointer) for every entry point of the library that the common wrapper
// binds, in binding order, with what this module's pointer holds; nothing for a library no
// module binds.
template <typename Visit>
void ForEachBound(const char* library, Visit&& visit)
{
#define VN_EACH(ret, name, params, args) visit(#name, reinterpret_cast<void*>(VN_NS::name));
    if (Is(library, "DeskApi")) {
#define VN_NS deskapi
#define VN_LIST "common/bindings/deskapi_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "TongueBox")) {
#define VN_NS tonguebox
#define VN_LIST "common/bindings/tonguebox_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "PriceLink")) {
#define VN_NS pricelink
#define VN_LIST "common/bindings/pricelink_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "BrokerLink")) {
#define VN_NS brokerlink
#define VN_LIST "common/bindings/brokerlink_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "TierFill")) {
#define VN_NS tierfill
#define VN_LIST "common/bindings/tierfill_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "TicketPrefs")) {
#define VN_NS ticketprefs
#define VN_LIST "common/bindings/ticketprefs_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "BookKeep")) {
#define VN_NS bookkeep
#define VN_LIST "common/bindings/bookkeep_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    } else if (Is(library, "TicketKit")) {
#define VN_NS ticketkit
#define VN_LIST "common/bindings/ticketkit_exports.def"
#include "common/bindings/bound.inc"
#undef VN_LIST
#undef VN_NS
    }
#undef VN_EACH
}

void* FindPointer(const char* library, const char* entry)
{
    if (!library || !entry)
        return nullptr;
    bool matched = false; // the first entry point of that name answers
    void* pointer = nullptr;
    ForEachBound(library, [&](const char* name, void* bound) {
        if (!matched && std::strcmp(entry, name) == 0) {
            matched = true;
            pointer = bound;
        }
    });
    return pointer;
}

int CountBound(const char* library)
{
    int count = 0;
    ForEachBound(library, [&](const char*, void* bound) { count += bound ? 1 : 0; });
    return count;
}

} // namespace

// Module attach: the platform binding first, then the server links from the folder it reports.
SAMPLE_EXPORT void SampleAttach()
{
    Platform = std::make_unique<TVantoroPlatform>(std::string());
    const std::string folder = PlatformFolder(12);
    Quote = std::make_unique<TQuoteInterface>(folder);
    Order = std::make_unique<TOrderInterface>(folder);
}

// Module detach, in the order the entry frame tears down.
SAMPLE_EXPORT void SampleDetach()
{
    Language.reset();
    ScaleTrade.reset();
    TicketKit.reset();
    BookKeep.reset();
    OrderConfig.reset();
    Quote.reset();
    Order.reset();
    Platform.reset();
}

SAMPLE_EXPORT void* SampleEntryPoint(const char* library, const char* entry)
{
    return FindPointer(library, entry);
}

SAMPLE_EXPORT int SampleBoundCount(const char* library)
{
    return CountBound(library);
}

// The library handle a binding of this module holds (0 when it has none).
SAMPLE_EXPORT HMODULE SampleHandle(const char* binding)
{
    if (Is(binding, "DeskApi"))
        return Platform ? Platform->Handle() : 0;
    if (Is(binding, "PriceLink"))
        return Quote ? Quote->Handle() : 0;
    if (Is(binding, "BrokerLink"))
        return Order ? Order->Handle() : 0;
    if (Is(binding, "TongueBox"))
        return Language ? Language->Handle() : 0;
    if (Is(binding, "TierFill"))
        return ScaleTrade ? ScaleTrade->Handle() : 0;
    if (Is(binding, "TicketPrefs"))
        return OrderConfig ? OrderConfig->Handle() : 0;
    if (Is(binding, "BookKeep"))
        return BookKeep ? BookKeep->Handle() : 0;
    if (Is(binding, "TicketKit"))
        return TicketKit ? TicketKit->Handle() : 0;
    return 0;
}

SAMPLE_EXPORT bool SampleCreate(const char* binding)
{
    const std::string folder = PlatformFolder(12);
    if (Is(binding, "TongueBox"))
        Language = std::make_unique<TTongueBoxInterface>(folder);
    else if (Is(binding, "TierFill"))
        ScaleTrade = std::make_unique<TScaleTradeInterface>(std::string());
    else if (Is(binding, "TicketPrefs"))
        OrderConfig = std::make_unique<TOrderConfigInterface>();
    else if (Is(binding, "BookKeep"))
        BookKeep = std::make_unique<TBookKeepInterface>(nullptr, nullptr);
    else if (Is(binding, "TicketKit"))
        TicketKit = std::make_unique<TTicketKitInterface>();
    else
        return false;
    return true;
}

SAMPLE_EXPORT void SampleDestroy(const char* binding)
{
    if (Is(binding, "TongueBox"))
        Language.reset();
    else if (Is(binding, "TierFill"))
        ScaleTrade.reset();
    else if (Is(binding, "TicketPrefs"))
        OrderConfig.reset();
    else if (Is(binding, "BookKeep"))
        BookKeep.reset();
    else if (Is(binding, "TicketKit"))
        TicketKit.reset();
    else if (Is(binding, "PriceLink"))
        Quote.reset();
    else if (Is(binding, "BrokerLink"))
        Order.reset();
    else if (Is(binding, "DeskApi"))
        Platform.reset();
}

// Calls made the way module code makes them, each only through a bound pointer; -1 when the
// entry point is not bound (the call is skipped).
SAMPLE_EXPORT std::intptr_t SampleProbe(const char* call)
{
    if (Is(call, "PriceLink.ThisPointer"))
        return pricelink::ThisPointer ? reinterpret_cast<std::intptr_t>(pricelink::ThisPointer()) : -1;
    if (Is(call, "PriceLink.HasSymbols"))
        return pricelink::HasSymbols ? pricelink::HasSymbols() : -1;
    if (Is(call, "PriceLink.Execute")) {
        if (!pricelink::Execute)
            return -1;
        pricelink::Execute();
        return 1;
    }
    if (Is(call, "BrokerLink.ThisPointer"))
        return brokerlink::ThisPointer ? reinterpret_cast<std::intptr_t>(brokerlink::ThisPointer()) : -1;
    if (Is(call, "TierFill.OpenNotice"))
        return TScaleTradeInterface::OpenNotice(nullptr, nullptr, nullptr) ? 1 : -1;
    if (Is(call, "BookKeep.GetNowValue"))
        return BookKeep ? BookKeep->GetNowValue() : -1;
    if (Is(call, "BookKeep.GetOrderSetupValues"))
        return BookKeep ? static_cast<std::intptr_t>(BookKeep->GetOrderSetupValues(0, "DefLot").size()) : -1;
    if (Is(call, "TicketPrefs.GetIntValue"))
        return OrderConfig ? OrderConfig->GetIntValue("Property", "FMaxSize", 9999, nullptr) : -2;
    return -1;
}
