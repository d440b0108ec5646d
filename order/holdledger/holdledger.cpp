// HoldLedger's library frame: the bindings of DeskApi, PriceLink and BrokerLink and the one
// reserve object, made at the first export call (the quote board calls CreateHoldLedgerPtr first;
// loading the library does no work) and destroyed when the library is unloaded. The object
// writes the start-up board when it is made. Every export answers its empty value when there is
// no object.
#include "order/holdledger/reserveddata.h"
#include "order/holdledger/reservesummary.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/orderrecords.h"
#include "common/records/reservesummary.h"

#include <memory>

// Flat exported functions are turned into calls on one reserve object held by g_library. An export
// fetches the object through Object() and then forwards its arguments, or gives up when the
// pointer is null. The library frame sets up the platform, the quote side and the order side
// before the reserve object and takes them down in the opposite order, because the reserve object
// calls through those bindings from its constructor to its destructor. The two CheckReserve
// exports call free functions instead and use the object just as a condition.
#define VN_LIST "common/bindings/holdledger_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

namespace {

struct THoldLedgerLibrary {
    THoldLedgerLibrary()
    {
        platform = std::make_unique<TVantoroPlatform>();
        const std::string folder = PlatformFolder(12);
        quote = std::make_unique<TQuoteInterface>(folder);
        order = std::make_unique<TOrderInterface>(folder);
        // The CReservedData constructor already opens the order report through BrokerLink, and the
        // start-up board needs both accounts and quote symbols, so this must stay after the quote
        // and order interfaces.
        reserves = std::make_unique<CReservedData>();
        reserves->WriteStartupBoard();
    }
    ~THoldLedgerLibrary()
    {
        // The reserve object goes first because its destructor still calls
        // brokerlink::CloseOrderReport.
        reserves.reset();
        order.reset();
        quote.reset();
        platform.reset();
    }
    THoldLedgerLibrary(const THoldLedgerLibrary&) = delete;
    THoldLedgerLibrary& operator=(const THoldLedgerLibrary&) = delete;

    // Declaration order matters too: if the constructor throws, the destructor body does not run
    // and the members already made are destroyed in reverse order of declaration.
    std::unique_ptr<TVantoroPlatform> platform;
    std::unique_ptr<TQuoteInterface> quote;
    std::unique_ptr<TOrderInterface> order;
    std::unique_ptr<CReservedData> reserves;
};

TLibraryKernel<THoldLedgerLibrary> g_library{[] { return std::make_unique<THoldLedgerLibrary>(); }};

CReservedData* Object()
{
    THoldLedgerLibrary* library = g_library.Get();
    return library ? library->reserves.get() : nullptr;
}

} // namespace

// The pointer is borrowed: the library frame keeps ownership, so a caller must not delete it or
// use it after unloading.
VN_MODULE_API void* CreateHoldLedgerPtr()
{
    return Object();
}

// CReservedData::ReservesNotify returns true on every path, so false here means that there is no
// object, not that a request failed.
VN_MODULE_API bool ReservesNotify(BYTE request)
{
    CReservedData* object = Object();
    return object && object->ReservesNotify(request);
}

VN_MODULE_API bool OldReservesNotify(BYTE flag)
{
    CReservedData* object = Object();
    return object && object->OldReservesNotify(flag);
}

VN_MODULE_API bool UnregisterReservesNotify()
{
    CReservedData* object = Object();
    return object && object->UnregisterReservesNotify();
}

VN_MODULE_API bool RequestReservebyApair(records::AccountPairRecord* pair, BYTE request)
{
    CReservedData* object = Object();
    return object && object->RequestReservebyApair(pair, request);
}

VN_MODULE_API bool RequestReservebyApairViaCalc(records::AccountPairRecord* pair, BYTE request)
{
    CReservedData* object = Object();
    return object && object->RequestReservebyApairViaCalc(pair, request);
}

// A null buffer just asks whether a name exists. Otherwise the buffer must hold
// ReservePathCapacity bytes, and it is left untouched when the answer is false.
VN_MODULE_API bool GetReserveFileName(char* buffer)
{
    CReservedData* object = Object();
    return object && object->GetReserveFileName(buffer);
}

VN_MODULE_API bool NowActPairReserveSymbol(records::AccountPairRecord* pair)
{
    CReservedData* object = Object();
    return object && object->NowActPairReserveSymbol(pair);
}

VN_MODULE_API void ReservesNotifyByAccounts(TList* accounts, BYTE)
{
    if (CReservedData* object = Object())
        object->ReservesNotifyByAccounts(accounts);
}

VN_MODULE_API void ClearReserves(BYTE notify)
{
    if (CReservedData* object = Object())
        object->ClearReserves(notify);
}

VN_MODULE_API void RemoveReserveFile(char* buffer)
{
    if (CReservedData* object = Object())
        object->RemoveReserveFile(buffer);
}

// Gives 1 when a notice for the current pair was handed on, and 0 when there is no pair, no known
// account or no object.
VN_MODULE_API std::int32_t NowActPairReserve()
{
    CReservedData* object = Object();
    return object ? object->NowActPairReserve() : 0;
}

VN_MODULE_API bool CheckReserve_T(records::ReserveRecord* reserve, TRsvStockArray* summaries, BYTE mode,
                                  std::int32_t index)
{
    // Calling Object() first makes sure the bindings are set up before the free function runs.
    return Object() && CheckStockReserve(reserve, summaries, mode, index);
}

VN_MODULE_API bool CheckReserve_F(records::ReserveRecord* reserve, TRsvFutureArray* summaries, BYTE mode,
                                  std::int32_t index)
{
    return Object() && CheckFutureReserve(reserve, summaries, mode, index);
}

VN_MODULE_API void ReservesbyReport(records::EntrustRecord* order)
{
    if (CReservedData* object = Object())
        object->ReservesbyReport(order);
}

VN_MODULE_API bool ClearNowhAcct()
{
    CReservedData* object = Object();
    return object && object->ClearNowhAcct();
}
