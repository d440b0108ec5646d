// The library's dynamic symbol table holds exactly the eight entry points of its export list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace strikeprefsexports_test {

// Compares whole sets, so an extra symbol fails as well as a missing one, and so does a name that
// comes out mangled.
TEST(StrikePrefsLibrary, ExportsExactlyItsEightEntryPoints)
{
    const char* root = std::getenv("VANTORO_APP_ROOT");
    ASSERT_NE(nullptr, root);
    const std::string command = std::string("readelf --dyn-syms -W '") + root + "/CommonLib/StrikePrefs.so'";
    std::set<std::string> names;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            std::istringstream in(line);
            std::string num, value, size, type, bind, vis, ndx, name;
            // A symbol row has eight columns. Rows without a name fall out here; the title row has
            // eight words too, but its type column matches neither kind below.
            if (!(in >> num >> value >> size >> type >> bind >> vis >> ndx >> name))
                continue;
            // UND marks imports, which the library uses but does not offer.
            if (ndx != "UND" && bind != "LOCAL" && (type == "FUNC" || type == "OBJECT"))
                names.insert(name);
        }
        pclose(pipe);
    }
    // If readelf cannot run, names stays empty and the comparison fails instead of passing
    // unnoticed.
    const std::set<std::string> expected = {"OpenStrikePrefs",        "CloseStrikePrefs",       "StrikePrefsChanged",
                                            "GetStrikePrefsByHandle", "GetStrikePrefsByRelKey", "SetStrikePrefs",
                                            "ListConfigItems",        "CalculatingSV"};
    EXPECT_EQ(expected, names);
}

} // namespace strikeprefsexports_test
