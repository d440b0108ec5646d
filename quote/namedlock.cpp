#include "quote/namedlock.h"

#include "platform/core/library.h"
#include "platform/core/namedobjects.h"

TNamedLock::TNamedLock(const char* name) : name_(plat::NamedLockName(GetModuleHandle(nullptr), name))
{
    // An existing event of that name is opened instead (the other copies' lock).
    handle_ = CreateEvent(nullptr, FALSE, TRUE, name_.c_str());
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
