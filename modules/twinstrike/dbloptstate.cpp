/*
 * Reads and writes the double option board's state through a directory of fixed-size entries.
 * Decoding checks the head first, then each entry on its own, so one unusable entry does not cost
 * the other board its data. Encoding fixes the offsets before appending any data, so directory and
 * data must follow the same board order.
 */
#include "modules/twinstrike/dbloptstate.h"

#include <cstring>

namespace {

constexpr std::size_t kNameSize = 32;
constexpr std::size_t kEntrySize = 40;
constexpr std::size_t kHeadSize = 40;

std::int32_t Int32(std::string_view bytes, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// Pads with zeros, or cuts, to exactly 32 bytes, which keeps the following fields at their fixed
// offsets.
void PutName(std::string& out, const char* name)
{
    std::string field(name);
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

TDblOptState DecodeDblOptState(std::string_view bytes)
{
    TDblOptState s;
    // 32 tag bytes plus the 4-byte version; the entry count needs 40.
    if (bytes.size() < 36)
        return s;
    s.Valid = bytes.substr(0, 15) == kDblOptTag && Int32(bytes, kNameSize) >= kDblOptVersion;
    if (!s.Valid || bytes.size() < kHeadSize)
        return s;
    s.EntryCount = Int32(bytes, 36);
    for (std::size_t i = 0; i < 2; ++i) {
        // Entry 0 needs 80 bytes and entry 1 needs 120. A negative count skips both.
        if (static_cast<std::int64_t>(i) >= s.EntryCount || bytes.size() < kHeadSize + kEntrySize * (i + 1))
            continue;
        const std::size_t at = kHeadSize + kEntrySize * i;
        const std::int32_t offset = Int32(bytes, at + kNameSize);
        const std::int32_t size = Int32(bytes, at + kNameSize + 4);
        if (size <= 0 || offset < 0 ||
            static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(size) > bytes.size())
            continue;
        s.Boards[i] = std::string(bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)));
    }
    return s;
}

std::string EncodeDblOptState(const std::array<std::string, 2>& boards)
{
    std::string out;
    PutName(out, kDblOptTag);
    PutInt32(out, kDblOptVersion);
    PutInt32(out, 2);
    // Data starts after the head and two entries, 40 + 2 * 40 = 120; with a left board of 10 bytes
    // the right one gets offset 130.
    std::int64_t at = static_cast<std::int64_t>(kDblOptDataStart);
    for (const std::string& board : boards) {
        PutName(out, kDblOptBoardClass);
        PutInt32(out, static_cast<std::int32_t>(at));
        PutInt32(out, static_cast<std::int32_t>(board.size()));
        at += static_cast<std::int64_t>(board.size());
    }
    for (const std::string& board : boards)
        out += board;
    return out;
}
