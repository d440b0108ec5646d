// The frame assembler and router on the wire's vectors: garbage before a frame, frames split at
// every position of the stream, merged frames, empty length bytes, 0xFF inside a frame, codes
// and formats outside the rules.
#include "quote/frameassembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace frameassembler_test {

namespace {

struct Routed {
    int exchange;
    std::string code;
    int format;
    std::string afterFormat; // the bytes after the format byte
    bool operator==(const Routed&) const = default;
};

// Collects what reaches the handlers of every format.
struct Sink {
    std::vector<Routed> routed;
    TFrameRouter router;
    int routedCalls = 0;

    Sink()
    {
        for (auto& h : router.Handlers)
            h = {&Sink::Handle, this};
        router.OnRouted = [this] { ++routedCalls; };
    }
    static int Handle(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                      std::uint32_t n)
    {
        auto* self = static_cast<Sink*>(context);
        self->routed.push_back({exchange, code, body[0], std::string(reinterpret_cast<const char*>(body) + 1, n)});
        return 1;
    }
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::vector<Routed> FeedAll(const std::vector<std::string>& blocks, Sink& sink)
{
    TFrameAssembler a{};
    for (const std::string& b : blocks)
        FeedBlock(a, reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<std::uint32_t>(b.size()),
                  sink.router);
    return sink.routed;
}

} // namespace

TEST(FrameAssembler, WireVectors)
{
    const struct {
        const char* name;
        std::string stream;
        std::vector<Routed> expected;
    } cases[] = {
        // Garbage, then a frame of length 6: content 01 41 02; the final FE is not handed on.
        {"garbage then frame", Bytes({0x41, 0x42, 0xFF, 0x06, 0x01, 0x41, 0x02, 0xFE}), {{1, "A", 2, ""}}},
        {"two frames merged",
         Bytes({0xFF, 0x07, 0x02, 'B', 0x01, 0x09, 0xFE, 0xFF, 0x06, 0x03, 'C', 0x05, 0xFE}),
         {{2, "B", 1, "\x09"}, {3, "C", 5, ""}}},
        // Length bytes 0, 1 and 2 open nothing: the bytes after them are skipped up to the next FF.
        {"empty lengths",
         Bytes({0xFF, 0x00, 0x01, 'X', 0x02, 0xFF, 0x01, 0xFF, 0x02, 0xFF, 0x06, 0x01, 'D', 0x03, 0xFE}),
         {{1, "D", 3, ""}}},
        // A heartbeat-sized frame carries nothing and is dropped by the router.
        {"length three", Bytes({0xFF, 0x03, 0xFE, 0xFF, 0x06, 0x01, 'E', 0x03, 0xFE}), {{1, "E", 3, ""}}},
        // FF inside an open frame is content.
        {"FF inside",
         Bytes({0xFF, 0x09, 0x04, 'F', 0x01, 0x02, 0xFF, 0xFF, 0xFE}),
         {{4, "F", 1, Bytes({0x02, 0xFF, 0xFF})}}},
        // Empty code: formats 8 and 12 are routed, 5 is not.
        {"empty codes",
         Bytes({0xFF, 0x05, 0x01, 0x08, 0xFE, 0xFF, 0x05, 0x01, 0x0C, 0xFE, 0xFF, 0x05, 0x01, 0x05, 0xFE}),
         {{1, "", 8, ""}, {1, "", 12, ""}}},
        // Formats above 19 and frames whose content ends inside the code are dropped.
        {"bad format and no format", Bytes({0xFF, 0x06, 0x01, 'G', 0x14, 0xFE, 0xFF, 0x05, 0x01, 'H', 0xFE}), {}},
    };
    for (const auto& c : cases) {
        Sink sink;
        EXPECT_EQ(FeedAll({c.stream}, sink), c.expected) << c.name;
    }
}

TEST(FrameAssembler, EverySplitOfAStreamRoutesTheSameFrames)
{
    // Garbage, three frames (one with FF in its content), garbage.
    const std::string stream =
        Bytes({0x41, 0xFF, 0x06, 0x01, 'A',  0x02, 0xFE, 0x00, 0xFF, 0x0C, 0x01, '2',  '3',  '3',  '0',
               0x01, 0x02, 0x13, 0xFF, 0xFE, 0xFF, 0x09, 0x1E, 'Z',  0x13, 0x01, 0x41, 0x05, 0xFE, 0x42});
    Sink whole;
    const std::vector<Routed> expected = FeedAll({stream}, whole);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[1], (Routed{1, "2330", 1, Bytes({0x02, 0x13, 0xFF})}));

