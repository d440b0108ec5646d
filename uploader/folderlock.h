// The uploader's folder lock: every uploader window of one application folder, in DeskHost and
// in Uplifter alike, takes it around connecting and around writing the results files. An flock
// on a file of the folder's Temp, opened anew for every hold, so two holds exclude each other
// across processes and across threads of one process.
#pragma once

#include <string>

class TFolderLock {
public:
    explicit TFolderLock(std::string appFolder);

    // Waits without limit; false (and nothing held) when the lock file cannot be made.
    bool Acquire();
    void Release();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Holds a folder lock for a scope; with a null lock it holds nothing.
class TFolderLockHold {
public:
    explicit TFolderLockHold(TFolderLock* lock) : lock_(lock && lock->Acquire() ? lock : nullptr) { }
    ~TFolderLockHold()
    {
        if (lock_)
            lock_->Release();
    }
    TFolderLockHold(const TFolderLockHold&) = delete;
    TFolderLockHold& operator=(const TFolderLockHold&) = delete;

private:
    TFolderLock* lock_;
};
