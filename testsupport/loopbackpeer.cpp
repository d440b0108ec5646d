/*
 * Reads a peer's stream into one buffer for the caller's parser, and separates finished reader
 * threads from running ones.
 */
#include "testsupport/loopbackpeer.h"

#include "platform/net/socket.h"

#include <algorithm>
#include <cstddef>
#include <exception>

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
        // A consumer that throws refuses the stream: reading ends, as the hub ends the connection.
        try {
            // Bytes that consume leaves, such as half a frame, stay in front of the next chunk.
            consume(pending);
        } catch (const std::exception&) {
            break;
        }
    }
}

std::vector<std::thread> TakeEndedReaders(std::vector<std::thread>& readers, std::vector<std::thread::id>& ended)
{
    std::vector<std::thread> taken;
    for (auto t = readers.begin(); t != readers.end();)
        if (std::find(ended.begin(), ended.end(), t->get_id()) != ended.end()) {
            // Moved out before the erase, since destroying or overwriting a joinable std::thread
            // calls std::terminate.
            taken.push_back(std::move(*t));
            t = readers.erase(t);
        } else {
            ++t;
        }
    // Ids can be reused after a join, so a kept one could match a later, running reader.
    ended.clear();
    return taken;
}

} // namespace plat::test
