// A fuzz target's own folder under the temporary folder. Under the stand-alone driver that is a
// folder of the run itself, removed when the run ends however it ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzfolder {

// Made as <temporary folder>/<prefix>XXXXXX; the temporary folder itself when it cannot be made.
inline std::string Make(const char* prefix)
{
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::string pattern = (temp / (std::string(prefix) + "XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? pattern : temp.string();
}

} // namespace fuzzfolder
