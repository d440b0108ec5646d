/*
 * Loads StrikePrefs from one file path and resolves its pointers for callers to use directly, and
 * releases both with the object.
 */
#include "common/bindings/strikeprefsinterface.h"

#include "common/bindings/libraryinterface.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/strikeprefs_exports.def"
namespace strikeprefs {
#include "common/bindings/bindingtable.inc"
} // namespace strikeprefs
#undef VN_LIST

TStrikePrefsInterface::TStrikePrefsInterface(const std::string& path)
{
    if (!LibraryFileExists(path))
        return;
    // The path goes to LoadLibrary as given, not through LoadLibraryFile, so no "3" build is
    // looked for here.
    FHandle = ::LoadLibrary(path.c_str());
    if (FHandle) {
        strikeprefs::Table.Loaded();
        strikeprefs::ResolveAll(FHandle);
    }
}

TStrikePrefsInterface::~TStrikePrefsInterface()
{
    // Covers both a missing file and a failed load, neither of which was counted in Table.
    if (!FHandle)
        return;
    ::FreeLibrary(FHandle);
    strikeprefs::Table.Released();
}
