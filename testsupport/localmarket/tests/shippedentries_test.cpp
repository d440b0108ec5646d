// Every entry of the shipped menus and catalogues names a library the build lays out in the
// application root, and carries what that library needs to show its window: an entry that loads
// nothing, or loads a library that then refuses to show anything, is a menu item that looks live
// and does nothing.
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace shippedentries_test {

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A library name as the settings files spell it ("CustomLib\X.dll"), relative to a folder of the
// application root, mapped as the loader maps it: "\" to "/", ".dll" to ".so", each component
// matched without regard to case.
bool LibraryExists(const fs::path& folder, const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() > 4 && Lower(path.substr(path.size() - 4)) == ".dll")
        path = path.substr(0, path.size() - 4) + ".so";
    fs::path at = folder;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        std::error_code error;
        bool found = false;
        for (const auto& entry : fs::directory_iterator(at, error))
            if (Lower(entry.path().filename().string()) == Lower(part)) {
                at = entry.path();
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return fs::is_regular_file(at);
}

std::string Base(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    return Lower(slash == std::string::npos ? path : path.substr(slash + 1));
}

// What a library reads from its menu entry before it shows anything: without it the library
// answers the click with an error box (PackSwap) or returns its window unshown (TicketSetup).
const std::map<std::string, std::vector<std::string>>& RequiredKeys()
{
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"packswap.dll", {"Flag"}},
        {"ticketsetup.dll", {"TabCode"}},
        {"tradegate.dll", {"Flag"}},
    };
    return keys;
}

class ShippedEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* app = std::getenv("VANTORO_APP_ROOT");
        ASSERT_NE(app, nullptr);
        root = app;
    }

    // The library entries (apfn 99999) of a menu file: section, library and the section's values.
    void CheckMenuFile(const std::string& file)
    {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(root / file));
        TMemIniFile ini((root / file).string());
        TStringList sections;
        ini.ReadSections(&sections);
        int libraries = 0;
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string section = sections.Strings(i);
            if (ini.ReadString(section, "apfn", "") != "99999")
                continue;
            ++libraries;
            const std::string library = ini.ReadString(section, "CL_FILE", "");
            EXPECT_FALSE(library.empty()) << "[" << section << "] names no library";
            if (library.empty())
                continue;
            EXPECT_TRUE(LibraryExists(root, library)) << "[" << section << "] " << library << " is not in the root";
            const auto required = RequiredKeys().find(Base(library));
            if (required == RequiredKeys().end())
                continue;
            for (const std::string& key : required->second)
                EXPECT_TRUE(ini.ValueExists(section, key)) << "[" << section << "] " << library << " needs " << key;
        }
        EXPECT_GT(libraries, 0);
    }

    fs::path root;
};

TEST_F(ShippedEntries, EveryMenuEntryNamesALibraryOfTheRootWithWhatItNeeds)
{
    CheckMenuFile("MDIBand/CommandStrip_Menu.ini");
    CheckMenuFile("System/TrayIconMenu.ini");
}

TEST_F(ShippedEntries, EveryCatalogueNamesLibrariesOfItsFolder)
{
    struct Catalogue {
        const char* file;
        const char* folder;
        const char* prefix; // sections that describe a library; empty for all
    };
    for (const Catalogue& c :
         {Catalogue{"ChildForms/ChildForms.ini", "ChildForms", "LibInfo."},
          Catalogue{"MDIBand/MDIBand.ini", "MDIBand", ""}, Catalogue{"Dialogs/Dialogs.ini", "Dialogs", ""}}) {
        SCOPED_TRACE(c.file);
        TMemIniFile ini((root / c.file).string());
        TStringList sections;
        ini.ReadSections(&sections);
        int named = 0;
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string section = sections.Strings(i);
            if (section.rfind(c.prefix, 0) != 0)
                continue;
            const std::string library = ini.ReadString(section, "FileName", "");
            if (library.empty())
                continue;
            ++named;
            EXPECT_TRUE(LibraryExists(root / c.folder, library)) << "[" << section << "] " << library;
        }
        EXPECT_GT(named, 0);
    }
}

} // namespace shippedentries_test
