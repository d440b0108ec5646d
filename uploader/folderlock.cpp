/*
 * Holds an exclusive flock on a file in the application folder's Temp from Acquire to Release.
 */
#include "uploader/folderlock.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

TFolderLock::TFolderLock(std::string appFolder) : path_(std::move(appFolder) + "/Temp/Uploader.lock") { }

bool TFolderLock::Acquire()
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int rc;
    // A signal can interrupt the wait with EINTR; any other error gives up.
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void TFolderLock::Release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // -1 means nothing is held, which makes a second Release do nothing.
    fd_ = -1;
}
