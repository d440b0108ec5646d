#include "testsupport/testkit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testkitcopy_test {

namespace fs = std::filesystem;
using plat::test::TempAppRoot;

// An outer root stands for the build's application root, which an inner root copies from.
TEST(TestKitCopy, CopiesFilesAndFoldersOfTheBuildsRoot)
{
    TempAppRoot build;
    build.Write("CommonLib/Part.so", "library");
    build.Write("Language/A/one.txt", "1");
    build.Write("Language/two.txt", "2");
    TempAppRoot root;
    EXPECT_TRUE(root.CopyFromBuildRoot("CommonLib/Part.so"));
    EXPECT_TRUE(root.CopyFromBuildRoot("Language"));
    EXPECT_EQ(root.Read("CommonLib/Part.so"), "library");
    EXPECT_EQ(root.Read("Language/A/one.txt"), "1");
    EXPECT_EQ(root.Read("Language/two.txt"), "2");
    // Again over what is there.
    EXPECT_TRUE(root.CopyFromBuildRoot("Language"));
}

// A set-up that cannot copy what it needs fails the test there, naming the path and the reason.
TEST(TestKitCopy, WhatCannotBeCopiedFailsTheTestWithThePathAndTheReason)
{
    struct Case {
        const char* what;
        const char* relative;
        const char* said; // in the failure
    };
    const Case cases[] = {
        {"missing from the build", "CommonLib/Missing.so", "CommonLib/Missing.so: it does not exist"},
        {"its folder cannot be made", "Blocked/Part.ini", "Blocked"},
    };
    TempAppRoot build;
    build.Write("Blocked/Part.ini", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAppRoot root;
        root.Write("Blocked", "a file where the folder would go");
        bool copied = true;
        EXPECT_NONFATAL_FAILURE(copied = root.CopyFromBuildRoot(c.relative), c.said);
        EXPECT_FALSE(copied);
    }
}

TEST(TestKitCopy, WithoutABuildRootNothingIsCopiedAndTheTestFails)
{
    std::optional<std::string> saved;
    if (const char* env = std::getenv("VANTORO_APP_ROOT"))
        saved = env;
    unsetenv("VANTORO_APP_ROOT");
    {
        TempAppRoot root;
        bool copied = true;
        EXPECT_NONFATAL_FAILURE(copied = root.CopyFromBuildRoot("CommonLib/Part.so"), "VANTORO_APP_ROOT was not set");
        EXPECT_FALSE(copied);
        EXPECT_FALSE(fs::exists(root.Path() + "CommonLib/Part.so"));
    }
    if (saved)
        setenv("VANTORO_APP_ROOT", saved->c_str(), 1);
}

} // namespace testkitcopy_test
