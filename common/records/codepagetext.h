// CodePageText: text as the quote and order servers' records hold it, in code page 950 (or 936
// after the simplified-Chinese conversion of a terminal set to simplified Chinese). Kept apart
// from UTF-8 std::string by type; convert it where it reaches a widget or a UTF-8 file
// (plat::Cp950ToUtf8, plat::Cp936ToUtf8). Digits, signs and Latin letters read the same in
// every encoding, so numbers printed by the wrappers compare directly.
#pragma once

#include "platform/core/textcodec.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace records {

struct CodePageText {
    std::string bytes;

    CodePageText() = default;
    explicit CodePageText(std::string text) : bytes(std::move(text)) { }

    bool empty() const { return bytes.empty(); }
    std::size_t size() const { return bytes.size(); }
    const char* c_str() const { return bytes.c_str(); }

    friend bool operator==(const CodePageText& a, const CodePageText& b) { return a.bytes == b.bytes; }
    friend bool operator==(const CodePageText& a, std::string_view b) { return a.bytes == b; }
};

// A record's fixed text field of width bytes, up to its first NUL or its whole width, as a view
// without a copy; a null field reads as empty.
inline std::string_view FieldView(const char* field, std::size_t width)
{
    return field ? std::string_view(field, strnlen(field, width)) : std::string_view();
}

// The same for a field the caller holds as an array: its width is the array's.
template <std::size_t N>
inline std::string_view FieldView(const char (&field)[N])
{
    return FieldView(field, N);
}

// The same field as its bytes, for code that builds or keeps plain strings.
inline std::string FieldString(const char* field, std::size_t width)
{
    return std::string(FieldView(field, width));
}

template <std::size_t N>
inline std::string FieldString(const char (&field)[N])
{
    return std::string(FieldView(field));
}

// The same field as code-page text.
template <std::size_t N>
inline CodePageText FieldText(const char (&field)[N])
{
    return CodePageText(FieldString(field));
}

// A text into a fixed field, cut to the field without splitting a double-byte character; the
// rest of the field is zeroed, so the field always ends with a NUL.
template <std::size_t N>
inline void PutField(char (&field)[N], std::string_view text)
{
    const std::string cut = plat::Cp950CutToWidth(text, N - 1);
    std::memcpy(field, cut.data(), cut.size());
    std::memset(field + cut.size(), 0, N - cut.size());
}

// A record's text held by pointer; null reads as empty.
inline CodePageText PointerText(const char* text)
{
    return CodePageText(text ? std::string(text) : std::string());
}

} // namespace records
