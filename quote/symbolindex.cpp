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

// The bytes of a code of 0 to 8 characters as one word; every byte read lies inside the code.
// Equal codes of one length give equal words.
inline std::uint64_t ShortCodeWord(const char* code, std::size_t length)
{
    if (length >= 4)
        return Load32(code) | static_cast<std::uint64_t>(Load32(code + length - 4)) << 32;
    if (length > 0)
        return static_cast<unsigned char>(code[0]) | static_cast<unsigned char>(code[length / 2]) << 8 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(code[length - 1])) << 16;
    return 0;
}

// The high and low halves of the 128-bit product folded together.
inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

// Whether the first length bytes of a and b are equal (length 0 to 20).
inline bool SameBytes(const char* a, const char* b, std::size_t length)
{
    if (length <= 8)
        return ShortCodeWord(a, length) == ShortCodeWord(b, length); // the word holds every byte
    std::size_t i = 0;
    for (; i + 8 < length; i += 8)
        if (Load64(a + i) != Load64(b + i))
            return false;
    return Load64(a + length - 8) == Load64(b + length - 8);
}

} // namespace

// A code as the look-ups take it: its key length (KeyLength), and for a code of at most eight
// characters its bytes as one word (ShortCodeWord), made once for the hash and the compares.
struct TSymbolIndex::Key {
    const char* Code;
    std::size_t Length;
    std::uint64_t Word;

    Key(const char* code, std::size_t length)
        : Code(code), Length(length), Word(length <= 8 ? ShortCodeWord(code, length) : 0)
    {
    }
};

namespace {

// key.Length is the code's key length, so its last character is no space: the record's code has
// that key length when its first Length bytes are the code's and only spaces follow up to its NUL
// or its end.
inline bool SameCode(const TQuoteSymbolRecord* r, const TSymbolIndex::Key& key)
{
    const std::size_t length = key.Length;
    if (length > kCodeSize)
        return false;
    if (length <= 8 ? ShortCodeWord(r->Key.sno, length) != key.Word : !SameBytes(r->Key.sno, key.Code, length))
        return false;
    for (std::size_t i = length; i < kCodeSize && r->Key.sno[i] != '\0'; ++i)
        if (r->Key.sno[i] != ' ')
            return false;
    return true;
}

inline bool SameKey(const TQuoteSymbolRecord* r, std::uint16_t exchange, std::uint32_t subExchange,
                    const TSymbolIndex::Key& key)
{
    if (r->Key.exc != exchange || (subExchange != kAnySub && r->Key.sexc != subExchange))
        return false;
    return SameCode(r, key);
}

} // namespace

// A multiply-fold hash over the key: the exchange, the sub-exchange and the length in one word,
// the code's bytes in words of eight.
inline std::uint64_t TSymbolIndex::Hash(std::uint16_t exchange, std::uint32_t subExchange, const Key& key)
{
    constexpr std::uint64_t k0 = 0x9E3779B97F4A7C15ull;
    constexpr std::uint64_t k1 = 0xC2B2AE3D27D4EB4Full;
    const std::size_t length = key.Length;
    const std::uint64_t head = exchange | static_cast<std::uint64_t>(subExchange) << 16 |
        static_cast<std::uint64_t>(length) << 40;
    std::uint64_t h;
    if (length <= 8) {
        h = Fold(head ^ k0, key.Word ^ k1);
    } else {
        h = head ^ k0;
        std::size_t i = 0;
        for (; i + 8 < length; i += 8)
            h = Fold(h ^ Load64(key.Code + i), k1);
        h = Fold(h ^ Load64(key.Code + length - 8), k1);
    }
    return h | 1; // 0 marks an empty slot
}

inline TQuoteSymbolRecord* TSymbolIndex::Lookup(const Table& t, std::uint64_t hash, std::uint16_t exchange,
                                                std::uint32_t subExchange, const Key& key)
{
    if (t.Slots.empty())
        return nullptr;
    const Slot* slots = t.Slots.data();
    const std::size_t mask = t.Slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (s.Hash == 0)
            return nullptr;
        if (s.Hash == hash && SameKey(s.Record, exchange, subExchange, key))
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
    const Key key(code, length);
    return Lookup(sub == kAnySub ? any_ : exact_, Hash(exchange, sub, key), exchange, sub, key);
}

void TSymbolIndex::Put(Table& t, std::uint64_t hash, TQuoteSymbolRecord* record, bool anySub)
{
    if ((t.Count + 1) * 2 > t.Slots.size()) {
        std::vector<Slot> old = std::move(t.Slots);
        t.Slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        t.Count = 0;
        for (const Slot& s : old)
            if (s.Hash)
                Put(t, s.Hash, s.Record, false);
    }
    const std::size_t mask = t.Slots.size() - 1;
    const Key key(record->Key.sno, KeyLength(record->Key.sno, kCodeSize));
    const std::uint32_t sub = anySub ? kAnySub : record->Key.sexc;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& s = t.Slots[i];
        if (s.Hash == 0) {
            s = Slot{hash, record};
            ++t.Count;
            return;
        }
        if (s.Hash == hash && SameKey(s.Record, record->Key.exc, sub, key)) {
            // The search without sub-exchange meets the lowest one first.
            if (anySub && record->Key.sexc < s.Record->Key.sexc)
                s.Record = record;
            return;
        }
    }
}

void TSymbolIndex::Add(TQuoteSymbolRecord* record)
{
    const Key key(record->Key.sno, KeyLength(record->Key.sno, kCodeSize));
    Put(exact_, Hash(record->Key.exc, record->Key.sexc, key), record, false);
    Put(any_, Hash(record->Key.exc, kAnySub, key), record, true);
}

void TSymbolIndex::Clear()
{
    exact_ = Table{};
    any_ = Table{};
}
