#include "host/services/filemover.h"

#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/syserror.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/registry.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>

#include <cctype>
#include <optional>

namespace {

struct ShellVariable {
    const char* name;
    int csidl;
};

// The variables an update list may use, in the order they are looked for.
constexpr ShellVariable kShellVariables[] = {
    {"%CSIDL_WINDOWS%", CSIDL_WINDOWS},
    {"%CSIDL_SYSTEM%", CSIDL_SYSTEM},
    {"%CSIDL_PERSONAL%", CSIDL_PERSONAL},
    {"%CSIDL_MYMUSIC%", CSIDL_MYMUSIC},
    {"%CSIDL_APPDATA%", CSIDL_APPDATA},
    {"%CSIDL_LOCAL_APPDATA%", CSIDL_LOCAL_APPDATA},
    {"%CSIDL_INTERNET_CACHE%", CSIDL_INTERNET_CACHE},
    {"%CSIDL_COOKIES%", CSIDL_COOKIES},
    {"%CSIDL_HISTORY%", CSIDL_HISTORY},
    {"%CSIDL_COMMON_APPDATA%", CSIDL_COMMON_APPDATA},
    {"%CSIDL_PROGRAM_FILES%", CSIDL_PROGRAM_FILES},
    {"%CSIDL_MYPICTURES%", CSIDL_MYPICTURES},
    {"%CSIDL_PROGRAM_FILES_COMM%", CSIDL_PROGRAM_FILES_COMMON},
    {"%CSIDL_COMMON_DOCUMENTS%", CSIDL_COMMON_DOCUMENTS},
    {"%CSIDL_RESOURCES%", CSIDL_RESOURCES},
};
constexpr std::size_t kMaxShellPath = 260;

// 64 hex digits in lower case, or empty when the text is not a SHA-256 digest.
std::string NormalDigest(const std::string& text)
{
    const std::string t = LowerCase(Trim(text));
    if (t.size() != 64)
        return {};
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return t;
}

} // namespace

// ---- folder variables ----------------------------------------------------------------------

TVariablePath::TVariablePath()
{
    for (const ShellVariable& v : kShellVariables) {
        std::string folder = plat::ShellFolder(v.csidl);
        if (!folder.empty())
            folder = ExcludeTrailingPathDelimiter(folder);
        if (folder.size() > kMaxShellPath)
            folder.clear();
        FFolders.push_back(folder);
        if (!folder.empty())
            FLines.emplace_back(v.name, folder);
    }
}

std::string TVariablePath::ResolvePath(const std::string& path, bool& found) const
{
    found = false;
    for (const auto& [name, folder] : FLines) {
        const std::size_t at = path.find(name);
        if (at == std::string::npos)
            continue;
        found = true;
        std::string resolved = path;
        resolved.replace(at, name.size(), folder);
        return resolved;
    }
    return path;
}

bool TVariablePath::ForceFileFolder(const std::string& filePath)
{
    const std::string folder = ExtractFileDir(filePath);
    return folder.empty() || DirectoryExists(folder) || ForceDirectories(folder);
}

const TVariablePath& VariablePath()
{
    static const TVariablePath paths;
    return paths;
}

// ---- routines ------------------------------------------------------------------------------

bool EnsureFolder(const std::string& base, const std::string& sub)
{
    const std::string folder = sub.empty() ? base : IncludeTrailingPathDelimiter(base) + sub;
    const std::string native = plat::ResolvePath(folder);
    return DirectoryExists(native) || ForceDirectories(native);
}

std::string ParentFolder(const std::string& relativePath)
{
    const std::size_t p = relativePath.find_last_of("\\/");
    if (p == std::string::npos || p == 0)
        return {};
    return relativePath.substr(0, p);
}

