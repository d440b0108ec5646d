// An older PriceLink for binding tests: only three of its exports, so that a module binding it
// is left with null pointers for all the others. The prototypes are those of the export list.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <cstdint>
#include <cstring>

#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

namespace {
HWND Parent = 0;
} // namespace

void SetParentHandle(HWND window)
{
    Parent = window;
}

BYTE HasSymbols()
{
    return Parent ? 1 : 0;
}

char* GetQuotePath(WORD kind, char* buffer, std::int32_t size)
{
    if (buffer && size > 0) {
        std::strncpy(buffer, kind == 1 ? "Quote" : "PLK_GetQuotePath_Error", size - 1);
        buffer[size - 1] = '\0';
    }
    return buffer;
}
