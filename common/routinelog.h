// TLogFile: a routine log file. One file open at a time, switched by day; written straight through
// to the system (no buffering of its own, so others may read it while it is open) and appended
// to, so that a line is never split by another writer. Writes from several threads are
// serialised by the log's own lock.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

class TLogFile {
public:
    TLogFile() = default;
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // True at once when path is the open file; otherwise closes the open file and opens path for
    // appending (created when missing, emptied first when newDay is set). False when it cannot be
    // opened: no file is open then, LastError holds errno and the thread's last error is set
    // (ERROR_PATH_NOT_FOUND for a missing folder, else ERROR_ACCESS_DENIED).
    bool SwitchFile(const std::string& path, bool newDay);
    // Writes the bytes and, with lineEnd, CR LF in one write. False when no file is open or the
    // write fails.
    bool Write(const char* data, std::size_t length, bool lineEnd);
    bool WriteLine(const char* text);
    bool WriteLine(const std::string& text) { return Write(text.data(), text.size(), true); }
    void Close();

    bool IsOpen() const;
    std::string FileName() const;
    // errno of the last failed open or write; 0 when none failed.
    int LastError() const;

private:
    void CloseLocked();

    mutable std::mutex mutex_;
    int fd_ = -1;
    std::string path_;
    int lastError_ = 0;
};
