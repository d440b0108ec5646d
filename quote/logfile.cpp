/*
 * Keeps one append-only descriptor and its path under a mutex; WriteLine fails until SwitchFile
 * has opened a file.
 */
#include "quote/logfile.h"

#include "platform/core/lasterror.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TLogFile::~TLogFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int TLogFile::SwitchFile(const std::string& path, bool truncate)
{
    std::lock_guard lock(mutex_);
    // The open file is kept as it is, even when truncate is set.
    if (fd_ >= 0 && path == path_)
        return 1;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
    if (fd_ < 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        path_.clear();
        return 0;
    }
    path_ = path;
    return 1;
}

bool TLogFile::WriteLine(const std::string& text)
{
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        return false;
    // Text and line end go out in one write; a short write returns false though part of the line
    // may be in the file.
    const std::string line = text + "\r\n";
    return ::write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::string TLogFile::FileName() const
{
    std::lock_guard lock(mutex_);
    return path_;
}
