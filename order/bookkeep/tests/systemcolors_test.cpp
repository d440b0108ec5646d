/*
 * Checks how colour lines of the form "caption,font,back," turn into palette entries, and how
 * those entries travel between the two INI files and memory. The line tests feed text through
 * ReadLine or bLoadSystemColor and look at the result with GetSystemColor and Collection. The file
 * tests run a load followed by vSaveSystemColor and then compare what is on disk. A failed save is
 * seen through the message callback handed to the constructor.
 */
#include "order/bookkeep/systemcolors.h"

#include "order/bookkeep/tests/presentationfixture.h"

#include "platform/core/textcodec.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace systemcolors_test {

using bookkeeptest::SettingsFolder;

TEST(SystemColorsLines, LineRuleTable)
{
    // For rows with stored false the two colours are only fillers, since the loop compares colours
    // for stored rows alone.
    struct Case {
        const char* value;
        bool stored;
        std::int32_t font, back;
    };
    // An empty or absent colour field falls back to the default of the key, while a field with
    // text is converted: "abc" gives 0 and "-5" gives -5. The caption is required, so ",255,0,"
    // stores nothing although both colours are present.
    const Case cases[] = {
        {"買進,,,", true, 255, 7434751},
        {"買進,16711680,0,", true, 16711680, 0},
        {"買進", true, 255, 7434751},
        {",255,0,", false, 0, 0},
        {"", false, 0, 0},
        {"買進,abc,-5,", true, 0, -5},
    };
    for (const Case& c : cases) {
        // Each row needs a new object: an entry for Buy kept from an earlier row would make the
        // count of a rejected row 1 instead of 0.
        SettingsFolder folder;
        TSystemColors colors(folder.Path());
        colors.ReadLine("一般設定", "Buy", c.value);
        EXPECT_EQ(colors.Collection()->count("Buy"), c.stored ? 1u : 0u) << c.value;
        if (c.stored) {
            EXPECT_EQ(colors.GetSystemColor("Buy", 'F'), c.font) << c.value;
            EXPECT_EQ(colors.GetSystemColor("Buy", 'B'), c.back) << c.value;
        }
    }
    SettingsFolder folder;
    TSystemColors colors(folder.Path());
    // Abc has no default colours, so its empty fields read as -1. A missing key and a null key
    // give the same -1, so the colour alone does not tell whether an entry exists.
    colors.ReadLine("x", "Abc", "Text,,");
    EXPECT_EQ(colors.GetSystemColor("Abc", 'F'), -1);
    EXPECT_EQ(colors.GetSystemColor("Abc", 'B'), -1);
    EXPECT_EQ(colors.GetSystemColor("Missing", 'F'), -1);
    EXPECT_EQ(colors.GetSystemColor(nullptr, 'F'), -1);
}

TEST(SystemColorsLines, LinesOfUtf8AndLegacyFiles)
{
    // The same lines as a file reads them, in UTF-8 and in the code page older files were
    // written in.
    const std::string lines = "[一般設定]\nBuy=買進,,,\nSell=賣出,16711680,0,\nPut=賣權\nFixed=,255,0,\n"
                              "Abc=Text,,\nCall=買權,,,\n";
    for (const std::string& text : {lines, plat::Utf8ToCp950(lines)}) {
        SettingsFolder folder;
        folder.Write("colors.ini", text);
        TSystemColors colors(folder.Path());
        ASSERT_TRUE(colors.bLoadSystemColor(folder.File("colors.ini").c_str()));
        const struct {
            const char* key;
            std::int32_t font, back;
            const char* caption; // nullptr: not stored
        } want[] = {
            {"Buy", 255, 7434751, "買進"}, {"Sell", 16711680, 0, "賣出"}, {"Put", 4227327, 2518271, "賣權"},
            {"Fixed", -1, -1, nullptr},    {"Abc", -1, -1, "Text"},       {"Call", 16744448, 16744448, "買權"},
        };
        // Put has no commas at all and still gets both default colours. Fixed has colours but no
        // caption, so it is absent and reads as -1.
        for (const auto& w : want) {
            EXPECT_EQ(colors.GetSystemColor(w.key, 'F'), w.font) << w.key;
            EXPECT_EQ(colors.GetSystemColor(w.key, 'B'), w.back) << w.key;
            // This has to be an ASSERT, because at() below throws when the key is absent.
            ASSERT_EQ(colors.Collection()->count(w.key), w.caption ? 1u : 0u) << w.key;
            if (w.caption) {
                // Caption and section are held in code page 950 whichever encoding the file used,
                // so both passes convert them back before comparing.
                EXPECT_EQ(plat::Cp950ToUtf8(colors.Collection()->at(w.key).caption), w.caption) << w.key;
                EXPECT_EQ(plat::Cp950ToUtf8(colors.Collection()->at(w.key).section), "一般設定") << w.key;
            }
        }
    }
}

