// The fuzz check shared by the composite windows whose saved state is INI text with each hosted
// window's state as a hexadecimal "Param" of its class's section (StrikeMatrix, CertMatrix).
// Arbitrary bytes go to the shell's ImportParam with no hosted module loaded, so every slot is
// empty and must write back exactly the bytes its section's "Param" held (nothing for a value
// that is no hexadecimal text); a key the shell keeps of its own reads back as it was read; and
// a saved state restored and saved again is the same text. The shell's header brings the slot
// type; the hexadecimal values are read here on their own, as a view file's reader would.
#pragma once

#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"
#include "platform/ui/qtapplication.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace childshellfuzz {

// A hosted state beyond this many bytes is no state of ours (the shells' own bound).
inline constexpr std::size_t MaxStateBytes = 4u << 20;

// The bytes of a "Param" value, written back as the shells write them (upper-case digits);
// empty for an odd length, a character that is no hexadecimal digit or a value over the bound.
inline std::string CanonicalHex(const std::string& text)
{
    if (text.size() % 2 != 0 || text.size() / 2 > MaxStateBytes)
        return std::string();
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            out += c;
        else if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            out += static_cast<char>(c & ~0x20);
        else
            return std::string();
    }
    return out;
}

inline void Load(TMemIniFile& ini, const std::string& text)
{
    TMemoryStream stream;
    if (!text.empty())
        stream.WriteBuffer(text.data(), static_cast<int>(text.size()));
    stream.SetPosition(0);
    ini.LoadFromStream(&stream);
}

template <class Shell>
Shell* Window()
{
    static int argc = 1;
    static char name[] = "fuzz_childshell_state";
    static char* argv[] = {name, nullptr};
    static Shell* shell = nullptr;
    if (!shell) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Kept to the end of the process: Qt is not torn down among the exit handlers.
        new plat::QtApplication(argc, argv);
        shell = CreateForm<Shell>(nullptr);
    }
    return shell;
}

template <class Shell>
std::string Saved(Shell* shell, const std::string& text)
{
    TMemoryStream in;
    if (!text.empty())
        in.WriteBuffer(text.data(), static_cast<int>(text.size()));
    in.SetPosition(0);
    shell->ImportParam(&in);
    TMemoryStream out;
    shell->ExportParam(&out);
    return std::string(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// `section`/`key` name a value of the shell's own that must read back unchanged (the given
// default when absent); none when key is null. `defaulted` names a hosted class whose state the
// shell makes of its own when the input has no section for it (CertMatrix's page view).
template <class Shell>
int Run(const std::uint8_t* data, std::size_t size, const char* section, const char* key, const char* absent,
        const char* defaulted = nullptr)
{
    if (size > 1 << 16)
        return 0;
    Shell* shell = Window<Shell>();
    const std::string input(reinterpret_cast<const char*>(data), size);
    TMemIniFile given("");
    Load(given, input);
    const std::string saved = Saved(shell, input);
    TMemIniFile written("");
    Load(written, saved);
    if (key && written.ReadString(section, key, "") != given.ReadString(section, key, absent))
        std::abort();
    for (const auto& slot : shell->Children()) {
        if (slot->Live())
            std::abort(); // no module answers a class here
        if (defaulted && slot->ClassName() == defaulted && !given.SectionExists(slot->ClassName()))
            continue;
        const std::string expected = CanonicalHex(given.ReadString(slot->ClassName(), "Param", ""));
        if (written.ReadString(slot->ClassName(), "Param", "") != expected)
            std::abort();
    }
    if (Saved(shell, saved) != saved)
        std::abort();
    return 0;
}

} // namespace childshellfuzz
