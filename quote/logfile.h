// TLogFile: a routine log file written a line at a time, straight through to the system (no
// buffering of its own), shared by several threads under one writer lock.
#pragma once

#include <mutex>
#include <string>

class TLogFile {
public:
    TLogFile() = default;
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // 1 at once when path is the open file; otherwise closes it and opens path for appending
    // (created when missing, emptied first when truncate is set). 0 when it cannot be opened
    // (the system error stays in the last error).
    int SwitchFile(const std::string& path, bool truncate);
    // Appends text and CR LF; false when no file is open or the write failed.
    bool WriteLine(const std::string& text);
    std::string FileName() const;

private:
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::string path_;
};
