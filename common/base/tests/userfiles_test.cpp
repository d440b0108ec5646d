// The user copies of settings files against fixture files: made from the default, merged with
// it, and updated by a newer version file.
#include "common/base/userfiles.h"

#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace userfiles_test {

namespace fs = std::filesystem;

namespace {

// Fixture files lie beside this source; a relative __FILE__ is relative to the build tree's
// root, the parent of the application root.
// Read at start-up, before any fixture moves the application root.
fs::path DataFolder()
{
    fs::path source(__FILE__);
    if (source.is_relative()) {
        const char* appRoot = std::getenv("VANTORO_APP_ROOT");
        source = fs::path(appRoot ? appRoot : ".").parent_path() / source;
    }
    return source.parent_path() / "data" / "userfiles";
}
const fs::path FixtureFolder = DataFolder();

fs::path DataFile(const char* name)
{
    return FixtureFolder / name;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class UserFile : public ::testing::Test {
protected:
    void Lay(const char* fixture, const std::string& as)
    {
        fs::copy_file(DataFile(fixture), Folder + as, fs::copy_options::overwrite_existing);
    }
    std::string Value(const char* section, const char* key)
    {
        TMemIniFile ini(User);
        return ini.ValueExists(section, key) ? ini.ReadString(section, key, "") : "(absent)";
    }

    plat::test::TempAppRoot Root;
    std::string Folder = plat::OrderInitialSetupFolder();
    std::string Default = Folder + "RiskCtrlList_D.ini";
    std::string User = Folder + "RiskCtrlList.ini";
};

int MergeCalls = 0;
void CountingMerge(const std::string& defaultPath, const std::string& userPath, void* data)
{
    ++MergeCalls;
    EXPECT_NE(std::string::npos, defaultPath.find("RiskCtrlList_D.ini"));
    EXPECT_NE(std::string::npos, userPath.find("RiskCtrlList.ini"));
    EXPECT_EQ(reinterpret_cast<void*>(0x1234), data);
}

TEST_F(UserFile, AMissingUserFileIsCopiedFromTheDefaultWhenThereIsOne)
{
    MergeCalls = 0;
    EXPECT_FALSE(EnsureUserFile(Default, User, CountingMerge, reinterpret_cast<void*>(0x1234)));
    EXPECT_EQ(0, MergeCalls);
    EXPECT_FALSE(fs::exists(User));

    Lay("RiskCtrlList_D.ini", "RiskCtrlList_D.ini");
    EXPECT_TRUE(EnsureUserFile(Default, User, nullptr, nullptr));
    EXPECT_EQ(ReadBytes(DataFile("RiskCtrlList_D.ini")), ReadBytes(User));

    // The user's file is never replaced by the default once it exists.
    Lay("RiskCtrlList.ini", "RiskCtrlList.ini");
    EXPECT_TRUE(EnsureUserFile(Default, User, CountingMerge, reinterpret_cast<void*>(0x1234)));
    EXPECT_EQ(1, MergeCalls);
    EXPECT_EQ(ReadBytes(DataFile("RiskCtrlList.ini")), ReadBytes(User));

    // Without a default the user file is enough, and the merge still runs.
    fs::remove(Default);
    EXPECT_TRUE(EnsureUserFile(Default, User, CountingMerge, reinterpret_cast<void*>(0x1234)));
    EXPECT_EQ(2, MergeCalls);
}

TEST_F(UserFile, ACopyThatCannotBeWrittenIsAFailure)
{
    Lay("RiskCtrlList_D.ini", "RiskCtrlList_D.ini");
    std::ofstream(Folder + "NotAFolder") << "x";
    MergeCalls = 0;
    EXPECT_FALSE(EnsureUserFile(Default, Folder + "NotAFolder/RiskCtrlList.ini", CountingMerge,
                                reinterpret_cast<void*>(0x1234)));
    EXPECT_EQ(0, MergeCalls);
}

TEST_F(UserFile, MergeAddsWhatTheUserLacksAndAltersNothing)
{
    Lay("RiskCtrlList_D.ini", "RiskCtrlList_D.ini");
    Lay("RiskCtrlList.ini", "RiskCtrlList.ini");
    ASSERT_TRUE(EnsureUserFile(Default, User, MergeIniDefaults, nullptr));
    EXPECT_EQ("800000", Value("Stock", "MaxAmount"));
    EXPECT_EQ("0", Value("Stock", "Warn"));
    EXPECT_EQ("499", Value("Stock", "MaxQty"));
    EXPECT_EQ("10", Value("Future", "MaxLots"));
    EXPECT_EQ("5", Value("Future", "NightLots"));
    EXPECT_EQ("10", Value("Version", "FileVersion"));
}

TEST_F(UserFile, CopiedDefaultIsMergedAndVersionedToo)
{
    Lay("RiskCtrlList_D.ini", "RiskCtrlList_D.ini");
    Lay("TempRiskCtrlList_newer.ini", "TempRiskCtrlList.ini");
    ASSERT_TRUE(EnsureUserFile(Default, User, MergeIniDefaults, nullptr));
    // The copy holds version 9 already: the version file is not newer, nothing changes.
    EXPECT_EQ("500000", Value("Stock", "MaxAmount"));
    EXPECT_EQ("(absent)", Value("Stock", "Extra"));
    EXPECT_EQ("9", Value("Version", "FileVersion"));
}

TEST_F(UserFile, AVersionFileForcesItsKeysFromTheDefaultOnlyWhenItSortsAfterTheUsers)
{
    struct Case {
        const char* versionFixture; // nullptr: no version file
        const char* maxAmount;
        const char* fileVersion;
    };
    const Case cases[] = {
        // "9" sorts after "10": newer, so the keys it names take the default's values.
        {"TempRiskCtrlList_newer.ini", "500000", "9"},
        {"TempRiskCtrlList_equal.ini", "800000", "10"},
        {"TempRiskCtrlList_noversion.ini", "800000", "10"},
        {nullptr, "800000", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionFixture ? c.versionFixture : "no version file");
        Lay("RiskCtrlList_D.ini", "RiskCtrlList_D.ini");
        Lay("RiskCtrlList.ini", "RiskCtrlList.ini");
        fs::remove(VersionFileOf(User));
        if (c.versionFixture)
            Lay(c.versionFixture, "TempRiskCtrlList.ini");
        ASSERT_TRUE(EnsureUserFile(Default, User, MergeIniDefaults, nullptr));
        EXPECT_EQ(c.maxAmount, Value("Stock", "MaxAmount"));
        EXPECT_EQ(c.fileVersion, Value("Version", "FileVersion"));
        // Keys not named keep the user's value; the version file's own keys and sections are
        // never copied.
        EXPECT_EQ("0", Value("Stock", "Warn"));
        EXPECT_EQ("(absent)", Value("Stock", "Extra"));
        EXPECT_EQ("(absent)", Value("Options", "Foo"));
    }
}

TEST(UserFilePaths, TheVersionFileLiesBesideTheUserFile)
{
    EXPECT_EQ("/a/b/TempRiskCtrlList.ini", VersionFileOf("/a/b/RiskCtrlList.ini"));
    EXPECT_EQ("TempX.ini", VersionFileOf("X.ini"));
}

} // namespace

} // namespace userfiles_test
