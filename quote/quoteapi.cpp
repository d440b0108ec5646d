// The exported entry points: each a thin call on the one kernel that answers its neutral value
// when there is none or an argument pointer is null. No exception leaves the library. Entry
// points never call each other by their exported names, so a program that defines the same
// names cannot step in between.
#include "quote/quoteapi.h"

#include "common/charsetconverter.h"
#include "common/records/quoterecords.h"
#include "common/symbolfields.h"
#include "quote/histrequest.h"
#include "quote/quotekernel.h"

// The exact prototypes of the export list: a definition below that differs does not compile.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#define PLK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<TQuoteKernel*> Kernel{nullptr};

template <typename R, typename Fn>
R Guarded(R neutral, Fn fn)
{
    TQuoteKernel* k = Kernel.load();
    if (!k)
        return neutral;
    try {
        return fn(*k);
    } catch (...) {
        return neutral;
    }
}

template <typename Fn>
void Guarded(Fn fn)
{
    TQuoteKernel* k = Kernel.load();
    if (!k)
        return;
    try {
        fn(*k);
    } catch (...) {
    }
}

// An enumeration over a list the store does not keep: the walk calls nothing and succeeds.
BYTE EmptyWalk(TItemCallback callback)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [](TQuoteKernel&) { return static_cast<BYTE>(1); });
}

// A text handed out by pointer stays valid until the same thread's next call of that export.
const char* HandOut(TQuoteKernel& k, std::string& holder, const std::string& text)
{
    holder = text;
    if (k.ConvertBig5ToGb()) {
        TCharsetConverter converter;
        holder = converter.Convert(0, text.c_str(), nullptr);
    }
    return holder.c_str();
}

records::TQuoteSymbolRecord* OpenSymbolFor(TQuoteKernel& k, HWND window, const records::TSymbolKey& key, bool bidAsk)
{
    records::TQuoteSymbolRecord* r = k.Store().FindSymbol(key);
    if (r) {
        if (bidAsk)
            k.RegisterBidAsk(window, r);
        else
            k.RegisterSymbol(window, r);
    }
    return r;
}

} // namespace

void SetQuoteApiKernel(TQuoteKernel* kernel)
{
    Kernel.store(kernel);
}

TQuoteKernel* QuoteApiKernel()
{
    return Kernel.load();
}

// ---- kernel and connection -------------------------------------------------------------------

PLK_EXPORT void SetParentHandle(HWND window)
{
    Guarded([&](TQuoteKernel& k) { k.SetParentHandle(window); });
}

PLK_EXPORT void SetStateEvent(TStateCallback callback)
{
    Guarded([&](TQuoteKernel& k) { k.SetStateEvent(callback); });
}

PLK_EXPORT BYTE HasSymbols()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.Store().HasSymbols() ? 1 : 0); });
}

PLK_EXPORT records::TSymbolKey* SymbolKey(records::TSymbolKey* result, const records::TQuoteSymbolRecord* symbol)
{
    if (!result)
        return result;
    std::memset(result, 0, sizeof *result);
    if (Kernel.load() && symbol)
        *result = symbol->Key;
    return result;
}

PLK_EXPORT std::int32_t RecvBytes()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.RecvBytes(); });
}

PLK_EXPORT std::int32_t RecvPackets()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.RecvPackets(); });
}

PLK_EXPORT void* ThisPointer()
{
    return Kernel.load();
}

PLK_EXPORT TConnectManager* Connecter()
{
    return Guarded<TConnectManager*>(nullptr, [](TQuoteKernel& k) { return k.Connection(); });
}

PLK_EXPORT BYTE ConvertBig5ToGb()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return k.ConvertBig5ToGb(); });
}

PLK_EXPORT BYTE OnLine()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.OnLine() ? 1 : 0); });
}

PLK_EXPORT BYTE UsedLogView()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.UsedLogView() ? 1 : 0); });
}

PLK_EXPORT void SetLogView(BYTE enable)
{
    Guarded([&](TQuoteKernel& k) { k.SetLogView(enable != 0); });
}

PLK_EXPORT std::int32_t GetLocaleIDs()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.LocaleId(); });
}

PLK_EXPORT void SetLocaleIDs(std::int32_t localeId)
{
    Guarded([&](TQuoteKernel& k) { k.SetLocaleIDs(localeId); });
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

PLK_EXPORT void Disconnect()
{
    Guarded([](TQuoteKernel& k) { k.Disconnect(-1); });
}

PLK_EXPORT std::int32_t GetConnectLastError()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.LastError(); });
}

PLK_EXPORT BYTE EnableOTC()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return k.EnableOTC(); });
}

// ---- log-in ----------------------------------------------------------------------------------

PLK_EXPORT std::int32_t LoginServer(const records::TQuoteLoginRecord* login)
{
    // The defaults (version, company) are written into the caller's record.
    if (!login)
        return 1;
    return Guarded<std::int32_t>(
        1, [&](TQuoteKernel& k) { return k.LoginServer(const_cast<records::TQuoteLoginRecord*>(login)); });
}

