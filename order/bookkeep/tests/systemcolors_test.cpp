#include "order/bookkeep/systemcolors.h"

#include "order/bookkeep/tests/presentationfixture.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

using bookkeeptest::SettingsFolder;

TEST(SystemColorsLines, LineRuleTable)
{
    struct Case {
        const char* value;
        bool stored;
        std::int32_t font, back;
    };
    const Case cases[] = {
        {"買進,,,", true, 255, 7434751},
        {"買進,16711680,0,", true, 16711680, 0},
        {"買進", true, 255, 7434751},
        {",255,0,", false, 0, 0},
        {"", false, 0, 0},
        {"買進,abc,-5,", true, 0, -5},
    };
    for (const Case& c : cases) {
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
    colors.ReadLine("x", "Abc", "Text,,");
    EXPECT_EQ(colors.GetSystemColor("Abc", 'F'), -1);
    EXPECT_EQ(colors.GetSystemColor("Abc", 'B'), -1);
    EXPECT_EQ(colors.GetSystemColor("Missing", 'F'), -1);
    EXPECT_EQ(colors.GetSystemColor(nullptr, 'F'), -1);
}

TEST(SystemColorsLines, BuiltInSetUsesDefaults)
{
    SettingsFolder folder;
    TSystemColors colors(folder.Path());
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
    folder.Write("SysColor_d.ini", "[A]\nBuy=買進,,,\nSell=賣出,1,2,\n[B]\nBuy=買入,3,4,\n");
    folder.Write("SysColor.ini", "[A]\nSell=賣出,5,6,\n");
    TSystemColors colors(folder.Path());
    EXPECT_TRUE(colors.StartupLoad());
    EXPECT_EQ(colors.GetSystemColor("Sell", 'F'), 5); // the user's value stays
    EXPECT_EQ(colors.GetSystemColor("Buy", 'F'), 3); // [B] read last
    colors.vSaveSystemColor();
    // Written back into the section of the entry that won.
    TSystemColors again(folder.Path());
    EXPECT_TRUE(again.bLoadSystemColor(folder.File("SysColor.ini").c_str()));
    EXPECT_EQ(plat::Cp950ToUtf8(again.Collection()->at("Buy").section), "B");
    EXPECT_EQ(again.GetSystemColor("Buy", 'B'), 4);
    EXPECT_NE(folder.Read("SysColor.ini").find("Buy=買入,3,4,"), std::string::npos);
    // Python's INI reader agrees.
    const std::string read = bookkeeptest::RunPython(
        "import configparser; c = configparser.ConfigParser(interpolation=None); c.optionxform = str; "
        "c.read(\"" +
        folder.File("SysColor.ini") +
        "\", encoding=\"utf-8\"); "
        "print(c[\"B\"][\"Buy\"]); print(c[\"A\"][\"Sell\"]); print(c[\"A\"][\"Buy\"])");
    // The line of the section that lost stays as the file had it.
    EXPECT_EQ(read, "買入,3,4,\n賣出,5,6,\n買進,,,\n");
    EXPECT_FALSE(again.bLoadSystemColor(nullptr));
    EXPECT_FALSE(again.bLoadSystemColor(folder.File("none.ini").c_str()));
}

TEST(SystemColorsFiles, SaveFailureShowsBox)
{
    SettingsFolder folder;
    std::string shown;
    TSystemColors colors(folder.File("SysColor.ini/blocked"), [&](const char* text) { shown = text; });
    folder.Write("SysColor.ini/blocked/x", ""); // the folder's place holds a folder named like the file
    std::filesystem::create_directories(folder.File("SysColor.ini/blocked/SysColor.ini"));
    colors.bDefaultLoadSystemColor();
    colors.vSaveSystemColor();
    EXPECT_EQ(shown, "Failed to open SysColor.ini !");
}
