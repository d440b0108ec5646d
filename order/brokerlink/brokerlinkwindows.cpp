// The link's side of its windows: finding and loading BrokerLinkWindows.so, and the message box
// of the link through it.
#include "order/brokerlink/brokerlinkwindows.h"

#include "platform/core/debugoutput.h"
#include "platform/core/library.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace orderwindows {

namespace {

std::atomic<const TBrokerWindowTable*> g_installed{nullptr};
std::mutex g_loadMutex;
std::atomic<const TBrokerWindowTable*> g_loaded{nullptr}; // set once, under g_loadMutex

void Report(const char* asking, const std::string& why)
{
    const std::string line =
        std::string("<BrokerLink><Windows> ") + (asking ? asking : "a window") + " cannot be shown: " + why;
    OutputDebugString(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

std::string WindowLibraryFile()
{
    const std::string self = plat::ModuleFileName(plat::ModuleOfAddress(reinterpret_cast<const void*>(&Windows)));
    const std::size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + BrokerWindowLibraryName;
}

void InstallWindows(const TBrokerWindowTable* table)
{
    g_installed = table;
}

const TBrokerWindowTable* LoadedWindows()
{
    if (const TBrokerWindowTable* table = g_installed.load())
        return table;
    return g_loaded.load();
}

const TBrokerWindowTable* Windows(const char* asking)
{
    if (const TBrokerWindowTable* table = LoadedWindows())
        return table;
    std::lock_guard lock(g_loadMutex);
    if (const TBrokerWindowTable* table = g_loaded.load())
        return table;
    const std::string file = WindowLibraryFile();
    // Kept loaded for the process: a window's last events may run after the link has gone.
    const HMODULE library = LoadLibrary(file.c_str());
    if (!library) {
        Report(asking, file + " did not load (" + plat::LastLoadError() + ")");
        return nullptr;
    }
    const auto entry = reinterpret_cast<TBrokerWindowEntry>(GetProcAddress(library, BrokerWindowEntryName));
    const TBrokerWindowTable* table = entry ? entry(BrokerWindowTableVersion) : nullptr;
    if (!table) {
        Report(asking, file + (entry ? " is of another version" : " has no window table"));
        FreeLibrary(library);
        return nullptr;
    }
    g_loaded = table;
    return table;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    const std::string asking = std::string("the message box \"") + (caption ? caption : "") + "\"";
    const TBrokerWindowTable* windows = Windows(asking.c_str());
    return windows ? windows->MessageBox(owner, text, caption, flags) : 0;
}

} // namespace orderwindows
