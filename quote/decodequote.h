// TDecodeQuote: the packed numeric fields of the quote server's payloads. Each field is a tag
// naming a field of the quote-field dictionary and the length of its value, then the value,
// most significant byte first. A one-byte tag carries the id in its top six bits and the value
// length in its low two; ids 0 and 63 are the two halves of an escaped field. A two-byte tag
// carries the id in its first byte and the value length, the field's own decimal places and its
// kind (positive, negative, absent) in its second.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace decodequote {

inline constexpr double kDivisors[11] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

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

inline constexpr std::array<bool, 256> kIntegerFields[2] = {QuoteIntegerFields(), BookIntegerFields()};

} // namespace decodequote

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
    // Decodes the fields from position up to length as repeated Next calls would, and calls
    // sink(result, fieldId, intValue, realValue) for every field that Next would report (result
    // 1 or 2). A sink that returns false ends the loop after its field. Afterwards the decoder
    // is where those Next calls would have left it.
    // generalIds (bit id, ids 0..63): one-byte-tag ids that the sink takes with more than an
    // inlined store; the loop leaves them to a path of their own, out of its way. A sink with a
    // member Short(fieldId, intValue, value) gets the other fields of ids 1..62 through it (value:
    // the real value, the no-value mark for an integer field), while its Room() says it has room
    // for one: Short keeps the field and returns whether it has room for another; without room
    // every field goes the general way, where the sink can stop.
    template <class Sink>
    void ForEach(const std::uint8_t* data, std::int32_t position, std::int32_t length, Sink&& sink,
                 std::uint64_t generalIds = 0);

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
    // What a field leaves behind: the last field, and the escape halves waiting for a partner.
    struct TFieldState {
        std::int32_t fieldId;
        std::int32_t intValue;
        std::int32_t pendingId;
        std::int32_t pendingValue;
        double realValue;
    };
    TFieldState State() const { return {fieldId_, intValue_, pendingId_, pendingValue_, realValue_}; }
    void SetState(const TFieldState& s)
    {
        fieldId_ = s.fieldId;
        intValue_ = s.intValue;
        pendingId_ = s.pendingId;
        pendingValue_ = s.pendingValue;
        realValue_ = s.realValue;
    }
    // One one-byte-tag field on s, with the table's integer flags and the divisor of the
    // decimal places at hand: ForEach keeps s in registers over a whole payload.
    int OneByteField(const std::uint8_t* data, std::int32_t& position, std::int32_t length, TFieldState& s,
                     const bool* integerFields, double divisor) const;
    int NextOneByte(const std::uint8_t* data, std::int32_t& position, std::int32_t length);
    // ForEach's one-byte loop: the members brought up to the last field the loop read itself
    // (last: its tag, or -1).
    void SettleShortField(const std::uint8_t* data, std::int32_t last, double realValue);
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
inline std::uint32_t ReadBigEndian(const std::uint8_t* data, std::int32_t offset, std::int32_t lengthMinusOne)
{
    std::uint32_t v = 0;
    for (std::int32_t i = 0; i <= lengthMinusOne; ++i)
        v = (v << 8) | data[offset + i];
    return v;
}

