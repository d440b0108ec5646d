#include "quote/kernelformats.h"

#include "platform/core/debugoutput.h"
#include "quote/frameassembler.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

// "name 0x01 size": the size as a decimal count, -1 when it is none.
long long AnnouncedSize(const std::uint8_t* payload, std::size_t length)
{
    const void* mark = std::memchr(payload, 0x01, length);
    if (!mark)
        return -1;
    const auto* p = static_cast<const std::uint8_t*>(mark) + 1;
    const auto* end = payload + length;
    if (p == end)
        return -1;
    long long v = 0;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        v = v * 10 + (*p - '0');
        if (v > static_cast<long long>(TBulkTransfer::MaxCompressedSize) * 16)
            return -1; // far beyond any batch: not a size we take
    }
    return v;
}

} // namespace

void TBulkTransfer::Clear()
{
    std::vector<std::uint8_t>().swap(bulk_);
    position_ = 0;
    overflow_ = false;
}

void TBulkTransfer::Drop(const char* kind, const std::string& message)
{
    ++dropped_;
    char line[256];
    std::snprintf(line, sizeof line, "警示類別 : %s, 訊息內容 : %s", kind, message.c_str());
    OutputDebugString(line);
}

int TBulkTransfer::Handle(const std::uint8_t* body, std::uint32_t n, TFrameRouter& router)
{
    if (!body || n < 1)
        return 1;
    const std::uint8_t subtype = body[1];
    const std::uint8_t* payload = body + 4;
    const std::size_t length = n >= 3 ? n - 3 : 0;

    if (routing_ && (subtype == bsStart || subtype == bsChunk || subtype == bsEnd)) {
        // A batch's frames are ordinary frames: a transfer among them would unpack again from
        // inside this one, and so on. It is dropped; the frames around it go on.
        ++innerFrames_;
        return 1;
    }
    switch (subtype) {
    case bsStart: {
        const long long size = AnnouncedSize(payload, length);
        // The stream grows as its chunks come, so an announced size alone holds no memory.
        std::vector<std::uint8_t>().swap(bulk_);
        position_ = 0;
        overflow_ = size < 0 || static_cast<unsigned long long>(size) > MaxCompressedSize;
        return 1;
    }
    case bsChunk:
        // A chunk without a start grows the stream as it comes, within the same bound.
        if (!overflow_ && position_ + length <= MaxCompressedSize) {
            if (position_ + length > bulk_.size())
                bulk_.resize(position_ + length);
            if (length)
                std::memcpy(bulk_.data() + position_, payload, length);
        } else {
            std::vector<std::uint8_t>().swap(bulk_);
            overflow_ = true;
        }
        position_ += length;
        return 1;
    case bsEnd: {
        const long long size = AnnouncedSize(payload, length);
        std::vector<std::uint8_t> compressed;
        const bool complete = !overflow_ && size >= 0 && static_cast<unsigned long long>(size) == position_;
        if (complete) {
            bulk_.resize(position_);
            compressed.swap(bulk_);
        }
        // Whatever the outcome, the next transfer starts clean.
        Clear();
        if (!complete) {
            ++dropped_;
            return 1;
        }
        // The stream is checked whole first (a damaged one or a bomb routes nothing), then
        // unpacked again straight into the batch's assembler: its content is never held.
        std::string error;
        if (!Inflate(compressed.data(), compressed.size(), MaxUnpackedSize, nullptr, error)) {
            Drop("EGZipError", error);
            return 1;
        }
        // The batch's frames go through an assembler of their own, so a frame cut at the
        // batch's end is dropped with it and never joins the live stream.
        auto assembler = std::make_unique<TFrameAssembler>();
        assembler->Reset();
        routing_ = true;
        innerFrames_ = 0;
        try {
            Inflate(
                compressed.data(), compressed.size(), MaxUnpackedSize,
                [&](const std::uint8_t* data, std::size_t size) {
                    FeedBlock(*assembler, data, static_cast<std::uint32_t>(size), router);
                },
                error);
            ++routed_;
        } catch (const std::exception& e) {
            Drop(typeid(e).name(), e.what());
        } catch (...) {
            Drop("Exception", "unknown");
        }
        routing_ = false;
        if (innerFrames_ > 0)
            Drop("EInnerTransfer", "bulk transfer frames inside a batch dropped: " + std::to_string(innerFrames_));
        return 1;
    }
    default:
        return 1;
    }
}

bool TBulkTransfer::Inflate(const std::uint8_t* data, std::size_t size, std::size_t limit, const TPieceSink& piece,
                            std::string& error)
{
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        error = "inflateInit2 failed";
        return false;
    }
    struct End {
        z_stream& zs;
        ~End() { inflateEnd(&zs); } // also when a piece's receiver throws
    } end{zs};
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    constexpr std::size_t kPiece = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
    std::size_t total = 0;
    for (;;) {
        zs.next_out = buffer.get();
        zs.avail_out = static_cast<uInt>(kPiece);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = kPiece - zs.avail_out;
        total += got;
        if (total > limit) {
            error = "unpacked content beyond " + std::to_string(limit) + " bytes";
            return false;
        }
        if (got && piece)
            piece(buffer.get(), got);
        if (rc == Z_STREAM_END)
            return true;
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && zs.avail_in > 0)) {
            error = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "stream ends early" : "inflate failed");
            return false;
        }
        if (zs.avail_in == 0 && zs.avail_out != 0) {
            error = "stream ends early";
            return false;
        }
    }
}

bool TBulkTransfer::Gunzip(const std::uint8_t* data, std::size_t size, std::size_t limit,
                           std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    return Inflate(
        data, size, limit, [&](const std::uint8_t* piece, std::size_t n) { out.insert(out.end(), piece, piece + n); },
        error);
}
