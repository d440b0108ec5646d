/*
 * Loads the language library from a given folder and resolves its exports after each load that
 * yields a handle.
 */
#include "common/bindings/tongueboxinterface.h"

#include "platform/core/library.h"

#define VN_LIST "common/bindings/tonguebox_exports.def"
namespace tonguebox {
#include "common/bindings/bindingtable.inc"
} // namespace tonguebox
#undef VN_LIST

TTongueBoxInterface::TTongueBoxInterface(const std::string& folder) : TLibraryInterface(folder, &tonguebox::Table)
{
    // Called from this body because the base constructor could not reach this class's override.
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
    if (Handle())
        tonguebox::ResolveAll(Handle());
}