// The same for 1 to 4 bytes at data, of which available (at least lengthMinusOne+1) may be read:
// with four bytes at hand, one load.
inline std::uint32_t ReadBigEndianUpTo4(const std::uint8_t* data, std::int32_t lengthMinusOne, std::int32_t available)
{
    if (available < 4)
        return ReadBigEndian(data, 0, lengthMinusOne);
    std::uint32_t v;
    std::memcpy(&v, data, sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap32(v);
    return v >> (8 * (3 - lengthMinusOne));
}

// A quiet NaN, the real no-value mark of the quote store (bit pattern 0xFFF8000000000000).
inline double QuoteNoValue()
{
    return std::bit_cast<double>(0xFFF8000000000000ull);
}

// Inline: every real-time frame sets both.
inline void TDecodeQuote::SetScheme(int scheme)
{
    if (scheme == 0 || scheme == 1)
        scheme_ = static_cast<std::uint8_t>(scheme);
}

inline void TDecodeQuote::SetDecimals(int decimals)
{
    decimals_ = decimals < 0 ? 0 : (decimals > 10 ? 10 : decimals);
}

// Inline: the store's frame loop calls these for every field of every frame.
inline bool TDecodeQuote::IsIntegerField(std::int32_t id) const
{
    return id < 0 || id > 255 || decodequote::kIntegerFields[table_][static_cast<std::size_t>(id)];
}

inline int TDecodeQuote::Next(const std::uint8_t* data, std::int32_t& position, std::int32_t length)
{
    return scheme_ == 0 ? NextOneByte(data, position, length) : NextTwoByte(data, position, length);
}

inline int TDecodeQuote::OneByteField(const std::uint8_t* data, std::int32_t& position, std::int32_t length,
                                      TFieldState& s, const bool* integerFields, double divisor) const
{
    const std::uint8_t tag = data[position];
    const std::int32_t id = tag >> 2;
    const std::int32_t n = (tag & 3) + 1;
    if (position + 1 + n > length) {
        position = length; // the value would run past the payload: the field is dropped
        return 0;
    }
    s.intValue = static_cast<std::int32_t>(ReadBigEndianUpTo4(data + position + 1, n - 1, length - position - 1));
    s.fieldId = id;
    position += n + 1;
    bool integer;
    if (id != 0 && id != 63) [[likely]] {
        integer = integerFields[id];
    } else {
        if (id == 0) {
            s.pendingId = s.intValue;
            if (s.pendingValue == -1)
                return 0;
            s.fieldId = s.pendingId;
            s.intValue = s.pendingValue;
        } else {
            s.pendingValue = s.intValue;
            if (s.pendingId == -1)
                return 0;
            s.fieldId = s.pendingId;
        }
        // Each escaped field needs both halves again.
        s.pendingId = -1;
        s.pendingValue = -1;
        integer = s.fieldId < 0 || s.fieldId > 255 || integerFields[s.fieldId];
    }
    if (integer)
        return 1;
    // A real field never carries the value 0.
    s.realValue = s.intValue == 0 ? realNoValue_ : static_cast<std::uint32_t>(s.intValue) / divisor;
    return 2;
}

inline int TDecodeQuote::NextOneByte(const std::uint8_t* data, std::int32_t& position, std::int32_t length)
{
    TFieldState s = State();
    const int result = OneByteField(data, position, length, s, decodequote::kIntegerFields[table_].data(),
                                    decodequote::kDivisors[decimals_]);
    SetState(s);
    return result;
}

// A sink with ForEach's short way: Short(fieldId, intValue, slot) and Room().
template <class Sink>
concept DecodeShortSink = requires(std::remove_cvref_t<Sink>& sink, std::uint32_t id, std::uint32_t v, double slot)
{
    static_cast<bool>(sink.Short(id, v, slot));
    static_cast<bool>(sink.Room());
};

template <class Sink>
inline void TDecodeQuote::ForEach(const std::uint8_t* data, std::int32_t position, std::int32_t length, Sink&& sink,
                                  std::uint64_t generalIds)
{
    if (scheme_ != 0) {
        // Its own position: the one NextTwoByte takes by reference lives in memory.
        std::int32_t at = position;
        while (at < length) {
            const int result = NextTwoByte(data, at, length);
            if (result != 0 && !sink(result, fieldId_, intValue_, realValue_))
                return;
        }
        return;
    }
    const bool* integerFields = decodequote::kIntegerFields[table_].data();
    const double divisor = decodequote::kDivisors[decimals_];
    const double noValue = realNoValue_;
    // The escape halves always go the general way.
    const std::uint64_t general = generalIds | 1u | std::uint64_t{1} << 63;
    double realValue = realValue_;
    // The tag of the last field read the short way, whose id and value the members take only
    // when the general way needs them or the loop ends: fewer registers in the loop.
    std::int32_t last = -1;
    bool stopped = false; // a sink without Short asked to stop
    for (;;) {
        // The short way, a loop without calls: while four bytes follow the tag, the field fits
        // whatever its length and its value is one load.
        bool room = true;
        if constexpr (DecodeShortSink<Sink>)
            room = sink.Room();
        if (room && length - position >= 5) {
            const std::uint8_t* p = data + position;
            const std::uint8_t* const end = data + length - 4;
            const std::uint8_t* lastTag = nullptr;
            for (;;) {
                const std::uint32_t tag = *p;
                const std::uint32_t id = tag >> 2;
                if (general >> id & 1)
                    break;
                std::uint32_t w;
                std::memcpy(&w, p + 1, sizeof w);
                if constexpr (std::endian::native == std::endian::little)
                    w = __builtin_bswap32(w);
                w >>= 8 * (~tag & 3); // keeps the field's (tag & 3) + 1 bytes
                lastTag = p;
                p += (tag & 3) + 2;
                const bool integer = integerFields[id];
                double slot = noValue;
                if (!integer) {
                    realValue = w == 0 ? noValue : w / divisor; // a real field never carries 0
                    slot = realValue;
                }
                if constexpr (DecodeShortSink<Sink>) {
                    room = sink.Short(id, w, slot);
                } else {
                    stopped =
                        !sink(integer ? 1 : 2, static_cast<std::int32_t>(id), static_cast<std::int32_t>(w), realValue);
                    room = !stopped;
                }
                if (!room || p >= end)
                    break;
            }
            position = static_cast<std::int32_t>(p - data);
            if (lastTag)
                last = static_cast<std::int32_t>(lastTag - data);
        }
        if (stopped || position >= length)
            break;
        // The general way, on the members.
        SettleShortField(data, last, realValue);
        last = -1;
        TFieldState s = State();
        const int result = OneByteField(data, position, length, s, integerFields, divisor);
        SetState(s);
        realValue = realValue_;
        if (result != 0 && !sink(result, fieldId_, intValue_, realValue_))
            break;
    }
    SettleShortField(data, last, realValue);
}

inline void TDecodeQuote::SettleShortField(const std::uint8_t* data, std::int32_t last, double realValue)
{
    realValue_ = realValue;
    if (last < 0)
        return;
    fieldId_ = data[last] >> 2;
    intValue_ = static_cast<std::int32_t>(ReadBigEndianUpTo4(data + last + 1, data[last] & 3, 4));
}
