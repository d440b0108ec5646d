#include "order/bookkeep/gridconfig.h"

#include "order/bookkeep/tests/presentationfixture.h"

#include "components/controls/canvastools.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace gridconfig_test {

using bookkeeptest::SettingsFolder;

namespace {

const char* FontKeys = "FontName=Arial\nCharset=0\nColor=255\nSize=12\nBold=1\nItalic=0\nStrikeOut=0\nUnderline=0\n";

std::vector<int> Ids(const TGridConfig& grids, int grid)
{
    std::vector<int> ids;
    for (int k = 0; k < grids.GetCOLUMNCFGSizebyIndex(grid); ++k)
        ids.push_back(grids.GetCOLUMNCFGPtrbyIndex(grid, k)->FieldId);
    return ids;
}

} // namespace

TEST(GridConfigLoad, FullLoadCompletesSkipsAndFallsBack)
{
    SettingsFolder folder;
    folder.Write("DEFGRIDFIELD.ini",
                 std::string("[0]\nGridField=1,2\nAlignment=0,1\n") + FontKeys +
                     "[3]\nGridField=300,7\nAlignment=2,2\n" + FontKeys + "[4]\nGridField=\nAlignment=\n" + FontKeys +
                     "[5]\n" + FontKeys + "[6]\nGridField=1,x\nAlignment=0,0\n" + FontKeys +
                     "[7]\nGridField=1\nAlignment=0,1\n" + FontKeys + "[99]\nGridField=1\n");
    folder.Write("GRIDFIELD.ini", "[0]\nGridField=9,8,7\nAlignment=1,1,1\n[12]\nGridField=5\nAlignment=0\n");
    TGridConfig grids(folder.Path());
    grids.vLoadGridOption(folder.File("GRIDFIELD.ini"), TGridConfig::AllGrids);

    EXPECT_EQ(Ids(grids, 0), (std::vector<int>{9, 8, 7})); // the user's columns
    EXPECT_EQ(Ids(grids, 3), (std::vector<int>{44, 7})); // 300 -> low 8 bits; section copied in
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(4), 0); // empty lists are a list
    EXPECT_EQ(Ids(grids, 1), (std::vector<int>{8, 4, 30, 9, 10, 11, 17, 16, 21})); // no section: its defaults
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(5), 0); // no columns, not a fallback grid
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(6), 0); // malformed: skipped
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(7), 0); // more alignments than fields
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(12), 0); // not in the defaults: ignored
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(31), -1);
    EXPECT_EQ(grids.GetCOLUMNCFGPtrbyIndex(3, 2), nullptr);
    EXPECT_TRUE(grids.bLoadGridOptionEx(4));
    EXPECT_FALSE(grids.bLoadGridOptionEx(5));

    TMemIniFile work(folder.File("GRIDFIELD.ini"));
    EXPECT_EQ(work.ReadString("3", "GridField", "?"), "300,7");
    EXPECT_EQ(grids.Grid(3)->FontObj->Name(), "Arial");
    EXPECT_TRUE(grids.Grid(3)->FontObj->Style().Contains(fsBold));
    EXPECT_EQ(grids.Grid(3)->Font.Size, 12);
}

TEST(GridConfigLoad, NoFilesGiveDefaultsAndAnEmptyWorkingFile)
{
    SettingsFolder folder;
    TGridConfig grids(folder.Path());
    grids.vLoadGridOption(folder.File("GRIDFIELD.ini"), TGridConfig::AllGrids);
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(0), 15); // the order list's defaults
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(2), 10); // the condition list's
    EXPECT_EQ(grids.GetCOLUMNCFGSizebyIndex(9), 0);
    EXPECT_EQ(grids.Grid(9)->FontObj->Name(), "細明體");
    EXPECT_EQ(grids.Grid(9)->FontObj->Size(), 10);
    EXPECT_TRUE(std::filesystem::exists(folder.File("GRIDFIELD.ini")));
}

