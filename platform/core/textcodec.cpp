#include "platform/core/textcodec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

enum class Encoding { Utf8, Utf16, Cp950, Cp936 };

const char* IconvName(Encoding e)
{
    switch (e) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf16:
        return "UTF-16LE";
    case Encoding::Cp950:
        return "CP950"; // Microsoft's table; "BIG5" lacks its extensions
    case Encoding::Cp936:
        return "CP936";
    }
    return "UTF-8";
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Set on a thread once its converters have gone (its thread storage is being destroyed).
thread_local bool t_convertersGone = false;

// iconv descriptors keep shift state and are not thread-safe: each thread keeps its own.
class Converters {
public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters()
    {
        for (auto& [key, cd] : map_)
            if (cd != kNoConverter)
                iconv_close(cd);
    }
    iconv_t Get(Encoding from, Encoding to)
    {
        const auto key = std::make_pair(from, to);
        auto it = map_.find(key);
        if (it == map_.end()) {
            iconv_t cd = iconv_open(IconvName(to), IconvName(from));
            it = map_.emplace(key, cd).first;
        }
        if (it->second != kNoConverter)
            iconv(it->second, nullptr, nullptr, nullptr, nullptr); // reset shift state
        return it->second;
    }

private:
    std::map<std::pair<Encoding, Encoding>, iconv_t> map_;
};

// A thread's own converters, marked gone as they go.
struct TThreadConverters {
    Converters converters;
    ~TThreadConverters() { t_convertersGone = true; }
};

// Bytes that one substitute replaces at a UTF-8 position: a whole well-formed character, or the
// longest start of one (Unicode's "maximal subpart"), at least one byte.
std::size_t Utf8BadLength(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 1;
    }
    std::size_t i = 1;
    for (; i < n && i < left; ++i) {
        const unsigned char b = p[i];
        if (i == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
            break;
    }
    return i;
}

bool DbcsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

// How many input bytes one unconvertible character at p spans, so that it becomes exactly one
// substitute: a well-formed but unmapped character as a whole, a malformed byte on its own.
std::size_t BadCharLength(Encoding from, const unsigned char* p, std::size_t left)
{
    switch (from) {
    case Encoding::Utf8:
        return Utf8BadLength(p, left);
    case Encoding::Utf16: {
        if (left < 2)
            return left;
        const unsigned unit = p[0] | (p[1] << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
            const unsigned low = p[2] | (p[3] << 8);
            if (low >= 0xDC00 && low <= 0xDFFF)
                return 4;
        }
        return 2;
    }
    case Encoding::Cp950:
    case Encoding::Cp936:
        // A lead byte swallows its trail only when the trail is a valid trail byte; otherwise the
        // next byte (often ASCII) is kept, as Windows does.
        return (plat::Cp950LeadByte(p[0]) && left >= 2 && DbcsTrailByte(p[1])) ? 2 : 1;
    }
    return 1;
}

std::string Convert(Encoding from, Encoding to, std::string_view input)
{
    // A destructor of the thread's storage that runs after the converters have gone (an object
    // made before the first conversion, or the process's end) converts with converters of its own.
    thread_local TThreadConverters own;
    std::string out;
    if (input.empty())
        return out;
    Converters late;
    iconv_t cd = (t_convertersGone ? late : own.converters).Get(from, to);
    if (cd == kNoConverter)
        return out;
    const std::string_view substitute = to == Encoding::Utf16 ? std::string_view("?\0", 2) : std::string_view("?");

    out.resize(input.size() * 2 + 16);
    std::size_t used = 0;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    auto append = [&](std::string_view bytes) {
        if (out.size() - used < bytes.size())
            out.resize(out.size() * 2 + bytes.size());
        std::memcpy(out.data() + used, bytes.data(), bytes.size());
        used += bytes.size();
    };
    while (inLeft > 0) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // EINVAL: the text ends inside a character.
            const std::size_t skip =
                errno == EINVAL ? inLeft : BadCharLength(from, reinterpret_cast<const unsigned char*>(in), inLeft);
            append(substitute);
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            break;
        }
    }
    out.resize(used);
    return out;
}

std::string_view Bytes(std::u16string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

std::u16string Units(const std::string& bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "UTF-16 buffers are handed to iconv as UTF-16LE");

} // namespace

namespace plat {

std::string Cp950ToUtf8(std::string_view cp950)
{
    return Convert(Encoding::Cp950, Encoding::Utf8, cp950);
}
std::string Utf8ToCp950(std::string_view utf8)
{
    return Convert(Encoding::Utf8, Encoding::Cp950, utf8);
}
std::string Cp936ToUtf8(std::string_view cp936)
{
    return Convert(Encoding::Cp936, Encoding::Utf8, cp936);
}
std::string Utf8ToCp936(std::string_view utf8)
{
    return Convert(Encoding::Utf8, Encoding::Cp936, utf8);
}

std::u16string Cp950ToUtf16(std::string_view cp950)
{
    return Units(Convert(Encoding::Cp950, Encoding::Utf16, cp950));
}
std::string Utf16ToCp950(std::u16string_view utf16)
{
    return Convert(Encoding::Utf16, Encoding::Cp950, Bytes(utf16));
}
std::u16string Cp936ToUtf16(std::string_view cp936)
{
    return Units(Convert(Encoding::Cp936, Encoding::Utf16, cp936));
}
std::string Utf16ToCp936(std::u16string_view utf16)
{
    return Convert(Encoding::Utf16, Encoding::Cp936, Bytes(utf16));
}
std::u16string Utf8ToUtf16(std::string_view utf8)
{
    return Units(Convert(Encoding::Utf8, Encoding::Utf16, utf8));
}
std::string Utf16ToUtf8(std::u16string_view utf16)
{
    return Convert(Encoding::Utf16, Encoding::Utf8, Bytes(utf16));
}

std::string Cp950CutToWidth(std::string_view text, std::size_t width)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = Cp950LeadByte(text[i]) ? 2 : 1;
        if (i + n > width || i + n > text.size())
            break;
        i += n;
    }
    return std::string(text.substr(0, i));
}

std::string Cp950UpperCase(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (Cp950LeadByte(out[i])) {
            ++i; // skip the trail byte, which may look like an ASCII letter
        } else if (out[i] >= 'a' && out[i] <= 'z') {
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        }
    }
    return out;
}

} // namespace plat
