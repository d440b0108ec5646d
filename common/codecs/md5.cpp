/*
 * Computes MD5 digests of strings, buffers and files and turns them into lower-case hex. A context
 * goes through MD5Init, then MD5Update as often as needed, then MD5Final; Transform folds each
 * 64-byte block into its four state words, and a partial block waits in the context's buffer. The
 * one-call functions run this sequence on a local context. Hex text is built in a buffer shared by
 * all calls on a thread.
 */
#include "common/codecs/md5.h"

#include "platform/core/byteorder.h"

#include <cerrno>
#include <cstring>
#include <memory>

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

// 0x80 and then zeros: the first padding byte has its top bit set, and up to 64 bytes may be
// needed.
constexpr unsigned char kPadding[64] = {0x80};

using plat::LoadLe32;
using plat::StoreLe32;

// The four rounds of RFC 1321 written out step by step: the compiler keeps the chaining words
// in registers and folds every index, shift and sine constant into the instructions.
template <int S>
inline std::uint32_t Rotl(std::uint32_t x)
{
    // S must be 1 to 31, since a shift by 32 is undefined; the steps use 4 to 23.
    return (x << S) | (x >> (32 - S));
}

// G and I in the forms with fewer dependent operations; the same functions.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The two terms have no set bits in common, so the addition never carries and equals an OR.
#define MD5_G(x, y, z) (((x) & (z)) + ((y) & ~(z)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Reads x from the enclosing function and changes only its first register. The calls rotate the
// register names instead of moving values.
#define MD5_STEP(f, a, b, c, d, k, s, i) a = (b) + Rotl<s>((a) + f((b), (c), (d)) + x[k] + kSine[i])

