// A stand-in for the quote client: the symbol look-up and the symbol list of PriceLink over a
// small store of quote symbols that the test fills (BkQuoteStoreAdd, BkQuoteStoreClear).
#include "common/records/quoterecords.h"

#include <cstdint>
#include <cstring>
#include <deque>

#define BK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::deque<records::TQuoteSymbolRecord> g_symbols;

bool SameCode(const records::TSymbolKey& a, const records::TSymbolKey& b)
{
    return std::strncmp(a.sno, b.sno, sizeof a.sno) == 0;
}

} // namespace

BK_EXPORT records::TQuoteSymbolRecord* BkQuoteStoreAdd(const records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return nullptr;
    g_symbols.push_back(*symbol);
    return &g_symbols.back();
}

BK_EXPORT void BkQuoteStoreClear()
{
    g_symbols.clear();
}

// A key of sub-exchange 0xFFFF matches the code on any sub-exchange of its exchange.
BK_EXPORT records::TQuoteSymbolRecord* FindSymbol(const records::TSymbolKey* key)
{
    if (!key)
        return nullptr;
    for (records::TQuoteSymbolRecord& s : g_symbols)
        if (s.Key.exc == key->exc && (key->sexc == 0xFFFF || s.Key.sexc == key->sexc) && SameCode(s.Key, *key))
            return &s;
    return nullptr;
}

// The symbols of an exchange (low word), of one sub-exchange (high word) or all (0xFFFF).
BK_EXPORT std::uint8_t CodeFinder(void (*callback)(void* item, void* data), std::int32_t exchange, void* data)
{
    if (!callback)
        return 0;
    const auto exc = static_cast<std::uint16_t>(exchange & 0xFFFF);
    const auto sexc = static_cast<std::uint16_t>((exchange >> 16) & 0xFFFF);
    for (records::TQuoteSymbolRecord& s : g_symbols)
        if (s.Key.exc == exc && (sexc == 0xFFFF || s.Key.sexc == sexc))
            callback(&s, data);
    return 1;
}
