// The text exports of BookKeep (bookkeep_exports.def) write into buffers that carry no size:
// every text is built whole and copied out cut to this capacity, NUL included, without splitting
// a double-byte character. Every caller passes a buffer of at least this many bytes.
#pragma once

#include <cstddef>

inline constexpr std::size_t BookKeepTextCapacity = 256;

// One entry of the parameter list of AppendURLParamString: a parameter name and its value text
// ("$n" names a field of the account record), each NUL-terminated in its field.
struct TURLParam {
    char Name[30];
    char Value[226];
};
static_assert(sizeof(TURLParam) == 256);
