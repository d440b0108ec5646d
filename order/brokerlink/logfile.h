// A routine log file: one file open at a time, switched by day, written through (others may
// read it while it is open). Writes from several threads are serialised by the log's own lock.
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

class TLogFile {
public:
    TLogFile() = default;
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // True at once when path is the open file; otherwise closes the open file and opens path
    // for appending (created when missing, emptied when newDay is set). False, with the system
    // error kept, when it cannot be opened.
    bool SwitchFile(const std::string& path, bool newDay);
    // Writes the bytes and, with lineEnd, "\r\n". False when no file is open or a write fails.
    bool Write(const char* data, std::size_t length, bool lineEnd);
    bool WriteLine(const char* text);
    bool WriteLine(const std::string& text) { return Write(text.data(), text.size(), true); }
    void Close();

    bool IsOpen() const;
    std::string FileName() const;
    int LastError() const { return lastError_; }

private:
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    int lastError_ = 0;
};
