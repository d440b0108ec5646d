#include "testsupport/hostilecases.h"

#include "testsupport/hostilewire.h"
#include "testsupport/orderserver.h"
#include "testsupport/quoteserver.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>

// In a sanitizer build the sanitizer's allocator keeps the count; the C library's is not used.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace plat::test::hostile {

namespace {

// Bombs take a moment to deflate: each is made once a process.
std::string CachedGzipRepeated(const std::string& unit, std::uint64_t copies)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::uint64_t>, std::string> made;
    std::lock_guard lock(mutex);
    auto [it, added] = made.try_emplace({unit, copies});
    if (added)
        it->second = GzipRepeated(unit, copies);
    return it->second;
}

std::string RandomBytes(std::mt19937& rng, std::size_t n)
{
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(rng() & 0xFF);
    return out;
}

Move Send(std::string bytes)
{
    return Move{Move::Send, std::move(bytes), 1};
}

Move Drip(std::string bytes, std::size_t piece)
{
    return Move{Move::Drip, std::move(bytes), piece};
}

// ---- order -------------------------------------------------------------------------------------

std::string Env(std::string_view body)
{
    return OrderEnvelope(body);
}

// A transfer of one progress body, whole.
OrderTransfer Progress()
{
    OrderTransfer t;
    t.compressed = Gzip(Env("1=2;2=9;"));
    t.chunkSize = 24;
    return t;
}

std::string WithChunk(const std::string& chunk)
{
    std::vector<std::string> bodies = OrderTransferBodies(Progress());
    bodies.insert(bodies.begin() + 2, chunk);
    return OrderEnvelopes(bodies);
}

Case OrderLyingLengths(std::mt19937&)
{
    std::string bytes;
    // Tag 354 claiming more than the envelope holds, less, and more than any envelope can.
    bytes += OrderEnvelopeClaiming("1=2;2=9;", 2000);
    bytes += OrderEnvelopeClaiming("1=2;2=9;13=2330;", 3);
    bytes += OrderEnvelopeClaiming("1=2;2=9;", 99999);
    // Tag 9 claiming a length the envelope does not have.
    std::string nine = Env("1=2;2=30;");
    nine.replace(nine.find("9=") + 2, 5, "00007");
    bytes += nine;
    // Chunks whose tag 261 lies about the bytes of tag 26.
    for (const char* chunk :
         {"1=13;2=2;26=ABCDEFGH;261=4000;", "1=13;2=2;26=ABCDEFGH;261=2;", "1=13;2=2;261=8;26=ABCDEFGH;261=60000;",
          "1=13;2=2;261=4000;26=ABCDEFGH;", "1=13;2=2;261=-5;26=ABCDEFGH;", "1=13;2=2;261=9;"})
        bytes += WithChunk(chunk);
    // Raw values of other bodies.
    for (const char* body : {"1=8;2=1;26=abcdef;261=5000;", "1=8;2=2;93=abc;261=9999;", "1=8;2=1;261=70000;26=x;",
                             "1=8;2=1;261=3;26=abc", "1=8;2=2;261=2147483647;93=x;"})
        bytes += Env(body);
    // Group counts that promise more than comes.
    bytes += Env("1=2;2=4;60=99999;11=1;12=2;11=3;");
    bytes += Env("1=2;2=5;60=-7;13=1;");
    return {"lying-lengths", {Send(bytes)}, false};
}

Case OrderNestedCase(std::mt19937&)
{
    std::string large;
    for (int i = 0; i < 2000; ++i)
        large += Env("1=2;2=32;13=" + std::to_string(100000 + i) + ";");
    std::string bytes;
    bytes += OrderTransferOf(Env("1=2;2=9;") + Env("1=13;2=3;") + Env("1=9;2=15;"));
    bytes += OrderTransferOf(OrderTransferOf(Env("1=2;2=30;")) + Env("1=2;2=31;"));
    bytes += OrderTransferOf(OrderTransferOf(large) + Env("1=2;2=33;"));
    bytes += OrderNestedTransfers(Env("1=2;2=35;"), 40);
    return {"nested-transfers", {Send(bytes)}, false};
}

