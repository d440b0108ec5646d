// Events, mutexes and semaphores, named or not, shared by every library of the process through
// one registry. A name lives while a handle to it is open. Waits take real time (milliseconds
// or INFINITE). Names are case-sensitive, as Windows kernel object names are.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <string>

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080u;
inline constexpr DWORD WAIT_ABANDONED_0 = WAIT_ABANDONED;
inline constexpr DWORD WAIT_TIMEOUT = 258u;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_TOO_MANY_POSTS = 298;

// Access rights are accepted for compatibility; every handle has full access.
inline constexpr DWORD SYNCHRONIZE = 0x00100000u;
inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002u;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003u;
inline constexpr DWORD MUTEX_MODIFY_STATE = 0x0001u;
inline constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001u;
inline constexpr DWORD SEMAPHORE_MODIFY_STATE = 0x0002u;
inline constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003u;

// A name that exists already gives a new handle to that object and sets last error
// ERROR_ALREADY_EXISTS (otherwise ERROR_SUCCESS); the other arguments are then ignored. A name
// held by another kind of object gives 0 and ERROR_INVALID_HANDLE. securityAttributes is ignored.
PLAT_API HANDLE CreateEvent(void* securityAttributes, BOOL manualReset, BOOL initialState, const char* name);
PLAT_API HANDLE CreateMutex(void* securityAttributes, BOOL initialOwner, const char* name);
PLAT_API HANDLE CreateSemaphore(void* securityAttributes, LONG initialCount, LONG maximumCount, const char* name);
// 0 and ERROR_FILE_NOT_FOUND for a missing name.
PLAT_API HANDLE OpenEvent(DWORD desiredAccess, BOOL inheritHandle, const char* name);
PLAT_API HANDLE OpenMutex(DWORD desiredAccess, BOOL inheritHandle, const char* name);
PLAT_API HANDLE OpenSemaphore(DWORD desiredAccess, BOOL inheritHandle, const char* name);

PLAT_API BOOL SetEvent(HANDLE event);
PLAT_API BOOL ResetEvent(HANDLE event);
// Mutex ownership is per thread and recursive; FALSE and ERROR_NOT_OWNER for a thread that does
// not own it. A mutex whose owner thread ends is abandoned: the next wait gets WAIT_ABANDONED.
PLAT_API BOOL ReleaseMutex(HANDLE mutex);
// FALSE and ERROR_TOO_MANY_POSTS when the count would pass the maximum.
PLAT_API BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

PLAT_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// waitAll FALSE: WAIT_OBJECT_0 + index of the first signalled object; TRUE: all are taken at once.
PLAT_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
PLAT_API BOOL CloseHandle(HANDLE handle);

namespace plat {

// The name of a per-instance lock: "%08X_%s" with the low 32 bits of the instance handle.
PLAT_API std::string NamedLockName(HINSTANCE instance, const char* name);

// A per-user lock across processes for "only one instance" checks: an flock on a file under
// $XDG_RUNTIME_DIR (or /tmp/<uid>). Held until Unlock or destruction.
class PLAT_API SingleInstanceLock {
public:
    explicit SingleInstanceLock(std::string name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object holds the lock (now or already); false when another holder has it
    // or the lock file cannot be made.
    bool TryLock();
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }
    const std::string& Name() const { return m_name; }
    // The lock file's path.
    std::string Path() const;

private:
    std::string m_name;
    int m_fd = -1;
};

} // namespace plat
