// The end-to-end runs' desk builder: the view it writes reads back as the host and the modules
// read it (sections named and numbered as the windows name themselves, the link group's bit, each
// window's state through its hexadecimal param stream).
#include "deskbuilder.h"

#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

namespace deskbuilder_test {

namespace {

// A key of a param stream's INI text, read as a module reads its own.
std::string StateKey(const std::string& bytes, const std::string& section, const std::string& key)
{
    TMemIniFile ini("");
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    ini.LoadFromStream(&stream);
    return ini.ReadString(section, key, "");
}

TEST(DeskBuilder, WritesTheViewTheHostReads)
{
    plat::test::TempAppRoot app;
    const std::string& root = app.Path();
    const std::string banner = e2e::IniState().Section("SYMBOL LIST").Key("SYMBOL ID1", "2330").Key("SYMBOL EXCH1", 1);
    e2e::Desk{{"TWarrantBoardForm", {0, 0, 620, 420}, 2, banner},
              {"TWarrantBoardForm", {640, 10, 620, 420}},
              {"TTReportForm", {0, 430, 1260, 300}, 1}}
        .ClientSize(1280, 420)
        .Write(root);

    EXPECT_EQ("Palvenor", TMemIniFile(root + "MultiFrame/ViewsGroup.ini").ReadString("Palvenor", "ViewPath", ""));
    const std::string file = root + "MultiFrame/Palvenor/0.ini";
    TMemIniFile view(file);
    EXPECT_EQ("KVTR_MDI_FRAMEWORK", view.ReadString("Common", "FileHeader", ""));
    EXPECT_EQ(420, view.ReadInteger("Common", "ClientHeight", 0));
    EXPECT_EQ(2, view.ReadInteger("Children.Property", "GroupCount", 0));
    TStringList sections;
    view.ReadSections(&sections);
    ASSERT_EQ(5, sections.Count());
    EXPECT_EQ("WarrantBoardForm_1", sections[2]);
    EXPECT_EQ("WarrantBoardForm_2", sections[3]);
    EXPECT_EQ("ReportForm_1", sections[4]);

    // Link group n is the view's bit n-1, sending and taking symbols.
    EXPECT_EQ(2, view.ReadInteger("WarrantBoardForm_1", "GroupIndex", 0));
    EXPECT_EQ(3, view.ReadInteger("WarrantBoardForm_1", "ActionType", 0));
    EXPECT_EQ(0, view.ReadInteger("WarrantBoardForm_2", "GroupIndex", 0));
    EXPECT_EQ(1, view.ReadInteger("ReportForm_1", "GroupIndex", 0));
    EXPECT_EQ(640, view.ReadInteger("WarrantBoardForm_2", "Left", 0));
    EXPECT_EQ(10, view.ReadInteger("WarrantBoardForm_2", "Top", 0));

    // The state comes back whole through the view's hexadecimal text; a window without one has none.
    EXPECT_EQ(banner, e2e::ViewParam(file, "WarrantBoardForm_1"));
    EXPECT_EQ("2330", StateKey(e2e::ViewParam(file, "WarrantBoardForm_1"), "SYMBOL LIST", "SYMBOL ID1"));
    EXPECT_EQ("none", view.ReadString("WarrantBoardForm_2", "Param", "none"));
}

TEST(DeskBuilder, StatesReadBackAsTheModulesReadThem)
{
    // Bytes of every value survive the hexadecimal form.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(all, e2e::Unhex(e2e::Hex(all)));
    EXPECT_EQ("0A1BFF", e2e::Hex("\x0a\x1b\xff"));

    // A composite window's state keeps each hosted window's own under its class.
    const std::string inner = e2e::IniState().Section("Config").Key("Selected", -1);
    const std::string outer =
        e2e::IniState().Section("StrikeMatrix").Key("Mode", "OptionBasic").Hosted("TMDICSpreadKeys", inner);
    EXPECT_EQ("OptionBasic", StateKey(outer, "StrikeMatrix", "Mode"));
    EXPECT_EQ("-1", StateKey(e2e::Unhex(StateKey(outer, "TMDICSpreadKeys", "Param")), "Config", "Selected"));

    const std::string ladder = e2e::LadderState("TPointForm", 0x00020002, "TXFA6");
    EXPECT_EQ("0x00020002", StateKey(ladder, "LastSymbol", "Exchange"));
    EXPECT_EQ("TXFA6", StateKey(ladder, "LastSymbol", "Symbol"));

    // Fixed-width fields: cut to leave their terminating NUL, padded with NULs.
    const std::string record = e2e::FieldRecord().Field("ABCDEF", 4).Field("", 2).Field("Z", 3);
    EXPECT_EQ(std::string("ABC\0\0\0Z\0\0", 9), record);
}

} // namespace

} // namespace deskbuilder_test
