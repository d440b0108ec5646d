#include "platform/core/library.h"

#include "platform/core/asciifold_internal.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/lasterror.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QThread>

#include <QtCore/QEvent>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <link.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A module handle is the load address of the library (as on Windows), so the same number comes
// back from LoadLibrary, GetModuleHandle and ModuleOfAddress for one mapped file.

namespace {

struct Loaded {
    void* dl = nullptr; // one dlopen reference per count
    int count = 0;
};

std::mutex& TableMutex()
{
    static std::mutex m;
    return m;
}

// Never destroyed: a module's state made before the first load frees its libraries from its own
// exit-time destructor, which runs after a table made later would already be gone.
std::map<HMODULE, Loaded>& Table()
{
    static auto* table = new std::map<HMODULE, Loaded>;
    return *table;
}

HMODULE BaseOfHandle(void* dl)
{
    link_map* map = nullptr;
    if (dl == nullptr || dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return 0;
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(map->l_ld), &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return reinterpret_cast<HMODULE>(info.dli_fbase);
}

std::string LastDlError()
{
    const char* e = dlerror();
    return e != nullptr ? e : "unknown error";
}

thread_local std::string t_lastLoadError;

void Trace(const std::string& text)
{
    if (plat::DebugOutputEnabled())
        plat::OutputDebugText("<Platform><Library>" + text);
}

std::string ProgramPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

HMODULE ProgramHandle()
{
    void* self = dlopen(nullptr, RTLD_NOW);
    const HMODULE base = BaseOfHandle(self);
    if (self != nullptr)
        dlclose(self);
    return base;
}

bool IsFile(const std::string& path)
{
    struct stat st { };
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

using plat::detail::Folded;

std::string MapDllName(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && Folded(name.substr(dot)) == ".dll")
        name.replace(dot, std::string::npos, ".so");
    return name;
}

// A handle that dlsym can search for a module: the one we hold, else a temporary reference to
// a library that is mapped already (the program or one of its dependencies).
void* SearchHandle(HMODULE module, bool& temporary)
{
    temporary = false;
    {
        std::lock_guard lock(TableMutex());
        const auto it = Table().find(module);
        if (it != Table().end())
            return it->second.dl;
    }
    Dl_info info{};
    if (module == 0 || dladdr(reinterpret_cast<const void*>(module), &info) == 0 ||
        reinterpret_cast<HMODULE>(info.dli_fbase) != module)
        return nullptr;
    temporary = true;
    if (module == ProgramHandle())
        return dlopen(nullptr, RTLD_NOW);
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

struct NameMatch {
    std::string wanted; // folded file name
    HMODULE found = 0;
};

int FindByFileName(dl_phdr_info* info, size_t, void* data)
{
    auto* match = static_cast<NameMatch*>(data);
    const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!name.empty() && Folded(name) == match->wanted) {
        Dl_info dl{};
        // The header of every object is mapped at its base.
        for (int i = 0; i < info->dlpi_phnum; ++i) {
            if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                const auto address = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
                if (dladdr(reinterpret_cast<const void*>(address), &dl) != 0 && dl.dli_fbase != nullptr) {
                    match->found = reinterpret_cast<HMODULE>(dl.dli_fbase);
                    return 1;
                }
            }
        }
    }
    return 0;
}

} // namespace