Case OrderCutTransfers(std::mt19937&)
{
    std::string bytes;
    OrderTransfer noEnd = Progress();
    noEnd.end = false;
    bytes += OrderTransferEnvelopes(noEnd);
    OrderTransfer half = Progress();
    half.end = false;
    half.chunks = 2;
    bytes += OrderTransferEnvelopes(half);
    OrderTransfer noStart = Progress();
    noStart.begin = false;
    bytes += OrderTransferEnvelopes(noStart);
    bytes += Env("1=13;2=3;") + Env("1=13;2=1;") + Env("1=13;2=1;") + Env("1=13;2=3;");
    std::string cutContent = Env("1=2;2=9;");
    cutContent += Env("1=2;2=30;").substr(0, 37);
    bytes += OrderTransferOf(cutContent);
    OrderTransfer damaged = Progress();
    damaged.compressed[damaged.compressed.size() - 6] ^= 0x5A;
    bytes += OrderTransferEnvelopes(damaged);
    OrderTransfer notGzip = Progress();
    notGzip.compressed = "this is not a compressed stream at all";
    bytes += OrderTransferEnvelopes(notGzip);
    return {"cut-transfers", {Send(bytes)}, false};
}

Case OrderBombs(std::mt19937&)
{
    std::vector<Move> moves;
    for (const std::string& unit : {std::string(4096, '\0'), std::string(1024, 'A')}) {
        OrderTransfer bomb;
        bomb.compressed = CachedGzipRepeated(unit, (80u << 20) / unit.size());
        bomb.chunkSize = 2048;
        moves.push_back(Send(OrderTransferEnvelopes(bomb)));
    }
    // Many envelopes from a small transfer, within the bound: all of them are messages.
    OrderTransfer messages;
    messages.compressed = CachedGzipRepeated(Env("1=8;2=2;93=from the bomb;"), 20000);
    moves.push_back(Send(OrderTransferEnvelopes(messages)));
    return {"bombs", std::move(moves), false};
}

Case OrderFlood(std::mt19937&)
{
    std::vector<Move> moves;
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        switch (i % 4) {
        case 0:
            bytes += Env("1=2;2=9;");
            break;
        case 1:
            bytes += Env("1=8;2=2;93=flood " + std::to_string(i) + ";");
            break;
        case 2:
            bytes += Env("1=1;2=19;13=" + std::to_string(i) + ";");
            break;
        default:
            bytes += Env("1=8;2=1;261=4;26=ab;c;");
            break;
        }
        if (bytes.size() > 60000) {
            moves.emplace_back();
            moves.back().bytes.swap(bytes);
        }
    }
    moves.emplace_back();
    moves.back().bytes.swap(bytes);
    return {"flood", std::move(moves), false};
}

Case OrderDrips(std::mt19937&)
{
    std::string few = Env("1=2;2=9;") + Env("1=8;2=2;93=drip;");
    std::string more = OrderTransferOf(Env("1=2;2=30;") + Env("1=2;2=31;")) + Env("1=1;2=19;13=1;");
    return {"drips", {Drip(few, 1), Drip(more, 13)}, false};
}

Case OrderRandomBytes(std::mt19937& rng)
{
    std::vector<Move> moves;
    moves.push_back(Send(RandomBytes(rng, 256 * 1024)));
    std::string islands;
    for (int i = 0; i < 50; ++i)
        islands += "8=FIX4.3," + RandomBytes(rng, rng() % 2500) + ",10=123,";
    moves.push_back(Send(islands));
    // An envelope that never ends, then one that does.
    moves.push_back(Send("8=FIX4.3,9=00000,35=B," + std::string(5000, 'x') + Env("1=2;2=9;")));
    // An envelope whose body is random bytes.
    moves.push_back(Send(OrderEnvelope(RandomBytes(rng, 2000), 'B', "RAW")));
    return {"random-bytes", std::move(moves), false};
}

Case OrderReset(std::mt19937&)
{
    const std::string env = Env("1=2;2=9;");
    return {"resets", {Send(Env("1=2;2=30;") + env.substr(0, env.size() / 2)), Move{Move::Reset, {}, 1}}, true};
}

