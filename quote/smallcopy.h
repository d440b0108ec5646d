// Copies of a few dozen bytes (a frame, an update list) inline: memcpy's call and its dispatch
// on the size cost as much as such a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads and writes exactly n bytes, in overlapping moves of 16, 8 or 4; to and from do not
// overlap.
inline void CopySmall(void* to, const void* from, std::size_t n)
{
    auto* d = static_cast<std::uint8_t*>(to);
    const auto* s = static_cast<const std::uint8_t*>(from);
    auto move = [&]<std::size_t size>(std::size_t at) {
        std::uint8_t chunk[size];
        std::memcpy(chunk, s + at, size);
        std::memcpy(d + at, chunk, size);
    };
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16)
            move.template operator()<16>(i);
        move.template operator()<16>(n - 16);
    } else if (n >= 8) {
        move.template operator()<8>(0);
        move.template operator()<8>(n - 8);
    } else if (n >= 4) {
        move.template operator()<4>(0);
        move.template operator()<4>(n - 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            d[i] = s[i];
    }
}