HMODULE LoadLibrary(const char* path)
{
    t_lastLoadError.clear();
    if (path == nullptr || *path == '\0') {
        t_lastLoadError = "no library named";
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string file = plat::ResolveLibraryPath(path);
    if (!IsFile(file)) {
        // A bare name that is not in the application root may still be a system library.
        const std::string mapped = MapDllName(path);
        if (mapped.find('/') == std::string::npos)
            file = mapped;
    }
    dlerror();
    void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) {
        const std::string said = LastDlError();
        Trace("<LoadLibrary><" + std::string(path) + "><" + said + ">");
        // The loader names the file first; the reason is what follows.
        t_lastLoadError = said.compare(0, file.size() + 2, file + ": ") == 0 ? said.substr(file.size() + 2) : said;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const HMODULE module = BaseOfHandle(dl);
    if (module == 0) {
        dlclose(dl);
        t_lastLoadError = "the loader gave no base address";
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::lock_guard lock(TableMutex());
    Loaded& entry = Table()[module];
    if (entry.count > 0)
        dlclose(dl); // keep one dlopen reference per handle; the count is ours
    else
        entry.dl = dl;
    ++entry.count;
    return module;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    if (module == 0 || name == nullptr) {
        SetLastError(module == 0 ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    bool temporary = false;
    void* dl = SearchHandle(module, temporary);
    if (dl == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(dl, name);
    if (symbol == nullptr) {
        Trace("<GetProcAddress><" + std::string(name) + "><" + LastDlError() + ">");
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    if (temporary)
        dlclose(dl);
    return symbol;
}

namespace {
// How deep the calling thread is in FreeLibrary's unloading.
thread_local int t_unloading = 0;

void Close(void* dl)
{
    // Unloading runs the library's destructors, which may load or free libraries themselves.
    ++t_unloading;
    const int closed = dlclose(dl);
    --t_unloading;
    if (closed != 0)
        Trace("<FreeLibrary><" + LastDlError() + ">");
}

// Qt's single-shot timers still pending on this thread (they are the event dispatcher's
// children). Each holds a function object whose code may be a library's: when it fires, or goes
// when its window has gone, it runs that code.
std::vector<QPointer<QObject>> PendingSingleShotTimers()
{
    std::vector<QPointer<QObject>> pending;
    const QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!app || !dispatcher || QThread::currentThread() != app->thread())
        return pending;
    for (QObject* child : dispatcher->children())
        if (std::strcmp(child->metaObject()->className(), "QSingleShotTimer") == 0)
            pending.emplace_back(child);
    return pending;
}

// Qt 6 posts a zero-time shot and a queued call as a meta-call event that holds the function
// object, whose code may be the library's: delivered, or dropped with its receiver, the event
// runs that code. A thread's posted events are delivered in the order they were posted, so a
// mark posted behind them arrives once every one posted before it has gone; a call delivered
// meanwhile may have posted another of its own, so the mark goes round again until a round has
// delivered no meta call at all. A drain the application outlives goes with it, the library
// left mapped to the end.
class TPostedCallsDrain : public QObject {
public:
    explicit TPostedCallsDrain(std::function<void()> drained)
        : QObject(QCoreApplication::instance()), drained_(std::move(drained))
    {
        QCoreApplication::instance()->installEventFilter(this);
        PostMark();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            delivered_ = true;
        return false;
    }
    bool event(QEvent* event) override
    {
        if (event->type() != MarkType())
            return QObject::event(event);
        if (delivered_) {
            PostMark();
            return true;
        }
        QCoreApplication::instance()->removeEventFilter(this);
        std::function<void()> drained = std::move(drained_);
        deleteLater();
        drained();
        return true;
    }

private:
    static QEvent::Type MarkType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void PostMark()
    {
        delivered_ = false;
        QCoreApplication::postEvent(this, new QEvent(MarkType()));
    }

    std::function<void()> drained_;
    bool delivered_ = false;
};

// The library's last reference is gone: it is unloaded once the single-shot timers pending now
// have ended and the calls posted so far have been delivered or dropped, so that none of them
// runs code that is no longer there (at once where no application runs on this thread).
void CloseWhenTimersEnd(void* dl)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        Close(dl);
        return;
    }
    std::vector<QPointer<QObject>> pending = PendingSingleShotTimers();
    struct Waiting {
        void* dl;
        std::size_t left;
        void End()
        {
            if (--left == 0)
                Close(dl);
        }
    };
    auto waiting = std::make_shared<Waiting>(Waiting{dl, pending.size() + 1});
    for (const QPointer<QObject>& timer : pending)
        QObject::connect(timer.data(), &QObject::destroyed, [waiting] { waiting->End(); });
    new TPostedCallsDrain([waiting] { waiting->End(); });
}
} // namespace

namespace {

BOOL Free(HMODULE module, bool afterTimers)
{
    if (module == 0)
        return FALSE;
    void* toClose = nullptr;
    {
        std::lock_guard lock(TableMutex());
        const auto it = Table().find(module);
        if (it == Table().end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--it->second.count == 0) {
            toClose = it->second.dl;
            Table().erase(it);
        }
    }
    if (toClose != nullptr) {
        if (afterTimers)
            CloseWhenTimersEnd(toClose);
        else
            Close(toClose);
    }
    return TRUE;
}

} // namespace

BOOL FreeLibrary(HMODULE module)
{
    return Free(module, false);
}

namespace plat {

BOOL FreeModuleLibrary(HMODULE module)
{
    return Free(module, true);
}

bool UnloadingLibrary()
{
    return t_unloading > 0;
}

namespace {

struct SpanSearch {
    std::uintptr_t base = 0;
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

int FindSpan(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<SpanSearch*>(data);
    std::uintptr_t lowest = 0, highest = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD)
            continue;
        const std::uintptr_t from = info->dlpi_addr + h.p_vaddr;
        if (lowest == 0 || from < lowest)
            lowest = from;
        if (from + h.p_memsz > highest)
            highest = from + h.p_memsz;
    }
    // A handle is the object's first mapped page: its lowest segment's page.
    const std::uintptr_t page = lowest & ~static_cast<std::uintptr_t>(0xFFF);
    if (lowest == 0 || page != search->base)
        return 0;
    search->begin = lowest;
    search->end = highest;
    return 1;
}

} // namespace

bool ModuleSpan(HMODULE module, const void*& begin, const void*& end)
{
    SpanSearch search;
    search.base = reinterpret_cast<std::uintptr_t>(module);
    if (module == 0 || dl_iterate_phdr(FindSpan, &search) == 0)
        return false;
    begin = reinterpret_cast<const void*>(search.begin);
    end = reinterpret_cast<const void*>(search.end);
    return true;
}

} // namespace plat

HMODULE GetModuleHandle(const char* name)
{
    if (name == nullptr)
        return ProgramHandle();
    std::string mapped = MapDllName(name);
    if (mapped.find('/') == std::string::npos) {
        // A bare name matches any loaded object of that file name, wherever it was loaded from.
        NameMatch match{Folded(mapped)};
        dl_iterate_phdr(FindByFileName, &match);
        if (match.found != 0)
            return match.found;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string file = plat::ResolveLibraryPath(name);
    void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (dl == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const HMODULE module = BaseOfHandle(dl);
    dlclose(dl);
    return module;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size)
{
    const std::string path = plat::ModuleFileName(module);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD n = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return n;
}

namespace plat {

std::string LastLoadError()
{
    return t_lastLoadError;
}

std::string ModuleFileName(HMODULE module)
{
    if (module == 0 || module == ProgramHandle())
        return ProgramPath();
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(module), &info) == 0 || info.dli_fname == nullptr ||
        reinterpret_cast<HMODULE>(info.dli_fbase) != module)
        return {};
    return info.dli_fname;
}

HMODULE ModuleOfAddress(const void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return reinterpret_cast<HMODULE>(info.dli_fbase);
}

std::string FileBesideModuleOf(const void* address, const std::string& fileName)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + fileName;
}

std::string ResolveLibraryPath(const std::string& name)
{
    std::string path = MapDllName(name);
    if (path.empty())
        return path;
    if (path[0] != '/')
        path = AppRoot() + path;
    return ResolvePath(path);
}

} // namespace plat
