/*
 * Converts text between Big5, GBK and UTF-16 through iconv, and swaps traditional and simplified
 * characters inside GBK text. Convert chooses a chain of steps by mode; the code-page steps go
 * through Decode or Encode, which both hand raw bytes to Run. The character mapping works on GBK
 * byte pairs, with tables built from UTF-16 pairs on first use. UTF-16 crosses iconv as
 * little-endian bytes, so Decode and Encode pack and unpack the code units themselves.
 */
#include "common/base/charsetconverter.h"

#include "platform/core/lasterror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <utility>
#include <vector>

namespace {

// What MultiByteToWideChar reports for a code page it cannot convert.
constexpr std::int32_t kNoUnicodeTranslation = 1113;

// One mapping entry in UTF-16. It must stand before the include below, whose tables are arrays of
// it.
struct VariantPair {
    char16_t from;
    char16_t to;
};

#include "common/tables/chinesevariants.inc"

// Owns one conversion descriptor. Copying is deleted because two owners would close the same
// descriptor twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : FHandle(iconv_open(to, from)) { }
    ~Iconv()
    {
        if (ok())
            iconv_close(FHandle);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure as -1 cast to the handle type, so a null test would not catch it.
    bool ok() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return FHandle; }

private:
    iconv_t FHandle;
};

// Tells Run which side is UTF-16, which settles both the substitute's bytes and how far to skip
// after bad input.
enum class Direction { Decode, Encode };

