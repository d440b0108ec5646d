/*
 * Finds the folders the program uses and maps path spellings onto what is on disk. AppRoot takes
 * the override from SetAppRoot, then VANTORO_APP_ROOT, then the executable's folder, and the
 * application folders are built on it through ResolvePath. The user folders come from environment
 * variables, the password database or Qt instead. Folder results end in "/", so a name can be
 * appended directly; an empty string means there is no such folder. The override is shared between
 * threads and is accessed under the mutex.
 */
#include "platform/core/folders.h"

#include "platform/core/asciifold_internal.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex& RootMutex()
{
    static std::mutex m;
    return m;
}

std::string& RootOverride()
{
    static std::string root;
    return root;
}

// An empty path becomes "/", so callers for whom empty means "none" must test for it first.
std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string ProgramFolder()
{
    char buffer[4096];
    // readlink does not terminate the buffer, so the string is built from the returned length.
    // Cutting after the last slash turns "/opt/app/run" into "/opt/app/".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // Only an absolute value is accepted; an unset, empty or relative one yields the fallback.
    return (v != nullptr && *v == '/') ? std::string(v) : fallback;
}

bool Exists(const std::string& path)
{
    struct stat st { };
    // lstat makes a dangling link count as present, so ResolvePath keeps its spelling.
    return lstat(path.c_str(), &st) == 0;
}

using plat::detail::FoldAscii;

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// The entry of folder whose name equals name ignoring case; the smallest such name when
// several differ only in case, so the choice does not depend on directory order.
std::string MatchInFolder(const std::string& folder, const std::string& name)
{
    // ResolvePath passes an empty folder for the first component of a relative path, which means
    // the working folder. A folder that cannot be opened yields an empty string, the same as no
    // match.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return {};
    std::string best;
    while (dirent* e = readdir(dir)) {
        const std::string entry = e->d_name;
        if (EqualNoCase(entry, name) && (best.empty() || entry < best))
            best = entry;
    }
    closedir(dir);
    return best;
}

std::string QtLocation(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    // The empty test comes first because WithSlash would turn a missing location into the root
    // folder.
    return path.isEmpty() ? std::string() : WithSlash(path.toStdString());
}

} // namespace