bool WriteRegistryText(const std::string& key, const std::string& name, const std::string& text)
{
    try {
        TRegistry registry(KEY_ALL_ACCESS);
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!registry.OpenKey("\\SOFTWARE\\" + key, true))
            return false;
        registry.WriteString(name, text);
        registry.CloseKey();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::string FileSha256(const std::string& path)
{
    QFile file(QString::fromStdString(plat::ResolvePath(path)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex().toStdString();
}

bool IsPlainUpdateEntry(const std::string& entry)
{
    if (entry.empty() || entry[0] == '\\' || entry[0] == '/' || (entry.size() >= 2 && entry[1] == ':'))
        return false;
    for (unsigned char c : entry)
        if (c < 0x20 || c == 0x7F)
            return false;
    std::size_t pos = 0;
    while (pos <= entry.size()) {
        std::size_t next = entry.find_first_of("\\/", pos);
        if (next == std::string::npos)
            next = entry.size();
        if (entry.compare(pos, next - pos, "..") == 0 && next - pos == 2)
            return false;
        pos = next + 1;
    }
    return true;
}

// ---- the mover -----------------------------------------------------------------------------

TFileMover::TFileMover(const std::string& folder) : TManager(folder), FSourceFolder(folder), FTargetFolder(folder)
{
    FHandle = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return MoverProc(msg, wParam, lParam); });
    ReadListInfo();
    FProductKey = CompanyID;
}

TFileMover::~TFileMover()
{
    if (FHandle)
        ::DestroyWindow(FHandle);
}

LRESULT TFileMover::MoverProc(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_FILEMOVERCANCEL)
        FRunning = false;
    return 0;
}

std::string TFileMover::ListFile() const
{
    return IncludeTrailingPathDelimiter(FSourceFolder) + FCurrentFiles;
}

void TFileMover::SetProduct(const std::string& productKey)
{
    FProductKey = productKey;
    const std::string key = FRegistryFolder + "\\" + FProductKey;
    auto read = [&](const char* name, const std::string& fallback) {
        try {
            TRegistry registry(KEY_READ);
            registry.SetRootKey(HKEY_LOCAL_MACHINE);
            if (!registry.OpenKeyReadOnly("\\SOFTWARE\\" + key))
                return fallback;
            const std::string value = registry.ReadString(name);
            return value.empty() ? fallback : value;
        } catch (const Exception&) {
            return fallback;
        }
    };
    Title = read("Title", "Zyl System");
    Version = read("Version", FListVersion);
}

void TFileMover::SetBackup(bool on)
{
    if (on == FBackup)
        return;
    FBackup = on;
    if (FBackup && !FBackupFolder.empty() && !DirectoryExists(FBackupFolder))
        ForceDirectories(FBackupFolder);
}

void TFileMover::SetSourceFolder(const std::string& folder)
{
    if (folder == FSourceFolder)
        return;
    FSourceFolder = folder;
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    ReadListInfo();
}

void TFileMover::SetTargetFolder(const std::string& folder)
{
    if (folder == FTargetFolder)
        return;
    FTargetFolder = folder;
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
}

void TFileMover::SetBackupFolder(const std::string& folder)
{
    if (folder == FBackupFolder)
        return;
    FBackupFolder = folder;
    if (FBackup && !folder.empty() && !DirectoryExists(folder))
        ForceDirectories(folder);
}

void TFileMover::ReadListInfo()
{
    TMemIniFile ini(plat::ResolvePath(ListFile()));
    CompanyID = ini.ReadString("common", "compid", "KVTR");
    Title = ini.ReadString("common", "cname", "");
    FListVersion = ini.ReadString("common", "version", FListVersion);
}

bool TFileMover::ListFiles(TStrings* list, int installType, int serialNo) const
{
    const std::string file = plat::ResolvePath(ListFile());
    if (!FileExists(file))
        return false;
    TMemIniFile ini(file);
    TStringList sections;
    ini.ReadSections(&sections);
    list->Clear();
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (SameText(section, "common"))
            continue;
        if (installType >= 0 && ini.ReadInteger(section, "installtype", -1) != installType)
            continue;
        if (serialNo >= 0 && ini.ReadInteger(section, "serialno", -1) != serialNo)
            continue;
        list->Add(section);
    }
    return true;
}

void TFileMover::Report(const std::string& entry, int kind, DWORD error)
{
    if (OnFileMoved)
        OnFileMoved(this, entry, kind, error);
}

