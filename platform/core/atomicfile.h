// Whole-file reads and the atomic rewrite that every settings or data file goes through:
// the new content goes to a temporary file beside the target, then replaces it by rename,
// so a crash or a full disk never leaves a half-written file behind.
#pragma once

#include "platform/core/export.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The whole file as bytes, or nothing when it cannot be read.
PLAT_API std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes data to path atomically; creates missing parent folders. False (and errno) on failure,
// in which case the old file is untouched.
PLAT_API bool WriteFileAtomic(const std::string& path, std::string_view data);

} // namespace plat
