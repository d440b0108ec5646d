/*
 * Packs three byte strings behind a header of their lengths and takes them apart again. Parsing
 * tries the three-length layout first, then the older two-length one, and accepts only an exact
 * fit; writing produces the three-length layout alone. The own text is a small INI text that
 * ContainerOwnText writes and ReadStayOnTop reads.
 */
#include "modules/wholeticket/containerstate.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cstdint>

namespace {

// The caller must make sure four bytes exist at the offset. A stored value of 0x80000000 or more
// comes back negative, which the parser refuses.
std::int64_t LengthAt(std::string_view file, std::size_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + offset;
    const std::uint32_t value =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void PutLength(std::string& out, std::size_t length)
{
    const auto value = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

} // namespace

bool ParseContainerState(std::string_view file, TContainerState& state)
{
    state = TContainerState();
    const auto size = static_cast<std::int64_t>(file.size());
    if (size >= 12) {
        const std::int64_t l0 = LengthAt(file, 0);
        const std::int64_t l1 = LengthAt(file, 4);
        const std::int64_t l2 = LengthAt(file, 8);
        // The sum is taken in 64 bits, so three huge lengths cannot wrap around to the file's
        // size. With lengths 5, 3 and 0 the file must have exactly 20 bytes.
        if (l0 >= 0 && l1 >= 0 && l2 >= 0 && 12 + l0 + l1 + l2 == size) {
            state.OwnText.assign(file.substr(12, static_cast<std::size_t>(l0)));
            state.OrderStream.assign(file.substr(static_cast<std::size_t>(12 + l0), static_cast<std::size_t>(l1)));
            state.ReportStream.assign(
                file.substr(static_cast<std::size_t>(12 + l0 + l1), static_cast<std::size_t>(l2)));
            return true;
        }
    }
    // Reached also by longer files whose first three lengths did not fit. A file that fits both
    // layouts has already been taken as the current one.
    if (size >= 8) {
        const std::int64_t l1 = LengthAt(file, 0);
        const std::int64_t l2 = LengthAt(file, 4);
        if (l1 >= 0 && l2 >= 0 && 8 + l1 + l2 == size) {
            state.OlderLayout = true;
            state.OrderStream.assign(file.substr(8, static_cast<std::size_t>(l1)));
            state.ReportStream.assign(file.substr(static_cast<std::size_t>(8 + l1), static_cast<std::size_t>(l2)));
            return true;
        }
    }
    return false;
}

std::string BuildContainerState(std::string_view ownText, std::string_view orderStream, std::string_view reportStream)
{
    std::string out;
    out.reserve(12 + ownText.size() + orderStream.size() + reportStream.size());
    PutLength(out, ownText.size());
    PutLength(out, orderStream.size());
    PutLength(out, reportStream.size());
    out.append(ownText);
    out.append(orderStream);
    out.append(reportStream);
    return out;
}

std::string ContainerOwnText(int stayOnTop)
{
    return "[Property]\r\nStayOnTop=" + std::to_string(stayOnTop) + "\r\n";
}

int ReadStayOnTop(const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    return ini.ReadInteger("Property", "StayOnTop", -1);
}
