// The exported entry points: each a thin call on the one kernel that answers its neutral value
// when there is none or an argument pointer is null. No exception leaves the library. Entry
// points never call each other by their exported names, so a program that defines the same
// names cannot step in between.
#include "quote/quoteapi.h"

#include "common/base/charsetconverter.h"
#include "common/base/librarykernel.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "common/quotes/symbolfields.h"
#include "quote/histrequest.h"
#include "common/quotes/format009.h"
#include "quote/quotekernel.h"
#include "quote/newsmanager.h"
#include "quote/storerecords.h"

// The exact prototypes of the export list: a definition below that differs does not compile.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
// Carries each exported call into the one kernel held by Kernel and brings the result back as
// plain C types. A call usually passes a lambda to Guarded, which gets or makes the kernel, runs
// the lambda and turns a missing kernel or an exception into the neutral value. Walk and WalkLines
// build the enumerations on that, while HandOut and HandOutLong copy texts into buffers of the
// calling thread. Registration, log-in and connection calls use the kernel's own methods; look-ups
// read its store and news manager, and requests go to its request object.
#define VN_LIST "common/bindings/pricelink_exports.def"
// VN_EACH is the macro applied to the entries of the list named by VN_LIST. Both names are
// undefined again after the include, so they do not reach the code below.
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Only the maker's address is given here. Get makes the kernel on first use, Made only looks, and
// Replace puts another one in its place.
TLibraryKernel<TQuoteKernel> Kernel{&MakeQuoteApiKernel};

// Callers usually name R themselves, as in Guarded<BYTE>(0, ...): left to deduction, the 0 would
// make it int. The lambda's result must convert to R.
template <typename R, typename Fn>
R Guarded(R neutral, Fn fn)
{
    TQuoteKernel* k = Kernel.Get();
    if (!k)
        return neutral;
    try {
        return fn(*k);
    } catch (...) {
        // The caller cannot tell this answer from that of a missing kernel, since both give the
        // same neutral value.
        return neutral;
    }
}

// The form for calls without a result, chosen by its single argument. An exception ends the call
// quietly, and whatever the lambda did before it threw stays done.
template <typename Fn>
void Guarded(Fn fn)
{
    TQuoteKernel* k = Kernel.Get();
    if (!k)
        return;
    try {
        fn(*k);
    } catch (...) {
    }
}

// An enumeration over one of the store's lists: one call per entry, in list order.
template <typename List>
BYTE Walk(TItemCallback callback, void* data, List list)
{
    // Tested before Guarded, so a call without a callback does not make the kernel.
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        // The list is asked for once. When the lambda returns a vector by value, the range-for
        // keeps that temporary alive until the loop ends, so GetBillboard and GetHintConfig may
        // return filtered lists of their own.
        for (auto* item : list(k))
            callback(item, data);
        // An empty list also answers 1, without a single callback. A callback that throws ends the
        // walk and the answer becomes 0, although earlier entries were already delivered.
        return static_cast<BYTE>(1);
    });
}

// A text handed out by pointer stays valid until the same thread's next call of that export.
// A text handed out stays in the calling thread's buffer until that thread's next call. The
// buffer is plain storage: a thread-local object with a destructor would keep the library loaded
// after its last FreeLibrary (the system must run the destructor first), and the kernel would
// then be destroyed at the program's exit, after the message layer of its thread.
template <std::size_t N>
const char* HandOut(TQuoteKernel& k, char (&holder)[N], const std::string& text)
{
    // Declared outside the if because the text is still read from it further down, after the
    // converter has gone.
    std::string converted;
    if (k.ConvertBig5ToGb()) {
        TCharsetConverter converter;
        converted = converter.Convert(0, text.c_str(), nullptr);
    }
    // Both arms are existing strings, so out refers to one of them and nothing is copied here.
    const std::string& out = k.ConvertBig5ToGb() ? converted : text;
    // One byte is kept for the terminating zero. With a holder of 1024 bytes, a text of 1500 bytes
    // is cut to its first 1023, while one of 1000 bytes is kept whole.
    const std::size_t n = out.size() < N - 1 ? out.size() : N - 1;
    std::memcpy(holder, out.data(), n);
    holder[n] = '\0';
    return holder;
}