Case OrderDropMidTransfer(std::mt19937&)
{
    OrderTransfer t = Progress();
    t.end = false;
    t.chunks = 2;
    return {"drop-mid-transfer", {Send(OrderTransferEnvelopes(t)), Move{Move::Drop, {}, 1}}, true};
}

// ---- quote ---------------------------------------------------------------------------------------

std::string RealTime(std::uint8_t exchange, std::string_view code, std::string_view fields)
{
    return QuoteFrame(exchange, code, 1, std::string(1, '\x02') + std::string(fields));
}

std::string Format19(std::uint8_t exchange, std::string_view code, std::uint8_t subtype, std::string_view fields)
{
    std::string payload;
    payload += static_cast<char>(subtype);
    payload += '\x02';
    payload += fields;
    return QuoteFrame(exchange, code, 19, payload);
}

std::string Tick(int i)
{
    const std::string code = "H" + std::to_string(2300 + i % 50);
    return RealTime(1, code,
                    QuoteField(4, 10000 + i, 4, 4) + QuoteField(8, static_cast<std::uint32_t>(i), 4, 4) +
                        QuoteField(15, 93000, 4, 4));
}

Case QuoteLyingLengths(std::mt19937&)
{
    std::string bytes;
    // Length bytes below the smallest frame, above the frame, and short of it.
    for (int l : {0, 1, 2, 3})
        bytes += QuoteFrameClaiming(1, "2330", 1, "\x02", static_cast<std::uint8_t>(l));
    bytes += QuoteFrameClaiming(1, "2330", 1, std::string("\x02") + QuoteField(4, 100, 2, 2), 255);
    bytes += QuoteFrameClaiming(1, "2330", 1, std::string("\x02") + QuoteField(4, 100, 2, 2) + std::string(60, 'z'), 9);
    // Packed fields that run past their payload: one-byte and two-byte tags, escapes cut in half.
    bytes += RealTime(1, "2330", QuoteField(4, 12345, 4, 1));
    bytes += RealTime(1, "2331", QuoteField(4, 100, 1, 1) + QuoteField(8, 0x01020304, 4, 3));
    bytes += RealTime(1, "2332", QuoteField(0, 40, 2, 2) + QuoteField(63, 77, 4, 2));
    bytes += RealTime(1, "_2330", QuoteField(4, 1, 4, 0));
    bytes += Format19(1, "2333", 1, QuoteField2(4, 100, 2, 8, 3));
    bytes += Format19(1, "2334", 1, std::string("\x04"));
    bytes += Format19(1, "2335", 6, QuoteField(4, 5, 4, 2));
    bytes += QuoteFrame(1, "2336", 19, "");
    bytes += QuoteFrame(1, "2337", 1, "");
    // A code longer than any record holds, a format beyond the table, exchanges beyond the tables.
    bytes += RealTime(1, std::string(40, 'C'), QuoteField(4, 1, 1, 1));
    bytes += QuoteFrame(1, "2330", 25, "\x01\x02");
    bytes += RealTime(200, "2330", QuoteField(4, 1, 1, 1));
    bytes += RealTime(0, "2330", QuoteField(4, 1, 1, 1));
    // A bulk transfer whose sizes lie.
    QuoteBulk bulk;
    bulk.compressed = Gzip(Tick(1));
    bulk.endSizeLie = 1;
    bytes += QuoteBulkFrames(bulk);
    bulk.endSizeLie = 0;
    bulk.startSizeLie = 1LL << 40;
    bytes += QuoteBulkFrames(bulk);
    bulk.startSizeLie = -static_cast<long long>(bulk.compressed.size()) - 5;
    bytes += QuoteBulkFrames(bulk);
    return {"lying-lengths", {Send(bytes)}, false};
}

