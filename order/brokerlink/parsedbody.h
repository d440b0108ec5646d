// The parsed-body area of an inbound body: a pointer into the body for each tag number, the tags
// in arrival order, the raw-data length, the message text and the collected repeated groups.
// Splitting writes NULs over the separators and allocates nothing. All bounds are fixed; what
// passes them is dropped (see SplitBody).
#pragma once

#include <cstddef>
#include <cstdint>

struct TParsedBody {
    static constexpr int MaxTags = 99; // TagList holds at most this many, then -1
    static constexpr int MaxTagNumber = 881;
    static constexpr std::size_t MessageTextSize = 4096;
    static constexpr std::size_t GroupTextSize = 2048;
    static constexpr std::size_t GroupValueLimit = 100;

    std::int32_t TagList[MaxTags + 1];
    const char* TagValues[MaxTagNumber + 1];
    std::int32_t RawLength = 0;
    // Bytes the last raw value (tag 26 or 93) holds as it was taken: its count when tag 261 came
    // first, else the text up to the next ';'.
    std::size_t RawValueLength = 0;
    char MessageText[MessageTextSize];
    char GroupText[GroupTextSize];
    // Repeated-group collection: kept from one body to the next (a tag 60 starts a run).
    std::int32_t GroupCount = 0;
    std::int32_t GroupFirstTag = 0;

    TParsedBody();

    // Empties the area for the next body (only the pointers the last body set are cleared).
    void Clear();
    const char* Value(int tag) const { return tag >= 0 && tag <= MaxTagNumber ? TagValues[tag] : nullptr; }

    // Numbers of the tags whose pointer is set, to clear them cheaply.
    std::uint16_t SetTags[MaxTagNumber + 1];
    int SetCount = 0;
    std::size_t GroupUsed = 0;
};

// Splits the body (length bytes, NUL-terminated at length) into the area. False when a pair has
// no value (a tag at the very end with nothing after its "="), when a raw tag 26 announces more
// bytes than the body holds, or when the body holds no tag: such a body is not dispatched.
// Tags past TagList's room are still stored; tag numbers beyond 881 are skipped; a message text
// longer than MessageText and group text beyond GroupText are cut.
bool SplitBody(TParsedBody& area, char* body, std::size_t length);
// Takes one pair; false for a missing value.
bool StoreTagValue(TParsedBody& area, int tag, const char* value, std::size_t valueLength);

// Readers of values that may be absent.
const char* TextValue(const char* value, const char* defaultText = "");
char CharValue(const char* value);
std::int32_t IntValue(const char* value, std::int32_t defaultValue = 0);
double FloatValue(const char* value, double defaultValue = 0.0);
std::size_t TextLength(const char* value);
// Copies a value into a fixed field (cut, NUL-terminated); an absent value copies the default.
void CopyValue(char* field, std::size_t size, const char* value, const char* defaultText = "");
