// TFileWatcher: a thread that waits on the folder of one file (inotify: modified, written and
// closed) and on a wake event (an eventfd), and calls OnChange from its own thread for each
// change of that file. Start opens the notification and runs the thread; Pause wakes it and waits
// for it to end, a handshake rather than a polled sleep, so pausing and destruction are prompt.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class TFileWatcher {
public:
    TFileWatcher();
    ~TFileWatcher();
    TFileWatcher(const TFileWatcher&) = delete;
    TFileWatcher& operator=(const TFileWatcher&) = delete;

    void SetFile(const std::string& name);
    bool StartNotify();
    void StopNotify();
    void Start();
    void Pause();
    // Pause, SetFile, Start, unless the name is empty or already watched by a running thread.
    void Watch(const std::string& name);
    bool IsRunning() const;
    const std::string& FileName() const { return file_; }
    std::uint32_t LastError() const { return lastError_; }

    // Called on the watcher's thread: it may only post.
    std::function<void(TFileWatcher* sender)> OnChange;

private:
    void Execute();

    std::atomic<std::uint32_t> lastError_{0};
    int wake_ = -1;
    int notify_ = -1;
    std::string file_;
    std::string folder_;
    std::thread thread_;
    mutable std::mutex mutex_;
    bool running_ = false;
};