Case QuoteNestedCase(std::mt19937&)
{
    std::string large;
    for (int i = 0; i < 3000; ++i)
        large += Tick(i);
    std::string end;
    end += static_cast<char>(9);
    end += "  batch\x01"
           "1";
    std::string bytes;
    bytes += QuoteBulkOf(Tick(1) + QuoteFrame(0, "0", 15, end) + Tick(2));
    bytes += QuoteBulkOf(QuoteBulkOf(Tick(3)) + Tick(4));
    bytes += QuoteBulkOf(QuoteBulkOf(large) + Tick(5));
    bytes += QuoteNestedBulks(Tick(6), 40);
    return {"nested-transfers", {Send(bytes)}, false};
}

Case QuoteCutBulks(std::mt19937&)
{
    std::string bytes;
    QuoteBulk noEnd;
    noEnd.compressed = Gzip(Tick(7));
    noEnd.end = false;
    bytes += QuoteBulkFrames(noEnd);
    QuoteBulk half = noEnd;
    half.chunkSize = 8;
    half.chunks = 2;
    bytes += QuoteBulkFrames(half);
    QuoteBulk noStart = noEnd;
    noStart.end = true;
    noStart.start = false;
    bytes += QuoteBulkFrames(noStart);
    std::string cutContent = Tick(8) + Tick(9).substr(0, 9);
    bytes += QuoteBulkOf(cutContent);
    QuoteBulk damaged = noStart;
    damaged.start = true;
    damaged.compressed[damaged.compressed.size() - 6] ^= 0x5A;
    bytes += QuoteBulkFrames(damaged);
    QuoteBulk notGzip = damaged;
    notGzip.compressed = "this is not a compressed stream at all";
    bytes += QuoteBulkFrames(notGzip);
    return {"cut-transfers", {Send(bytes)}, false};
}

Case QuoteBombs(std::mt19937&)
{
    std::vector<Move> moves;
    QuoteBulk zeros;
    zeros.compressed = CachedGzipRepeated(std::string(4096, '\0'), (80u << 20) / 4096);
    moves.push_back(Send(QuoteBulkFrames(zeros)));
    QuoteBulk frames;
    frames.compressed = CachedGzipRepeated(Tick(11), 20000);
    moves.push_back(Send(QuoteBulkFrames(frames)));
    return {"bombs", std::move(moves), false};
}

Case QuoteFlood(std::mt19937&)
{
    std::vector<Move> moves;
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += Tick(i);
        if (bytes.size() > 60000) {
            moves.emplace_back();
            moves.back().bytes.swap(bytes);
        }
    }
    moves.emplace_back();
    moves.back().bytes.swap(bytes);
    return {"flood", std::move(moves), false};
}

Case QuoteDrips(std::mt19937&)
{
    std::string few = Tick(1) + Tick(2);
    std::string more = QuoteBulkOf(Tick(3) + Tick(4)) + Tick(5);
    return {"drips", {Drip(few, 1), Drip(more, 7)}, false};
}

Case QuoteRandomBytes(std::mt19937& rng)
{
    std::vector<Move> moves;
    moves.push_back(Send(RandomBytes(rng, 256 * 1024)));
    std::string islands;
    for (int i = 0; i < 200; ++i) {
        islands += '\xFF';
        islands += RandomBytes(rng, 1 + rng() % 300);
    }
    moves.push_back(Send(islands));
    return {"random-bytes", std::move(moves), false};
}

Case QuoteReset(std::mt19937&)
{
    const std::string tick = Tick(1);
    return {"resets", {Send(Tick(2) + tick.substr(0, tick.size() / 2)), Move{Move::Reset, {}, 1}}, true};
}

Case QuoteDropMidTransfer(std::mt19937&)
{
    QuoteBulk b;
    b.compressed = Gzip(Tick(3));
    b.chunkSize = 8;
    b.end = false;
    b.chunks = 2;
    return {"drop-mid-transfer", {Send(QuoteBulkFrames(b)), Move{Move::Drop, {}, 1}}, true};
}

using TMaker = Case (*)(std::mt19937&);
struct TNamedMaker {
    const char* name;
    TMaker make;
};

