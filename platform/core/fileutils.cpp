/*
 * Implements the file, folder and path-text calls on POSIX system calls while reporting failures
 * the Windows way. Disk calls pass the caller's name through Native, which corrects separators and
 * letter case, and act on the result. A failing call's errno goes through Fail, which stores the
 * translated number with SetLastError and returns false. Copies and moves across file systems
 * share CopyInto, which fills a temporary file and gives it the target name only once its contents
 * are complete. RealLocation resolves links for the containment checks, whereas the Extract and
 * Expand helpers never look at the named file.
 */
#include "platform/core/fileutils.h"

#include "platform/core/asciifold_internal.h"
#include "platform/core/folders.h"
#include "platform/core/lasterror.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows error numbers not (yet) in lasterror.h.
constexpr DWORD kErrorNotSameDevice = 17;
constexpr DWORD kErrorGenFailure = 31;
constexpr DWORD kErrorFileExists = 80;
constexpr DWORD kErrorDiskFull = 112;
constexpr DWORD kErrorDirNotEmpty = 145;

// Several errno values share one Windows number, so the mapping cannot be reversed: EROFS and
// EBUSY both arrive as ERROR_ACCESS_DENIED. A value not listed becomes kErrorGenFailure, so an
// unknown failure is not mistaken for success.
DWORD WindowsError(int err)
{
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case EXDEV:
        return kErrorNotSameDevice;
    case EINVAL:
    case ENAMETOOLONG:
        return ERROR_INVALID_PARAMETER;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return kErrorGenFailure;
    }
}

// Takes an errno value. Returning false lets a caller record the error and leave in one statement;
// in functions returning BOOL it converts to FALSE.
bool Fail(int err)
{
    SetLastError(WindowsError(err));
    return false;
}

// Takes a number that is already a Windows error; the unnamed bool only selects this overload, so
// the code is not translated again. CopyFile and MoveFileEx need it for kErrorFileExists, because
// WindowsError turns EEXIST into ERROR_ALREADY_EXISTS.
bool Fail(DWORD code, bool)
{
    SetLastError(code);
    return false;
}

bool IsDelimiter(char c)
{
    return c == '/' || c == '\\';
}

std::size_t LastDelimiter(const std::string& s)
{
    const std::size_t p = s.find_last_of("/\\");
    return p;
}

// The path as it stands on disk: "/" separators, existing components in their real letter case.
std::string Native(const std::string& path)
{
    return plat::ResolvePath(path);
}

// For a rename to another letter case of the same name: the folder as on disk, the name as given.
std::string NewSpelling(const std::string& path)
{
    // Native would hand back the old spelling, because it finds the existing entry. Renaming
    // "readme" to "README" therefore resolves only the folder and takes the last name as typed.
    return plat::ResolvePath(ExtractFilePath(path)) + ExtractFileName(path);
}

bool StatOf(const std::string& path, struct stat& st)
{
    // stat follows links, so callers see what a link points to, and a dangling link counts as
    // missing.
    return stat(path.c_str(), &st) == 0;
}

using plat::detail::FoldAscii;
using plat::detail::Folded;

// When a character fails after a '*', the star swallows one more character and matching resumes
// there. For name "abcbc" and mask "*bc", the first "bc" matches but leaves "bc" over, so the mask
// rewinds to its 'b' and the second "bc" ends both strings. Only the latest star needs
// remembering, since it can absorb whatever an earlier one would have.
bool GlobMatch(const char* name, const char* mask)
{
    // Iterative wildcard match with a single back-track point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*mask == '*') {
            star = mask++;
            resume = name;
        } else if (*mask == '?' || (*mask != '\0' && FoldAscii(*mask) == FoldAscii(*name))) {
            ++mask;
            ++name;
        } else if (star != nullptr) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up here. Leftover stars match nothing, so "a**" accepts "a", while any
    // other leftover mask character is a mismatch.
    while (*mask == '*')
        ++mask;
    return *mask == '\0';
}