PLK_EXPORT const char* LoginEchoMessage(std::int32_t index)
{
    thread_local std::string holder;
    return Guarded<const char*>(nullptr,
                                [&](TQuoteKernel& k) { return HandOut(k, holder, k.Store().LoginEcho(index)); });
}

PLK_EXPORT records::TQuoteLoginRecord* QuoteAccountInfo()
{
    return Guarded<records::TQuoteLoginRecord*>(nullptr, [](TQuoteKernel& k) { return k.Store().AccountInfo(); });
}

// ---- registration ------------------------------------------------------------------------------

#define PLK_WINDOW_PAIR(openName, closeName, kind)                                                                     \
    PLK_EXPORT void openName(HWND window)                                                                              \
    {                                                                                                                  \
        Guarded([&](TQuoteKernel& k) { k.RegisterWindow(TQuoteKernel::kind, window); });                               \
    }                                                                                                                  \
    PLK_EXPORT void closeName(HWND window)                                                                             \
    {                                                                                                                  \
        Guarded([&](TQuoteKernel& k) { k.UnregisterWindow(TQuoteKernel::kind, window); });                             \
    }

PLK_WINDOW_PAIR(OpenRequestStatus, CloseRequestStatus, wkRequestStatus)
PLK_WINDOW_PAIR(OpenUtilityStatus, CloseUtilityStatus, wkUtility)
PLK_WINDOW_PAIR(OpenExchInfo, CloseExchInfo, wkExchInfo)
PLK_WINDOW_PAIR(OpenRelation, CloseRelation, wkRelation)
PLK_WINDOW_PAIR(OpenAcctInfo, CloseAcctInfo, wkAcctInfo)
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
    return Guarded<records::TQuoteSymbolRecord*>(
        nullptr, [&](TQuoteKernel& k) { return OpenSymbolFor(k, window, *key, false); });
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
    return Guarded<records::TQuoteSymbolRecord*>(nullptr,
                                                 [&](TQuoteKernel& k) { return OpenSymbolFor(k, window, *key, true); });
}

PLK_EXPORT void RegisterBidAsk(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.RegisterBidAsk(window, symbol); });
}

PLK_EXPORT void CloseBidAsk(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.UnregisterBidAsk(window, symbol); });
}

// The recommended-symbol, history, margin, price-table, news, billboard and board lists are the
// store's; until it keeps them, opening and finding give null and closing does nothing.
PLK_EXPORT records::TOtcSymbolRecord* FindOtcSymbol(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TOtcSymbolRecord*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT records::THistRecord* OpenHistData(HWND window, const records::THistRequest* request)
{
    if (!window || !request)
        return nullptr;
    return Guarded<records::THistRecord*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT void CloseHistData(HWND, records::THistRecord*) { }

PLK_EXPORT records::TAboardRecord* OpenAboardData(std::int32_t tag, const records::TExchangeCodeKey* key)
{
    if (tag == 0 || !key)
        return nullptr;
    return Guarded<records::TAboardRecord*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT records::TPriceTableRecord* OpenPriceTable(std::int32_t tag, const records::TExchangeCodeKey* key)
{
    if (tag == 0 || !key)
        return nullptr;
    return Guarded<records::TPriceTableRecord*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT void OpenNews(HWND) { }
PLK_EXPORT void CloseNews(HWND) { }
PLK_EXPORT void OpenBillboard(HWND, records::TBillboardRecord*) { }
PLK_EXPORT void CloseBillboard(HWND, records::TBillboardRecord*) { }
PLK_EXPORT void OpenBoardContents(HWND, records::TBoardContentsEntry*) { }
PLK_EXPORT void CloseBoardContents(HWND, records::TBoardContentsEntry*) { }

// ---- look-ups ----------------------------------------------------------------------------------

PLK_EXPORT records::TExchClassEntry* ExchangeInfo(const records::TExchClassKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TExchClassEntry*>(nullptr, [&](TQuoteKernel& k) -> records::TExchClassEntry* {
        const std::string text(key->ClassText, ::strnlen(key->ClassText, sizeof key->ClassText));
        records::TExchClassEntry* fallback = nullptr;
        for (records::TExchClassEntry* e : k.Store().ExchangeClasses()) {
            if (e->Exchange != static_cast<std::uint16_t>(key->Exchange))
                continue;
            const std::string entryText(e->ClassText, ::strnlen(e->ClassText, sizeof e->ClassText));
            if (text.empty() || entryText == text)
                return e;
            if (!fallback && entryText == "-")
                fallback = e;
        }
        return fallback;
    });
}

PLK_EXPORT records::TRelInfoRecord* RelationInfo(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TRelInfoRecord*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT records::TBoardContentsEntry* FindBoardContent(const records::TBoardKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TBoardContentsEntry*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT records::TDividendRecord* DividendInfo(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TDividendRecord*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

#define PLK_LINE_LOOKUP(name)                                                                                          \
    PLK_EXPORT const char* name(const records::TSymbolKey* key)                                                        \
    {                                                                                                                  \
        if (!key)                                                                                                      \
            return nullptr;                                                                                            \
        return Guarded<const char*>(nullptr, [](TQuoteKernel&) -> const char* { return nullptr; });                    \
    }

PLK_LINE_LOOKUP(GetWarrants)
PLK_LINE_LOOKUP(GetDerivSheet)
PLK_LINE_LOOKUP(GetStockProps)
PLK_LINE_LOOKUP(GetStockInfos)
PLK_LINE_LOOKUP(GetStockState)

#undef PLK_LINE_LOOKUP

// ---- requests ----------------------------------------------------------------------------------

PLK_EXPORT void RequestSymbolInfo(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestSymbolInfo(exchange, reset != 0); });
}

PLK_EXPORT void RequestDividend(std::int16_t, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestDividend(reset != 0); });
}

PLK_EXPORT void RequestFutureRelation(std::int16_t, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestFutureRelation(reset != 0); });
}

PLK_EXPORT void RequestExchTradeInfo(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestExchTradeInfo(exchange, reset != 0); });
}