constexpr TNamedMaker kOrderMakers[] = {
    {"lying-lengths", &OrderLyingLengths},
    {"nested-transfers", &OrderNestedCase},
    {"cut-transfers", &OrderCutTransfers},
    {"bombs", &OrderBombs},
    {"flood", &OrderFlood},
    {"drips", &OrderDrips},
    {"random-bytes", &OrderRandomBytes},
    {"resets", &OrderReset},
    {"drop-mid-transfer", &OrderDropMidTransfer},
};
constexpr TNamedMaker kQuoteMakers[] = {
    {"lying-lengths", &QuoteLyingLengths},
    {"nested-transfers", &QuoteNestedCase},
    {"cut-transfers", &QuoteCutBulks},
    {"bombs", &QuoteBombs},
    {"flood", &QuoteFlood},
    {"drips", &QuoteDrips},
    {"random-bytes", &QuoteRandomBytes},
    {"resets", &QuoteReset},
    {"drop-mid-transfer", &QuoteDropMidTransfer},
};

template <std::size_t N>
std::vector<std::string> NamesOf(const TNamedMaker (&makers)[N])
{
    std::vector<std::string> names;
    for (const TNamedMaker& m : makers)
        names.emplace_back(m.name);
    return names;
}

// Each case has its own random stream, so a case is the same alone or among the others.
template <std::size_t N>
Case Make(const TNamedMaker (&makers)[N], std::size_t index, std::uint32_t seed)
{
    std::mt19937 rng(seed * 7919u + static_cast<std::uint32_t>(index));
    Case c = makers[index].make(rng);
    c.name = makers[index].name;
    return c;
}

template <std::size_t N>
std::vector<Case> MakeAll(const TNamedMaker (&makers)[N], std::uint32_t seed)
{
    std::vector<Case> cases;
    for (std::size_t i = 0; i < N; ++i)
        cases.push_back(Make(makers, i, seed));
    return cases;
}

template <std::size_t N>
Case MakeNamed(const TNamedMaker (&makers)[N], std::string_view name, std::uint32_t seed)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == makers[i].name)
            return Make(makers, i, seed);
    return {};
}

} // namespace

std::uint64_t Case::Bytes() const
{
    std::uint64_t n = 0;
    for (const Move& m : moves)
        n += m.bytes.size();
    return n;
}

std::vector<std::string> OrderCaseNames()
{
    return NamesOf(kOrderMakers);
}

std::vector<std::string> QuoteCaseNames()
{
    return NamesOf(kQuoteMakers);
}

std::vector<Case> OrderCases(std::uint32_t seed)
{
    return MakeAll(kOrderMakers, seed);
}

std::vector<Case> QuoteCases(std::uint32_t seed)
{
    return MakeAll(kQuoteMakers, seed);
}

Case OrderCase(std::string_view name, std::uint32_t seed)
{
    return MakeNamed(kOrderMakers, name, seed);
}

Case QuoteCase(std::string_view name, std::uint32_t seed)
{
    return MakeNamed(kQuoteMakers, name, seed);
}

Peer PeerOf(OrderServer& server)
{
    return {[&server](std::string_view bytes) { return server.SendRaw(std::string(bytes)); },
            [&server] { server.Reset(); }, [&server] { server.Drop(); }};
}

Peer PeerOf(QuoteServer& server)
{
    return {[&server](std::string_view bytes) { return server.Send(bytes); }, [&server] { server.Reset(); },
            [&server] { server.Drop(); }};
}

bool Play(const Case& c, const Peer& peer)
{
    for (const Move& m : c.moves) {
        switch (m.kind) {
        case Move::Send:
            if (!peer.send(m.bytes))
                return false;
            break;
        case Move::Drip: {
            const std::size_t piece = m.piece ? m.piece : 1;
            for (std::size_t at = 0; at < m.bytes.size(); at += piece) {
                if (!peer.send(std::string_view(m.bytes).substr(at, piece)))
                    return false;
                // The server's own pace: each piece reaches the client as a read of its own.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            break;
        }
        case Move::Reset:
            peer.reset();
            break;
        case Move::Drop:
            peer.drop();
            break;
        }
    }
    return true;
}

std::size_t HeapInUse()
{
    if (&__sanitizer_get_current_allocated_bytes)
        return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace plat::test::hostile
