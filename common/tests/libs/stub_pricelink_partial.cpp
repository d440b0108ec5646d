// An older PriceLink for binding tests: only three of its exports, so that a module binding it
// is left with null pointers for all the others.
#include "platform/core/wintypes.h"

#include <cstdint>
#include <cstring>

namespace {
HWND Parent = 0;
} // namespace

extern "C" __attribute__((visibility("default"))) void SetParentHandle(HWND window)
{
    Parent = window;
}

extern "C" __attribute__((visibility("default"))) BYTE HasSymbols()
{
    return Parent ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) char* GetQuotePath(WORD kind, char* buffer, std::int32_t size)
{
    if (buffer && size > 0) {
        std::strncpy(buffer, kind == 1 ? "Quote" : "PLK_GetQuotePath_Error", size - 1);
        buffer[size - 1] = '\0';
    }
    return buffer;
}
