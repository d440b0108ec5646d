// Stand-in for PriceLink in the host tests: the entry points the host calls, with controls the
// tests use to answer HasSymbols, fire state reports from another thread and post quote notices.
// The entry points' prototypes come from PriceLink's export list, so that each stand-in keeps the
// signature the host binds; only the ones defined here are exported.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

// The controls of the tests, beside the export list.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::mutex g_lock;
std::map<std::string, int> g_calls;
std::map<std::string, std::int64_t> g_lastArg;
HWND g_parent = 0;
TStateCallback g_state = nullptr;
BYTE g_hasSymbols = 0;
BYTE g_logView = 0;
// The log-in record QuoteAccountInfo hands out once a test gave it a software and company text.
records::TQuoteLoginRecord g_login{};
bool g_loggedIn = false;

void Count(const char* name, std::int64_t arg = 0)
{
    std::lock_guard<std::mutex> lock(g_lock);
    ++g_calls[name];
    g_lastArg[name] = arg;
}
} // namespace

void SetParentHandle(HWND window)
{
    Count("SetParentHandle", static_cast<std::int64_t>(window));
    g_parent = window;
}
void SetStateEvent(TStateCallback callback)
{
    Count("SetStateEvent");
    g_state = callback;
}
void OpenUtilityStatus(HWND window)
{
    Count("OpenUtilityStatus", static_cast<std::int64_t>(window));
}
void CloseUtilityStatus(HWND window)
{
    Count("CloseUtilityStatus", static_cast<std::int64_t>(window));
}
#ifndef STUB_PARTIAL
void OpenAcctInfo(HWND window)
{
    Count("OpenAcctInfo", static_cast<std::int64_t>(window));
}
BYTE HasSymbols()
{
    Count("HasSymbols");
    return g_hasSymbols;
}
BYTE UsedLogView()
{
    Count("UsedLogView");
    return g_logView;
}
#endif
void CloseAcctInfo(HWND window)
{
    Count("CloseAcctInfo", static_cast<std::int64_t>(window));
}
void Execute()
{
    Count("Execute");
}
void Terminate()
{
    Count("Terminate");
}
void SetLogView(BYTE enable)
{
    Count("SetLogView", enable);
    g_logView = enable;
}
void SetLocaleIDs(std::int32_t localeId)
{
    Count("SetLocaleIDs", localeId);
}
void RequestNewsHeader(std::int32_t reset)
{
    Count("RequestNewsHeader", reset);
}
void RequestNewsHeaderByLots(std::int32_t lots)
{
    Count("RequestNewsHeaderByLots", lots);
}

records::TQuoteLoginRecord* QuoteAccountInfo()
{
    Count("QuoteAccountInfo");
    return g_loggedIn ? &g_login : nullptr;
}

// ---- controls of the tests -----------------------------------------------------------------
// The software (8 bytes) and company (10 bytes) texts of the log-in record; null logs out.
STUB_EXPORT void StubQuoteSetLogin(const char* software, const char* company)
{
    g_login = records::TQuoteLoginRecord{};
    g_loggedIn = software != nullptr;
    if (!software)
        return;
    // Full-width texts carry no terminating zero, as on the wire.
    std::memcpy(g_login.Software, software, std::min(std::strlen(software), sizeof g_login.Software));
    if (company)
        std::memcpy(g_login.Company, company, std::min(std::strlen(company), sizeof g_login.Company));
}
STUB_EXPORT void StubQuoteReset()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_calls.clear();
    g_lastArg.clear();
    g_hasSymbols = 0;
    g_logView = 0;
}
STUB_EXPORT void StubQuoteSetHasSymbols(int value)
{
    g_hasSymbols = static_cast<BYTE>(value);
}
STUB_EXPORT int StubQuoteCalls(const char* name)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_calls.find(name);
    return it == g_calls.end() ? 0 : it->second;
}
STUB_EXPORT std::int64_t StubQuoteLastArg(const char* name)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_lastArg.find(name);
    return it == g_lastArg.end() ? -1 : it->second;
}
// Reports a link state from a thread of the link's own, as the real library does.
STUB_EXPORT void StubQuoteFireState(int state, const char* text)
{
    const std::string copy = text ? text : "";
    std::thread worker([state, copy] {
        if (g_state)
            g_state(state, copy.c_str());
    });
    worker.join();
}
// A quote notice: lParam low byte the format, next byte the subtype.
STUB_EXPORT int StubQuotePostNotice(int format, int subtype)
{
    return ::PostMessage(g_parent, WM_QUOTEUPDATE, 0, QuoteNotice(format, subtype));
}