// Works on copies of the state and adds them back at the end.
void Transform(std::uint32_t state[4], const unsigned char block[64])
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLe32(block + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_STEP(MD5_F, a, b, c, d, 0, 7, 0);
    MD5_STEP(MD5_F, d, a, b, c, 1, 12, 1);
    MD5_STEP(MD5_F, c, d, a, b, 2, 17, 2);
    MD5_STEP(MD5_F, b, c, d, a, 3, 22, 3);
    MD5_STEP(MD5_F, a, b, c, d, 4, 7, 4);
    MD5_STEP(MD5_F, d, a, b, c, 5, 12, 5);
    MD5_STEP(MD5_F, c, d, a, b, 6, 17, 6);
    MD5_STEP(MD5_F, b, c, d, a, 7, 22, 7);
    MD5_STEP(MD5_F, a, b, c, d, 8, 7, 8);
    MD5_STEP(MD5_F, d, a, b, c, 9, 12, 9);
    MD5_STEP(MD5_F, c, d, a, b, 10, 17, 10);
    MD5_STEP(MD5_F, b, c, d, a, 11, 22, 11);
    MD5_STEP(MD5_F, a, b, c, d, 12, 7, 12);
    MD5_STEP(MD5_F, d, a, b, c, 13, 12, 13);
    MD5_STEP(MD5_F, c, d, a, b, 14, 17, 14);
    MD5_STEP(MD5_F, b, c, d, a, 15, 22, 15);

    // Round two takes word (5 * i + 1) % 16: step 17 gives 86 % 16 = 6.
    MD5_STEP(MD5_G, a, b, c, d, 1, 5, 16);
    MD5_STEP(MD5_G, d, a, b, c, 6, 9, 17);
    MD5_STEP(MD5_G, c, d, a, b, 11, 14, 18);
    MD5_STEP(MD5_G, b, c, d, a, 0, 20, 19);
    MD5_STEP(MD5_G, a, b, c, d, 5, 5, 20);
    MD5_STEP(MD5_G, d, a, b, c, 10, 9, 21);
    MD5_STEP(MD5_G, c, d, a, b, 15, 14, 22);
    MD5_STEP(MD5_G, b, c, d, a, 4, 20, 23);
    MD5_STEP(MD5_G, a, b, c, d, 9, 5, 24);
    MD5_STEP(MD5_G, d, a, b, c, 14, 9, 25);
    MD5_STEP(MD5_G, c, d, a, b, 3, 14, 26);
    MD5_STEP(MD5_G, b, c, d, a, 8, 20, 27);
    MD5_STEP(MD5_G, a, b, c, d, 13, 5, 28);
    MD5_STEP(MD5_G, d, a, b, c, 2, 9, 29);
    MD5_STEP(MD5_G, c, d, a, b, 7, 14, 30);
    MD5_STEP(MD5_G, b, c, d, a, 12, 20, 31);

    // Round three takes word (3 * i + 5) % 16: step 33 gives 104 % 16 = 8.
    MD5_STEP(MD5_H, a, b, c, d, 5, 4, 32);
    MD5_STEP(MD5_H, d, a, b, c, 8, 11, 33);
    MD5_STEP(MD5_H, c, d, a, b, 11, 16, 34);
    MD5_STEP(MD5_H, b, c, d, a, 14, 23, 35);
    MD5_STEP(MD5_H, a, b, c, d, 1, 4, 36);
    MD5_STEP(MD5_H, d, a, b, c, 4, 11, 37);
    MD5_STEP(MD5_H, c, d, a, b, 7, 16, 38);
    MD5_STEP(MD5_H, b, c, d, a, 10, 23, 39);
    MD5_STEP(MD5_H, a, b, c, d, 13, 4, 40);
    MD5_STEP(MD5_H, d, a, b, c, 0, 11, 41);
    MD5_STEP(MD5_H, c, d, a, b, 3, 16, 42);
    MD5_STEP(MD5_H, b, c, d, a, 6, 23, 43);
    MD5_STEP(MD5_H, a, b, c, d, 9, 4, 44);
    MD5_STEP(MD5_H, d, a, b, c, 12, 11, 45);
    MD5_STEP(MD5_H, c, d, a, b, 15, 16, 46);
    MD5_STEP(MD5_H, b, c, d, a, 2, 23, 47);

    // Round four takes word 7 * i % 16: step 49 gives 343 % 16 = 7.
    MD5_STEP(MD5_I, a, b, c, d, 0, 6, 48);
    MD5_STEP(MD5_I, d, a, b, c, 7, 10, 49);
    MD5_STEP(MD5_I, c, d, a, b, 14, 15, 50);
    MD5_STEP(MD5_I, b, c, d, a, 5, 21, 51);
    MD5_STEP(MD5_I, a, b, c, d, 12, 6, 52);
    MD5_STEP(MD5_I, d, a, b, c, 3, 10, 53);
    MD5_STEP(MD5_I, c, d, a, b, 10, 15, 54);
    MD5_STEP(MD5_I, b, c, d, a, 1, 21, 55);
    MD5_STEP(MD5_I, a, b, c, d, 8, 6, 56);
    MD5_STEP(MD5_I, d, a, b, c, 15, 10, 57);
    MD5_STEP(MD5_I, c, d, a, b, 6, 15, 58);
    MD5_STEP(MD5_I, b, c, d, a, 13, 21, 59);
    MD5_STEP(MD5_I, a, b, c, d, 4, 6, 60);
    MD5_STEP(MD5_I, d, a, b, c, 11, 10, 61);
    MD5_STEP(MD5_I, c, d, a, b, 2, 15, 62);
    MD5_STEP(MD5_I, b, c, d, a, 9, 21, 63);

    // Adding the previous state keeps the block function from simply being run backwards.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP
#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

// MD5File reads this much per call, as md5sum does: a 100 MB file in a few thousand reads.
constexpr std::size_t kFilePiece = 64 * 1024;

// 32 digits and a NUL. The next conversion on the same thread overwrites it.
thread_local char tHexText[33];

} // namespace

