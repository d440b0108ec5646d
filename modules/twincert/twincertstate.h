// The double warrant window's saved state as the host keeps it in a view file: the main
// symbol's 24-byte key, the int32 page flag at offset 24, then for each of the four hosted
// windows an int32 length L and L bytes of that window's own state (little-endian throughout).
// The bytes come from a file: every length is checked against what remains, and a length that
// does not fit ends the reading with that slot emptied, so a damaged tail loses only its slot.
#pragma once

#include "common/records/recordtypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kTwinCertSlots = 4;
inline constexpr std::size_t kTwinCertHeadSize = 28;

struct TTwinCertState {
    records::TSymbolKey Key{};
    std::int32_t Page = 1;
    // Each slot's stream when the state holds one for it (a length of 0 holds none).
    std::array<std::optional<std::string>, kTwinCertSlots> Streams;
};

struct TTwinCertDecode {
    bool KeyRead = false;
    bool PageRead = false;
    // Slots whose length was read (a slot of length 0 counts, its stream stays unset).
    int SlotsRead = 0;
    // A slot whose length did not fit: it is to be emptied (-1 when none).
    int BadSlot = -1;
};

TTwinCertDecode DecodeTwinCertState(std::string_view bytes, TTwinCertState& state);
// The state's bytes; an unset stream is written with length 0.
std::string EncodeTwinCertState(const TTwinCertState& state);
