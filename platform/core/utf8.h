// UTF-8 decoding and encoding of single code points.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Decodes the code point at s[i] and moves i past it. An invalid byte decodes as itself plus
// 0xDC00 and moves one byte, so no input is lost; callers that must tell it apart check for a
// single consumed byte of 0x80 or above.
PLAT_API char32_t DecodeUtf8(std::string_view s, size_t& i);

// Appends cp to out as UTF-8 (one to four bytes).
PLAT_API void AppendUtf8(std::string& out, char32_t cp);

} // namespace plat