// write may take only part of the data or be interrupted by a signal, so the loop advances by the
// count taken and retries on EINTR. On failure errno is left for the caller to read.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies source into a temporary file beside target, then renames it into place. With
// noReplace, an existing target makes the rename fail with EEXIST (checked atomically).
bool CopyInto(const std::string& source, const std::string& target, bool noReplace)
{
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(errno);
    struct stat st { };
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(in);
        return Fail(err);
    }
    // The temporary file lies in the target's folder because neither rename nor link can cross
    // file systems. mkostemp overwrites the six X characters in place, so temp holds the real name
    // afterwards.
    std::string temp = target + ".copy-XXXXXX";
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        const int err = errno;
        close(in);
        return Fail(err);
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !WriteAll(out, buffer, static_cast<std::size_t>(n)))) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    // errno still belongs to the failed read or write here and must be saved before the close
    // calls below can overwrite it.
    int err = ok ? 0 : errno;
    if (ok) {
        // The times are set after the last write, because writing would change the modification
        // time again. mkostemp creates the file with owner-only access, so the source's mode is
        // applied here; 07777 keeps the permission, set-id and sticky bits and drops the file
        // type.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        fchmod(out, st.st_mode & 07777);
        futimens(out, times);
        // The contents are flushed before the file gets its final name, so that a crash does not
        // leave the target name on data that had not reached the disk.
        if (fsync(out) != 0) {
            ok = false;
            err = errno;
        }
    }
    close(in);
    // close can report a delayed write error, so its result counts too. The test of ok keeps an
    // earlier error from being replaced.
    if (close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) {
        if (noReplace) {
            // link() refuses an existing name, so a target created meanwhile is never overwritten.
            if (link(temp.c_str(), target.c_str()) != 0) {
                ok = false;
                err = errno;
            }
            // After a successful link the file has two names, and this drops the temporary one.
            // err is stored first because unlink may change errno.
            unlink(temp.c_str());
        } else if (rename(temp.c_str(), target.c_str()) != 0) {
            ok = false;
            err = errno;
        }
    }
    if (!ok) {
        // Only the temporary file is removed, so a failed copy leaves an existing target as it
        // was. After a refused link the name is already gone and this call has no effect.
        unlink(temp.c_str());
        return Fail(err == EEXIST ? kErrorFileExists : WindowsError(err), false);
    }
    return true;
}

// The real location of a path: walks it component by component as the kernel would, following
// links of the part that exists; the part that does not exist yet is folded lexically.
std::string RealLocation(const std::string& path)
{
    std::string p = Native(path);
    if (p.empty() || p[0] != '/') {
        char cwd[PATH_MAX];
        p = std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/") + "/" + p;
    }
    std::string real = "/";
    bool exists = true;
    std::size_t pos = 1;
    while (pos <= p.size()) {
        std::size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        const std::string component = p.substr(pos, next - pos);
        pos = next + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            // The links in real are already resolved, so dropping its last component gives the
            // true parent: if "/a/link" leads to "/x/y", then "/a/link/.." becomes "/x". At "/"
            // there is nothing to drop.
            if (real.size() > 1)
                real.erase(real.rfind('/') == 0 ? 1 : real.rfind('/'));
            continue;
        }
        std::string candidate = real.size() > 1 ? real + "/" + component : real + component;
        if (exists) {
            char resolved[PATH_MAX];
            if (realpath(candidate.c_str(), resolved) != nullptr) {
                // The result replaces the whole of real, since a link may lead to a different
                // branch of the tree.
                real = resolved;
                continue;
            }
            // A dangling link counts as leading nowhere safe: keep its text and stop resolving.
            exists = false;
        }
        // From the first unresolved component on, names are only appended as text. With "/data"
        // present and "/data/new" missing, "/data/new/../b" becomes "/data/b".
        real = candidate;
    }
    return real;
}

} // namespace

