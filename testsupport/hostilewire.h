// What a broken or hostile server can put on the two links' wires, built from the wire
// descriptions (never from the clients' codecs): compressed content of any shape (bombs made
// without holding their content), the order server's envelopes and category-13 compressed
// transfers, the quote server's frames and format-15 bulk transfers, each with the lies a server
// can tell about them. The test servers' hostile mode and the fuzz targets build with it, so it
// depends on nothing but zlib and the shared body scrambler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::test::hostile {

// ---- compressed content ------------------------------------------------------------------------

// A gzip member (RFC 1952) of data, deflated at level (0 stores it).
std::string Gzip(std::string_view data, int level = 9);
// A zlib stream (RFC 1950) of data.
std::string Zlib(std::string_view data, int level = 9);
// A gzip member whose content is copies repetitions of unit, deflated piece by piece so that the
// content is never held: a bomb when the content is large.
std::string GzipRepeated(std::string_view unit, std::uint64_t copies);

// ---- the order server's envelopes ----------------------------------------------------------------

// "8=FIX4.3,9=<whole length>,35=<type>,34=1,49=KVTR,52=hhnnss,347=<id>,354=<body length>,
// 355=<body>,10=<byte sum>," with the body scrambled for the id "KVT0002".
std::string OrderEnvelope(std::string_view body, char type = 'B', std::string_view encodingId = "KVT0002");
// The same with tag 354 (and tag 9) saying bodyLength instead of the body's real length.
std::string OrderEnvelopeClaiming(std::string_view body, std::size_t bodyLength);

// A category-13 compressed transfer: a start (13-1), chunks of the compressed bytes (13-2, tag
// 261 their count, tag 26 the bytes) and an end (13-3), with the ways a server can break it.
struct OrderTransfer {
    std::string compressed; // usually a gzip member of envelopes
    std::size_t chunkSize = 1024; // raw bytes a chunk (an envelope holds at most about 2900)
    bool begin = true; // send the start
    bool end = true; // send the end
    std::size_t chunks = SIZE_MAX; // send only the first chunks (a cut transfer)
    long rawLengthLie = 0; // added to every chunk's tag 261
    bool rawLengthBehind = false; // tag 261 after tag 26 (so it cannot bound the raw value)
};
std::vector<std::string> OrderTransferBodies(const OrderTransfer& transfer);
// The transfer's bodies in envelopes, back to back.
std::string OrderTransferEnvelopes(const OrderTransfer& transfer);
// Envelopes of the bodies, back to back.
std::string OrderEnvelopes(const std::vector<std::string>& bodies);
// A transfer whose content is the given envelope bytes (gzip, default chunks).
std::string OrderTransferOf(std::string_view envelopes, std::size_t chunkSize = 1024);
// depth transfers, each the content of the one around it; the innermost holds envelopes.
std::string OrderNestedTransfers(std::string_view envelopes, int depth);

// ---- the quote server's frames -------------------------------------------------------------------

// FF, L (the whole frame's length), exchange, code, format, payload, FE. A frame holds at most
// 255 bytes: a longer payload is cut to fit.
std::string QuoteFrame(std::uint8_t exchange, std::string_view code, std::uint8_t format, std::string_view payload);
// The same with the length byte saying length instead.
std::string QuoteFrameClaiming(std::uint8_t exchange, std::string_view code, std::uint8_t format,
                               std::string_view payload, std::uint8_t length);
// A packed field with a one-byte tag (id in the top six bits, value length - 1 in the low two),
// then the value's bytes, most significant first; only valueBytes of them are written (fewer
// than the tag says: a field that runs past its payload).
std::string QuoteField(int id, std::uint32_t value, int length, int valueBytes);
// A packed field with a two-byte tag (id; kind << 6 | decimals << 3 | length - 1).
std::string QuoteField2(int id, std::uint32_t value, int decimals, int length, int valueBytes);

// A format-15 bulk transfer: a start naming the compressed size, chunks, and an end naming it
// again, with the ways a server can break it.
struct QuoteBulk {
    std::string compressed; // a gzip member of frames
    std::size_t chunkSize = 200; // at most 246 bytes fit a frame
    bool start = true;
    bool end = true;
    std::size_t chunks = SIZE_MAX; // send only the first chunks
    long long startSizeLie = 0; // added to the size the start names
    long long endSizeLie = 0; // added to the size the end names
};
std::string QuoteBulkFrames(const QuoteBulk& bulk);
// A bulk transfer whose content is the given frames.
std::string QuoteBulkOf(std::string_view frames, std::size_t chunkSize = 200);
// depth bulk transfers, each the content of the one around it.
std::string QuoteNestedBulks(std::string_view frames, int depth);

} // namespace plat::test::hostile
