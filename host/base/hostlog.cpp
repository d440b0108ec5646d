/*
 * Writes the host's time-stamped lines to one shared log file. OpenHostLog makes the folder, picks
 * the file name from today's date and decides whether old content is dropped; HostLog and
 * HostReport then write through the same g_log.
 */
#include "host/base/hostlog.h"

#include "common/base/routinelog.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace {

TLogFile g_log;

// Whether the file was last written on another day than today (a week-old file of the same
// weekday is started afresh).
bool FromAnotherDay(const std::string& path)
{
    struct stat st { };
    // A file that cannot be examined, such as one not made yet, counts as old and is started
    // afresh.
    if (::stat(path.c_str(), &st) != 0)
        return true;
    std::tm written{};
    const std::time_t t = st.st_mtime;
    ::localtime_r(&t, &written);
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 is stored as 124 and 2.
    return written.tm_year + 1900 != year || written.tm_mon + 1 != month || written.tm_mday != day;
}

} // namespace

bool OpenHostLog(const std::string& root)
{
    const std::string folder = IncludeTrailingPathDelimiter(root) + "Log/Routine/DeskHost/";
    ForceDirectories(folder);
    const std::string path = folder + RoutineLogFileName(Date());
    return g_log.SwitchFile(path, FromAnotherDay(path));
}

void CloseHostLog()
{
    g_log.Close();
}

std::string HostLogFile()
{
    return g_log.FileName();
}

void HostLog(const std::string& text)
{
    g_log.WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) + ">" + text);
}

void HostReport(const std::string& text)
{
    HostLog(text);
    std::fprintf(stderr, "DeskHost: %s\n", text.c_str());
    std::fflush(stderr);
}
