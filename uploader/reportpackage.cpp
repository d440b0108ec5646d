#include "uploader/reportpackage.h"

#include "components/filelist/elfreader.h"
#include "components/filelist/fileversion.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/registry.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/net/zipfile.h"
#include "uploader/uploadsettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace reportpackage {

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A version list or a report must not take minutes on a folder of links to itself.
constexpr int MaxFolderDepth = 32;

void ListFolder(const fs::path& folder, int depth, std::vector<std::string>& lines)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    std::vector<std::string> programs;
    for (const fs::directory_entry& e : entries) {
        if (!e.is_symlink(ec) && e.is_regular_file(ec) && IsProgramFile(e.path().string()))
            programs.push_back(e.path().filename().string());
    }
    if (!programs.empty()) {
        lines.emplace_back();
        std::string name = folder.string();
        if (name.empty() || name.back() != '/')
            name += '/';
        lines.push_back(name);
        for (const std::string& p : programs) {
            std::string line = p;
            line.append(p.size() < 30 ? 30 - p.size() : 1, ' ');
            lines.push_back(line + "=> " + ProgramVersionText((folder / p).string()));
        }
    }
    if (depth >= MaxFolderDepth)
        return;
    for (const fs::directory_entry& e : entries) {
        if (!e.is_symlink(ec) && e.is_directory(ec))
            ListFolder(e.path(), depth + 1, lines);
    }
}

// Names whose files keep a secret the log-ins, links and certificate store protect.
bool SecretName(const std::string& name)
{
    const std::string u = Upper(name);
    static const char* const kNames[] = {"PROXYINFO.INI", "PROXYSECRET.KEY"};
    for (const char* n : kNames)
        if (u == n)
            return true;
    static const char* const kTails[] = {"_USERINFO.DAT", ".P12", ".PFX", ".PEM",
                                         ".KEY",          ".CRT", ".CER", "_SECRET.DAT"};
    for (const char* t : kTails)
        if (EndsWith(u, t))
            return true;
    return false;
}

// Members are stored under their path below the application folder, "/"-separated.
void AddFileMember(const fs::path& app, const fs::path& file, std::vector<zipfile::Member>& members)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) == 0 || ec)
        return;
    if (HoldsStoredSecret(file.string()))
        return;
    const std::string name = fs::relative(file, app, ec).generic_string();
    if (ec || name.empty() || name.rfind("..", 0) == 0)
        return;
    for (const zipfile::Member& m : members)
        if (m.name == name)
            return;
    members.push_back({name, file.string()});
}

void AddFolderMembers(const fs::path& app, const fs::path& folder, int depth, std::vector<zipfile::Member>& members)
{
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& p : entries) {
        const fs::file_status st = fs::symlink_status(p, ec);
        if (fs::is_directory(st)) {
            if (depth < MaxFolderDepth)
                AddFolderMembers(app, p, depth + 1, members);
        } else if (fs::is_regular_file(st)) {
            AddFileMember(app, p, members);
        }
    }
}

std::vector<std::string> DelimitedItems(const std::string& text)
{
    TStringList list;
    list.SetDelimiter(';');
    list.SetDelimitedText(text);
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        if (!list[i].empty())
            items.push_back(list[i]);
    return items;
}

std::string FirstLineValue(const char* file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            const std::size_t colon = line.find(':');
            std::string v = colon == std::string::npos ? line.substr(std::string(key).size()) : line.substr(colon + 1);
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '='))
                v.erase(0, 1);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

} // namespace

TSoftwareInfo ReadSoftwareInfo(const std::string& appFolder)
{
    TSoftwareInfo info;
    const TMemIniFile system(appFolder + "/System/System.ini");
    const std::string mutex = system.ReadString("Application", "Mutex", "Vantoro_KVTR");
    const std::string company = system.ReadString("Application", "CompanyID", "");
    std::string key = system.ReadString("Application", "RegistryKey", company);
    if (key.empty()) {
        const std::size_t under = mutex.find('_');
        key = under == std::string::npos ? "Unknown" : mutex.substr(under + 1);
    }
    if (key != "Unknown") {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (reg.OpenKeyReadOnly("SOFTWARE\\Zyl System\\" + key)) {
            const std::string title = reg.ReadString("Title");
            const std::string version = reg.ReadString("Version");
            if (!title.empty())
                info.Title = title;
            if (!version.empty())
                info.Version = version;
        }
    }
    return info;
}

