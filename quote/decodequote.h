// TDecodeQuote: the packed numeric fields of the quote server's payloads. Each field is a tag
// naming a field of the quote-field dictionary and the length of its value, then the value,
// most significant byte first. A one-byte tag carries the id in its top six bits and the value
// length in its low two; ids 0 and 63 are the two halves of an escaped field. A two-byte tag
// carries the id in its first byte and the value length, the field's own decimal places and its
// kind (positive, negative, absent) in its second.
#pragma once

#include <cstdint>

class TDecodeQuote {
public:
    TDecodeQuote();

    // A value with the top bit set selects table 0 (quote fields), 0 selects 0, 1 or more
    // selects 1 (book fields); both escape halves are forgotten.
    void SelectTable(std::int8_t table);
    // 0 one-byte tag, 1 two-byte tag; other values are ignored.
    void SetScheme(int scheme);
    // Clamped to 0..10.
    void SetDecimals(int decimals);

    // Decodes the field at data[position], advances position past it and returns 0 (nothing to
    // store: an escape half waiting for its partner, an absent field), 1 (integer field: FieldId
    // and IntValue) or 2 (real field: also RealValue). A field whose value would run past
    // length is not read: position becomes length and the result is 0.
    int Next(const std::uint8_t* data, std::int32_t& position, std::int32_t length);

    std::int32_t Decimals() const { return decimals_; }
    std::int32_t FieldId() const { return fieldId_; }
    std::int32_t IntValue() const { return intValue_; }
    double RealValue() const { return realValue_; }
    int Table() const { return table_; }
    int Scheme() const { return scheme_; }

    // True when the field id is an integer field of the selected table (ids outside 0..255
    // count as integer fields).
    bool IsIntegerField(std::int32_t id) const;

private:
    int NextOneByte(const std::uint8_t* data, std::int32_t& position, std::int32_t length);
    int NextTwoByte(const std::uint8_t* data, std::int32_t& position, std::int32_t length);

    std::int32_t decimals_;
    std::int32_t intNoValue_;
    double realNoValue_;
    std::int32_t fieldId_;
    std::int32_t pendingId_;
    std::int32_t intValue_;
    std::int32_t pendingValue_;
    double realValue_;
    std::uint8_t table_;
    std::uint8_t scheme_;
};

// The unsigned value of lengthMinusOne+1 bytes at data[offset], most significant byte first.
std::uint32_t ReadBigEndian(const std::uint8_t* data, std::int32_t offset, std::int32_t lengthMinusOne);

// A quiet NaN, the real no-value mark of the quote store (bit pattern 0xFFF8000000000000).
double QuoteNoValue();
