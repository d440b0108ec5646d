#include "host/frames/layoutstamps.h"

#include "host/base/hostlog.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace layoutstamps {

namespace {

namespace fs = std::filesystem;

struct TStamp {
    bool Exists = false;
    std::uintmax_t Size = 0;
    fs::file_time_type Changed{};
    bool operator==(const TStamp&) const = default;
};

std::mutex g_lock;
std::map<std::string, TStamp>& Notes()
{
    static std::map<std::string, TStamp> notes;
    return notes;
}

std::string Key(const std::string& file)
{
    return fs::path(file).lexically_normal().string();
}

TStamp StampOf(const std::string& file)
{
    TStamp stamp;
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return stamp;
    stamp.Size = fs::file_size(file, error);
    if (error)
        return stamp;
    stamp.Changed = fs::last_write_time(file, error);
    stamp.Exists = !error;
    return stamp;
}

} // namespace

void Note(const std::string& file)
{
    const TStamp stamp = StampOf(file);
    std::lock_guard<std::mutex> hold(g_lock);
    Notes()[Key(file)] = stamp;
}

bool Replaced(const std::string& file)
{
    const TStamp now = StampOf(file);
    if (!now.Exists)
        return false;
    bool replaced = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        const auto it = Notes().find(Key(file));
        replaced = it != Notes().end() && !(it->second == now);
    }
    if (replaced)
        HostLog("Layout file replaced while running, kept for the next start: " + file);
    return replaced;
}

void Clear()
{
    std::lock_guard<std::mutex> hold(g_lock);
    Notes().clear();
}

} // namespace layoutstamps