// As HandOut, for texts of any length (a story): the buffer grows with the text.
const char* HandOutLong(TQuoteKernel& k, char*& holder, std::size_t& capacity, const std::string& text)
{
    std::string converted;
    if (k.ConvertBig5ToGb()) {
        TCharsetConverter converter;
        converted = converter.Convert(0, text.c_str(), nullptr);
    }
    const std::string& out = k.ConvertBig5ToGb() ? converted : text;
    // The buffer grows and never shrinks. A first text of 10 bytes takes 11, a next one of 5
    // reuses them, and one of 20 then grows the block to 21.
    if (!holder || capacity < out.size() + 1) {
        char* grown = static_cast<char*>(std::realloc(holder, out.size() + 1));
        // When realloc fails the old block still exists, so holder and capacity are left untouched
        // and still describe it. The next call can use it again.
        if (!grown)
            return nullptr;
        holder = grown;
        // Set only after the block has really grown; a capacity larger than the block would let
        // the memcpy below write past its end.
        capacity = out.size() + 1;
    }
    std::memcpy(holder, out.data(), out.size());
    holder[out.size()] = '\0';
    return holder;
}

// The shared part of OpenSymbol and OpenBidAsk: look the record up, then put the window on its
// quote list or its bid/ask list. For an unknown key nothing is registered and the answer is null.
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

void SetQuoteApiKernel(std::unique_ptr<TQuoteKernel> kernel)
{
    // The kernel is moved in, so from here on its lifetime belongs to the library.
    Kernel.Replace(std::move(kernel));
}

TQuoteKernel* QuoteApiKernel()
{
    // Uses Made and not Get, so asking whether there is a kernel does not create one.
    return Kernel.Made();
}

// ---- kernel and connection -------------------------------------------------------------------

VN_MODULE_API void SetParentHandle(HWND window)
{
    Guarded([&](TQuoteKernel& k) { k.SetParentHandle(window); });
}

VN_MODULE_API void SetStateEvent(TStateCallback callback)
{
    Guarded([&](TQuoteKernel& k) { k.SetStateEvent(callback); });
}

VN_MODULE_API BYTE HasSymbols()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.Store().HasSymbols() ? 1 : 0); });
}

// The caller supplies the storage and gets the same pointer back. The neutral value here is a key
// of zeros written into that storage, which is why this call does not go through Guarded.
VN_MODULE_API records::TSymbolKey* SymbolKey(records::TSymbolKey* result, const records::TQuoteSymbolRecord* symbol)
{
    if (!result)
        return result;
    // Cleared before the test, so a null symbol or a missing kernel leaves a zeroed key and not
    // the caller's old bytes.
    std::memset(result, 0, sizeof *result);
    if (symbol && Kernel.Get())
        *result = symbol->Key;
    return result;
}

VN_MODULE_API std::int32_t RecvBytes()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.RecvBytes(); });
}

VN_MODULE_API std::int32_t RecvPackets()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.RecvPackets(); });
}

VN_MODULE_API void* ThisPointer()
{
    // Get makes the kernel when there is none yet, so this call may be the one that creates it.
    return Kernel.Get();
}

VN_MODULE_API TConnectManager* Connecter()
{
    return Guarded<TConnectManager*>(nullptr, [](TQuoteKernel& k) { return k.Connection(); });
}

VN_MODULE_API BYTE ConvertBig5ToGb()
{
    // The kernel works this flag out in SetLocaleIDs. It is the same flag that decides whether
    // HandOut and HandOutLong convert a text.
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return k.ConvertBig5ToGb(); });
}

VN_MODULE_API BYTE OnLine()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.OnLine() ? 1 : 0); });
}

VN_MODULE_API BYTE UsedLogView()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return static_cast<BYTE>(k.UsedLogView() ? 1 : 0); });
}

VN_MODULE_API void SetLogView(BYTE enable)
{
    Guarded([&](TQuoteKernel& k) { k.SetLogView(enable != 0); });
}

VN_MODULE_API std::int32_t GetLocaleIDs()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.LocaleId(); });
}

VN_MODULE_API void SetLocaleIDs(std::int32_t localeId)
{
    Guarded([&](TQuoteKernel& k) { k.SetLocaleIDs(localeId); });
}

