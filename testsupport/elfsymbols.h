// What a built library exports: the names its ELF dynamic symbol table defines.
#pragma once

#include <set>
#include <string>

namespace plat::test {

// Names the file defines in its dynamic symbol table (global or weak, not undefined); empty for a
// file that is not a 64-bit ELF object.
std::set<std::string> DefinedDynamicSymbols(const std::string& path);

} // namespace plat::test
