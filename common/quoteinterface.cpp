/*
 * Fills one set of PriceLink function pointers, shared by the whole process, from the loaded
 * library. Constructing the interface or changing its path loads the library again and then
 * resolves the pointers.
 */
#include "common/quoteinterface.h"

#include "platform/core/library.h"

// bound.inc goes through this list once per VN_EACH meaning: define, clear, resolve.
#define VN_LIST "common/bindings/pricelink_exports.def"
namespace pricelink {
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
} // namespace pricelink
#undef VN_LIST

TQuoteInterface::TQuoteInterface(const std::string& folder)
    : TLibraryInterface(folder, &pricelink::Table)
{
    Load(LibraryFile);
}

void TQuoteInterface::SetPath(const std::string& folder)
{
    TLibraryInterface::SetPath(folder);
    Load(LibraryFile);
}

void TQuoteInterface::Load(const std::string& name)
{
    TLibraryInterface::Load(name);
    if (Handle())
        pricelink::ResolveAll(Handle());
}
