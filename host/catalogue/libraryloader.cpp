#include "host/catalogue/libraryloader.h"

#include "common/bindings/libraryinterface.h"
#include "host/base/hostlog.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

namespace {

void TopMostBox(const std::string& text)
{
    ::MessageBox(0, text.c_str(), Application->Title().c_str(), MB_OK | MB_TOPMOST);
}

// A library whose name lies in the folder but whose file is a symbolic link to somewhere outside
// it is refused like a name that leaves the folder (what the settings name stays where they name
// it). The user learns which link it was and what to do, once a file: in the log and on standard
// error, and in a box that does not hold up the caller.
void TellLinkOut(const std::string& folder, const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::path(file), ec);
    if (ec || target.empty() || !fs::exists(target, ec) || plat::IsInsideFolder(folder, target.string()))
        return;
    static std::set<std::string> told;
    if (!told.insert(file).second)
        return;
    const std::string text = "程式庫 " + file + " 是指向應用程式資料夾之外（" + target.string() +
        "）的符號連結，為安全起見不載入。請將程式庫本身複製到 " + folder + " 之內。";
    HostReport(text);
    // The links found until the box comes up share it.
    static std::string waiting;
    const bool first = waiting.empty();
    waiting += text + "\n";
    if (first && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { TopMostBox(std::exchange(waiting, std::string())); },
            Qt::QueuedConnection);
}

// folder + name as written, when the name stays in the folder by its letters alone.
std::optional<std::string> LexicalJoin(const std::string& folder, std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    if (folder.empty() || name.empty() || name[0] == '/' || name.find("..") != std::string::npos)
        return std::nullopt;
    return (folder.back() == '/' ? folder : folder + "/") + name;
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
        plat::FreeModuleLibrary(handle_);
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
    if (!joined) {
        if (const std::optional<std::string> lexical = LexicalJoin(folder_, name))
            TellLinkOut(folder_, ChooseLibraryFile(*lexical));
        return std::nullopt;
    }
    return FileOfJoined(*joined);
}

std::optional<std::string> TLibraryLoader::FileOfJoined(const std::string& path) const
{
    if (path.empty())
        return std::nullopt;
    // The mapped name (".so", the "3" build) is a different file: it is checked again.
    const std::string file = ChooseLibraryFile(path);
    if (!plat::IsInsideFolder(folder_, file)) {
        TellLinkOut(folder_, file);
        return std::nullopt;
    }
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
