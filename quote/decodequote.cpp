#include "quote/decodequote.h"

#include <array>
#include <bit>
#include <cmath>

namespace {

constexpr double kDivisors[11] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

constexpr std::array<bool, 256> QuoteIntegerFields()
{
    std::array<bool, 256> t{};
    for (int id : {0,  8,  9,  10, 11, 12, 15, 20, 21, 30, 31, 32, 37, 38, 39, 40,
                   41, 42, 48, 49, 50, 51, 52, 55, 56, 57, 58, 59, 60, 61, 62})
        t[id] = true;
    for (int id = 63; id < 256; ++id)
        t[id] = true;
    return t;
}

// Book wire ids 1..62; field id = wire id + 255.
constexpr std::array<bool, 256> BookIntegerFields()
{
    std::array<bool, 256> t{};
    for (int id : {6,  7,  8,  9,  10, 16, 17, 18, 19, 20, 21, 27, 28, 29, 30, 31, 37, 38,
                   39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 52, 54, 56, 58, 60, 62})
        t[id] = true;
    return t;
}

constexpr std::array<bool, 256> kIntegerFields[2] = {QuoteIntegerFields(), BookIntegerFields()};

} // namespace

double QuoteNoValue()
{
    return std::bit_cast<double>(0xFFF8000000000000ull);
}

std::uint32_t ReadBigEndian(const std::uint8_t* data, std::int32_t offset, std::int32_t lengthMinusOne)
{
    std::uint32_t v = 0;
    for (std::int32_t i = 0; i <= lengthMinusOne; ++i)
        v = (v << 8) | data[offset + i];
    return v;
}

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
    pendingId_ = -1;
    pendingValue_ = -1;
}

void TDecodeQuote::SetScheme(int scheme)
{
    if (scheme == 0 || scheme == 1)
        scheme_ = static_cast<std::uint8_t>(scheme);
}

void TDecodeQuote::SetDecimals(int decimals)
{
    decimals_ = decimals < 0 ? 0 : (decimals > 10 ? 10 : decimals);
}

bool TDecodeQuote::IsIntegerField(std::int32_t id) const
{
    return id < 0 || id > 255 || kIntegerFields[table_][static_cast<std::size_t>(id)];
}

int TDecodeQuote::Next(const std::uint8_t* data, std::int32_t& position, std::int32_t length)
{
    return scheme_ == 0 ? NextOneByte(data, position, length) : NextTwoByte(data, position, length);
}

int TDecodeQuote::NextOneByte(const std::uint8_t* data, std::int32_t& position, std::int32_t length)
{
    const std::uint8_t tag = data[position];
    const std::int32_t id = tag >> 2;
    const std::int32_t n = (tag & 3) + 1;
    if (position + 1 + n > length) {
        position = length; // the value would run past the payload: the field is dropped
        return 0;
    }
    intValue_ = static_cast<std::int32_t>(ReadBigEndian(data, position + 1, n - 1));
    fieldId_ = id;
    position += n + 1;
    if (id == 0) {
        pendingId_ = intValue_;
        if (pendingValue_ == -1)
            return 0;
        fieldId_ = pendingId_;
        intValue_ = pendingValue_;
        // Each escaped field needs both halves again.
        pendingId_ = -1;
        pendingValue_ = -1;
    } else if (id == 63) {
        pendingValue_ = intValue_;
        if (pendingId_ == -1)
            return 0;
        fieldId_ = pendingId_;
        pendingId_ = -1;
        pendingValue_ = -1;
    }
    if (IsIntegerField(fieldId_))
        return 1;
    // A real field never carries the value 0.
    realValue_ = intValue_ == 0 ? realNoValue_ : static_cast<std::uint32_t>(intValue_) / kDivisors[decimals_];
    return 2;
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
    realValue_ = intValue_ == 0 ? realNoValue_ : -(static_cast<std::uint32_t>(intValue_) / kDivisors[decimals]);
    return 2;
}
