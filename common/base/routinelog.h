// TLogFile: a routine log file. One file open at a time, switched by day; written straight through
// to the system (no buffering of its own, so others may read it while it is open) and appended
// to, so that a line is never split by another writer. Writes from several threads are
// serialised by the log's own lock. The open file is shared for reading only: the writer holds
// an exclusive advisory lock (flock) on it, so a second writer of the same file is refused while
// readers (the log viewer) go on reading.
//
// The routine logs of the links keep one file per weekday, reused a week later; the day on which
// the logs last started afresh is remembered as the platform's packed file date.
#pragma once

#include "platform/core/datetime.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

// "<folder>/<prefix><slot>_<day><suffix>.log": the slot is the day count since 1899-12-30 modulo
// 7 times the weeks, plus 1, in three digits; the day is the weekday abbreviation ("SUN" ..
// "SAT"). Weeks of 0 or above 52 count as 1. As 7 times the weeks is a whole number of weeks, a
// slot always falls on one weekday and comes back after exactly 7 times the weeks days, emptied by
// the owner's first opening of that day. An empty folder gives the bare name; a folder's trailing
// "/" is not doubled.
std::string LogFileName(const std::string& folder, int weeks, const std::string& prefix, const std::string& suffix,
                        TDateTime date);
// The same for today.
std::string LogFileName(const std::string& folder, int weeks, const std::string& prefix, const std::string& suffix);
// The name other windows know the same rule by (a period of weeks).
inline std::string MakeRotatingLogName(const std::string& folder, int period, const std::string& prefix,
                                       const std::string& suffix)
{
    return LogFileName(folder, period, prefix, suffix);
}
// The bare name of the routine logs' slot ("001_SAT.log", "001_SAT_Debug.log"): LogFileName
// without folder or prefix, one week unless a cycle is given.
std::string RoutineLogFileName(TDateTime date, const char* suffix = "", int weekCycle = 1);
// The platform's packed file date of the date's midnight (year, month and day in the high 16 bits
// of one value), as the logs remember their day.
std::int32_t PackedFileDate(TDateTime date);

class TLogFile {
public:
    TLogFile() = default;
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // True at once when path is the open file; otherwise closes the open file and opens path for
    // appending (created when missing, emptied first when newDay is set). False when it cannot be
    // opened: no file is open then, LastError holds errno and the thread's last error is set
    // (ERROR_PATH_NOT_FOUND for a missing folder, ERROR_SHARING_VIOLATION when another writer holds
    // the file, in which case it is neither emptied nor written, else ERROR_ACCESS_DENIED). False
    // too, with nothing opened, when closing the open file failed.
    bool SwitchFile(const std::string& path, bool newDay);
    // Writes the bytes and, with lineEnd, CR LF in one write. False when no file is open or the
    // write fails.
    bool Write(const char* data, std::size_t length, bool lineEnd);
    bool WriteLine(const char* text);
    bool WriteLine(const std::string& text) { return Write(text.data(), text.size(), true); }
    // Forgets the open file and closes it; false, with LastError kept, when closing failed (the
    // file is forgotten all the same). True when no file was open.
    bool Close();

    bool IsOpen() const;
    std::string FileName() const;
    // errno of the last failed open or write; 0 when none failed.
    int LastError() const;

private:
    bool CloseLocked();

    mutable std::mutex mutex_;
    int fd_ = -1;
    std::string path_;
    int lastError_ = 0;
};
