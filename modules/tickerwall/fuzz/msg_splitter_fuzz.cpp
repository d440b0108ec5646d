// Arbitrary text as a keyed quote text ("exchange.sub.code=items"): the splitter must keep its
// key's code terminated and within the key, and hand out only non-empty items.
#include "common/quotes/msgsplitter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void CheckItem(const char* item, void*)
{
    if (!item || !*item)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size); // cut at the first NUL
    TStockInfos infos(text.c_str());
    if (strnlen(infos.GetKey().sno, sizeof infos.GetKey().sno) == sizeof infos.GetKey().sno)
        std::abort();
    infos.ForEachInfo(CheckItem, nullptr);
    for (int i = 0; i < infos.GetPartCount(); ++i)
        (void)infos.GetPart(i);
    return 0;
}
