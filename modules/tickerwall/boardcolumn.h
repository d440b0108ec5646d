// TBoardColumn: one column of a board page, a fixed block that column lists hand to the field
// editor and take back from it, so its layout is binding: 56 bytes where pointers are four bytes
// wide (the field definition at 52), and on this 64-bit build the pointer slot is eight bytes
// wide and aligned, which gives 64 bytes with the definition at 56. The record holds a pointer,
// so it is never written to a file as a memory image.
#pragma once

#include <cstddef>
#include <cstdint>

namespace records {
struct TSymbolFieldDef;
} // namespace records

struct TBoardColumn {
    std::uint8_t Reserved[8]; // zero
    char BoardName[20]; // the section the column was read from
    char FieldKey[20]; // the quote field key (NAME, LAST, TRADEINFO, ...)
    std::int32_t Index; // column position; a negative position hides the column
    const records::TSymbolFieldDef* Field; // definition of FieldKey, null for an unknown key
};

static_assert(offsetof(TBoardColumn, BoardName) == 8);
static_assert(offsetof(TBoardColumn, FieldKey) == 28);
static_assert(offsetof(TBoardColumn, Index) == 48);
static_assert(sizeof(void*) == 8 ? offsetof(TBoardColumn, Field) == 56 : offsetof(TBoardColumn, Field) == 52);
static_assert(sizeof(void*) == 8 ? sizeof(TBoardColumn) == 64 : sizeof(TBoardColumn) == 56);

// A zeroed column with its texts cut to their fields (never inside a character) and the field
// definition of the key looked up.
TBoardColumn* NewBoardColumn(const char* boardName, const char* fieldKey, std::int32_t index);