VN_MODULE_API double NowTime()
{
    return Guarded<double>(0, [](TQuoteKernel& k) { return k.Store().ServerTime(); });
}

VN_MODULE_API std::int32_t NowDate()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return static_cast<std::int32_t>(k.Store().ServerDate()); });
}

VN_MODULE_API void Execute()
{
    Guarded([](TQuoteKernel& k) { k.Execute(); });
}

VN_MODULE_API void Terminate()
{
    // Stops the kernel's run but does not destroy the kernel object, so later calls still reach
    // it.
    Guarded([](TQuoteKernel& k) { k.Terminate(); });
}

VN_MODULE_API char* GetQuotePath(WORD kind, char* buffer, std::int32_t size)
{
    // Works without a kernel.
    static const char kError[] = "PLK_GetQuotePath_Error";
    // Without room for even the terminating zero nothing can be written, so the buffer goes back
    // as it came. This also keeps size - 1 from going below zero further down.
    if (!buffer || size <= 0)
        return buffer;
    const char* path = TQuoteManager::QuotePath(kind);
    // A buffer of 32 bytes or fewer gets the error text even when the path itself would fit, and
    // so does a kind without a path.
    if (size <= 32 || !path) {
        // The error text has 22 characters. A size of 10 gives n = 9 and the text PLK_GetQu with
        // its zero; a size of 32 gives n = 22, the whole text.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size) - 1, sizeof kError - 1);
        std::memcpy(buffer, kError, n);
        buffer[n] = '\0';
        return buffer;
    }
    std::strncpy(buffer, path, static_cast<std::size_t>(size) - 1);
    // strncpy writes no terminating zero when the path fills all size - 1 bytes, so the last byte
    // is set by hand.
    buffer[size - 1] = '\0';
    return buffer;
}

VN_MODULE_API void Disconnect()
{
    Guarded([](TQuoteKernel& k) { k.Disconnect(-1); });
}

VN_MODULE_API std::int32_t GetConnectLastError()
{
    return Guarded<std::int32_t>(0, [](TQuoteKernel& k) { return k.LastError(); });
}

VN_MODULE_API BYTE EnableOTC()
{
    return Guarded<BYTE>(0, [](TQuoteKernel& k) { return k.EnableOTC(); });
}

// ---- log-in ----------------------------------------------------------------------------------

VN_MODULE_API std::int32_t LoginServer(const records::TQuoteLoginRecord* login)
{
    // The defaults (version, company) are written into the caller's record.
    if (!login)
        return 1;
    // A result of 1 means no record, no kernel or an exception. The kernel itself answers 2 for an
    // incomplete record, 9256 when there is no connection, and 0 once the log-in frame has been
    // passed to SendFrame. The const is only in the exported prototype, so the record must be in
    // writable memory.
    return Guarded<std::int32_t>(
        1, [&](TQuoteKernel& k) { return k.LoginServer(const_cast<records::TQuoteLoginRecord*>(login)); });
}

VN_MODULE_API const char* LoginEchoMessage(std::int32_t index)
{
    // A plain array for each thread, so a log-in text is cut at 4095 bytes and two threads do not
    // overwrite each other's.
    thread_local char holder[4096];
    return Guarded<const char*>(nullptr,
                                [&](TQuoteKernel& k) { return HandOut(k, holder, k.Store().LoginEcho(index)); });
}

VN_MODULE_API records::TQuoteLoginRecord* QuoteAccountInfo()
{
    return Guarded<records::TQuoteLoginRecord*>(nullptr, [](TQuoteKernel& k) { return k.Store().AccountInfo(); });
}

// ---- registration ------------------------------------------------------------------------------

#define PLK_WINDOW_PAIR(openName, closeName, kind)                                                                     \
    VN_MODULE_API void openName(HWND window)                                                                           \
    {                                                                                                                  \
        Guarded([&](TQuoteKernel& k) { k.RegisterWindow(TQuoteKernel::kind, window); });                               \
    }                                                                                                                  \
    VN_MODULE_API void closeName(HWND window)                                                                          \
    {                                                                                                                  \
        Guarded([&](TQuoteKernel& k) { k.UnregisterWindow(TQuoteKernel::kind, window); });                             \
    }

