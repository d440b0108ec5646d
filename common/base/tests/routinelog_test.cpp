// Routine log files: switching by day, appending, writing through, failures and several writers.
#include "common/base/routinelog.h"

#include "platform/core/lasterror.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace routinelog_test {

namespace {

using plat::test::TempAppRoot;

TEST(RoutineLog, WeekdayFileNamesAndPackedDates)
{
    // The slot is the day number since 1899-12-30, modulo 7, plus 1. That base day is a Saturday
    // and so has slot 1; 2023-11-10 is day 45240, 45240 % 7 = 6, hence 007 and FRI. The 0.75 in
    // one row is a time of day and must not move the slot.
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
        // A zero marks the 1899 row, whose year lies before 1980 and does not fit the packed form,
        // so only its name is compared.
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
    // With false no line end is written, so the time and the text of the next call form one line.
    ASSERT_TRUE(log.Write("<09:00:00>", 10, false));
    ASSERT_TRUE(log.WriteLine("open"));
    EXPECT_EQ("old\r\n<09:00:00>open\r\n", root.Read("Log/1_Mon.log")); // no buffering of its own

    // The emptying flag counts only when the file changes. A caller can therefore switch before
    // each write without wiping what it wrote earlier the same day.
    EXPECT_TRUE(log.SwitchFile(monday, true)); // the open file: kept, not emptied
    EXPECT_EQ("old\r\n<09:00:00>open\r\n", root.Read("Log/1_Mon.log"));

    ASSERT_TRUE(log.SwitchFile(tuesday, true)); // a missing file is made
    ASSERT_TRUE(log.WriteLine(std::string("tue")));
    ASSERT_TRUE(log.SwitchFile(monday, false));
    // A null text still writes the line end, which leaves an empty line.
    ASSERT_TRUE(log.WriteLine(nullptr));
    EXPECT_EQ("old\r\n<09:00:00>open\r\n\r\n", root.Read("Log/1_Mon.log"));
    // Tuesday's file was closed by the switch to Monday, so this is a real change of file and the
    // "tue" line goes.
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
    // Writing with no file open returns false but records no error; the stored error comes from a
    // failed switch.
    EXPECT_EQ(0, log.LastError());

    ASSERT_TRUE(log.SwitchFile(good, false));
    // Cleared first, so that the code read below can only come from the failed switch. The failure
    // is reported twice: as an errno value in the log object and as the matching platform code for
    // the thread.
    SetLastError(0);
    EXPECT_FALSE(log.SwitchFile(root.Path() + "Missing/Folder/x.log", false));
    EXPECT_EQ(ENOENT, log.LastError());
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
    EXPECT_FALSE(log.IsOpen()); // the old file is closed, not written on
    EXPECT_EQ("", log.FileName());
    EXPECT_FALSE(log.WriteLine("lost"));
    // The line refused after the failed switch did not reach the earlier file either.
    EXPECT_EQ("", root.Read("Log/ok.log"));

    EXPECT_FALSE(log.SwitchFile(root.Path() + "Log", false)); // a folder
    EXPECT_EQ(EISDIR, log.LastError());
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST(RoutineLog, WritersOnSeveralThreadsNeverSplitALine)
{
    TempAppRoot root;
    TLogFile log;
    // The file is emptied on opening; the old "last week" line would otherwise fail the length
    // check below.
    ASSERT_TRUE(log.SwitchFile(root.Write("Log/threads.log", "last week\r\n"), true));
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&log, t] {
            const std::string head = "<thread " + std::to_string(t) + ">";
            // Each thread writes 200 copies of its own letter, so a foreign byte inside a body
            // shows up at once.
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
        // Heads of several threads may pile up before one body, as in "<thread 0><thread
        // 2>ccc...", or a body may have none. Only the last 200 bytes are certain to belong
        // together, and the last letter tells whose they are.
        ASSERT_GE(line.size(), 200u);
        const char c = line.back();
        EXPECT_EQ(std::string(200, c), line.substr(line.size() - 200)) << line;
        ++bodies[c];
        at = end + 2;
    }
    // Four letters with 500 lines each: no line was lost, which the check for split lines alone
    // would not show.
    ASSERT_EQ(static_cast<std::size_t>(kThreads), bodies.size());
    for (const auto& [c, n] : bodies)
        EXPECT_EQ(kLines, n) << c;
}

// The slot rule against GNU date: for each of 400 days "date -d" gives the day's number since the
// epoch and its weekday word, from which the slot follows by the rule's arithmetic.
TEST(LogFileNames, SlotsAndWeekdaysFollowGnuDateOver400Days)
{
    // UTC keeps the seconds at whole days, so the division by 86400 below is exact; the C locale
    // gives English weekday words.
    FILE* pipe = ::popen("for i in $(seq 0 399); do LC_ALL=C date -u -d \"2025-06-01 +$i days\" '+%s %a'; done", "r");
    ASSERT_NE(nullptr, pipe);
    std::vector<std::string> gnu;
    char line[64];
    while (std::fgets(line, sizeof line, pipe)) {
        long long seconds = 0;
        char day[8] = {};
        ASSERT_EQ(2, std::sscanf(line, "%lld %7s", &seconds, day));
        // For 2025-06-01 this is 20240 + 25569 = 45809. Five weeks make 35 slots, 45809 % 35 = 29,
        // so the name starts with "pre030_SUN".
        const long long sinceBase = seconds / 86400 + 25569; // 1970-01-01 is day 25569 after 1899-12-30
        for (char& c : day)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        char name[64];
        std::snprintf(name, sizeof name, "/logs/pre%03lld_%s_PointExpertForm.log", sinceBase % 35 + 1, day);
        gnu.push_back(name);
    }
    ASSERT_EQ(0, ::pclose(pipe));
    // The shell's exit status is that of the last date call only; the count catches one that
    // failed earlier and printed nothing.
    ASSERT_EQ(400u, gnu.size());
    std::vector<std::string> ours;
    // The half day puts each call at noon, which must give the same name as the date alone. The
    // folder has no closing slash, so the function has to add it.
    for (int i = 0; i < 400; ++i)
        ours.push_back(LogFileName("/logs", 5, "pre", "_PointExpertForm", EncodeDate(2025, 6, 1) + i + 0.5));
    EXPECT_EQ(gnu, ours);
}

TEST(LogFileNames, WeeksOutOfRangeCountAsOneAndSlotsReturnOnTheirWeekday)
{
    // This is day 46375, a multiple of 35, so both the 7-day and the 35-day cycle start here at
    // slot 1. The days that follow run past New Year, where the slots must not start again.
    const TDateTime start = EncodeDate(2026, 12, 19);
    for (int weeks : {0, 53, 255, -1}) {
        for (int i = 0; i < 21; ++i) {
            const std::string name = LogFileName("", weeks, "", "", start + i);
            EXPECT_EQ(LogFileName("", 1, "", "", start + i), name) << weeks;
            const int slot = std::stoi(name.substr(0, 3));
            EXPECT_GE(slot, 1);
            EXPECT_LE(slot, 7);
        }
    }
    for (int i = 0; i < 70; ++i) {
        const std::string today = LogFileName("d/", 5, "", "_X", start + i);
        EXPECT_EQ(today, LogFileName("d", 5, "", "_X", start + i + 35)) << "a slot returns after 35 days";
        // No other day within the 35 may share the name, or a log would be emptied before its five
        // weeks are over. As 35 is a multiple of 7, a slot keeps its weekday.
        for (int j = 1; j < 35; ++j)
            EXPECT_NE(today, LogFileName("d", 5, "", "_X", start + i + j));
        EXPECT_EQ(today.substr(0, 2), "d/");
    }
    // 1 week and the routine name are one rule.
    EXPECT_EQ("007_FRI.log", LogFileName("", 1, "", "", EncodeDate(2023, 11, 10)));
    EXPECT_EQ("Log/Recv/007_FRI_Debug.log", LogFileName("Log/Recv/", 1, "", "_Debug", EncodeDate(2023, 11, 10)));
    EXPECT_EQ(RoutineLogFileName(EncodeDate(2023, 11, 10), "_A", 53),
              RoutineLogFileName(EncodeDate(2023, 11, 10), "_A"));
}

// A second writer of an open log is refused and cuts nothing, while a reader goes on reading; once
// the first lets go, the second may write.
TEST(RoutineLog, SecondWriterIsRefusedWhileReadersRead)
{
    TempAppRoot root;
    const std::string path = root.Write("Log/012_WED_PointExpertForm.log", "");
    TLogFile first;
    ASSERT_TRUE(first.SwitchFile(path, true));
    ASSERT_TRUE(first.WriteLine("<09:00:00>one"));

    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(reader.good());
    std::string got;
    std::getline(reader, got);
    // getline drops only the "\n", so the "\r" of the line end stays. It also stops short of the
    // end of the file, which leaves the stream fit to read the line appended later.
    EXPECT_EQ("<09:00:00>one\r", got);

    TLogFile second;
    SetLastError(0);
    // The flag asks for an empty file, so the refusal has to come before anything is cut; the full
    // content read further down proves it.
    EXPECT_FALSE(second.SwitchFile(path, true));
    EXPECT_EQ(EWOULDBLOCK, second.LastError());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.WriteLine("<09:00:01>lost"));

    ASSERT_TRUE(first.WriteLine("<09:00:02>two"));
    std::getline(reader, got);
    EXPECT_EQ("<09:00:02>two\r", got) << "the reader goes on while the writer holds the file";
    EXPECT_EQ("<09:00:00>one\r\n<09:00:02>two\r\n", root.Read("Log/012_WED_PointExpertForm.log"));

    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(first.Close()) << "nothing open: nothing to fail";
    // The same object that was refused can try again once the file is free, and false keeps the
    // first writer's lines.
    ASSERT_TRUE(second.SwitchFile(path, false));
    ASSERT_TRUE(second.WriteLine("<09:00:03>three"));
    EXPECT_EQ("<09:00:00>one\r\n<09:00:02>two\r\n<09:00:03>three\r\n", root.Read("Log/012_WED_PointExpertForm.log"));
}

} // namespace

} // namespace routinelog_test
