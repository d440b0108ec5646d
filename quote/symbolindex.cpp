#include "quote/symbolindex.h"

#include <cstring>

using records::TQuoteSymbolRecord;

namespace {

constexpr std::uint32_t kAnySub = 0x10000; // a sub-exchange value no record has
constexpr std::size_t kCodeSize = sizeof(records::TSymbolKey::sno);

// The code's length as the key text counts it: up to the NUL, trailing spaces left out. Codes
// are a few characters: a loop beats a call.
inline std::size_t KeyLength(const char* code, std::size_t max)
{
    // Four characters a step (max is a multiple of four): a byte is read only when every one
    // before it is a character.
    std::size_t n = 0;
    for (; n < max; n += 4) {
        if (code[n] == '\0')
            break;
        if (code[n + 1] == '\0') {
            n += 1;
            break;
        }
        if (code[n + 2] == '\0') {
            n += 2;
            break;
        }
        if (code[n + 3] == '\0') {
            n += 3;
            break;
        }
    }
    while (n > 0 && code[n - 1] == ' ')
        --n;
    return n;
}

inline std::uint32_t Load32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint64_t Load64(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The bytes of a code of 0 to 8 characters in memory order, the rest of the word zero; every
// byte read lies inside the code. No character is NUL, so the word tells the length too.
inline std::uint64_t ShortCodeWord(const char* code, std::size_t length)
{
    if (length >= 4) {
        // The last four bytes shifted down onto their places; those below four repeat the first.
        const std::uint64_t last = static_cast<std::uint64_t>(Load32(code + length - 4)) << 32;
        return Load32(code) | last >> (8 * (8 - length));
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < length; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(code[i])) << (8 * i);
    return word;
}

// The high and low halves of the 128-bit product folded together.
inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

constexpr std::uint64_t k0 = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t k1 = 0xC2B2AE3D27D4EB4Full;

// A code of 9 to 20 characters folded into one word, eight bytes at a time.
inline std::uint64_t LongCodeWord(const char* code, std::size_t length)
{
    std::uint64_t h = k0 ^ length;
    std::size_t i = 0;
    for (; i + 8 < length; i += 8)
        h = Fold(h ^ Load64(code + i), k1);
    return Fold(h ^ Load64(code + length - 8), k1);
}

// Whether the first length bytes of a and b are equal (length 9 to 20).
inline bool SameLongBytes(const char* a, const char* b, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 8 < length; i += 8)
        if (Load64(a + i) != Load64(b + i))
            return false;
    return Load64(a + length - 8) == Load64(b + length - 8);
}

} // namespace

// A key as the tables hold it: the code's key length (KeyLength) with the exchange and the
// sub-exchange (kAnySub's table leaves it out) in Head, and the code's word: a code of up to eight
// characters is its word (the slot alone settles a look-up), a longer one a fold of its bytes,
// which the record's code confirms.
struct TSymbolIndex::Key {
    std::uint64_t Head;
    std::uint64_t Word;
    const char* Code;
    std::size_t Length;

    Key(std::uint16_t exchange, std::uint32_t subExchange, const char* code, std::size_t length)
        : Head(exchange | static_cast<std::uint64_t>(subExchange == kAnySub ? 0 : subExchange) << 16 |
               static_cast<std::uint64_t>(length) << 32),
          Word(length <= 8 ? ShortCodeWord(code, length) : LongCodeWord(code, length)),
          Code(code),
          Length(length)
    {
    }

    std::uint64_t Hash() const { return Fold(Head ^ k0, Word ^ k1); }
};

namespace {

// A slot with the key's head and word holds a record whose code has the key's length: for a code
// of up to eight characters it is the key's, a longer one has to have the key's bytes too.
inline bool SameLongCode(const TQuoteSymbolRecord* r, const TSymbolIndex::Key& key)
{
    return key.Length <= 8 || SameLongBytes(r->Key.sno, key.Code, key.Length);
}

} // namespace

inline TQuoteSymbolRecord* TSymbolIndex::Lookup(const Table& t, const Key& key)
{
    const Slot* slots = t.Slots.data();
    if (!slots)
        return nullptr;
    const std::size_t mask = t.Mask;
    for (std::size_t i = key.Hash() & mask;; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (!s.Record)
            return nullptr;
        if (s.Word == key.Word && s.Head == key.Head && SameLongCode(s.Record, key))
            return s.Record;
    }
}

TQuoteSymbolRecord* TSymbolIndex::Find(std::uint16_t exchange, std::uint16_t subExchange, const char* code) const
{
    if (!code)
        return nullptr;
    const std::size_t length = KeyLength(code, 32);
    if (length > kCodeSize)
        return nullptr; // no record's code is that long
    const std::uint32_t sub = subExchange == 0xFFFF ? kAnySub : subExchange;
    return Lookup(sub == kAnySub ? any_ : exact_, Key(exchange, sub, code, length));
}

void TSymbolIndex::Put(Table& t, const Key& key, TQuoteSymbolRecord* record, bool anySub)
{
    if ((t.Count + 1) * 2 > t.Slots.size()) {
        std::vector<Slot> old = std::move(t.Slots);
        t.Slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        t.Mask = t.Slots.size() - 1;
        const std::size_t mask = t.Mask;
        for (const Slot& s : old) {
            if (!s.Record)
                continue;
            std::size_t i = Fold(s.Head ^ k0, s.Word ^ k1) & mask;
            while (t.Slots[i].Record)
                i = (i + 1) & mask;
            t.Slots[i] = s;
        }
    }
    const std::size_t mask = t.Slots.size() - 1;
    for (std::size_t i = key.Hash() & mask;; i = (i + 1) & mask) {
        Slot& s = t.Slots[i];
        if (!s.Record) {
            s = Slot{key.Word, key.Head, record};
            ++t.Count;
            return;
        }
        if (s.Word == key.Word && s.Head == key.Head && SameLongCode(s.Record, key)) {
            // The search without sub-exchange meets the lowest one first.
            if (anySub && record->Key.sexc < s.Record->Key.sexc)
                s.Record = record;
            return;
        }
    }
}

void TSymbolIndex::Add(TQuoteSymbolRecord* record)
{
    const std::size_t length = KeyLength(record->Key.sno, kCodeSize);
    Put(exact_, Key(record->Key.exc, record->Key.sexc, record->Key.sno, length), record, false);
    Put(any_, Key(record->Key.exc, kAnySub, record->Key.sno, length), record, true);
}

void TSymbolIndex::Clear()
{
    exact_ = Table{};
    any_ = Table{};
}
