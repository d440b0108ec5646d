// BookKeep's report colour table as GetSystemColorPtr hands it out: the order settings dialog
// lists its entries and changes their colours in place before vSaveSystemColor writes them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// One colour entry; texts are code page 950, NUL-terminated and cut on a character boundary.
struct _kmClientPalette_ {
    char section[20];
    char key[30];
    char caption[30];
    std::int32_t fontColor;
    std::int32_t backColor;
};
static_assert(sizeof(_kmClientPalette_) == 88);

// The collection is keyed by the colour name (code page 950).
using TSystemColorMap = std::map<std::string, _kmClientPalette_>;
