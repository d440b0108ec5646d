// PriceLink's edge: the library's one kernel, made when the library is loaded and destroyed
// when it is unloaded, and the exported entry points, each a thin call on that kernel that
// answers its neutral value when there is none. No exception leaves the library.
#include "common/records/quoterecords.h"
#include "common/symbolfields.h"
#include "platform/core/folders.h"
#include "quote/quotekernel.h"

#include "common/charsetconverter.h"

#if __has_include("common/bindings/pricelink_exports.def")
// The exact prototypes of the export list: a definition below that differs does not compile.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#else
using TItemCallback = void (*)(void* item, void* data);
using TStateCallback = void (*)(std::int32_t state, const char* text);
#endif

#include <cstring>
#include <memory>
#include <string>

#define PLK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TQuoteKernel* Kernel = nullptr;

template <typename R, typename Fn>
R Guarded(R neutral, Fn fn)
{
    if (!Kernel)
        return neutral;
    try {
        return fn(*Kernel);
    } catch (...) {
        return neutral;
    }
}

template <typename Fn>
void Guarded(Fn fn)
{
    if (!Kernel)
        return;
    try {
        fn(*Kernel);
    } catch (...) {
    }
}

// A text handed out by pointer stays valid until the same thread's next call of that export.
const char* HandOut(std::string& holder, const std::string& text)
{
    holder = text;
    if (Kernel && Kernel->ConvertBig5ToGb()) {
        TCharsetConverter converter;
        holder = converter.Convert(0, text.c_str(), nullptr);
    }
    return holder.c_str();
}

__attribute__((constructor)) void LibraryAttach()
{
    if (Kernel)
        return;
    try {
        Kernel = new TQuoteKernel(0, plat::AppRoot());
    } catch (...) {
        Kernel = nullptr;
    }
}

__attribute__((destructor)) void LibraryDetach()
{
    TQuoteKernel* k = Kernel;
    Kernel = nullptr;
    try {
        delete k;
    } catch (...) {
    }
}

} // namespace

// ---- kernel and connection ---------------------------------------------------------------------

PLK_EXPORT void SetParentHandle(HWND window)
{
    Guarded([&](TQuoteKernel& k) { k.SetParentHandle(window); });
}

PLK_EXPORT void SetStateEvent(TStateCallback callback)
{
    Guarded([&](TQuoteKernel& k) { k.SetStateEvent(callback); });
}

PLK_EXPORT void* ThisPointer()
{
    return Kernel;
}

PLK_EXPORT TConnectManager* Connecter()
{
    return Guarded<TConnectManager*>(nullptr, [](TQuoteKernel& k) { return k.Connection(); });
}

PLK_EXPORT BYTE OnLine()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.OnLine() ? 1 : 0); });
}

PLK_EXPORT void Disconnect()
{
    Guarded([](TQuoteKernel& k) { k.Disconnect(-1); });
}

PLK_EXPORT std::int32_t GetConnectLastError()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.LastError(); });
}

PLK_EXPORT std::int32_t RecvBytes()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.RecvBytes(); });
}

PLK_EXPORT std::int32_t RecvPackets()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.RecvPackets(); });
}

PLK_EXPORT BYTE HasSymbols()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.Store().HasSymbols() ? 1 : 0); });
}

PLK_EXPORT BYTE EnableOTC()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return k.EnableOTC(); });
}

PLK_EXPORT BYTE ConvertBig5ToGb()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return k.ConvertBig5ToGb(); });
}

PLK_EXPORT std::int32_t GetLocaleIDs()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.LocaleId(); });
}

PLK_EXPORT void SetLocaleIDs(std::int32_t localeId)
{
    Guarded([&](TQuoteKernel& k) { k.SetLocaleIDs(localeId); });
}

PLK_EXPORT BYTE UsedLogView()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.UsedLogView() ? 1 : 0); });
}

PLK_EXPORT void SetLogView(BYTE enable)
{
    Guarded([&](TQuoteKernel& k) { k.SetLogView(enable != 0); });
}

PLK_EXPORT double NowTime()
{
    return Guarded<double>(0, [](TQuoteKernel& k) { return k.Store().ServerTime(); });
}

PLK_EXPORT std::int32_t NowDate()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return static_cast<std::int32_t>(k.Store().ServerDate()); });
}

PLK_EXPORT void Execute()
{
    Guarded([](TQuoteKernel& k) { k.Execute(); });
}

PLK_EXPORT void Terminate()
{
    Guarded([](TQuoteKernel& k) { k.Terminate(); });
}

PLK_EXPORT char* GetQuotePath(WORD kind, char* buffer, std::int32_t size)
{
    // Works without a kernel.
    static const char kError[] = "PLK_GetQuotePath_Error";
    if (!buffer || size <= 0)
        return buffer;
    const char* path = TQuoteManager::QuotePath(kind);
    if (size <= 32 || !path) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size) - 1, sizeof kError - 1);
        std::memcpy(buffer, kError, n);
        buffer[n] = '\0';
        return buffer;
    }
    std::strncpy(buffer, path, static_cast<std::size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return buffer;
}

// ---- log-in -------------------------------------------------------------------------------------

PLK_EXPORT std::int32_t LoginServer(const records::TQuoteLoginRecord* login)
{
    // The defaults (version, company) are written into the caller's record.
    if (!login)
        return 1;
    return Guarded<std::int32_t>(1, [&](TQuoteKernel& k) {
        return k.LoginServer(const_cast<records::TQuoteLoginRecord*>(login));
    });
}