TEST(GridConfigFiles, PerGridFileAndTransData2Ini)
{
    SettingsFolder folder;
    folder.Write("GRIDTNAME.ini", "[2]\nGridTName=OrdRpt\nGridCName=委託\n[3]\nGridTName=../evil\n[4]\nGridTName=\n");
    TGridConfig grids(folder.Path());
    grids.LoadGridName();
    grids.vLoadDefaultGrid(2);
    grids.SaveGridOption();
    const std::string image = folder.Read("OrdRpt.dat");
    ASSERT_EQ(image.size(), 84u + 2 * 10);
    EXPECT_EQ(image[0], 2);
    std::int32_t count = 0;
    std::memcpy(&count, image.data() + 80, 4);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(std::string(image.data() + 32), "\xB2\xD3\xA9\xFA\xC5\xE9"); // font name in code page 950
    const std::vector<std::string> parsed = plat::test::RunPythonScript(
        folder.Path(),
        "import struct, sys\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "h = struct.unpack('<B31s30sBxiiBBBB4si', d[:84])\n"
        "print(h[0], h[1].split(bytes(1))[0].decode('cp950'), h[2].split(bytes(1))[0].decode('cp950'),\n"
        "      h[3], h[4], h[5], h[6:10], h[11])\n"
        "print([d[84 + 2 * k] for k in range(h[11])][:3], len(d) - 84 - 2 * h[11])\n",
        {folder.File("OrdRpt.dat")});
    EXPECT_EQ(parsed, (std::vector<std::string>{"2 委託 細明體 1 16711680 10 (0, 0, 0, 0) 10", "[0, 3, 5] 0"}));
    EXPECT_FALSE(std::filesystem::exists(folder.File("../evil.dat")));
    EXPECT_FALSE(std::filesystem::exists(folder.File(".dat")));

    // Columns of a file go into GRIDFIELD.ini; an odd trailing byte is ignored.
    folder.Write("in.dat", std::string(84, '\0') + std::string("\x05\x01\x06\x02\x07", 5));
    grids.TransData2Ini(8, folder.File("in.dat"));
    TMemIniFile work(folder.File("GRIDFIELD.ini"));
    EXPECT_EQ(work.ReadString("8", "GridField", "?"), "5,6");
    EXPECT_EQ(work.ReadString("8", "Alignment", "?"), "1,2");
    folder.Write("short.dat", std::string(83, '\0'));
    EXPECT_THROW(grids.TransData2Ini(8, folder.File("short.dat")), EInOutError);
    EXPECT_THROW(grids.TransData2Ini(8, folder.File("missing.dat")), EInOutError);
}

TEST(GridConfigNames, NamesAndCaptions)
{
    SettingsFolder folder;
    TGridConfig grids(folder.Path(), [](int index) { return index == 57 ? std::string("Other") : std::string(); });
    char buffer[32] = "keep";
    EXPECT_STREQ(grids.GetGridTNameA(buffer, 31), "dRPT");
    EXPECT_STREQ(grids.GetGridTNameB(31, buffer), "dRPT");
    EXPECT_STREQ(grids.GetGridCName(40, buffer), "Other");
    std::strcpy(buffer, "keep");
    EXPECT_STREQ(grids.GetGridTNameB(3, buffer), "keep");
    folder.Write("GRIDTNAME.ini", "[3]\nGridTName=A\nGridCName=First\n");
    grids.LoadGridName();
    folder.Write("GRIDTNAME.ini", "[3]\nGridTName=B\nGridCName=Second\n");
    grids.LoadGridName();
    EXPECT_STREQ(grids.GetGridTNameB(3, buffer), "A"); // the store keeps the old names
    EXPECT_STREQ(grids.Grid(3)->GridCName, "Second"); // the record takes the new caption
    EXPECT_STREQ(grids.GetGridTNameA(buffer, 3), "B"); // straight from the file
    grids.SaveGridName();
    EXPECT_EQ(TMemIniFile(folder.File("GRIDTNAME.ini")).ReadString("3", "GridTName", ""), "A");
}

TEST(GridConfigText, TrimRightZeroTable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12.500", "12.5"}, {"12.000", "12"}, {"120", "120"}, {"5.", "5"}, {"1.0 ", "1"}, {"", ""}, {"10.05", "10.05"},
    };
    for (const auto& [in, out] : cases) {
        char text[16];
        std::strcpy(text, in);
        EXPECT_STREQ(TrimRightZero(text), out) << in;
    }
}

