/*
 * Keeps one library loaded from a stored folder and works out which file on disk to load. Changing
 * the folder unloads at once but loads nothing; that takes a further Load, which derived wrappers
 * issue themselves. Each successful load is matched by one release in the binding table, which
 * lets the table clear the shared pointers once no instance holds the library.
 */
#include "common/bindings/libraryinterface.h"

#include "platform/core/library.h"

#include <sys/stat.h>

namespace {

bool IsFile(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TLibraryInterface::TLibraryInterface(const std::string& folder, TBindingTable* table) : FTable(table)
{
    StorePath(folder);
}

TLibraryInterface::~TLibraryInterface()
{
    Unload();
}

void TLibraryInterface::SetPath(const std::string& folder)
{
    StorePath(folder);
}

void TLibraryInterface::StorePath(const std::string& folder)
{
    // The comparison is by exact text, so going from "lib" to "lib/" counts as a change and
    // unloads.
    if (folder.empty() || folder == FFolder)
        return;
    FFolder = folder;
    Unload();
}

void TLibraryInterface::Load(const std::string& name)
{
    // Without a folder there is nothing to load from (a folder the host did not report).
    if (FHandle || name.empty() || FFolder.empty())
        return;
    FHandle = LoadLibraryFile(JoinLibraryPath(FFolder, name));
    if (FHandle && FTable)
        FTable->Loaded();
}

void TLibraryInterface::Unload()
{
    if (!FHandle)
        return;
    ::FreeLibrary(FHandle);
    // Zeroing the handle makes a repeated Unload, such as the destructor's after a folder change,
    // a no-op, so the table is not released twice for one load.
    FHandle = 0;
    if (FTable)
        FTable->Released();
}

std::string JoinLibraryPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    if (last == '/' || last == '\\')
        return folder + name;
    return folder + "/" + name;
}

std::string ChooseLibraryFile(const std::string& path)
{
    if (path.size() <= 3)
        return path;
    const std::string resolved = plat::ResolveLibraryPath(path);
    const std::string::size_type slash = resolved.find_last_of('/');
    const std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The dot must lie inside the file name: in "/a.b/lib" it is at 2 and the name starts at 5, so
    // the path is returned unchanged. For "/x/Foo.so" the name starts at 3 and the dot is at 6,
    // which gives the candidate "/x/Foo3.so".
    const std::string::size_type dot = resolved.find_last_of('.');
    // No extension, or a name that is only an extension (".so"): nothing to insert before.
    if (dot == std::string::npos || dot <= nameStart)
        return resolved;
    const std::string candidate = plat::ResolveLibraryPath(resolved.substr(0, dot) + "3" + resolved.substr(dot));
    return IsFile(candidate) ? candidate : resolved;
}

HMODULE LoadLibraryFile(const std::string& path)
{
    return ::LoadLibrary(ChooseLibraryFile(path).c_str());
}

bool LibraryFileExists(const std::string& path)
{
    // Looks for the named file only; a "3" build lying there alone does not count.
    return IsFile(plat::ResolveLibraryPath(path));
}
