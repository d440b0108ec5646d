// The day logs' viewer and its calendar: month grids against Python's calendar for 1900 to 2100,
// the head block reader, the calendar's marks, suffixes and month buttons over a folder of logs,
// and the viewer following today's log through its watcher (a new line appended, a truncated slot
// reloaded) and stopping it promptly when it closes. The viewer is saved as
// build/tests/ladderpro_logviewer.png.
#include "modules/ladderpro/filewatcher.h"
#include "modules/ladderpro/formlogcalendar.h"
#include "modules/ladderpro/formlogviewer.h"

#include "platform/core/datetime.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/pagecontrol.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace formlogviewer_test {

namespace {

namespace fs = std::filesystem;

// The folder above the one named in VANTORO_TEST_LIBS: "build/tests/libs" gives "build/tests".
// Without the variable, "libs" has no parent, so the path is empty and the picture lands in the
// working directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// Returns what the command writes to its standard output. A pipe that cannot be opened gives an
// empty string, and the exit status is not passed on, so callers must judge by the text they get.
std::string Shell(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Replaces the file by default; std::ios::app adds to its end instead. Binary mode keeps each \r\n
// as written. The stream closes on return, so the whole text has left its buffer before a caller
// starts waiting for the viewer.
void WriteFile(const fs::path& path, const std::string& text, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream out(path, std::ios::binary | mode);
    out << text;
}

// A head block as the day logs carry it, with the blank line that ends it, so log lines can be
// joined straight on.
std::string Head(const std::string& date)
{
    return "[FileHead]\r\nDate=" + date + "\r\nLogin=ID_A\r\nForm=PointExpertForm\r\nVersion=1.2020.602.1\r\n\r\n";
}

TEST(LogCalendarMonths, MatchPythonsCalendarFrom1900To2100)
{
    // Calendar(6) starts its weeks on Sunday, like the grid. Each output line holds year, month,
    // day count, then the month's whole weeks as yyyymmdd numbers, including the neighbouring
    // months' days that fill the first and last week.
    const std::string script =
        "import calendar\n"
        "c = calendar.Calendar(6)\n"
        "for y in range(1900, 2101):\n"
        "    for m in range(1, 13):\n"
        "        print(y, m, calendar.monthrange(y, m)[1], ' '.join(d.strftime('%Y%m%d') for w in "
        "c.monthdatescalendar(y, m) for d in w))\n";
    WriteFile(fs::temp_directory_path() / "ladder_months.py", script);
    std::istringstream lines(Shell("python3 " + (fs::temp_directory_path() / "ladder_months.py").string()));
    int months = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        int y = 0, m = 0, days = 0;
        in >> y >> m >> days;
        // What remains on the line after the first three numbers: 28, 35 or 42 dates.
        std::vector<int> python;
        for (int d; in >> d;)
            python.push_back(d);
        ASSERT_EQ(days, DaysInMonth(y, m)) << y << "-" << m;
        const std::vector<int> cells = MonthCells(y, m);
        ASSERT_TRUE(cells.size() == 35 || cells.size() == 42);
        // Less or equal, not equal: February 2015 starts on a Sunday and fills exactly four weeks,
        // so Python gives 28 dates against the grid's 35.
        ASSERT_LE(python.size(), cells.size()) << y << "-" << m;
        // Python stops after the month's last week; the grid keeps at least five.
        for (std::size_t i = 0; i < python.size(); ++i)
            ASSERT_EQ(python[i], cells[i]) << y << "-" << m << " cell " << i;
        ++months;
    }
    // Also catches a script that did not run: with no output the loop body is never entered and
    // none of its checks could fail.
    EXPECT_EQ(201 * 12, months);
    // The century rule: 1900 and 2100 divide by 100 but not by 400, so they have no leap day; 2000
    // has one.
    EXPECT_EQ(28, DaysInMonth(1900, 2));
    EXPECT_EQ(29, DaysInMonth(2000, 2));
    EXPECT_EQ(28, DaysInMonth(2100, 2));
    // January 2022 begins on a Saturday and has 31 days: six weeks.
    EXPECT_EQ(42u, MonthCells(2022, 1).size());
    // Starts on a Tuesday: 2 leading days and 28 of its own make 30, which rounds up to five
    // weeks.
    EXPECT_EQ(35u, MonthCells(2022, 2).size());
}

TEST(LogHeadBlock, ReadsTheDateOfTheHeadOnly)
{
    // Besides the plain head, the rows cover bare \n line ends, a Date under another section, a
    // date of seven digits, text and input without a head, and a key in lower case with spaces
    // around it and its value.
    struct TCase {
        std::string head;
        std::string date;
    } cases[] = {
        {Head("20261219"), "20261219"},
        {"[FileHead]\nDate=20261219\n", "20261219"},
        {"[Other]\r\nDate=20261219\r\n", ""},
        {"[FileHead]\r\nDate=2026121\r\n", ""},
        {"<09:00:00>no head\r\n", ""},
        {"", ""},
        {"[FileHead]\r\n date = 20200101 \r\n", "20200101"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.date, HeadBlockDate(c.head)) << c.head;
    // The file without a suffix is the day's first log, so suffix _1 is number 2. Another form's
    // name gives an empty string.
    EXPECT_EQ("1", DayLogNumber("001_SAT_PointExpertForm.log"));
    EXPECT_EQ("2", DayLogNumber("001_SAT_PointExpertForm_1.log"));
    EXPECT_EQ("", DayLogNumber("001_SAT_Other.log"));
}

class LogViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed before any calendar or viewer is built, so that "today" is Saturday the 19th, the
        // day of the 019 log, whenever the test runs.
        plat::SetFixedNow(EncodeDate(2026, 12, 19) + EncodeTime(10, 0, 0, 0));
        folder_ = fs::path(root_.Path()) / "Order/Log/LadderPro/ID_A";
        fs::create_directories(folder_);
        today_ = (folder_ / "019_SAT_PointExpertForm.log").string();
        WriteFile(today_,
                  Head("20261219") +
                      "<09:00:00>############################### 視窗開啟 ###############################\r\n");
        // Three logs for one day, all with a suffix: the calendar must count them together and the
        // viewer must give each its own page.
        for (int i = 1; i <= 3; ++i)
            WriteFile(folder_ / ("012_SAT_PointExpertForm_" + std::to_string(i) + ".log").c_str(), Head("20261212"));
        // Its name looks like a day log of the 13th, but without a head block it has no date, so
        // the calendar must not list that day.
        WriteFile(folder_ / "013_SUN_PointExpertForm.log", "no head block here\r\n");
    }
    void TearDown() override
    {
        // Frees the viewer when a failed ASSERT has left the test early. A test that closes it
        // itself sets the pointer to null, which makes this delete do nothing.
        delete viewer_;
        plat::ClearFixedNow();
    }

