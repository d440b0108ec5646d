// Files and folders as the code names them. Every function takes "/" or "\" as separator, and a
// path whose components differ from the disk only in letter case finds the existing entry.
// Failures return false (or -1) and set the last error to the Windows error number.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// --- Existence and folders ------------------------------------------------------------------
PLAT_API bool FileExists(const std::string& name); // a file (not a folder)
PLAT_API bool DirectoryExists(const std::string& name); // a folder
PLAT_API bool ForceDirectories(const std::string& dir); // creates dir with every missing parent
PLAT_API bool CreateDir(const std::string& dir); // one level; false when it exists
PLAT_API bool RemoveDir(const std::string& dir); // an empty folder

// --- Files -----------------------------------------------------------------------------------
PLAT_API bool DeleteFile(const std::string& name);
// Renames a file or folder; fails (ERROR_ALREADY_EXISTS) when the new name exists.
PLAT_API bool RenameFile(const std::string& oldName, const std::string& newName);
// Copies contents, permission bits and modification time. The target appears whole or not at all.
// With failIfExists, an existing target is an error (ERROR_FILE_EXISTS, 80).
PLAT_API BOOL CopyFile(const std::string& source, const std::string& target, BOOL failIfExists);
// Moves a file; with MOVEFILE_REPLACE_EXISTING an existing target file is replaced. A move to
// another file system copies and then deletes the source.
PLAT_API BOOL MoveFileEx(const std::string& source, const std::string& target, DWORD flags);
PLAT_API BOOL MoveFile(const std::string& source, const std::string& target);

// Size in bytes, -1 when the file does not exist.
PLAT_API std::int64_t FileSize(const std::string& name);
// Last modification time as a date-time value (days since 1899-12-30, local time); false when
// the file does not exist.
PLAT_API bool FileAge(const std::string& name, double& dateTime);

// --- Path text (no disk access; "\" and "/" both count as delimiters) ----------------------
PLAT_API std::string ExtractFilePath(const std::string& name); // up to and with the last delimiter
PLAT_API std::string ExtractFileDir(const std::string& name); // the same without the delimiter
PLAT_API std::string ExtractFileName(const std::string& name);
PLAT_API std::string ExtractFileExt(const std::string& name); // with the dot; empty when none
PLAT_API std::string ChangeFileExt(const std::string& name, const std::string& ext);
PLAT_API std::string IncludeTrailingPathDelimiter(const std::string& path);
PLAT_API std::string ExcludeTrailingPathDelimiter(const std::string& path);
// An absolute path with "/" separators, "." and ".." folded away (relative to the working folder).
PLAT_API std::string ExpandFileName(const std::string& name);

namespace plat {

struct FileEntry {
    std::string name; // file name only
    std::int64_t size = 0; // bytes (0 for folders)
    double time = 0; // modification time as a date-time value
    bool directory = false;
};

enum class ListKind { Files, Folders, Both };

// The entries of folder whose names match mask ('*' and '?' wildcards, letter case ignored;
// "*.*" also matches names without a dot), sorted by name ignoring case. "." and ".." never appear.
PLAT_API std::vector<FileEntry> ListEntries(const std::string& folder, const std::string& mask = "*",
                                            ListKind kind = ListKind::Files);
// Names only.
PLAT_API std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask = "*");
PLAT_API std::vector<std::string> ListFolders(const std::string& folder, const std::string& mask = "*");
// The wildcard rule used by the listings.
PLAT_API bool MatchesMask(const std::string& name, const std::string& mask);

// Modification time of a file as a date-time value; nothing when the file does not exist.
PLAT_API std::optional<double> FileTime(const std::string& name);
// Converts a Unix time with nanoseconds into a local date-time value.
PLAT_API double UnixTimeToDateTime(std::int64_t seconds, long nanoseconds = 0);

// Guards for file names built from server data or settings: a name joined to a folder must stay
// inside it. IsInsideFolder is true when path, after folding "." and ".." and following the
// links of its existing part, lies in folder (or is the folder). SafeJoin joins folder and a
// relative name ("\" accepted) and refuses (nothing) an empty or absolute name, a ".." component
// and a link that leads out of the folder.
PLAT_API bool IsInsideFolder(const std::string& folder, const std::string& path);
PLAT_API std::optional<std::string> SafeJoin(const std::string& folder, const std::string& name);

} // namespace plat
