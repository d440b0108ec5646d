// A report grid's record as the order data store keeps it: its font block and the grid record
// whose pool the order windows draw their report boards from.
#pragma once

#include <cstddef>
#include <cstdint>

class TFont;
class TList;

namespace records {

// The font of a grid as its record and its files hold it; the name is code page 950.
struct TGridFontBlock {
    char FontName[30];
    std::uint8_t Charset;
    std::uint8_t Padding;
    std::int32_t Color;
    std::int32_t Size;
    std::uint8_t Bold;
    std::uint8_t Italic;
    std::uint8_t StrikeOut;
    std::uint8_t Underline;
};
static_assert(sizeof(TGridFontBlock) == 44);

// One report grid. The first 76 bytes are the head of the per-grid file as they stand; the file
// continues with 4 unused bytes and the column count.
struct TAG_CGRIDCFG {
    std::uint8_t GridNo;
    char GridCName[31];
    TGridFontBlock Font;
    TFont* FontObj;
    TList* Columns; // column descriptors; the first byte of each is the column kind
};
static_assert(offsetof(TAG_CGRIDCFG, Font) == 32);
static_assert(offsetof(TAG_CGRIDCFG, Font) + offsetof(TGridFontBlock, Bold) == 72);

} // namespace records
