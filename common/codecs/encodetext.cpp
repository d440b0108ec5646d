#include "common/codecs/encodetext.h"

#include "platform/core/meminifile.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define ENCODETEXT_AVX2 1
#endif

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
    // The same two lookups for the vector form, as 16-entry tables indexed by a low nibble.
    // positions[a][k][n]: 1 + the position of byte 0x20 + 16k + n (0 when absent), and
    // characters[a][k][n]: the character at position 16k + n, each XOR-ed with the table before
    // it, so that XOR-ing the lookups of every table at or below a byte's own gives its entry
    // (a lookup whose index went negative reads as 0).
    alignas(16) unsigned char positions[2][6][16];
    alignas(16) unsigned char characters[2][5][16];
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
    for (int a = 0; a < 2; ++a) {
        unsigned char before[16] = {};
        for (int k = 0; k < 6; ++k)
            for (int n = 0; n < 16; ++n) {
                const int j = l.index[a][0x20 + 16 * k + n];
                const unsigned char own = static_cast<unsigned char>(j + 1);
                l.positions[a][k][n] = static_cast<unsigned char>(own ^ before[n]);
                before[n] = own;
            }
        unsigned char last[16] = {};
        for (int k = 0; k < 5; ++k)
            for (int n = 0; n < 16; ++n) {
                const int i = 16 * k + n;
                const unsigned char own = i < kLength ? static_cast<unsigned char>(tables.Alphabets[a][i]) : 0;
                l.characters[a][k][n] = static_cast<unsigned char>(own ^ last[n]);
                last[n] = own;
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

// i*i mod 67 and its negation for i = 0 .. 66; the shift repeats every 67 positions. Each row
// runs on for another 31 positions, so that 32 shifts from any position of the period on are
// read with one load.
constexpr int kVector = 32;
struct Squares {
    unsigned char value[2][kLength + kVector - 1];
};

constexpr Squares BuildSquares()
{
    Squares q{};
    for (int i = 0; i < kLength + kVector - 1; ++i) {
        const int r = i % kLength;
        q.value[0][i] = static_cast<unsigned char>(r * r % kLength);
        q.value[1][i] = static_cast<unsigned char>((kLength - r * r % kLength) % kLength);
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

#if defined(ENCODETEXT_AVX2)
// 32 characters of the vector form; square holds the squares of their positions, base the shift
// common to all (less one, see ShiftAvx2).
__attribute__((target("avx2"), always_inline)) inline __m256i ShiftBlock(__m256i c, const __m256i (&positions)[6],
                                                                         const __m256i (&characters)[5], __m256i base,
                                                                         const unsigned char* square)
{
    const __m256i length = _mm256_set1_epi8(kLength);
    const __m256i sixteen = _mm256_set1_epi8(16);
    // Lane bytes wrap: x - 67 of an x below 67 is above it, so the minimum reduces 0 .. 133
    // to 0 .. 66.
    __m256i shift = _mm256_add_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(square)), base);
    shift = _mm256_min_epu8(shift, _mm256_sub_epi8(shift, length));
    // 1 + position; bytes 0x80 and up are sorted out by the sign test below.
    __m256i at = _mm256_sub_epi8(c, _mm256_set1_epi8(0x20));
    __m256i j = _mm256_shuffle_epi8(positions[0], at);
    for (int k = 1; k < 6; ++k) {
        at = _mm256_sub_epi8(at, sixteen);
        j = _mm256_xor_si256(j, _mm256_shuffle_epi8(positions[k], at));
    }
    const __m256i moves =
        _mm256_andnot_si256(_mm256_cmpeq_epi8(j, _mm256_setzero_si256()), _mm256_cmpgt_epi8(c, _mm256_set1_epi8(0x1F)));
    __m256i x = _mm256_add_epi8(j, shift);
    x = _mm256_min_epu8(x, _mm256_sub_epi8(x, length));
    __m256i shifted = _mm256_shuffle_epi8(characters[0], x);
    for (int k = 1; k < 5; ++k) {
        x = _mm256_sub_epi8(x, sixteen);
        shifted = _mm256_xor_si256(shifted, _mm256_shuffle_epi8(characters[k], x));
    }
    return _mm256_blendv_epi8(c, shifted, moves);
}

// Shift for texts of 32 bytes or more: whole blocks of 32, the last (partial) one taken as the
// 32 bytes before the end, shifted from the text as it was before the blocks overwrote it.
__attribute__((target("avx2"))) void ShiftAvx2(char* text, std::size_t length, const Lookup& l, int alphabet, int base,
                                               const unsigned char* square)
{
    __m256i positions[6];
    __m256i characters[5];
    for (int k = 0; k < 6; ++k)
        positions[k] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(l.positions[alphabet][k])));
    for (int k = 0; k < 5; ++k)
        characters[k] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(l.characters[alphabet][k])));
    // The shift adds to 1 + position: one less here.
    const __m256i baseLess = _mm256_set1_epi8(static_cast<char>((base + kLength - 1) % kLength));
    const std::size_t lastStart = length - kVector;
    const bool partial = length % kVector != 0;
    __m256i last{};
    if (partial)
        last = ShiftBlock(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + lastStart)), positions, characters,
                          baseLess, square + lastStart % kLength);
    std::size_t r = 0;
    for (std::size_t i = 0; i + kVector <= length; i += kVector) {
        __m256i* at = reinterpret_cast<__m256i*>(text + i);
        _mm256_storeu_si256(at, ShiftBlock(_mm256_loadu_si256(at), positions, characters, baseLess, square + r));
        r += kVector;
        if (r >= static_cast<std::size_t>(kLength))
            r -= kLength;
    }
    if (partial)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(text + lastStart), last);
}

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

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
    const std::size_t length = std::strlen(text);
#if defined(ENCODETEXT_AVX2)
    if (length >= static_cast<std::size_t>(kVector) && HasAvx2()) {
        ShiftAvx2(text, length, *l, alphabet, base, kSquares.value[restore]);
        return text;
    }
#endif
    Shift(text, length, l->index[alphabet], l->wrapped[alphabet], base, kSquares.value[restore]);
    return text;
}

std::string EncodeText(std::string text, int alphabet, int direction, int key)
{
    // Bytes behind an embedded NUL are not part of the text, as for the C form.
    EncodeText(text.data(), alphabet, direction, key);
    return text;
}
