// The receive ring against byte streams cut as a socket may cut them: frames come out whole and in
// order, data fields are framed by their announced length alone, and malformed or stray bytes are
// consumed without blocking the frames behind them or overwriting unread bytes.
#include "uploader/readbuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace readbuffer_test {

namespace {

// What the receive thread does after each read: every complete frame, in order.
void Drain(TReadBuffer& ring, std::vector<std::string>& frames)
{
    while (const int n = ring.FindFrame()) {
        std::string frame(static_cast<std::size_t>(n), '\0');
        ASSERT_EQ(ring.ReadFrame(frame.data(), n), n);
        frames.push_back(frame);
    }
}

std::vector<std::string> Feed(TReadBuffer& ring, const std::vector<std::string>& chunks)
{
    std::vector<std::string> frames;
    for (const std::string& c : chunks) {
        EXPECT_TRUE(ring.Append(c.data(), static_cast<int>(c.size())));
        Drain(ring, frames);
    }
    return frames;
}

std::vector<std::string> Bytewise(const std::string& s)
{
    std::vector<std::string> out;
    for (char c : s)
        out.emplace_back(1, c);
    return out;
}

const std::string kData = "((mt=cfgsys|st=rcvcfgd|scnt=1|dln=5|dt=|))((|))";

} // namespace

TEST(ReadBuffer, FramesFromStreams)
{
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {"two frames in one read", {"((mt=a|st=b|))((mt=c|st=d|))"}, {"((mt=a|st=b|))", "((mt=c|st=d|))"}},
        {"one frame over many reads", Bytewise("((mt=logsys|st=rcvlog|scnt=0|))"), {"((mt=logsys|st=rcvlog|scnt=0|))"}},
        {"data holding |))((", {kData + "((mt=z|))"}, {kData, "((mt=z|))"}},
        {"data holding |))(( bytewise", Bytewise(kData), {kData}},
        {"dt without dln", {"((mt=a|dt=xy|))((mt=ok|))"}, {"((mt=ok|))"}},
        {"dln 0", {"((mt=a|dln=0|dt=|))((mt=ok|))"}, {"((mt=ok|))"}},
        {"negative dln", {"((mt=a|dln=-3|dt=abc|))((mt=ok|))"}, {"((mt=ok|))"}},
        {"dln beyond the ring", {"((mt=a|dln=1048576|dt=abc|))((mt=ok|))"}, {"((mt=ok|))"}},
        {"data not closed by |", {"((mt=a|dln=2|dt=abc|))((mt=ok|))"}, {"((mt=ok|))"}},
        {"noise before the frame", {"x)(=|junk", "((mt=a|))"}, {"((mt=a|))"}},
        {"a stray end before a frame", {"st=b|))((mt=c|))"}, {"((mt=c|))"}},
        {"a stray end after a dropped head", {"(mt=b|))", "((mt=c|))"}, {"((mt=c|))"}},
        {"an unfinished frame waits", {"((mt=a|st="}, {}},
    };
    for (const Case& c : cases) {
        TReadBuffer ring(TReadBuffer::UploaderCapacity);
        EXPECT_EQ(Feed(ring, c.chunks), c.frames) << c.name;
    }
}

TEST(ReadBuffer, AFrameWrappingTheRingComesOutWhole)
{
    TReadBuffer ring(64);
    const std::string first = "((mt=cfgsys|st=rcvlst|scnt=0|pad=0123456789|))"; // 46 bytes
    const std::string second = "((mt=cfgsys|st=rcvlst|dln=4|dt=))((|scnt=1|))";
    EXPECT_EQ(Feed(ring, {first}), std::vector<std::string>{first});
    // The second frame starts at 46 and ends past the end of the 64-byte ring.
    EXPECT_EQ(Feed(ring, {second.substr(0, 10), second.substr(10)}), std::vector<std::string>{second});
    EXPECT_TRUE(ring.Empty());
}

TEST(ReadBuffer, UnreadBytesAreNeverOverwritten)
{
    TReadBuffer ring(0);
    EXPECT_EQ(ring.Capacity(), TReadBuffer::DefaultCapacity);
    const std::string head = "((mt=a|st=" + std::string(900, 'x');
    ASSERT_TRUE(ring.Append(head.data(), static_cast<int>(head.size())));
    EXPECT_EQ(ring.FindFrame(), 0);
    const std::string more(200, 'y');
    EXPECT_FALSE(ring.Append(more.data(), static_cast<int>(more.size())));
    EXPECT_FALSE(ring.Append(more.data(), 1024));
    EXPECT_EQ(ring.Unread(), static_cast<int>(head.size()));
    // The owner drops what cannot be framed and the next frame goes through.
    ring.Clear();
    EXPECT_EQ(Feed(ring, {"((mt=b|))"}), std::vector<std::string>{"((mt=b|))"});
    EXPECT_FALSE(ring.Skip());
}

TEST(ReadBuffer, ReadFrameRefusesASmallTargetAndFindsOnItsOwn)
{
    TReadBuffer ring(128);
    const std::string f = "junk((mt=a|st=b|))";
    ASSERT_TRUE(ring.Append(f.data(), static_cast<int>(f.size())));
    char small[4];
    EXPECT_EQ(ring.ReadFrame(small, sizeof small), 0);
    char target[64];
    EXPECT_EQ(ring.ReadFrame(target, sizeof target), 14);
    EXPECT_EQ(std::string(target, 14), "((mt=a|st=b|))");
    EXPECT_TRUE(ring.Empty());
}

} // namespace readbuffer_test
