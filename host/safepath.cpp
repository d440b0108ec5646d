#include "host/safepath.h"

#include "common/libraryinterface.h"
#include "platform/core/fileutils.h"

std::optional<std::string> FileInsideFolder(const std::string& folder, const std::string& name)
{
    return plat::SafeJoin(folder, name);
}

std::optional<std::string> LibraryInsideFolder(const std::string& folder, const std::string& name)
{
    const std::optional<std::string> joined = plat::SafeJoin(folder, name);
    if (!joined)
        return std::nullopt;
    // The mapped name (".so", the "3" build) is a different file: check it again.
    const std::string file = ChooseLibraryFile(*joined);
    if (!plat::IsInsideFolder(folder, file))
        return std::nullopt;
    return file;
}