TEST(GridConfigFonts, TransFontAssignAndRestore)
{
    TFont font;
    font.SetName("Arial");
    font.SetStyle(TFontStyles(fsBold) << fsItalic);
    font.SetSize(11);
    unsigned char block[44];
    std::memset(block, 0xCC, sizeof block);
    TransFont(&font, block);
    EXPECT_EQ(block[40], 1);
    EXPECT_EQ(block[41], 1);
    EXPECT_EQ(block[42], 0);
    EXPECT_EQ(block[43], 0);
    std::int32_t size = 0;
    std::memcpy(&size, block + 36, 4);
    EXPECT_EQ(size, 11);

    SettingsFolder folder;
    TGridConfig grids(folder.Path());
    TFont before = font;
    EXPECT_FALSE(grids.RestoreFontSet2MyFont(3, &font)); // no defaults file
    EXPECT_EQ(font, before);
    grids.AssignFont2Node(31, &font, true); // nothing
    EXPECT_FALSE(std::filesystem::exists(folder.File("GRIDFIELD.ini")));
    const TFont gridFont = *grids.Grid(5)->FontObj;
    grids.AssignFont2Node(5, &font, false);
    EXPECT_EQ(*grids.Grid(5)->FontObj, gridFont); // untouched, but captured and saved
    EXPECT_TRUE(TMemIniFile(folder.File("GRIDFIELD.ini")).SectionExists("5"));
    grids.AssignFont2Node(5, &font, true);
    EXPECT_EQ(grids.Grid(5)->Font.Bold, 1);

    folder.Write("DEFGRIDFIELD.ini", "[3]\nFontName=Courier\nSize=9\nBold=1\nItalic=1\n");
    TFont restored;
    EXPECT_TRUE(grids.RestoreFontSet2MyFont(3, &restored));
    EXPECT_EQ(restored.Name(), "Courier");
    EXPECT_TRUE(restored.Style().Contains(fsBold));
    EXPECT_TRUE(restored.Style().Contains(fsItalic));
}

TEST(GridConfigFiles, FailedSaveIsReportedAndLosesNothing)
{
    SettingsFolder folder;
    const std::string before = std::string("[0]\nGridField=9,8,7\nAlignment=1,1,1\n") + FontKeys +
        "[12]\nGridField=5\nAlignment=0\n" + FontKeys;
    folder.Write("DEFGRIDFIELD.ini", before);
    folder.Write("GRIDFIELD.ini", before);
    folder.Write("in.dat", std::string(84, '\0') + std::string("\x05\x01\x06\x02", 4));
    folder.Write("GRIDTNAME.ini", "[2]\nGridTName=OrdRpt\n");
    std::vector<std::string> shown;
    TGridConfig grids(folder.Path(), {}, [&](const std::string& text) { shown.push_back(text); });
    grids.LoadGridName();
    grids.vLoadGridOption(folder.File("GRIDFIELD.ini"), TGridConfig::AllGrids);
    const std::string working = folder.Read("GRIDFIELD.ini");
    ASSERT_TRUE(shown.empty());

    TList columns;
    columns.Add(new COLUMNCFG{3, 1});
    {
        bookkeeptest::FileSizeLimit full(16);
        grids.SaveGridField2File(0, &columns, ",");
        grids.TransData2Ini(12, folder.File("in.dat"));
        grids.SaveGridField2File(TGridConfig::AllGrids, nullptr, ",");
        grids.SaveGridOptionEx(2);
    }
    EXPECT_EQ(
        shown,
        (std::vector<std::string>{"Failed to save GRIDFIELD.ini !", "Failed to save GRIDFIELD.ini !",
                                  "Failed to save GRIDFIELD.ini !", "Failed to save " + folder.File("OrdRpt.dat")}));
    // The files stand as they were, no temporary file is left, and the grids keep their columns.
    EXPECT_EQ(folder.Read("GRIDFIELD.ini"), working);
    EXPECT_FALSE(std::filesystem::exists(folder.File("OrdRpt.dat")));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(Ids(grids, 0), (std::vector<int>{9, 8, 7}));
    EXPECT_EQ(Ids(grids, 12), std::vector<int>{5});

    // With room again the same save goes through.
    shown.clear();
    grids.SaveGridField2File(0, &columns, ",");
    EXPECT_TRUE(shown.empty());
    TMemIniFile work(folder.File("GRIDFIELD.ini"));
    EXPECT_EQ(work.ReadString("0", "GridField", "?"), "3");
    EXPECT_EQ(work.ReadString("12", "GridField", "?"), "5");
    ReleaseColumns(&columns);
}

} // namespace gridconfig_test
