/*
 * Names log files by a repeating day slot and writes one open file under an exclusive lock.
 * SwitchFile opens the file, Write appends to it, and CloseLocked is the shared way out for
 * switching, closing and destruction. The public TLogFile methods take mutex_ before they touch
 * the descriptor, path or error.
 */
#include "common/base/routinelog.h"

#include "platform/core/lasterror.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/uio.h>
#include <unistd.h>

std::string LogFileName(const std::string& folder, int weeks, const std::string& prefix, const std::string& suffix,
                        TDateTime date)
{
    static const char* const kDays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    if (weeks <= 0 || weeks > 52)
        weeks = 1;
    const long long days = static_cast<long long>(std::floor(date));
    const long long cycle = 7LL * weeks;
    // The second modulo keeps days before day 0 in range: day -1 with one week gives slot 6 and
    // the name "007_FRI", while day 0 gives "001_SAT".
    const int slot = static_cast<int>(((days % cycle) + cycle) % cycle);
    const int weekday = static_cast<int>(((days % 7) + 7) % 7); // day 0 (1899-12-30) was a Saturday
    char name[16];
    std::snprintf(name, sizeof name, "%03d_%s", slot + 1, kDays[(weekday + 6) % 7]);
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += prefix;
    path += name;
    path += suffix;
    path += ".log";
    return path;
}

std::string LogFileName(const std::string& folder, int weeks, const std::string& prefix, const std::string& suffix)
{
    return LogFileName(folder, weeks, prefix, suffix, Date());
}

std::string RoutineLogFileName(TDateTime date, const char* suffix, int weekCycle)
{
    return LogFileName("", weekCycle, "", suffix ? suffix : "", date);
}

std::int32_t PackedFileDate(TDateTime date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Seven bits of years since 1980, four of month, five of day: 2024-03-15 packs to 0x586F and
    // returns 0x586F0000. The shift is done unsigned because years from 2044 on reach the sign
    // bit.
    const int packed = ((y - 1980) & 0x7F) << 9 | (m & 0x0F) << 5 | (d & 0x1F);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(packed) << 16);
}

TLogFile::~TLogFile()
{
    CloseLocked();
}

// The caller holds mutex_, except the destructor, when no other thread may still use the log. The
// fields are cleared first, so a failed close leaves no descriptor to be used again.
bool TLogFile::CloseLocked()
{
    const int fd = fd_;
    fd_ = -1;
    path_.clear();
    if (fd < 0)
        return true;
    // Closing drops the writer's lock with the file.
    if (::close(fd) != 0 && errno != EINTR) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool TLogFile::SwitchFile(const std::string& path, bool newDay)
{
    std::lock_guard lock(mutex_);
    // This comes before any use of newDay: a file already open under this path is not emptied.
    if (fd_ >= 0 && path == path_)
        return true;
    if (!CloseLocked()) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    // Emptied only once the writer's lock is held: another writer's file is never cut.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        lastError_ = errno;
        SetLastError(lastError_ == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it.
        lastError_ = errno;
        ::close(fd);
        SetLastError(lastError_ == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED);
        return false;
    }
    if (newDay && ::ftruncate(fd, 0) != 0) {
        lastError_ = errno;
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The members are set only after open, lock and truncation have all succeeded, so a failure
    // leaves the log closed.
    fd_ = fd;
    path_ = path;
    return true;
}

bool TLogFile::Write(const char* data, std::size_t length, bool lineEnd)
{
    static const char kLineEnd[] = "\r\n";
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        return false;
    // Text and line end go out in one writev, so an appended line normally stays whole. The
    // const_casts are there because iovec has no const form; writev only reads the bytes.
    iovec parts[2] = {{const_cast<char*>(data), data ? length : 0},
                      {const_cast<char*>(kLineEnd), lineEnd ? std::size_t{2} : 0}};
    iovec* next = parts;
    int count = 2;
    // A short write (a full disk, a signal) goes on from where it stopped.
    while (count > 0) {
        // Empty parts are skipped, since a null text or no line end leaves a length of 0, and a
        // write of nothing would look like no progress below.
        if (next->iov_len == 0) {
            ++next;
            --count;
            continue;
        }
        const ssize_t written = ::writev(fd_, next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            lastError_ = errno;
            return false;
        }
        if (written == 0) { // no progress: give up rather than spin
            lastError_ = EIO;
            return false;
        }
        std::size_t left = static_cast<std::size_t>(written);
        // Steps over the parts written in full, then moves into the one cut short: if 6 bytes of
        // "hello" plus CR LF went out, the text is passed, left is 1 and only LF remains.
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
    return true;
}

bool TLogFile::WriteLine(const char* text)
{
    return Write(text, text ? std::strlen(text) : 0, true);
}

bool TLogFile::Close()
{
    std::lock_guard lock(mutex_);
    return CloseLocked();
}

bool TLogFile::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

std::string TLogFile::FileName() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

int TLogFile::LastError() const
{
    std::lock_guard lock(mutex_);
    return lastError_;
}