// Each line defines an open and a close export. The third argument is pasted behind TQuoteKernel::
// and must therefore be one of its window kinds. Opening twice with one window counts once, so a
// single close takes it off.
PLK_WINDOW_PAIR(OpenRequestStatus, CloseRequestStatus, wkRequestStatus)
PLK_WINDOW_PAIR(OpenUtilityStatus, CloseUtilityStatus, wkUtility)
PLK_WINDOW_PAIR(OpenExchInfo, CloseExchInfo, wkExchInfo)
PLK_WINDOW_PAIR(OpenRelation, CloseRelation, wkRelation)
PLK_WINDOW_PAIR(OpenAcctInfo, CloseAcctInfo, wkAcctInfo)
PLK_WINDOW_PAIR(OpenMessage, CloseMessage, wkMessage)
PLK_WINDOW_PAIR(OpenPopupHint, ClosePopupHint, wkPopupHint)

#undef PLK_WINDOW_PAIR

VN_MODULE_API records::TQuoteSymbolRecord* FindSymbol(const records::TSymbolKey* key)
{
    // Tested before the lambda, which dereferences the key to pass it on by reference.
    if (!key)
        return nullptr;
    // Only a look-up: no window is registered and the server is not asked for anything. OpenSymbol
    // does both steps in one call.
    return Guarded<records::TQuoteSymbolRecord*>(nullptr, [&](TQuoteKernel& k) { return k.Store().FindSymbol(*key); });
}

VN_MODULE_API records::TQuoteSymbolRecord* OpenSymbol(HWND window, const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TQuoteSymbolRecord*>(
        nullptr, [&](TQuoteKernel& k) { return OpenSymbolFor(k, window, *key, false); });
}

VN_MODULE_API void RegisterSymbol(HWND window, records::TQuoteSymbolRecord* symbol)
{
    // A null window or symbol is let through here, because ChangeSymbolWindow in the kernel
    // ignores both.
    Guarded([&](TQuoteKernel& k) { k.RegisterSymbol(window, symbol); });
}

VN_MODULE_API void CloseSymbol(HWND window, records::TQuoteSymbolRecord* symbol)
{
    // Takes the window off the quote list only. A window that also opened the symbol's bid/ask
    // stays on that list until CloseBidAsk.
    Guarded([&](TQuoteKernel& k) { k.UnregisterSymbol(window, symbol); });
}

VN_MODULE_API records::TQuoteSymbolRecord* OpenBidAsk(HWND window, const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TQuoteSymbolRecord*>(nullptr,
                                                 [&](TQuoteKernel& k) { return OpenSymbolFor(k, window, *key, true); });
}

VN_MODULE_API void RegisterBidAsk(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.RegisterBidAsk(window, symbol); });
}

VN_MODULE_API void CloseBidAsk(HWND window, records::TQuoteSymbolRecord* symbol)
{
    Guarded([&](TQuoteKernel& k) { k.UnregisterBidAsk(window, symbol); });
}

// The billboard, board, hint-group and recommended-symbol records of the bindings are the
// store's records behind opaque names.
namespace {
// Changes the pointer's type and nothing else, so the argument must be a record that this library
// handed out, for example through GetBillboard.
records::TBillbrd* Billboard(records::TBillboardRecord* record)
{
    return reinterpret_cast<records::TBillbrd*>(record);
}
// The counterpart for board entries, which come from GetBoardContents or FindBoardContent.
records::TBoardContents* Board(records::TBoardContentsEntry* entry)
{
    return reinterpret_cast<records::TBoardContents*>(entry);
}
} // namespace

VN_MODULE_API records::TOtcSymbolRecord* FindOtcSymbol(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TOtcSymbolRecord*>(nullptr, [&](TQuoteKernel& k) {
        // The key's code is a fixed-size field, so it is made into a string first and the store
        // gets a zero-terminated text.
        const std::string code = records::FieldString(key->sno);
        return reinterpret_cast<records::TOtcSymbolRecord*>(
            k.Store().FindRecommendSymbol(key->exc, key->sexc, code.c_str()));
    });
}

