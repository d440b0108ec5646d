// TicketPrefs' library frame: the one repository, made on the first export call and destroyed
// unsaved when the library is unloaded (loading the library does no work), and the exports of
// the library's list, each forwarding to its entry point over that repository.
#include "order/ticketprefs/ordcfgrepository.h"
#include "order/ticketprefs/prefsapi.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"

#include "platform/core/debugoutput.h"

#include <memory>

namespace {

std::unique_ptr<ORDCFGREPOSITORY> MakeRepository()
{
    return ORDCFGREPOSITORY::CreateFromPlatform();
}

TLibraryKernel<ORDCFGREPOSITORY> g_repository{&MakeRepository,
                                              [] { OutputDebugString("[TicketPrefs] repository destroyed unsaved"); }};

ORDCFGREPOSITORY* Repository()
{
    return g_repository.Get();
}

} // namespace

// Every export: its entry point with the repository put before its arguments.
#define VN_WITH_REPOSITORY(...) (Repository() __VA_OPT__(, ) __VA_ARGS__)
#define VN_LIST "common/bindings/ticketprefs_exports.def"
#define VN_EACH(ret, name, params, args)                                                                               \
    VN_MODULE_API ret name params                                                                                      \
    {                                                                                                                  \
        return prefsapi::name VN_WITH_REPOSITORY args;                                                                 \
    }
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_WITH_REPOSITORY
