#include "platform/net/networkstate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkInformation>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>

namespace plat {

namespace {

std::mutex probeMutex;
std::function<bool()> networkProbe;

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
        static const bool loaded = QNetworkInformation::loadDefaultBackend();
        const QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
        if (info) {
            switch (info->reachability()) {
            case QNetworkInformation::Reachability::Online:
            case QNetworkInformation::Reachability::Site:
            case QNetworkInformation::Reachability::Local:
                return true;
            case QNetworkInformation::Reachability::Disconnected:
                return false;
            case QNetworkInformation::Reachability::Unknown:
                break;
            }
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
