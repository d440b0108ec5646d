/*
 * Loads the library through the host on construction, resolves its exports into the namespace's
 * pointers, and frees it again on destruction.
 */
#include "common/bindings/ticketkitinterface.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/ticketkit_exports.def"
namespace ticketkit {
#include "common/bindings/bindingtable.inc"
} // namespace ticketkit
#undef VN_LIST

TTicketKitInterface::TTicketKitInterface() : FHandle(LoadPlatformLibrary(LibraryFile, true))
{
    if (FHandle) {
        ticketkit::Table.Loaded();
        ticketkit::ResolveAll(FHandle);
    }
}

TTicketKitInterface::~TTicketKitInterface()
{
    // A failed load never reached Loaded(), so Released() has to be skipped as well.
    if (!FHandle)
        return;
    ::FreeLibrary(FHandle);
    ticketkit::Table.Released();
}
