#include "common/bindings/vantoroplatform.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/deskapi_exports.def"
namespace deskapi {
// Looked up a second time at the end of the list, into the same pointer.
#define VN_EXTRA_RESOLVE(module) VN_RESOLVE_POINTER(void, SetBandItemStatus, (), ())
#include "common/bindings/bindingtable.inc"
#undef VN_EXTRA_RESOLVE
} // namespace deskapi
#undef VN_LIST

TVantoroPlatform::TVantoroPlatform(const std::string& folder) : TLibraryInterface(folder, &deskapi::Table)
{
    SetPath(ProgramSubfolder("CommonLib"));
}

void TVantoroPlatform::SetPath(const std::string& folder)
{
    TLibraryInterface::SetPath(folder);
    Load(LibraryFile);
}

void TVantoroPlatform::Load(const std::string& name)
{
    TLibraryInterface::Load(name);
    if (Handle())
        deskapi::ResolveAll(Handle());
}

std::string TVantoroPlatform::ProgramSubfolder(const char* name)
{
    // The application root stands for the program's folder: modules run inside the host, whose
    // root it is, wherever the module library itself lies.
    return plat::AppRoot() + name;
}

std::string PlatformFolder(int index)
{
    if (!deskapi::GetVNTRPath)
        return std::string();
    const char* text = deskapi::GetVNTRPath(index);
    return text ? std::string(text) : std::string();
}

HMODULE LoadPlatformLibrary(const char* fileName, bool onlyWhenPresent)
{
    const std::string folder = PlatformFolder(12);
    if (folder.empty() || !deskapi::LoadVNTRLibrary)
        return 0;
    const std::string path = JoinLibraryPath(folder, fileName);
    if (onlyWhenPresent && !LibraryFileExists(path))
        return 0;
    return deskapi::LoadVNTRLibrary(path.c_str());
}
