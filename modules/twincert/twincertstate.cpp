/*
 * Converts between the host's byte string and TTwinCertState. Decoding walks front to back with a
 * running offset and reports how far it got, so a caller can tell a short state from a complete
 * one. Encoding writes the same order, so its result decodes to the same key, page and non-empty
 * streams.
 */
#include "modules/twincert/twincertstate.h"

#include <cstring>

namespace {

bool ReadInt32(std::string_view bytes, std::size_t at, std::int32_t& value)
{
    // The order matters: with at past the end, the unsigned subtraction would wrap to a huge count
    // and pass.
    if (at > bytes.size() || bytes.size() - at < sizeof value)
        return false;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return true;
}

void AppendInt32(std::string& out, std::int32_t value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.append(raw, sizeof raw);
}

} // namespace

// Fills state in place: fields and slots not reached keep what the caller had there, and so does a
// slot of length 0.
TTwinCertDecode DecodeTwinCertState(std::string_view bytes, TTwinCertState& state)
{
    TTwinCertDecode read;
    if (bytes.size() < sizeof state.Key)
        return read;
    std::memcpy(&state.Key, bytes.data(), sizeof state.Key);
    read.KeyRead = true;
    if (!ReadInt32(bytes, sizeof state.Key, state.Page))
        return read;
    read.PageRead = true;
    std::uint64_t at = kTwinCertHeadSize;
    for (int i = 0; i < kTwinCertSlots; ++i) {
        std::int32_t length = 0;
        if (!ReadInt32(bytes, static_cast<std::size_t>(at), length))
            return read;
        at += sizeof length;
        // Cannot wrap, since the successful ReadInt32 showed that the four length bytes fit.
        const std::uint64_t rest = bytes.size() - at;
        if (length < 0 || static_cast<std::uint64_t>(length) > rest) {
            read.BadSlot = i;
            state.Streams[static_cast<std::size_t>(i)].reset();
            return read;
        }
        ++read.SlotsRead;
        if (length > 0)
            state.Streams[static_cast<std::size_t>(i)] =
                std::string(bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length)));
        at += static_cast<std::uint64_t>(length);
    }
    return read;
}

std::string EncodeTwinCertState(const TTwinCertState& state)
{
    std::string out(reinterpret_cast<const char*>(&state.Key), sizeof state.Key);
    AppendInt32(out, state.Page);
    for (const std::optional<std::string>& stream : state.Streams) {
        const std::string& bytes = stream ? *stream : std::string();
        AppendInt32(out, static_cast<std::int32_t>(bytes.size()));
        out += bytes;
    }
    return out;
}
