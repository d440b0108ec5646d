// Comparisons of the kernel's fixed text fields. A field ends at its first NUL or at its whole
// width, and is compared byte for byte.
#pragma once

#include <cstddef>
#include <cstring>

namespace fieldcompare {

// A field against a key text; a null text reads as empty.
template <std::size_t N>
bool FieldIs(const char (&field)[N], const char* text)
{
    const char* t = text ? text : "";
    const std::size_t n = strnlen(field, N);
    return std::strlen(t) == n && std::memcmp(field, t, n) == 0;
}

// Two fields hold the same text, whatever their widths.
template <std::size_t N, std::size_t M>
bool SameText(const char (&a)[N], const char (&b)[M])
{
    const std::size_t na = strnlen(a, N);
    const std::size_t nb = strnlen(b, M);
    return na == nb && std::memcmp(a, b, na) == 0;
}

// Two fields agree over the narrower one's width: when the narrower field is filled to its width
// (no NUL), a longer text in the wider field that begins with it still matches.
template <std::size_t N, std::size_t M>
bool SameWithinNarrower(const char (&a)[N], const char (&b)[M])
{
    return std::strncmp(a, b, N < M ? N : M) == 0;
}

} // namespace fieldcompare
