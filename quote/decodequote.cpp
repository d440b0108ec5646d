/*
 * Holds the decoder's starting state, the table switch and the two-byte-tag reader, which Next and
 * ForEach call when the scheme is not 0. The reader leaves its result in the members and moves
 * position past the field, or to length when the field is cut short, so a caller's loop always
 * ends.
 */
#include "quote/decodequote.h"

#include <cmath>

using decodequote::kDivisors;

TDecodeQuote::TDecodeQuote()
    : decimals_(0),
      intNoValue_(-1),
      realNoValue_(QuoteNoValue()),
      fieldId_(0),
      pendingId_(-1),
      intValue_(-1),
      pendingValue_(-1),
      realValue_(QuoteNoValue()),
      table_(0),
      scheme_(0)
{
}

void TDecodeQuote::SelectTable(std::int8_t table)
{
    table_ = table > 0 ? 1 : 0;
    // -1 means no half is waiting, so a half read under the old table cannot pair with one read
    // under the new.
    pendingId_ = -1;
    pendingValue_ = -1;
}

int TDecodeQuote::NextTwoByte(const std::uint8_t* data, std::int32_t& position, std::int32_t length)
{
    if (position + 2 > length) {
        position = length;
        return 0;
    }
    const std::int32_t id = data[position];
    const std::uint8_t b = data[position + 1];
    const std::int32_t n = (b & 7) + 1;
    const std::int32_t decimals = (b >> 3) & 7;
    const int kind = b >> 6;
    if (position + 2 + n > length) {
        position = length;
        return 0;
    }
    fieldId_ = id;
    decimals_ = decimals; // the field's own decimal places replace the frame's
    // Values of 5 to 8 bytes keep their low 32 bits.
    intValue_ = static_cast<std::int32_t>(ReadBigEndian(data, position + 2 + (n > 4 ? n - 4 : 0), (n > 4 ? 4 : n) - 1));
    position += n + 2;
    if (kind >= 2) {
        intValue_ = intNoValue_;
        realValue_ = realNoValue_;
        return 0;
    }
    const bool integer = IsIntegerField(id);
    if (kind == 0) {
        if (integer)
            return 1;
        realValue_ = static_cast<std::uint32_t>(intValue_) / kDivisors[decimals];
        return 2;
    }
    if (integer) {
        intValue_ = intNoValue_; // a negative integer reads as no value
        return 1;
    }
    // The sign comes from the tag and the bytes hold the magnitude: second byte 0x51 gives kind 1,
    // two decimals and two value bytes, so 0x04D2 (1234) becomes -12.34, while intValue_ stays
    // 1234.
    realValue_ = intValue_ == 0 ? realNoValue_ : -(static_cast<std::uint32_t>(intValue_) / kDivisors[decimals]);
    return 2;
}