    plat::test::TempAppRoot root_;
    fs::path folder_;
    std::string today_;
    TFormLogViewer* viewer_ = nullptr;
};

TEST_F(LogViewer, TheCalendarMarksTheDaysWithLogs)
{
    TFormLogCalendar calendar(nullptr, folder_.string());
    ASSERT_NE(nullptr, calendar.Selected());
    EXPECT_EQ("20261219", calendar.Selected()->Date);
    EXPECT_TRUE(calendar.Selected()->Today);
    EXPECT_EQ(nullptr, calendar.Find("20261213"));
    // December 2026 begins on a Tuesday: the 19th is in the third row, Saturday's column.
    EXPECT_EQ("19\n紀錄", calendar.GridCalendar->Cells(6, 3));
    // Row 0 is the header and row 1 runs from 29 November to 5 December, which puts the 12th in
    // row 2. The count appears only when a day has more than one log.
    EXPECT_EQ("12\n紀錄3份", calendar.GridCalendar->Cells(6, 2));
    EXPECT_EQ(6, calendar.GridCalendar->RowCount()); // five weeks and the header
    EXPECT_EQ("12月", calendar.LabelMonth->Caption());
    EXPECT_EQ("2026年", calendar.LabelYear->Caption());
    // The current month is the last one that can be shown, so both buttons stay disabled until the
    // calendar has gone back a month.
    EXPECT_FALSE(calendar.SBtnDown->isEnabled());
    EXPECT_FALSE(calendar.SBtnToday->isEnabled());
    calendar.SBtnUpClick();
    EXPECT_EQ("11月", calendar.LabelMonth->Caption());
    EXPECT_TRUE(calendar.SBtnDown->isEnabled());
    EXPECT_TRUE(calendar.SBtnToday->isEnabled());
    std::string picked;
    // Set before the click, since the today button reports its day through this handler as well as
    // returning to the current month.
    calendar.OnSelectDate = [&](TFormLogCalendar*, TDateLog* log, const std::string&) { picked = log->Date; };
    calendar.SBtnTodayClick();
    EXPECT_EQ("20261219", picked);
    EXPECT_EQ(0, calendar.MonthOffset());
}

