// The program update's file mover: installs the files a delivered list (CurrentFiles.ini) names
// from the update folder into the program folder, keeping a copy of each file it replaces in the
// backup folder, reports every step through OnFileMoved, and records the product's title and
// version in the registry once every entry was handled.
//
// A delivery is downloaded code, so an entry is installed only when it stays inside the program
// folder and the file matches the SHA-256 digest its section gives (key "sha256"); a file replaces
// the old one by an atomic copy-and-rename, so a failed step leaves the old file as it was.
#pragma once

#include "common/base/manager.h"
#include "platform/core/winmessages.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TStrings;
class TFileMover;

// Posted to the mover's hidden window: cancels a running move after the current entry.
inline constexpr UINT WM_FILEMOVERCANCEL = WM_USER + 1;

// What OnFileMoved reports.
namespace filemoved {
inline constexpr int Cancelled = 0; // the run stopped after this entry (error 1235)
inline constexpr int Installed = 1; // the file reached its destination
inline constexpr int BackedUp = 2; // the replaced file was kept in the backup folder
} // namespace filemoved

// The key of a file section that holds the file's SHA-256 digest (64 hex digits).
inline constexpr const char* kUpdateDigestKey = "sha256";

using TFileMovedEvent = std::function<void(TFileMover* mover, const std::string& entry, int kind, DWORD error)>;

// The shell folders an update entry may begin with ("%CSIDL_SYSTEM%\..."), as this machine has
// them: only those with a folder here are listed, in the fixed order of the names.
class TVariablePath {
public:
    TVariablePath();

    // name=folder lines of the resolved variables, in order.
    const std::vector<std::pair<std::string, std::string>>& Lines() const { return FLines; }
    // The folder of each of the fifteen names, in order; empty when not resolved.
    const std::vector<std::string>& Folders() const { return FFolders; }

    // The first listed variable that occurs in path replaced by its folder; found false (and the
    // path unaltered) when none occurs.
    std::string ResolvePath(const std::string& path, bool& found) const;
    // True when the folder part of the file path exists or could be made.
    static bool ForceFileFolder(const std::string& filePath);

private:
    std::vector<std::pair<std::string, std::string>> FLines;
    std::vector<std::string> FFolders;
};

// The program-wide folder variables, built on first use.
const TVariablePath& VariablePath();

class TFileMover : public TManager {
public:
    explicit TFileMover(const std::string& folder);
    ~TFileMover() override;

    // The product's key under the registry folder; Title and Version as the registry has them.
    void SetProduct(const std::string& productKey);
    void SetBackup(bool on);
    void SetSourceFolder(const std::string& folder);
    void SetTargetFolder(const std::string& folder);
    void SetBackupFolder(const std::string& folder);

    // compid, cname and version of the list's [common].
    void ReadListInfo();
    // The file sections of the list in file order, filtered by install type and serial number
    // when either is 0 or more; false when the list file does not exist.
    bool ListFiles(TStrings* list, int installType, int serialNo) const;
    void MoveFiles(const TStrings& list);
    void MoveListedFile(const std::string& entry);
    // Every listed file, when the list exists.
    void Run();

    // The hidden window that takes the cancel message.
    HWND Handle() const { return FHandle; }
    bool Running() const { return FRunning; }
    bool Backup() const { return FBackup; }
    const std::string& RegistryFolder() const { return FRegistryFolder; }
    const std::string& ProductKey() const { return FProductKey; }
    const std::string& SourceFolder() const { return FSourceFolder; }
    const std::string& TargetFolder() const { return FTargetFolder; }
    const std::string& BackupFolder() const { return FBackupFolder; }
    const std::string& CurrentFilesName() const { return FCurrentFiles; }
    const std::string& UpdatedFilesName() const { return FUpdatedFiles; }
    const std::string& ListVersion() const { return FListVersion; }
    std::string ListFile() const;

    std::string Version;
    std::string Title;
    std::string CompanyID;
    TFileMovedEvent OnFileMoved;

private:
    LRESULT MoverProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void Report(const std::string& entry, int kind, DWORD error);
    // Installs source over destination after checking its digest; 0 or the error.
    DWORD InstallFile(const std::string& entry, const std::string& source, const std::string& destination) const;

    bool FRunning = false;
    bool FBackup = false;
    std::string FRegistryFolder = "Zyl System";
    std::string FProductKey;
    std::string FSourceFolder;
    std::string FTargetFolder;
    std::string FBackupFolder;
    std::string FCurrentFiles = "CurrentFiles.ini";
    std::string FUpdatedFiles = "UpdatedFiles.ini";
    std::string FListVersion = "1.0.0.0";
    HWND FHandle = 0;
};

// Creates base\sub (or base when sub is empty) with every missing parent.
bool EnsureFolder(const std::string& base, const std::string& sub);
// The part of a relative path before its last "\" or "/"; empty when there is none or it is the
// first character.
std::string ParentFolder(const std::string& relativePath);
// Writes a string value under HKEY_LOCAL_MACHINE\SOFTWARE\key, creating the key; false when the
// registry could not be written.
bool WriteRegistryText(const std::string& key, const std::string& name, const std::string& text);
// The lower-case hex SHA-256 digest of a file; empty when it cannot be read.
std::string FileSha256(const std::string& path);
// An entry of an update list that may name a file under a folder: not empty, relative, without
// a ".." component, NUL or control characters.
bool IsPlainUpdateEntry(const std::string& entry);
