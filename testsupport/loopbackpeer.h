// The read side shared by our loopback test peers.
#pragma once

#include <functional>
#include <string>

namespace plat {
class TcpSocket;
}

namespace plat::test {

// Receives from socket until the client closes it or the socket is cancelled, appending each
// chunk to one pending buffer and handing it to consume, which removes what it has framed.
void ReceiveUntilClosed(TcpSocket& socket, const std::function<void(std::string& pending)>& consume);

} // namespace plat::test
