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
    std::vector<std::uint8_t>().swap(unpacked_);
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

    switch (subtype) {
    case bsStart: {
        const long long size = AnnouncedSize(payload, length);
        position_ = 0;
        overflow_ = size < 0 || static_cast<unsigned long long>(size) > MaxCompressedSize;
        if (overflow_)
            std::vector<std::uint8_t>().swap(bulk_);
        else
            bulk_.assign(static_cast<std::size_t>(size), 0);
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
        std::string error;
        if (!Gunzip(compressed.data(), compressed.size(), MaxUnpackedSize, unpacked_, error)) {
            std::vector<std::uint8_t>().swap(unpacked_);
            Drop("EGZipError", error);
            return 1;
        }
        // The batch's frames go through an assembler of their own, so a frame cut at the
        // batch's end is dropped with it and never joins the live stream.
        std::vector<std::uint8_t> content;
        content.swap(unpacked_);
        auto assembler = std::make_unique<TFrameAssembler>();
        assembler->Reset();
        try {
            std::size_t at = 0;
            while (at < content.size()) {
                const std::size_t piece = std::min<std::size_t>(content.size() - at, 0x7FFFFFFF);
                FeedBlock(*assembler, content.data() + at, static_cast<std::uint32_t>(piece), router);
                at += piece;
            }
            ++routed_;
        } catch (const std::exception& e) {
            Drop(typeid(e).name(), e.what());
        } catch (...) {
            Drop("Exception", "unknown");
        }
        return 1;
    }
    default:
        return 1;
    }
}

bool TBulkTransfer::Gunzip(const std::uint8_t* data, std::size_t size, std::size_t limit,
                           std::vector<std::uint8_t>& out, std::string& error)
{
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        error = "inflateInit2 failed";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    constexpr std::size_t kStep = 64 * 1024;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // Never room for more than one byte past the limit: that byte tells a bomb.
        const std::size_t before = out.size();
        out.resize(std::min(before + kStep, limit + 1));
        zs.next_out = out.data() + before;
        zs.avail_out = static_cast<uInt>(out.size() - before);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(out.size() - zs.avail_out);
        if (out.size() > limit) {
            inflateEnd(&zs);
            error = "unpacked content beyond " + std::to_string(limit) + " bytes";
            return false;
        }
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK && !(rc == Z_BUF_ERROR && zs.avail_in > 0)) {
            inflateEnd(&zs);
            error = zs.msg ? zs.msg : (rc == Z_BUF_ERROR ? "stream ends early" : "inflate failed");
            return false;
        }
        if (zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            error = "stream ends early";
            return false;
        }
    }
    inflateEnd(&zs);
    return true;
}
