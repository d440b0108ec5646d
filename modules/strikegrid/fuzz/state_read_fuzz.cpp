// Fuzz target: the option board container's saved state as a view file brings it. Reading never
// reads past the bytes, each slot's data is a piece of them, and a valid state written back
// reads the same.
#include "modules/strikegrid/optdllstate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TOptDllState state = DecodeOptDllState(bytes);
    std::array<std::string, kOptDllSlots> names;
    std::array<std::string, kOptDllSlots> slots;
    for (std::size_t i = 0; i < kOptDllSlots; ++i) {
        if (state.Data[i] && (state.Data[i]->size() > size || bytes.find(*state.Data[i]) == std::string::npos))
            std::abort();
        names[i] = state.Entries[i].Name;
        slots[i] = state.Data[i].value_or(std::string());
    }
    if (!state.Valid)
        return 0;
    const std::string again = EncodeOptDllState(state.ActiveClass, names, slots, state.Settings.value_or(""));
    const TOptDllState back = DecodeOptDllState(again);
    if (!back.Valid || back.ActiveClass != state.ActiveClass.substr(0, 31))
        std::abort();
    for (std::size_t i = 0; i < kOptDllSlots; ++i)
        if (back.Data[i].value_or(std::string()) != slots[i])
            std::abort();
    return 0;
}
