/*
 * Builds the byte strings of both links' protocols and lets the caller make their lengths, counts
 * and endings wrong on purpose. Content passes through zlib into one compressed string, which is
 * cut into chunks; each chunk becomes an order body or quote frame, and these are joined back to
 * back. Lengths are computed apart from the bytes they describe, so a false length still travels
 * in an otherwise well-formed message. The nested builders feed a finished transfer back in as the
 * content of the next. Nothing is shared between calls: equal arguments give equal bytes.
 */
#include "testsupport/hostilewire.h"

#include "common/codecs/encodetext.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace plat::test::hostile {

namespace {

// windowBits 15 + 16 writes a gzip member, 15 a zlib stream.
class Deflater {
public:
    Deflater(int level, int windowBits)
    {
        if (deflateInit2(&z_, level, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Feeds one piece and drains zlib through a fixed buffer into out_. A full buffer may mean
    // more output is waiting, so the loop goes on until deflate leaves room; the last piece also
    // has to reach Z_STREAM_END, which writes the trailer. Exactly one call passes last, and it
    // comes before Take.
    void Add(std::string_view data, bool last)
    {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z_.avail_in = static_cast<uInt>(data.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            char buffer[16384];
            z_.next_out = reinterpret_cast<Bytef*>(buffer);
            z_.avail_out = sizeof buffer;
            rc = deflate(&z_, flush);
            out_.append(buffer, sizeof buffer - z_.avail_out);
        } while (z_.avail_out == 0 || (last && rc != Z_STREAM_END));
    }
    std::string Take() { return std::move(out_); }

private:
    z_stream z_{};
    std::string out_;
};

std::string Compress(std::string_view data, int level, int windowBits)
{
    Deflater d(level, windowBits);
    d.Add(data, true);
    return d.Take();
}

// The width is a minimum: 7 at width 3 gives "007", while 123456 at width 5 keeps all six digits.
std::string Digits(std::uint64_t value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(value));
    return text;
}

std::string ByteSum(std::string_view bytes)
{
    // Summed as unsigned char, so bytes from 0x80 up add rather than subtract: "AB" is 65 + 66,
    // giving "131".
    unsigned sum = 0;
    for (unsigned char c : bytes)
        sum += c;
    return Digits(sum % 256, 3);
}

std::string EnvelopeOf(std::string_view body, std::size_t claimed, char type, std::string_view encodingId)
{
    std::string payload(body);
    if (encodingId == "KVT0002")
        EncodeText(payload.data(), 0, 0, 0); // scrambles up to the first NUL, as it is restored
    std::string head = "8=FIX4.3,9=#####,35=";
    head += type;
    head.append(",34=1,49=KVTR,52=093015,347=").append(encodingId);
    // The claimed length goes in before head is measured, so tag 9 stays consistent with it even
    // when it takes more than five digits.
    head.append(",354=").append(Digits(claimed, 5)).append(",355=");
    // Tag 9 counts the whole envelope as the body length claims it.
    const std::size_t total = head.size() + claimed + 1 + 7; // the body's comma and "10=ccc,"
    // The placeholder is as long as its replacement, so the measured size holds. With the default
    // type and id, head is 71 bytes; a claim of 9 gives 71 + 9 + 8 = 88, written "00088". Larger
    // totals keep their last five digits.
    head.replace(head.find("#####"), 5, Digits(total % 100000, 5));
    std::string env = head + payload + ",";
    // The sum is taken last, over the filled-in tag 9 and the scrambled body, so it matches even
    // when the lengths lie.
    return env + "10=" + ByteSum(env) + ",";
}

} // namespace

std::string Gzip(std::string_view data, int level)
{
    return Compress(data, level, 15 + 16);
}

std::string Zlib(std::string_view data, int level)
{
    return Compress(data, level, 15);
}

std::string GzipRepeated(std::string_view unit, std::uint64_t copies)
{
    Deflater d(9, 15 + 16);
    // Pieces of whole units, about 64 KB each.
    std::string piece;
    // A 100-byte unit gives 655 copies a piece; a unit above 64 KB goes one at a time. The empty
    // unit is singled out to avoid dividing by zero.
    const std::uint64_t perPiece = unit.empty() ? 1 : std::max<std::uint64_t>(1, 65536 / unit.size());
    for (std::uint64_t i = 0; i < perPiece && i < copies; ++i)
        piece += unit;
    std::uint64_t left = copies;
    // Strictly greater, so the closing Add below takes the final units even when copies is a
    // multiple of perPiece. With 655 a piece, 2000 copies leave 1345, 690, then 35 for the end.
    // Zero copies still finish a valid empty member.
    while (left > perPiece) {
        d.Add(piece, false);
        left -= perPiece;
    }
    std::string rest;
    for (std::uint64_t i = 0; i < left; ++i)
        rest += unit;
    d.Add(rest, true);
    return d.Take();
}

// ---- order -------------------------------------------------------------------------------------

std::string OrderEnvelope(std::string_view body, char type, std::string_view encodingId)
{
    return EnvelopeOf(body, body.size(), type, encodingId);
}

std::string OrderEnvelopeClaiming(std::string_view body, std::size_t bodyLength)
{
    return EnvelopeOf(body, bodyLength, 'B', "KVT0002");
}

std::vector<std::string> OrderTransferBodies(const OrderTransfer& t)
{
    std::vector<std::string> bodies;
    if (t.begin)
        bodies.push_back("1=13;2=1;");
    // A chunk size of 0 would never advance the loop. 2500 compressed bytes at 1024 make chunks of
    // 1024, 1024 and 452.
    const std::size_t size = std::max<std::size_t>(1, t.chunkSize);
    std::size_t sent = 0;
    for (std::size_t at = 0; at < t.compressed.size() && sent < t.chunks; at += size, ++sent) {
        const std::string part = t.compressed.substr(at, size);
        // Signed, so a negative lie can push the count below the real size or even below zero.
        const long claimed = static_cast<long>(part.size()) + t.rawLengthLie;
        const std::string count = "261=" + std::to_string(claimed) + ";";
        if (t.rawLengthBehind)
            bodies.push_back("1=13;2=2;26=" + part + ";" + count);
        else
            bodies.push_back("1=13;2=2;" + count + "26=" + part + ";");
    }
    if (t.end)
        bodies.push_back("1=13;2=3;");
    return bodies;
}

std::string OrderEnvelopes(const std::vector<std::string>& bodies)
{
    std::string out;
    for (const std::string& body : bodies)
        out += OrderEnvelope(body);
    return out;
}

std::string OrderTransferEnvelopes(const OrderTransfer& transfer)
{
    return OrderEnvelopes(OrderTransferBodies(transfer));
}

std::string OrderTransferOf(std::string_view envelopes, std::size_t chunkSize)
{
    OrderTransfer t;
    t.compressed = Gzip(envelopes);
    t.chunkSize = chunkSize;
    return OrderTransferEnvelopes(t);
}

std::string OrderNestedTransfers(std::string_view envelopes, int depth)
{
    // Works from the inside out: each round compresses the whole envelope stream of the round
    // before. Depth 0 returns the input unchanged.
    std::string content(envelopes);
    for (int i = 0; i < depth; ++i)
        content = OrderTransferOf(content);
    return content;
}

// ---- quote ---------------------------------------------------------------------------------------

std::string QuoteFrameClaiming(std::uint8_t exchange, std::string_view code, std::uint8_t format,
                               std::string_view payload, std::uint8_t length)
{
    // Neither cuts the payload nor checks length against it; QuoteFrame does both before calling
    // here.
    std::string frame;
    frame += static_cast<char>(0xFF);
    frame += static_cast<char>(length);
    frame += static_cast<char>(exchange);
    frame += code;
    frame += static_cast<char>(format);
    frame += payload;
    frame += static_cast<char>(0xFE);
    return frame;
}

std::string QuoteFrame(std::uint8_t exchange, std::string_view code, std::uint8_t format, std::string_view payload)
{
    // FF, L, exchange, code, format, payload, FE: L counts them all.
    const std::size_t fixed = 5 + code.size();
    // With a one-byte code the fixed part is 6, leaving 249 bytes for the payload.
    if (fixed + payload.size() > 255)
        payload = payload.substr(0, fixed >= 255 ? 0 : 255 - fixed);
    return QuoteFrameClaiming(exchange, code, format, payload, static_cast<std::uint8_t>(fixed + payload.size()));
}

std::string QuoteField(int id, std::uint32_t value, int length, int valueBytes)
{
    std::string f;
    // The tag has room for lengths 1 to 4. Id 5 with length 3 gives 5 << 2 | 2 = 0x16.
    f += static_cast<char>(((id & 0x3F) << 2) | ((length - 1) & 3));
    // Starts at the top byte and stops after valueBytes: 0x010203 at length 3 with valueBytes 1
    // writes only 01, though the tag promises three.
    for (int i = length - 1; i >= 0 && valueBytes > 0; --i, --valueBytes)
        f += static_cast<char>((value >> (8 * (i & 3))) & 0xFF);
    return f;
}

std::string QuoteField2(int id, std::uint32_t value, int decimals, int length, int valueBytes)
{
    std::string f;
    f += static_cast<char>(id & 0xFF);
    // Decimals 2 and length 3 give 2 << 3 | 2 = 0x12; the top two bits stay zero.
    f += static_cast<char>(((decimals & 7) << 3) | ((length - 1) & 7));
    for (int i = length - 1; i >= 0 && valueBytes > 0; --i, --valueBytes)
        f += static_cast<char>(i < 4 ? (value >> (8 * i)) & 0xFF : 0);
    return f;
}

std::string QuoteBulkFrames(const QuoteBulk& b)
{
    // Subtype, two bytes the client does not read, then the payload; the name is not read either.
    auto frame = [](int subtype, std::string_view payload) {
        std::string body;
        body += static_cast<char>(subtype);
        body += "  ";
        body += payload;
        return QuoteFrame(0, "0", 15, body);
    };
    auto sized = [&](long long lie) {
        // Signed, so a lie may go below zero: 500 bytes with a lie of -100 are announced as 400.
        const long long size = static_cast<long long>(b.compressed.size()) + lie;
        return std::string("batch\x01") + std::to_string(size);
    };
    std::string out;
    if (b.start)
        out += frame(7, sized(b.startSizeLie));
    // A frame's 249 payload bytes less the subtype and two filler bytes leave 246. A larger chunk
    // would lose its tail in QuoteFrame's cut while the loop stepped past it, and 0 would never
    // advance.
    const std::size_t size = std::clamp<std::size_t>(b.chunkSize, 1, 255 - 9);
    std::size_t sent = 0;
    for (std::size_t at = 0; at < b.compressed.size() && sent < b.chunks; at += size, ++sent)
        out += frame(8, std::string_view(b.compressed).substr(at, size));
    if (b.end)
        out += frame(9, sized(b.endSizeLie));
    return out;
}

std::string QuoteBulkOf(std::string_view frames, std::size_t chunkSize)
{
    QuoteBulk b;
    b.compressed = Gzip(frames);
    b.chunkSize = chunkSize;
    return QuoteBulkFrames(b);
}

std::string QuoteNestedBulks(std::string_view frames, int depth)
{
    std::string content(frames);
    for (int i = 0; i < depth; ++i)
        content = QuoteBulkOf(content);
    return content;
}

} // namespace plat::test::hostile
