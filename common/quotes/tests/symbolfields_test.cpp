#include "common/quotes/symbolfields.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace symbolfields_test {

namespace {

// Test data lies beside this source; a relative __FILE__ is relative to the build tree's root,
// the parent of the application root.
std::filesystem::path DataFile(const char* name)
{
    std::filesystem::path source(__FILE__);
    if (source.is_relative()) {
        const char* appRoot = std::getenv("VANTORO_APP_ROOT");
        source = std::filesystem::path(appRoot ? appRoot : ".").parent_path() / source;
    }
    return source.parent_path() / "data" / "records" / name;
}

TEST(SymbolFields, DumpMatchesTheDictionaryTable)
{
    std::ifstream fixture(DataFile("symbolfields.tsv"));
    ASSERT_TRUE(fixture) << DataFile("symbolfields.tsv");
    std::string line;
    std::getline(fixture, line); // column names
    const auto* d = TSymbolFields::Definitions();
    std::size_t count = 0;
    for (; d->Id < kSymbolFieldSlots; ++d, ++count) {
        std::ostringstream dump;
        dump << d->Id << '\t' << d->Key << '\t' << d->Name << '\t' << plat::Cp950ToUtf8(d->Caption) << '\t' << d->Group
             << '\t' << d->Format;
        ASSERT_TRUE(std::getline(fixture, line)) << "extra definition " << d->Name;
        EXPECT_EQ(dump.str(), line);
    }
    EXPECT_EQ(count, 213u);
    EXPECT_FALSE(std::getline(fixture, line)) << "missing definition " << line;
    EXPECT_EQ(d->Id, 552);
    EXPECT_STREQ(d->Name, "LastField");
}

TEST(SymbolFields, KeysFollowTheirRules)
{
    const std::set<int> derived = {298, 299, 300, 301, 302, 303, 304, 305, 306, 307,
                                   308, 309, 310, 311, 312, 313, 314, 315, 316, 317};
    int nextDerivedKey = 598;
    for (const auto* d = TSymbolFields::Definitions(); d->Id < kSymbolFieldSlots; ++d) {
        if (derived.count(d->Id))
            EXPECT_EQ(d->Key, nextDerivedKey++) << d->Name; // keys run in table order
        else if (d->Id >= 256 && d->Id <= 296)
            EXPECT_EQ(d->Key, d->Id + 301) << d->Name;
        else if (d->Id == fields::ESVAL)
            EXPECT_EQ(d->Key, 354);
        else if (d->Id == fields::WARR_VEGA || d->Id == fields::WARR_RHO || d->Id == fields::WARR_THETA)
            EXPECT_EQ(d->Key, d->Id == fields::WARR_VEGA ? 672 : d->Id == fields::WARR_RHO ? 673 : 674);
        else
            EXPECT_EQ(d->Key, d->Id + 300) << d->Name;
        EXPECT_LT(std::strlen(d->Caption), sizeof d->Caption);
    }
    EXPECT_EQ(SymbolFields().GetField(fields::ESVAL)->Key, SymbolFields().GetField(fields::SVAL)->Key);
}

TEST(SymbolFields, IndexAnswersEveryId)
{
    const TSymbolFields& f = SymbolFields();
    EXPECT_STREQ(f.GetField(0)->Name, "NAME");
    EXPECT_STREQ(f.GetField(fields::DERIBID4)->Name, "DERIBID4");
    EXPECT_EQ(f.GetField(298)->Id, 298);
    for (int id : {20, 21, 25, 26, 36, 63, 70, 79, 80, 87, 89, 93, 255, 297, 318, 320, 329, 330, 382, 480, 498, 550})
        EXPECT_EQ(f.GetField(id), nullptr) << id;
    EXPECT_EQ(f.GetField(552), nullptr);
    EXPECT_EQ(f.GetField(-1), nullptr);
    int present = 0;
    for (int id = 0; id < kSymbolFieldSlots; ++id)
        present += f.GetField(id) != nullptr;
    EXPECT_EQ(present, 213);
    EXPECT_TRUE(IsPriceField(fields::LAST));
    EXPECT_TRUE(IsPriceField(fields::NET));
    EXPECT_FALSE(IsPriceField(fields::VOLUME));
    EXPECT_FALSE(IsPriceField(fields::NETPCT));

    // A second construction of the shared instance's kind changes nothing.
    TSymbolFields again;
    EXPECT_EQ(again.GetField(4), f.GetField(4));
}

} // namespace

} // namespace symbolfields_test
