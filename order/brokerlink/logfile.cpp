#include "order/brokerlink/logfile.h"

#include <cerrno>
#include <cstring>

TLogFile::~TLogFile()
{
    Close();
}

bool TLogFile::SwitchFile(const std::string& path, bool newDay)
{
    std::lock_guard lock(mutex_);
    if (file_ && path == path_)
        return true;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        path_.clear();
    }
    std::FILE* f = std::fopen(path.c_str(), newDay ? "wb" : "ab");
    if (!f) {
        lastError_ = errno;
        return false;
    }
    std::setvbuf(f, nullptr, _IONBF, 0);   // written through
    file_ = f;
    path_ = path;
    return true;
}

bool TLogFile::Write(const char* data, std::size_t length, bool lineEnd)
{
    std::lock_guard lock(mutex_);
    if (!file_)
        return false;
    if (length && std::fwrite(data, 1, length, file_) != length) {
        lastError_ = errno;
        return false;
    }
    if (lineEnd && std::fwrite("\r\n", 1, 2, file_) != 2) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool TLogFile::WriteLine(const char* text)
{
    return Write(text ? text : "", text ? std::strlen(text) : 0, true);
}

void TLogFile::Close()
{
    std::lock_guard lock(mutex_);
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

bool TLogFile::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

std::string TLogFile::FileName() const
{
    std::lock_guard lock(mutex_);
    return path_;
}
