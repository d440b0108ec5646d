// Small routines the order kernel, its threads and its handlers share: allocations that raise
// instead of returning null, the in-place tokenizer, hhmm times and the per-instance named locks
// that guard every list shared between threads (and between libraries of one process).
#pragma once

#include "platform/core/datetime.h"
#include "platform/core/wintypes.h"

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

// "%08X_%s" with the main program's instance handle and name.
std::string ModuleLockName(const char* name);
// The same into buffer (cut to size); returns buffer.
char* ModuleLockName(const char* name, char* buffer, std::size_t size);
// An auto-reset event, initially signalled, under the module lock name: every library of the
// process that asks for the same name shares one event.
HANDLE CreateModuleEvent(const char* name);

// Holds a named lock for a scope. Taken() is false when the wait failed; the caller then skips
// the access. The lock is signalled again on every way out, exceptions included.
class TModuleLock {
public:
    explicit TModuleLock(HANDLE event);
    ~TModuleLock();
    TModuleLock(const TModuleLock&) = delete;
    TModuleLock& operator=(const TModuleLock&) = delete;

    bool Taken() const { return taken_; }

private:
    HANDLE event_;
    bool taken_;
};
