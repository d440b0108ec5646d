// Whole-file reads and the atomic rewrite that every settings or data file goes through:
// the new content goes to a temporary file beside the target, then replaces it by rename,
// so a crash or a full disk never leaves a half-written file behind.
#pragma once

#include "platform/core/export.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The whole file as bytes, or nothing when it cannot be read.
PLAT_API std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes data to path atomically; creates missing parent folders. The folder is synced after
// the rename, so the new name survives a power cut. False (and errno) on failure, in which case
// the old file is untouched.
PLAT_API bool WriteFileAtomic(const std::string& path, std::string_view data);

// A copy of a damaged file beside it, "<path>.damaged" (an older copy replaced), before the
// file is read as what could be read or rewritten with defaults; the copy's path, or "" when
// the file cannot be read or the copy not written.
PLAT_API std::string KeepDamagedCopy(const std::string& path);

// Whether name is that of a temporary file an atomic save or a file copy makes beside its target
// ("FrameInfo.ini.tmpA1b2C3", "x.dat.copy-A1b2C3").
PLAT_API bool IsSaveTemporary(std::string_view name);
// Removes the temporaries that saves cut short by a kill left in folder and its sub-folders (links
// are not followed); the paths removed. Only for a folder no other process saves into now.
PLAT_API std::vector<std::string> RemoveSaveTemporaries(const std::string& folder);

} // namespace plat
