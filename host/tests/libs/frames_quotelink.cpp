// A quote link for the frames' end-to-end run: the entry points the host binds, with the symbol
// data reported ready at once, so that the host opens its frames as soon as it starts. The
// prototypes come from PriceLink's export list; only the ones defined here are exported.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <cstdint>

#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

void SetParentHandle(HWND) { }
void SetStateEvent(TStateCallback) { }
void OpenUtilityStatus(HWND) { }
void CloseUtilityStatus(HWND) { }
void OpenAcctInfo(HWND) { }
void CloseAcctInfo(HWND) { }
void Execute() { }
void Terminate() { }
BYTE HasSymbols()
{
    return 1;
}
BYTE UsedLogView()
{
    return 0;
}
void SetLogView(BYTE) { }
void SetLocaleIDs(std::int32_t) { }
