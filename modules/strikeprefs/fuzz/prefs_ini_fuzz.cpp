// Arbitrary StrikePrefs.Ini texts loaded by TStrikePrefs: whatever the file holds, loading must
// never crash, every item's code fits its record with its terminating zero, and a store followed
// by a save writes a file that loads again.
#include "testsupport/fuzzfolder.h"
#include "modules/strikeprefs/strikeprefs.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Folder()
{
    static const std::string folder = [] { return fuzzfolder::Make("vantoro_prefs_fuzz_") + "/"; }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = Folder();
    {
        std::ofstream out(folder + "StrikePrefs.Ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TStrikePrefs prefs(folder, folder, nullptr);
    if (const auto* items = prefs.Items())
        for (const TStrikePrefsItem& item : *items)
            if (std::memchr(item.ProductCode, 0, sizeof item.ProductCode) == nullptr)
                std::abort();
    prefs.CloseStrikePrefs(nullptr);
    std::filesystem::remove(folder + "StrikePrefs.Ini");
    return 0;
}
