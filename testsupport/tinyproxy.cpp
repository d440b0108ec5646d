/*
 * Picks a free loopback port, writes a configuration for it and spawns tinyproxy as a child
 * process; pid_ stays above zero only when there is a child for the destructor to stop.
 */
#include "testsupport/tinyproxy.h"

#include "platform/net/socket.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat::test {

TinyProxy::TinyProxy(const std::string& folder, int targetPort)
{
    if (access("/usr/bin/tinyproxy", X_OK) != 0)
        return;
    {
        // The listener only finds a free number: this block closes it before the child starts,
        // since the child must bind that port itself.
        TcpListener probe;
        port_ = probe.Port();
    }
    const std::string conf = folder + "tinyproxy.conf";
    std::ofstream(conf) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 4\nAllow 127.0.0.1\n"
                        << "ConnectPort " << targetPort << "\nLogLevel Critical\nLogFile \"" << folder
                        << "tinyproxy.log\"\n";
    // -d keeps the proxy in the foreground, so pid_ stays the process to signal and wait for.
    const char* argv[] = {"tinyproxy", "-d", "-c", conf.c_str(), nullptr};
    if (posix_spawn(&pid_, "/usr/bin/tinyproxy", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        pid_ = 0;
}

TinyProxy::~TinyProxy()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool TinyProxy::WaitReady() const
{
    return PumpUntil(
        [&] {
            TcpSocket s;
            return s.Connect("127.0.0.1", port_, 200);
        },
        10000);
}

} // namespace plat::test
