// A quote link for the frames' end-to-end run: the entry points the host binds, with the symbol
// data reported ready at once, so that the host opens its frames as soon as it starts.
#include "platform/core/wintypes.h"

#include <cstdint>

#define LINK_EXPORT extern "C" __attribute__((visibility("default")))

using TStateCallback = void (*)(std::int32_t state, const char* text);

LINK_EXPORT void SetParentHandle(HWND) { }
LINK_EXPORT void SetStateEvent(TStateCallback) { }
LINK_EXPORT void OpenUtilityStatus(HWND) { }
LINK_EXPORT void CloseUtilityStatus(HWND) { }
LINK_EXPORT void OpenAcctInfo(HWND) { }
LINK_EXPORT void CloseAcctInfo(HWND) { }
LINK_EXPORT void Execute() { }
LINK_EXPORT void Terminate() { }
LINK_EXPORT BYTE HasSymbols()
{
    return 1;
}
LINK_EXPORT BYTE UsedLogView()
{
    return 0;
}
LINK_EXPORT void SetLogView(BYTE) { }
LINK_EXPORT void SetLocaleIDs(std::int32_t) { }
