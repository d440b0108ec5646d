/*
 * Expands one export list three times, to define the function pointers, to clear them and to
 * resolve them from the loaded library. The constructor loads and resolves, and the destructor
 * frees the library and then reports the release to the shared table.
 */
#include "common/ticketkitinterface.h"

#include "common/vantoroplatform.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/ticketkit_exports.def"
namespace ticketkit {
#define VN_EACH VN_DEFINE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH

namespace {

void ClearAll()
{
#define VN_EACH VN_CLEAR_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
}

void ResolveAll(HMODULE module)
{
#define VN_EACH VN_RESOLVE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
}

TBindingTable Table{0, ClearAll};

} // namespace
} // namespace ticketkit
#undef VN_LIST

TTicketKitInterface::TTicketKitInterface()
    : FHandle(LoadPlatformLibrary(LibraryFile, true))
{
    if (FHandle) {
        ticketkit::Table.Loaded();
        ticketkit::ResolveAll(FHandle);
    }
}

TTicketKitInterface::~TTicketKitInterface()
{
    // A failed load never called Loaded, so Released must be skipped as well.
    if (!FHandle)
        return;
    ::FreeLibrary(FHandle);
    ticketkit::Table.Released();
}
