// Files named by settings (catalogue, auto-run list) are joined to their folder and must stay
// inside it: no absolute names, no "..", no link that leads out.
#pragma once

#include <optional>
#include <string>

// folder + name when the result lies inside folder; nothing otherwise.
std::optional<std::string> FileInsideFolder(const std::string& folder, const std::string& name);
// The library file a name in folder loads (".dll" as ".so", a newer "3" build preferred, letter
// case as found), when it lies inside folder; nothing otherwise.
std::optional<std::string> LibraryInsideFolder(const std::string& folder, const std::string& name);
