/*
 * Replaces whole files through a temporary written beside the target, and clears away temporaries
 * that were left behind. WriteFileAtomic fills and syncs the temporary before renaming it over the
 * target, so a failed save leaves the old content in place. KeepDamagedCopy joins the reader and
 * the writer to save a second copy. RemoveSaveTemporaries deletes what IsSaveTemporary knows by
 * name, if it was last written before the caller's cutoff.
 */
#include "platform/core/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    // Asked before fclose ends the stream: a read error gives nullopt instead of a shortened text,
    // while an empty file gives an empty string.
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return out;
}

bool WriteFileAtomic(const std::string& path, std::string_view data)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // The error is not looked at here: without the folder, mkstemp below fails and reports it.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);

    // In the target's own folder, since rename cannot cross file systems; mkstemp writes the final
    // name into this string.
    std::string tmp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // close and unlink may overwrite errno, which the caller should find as the failed
            // write left it.
            const int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    // Keep the permissions an existing file had; new files get the usual 0644.
    struct stat st { };
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The rename is only in the folder's entries: synced too, or a power cut can bring back the
    // old file. The new content is in place by now, so a folder that cannot be synced (some file
    // systems refuse it) does not fail the save.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string KeepDamagedCopy(const std::string& path)
{
    // The original stays where it is; an earlier ".damaged" copy is replaced, and an empty result
    // means no copy was made.
    const auto bytes = ReadWholeFile(path);
    const std::string copy = path + ".damaged";
    return bytes && WriteFileAtomic(copy, *bytes) ? copy : std::string();
}

bool IsSaveTemporary(std::string_view name)
{
    // mkstemp's six characters after the marker.
    auto stamped = [&](std::string_view marker) {
        // Six stamp characters and at least one before the marker: "a.tmpQ7x2Lk" passes with 11,
        // ".tmpQ7x2Lk" fails with 10.
        if (name.size() < marker.size() + 7)
            return false;
        const std::string_view tail = name.substr(name.size() - 6);
        if (name.substr(name.size() - 6 - marker.size(), marker.size()) != marker)
            return false;
        for (const char c : tail)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        return true;
    };
    if (stamped(".tmp") || stamped(".copy-"))
        return true;
    // A settings package's file as it is written, "<file>.part<process id>".
    const std::size_t part = name.rfind(".part");
    // "x.part12" goes on to the digit check; ".part12" and "x.part" do not.
    if (part == std::string_view::npos || part == 0 || part + 5 == name.size())
        return false;
    for (const char c : name.substr(part + 5))
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::chrono::system_clock::time_point FileClockNow()
{
    // Linux stamps files from the coarse clock, which lags the precise one: a precise cutoff could
    // make a file written just after it look older.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

std::vector<std::string> RemoveSaveTemporaries(const std::string& folder, std::chrono::system_clock::time_point before,
                                               std::stop_token stop, bool subFolders)
{
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end && !stop.stop_requested(); it.increment(ec)) {
        // Needed for every entry, because each increment turns recursion on again.
        if (!subFolders)
            it.disable_recursion_pending();
        std::error_code typeError;
        // is_regular_file follows links, so links are ruled out separately.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        if (!IsSaveTemporary(it->path().filename().string()))
            continue;
        struct stat st { };
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        const auto written =
            std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        // A file stamped exactly at the cutoff is kept, as it may belong to a save still running.
        if (written >= before)
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            removed.push_back(it->path().string());
    }
    return removed;
}

} // namespace plat
