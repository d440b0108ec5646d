// Fuzz target: the double warrant window's saved state as a view file brings it. Reading never
// reads past the bytes, a slot holds only bytes the input had, and what was read writes back to
// bytes that read the same.
#include "modules/twincert/twincertstate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TTwinCertState state;
    const TTwinCertDecode read = DecodeTwinCertState(bytes, state);
    if (read.SlotsRead < 0 || read.SlotsRead > kTwinCertSlots || (read.PageRead && !read.KeyRead))
        std::abort();
    std::size_t held = 0;
    for (const auto& stream : state.Streams)
        held += stream ? stream->size() : 0;
    if (held > size)
        std::abort();
    const std::string again = EncodeTwinCertState(state);
    TTwinCertState back;
    const TTwinCertDecode second = DecodeTwinCertState(again, back);
    if (second.SlotsRead != kTwinCertSlots || back.Page != state.Page ||
        std::memcmp(&back.Key, &state.Key, sizeof state.Key) != 0)
        std::abort();
    for (std::size_t i = 0; i < state.Streams.size(); ++i)
        if (back.Streams[i] != state.Streams[i])
            std::abort();
    return 0;
}
