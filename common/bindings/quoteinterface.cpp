/*
 * Loads PriceLink from a given folder and fills the module's shared pointers, again after each
 * folder change.
 */
#include "common/bindings/quoteinterface.h"

#include "platform/core/library.h"

#define VN_LIST "common/bindings/pricelink_exports.def"
namespace pricelink {
#include "common/bindings/bindingtable.inc"
} // namespace pricelink
#undef VN_LIST

TQuoteInterface::TQuoteInterface(const std::string& folder) : TLibraryInterface(folder, &pricelink::Table)
{
    Load(LibraryFile);
}

void TQuoteInterface::SetPath(const std::string& folder)
{
    // The base call may unload the library and clear the pointers, so Load must follow it. With an
    // unchanged folder Load keeps a loaded library, or tries again if the last attempt failed.
    TLibraryInterface::SetPath(folder);
    Load(LibraryFile);
}

void TQuoteInterface::Load(const std::string& name)
{
    TLibraryInterface::Load(name);
    if (Handle())
        pricelink::ResolveAll(Handle());
}
