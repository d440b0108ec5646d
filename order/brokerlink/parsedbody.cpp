#include "order/brokerlink/parsedbody.h"

#include <cstdlib>
#include <cstring>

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
    char* const end = body + length;
    char* p = body;
    int count = 0;
    bool result = false;
    while (p < end && *p) {
        // The tag: up to the next '='.
        char* tagStart = p;
        while (p < end && *p && *p != '=')
            ++p;
        const int tag = ReadTagNumber(tagStart, static_cast<std::size_t>(p - tagStart));
        const char* value = nullptr;
        std::size_t valueLength = 0;
        if (p < end && *p == '=') {
            *p++ = '\0';
            if (tag == 26 && area.RawLength != 0) {
                const std::size_t raw = static_cast<std::size_t>(area.RawLength);
                if (raw > static_cast<std::size_t>(end - p)) {
                    // The raw value would run past the body: the body is not trusted.
                    area.TagList[count] = -1;
                    return false;
                }
                value = p;
                valueLength = raw;
                p += raw;
                if (p < end)
                    *p++ = '\0';
            } else if (p < end && *p) {
                value = p;
                while (p < end && *p && *p != ';')
                    ++p;
                valueLength = static_cast<std::size_t>(p - value);
                if (p < end && *p == ';')
                    *p++ = '\0';
            } else if (p < end && *p == '\0') {
                value = nullptr; // "tag=" at the very end
            }
        }
        result = StoreTagValue(area, tag, value, valueLength);
        if (!result)
            break;
        if (count < TParsedBody::MaxTags)
            area.TagList[count++] = tag;
    }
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
