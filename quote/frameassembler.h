// Inbound frames of the quote server: FF, L (the whole frame's length, 3..255), content, and a
// final byte that is never handed on. TFrameAssembler cuts frames out of any split of the byte
// stream; TFrameRouter checks a frame's header (exchange, code of printable characters, format
// 0..19) and calls the handler of its format.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

inline constexpr int QuoteFormatCount = 20;
inline constexpr int QuoteFormat9Subtypes = 32;
inline constexpr int QuoteCodeMaxLength = 31;

// The reassembly state; zeroing it (Reset) starts over.
struct TFrameAssembler {
    std::int32_t ExpectLength; // 1 after a start mark, while the length byte is awaited
    std::uint32_t Remaining; // content bytes (plus the final byte) still to copy
    std::uint32_t Filled; // bytes copied into Buffer so far
    std::uint32_t BodyLength; // L-2 of the current frame, 0 when no frame is open
    std::uint8_t Buffer[512]; // the frame's bytes after the length byte
    std::uint32_t Position; // index of the current byte in the block being fed
    std::uint32_t Available; // bytes left in the block from Position
    std::uint32_t LengthByte; // the last length byte read

    void Reset();
};

// A format handler: (context, exchange, symbol code, body from the format byte on, count of
// bytes after the format byte). The result is not used.
using TFormatHandler = int (*)(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                               std::uint32_t n);

struct TFormatEntry {
    TFormatHandler Handler = nullptr;
    void* Context = nullptr;
};

class TFrameRouter {
public:
    TFrameRouter();

    std::array<TFormatEntry, QuoteFormatCount> Handlers;
    // Content bytes received per format, and per format-9 subtype the bytes after the format
    // byte; read by the log window, zeroed when a log-in is accepted. Written by the thread that
    // routes (a handler's ZeroCounters included) and no other.
    std::array<std::atomic<std::uint32_t>, QuoteFormatCount> FormatByteCounts;
    std::array<std::atomic<std::uint32_t>, QuoteFormat9Subtypes> Format9ByteCounts;
    // Called for every frame that reaches its handler, before the handler (the silence count
    // starts again).
    std::function<void()> OnRouted;

    // Checks and routes one frame's content; false when it was dropped.
    bool Route(const std::uint8_t* content, std::uint32_t size);
    void ZeroCounters();
    // Frames dropped by the checks (format, code, size).
    std::uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    friend void FeedBlock(TFrameAssembler&, const std::uint8_t*, std::uint32_t, TFrameRouter&);
    bool RouteInline(const std::uint8_t* content, std::uint32_t size);

    std::atomic<std::uint64_t> dropped_{0};
};

// Feeds one block of received bytes; every frame completed in it is routed at once. A handler's
// exception leaves the rest of the block unread and the assembler reset, then passes on.
void FeedBlock(TFrameAssembler& assembler, const std::uint8_t* data, std::uint32_t length, TFrameRouter& router);
