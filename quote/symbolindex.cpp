#include "quote/symbolindex.h"

#include <cstring>

using records::TQuoteSymbolRecord;

namespace {

constexpr std::uint32_t kAnySub = 0x10000; // a sub-exchange value no record has

// The code's length as the key text counts it: up to the NUL, trailing spaces left out.
std::size_t KeyLength(const char* code, std::size_t max)
{
    std::size_t n = ::strnlen(code, max);
    while (n > 0 && code[n - 1] == ' ')
        --n;
    return n;
}

bool SameKey(const TQuoteSymbolRecord* r, std::uint16_t exchange, std::uint32_t subExchange, const char* code,
             std::size_t length)
{
    if (r->Key.exc != exchange || (subExchange != kAnySub && r->Key.sexc != subExchange))
        return false;
    return KeyLength(r->Key.sno, sizeof r->Key.sno) == length && std::memcmp(r->Key.sno, code, length) == 0;
}

} // namespace

std::uint64_t TSymbolIndex::Hash(std::uint16_t exchange, std::uint32_t subExchange, const char* code,
                                 std::size_t length)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    mix(static_cast<unsigned char>(exchange));
    mix(static_cast<unsigned char>(exchange >> 8));
    mix(static_cast<unsigned char>(subExchange));
    mix(static_cast<unsigned char>(subExchange >> 8));
    mix(static_cast<unsigned char>(subExchange >> 16));
    for (std::size_t i = 0; i < length; ++i)
        mix(static_cast<unsigned char>(code[i]));
    return h | 1; // 0 marks an empty slot
}

TQuoteSymbolRecord* TSymbolIndex::Lookup(const Table& t, std::uint64_t hash, std::uint16_t exchange,
                                         std::uint32_t subExchange, const char* code, std::size_t length)
{
    if (t.Slots.empty())
        return nullptr;
    const std::size_t mask = t.Slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = t.Slots[i];
        if (s.Hash == 0)
            return nullptr;
        if (s.Hash == hash && SameKey(s.Record, exchange, subExchange, code, length))
            return s.Record;
    }
}

TQuoteSymbolRecord* TSymbolIndex::Find(std::uint16_t exchange, std::uint16_t subExchange, const char* code) const
{
    if (!code)
        return nullptr;
    const std::size_t length = KeyLength(code, 32);
    const std::uint32_t sub = subExchange == 0xFFFF ? kAnySub : subExchange;
    return Lookup(sub == kAnySub ? any_ : exact_, Hash(exchange, sub, code, length), exchange, sub, code, length);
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
    const std::size_t length = KeyLength(record->Key.sno, sizeof record->Key.sno);
    const std::uint32_t sub = anySub ? kAnySub : record->Key.sexc;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& s = t.Slots[i];
        if (s.Hash == 0) {
            s = Slot{hash, record};
            ++t.Count;
            return;
        }
        if (s.Hash == hash && SameKey(s.Record, record->Key.exc, sub, record->Key.sno, length)) {
            // The search without sub-exchange meets the lowest one first.
            if (anySub && record->Key.sexc < s.Record->Key.sexc)
                s.Record = record;
            return;
        }
    }
}

void TSymbolIndex::Add(TQuoteSymbolRecord* record)
{
    const std::size_t length = KeyLength(record->Key.sno, sizeof record->Key.sno);
    Put(exact_, Hash(record->Key.exc, record->Key.sexc, record->Key.sno, length), record, false);
    Put(any_, Hash(record->Key.exc, kAnySub, record->Key.sno, length), record, true);
}

void TSymbolIndex::Clear()
{
    exact_ = Table{};
    any_ = Table{};
}