bool IsProgramFile(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    if (name.size() <= 4)
        return false;
    const std::string u = Upper(name);
    if (EndsWith(u, ".SO") || EndsWith(u, ".EXE") || EndsWith(u, ".DLL"))
        return true;
    hostfiles::ElfReader elf(path);
    if (!elf.Valid())
        return false;
    return elf.Type() == 2 || (elf.Type() == 3 && !elf.Segments(hostfiles::kPtInterp).empty());
}

std::string ProgramVersionText(const std::string& path)
{
    std::string block;
    DWORD error = 0;
    if (!ReadVersionBlock(path, block, error))
        return error == 1813 ? "No File Information" : "No File Version";
    TFileVersion version(path);
    if (version.LastError != 0)
        return "No File Version";
    return version.FileVersion.empty() ? "None" : version.FileVersion;
}

std::vector<std::string> VersionListLines(const std::string& root, const TSoftwareInfo& info)
{
    std::vector<std::string> lines;
    lines.emplace_back(80, '#');
    lines.push_back("# 軟體名稱 : " + info.Title);
    lines.push_back("# 安裝版本 : " + info.Version);
    lines.emplace_back(80, '#');
    ListFolder(fs::path(root), 0, lines);
    return lines;
}

bool WriteVersionList(const std::string& root, const std::string& fileName, const TSoftwareInfo& info)
{
    std::string text;
    for (const std::string& line : VersionListLines(root, info))
        text += line + "\r\n";
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << plat::Utf8ToCp950(text);
    return static_cast<bool>(out);
}

bool WriteSystemInfo(const std::string& fileName)
{
    std::ostringstream s;
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    s << "Host Name:                 " << host << "\n";
    struct utsname u { };
    if (uname(&u) == 0) {
        s << "OS Name:                   " << u.sysname << "\n";
        s << "OS Version:                " << u.release << " " << u.version << "\n";
        s << "System Type:               " << u.machine << "\n";
    }
    const std::string distribution = FirstLineValue("/etc/os-release", "PRETTY_NAME");
    if (!distribution.empty())
        s << "Distribution:              " << distribution << "\n";
    const std::string cpu = FirstLineValue("/proc/cpuinfo", "model name");
    s << "Processor(s):              " << sysconf(_SC_NPROCESSORS_ONLN) << " x " << cpu << "\n";
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        s << "Total Physical Memory:     " << (static_cast<long long>(pages) * pageSize / (1024 * 1024)) << " MB\n";
    const std::string available = FirstLineValue("/proc/meminfo", "MemAvailable");
    if (!available.empty())
        s << "Available Physical Memory: " << available << "\n";
    struct statvfs v { };
    if (statvfs("/", &v) == 0)
        s << "Disk (/) Free:             " << static_cast<unsigned long long>(v.f_bavail) * v.f_frsize / (1024 * 1024)
          << " MB\n";
    const std::string text = s.str();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out) && !text.empty();
}

bool HoldsStoredSecret(const std::string& path)
{
    if (SecretName(fs::path(path).filename().string()))
        return true;
    // Any file with a value the platform's stored-secret protection wrote keeps a secret.
    std::ifstream in(path, std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find("ENC1:") != std::string::npos || head.find("-----BEGIN") != std::string::npos;
}

void AddSource(const std::string& appFolder, const std::string& source, std::vector<zipfile::Member>& members)
{
    const std::string inside = PathInsideApp(appFolder, source);
    if (inside.empty())
        return;
    std::error_code ec;
    const fs::path app = fs::weakly_canonical(fs::path(appFolder), ec);
    const fs::path target(inside);
    if (fs::is_directory(fs::symlink_status(target, ec))) {
        AddFolderMembers(app, fs::weakly_canonical(target, ec), 0, members);
        return;
    }
    const fs::path folder = target.parent_path();
    const std::string mask = target.filename().string();
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec) && plat::MatchesMask(it->path().filename().string(), mask))
            matches.push_back(it->path());
    }
    std::sort(matches.begin(), matches.end());
    for (const fs::path& p : matches)
        AddFileMember(app, fs::weakly_canonical(p, ec), members);
}

bool BuildBackupPackage(const std::string& appFolder, const std::string& packagePath, const std::string& folders,
                        const std::string& masks)
{
    std::error_code ec;
    fs::remove(packagePath, ec);
    std::vector<zipfile::Member> members;
    for (const std::string& f : DelimitedItems(folders)) {
        const std::string inside = PathInsideApp(appFolder, f);
        if (!inside.empty() && fs::is_directory(inside, ec))
            AddSource(appFolder, f, members);
    }
    for (const std::string& m : DelimitedItems(masks))
        AddSource(appFolder, m, members);
    return zipfile::WriteArchive(packagePath, members);
}

} // namespace reportpackage
