#include "platform/core/namedlock.h"

#include "platform/core/library.h"
#include "platform/core/namedobjects.h"

#include <cstring>

std::string ModuleLockName(const char* name)
{
    // The program's handle is the same in every library of the process, so every library names
    // the same event.
    return plat::NamedLockName(GetModuleHandle(nullptr), name ? name : "");
}

char* ModuleLockName(const char* name, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return buffer;
    const std::string text = ModuleLockName(name);
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

HANDLE CreateModuleEvent(const char* name)
{
    return CreateEvent(nullptr, FALSE, TRUE, ModuleLockName(name).c_str());
}

HANDLE OpenOrCreateModuleEvent(const char* name)
{
    const std::string full = ModuleLockName(name);
    if (HANDLE event = OpenEvent(EVENT_ALL_ACCESS, FALSE, full.c_str()))
        return event;
    return CreateEvent(nullptr, FALSE, TRUE, full.c_str());
}

TNamedLock::TNamedLock(const char* name)
    : name_(ModuleLockName(name)), handle_(CreateEvent(nullptr, FALSE, TRUE, name_.c_str()))
{
}

TNamedLock::~TNamedLock()
{
    if (handle_)
        CloseHandle(handle_);
}

bool TNamedLock::Acquire() const
{
    return handle_ && WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
}

void TNamedLock::Release() const
{
    if (handle_)
        SetEvent(handle_);
}