VN_MODULE_API records::THistRecord* OpenHistData(HWND window, const records::THistRequest* request)
{
    if (!window || !request)
        return nullptr;
    // Opening a history again with the same window keeps one registration but replaces the stored
    // request and sends it anew, as the kernel's OpenHistory shows.
    return Guarded<records::THistRecord*>(nullptr, [&](TQuoteKernel& k) { return k.OpenHistory(window, *request); });
}

VN_MODULE_API void CloseHistData(HWND window, records::THistRecord* history)
{
    if (!history)
        return;
    // Only the window is taken off the history's registration. The kernel keeps the registration
    // itself, so the record can be opened again.
    Guarded([&](TQuoteKernel& k) { k.CloseHistory(window, history); });
}

VN_MODULE_API records::TAboardRecord* OpenAboardData(std::int32_t tag, const records::TExchangeCodeKey* key)
{
    // The tag is tested against zero and not passed on. This call registers no window, so it has
    // no closing counterpart here.
    if (tag == 0 || !key)
        return nullptr;
    return Guarded<records::TAboardRecord*>(nullptr, [&](TQuoteKernel& k) {
        const std::string code = records::FieldString(key->Code);
        return k.Store().MakeAboardData(key->Exchange, code.c_str());
    });
}

VN_MODULE_API records::TPriceTableRecord* OpenPriceTable(std::int32_t tag, const records::TExchangeCodeKey* key)
{
    // The same rule for the tag as in OpenAboardData.
    if (tag == 0 || !key)
        return nullptr;
    return Guarded<records::TPriceTableRecord*>(nullptr, [&](TQuoteKernel& k) {
        const std::string code = records::FieldString(key->Code);
        return k.Store().MakePriceTable(key->Exchange, code.c_str());
    });
}

VN_MODULE_API void OpenNews(HWND window)
{
    Guarded([&](TQuoteKernel& k) { k.OpenNews(window); });
}

VN_MODULE_API void CloseNews(HWND window)
{
    Guarded([&](TQuoteKernel& k) { k.CloseNews(window); });
}
VN_MODULE_API void OpenBillboard(HWND window, records::TBillboardRecord* billboard)
{
    Guarded([&](TQuoteKernel& k) { k.RegisterBillboard(window, Billboard(billboard)); });
}
VN_MODULE_API void CloseBillboard(HWND window, records::TBillboardRecord* billboard)
{
    Guarded([&](TQuoteKernel& k) { k.UnregisterBillboard(window, Billboard(billboard)); });
}
VN_MODULE_API void OpenBoardContents(HWND window, records::TBoardContentsEntry* entry)
{
    Guarded([&](TQuoteKernel& k) { k.RegisterBoardContents(window, Board(entry)); });
}
VN_MODULE_API void CloseBoardContents(HWND window, records::TBoardContentsEntry* entry)
{
    Guarded([&](TQuoteKernel& k) { k.UnregisterBoardContents(window, Board(entry)); });
}

// ---- look-ups ----------------------------------------------------------------------------------

VN_MODULE_API records::TExchClassEntry* ExchangeInfo(const records::TExchClassKey* key)
{
    if (!key)
        return nullptr;
    // Looks for the entry with the key's exchange and class text, and falls back to that
    // exchange's entry with the text "-". If exchange 1 has the entries "-" and "A", the text "A"
    // finds the second, "C" finds the first, and an exchange without entries gives null.
    return Guarded<records::TExchClassEntry*>(nullptr, [&](TQuoteKernel& k) -> records::TExchClassEntry* {
        const std::string text = records::FieldString(key->ClassText);
        records::TExchClassEntry* fallback = nullptr;
        for (records::TExchClassEntry* e : k.Store().ExchangeClasses()) {
            if (e->Exchange != static_cast<std::uint16_t>(key->Exchange))
                continue;
            const std::string entryText = records::FieldString(e->ClassText);
            // An empty class text accepts the first entry of the exchange, whatever its own text
            // is.
            if (text.empty() || entryText == text)
                return e;
            // Only remembered, not returned: an exact match may still come later in the list.
            if (!fallback && entryText == "-")
                fallback = e;
        }
        return fallback;
    });
}

VN_MODULE_API records::TRelInfoRecord* RelationInfo(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TRelInfoRecord*>(nullptr, [&](TQuoteKernel& k) {
        const std::string code = records::FieldString(key->sno);
        return k.Store().FindRelation(key->exc, key->sexc, code.c_str());
    });
}

