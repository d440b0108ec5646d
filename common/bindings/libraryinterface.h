// The base of the wrappers that load a library from a folder and resolve its entry points by
// name into module-wide pointers (one set per wrapper class, hidden in each module library).
#pragma once

#include "platform/core/wintypes.h"

#include <string>

// Book-keeping shared by all instances of one wrapper class in a module: how many of them hold
// the library, and how to clear the class's pointers once none does, so that no pointer is
// left aiming into a library that has been unmapped.
struct TBindingTable {
    int LoadedInstances = 0;
    void (*Clear)() = nullptr;

    void Loaded() { ++LoadedInstances; }
    void Released()
    {
        if (--LoadedInstances <= 0) {
            LoadedInstances = 0;
            if (Clear)
                Clear();
        }
    }
};

class TLibraryInterface {
public:
    explicit TLibraryInterface(const std::string& folder, TBindingTable* table = nullptr);
    virtual ~TLibraryInterface();

    TLibraryInterface(const TLibraryInterface&) = delete;
    TLibraryInterface& operator=(const TLibraryInterface&) = delete;

    // A different, non-empty folder is stored and the library unloaded; otherwise nothing.
    virtual void SetPath(const std::string& folder);
    // Loads folder/name unless a library is loaded already, or the name or the folder is empty.
    virtual void Load(const std::string& name);
    void Unload();

    const std::string& Folder() const { return FFolder; }
    HMODULE Handle() const { return FHandle; }

private:
    void StorePath(const std::string& folder);

    std::string FFolder;
    HMODULE FHandle = 0;
    TBindingTable* FTable = nullptr;
};

// The file to load for a library path: the same name with "3" before the extension when such a
// newer build lies beside it. Works on the resolved path (".dll" as ".so", letter case as found),
// so every binding of one library loads the very same file.
std::string ChooseLibraryFile(const std::string& path);
// Loads the file ChooseLibraryFile picks; 0 on failure.
HMODULE LoadLibraryFile(const std::string& path);
// Whether the library file a path names exists (".dll" as ".so", letter case as found).
bool LibraryFileExists(const std::string& path);
// folder + the platform's separator + name.
std::string JoinLibraryPath(const std::string& folder, const std::string& name);
