// Arbitrary bytes as a board message's body: the reader takes only whole items, every code it
// gives fits its field with its terminating zero, and it never gives more items than "|" marks.
#include "modules/noticeboard/boardpage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto keys = noticeboard::ReadBoardKeys(body);
    if (keys.size() > static_cast<std::size_t>(std::count(body.begin(), body.end(), '|')))
        std::abort();
    for (const auto& key : keys)
        if (strnlen(key.sno, sizeof key.sno) == sizeof key.sno)
            std::abort();
    return 0;
}
