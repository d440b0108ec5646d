// A table of entry points that a library of its own answers, found beside the library that asks
// for it: a server link's windows, which the link itself does not link. The library is loaded on
// the first call and kept for the process (a window's last events may run after the link has
// gone); a program that links the table itself installs it instead (the tests).
#pragma once

#include "platform/core/debugoutput.h"
#include "platform/core/library.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace plat {

template <class Table>
class TTableLibrary {
public:
    // The exported function that answers the table when asked for the version it describes.
    using Entry = const Table* (*)(std::uint32_t version);

    // owner names the asker in the log ("PriceLink"); anchor is an address inside the asking
    // library, whose folder holds file; entry names the library's exported function.
    TTableLibrary(const char* owner, const void* anchor, const char* file, const char* entry, std::uint32_t version)
        : owner_(owner), anchor_(anchor), file_(file), entry_(entry), version_(version)
    {
    }
    TTableLibrary(const TTableLibrary&) = delete;
    TTableLibrary& operator=(const TTableLibrary&) = delete;

    // The installed table, else the loaded one; null while neither is there. Loads nothing.
    const Table* Loaded() const
    {
        if (const Table* table = installed_.load())
            return table;
        return loaded_.load();
    }

    // Loaded(), else the table of the library, loaded now. Null when the library cannot be had:
    // what was asked for (asking) and why are logged each time, and nothing else happens.
    const Table* Get(const char* asking)
    {
        if (const Table* table = Loaded())
            return table;
        std::lock_guard lock(loadMutex_);
        if (const Table* table = loaded_.load())
            return table;
        const std::string file = File();
        const HMODULE library = LoadLibrary(file.c_str());
        if (!library) {
            Report(asking, file + " did not load (" + LastLoadError() + ")");
            return nullptr;
        }
        const auto entry = reinterpret_cast<Entry>(GetProcAddress(library, entry_));
        const Table* table = entry ? entry(version_) : nullptr;
        if (!table) {
            Report(asking, file + (entry ? " is of another version" : " has no window table"));
            FreeLibrary(library);
            return nullptr;
        }
        loaded_ = table;
        return table;
    }

    // Uses table instead of loading the library; null goes back to loading.
    void Install(const Table* table) { installed_ = table; }

    // The file the table is loaded from: file in the asking library's folder.
    std::string File() const
    {
        const std::string self = ModuleFileName(ModuleOfAddress(anchor_));
        const std::size_t slash = self.rfind('/');
        return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + file_;
    }

private:
    void Report(const char* asking, const std::string& why) const
    {
        const std::string line =
            std::string("<") + owner_ + "><Windows> " + (asking ? asking : "a window") + " cannot be shown: " + why;
        OutputDebugString(line.c_str());
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    const char* owner_;
    const void* anchor_;
    const char* file_;
    const char* entry_;
    std::uint32_t version_;
    std::atomic<const Table*> installed_{nullptr};
    std::mutex loadMutex_;
    std::atomic<const Table*> loaded_{nullptr}; // set once, under loadMutex_
};

} // namespace plat
