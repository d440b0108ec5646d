/*
 * Turns inotify events on a folder into callbacks about one file in it. Watch stops a running
 * thread, stores the path and starts a new thread in Execute, which sleeps in poll on the wake and
 * notification descriptors. The mutex guards only running_; the thread uses the path and the
 * descriptors without it, so change those only while the thread is stopped.
 */
#include "modules/ladderpro/filewatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TFileWatcher::TFileWatcher() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (wake_ < 0)
        lastError_ = static_cast<std::uint32_t>(errno);
}

TFileWatcher::~TFileWatcher()
{
    Pause();
    if (wake_ >= 0)
        ::close(wake_);
}

void TFileWatcher::SetFile(const std::string& name)
{
    if (name.empty() || name == file_)
        return;
    file_ = name;
    const std::size_t slash = name.find_last_of('/');
    // "logs/a.log" gives "logs", "a.log" gives ".", and "/a.log" gives "/", where cutting at slash
    // 0 would leave an empty folder.
    folder_ = slash == std::string::npos ? std::string(".") : name.substr(0, slash ? slash : 1);
}

bool TFileWatcher::StartNotify()
{
    if (notify_ >= 0)
        return true;
    lastError_ = 0;
    notify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify_ < 0) {
        lastError_ = static_cast<std::uint32_t>(errno);
        return false;
    }
    if (::inotify_add_watch(notify_, folder_.c_str(), IN_MODIFY | IN_CLOSE_WRITE) < 0) {
        lastError_ = static_cast<std::uint32_t>(errno);
        ::close(notify_);
        notify_ = -1;
        return false;
    }
    return true;
}

void TFileWatcher::StopNotify()
{
    if (notify_ >= 0) {
        ::close(notify_);
        notify_ = -1;
    }
}

void TFileWatcher::Start()
{
    if (IsRunning() || wake_ < 0)
        return;
    // A thread that ended on its own after an error is still joinable, and assigning over it would
    // terminate the program.
    if (thread_.joinable())
        thread_.join();
    if (!StartNotify())
        return;
    // A wake left by a Pause whose thread had already ended would stop the new thread at once;
    // reading resets the counter to zero.
    std::uint64_t drained = 0;
    while (::read(wake_, &drained, sizeof drained) > 0) {
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = true;
    }
    thread_ = std::thread([this] { Execute(); });
}

void TFileWatcher::Pause()
{
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
        thread_.join();
    }
    // Closed only after the join, so the thread isn't left polling a closed descriptor.
    StopNotify();
}

void TFileWatcher::Watch(const std::string& name)
{
    if (name.empty() || (name == file_ && IsRunning()))
        return;
    Pause();
    SetFile(name);
    Start();
}

bool TFileWatcher::IsRunning() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void TFileWatcher::Execute()
{
    const std::string base = file_.substr(file_.find_last_of('/') + 1);
    for (;;) {
        pollfd fds[2] = {{wake_, POLLIN, 0}, {notify_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            lastError_ = static_cast<std::uint32_t>(errno);
            break;
        }
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            bool ours = false;
            for (;;) {
                const ssize_t n = ::read(notify_, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (e->len > 0 && base == e->name)
                        ours = true;
                    // len includes the name's padding: with a 16-byte header and len 16, the next
                    // event starts 32 bytes on.
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            }
            // The queue is drained first, so a burst of writes gives one call.
            if (ours && OnChange)
                OnChange(this);
        }
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            lastError_ = static_cast<std::uint32_t>(EIO);
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
}
