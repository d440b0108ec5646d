#include "common/bindings/typefacebinding.h"

#include "common/bindings/libraryinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "platform/core/library.h"

namespace {

// The path buffers of the callers hold 260 bytes with their terminating zero.
constexpr std::size_t MaxPathBytes = 259;

// The two exports these routines call (typeface::TFreeForm and TRemoveMFontFormPtr of
// common/contracts/fontnotices.h, which this library may not include).
using TFormRelease = bool (*)(TForm** form);

} // namespace

std::string TypeFacePath()
{
    const std::string folder = PlatformFolder(13);
    if (folder.empty())
        return std::string();
    std::string path = JoinLibraryPath(folder, "TypeFace.dll");
    return path.size() > MaxPathBytes ? std::string() : path;
}

HMODULE LoadTypeFace()
{
    const std::string path = TypeFacePath();
    if (path.empty() || !deskapi::LoadVNTRLibrary || !LibraryFileExists(path))
        return 0;
    return deskapi::LoadVNTRLibrary(path.c_str());
}

void UnloadTypeFace(HMODULE& handle, TForm** form)
{
    if (!handle)
        return;
    if (auto freeForm = reinterpret_cast<TFormRelease>(GetProcAddress(handle, "FreeForm")))
        freeForm(form);
    FreeLibrary(handle);
    handle = 0;
}

bool ReleaseFontForm(HMODULE handle, TForm** form)
{
    if (!handle)
        return false;
    if (auto remove = reinterpret_cast<TFormRelease>(GetProcAddress(handle, "RemoveMFontFormPtr"))) {
        remove(form);
        return true;
    }
    HMODULE copy = handle;
    UnloadTypeFace(copy, form);
    return false;
}
