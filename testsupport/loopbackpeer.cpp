#include "testsupport/loopbackpeer.h"

#include "platform/net/socket.h"

#include <cstddef>

namespace plat::test {

void ReceiveUntilClosed(TcpSocket& socket, const std::function<void(std::string& pending)>& consume)
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        const int got = socket.Receive(buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        consume(pending);
    }
}

} // namespace plat::test