    // Every single cut, and every pair of cuts (three reads).
    for (std::size_t i = 0; i <= stream.size(); ++i) {
        Sink two;
        ASSERT_EQ(FeedAll({stream.substr(0, i), stream.substr(i)}, two), expected) << "cut at " << i;
        for (std::size_t j = i; j <= stream.size(); ++j) {
            Sink three;
            ASSERT_EQ(FeedAll({stream.substr(0, i), stream.substr(i, j - i), stream.substr(j)}, three), expected)
                << "cuts at " << i << ", " << j;
        }
    }
    // One byte a read.
    std::vector<std::string> bytes;
    for (char c : stream)
        bytes.emplace_back(1, c);
    Sink single;
    EXPECT_EQ(FeedAll(bytes, single), expected);
}

TEST(FrameRouter, CodesCountersAndTheSilenceHook)
{
    Sink sink;
    // 31 printable characters are a code; 32 are not.
    const std::string code31(31, 'Q');
    const std::string code32(32, 'Q');
    std::string ok(1, '\x01'), bad(1, '\x01');
    ok.append(code31).push_back('\x01');
    bad.append(code32).push_back('\x01');
    EXPECT_TRUE(
        sink.router.Route(reinterpret_cast<const std::uint8_t*>(ok.data()), static_cast<std::uint32_t>(ok.size())));
    EXPECT_FALSE(
        sink.router.Route(reinterpret_cast<const std::uint8_t*>(bad.data()), static_cast<std::uint32_t>(bad.size())));
    ASSERT_EQ(sink.routed.size(), 1u);
    EXPECT_EQ(sink.routed[0].code, code31);
    EXPECT_EQ(sink.routedCalls, 1);
    EXPECT_EQ(sink.router.FormatByteCounts[1].load(), ok.size());

    // Format 9 also counts the bytes after its format byte by subtype.
    const std::string f9 = Bytes({0x01, 'A', 0x09, 0x10, 'x', 'y'});
    sink.router.Route(reinterpret_cast<const std::uint8_t*>(f9.data()), static_cast<std::uint32_t>(f9.size()));
    EXPECT_EQ(sink.router.Format9ByteCounts[16].load(), 3u);
    sink.router.ZeroCounters();
    EXPECT_EQ(sink.router.FormatByteCounts[9].load(), 0u);
}

TEST(FrameAssembler, HandlerExceptionDropsTheRestOfTheBlockOnly)
{
    TFrameRouter router;
    int calls = 0;
    struct Ctx {
        int* calls;
    } ctx{&calls};
    router.Handlers[2] = {[](void* c, std::uint16_t, const char* code, const std::uint8_t*, std::uint32_t) -> int {
                              ++*static_cast<Ctx*>(c)->calls;
                              if (code[0] == 'X')
                                  throw std::runtime_error("handler failed");
                              return 1;
                          },
                          &ctx};
    TFrameAssembler a{};
    const std::string first = Bytes({0xFF, 0x06, 0x01, 'X', 0x02, 0xFE, 0xFF, 0x06, 0x01, 'Y', 0x02, 0xFE});
    const std::string second = Bytes({0xFF, 0x06, 0x01, 'Z', 0x02, 0xFE});
    EXPECT_THROW(FeedBlock(a, reinterpret_cast<const std::uint8_t*>(first.data()),
                           static_cast<std::uint32_t>(first.size()), router),
                 std::runtime_error);
    EXPECT_EQ(calls, 1); // Y went with the rest of the block
    FeedBlock(a, reinterpret_cast<const std::uint8_t*>(second.data()), static_cast<std::uint32_t>(second.size()),
              router);
    EXPECT_EQ(calls, 2);
}

} // namespace frameassembler_test