TEST(SystemColorsLines, BuiltInSetUsesDefaults)
{
    SettingsFolder folder;
    TSystemColors colors(folder.Path());
    // The result is false because no file was read, yet the collection is filled with the 44
    // built-in entries.
    EXPECT_FALSE(colors.StartupLoad()); // neither file
    EXPECT_EQ(colors.Collection()->size(), 44u);
    EXPECT_EQ(colors.GetSystemColor("Call", 'F'), 16744448);
    EXPECT_EQ(colors.GetSystemColor("Call", 'B'), 16744448);
    EXPECT_EQ(colors.GetSystemColor("OrdStatus", 'B'), -1); // only from a file
    const _kmClientPalette_& buy = colors.Collection()->at("Buy");
    EXPECT_EQ(plat::Cp950ToUtf8(buy.caption), "買進");
    EXPECT_EQ(plat::Cp950ToUtf8(buy.section), "一般設定");
    EXPECT_FALSE(std::filesystem::exists(folder.File("SysColor.ini")));
}

TEST(SystemColorsFiles, StartupCopiesDefaultsAndLaterSectionWinsOnSave)
{
    SettingsFolder folder;
    // Buy stands in two sections here and is absent from the user's file. The collection holds one
    // entry per key, so the later 3,4 of [B] replaces the empty fields of [A]. Sell stands in both
    // files, and there the user's 5,6 must beat 1,2.
    folder.Write("SysColor_d.ini", "[A]\nBuy=買進,,,\nSell=賣出,1,2,\n[B]\nBuy=買入,3,4,\n");
    folder.Write("SysColor.ini", "[A]\nSell=賣出,5,6,\n");
    TSystemColors colors(folder.Path());
    EXPECT_TRUE(colors.StartupLoad());
    EXPECT_EQ(colors.GetSystemColor("Sell", 'F'), 5); // the user's value stays
    EXPECT_EQ(colors.GetSystemColor("Buy", 'F'), 3); // [B] read last
    colors.vSaveSystemColor();
    // Written back into the section of the entry that won.
    TSystemColors again(folder.Path());
    // A second object reads the saved file, so the checks below see what reached the disk and not
    // what the first object still holds.
    EXPECT_TRUE(again.bLoadSystemColor(folder.File("SysColor.ini").c_str()));
    EXPECT_EQ(plat::Cp950ToUtf8(again.Collection()->at("Buy").section), "B");
    EXPECT_EQ(again.GetSystemColor("Buy", 'B'), 4);
    EXPECT_NE(folder.Read("SysColor.ini").find("Buy=買入,3,4,"), std::string::npos);
    // Python's INI reader agrees.
    const plat::test::PythonIni ini(folder.File("SysColor.ini"));
    const std::vector<std::string> read = {ini.Value("B", "Buy"), ini.Value("A", "Sell"), ini.Value("A", "Buy")};
    // The line of the section that lost stays as the file had it.
    EXPECT_EQ(read, (std::vector<std::string>{"買入,3,4,", "賣出,5,6,", "買進,,,"}));
    EXPECT_FALSE(again.bLoadSystemColor(nullptr));
    EXPECT_FALSE(again.bLoadSystemColor(folder.File("none.ini").c_str()));
}

TEST(SystemColorsFiles, SaveFailureShowsBox)
{
    SettingsFolder folder;
    std::string shown;
    // The settings folder is itself called SysColor.ini/blocked, and a directory takes the place
    // of the file inside it, so opening that file for writing cannot succeed.
    TSystemColors colors(folder.File("SysColor.ini/blocked"), [&](const char* text) { shown = text; });
    folder.Write("SysColor.ini/blocked/x", ""); // the folder's place holds a folder named like the file
    std::filesystem::create_directories(folder.File("SysColor.ini/blocked/SysColor.ini"));
    colors.bDefaultLoadSystemColor();
    colors.vSaveSystemColor();
    EXPECT_EQ(shown, "Failed to open SysColor.ini !");
}

TEST(SystemColorsFiles, WorkingFileThatCannotBeCompletedIsStillRead)
{
    SettingsFolder folder;
    folder.Write("SysColor_d.ini", "[A]\nBuy=買進,,,\nSell=賣出,,,\nPut=賣權,,,\n");
    folder.Write("SysColor.ini", "[A]\nBuy=買進,1,2,\n");
    std::string shown;
    TSystemColors colors(folder.Path(), [&](const char* text) { shown = text; });
    {
        // No room to write the completed file: the user's colours still count, nothing is lost.
        bookkeeptest::FileSizeLimit full(8);
        // Startup still reports success under the size limit, because the user's file could be
        // read. The message checked below comes from a write that failed.
        EXPECT_TRUE(colors.StartupLoad());
        colors.vSaveSystemColor();
    }
    EXPECT_EQ(colors.GetSystemColor("Buy", 'F'), 1);
    // Sell exists only in the defaults file, and as the completed file could not be written, its
    // entry does not reach the collection.
    EXPECT_EQ(colors.GetSystemColor("Sell", 'F'), -1);
    EXPECT_EQ(shown, "Failed to open SysColor.ini !");
    // The short original must survive byte for byte: a save that emptied the file before writing
    // would fail here.
    EXPECT_EQ(folder.Read("SysColor.ini"), "[A]\nBuy=買進,1,2,\n");
}

} // namespace systemcolors_test
