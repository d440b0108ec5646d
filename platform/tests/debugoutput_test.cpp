/*
 * Checks where OutputDebugString sends its lines: to a DebugCapture while one is alive, or to
 * stderr when VANTORO_DEBUG is set. Captures nest by scope, and the environment is shared by the
 * whole process, so the test that changes it puts the old value back.
 */
#include "platform/core/debugoutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace debugoutput_test {

namespace {

TEST(DebugOutput, CaptureSeesLinesWithoutTheirLineEnds)
{
    plat::DebugCapture capture;
    EXPECT_TRUE(plat::DebugOutputEnabled());
    OutputDebugString("<DeskHost><SyncCtrl><SourceName=Board>");
    OutputDebugString("two\r\n");
    OutputDebugString(nullptr);
    // One trailing "\r\n" is stripped, and a null pointer is recorded as an empty line instead of
    // being dropped.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"<DeskHost><SyncCtrl><SourceName=Board>", "two", ""}));
    EXPECT_TRUE(capture.Contains("<SyncCtrl>"));
    EXPECT_FALSE(capture.Contains("<Order>"));
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(DebugOutput, NestedCapturesRestoreTheOuterOne)
{
    plat::DebugCapture outer;
    {
        plat::DebugCapture inner;
        OutputDebugString("inner");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inner"});
    }
    // The inner capture has ended here. The outer one must receive this line but not the one sent
    // while the inner was alive.
    OutputDebugString("outer");
    EXPECT_EQ(outer.Lines(), std::vector<std::string>{"outer"});
}

TEST(DebugOutput, EnvironmentVariableSendsLinesToStderrWithATimeStamp)
{
    const char* old = std::getenv("VANTORO_DEBUG");
    // The value is copied because setenv and unsetenv may invalidate the pointer from getenv;
    // afterwards that pointer only tells whether the variable existed.
    const std::string saved = old != nullptr ? old : "";

    unsetenv("VANTORO_DEBUG");
    EXPECT_FALSE(plat::DebugOutputEnabled());
    testing::internal::CaptureStderr();
    OutputDebugString("should go nowhere");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv("VANTORO_DEBUG", "1", 1);
    EXPECT_TRUE(plat::DebugOutputEnabled());
    testing::internal::CaptureStderr();
    OutputDebugString("<Quote><Connect>");
    const std::string err = testing::internal::GetCapturedStderr();
    // "[hh:mm:ss.mmm] text"
    ASSERT_EQ(err.size(), 32u) << err;
    EXPECT_EQ(err[0], '[');
    EXPECT_EQ(err[9], '.');
    // The stamp "[hh:mm:ss.mmm" fills positions 0 to 12, so the text starts at 13. With "] ", 16
    // characters of message and the newline, that makes 32.
    EXPECT_EQ(err.substr(13), "] <Quote><Connect>\n");

    old != nullptr ? setenv("VANTORO_DEBUG", saved.c_str(), 1) : unsetenv("VANTORO_DEBUG");
}

TEST(DebugOutput, LinesFromManyThreadsAllArriveWhole)
{
    plat::DebugCapture capture;
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                OutputDebugString(("<T" + std::to_string(t) + "><" + std::to_string(i) + ">").c_str());
        });
    for (auto& th : threads)
        th.join();
    // Read after the joins, when the 8 threads have sent all 4000 lines.
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // Each thread's lines arrive in its own order.
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        const int t = std::stoi(line.substr(2));
        const int i = std::stoi(line.substr(line.find("><") + 2));
        EXPECT_EQ(i, next[t]++) << line;
    }
}

} // namespace

} // namespace debugoutput_test
