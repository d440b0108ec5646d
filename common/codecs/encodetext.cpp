#include "common/codecs/encodetext.h"

#include "platform/core/meminifile.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

constexpr int kLength = EncodeTextAlphabetLength;

constexpr TEncodeTextTables kDefaults = {
    {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_.@=",
     "nGMLTcthZSivW3_AgjuksxPz=dayJlU2Hfp.rRDqX59eoV8EKIO1NC@mFQ4B6w-Y7b0"},
    17,
    50,
};

constexpr int Mod(std::int64_t v, int n)
{
    const std::int64_t r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

// One set of tables in the form the scrambler reads. Never changed once published: readers
// take a pointer to it without a lock or a copy.
struct Lookup {
    TEncodeTextTables tables;
    signed char index[2][256]; // position of every byte in each alphabet, -1 when absent
    // Each alphabet three times behind one spare byte: wrapped[1 + position + shift + square]
    // needs no wrap, and a byte outside the alphabet (position -1) reads the spare harmlessly.
    char wrapped[2][1 + 3 * kLength];
    int offset1; // the offsets reduced to 0 .. 66
    int offset2;
    const Lookup* older; // the chain of every set ever installed (see Install)
};

constexpr Lookup BuildLookup(const TEncodeTextTables& tables)
{
    Lookup l{};
    l.tables = tables;
    for (int a = 0; a < 2; ++a) {
        for (int c = 0; c < 256; ++c)
            l.index[a][c] = -1;
        for (int i = 0; i < kLength; ++i) {
            const char c = tables.Alphabets[a][i];
            l.index[a][static_cast<unsigned char>(c)] = static_cast<signed char>(i);
            for (int k = 0; k < 3; ++k)
                l.wrapped[a][1 + i + k * kLength] = c;
        }
    }
    l.offset1 = Mod(tables.Offset1, kLength);
    l.offset2 = Mod(tables.Offset2, kLength);
    l.older = nullptr;
    return l;
}

constexpr Lookup kDefaultLookup = BuildLookup(kDefaults);

// The tables in force.
constinit std::atomic<const Lookup*> g_current{&kDefaultLookup};

// Serialises installers; guards g_installed.
constinit std::mutex g_installMutex;
// Every set other than the defaults that was ever installed, newest first. They are kept to
// the end of the process, so a thread that is still scrambling with a set another thread has
// just replaced never reads freed memory; installing a set equal to a kept one reuses it, so
// the chain only grows with each distinct set (settings rarely change, and a few sets at most).
constinit const Lookup* g_installed = nullptr;

void Install(const TEncodeTextTables& tables)
{
    std::lock_guard lock(g_installMutex);
    const auto same = [&tables](const Lookup* l) { return std::memcmp(&l->tables, &tables, sizeof tables) == 0; };
    const Lookup* found = same(&kDefaultLookup) ? &kDefaultLookup : nullptr;
    for (const Lookup* l = g_installed; !found && l; l = l->older)
        if (same(l))
            found = l;
    if (!found) {
        auto l = std::make_unique<Lookup>(BuildLookup(tables));
        l->older = g_installed;
        g_installed = found = l.release();
    }
    g_current.store(found, std::memory_order_release);
}

bool ValidAlphabet(const char* row)
{
    if (std::strlen(row) != EncodeTextAlphabetLength)
        return false;
    bool seen[256] = {};
    for (int i = 0; i < EncodeTextAlphabetLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(row[i]);
        if (c < 0x21 || c > 0x7E || seen[c])
            return false;
        seen[c] = true;
    }
    return true;
}

// i*i mod 67 and its negation for i = 0 .. 66; the shift repeats every 67 positions.
struct Squares {
    unsigned char value[2][kLength];
};

constexpr Squares BuildSquares()
{
    Squares q{};
    for (int i = 0; i < kLength; ++i) {
        q.value[0][i] = static_cast<unsigned char>(i * i % kLength);
        q.value[1][i] = static_cast<unsigned char>((kLength - i * i % kLength) % kLength);
    }
    return q;
}

constexpr Squares kSquares = BuildSquares();

// Shifts each alphabet character of text[0 .. length) by base + square[i mod 67] places.
void Shift(char* text, std::size_t length, const signed char* index, const char* wrapped, int base,
           const unsigned char* square)
{
    const char* row = wrapped + 1 + base;
    while (length > 0) {
        const std::size_t run = length < kLength ? length : kLength;
        for (std::size_t i = 0; i < run; ++i) {
            const char c = text[i];
            const int j = index[static_cast<unsigned char>(c)];
            const char shifted = row[j + square[i]];
            text[i] = j < 0 ? c : shifted;
        }
        text += run;
        length -= run;
    }
}

} // namespace

const TEncodeTextTables& DefaultEncodeTextTables()
{
    return kDefaults;
}

TEncodeTextTables CurrentEncodeTextTables()
{
    return g_current.load(std::memory_order_acquire)->tables;
}

bool SetEncodeTextTables(const TEncodeTextTables& tables)
{
    for (const auto& row : tables.Alphabets)
        if (std::memchr(row, 0, EncodeTextRowSize) == nullptr || !ValidAlphabet(row))
            return false;
    if (Mod(static_cast<std::int64_t>(tables.Offset1) + tables.Offset2, EncodeTextAlphabetLength) != 0)
        return false;
    Install(tables);
    return true;
}

bool LoadEncodeTextTables(const TMemIniFile& ini)
{
    static const char* const kSection = "EncodeText";
    if (!ini.SectionExists(kSection))
        return false;
    TEncodeTextTables t = kDefaults;
    for (int a = 0; a < 2; ++a) {
        const std::string row = ini.ReadString(kSection, "Alphabet" + std::to_string(a), kDefaults.Alphabets[a]);
        if (row.size() >= EncodeTextRowSize)
            return false;
        std::memset(t.Alphabets[a], 0, EncodeTextRowSize);
        std::memcpy(t.Alphabets[a], row.data(), row.size());
    }
    t.Offset1 = ini.ReadInteger(kSection, "Offset1", kDefaults.Offset1);
    t.Offset2 = ini.ReadInteger(kSection, "Offset2", kDefaults.Offset2);
    return SetEncodeTextTables(t);
}

char* EncodeText(char* text, int alphabet, int direction, int key)
{
    if (!text || alphabet < 0 || alphabet > 1)
        return text;
    const Lookup* l = g_current.load(std::memory_order_acquire);
    // The shift at position i is key + i*i, plus Offset1 when scrambling; when restoring it is
    // Offset2 minus (key + i*i). All modulo 67.
    const int k = Mod(key, kLength);
    const bool restore = direction != 0;
    const int base = restore ? (l->offset2 - k + kLength) % kLength : (k + l->offset1) % kLength;
    Shift(text, std::strlen(text), l->index[alphabet], l->wrapped[alphabet], base, kSquares.value[restore]);
    return text;
}

std::string EncodeText(std::string text, int alphabet, int direction, int key)
{
    // Bytes behind an embedded NUL are not part of the text, as for the C form.
    EncodeText(text.data(), alphabet, direction, key);
    return text;
}
