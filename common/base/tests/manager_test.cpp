// The managers' base: its creation time and folder.
#include "common/base/manager.h"

#include <gtest/gtest.h>

namespace manager_test {

namespace {

TEST(ManagerTest, FolderAndCreationTime)
{
    TManager first("Quote");
    TManager second;
    EXPECT_LE(first.CreationTime(), second.CreationTime());
    EXPECT_EQ(first.Folder(), "Quote");
    EXPECT_FALSE(second.Folder().empty()); // the current directory
    const char* before = first.Folder().data();
    first.SetFolder("Quote");
    EXPECT_EQ(first.Folder().data(), before); // the same text stays untouched
    first.SetFolder("News");
    EXPECT_EQ(first.Folder(), "News");
}

} // namespace

} // namespace manager_test
