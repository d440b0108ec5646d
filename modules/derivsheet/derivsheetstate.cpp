/*
 * Converts the window state to a fixed-size byte record and back. Encoding appends the fields in
 * order, and decoding finds them again by offset: tag at 0, indexes at 32, texts at 48, overlay
 * mode at 176. The two sides must therefore change together. Decoding stops at the first part it
 * cannot read and reports how far it came.
 */
#include "modules/derivsheet/derivsheetstate.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most width - 1 bytes, so the last byte stays zero: 1234 in a field of four is stored
// as "123".
void PutField(std::string& out, const std::string& text, int width)
{
    std::string field(static_cast<std::size_t>(width), '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), static_cast<std::size_t>(width - 1)));
    out += field;
}

} // namespace

// The search for the zero is bounded by width; a field without one yields all its bytes.
std::string StateFieldText(const char* field, int width)
{
    const void* end = std::memchr(field, '\0', static_cast<std::size_t>(width));
    const std::size_t length = end ? static_cast<const char*>(end) - field : static_cast<std::size_t>(width);
    return std::string(field, length);
}

bool StateFieldNumber(const char* field, int width, int& value)
{
    const std::string text = StateFieldText(field, width);
    // The writer ends every field inside it: one filled to its last byte ("-233" in four) is
    // none of ours, and would not write back as it read.
    if (text.size() >= static_cast<std::size_t>(width))
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Refuses an empty field and a lone "-". Three digits at most also keep the sum below from
    // overflowing.
    if (i == text.size() || text.size() - i > 3)
        return false;
    int number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    value = negative ? -number : number;
    return true;
}

std::string EncodeDerivSheetState(const TDerivSheetState& state)
{
    std::string out;
    out.reserve(kDerivSheetStateSize);
    PutField(out, state.Tag, 32);
    for (int index : state.Indexes)
        PutField(out, std::to_string(index), 4);
    for (const std::string& text : state.Texts)
        PutField(out, text, 32);
    PutField(out, std::to_string(state.OverlayMode), 4);
    return out;
}

// Indexes and texts that are not reached keep the values the caller passed in.
TDerivSheetDecode DecodeDerivSheetState(const std::string& bytes, TDerivSheetState& state)
{
    TDerivSheetDecode read;
    if (bytes.size() < 32)
        return read;
    const char* data = bytes.data();
    state.Tag = StateFieldText(data, 32);
    read.TagMatches = state.Tag == kDerivSheetTag;
    if (!read.TagMatches)
        return read;
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = 32 + static_cast<std::size_t>(i) * 4;
        if (bytes.size() < at + 4 || !StateFieldNumber(data + at, 4, state.Indexes[static_cast<std::size_t>(i)]))
            return read;
        read.IndexesRead = i + 1;
    }
    // 176 is 48 plus four texts of 32 bytes; the texts are read all together or not at all.
    if (bytes.size() < 176)
        return read;
    for (int i = 0; i < 4; ++i)
        state.Texts[static_cast<std::size_t>(i)] = StateFieldText(data + 48 + i * 32, 32);
    read.TextsRead = true;
    state.OverlayMode = 0;
    if (bytes.size() >= 180)
        read.OverlayRead = StateFieldNumber(data + 176, 4, state.OverlayMode);
    if (!read.OverlayRead)
        state.OverlayMode = 0;
    return read;
}
