// The link's side of its windows: finding and loading PriceLinkWindows.so.
#include "quote/quotewindows.h"

#include "platform/core/debugoutput.h"
#include "platform/core/library.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace quotewindows {

namespace {

std::atomic<const TQuoteWindowTable*> g_installed{nullptr};
std::mutex g_loadMutex;
const TQuoteWindowTable* g_loaded = nullptr; // under g_loadMutex

void Report(const char* asking, const std::string& why)
{
    const std::string line =
        std::string("<PriceLink><Windows> ") + (asking ? asking : "a window") + " cannot be shown: " + why;
    OutputDebugString(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

std::string WindowLibraryFile()
{
    const std::string self = plat::ModuleFileName(plat::ModuleOfAddress(reinterpret_cast<const void*>(&Windows)));
    const std::size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + QuoteWindowLibraryName;
}

void InstallWindows(const TQuoteWindowTable* table)
{
    g_installed = table;
}

const TQuoteWindowTable* Windows(const char* asking)
{
    if (const TQuoteWindowTable* table = g_installed.load())
        return table;
    std::lock_guard lock(g_loadMutex);
    if (g_loaded)
        return g_loaded;
    const std::string file = WindowLibraryFile();
    // Kept loaded for the process: a window's last events may run after the link has gone.
    const HMODULE library = LoadLibrary(file.c_str());
    if (!library) {
        Report(asking, file + " did not load (" + plat::LastLoadError() + ")");
        return nullptr;
    }
    const auto entry = reinterpret_cast<TQuoteWindowEntry>(GetProcAddress(library, QuoteWindowEntryName));
    const TQuoteWindowTable* table = entry ? entry(QuoteWindowTableVersion) : nullptr;
    if (!table) {
        Report(asking, file + (entry ? " is of another version" : " has no window table"));
        FreeLibrary(library);
        return nullptr;
    }
    g_loaded = table;
    return table;
}

} // namespace quotewindows
