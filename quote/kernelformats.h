// The bulk transfer of the quote server (format 15): a start naming the compressed size, chunks
// of a gzip stream, and an end naming the size again. When the end's size matches what arrived,
// the stream is unpacked and the ordinary frames inside it are routed, in order, before any
// frame that arrives later on the socket; otherwise the batch is dropped.
//
// The sizes come from the wire, so both are bounded: an announced or received size beyond
// MaxCompressedSize drops the batch, and unpacking stops and drops the batch once the content
// passes MaxUnpackedSize (a compressed bomb). The content is checked whole and then unpacked
// again piece by piece into the batch's frames, so it is never held. A bulk transfer among a
// batch's frames is dropped (the frames around it are routed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFrameRouter;

class TBulkTransfer {
public:
    static constexpr std::size_t MaxCompressedSize = 16u << 20;
    static constexpr std::size_t MaxUnpackedSize = 64u << 20;

    enum TSubtype { bsStart = 7, bsChunk = 8, bsEnd = 9 };

    // One format-15 frame: body from the format byte, n bytes after it. Routes the unpacked
    // frames through router at the end of a good batch. Always 1 (handled).
    int Handle(const std::uint8_t* body, std::uint32_t n, TFrameRouter& router);
    // Empties both streams (the link's end or the kernel's stop).
    void Clear();

    std::size_t Received() const { return position_; }
    // Batches routed and batches dropped so far (a batch that held transfer frames counts as
    // routed and dropped).
    std::uint64_t Routed() const { return routed_; }
    std::uint64_t Dropped() const { return dropped_; }

    // Unpacks a gzip stream; false (out untouched or partly filled) when it is damaged, ends
    // early or unpacks to more than limit bytes. error names the reason.
    static bool Gunzip(const std::uint8_t* data, std::size_t size, std::size_t limit, std::vector<std::uint8_t>& out,
                       std::string& error);

private:
    using TPieceSink = std::function<void(const std::uint8_t* data, std::size_t size)>;
    // Unpacks into a buffer of its own, handing each piece to piece (when given); false, with
    // the reason in error, when the stream is damaged, ends early or passes limit bytes.
    static bool Inflate(const std::uint8_t* data, std::size_t size, std::size_t limit, const TPieceSink& piece,
                        std::string& error);
    void Drop(const char* kind, const std::string& message);

    std::vector<std::uint8_t> bulk_; // the compressed stream as it arrives
    std::size_t position_ = 0; // bytes written into bulk_ (beyond its size it grows)
    bool overflow_ = false; // more than MaxCompressedSize announced or sent
    bool routing_ = false; // a batch's frames are being routed
    std::uint64_t innerFrames_ = 0; // transfer frames met among them
    std::uint64_t routed_ = 0;
    std::uint64_t dropped_ = 0;
};
