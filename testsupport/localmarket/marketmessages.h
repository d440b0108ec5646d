// The local market's messages: a board message of two stocks and a bulletin of the day, pushed as
// message heads (format 12/13, each with its body over several frames) once a logged-in
// connection has its symbols (at its first subscription after the log-in, or its second
// heartbeat, whichever comes first, so that the board message finds them), and each body
// answered once a connection to the client's request by its id, so that a client which asks
// again for every head it gets cannot make the two ask and answer for ever.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace plat::test {
struct QuoteClientFrame;
} // namespace plat::test

namespace localmarket {

class MarketMessages {
public:
    explicit MarketMessages(std::uint32_t tradeDate);

    // The heads with their bodies when a frame of a logged-in connection makes them due; empty
    // before, and once this connection had them.
    std::string Due(const plat::test::QuoteClientFrame& frame, int connection);
    // The heads with their bodies for a logged-in connection; empty when this connection had them
    // already.
    std::string AfterLogin(int connection);
    // The body asked for by a request (format 12 subtype 13, "msgid=<id>,"), once a connection
    // and id; nothing for another frame or an unknown id.
    std::string Answer(const plat::test::QuoteClientFrame& frame, int connection);
    // Whether a frame is a body request (answered here or by nothing).
    static bool IsBodyRequest(const plat::test::QuoteClientFrame& frame);
    // Lets go of what was kept for a connection that ended.
    void Forget(int connection);

    static constexpr const char* BulletinId = "LMB0001";
    static constexpr const char* BoardId = "LMS0001";

private:
    std::string Message(const std::string& id) const;

    std::uint32_t tradeDate_;
    std::mutex mutex_;
    std::set<int> pushed_; // the connections that had the messages
    std::map<int, int> heartbeats_; // by connection
    std::set<std::pair<int, std::string>> answered_;
};

} // namespace localmarket
