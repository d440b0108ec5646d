// FontRecord: one grid font of the boards as the font files keep it. Font.cfg (the user's fonts)
// and dFont.cfg (the shipped defaults) are plain sequences of these 60-byte records, no header,
// little-endian; a record belongs to the grid control whose Tag it carries. The face name is
// kept in the code page of the original files (950), so the files stay exchangeable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FontRecord {
    std::int32_t Tag;
    std::int32_t Color; // TColor
    std::int32_t Size; // points
    char Name[32]; // zero-terminated face name, code page 950
    std::int32_t Bold;
    std::int32_t Italic;
    std::int32_t Underline;
    std::int32_t StrikeOut;
};
static_assert(sizeof(FontRecord) == 60);
static_assert(offsetof(FontRecord, Name) == 12);
static_assert(offsetof(FontRecord, Bold) == 44);
static_assert(offsetof(FontRecord, StrikeOut) == 56);

// The records of a font file's bytes in file order; a short record at the end is ignored.
std::vector<FontRecord> ParseFontFile(std::string_view bytes);
// The bytes of a font file holding the records in order.
std::string FontFileBytes(const std::vector<FontRecord>& fonts);

// The face name as UTF-8, and set from UTF-8 (cut to the field without splitting a character,
// always zero-terminated).
std::string FontRecordName(const FontRecord& record);
void SetFontRecordName(FontRecord& record, const std::string& utf8Name);
