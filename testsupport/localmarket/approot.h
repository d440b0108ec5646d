// A fresh application root for running the whole terminal from the build, as a new user gets it,
// and finding the DeskHost that runs from it; shared by the run command's end-to-end test and
// the terminal benchmark.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace localmarket {

// Lays out `to` from the build's application root (its programs, libraries and drawn pictures
// hard-linked where the file system allows, else copied; logs and temporary files left behind)
// and the settings files as the source tree ships them (`shipped`).
void LayOutAppRoot(const std::filesystem::path& build, const std::filesystem::path& shipped,
                   const std::filesystem::path& to);

// The DeskHost process whose working folder is root (the start script runs it there), or 0.
pid_t HostPidOfRoot(const std::filesystem::path& root);

// A whole file's bytes ("" when it cannot be read).
std::string ReadWholeFile(const std::filesystem::path& file);

} // namespace localmarket
