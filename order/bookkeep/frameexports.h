// Helpers of BookKeep's library frame (bookkeep.cpp): the empty answer of an entry point, and
// the copy of a built text into the caller's buffer.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

class TOrderMsgReceiver;

// The library's receiver; null before it was made on the GUI thread and after the unload.
// Defined by the library frame.
TOrderMsgReceiver* BookKeepReceiver();

// What an entry point answers without a receiver or an operation: nothing, 0, false or null.
template <typename R>
R EmptyResult()
{
    if constexpr (std::is_void_v<R>)
        return;
    else
        return R{};
}

// The first argument that is a writable character buffer, or null.
inline char* FirstCharBuffer()
{
    return nullptr;
}
template <typename First, typename... Rest>
char* FirstCharBuffer(First&& first, Rest&&... rest)
{
    if constexpr (std::is_same_v<std::decay_t<First>, char*>)
        return first;
    else
        return FirstCharBuffer(std::forward<Rest>(rest)...);
}

// Copies text into buffer, cut to BookKeepTextCapacity bytes with its NUL and never in the
// middle of a character (of UTF-8, or of the servers' code page for a text that is not UTF-8);
// returns buffer. Without a buffer the text goes into the
// frame's own buffer, valid until the next such copy.
char* CopyOutText(const std::string& text, char* buffer);
