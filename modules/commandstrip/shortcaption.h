// Captions cut to a byte width as the pop-up window bar shows them: counted on the code-page-950
// form of the text (a Chinese character is two bytes) and never splitting a character.
#pragma once

#include <string>

// text and suffix are UTF-8; the limit counts code-page-950 bytes. At most limit bytes are
// kept before the suffix, cut at the last blank within them when there is one.
std::string ShortenCaption(const std::string& text, int limit, const std::string& suffix);
