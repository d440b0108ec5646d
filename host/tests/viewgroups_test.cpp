// View groups, their view items and forks, read from fixture files.
#include "common/base/multiview.h"
#include "host/base/damagednotice.h"
#include "host/frames/viewgroups.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace viewgroups_test {

namespace {

// Each test runs on a new fixture object with its own root, so the files one test writes are not
// there for the next.
class ViewGroupsTest : public ::testing::Test {
protected:
    plat::test::TempAppRoot root;
    // Ends in a slash, so a folder name is appended directly. The ViewPath values expected below
    // carry no slash at their end.
    std::string Views() const { return root.Path() + "MultiFrame/"; }
};

TEST_F(ViewGroupsTest, GroupsReadWithDefaultsAndFoldersMade)
{
    // [Second] sets only ViewCol, so whatever else is read from it below is a default.
    root.Write("MultiFrame/ViewsGroup.ini",
               "[Trading]\nCaption=Trade desk\nDescription=Orders\nViewPath=Trading\nViewCol=3\nViewRow=1\n"
               "ViewCount=3\nEnableViewShortName=1\nEnableFork=1\n[Second]\nViewCol=3\n");
    TViewsGroup groups(root.Path());
    ASSERT_EQ(groups.Count(), 2);
    const TMultiViewData* trading = groups.Get(0);
    EXPECT_EQ(trading->Name, "Trading");
    EXPECT_EQ(trading->Caption, "Trade desk");
    // The file holds the bare folder name, while the loaded record holds the full path.
    EXPECT_EQ(trading->ViewPath, Views() + "Trading");
    EXPECT_TRUE(trading->EnableFork);
    EXPECT_TRUE(trading->EnableViewShortName);
    const TMultiViewData* second = groups.Find("Second");
    ASSERT_NE(second, nullptr);
    // With no Caption or Description in the section, the section name stands in for both.
    EXPECT_EQ(second->Caption, "Second");
    EXPECT_EQ(second->Description, "Second");
    EXPECT_EQ(second->ViewPath, Views() + "Default");
    EXPECT_EQ(second->ViewCol, 3);
    EXPECT_EQ(second->ViewRow, 2);
    // The default count is not worked out from the grid: 3 columns by 2 rows would make 6, but 4
    // is expected.
    EXPECT_EQ(second->ViewCount, 4);
    EXPECT_TRUE(DirectoryExists(Views() + "Trading"));
    EXPECT_TRUE(DirectoryExists(Views() + "Default"));
    EXPECT_EQ(groups.Find("second"), nullptr); // names are case-sensitive
    // Valid indexes are 0 and 1; an index equal to the count gives null instead of throwing.
    EXPECT_EQ(groups.Get(2), nullptr);
}

TEST_F(ViewGroupsTest, NoFileGivesOneDefaultGroupWithoutMakingItsFolder)
{
    // Nothing was written under the root, so the group list file is absent here.
    TViewsGroup groups(root.Path());
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups.Get(0)->Name, "Default");
    EXPECT_EQ(groups.Get(0)->Description, "Default MultiView");
    EXPECT_EQ(groups.Get(0)->ViewPath, Views() + "Default");
    EXPECT_FALSE(DirectoryExists(Views() + "Default"));
}

TEST_F(ViewGroupsTest, AddGroupRaisesCountsAndSavesByName)
{
    TViewsGroup groups(root.Path());
    // The empty constructor argument leaves the view path open, so AddGroup has to derive the
    // folder from the name.
    TMultiViewData added("");
    added.Name = "Vantoro_Night";
    added.Caption = "";
    added.ViewCol = 0;
    added.ViewCount = -2;
    groups.AddGroup(&added);
    groups.AddGroup(&added); // a second group of the same name is appended all the same
    ASSERT_EQ(groups.Count(), 3);
    // Index 0 is still the default group; added groups follow it. The blank caption became the
    // name, and the column count 0 and view count -2 were both raised to 1.
    const TMultiViewData* night = groups.Get(1);
    EXPECT_EQ(night->Caption, "Vantoro_Night");
    EXPECT_EQ(night->ViewCol, 1);
    EXPECT_EQ(night->ViewCount, 1);
    EXPECT_EQ(night->ViewPath, Views() + "Vantoro_Night");
    EXPECT_TRUE(DirectoryExists(Views() + "Vantoro_Night"));
    // A group without a name is dropped silently, and the count stays at 3.
    TMultiViewData nameless("");
    nameless.Name = "";
    groups.AddGroup(&nameless);
    EXPECT_EQ(groups.Count(), 3);

    TMemIniFile ini(Views() + "ViewsGroup.ini");
    // Saving turns the full path held in memory back into a folder name relative to the views
    // folder.
    EXPECT_EQ(ini.ReadString("Vantoro_Night", "ViewPath", ""), "Vantoro_Night");
    TViewsGroup reread(root.Path() + "elsewhere/.."); // another root text: loads again
    reread.SetRootFolder(root.Path());
    EXPECT_EQ(reread.Count(), 2); // one section for the two groups of one name
}