namespace plat {

std::string AppRoot()
{
    {
        // The override is returned as a copy made while the lock is held, so a concurrent
        // SetAppRoot cannot change it under the caller.
        std::lock_guard lock(RootMutex());
        if (!RootOverride().empty())
            return RootOverride();
    }
    const char* env = std::getenv("VANTORO_APP_ROOT");
    if (env != nullptr && *env != '\0')
        return WithSlash(ResolvePath(env));
    // The program folder is determined once, on the first call that gets this far, whereas the
    // override and the variable are looked at on each call.
    static const std::string programFolder = ProgramFolder();
    return programFolder;
}

void SetAppRoot(const std::string& root)
{
    // An empty root clears the override and must skip WithSlash, which would make it "/". The path
    // is resolved before the lock is taken, so disk access does not hold up other threads.
    std::string value = root.empty() ? std::string() : WithSlash(ResolvePath(root));
    std::lock_guard lock(RootMutex());
    RootOverride() = std::move(value);
}

std::string AppFolder(int number)
{
    static const struct {
        int number;
        const char* name;
    } kFolders[] = {
        {kFolderSystem, "System"},         {kFolderConfig, "Config"},
        {kFolderUpdate, "Update"},         {kFolderBackup, "Backup"},
        {kFolderMultiFrame, "MultiFrame"}, {kFolderIcons, "Icons"},
        {kFolderGraphics, "Graphics"},     {kFolderLanguage, "Language"},
        {kFolderAutoRun, "AutoRun"},       {kFolderDialogs, "Dialogs"},
        {kFolderCommonLib, "CommonLib"},   {kFolderCustomLib, "CustomLib"},
        {kFolderChildForms, "ChildForms"}, {kFolderMDIBand, "MDIBand"},
        {kFolderResource, "Resource"},     {kFolderTemp, "Temp"},
    };
    if (number == kFolderRoot)
        return AppRoot();
    for (const auto& f : kFolders)
        if (f.number == number)
            return AppNamedFolder(f.name);
    // An unknown number gives an empty string, which a caller must check before appending a file
    // name.
    return {};
}

std::string AppNamedFolder(const std::string& name)
{
    // The name is appended directly because AppRoot ends in a slash. Resolving the result lets a
    // folder stored as "config" be found under "Config".
    return WithSlash(ResolvePath(AppRoot() + name));
}

std::string QuoteFolder()
{
    return AppNamedFolder("Quote");
}
std::string OrderFolder()
{
    return AppNamedFolder("Order");
}
std::string OrderInitialSetupFolder()
{
    return AppNamedFolder("OrderInitialSetup");
}

std::string ResolvePath(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    // An exact spelling wins over other case variants, and such a path is returned with only its
    // separators changed.
    if (p.empty() || Exists(p))
        return p;

    // Most misses are a file that is not there (yet) in a folder that is spelt as on disk: then
    // only the last name needs looking for, not every folder on the way. A path the walk below
    // would tidy (doubled slashes, "." or "..") takes the walk.
    const std::size_t slash = p.rfind('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < p.size()) {
        const std::string name = p.substr(slash + 1);
        const bool plain = name != "." && name != ".." && p.find("//") == std::string::npos &&
            p.find("/./") == std::string::npos && p.find("/../") == std::string::npos && p.compare(0, 2, "./") != 0 &&
            p.compare(0, 3, "../") != 0;
        if (plain) {
            const std::string folder = p.substr(0, slash + 1);
            // If "/data/Conf" exists and holds "App.ini", then "/data/Conf/app.ini" becomes
            // "/data/Conf/App.ini" after reading one folder. If the folder itself is missing as
            // spelt, the walk below corrects its components too.
            if (Exists(folder.substr(0, slash))) {
                const std::string found = MatchInFolder(folder, name);
                return folder + (found.empty() ? name : found);
            }
        }
    }

    // Walk the components; once one matches nothing, the rest is kept as given.
    std::string result;
    // With "/data/Conf" on disk as the only spelling, "/DATA/conf//x.txt" becomes
    // "/data/Conf/x.txt": each component is looked up in the already corrected part, and the
    // doubled slash adds nothing. A trailing slash is kept.
    std::size_t pos = 0;
    if (p[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= p.size()) {
        std::size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        const std::string component = p.substr(pos, next - pos);
        const bool last = next == p.size();
        if (!component.empty()) {
            std::string actual = component;
            // "." and ".." are copied unchanged. After the first component without a match,
            // lookups stop, since nothing below a missing folder can exist.
            if (matching && component != "." && component != "..") {
                const std::string candidate = result + component;
                if (!Exists(candidate)) {
                    const std::string found = MatchInFolder(result, component);
                    if (found.empty())
                        matching = false;
                    else
                        actual = found;
                }
            }
            result += actual;
            if (!last)
                result += '/';
        } else if (!last && (result.empty() || result.back() != '/')) {
            result += '/';
        }
        pos = next + 1;
    }
    return result;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return WithSlash(home);
    // Without a usable HOME the user's entry in the password database is consulted, and "/tmp/" is
    // the last resort.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return WithSlash(pw->pw_dir);
    return "/tmp/";
}

std::string UserConfigFolder()
{
    return WithSlash(EnvOr("XDG_CONFIG_HOME", HomeFolder() + ".config")) + "vantoro/";
}

std::string UserDataFolder()
{
    return WithSlash(EnvOr("XDG_DATA_HOME", HomeFolder() + ".local/share")) + "vantoro/";
}

std::string UserDocumentsFolder()
{
    const std::string path = QtLocation(QStandardPaths::DocumentsLocation);
    // Documents and desktop fall back to the home folder, so these two functions do not return an
    // empty string.
    return path.empty() ? HomeFolder() : path;
}

std::string UserDesktopFolder()
{
    const std::string path = QtLocation(QStandardPaths::DesktopLocation);
    return path.empty() ? HomeFolder() : path;
}

std::string TempFolder()
{
    return WithSlash(EnvOr("TMPDIR", "/tmp"));
}

std::string ShellFolder(int csidl)
{
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return UserDesktopFolder();
    case CSIDL_PERSONAL:
        return UserDocumentsFolder();
    case CSIDL_MYMUSIC:
        // Unlike the documents and desktop cases, the media and template folders have no fallback
        // and may come back empty.
        return QtLocation(QStandardPaths::MusicLocation);
    case CSIDL_MYVIDEO:
        return QtLocation(QStandardPaths::MoviesLocation);
    case CSIDL_MYPICTURES:
        return QtLocation(QStandardPaths::PicturesLocation);
    case CSIDL_TEMPLATES:
        return QtLocation(QStandardPaths::TemplatesLocation);
    case CSIDL_APPDATA:
        // These cases return the shared base folders, without the "vantoro/" part that
        // UserConfigFolder and UserDataFolder append.
        return WithSlash(EnvOr("XDG_CONFIG_HOME", HomeFolder() + ".config"));
    case CSIDL_LOCAL_APPDATA:
        return WithSlash(EnvOr("XDG_DATA_HOME", HomeFolder() + ".local/share"));
    case CSIDL_INTERNET_CACHE:
        return WithSlash(EnvOr("XDG_CACHE_HOME", HomeFolder() + ".cache"));
    case CSIDL_PROFILE:
        return HomeFolder();
    default:
        // The Windows, system and program-files folders and the browser's own folders have no
        // counterpart; nothing may be installed or looked up there.
        return {};
    }
}

} // namespace plat
