#include "platform/core/namedobjects.h"

#include "platform/core/lasterror.h"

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

namespace {

enum class Kind { Event, Mutex, Semaphore };

struct Waiter {
    std::condition_variable cv;
};

struct Object {
    Kind kind;
    std::string name;
    int handleCount = 0;
    std::vector<Waiter*> waiters;
    // Event.
    bool manualReset = false;
    bool signaled = false;
    // Mutex: owning thread (0 for none), recursion depth, owner ended while holding it.
    DWORD owner = 0;
    int recursion = 0;
    bool abandoned = false;
    // Semaphore.
    LONG count = 0;
    LONG maximum = 0;
};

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
    for (Waiter* w : o.waiters)
        w->cv.notify_one();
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

bool ReadyLocked(const Object& o, DWORD me)
{
    switch (o.kind) {
    case Kind::Event:
        return o.signaled;
    case Kind::Mutex:
        return o.owner == 0 || o.owner == me;
    case Kind::Semaphore:
        return o.count > 0;
    }
    return false;
}

// Takes a ready object; true when it was an abandoned mutex.
bool AcquireLocked(Object& o, ThreadTag& me)
{
    switch (o.kind) {
    case Kind::Event:
        if (!o.manualReset)
            o.signaled = false;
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

} // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    return CreateObject(Kind::Event, name, [&](Object& o) {
        o.manualReset = manualReset != FALSE;
        o.signaled = initialState != FALSE;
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
    o->signaled = signaled;
    if (signaled)
        NotifyLocked(*o);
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
    ThreadTag& me = Me();
    Table& t = Objects();
    std::unique_lock lock(t.mutex);
    std::vector<std::shared_ptr<Object>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto it = t.handles.find(handles[i]);
        if (it == t.handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(it->second);
    }

    Waiter waiter;
    bool registered = false;
    struct Unregister {
        std::vector<std::shared_ptr<Object>>& objects;
        Waiter& waiter;
        bool& registered;
        ~Unregister()
        {
            if (registered)
                for (auto& o : objects)
                    std::erase(o->waiters, &waiter);
        }
    } unregister{objects, waiter, registered};

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (!waitAll) {
            for (DWORD i = 0; i < count; ++i) {
                if (ReadyLocked(*objects[i], me.id))
                    return (AcquireLocked(*objects[i], me) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            }
        } else {
            bool all = true;
            for (auto& o : objects)
                all = all && ReadyLocked(*o, me.id);
            if (all) {
                DWORD result = WAIT_OBJECT_0;
                for (DWORD i = 0; i < count; ++i)
                    if (AcquireLocked(*objects[i], me) && result == WAIT_OBJECT_0)
                        result = WAIT_ABANDONED_0 + i;
                return result;
            }
        }
        if (milliseconds == 0)
            return WAIT_TIMEOUT;
        if (!registered) {
            for (auto& o : objects)
                o->waiters.push_back(&waiter);
            registered = true;
        }
        if (milliseconds == INFINITE) {
            waiter.cv.wait(lock);
        } else if (waiter.cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last look: the state may have changed as the time ran out.
            milliseconds = 0;
        }
    }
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
