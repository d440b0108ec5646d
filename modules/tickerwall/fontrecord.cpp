#include "modules/tickerwall/fontrecord.h"

#include "common/records/codepagetext.h"

#include "platform/core/textcodec.h"

#include <cstring>

std::vector<FontRecord> ParseFontFile(std::string_view bytes)
{
    std::vector<FontRecord> fonts;
    fonts.reserve(bytes.size() / sizeof(FontRecord));
    for (std::size_t at = 0; at + sizeof(FontRecord) <= bytes.size(); at += sizeof(FontRecord)) {
        FontRecord record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        // A name that fills its field gets its terminator here, so nothing reads past it.
        record.Name[sizeof record.Name - 1] = '\0';
        fonts.push_back(record);
    }
    return fonts;
}

std::string FontFileBytes(const std::vector<FontRecord>& fonts)
{
    std::string bytes(fonts.size() * sizeof(FontRecord), '\0');
    if (!fonts.empty())
        std::memcpy(bytes.data(), fonts.data(), bytes.size());
    return bytes;
}

std::string FontRecordName(const FontRecord& record)
{
    return plat::Cp950ToUtf8(records::FieldView(record.Name));
}

void SetFontRecordName(FontRecord& record, const std::string& utf8Name)
{
    std::memset(record.Name, 0, sizeof record.Name);
    std::string bytes = plat::Utf8ToCp950(utf8Name);
    // Cut at a character boundary: a lead byte (0x81-0xFE) takes its trail byte with it.
    std::size_t keep = 0;
    while (keep < bytes.size()) {
        const std::size_t width = static_cast<unsigned char>(bytes[keep]) >= 0x81 ? 2 : 1;
        if (keep + width > sizeof record.Name - 1)
            break;
        keep += width;
    }
    std::memcpy(record.Name, bytes.data(), keep);
}
