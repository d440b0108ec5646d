/*
 * Splits a text in a single forward pass, taking one item per round and then the blanks and
 * delimiter behind it. Both item loops advance by CharWidth, which keeps double-byte characters
 * whole.
 */
#include "common/base/delimitedtext.h"

#include "platform/core/textcodec.h"

namespace {

bool Blank(char c)
{
    // Without the cast, bytes above 7F would be negative where char is signed and would count as
    // blanks.
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

// Width of the character at pos: 2 for a lead byte with its second byte, else 1.
std::size_t CharWidth(std::string_view text, std::size_t pos)
{
    // A lead byte with nothing after it counts as one, so the position never passes the end.
    return plat::Cp950LeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

} // namespace

std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter, char quote)
{
    // A NUL ends the text as it ends a C string.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> items;
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n && Blank(text[p]))
        ++p;
    while (p < n) {
        std::string item;
        if (text[p] == quote) {
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        item.push_back(quote);
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                const std::size_t w = CharWidth(text, p);
                item.append(text.substr(p, w));
                p += w;
            }
        } else {
            const std::size_t start = p;
            while (p < n && !Blank(text[p]) && text[p] != delimiter)
                p += CharWidth(text, p);
            if (p > n)
                p = n;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (p < n && Blank(text[p]))
            ++p;
        if (p < n && text[p] == delimiter) {
            // Nothing follows this delimiter, so the outer loop would end without the last item:
            // "a|" gives "a" and "". With a blank after it, "a| " gives only "a".
            if (p + 1 >= n)
                items.emplace_back();
            do
                ++p;
            while (p < n && Blank(text[p]));
        }
    }
    return items;
}