TEST_F(ViewGroupsTest, SameRootTwiceLoadsOnce)
{
    TViewsGroup groups(root.Path());
    // Written after the constructor has already loaded. A second load would put "Late" at index 0
    // in place of "Default".
    root.Write("MultiFrame/ViewsGroup.ini", "[Late]\n");
    groups.SetRootFolder(root.Path());
    EXPECT_EQ(groups.Get(0)->Name, "Default");
}

TEST_F(ViewGroupsTest, ViewItemsFromTheGroupFolderOrItsDefault)
{
    TMultiViewData group(Views() + "G");
    // Only the Default subfolder has an item list at this point, so the items must come from the
    // fallback.
    root.Write("MultiFrame/G/Default/MultiView.ini", "[View1]\nCaption=Quotes\n[View2]\n");
    TMultiView multi(&group);
    ASSERT_EQ(multi.Count(), 2);
    const TViewItemData* first = multi.GetItem(0);
    EXPECT_EQ(first->Caption, "Quotes");
    EXPECT_EQ(first->ShortName, "View1");
    // Items point at the caller's own record, not at a copy. The group is declared before the view
    // object and so outlives it.
    EXPECT_EQ(first->Group, &group);
    // Positions count from 0 in the order of the sections in the file.
    EXPECT_EQ(multi.FindItem("View2")->Position, 1);
    EXPECT_EQ(multi.FindItem("View2")->Description, "View2");
    EXPECT_EQ(multi.FindItem("view2"), nullptr);

    root.Write("MultiFrame/G/MultiView.ini", "[Own]\n");
    multi.Attach(&group); // the same record: no reload
    EXPECT_EQ(multi.Count(), 2);
    // An explicit load rereads the disk. The group's own list now wins over the one in Default and
    // replaces the two old items instead of joining them.
    multi.Load();
    ASSERT_EQ(multi.Count(), 1);
    EXPECT_EQ(multi.GetItem(0)->Name, "Own");
}

TEST_F(ViewGroupsTest, ForksTakeTheLinesOfTheirParamsSection)
{
    TMultiViewData group(Views() + "F");
    // Set before the view object is built, because the forks are read when the record is attached.
    group.EnableFork = true;
    // Of the four sections only the two whose names start with "Fork." count as forks. [Other] is
    // left out although it has a ShortName, and [Lines] serves only as the target of Params.
    root.Write("MultiFrame/F/ForkConfig.ini",
               "[Fork.Quote]\nShortName=Q\nParams=Lines\n[Lines]\nCL_FILE=Board.dll\nSymbol=2330\n"
               "[Other]\nShortName=X\n[Fork.Self]\nA=1\n");
    TMultiView multi(&group);
    ASSERT_EQ(multi.ForkCount(), 2);
    TForkItem quote(multi.GetFork(0));
    EXPECT_EQ(quote.GetName(), "Fork.Quote");
    EXPECT_EQ(quote.GetShortName(), "Q");
    EXPECT_EQ(quote.GetDescription(), "Fork.Quote");
    ASSERT_EQ(quote.GetParams()->Count(), 2);
    EXPECT_EQ(quote.GetParams()->Strings(1), "Symbol=2330");
    TForkItem self(multi.GetFork(1));
    EXPECT_EQ(self.GetParams()->Strings(0), "A=1"); // without "Params": its own lines
    EXPECT_EQ(multi.GetFork(2), nullptr);

    TMultiViewData plain(Views() + "P");
    // Attaching a different record drops the forks of the former one; this record has neither the
    // fork flag nor a file.
    multi.Attach(&plain);
    EXPECT_EQ(multi.ForkCount(), 0);
}

