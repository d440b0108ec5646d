// The option board container's saved state as the host keeps it in a view file: a 32-byte tag
// "TMDICOptDllForm", the int32 version, the active slot's class (32 bytes), the int32 number of
// directory entries, five 40-byte entries (class name, int32 offset, int32 size: four slots and
// the container's settings text), then the data they point to (little-endian; offsets from the
// start of the state). The bytes come from a file: every entry is read only when the bytes hold
// it, and a slot's data only when its offset and size lie wholly inside them (64-bit
// arithmetic); anything else leaves that slot without data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kOptDllSlots = 4;
inline constexpr std::int32_t kOptDllVersion = 20081023;
inline constexpr const char* kOptDllTag = "TMDICOptDllForm";
inline constexpr std::size_t kOptDllDataStart = 272;

struct TOptDllEntry {
    std::string Name;
    std::int32_t Offset = 0;
    std::int32_t Size = 0;
};

struct TOptDllState {
    // The tag and version are the container's.
    bool Valid = false;
    std::string ActiveClass;
    std::int32_t EntryCount = 0;
    std::array<TOptDllEntry, kOptDllSlots> Entries;
    TOptDllEntry SettingsEntry;
    std::array<std::optional<std::string>, kOptDllSlots> Data;
    // The settings text, when its entry names the container.
    std::optional<std::string> Settings;
};

TOptDllState DecodeOptDllState(std::string_view bytes);
// The state's bytes with the entries' offsets and sizes worked out from the data (an unset
// datum is written with size 0).
std::string EncodeOptDllState(const std::string& activeClass, const std::array<std::string, kOptDllSlots>& names,
                              const std::array<std::string, kOptDllSlots>& data, const std::string& settings);
