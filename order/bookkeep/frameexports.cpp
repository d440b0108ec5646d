#include "order/bookkeep/frameexports.h"

#include "common/bindings/bookkeeptext.h"
#include "platform/core/textcodec.h"

#include <cstring>

namespace {

// True for a text made of whole UTF-8 sequences.
bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// The longest prefix of at most width bytes that ends on a whole UTF-8 character.
std::string Utf8Cut(const std::string& text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    std::size_t cut = width;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace

char* CopyOutText(const std::string& text, char* buffer)
{
    static char shared[BookKeepTextCapacity];
    char* out = buffer ? buffer : shared;
    // Texts of the exports are UTF-8; a few still come in the servers' code page.
    const std::string cut =
        IsUtf8(text) ? Utf8Cut(text, BookKeepTextCapacity - 1) : plat::Cp950CutToWidth(text, BookKeepTextCapacity - 1);
    std::memcpy(out, cut.data(), cut.size());
    out[cut.size()] = '\0';
    return out;
}
