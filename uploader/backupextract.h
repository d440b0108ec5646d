// Unpacking a backup package that came from the service. The package is outside input from a
// peer that proves nothing about itself, so every stored name must be a plain relative path
// (no absolute name, drive letter, backslash or "..", no link), the members' count and sizes
// are capped, and the files go to a staging folder first and are moved into place only when
// the whole package unpacked.
#pragma once

#include <cstdint>
#include <string>

struct TBackupExtract {
    bool Ok = false;
    int Files = 0;
    std::string Error; // what was refused, for the log and the status line
};

inline constexpr std::uint64_t MaxBackupBytes = 256ULL * 1024 * 1024; // all members together
inline constexpr int MaxBackupMembers = 4096;

// True for a stored name that may be unpacked: relative, "/"-separated, no "." or ".."
// component, no backslash or ":" and no empty component.
bool SafeMemberName(const std::string& name);

// Unpacks the zip archive at zipPath into folder (made when missing). Nothing is written into
// the folder unless every member is acceptable and unpacked.
TBackupExtract ExtractBackup(const std::string& zipPath, const std::string& folder,
                             std::uint64_t maxBytes = MaxBackupBytes, int maxMembers = MaxBackupMembers);
