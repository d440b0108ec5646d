#include "host/catalogue/libraryloader.h"

#include "common/bindings/libraryinterface.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <utility>

namespace {

void TopMostBox(const std::string& text)
{
    ::MessageBox(0, text.c_str(), Application->Title().c_str(), MB_OK | MB_TOPMOST);
}

} // namespace

std::optional<std::string> FileInsideFolder(const std::string& folder, const std::string& name)
{
    return plat::SafeJoin(folder, name);
}

// ---- THostLibrary --------------------------------------------------------------------------

THostLibrary::THostLibrary(HMODULE handle, std::string file) : handle_(handle), file_(std::move(file)) { }

THostLibrary::~THostLibrary()
{
    Free();
}

THostLibrary::THostLibrary(THostLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), file_(std::move(other.file_))
{
}

THostLibrary& THostLibrary::operator=(THostLibrary&& other) noexcept
{
    if (this != &other) {
        Free();
        handle_ = std::exchange(other.handle_, 0);
        file_ = std::move(other.file_);
    }
    return *this;
}

void* THostLibrary::Address(const char* name) const
{
    return handle_ ? ::GetProcAddress(handle_, name) : nullptr;
}

std::uint32_t THostLibrary::BindContract(TLibFunctions& functions) const
{
    // The table is a row of pointer slots in the order of LibFunctionNames.
    auto* table = reinterpret_cast<void**>(&functions);
    std::uint32_t available = 0;
    for (int i = 0; i < LibFunctionCount; ++i) {
        table[i] = Address(LibFunctionNames[i]);
        if (table[i])
            available |= 1u << i;
    }
    return available;
}

void THostLibrary::Free()
{
    if (handle_)
        ::FreeLibrary(handle_);
    handle_ = 0;
    file_.clear();
}

// ---- TLibraryLoader ------------------------------------------------------------------------

TLibraryLoader::TLibraryLoader(std::string folder) : folder_(std::move(folder)) { }

std::optional<std::string> TLibraryLoader::FileOf(const std::string& name) const
{
    if (name.size() > LibraryNameLimit)
        return std::nullopt;
    const std::optional<std::string> joined = FileInsideFolder(folder_, name);
    return joined ? FileOfJoined(*joined) : std::nullopt;
}

std::optional<std::string> TLibraryLoader::FileOfJoined(const std::string& path) const
{
    if (path.empty())
        return std::nullopt;
    // The mapped name (".so", the "3" build) is a different file: it is checked again.
    const std::string file = ChooseLibraryFile(path);
    if (!plat::IsInsideFolder(folder_, file))
        return std::nullopt;
    return file;
}

bool TLibraryLoader::Exists(const std::string& path)
{
    return LibraryFileExists(path);
}

THostLibrary TLibraryLoader::LoadFile(const std::optional<std::string>& file)
{
    if (!file)
        return THostLibrary();
    const HMODULE handle = ::LoadLibrary(file->c_str());
    return handle ? THostLibrary(handle, *file) : THostLibrary();
}

THostLibrary TLibraryLoader::Load(const std::string& name) const
{
    return LoadFile(FileOf(name));
}

THostLibrary TLibraryLoader::LoadJoined(const std::string& path) const
{
    return LoadFile(FileOfJoined(path));
}

std::string TLibraryLoader::ShownFile(const std::string& name) const
{
    const std::optional<std::string> file = FileOf(name);
    return file ? *file : folder_ + "/" + name;
}

THostLibrary TLibraryLoader::LoadReported(const std::string& name) const
{
    if (name.empty()) {
        TopMostBox("No specified library file.");
        return THostLibrary();
    }
    THostLibrary library = Load(name);
    if (!library)
        TopMostBox("LoadLibrary fail.\nFile : " + ShownFile(name));
    return library;
}

bool TLibraryLoader::RequireEntry(const std::string& name, const THostLibrary& library, const char* entry) const
{
    if (library.Address(entry))
        return true;
    TopMostBox("GetProcessAddr fail.\nFile : " + ShownFile(name) + "\nFuncName : " + entry);
    return false;
}