TEST_F(ViewGroupsTest, AttendantsWithoutRecordAnswerTheirMarks)
{
    // With no record attached the getters still answer: the view object with "--", the items and
    // forks with "0", and lookups with null.
    TMultiView multi;
    EXPECT_EQ(multi.GetName(), "--");
    EXPECT_EQ(multi.GetViewPath(), "--");
    EXPECT_EQ(multi.GetViewCol(), 2);
    EXPECT_EQ(multi.GetViewCount(), 0);
    EXPECT_FALSE(multi.GetEnableFork());
    EXPECT_EQ(multi.Count(), 0);
    EXPECT_EQ(multi.GetItem(0), nullptr);
    EXPECT_EQ(multi.GetFork(0), nullptr);
    TViewItem item;
    EXPECT_EQ(item.GetName(), "0");
    EXPECT_EQ(item.GetCaption(), "0");
    EXPECT_EQ(item.GetGroup(), nullptr);
    TForkItem fork;
    EXPECT_EQ(fork.GetShortName(), "0");
    EXPECT_EQ(fork.GetParams(), nullptr);
}

// A view list a package brought names folders outside the root: each such group is refused, told
// in Chinese, and nothing is made outside; the group that stays inside loads.
TEST(HostileSettingsPaths, ViewPathsOutOfTheViewsRootAreRefused)
{
    namespace fs = std::filesystem;
    plat::test::TempAppRoot root;
    // The root path ends in a slash, so parent_path only strips that slash: "/tmp/x/" gives
    // "/tmp/x", the root itself. The names built from it are therefore siblings of the root, such
    // as "/tmp/x-escaped".
    const fs::path base = fs::path(root.Path()).parent_path();
    const std::string escape = base.string() + "-escaped";
    const std::string absolute = base.string() + "-absolute";
    // The link's target has to exist, so that only the path check can keep "Out/V" from being
    // made. The other outside folders are left unmade, so their absence can be tested below.
    fs::create_directories(escape + "-link");
    fs::create_directories(root.Path() + "MultiFrame");
    fs::create_directory_symlink(escape + "-link", root.Path() + "MultiFrame/Out");
    const std::string name = base.filename().string();
    // From the views folder, the first ".." reaches the root and the second its parent. [Back]
    // makes the same climb with backslashes, and [Link] has no ".." at all but leaves through the
    // symbolic link.
    const std::string list = "[Up]\nViewPath=../../" + name + "-escaped/V\n[Abs]\nViewPath=" + absolute +
        "/V\n[Back]\nViewPath=..\\..\\" + name + "-back\n[Link]\nViewPath=Out/V\n[Kept]\nViewPath=Kept\n";
    root.Write("MultiFrame/ViewsGroup.ini", list);
    // Discards notices left from earlier, so that the four counted below come from this load
    // alone.
    TakeDamagedNotices();
    TViewsGroup groups(root.Path());
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups.Get(0)->Name, "Kept");
    EXPECT_TRUE(DirectoryExists(root.Path() + "MultiFrame/Kept"));
    EXPECT_FALSE(fs::exists(escape));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(fs::exists(base.string() + "-back"));
    EXPECT_FALSE(fs::exists(escape + "-link/V"));
    const std::vector<std::string> notices = TakeDamagedNotices();
    ASSERT_EQ(notices.size(), 4u);
    for (const char* name : {"Up", "Abs", "Back", "Link"})
        EXPECT_NE(std::find_if(notices.begin(), notices.end(),
                               [&](const std::string& line) {
                                   // The name must open the line and be followed by a space, so a
                                   // longer name with the same start would not match. The order of
                                   // the notices is not tested.
                                   return line.find("檢視群組 " + std::string(name) + " ") == 0 &&
                                       line.find("已略過此群組") != std::string::npos;
                               }),
                  notices.end())
            << name;

    TMultiViewData added("");
    // With no view path given the name becomes the folder, so a climbing name must be refused as
    // well. It would otherwise lead to "Loose" directly under the root.
    added.Name = "../Loose";
    groups.AddGroup(&added);
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_FALSE(fs::exists(root.Path() + "Loose"));
    // This folder lies beside the root, not within it, so it is removed by hand.
    fs::remove_all(escape + "-link");
}

} // namespace

} // namespace viewgroups_test
