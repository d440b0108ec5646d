// Debian's tinyproxy on a loopback port with a throw-away configuration, for log-ins through an
// HTTP proxy's CONNECT tunnel; stopped when the object goes.
#pragma once

#include <string>
#include <sys/types.h>

namespace plat::test {

class TinyProxy {
public:
    // folder: where its configuration and log go (with a trailing "/"); targetPort: the one port
    // it tunnels to.
    TinyProxy(const std::string& folder, int targetPort);
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    // False when tinyproxy is not installed or did not start.
    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    // Pumps until it accepts connections.
    bool WaitReady() const;

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

} // namespace plat::test
