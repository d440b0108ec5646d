// The read side shared by our loopback test peers.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace plat {
class TcpSocket;
}

namespace plat::test {

// Receives from socket until the client closes it or the socket is cancelled, appending each
// chunk to one pending buffer and handing it to consume, which removes what it has framed.
void ReceiveUntilClosed(TcpSocket& socket, const std::function<void(std::string& pending)>& consume);

// Takes out of readers the threads whose ids are in ended (readers that said they are done) and
// empties ended, for the caller to join outside its lock: a server taking connection after
// connection keeps no thread of the ones gone.
std::vector<std::thread> TakeEndedReaders(std::vector<std::thread>& readers, std::vector<std::thread::id>& ended);

} // namespace plat::test
