// Small routines the order kernel, its threads and its handlers share: allocations that raise
// instead of returning null, the in-place tokenizer and hhmm times. The per-instance named locks
// that guard every list shared between threads (and between libraries of one process),
// ModuleLockName and CreateModuleEvent, are the platform's (platform/core/namedlock.h).
#pragma once

#include "platform/core/datetime.h"
#include "platform/core/namedlock.h"

#include <cstddef>
#include <string>

// size bytes, not cleared; EOutOfMemory with the label as its message when memory runs out.
void* SafeAlloc(std::size_t size, const char* label);
// count * size zero-filled bytes; EOutOfMemory with the label on failure (overflow included).
void* SafeCalloc(std::size_t count, std::size_t size, const char* label);

// The next token of text from *position up to the first character of delimiter, which is
// overwritten with NUL; *position moves behind it. At the end of the text the last token is
// returned once (with *position on the terminator), then null.
char* NextToken(char* text, const char* delimiter, std::size_t* position);

// Every `from` of text becomes `to`, in place; returns text.
char* ReplaceChar(char from, char to, char* text);

// hhmm as a time of day; 2360 and above count as 23:59, 0 and below as midnight. A minute part
// above 59 raises EConvertError.
TDateTime TimeOfHhmm(int hhmm);
// Minutes from start to end, both hhmm. An end before the start gives a negative count.
int MinutesBetween(int startHhmm, int endHhmm);

// A value of a listed record changed in place only when it differs: the windows read the records
// on their own threads as the link goes on, and an update that repeats a value writes nothing.
template <typename T, typename V>
void PutIfChanged(T& field, V value)
{
    const T v = static_cast<T>(value);
    if (!(field == v))
        field = v;
}
