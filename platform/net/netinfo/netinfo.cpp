// Qt's network information, in a module of its own beside the network library, which opens it
// the first time a link asks whether the network is up (after a drop): Qt Network and the
// libraries it brings cost the start a few milliseconds that nothing before the log-in needs.
#include <QtNetwork/QNetworkInformation>

// 1 reachable (local network or better), 0 disconnected, -1 unknown (no backend, or one that
// does not know). Called on the application's thread, with its application object.
extern "C" __attribute__((visibility("default"))) int vantoro_network_reachability()
{
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info)
        return -1;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
        return 1;
    case QNetworkInformation::Reachability::Disconnected:
        return 0;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return -1;
}
