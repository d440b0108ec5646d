// Binding of BookKeep, the order data store, loaded through the host from the CommonLib folder.
// Constructing it with a form also registers the form with BookKeep's message receiver; a
// library without a window of its own binds through the form-less constructor.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace bookkeep {
#define VN_LIST "common/bindings/bookkeep_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace bookkeep

class TBookKeepInterface {
public:
    static constexpr const char* LibraryFile = "BookKeep.dll";

    TBookKeepInterface();
    TBookKeepInterface(TComponent* form, TApplication* application);
    ~TBookKeepInterface();

    TBookKeepInterface(const TBookKeepInterface&) = delete;
    TBookKeepInterface& operator=(const TBookKeepInterface&) = delete;

    HMODULE Handle() const { return FHandle; }

    // Forwarders named as the entry points they call, with their arguments and results; an
    // entry point that is not bound answers the empty value of its result and does nothing.
#define VN_EXPORT VN_IGNORE
#define VN_BIND_ONLY VN_IGNORE
#define VN_EXPORT_ONLY VN_IGNORE
#define VN_FORWARD(ret, name, params, args) ret name params;
#include "common/bindings/bookkeep_exports.def"
#undef VN_EXPORT
#undef VN_BIND_ONLY
#undef VN_EXPORT_ONLY
#undef VN_FORWARD

    // The three whose entry points fill a result the caller provides.
    std::string GetOrderSetupValues(BYTE kind, const char* key);
    TSetupValue GetOrderSetupData(BYTE kind, BYTE field);
    TSetupValue GetOrderSetupParamData(BYTE kind, const char* name);

private:
    HMODULE FHandle = 0;
};
