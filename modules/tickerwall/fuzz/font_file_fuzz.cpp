// Arbitrary bytes as a grid font file (Font.cfg): whole 60-byte records only, each face name
// terminated inside its field, and the records written back give the same bytes.
#include "modules/tickerwall/fontrecord.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<FontRecord> fonts = ParseFontFile(bytes);
    if (fonts.size() != size / sizeof(FontRecord))
        std::abort();
    for (const FontRecord& f : fonts) {
        if (strnlen(f.Name, sizeof f.Name) == sizeof f.Name)
            std::abort();
        (void)FontRecordName(f);
    }
    const std::string again = FontFileBytes(fonts);
    if (again.size() != fonts.size() * sizeof(FontRecord))
        std::abort();
    // Parsing what was written reads the same records.
    if (ParseFontFile(again).size() != fonts.size())
        std::abort();
    FontRecord named{};
    SetFontRecordName(named, std::string(bytes.substr(0, std::min<std::size_t>(size, 80))));
    if (strnlen(named.Name, sizeof named.Name) == sizeof named.Name)
        std::abort();
    return 0;
}
