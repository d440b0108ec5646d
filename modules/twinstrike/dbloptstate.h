// The double option board's saved state as the host keeps it in a view file: a 32-byte tag
// "TMDICDblOptForm", the int32 version, the int32 number of directory entries, two 40-byte
// entries (class name, int32 offset, int32 size) for the left and the right board, then the
// boards' data (little-endian; offsets from the start of the state). The bytes come from a file:
// an entry is read only when the bytes hold it, and a board's data only when its offset and size
// lie wholly inside them (64-bit arithmetic); anything else leaves that board without data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::int32_t kDblOptVersion = 20070329;
inline constexpr const char* kDblOptTag = "TMDICDblOptForm";
inline constexpr const char* kDblOptBoardClass = "TMDICOptDllForm";
inline constexpr std::size_t kDblOptDataStart = 120;

struct TDblOptState {
    bool Valid = false;
    std::int32_t EntryCount = 0;
    std::array<std::optional<std::string>, 2> Boards;
};

TDblOptState DecodeDblOptState(std::string_view bytes);
std::string EncodeDblOptState(const std::array<std::string, 2>& boards);
