/*
 * Computes MD5 digests of texts, buffers and files, and writes them as lowercase hex. The work
 * runs through a caller-owned context: MD5Init sets the start state, MD5Update takes data in
 * pieces of whatever size and runs Transform on each full 64-byte block, and MD5Final pads, writes
 * 16 bytes and clears the context, so a new digest needs MD5Init again. The buffer and file
 * functions wrap that sequence. Hex text is built in a per-thread buffer, which the file functions
 * copy out for their callers.
 */
#include "common/md5.h"

#include "platform/core/byteorder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The sine table of RFC 1321: floor(|sin(i + 1)| * 2^32).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts by round, then by step modulo 4.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// A single 1 bit and then zeros; 64 bytes is also the longest padding MD5Final asks for.
constexpr unsigned char kPadding[64] = {0x80};

// n must be 1 to 31, since a shift by 32 is undefined; kShift stays within 4 to 23.
inline std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

using plat::LoadLe32;
using plat::StoreLe32;

void Transform(std::uint32_t state[4], const unsigned char block[64])
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLe32(block + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t f;
        // Which of the 16 words this step mixes in. Each round uses every word once in its own
        // order: round 1 starts at i = 16 with words 1, 6, 11, and round 3 at i = 48 with words 0,
        // 7, 14.
        int k;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (1 + 5 * i) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (5 + 3 * i) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        const std::uint32_t t = a + f + x[k] + kSine[i];
        // The four variables shift along by one; b must be updated last, after its old value has
        // gone to c.
        a = d;
        d = c;
        c = b;
        b = b + Rotl(t, kShift[round][i % 4]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

thread_local char tHexText[33];

} // namespace

void MD5Init(MD5Context* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->count[0] = context->count[1] = 0;
}

void MD5Update(MD5Context* context, const void* data, std::uint32_t length)
{
    const auto* input = static_cast<const unsigned char*>(data);
    // Bytes already waiting in the buffer, taken from the bit count before this call adds to it.
    std::uint32_t index = (context->count[0] >> 3) & 0x3F;

    const std::uint32_t bitsLow = length << 3;
    context->count[0] += bitsLow;
    // The low word wrapped if the sum is smaller than what was added. The three bits lost by
    // length << 3 go to the high word below: a length of 0x20000000 adds 0 here and 1 there.
    if (context->count[0] < bitsLow)
        ++context->count[1];
    context->count[1] += length >> 29;

    const std::uint32_t partLength = 64 - index;
    std::uint32_t i = 0;
    // With 60 bytes waiting and 70 new ones, 4 complete the buffer, 64 are transformed straight
    // from the input and 2 are kept. A length of 0 reads nothing, so data may then be null.
    if (length >= partLength) {
        std::memcpy(context->buffer + index, input, partLength);
        Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64)
            Transform(context->state, input + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(context->buffer + index, input + i, length - i);
}

void MD5Final(unsigned char* digest, MD5Context* context)
{
    unsigned char bits[8];
    // The length is saved before padding, because the MD5Update calls below advance the count.
    StoreLe32(bits, context->count[0]);
    StoreLe32(bits + 4, context->count[1]);

    const std::uint32_t index = (context->count[0] >> 3) & 0x3F;
    // Pads to 56 modulo 64, leaving 8 bytes for the length. There is at least one padding byte: 55
    // waiting bytes take 1, while 56 take 64 and spill into another block.
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, kPadding, padLength);
    MD5Update(context, bits, 8);

    for (int i = 0; i < 4; ++i)
        StoreLe32(digest + 4 * i, context->state[i]);
    std::memset(static_cast<void*>(context), 0, sizeof(*context));
}

// Hashes up to the terminator, without it; a null text gives the digest of an empty one.
unsigned char* MD5String(const char* text, unsigned char* digest)
{
    return MD5Buffer(text, text ? static_cast<std::uint32_t>(std::strlen(text)) : 0, digest);
}

unsigned char* MD5Buffer(const void* data, std::uint32_t length, unsigned char* digest)
{
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, data, length);
    MD5Final(digest, &context);
    return digest;
}

// The digest buffer needs 17 bytes, as a zero is written after the 16. A null path or a file that
// can't be opened gives the same digest as an empty file.
unsigned char* MD5File(const char* path, unsigned char* digest)
{
    MD5Context context;
    MD5Init(&context);
    const int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd >= 0) {
        unsigned char piece[512];
        for (;;) {
            // Fill a whole piece unless the file ends; a short piece is the last one.
            std::size_t got = 0;
            while (got < sizeof piece) {
                const ssize_t n = ::read(fd, piece + got, sizeof piece - got);
                if (n > 0)
                    got += static_cast<std::size_t>(n);
                else if (n < 0 && errno == EINTR)
                    continue;
                else
                    break;
            }
            // A file of exactly 512 bytes takes a second turn with got = 0, which adds nothing and
            // ends the loop.
            MD5Update(&context, piece, static_cast<std::uint32_t>(got));
            if (got < sizeof piece)
                break;
        }
        ::close(fd);
    }
    MD5Final(digest, &context);
    digest[16] = 0;
    return digest;
}

unsigned char* MD5DigestString(const char* text, unsigned char* digest)
{
    return MD5String(text, digest);
}

unsigned char* MD5DigestBuffer(const void* data, std::uint32_t length, unsigned char* digest)
{
    return MD5Buffer(data, length, digest);
}

unsigned char* MD5DigestFile(const char* path, unsigned char* digest)
{
    return MD5File(path, digest);
}

// The returned text is overwritten by the next call on the same thread, so copy it to keep it.
const char* MD5DigestToHex(const unsigned char* digest)
{
    for (int i = 0; i < 16; ++i) {
        const int nibbles[2] = {digest[i] >> 4, digest[i] & 0x0F};
        for (int j = 0; j < 2; ++j)
            tHexText[2 * i + j] = static_cast<char>(nibbles[j] < 10 ? '0' + nibbles[j] : 'a' + nibbles[j] - 10);
    }
    tHexText[32] = '\0';
    return tHexText;
}

// The text buffer needs 33 bytes: 32 digits and the terminator.
char* MD5FileHex(const char* path, char* text)
{
    unsigned char digest[17];
    std::memcpy(text, MD5DigestToHex(MD5File(path, digest)), 33);
    return text;
}

unsigned char* MD5FileText(const char* path, unsigned char* digest, char* text)
{
    std::memcpy(text, MD5DigestToHex(MD5File(path, digest)), 33);
    return digest;
}