VN_MODULE_API records::TBoardContentsEntry* FindBoardContent(const records::TBoardKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TBoardContentsEntry*>(nullptr, [&](TQuoteKernel& k) {
        return reinterpret_cast<records::TBoardContentsEntry*>(
            k.Store().FindBoardContents(key->Exchange, key->Type, key->Id, key->Group));
    });
}

VN_MODULE_API records::TDividendRecord* DividendInfo(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    return Guarded<records::TDividendRecord*>(nullptr, [&](TQuoteKernel& k) {
        const std::string code = records::FieldString(key->sno);
        // Dividends are looked up by the code alone; the exchange and sub-exchange of the key play
        // no part.
        return k.Store().FindDividend(code.c_str());
    });
}

// Each use of the macro has its own thread-local holder, so on one thread a text from GetWarrants
// survives a call of GetStockInfos. An empty line becomes a null pointer, so the program never
// gets an empty text for a missing entry. Lines longer than 1023 bytes are cut by HandOut.
#define PLK_LINE_LOOKUP(name, list)                                                                                    \
    VN_MODULE_API const char* name(const records::TSymbolKey* key)                                                     \
    {                                                                                                                  \
        if (!key)                                                                                                      \
            return nullptr;                                                                                            \
        return Guarded<const char*>(nullptr, [&](TQuoteKernel& k) -> const char* {                                     \
            static thread_local char holder[1024];                                                                     \
            const std::string line =                                                                                   \
                k.Store().KeyedText(key->exc, key->sexc, records::FieldString(key->sno).c_str(), list);                \
            return line.empty() ? nullptr : HandOut(k, holder, line);                                                  \
        });                                                                                                            \
    }

// The second argument selects the keyed list that is searched. GetAllWarrants and GetDerivSheets
// enumerate the first two of these lists.
PLK_LINE_LOOKUP(GetWarrants, TQuoteManager::klWarrants)
PLK_LINE_LOOKUP(GetDerivSheet, TQuoteManager::klWarrantInfo)
PLK_LINE_LOOKUP(GetStockProps, TQuoteManager::klStockProps)
PLK_LINE_LOOKUP(GetStockInfos, TQuoteManager::klStockInfos)
PLK_LINE_LOOKUP(GetStockState, TQuoteManager::klStockState)

#undef PLK_LINE_LOOKUP

// ---- requests ----------------------------------------------------------------------------------

VN_MODULE_API void RequestSymbolInfo(std::int16_t exchange, std::int32_t reset)
{
    // reset arrives as a 32-bit integer and any value other than zero counts as true, here and in
    // the requests that follow.
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestSymbolInfo(exchange, reset != 0); });
}

// The exchange is part of the exported prototype but is not used, so its parameter has no name.
// The same goes for RequestFutureRelation.
VN_MODULE_API void RequestDividend(std::int16_t, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestDividend(reset != 0); });
}

VN_MODULE_API void RequestFutureRelation(std::int16_t, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestFutureRelation(reset != 0); });
}

VN_MODULE_API void RequestExchTradeInfo(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestExchTradeInfo(exchange, reset != 0); });
}

VN_MODULE_API void RequestTickBeat(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestTickBeat(exchange, reset != 0); });
}

VN_MODULE_API void RequestGroupHead(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestGroupHead(exchange, reset != 0); });
}

VN_MODULE_API void RequestBoardIndex(std::int16_t exchange, std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestBoardIndex(exchange, reset != 0); });
}

// Billboards, board contents and hint groups are records of the store's board lists, which
// the frame thread fills; a store without those lists hands none out, so none come back here.
VN_MODULE_API void RequestBillboard(records::TBillboardRecord* billboard)
{
    Guarded([&](TQuoteKernel& k) { k.RequestBillboard(Billboard(billboard), 1); });
}
VN_MODULE_API void RequestBoardContents(records::TBoardContentsEntry* entry, std::int32_t flag)
{
    Guarded([&](TQuoteKernel& k) { k.RequestBoardContents(Board(entry), flag != 0); });
}
VN_MODULE_API void ModifyHintConfig(records::THintGroupHead* head, BYTE save)
{
    Guarded([&](TQuoteKernel& k) { k.ModifyHintConfig(reinterpret_cast<records::TGrpHead*>(head), save != 0); });
}