// The buffer is not cleared: a zero count means none of its bytes are in use.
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
    // count is in bits, so this is the number of bytes waiting in the buffer, 0 to 63.
    std::uint32_t index = (context->count[0] >> 3) & 0x3F;

    // The shift drops the top three bits of length; length >> 29 adds them to the high word below.
    // For 2^29 bytes bitsLow is 0 and the high word grows by 1.
    const std::uint32_t bitsLow = length << 3;
    context->count[0] += bitsLow;
    // A sum smaller than what was added means the low word wrapped, so one is carried.
    if (context->count[0] < bitsLow)
        ++context->count[1];
    context->count[1] += length >> 29;

    // With 60 bytes waiting and 100 new ones, 4 complete the buffer, 64 are hashed in place and 32
    // are kept.
    const std::uint32_t partLength = 64 - index;
    std::uint32_t i = 0;
    if (length >= partLength) {
        // Whole blocks are hashed where they lie; only a partial block goes through the buffer.
        if (index != 0) {
            std::memcpy(context->buffer + index, input, partLength);
            Transform(context->state, context->buffer);
            i = partLength;
        }
        for (; i + 63 < length; i += 64)
            Transform(context->state, input + i);
        index = 0;
    }
    // Also keeps a null data pointer with length 0 away from memcpy.
    if (length > i)
        std::memcpy(context->buffer + index, input + i, length - i);
}

void MD5Final(unsigned char* digest, MD5Context* context)
{
    unsigned char bits[8];
    // The bit count must be saved before the padding, because MD5Update would count the padding
    // too.
    StoreLe32(bits, context->count[0]);
    StoreLe32(bits + 4, context->count[1]);

    const std::uint32_t index = (context->count[0] >> 3) & 0x3F;
    // Pads to 56 bytes modulo 64, leaving room for the 8-byte count. An index of 10 takes 46
    // bytes; 60 takes 60 and spills into another block. At least one byte is added.
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, kPadding, padLength);
    MD5Update(context, bits, 8);

    for (int i = 0; i < 4; ++i)
        StoreLe32(digest + 4 * i, context->state[i]);
    // The context must go through MD5Init before it is used again.
    std::memset(static_cast<void*>(context), 0, sizeof(*context));
}

// A null text is hashed as an empty one.
unsigned char* MD5String(const char* text, unsigned char* digest)
{
    return MD5Buffer(text, text ? static_cast<std::uint32_t>(std::strlen(text)) : 0, digest);
}

// digest needs 16 bytes and is returned so calls can be nested; no terminator is written.
unsigned char* MD5Buffer(const void* data, std::uint32_t length, unsigned char* digest)
{
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, data, length);
    MD5Final(digest, &context);
    return digest;
}

// digest needs 17 bytes, because a zero follows the 16. A null path or a file that can't be opened
// gives the digest of empty input, and a read error ends the data at that point.
unsigned char* MD5File(const char* path, unsigned char* digest)
{
    MD5Context context;
    MD5Init(&context);
    const int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        const std::unique_ptr<unsigned char[]> piece(new unsigned char[kFilePiece]);
        for (;;) {
            // Fill a whole piece unless the file ends (or a read fails); a short piece is the last.
            std::size_t got = 0;
            // read may return less than asked, and a signal may interrupt it, which is retried.
            while (got < kFilePiece) {
                const ssize_t n = ::read(fd, piece.get() + got, kFilePiece - got);
                if (n > 0)
                    got += static_cast<std::size_t>(n);
                else if (n < 0 && errno == EINTR)
                    continue;
                else
                    break;
            }
            // If the size is a multiple of 64 KB, the last piece is empty and this call changes
            // nothing.
            MD5Update(&context, piece.get(), static_cast<std::uint32_t>(got));
            if (got < kFilePiece)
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

// As with MD5File, digest needs 17 bytes.
unsigned char* MD5DigestFile(const char* path, unsigned char* digest)
{
    return MD5File(path, digest);
}

// Returns the thread's shared buffer, so callers that keep the text must copy it. A byte 0x3F
// becomes "3f".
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

// text needs 33 bytes. The copy makes the result independent of the shared buffer.
char* MD5FileHex(const char* path, char* text)
{
    unsigned char digest[17];
    std::memcpy(text, MD5DigestToHex(MD5File(path, digest)), 33);
    return text;
}

// Gives both forms from one pass over the file: 17 bytes in digest and 33 in text.
unsigned char* MD5FileText(const char* path, unsigned char* digest, char* text)
{
    std::memcpy(text, MD5DigestToHex(MD5File(path, digest)), 33);
    return digest;
}