// Whatever exists and is not a folder passes, including devices and pipes; a link is judged by its
// target.
bool FileExists(const std::string& name)
{
    struct stat st { };
    return !name.empty() && StatOf(Native(name), st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name)
{
    struct stat st { };
    return !name.empty() && StatOf(Native(name), st) && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& dir)
{
    if (dir.empty())
        return Fail(EINVAL);
    // The trailing delimiter goes first so that ExtractFileDir yields the parent, "a" for "a/b/",
    // and not "a/b" itself.
    const std::string path = ExcludeTrailingPathDelimiter(Native(dir));
    if (path.empty() || DirectoryExists(path))
        return true;
    const std::string parent = ExtractFileDir(path);
    // The recursion ends at a folder that exists or at a relative name without a parent. Parents
    // created before a later failure are left in place.
    if (!parent.empty() && parent != path && !ForceDirectories(parent))
        return false;
    // EEXIST is tolerated because another process may have created the folder since the check.
    // DirectoryExists then decides, and a plain file of that name ends in ENOTDIR.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return Fail(errno);
    return DirectoryExists(path) || Fail(ENOTDIR);
}

bool CreateDir(const std::string& dir)
{
    if (dir.empty() || mkdir(Native(dir).c_str(), 0777) != 0)
        return Fail(dir.empty() ? EINVAL : errno);
    return true;
}

bool RemoveDir(const std::string& dir)
{
    if (dir.empty() || rmdir(ExcludeTrailingPathDelimiter(Native(dir)).c_str()) != 0)
        return Fail(dir.empty() ? EINVAL : errno);
    return true;
}

bool DeleteFile(const std::string& name)
{
    const std::string path = Native(name);
    struct stat st { };
    // lstat examines the entry itself, so deleting a link removes the link and not the file it
    // points to.
    if (name.empty() || lstat(path.c_str(), &st) != 0)
        return Fail(name.empty() ? EINVAL : errno);
    if (S_ISDIR(st.st_mode))
        return Fail(EISDIR);
    if (unlink(path.c_str()) != 0)
        return Fail(errno);
    return true;
}

bool RenameFile(const std::string& oldName, const std::string& newName)
{
    const std::string from = Native(oldName);
    std::string to = Native(newName);
    struct stat src { };
    struct stat dst { };
    if (lstat(from.c_str(), &src) != 0)
        return Fail(errno);
    // Native matches without regard to case, so a new name differing from the old one only in case
    // finds the source itself. Equal device and inode numbers show that both names reach the same
    // file.
    if (lstat(to.c_str(), &dst) == 0) {
        // Only a change of letter case may rename onto the same entry.
        if (src.st_dev != dst.st_dev || src.st_ino != dst.st_ino)
            return Fail(EEXIST);
        to = NewSpelling(newName);
    }
    if (rename(from.c_str(), to.c_str()) != 0)
        return Fail(errno);
    return true;
}

BOOL CopyFile(const std::string& source, const std::string& target, BOOL failIfExists)
{
    const std::string from = Native(source);
    const std::string to = Native(target);
    struct stat st { };
    if (stat(to.c_str(), &st) == 0) {
        if (failIfExists)
            return Fail(kErrorFileExists, false);
        if (S_ISDIR(st.st_mode))
            return Fail(EISDIR);
    }
    // failIfExists is passed on because a target may appear after the check above; CopyInto then
    // refuses it when giving the copy its name.
    return CopyInto(from, to, failIfExists != FALSE) ? TRUE : FALSE;
}

BOOL MoveFileEx(const std::string& source, const std::string& target, DWORD flags)
{
    const std::string from = Native(source);
    std::string to = Native(target);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    struct stat src { };
    struct stat dst { };
    if (lstat(from.c_str(), &src) != 0)
        return Fail(errno);
    const bool targetExists = lstat(to.c_str(), &dst) == 0;
    const bool sameEntry = targetExists && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino;
    if (targetExists && !sameEntry) {
        if (!replace)
            return Fail(kErrorFileExists, false);
        // A folder neither replaces an existing entry nor is replaced by one; the caller sees
        // ERROR_ACCESS_DENIED.
        if (S_ISDIR(src.st_mode) || S_ISDIR(dst.st_mode))
            return Fail(EACCES);
    }
    if (sameEntry)
        to = NewSpelling(target);
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // Only EXDEV leads on to copying. Folders stop here because CopyInto handles single regular
    // files.
    if (errno != EXDEV || S_ISDIR(src.st_mode))
        return Fail(errno);
    // Another file system: copy whole, then remove the source.
    if (!CopyInto(from, to, !replace))
        return FALSE;
    // The source is deleted only after the copy is complete. If the deletion fails, both files
    // exist and the caller gets FALSE.
    if (unlink(from.c_str()) != 0)
        return Fail(errno);
    return TRUE;
}

BOOL MoveFile(const std::string& source, const std::string& target)
{
    return MoveFileEx(source, target, MOVEFILE_COPY_ALLOWED);
}

std::int64_t FileSize(const std::string& name)
{
    struct stat st { };
    // Every failure, a folder included, is reported as ERROR_FILE_NOT_FOUND. The result is -1
    // because 0 is the valid size of an empty file.
    if (!StatOf(Native(name), st) || S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return -1;
    }
    return static_cast<std::int64_t>(st.st_size);
}

bool FileAge(const std::string& name, double& dateTime)
{
    // On failure dateTime is left untouched, and FileTime has already set the last error.
    const auto t = plat::FileTime(name);
    if (!t)
        return false;
    dateTime = *t;
    return true;
}

std::string ExtractFilePath(const std::string& name)
{
    // The delimiter stays with the path, so ExtractFilePath and ExtractFileName together rebuild
    // the input: "a/b.txt" splits into "a/" and "b.txt".
    const std::size_t p = LastDelimiter(name);
    return p == std::string::npos ? std::string() : name.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& name)
{
    const std::size_t p = LastDelimiter(name);
    if (p == std::string::npos)
        return {};
    if (p == 0)
        return name.substr(0, 1); // the root keeps its delimiter
    return name.substr(0, p);
}

std::string ExtractFileName(const std::string& name)
{
    const std::size_t p = LastDelimiter(name);
    return p == std::string::npos ? name : name.substr(p + 1);
}

std::string ExtractFileExt(const std::string& name)
{
    // Searching for the dot and the delimiters together keeps a dot in a folder name from
    // counting: in "v1.2/readme" the search stops at "/" and finds no extension.
    const std::size_t p = name.find_last_of("./\\");
    return (p == std::string::npos || name[p] != '.') ? std::string() : name.substr(p);
}

std::string ChangeFileExt(const std::string& name, const std::string& ext)
{
    // ext must bring its own dot: "a.txt" with ".bak" gives "a.bak". An empty ext strips the
    // extension.
    const std::size_t p = name.find_last_of("./\\");
    if (p == std::string::npos || name[p] != '.')
        return name + ext;
    return name.substr(0, p) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    if (!path.empty() && IsDelimiter(path.back()))
        return path;
    return path + '/';
}

std::string ExcludeTrailingPathDelimiter(const std::string& path)
{
    // The size test keeps the root "/" whole. Only one delimiter is removed, even when several
    // follow each other.
    if (path.size() > 1 && IsDelimiter(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string ExpandFileName(const std::string& name)
{
    std::string p = name;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p[0] != '/') {
        char cwd[PATH_MAX];
        const std::string base = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
        p = base + "/" + p;
    }
    // Remembered here because the split below discards empty components, and with them the final
    // slash.
    const bool trailing = p.size() > 1 && p.back() == '/';
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // Empty and "." components vanish and ".." removes the one before it, or nothing at the root:
    // "/a/./b/../c/" leaves a and c and gives "/a/c/". Links are not followed, so ".." after a
    // link drops the link's own name, unlike in RealLocation.
    while (pos <= p.size()) {
        std::size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        const std::string c = p.substr(pos, next - pos);
        if (c == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        pos = next + 1;
    }
    std::string result;
    for (const auto& c : parts)
        result += "/" + c;
    if (result.empty())
        return "/";
    if (trailing)
        result += '/';
    return result;
}

namespace plat {

bool MatchesMask(const std::string& name, const std::string& mask)
{
    // An empty mask selects every name.
    if (mask.empty())
        return true;
    if (GlobMatch(name.c_str(), mask.c_str()))
        return true;
    // As on Windows, a trailing ".*" also matches a name without an extension ("*.*", "readme.*").
    return mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
        GlobMatch(name.c_str(), mask.substr(0, mask.size() - 2).c_str());
}

std::vector<FileEntry> ListEntries(const std::string& folder, const std::string& mask, ListKind kind)
{
    std::vector<FileEntry> entries;
    // An empty folder name must become "." first, since IncludeTrailingPathDelimiter would turn it
    // into "/" and the root would be listed.
    const std::string dir = IncludeTrailingPathDelimiter(Native(folder.empty() ? "." : folder));
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        // A folder that cannot be opened gives the same empty list as one without matches, so the
        // last error set here carries the difference.
        Fail(errno);
        return entries;
    }
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || !MatchesMask(name, mask))
            continue;
        struct stat st { };
        if (stat((dir + name).c_str(), &st) != 0)
            continue; // a dangling link or an entry removed meanwhile
        // stat followed any link, so a link to a folder is listed as a folder.
        const bool isDir = S_ISDIR(st.st_mode);
        if ((kind == ListKind::Files && isDir) || (kind == ListKind::Folders && !isDir))
            continue;
        entries.push_back({name, isDir ? 0 : static_cast<std::int64_t>(st.st_size),
                           UnixTimeToDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec), isDir});
    }
    closedir(d);
    // Names that are equal after folding are ordered by their exact spelling, so the result does
    // not depend on the order readdir delivers.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        const std::string fa = Folded(a.name), fb = Folded(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return entries;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask)
{
    std::vector<std::string> names;
    for (auto& e : ListEntries(folder, mask, ListKind::Files))
        names.push_back(std::move(e.name));
    return names;
}

std::vector<std::string> ListFolders(const std::string& folder, const std::string& mask)
{
    std::vector<std::string> names;
    for (auto& e : ListEntries(folder, mask, ListKind::Folders))
        names.push_back(std::move(e.name));
    return names;
}

double UnixTimeToDateTime(std::int64_t seconds, long nanoseconds)
{
    const time_t t = static_cast<time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    constexpr double kUnixEpoch = 25569.0; // 1970-01-01 as a date-time value
    // tm_gmtoff is the offset valid at that moment, daylight saving included. Second 0 at eight
    // hours ahead of UTC gives 28800 / 86400, so the value is about 25569.333.
    return kUnixEpoch + (static_cast<double>(seconds + local.tm_gmtoff) + nanoseconds / 1e9) / 86400.0;
}

std::optional<double> FileTime(const std::string& name)
{
    struct stat st { };
    if (!StatOf(Native(name), st)) {
        SetLastError(WindowsError(errno));
        return std::nullopt;
    }
    return UnixTimeToDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

bool IsInsideFolder(const std::string& folder, const std::string& path)
{
    if (folder.empty() || path.empty())
        return false;
    const std::string base = RealLocation(folder);
    const std::string real = RealLocation(path);
    if (real == base)
        return true;
    // The added slash stops "/data/abc" from counting as inside "/data/ab". The root already ends
    // in one, and "//" would match no path.
    const std::string prefix = base == "/" ? base : base + "/";
    return real.compare(0, prefix.size(), prefix) == 0;
}

std::optional<std::string> SafeJoin(const std::string& folder, const std::string& name)
{
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    // Backslashes are converted beforehand so that these tests and the component loop see them as
    // separators. The colon test refuses drive forms such as "C:x", and a NUL byte would cut the
    // path short in system calls.
    if (folder.empty() || n.empty() || n[0] == '/' || n.find('\0') != std::string::npos ||
        (n.size() >= 2 && n[1] == ':'))
        return std::nullopt;
    std::size_t pos = 0;
    while (pos <= n.size()) {
        std::size_t next = n.find('/', pos);
        if (next == std::string::npos)
            next = n.size();
        // Only a whole ".." component is refused, so "..a" passes. "a/../b" is refused too,
        // although it would fold to a name inside the folder.
        if (n.compare(pos, next - pos, "..") == 0 && next - pos == 2)
            return std::nullopt;
        pos = next + 1;
    }
    const std::string base = IncludeTrailingPathDelimiter(Native(folder));
    const std::string joined = ResolvePath(base + n);
    // A name such as "." reduces to the folder itself and is refused by the first comparison; the
    // second test refuses existing links that lead elsewhere.
    if (RealLocation(joined) == RealLocation(base) || !IsInsideFolder(base, joined))
        return std::nullopt;
    return joined;
}

} // namespace plat
