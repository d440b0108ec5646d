#include "quote/frameassembler.h"

#include "platform/core/debugoutput.h"
#include "platform/core/prefetch.h"
#include "quote/smallcopy.h"

#include <bit>
#include <cstdio>
#include <cstring>

void TFrameAssembler::Reset()
{
    std::memset(this, 0, sizeof *this);
}

TFrameRouter::TFrameRouter()
{
    ZeroCounters();
}

namespace {

// Only the frame thread counts (and zeroes, from a handler): a plain add of an atomic's value,
// which readers on other threads see whole, instead of a locked one on every frame.
void Count(std::atomic<std::uint32_t>& counter, std::uint32_t bytes)
{
    counter.store(counter.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
}

} // namespace

void TFrameRouter::ZeroCounters()
{
    for (auto& c : FormatByteCounts)
        c.store(0, std::memory_order_relaxed);
    for (auto& c : Format9ByteCounts)
        c.store(0, std::memory_order_relaxed);
}

namespace {

[[gnu::cold, gnu::noinline]] void LogDropped(const char* reason, const std::uint8_t* content, std::uint32_t size)
{
    if (!plat::DebugOutputEnabled())
        return;
    char line[160];
    std::snprintf(line, sizeof line, "<KVPLK><DropFrame><%s><exch=%d><size=%u>", reason, size ? content[0] : -1, size);
    OutputDebugString(line);
}

// How many of the eight bytes of w, in memory order, come before the first one outside 20..7E.
inline std::uint32_t PrintablePrefix(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    // A byte's high bit is set when it lies below 0x20 or above 0x7E; a borrow or carry runs only
    // from such a byte to later ones, so the first flag is exact.
    const std::uint64_t below = (w - ones * 0x20) & ~w & highs;
    const std::uint64_t above = ((w + ones * (0x7F - 0x7E)) | w) & highs;
    std::uint64_t flags = below | above;
    if constexpr (std::endian::native == std::endian::big)
        flags = __builtin_bswap64(flags);
    return flags == 0 ? 8 : static_cast<std::uint32_t>(std::countr_zero(flags)) / 8;
}

} // namespace

bool TFrameRouter::Route(const std::uint8_t* content, std::uint32_t size)
{
    return RouteInline(content, size);
}

// Route's body, inlined into FeedBlock too: a call per frame is a tenth of a short frame's work.
inline __attribute__((always_inline)) bool TFrameRouter::RouteInline(const std::uint8_t* content, std::uint32_t size)
{
    if (size == 0) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const std::uint16_t exchange = content[0];
    // The code: the printable characters after the exchange, of which at most one more than a
    // code may have is looked at.
    char code[QuoteCodeMaxLength + 1];
    const std::uint32_t limit = size - 1 < QuoteCodeMaxLength + 1 ? size - 1 : QuoteCodeMaxLength + 1;
    std::uint32_t k = 0;
    // Eight characters at a time while eight are there, the first one outside 20..7E ending it.
    while (k + 8 <= limit) {
        std::uint64_t w;
        std::memcpy(&w, content + 1 + k, sizeof w);
        std::memcpy(code + k, &w, sizeof w);
        const std::uint32_t printable = PrintablePrefix(w);
        k += printable;
        if (printable < 8)
            break;
    }
    if (k + 8 > limit) {
        while (k < limit && static_cast<std::uint8_t>(content[1 + k] - 0x20) <= 0x7E - 0x20) {
            code[k] = static_cast<char>(content[1 + k]);
            ++k;
        }
    }
    if (k > QuoteCodeMaxLength) {
        // A longer code fits no record: the frame is not trusted.
        dropped_.fetch_add(1, std::memory_order_relaxed);
        LogDropped("CodeTooLong", content, size);
        return false;
    }
    code[k] = '\0';
    if (1 + k >= size) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        LogDropped("NoFormat", content, size);
        return false;
    }
    const std::uint8_t format = content[1 + k];
    if (format >= QuoteFormatCount) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        LogDropped("BadFormat", content, size);
        return false;
    }
    Count(FormatByteCounts[format], size);
    if (k == 0 && format != 8 && format != 12) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    if (OnRouted)
        OnRouted();
    const std::uint8_t* body = content + 1 + k;
    const std::uint32_t n = size - (2 + k);
    const TFormatEntry& entry = Handlers[format];
    if (entry.Handler)
        entry.Handler(entry.Context, exchange, code, body, n);
    if (format == 9 && n >= 1 && body[1] < QuoteFormat9Subtypes)
        Count(Format9ByteCounts[body[1]], n);
    return true;
}

void FeedBlock(TFrameAssembler& a, const std::uint8_t* data, std::uint32_t length, TFrameRouter& router)
{
    // The block's first lines, asked for at once: its frames then wait for one line at most,
    // not one each.
    for (std::uint32_t at = 64; at < length && at < 512; at += 64)
        plat::PrefetchRead(data + at);
    // The state in locals, stored back before a frame is routed and on the way out.
    std::uint32_t position = 0;
    std::int32_t expectLength = a.ExpectLength;
    std::uint32_t remaining = a.Remaining;
    std::uint32_t filled = a.Filled;
    std::uint32_t bodyLength = a.BodyLength;
    auto store = [&] {
        a.Position = position;
        a.ExpectLength = expectLength;
        a.Remaining = remaining;
        a.Filled = filled;
        a.BodyLength = bodyLength;
    };
    try {
        for (; position < length; ++position) {
            const std::uint8_t b = data[position];
            if (b == 0xFF && expectLength == 0 && remaining == 0) {
                // A whole frame in the block, the usual case: the same steps as byte by byte,
                // at once.
                const std::uint32_t lengthByte = position + 1 < length ? data[position + 1] : 0;
                if (lengthByte > 2 && lengthByte - 2 <= length - (position + 2)) {
                    a.LengthByte = lengthByte;
                    a.Available = length - (position + 2);
                    const std::uint32_t contentSize = lengthByte - 3;
                    CopySmall(a.Buffer, data + position + 2, contentSize + 1);
                    a.Buffer[contentSize] = 0;
                    position += lengthByte - 1; // the final byte; the loop steps past it
                    expectLength = 0;
                    remaining = 0;
                    filled = 0;
                    bodyLength = 0;
                    store();
                    router.RouteInline(a.Buffer, contentSize);
                    continue;
                }
                expectLength = 1;
                bodyLength = 0;
                filled = 0;
            } else if (expectLength == 1) {
                a.LengthByte = b;
                expectLength = 0;
                bodyLength = b > 2 ? b - 2u : 0u;
                remaining = bodyLength;
            } else if (bodyLength != 0) {
                const std::uint32_t available = length - position;
                a.Available = available;
                if (remaining > available) {
                    std::memcpy(a.Buffer + filled, data + position, available);
                    filled += available;
                    remaining -= available;
                    position = length;
                    break;
                }
                CopySmall(a.Buffer + filled, data + position, remaining);
                const std::uint32_t contentSize = bodyLength - 1;
                a.Buffer[contentSize] = 0;
                position += remaining - 1;
                remaining = 0;
                filled = 0;
                bodyLength = 0;
                store();
                router.RouteInline(a.Buffer, contentSize);
            } else {
                remaining = 0;
                filled = 0;
            }
        }
    } catch (...) {
        a.Reset();
        throw;
    }
    store();
}
