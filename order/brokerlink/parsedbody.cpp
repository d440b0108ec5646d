#include "order/brokerlink/parsedbody.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

int ReadTagNumber(const char* text, std::size_t length)
{
    // A decimal number as the C library reads it: leading digits, 0 for none. Numbers that
    // would pass every table are capped so they stay out of range.
    int value = 0;
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000)
            value = 1000000;
    }
    return negative ? -value : value;
}

// A tag number of one to three digits, read at once; other forms go to ReadTagNumber. Only
// called with the '=' at text[length], so the bytes read never pass it.
int TagNumber(const char* text, std::size_t length)
{
    if (length - 1 < 3) {
        const unsigned d0 = static_cast<unsigned char>(text[0]) - '0';
        const unsigned d1 = static_cast<unsigned char>(text[length > 1 ? 1 : 0]) - '0';
        const unsigned d2 = static_cast<unsigned char>(text[length > 2 ? 2 : 0]) - '0';
        if (d0 < 10 && d1 < 10 && d2 < 10) {
            const unsigned two = d0 * 10 + d1;
            return static_cast<int>(length == 1 ? d0 : length == 2 ? two : two * 10 + d2);
        }
    }
    return ReadTagNumber(text, length);
}

// Bit masks of the tag ends ('=' or NUL) and value ends (';' or NUL) among 64 bytes of the body
// from block on. The last bytes are padded with NULs, so that the first pad byte stops every
// search at the body's end.
struct StopMasks {
    std::uint64_t ends[2];
};

// Out of line: taken once per 64 bytes, it would crowd the registers of the pair loop.
__attribute__((noinline)) StopMasks MasksAt(const char* body, std::size_t length, std::size_t block)
{
    const char* at = body + block;
    char padded[64];
    if (length - block < 64) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, at, length - block);
        at = padded;
    }
    StopMasks m{};
#if defined(__SSE2__)
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i nul = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
        const __m128i z = _mm_cmpeq_epi8(v, nul);
        const auto bits = [k](__m128i found) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found))) << (16 * k);
        };
        m.ends[0] |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, equals), z));
        m.ends[1] |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, semicolon), z));
    }
#else
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        m.ends[0] |= at[k] == '=' || at[k] == '\0' ? bit : 0;
        m.ends[1] |= at[k] == ';' || at[k] == '\0' ? bit : 0;
    }
#endif
    return m;
}

// Tags StoreTagValue does more with than keeping their pointer.
struct SpecialTags {
    bool special[TParsedBody::MaxTagNumber + 1];
};

constexpr SpecialTags BuildSpecialTags()
{
    SpecialTags t{};
    const int tags[] = {26, 60, 93, 172, 261};
    for (int tag : tags)
        t.special[tag] = true;
    return t;
}

constexpr SpecialTags kSpecialTags = BuildSpecialTags();

bool IsGroupFunction(int function)
{
    return function == 4 || function == 5 || function == 6 || function == 11 || function == 13 || function == 34;
}

void AppendGroupPair(TParsedBody& area, int tag, const char* value, std::size_t valueLength)
{
    if (valueLength > TParsedBody::GroupValueLimit)
        valueLength = TParsedBody::GroupValueLimit;
    char tagText[16];
    int tagLength = 0;
    {
        char digits[12];
        int n = 0;
        unsigned v = tag < 0 ? static_cast<unsigned>(-tag) : static_cast<unsigned>(tag);
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        if (tag < 0)
            tagText[tagLength++] = '-';
        while (n)
            tagText[tagLength++] = digits[--n];
    }
    // "%d=%s;" with the value cut at its first NUL as a text.
    const std::size_t textLength = strnlen(value, valueLength);
    const std::size_t need = static_cast<std::size_t>(tagLength) + 1 + textLength + 1;
    if (area.GroupUsed + need >= TParsedBody::GroupTextSize)
        return; // the group text is full: the pair is left out
    char* out = area.GroupText + area.GroupUsed;
    std::memcpy(out, tagText, static_cast<std::size_t>(tagLength));
    out[tagLength] = '=';
    std::memcpy(out + tagLength + 1, value, textLength);
    out[tagLength + 1 + textLength] = ';';
    area.GroupUsed += need;
    area.GroupText[area.GroupUsed] = '\0';
}

} // namespace

TParsedBody::TParsedBody()
{
    std::memset(TagValues, 0, sizeof TagValues);
    TagList[0] = -1;
    MessageText[0] = '\0';
    GroupText[0] = '\0';
}

void TParsedBody::Clear()
{
    for (int i = 0; i < SetCount; ++i)
        TagValues[SetTags[i]] = nullptr;
    SetCount = 0;
    RawLength = 0;
    RawValueLength = 0;
    MessageText[0] = '\0';
    GroupText[0] = '\0';
    GroupUsed = 0;
    TagList[0] = -1;
}

