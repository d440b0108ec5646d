/*
 * Defines, clears and resolves the function pointers of one export list. The base class loads the
 * library, and this class then fills the pointers from its handle, both on construction and after
 * a change of folder.
 */
#include "common/tongueboxinterface.h"

#include "platform/core/library.h"

#define VN_LIST "common/bindings/tonguebox_exports.def"
namespace tonguebox {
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
} // namespace tonguebox
#undef VN_LIST

TTongueBoxInterface::TTongueBoxInterface(const std::string& folder)
    : TLibraryInterface(folder, &tonguebox::Table)
{
    Load(LibraryFile);
}

void TTongueBoxInterface::SetPath(const std::string& folder)
{
    TLibraryInterface::SetPath(folder);
    Load(LibraryFile);
}

void TTongueBoxInterface::Load(const std::string& name)
{
    TLibraryInterface::Load(name);
    // Without a handle there is nothing to resolve from, so this step is skipped.
    if (Handle())
        tonguebox::ResolveAll(Handle());
}
