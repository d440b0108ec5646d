// Routine log files: switching by day, appending, writing through, failures and several writers.
#include "common/base/routinelog.h"

#include "platform/core/lasterror.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace routinelog_test {

namespace {

using plat::test::TempAppRoot;

TEST(RoutineLog, WeekdayFileNamesAndPackedDates)
{
    const struct {
        TDateTime date;
        const char* suffix;
        const char* name;
        std::uint32_t packed; // year-1980 << 25 | month << 21 | day << 16
    } cases[] = {
        {EncodeDate(1899, 12, 30), "", "001_SAT.log", 0},
        {EncodeDate(2023, 11, 5), "", "002_SUN.log", (43u << 25) | (11u << 21) | (5u << 16)},
        {EncodeDate(2023, 11, 4) + 0.75, "_Debug", "001_SAT_Debug.log", (43u << 25) | (11u << 21) | (4u << 16)},
        {EncodeDate(2023, 11, 10), "", "007_FRI.log", (43u << 25) | (11u << 21) | (10u << 16)},
        {EncodeDate(1980, 1, 1), "", "004_TUE.log", (1u << 21) | (1u << 16)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoutineLogFileName(c.date, c.suffix), c.name);
        if (c.packed) {
            EXPECT_EQ(static_cast<std::uint32_t>(PackedFileDate(c.date)), c.packed) << c.name;
        }
    }
    EXPECT_EQ(RoutineLogFileName(EncodeDate(2023, 11, 10), nullptr), "007_FRI.log");
}

TEST(RoutineLog, SwitchKeepsAppendsOrEmptiesAndWritesThrough)
{
    TempAppRoot root;
    const std::string monday = root.Write("Log/1_Mon.log", "old\r\n");
    const std::string tuesday = root.Path() + "Log/2_Tue.log";
    TLogFile log;

    ASSERT_TRUE(log.SwitchFile(monday, false));
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(monday, log.FileName());
    ASSERT_TRUE(log.Write("<09:00:00>", 10, false));
    ASSERT_TRUE(log.WriteLine("open"));
    EXPECT_EQ("old\r\n<09:00:00>open\r\n", root.Read("Log/1_Mon.log")); // no buffering of its own

    EXPECT_TRUE(log.SwitchFile(monday, true)); // the open file: kept, not emptied
    EXPECT_EQ("old\r\n<09:00:00>open\r\n", root.Read("Log/1_Mon.log"));

    ASSERT_TRUE(log.SwitchFile(tuesday, true)); // a missing file is made
    ASSERT_TRUE(log.WriteLine(std::string("tue")));
    ASSERT_TRUE(log.SwitchFile(monday, false));
    ASSERT_TRUE(log.WriteLine(nullptr));
    EXPECT_EQ("old\r\n<09:00:00>open\r\n\r\n", root.Read("Log/1_Mon.log"));
    ASSERT_TRUE(log.SwitchFile(tuesday, true)); // a new day empties last week's file
    ASSERT_TRUE(log.Write("x", 1, true));
    EXPECT_EQ("x\r\n", root.Read("Log/2_Tue.log"));

    log.Close();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ("", log.FileName());
    EXPECT_FALSE(log.WriteLine("after close"));
    EXPECT_EQ("x\r\n", root.Read("Log/2_Tue.log"));
}

TEST(RoutineLog, FailedSwitchLeavesNoFileOpenAndKeepsTheError)
{
    TempAppRoot root;
    const std::string good = root.Write("Log/ok.log", "");
    TLogFile log;
    EXPECT_FALSE(log.WriteLine("never opened"));
    EXPECT_EQ(0, log.LastError());

    ASSERT_TRUE(log.SwitchFile(good, false));
    SetLastError(0);
    EXPECT_FALSE(log.SwitchFile(root.Path() + "Missing/Folder/x.log", false));
    EXPECT_EQ(ENOENT, log.LastError());
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
    EXPECT_FALSE(log.IsOpen()); // the old file is closed, not written on
    EXPECT_EQ("", log.FileName());
    EXPECT_FALSE(log.WriteLine("lost"));
    EXPECT_EQ("", root.Read("Log/ok.log"));

    EXPECT_FALSE(log.SwitchFile(root.Path() + "Log", false)); // a folder
    EXPECT_EQ(EISDIR, log.LastError());
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST(RoutineLog, WritersOnSeveralThreadsNeverSplitALine)
{
    TempAppRoot root;
    TLogFile log;
    ASSERT_TRUE(log.SwitchFile(root.Write("Log/threads.log", "last week\r\n"), true));
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&log, t] {
            const std::string head = "<thread " + std::to_string(t) + ">";
            const std::string body(200, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                log.Write(head.data(), head.size(), false); // a head and its line may be split ...
                log.WriteLine(body); // ... but a line never is
            }
        });
    for (std::thread& w : writers)
        w.join();

    const std::string text = root.Read("Log/threads.log");
    std::map<char, int> bodies;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(std::string::npos, end);
        const std::string line = text.substr(at, end - at);
        ASSERT_GE(line.size(), 200u);
        const char c = line.back();
        EXPECT_EQ(std::string(200, c), line.substr(line.size() - 200)) << line;
        ++bodies[c];
        at = end + 2;
    }
    ASSERT_EQ(static_cast<std::size_t>(kThreads), bodies.size());
    for (const auto& [c, n] : bodies)
        EXPECT_EQ(kLines, n) << c;
}

} // namespace

} // namespace routinelog_test
