// The test servers' hostile mode: named sequences of what a broken or hostile server does to a
// link (lying lengths, nested and cut compressed transfers, bombs, floods, drips, random bytes,
// resets), each a list of moves that the order or quote test server plays to its connected
// client. The wire content comes from hostilewire.h; random content is seeded, so a case is the
// same every time it is made with the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::test {
class OrderServer;
class QuoteServer;
} // namespace plat::test

namespace plat::test::hostile {

struct Move {
    enum Kind {
        Send, // the bytes in one write
        Drip, // the bytes a few at a time, each piece its own write after a short pause
        Reset, // the link is reset (the client's read fails)
        Drop, // the link is closed in order (the client reads 0 bytes)
    };
    Kind kind = Send;
    std::string bytes;
    std::size_t piece = 1; // Drip: bytes a write
};

struct Case {
    std::string name;
    std::vector<Move> moves;
    bool endsLink = false; // the case resets or closes the link: the client must see it go
    std::uint64_t Bytes() const; // what the case sends in all
};

// The order server's cases, and the quote server's: their names, all of them, or the one of a
// name (a case without moves for a name neither has).
std::vector<std::string> OrderCaseNames();
std::vector<std::string> QuoteCaseNames();
std::vector<Case> OrderCases(std::uint32_t seed = 20);
std::vector<Case> QuoteCases(std::uint32_t seed = 20);
Case OrderCase(std::string_view name, std::uint32_t seed = 20);
Case QuoteCase(std::string_view name, std::uint32_t seed = 20);

// The server's side a case is played through.
struct Peer {
    std::function<bool(std::string_view)> send;
    std::function<void()> reset;
    std::function<void()> drop;
};
Peer PeerOf(OrderServer& server);
Peer PeerOf(QuoteServer& server);
// Plays the moves in order; false when a write failed (the client has gone), which ends the play.
bool Play(const Case& c, const Peer& peer);

// ---- what a link holds -------------------------------------------------------------------------

// Bytes the process has allocated and not freed (the sanitizer's count in a sanitizer build, else
// the C library's).
std::size_t HeapInUse();
// The process's resident set in bytes.
std::size_t ResidentBytes();

} // namespace plat::test::hostile
