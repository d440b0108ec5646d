#pragma once

// Blowfish block cipher and the padded whole-stream encipherment that the stream container
// uses. A cipher block is two 32-bit words read little-endian from memory, the word at the
// lower address being the left half; stored files depend on that order.

#include "platform/core/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TMemoryStream;

// The cipher's state: a P-array with room for 34 sub-keys (up to 32 rounds), then the four
// S-boxes. Also the layout of a caller's initial block for Blowfish_Init.
struct BlowfishBox {
    std::uint32_t P[34];
    std::uint32_t S[4][256];
};
static_assert(sizeof(BlowfishBox) == 4232);
static_assert(offsetof(BlowfishBox, S) == 136);

// A key the stream cipher cannot use: empty, longer than 255 bytes, or weak.
class ECipherKeyError : public Exception {
public:
    using Exception::Exception;
};

// Keys the module's cipher. initial null takes the standard values; rounds outside 2..32
// become 16 and an odd count is raised by one. False for a weak key (an S-box with two equal
// words), and for an empty key, which leaves the state as it was.
bool Blowfish_Init(const void* key, std::uint8_t keyLength, const BlowfishBox* initial, std::uint8_t rounds);
// Back to the standard initial block and 16 rounds.
void Blowfish_Done();

// In place over each whole 8-byte block; a shorter tail stays as it is.
void Blowfish_ECBEncrypt(void* buffer, std::size_t length);
void Blowfish_ECBDecrypt(void* buffer, std::size_t length);
// Chained mode; left and right carry the chaining words in and out.
void Blowfish_CBCEncrypt(void* buffer, std::size_t length, std::uint32_t* left, std::uint32_t* right);
void Blowfish_CBCDecrypt(void* buffer, std::size_t length, std::uint32_t* left, std::uint32_t* right);
// The module's live cipher state.
BlowfishBox* Blowfish_GetBoxPointer();

// Pads the stream to a whole number of blocks (bytes of 0x01, then the pad count) and
// enciphers it in place with the key's bytes; position 0 afterwards. An empty stream is left
// as it is. ECipherKeyError for an empty, over-long (more than 255 bytes) or weak key, with
// the stream untouched.
void EncryptStream(TMemoryStream* stream, const std::string& key);
// Deciphers in place and cuts the padding; position 0 afterwards. ECipherKeyError for an
// empty or over-long key; ECorruptFile when the pad count runs past the start. A weak key
// leaves the stream as it is: files written before weak keys were refused kept their body
// clear.
void DecryptStream(TMemoryStream* stream, const std::string& key);
