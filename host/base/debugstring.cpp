/*
 * Formats printf-style text into a heap buffer and, in mode 2, passes it on to the debug output.
 * Output holds the lock while FormatText fills the buffer, and Text copies the result under the
 * same lock. FormatText itself takes no lock.
 */
#include "host/base/debugstring.h"

#include "platform/core/debugoutput.h"
#include "platform/ui/messagebox.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
constexpr const char* FailText = "TDebugString Output() Fail.";
}

TDebugString::TDebugString(std::uint32_t size)
{
    SetSize(size);
}

TDebugString::~TDebugString() = default;

void TDebugString::SetSize(std::uint32_t size)
{
    FBuffer.reset();
    FSize = size;
    // One byte is allocated even for size 0, so the terminator below has a place; FSize still says
    // 0.
    FBuffer.reset(new (std::nothrow) char[size > 0 ? size : 1]);
    if (!FBuffer) {
        ::MessageBox(0, "TDebugString malloc() Fail.", "DebugString", MB_OK);
        return;
    }
    FBuffer[0] = '\0';
}

int TDebugString::FormatText(const char* format, va_list args)
{
    if (!FBuffer)
        return -1;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(FBuffer.get(), FSize, format, args);
    // needed excludes the terminator: 256 characters do not fit in 256 bytes, so the buffer
    // becomes 257.
    if (needed >= 0 && static_cast<std::uint32_t>(needed) >= FSize) {
        SetSize(static_cast<std::uint32_t>(needed) + 1);
        if (FBuffer)
            std::vsnprintf(FBuffer.get(), FSize, format, again);
    }
    va_end(again);
    return FBuffer ? needed : -1;
}

std::string TDebugString::Text() const
{
    std::lock_guard<std::recursive_mutex> lock(FLock);
    return FBuffer ? std::string(FBuffer.get()) : std::string();
}

bool TDebugString::Output(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(FLock);
    if (FMode == 0)
        return true;
    va_list args;
    va_start(args, format);
    const int length = FormatText(format, args);
    va_end(args);
    if (length < 0 || !FBuffer) {
        if (FBuffer && FSize > 0)
            std::snprintf(FBuffer.get(), FSize, "%s", FailText);
        return false;
    }
    if (FMode == 2)
        ::OutputDebugString(FBuffer.get());
    return true;
}
