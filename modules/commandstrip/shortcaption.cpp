#include "modules/commandstrip/shortcaption.h"

#include "platform/core/textcodec.h"

#include <algorithm>

std::string ShortenCaption(const std::string& text, int limit, const std::string& suffix)
{
    limit = std::max(limit, 3);
    const std::string tail = plat::Utf8ToCp950(suffix.empty() ? std::string(" ...") : suffix);
    const std::string bytes = plat::Utf8ToCp950(text);
    if (static_cast<int>(bytes.size()) <= limit)
        return text;
    const int room = std::max(0, limit - static_cast<int>(tail.size()));
    // The last blank at or before byte `room` (1-based) ends the kept part.
    int c = room;
    while (c > 0 && bytes[static_cast<std::size_t>(c - 1)] != ' ')
        --c;
    std::string kept;
    if (c > 0) {
        kept = bytes.substr(0, static_cast<std::size_t>(c - 1));
    } else {
        // No blank: the room's bytes, one more when the last one starts a double-byte character.
        std::size_t n = 0;
        while (n < static_cast<std::size_t>(room) && n < bytes.size())
            n += plat::Cp950LeadByte(bytes[n]) && n + 1 < bytes.size() ? 2 : 1;
        kept = bytes.substr(0, n);
    }
    return plat::Cp950ToUtf8(kept + tail);
}
