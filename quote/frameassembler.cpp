#include "quote/frameassembler.h"

#include "platform/core/debugoutput.h"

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

void TFrameRouter::ZeroCounters()
{
    for (auto& c : FormatByteCounts)
        c.store(0, std::memory_order_relaxed);
    for (auto& c : Format9ByteCounts)
        c.store(0, std::memory_order_relaxed);
}

namespace {

void LogDropped(const char* reason, const std::uint8_t* content, std::uint32_t size)
{
    if (!plat::DebugOutputEnabled())
        return;
    char line[160];
    std::snprintf(line, sizeof line, "<KVPLK><DropFrame><%s><exch=%d><size=%u>", reason, size ? content[0] : -1, size);
    OutputDebugString(line);
}

} // namespace

bool TFrameRouter::Route(const std::uint8_t* content, std::uint32_t size)
{
    if (size == 0) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const std::uint16_t exchange = content[0];
    char code[QuoteCodeMaxLength + 1];
    std::uint32_t k = 0;
    while (1 + k < size && content[1 + k] >= 0x20 && content[1 + k] <= 0x7E) {
        if (k == QuoteCodeMaxLength) {
            // A longer code fits no record: the frame is not trusted.
            dropped_.fetch_add(1, std::memory_order_relaxed);
            LogDropped("CodeTooLong", content, size);
            return false;
        }
        code[k] = static_cast<char>(content[1 + k]);
        ++k;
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
    FormatByteCounts[format].fetch_add(size, std::memory_order_relaxed);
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
        Format9ByteCounts[body[1]].fetch_add(n, std::memory_order_relaxed);
    return true;
}

void FeedBlock(TFrameAssembler& a, const std::uint8_t* data, std::uint32_t length, TFrameRouter& router)
{
    try {
        for (a.Position = 0; a.Position < length; ++a.Position) {
            const std::uint8_t b = data[a.Position];
            if (b == 0xFF && a.ExpectLength == 0 && a.Remaining == 0) {
                a.ExpectLength = 1;
                a.BodyLength = 0;
                a.Filled = 0;
            } else if (a.ExpectLength == 1) {
                a.LengthByte = b;
                a.ExpectLength = 0;
                a.BodyLength = b > 2 ? b - 2u : 0u;
                a.Remaining = a.BodyLength;
            } else if (a.BodyLength != 0) {
                a.Available = length - a.Position;
                if (a.Remaining > a.Available) {
                    std::memcpy(a.Buffer + a.Filled, data + a.Position, a.Available);
                    a.Filled += a.Available;
                    a.Remaining -= a.Available;
                    a.Position = length;
                    break;
                }
                std::memcpy(a.Buffer + a.Filled, data + a.Position, a.Remaining);
                const std::uint32_t contentSize = a.BodyLength - 1;
                a.Buffer[contentSize] = 0;
                a.Position += a.Remaining - 1;
                a.Remaining = 0;
                a.Filled = 0;
                a.BodyLength = 0;
                router.Route(a.Buffer, contentSize);
            } else {
                a.Remaining = 0;
                a.Filled = 0;
            }
        }
    } catch (...) {
        a.Reset();
        throw;
    }
}
