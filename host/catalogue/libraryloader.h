// The one way the host loads a library that its settings or a launch list name: the module
// catalogue, the menu and launch-list libraries, the tool-bar bands, the dialog libraries and the
// auto-run libraries. A name is joined to the loader's folder and must stay inside it (no
// absolute name, no "..", no link that leads out, and the file the name maps to is checked
// again); a ".dll" name loads the ".so" beside it, a newer "3" build is preferred and letter case
// is taken as found (ChooseLibraryFile, common/bindings/libraryinterface.h); a name longer than a
// catalogue field names nothing. A library whose file is a link out of the folder is refused and
// the user is told which link it was (the log, standard error, one box). Every user keeps its own
// loader: no folder is shared.
#pragma once

#include "common/contracts/plugincontract.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The longest library name (and catalogue text) the host takes: a longer one is refused rather
// than cut, since a cut name could name another library.
inline constexpr std::size_t LibraryNameLimit = 127;

// folder + name when the result lies inside folder; nothing otherwise (programs too).
std::optional<std::string> FileInsideFolder(const std::string& folder, const std::string& name);

// One loaded library, freed when the object goes (or by Free). Empty when nothing was loaded.
class THostLibrary {
public:
    THostLibrary() = default;
    ~THostLibrary();
    THostLibrary(THostLibrary&& other) noexcept;
    THostLibrary& operator=(THostLibrary&& other) noexcept;
    THostLibrary(const THostLibrary&) = delete;
    THostLibrary& operator=(const THostLibrary&) = delete;

    HMODULE Handle() const { return handle_; }
    // The file that was loaded.
    const std::string& File() const { return file_; }
    explicit operator bool() const { return handle_ != 0; }

    // An entry point by name; null when the library lacks it or nothing is loaded.
    void* Address(const char* name) const;
    template <typename Proc>
    Proc Entry(const char* name) const
    {
        return reinterpret_cast<Proc>(Address(name));
    }
    // Looks up the entry points of the plug-in contract in its table order, a missing one as
    // null; answers the bits of those the library exports (as TLibInfo::Available).
    std::uint32_t BindContract(TLibFunctions& functions) const;

    void Free();

private:
    friend class TLibraryLoader;
    THostLibrary(HMODULE handle, std::string file);

    HMODULE handle_ = 0;
    std::string file_;
};

class TLibraryLoader {
public:
    explicit TLibraryLoader(std::string folder = std::string());

    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& Folder() const { return folder_; }

    // The file a library name of this folder loads; nothing for an empty or too long name and
    // for one that leaves the folder.
    std::optional<std::string> FileOf(const std::string& name) const;
    // The same for a path already joined to this folder (FileInsideFolder).
    std::optional<std::string> FileOfJoined(const std::string& path) const;
    // Whether the library file a path names exists.
    static bool Exists(const std::string& path);

    // The library a name of this folder names; empty when the name is refused or the file does
    // not load.
    THostLibrary Load(const std::string& name) const;
    THostLibrary LoadJoined(const std::string& path) const;
    // As Load, and a library that cannot be had is reported to the user in a top-most box.
    THostLibrary LoadReported(const std::string& name) const;
    // False, reported to the user, when a library lacks an entry point its caller needs.
    bool RequireEntry(const std::string& name, const THostLibrary& library, const char* entry) const;

private:
    static THostLibrary LoadFile(const std::optional<std::string>& file);
    std::string ShownFile(const std::string& name) const;

    std::string folder_;
};
