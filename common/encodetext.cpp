#include "common/encodetext.h"

#include "platform/core/meminifile.h"

#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

constexpr TEncodeTextTables kDefaults = {
    {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_.@=",
     "nGMLTcthZSivW3_AgjuksxPz=dayJlU2Hfp.rRDqX59eoV8EKIO1NC@mFQ4B6w-Y7b0"},
    17,
    50,
};

// Index of every byte in each alphabet, -1 when absent; rebuilt when the tables change.
struct Lookup {
    TEncodeTextTables tables;
    signed char index[2][256];
};

Lookup BuildLookup(const TEncodeTextTables& tables)
{
    Lookup l{};
    l.tables = tables;
    std::memset(l.index, -1, sizeof(l.index));
    for (int a = 0; a < 2; ++a)
        for (int i = 0; i < EncodeTextAlphabetLength; ++i)
            l.index[a][static_cast<unsigned char>(tables.Alphabets[a][i])] = static_cast<signed char>(i);
    return l;
}

std::mutex& TablesMutex()
{
    static std::mutex m;
    return m;
}

Lookup& Current()
{
    static Lookup l = BuildLookup(kDefaults);
    return l;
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

int Mod(std::int64_t v, int n)
{
    const std::int64_t r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

} // namespace

const TEncodeTextTables& DefaultEncodeTextTables()
{
    return kDefaults;
}

TEncodeTextTables CurrentEncodeTextTables()
{
    std::lock_guard lock(TablesMutex());
    return Current().tables;
}

bool SetEncodeTextTables(const TEncodeTextTables& tables)
{
    for (const auto& row : tables.Alphabets)
        if (std::memchr(row, 0, EncodeTextRowSize) == nullptr || !ValidAlphabet(row))
            return false;
    if (Mod(static_cast<std::int64_t>(tables.Offset1) + tables.Offset2, EncodeTextAlphabetLength) != 0)
        return false;
    std::lock_guard lock(TablesMutex());
    Current() = BuildLookup(tables);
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
    Lookup l;
    {
        std::lock_guard lock(TablesMutex());
        l = Current();
    }
    const int n = EncodeTextAlphabetLength;
    const char* row = l.tables.Alphabets[alphabet];
    for (std::int64_t i = 0; text[i] != '\0'; ++i) {
        const int j = l.index[alphabet][static_cast<unsigned char>(text[i])];
        if (j < 0)
            continue;
        const int s = Mod(static_cast<std::int64_t>(key) + i * i, n);
        const int to = direction == 0 ? Mod(static_cast<std::int64_t>(j) + s + n + l.tables.Offset1, n)
                                      : Mod(static_cast<std::int64_t>(j) + n - s + l.tables.Offset2, n);
        text[i] = row[to];
    }
    return text;
}

std::string EncodeText(std::string text, int alphabet, int direction, int key)
{
    // Bytes behind an embedded NUL are not part of the text, as for the C form.
    EncodeText(text.data(), alphabet, direction, key);
    return text;
}
