#include "testsupport/ownfolders.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sys/file.h>
#include <unistd.h>

extern char** environ;

namespace plat::test {

namespace fs = std::filesystem;

namespace {

// The watcher: reads the folders' paths a line each until the program's end of the pipe closes
// (the program ended, however), then removes them. The signals an interrupted run sends are
// ignored; the folders that the program removed itself are simply not there any more.
constexpr const char* kWatcher = "trap '' INT TERM HUP QUIT PIPE; set --; "
                                 "while IFS= read -r folder; do set -- \"$@\" \"$folder\"; done; "
                                 "[ \"$#\" -eq 0 ] || exec rm -rf -- \"$@\"";

struct Owned {
    std::mutex mutex;
    int watcher = -1; // the write end of the watcher's pipe
    std::map<std::string, int> locks; // folder -> its descriptor, held locked
};

Owned& Own()
{
    static Owned* own = new Owned; // lives until the program's very end, when the locks go with it
    return *own;
}

int StartWatcher()
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipe[0], 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    char sh[] = "sh", dashC[] = "-c";
    std::string script = kWatcher;
    char* argv[] = {sh, dashC, script.data(), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, "/bin/sh", &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe[0]);
    if (failed) {
        ::close(pipe[1]);
        return -1;
    }
    return pipe[1];
}

// "<pid>-XXXXXX" after "<prefix>-": the pid, or 0 for any other name.
pid_t OwnerOf(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '-')
        return 0;
    const std::string rest = name.substr(prefix.size() + 1);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 6 ||
        rest.find_first_not_of("0123456789") != dash)
        return 0;
    return static_cast<pid_t>(std::strtol(rest.c_str(), nullptr, 10));
}

// The folders of this prefix whose programs have gone: the pid names no process, and the lock
// is free (a program whose pid this one cannot see still holds it).
void RemoveLeftOver(const std::string& parent, const std::string& prefix)
{
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(parent, error)) {
        const pid_t owner = OwnerOf(e.path().filename().string(), prefix);
        std::error_code kind;
        if (owner <= 0 || owner == ::getpid() || !e.is_directory(kind) || e.is_symlink(kind))
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        const int fd = ::open(e.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code gone;
            fs::remove_all(e.path(), gone);
        }
        ::close(fd);
    }
}

} // namespace

std::string MakeOwnFolder(const std::string& parent, const std::string& prefix)
{
    RemoveLeftOver(parent, prefix);
    std::string path = (fs::path(parent) / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(path.data()))
        return std::string();
    Owned& own = Own();
    std::lock_guard lock(own.mutex);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
    own.locks[path] = fd;
    if (own.watcher < 0)
        own.watcher = StartWatcher();
    if (own.watcher >= 0) {
        const std::string line = path + "\n";
        [[maybe_unused]] const ssize_t n = ::write(own.watcher, line.data(), line.size());
    }
    return path;
}

void RemoveOwnFolder(const std::string& path)
{
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::error_code error;
    fs::remove_all(folder, error);
    Owned& own = Own();
    std::lock_guard lock(own.mutex);
    if (const auto it = own.locks.find(folder); it != own.locks.end()) {
        if (it->second >= 0)
            ::close(it->second);
        own.locks.erase(it);
    }
}

} // namespace plat::test