PLK_EXPORT void RequestTickBeat(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestTickBeat(exchange, reset != 0); });
}

PLK_EXPORT void RequestGroupHead(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestGroupHead(exchange, reset != 0); });
}

PLK_EXPORT void RequestBoardIndex(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestBoardIndex(exchange, reset != 0); });
}

// Billboards, board contents and hint groups are records of the store's board lists, which
// the frame thread fills; a store without those lists hands none out, so none come back here.
PLK_EXPORT void RequestBillboard(records::TBillboardRecord*) { }
PLK_EXPORT void RequestBoardContents(records::TBoardContentsEntry*, std::int32_t) { }
PLK_EXPORT void ModifyHintConfig(records::THintGroupHead*, BYTE) { }

PLK_EXPORT void RequestNewsCategory(std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNewsCategory(reset != 0); });
}

PLK_EXPORT void RequestNewsHeader(std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNewsHeader(reset != 0); });
}

PLK_EXPORT void RequestNewsHeaderByLots(std::int32_t lots)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNewsHeaderByLots(lots); });
}

PLK_EXPORT void RequestNews(std::int32_t newsId)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNews(newsId); });
}

// ---- news --------------------------------------------------------------------------------------

PLK_EXPORT records::TNewsHeader* GetNewsHeader(std::int32_t)
{
    return Guarded<records::TNewsHeader*>(nullptr, [](TQuoteKernel&) { return nullptr; });
}

PLK_EXPORT const char* GetNewsBody(std::int32_t)
{
    return Guarded<const char*>(nullptr, [](TQuoteKernel&) -> const char* { return nullptr; });
}

PLK_EXPORT const char* AutoRequestNews(std::int32_t newsId)
{
    return Guarded<const char*>(nullptr, [&](TQuoteKernel& k) -> const char* {
        k.Requests().RequestNews(newsId);
        return nullptr; // the story arrives later; no text is held for it yet
    });
}

PLK_EXPORT BYTE GetNewsRelation(records::TNewsHeader* header, TItemCallback callback, void*)
{
    if (!header)
        return 0;
    return EmptyWalk(callback);
}

// ---- enumerations ------------------------------------------------------------------------------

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

PLK_EXPORT const records::TSymbolFieldDef* GetSymbolField(std::int32_t fieldId)
{
    // Works without a kernel.
    return SymbolFields().GetField(fieldId);
}

PLK_EXPORT const records::TSymbolFieldDef* GetSymbolFieldByName(const char* key)
{
    // Works without a kernel.
    if (!key)
        return nullptr;
    const records::TSymbolFieldDef* defs = TSymbolFields::Definitions();
    for (std::size_t i = 0; i < kSymbolFieldCount; ++i)
        if (std::strncmp(defs[i].Name, key, sizeof defs[i].Name) == 0 && std::strlen(key) < sizeof defs[i].Name)
            return &defs[i];
    return nullptr;
}

PLK_EXPORT BYTE GetSoftware(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetCategoryHeader(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetPropertyHeader(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetSymbolRelation(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetTickBeatInfo(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetNewsCategory(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetBillboard(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetBoardContents(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetMessageHead(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetAllWarrants(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetDerivSheets(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}
PLK_EXPORT BYTE GetHintConfig(TItemCallback callback, void*)
{
    return EmptyWalk(callback);
}

PLK_EXPORT BYTE GetRealTimeField(TRealTimeFieldCallback callback, std::int32_t position, void* data)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        TRealTimeEntry entry{};
        if (!k.Store().GetRealTimeField(position, entry))
            return static_cast<BYTE>(0);
        callback(entry.Kind, entry.Count, entry.Ids, data);
        return static_cast<BYTE>(1);
    });
}
