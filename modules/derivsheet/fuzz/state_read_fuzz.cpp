// Fuzz target: the warrant window's saved state as a view file brings it. Reading never throws
// and never reads past a field; what was read writes back to a record that reads the same.
#include "modules/derivsheet/derivsheetstate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TDerivSheetState state;
    const TDerivSheetDecode read = DecodeDerivSheetState(bytes, state);
    if (read.IndexesRead < 0 || read.IndexesRead > 4)
        std::abort();
    for (const std::string& text : state.Texts)
        if (text.size() > 32)
            std::abort();
    if (read.TextsRead) {
        const std::string again = EncodeDerivSheetState(state);
        TDerivSheetState back;
        const TDerivSheetDecode second = DecodeDerivSheetState(again, back);
        if (again.size() != static_cast<std::size_t>(kDerivSheetStateSize) || !second.TextsRead)
            std::abort();
        for (std::size_t i = 0; i < 4; ++i)
            if (back.Texts[i] != state.Texts[i].substr(0, 31) || back.Indexes[i] != state.Indexes[i])
                std::abort();
    }
    return 0;
}
