// Arbitrary bytes as a billboard data file: the loader must stay inside the file whatever its
// length word says, take whole keys only and keep every code terminated.
#include "modules/tickerwall/shared/billboard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string time;
    std::vector<records::TSymbolKey> items;
    if (!ParseBillboardFile(bytes, time, items))
        return items.empty() && time.empty() ? 0 : (std::abort(), 0);
    if (4 + time.size() + items.size() * sizeof(records::TSymbolKey) > size)
        std::abort();
    for (const records::TSymbolKey& key : items)
        if (strnlen(key.sno, sizeof key.sno) == sizeof key.sno)
            std::abort();
    return 0;
}