bool StoreTagValue(TParsedBody& area, int tag, const char* value, std::size_t valueLength)
{
    if (!value)
        return false;
    if (area.GroupCount > 0) {
        const int category = area.TagValues[1] ? std::atoi(area.TagValues[1]) : 0;
        const int function = area.TagValues[2] ? std::atoi(area.TagValues[2]) : 0;
        if (category == 2 && IsGroupFunction(function)) {
            bool newGroup = false;
            if (tag == area.GroupFirstTag)
                newGroup = true;
            else if (area.GroupFirstTag == 0)
                area.GroupFirstTag = tag;
            AppendGroupPair(area, tag, value, valueLength);
            if (newGroup)
                --area.GroupCount;
            return true;
        }
        area.GroupCount = 0;
    }
    // The tags taken here are those of kSpecialTags: the split stores the others itself.
    switch (tag) {
    case 26:
    case 93:
        area.RawValueLength = valueLength;
        if (area.RawLength > 0) {
            std::size_t n = static_cast<std::size_t>(area.RawLength);
            if (n > valueLength)
                n = valueLength;
            if (n > TParsedBody::MessageTextSize - 1)
                n = TParsedBody::MessageTextSize - 1;
            std::memcpy(area.MessageText, value, n);
            area.MessageText[n] = '\0';
        } else {
            const std::size_t n = strnlen(value, TParsedBody::MessageTextSize - 1);
            std::memcpy(area.MessageText, value, n);
            area.MessageText[n] = '\0';
        }
        break;
    case 60:
        area.GroupText[0] = '\0';
        area.GroupUsed = 0;
        area.GroupCount = std::atoi(value);
        area.GroupFirstTag = 0;
        break;
    case 172: {
        const std::size_t n = strnlen(value, TParsedBody::GroupTextSize - 1);
        std::memcpy(area.GroupText, value, n);
        area.GroupText[n] = '\0';
        area.GroupUsed = n;
        break;
    }
    case 261: {
        const int raw = std::atoi(value);
        area.RawLength = raw > 0 ? raw : 0;
        break;
    }
    default:
        break;
    }
    if (tag >= 0 && tag <= TParsedBody::MaxTagNumber) {
        if (!area.TagValues[tag])
            area.SetTags[area.SetCount++] = static_cast<std::uint16_t>(tag);
        area.TagValues[tag] = value;
    }
    return true;
}

bool SplitBody(TParsedBody& area, char* body, std::size_t length)
{
    area.Clear();
    if (!body)
        return false;
    // The ends are found through masks of 64 bytes at a time: the next end then comes from the
    // masks in registers instead of waiting on a load of the bytes after the last one. Splitting
    // writes only behind where it looks, so masks taken before stay true for what is ahead.
    std::size_t block = ~std::size_t{0};
    StopMasks masks{};
    const auto nextEnd = [&](std::size_t i, int which) {
        for (;;) {
            const std::size_t at = i & ~std::size_t{63};
            if (at != block) {
                if (i >= length)
                    return length;
                block = at;
                masks = MasksAt(body, length, at);
            }
            if (const std::uint64_t m = masks.ends[which] >> (i & 63))
                return i + static_cast<std::size_t>(__builtin_ctzll(m));
            i = at + 64;
        }
    };
    int count = 0;
    bool result = false;
    // Kept here while only the common path runs: the byte stores below could otherwise alias it.
    int setCount = area.SetCount;
    std::size_t i = 0;
    while (i < length && body[i]) {
        // The tag: up to the next '='.
        const std::size_t tagStart = i;
        i = nextEnd(i, 0);
        const char* value = nullptr;
        std::size_t valueLength = 0;
        int tag = 0;
        if (i < length && body[i] == '=') {
            tag = TagNumber(body + tagStart, i - tagStart);
            body[i++] = '\0';
            if (tag == 26 && area.RawLength != 0) {
                const std::size_t raw = static_cast<std::size_t>(area.RawLength);
                if (raw > length - i) {
                    // The raw value would run past the body: the body is not trusted.
                    area.SetCount = setCount;
                    area.TagList[count] = -1;
                    return false;
                }
                value = body + i;
                valueLength = raw;
                i += raw;
                if (i < length)
                    body[i++] = '\0';
            } else if (i < length && body[i]) {
                value = body + i;
                const std::size_t valueEnd = nextEnd(i, 1);
                valueLength = valueEnd - i;
                i = valueEnd;
                if (i < length && body[i] == ';')
                    body[i++] = '\0';
            }
            // Otherwise "tag=" at the very end: no value.
        }
        if (value && area.GroupCount <= 0 && static_cast<unsigned>(tag) <= TParsedBody::MaxTagNumber &&
            !kSpecialTags.special[tag]) {
            // The common pair: only its pointer is kept (as StoreTagValue would).
            if (!area.TagValues[tag])
                area.SetTags[setCount++] = static_cast<std::uint16_t>(tag);
            area.TagValues[tag] = value;
            result = true;
        } else {
            area.SetCount = setCount;
            result = StoreTagValue(area, tag, value, valueLength);
            setCount = area.SetCount;
            if (!result)
                break;
        }
        if (count < TParsedBody::MaxTags)
            area.TagList[count++] = tag;
    }
    area.SetCount = setCount;
    area.TagList[count] = -1;
    return result;
}

const char* TextValue(const char* value, const char* defaultText)
{
    return value ? value : (defaultText ? defaultText : "");
}

char CharValue(const char* value)
{
    return value ? value[0] : '\0';
}

std::int32_t IntValue(const char* value, std::int32_t defaultValue)
{
    return value ? static_cast<std::int32_t>(std::atol(value)) : defaultValue;
}

double FloatValue(const char* value, double defaultValue)
{
    return value ? std::atof(value) : defaultValue;
}

std::size_t TextLength(const char* value)
{
    return value ? std::strlen(value) : 0;
}

void CopyValue(char* field, std::size_t size, const char* value, const char* defaultText)
{
    if (!field || size == 0)
        return;
    const char* text = value ? value : (defaultText ? defaultText : "");
    const std::size_t n = strnlen(text, size - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}