VN_MODULE_API void RequestNewsCategory(std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNewsCategory(reset != 0); });
}

VN_MODULE_API void RequestNewsHeader(std::int32_t reset)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNewsHeader(reset != 0); });
}

VN_MODULE_API void RequestNewsHeaderByLots(std::int32_t lots)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNewsHeaderByLots(lots); });
}

VN_MODULE_API void RequestNews(std::int32_t newsId)
{
    Guarded([&](TQuoteKernel& k) { k.Requests().RequestNews(newsId); });
}

// ---- news --------------------------------------------------------------------------------------

VN_MODULE_API records::TNewsHeader* GetNewsHeader(std::int32_t newsId)
{
    return Guarded<records::TNewsHeader*>(nullptr, [&](TQuoteKernel& k) {
        // The ids are signed in the exported prototypes and unsigned in the news manager, hence
        // the cast. The const is removed only to fit the exported type.
        return const_cast<records::TNewsHeader*>(k.News().GetHeader(static_cast<std::uint32_t>(newsId)));
    });
}

namespace {
// Two pairs of buffer and size, one for GetNewsBody and one for AutoRequestNews, so neither call
// overwrites the other's text on the same thread.
thread_local char* bodyHolder = nullptr;
thread_local std::size_t bodyCapacity = 0;
thread_local char* autoHolder = nullptr;
thread_local std::size_t autoCapacity = 0;
} // namespace

VN_MODULE_API const char* GetNewsBody(std::int32_t newsId)
{
    return Guarded<const char*>(nullptr, [&](TQuoteKernel& k) {
        return HandOutLong(k, bodyHolder, bodyCapacity, k.News().GetBody(static_cast<std::uint32_t>(newsId)));
    });
}

VN_MODULE_API const char* AutoRequestNews(std::int32_t newsId)
{
    return Guarded<const char*>(nullptr, [&](TQuoteKernel& k) {
        // Nothing here waits for an answer: the body is read straight after the request. A program
        // that gets no story yet can fetch it later with GetNewsBody.
        k.Requests().RequestNews(newsId);
        return HandOutLong(k, autoHolder, autoCapacity, k.News().GetBody(static_cast<std::uint32_t>(newsId)));
    });
}

VN_MODULE_API BYTE GetNewsRelation(records::TNewsHeader* header, TItemCallback callback, void* data)
{
    if (!header || !callback)
        return 0;
    // Copied out before the walk, so the comparison does not depend on the caller's header while
    // the lists are read.
    const std::uint32_t id = header->NewsId;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        // The symbols of both kinds whose relation file names the story.
        std::vector<records::TNewsListEntry> found;
        // Matches are collected as copies first and reported afterwards, so no callback runs while
        // the relation lists are being read. A story named by several codes gives one callback for
        // each matching entry.
        for (int kind : {TNewsManager::rkStock, TNewsManager::rkFinance})
            for (const std::string& code : k.News().RelationCodes(kind))
                for (const records::TNewsListEntry& e : k.News().GetRelations(kind, code))
                    if (e.NewsId == id)
                        found.push_back(e);
        // The callback gets the address of a copy in found, which ends with this call. A program
        // that needs the entry later must copy it.
        for (records::TNewsListEntry& e : found)
            callback(&e, data);
        return static_cast<BYTE>(1);
    });
}

// ---- enumerations ------------------------------------------------------------------------------

VN_MODULE_API BYTE CodeFinder(TItemCallback callback, std::int32_t exchange, void* data)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        for (records::TQuoteSymbolRecord* r : k.Store().CollectSymbols(exchange))
            callback(r, data);
        // Also the answer when the exchange gave no symbols, so 1 means that the walk finished and
        // not that something was found.
        return static_cast<BYTE>(1);
    });
}

VN_MODULE_API BYTE SymbolBoard(TItemCallback callback, const char* text, void* data)
{
    if (!callback || !text)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        for (records::TQuoteSymbolRecord* r : k.Store().SymbolBoard(text))
            callback(r, data);
        return static_cast<BYTE>(1);
    });
}