PLK_EXPORT const char* LoginEchoMessage(std::int32_t index)
{
    thread_local std::string holder;
    return Guarded<const char*>(nullptr, [&](TQuoteKernel& k) { return HandOut(holder, k.Store().LoginEcho(index)); });
}

PLK_EXPORT records::TQuoteLoginRecord* QuoteAccountInfo()
{
    return Guarded<records::TQuoteLoginRecord*>(nullptr, [](TQuoteKernel& k) { return k.Store().AccountInfo(); });
}

// ---- registration -------------------------------------------------------------------------------

#define PLK_WINDOW_PAIR(openName, closeName, kind)                                              \
    PLK_EXPORT void openName(HWND window)                                                       \
    {                                                                                           \
        Guarded([&](TQuoteKernel& k) { k.RegisterWindow(TQuoteKernel::kind, window); });        \
    }                                                                                           \
    PLK_EXPORT void closeName(HWND window)                                                      \
    {                                                                                           \
        Guarded([&](TQuoteKernel& k) { k.UnregisterWindow(TQuoteKernel::kind, window); });      \
    }

PLK_WINDOW_PAIR(OpenRequestStatus, CloseRequestStatus, wkRequestStatus)
PLK_WINDOW_PAIR(OpenUtilityStatus, CloseUtilityStatus, wkUtility)
PLK_WINDOW_PAIR(OpenExchInfo, CloseExchInfo, wkExchInfo)
PLK_WINDOW_PAIR(OpenAcctInfo, CloseAcctInfo, wkAcctInfo)
PLK_WINDOW_PAIR(OpenRelation, CloseRelation, wkRelation)
PLK_WINDOW_PAIR(OpenMessage, CloseMessage, wkMessage)
PLK_WINDOW_PAIR(OpenPopupHint, ClosePopupHint, wkPopupHint)

#undef PLK_WINDOW_PAIR

PLK_EXPORT records::TQuoteSymbolRecord* FindSymbol(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TQuoteSymbolRecord*>(nullptr, [&](TQuoteKernel& k) { return k.Store().FindSymbol(*key); });
}

PLK_EXPORT records::TQuoteSymbolRecord* OpenSymbol(HWND window, const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TQuoteSymbolRecord*>(nullptr, [&](TQuoteKernel& k) {
        records::TQuoteSymbolRecord* r = k.Store().FindSymbol(*key);
        if (r)
            k.RegisterSymbol(window, r);
        return r;
    });
}

PLK_EXPORT void RegisterSymbol(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.RegisterSymbol(window, symbol); });
}

PLK_EXPORT void CloseSymbol(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.UnregisterSymbol(window, symbol); });
}

PLK_EXPORT records::TQuoteSymbolRecord* OpenBidAsk(HWND window, const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TQuoteSymbolRecord*>(nullptr, [&](TQuoteKernel& k) {
        records::TQuoteSymbolRecord* r = k.Store().FindSymbol(*key);
        if (r)
            k.RegisterBidAsk(window, r);
        return r;
    });
}

PLK_EXPORT void RegisterBidAsk(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.RegisterBidAsk(window, symbol); });
}

PLK_EXPORT void CloseBidAsk(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.UnregisterBidAsk(window, symbol); });
}

// ---- look-ups ----------------------------------------------------------------------------------

PLK_EXPORT records::TSymbolKey* SymbolKey(records::TSymbolKey* result, const records::TQuoteSymbolRecord* symbol)
{
    if (!result)
        return result;
    std::memset(result, 0, sizeof *result);
    if (Kernel && symbol)
        *result = symbol->Key;
    return result;
}

PLK_EXPORT BYTE CodeFinder(TItemCallback callback, std::int32_t exchange, void* data)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        for (records::TQuoteSymbolRecord* r : k.Store().CollectSymbols(exchange))
            callback(r, data);
        return static_cast<BYTE>(1);
    });
}

PLK_EXPORT BYTE SymbolBoard(TItemCallback callback, const char* text, void* data)
{
    if (!callback || !text)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        for (records::TQuoteSymbolRecord* r : k.Store().SymbolBoard(text))
            callback(r, data);
        return static_cast<BYTE>(1);
    });
}

PLK_EXPORT BYTE GetRealTimeField(TItemCallback callback, std::int32_t position, void* data)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        TRealTimeEntry entry{};
        if (!k.Store().GetRealTimeField(position, entry))
            return static_cast<BYTE>(0);
        callback(&entry, data);
        return static_cast<BYTE>(1);
    });
}

PLK_EXPORT const records::TSymbolFieldDef* GetSymbolField(std::int32_t fieldId)
{
    // Works without a kernel.
    return SymbolFields().GetField(fieldId);
}

PLK_EXPORT const records::TSymbolFieldDef* GetSymbolFieldByName(const char* key)
{
    if (!key)
        return nullptr;
    const records::TSymbolFieldDef* defs = TSymbolFields::Definitions();
    for (std::size_t i = 0; i < kSymbolFieldCount; ++i)
        if (std::strncmp(defs[i].Name, key, sizeof defs[i].Name) == 0 && std::strlen(key) < sizeof defs[i].Name)
            return &defs[i];
    return nullptr;
}
