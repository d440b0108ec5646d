/*
 * Checks how the application root, its numbered and named folders, the per-user folders and paths
 * in the wrong case are resolved. The fixture makes a fresh directory for each test, which serves
 * as the installation or home folder. Tests reach it through SetAppRoot, through environment
 * variables or by passing full paths. The first two are process-wide state, so the fixture clears
 * the root and ScopedEnv puts variables back, or one test would change the next.
 */
#include "platform/core/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace folders_test {

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // The text is copied because the setenv or unsetenv below may invalidate the pointer
        // getenv returned. A variable that was not set leaves old_ without a value, so the
        // destructor removes it again rather than setting it to empty.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array, and root_
        // is taken from it only after the call.
        char pattern[] = "/tmp/plat-folders-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        plat::SetAppRoot("");
        fs::remove_all(root_);
    }
    // Has no closing slash; tests add one where a folder result is expected to end with it.
    std::string root_;
};

TEST_F(FoldersTest, RootComesFromOverrideThenEnvironmentThenProgramFolder)
{
    {
        ScopedEnv env("VANTORO_APP_ROOT", root_);
        EXPECT_EQ(plat::AppRoot(), root_ + "/");
        // This folder is never created: the override is returned without having to exist, and
        // gains its closing slash.
        plat::SetAppRoot(root_ + "/System");
        EXPECT_EQ(plat::AppRoot(), root_ + "/System/");
        plat::SetAppRoot("");
        EXPECT_EQ(plat::AppRoot(), root_ + "/");
    }
    // Removed rather than left alone, since a value set outside the test would win over the
    // program folder.
    ScopedEnv env("VANTORO_APP_ROOT", std::nullopt);
    const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(plat::AppRoot(), program);
}

