// Fuzz target: the double option board's saved state as a view file brings it. Reading never
// reads past the bytes, each board's data is a piece of them, and what was read writes back to
// bytes that read the same.
#include "modules/twinstrike/dbloptstate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TDblOptState state = DecodeDblOptState(bytes);
    std::array<std::string, 2> boards;
    for (std::size_t i = 0; i < 2; ++i) {
        if (state.Boards[i] && bytes.find(*state.Boards[i]) == std::string::npos)
            std::abort();
        boards[i] = state.Boards[i].value_or(std::string());
    }
    const TDblOptState back = DecodeDblOptState(EncodeDblOptState(boards));
    if (!back.Valid)
        std::abort();
    for (std::size_t i = 0; i < 2; ++i)
        if (back.Boards[i].value_or(std::string()) != boards[i])
            std::abort();
    return 0;
}
