// Whole-file reads and the atomic rewrite that every settings or data file goes through:
// the new content goes to a temporary file beside the target, then replaces it by rename,
// so a crash or a full disk never leaves a half-written file behind.
#pragma once

#include "platform/core/export.h"

#include <chrono>
#include <optional>
#include <stop_token>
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

// Whether name is that of a temporary file an atomic save, a file copy or a settings package
// makes beside its target ("FrameInfo.ini.tmpA1b2C3", "x.dat.copy-A1b2C3", "x.ini.part4711").
PLAT_API bool IsSaveTemporary(std::string_view name);
// Removes the temporaries that saves cut short by a kill left in folder and its sub-folders (links
// are not followed); the paths removed. Only for a folder no other process saves into now. Only
// temporaries last written before `before` go, so a walk beside this process's own saves (whose
// temporaries are newer) leaves theirs alone; the walk ends early once `stop` is asked. Without
// subFolders only the folder's own files are looked at.
PLAT_API std::vector<std::string>
RemoveSaveTemporaries(const std::string& folder,
                      std::chrono::system_clock::time_point before = std::chrono::system_clock::time_point::max(),
                      std::stop_token stop = {}, bool subFolders = true);
// Now as the file system stamps files: a file written after this call is never stamped before it
// (file times come from the coarse clock, which can lag the precise one by a few milliseconds).
PLAT_API std::chrono::system_clock::time_point FileClockNow();

} // namespace plat