// Runs iconv over the whole input; an unconvertible or invalid piece becomes the substitute
// and conversion goes on after it.
bool Run(const char* to, const char* from, Direction direction, const char* in, std::size_t inBytes, std::string& out,
         std::int32_t* error)
{
    out.clear();
    Iconv cd(to, from);
    if (!cd.ok()) {
        if (error)
            *error = kNoUnicodeTranslation;
        return false;
    }
    static const char kNarrowSubstitute[] = "?";
    static const char kWideSubstitute[] = "\xFD\xFF"; // U+FFFD, little-endian
    const char* substitute = direction == Direction::Decode ? kWideSubstitute : kNarrowSubstitute;
    const std::size_t substituteBytes = direction == Direction::Decode ? 2 : 1;

    char* src = const_cast<char*>(in);
    std::size_t left = inBytes;
    // Four output bytes for each input byte plus some slack: 10 bytes of input get a buffer of 56.
    // A result that does not fit is still handled, by the E2BIG round below.
    std::vector<char> buffer(inBytes * 4 + 16);
    while (left > 0) {
        char* dst = buffer.data();
        std::size_t room = buffer.size();
        const std::size_t rc = iconv(cd.get(), &src, &left, &dst, &room);
        // Appended before the return code is checked: iconv moves src, left and dst past whatever
        // it converted even when it then stops with an error, and that part must be kept.
        out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
        if (rc != static_cast<std::size_t>(-1))
            break;
        // The buffer has just been emptied into out and src stands at the first unconverted byte,
        // so another round simply resumes there.
        if (errno == E2BIG)
            continue;
        out.append(substitute, substituteBytes);
        if (errno == EINVAL) { // truncated at the end
            left = 0;
            break;
        }
        // EILSEQ: skip one byte of narrow input, or one UTF-16 character of wide input.
        std::size_t skip = 1;
        if (direction == Direction::Encode) {
            skip = 2;
            // The high byte of a little-endian unit is its second one, hence src[1] and src[3].
            // The surrogate pair D83D DE00 has D8 and DE there, so all four bytes are skipped and
            // the character yields one substitute instead of two.
            if (left >= 4) {
                const auto hi = static_cast<unsigned char>(src[1]);
                const auto lo = static_cast<unsigned char>(src[3]);
                if (hi >= 0xD8 && hi <= 0xDB && lo >= 0xDC && lo <= 0xDF)
                    skip = 4;
            }
        }
        // Keeps left, which is unsigned, from wrapping below zero when less input remains than the
        // skip.
        skip = std::min(skip, left);
        src += skip;
        left -= skip;
        // Puts the descriptor back into its initial state, so nothing from the failed character
        // affects the next one.
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* dst = buffer.data();
    std::size_t room = buffer.size();
    // With no input but an output buffer, iconv writes whatever it still holds back; those bytes
    // belong at the end of the result.
    iconv(cd.get(), nullptr, nullptr, &dst, &room);
    out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
    return true;
}

bool Decode(const char* codePage, const std::string& in, std::u16string& out, std::int32_t* error)
{
    std::string bytes;
    if (!Run("UTF-16LE", codePage, Direction::Decode, in.data(), in.size(), bytes, error))
        return false;
    // The low byte comes first: bytes 2D 4E become U+4E2D. The casts to unsigned char stop bytes
    // above 7F from being sign-extended over the other half.
    out.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return true;
}

bool Encode(const char* codePage, const std::u16string& in, std::string& out, std::int32_t* error)
{
    // The length is passed on explicitly, as the zero high byte of each ASCII character would end
    // a C string.
    std::string bytes(in.size() * 2, '\0');
    for (std::size_t i = 0; i < in.size(); ++i) {
        bytes[2 * i] = static_cast<char>(in[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(in[i] >> 8);
    }
    return Run(codePage, "UTF-16LE", Direction::Encode, bytes.data(), bytes.size(), out, error);
}

// The mapping table in GBK codes: (lead << 8 | trail) -> (lead << 8 | trail), sorted. Pairs
// whose either side is not a two-byte GBK character are left out, which keeps byte lengths.
using GbkMap = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// Encodes both sides of each pair to GBK and sorts the result by source code, the order MapGbk's
// binary search depends on. If iconv offers no such conversion the map is empty and MapGbk returns
// its text unchanged.
GbkMap BuildGbkMap(const VariantPair* pairs, std::size_t count)
{
    GbkMap map;
    Iconv cd("CP936", "UTF-16LE");
    if (!cd.ok())
        return map;
    auto encode = [&](char16_t c, std::uint16_t& code) {
        char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        char out[8];
        char* src = in;
        char* dst = out;
        std::size_t left = 2, room = sizeof out;
        // The descriptor is shared by all the pairs, so each character starts from the initial
        // state even after a failed one.
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        // A one-byte result is refused as well, since MapGbk replaces exactly two bytes in place.
        if (iconv(cd.get(), &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || dst - out != 2)
            return false;
        code =
            static_cast<std::uint16_t>((static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
        return true;
    };
    map.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t from = 0, to = 0;
        if (encode(pairs[i].from, from) && encode(pairs[i].to, to) && from != to)
            map.emplace_back(from, to);
    }
    std::sort(map.begin(), map.end());
    // After the sort, entries with the same source are neighbours, and the one with the lowest
    // target code is kept.
    map.erase(std::unique(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              map.end());
    return map;
}

// Walks the text by whole characters, so a trail byte is never taken for the lead byte of another
// pair.
std::string MapGbk(const std::string& gbk, const GbkMap& map)
{
    std::string out = gbk;
    std::size_t i = 0;
    while (i < out.size()) {
        const auto lead = static_cast<unsigned char>(out[i]);
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < out.size()) {
            const auto trail = static_cast<unsigned char>(out[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                const std::uint16_t code = static_cast<std::uint16_t>(lead << 8 | trail);
                // A target of 0 sorts ahead of any real one, so the search lands on the entry for
                // this code if there is one.
                auto it = std::lower_bound(map.begin(), map.end(), std::make_pair(code, std::uint16_t(0)));
                if (it != map.end() && it->first == code) {
                    out[i] = static_cast<char>(it->second >> 8);
                    out[i + 1] = static_cast<char>(it->second & 0xFF);
                }
                // Both bytes are passed over whether or not the character was mapped.
                i += 2;
                continue;
            }
        }
        // A single-byte character, a lead byte at the very end or one with an invalid trail byte
        // stays as it is, and the walk moves on by one.
        ++i;
    }
    return out;
}

} // namespace

namespace charset {

bool Big5ToUtf16(const std::string& in, std::u16string& out, std::int32_t* error)
{
    return Decode("CP950", in, out, error);
}

bool GbkToUtf16(const std::string& in, std::u16string& out, std::int32_t* error)
{
    return Decode("CP936", in, out, error);
}

bool Utf16ToBig5(const std::u16string& in, std::string& out, std::int32_t* error)
{
    return Encode("CP950", in, out, error);
}

bool Utf16ToGbk(const std::u16string& in, std::string& out, std::int32_t* error)
{
    return Encode("CP936", in, out, error);
}

std::string MapGbkToSimplified(const std::string& gbk)
{
    // Built by the first call and shared by later ones; the language makes this initialization
    // happen once even with several threads.
    static const GbkMap map = BuildGbkMap(kTraditionalToSimplified, std::size(kTraditionalToSimplified));
    return MapGbk(gbk, map);
}

std::string MapGbkToTraditional(const std::string& gbk)
{
    static const GbkMap map = BuildGbkMap(kSimplifiedToTraditional, std::size(kSimplifiedToTraditional));
    return MapGbk(gbk, map);
}

void FixBoxDrawing(std::u16string& text)
{
    std::replace(text.begin(), text.end(), u'\u2506', u'\u2502');
}

} // namespace charset

// The reference points into the converter, so it must not be used after the next Convert, which
// resets the result.
const std::u16string& TCharsetConverter::WideResult() const
{
    static const std::u16string empty;
    return FWideResult ? *FWideResult : empty;
}

std::string TCharsetConverter::Convert(int mode, const char* narrowSource, const char16_t* wideSource)
{
    // An empty text is not null: it replaces the stored source and then fails the check below.
    if (narrowSource)
        FNarrowSource = std::string(narrowSource);
    if (wideSource)
        FWideSource = std::u16string(wideSource);
    // Cleared before the mode and sources are checked, so a failed call cannot leave an earlier
    // result in view.
    FNarrowResult.reset();
    FWideResult.reset();

    const bool needsNarrow = (mode >= 0 && mode <= 5) || (mode >= 9 && mode <= 11);
    const bool needsWide = mode >= 6 && mode <= 8;
    if ((!needsNarrow && !needsWide) || (needsNarrow && (!FNarrowSource || FNarrowSource->empty())) ||
        (needsWide && (!FWideSource || FWideSource->empty()))) {
        FResultCode = static_cast<std::int32_t>(ERROR_INVALID_PARAMETER);
        return std::string();
    }

    std::int32_t error = 0;
    std::u16string wide;
    std::string narrow;
    bool ok = true;
    switch (mode) {
    case 0:
        ok = charset::Big5ToUtf16(*FNarrowSource, wide, &error) && charset::Utf16ToGbk(wide, narrow, &error);
        if (ok)
            narrow = charset::MapGbkToSimplified(narrow);
        break;
    case 1:
        // The mapping comes first because it works only on GBK bytes; after the decoding it could
        // no longer be applied.
        ok = charset::GbkToUtf16(charset::MapGbkToTraditional(*FNarrowSource), wide, &error);
        if (ok) {
            charset::FixBoxDrawing(wide);
            ok = charset::Utf16ToBig5(wide, narrow, &error);
        }
        break;
    case 2:
        narrow = charset::MapGbkToSimplified(*FNarrowSource);
        break;
    case 3:
        narrow = charset::MapGbkToTraditional(*FNarrowSource);
        break;
    case 4:
        ok = charset::Big5ToUtf16(*FNarrowSource, wide, &error) && charset::Utf16ToGbk(wide, narrow, &error);
        break;
    case 5:
        ok = charset::GbkToUtf16(*FNarrowSource, wide, &error);
        if (ok) {
            charset::FixBoxDrawing(wide);
            ok = charset::Utf16ToBig5(wide, narrow, &error);
        }
        break;
    case 6:
        ok = charset::Utf16ToBig5(*FWideSource, narrow, &error);
        break;
    case 7:
        ok = charset::Utf16ToGbk(*FWideSource, narrow, &error);
        break;
    case 8:
        ok = charset::Utf16ToGbk(*FWideSource, narrow, &error);
        if (ok)
            narrow = charset::MapGbkToSimplified(narrow);
        break;
    case 9:
        ok = charset::Big5ToUtf16(*FNarrowSource, wide, &error);
        break;
    case 10:
        ok = charset::GbkToUtf16(*FNarrowSource, wide, &error);
        if (ok)
            charset::FixBoxDrawing(wide);
        break;
    case 11:
        ok = charset::GbkToUtf16(*FNarrowSource, wide, &error);
        break;
    }
    if (!ok) {
        // A failure must not leave 0 here, since callers read 0 as success.
        FResultCode = error ? error : kNoUnicodeTranslation;
        return std::string();
    }
    FResultCode = 0;
    // These modes return an empty text even on success; the caller takes the text from WideResult.
    if (mode >= 9) {
        FWideResult = std::move(wide);
        return std::string();
    }
    FNarrowResult = narrow;
    return narrow;
}

records::CodePageText ConvertOrderText(const records::CodePageText& text)
{
    return text;
}
