#pragma once

// MD5 message digest (RFC 1321) of texts, buffers and whole files, and its hexadecimal text.
// The digest functions keep all their state in the caller's context and allocate nothing.

#include <cstdint>

struct MD5Context {
    std::uint32_t state[4]; // chaining words A, B, C, D
    std::uint32_t count[2]; // bits hashed so far, low word first
    unsigned char buffer[64]; // partial input block
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const void* data, std::uint32_t length);
// Pads, writes the 16-byte digest and wipes the context to zero.
void MD5Final(unsigned char* digest, MD5Context* context);

// Each returns its digest buffer.
unsigned char* MD5String(const char* text, unsigned char* digest);
unsigned char* MD5Buffer(const void* data, std::uint32_t length, unsigned char* digest);
// digest must hold 17 bytes: the 16 digest bytes and a zero after them. A file that cannot be
// opened hashes as no data.
unsigned char* MD5File(const char* path, unsigned char* digest);

// The same three under their second entry points.
unsigned char* MD5DigestString(const char* text, unsigned char* digest);
unsigned char* MD5DigestBuffer(const void* data, std::uint32_t length, unsigned char* digest);
unsigned char* MD5DigestFile(const char* path, unsigned char* digest);

// 32 lowercase hexadecimal digits and a zero, in a buffer of the calling thread that the next
// conversion on that thread overwrites.
const char* MD5DigestToHex(const unsigned char* digest);

// The file's hex text copied into text (at least 33 bytes); returns text.
char* MD5FileHex(const char* path, char* text);
// Both: the digest bytes into digest (17 bytes) and the hex text into text (33 bytes);
// returns digest.
unsigned char* MD5FileText(const char* path, unsigned char* digest, char* text);
