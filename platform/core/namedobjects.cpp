#include "platform/core/namedobjects.h"

#include "platform/core/handover.h"
#include "platform/core/lasterror.h"
#include "platform/core/namedobject_internal.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::detail {

enum class Kind { Event, Mutex, Semaphore };

struct Waiter {
    std::condition_variable cv;
};

struct NamedObject {
    Kind kind;
    std::string name;
    int handleCount = 0;
    std::vector<Waiter*> waiters;
    // Event: bit 0 set while signalled, and twice the number of threads registered as waiting
    // above it, so a named lock that takes or gives the event when nobody waits needs no lock
    // (namedlock.h). Changed under the table's mutex everywhere else, always with atomic
    // operations, since the named lock's fast path does not take it.
    bool manualReset = false;
    std::atomic<std::uint32_t> eventState{0};
    // Mutex: owning thread (0 for none), recursion depth, owner ended while holding it.
    DWORD owner = 0;
    int recursion = 0;
    bool abandoned = false;
    // Semaphore.
    LONG count = 0;
    LONG maximum = 0;
};

} // namespace plat::detail

namespace {

using plat::detail::Kind;
using plat::detail::Waiter;
using Object = plat::detail::NamedObject;

// One lock for every object: waits on several objects take them all at once without a lock order.
struct Table {
    std::mutex mutex;
    std::unordered_map<HANDLE, std::shared_ptr<Object>> handles;
    std::unordered_map<std::string, Object*> names;
    HANDLE nextHandle = 0x2000;
};

// Never destroyed: threads may still close handles while the process ends.
Table& Objects()
{
    static Table* t = new Table;
    return *t;
}

void AbandonMutexesOf(DWORD thread);

// Identifies the calling thread as a mutex owner; a thread that ends holding mutexes abandons them.
struct ThreadTag {
    ThreadTag()
    {
        static std::atomic<DWORD> next{1};
        id = next.fetch_add(1, std::memory_order_relaxed);
    }
    ~ThreadTag()
    {
        if (ownedMutexes > 0)
            AbandonMutexesOf(id);
    }
    DWORD id;
    int ownedMutexes = 0; // guarded by the table's mutex
};

ThreadTag& Me()
{
    static thread_local ThreadTag tag;
    return tag;
}

void NotifyLocked(Object& o)
{
    // Marked as well as locked (handover.h): the sanitizer was seen to miss the table lock's
    // order between a waiter on its stack and the thread that wakes it.
    for (Waiter* w : o.waiters) {
        plat::HandOverAcquire(w);
        w->cv.notify_one();
        plat::HandOverRelease(w);
    }
}

void AbandonMutexesOf(DWORD thread)
{
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    for (auto& [h, o] : t.handles) {
        if (o->kind == Kind::Mutex && o->owner == thread) {
            o->owner = 0;
            o->recursion = 0;
            o->abandoned = true;
            NotifyLocked(*o);
        }
    }
}

bool EventSignalled(const Object& o)
{
    return (o.eventState.load(std::memory_order_acquire) & 1u) != 0;
}

// Takes a signalled event (an auto-reset one becomes unsignalled); false when it is not signalled.
bool TakeEvent(Object& o)
{
    if (o.manualReset)
        return EventSignalled(o);
    std::uint32_t s = o.eventState.load(std::memory_order_relaxed);
    while (s & 1u) {
        if (o.eventState.compare_exchange_weak(s, s & ~1u, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    }
    return false;
}

bool ReadyLocked(const Object& o, DWORD me)
{
    switch (o.kind) {
    case Kind::Event:
        return EventSignalled(o);
    case Kind::Mutex:
        return o.owner == 0 || o.owner == me;
    case Kind::Semaphore:
        return o.count > 0;
    }
    return false;
}

// Takes a ready mutex or semaphore; true when it was an abandoned mutex. (Events are taken with
// TakeEvent.)
bool AcquireLocked(Object& o, ThreadTag& me)
{
    switch (o.kind) {
    case Kind::Event:
        return false;
    case Kind::Mutex: {
        if (o.owner == 0)
            ++me.ownedMutexes;
        o.owner = me.id;
        ++o.recursion;
        const bool abandoned = o.abandoned;
        o.abandoned = false;
        return abandoned;
    }
    case Kind::Semaphore:
        --o.count;
        return false;
    }
    return false;
}

HANDLE NewHandleLocked(Table& t, const std::shared_ptr<Object>& o)
{
    const HANDLE h = t.nextHandle;
    t.nextHandle += 4;
    t.handles.emplace(h, o);
    ++o->handleCount;
    return h;
}

std::shared_ptr<Object> FindLocked(Table& t, HANDLE h, Kind kind)
{
    auto it = t.handles.find(h);
    if (it == t.handles.end() || it->second->kind != kind)
        return nullptr;
    return it->second;
}

// Opens the named object or makes a new one with init().
template <class Init>
HANDLE CreateObject(Kind kind, const char* name, Init init)
{
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    if (name && *name) {
        auto it = t.names.find(name);
        if (it != t.names.end()) {
            Object* existing = it->second;
            if (existing->kind != kind) {
                SetLastError(ERROR_INVALID_HANDLE);
                return 0;
            }
            // Any handle shares ownership; find one to copy the shared pointer from.
            for (auto& [h, o] : t.handles) {
                if (o.get() == existing) {
                    const HANDLE nh = NewHandleLocked(t, o);
                    SetLastError(ERROR_ALREADY_EXISTS);
                    return nh;
                }
            }
        }
    }
    auto o = std::make_shared<Object>();
    o->kind = kind;
    if (name && *name) {
        o->name = name;
        t.names[o->name] = o.get();
    }
    init(*o);
    const HANDLE h = NewHandleLocked(t, o);
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE OpenObject(Kind kind, const char* name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    auto it = t.names.find(name);
    if (it == t.names.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    for (auto& [h, o] : t.handles)
        if (o.get() == it->second)
            return NewHandleLocked(t, o);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

// Tries to take what the wait asks for, all at once for waitAll; the WAIT_ result, or
// WAIT_TIMEOUT when it cannot be taken now. With the table's mutex held.
DWORD TryTakeLocked(std::shared_ptr<Object>* objects, DWORD count, BOOL waitAll, ThreadTag& me)
{
    if (!waitAll) {
        for (DWORD i = 0; i < count; ++i) {
            Object& o = *objects[i];
            if (o.kind == Kind::Event) {
                if (TakeEvent(o))
                    return WAIT_OBJECT_0 + i;
            } else if (ReadyLocked(o, me.id)) {
                return (AcquireLocked(o, me) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            }
        }
        return WAIT_TIMEOUT;
    }
    for (DWORD i = 0; i < count; ++i)
        if (!ReadyLocked(*objects[i], me.id))
            return WAIT_TIMEOUT;
    // Events can still be taken by a named lock that does not take the mutex: take them first
    // and give back what was taken when one of them went.
    for (DWORD i = 0; i < count; ++i) {
        Object& o = *objects[i];
        if (o.kind != Kind::Event || TakeEvent(o))
            continue;
        for (DWORD j = 0; j < i; ++j) {
            Object& taken = *objects[j];
            if (taken.kind == Kind::Event && !taken.manualReset) {
                taken.eventState.fetch_or(1u, std::memory_order_acq_rel);
                NotifyLocked(taken);
            }
        }
        return WAIT_TIMEOUT;
    }
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < count; ++i)
        if (AcquireLocked(*objects[i], me) && result == WAIT_OBJECT_0)
            result = WAIT_ABANDONED_0 + i;
    return result;
}

// The wait proper, with the table's mutex held by lock; objects stay alive through the pointers.
DWORD WaitLocked(std::unique_lock<std::mutex>& lock, std::shared_ptr<Object>* objects, DWORD count, BOOL waitAll,
                 DWORD milliseconds)
{
    ThreadTag& me = Me();
    Waiter waiter;
    bool registered = false;
    struct Unregister {
        std::shared_ptr<Object>* objects;
        DWORD count;
        Waiter& waiter;
        bool& registered;
        ~Unregister()
        {
            if (!registered)
                return;
            for (DWORD i = 0; i < count; ++i) {
                Object& o = *objects[i];
                std::erase(o.waiters, &waiter);
                if (o.kind == Kind::Event)
                    o.eventState.fetch_sub(2u, std::memory_order_relaxed);
            }
        }
    } unregister{objects, count, waiter, registered};

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const DWORD result = TryTakeLocked(objects, count, waitAll, me);
        if (result != WAIT_TIMEOUT)
            return result;
        if (milliseconds == 0)
            return WAIT_TIMEOUT;
        if (!registered) {
            // Counted as a waiter before looking again: an event given without the mutex either
            // shows in that look or sees the count and wakes us through the mutex.
            for (DWORD i = 0; i < count; ++i) {
                Object& o = *objects[i];
                o.waiters.push_back(&waiter);
                if (o.kind == Kind::Event)
                    o.eventState.fetch_add(2u, std::memory_order_acq_rel);
            }
            registered = true;
            plat::HandOverRelease(&waiter);
            continue;
        }
        if (milliseconds == INFINITE) {
            waiter.cv.wait(lock);
        } else if (waiter.cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last look: the state may have changed as the time ran out.
            milliseconds = 0;
        }
        plat::HandOverAcquire(&waiter);
    }
}

} // namespace

namespace plat::detail {

std::shared_ptr<NamedObject> EventOf(HANDLE handle, std::atomic<std::uint32_t>** state)
{
    *state = nullptr;
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    std::shared_ptr<Object> o = FindLocked(t, handle, Kind::Event);
    if (o && !o->manualReset)
        *state = &o->eventState;
    return o;
}

bool WaitEvent(NamedObject& event)
{
    Table& t = Objects();
    std::unique_lock lock(t.mutex);
    // The caller keeps the event alive; this pointer only carries it through the wait.
    std::shared_ptr<Object> one(std::shared_ptr<Object>(), &event);
    return WaitLocked(lock, &one, 1, FALSE, INFINITE) == WAIT_OBJECT_0;
}

void NotifyEventWaiters(NamedObject& event)
{
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    NotifyLocked(event);
}

} // namespace plat::detail

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    return CreateObject(Kind::Event, name, [&](Object& o) {
        o.manualReset = manualReset != FALSE;
        o.eventState.store(initialState != FALSE ? 1u : 0u, std::memory_order_relaxed);
    });
}

HANDLE CreateMutex(void*, BOOL initialOwner, const char* name)
{
    ThreadTag& me = Me();
    return CreateObject(Kind::Mutex, name, [&](Object& o) {
        if (initialOwner) {
            o.owner = me.id;
            o.recursion = 1;
            ++me.ownedMutexes;
        }
    });
}

HANDLE CreateSemaphore(void*, LONG initialCount, LONG maximumCount, const char* name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CreateObject(Kind::Semaphore, name, [&](Object& o) {
        o.count = initialCount;
        o.maximum = maximumCount;
    });
}

HANDLE OpenEvent(DWORD, BOOL, const char* name)
{
    return OpenObject(Kind::Event, name);
}

HANDLE OpenMutex(DWORD, BOOL, const char* name)
{
    return OpenObject(Kind::Mutex, name);
}

HANDLE OpenSemaphore(DWORD, BOOL, const char* name)
{
    return OpenObject(Kind::Semaphore, name);
}

namespace {

BOOL SetEventState(HANDLE event, bool signaled)
{
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    std::shared_ptr<Object> o = FindLocked(t, event, Kind::Event);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (signaled) {
        o->eventState.fetch_or(1u, std::memory_order_acq_rel);
        NotifyLocked(*o);
    } else {
        o->eventState.fetch_and(~1u, std::memory_order_acq_rel);
    }
    return TRUE;
}

} // namespace

BOOL SetEvent(HANDLE event)
{
    return SetEventState(event, true);
}

BOOL ResetEvent(HANDLE event)
{
    return SetEventState(event, false);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    ThreadTag& me = Me();
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    std::shared_ptr<Object> o = FindLocked(t, mutex, Kind::Mutex);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->owner != me.id) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--o->recursion == 0) {
        o->owner = 0;
        --me.ownedMutexes;
        NotifyLocked(*o);
    }
    return TRUE;
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    std::shared_ptr<Object> o = FindLocked(t, semaphore, Kind::Semaphore);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (releaseCount > o->maximum - o->count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (previousCount)
        *previousCount = o->count;
    o->count += releaseCount;
    NotifyLocked(*o);
    return TRUE;
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Table& t = Objects();
    std::unique_lock lock(t.mutex);
    // On the stack: a wait allocates nothing of its own.
    std::array<std::shared_ptr<Object>, MAXIMUM_WAIT_OBJECTS> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto it = t.handles.find(handles[i]);
        if (it == t.handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects[i] = it->second;
    }
    return WaitLocked(lock, objects.data(), count, waitAll, milliseconds);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle)
{
    Table& t = Objects();
    std::lock_guard lock(t.mutex);
    auto it = t.handles.find(handle);
    if (it == t.handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::shared_ptr<Object> o = std::move(it->second);
    t.handles.erase(it);
    if (--o->handleCount == 0 && !o->name.empty()) {
        auto n = t.names.find(o->name);
        if (n != t.names.end() && n->second == o.get())
            t.names.erase(n);
    }
    return TRUE;
}

namespace plat {

std::string NamedLockName(HINSTANCE instance, const char* name)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08X_", static_cast<unsigned>(instance & 0xFFFFFFFFu));
    return std::string(prefix) + (name ? name : "");
}

namespace {

// The per-user folder for lock files: $XDG_RUNTIME_DIR, or /tmp/<uid> made private to us.
std::string LockFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st { };
    if (xdg && *xdg && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
        return xdg;
    std::string dir = "/tmp/" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    // Someone else's folder or a link in its place could read or steal our lock: refuse it.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return dir;
}

// Keeps the name inside the folder and different names apart.
std::string LockFileName(const std::string& name)
{
    std::string out = "vantoro-";
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", c);
            out += hex;
        }
    }
    return out + ".lock";
}

} // namespace

SingleInstanceLock::SingleInstanceLock(std::string name) : m_name(std::move(name)) { }

SingleInstanceLock::~SingleInstanceLock()
{
    Unlock();
}

std::string SingleInstanceLock::Path() const
{
    const std::string folder = LockFolder();
    return folder.empty() ? std::string() : folder + "/" + LockFileName(m_name);
}

bool SingleInstanceLock::TryLock()
{
    if (m_fd >= 0)
        return true;
    const std::string path = Path();
    if (path.empty())
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SingleInstanceLock::Unlock()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a second holder lock a new file beside the old one.
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
}

} // namespace plat
