// The quote kernel's frame path, fed a whole sequence of the server's bytes: the frame assembler
// and every format handler the kernel and its store install (real-time quotes under both tag
// schemes, odd lots, log-in results, the user name, bulk transfers whose frames are routed again),
// with the kernel's state (a bulk transfer's chunks, the symbols its quotes made, the echo list)
// kept from one frame to the next. The first byte chooses the size of the reads.
//
// Beside libFuzzer's byte-level mutations, a mutator of its own takes the input apart into frames
// and puts it together again with bulk transfers of chosen content (nested, cut, lying about their
// sizes, bombs), frames whose lengths lie, packed fields that run past their payload, and frames
// the handlers know.
#include "quote/frameassembler.h"
#include "quote/quotekernel.h"

#include "testsupport/hostilewire.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

namespace hostile = plat::test::hostile;

const std::string& Root()
{
    static const std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quote-kernel-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string("/tmp"));
    }();
    return root;
}

// ---- the structure-aware mutator --------------------------------------------------------------

// Whole frames (FF, L, ... L bytes in all) and the bytes between them.
std::vector<std::string> Frames(const std::string& wire)
{
    std::vector<std::string> out;
    std::string raw;
    std::size_t at = 0;
    while (at < wire.size()) {
        const auto length = at + 1 < wire.size() ? static_cast<std::uint8_t>(wire[at + 1]) : 0;
        if (static_cast<std::uint8_t>(wire[at]) == 0xFF && length >= 3 && at + length <= wire.size()) {
            if (!raw.empty())
                out.push_back(std::move(raw));
            raw.clear();
            out.push_back(wire.substr(at, length));
            at += length;
        } else {
            raw += wire[at++];
        }
    }
    if (!raw.empty())
        out.push_back(std::move(raw));
    return out;
}

std::string Tick(std::mt19937& rng)
{
    static const char* const codes[] = {"2330", "2331", "_2330", "TXF", "H1"};
    std::string payload(1, static_cast<char>(rng() % 4));
    for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i)
        payload += hostile::QuoteField(static_cast<int>(rng() % 64), static_cast<std::uint32_t>(rng()), 4, 4);
    return hostile::QuoteFrame(static_cast<std::uint8_t>(1 + rng() % 3), codes[rng() % std::size(codes)], 1, payload);
}

std::string KnownFrame(std::mt19937& rng)
{
    auto login = [](int subtype, const std::string& text) {
        std::string p(1, static_cast<char>(subtype));
        p += '\0';
        p += text;
        return hostile::QuoteFrame(0, "0", 14, p);
    };
    auto f = [&](int id, std::uint32_t value) { return hostile::QuoteField(id, value, 4, 4); };
    auto f2 = [&](int id, std::uint32_t value) { return hostile::QuoteField2(id, value, 2, 4, 4); };
    switch (rng() % 19) {
    case 8: // news: category, headline, story part, relation
        return hostile::QuoteFrame(0, "TW", 4, std::string("\x03") + "1,7,Taiwan");
    case 9:
        return hostile::QuoteFrame(0, "1001", 4, std::string("\x02") + "TW,2024-01-19 09:30:05,Title");
    case 10:
        return hostile::QuoteFrame(
            0, "1001", 4, std::string(1, static_cast<char>(rng() % 3)) + "x," + std::to_string(rng() % 3) + ",text");
    case 11:
        return hostile::QuoteFrame(0, "1001", 4, std::string(1, static_cast<char>(4 + rng() % 2)) + "2330;../x,");
    case 12: // the book
        return hostile::QuoteFrame(1, "2330", 5,
                                   std::string("\x02") + f(static_cast<int>(rng() % 64), rng()) +
                                       f(static_cast<int>(rng() % 64), rng()));
    case 13: { // a history transfer's start (any kind byte) or end
        std::string p(1, static_cast<char>(rng() % 4 == 0 ? 242 : rng() % 256));
        p += std::string(2, '\0') + f(37, 20240115);
        p += static_cast<char>(rng() % 24);
        p += static_cast<char>(1 + rng() % 5);
        return hostile::QuoteFrame(1, "2330", 7, p);
    }
    case 14: // ticks and bars of the transfer
        return hostile::QuoteFrame(1, "2330", 8,
                                   std::string("\x02") + f(15, 90000) + f(4, 1000 + rng() % 100) +
                                       f(static_cast<int>(rng() % 64), rng()));
    case 15: // compact ticks and margin figures
        return hostile::QuoteFrame(1, "2330", 12,
                                   std::string(1, static_cast<char>(rng() % 2 ? 2 : 8)) + "\x02" +
                                       f(60, rng() % 90000) + f(61, rng() % 10) + f(59, 0) +
                                       f2(static_cast<int>(rng() % 256), rng()));
    case 16: // minute ticks, price tables, margin texts
        return hostile::QuoteFrame(1, "2330", 19,
                                   std::string(1, static_cast<char>(9 + rng() % 2)) +
                                       "\x02trdd=20240115,clrd=20240115,tm=90100,la=10.5,scnt=1,p=10.5:3:1,");
    case 17:
        return hostile::QuoteFrame(1, "2330", 19, std::string("\x0C") + "clrd=20240115,tiss=123456789,e=1,x=");
    case 18:
        return hostile::QuoteFrame(1, "2330", 19,
                                   std::string(1, static_cast<char>(rng() % 2 ? 2 : 7)) + "\x02" +
                                       f2(60, rng() % 90000) + f2(59, 0) + f2(4, 1000));
    case 0:
        return login(11, "Welcome");
    case 1:
        return login(25, "0,1,c,d,2,3,4,GOLD,20240115,5,6,L,M,N,T15,T16,1,upgrd=7");
    case 2:
        return login(static_cast<int>(rng() % 30), "refused");
    case 3:
        return hostile::QuoteFrame(0, "0", 17, std::string("\x02usrna=Chen\x01x=1"));
    case 4:
        return hostile::QuoteFrame(1, "2330", 19,
                                   std::string("\x01\x02") + hostile::QuoteField2(4, 12345, 2, 4, 4) +
                                       hostile::QuoteField2(8, 99, 0, 8, 8));
    case 5:
        return hostile::QuoteFrame(1, "2330", 19, std::string("\x06\x02") + hostile::QuoteField(4, 500, 2, 2));
    case 6:
        return hostile::QuoteFrame(1, "0", 9, std::string("\x09") + "1,2");
    default:
        return Tick(rng);
    }
}