TEST_F(FoldersTest, NumberedAndNamedFolders)
{
    plat::SetAppRoot(root_);
    const std::string r = root_ + "/";
    // Number 1 is the root itself, and numbers outside 1 to 16 and 255 give an empty string. No
    // subfolder exists yet, so the names come back in their default spelling.
    const struct {
        int number;
        std::string expected;
    } cases[] = {
        {1, r},
        {2, r + "System/"},
        {3, r + "Config/"},
        {4, r + "Update/"},
        {5, r + "Backup/"},
        {6, r + "MultiFrame/"},
        {7, r + "Icons/"},
        {8, r + "Graphics/"},
        {9, r + "Language/"},
        {10, r + "AutoRun/"},
        {11, r + "Dialogs/"},
        {12, r + "CommonLib/"},
        {13, r + "CustomLib/"},
        {14, r + "ChildForms/"},
        {15, r + "MDIBand/"},
        {16, r + "Resource/"},
        {255, r + "Temp/"},
        {0, ""},
        {17, ""},
        {-1, ""},
        {254, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::AppFolder(c.number), c.expected) << c.number;
    EXPECT_EQ(plat::QuoteFolder(), r + "Quote/");
    EXPECT_EQ(plat::OrderFolder(), r + "Order/");
    EXPECT_EQ(plat::OrderInitialSetupFolder(), r + "OrderInitialSetup/");

    // An installation whose folder differs in case is found as it is on disk.
    fs::create_directories(root_ + "/system");
    // Must come after the table: once system/ exists, number 2 no longer gives System/.
    EXPECT_EQ(plat::AppFolder(2), r + "system/");
}

TEST_F(FoldersTest, ResolvePathMatchesEachComponentIgnoringCase)
{
    fs::create_directories(root_ + "/Order/Log/Routine");
    std::ofstream(root_ + "/Order/Log/Routine/Recv.txt").put('x');
    const std::string r = root_;
    // Backslashes become slashes and doubled slashes collapse, while "." and ".." stay in the
    // result. In /order/New/routine, order becomes Order, New is missing, and so routine keeps its
    // small r.
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {r + "/Order/Log/Routine/Recv.txt", r + "/Order/Log/Routine/Recv.txt"},
        {r + "\\order\\LOG\\routine\\recv.TXT", r + "/Order/Log/Routine/Recv.txt"},
        {r + "/ORDER/log/", r + "/Order/Log/"},
        // The first missing component ends the matching; the rest stays as given.
        {r + "/order/New/routine", r + "/Order/New/routine"},
        {r + "/order/Log/new.txt", r + "/Order/Log/new.txt"},
        {r + "//order//log", r + "/Order/Log"},
        // A folder spelt as on disk: only the last name is looked for.
        {r + "/Order/Log/Routine/RECV.txt", r + "/Order/Log/Routine/Recv.txt"},
        {r + "/Order/Log/Routine/Send.txt", r + "/Order/Log/Routine/Send.txt"},
        {r + "/Order/Log/./routine", r + "/Order/Log/./Routine"},
        {r + "/Order/Log/Routine/../routine/recv.txt", r + "/Order/Log/Routine/../Routine/Recv.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::ResolvePath(c.path), c.expected) << c.path;
}

TEST_F(FoldersTest, ResolvePathPrefersTheExactSpelling)
{
    // Needs a file system that tells case apart, so both folders can exist. For DATA neither
    // matches exactly, and Data wins because 'D' sorts before 'd'.
    fs::create_directories(root_ + "/Data");
    fs::create_directories(root_ + "/data");
    EXPECT_EQ(plat::ResolvePath(root_ + "/data"), root_ + "/data");
    EXPECT_EQ(plat::ResolvePath(root_ + "/Data"), root_ + "/Data");
    // Neither spelling: the smallest name wins, whatever the directory order.
    EXPECT_EQ(plat::ResolvePath(root_ + "/DATA"), root_ + "/Data");
}

TEST_F(FoldersTest, UserFoldersFollowXdg)
{
    // Set outside the inner block so that it holds for both the XDG values and the defaults.
    ScopedEnv home("HOME", root_);
    {
        ScopedEnv config("XDG_CONFIG_HOME", root_ + "/cfg");
        ScopedEnv data("XDG_DATA_HOME", root_ + "/share");
        ScopedEnv tmp("TMPDIR", root_ + "/tmp");
        EXPECT_EQ(plat::UserConfigFolder(), root_ + "/cfg/vantoro/");
        EXPECT_EQ(plat::UserDataFolder(), root_ + "/share/vantoro/");
        EXPECT_EQ(plat::TempFolder(), root_ + "/tmp/");
        // The shell folders are the bare base folders, without the vantoro/ part that the user
        // folders above add.
        EXPECT_EQ(plat::ShellFolder(CSIDL_APPDATA), root_ + "/cfg/");
        EXPECT_EQ(plat::ShellFolder(CSIDL_LOCAL_APPDATA), root_ + "/share/");
    }
    // Unset or relative values fall back to the defaults under the home folder.
    ScopedEnv config("XDG_CONFIG_HOME", std::string("relative"));
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv tmp("TMPDIR", std::nullopt);
    EXPECT_EQ(plat::HomeFolder(), root_ + "/");
    EXPECT_EQ(plat::UserConfigFolder(), root_ + "/.config/vantoro/");
    EXPECT_EQ(plat::UserDataFolder(), root_ + "/.local/share/vantoro/");
    EXPECT_EQ(plat::TempFolder(), "/tmp/");
    EXPECT_EQ(plat::ShellFolder(CSIDL_PROFILE), root_ + "/");
    EXPECT_EQ(plat::ShellFolder(CSIDL_PERSONAL).back(), '/');

    // Folders of Windows itself cannot be resolved: nothing may be placed there.
    for (int csidl : std::initializer_list<int>{CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES, CSIDL_COOKIES,
                                                CSIDL_RESOURCES, 0x7F})
        EXPECT_EQ(plat::ShellFolder(csidl), "") << csidl;
}

} // namespace

} // namespace folders_test