void TFileMover::MoveFiles(const TStrings& list)
{
    FRunning = true;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string entry = list[i];
        try {
            MoveListedFile(entry);
        } catch (...) {
            FRunning = false;
            throw;
        }
        // The progress window paints and a cancel can arrive.
        Application->ProcessMessages();
        if (!FRunning) {
            Report(entry, filemoved::Cancelled, ERROR_REQUEST_ABORTED);
            return;
        }
    }
    ReadListInfo();
    Version = FListVersion;
    const std::string key = FRegistryFolder + "\\" + FProductKey;
    WriteRegistryText(key, "CompanyID", CompanyID);
    WriteRegistryText(key, "Title", Title);
    WriteRegistryText(key, "Version", Version);
    FRunning = false;
}

DWORD TFileMover::InstallFile(const std::string& entry, const std::string& source, const std::string& destination) const
{
    TMemIniFile ini(plat::ResolvePath(ListFile()));
    const std::string expected = NormalDigest(ini.ReadString(entry, kUpdateDigestKey, ""));
    if (expected.empty() || FileSha256(source) != expected)
        return ERROR_INVALID_DATA;
    // The new file is written whole beside the old one, checked once more and then renamed
    // over it: until the rename the old file stays as it was.
    const std::string temp = destination + ".update~";
    if (!::CopyFile(source, temp, FALSE))
        return GetLastError();
    if (FileSha256(temp) != expected) {
        DeleteFile(temp);
        return ERROR_INVALID_DATA;
    }
    if (!MoveFileEx(temp, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        const DWORD error = GetLastError();
        DeleteFile(temp);
        return error;
    }
    DeleteFile(source);
    return ERROR_SUCCESS;
}

void TFileMover::MoveListedFile(const std::string& entry)
{
    if (entry.empty())
        return;
    // Every place the entry names must stay inside its folder: the update's own, the program's
    // and the backup's.
    std::optional<std::string> destination;
    bool variable = false;
    if (IsPlainUpdateEntry(entry)) {
        const std::string resolved = VariablePath().ResolvePath(entry, variable);
        if (!variable)
            destination = plat::SafeJoin(FTargetFolder, entry);
        else if (plat::IsInsideFolder(FTargetFolder, resolved))
            destination = plat::ResolvePath(resolved);
    }
    const std::optional<std::string> source =
        destination ? plat::SafeJoin(FSourceFolder, entry) : std::optional<std::string>();
    const std::optional<std::string> backup =
        destination && FBackup ? plat::SafeJoin(FBackupFolder, entry) : std::optional<std::string>();
    if (!destination || !source || (FBackup && !backup)) {
        Report(entry, filemoved::Installed, ERROR_INVALID_NAME);
        return;
    }
    const std::string sub = ParentFolder(entry);
    if (!FileExists(*source)) {
        Report(entry, filemoved::Installed, ERROR_FILE_NOT_FOUND);
        return;
    }
    // Checked before anything is touched: a file the list does not vouch for changes nothing.
    {
        TMemIniFile ini(plat::ResolvePath(ListFile()));
        const std::string expected = NormalDigest(ini.ReadString(entry, kUpdateDigestKey, ""));
        if (expected.empty() || FileSha256(*source) != expected) {
            Report(entry, filemoved::Installed, ERROR_INVALID_DATA);
            return;
        }
    }
    if (FBackup) {
        // The old file is copied, not moved: it stays in place until the new one replaces it.
        EnsureFolder(FBackupFolder, sub);
        DWORD error = ERROR_SUCCESS;
        if (!FileExists(*destination))
            error = ERROR_FILE_NOT_FOUND;
        else if (!::CopyFile(*destination, *backup, FALSE))
            error = GetLastError();
        Report(entry, filemoved::BackedUp, error);
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) {
            // Without its backup the old file is not given up.
            Report(entry, filemoved::Installed, error);
            return;
        }
    }
    if (variable)
        TVariablePath::ForceFileFolder(*destination);
    else
        EnsureFolder(FTargetFolder, sub);
    Report(entry, filemoved::Installed, InstallFile(entry, *source, *destination));
}

void TFileMover::Run()
{
    TStringList list;
    if (ListFiles(&list, -1, -1))
        MoveFiles(list);
}
