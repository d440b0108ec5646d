#include "platform/net/networkstate.h"

#include "platform/core/library.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <cstdio>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>
#include <string>

namespace plat {

namespace {

std::mutex probeMutex;
std::function<bool()> networkProbe;

using Reachability = int (*)();

// Qt's network information is a module beside this library (libvplatform_netinfo.so), opened
// on the first question: null when it cannot be loaded (said once on stderr).
Reachability QtReachability()
{
    static const Reachability query = []() -> Reachability {
        const std::string path =
            FileBesideModuleOf(reinterpret_cast<const void*>(&QtReachability), "libvplatform_netinfo.so");
        if (path.empty())
            return nullptr;
        // Kept loaded: Qt's backend it made lives to the end of the process.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            const char* why = ::dlerror();
            std::fprintf(stderr, "network state: Qt's network information did not load: %s\n",
                         why ? why : path.c_str());
            return nullptr;
        }
        return reinterpret_cast<Reachability>(::dlsym(module, "vantoro_network_reachability"));
    }();
    return query;
}

} // namespace

bool AnyInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = a->ifa_addr->sa_family;
        up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}

bool IsNetworkUp()
{
    std::function<bool()> probe;
    {
        std::lock_guard lock(probeMutex);
        probe = networkProbe;
    }
    if (probe)
        return probe();
    // Qt's information needs its application object and a backend, loaded once on the
    // application's thread; without them, or while the backend does not know, the interface list
    // answers.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        if (const Reachability query = QtReachability()) {
            const int reachable = query();
            if (reachable >= 0)
                return reachable != 0;
        }
    }
    return AnyInterfaceUp();
}

void SetNetworkProbe(std::function<bool()> probe)
{
    std::lock_guard lock(probeMutex);
    networkProbe = std::move(probe);
}

} // namespace plat
