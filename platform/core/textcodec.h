// Text encodings at the edges: the quote and order servers speak code page 950 (Traditional
// Chinese), a simplified-Chinese terminal shows code page 936, Qt and our files use UTF-8.
// Conversions never fail: a byte or character that cannot be converted becomes '?' in the target
// and the conversion goes on. All functions are thread-safe.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

PLAT_API std::string Cp950ToUtf8(std::string_view cp950);
PLAT_API std::string Utf8ToCp950(std::string_view utf8);
PLAT_API std::string Cp936ToUtf8(std::string_view cp936);
PLAT_API std::string Utf8ToCp936(std::string_view utf8);

PLAT_API std::u16string Cp950ToUtf16(std::string_view cp950);
PLAT_API std::string Utf16ToCp950(std::u16string_view utf16);
PLAT_API std::u16string Cp936ToUtf16(std::string_view cp936);
PLAT_API std::string Utf16ToCp936(std::u16string_view utf16);
PLAT_API std::u16string Utf8ToUtf16(std::string_view utf8);
PLAT_API std::string Utf16ToUtf8(std::u16string_view utf16);

// Byte-wise rules that respect double-byte characters (both code pages share the lead-byte range).
// True for a byte that starts a double-byte character (0x81-0xFE).
inline bool Cp950LeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}
inline bool Cp950LeadByte(char c)
{
    return Cp950LeadByte(static_cast<unsigned char>(c));
}
// The longest prefix of at most width bytes that does not end in half a character (a lone lead
// byte at the end of the text counts as half a character).
PLAT_API std::string Cp950CutToWidth(std::string_view text, std::size_t width);
// ASCII letters to upper case, leaving both bytes of every double-byte character alone.
PLAT_API std::string Cp950UpperCase(std::string_view text);

} // namespace plat
