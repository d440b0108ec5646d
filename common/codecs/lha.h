#pragma once

// LZ77 + Huffman compression in the LHA -lh5- bit format (8 KB window, static Huffman codes
// per block), behind a signed 32-bit little-endian count of the uncompressed bytes.

#include "platform/core/exceptions.h"

class TStream;

// A stored file or compressed stream that does not hold together.
class ECorruptFile : public Exception {
public:
    using Exception::Exception;
};

// Writes the length prefix and the compressed form of source, from its position to its end,
// at target's position. Data that does not compress grows a little.
void LHACompress(TStream* source, TStream* target);

// Reads the length prefix and the compressed data from source's position to its end and
// writes exactly that many bytes to target. ECorruptFile "Compressed file is corrupt" when the
// length is negative or more than the data could hold, when a code table is invalid, when a
// match reaches before the start of the output, or when decoding needs bits past the end.
void LHAExpand(TStream* source, TStream* target);