TEST_F(LogViewer, FollowsTodaysLogAndReloadsATruncatedSlot)
{
    viewer_ = new TFormLogViewer(nullptr, folder_.string());
    viewer_->OpenLog(nullptr, "策略搶價", "019_SAT_PointExpertForm.log");
    EXPECT_EQ("策略搶價 - 洗價紀錄", viewer_->Caption());
    EXPECT_EQ("日期：2026年12月19日", viewer_->PanelClientTop->Caption());
    ASSERT_EQ(1, viewer_->LogPages->PageCount());
    EXPECT_EQ("檔案編號：1", viewer_->LogPages->PageCaption(0));
    EXPECT_NE(-1, viewer_->MemoLog->toPlainText().indexOf("視窗開啟"));
    // The watcher must be running before the file is touched, so that the append below reaches the
    // viewer as a change.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return viewer_->Watcher()->IsRunning(); }));

    WriteFile(today_, "<10:00:01><切換策略><搶價下單 => 觸價>\r\n", std::ios::app);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return viewer_->MemoLog->toPlainText().contains("切換策略"); }));
    EXPECT_TRUE(viewer_->MemoLog->toPlainText().contains("視窗開啟"));

    // Cuts the file back to its head alone. The line appended above must leave the memo too, and
    // the viewer's byte count must match the shorter file.
    WriteFile(today_, Head("20261219"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !viewer_->MemoLog->toPlainText().contains("切換策略"); }));
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(today_)), viewer_->ShownBytes());

    viewer_->resize(900, 520);
    QImage shot(viewer_->size(), QImage::Format_ARGB32);
    viewer_->render(&shot);
    shot.save(QString::fromStdString((TestsFolder() / "ladderpro_logviewer.png").string()));

    // Another day's logs are not followed; closing stops the watcher at once.
    viewer_->CalendarSelect(viewer_->Calendar->Find("20261212"), "20261212");
    EXPECT_EQ(3, viewer_->LogPages->PageCount());
    EXPECT_FALSE(viewer_->Watcher()->IsRunning());
    viewer_->CalendarSelect(viewer_->Calendar->Find("20261219"), "20261219");
    // The watcher has to be live again here, otherwise the timed delete below would not measure
    // stopping a running one.
    ASSERT_TRUE(viewer_->Watcher()->IsRunning());
    const auto start = std::chrono::steady_clock::now();
    delete viewer_;
    viewer_ = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(FileWatcherThread, PausesAndStartsAgainOnRequest)
{
    plat::test::TempAppRoot root;
    const std::string file = root.Path() + "/watched.log";
    WriteFile(file, "a");
    TFileWatcher watcher;
    std::atomic<int> changes{0};
    watcher.OnChange = [&](TFileWatcher*) { ++changes; };
    watcher.Watch(file);
    ASSERT_TRUE(watcher.IsRunning());
    WriteFile(file, "b", std::ios::app);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return changes > 0; }));
    watcher.Pause();
    EXPECT_FALSE(watcher.IsRunning());
    // Taken after the pause, so it is the final count of the first run; the writes made while
    // stopped must not add to it when the watcher starts again.
    const int seen = changes;
    WriteFile(root.Path() + "/other.log", "c");
    WriteFile(file, "d", std::ios::app);
    watcher.Start();
    EXPECT_TRUE(watcher.IsRunning());
    EXPECT_EQ(seen, changes.load());
    // A folder that does not exist leaves the thread stopped with the error kept.
    TFileWatcher missing;
    missing.Watch(root.Path() + "/none/x.log");
    EXPECT_FALSE(missing.IsRunning());
    EXPECT_NE(0u, missing.LastError());
}

} // namespace

} // namespace formlogviewer_test