std::string Bulk(std::mt19937& rng, const std::string& content)
{
    hostile::QuoteBulk b;
    b.compressed = hostile::Gzip(content, static_cast<int>(rng() % 10));
    b.chunkSize = 1 + rng() % 246;
    switch (rng() % 8) {
    case 0:
        b.end = false;
        break;
    case 1:
        b.chunks = rng() % 4;
        break;
    case 2:
        b.start = false;
        break;
    case 3:
        b.endSizeLie = static_cast<long long>(rng() % 64) - 32;
        break;
    case 4:
        b.startSizeLie = rng() % 2 ? (1LL << (rng() % 40)) : -static_cast<long long>(rng() % 100);
        break;
    default:
        break; // whole and honest
    }
    return hostile::QuoteBulkFrames(b);
}

std::string Mutate(std::mt19937& rng, std::vector<std::string> parts)
{
    const std::size_t n = parts.size();
    const std::size_t from = n ? rng() % n : 0;
    const std::size_t to = n ? from + rng() % (n - from + 1) : 0;
    std::string run;
    for (std::size_t i = from; i < to; ++i)
        run += parts[i];
    auto at = [&](std::size_t i) { return parts.begin() + static_cast<std::ptrdiff_t>(i); };
    switch (rng() % 7) {
    case 0:
    case 1:
        // A run of frames (bulk transfers among them, so nesting comes by itself) becomes the
        // content of a bulk transfer, with a frame of its own now and then.
        if (rng() % 2)
            run += KnownFrame(rng);
        parts.erase(at(from), at(to));
        parts.insert(at(from), Bulk(rng, run));
        break;
    case 2: {
        // A bomb: frames (or zeros) many times over; now and then beyond every bound.
        const std::string unit = run.empty() || rng() % 3 == 0 ? std::string(1024, '\0') : run.substr(0, 4096);
        const std::uint64_t bytes = rng() % 64 == 0 ? (70u << 20) : (1u + rng() % 512) * 1024u;
        hostile::QuoteBulk b;
        b.compressed = hostile::GzipRepeated(unit, bytes / unit.size() + 1);
        parts.insert(at(from), hostile::QuoteBulkFrames(b));
        break;
    }
    case 3:
        // A frame whose length byte lies.
        if (from < n && parts[from].size() >= 2)
            parts[from][1] = static_cast<char>(rng());
        else
            parts.push_back(hostile::QuoteFrameClaiming(1, "2330", 1, "\x02", static_cast<std::uint8_t>(rng())));
        break;
    case 4: {
        // A packed field that runs past its payload, closing a real-time quote.
        const int length = 1 + static_cast<int>(rng() % (rng() % 2 ? 4 : 8));
        const std::string field = rng() % 2
            ? hostile::QuoteField(static_cast<int>(rng() % 64), 0xFFFFFFFF, length, static_cast<int>(rng() % length))
            : hostile::QuoteField2(static_cast<int>(rng() % 256), 0xFFFFFFFF, 2, length,
                                   static_cast<int>(rng() % length));
        const std::string head = rng() % 2 ? std::string("\x02") : std::string("\x01\x02");
        parts.insert(at(from), hostile::QuoteFrame(1, "2330", head.size() == 1 ? 1 : 19, head + field));
        break;
    }
    case 5:
        parts.insert(at(from), KnownFrame(rng));
        break;
    default:
        // A run again, or cut inside.
        if (rng() % 2)
            parts.insert(at(to), run);
        else if (from < n)
            parts[from].resize(rng() % (parts[from].size() + 1));
        break;
    }
    std::string out;
    for (const std::string& p : parts)
        out += p;
    return out;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::mt19937 rng(seed);
    if (size == 0 || rng() % 3 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::string wire(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string out = Mutate(rng, Frames(wire));
    if (out.size() + 1 > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data + 1, out.data(), out.size());
    return out.size() + 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // A kernel of its own for every sequence: its state lives from the first byte to the last.
    // It is not started: the frames go through its router as its frame thread would pass them.
    TQuoteKernel kernel(0, Root());
    TFrameAssembler assembler{};
    assembler.Reset();
    const std::size_t step = 1 + data[0] % 256;
    for (std::size_t at = 1; at < size; at += step) {
        const std::size_t n = size - at < step ? size - at : step;
        try {
            FeedBlock(assembler, data + at, static_cast<std::uint32_t>(n), kernel.Router());
        } catch (...) {
            // As on the frame thread: a handler's exception drops the rest of the block.
        }
    }
    return 0;
}
