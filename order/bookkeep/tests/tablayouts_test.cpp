/*
 * Checks how tab pools are filled from INI files, switched between host folders and written back.
 * TabsFixture supplies a settings folder, a root folder and two callbacks that give tab codes and
 * tab names. The tests write files first, load or reload through TTabLayouts, and then look at the
 * pools or the saved file. A pool is filled by appending on a plain load, but a host reload
 * replaces its content.
 */
#include "order/bookkeep/tablayouts.h"

#include "order/bookkeep/tests/presentationfixture.h"

#include "platform/core/list.h"
#include "platform/core/meminifile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablayouts_test {

using bookkeeptest::SettingsFolder;

namespace {

// The folders are declared before tabs because members are initialised in declaration order and
// tabs takes their paths. The callbacks return recognisable texts, so index 54 shows up as the tab
// name "T54".
struct TabsFixture {
    SettingsFolder settings, root;
    TTabLayouts tabs{settings.Path(), root.Path(),
                     [](int grid) { return grid == 0 ? std::string("dRPT0") : std::string(); },
                     [](int index) { return "T" + std::to_string(index); }};
};

} // namespace

TEST(TabLayoutsLoad, SectionsExtrasAndDefaults)
{
    TabsFixture f;
    f.settings.Write("Taiwan.ini",
                     "[My Tab]\nTabCode=dRPT\nurl=\nEncode=\nDecode=\ncolor=255\nCols=5\n[Web]\nURL=http://x\n");
    f.tabs.vLoadTabList(f.settings.Path());
    const TTabPool& stocks = *f.tabs.Stocks();
    ASSERT_EQ(stocks.size(), 2u);
    EXPECT_STREQ(stocks[0].Name, "My Tab");
    EXPECT_STREQ(stocks[0].TabCode, "dRPT");
    EXPECT_EQ(stocks[0].Color, 255);
    // TabCode, url, Encode, Decode and color go into the tab itself, which leaves Cols as the
    // single extra.
    ASSERT_EQ(stocks[0].Extras->Count(), 1);
    EXPECT_STREQ(static_cast<TTabExtra*>(stocks[0].Extras->Items(0))->Key, "Cols");
    EXPECT_STREQ(stocks[1].Url, "http://x");
    EXPECT_EQ(stocks[1].Extras->Count(), 1); // URL is an extra as well
    EXPECT_EQ(stocks[1].Color, TTabLayouts::DefaultColor);

    const TTabPool& futures = *f.tabs.Futures(); // no file: two default tabs
    ASSERT_EQ(futures.size(), 2u);
    // The names come from the index callback and the tab code from the grid callback, which
    // answers only grid 0 with a text.
    EXPECT_STREQ(futures[0].Name, "T54");
    EXPECT_STREQ(futures[0].TabCode, "dRPT0");
    EXPECT_STREQ(futures[1].Name, "T56");
    EXPECT_EQ(futures[1].Color, TTabLayouts::SecondColor);

    f.tabs.vLoadTabList(f.settings.Path());
    EXPECT_EQ(f.tabs.Stocks()->size(), 4u); // appends
    f.tabs.vClearTabList();
    EXPECT_TRUE(f.tabs.IntFutures()->empty());
}

TEST(TabLayoutsReload, HostFolders)
{
    TabsFixture f;
    // The host is found in steps: OrderSyncInfo.ini under the root names H1, HostSwitch.ini maps
    // H1 to the TabPath h1, and Option.ini is then read from that folder below the settings
    // folder.
    f.root.Write("Temp/OrderSyncInfo.ini", "[ConnectedHost]\nHost=H1\n");
    f.settings.Write("HostSwitch.ini", "[H1]\nTabPath=h1\n[H2]\nTabPath=../out\n");
    f.settings.Write("h1/Option.ini", "[Host Tab]\ncolor=1\n");
    EXPECT_TRUE(f.tabs.bReloadTabList(1));
    ASSERT_EQ(f.tabs.Options()->size(), 1u);
    EXPECT_STREQ((*f.tabs.Options())[0].Name, "Host Tab");
    EXPECT_FALSE(f.tabs.bReloadTabList(1)); // same host
    EXPECT_EQ(f.tabs.Options()->size(), 1u);
    EXPECT_TRUE(f.tabs.bReloadTabList(0));
    // There is no Option.ini directly in the settings folder, so two default tabs appear. The
    // count is 2 and not 3 because the reload dropped the host's tab.
    EXPECT_EQ(f.tabs.Options()->size(), 2u); // defaults from the settings folder

    // A TabPath that leaves the settings folder loads from the settings folder.
    f.root.Write("Temp/OrderSyncInfo.ini", "[ConnectedHost]\nHost=H2\n");
    EXPECT_TRUE(f.tabs.bReloadTabList(1));
    // HostFolder still gives the path as configured, even though the tabs were loaded from
    // elsewhere.
    EXPECT_EQ(f.tabs.HostFolder(), "../out");
    EXPECT_EQ(f.tabs.Options()->size(), 2u);
}

TEST(TabLayoutsSave, PoolReplacesFile)
{
    TabsFixture f;
    f.settings.Write("Future.ini", "[Keep]\ncolor=3\nX=1\n[Gone]\ncolor=4\n");
    f.tabs.vLoadTabList(f.settings.Path());
    // Extras is a raw pointer that pop_back does not free, so it is deleted first. With no items
    // in the list, there are no TTabExtra objects to release as well.
    delete f.tabs.Futures()->back().Extras; // "Gone" has no extras
    f.tabs.Futures()->pop_back();
    // The pool's address decides which file is written, so the pool itself must be passed and not
    // a copy.
    f.tabs.SaveTabListEx(f.tabs.Futures());
    TMemIniFile ini(f.settings.File("Future.ini"));
    EXPECT_TRUE(ini.SectionExists("Keep"));
    EXPECT_FALSE(ini.SectionExists("Gone"));
    EXPECT_EQ(ini.ReadString("Keep", "X", ""), "1");
    EXPECT_EQ(ini.ReadInteger("Keep", "color", 0), 3);
    f.tabs.SaveTabListEx(nullptr); // any other pointer writes nothing
    EXPECT_FALSE(std::filesystem::exists(f.settings.File("Taiwan.ini")));
}

TEST(TabLayoutsSave, FailedSaveIsReportedAndLeavesTheFile)
{
    SettingsFolder settings, root;
    std::vector<std::string> shown;
    TTabLayouts tabs(
        settings.Path(), root.Path(), [](int) { return std::string(); }, [](int) { return std::string(); },
        [&](const char* text) { shown.emplace_back(text); });
    const std::string file = "[Keep]\ncolor=3\nX=1\n";
    settings.Write("Future.ini", file);
    tabs.vLoadTabList(settings.Path());
    {
        // The limit lasts only for this block, so the reads that follow run without it.
        bookkeeptest::FileSizeLimit full(4);
        tabs.SaveTabListEx(tabs.Futures());
    }
    // Comparing the whole vector also proves that the failure is reported exactly once.
    EXPECT_EQ(shown, std::vector<std::string>{"Failed to load ini file!"});
    EXPECT_EQ(settings.Read("Future.ini"), file);
    EXPECT_EQ(tabs.Futures()->size(), 1u);
}

} // namespace tablayouts_test
