// PriceLink's windows and the link: the quote log window lives in PriceLinkWindows.so (beside
// PriceLink.so in CommonLib), which the link loads the first time a window is asked for, so the
// link itself links no widget library. The window library exports one entry point,
// PriceLinkWindowTable, that answers the table below; the window reads the kernel only through
// the calls the link hands it. Both sides are built from this tree with one compiler.
#pragma once

#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

// What the quote log window reads of the link and asks of it; each call gets kernel back.
struct TQuoteConsoleCalls {
    void* kernel;
    int (*Connected)(void* kernel);
    // Bytes received per format 0..19 and per format-9 subtype, and in all.
    std::uint32_t (*FormatBytes)(void* kernel, int format);
    std::uint32_t (*Format9Bytes)(void* kernel, int subtype);
    std::int64_t (*RecvBytes)(void* kernel);
    // The listing text of a sent frame into text (size bytes, always terminated); its length.
    std::size_t (*RenderFrame)(const std::uint8_t* bytes, std::size_t length, char* text, std::size_t size);
    // Received bytes replayed through the normal receive path.
    void (*ReplayRawData)(void* kernel, const std::uint8_t* bytes, std::size_t length);
    // The window is going on its own (the user closed it), with its bounds: left, top, right,
    // bottom. Not called when the link destroys it.
    void (*ConsoleGone)(void* kernel, void* console, const std::int32_t* bounds);
};

// The window library's side. A console is an opaque pointer; everything runs on the GUI thread
// but QueueSentFrame, which the sending thread calls.
struct TQuoteWindowTable {
    // Makes the hidden window at the bounds; null without a GUI. calls must outlive it.
    void* (*CreateConsole)(const TQuoteConsoleCalls* calls, int left, int top, int width, int height);
    HWND (*ConsoleHandle)(void* console);
    void (*ShowConsole)(void* console);
    // Its bounds: left, top, right, bottom.
    void (*ConsoleBounds)(void* console, std::int32_t* bounds);
    void (*DestroyConsole)(void* console);
    // A copy of a sent frame for the window (dropped when its pending list is busy).
    void (*QueueSentFrame)(void* console, std::int32_t kind, const std::uint8_t* bytes, std::int32_t length);
};

// The entry point: the table when version is the one this header describes, else null.
using TQuoteWindowEntry = const TQuoteWindowTable* (*)(std::uint32_t version);
// The window library's entry point (quote/windows/pricelinkwindows.cpp); the link looks it up by
// name and never calls it directly.
__attribute__((visibility("default"))) const TQuoteWindowTable* PriceLinkWindowTable(std::uint32_t version);
}

inline constexpr std::uint32_t QuoteWindowTableVersion = 1;
inline constexpr const char* QuoteWindowLibraryName = "PriceLinkWindows.so";
inline constexpr const char* QuoteWindowEntryName = "PriceLinkWindowTable";

namespace quotewindows {

// The link's side (PriceLink's core): the window table. The installed one when there is one,
// else PriceLinkWindows.so's from the folder of the library this code is in, loaded on the first
// call and kept for the process. Null when the library cannot be had; what was asked for
// (asking) and why are logged each time, and nothing else happens.
const TQuoteWindowTable* Windows(const char* asking);
// Uses table instead of loading the library (a program that links the windows itself: the
// tests); null goes back to loading.
void InstallWindows(const TQuoteWindowTable* table);
// The file the link loads the windows from.
std::string WindowLibraryFile();

} // namespace quotewindows
