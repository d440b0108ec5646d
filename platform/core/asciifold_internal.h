// Private to the platform core: ASCII-only case folding for file, library and registry names,
// which compare without case whatever the locale (double-byte text keeps its bytes).
#pragma once

#include <algorithm>
#include <string>

namespace plat::detail {

inline char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string Folded(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), FoldAscii);
    return s;
}

} // namespace plat::detail
