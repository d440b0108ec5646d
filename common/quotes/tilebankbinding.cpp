#include "common/quotes/tilebankbinding.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/core/library.h"

#include <memory>

namespace tilebankbinding {

#define TILEBANK_DEFINE(type, name) tilebank::type name = nullptr;
TILEBANK_EXCHANGE_ENTRIES(TILEBANK_DEFINE)
#undef TILEBANK_DEFINE

namespace {
HMODULE g_module = 0;

void ClearEntries()
{
#define TILEBANK_CLEAR(type, name) name = nullptr;
    TILEBANK_EXCHANGE_ENTRIES(TILEBANK_CLEAR)
#undef TILEBANK_CLEAR
}
} // namespace

void Bind(const std::string& root)
{
    if (g_module)
        return;
    std::string path = root;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += "CommonLib/TileBank.dll";
    // The host loads the library for us, so that it is the one instance the boards share.
    // (A binder of our own only when the module holds none: releasing it drops the shared one.)
    std::unique_ptr<TVantoroPlatform> platform;
    if (!deskapi::LoadVNTRLibrary)
        platform = std::make_unique<TVantoroPlatform>();
    if (deskapi::LoadVNTRLibrary)
        g_module = deskapi::LoadVNTRLibrary(path.c_str());
    if (!g_module)
        return;
#define TILEBANK_BIND(type, name) name = reinterpret_cast<tilebank::type>(GetProcAddress(g_module, #name));
    TILEBANK_EXCHANGE_ENTRIES(TILEBANK_BIND)
#undef TILEBANK_BIND
}

void Release()
{
    if (g_module)
        FreeLibrary(g_module);
    g_module = 0;
    ClearEntries();
}

bool Bound()
{
    return g_module != 0;
}

} // namespace tilebankbinding
