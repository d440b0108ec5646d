// The packed-field decoder's one-byte and two-byte tag tables, escape pairs, decimals clamps
// and values that would run past the payload; the update ring's positions and wrap.
#include "quote/decodequote.h"
#include "quote/memorytemp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace decodequote_test {

namespace {

std::vector<std::uint8_t> B(std::initializer_list<int> v)
{
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

struct Expect {
    int result;
    int id;
    std::int32_t intValue;
    double real; // checked for result 2; NAN means "no value"
    int advance;
};

void Check(TDecodeQuote& d, const std::vector<std::uint8_t>& data, const Expect& e, const char* name)
{
    std::int32_t pos = 0;
    const int r = d.Next(data.data(), pos, static_cast<std::int32_t>(data.size()));
    EXPECT_EQ(r, e.result) << name;
    EXPECT_EQ(pos, e.advance) << name;
    if (r == 0)
        return;
    EXPECT_EQ(d.FieldId(), e.id) << name;
    EXPECT_EQ(d.IntValue(), e.intValue) << name;
    if (r == 2) {
        if (std::isnan(e.real))
            EXPECT_TRUE(std::isnan(d.RealValue())) << name;
        else
            EXPECT_DOUBLE_EQ(d.RealValue(), e.real) << name;
    }
}

} // namespace

TEST(DecodeQuote, OneByteTags)
{
    const struct {
        const char* name;
        int decimals;
        std::vector<std::uint8_t> data;
        Expect e;
    } cases[] = {
        {"LAST one byte", 2, B({0x10, 0x05}), {2, 4, 5, 0.05, 2}},
        {"LAST four bytes", 2, B({0x13, 0x00, 0x00, 0x30, 0x39}), {2, 4, 12345, 123.45, 5}},
        {"real zero is no value", 2, B({0x10, 0x00}), {2, 4, 0, NAN, 2}},
        {"integer zero stays", 2, B({0x20, 0x00}), {1, 8, 0, 0, 2}},
        {"VOLUME three bytes", 0, B({0x22, 0x01, 0x00, 0x00}), {1, 8, 65536, 0, 4}},
        {"high bit read unsigned", 0, B({0x13, 0xFF, 0xFF, 0xFF, 0xFE}), {2, 4, -2, 4294967294.0, 5}},
        {"value past the payload", 2, B({0x13, 0x00, 0x00}), {0, 0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        TDecodeQuote d;
        d.SetDecimals(c.decimals);
        Check(d, c.data, c.e, c.name);
    }
}

TEST(DecodeQuote, EscapePairsInEitherOrder)
{
    // Id half: tag 0x00 with value 64; value half: tag 0xFC (id 63) with value 7.
    const auto idHalf = B({0x00, 64});
    const auto valueHalf = B({0xFC, 7});
    for (bool idFirst : {true, false}) {
        TDecodeQuote d;
        const auto& first = idFirst ? idHalf : valueHalf;
        const auto& second = idFirst ? valueHalf : idHalf;
        std::int32_t pos = 0;
        EXPECT_EQ(d.Next(first.data(), pos, 2), 0);
        pos = 0;
        EXPECT_EQ(d.Next(second.data(), pos, 2), 1); // ids above 62 are integer fields
        EXPECT_EQ(d.FieldId(), 64);
        EXPECT_EQ(d.IntValue(), 7);
        // A completed pair is forgotten: a lone half waits again.
        pos = 0;
        EXPECT_EQ(d.Next(valueHalf.data(), pos, 2), 0);
    }
    // Choosing a table forgets a waiting half.
    TDecodeQuote d;
    std::int32_t pos = 0;
    d.Next(idHalf.data(), pos, 2);
    d.SelectTable(0);
    pos = 0;
    EXPECT_EQ(d.Next(valueHalf.data(), pos, 2), 0);
}

TEST(DecodeQuote, TwoByteTags)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        Expect e;
    } cases[] = {
        // id 4 (real), kind 0, 2 decimals, 2 bytes.
        {"positive real", B({4, 0x11, 0x30, 0x39}), {2, 4, 12345, 123.45, 4}},
        {"positive real zero is zero", B({4, 0x10, 0x00}), {2, 4, 0, 0.0, 3}},
        {"negative real", B({4, 0x51, 0x30, 0x39}), {2, 4, 12345, -123.45, 4}},
        {"negative real zero is no value", B({4, 0x50, 0x00}), {2, 4, 0, NAN, 3}},
        {"negative integer is no value", B({8, 0x41, 0x00, 0x05}), {1, 8, -1, 0, 4}},
        {"absent, kind 2", B({4, 0x81, 0x00, 0x05}), {0, 0, 0, 0, 4}},
        {"absent, kind 3", B({8, 0xC0, 0x07}), {0, 0, 0, 0, 3}},
        {"five value bytes keep the low 32 bits", B({8, 0x04, 0x01, 0x00, 0x00, 0x00, 0x09}), {1, 8, 9, 0, 7}},
        {"value past the payload", B({4, 0x13, 0x00}), {0, 0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        TDecodeQuote d;
        d.SetScheme(1);
        Check(d, c.data, c.e, c.name);
    }
}

TEST(DecodeQuote, DecimalsSchemesAndBookTable)
{
    TDecodeQuote d;
    d.SetDecimals(12);
    EXPECT_EQ(d.Decimals(), 10);
    d.SetDecimals(-3);
    EXPECT_EQ(d.Decimals(), 0);
    d.SetScheme(1);
    d.SetScheme(5);
    EXPECT_EQ(d.Scheme(), 1);
    // Book table: wire id 6 is an integer, wire id 1 a real.
    d.SelectTable(1);
    EXPECT_TRUE(d.IsIntegerField(6));
    EXPECT_FALSE(d.IsIntegerField(1));
    d.SelectTable(static_cast<std::int8_t>(0x80));
    EXPECT_EQ(d.Table(), 0);
    EXPECT_TRUE(d.IsIntegerField(300)); // beyond the table: integer
}

namespace {

// What a field reports: the result and the field's id, integer and real value (the real's bits).
struct Reported {
    int result;
    std::int32_t id;
    std::int32_t intValue;
    std::uint64_t realBits;
    bool operator==(const Reported&) const = default;
};

Reported Report(int result, std::int32_t id, std::int32_t v, double real)
{
    return {result, id, v, result == 2 ? std::bit_cast<std::uint64_t>(real) : 0};
}

// A sink with the short way's members, taking at most room fields.
struct ShortSink {
    const TDecodeQuote& decoder;
    std::vector<Reported> taken;
    std::size_t room;
    bool Room() const { return taken.size() < room; }
    bool Short(std::uint32_t id, std::uint32_t v, double value)
    {
        // The short way hands the no-value mark as an integer field's value.
        const bool integer = decoder.IsIntegerField(static_cast<std::int32_t>(id));
        EXPECT_TRUE(!integer || std::bit_cast<std::uint64_t>(value) == 0xFFF8000000000000ull);
        taken.push_back(Report(integer ? 1 : 2, static_cast<std::int32_t>(id), static_cast<std::int32_t>(v), value));
        return Room();
    }
    bool operator()(int result, std::int32_t id, std::int32_t v, double value)
    {
        if (!Room())
            return false;
        taken.push_back(Report(result, id, v, value));
        return true;
    }
};

// One-byte-tag payloads of every kind: fields of every id and length, escape halves, values of
// 0 and all ones, a last field cut short.
std::vector<std::uint8_t> RandomPayload(std::mt19937& rng)
{
    std::vector<std::uint8_t> data;
    const int fields = static_cast<int>(rng() % 12);
    for (int i = 0; i < fields; ++i) {
        const std::uint32_t pick = rng() % 10;
        const int id = pick == 0 ? 0 : pick == 1 ? 63 : static_cast<int>(rng() % 64);
        const int bytes = 1 + static_cast<int>(rng() % 4);
        data.push_back(static_cast<std::uint8_t>(id << 2 | (bytes - 1)));
        const std::uint32_t kind = rng() % 8;
        const std::uint32_t value = kind == 0 ? 0 : kind == 1 ? 0xFFFFFFFFu : (id == 0 ? rng() % 80 : rng());
        for (int b = bytes - 1; b >= 0; --b)
            data.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    }
    if (!data.empty() && rng() % 4 == 0)
        data.resize(rng() % data.size());
    return data;
}

} // namespace

// ForEach against the Next calls it stands for, on random payloads one after another (escape
// halves left waiting carry over): the fields reported, where a full sink stops, and where the
// decoder is left.
TEST(DecodeQuote, ForEachReportsWhatNextReports)
{
    std::mt19937 rng(7);
    for (const bool shortWay : {false, true}) {
        for (const int table : {0, 1}) {
            TDecodeQuote next;
            TDecodeQuote each;
            next.SelectTable(static_cast<std::int8_t>(table));
            each.SelectTable(static_cast<std::int8_t>(table));
            for (int round = 0; round < 3000; ++round) {
                const std::vector<std::uint8_t> data = RandomPayload(rng);
                const int decimals = static_cast<int>(rng() % 6);
                const std::size_t room = rng() % 3 == 0 ? rng() % 6 : 1000;
                next.SetDecimals(decimals);
                each.SetDecimals(decimals);
                const auto length = static_cast<std::int32_t>(data.size());

                std::vector<Reported> expected;
                for (std::int32_t at = 0; at < length;) {
                    const int result = next.Next(data.data(), at, length);
                    if (result == 0)
                        continue;
                    if (expected.size() >= room)
                        break;
                    expected.push_back(Report(result, next.FieldId(), next.IntValue(), next.RealValue()));
                }
                std::vector<Reported> got;
                if (shortWay) {
                    ShortSink sink{each, {}, room};
                    each.ForEach(data.data(), 0, length, sink, std::uint64_t{1} << 21);
                    got = sink.taken;
                } else {
                    each.ForEach(data.data(), 0, length, [&](int result, std::int32_t id, std::int32_t v, double real) {
                        if (got.size() >= room)
                            return false;
                        got.push_back(Report(result, id, v, real));
                        return true;
                    });
                }
                ASSERT_EQ(got, expected) << "round " << round << " short " << shortWay << " table " << table;
                ASSERT_EQ(each.FieldId(), next.FieldId()) << round;
                ASSERT_EQ(each.IntValue(), next.IntValue()) << round;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(each.RealValue()),
                          std::bit_cast<std::uint64_t>(next.RealValue()))
                    << round;
            }
        }
    }
}

TEST(MemoryTemp, PositionsWrapAfterTenLaps)
{
    TMemoryTemp ring(208, 3000);
    std::uint8_t payload[208] = {};
    std::vector<std::int32_t> positions;
    for (int i = 0; i < 30001; ++i) {
        std::memcpy(payload, &i, sizeof i);
        positions.push_back(ring.Write(payload));
    }
    EXPECT_EQ(positions[0], 0);
    EXPECT_EQ(positions[2999], 2999);
    EXPECT_EQ(positions[3000], 3000); // slot 0, lap 1
    EXPECT_EQ(positions[29999], 29999);
    EXPECT_EQ(positions[30000], 0); // back to lap 0
    EXPECT_EQ(ring.Lap(), 0);

    // The latest write reads back; an overwritten position fails and leaves the later payload.
    std::uint8_t out[208];
    EXPECT_EQ(ring.Read(0, out), 0);
    int value = 0;
    std::memcpy(&value, out, sizeof value);
    EXPECT_EQ(value, 30000);
    EXPECT_EQ(ring.Read(5 + 3000 * 9, out), 5 + 3000 * 9); // lap 9, slot 5: still there
    EXPECT_EQ(ring.Read(5, out), -1); // slot 5 now holds lap 9
    std::memcpy(&value, out, sizeof value);
    EXPECT_EQ(value, 27005);
    EXPECT_EQ(ring.Read(30000, out), -1); // never a valid position
    EXPECT_EQ(ring.Read(-1, out), -1);
    EXPECT_EQ(ring.Write(nullptr), -1);

    // A write of the first used bytes reads back as those bytes, then zeros.
    for (int used = 0; used <= 208; ++used) {
        for (int i = 0; i < 208; ++i)
            payload[i] = static_cast<std::uint8_t>(i * 7 + used + 1);
        const std::int32_t position = ring.Write(payload, used);
        std::memset(out, 0xAA, sizeof out);
        ASSERT_EQ(ring.Read(position, out), position);
        for (int i = 0; i < 208; ++i)
            ASSERT_EQ(out[i], i < used ? payload[i] : 0) << "used " << used << " byte " << i;
    }

    // Resizing to the same sizes keeps the contents.
    ring.Resize(208, 3000);
    EXPECT_EQ(ring.Read(0, out), 0);
    ring.Resize(16, 10);
    EXPECT_EQ(ring.LastSlot(), -1);
}

} // namespace decodequote_test
