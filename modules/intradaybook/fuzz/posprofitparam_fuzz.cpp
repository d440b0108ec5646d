// Arbitrary bytes as the position window's param stream: the reader must take nothing it cannot
// stand behind (a ratio that hides a grid, an account key of another size) and a stream it writes
// must read back the same.
#include "modules/intradaybook/posprofitparam.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<TPosProfitParam> p = ReadPosProfitParam(text, 0.3);
    if (!p)
        return 0;
    if (!std::isfinite(p->Ratio) || p->Ratio < 0.05 || p->Ratio > 0.95)
        std::abort();
    if (p->AccountKey && p->AccountKey->size() != 33)
        std::abort();
    const std::string again = WritePosProfitParam(p->Ratio, p->Whole, 'T', "9A95", "0123456");
    const std::optional<TPosProfitParam> q = ReadPosProfitParam(again, 0.3);
    if (!q || q->Whole != p->Whole || !q->AccountKey)
        std::abort();
    return 0;
}
