// Cutting a UTF-8 text to a byte limit without splitting a character.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// The first n bytes of text, stepped back so that no UTF-8 character is split.
inline std::string CutText(const char* text, std::size_t n)
{
    std::size_t length = strnlen(text, n);
    if (length == n && text[length] != '\0')
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    return std::string(text, length);
}
