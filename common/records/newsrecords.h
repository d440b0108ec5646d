// The news store's records, read in place by the news windows: a headline, a category and an
// entry of a category's headline list (also the entry of a symbol's relation file). Each is
// also the byte image of its file, little-endian; texts are code page 950.
#pragma once

#include <cstddef>
#include <cstdint>

namespace records {

// A headline (140 bytes; a slot of the ".nhl" files). News id 0 marks an empty slot.
struct TNewsHeader {
    std::uint32_t NewsId; // 0
    std::uint32_t Date; // 4: yyyymmdd
    std::uint32_t Time; // 8: hhmmss
    char Title[128]; // 12: at most 127 characters
};
static_assert(sizeof(TNewsHeader) == 140);
static_assert(offsetof(TNewsHeader, Title) == 12);

// A category (92 bytes; the records of "NewsCate.dat"). The last word stood for the category's
// headline list in memory; the store keeps that list apart and leaves the word 0.
struct TNewsCategory {
    char Code[16]; // 0: NUL-terminated; the sort key (byte order)
    char Name[64]; // 16: at most 63 characters
    std::uint32_t Number; // 80: the category message's first number
    std::uint32_t Serial; // 84
    std::uint32_t ListSlot; // 88: 0
};
static_assert(sizeof(TNewsCategory) == 92);
static_assert(offsetof(TNewsCategory, Serial) == 84);

// An entry of a headline list (28 bytes; "CateCont.dat" and the ".nid" relation files, where
// the code is the symbol's).
struct TNewsListEntry {
    std::uint32_t Date; // 0
    std::uint32_t Time; // 4
    std::uint32_t NewsId; // 8
    char Code[16]; // 12
};
static_assert(sizeof(TNewsListEntry) == 28);

} // namespace records