VN_MODULE_API const records::TSymbolFieldDef* GetSymbolField(std::int32_t fieldId)
{
    // Works without a kernel.
    return SymbolFields().GetField(fieldId);
}

VN_MODULE_API const records::TSymbolFieldDef* GetSymbolFieldByName(const char* key)
{
    // Works without a kernel.
    if (!key)
        return nullptr;
    const records::TSymbolFieldDef* defs = TSymbolFields::Definitions();
    // strncmp compares at most the width of the Name field. The length test then refuses a key as
    // long as the field or longer: if Name had 8 bytes, a key of 10 letters that begins with the
    // same 8 would pass the first test alone.
    for (std::size_t i = 0; i < kSymbolFieldCount; ++i)
        if (std::strncmp(defs[i].Name, key, sizeof defs[i].Name) == 0 && std::strlen(key) < sizeof defs[i].Name)
            return &defs[i];
    return nullptr;
}

VN_MODULE_API BYTE GetSoftware(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().Software(); });
}
VN_MODULE_API BYTE GetCategoryHeader(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().Categories(); });
}
VN_MODULE_API BYTE GetPropertyHeader(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().Properties(); });
}
VN_MODULE_API BYTE GetSymbolRelation(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().Relations(); });
}
VN_MODULE_API BYTE GetTickBeatInfo(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().TradeInfo().TickEntries(); });
}
VN_MODULE_API BYTE GetNewsCategory(TItemCallback callback, void* data)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        // The categories are held in a local vector, so the addresses given to the callback are
        // valid during its call only.
        std::vector<records::TNewsCategory> categories = k.News().Categories();
        for (records::TNewsCategory& c : categories)
            callback(&c, data);
        return static_cast<BYTE>(1);
    });
}
VN_MODULE_API BYTE GetBillboard(TItemCallback callback, void* data)
{
    // Heads the server no longer sends are not shown.
    return Walk(callback, data, [](TQuoteKernel& k) {
        std::vector<records::TBillbrd*> shown;
        // Billboards without a head are passed over too, and the head must be tested before its
        // enable mark is read. The pointers reported are still the store's own records.
        for (records::TBillbrd* b : k.Store().Billboards())
            if (b->Head && b->Head->enable)
                shown.push_back(b);
        return shown;
    });
}
VN_MODULE_API BYTE GetBoardContents(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().BoardContents(); });
}
VN_MODULE_API BYTE GetMessageHead(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) { return k.Store().MessageHeads(); });
}
// The line texts of a keyed list; each text stays valid for the callback's call.
static BYTE WalkLines(TItemCallback callback, void* data, TQuoteManager::TKeyedList list)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        // The const is cast away only because the callback takes a plain pointer.
        for (const std::string& line : k.Store().KeyedLines(list))
            callback(const_cast<char*>(line.c_str()), data);
        return static_cast<BYTE>(1);
    });
}
VN_MODULE_API BYTE GetAllWarrants(TItemCallback callback, void* data)
{
    return WalkLines(callback, data, TQuoteManager::klWarrants);
}
VN_MODULE_API BYTE GetDerivSheets(TItemCallback callback, void* data)
{
    return WalkLines(callback, data, TQuoteManager::klWarrantInfo);
}
VN_MODULE_API BYTE GetHintConfig(TItemCallback callback, void* data)
{
    return Walk(callback, data, [](TQuoteKernel& k) {
        std::vector<records::TGrpHead*> hints;
        // Of the group heads only those with ctype 2 are reported. The others stay in the store
        // and are simply not shown by this call.
        for (records::TGrpHead* h : k.Store().GroupHeads())
            if (h->ctype == 2)
                hints.push_back(h);
        return hints;
    });
}

VN_MODULE_API BYTE GetRealTimeField(TRealTimeFieldCallback callback, std::int32_t position, void* data)
{
    if (!callback)
        return 0;
    return Guarded<BYTE>(0, [&](TQuoteKernel& k) {
        TRealTimeEntry entry{};
        // An unknown position answers 0 without calling back. A known one gives exactly one
        // callback, with the values read from the local entry.
        if (!k.Store().GetRealTimeField(position, entry))
            return static_cast<BYTE>(0);
        callback(entry.Kind, entry.Count, entry.Ids, data);
        return static_cast<BYTE>(1);
    });
}
