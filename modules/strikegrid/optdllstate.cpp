/*
 * Turns the container's state into bytes and back over one fixed layout. The small readers trust
 * the caller to have checked the length, while Data checks its own range; the Put functions
 * append, so their order of calls is the layout.
 */
#include "modules/strikegrid/optdllstate.h"

#include <cstring>

namespace {

constexpr std::size_t kNameSize = 32;
constexpr std::size_t kEntrySize = 40;
// Tag 32, version 4, active class 32 and entry count 4 make 72; five entries of 40 after it end at
// 272, which is kOptDllDataStart.
constexpr std::size_t kHeadSize = 72;

// A field without a terminator is taken whole, all 32 bytes.
std::string Name(std::string_view bytes, std::size_t at)
{
    const std::string_view field = bytes.substr(at, kNameSize);
    return std::string(field.substr(0, field.find('\0')));
}

// Copied with memcpy because the bytes may lie at an unaligned address.
std::int32_t Int32(std::string_view bytes, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

TOptDllEntry Entry(std::string_view bytes, std::size_t at)
{
    return {Name(bytes, at), Int32(bytes, at + kNameSize), Int32(bytes, at + kNameSize + 4)};
}

std::optional<std::string> Data(std::string_view bytes, const TOptDllEntry& e)
{
    if (e.Size <= 0 || e.Offset < 0)
        return std::nullopt;
    // The signs are checked before the casts. Offset 2147483647 plus size 1 would overflow 32
    // bits; here it is simply past the end.
    const std::uint64_t end = static_cast<std::uint64_t>(e.Offset) + static_cast<std::uint64_t>(e.Size);
    if (end > bytes.size())
        return std::nullopt;
    return std::string(bytes.substr(static_cast<std::size_t>(e.Offset), static_cast<std::size_t>(e.Size)));
}

// Cuts the name to 31 characters so that a terminating zero always fits.
void PutName(std::string& out, const std::string& name)
{
    std::string field = name.substr(0, kNameSize - 1);
    field.resize(kNameSize, '\0');
    out += field;
}

void PutInt32(std::string& out, std::int32_t v)
{
    char raw[4];
    std::memcpy(raw, &v, 4);
    out.append(raw, 4);
}

} // namespace

TOptDllState DecodeOptDllState(std::string_view bytes)
{
    TOptDllState s;
    // 36 bytes are the tag and version. A state of 36 to 71 bytes can thus be Valid with
    // everything else empty.
    if (bytes.size() < 36)
        return s;
    s.Valid = bytes.substr(0, 15) == kOptDllTag && Int32(bytes, kNameSize) >= kOptDllVersion;
    if (!s.Valid || bytes.size() < kHeadSize)
        return s;
    s.ActiveClass = Name(bytes, 36);
    s.EntryCount = Int32(bytes, 68);
    // An entry must be both counted and wholly present: the third needs 192 bytes.
    for (int i = 0; i < kOptDllSlots; ++i)
        if (i < s.EntryCount && bytes.size() >= kHeadSize + kEntrySize * static_cast<std::size_t>(i + 1))
            s.Entries[static_cast<std::size_t>(i)] = Entry(bytes, kHeadSize + kEntrySize * static_cast<std::size_t>(i));
    if (s.EntryCount > kOptDllSlots && bytes.size() >= kOptDllDataStart)
        s.SettingsEntry = Entry(bytes, kHeadSize + kEntrySize * kOptDllSlots);
    for (int i = 0; i < kOptDllSlots; ++i)
        s.Data[static_cast<std::size_t>(i)] = Data(bytes, s.Entries[static_cast<std::size_t>(i)]);
    if (s.SettingsEntry.Name == kOptDllTag)
        s.Settings = Data(bytes, s.SettingsEntry);
    return s;
}

std::string EncodeOptDllState(const std::string& activeClass, const std::array<std::string, kOptDllSlots>& names,
                              const std::array<std::string, kOptDllSlots>& data, const std::string& settings)
{
    std::string out;
    PutName(out, kOptDllTag);
    PutInt32(out, kOptDllVersion);
    PutName(out, activeClass);
    PutInt32(out, kOptDllSlots + 1);
    // Offsets run on from 272: data of 10, 0 and 5 bytes start at 272, 282 and 282.
    std::int64_t at = static_cast<std::int64_t>(kOptDllDataStart);
    for (int i = 0; i <= kOptDllSlots; ++i) {
        const std::string& bytes = i < kOptDllSlots ? data[static_cast<std::size_t>(i)] : settings;
        PutName(out, i < kOptDllSlots ? names[static_cast<std::size_t>(i)] : std::string(kOptDllTag));
        PutInt32(out, static_cast<std::int32_t>(at));
        PutInt32(out, static_cast<std::int32_t>(bytes.size()));
        at += static_cast<std::int64_t>(bytes.size());
    }
    for (const std::string& bytes : data)
        out += bytes;
    out += settings;
    return out;
}
